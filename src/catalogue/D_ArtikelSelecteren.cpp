/*
 * Lets the user pick articles from a grid that is narrowed by a group tree or a search page. Input
 * and answer travel through global variables: the constructor reads the mode and the info text and
 * clears the previous answer, and accepting fills the answer in. ArtikelKiezen and the small frame
 * run the window and read those globals afterwards, with a number below 1 meaning no choice. In
 * cross-marketing mode nothing is answered; each accepted row is posted directly to the
 * cross-marketing table. The window fills itself on its first show, and done() closes its private
 * article table again.
 */
#include "catalogue/D_ArtikelSelecteren.h"

#include "catalogue/Frame_ArtikelZoekargumenten.h"
#include "catalogue/Frame_GroepZoekPaneel.h"
#include "catalogue/U_GroepenTree.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_TextHelpers.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbSchema.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace brevanto {

// The first two are set before the window is made and read by its constructor. The other three
// carry the answer back and stay valid until the next run clears them.
bool CrossmarketingToevoegen = false;
QString ArtikelSelecterenInfoTekst;
int GekozenArtikelnr = -1;
QString GekozenArtikelnrs;
QString GekozenArtikelOmschrijving;

TArtikelSelecterenCrossmarketingDialoog* ArtikelSelecterenCrossmarketingDialoog = nullptr;

namespace {

// The columns the grid offers, with their captions; the others of the table
// stay out of the view.
struct rKolom {
  const char* veld;
  const char* opschrift;  // nullptr: the field's own label
  bool zichtbaar;
};
// The order here is the order on screen, as EersteActivering moves the columns one by one. Entries
// marked false get their place and caption too but start hidden.
const rKolom kKolommen[] = {
    {"OpnemenInWebShop", "Webwinkel", false}, {"Artikelcode", nullptr, true}, {"Omschrijving", nullptr, true},
    {"Maat", "Maat/eenheid", true},           {"Prijs", nullptr, true},       {"Nummer", "Internnummer", false},
    {"Artikelcode2", "Artikelcode 2", false}, {"Barcode", nullptr, false},
};

}  // namespace

// Resolves a shortcut row to the article it links to. Row 250 flagged as a shortcut to 87 gives
// 87; flagged but with link 0, or not flagged at all, it gives 250.
int GekozenArtikelVanRij(int nummer, bool isSnelkoppeling, int snelkoppeling) {
  return isSnelkoppeling && snelkoppeling > 0 ? snelkoppeling : nummer;
}

// "Plank" with size "2 m" becomes "Plank, 2 m"; an empty size leaves no trailing comma.
QString ArtikelOmschrijvingMetMaat(const QString& omschrijving, const QString& maat) {
  return maat.isEmpty() ? omschrijving : omschrijving + QStringLiteral(", ") + maat;
}

namespace {

// The picker's list reads only what it shows, resolves and searches by:
// the columns above, the shortcut's link, and the columns of the indexes
// the search and the tree order it by. A page of the catalogue's widest
// table stays a few columns wide.
class TKeuzeArtikelen : public TMBTable {
 public:
  using TMBTable::TMBTable;

 protected:
  // Narrows the column list of the definition the base class returns. A field that this window
  // starts to use must be in kKolommen or in one of the lists below, or belong to the key or an
  // index, otherwise the table will not have it.
  TSource ReadSource(TDbConnection& connection) override {
    TSource bron = TMBTable::ReadSource(connection);
    QStringList houden{QStringLiteral("IsSnelkoppeling"), QStringLiteral("Snelkoppeling")};
    for (const rKolom& k : kKolommen)
      houden << QString::fromLatin1(k.veld);
    for (const char* veld : {"Artikelgroep", "Categorie", "Subcategorie"})
      houden << QString::fromLatin1(veld);
    houden << bron.def.key;
    for (const TDbIndexDef& index : bron.def.indexes)
      houden << index.ColumnNames();
    QList<TDbColumnDef> kolommen;
    // Filtering the table's own list keeps its column order and drops any wanted name the table
    // does not know. Case is ignored because the names come from different places.
    for (const TDbColumnDef& c : bron.def.columns)
      if (houden.contains(c.name, Qt::CaseInsensitive))
        kolommen << c;
    bron.def.columns = kolommen;
    return bron;
  }
};

}  // namespace

// In cross-marketing mode shortcuts are left out: link 0 or NULL passes, link 87 does not. NULL
// needs its own test because a comparison with NULL is never true in SQL.
QString TArtikelSelecterenCrossmarketingDialoog::RijVoorwaarde(bool crossmarketing) {
  QString voorwaarde = QStringLiteral("(Nummer > 0)");
  if (crossmarketing)
    voorwaarde += QStringLiteral(" and ((Snelkoppeling <= 0) or (Snelkoppeling IS NULL))");
  return voorwaarde;
}

