// bench-bulk-write: many rows into a table of the layer that holds
// 1,000,000 rows already, through the bulk writer and through a dataset's
// Append/Post, beside the engine's own loops into a bare twin of the table
// (the same columns, indexes and case-insensitive text type: the UNI_CI
// collation on SQLite, citext on PostgreSQL; none of the layer's triggers,
// identity bookkeeping or size domains).
//
//   eval "$(tools/testdb start)"; build/bin/bench-bulk-write [--engine sqlite|postgresql] [--rows N]
//       [--append N] [--size N] [--rounds N]
//
// Per engine: the bulk writer's rows per second and its share of the bare
// engine's bulk path (SQLite: one prepared insert stepped per row in one
// transaction; PostgreSQL: COPY); the dataset's append beside the engine's
// prepared (SQLite) or pipelined (PostgreSQL) loop, and on PostgreSQL also
// beside libpq's own loop that awaits each row, the floor of a post that must
// be answered before the next one, with the round trips and savepoints of
// each post. Medians of --rounds runs (3).

#include "benchdata/U_BenchData.h"
#include "platform/db/U_DbBulkWriter.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbSQLite.h"
#include "platform/db/U_DbTable.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace brevanto;

namespace {

// Times two ways of writing through the layer against hand-written loops on the engine's own
// client library. RunEngine builds a scratch database, fills the layer's table, copies it into the
// twin, and then in each round alternates a layer run with a raw run of the same row count. The
// row values come from ValuesOf and LayerRow, computed from a run number and a row index, so both
// sides store equal data and nothing is read from disk. The raw functions open their own
// connection and return elapsed milliseconds, and RunEngine turns the medians into rates and
// percentages. Row numbers for the twin are handed out by RunEngine and must never repeat, because
// the twin has a unique index on them.
const char* kTable = R"(
TABLE BulkRegels
  Nummer        INTEGER IDENTITY
  Code          VARCHAR(20) NOT NULL
  Omschrijving  VARCHAR(100)
  Groep         INTEGER
  Bedrag        DECIMAL(19,4)
  KEY Nummer
  INDEX CodeIndex (Code)
  INDEX GroepIndex (Groep, Omschrijving)
)";

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Takes the vector by value, so the sort leaves the caller's order alone. With an even count it
// picks the upper of the two middle values instead of averaging: four runs give v[2]. An empty
// vector gives 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The values of row i of a run: code, description, group, amount as text.
struct TValues {
  QByteArray code, text, group, amount;
};
// Run 1, row 1207 gives code "R1-1207", text "Regel 1207 van run 1", group "7" and amount
// "207.25". The run number in the code keeps batches apart, while group and amount repeat every
// 200 and 1000 rows.
TValues ValuesOf(int run, int i) {
  return {QStringLiteral("R%1-%2").arg(run).arg(i).toUtf8(),
          QStringLiteral("Regel %1 van run %2").arg(i).arg(run).toUtf8(), QByteArray::number(i % 200),
          QByteArray::number(i % 1000) + ".25"};
}

// Must stay equal in value to ValuesOf, or the two sides would no longer store the same data. The
// decimal is passed as an integer scaled by 10,000: row 7 gives 7 * 10000 + 2500 = 72500, which is
// the 7.25 that ValuesOf writes as text.
TDbRow LayerRow(int run, int i) {
  const TValues v = ValuesOf(run, i);
  return {QString::fromUtf8(v.code), QString::fromUtf8(v.text), i % 200,
          TDbValue::Decimal(static_cast<std::int64_t>(i % 1000) * 10000 + 2500)};
}

