// bench-oldtables: the conversion of an old table file shaped like sales
// lines (a number, texts, amounts, dates and a memo), written with pxlib,
// into the database on SQLite and on the test PostgreSQL server (tools/testdb
// start; its address in BREVANTO_PG_HOST, BREVANTO_PG_PORT, BREVANTO_PG_USER,
// BREVANTO_PG_PASSWORD), beside plain prepared INSERTs of the same rows into
// the same table in one transaction. Ends with:
//   old-tables: sqlite S rows/s (A% of plain insert), postgresql P rows/s (B% of plain insert)
// Options: --rows N (default 200000), --sqlite-only, --postgres-only.
#include "benchdata/U_BenchData.h"
#include "platform/oldtables/U_OldTable.h"
#include "schema/U_DataVersion.h"
#include "schema/U_OldTableConversion.h"
#include "schema/U_SchemaChanges.h"
#include "schema/U_UpgradeRun.h"
#include "support/px/U_PxTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

using namespace brevanto;

namespace {

const QList<test::rPxField> kFields = {{"Nummer", pxfAutoInc, 4},           {"Verkoophandelingnr", pxfLong, 4},
                                       {"Artikelnr", pxfLong, 4},           {"Aantal", pxfNumber, 8},
                                       {"Bedrag", pxfCurrency, 8},          {"Extraomschrijving", pxfAlpha, 80},
                                       {"Partijcode", pxfAlpha, 21},        {"EersteLevering", pxfDate, 4},
                                       {"Verwachteleverdatum", pxfDate, 4}, {"Extrainfo", pxfMemoBLOb, 16}};

void WriteOldFiles(const QString& folder, int rows) {
  QDir().mkpath(folder);
  {
    test::TPxTable t(folder + QStringLiteral("/Verkoop.DB"), kFields, 1252);
    if (!t.Created())
      throw std::runtime_error("pxlib cannot write the table");
    for (int i = 1; i <= rows; ++i) {
      t.Long(0, i);
      t.Long(1, 1 + i / 5);
      t.Long(2, 1 + i % 5000);
      t.Double(3, 1 + i % 7);
      t.Double(4, (i % 10000) / 100.0);
      t.Alpha(5, "Regel " + QByteArray::number(i) + " caf\xE9");
      t.Alpha(6, "P" + QByteArray::number(i % 999));
      t.Date(7, 2010 + i % 3, 1 + i % 12, 1 + i % 28);
      t.Date(8, 2011, 1 + i % 12, 1 + i % 28);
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
  QList<tDbFieldType> types;
  for (const rOldField& f : old.Fields()) {
    columns << f.name;
    types << def.Column(f.name)->type;
  }
  std::vector<TDbRow> rows;
  old.ReadRecords([&](const QVariantList& values) {
    TDbRow row;
    for (int i = 0; i < values.size(); ++i)
      row.push_back(values[i].isNull() ? TDbValue() : TDbValue::FromVariant(values[i]).ConvertedTo(types[i]));
    rows.push_back(std::move(row));
    return true;
  });
  return rows;
}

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

    // Plain: the same rows by one prepared INSERT in one transaction.
    QStringList columns;
    const std::vector<TDbRow> rows = ReadRows(oldFolder + QStringLiteral("/Verkoop.DB"), def, columns);
    QStringList quoted, marks;
    for (const QString& c : columns) {
      quoted << db->Quote(c);
      marks << QStringLiteral("?");
    }
    const QString insert =
        QStringLiteral("INSERT INTO Verkoop (%1) VALUES (%2)").arg(quoted.join(u','), marks.join(u','));
    QElapsedTimer plain;
    plain.start();
    db->StartTransaction();
    for (const TDbRow& row : rows)
      db->Execute(insert, QList<TDbValue>(row.begin(), row.end()));
    db->Commit();
    result.second = rows.size() / (plain.nsecsElapsed() / 1e9);
    db->Execute(QStringLiteral("DELETE FROM Verkoop"));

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
    if (args[i] == QLatin1String("--rows") && i + 1 < args.size())
      rows = args[++i].toInt();
    else if (args[i] == QLatin1String("--sqlite-only"))
      postgres = false;
    else if (args[i] == QLatin1String("--postgres-only"))
      sqlite = false;
  }
  try {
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
