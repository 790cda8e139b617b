// bench-text-filter [--work DIR]
//
// A "contains" filter typed into the filter row of the program's grid over
// the articles (offscreen), on administrations of 1,000 and 300,000 articles
// made by the benchmark data generator, on SQLite and, moved into the
// benchmark cluster of tools/testdb, on PostgreSQL. One measurement is the
// filter set on the description column until the grid has drawn its first
// screen; the median runs over a common and a rare substring of 3 and of 6
// characters (the rare ones taken from an article in the middle). Prints per
// engine:
//   text-filter: first screen X ms at 300,000 articles; ratio to 1,000 R <engine>
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_GridTableView.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace brevanto;
using bench::Say;

namespace {

QString Administratie(const QString& work, int artikels) {
  const QString folder = work + QStringLiteral("/admin-") + QString::number(artikels);
  if (!QFile::exists(folder + QStringLiteral("/Versions.ini"))) {
    std::printf("making %s\n", qPrintable(folder));
    QDir(folder).removeRecursively();
    bench::rBenchDataOptions options;
    options.folder = folder;
    options.articles = artikels;
    options.customers = 10;
    bench::MakeBenchAdministration(options, Say);
    WriteDataVersion(VersionsIniFile(folder), cCurrentDataVersion);
  }
  return folder;
}

// The median first screen, in milliseconds, and per text.
double Meten(TCentralModule& central, bool postgres, int artikels) {
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("textfilter"), QString::number(artikels));
  TDataMod_Ord& dm = open.dm;
  const TDbResult r = dm.EDBDatabase.Connection().Execute(
      QStringLiteral("SELECT Omschrijving FROM Artikels WHERE Nummer = ?"), {TDbValue(artikels / 2)});
  if (r.IsEmpty())
    throw std::runtime_error("no article in the middle");
  const QString midden = r.rows[0][0].ToText();

  QWidget venster;
  auto* grid = new TbrcxGrid(QStringLiteral("Grid_Artikelen"), &venster);
  TcxGridDBTableView* view = grid->AddView(QStringLiteral("View_Artikelen"), dm.Artikels_Table);
  view->ShowFilterRow = true;
  auto* layout = new QHBoxLayout(&venster);
  layout->addWidget(grid, 1);
  grid->Loaded();
  venster.resize(1000, 700);
  venster.show();
  QApplication::processEvents();
  view->SetFilterActive(true);

  const QStringList teksten{QStringLiteral("lau"), QStringLiteral("Keuken"), midden.right(3), midden.right(6)};
  std::vector<double> alle;
  for (const QString& tekst : teksten) {
    std::vector<double> tijden;
    for (int i = 0; i < 5; ++i) {
      view->SetColumnFilter(QStringLiteral("Omschrijving"), QString());
      QApplication::processEvents();
      QElapsedTimer klok;
      klok.start();
      view->SetColumnFilter(QStringLiteral("Omschrijving"), tekst);
      view->viewport()->repaint();
      QApplication::processEvents();
      tijden.push_back(klok.nsecsElapsed() / 1e6);
    }
    std::sort(tijden.begin(), tijden.end());
    std::printf("    %-10s \"%s\": %8.2f ms (%d rows shown)\n", postgres ? "postgresql" : "sqlite", qPrintable(tekst),
                tijden[tijden.size() / 2], view->model()->rowCount());
    alle.insert(alle.end(), tijden.begin(), tijden.end());
  }
  view->SetColumnFilter(QStringLiteral("Omschrijving"), QString());
  std::sort(alle.begin(), alle.end());
  return alle[alle.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-textfilter"));
  QApplication app(argc, argv);
  QFile::remove(work + QStringLiteral("/program/bredbsrvr-base.ini"));
  QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/bredbsrvr-base.ini"),
              work + QStringLiteral("/program/bredbsrvr-base.ini"));
  bench::InstallBenchPresenter();
  TCentralModule central;
  int rc = 0;
  try {
    const QString klein = Administratie(work, 1000);
    const QString groot = Administratie(work, 300000);
    for (const bool postgres : {false, true}) {
      central.SetAdminFolder(klein);
      const double k = Meten(central, postgres, 1000);
      central.SetAdminFolder(groot);
      const double g = Meten(central, postgres, 300000);
      std::printf("text-filter: first screen %.2f ms at 300,000 articles; ratio to 1,000 %.2f %s\n", g,
                  g / std::max(1e-6, k), postgres ? "postgresql" : "sqlite");
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-text-filter: %s\n", e.what());
    rc = 1;
  }
  central.SetAdminFolder(QString());
  return rc;
}