// The bare twin: SQLite with the UNI_CI collation, PostgreSQL with citext.
void MakeTwin(TDbConnection& c, int size) {
  if (c.Engine() == deSQLite) {
    c.ExecuteScript(QStringLiteral(
        "CREATE TABLE bulk_twin (nummer INTEGER NOT NULL, code TEXT COLLATE UNI_CI NOT NULL, omschrijving TEXT "
        "COLLATE UNI_CI, groep INTEGER, bedrag REAL);"
        "CREATE UNIQUE INDEX bulk_twin_pk ON bulk_twin (nummer);"
        "CREATE INDEX bulk_twin_code ON bulk_twin (code, nummer);"
        "CREATE INDEX bulk_twin_groep ON bulk_twin (groep, omschrijving, nummer);"));
    // The copy keeps the layer's own numbers, so rows added to the twin later have to be numbered
    // above them.
    c.Execute(QStringLiteral("INSERT INTO bulk_twin SELECT nummer, code, omschrijving, groep, bedrag FROM bulkregels"));
  } else {
    // PostgreSQL sorts nulls last in an ascending index by default, whereas SQLite treats null as
    // the smallest value. NULLS FIRST gives both twins the same order.
    c.ExecuteScript(QStringLiteral(
        "CREATE TABLE bulk_twin (nummer bigint NOT NULL, code citext NOT NULL, omschrijving citext, groep integer, "
        "bedrag numeric(19,4));"
        "CREATE UNIQUE INDEX bulk_twin_pk ON bulk_twin (nummer);"
        "CREATE INDEX bulk_twin_code ON bulk_twin (code, nummer);"
        "CREATE INDEX bulk_twin_groep ON bulk_twin (groep NULLS FIRST, omschrijving NULLS FIRST, nummer);"));
    c.Execute(QStringLiteral("INSERT INTO bulk_twin SELECT nummer, code, omschrijving, groep, bedrag FROM bulkregels"));
  }
  (void)size;
}

// The engine's own loops into the twin, numbers given (ms).
enum tRaw : std::uint8_t { rawBulk, rawLoop, rawAwaited };

