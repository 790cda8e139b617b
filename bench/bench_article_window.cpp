// bench-article-window [--work DIR] [--engine sqlite|postgresql]
//
// The article window (offscreen, with a stored grid layout) on
// administrations of 1,000 and 100,000 articles made by the benchmark data
// generator with its catalogue extras, on SQLite and, moved into the
// benchmark cluster of tools/testdb, on PostgreSQL. The delayed load's wait
// is set to 0 so that the wait itself is not counted.
//   open    the window made anew and shown until the grid has drawn its first
//           rows and the first article's delayed load has run (median of 5)
//   move    Down in the grid until the next article's delayed load has run,
//           through plain, shortcut, variant, option and archived articles
//           (median of 100 moves)
//   search  three letters typed on "&Zoeken": from the frame's timer until
//           the narrowed grid is drawn and its first article loaded (median
//           of 20 prefixes)
// Prints per engine:
//   article-window: open O ms, move M ms, search S ms at 100,000 articles; ratio to 1,000 articles R <engine>
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "catalogue/D_Artikelen.h"
#include "catalogue/Frame_ArtikelZoekargumenten.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_GridTableView.h"
#include "shell/services/U_CentralModule.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace brevanto {
extern QDialog* ArtikelenDialoog;
}  // namespace brevanto

using namespace brevanto;
using bench::Mediaan;
using bench::Say;

namespace {

using TVenster = class brevanto::TArtikelenDialoog;

void Pompen() {
  QApplication::processEvents(QEventLoop::AllEvents, 1);
}

// Until the window's delayed load has run once more than voor (at most 10 s).
void WachtOpLaden(const TVenster& venster, int voor) {
  QElapsedTimer klok;
  klok.start();
  while (venster.AantalLaadbeurten() <= voor && klok.elapsed() < 10000)
    Pompen();
  if (venster.AantalLaadbeurten() <= voor)
    throw std::runtime_error(
        QStringLiteral("the delayed load did not run (article %1)").arg(venster.HuidigArtikelNummer()).toStdString());
}

std::unique_ptr<TVenster> Openen(double& ms) {
  QElapsedTimer klok;
  klok.start();
  auto venster = std::make_unique<TVenster>(nullptr);
  ArtikelenDialoog = venster.get();
  venster->Timer1->setInterval(0);
  const int voor = venster->AantalLaadbeurten();
  venster->resize(1024, 700);
  venster->show();
  venster->activateWindow();
  venster->Grid_Artikelen2DBTableView1->viewport()->repaint();
  WachtOpLaden(*venster, voor);
  ms = klok.nsecsElapsed() / 1e6;
  return venster;
}

struct rMeting {
  double open = 0, move = 0, search = 0;
};

rMeting Meten(TCentralModule& central, bool postgres, int artikels) {
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("articlewindow"), QString::number(artikels));
  TDataMod_Ord& dm = open.dm;
  rMeting m;

  // A stored grid layout, as a user's window has one.
  {
    double ms = 0;
    auto eerste = Openen(ms);
    eerste->Grid_Artikelen2DBTableView1->BestFitAll();
    eerste->close();
    ArtikelenDialoog = nullptr;
  }
  std::vector<double> tijden;
  std::unique_ptr<TVenster> venster;
  for (int i = 0; i < 6; ++i) {
    if (venster) {
      venster->close();
      ArtikelenDialoog = nullptr;
      venster.reset();
    }
    double ms = 0;
    venster = Openen(ms);
    if (i > 0)  // the first run warms the caches
      tijden.push_back(ms);
  }
  m.open = Mediaan(tijden);
  std::printf("  opened: %d\n", venster->HuidigArtikelNummer());

