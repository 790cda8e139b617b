// bench-dayoverview [--work DIR] [--small N] [--large N] [--recent N] [--runs K]
//
// Filling the day overview offscreen with all fifteen widgets placed (the
// announcements without a feed address, so no request), for an employee with
// the financial right, on two administrations made by the benchmark data
// generator with 100,000 articles, 20,000 customers and invoices for every
// sale: one of 10,000 sales lines, and one of 1,000,000 whose newest 10,000
// lie in the 48 months before the run (the periods the widgets read), on
// SQLite and, moved into the benchmark cluster of tools/testdb, on
// PostgreSQL. Prints the median of the runs and, per engine:
//   day-overview: fill F ms at 1,000,000 sale lines; ratio to 10,000 lines R <engine>
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"
#include "shell/mainwindow/U_DagOverzicht.h"
#include "shell/mainwindow/U_StartTegels.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brevanto;
using bench::Mediaan;
using bench::Say;

namespace {

// Widgets 1 to 15 in the first fifteen cells, columns and rows all open.
QString AlleWidgets() {
  // There are 3 x 3 x 3 = 27 cells, and n counts them in the order column, row, cell. Widget 10
  // therefore lands in tB.t1.tX and widget 15 in tB.t2.tZ; the twelve cells after that are written
  // as hidden and get no Widget entry.
  QStringList items;
  int n = 1;
  for (const char k : {'A', 'B', 'C'}) {
    items << QStringLiteral("t%1.Visible=TRUE").arg(k);
    for (int r = 1; r <= 3; ++r) {
      items << QStringLiteral("t%1.t%2.Visible=TRUE").arg(k).arg(r);
      for (const char c : {'X', 'Y', 'Z'}) {
        items << QStringLiteral("t%1.t%2.t%3.Visible=%4").arg(k).arg(r).arg(c).arg(n <= 15 ? "TRUE" : "FALSE");
        if (n <= 15)
          items << QStringLiteral("t%1.t%2.t%3.Widget=%4").arg(k).arg(r).arg(c).arg(n);
        ++n;
      }
    }
  }
  // Two years with the previous period: the longest statement.
  items << QStringLiteral("set.revenue.Periode=1") << QStringLiteral("set.revenue.Extradata=1")
        << QStringLiteral("set.revenuepercountry.Periode=12") << QStringLiteral("set.runningarticles.Periode=12")
        << QStringLiteral("set.target.Target=100000");
  // One string with | between the entries, bound below as the dashboard value of the employee.
  return items.join(QLatin1Char('|'));
}

// Puts employee 1 with the full dashboard into the opened administration, fills one overview
// object runs + 1 times and returns the median in milliseconds. Throws when a fill leaves out a
// widget or the revenue charts, so an incomplete fill never yields a figure.
double Meten(TCentralModule& central, bool postgres, int lines, int runs) {
  // dm and db are references reached through this object, so it has to outlive everything below
  // that uses them.
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("dayoverview"), QString::number(lines));
  TDataMod_Ord& dm = open.dm;
  TDbConnection& db = dm.EDBDatabase.Connection();
  // An employee 1 who is already there would otherwise stay beside the new row or clash with it.
  db.Execute(QStringLiteral("DELETE FROM Werknemers WHERE Nummer = 1"));
  // The two rights are column names, which cannot be bound, so they go into the text; the four
  // question marks take the login flag, both rights and the dashboard.
  db.Execute(QStringLiteral("INSERT INTO Werknemers (Nummer, Naam, Inlognaam, Inloggen, %1, %2, dashboard) VALUES "
                            "(1, 'Baas', 'Baas', ?, ?, ?, ?)")
                 .arg(UserRightColumn(urtFinancereports), UserRightColumn(urtAdministrator)),
             {true, true, true, AlleWidgets()});
  LoggedInEmployeeNumber = 1;
  // Comes after the insert, so that the rights columns of employee 1 are already set.
  brModulesEnRechten().GetUserrights(1);
  // Stands before the timed loop, so its cost stays out of the figures.
  db.Analyze();

