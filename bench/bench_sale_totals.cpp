// bench-sale-totals [--work DIR] [--articles N] [--runs K]
//
// The totals of sales of 10, 100 and 1,000 lines (mixed rates, shortcuts, a
// line of a deleted article, cost lines, a delivery method with weight and
// amount tiers and surcharges, a payment method with a surcharge), made by
// the benchmark data generator: VerkoopTotaalUitrekennen on the open data
// module with the sale current, on SQLite and, moved into the benchmark
// cluster of tools/testdb, on PostgreSQL. Each run works the totals out and
// writes the header (a stale total is put back first, outside the timing,
// so that every run writes). Prints the median of the runs and, per engine:
//   sale-totals: 1,000 lines X ms; ratio to 100 lines R <engine>
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "sales/U_VerkoopTotalen.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <map>
#include <vector>

using namespace brevanto;
using bench::Mediaan;
using bench::Say;

namespace {

// The sale referenced "TOTALS-<lines>" made current with its customer;
// VerkoopTotaalUitrekennen timed on it, the median in milliseconds.
double Meten(TDataMod_Ord& dm, int lines, int runs) {
  TDbConnection& db = dm.EDBDatabase.Connection();
  const TDbResult r =
      db.Execute(QStringLiteral("SELECT Nummer, Klantnr FROM Verkoophandelingen WHERE Referentienummer = ?"),
                 {QStringLiteral("TOTALS-%1").arg(lines)});
  if (r.IsEmpty())
    throw std::runtime_error(QStringLiteral("no sale of %1 lines").arg(lines).toStdString());
  const TDbValue nummer = r.rows[0][0];
  TMBTable& verkopen = *dm.Verkoophandelingen_Table;
  verkopen.SetMasterSource(nullptr);
  verkopen.Refresh();
  if (!verkopen.Locate(QStringLiteral("Nummer"), {nummer}))
    throw std::runtime_error("the sale cannot be made current");
  std::vector<double> tijden;
  for (int run = 0; run <= runs; ++run) {  // run 0 warms the caches
    db.Execute(QStringLiteral("UPDATE Verkoophandelingen SET Bedrag = 0, BedragIncBTW = 0 WHERE Nummer = ?"), {nummer});
    verkopen.Refresh();
    QElapsedTimer t;
    t.start();
    VerkoopTotaalUitrekennen(tfuUndefined);
    const double ms = t.nsecsElapsed() / 1e6;
    if (db.Execute(QStringLiteral("SELECT Bedrag FROM Verkoophandelingen WHERE Nummer = ?"), {nummer})
            .Scalar()
            .ToDecimalRaw() == 0)
      throw std::runtime_error("the total was not written");
    if (run > 0)
      tijden.push_back(ms);
  }
  return Mediaan(tijden);
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-sale-totals"));
  QApplication app(argc, argv);

  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption workOption(QStringLiteral("work"), QStringLiteral("Work folder."), QStringLiteral("DIR"));
  const QCommandLineOption articlesOption(QStringLiteral("articles"), QStringLiteral("Articles of the administration."),
                                          QStringLiteral("N"), QStringLiteral("10000"));
  const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs."), QStringLiteral("K"),
                                      QStringLiteral("21"));
  parser.addOptions({workOption, articlesOption, runsOption});
  parser.process(app);
  bench::InstallBenchPresenter();
  const int runs = std::max(1, parser.value(runsOption).toInt());

  const QString folder = work + QStringLiteral("/admin");
  TCentralModule central;
  int rc = 0;
  try {
    if (!QFile::exists(folder + QStringLiteral("/Versions.ini"))) {
      std::printf("making %s\n", qPrintable(folder));
      QDir(folder).removeRecursively();
      bench::rBenchDataOptions options;
      options.folder = folder;
      options.articles = std::max(100, parser.value(articlesOption).toInt());
      options.customers = 100;
      options.saleTotals = true;
      bench::MakeBenchAdministration(options, Say);
      WriteDataVersion(VersionsIniFile(folder), cCurrentDataVersion);
    }
    central.SetAdminFolder(folder);
    for (const bool postgres : {false, true}) {
      const QString engine = postgres ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
      std::map<int, double> ms;
      {
        bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("saletotals"), QStringLiteral("1"));
        for (const int lines : {10, 100, 1000}) {
          ms[lines] = Meten(open.dm, lines, runs);
          std::printf("%s, %d lines: %.2f ms (median of %d)\n", qPrintable(engine), lines, ms[lines], runs);
          std::fflush(stdout);
        }
      }
      std::printf("sale-totals: 1,000 lines %.2f ms; ratio to 100 lines %.2f %s\n", ms[1000],
                  ms[1000] / std::max(0.001, ms[100]), qPrintable(engine));
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-sale-totals: %s\n", e.what());
    rc = 1;
  }
  central.SetAdminFolder(QString());
  return rc;
}
