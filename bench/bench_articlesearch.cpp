// bench-article-search [--work DIR] [--engine sqlite|postgresql]
//
// The article search panel over the program's grid (offscreen) on
// administrations of 1,000 and 100,000 articles made by the benchmark data
// generator with shortcuts, archived articles and extra barcodes, on SQLite
// and, moved into the benchmark cluster of tools/testdb, on PostgreSQL. One
// measurement is the search the timer fires until the grid has drawn its
// first rows; the median runs over the five columns, three prefix lengths
// (taken from an article of the administration) and the four states of the
// two check boxes. Prints per engine:
//   article-search: first results at 100,000 articles X ms; ratio to 1,000 articles R <engine>
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "catalogue/Frame_ArtikelZoekargumenten.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_GridTableView.h"
#include "shell/services/U_CentralModule.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace brevanto;
using bench::Mediaan;
using bench::Say;

namespace {

// The median search, in milliseconds.
double Meten(TCentralModule& central, bool postgres, int artikels) {
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("articlesearch"), QString::number(artikels));
  TDataMod_Ord& dm = open.dm;
  // The texts come from an article in the middle of the administration.
  const TDbResult r = dm.EDBDatabase.Connection().Execute(
      QStringLiteral("SELECT Omschrijving, Artikelcode, Artikelcode2, Barcode FROM Artikels WHERE Nummer = ?"),
      {TDbValue(artikels / 2)});
  if (r.IsEmpty())
    throw std::runtime_error("no article in the middle");

  QWidget venster;
  auto* frame = new TArtikelZoekargumentenFrame(&venster);
  auto* grid = new TbrcxGrid(QStringLiteral("Grid_Artikelen"), &venster);
  TcxGridDBTableView* view = grid->AddView(QStringLiteral("View_Artikelen"), dm.Artikels_Table);
  frame->DeView = view;
  auto* layout = new QHBoxLayout(&venster);
  layout->addWidget(frame);
  layout->addWidget(grid, 1);
  grid->Loaded();
  venster.resize(900, 600);
  venster.show();
  QApplication::processEvents();

  std::vector<double> tijden;
  QElapsedTimer klok;
  bool gevonden = false;
  // The search as the timer fires it, up to the grid's first rows drawn.
  QObject::connect(frame->Timer_Zoeken, &QTimer::timeout, frame, [&] { klok.start(); });
  const auto meet = [&] {
    frame->Timer_Zoeken->start(0);
    while (frame->Timer_Zoeken->isActive())
      QApplication::processEvents();
    view->viewport()->repaint();
    gevonden = gevonden || view->model()->rowCount() > 0;
    tijden.push_back(klok.nsecsElapsed() / 1e6);
  };
  for (int pass = 0; pass < 2; ++pass) {
    tijden.clear();
    for (int item = 0; item <= 4; ++item) {
      frame->SetItemIndex(item);
      const QString tekst = item < 4 ? r.rows[0][item].ToText() : QString();
      for (const int lengte : {1, 3, 6}) {
        frame->Edit_ZoekenOp->blockSignals(true);
        frame->Edit_ZoekenOp->setText(tekst.left(lengte));
        frame->Edit_ZoekenOp->blockSignals(false);
        for (const int boxen : {0, 1, 2, 3}) {
          frame->CheckBox_Snelkoppelingen->setChecked(boxen & 1);
          frame->CheckBox_ArchiefArtikel->setChecked(boxen & 2);
          meet();
        }
      }
    }
  }
  if (!gevonden)
    throw std::runtime_error("no search showed a row");
  std::sort(tijden.begin(), tijden.end());
  return tijden[tijden.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  return bench::SizeBenchMain<double>(
      argc, argv, "bench-article-search", QStringLiteral("/tmp/brevanto-bench-articlesearch"),
      [](bench::rBenchDataOptions& options, int artikels) {
        options.articles = artikels;
        options.customers = 10;
        options.lookupExtras = true;
      },
      Meten,
      [](const double& k, const double& g, bool postgres) {
        std::printf("article-search: first results at 100,000 articles %.2f ms; ratio to 1,000 articles %.2f %s\n", g,
                    g / std::max(1e-6, k), postgres ? "postgresql" : "sqlite");
      });
}