  // Parent of the actions and panels made below, which it deletes with itself. The overview is
  // declared later and so is destroyed first, while they still exist.
  QWidget venster;
  auto* verversen = new QAction(QStringLiteral("Verversen"), &venster);
  auto* instellen = new QAction(QStringLiteral("Instellen"), &venster);
  auto* pagina = new QWidget(&venster);
  auto* park = new QWidget(&venster);
  park->hide();
  auto* tegels = new TStartTegels([](const QString&) { return nullptr; }, nullptr);
  TDagOverzicht dag(pagina, park, tegels, verversen, instellen, [] { return true; });
  venster.resize(1400, 900);
  venster.show();
  std::vector<double> tijden;
  for (int run = 0; run <= runs; ++run) {  // run 0 warms the caches
    QElapsedTimer t;
    t.start();
    dag.DagOverzichtVullen(false);
    // Read before the checks, so these do not count; 2,500,000 ns become 2.5 ms.
    const double ms = t.nsecsElapsed() / 1e6;
    for (int n = 1; n <= 15; ++n)
      if (!dag.WidgetGeplaatst(n))
        throw std::runtime_error(QStringLiteral("widget %1 was not placed").arg(n).toStdString());
    if (dm.OmzetGrafiek_MemData->IsEmpty() || dm.OmzetGrafiekHardlopersOmzet_MemData->IsEmpty())
      throw std::runtime_error("the revenue charts stayed empty");
    // With 5 runs the loop fills six times and keeps five times.
    if (run > 0)
      tijden.push_back(ms);
  }
  // The login number and the rights are shared by the whole program, so they are reset before the
  // next administration is measured.
  LoggedInEmployeeNumber = -1;
  brModulesEnRechten().Clear();
  return Mediaan(tijden);
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-dayoverview"));
  QApplication app(argc, argv);

  QCommandLineParser parser;
  parser.addHelpOption();
  // Declared so that the parser accepts and lists it; the folder itself was already settled by
  // PrepareBenchPlaces.
  const QCommandLineOption workOption(QStringLiteral("work"), QStringLiteral("Work folder."), QStringLiteral("DIR"));
  const QCommandLineOption small(QStringLiteral("small"), QStringLiteral("Sales lines of the small administration."),
                                 QStringLiteral("N"), QStringLiteral("10000"));
  const QCommandLineOption large(QStringLiteral("large"), QStringLiteral("Sales lines of the large administration."),
                                 QStringLiteral("N"), QStringLiteral("1000000"));
  const QCommandLineOption recent(QStringLiteral("recent"),
                                  QStringLiteral("Sales lines of the large administration in the last 48 months."),
                                  QStringLiteral("N"), QStringLiteral("10000"));
  const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs."), QStringLiteral("K"),
                                      QStringLiteral("5"));
  parser.addOptions({workOption, small, large, recent, runsOption});
  parser.process(app);
  bench::InstallBenchPresenter();
  // Text that is not a number gives 0 and so becomes 1, which leaves the median at least one time.
  const int runs = std::max(1, parser.value(runsOption).toInt());

  struct rAdmin {
    QString engine;
    bool postgres;
    int lines;
    QString folder;
    double ms = 0;
  };
  // Order matters: small then large for SQLite, then the same for PostgreSQL, because the summary
  // pairs neighbours. Both engines share one folder per line count.
  std::vector<rAdmin> admins;
  for (const bool postgres : {false, true})
    for (const int n : {parser.value(small).toInt(), parser.value(large).toInt()})
      admins.push_back({postgres ? QStringLiteral("postgresql") : QStringLiteral("sqlite"), postgres, n,
                        work + QStringLiteral("/admin-") + QString::number(n)});
  TCentralModule central;
  int rc = 0;
  try {
    for (rAdmin& a : admins) {
      bench::rBenchDataOptions options;
      options.folder = a.folder;
      options.salesLines = a.lines;
      options.articles = 100000;
      options.customers = 20000;
      options.invoices = true;
      // By default both sizes get 10,000 recent lines, so the ratio shows what the older lines
      // cost.
      options.recentLines = std::min(a.lines, parser.value(recent).toInt());
      // A folder with Versions.ini is reused. Its name holds only the line count, so another
      // recent value does not remake it.
      if (!QFile::exists(a.folder + QStringLiteral("/Versions.ini"))) {
        std::printf("making %s\n", qPrintable(a.folder));
        QDir(a.folder).removeRecursively();
        bench::MakeBenchAdministration(options, Say);
        WriteDataVersion(VersionsIniFile(a.folder), cCurrentDataVersion);
      }
      central.SetAdminFolder(a.folder);
      a.ms = Meten(central, a.postgres, a.lines, runs);
      std::printf("%s, %d sale lines: fill %.1f ms (median of %d)\n", qPrintable(a.engine), a.lines, a.ms, runs);
      std::fflush(stdout);
    }
    const QLocale en(QLocale::English);
    // Steps by pairs, i the small and i + 1 the large one: 42 ms against 40 ms prints 1.05. The
    // floor of 0.001 prevents division by zero.
    for (size_t i = 0; i + 1 < admins.size(); i += 2)
      std::printf("day-overview: fill %.0f ms at %s sale lines; ratio to %s lines %.2f %s\n", admins[i + 1].ms,
                  qPrintable(en.toString(admins[i + 1].lines)), qPrintable(en.toString(admins[i].lines)),
                  admins[i + 1].ms / std::max(0.001, admins[i].ms), qPrintable(admins[i].engine));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-dayoverview: %s\n", e.what());
    rc = 1;
  }
  // Reached after a failure too, since central is declared outside the try.
  central.SetAdminFolder(QString());
  return rc;
}
