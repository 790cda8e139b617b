// bench-oldtables: the conversion of an old table file shaped like sales
// lines (a number, texts, amounts, dates and a memo), written with pxlib,
// into the database on SQLite and on the test PostgreSQL server (tools/testdb
// start; its address in BREVANTO_PG_HOST, BREVANTO_PG_PORT, BREVANTO_PG_USER,
// BREVANTO_PG_PASSWORD), beside plain inserts of the same rows into the same
// table in one transaction by the engine's own loop, on a connection of its
// own: SQLite's C API (one prepared INSERT, bind, step, reset), libpq with
// one prepared INSERT in pipeline mode and a sync per 1,000 rows. Ends with:
//   old-tables: sqlite S rows/s (A% of plain insert), postgresql P rows/s (B% of plain insert)
// Options: --rows N (default 200000), --sqlite-only, --postgres-only.
#include "benchdata/U_BenchData.h"
#include "platform/db/U_DbSQLite.h"
#include "platform/oldtables/U_OldTable.h"
#include "schema/U_DataVersion.h"
#include "schema/U_OldTableConversion.h"
#include "schema/U_SchemaChanges.h"
#include "schema/U_UpgradeRun.h"
#include "support/px/U_PxTable.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

using namespace brevanto;

namespace {

// Builds one pxlib table of sales lines, then measures per engine how fast its rows reach the
// Verkoop table by plain inserts and by ConvertParadoxTables. main writes the old files once and
// hands the same folder to Measure for each chosen engine. The order of kFields carries through:
// WriteOldFiles sets fields by their position in it, ReadRows takes the column names in the order
// of the file, and both raw inserts bind by that order. Measure empties Verkoop after each plain
// load, because every load is checked by counting the whole table.
const QList<test::rPxField> kFields = {{"Nummer", pxfAutoInc, 4},           {"Verkoophandelingnr", pxfLong, 4},
                                       {"Artikelnr", pxfLong, 4},           {"Aantal", pxfNumber, 8},
                                       {"Bedrag", pxfCurrency, 8},          {"Extraomschrijving", pxfAlpha, 80},
                                       {"Partijcode", pxfAlpha, 21},        {"EersteLevering", pxfDate, 4},
                                       {"Verwachteleverdatum", pxfDate, 4}, {"Extrainfo", pxfMemoBLOb, 16}};

// Every value is worked out from the row number, so each run with the same row count writes the
// same data. The first argument of each setter is a position in kFields, so reordering that list
// means renumbering here. The inner block ends the life of the big table before the marker table
// is made.
void WriteOldFiles(const QString& folder, int rows) {
  QDir().mkpath(folder);
  {
    test::TPxTable t(folder + QStringLiteral("/Verkoop.DB"), kFields, 1252);
    if (!t.Created())
      throw std::runtime_error("pxlib cannot write the table");
    for (int i = 1; i <= rows; ++i) {
      t.Long(0, i);
      // Groups rows under one sale number: rows 1 to 4 get 1, rows 5 to 9 get 2, and so on by
      // fives.
      t.Long(1, 1 + i / 5);
      t.Long(2, 1 + i % 5000);
      t.Double(3, 1 + i % 7);
      // Amounts run from 0.00 to 99.99 in whole cents; row 12345 gives 2345 / 100 = 23.45.
      t.Double(4, (i % 10000) / 100.0);
      // The byte E9 is é in code page 1252, the one given to the table, so the text holds a
      // character outside ASCII.
      t.Alpha(5, "Regel " + QByteArray::number(i) + " caf\xE9");
      t.Alpha(6, "P" + QByteArray::number(i % 999));
      // The day stays within 1 to 28, so the date exists in every month; row 13 gives 14 February
      // 2011.
      t.Date(7, 2010 + i % 3, 1 + i % 12, 1 + i % 28);
      t.Date(8, 2011, 1 + i % 12, 1 + i % 28);
      // Only every fourth record gets a memo, 50,000 of the default 200,000.
      if (i % 4 == 0)
        t.Blob(9, "Opmerking bij regel " + QByteArray::number(i) + " met wat meer tekst erbij");
      if (!t.Put())
        throw std::runtime_error("pxlib refused a record");
    }
  }
  // The file that marks the folder as one of old tables.
  test::TPxTable marker(folder + QStringLiteral("/Artikels.DB"), {{"Nummer", pxfAutoInc, 4}}, 1252);
}

// The rows as the conversion puts them in, for the plain inserts.
std::vector<TDbRow> ReadRows(const QString& file, const TDbTableDef& def, QStringList& columns) {
  TOldTable old;
  if (!old.Open(file))
    throw std::runtime_error(old.Error().toStdString());
  // Runs parallel to columns: types[i] is the type of the database column that has the name of
  // field i, so each old field needs a column of that name in def.
  QList<tDbFieldType> types;
  for (const rOldField& f : old.Fields()) {
    columns << f.name;
    types << def.Column(f.name)->type;
  }
  std::vector<TDbRow> rows;
  old.ReadRecords([&](const QVariantList& values) {
    TDbRow row;
    // Values are brought to the column's type here, before either raw insert starts its clock, so
    // the plain rate doesn't pay for this work. A null stays a null without a type.
    for (int i = 0; i < values.size(); ++i)
      row.push_back(values[i].isNull() ? TDbValue() : TDbValue::FromVariant(values[i]).ConvertedTo(types[i]));
    rows.push_back(std::move(row));
    return true;
  });
  return rows;
}

// The rows by the engine's own loop, in one transaction; the seconds the
// loop took (connecting left out).
double RawInsertSQLite(const QString& file, const QStringList& columns, const std::vector<TDbRow>& rows) {
  sqlite3* db = nullptr;
  // Without the create flag a missing file is an error instead of a new, empty database.
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open the database file");
  // The table's text columns compare by the layer's collation.
  sqlite3_create_collation_v2(db, "UNI_CI", SQLITE_UTF8, nullptr, &UniCiCollationCallback, nullptr);
  // Measure keeps its own connection open on the same file, so a lock is waited for up to 10
  // seconds before a statement fails.
  sqlite3_busy_timeout(db, 10000);
  // The layer's own settings of a database it opens.
  sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  QStringList marks;
  for (int i = 0; i < columns.size(); ++i)
    marks << QStringLiteral("?");
  const QByteArray sql =
      QStringLiteral("INSERT INTO Verkoop (%1) VALUES (%2)").arg(columns.join(u','), marks.join(u',')).toUtf8();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  // The clock starts after opening and preparing and stops after COMMIT, so the cost of making the
  // transaction durable is counted.
  QElapsedTimer t;
  t.start();
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const TDbRow& row : rows) {
    // SQLite numbers its parameters from 1, hence i + 1 throughout.
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
      const TDbValue& v = row[i];
      switch (v.Kind()) {
        case TDbValue::vkNull:
          sqlite3_bind_null(st, i + 1);
          break;
        case TDbValue::vkBool:
          sqlite3_bind_int(st, i + 1, v.Bool() ? 1 : 0);
          break;
        case TDbValue::vkInt:
          sqlite3_bind_int64(st, i + 1, v.Int());
          break;
        case TDbValue::vkDecimal:
          // The raw decimal counts ten-thousandths: 234500 becomes 23.45.
          sqlite3_bind_double(st, i + 1, static_cast<double>(v.DecimalRaw()) / 10000.0);
          break;
        case TDbValue::vkFloat:
          sqlite3_bind_double(st, i + 1, v.Float());
          break;
        default: {
          const QByteArray u = v.ToText().toUtf8();
          // SQLITE_TRANSIENT makes SQLite take its own copy; u is gone at the end of this case,
          // before the statement is stepped.
          sqlite3_bind_text64(st, i + 1, u.constData(), static_cast<sqlite3_uint64>(u.size()), SQLITE_TRANSIENT,
                              SQLITE_UTF8);
        }
      }
    }
    if (sqlite3_step(st) != SQLITE_DONE)
      throw std::runtime_error(sqlite3_errmsg(db));
    // A statement must be reset before it takes new bindings. Reset keeps the old ones, which is
    // why nulls are bound explicitly above.
    sqlite3_reset(st);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const double seconds = t.nsecsElapsed() / 1e9;
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  return seconds;
}

