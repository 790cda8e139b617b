// The article window's copy, paste and cut commands, the options and
// attribute copies, and the drop of grid rows onto a node of the group tree.
// The work itself is the window-free copy of U_ArtikelKopieren; the window
// holds its state and shows progress and the paste's report.
#include "catalogue/D_Artikelen.h"

#include "catalogue/U_GroepenTree.h"
#include "catalogue/options/D_OptiesPlakken.h"
#include "catalogue/options/U_OptiesPlakken.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Presenter.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QTreeWidget>

namespace brevanto {

namespace {

TDbConnection& Verbinding() {
  return DataMod_Ord->EDBDatabase.Connection();
}

// Progress into the shared progress window; false once the user closed it.
bool Voortgang(int procent) {
  VorderingZetten(procent, QString());
  return !VorderingGesloten();
}

}  // namespace

void TArtikelenDialoog::KopieActiesBijwerken() {
  TDataSet* ds = Artikelen();
  bool artikelen = false;
  try {
    artikelen = ds && ds->Active() && !ds->IsEmpty();
  } catch (const std::exception&) {
    artikelen = false;
  }
  const QList<QPair<const char*, bool>> aan{{"Action_Bewerken_ArtikelKopieren", artikelen},
                                            {"Action_Bewerken_ArtikelKnippen", artikelen},
                                            {"Action_Bewerken_ArtikelPlakken", KopieStaat.KanArtikelenPlakken()},
                                            {"Action_Bewerken_OptiesPlakken", KopieStaat.KanOptiesPlakken()},
                                            {"Action_Bewerken_AttributenPlakken", KopieStaat.KanAttributenPlakken()}};
  for (const auto& [naam, wel] : aan)
    if (QAction* a = Actie(QLatin1String(naam)))
      a->setEnabled(wel);
}

void TArtikelenDialoog::Action_Bewerken_ArtikelKopierenExecute() {
  TBusyCursor bezig;
  AlleBestandenPosten();
  // Only the numbers are held: the rows are read when they are pasted.
  KopieStaat.Kopieren(CreateListOfSelectedArticles());
  KopieActiesBijwerken();
}

void TArtikelenDialoog::Action_Bewerken_ArtikelKnippenExecute() {
  TBusyCursor bezig;
  AlleBestandenPosten();
  KopieStaat.Knippen(CreateListOfSelectedArticles());
  KopieActiesBijwerken();
}

void TArtikelenDialoog::Action_Bewerken_ArtikelPlakkenExecute() {
  if (!KopieStaat.KanArtikelenPlakken() || !DataMod_Ord)
    return;
  AlleBestandenPosten();
  rPlakDoel doel;
  GroepNodeNaarSleutels(_TreeView_Artikelen->currentItem(), doel.groep, doel.categorie, doel.subcategorie);
  TDbConnection& db = Verbinding();
  rPlakVerslag verslag;
  {
    TBusyCursor bezig;
    const TVordering vordering(-1, QString(), QString(), true);
    GridBijwerkenBegin();
    try {
      doel.standaardBTW = DoelBTWVanGroep(db, doel.groep);
      verslag = KopieStaat.Plakken(db, doel, Voortgang);
    } catch (const EDatabaseError& e) {
      verslag.mislukt.clear();
      GridBijwerkenEinde();
      ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, e.Message());
      GroepNodeFilteren();
      return;
    }
    GridBijwerkenEinde();
  }
  // The grid shows the selected node again, with what arrived or left.
  if (TDataSet* ds = Artikelen(); ds && ds->Active())
    ds->Refresh();
  GroepNodeFilteren();
  if (!verslag.Tekst().isEmpty())
    ShowMessageDialog(QString(), 31771, QString(), QString(), kMsgWaarschuwing, -2, verslag.Tekst());
  KopieActiesBijwerken();
}

void TArtikelenDialoog::_TreeView_ArtikelenDragDrop(QTreeWidgetItem* node) {
  QTreeWidgetItem* vorig = _TreeView_Artikelen->currentItem();
  Action_Bewerken_ArtikelKnippenExecute();
  _TreeView_Artikelen->setCurrentItem(node);
  Action_Bewerken_ArtikelPlakkenExecute();
  if (vorig)
    _TreeView_Artikelen->setCurrentItem(vorig);
}

void TArtikelenDialoog::Action_Bewerken_AttributenKopierenExecute() {
  AlleBestandenPosten();
  const int artikel = HuidigArtikelNummer();
  if (artikel < 0 || !DataMod_Ord)
    return;
  KopieStaat.AttributenGekopieerd(artikel, AttributenKopieMaken(Verbinding(), artikel));
  KopieActiesBijwerken();
  // The side lists' copy is no longer ready.
  ZijlijstenBijwerken();
}

void TArtikelenDialoog::Action_Bewerken_AttributenPlakkenExecute() {
  if (!KopieStaat.KanAttributenPlakken() || !DataMod_Ord)
    return;
  TBusyCursor bezig;
  AlleBestandenPosten();
  const QList<int> doelen = CreateListOfSelectedArticles();
  TDataSet* ds = Artikelen();
  const TVordering vordering(-1);
  if (ds)
    ds->DisableControls();
  try {
    AttributenPlakken(Verbinding(), KopieStaat.Attributen(), doelen, Voortgang);
  } catch (const EDatabaseError& e) {
    if (ds)
      ds->EnableControls();
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, e.Message());
    return;
  }
  if (ds)
    ds->EnableControls();
}

void TArtikelenDialoog::Action_Bewerken_OptiesKopierenExecute() {
  AlleBestandenPosten();
  const int artikel = HuidigArtikelNummer();
  if (artikel < 0 || !DataMod_Ord)
    return;
  TBusyCursor bezig;
  const TVordering vordering(-1);
  VorderingZetten(10, QString());
  TePlakkenOpties() = OptiesKopieMaken(Verbinding(), artikel);
  VorderingZetten(100, QString());
  KopieStaat.OptiesGekopieerd(artikel);
  KopieActiesBijwerken();
  ZijlijstenBijwerken();
}

void TArtikelenDialoog::Action_Bewerken_OptiesPlakkenExecute() {
  if (!KopieStaat.KanOptiesPlakken())
    return;
  TOptiesPlakkenDialoog venster(this, this);
  Presenter().ShowModalForm(venster);
}

void TArtikelenDialoog::_TreeView_ArtikelenDragDrop(QTreeWidgetItem* node, const QList<int>&) {
  // The dragged rows are the grid's selection, which the cut reads itself.
  _TreeView_ArtikelenDragDrop(node);
}

}  // namespace brevanto