  // Moves through every kind: the search frame's "all articles" with
  // shortcuts and archived articles shown, from the middle of the catalogue.
  TArtikelZoekargumentenFrame& zoeken = *venster->ArtikelZoekargumentenFrame;
  venster->LG_ArticlegroupsTabs->setCurrentWidget(venster->LG_ArticlegroupsTabs_Search);
  zoeken.CheckBox_Snelkoppelingen->setChecked(true);
  zoeken.CheckBox_ArchiefArtikel->setChecked(true);
  zoeken.ZoekenInItems[TArtikelZoekargumentenFrame::zoAlleArtikelen]->click();
  while (zoeken.Timer_Zoeken->isActive())
    Pompen();
  TcxGridDBTableView* view = venster->Grid_Artikelen2DBTableView1;
  dm.Artikels_Table->Locate(QStringLiteral("Nummer"), {TDbValue(artikels / 2)});
  venster->GridOpHuidigArtikel();
  view->setFocus();
  Pompen();
  tijden.clear();
  QElapsedTimer klok;
  for (int i = 0; i < 100; ++i) {
    const int voor = venster->AantalLaadbeurten();
    bench::PerfMeten(true, QStringLiteral("move-%1").arg(artikels));
    klok.start();
    QKeyEvent neer(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(view, &neer);
    view->viewport()->repaint();
    WachtOpLaden(*venster, voor);
    bench::PerfMeten(false, QStringLiteral("move-%1").arg(artikels));
    if (i == 0)
      std::printf("  moving from article %d\n", venster->HuidigArtikelNummer());
    tijden.push_back(klok.nsecsElapsed() / 1e6);
  }
  m.move = Mediaan(tijden);

  // Three letters of twenty descriptions spread over the catalogue.
  const TDbResult r = dm.EDBDatabase.Connection().Execute(
      QStringLiteral("SELECT Omschrijving FROM Artikels WHERE Nummer IN (%1)").arg([&] {
        QStringList n;
        for (int i = 1; i <= 20; ++i)
          n << QString::number(i * artikels / 21);
        return n.join(QLatin1Char(','));
      }()));
  zoeken.CheckBox_Snelkoppelingen->setChecked(false);
  zoeken.CheckBox_ArchiefArtikel->setChecked(false);
  zoeken.SetItemIndex(TArtikelZoekargumentenFrame::zoOmschrijving);
  zoeken.RadioGroup_ZoekenInClick();
  tijden.clear();
  bool gevonden = false;
  QObject::connect(zoeken.Timer_Zoeken, &QTimer::timeout, &zoeken, [&] {
    bench::PerfMeten(true, QStringLiteral("search-%1").arg(artikels));
    klok.start();
  });
  for (const TDbRow& rij : r.rows) {
    const QString drie = rij[0].ToText().left(3);
    const int voor = venster->AantalLaadbeurten();
    const int artikel = venster->HuidigArtikelNummer();
    zoeken.Edit_ZoekenOp->setText(drie);
    while (zoeken.Timer_Zoeken->isActive())
      Pompen();
    view->viewport()->repaint();
    Pompen();
    // A search whose first article is the one loaded already loads nothing.
    if (venster->HuidigArtikelNummer() != artikel || venster->Timer1->isActive())
      WachtOpLaden(*venster, voor);
    bench::PerfMeten(false, QStringLiteral("search-%1").arg(artikels));
    gevonden = gevonden || view->model()->rowCount() > 0;
    tijden.push_back(klok.nsecsElapsed() / 1e6);
  }
  if (!gevonden)
    throw std::runtime_error("no search showed a row");
  m.search = Mediaan(tijden);
  venster->close();
  ArtikelenDialoog = nullptr;
  venster.reset();
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::SizeBenchMain<rMeting>(
      argc, argv, "bench-article-window", QStringLiteral("/tmp/brevanto-bench-articlewindow"),
      [](bench::rBenchDataOptions& options, int artikels) {
        options.articles = artikels;
        options.customers = 10;
        options.lookupExtras = true;
        options.catalogueExtras = true;
      },
      Meten,
      [](const rMeting& k, const rMeting& g, bool postgres) {
        const double ratio = std::max(
            {g.open / std::max(1e-6, k.open), g.move / std::max(1e-6, k.move), g.search / std::max(1e-6, k.search)});
        std::printf(
            "article-window: open %.1f ms, move %.2f ms, search %.2f ms at 100,000 articles; ratio to 1,000 articles "
            "%.2f %s\n",
            g.open, g.move, g.search, ratio, postgres ? "postgresql" : "sqlite");
        std::printf("  (1,000 articles: open %.1f ms, move %.2f ms, search %.2f ms)\n", k.open, k.move, k.search);
      });
}