// The mode is copied at construction, so a later change of the global does not affect a window
// that is already open.
TArtikelSelecterenCrossmarketingDialoog::TArtikelSelecterenCrossmarketingDialoog(QWidget* owner)
    : QDialog(owner), crossmarketing_(CrossmarketingToevoegen) {
  setObjectName(QStringLiteral("ArtikelSelecterenCrossmarketingDialoog"));
  setWindowTitle(QStringLiteral("Artikel selecteren"));
  // FormCreate: the answer of the last run goes.
  Opstarthandelingen = true;
  GekozenArtikelnr = -1;
  GekozenArtikelnrs.clear();
  GekozenArtikelOmschrijving.clear();

  Label_Info = new QLabel(this);
  Label_Info->setObjectName(QStringLiteral("Label_Info"));
  Label_Info->setWordWrap(true);
  if (ArtikelSelecterenInfoTekst.isEmpty()) {
    Label_Info->hide();
  } else {
    Label_Info->setText(ArtikelSelecterenInfoTekst);
    // The text serves one window. Without this the next one would show it as well.
    ArtikelSelecterenInfoTekst.clear();
  }

  const rGroepZoekPaneel paneel =
      GroepZoekPaneelMaken(this, {QStringLiteral("PageControl_Links"), QStringLiteral("TabSheet_Groepen"),
                                  QStringLiteral("TabSheet_Zoeken"), QStringLiteral("TreeView_Artikelen")});
  PageControl_Links = paneel.tabs;
  PageControl_Links->setMinimumWidth(220);
  PageControl_Links->setMaximumWidth(300);
  TabSheet_Groepen = paneel.groepen;
  TabSheet_Zoeken = paneel.zoeken;
  TreeView_Artikelen = paneel.boom;
  ArtikelZoekargumentenFrame = paneel.zoekFrame;

  // The picker's own list of articles: another window's current article
  // never moves with it.
  Artikels_Table = std::make_unique<TKeuzeArtikelen>(DataMod_Ord ? &DataMod_Ord->EDBDatabase : nullptr);
  Artikels_Table->Name = QStringLiteral("Artikels_Table");
  Artikels_Table->SetTableName(QStringLiteral("Artikels"));
  Artikels_Table->SetIndexName(QStringLiteral("ArtgrpCatSubcatOms"));

  cxGrid1 = new TbrcxGrid(QStringLiteral("cxGrid1"), this);
  cxGrid1DBTableView1 = cxGrid1->AddView(QStringLiteral("cxGrid1DBTableView1"), Artikels_Table.get());
  TcxGridDBTableView* view = cxGrid1DBTableView1;
  view->Editing = false;
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setTabKeyNavigation(false);
  ArtikelZoekargumentenFrame->DeView = view;

  Action_Bewerken_AcceptSelect = new QAction(QStringLiteral("Accepteren en &selecteren"), this);
  Action_Bewerken_AcceptSelect->setObjectName(QStringLiteral("Action_Bewerken_AcceptSelect"));
  addAction(Action_Bewerken_AcceptSelect);
  Button_AcceptSelect = new QPushButton(Action_Bewerken_AcceptSelect->text(), this);
  Button_AcceptSelect->setObjectName(QStringLiteral("Button_AcceptSelect"));
  Button_Accepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  Button_AcceptSelect->setAutoDefault(false);
  Button_Annuleren->setAutoDefault(false);
  Button_Accepteren->setDefault(true);
  // Only in cross-marketing mode does this button make sense: it adds the current row and leaves
  // the window open for the next.
  Button_AcceptSelect->setVisible(crossmarketing_);

  auto* rechts = new QVBoxLayout;
  rechts->addWidget(Label_Info);
  rechts->addWidget(cxGrid1, 1);
  auto* midden = new QHBoxLayout;
  midden->addWidget(PageControl_Links);
  midden->addLayout(rechts, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(midden, 1);
  layout->addLayout(KnoppenRij({Button_AcceptSelect, Button_Accepteren, Button_Annuleren}));
  setMinimumSize(760, 480);

  setTabOrder(PageControl_Links, TreeView_Artikelen);
  setTabOrder(TreeView_Artikelen, view);
  setTabOrder(view, Button_AcceptSelect);
  setTabOrder(Button_AcceptSelect, Button_Accepteren);
  setTabOrder(Button_Accepteren, Button_Annuleren);

  connect(Action_Bewerken_AcceptSelect, &QAction::triggered, this, [this] { Action_Bewerken_AcceptSelectExecute(); });
  connect(Button_AcceptSelect, &QPushButton::clicked, Action_Bewerken_AcceptSelect, &QAction::trigger);
  connect(Button_Accepteren, &QPushButton::clicked, this, [this] { Button_AccepterenClick(); });
  connect(Button_Annuleren, &QPushButton::clicked, this, &QDialog::reject);
  connect(view, &QAbstractItemView::doubleClicked, this, [this] { Button_AccepterenClick(); });
  connect(TreeView_Artikelen, &QTreeWidget::itemSelectionChanged, this, [this] { TreeView_ArtikelenChange(); });
  connect(PageControl_Links, &QTabWidget::currentChanged, this, [this] { PageControl_LinksChange(); });
}

TArtikelSelecterenCrossmarketingDialoog::~TArtikelSelecterenCrossmarketingDialoog() {
  // The grid goes before the table it shows.
  delete cxGrid1;
  cxGrid1 = nullptr;
  cxGrid1DBTableView1 = nullptr;
  if (ArtikelSelecterenCrossmarketingDialoog == this)
    ArtikelSelecterenCrossmarketingDialoog = nullptr;
}

void TArtikelSelecterenCrossmarketingDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window can be shown more than once, but the set-up must run only the first time.
  if (Opstarthandelingen)
    EersteActivering();
}