double RawSQLite(const TDbConnectionParams& p, int run, int n, qint64 first) {
  sqlite3* db = nullptr;
  // Without the create flag a wrong path is an error here and not a new, empty database.
  if (sqlite3_open_v2(QFile::encodeName(p.file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    throw std::runtime_error("raw SQLite open failed");
  // Collations belong to a connection, not to the file. The twin's columns and indexes use UNI_CI,
  // so this connection has to register it before the insert can run.
  sqlite3_create_collation_v2(db, "UNI_CI", SQLITE_UTF8, nullptr, &UniCiCollationCallback, nullptr);
  // The layer's connection is open on the same file, so wait up to ten seconds for a lock before
  // giving up.
  sqlite3_busy_timeout(db, 10000);
  // A negative cache size counts in KiB, so this is 64 MiB.
  sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA cache_size = -65536", nullptr, nullptr,
               nullptr);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "INSERT INTO bulk_twin (nummer, code, omschrijving, groep, bedrag) VALUES (?, ?, ?, ?, ?)",
                         -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  const auto start = Clock::now();
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (int i = 0; i < n; ++i) {
    const TValues v = ValuesOf(run, i);
    sqlite3_bind_int64(st, 1, first + i);
    // SQLITE_TRANSIENT makes SQLite copy the bytes. The bindings outlive sqlite3_reset, but v is
    // gone at the end of each pass.
    sqlite3_bind_text(st, 2, v.code.constData(), static_cast<int>(v.code.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, v.text.constData(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 4, i % 200);
    sqlite3_bind_double(st, 5, (i % 1000) + 0.25);
    if (sqlite3_step(st) != SQLITE_DONE)
      throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_reset(st);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const double ms = Ms(Clock::now() - start);
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  return ms;
}

// Sends n rows in one transaction, by COPY, by pipelined inserts or by inserts that each wait for
// their answer. Connecting and preparing are left out of the time; BEGIN and COMMIT are in it.
double RawPostgres(const TDbConnectionParams& p, tRaw kind, int run, int n, qint64 first) {
  PGconn* conn = bench::RawPostgresConnection(p);
  // Takes ownership of the result and frees it once the status has passed. Only a fatal error
  // throws.
  const auto check = [&](PGresult* r) {
    const ExecStatusType s = PQresultStatus(r);
    if (s == PGRES_FATAL_ERROR)
      throw std::runtime_error(PQresultErrorMessage(r));
    PQclear(r);
  };
  const char* sql = "INSERT INTO bulk_twin (nummer, code, omschrijving, groep, bedrag) VALUES ($1, $2, $3, $4, $5)";
  if (kind != rawBulk)
    check(PQprepare(conn, "raw", sql, 5, nullptr));
  const auto start = Clock::now();
  check(PQexec(conn, "BEGIN"));
  if (kind == rawBulk) {
    PGresult* r = PQexec(conn, "COPY bulk_twin (nummer, code, omschrijving, groep, bedrag) FROM STDIN");
    if (PQresultStatus(r) != PGRES_COPY_IN)
      throw std::runtime_error(PQresultErrorMessage(r));
    PQclear(r);
    QByteArray buffer;
    for (int i = 0; i < n; ++i) {
      const TValues v = ValuesOf(run, i);
      // COPY's text format: tabs between columns in the order named above, a newline after each
      // row. The generated values hold no tab, newline or backslash, so nothing needs escaping.
      buffer += QByteArray::number(first + i) + '\t' + v.code + '\t' + v.text + '\t' + v.group + '\t' + v.amount + '\n';
      // Sends whenever the buffer has grown past 1 MiB, and at the last row so that the remainder
      // goes out too.
      if (buffer.size() > (1 << 20) || i + 1 == n) {
        PQputCopyData(conn, buffer.constData(), static_cast<int>(buffer.size()));
        buffer.clear();
      }
    }
    PQputCopyEnd(conn, nullptr);
    // The first result after the end of the data tells whether the COPY succeeded. The loop after
    // it reads on to the null result, which libpq requires before the connection takes another
    // command.
    check(PQgetResult(conn));
    while (PGresult* extra = PQgetResult(conn))
      PQclear(extra);
  } else {
    // PQexec is not allowed in pipeline mode, which is why BEGIN is sent before entering it and
    // COMMIT after leaving it.
    if (kind == rawLoop)
      PQenterPipelineMode(conn);
    // Marks a sync point and reads every outstanding answer up to it. A null result only separates
    // one statement's answers from the next, so it is skipped; the sync result ends the loop. The
    // sync does not commit, since an explicit transaction is open.
    const auto drain = [&] {
      PQpipelineSync(conn);
      for (;;) {
        PGresult* r = PQgetResult(conn);
        if (!r)
          continue;
        const ExecStatusType s = PQresultStatus(r);
        if (s == PGRES_FATAL_ERROR)
          throw std::runtime_error(PQresultErrorMessage(r));
        PQclear(r);
        if (s == PGRES_PIPELINE_SYNC)
          break;
      }
    };
    for (int i = 0; i < n; ++i) {
      const TValues v = ValuesOf(run, i);
      // Named so that the pointer in values stays valid until the row has been sent.
      const QByteArray number = QByteArray::number(first + i);
      const char* values[5] = {number.constData(), v.code.constData(), v.text.constData(), v.group.constData(),
                               v.amount.constData()};
      if (kind == rawAwaited) {
        check(PQexecPrepared(conn, "raw", 5, values, nullptr, nullptr, 0));
      } else {
        PQsendQueryPrepared(conn, "raw", 5, values, nullptr, nullptr, 0);
        // Reads the answers per thousand rows, which bounds how many are outstanding. 2,500 rows
        // drain after 1,000, 2,000 and 2,500; the final drain also matters because pipeline mode
        // cannot be left with results unread.
        if ((i + 1) % 1000 == 0 || i + 1 == n)
          drain();
      }
    }
    if (kind == rawLoop)
      PQexitPipelineMode(conn);
  }
  check(PQexec(conn, "COMMIT"));
  const double ms = Ms(Clock::now() - start);
  PQfinish(conn);
  return ms;
}

void RunEngine(tDbEngine engine, int rows, int append, int size, int rounds) {
  const char* name = engine == deSQLite ? "SQLite" : "PostgreSQL";
  QTemporaryDir dir;
  TDbConnectionParams p;
  p.engine = engine;
  if (engine == deSQLite)
    p.file = dir.path() + QStringLiteral("/bench-bulk.sqlite");
  else
    p = bench::BenchPostgresParams(QStringLiteral("brvbulk"), QStringLiteral("1"));
  // Removes a database left by an earlier run, since an exception skips the drop at the end.
  if (TDbConnection::DatabaseExists(p))
    TDbConnection::DropDatabase(p);
  TDbConnection::CreateDatabase(p);
  {
    // The enclosing block ends db's life before the drop below; PostgreSQL refuses to drop a
    // database that still has sessions.
    TDbDatabase db(QStringLiteral("bulkbench"));
    db.SetParams(p);
    db.Open();
    TDbConnection& c = db.Connection();
    const TDbSchema schema = TDbSchema::Parse(QString::fromUtf8(kTable));
    c.CreateTable(schema.Tables().first());
    auto start = Clock::now();
    {
      TDbBulkWriter fill(
          c, QStringLiteral("BulkRegels"),
          {QStringLiteral("Code"), QStringLiteral("Omschrijving"), QStringLiteral("Groep"), QStringLiteral("Bedrag")});
      for (int i = 0; i < size; ++i)
        fill.Add(LayerRow(0, i));
      fill.Finish();
    }
    MakeTwin(c, size);
    c.Analyze();
    std::printf("%s: %d rows in the table and its twin in %.0f ms\n", name, size, Ms(Clock::now() - start));
    std::fflush(stdout);

    std::vector<double> writer, bare, dataset, loop, awaited;
    double trips = 0, savepoints = 0;  // per post, in the caller's transaction
    // Next free number in the twin, moved on after every raw run. With the defaults the first
    // round starts at 1,000,001, then 1,100,001 and, on PostgreSQL, 1,120,001 for the awaited
    // loop.
    qint64 twinNext = size + 1;
    for (int round = 0; round < rounds; ++round) {
      // Run 0 was the fill. Each round uses two numbers, 1 and 2 and then 3 and 4: the odd one for
      // the bulk runs, the even one for the appends.
      const int run = 1 + round * 2;
      start = Clock::now();
      {
        TDbBulkWriter w(c, QStringLiteral("BulkRegels"),
                        {QStringLiteral("Code"), QStringLiteral("Omschrijving"), QStringLiteral("Groep"),
                         QStringLiteral("Bedrag")});
        for (int i = 0; i < rows; ++i)
          w.Add(LayerRow(run, i));
        w.Finish();
      }
      writer.push_back(Ms(Clock::now() - start));
      bare.push_back(engine == deSQLite ? RawSQLite(p, run, rows, twinNext)
                                        : RawPostgres(p, rawBulk, run, rows, twinNext));
      twinNext += rows;

      // The dataset's append, numbers left to the identity.
      TDbTable t(&db);
      t.SetTableName(QStringLiteral("BulkRegels"));
      t.Open();
      start = Clock::now();
      c.StartTransaction();
      // Counted from after the start of the transaction until before its commit, so the figures
      // hold the posts alone, though the time includes the commit. Each round overwrites them, and
      // the last one is printed.
      const qint64 tripsBefore = c.RoundTrips(), savepointsBefore = c.SavepointCount();
      for (int i = 0; i < append; ++i) {
        const TDbRow r = LayerRow(run + 1, i);
        t.Append();
        t.FieldByName(QStringLiteral("Code")).SetValue(r[0]);
        t.FieldByName(QStringLiteral("Omschrijving")).SetValue(r[1]);
        t.FieldByName(QStringLiteral("Groep")).SetValue(r[2]);
        t.FieldByName(QStringLiteral("Bedrag")).SetValue(r[3]);
        t.Post();
      }
      trips = static_cast<double>(c.RoundTrips() - tripsBefore) / std::max(1, append);
      savepoints = static_cast<double>(c.SavepointCount() - savepointsBefore) / std::max(1, append);
      c.Commit();
      dataset.push_back(Ms(Clock::now() - start));
      t.Close();
      loop.push_back(engine == deSQLite ? RawSQLite(p, run + 1, append, twinNext)
                                        : RawPostgres(p, rawLoop, run + 1, append, twinNext));
      twinNext += append;
      if (engine == dePostgreSQL) {
        awaited.push_back(RawPostgres(p, rawAwaited, run + 2000, append, twinNext));
        twinNext += append;
      }
    }
    // Both sides of each comparison write the same number of rows, so a share of speed is the
    // inverse ratio of times: 400 ms bare against 500 ms for the writer prints as 80%.
    const double wMs = Median(writer), bMs = Median(bare), dMs = Median(dataset), lMs = Median(loop);
    const auto rate = [](int n, double ms) { return ms > 0 ? n * 1000.0 / ms : 0; };
    std::printf("  %-44s %10.0f rows/s  (%8.1f ms)\n", "bulk writer", rate(rows, wMs), wMs);
    std::printf("  %-44s %10.0f rows/s  (%8.1f ms)\n",
                engine == deSQLite ? "bare twin, prepared insert" : "bare twin, COPY", rate(rows, bMs), bMs);
    std::printf("  %-44s %10.0f rows/s  (%8.1f ms)\n", "dataset append", rate(append, dMs), dMs);
    if (engine == dePostgreSQL)
      std::printf("  %-44s %10.2f round trips, %.2f savepoints\n", "  per post", trips, savepoints);
    std::printf("  %-44s %10.0f rows/s  (%8.1f ms)\n",
                engine == deSQLite ? "bare twin, prepared loop" : "bare twin, pipelined prepared insert",
                rate(append, lMs), lMs);
    if (engine == dePostgreSQL)
      std::printf("  %-44s %10.0f rows/s  (%8.1f ms)\n", "bare twin, each row awaited", rate(append, Median(awaited)),
                  Median(awaited));
    std::printf(
        "%s bulk-write: %.0f rows/s; %.0f%% of the bare engine's bulk path; dataset append %.0f%% of its %s loop", name,
        rate(rows, wMs), 100.0 * bMs / wMs, 100.0 * lMs / dMs, engine == deSQLite ? "prepared" : "pipelined");
    if (engine == dePostgreSQL)
      std::printf(" (%.0f%% of the loop that awaits each row)", 100.0 * Median(awaited) / dMs);
    std::printf("\n\n");
    std::fflush(stdout);
  }
  TDbConnection::DropDatabase(p);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString only;
  int rows = 100000, append = 20000, size = 1000000, rounds = 3;
  const QStringList args = app.arguments();
  // Stops one short of the end because an option needs a value after it; a trailing option without
  // one is ignored. Text that is no number becomes 0, and only the rounds are raised to at least
  // 1.
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--engine"))
      only = args[i + 1].toLower();
    else if (args[i] == QLatin1String("--rows"))
      rows = args[i + 1].toInt();
    else if (args[i] == QLatin1String("--append"))
      append = args[i + 1].toInt();
    else if (args[i] == QLatin1String("--size"))
      size = args[i + 1].toInt();
    else if (args[i] == QLatin1String("--rounds"))
      rounds = std::max(1, args[i + 1].toInt());
  }
  try {
    if (only.isEmpty() || only == QLatin1String("sqlite"))
      RunEngine(deSQLite, rows, append, size, rounds);
    // Without --engine, PostgreSQL runs only when its host variable is set. Asked for by name, it
    // runs regardless.
    if ((only.isEmpty() && !qEnvironmentVariableIsEmpty("BREVANTO_PG_HOST")) || only == QLatin1String("postgresql"))
      RunEngine(dePostgreSQL, rows, append, size, rounds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-bulk-write: %s\n", e.what());
    return 1;
  }
  return 0;
}
