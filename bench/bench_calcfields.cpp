// bench-calcfields [--work DIR] [--small N] [--large N] [--rows R] [--runs K]
//
// Reading rows with every calculated field on, on administrations of 10,000
// and 1,000,000 sales lines made by the benchmark data generator, on SQLite
// and, moved into the benchmark cluster of tools/testdb, on PostgreSQL: R
// sales lines through Verkoop_Table and R sales handlings through
// Verkoophandelingen_Table, each from a place drawn at random, every field of
// every row read as a grid reads it. Their own masters are let go, so that
// the walk goes through the whole table and not one customer's sales. Prices
// are stored without VAT and the till rounds to five cents, so that every
// price part runs. Prints the median of the runs and, per engine:
//   calcfields: 1,000 rows S ms at 1M sales lines; ratio to 10k R <engine>
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_InstellingSleutels.h"
#include "data/settings/U_Instellingen.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using namespace brevanto;
using bench::Mediaan;
using bench::Say;

namespace {

// Reads rows of the table from the first one at or after the key, every
// field of each as a grid shows it; returns how many it read.
int Lezen(TMBTable& tabel, const QList<TDbValue>& vanaf, int rijen, const QString& controleveld) {
  tabel.FindNearest(vanaf);
  int gelezen = 0;
  qint64 lengte = 0;
  for (; gelezen < rijen && !tabel.Eof(); ++gelezen) {
    for (int i = 0; i < tabel.FieldCount(); ++i)
      lengte += tabel.Fields(i).DisplayText().size();
    if (tabel.FieldByName(controleveld).IsNull())
      throw std::runtime_error(QStringLiteral("%1 has no %2").arg(tabel.Name, controleveld).toStdString());
    tabel.Next();
  }
  if (lengte == 0)
    throw std::runtime_error("nothing was read");
  return gelezen;
}

// Opens the administration (on PostgreSQL: its data moved into a fresh
// database of the benchmark cluster first) and times the reads; the median
// in milliseconds.
double Meten(TCentralModule& central, bool postgres, int lines, int rijen, int runs) {
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("calcfields"), QString::number(lines));
  TDataMod_Ord& dm = open.dm;
  InstellingNrOpslaanInt(tInstellingNr::POS_RoundingTotal, QString(), 1);
  dm.BedragenExBTW = true;
  dm.HetVerkoopTotaalUitrekenen = true;
  dm.Verkopen_CalcFields_Enabled = dm.Verkoophandelingen_CalcFields_Enabled = true;

  TMBTable& regels = *dm.Verkoop_Table;
  TMBTable& verkopen = *dm.Verkoophandelingen_Table;
  regels.SetMasterSource(nullptr);
  verkopen.SetMasterSource(nullptr);
  TDbConnection& db = dm.EDBDatabase.Connection();
  // The highest keys to start from with R rows still after them (not timed).
  const auto laatsteStart = [&](const QString& sql) { return db.Execute(sql.arg(rijen)).Scalar().ToInt64(); };
  const qint64 hoogsteVerkoop = laatsteStart(
      QStringLiteral("SELECT Verkoophandelingnr FROM Verkoop ORDER BY Verkoophandelingnr DESC LIMIT 1 OFFSET %1"));
  const qint64 hoogsteKlant =
      laatsteStart(QStringLiteral("SELECT Klantnr FROM Verkoophandelingen ORDER BY Klantnr DESC LIMIT 1 OFFSET %1"));
  std::mt19937 rng(11);
  std::uniform_int_distribution<qint64> verkoop(1, std::max<qint64>(1, hoogsteVerkoop));
  std::uniform_int_distribution<qint64> klant(1, std::max<qint64>(1, hoogsteKlant));