void TArtikelSelecterenCrossmarketingDialoog::EersteActivering() {
  if (!Opstarthandelingen)
    return;
  TDataMod_Ord* dm = DataMod_Ord;
  TcxGridDBTableView* view = cxGrid1DBTableView1;
  view->setUpdatesEnabled(false);
  // Covers the early return too: if the table does not open, painting is switched on again and the
  // start-up flag is still cleared.
  const auto klaar = qScopeGuard([&] {
    view->setUpdatesEnabled(true);
    Opstarthandelingen = false;
  });
  // The conditions are the engine's, on the rows it reads: the grid lists,
  // counts and searches only what may be picked.
  view->SetOwnCondition(RijVoorwaarde(crossmarketing_));
  if (!Artikels_Table->Active())
    Artikels_Table->Open();
  if (!Artikels_Table->Active())
    return;
  // Everything is hidden first, so a table column that kKolommen does not name stays out of view.
  for (const QString& veld : view->ColumnFields())
    view->SetColumnVisible(veld, false);
  // Counts only columns that were really placed, so a missing one leaves no gap: without
  // Artikelcode, Omschrijving goes to position 1 instead of 2.
  int plek = 0;
  for (const rKolom& k : kKolommen) {
    const QString veld = QString::fromLatin1(k.veld);
    if (!Artikels_Table->FindField(veld))
      continue;
    if (k.opschrift)
      view->SetColumnCaption(veld, QString::fromUtf8(k.opschrift));
    view->SetColumnVisible(veld, k.zichtbaar);
    const int logisch = view->ColumnOfField(veld);
    // moveSection works with positions on screen, not with column numbers. Since places are filled
    // from the left, a move never disturbs the columns already placed.
    const int nu = view->horizontalHeader()->visualIndex(logisch);
    if (logisch >= 0 && nu >= 0)
      view->horizontalHeader()->moveSection(nu, plek++);
  }
  cxGrid1->Loaded();
  if (dm) {
    // Selections made while the tree is being filled do not reach the handler; the resulting group
    // is applied once, further down.
    const QSignalBlocker stil(TreeView_Artikelen);
    GroepenTreeVullen(TreeView_Artikelen, dm->ArtikelgroepenNG_Table, dm->CategorieenNG_Table,
                      dm->SubcategorieenNG_Table, false, false, Artikels_Table.get(), true, true, false, QString());
  }
  // Must be cleared before the next call, because TreeView_ArtikelenChange returns at once while
  // the flag is set.
  Opstarthandelingen = false;
  TreeView_ArtikelenChange();
  SetFocusSafe(view);
}

void TArtikelSelecterenCrossmarketingDialoog::TreeView_ArtikelenChange() {
  TDataMod_Ord* dm = DataMod_Ord;
  // The tree rules the list only while its page is in front, so a change of selection cannot
  // overrule the search page.
  if (!dm || Opstarthandelingen || PageControl_Links->currentWidget() != TabSheet_Groepen)
    return;
  const QList<QTreeWidgetItem*> keuze = TreeView_Artikelen->selectedItems();
  if (keuze.isEmpty())
    return;
  ArtikelenFilterenOpGroepNode(keuze.first(), Artikels_Table.get(), dm->ArtikelgroepenNG_Table, dm->CategorieenNG_Table,
                               dm->SubcategorieenNG_Table, cxGrid1DBTableView1);
}