// Sends every value as text and leaves the parameter types open, so the server derives them from
// the columns of verkoop. Names are in lower case, the form to which PostgreSQL folds unquoted
// names.
double RawInsertPostgres(const TDbConnectionParams& p, const QStringList& columns, const std::vector<TDbRow>& rows) {
  PGconn* conn = bench::RawPostgresConnection(p);
  QStringList lower, marks;
  for (int i = 0; i < columns.size(); ++i) {
    lower << columns[i].toLower();
    marks << QStringLiteral("$%1").arg(i + 1);
  }
  const QByteArray sql =
      QStringLiteral("INSERT INTO verkoop (%1) VALUES (%2)").arg(lower.join(u','), marks.join(u',')).toUtf8();
  PGresult* prepared = PQprepare(conn, "raw_insert", sql.constData(), static_cast<int>(columns.size()), nullptr);
  const bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
  // Copied before PQclear, which frees the result and its message with it.
  const std::string error = PQresultErrorMessage(prepared);
  PQclear(prepared);
  if (!ok) {
    PQfinish(conn);
    throw std::runtime_error(error);
  }
  // Ends a batch and reads its results up to the sync mark. In pipeline mode a null from
  // PQgetResult only closes the results of one statement, so the loop goes on after it, unless the
  // connection is lost, when nulls would keep coming without end.
  const auto drain = [&] {
    PQpipelineSync(conn);
    for (;;) {
      PGresult* r = PQgetResult(conn);
      if (!r) {
        if (PQstatus(conn) != CONNECTION_OK)
          throw std::runtime_error(PQerrorMessage(conn));
        continue;
      }
      const ExecStatusType status = PQresultStatus(r);
      // After a failed statement the server skips the rest up to the sync. Results come in order
      // of sending, so the real error is met before those of the skipped statements.
      if (status == PGRES_FATAL_ERROR) {
        const std::string fout = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(fout);
      }
      PQclear(r);
      if (status == PGRES_PIPELINE_SYNC)
        break;
    }
  };
  QElapsedTimer t;
  t.start();
  // PQexec isn't allowed in pipeline mode, so BEGIN comes before entering it and COMMIT after
  // leaving it. The explicit BEGIN also keeps one transaction open across the syncs, which would
  // otherwise each commit their batch.
  PQclear(PQexec(conn, "BEGIN"));
  PQenterPipelineMode(conn);
  std::vector<QByteArray> values(columns.size());
  std::vector<const char*> pointers(columns.size());
  for (size_t n = 0; n < rows.size(); ++n) {
    for (size_t i = 0; i < values.size(); ++i) {
      const TDbValue& v = rows[n][i];
      // values owns the bytes to which pointers refers until the row is sent. A null pointer means
      // NULL, while an empty text keeps a pointer to an empty string.
      values[i] = v.IsNull() ? QByteArray() : v.ToText().toUtf8();
      pointers[i] = v.IsNull() ? nullptr : values[i].constData();
    }
    PQsendQueryPrepared(conn, "raw_insert", static_cast<int>(values.size()), pointers.data(), nullptr, nullptr, 0);
    // The last row drains as well: 2,500 rows are drained after 1,000, 2,000 and 2,500. Pipeline
    // mode can only be left once all results are read.
    if ((n + 1) % 1000 == 0 || n + 1 == rows.size())
      drain();
  }
  PQexitPipelineMode(conn);
  PQclear(PQexec(conn, "COMMIT"));
  const double seconds = t.nsecsElapsed() / 1e9;
  PQfinish(conn);
  return seconds;
}