  std::vector<double> tijden;
  for (int run = 0; run <= runs; ++run) {  // run 0 warms the caches
    const QList<TDbValue> regelVanaf{TDbValue(verkoop(rng))};
    const QList<TDbValue> verkoopVanaf{TDbValue::Decimal(klant(rng) * 10000)};
    QElapsedTimer t;
    t.start();
    const int a = Lezen(regels, regelVanaf, rijen, QStringLiteral("GebruiktePrijsIncBTW"));
    const int b = Lezen(verkopen, verkoopVanaf, rijen, QStringLiteral("Bestelling"));
    const double ms = t.nsecsElapsed() / 1e6;
    if (a < rijen || b < rijen)
      throw std::runtime_error(QStringLiteral("only %1 lines and %2 sales were read").arg(a).arg(b).toStdString());
    if (run > 0)
      tijden.push_back(ms);
  }
  return Mediaan(tijden);
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-calcfields"));
  QApplication app(argc, argv);

  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption workOption(QStringLiteral("work"), QStringLiteral("Work folder."), QStringLiteral("DIR"));
  const QCommandLineOption small(QStringLiteral("small"), QStringLiteral("Sales lines of the small administration."),
                                 QStringLiteral("N"), QStringLiteral("10000"));
  const QCommandLineOption large(QStringLiteral("large"), QStringLiteral("Sales lines of the large administration."),
                                 QStringLiteral("N"), QStringLiteral("1000000"));
  const QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("Rows read of each table."),
                                      QStringLiteral("R"), QStringLiteral("1000"));
  const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs."), QStringLiteral("K"),
                                      QStringLiteral("5"));
  parser.addOptions({workOption, small, large, rowsOption, runsOption});
  parser.process(app);
  bench::InstallBenchPresenter();
  const int rijen = std::max(1, parser.value(rowsOption).toInt());
  const int runs = std::max(1, parser.value(runsOption).toInt());

  struct rAdmin {
    QString engine;
    bool postgres;
    int lines;
    QString folder;
    double ms = 0;
  };
  std::vector<rAdmin> admins;
  for (const bool postgres : {false, true})
    for (const int n : {parser.value(small).toInt(), parser.value(large).toInt()})
      admins.push_back({postgres ? QStringLiteral("postgresql") : QStringLiteral("sqlite"), postgres, n,
                        work + QStringLiteral("/admin-") + QString::number(n)});
  TCentralModule central;
  int rc = 0;
  try {
    for (rAdmin& a : admins) {
      // Articles and customers grow with the sales, as in a real shop.
      bench::rBenchDataOptions options;
      options.folder = a.folder;
      options.salesLines = a.lines;
      options.articles = std::max(1000, a.lines / 10);
      options.customers = std::max(500, a.lines / 20);
      if (!QFile::exists(a.folder + QStringLiteral("/Versions.ini"))) {
        std::printf("making %s\n", qPrintable(a.folder));
        QDir(a.folder).removeRecursively();
        bench::MakeBenchAdministration(options, Say);
        WriteDataVersion(VersionsIniFile(a.folder), cCurrentDataVersion);
      }
      central.SetAdminFolder(a.folder);
      a.ms = Meten(central, a.postgres, a.lines, rijen, runs);
      std::printf("%s, %d sales lines: %d lines and %d sales in %.1f ms (median)\n", qPrintable(a.engine), a.lines,
                  rijen, rijen, a.ms);
      std::fflush(stdout);
    }
    const auto groot = [](int n) {
      return n >= 1000000 && n % 1000000 == 0 ? QStringLiteral("%1M").arg(n / 1000000)
                                              : QStringLiteral("%1k").arg(n / 1000);
    };
    for (size_t i = 0; i + 1 < admins.size(); i += 2)
      std::printf("calcfields: %s rows %.1f ms at %s sales lines; ratio to %s %.2f %s\n",
                  qPrintable(QLocale(QLocale::English).toString(rijen)), admins[i + 1].ms,
                  qPrintable(groot(admins[i + 1].lines)), qPrintable(groot(admins[i].lines)),
                  admins[i + 1].ms / std::max(0.001, admins[i].ms), qPrintable(admins[i].engine));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-calcfields: %s\n", e.what());
    rc = 1;
  }
  central.SetAdminFolder(QString());
  return rc;
}