void TArtikelSelecterenCrossmarketingDialoog::PageControl_LinksChange() {
  if (Opstarthandelingen)
    return;
  if (PageControl_Links->currentWidget() == TabSheet_Zoeken) {
    ArtikelZoekargumentenFrame->Timer_ZoekenTimer();
    SetFocusSafe(ArtikelZoekargumentenFrame->Edit_ZoekenOp);
  } else {
    // The search frame's filter is switched off before the selected group is applied again. By now
    // the groups page is current, which TreeView_ArtikelenChange requires.
    ArtikelZoekargumentenFrame->DataControlerFilter_Uit();
    TreeView_ArtikelenChange();
    SetFocusSafe(TreeView_Artikelen);
  }
}

// Handles the grid's current row in one of two ways. In cross-marketing mode it appends that row's
// number to the cross-marketing table and returns; otherwise it fills the global answer and leaves
// closing to the caller.
void TArtikelSelecterenCrossmarketingDialoog::Action_Bewerken_AcceptSelectExecute() {
  TMBTable& t = *Artikels_Table;
  if (!t.Active() || t.IsEmpty())
    return;
  const int nummer = t.FieldByName(QStringLiteral("Nummer")).AsInteger();
  // No answer is recorded here, so GekozenArtikelnr keeps the -1 from the constructor and the
  // callers see no choice.
  if (nummer == 0)
    return;
  const TBusyCursor bezig;
  if (crossmarketing_) {
    TDataMod_Ord* dm = DataMod_Ord;
    TMBTable* cm = dm ? dm->ArtikelenCM_Table : nullptr;
    // Nothing is added unless the data module's own article table, separate from the picker's
    // list, is open and has a row.
    if (!cm || !dm->Artikels_Table || !dm->Artikels_Table->Active() || dm->Artikels_Table->IsEmpty())
      return;
    if (!cm->Active())
      cm->Open();
    cm->Append();
    try {
      cm->FieldByName(QStringLiteral("Detailartikelnr")).SetAsInteger(nummer);
      cm->Post();
    } catch (...) {
      // A refused post must not leave a half-made row behind. The exception then travels on, so
      // Button_AccepterenClick does not reach accept() and the window stays open.
      if (cm->State() == dsInsert)
        cm->Cancel();
      throw;
    }
    return;
  }
  TcxGridDBTableView* view = cxGrid1DBTableView1;
  view->setUpdatesEnabled(false);
  const auto terug = qScopeGuard([view] { view->setUpdatesEnabled(true); });
  // The number is resolved through the shortcut, but the description below is that of the chosen
  // row itself.
  GekozenArtikelnr = GekozenArtikelVanRij(nummer, t.FieldByName(QStringLiteral("IsSnelkoppeling")).AsBoolean(),
                                          t.FieldByName(QStringLiteral("Snelkoppeling")).AsInteger());
  GekozenArtikelOmschrijving = ArtikelOmschrijvingMetMaat(t.FieldByName(QStringLiteral("Omschrijving")).AsString(),
                                                          t.FieldByName(QStringLiteral("Maat")).AsString());
  GekozenArtikelnrs.clear();
  QModelIndexList rijen = view->selectionModel() ? view->selectionModel()->selectedRows() : QModelIndexList();
  // With no or one selected row the answer is the current row alone, and the list holds just its
  // number.
  if (rijen.size() < 2) {
    GekozenArtikelnrs = QString::number(GekozenArtikelnr);
    return;
  }
  // The selected rows are read through the grid's model, in the grid's
  // order, without moving the list.
  std::sort(rijen.begin(), rijen.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QAbstractItemModel* m = view->model();
  const int kNummer = view->ColumnOfField(QStringLiteral("Nummer"));
  const int kIs = view->ColumnOfField(QStringLiteral("IsSnelkoppeling"));
  const int kMoeder = view->ColumnOfField(QStringLiteral("Snelkoppeling"));
  for (const QModelIndex& rij : rijen) {
    const int n = m->data(m->index(rij.row(), kNummer), Qt::EditRole).toInt();
    // If the view lacks the shortcut columns these fall back to false and 0, and the row counts as
    // an ordinary article.
    const bool is = kIs >= 0 && m->data(m->index(rij.row(), kIs), Qt::EditRole).toBool();
    const int moeder = kMoeder >= 0 ? m->data(m->index(rij.row(), kMoeder), Qt::EditRole).toInt() : 0;
    // Selecting article 12 and then shortcut 250 to 87 gives the numbers 12 and 87, which
    // ArtikelKiezen splits again at the commas.
    AppendCommaSeparated(GekozenArtikelnrs, QString::number(GekozenArtikelVanRij(n, is, moeder)));
  }
}

// Also runs on a double click in the grid. In cross-marketing mode it therefore adds the current
// row once more before closing.
void TArtikelSelecterenCrossmarketingDialoog::Button_AccepterenClick() {
  Action_Bewerken_AcceptSelectExecute();
  accept();
}

// Accepting and cancelling both end here. The search timer stops first, so that it cannot fire on
// a table that is already closed.
void TArtikelSelecterenCrossmarketingDialoog::done(int result) {
  // FormClose: the list closes with its conditions.
  if (ArtikelZoekargumentenFrame)
    ArtikelZoekargumentenFrame->Timer_Zoeken->stop();
  if (Artikels_Table) {
    Artikels_Table->Close();
    Artikels_Table->SetFilter(QString());
  }
  QDialog::done(result);
}

rArtikelKeuze ArtikelKiezen(const QString& infoTekst) {
  CrossmarketingToevoegen = false;
  ArtikelSelecterenInfoTekst = infoTekst;
  // Cleared before the run as well, so an answer from an earlier run cannot be returned if no new
  // window is built.
  GekozenArtikelnr = -1;
  GekozenArtikelnrs.clear();
  GekozenArtikelOmschrijving.clear();
  RunDialog(ArtikelSelecterenCrossmarketingDialoog);
  ArtikelSelecterenInfoTekst.clear();
  rArtikelKeuze keuze;
  if (GekozenArtikelnr < 1)
    return keuze;
  // This is the grid's current row, while artikelnrs follows the grid's order, so it need not be
  // the first number in that list.
  keuze.artikelnr = GekozenArtikelnr;
  keuze.omschrijving = GekozenArtikelOmschrijving;
  for (const QString& n : GekozenArtikelnrs.split(QLatin1Char(','), Qt::SkipEmptyParts))
    keuze.artikelnrs << n.toInt();
  return keuze;
}

// The rows are posted while the window is open. Cancelling only closes it and does not take back
// what was added.
int CrossmarketingArtikelenKiezen() {
  CrossmarketingToevoegen = true;
  const int uitkomst = RunDialog(ArtikelSelecterenCrossmarketingDialoog);
  CrossmarketingToevoegen = false;
  return uitkomst;
}

TArtikelSelecterenFrame::TArtikelSelecterenFrame(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ArtikelSelecterenFrame"));
  Edit_ArtikelOmschrijvingMaat = new QLineEdit(this);
  Edit_ArtikelOmschrijvingMaat->setObjectName(QStringLiteral("Edit_ArtikelOmschrijvingMaat"));
  Edit_ArtikelOmschrijvingMaat->setReadOnly(true);
  Action_ArtikelSelecteren = new QAction(QStringLiteral("..."), this);
  Action_ArtikelSelecteren->setObjectName(QStringLiteral("Action_ArtikelSelecteren"));
  Action_ArtikelSelecteren->setToolTip(QStringLiteral("Artikel selecteren"));
  Button_ArtikelSelecteren = new QToolButton(this);
  Button_ArtikelSelecteren->setObjectName(QStringLiteral("Button_ArtikelSelecteren"));
  Button_ArtikelSelecteren->setDefaultAction(Action_ArtikelSelecteren);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Edit_ArtikelOmschrijvingMaat, 1);
  layout->addWidget(Button_ArtikelSelecteren);
  // Focus given to the frame goes to the button, since the text field is read-only.
  setFocusProxy(Button_ArtikelSelecteren);
  connect(Action_ArtikelSelecteren, &QAction::triggered, this, [this] { Action_ArtikelSelecterenExecute(); });
}

void TArtikelSelecterenFrame::Action_ArtikelSelecterenExecute() {
  CrossmarketingToevoegen = false;
  RunDialog(ArtikelSelecterenCrossmarketingDialoog);
  // Without a choice the frame keeps its earlier article and text, and no signal is sent.
  if (GekozenArtikelnr < 1)
    return;
  // Number and text are set before the signal, so a receiver that looks at the frame finds the new
  // article.
  Artikelnr = GekozenArtikelnr;
  Edit_ArtikelOmschrijvingMaat->setText(GekozenArtikelOmschrijving);
  emit ArtikelGekozen(Artikelnr);
}

}  // namespace brevanto