// Lets the conversion run without a window: progress is dropped, and of a message only its number
// and first text are printed.
class TQuietRun : public TUpgradeRun {
 public:
  using TUpgradeRun::TUpgradeRun;
  void ShowState(const QString&) override {}
  void ShowMessage(int message, const QString& a, const QString&, int) override {
    std::printf("  message %d: %s\n", message, qPrintable(a));
  }
};

// rows/s of the conversion and of the plain inserts.
std::pair<double, double> Measure(tDbEngine engine, const QString& oldFolder, int rowCount) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("admin"));
  TDbConnectionParams params;
  if (engine == deSQLite) {
    bench::MakeAdministration(folder);
    params = bench::LocalDatabaseParams(folder);
  } else {
    QDir().mkpath(folder);
    params = bench::BenchPostgresParams(QStringLiteral("brvbench_oldtables"), QStringLiteral("0"));
    // A database left by an earlier run is dropped, so the tables start empty.
    if (TDbConnection::DatabaseExists(params))
      TDbConnection::DropDatabase(params);
    TDbConnection::CreateDatabase(params);
    auto db = TDbConnection::Open(params);
    TSchemaChanges(db.get()).BasisTabellenAanmaken();
  }
  std::pair<double, double> result;
  try {
    auto db = TDbConnection::Open(params);
    const TDbTableDef def = *db->ReadTable(QStringLiteral("Verkoop"));

    // Plain: the same rows by the engine's own loop, in one transaction.
    QStringList columns;
    const std::vector<TDbRow> rows = ReadRows(oldFolder + QStringLiteral("/Verkoop.DB"), def, columns);
    // Twice, the second one timed: the conversion after it finds the
    // table's pages made as well.
    double plain = 0;
    for (int round = 0; round < 2; ++round) {
      plain =
          engine == deSQLite ? RawInsertSQLite(params.file, columns, rows) : RawInsertPostgres(params, columns, rows);
      // The raw insert has committed on its own connection by now, so this one sees its rows.
      if (db->Execute(QStringLiteral("SELECT COUNT(*) FROM Verkoop")).Scalar().ToInt64() !=
          static_cast<qint64>(rows.size()))
        throw std::runtime_error("the plain insert did not write every row");
      // Also done after the second round: the conversion needs an empty table for its own count to
      // match rowCount.
      db->Execute(QStringLiteral("DELETE FROM Verkoop"));
    }
    // plain holds the second round's seconds, as each round overwrites it.
    result.second = rows.size() / plain;

    // The conversion, as the upgrade run does it.
    for (const QString& f : QDir(oldFolder).entryList(QDir::Files))
      QFile::copy(oldFolder + u'/' + f, folder + u'/' + f);
    TQuietRun run(*db, folder);
    run.VanVersie = 2012.5;
    QElapsedTimer conversion;
    conversion.start();
    ConvertParadoxTables(run);
    result.first = rowCount / (conversion.nsecsElapsed() / 1e9);
    const qint64 converted = db->Execute(QStringLiteral("SELECT COUNT(*) FROM Verkoop")).Scalar().ToInt64();
    if (converted != rowCount)
      throw std::runtime_error(QStringLiteral("%1 of %2 rows converted").arg(converted).arg(rowCount).toStdString());
  } catch (...) {
    // The connection db belongs to the try block and is closed by now; PostgreSQL refuses to drop
    // a database that still has sessions.
    if (engine == dePostgreSQL)
      TDbConnection::DropDatabase(params);
    throw;
  }
  if (engine == dePostgreSQL)
    TDbConnection::DropDatabase(params);
  std::printf("  %s: conversion %.0f rows/s, plain insert %.0f rows/s\n", engine == deSQLite ? "sqlite" : "postgresql",
              result.first, result.second);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int rows = 200000;
  bool sqlite = true, postgres = true;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    // The number is taken only when an argument follows; a final --rows leaves the default.
    if (args[i] == QLatin1String("--rows") && i + 1 < args.size())
      rows = args[++i].toInt();
    else if (args[i] == QLatin1String("--sqlite-only"))
      postgres = false;
    else if (args[i] == QLatin1String("--postgres-only"))
      sqlite = false;
  }
  try {
    // Checked before the old files are written, so a missing address ends the run at once.
    if (postgres && qEnvironmentVariableIsEmpty("BREVANTO_PG_HOST")) {
      std::fprintf(stderr, "bench-oldtables: BREVANTO_PG_HOST is not set (eval \"$(tools/testdb start)\")\n");
      return 1;
    }
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old"));
    std::printf("writing %d rows with pxlib\n", rows);
    WriteOldFiles(old, rows);
    QStringList parts;
    if (sqlite) {
      const auto s = Measure(deSQLite, old, rows);
      // The conversion as a share of the plain rate: 60,000 against 80,000 rows/s prints 75%.
      parts << QStringLiteral("sqlite %1 rows/s (%2% of plain insert)")
                   .arg(qRound64(s.first))
                   .arg(qRound(100 * s.first / s.second));
    }
    if (postgres) {
      const auto p = Measure(dePostgreSQL, old, rows);
      parts << QStringLiteral("postgresql %1 rows/s (%2% of plain insert)")
                   .arg(qRound64(p.first))
                   .arg(qRound(100 * p.first / p.second));
    }
    std::printf("old-tables: %s\n", qPrintable(parts.join(QStringLiteral(", "))));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-oldtables: %s\n", e.what());
    return 1;
  }
  return 0;
}
