/*
 * Queues a number of labels per article, shows that queue as a list and prints it on a chosen
 * layout. The queue is the AantalLabels column of the Artikels table: the grid edits it through
 * the table of DataMod_Ord, while filling, clearing and building label rows work on the database
 * connection. An edit still open is therefore posted before such a step, and the table is
 * refreshed after a change. Showing the window binds the grid, fills the group tree and then
 * applies one filter, by group or by search; opstarten_ holds the filter handlers back until then.
 */
#include "relations/D_AfdrukkenArtikelLabels.h"

#include "catalogue/D_Artikelen.h"
#include "catalogue/Frame_ArtikelZoekargumenten.h"
#include "catalogue/U_CatalogusVensters.h"
#include "catalogue/U_GroepenTree.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_DataSetHelpers.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"
#include "relations/Frame_LabelBestanden.h"
#include "relations/U_ArtikelLabels.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_RelatieVensters.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brevanto {

namespace {

constexpr int kMaxLabels = 1000;

// The queued count is edited as a whole number from 0 to 1000.
class TAantalDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* spin = new QSpinBox(parent);
    spin->setRange(0, kMaxLabels);
    spin->setObjectName(QStringLiteral("SpinEdit_AantalLabels"));
    return spin;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const double v = index.data(Qt::EditRole).toDouble();
    // A stored count is cut to a whole number within the range before it is shown: 2.7 becomes 2,
    // 1500 becomes 1000, and an empty value converts to 0. Committing the editor writes that
    // number back.
    static_cast<QSpinBox*>(editor)->setValue(static_cast<int>(std::clamp(v, 0.0, double(kMaxLabels))));
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* spin = static_cast<QSpinBox*>(editor);
    // Takes in text that was typed but not yet turned into a value, so that value() below is what
    // stands in the box.
    spin->interpretText();
    model->setData(index, spin->value(), Qt::EditRole);
  }
};

// Null when there is no data module. Code that works on the table itself tests for null and for
// Active() first.
TMBTable* Artikelen() {
  return DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
}

// Writes a count still being edited to the database, where the SQL on the connection can see it.
// Outside an edit or insert it does nothing, so callers need not know the state of the table.
void PostArtikel() {
  TMBTable* t = Artikelen();
  if (t && t->Active() && (t->State() == dsEdit || t->State() == dsInsert))
    t->Post();
}

// The number of the current sale or purchase, or 0 when the table is absent, closed or empty.
int HuidigeHandeling(TMBTable* handelingen) {
  if (!handelingen || !handelingen->Active() || handelingen->IsEmpty())
    return 0;
  return handelingen->FieldByName(QStringLiteral("Nummer")).AsInteger();
}

// Null when there is no articles window or the global holds another kind of object; this window
// then works without it.
class TArtikelenDialoog* ArtikelenVenster() {
  return qobject_cast<class TArtikelenDialoog*>(ArtikelenDialoog);
}

}  // namespace

// A query of its own, so a group or search filter on the grid does not shorten the list. Nummer
// settles the order of articles with the same labelssorting. The caller owns the result and keeps
// it alive while a grid shows it.
std::unique_ptr<TMBQuery> ArtikelLabelsLijstQuery() {
  return OpenCompanyQuery(
      QStringLiteral("SELECT Nummer, Omschrijving, Maat, Prijs, AantalLabels, Label, Artikelcode FROM Artikels "
                     "WHERE AantalLabels > 0 ORDER BY labelssorting, Nummer"));
}

// Makes the controls and takes the articles window's grid off its data set. The grid here gets the
// articles table only in showEvent(), because the queue may have to be cleared first.
TAfdrukkenArtikelLabelsVenster::TAfdrukkenArtikelLabelsVenster(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("AfdrukkenArtikelLabelsDialoog"));
  setWindowTitle(QStringLiteral("Afdrukken artikellabels"));
  PostArtikel();

  const auto knop = [this](const char* tekst, const char* naam) {
    auto* b = new QPushButton(QString::fromUtf8(tekst), this);
    b->setObjectName(QString::fromLatin1(naam));
    // Buttons in a QDialog are auto-default, so one with the focus would take over Enter. With
    // this off, Enter stays with Button_Afdrukken, the default button.
    b->setAutoDefault(false);
    return b;
  };

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  TabSheet_Groepen = new QWidget;
  TreeView_Groepen = new QTreeWidget(TabSheet_Groepen);
  TreeView_Groepen->setObjectName(QStringLiteral("TreeView_Groepen"));
  TreeView_Groepen->setHeaderHidden(true);
  (new QVBoxLayout(TabSheet_Groepen))->addWidget(TreeView_Groepen);
  TabSheet_Zoeken = new QWidget;
  ArtikelZoekargumentenFrame = new TArtikelZoekargumentenFrame(TabSheet_Zoeken);
  auto* zoekLayout = new QVBoxLayout(TabSheet_Zoeken);
  zoekLayout->addWidget(ArtikelZoekargumentenFrame);
  zoekLayout->addStretch(1);
  PageControl->addTab(TabSheet_Groepen, QStringLiteral("&Groepen"));
  PageControl->addTab(TabSheet_Zoeken, QStringLiteral("&Zoeken"));

  Grid_Artikelen = new TcxGridDBTableView(QStringLiteral("Grid_ArtikelenDBTableView1"), this);
  Grid_Artikelen->Editing = true;  // the count only: every other column is read-only
  ArtikelZoekargumentenFrame->DeView = Grid_Artikelen;

  Frame_Labels = new TLabelBestandenFrame(tlArtikelen, tItemsToDelete::LabelKlant, Qt::Horizontal, this);
  // The frame makes these controls; the members here point to the same objects.
  ShellListView_Labels = Frame_Labels->ShellListView_Labels;
  Button_Nieuw = Frame_Labels->Button_Nieuw;
  Button_Openen = Frame_Labels->Button_Openen;
  Button_Verwijderen = Frame_Labels->Button_Verwijderen;
  CheckBox_NoMediaBlocks =
      new QCheckBox(QStringLiteral("Mediablokken uitsluiten (versnelt het proces en verbruikt minder geheugen)"), this);
  CheckBox_NoMediaBlocks->setObjectName(QStringLiteral("CheckBox_NoMediaBlocks"));
  // Afdrukken() passes the opposite of this box, so media blocks are built only when the user
  // clears it.
  CheckBox_NoMediaBlocks->setChecked(true);
  Button_Lijst = knop("&Lijst", "Button_Lijst");
  Button_Opschonen = knop("&Opschonen", "Button_Opschonen");
  Button_Afdrukken = knop("Af&drukken", "Button_Afdrukken");
  Button_Afdrukken->setDefault(true);
  Button_Sluiten = knop("&Sluiten", "Button_Sluiten");

  auto* midden = new QHBoxLayout;
  midden->addWidget(PageControl, 2);
  midden->addWidget(Grid_Artikelen, 5);
  midden->addWidget(Frame_Labels, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(midden, 1);
  layout->addWidget(CheckBox_NoMediaBlocks);
  auto* knoppen = new QHBoxLayout;
  knoppen->addWidget(Button_Lijst);
  knoppen->addWidget(Button_Opschonen);
  knoppen->addStretch(1);
  knoppen->addWidget(Button_Afdrukken);
  knoppen->addWidget(Button_Sluiten);
  layout->addLayout(knoppen);
  setMinimumSize(900, 520);
  resize(1100, 640);

  // Tab order: browse, grid, layouts, then the buttons.
  setTabOrder(PageControl, Grid_Artikelen);
  setTabOrder(Grid_Artikelen, ShellListView_Labels);

  connect(Button_Lijst, &QPushButton::clicked, this, &TAfdrukkenArtikelLabelsVenster::Lijst);
  connect(Button_Opschonen, &QPushButton::clicked, this, &TAfdrukkenArtikelLabelsVenster::Opschonen);
  connect(Button_Afdrukken, &QPushButton::clicked, this, [this] { Afdrukken(); });
  connect(Button_Sluiten, &QPushButton::clicked, this, &QDialog::reject);
  // Connected before LabelsLezen() runs below, so that a choice reported while the layouts are
  // read already sets the button.
  connect(Frame_Labels, &TLabelBestandenFrame::KeuzeGewijzigd, Button_Afdrukken, &QPushButton::setEnabled);
  connect(TreeView_Groepen, &QTreeWidget::itemSelectionChanged, this, &TAfdrukkenArtikelLabelsVenster::GroepGekozen);
  connect(PageControl, &QTabWidget::currentChanged, this, &TAfdrukkenArtikelLabelsVenster::PaginaGewisseld);

  if (class TArtikelenDialoog* venster = ArtikelenVenster()) {
    artikelenVensterGrid_ = venster->Grid_Artikelen2DBTableView1;
    // The data set is remembered before it is taken off, because the destructor has to give it
    // back. If the grid had none, there is nothing to restore.
    if (artikelenVensterGrid_) {
      globArtikeleDialoogDataSource = artikelenVensterGrid_->DataSet();
      artikelenVensterGrid_->SetDataSet(nullptr);
    }
  }
  // Makes the layouts folder, with any missing parents, before the layouts are read. An existing
  // folder is left as it is.
  QDir().mkpath(GeefMapLabelsArticles());
  LabelsLezen();
}

// The grid is a child widget and is destroyed only after this body has run, so it is taken off the
// shared table first. The articles window gets its data set back only if it still has the very
// grid that was emptied; a window made since then has another grid and is left alone.
TAfdrukkenArtikelLabelsVenster::~TAfdrukkenArtikelLabelsVenster() {
  Grid_Artikelen->SetDataSet(nullptr);
  // The articles window may have gone meanwhile: it is looked up again.
  if (class TArtikelenDialoog* venster = ArtikelenVenster())
    if (venster->Grid_Artikelen2DBTableView1 == artikelenVensterGrid_ && globArtikeleDialoogDataSource)
      artikelenVensterGrid_->SetDataSet(globArtikeleDialoogDataSource);
}

// Binds the grid to the articles table and arranges its columns. The binding comes first, as the
// columns follow from the fields of the data set. With a closed table the grid stays unbound.
void TAfdrukkenArtikelLabelsVenster::KolommenInrichten() {
  TMBTable* t = Artikelen();
  if (!t || !t->Active())
    return;
  Grid_Artikelen->SetDataSet(t);
  static const QStringList zichtbaar{"AantalLabels", "Artikelcode", "Omschrijving", "Maat", "Prijs", "Voorraad"};
  for (const QString& veld : Grid_Artikelen->ColumnFields()) {
    Grid_Artikelen->SetColumnVisible(veld, zichtbaar.contains(veld, Qt::CaseInsensitive));
    Grid_Artikelen->SetColumnReadOnly(veld, veld.compare(QLatin1String("AantalLabels"), Qt::CaseInsensitive) != 0);
  }
  Grid_Artikelen->SetColumnCaption(QStringLiteral("AantalLabels"), QStringLiteral("Aantal"));
  int plaats = 0;
  for (const QString& veld : zichtbaar) {
    const int kolom = Grid_Artikelen->ColumnOfField(veld);
    // Moves the columns to the front in the order of the list. A field the table lacks takes up no
    // place: without Maat, Prijs lands at 3 instead of 4.
    if (kolom >= 0)
      Grid_Artikelen->horizontalHeader()->moveSection(Grid_Artikelen->horizontalHeader()->visualIndex(kolom), plaats++);
  }
  const int aantal = Grid_Artikelen->ColumnOfField(QStringLiteral("AantalLabels"));
  // Qt does not take ownership of a column delegate, so the grid is made its parent. The delegate
  // belongs to the logical column, which the moves above do not change.
  if (aantal >= 0)
    Grid_Artikelen->setItemDelegateForColumn(aantal, new TAantalDelegate(Grid_Artikelen));
  Grid_Artikelen->SortBy(QStringLiteral("Omschrijving"), false);
}

void TAfdrukkenArtikelLabelsVenster::showEvent(QShowEvent* event) {
  {
    TBusyCursor bezig;
    // Set again on each showing. While it is true, GroepGekozen() and PaginaGewisseld() return at
    // once, so filling the tree and switching tabs below do not filter the articles in between.
    opstarten_ = true;
    // DoorWizardOpgeroepen counts for one showing only: it is reset below, so the next time the
    // setting decides again whether the queue is cleared.
    if (!DoorWizardOpgeroepen && GetLabels_Articles_List_CleanOnFormShow())
      Opschonen();
    DoorWizardOpgeroepen = false;
    KolommenInrichten();
    TDataMod_Ord* dm = DataMod_Ord;
    if (dm) {
      const QSignalBlocker stil(TreeView_Groepen);
      GroepenTreeVullen(TreeView_Groepen, dm->ArtikelgroepenNG_Table, dm->CategorieenNG_Table,
                        dm->SubcategorieenNG_Table, false, false, Artikelen(), true, /*eersteSelecteren=*/false, false,
                        QString());
    }
    // The search settings follow the articles window when it is searching.
    class TArtikelenDialoog* venster = ArtikelenVenster();
    if (venster && venster->isVisible() && venster->GroepPaneelPagina() == 1 && venster->ArtikelZoekargumentenFrame) {
      const TArtikelZoekargumentenFrame* bron = venster->ArtikelZoekargumentenFrame;
      // The copied settings take effect through PaginaGewisseld() at the end, which starts the
      // search because the search tab is then the current one.
      ArtikelZoekargumentenFrame->SetItemIndex(bron->ItemIndex());
      ArtikelZoekargumentenFrame->CheckBox_ArchiefArtikel->setChecked(bron->CheckBox_ArchiefArtikel->isChecked());
      ArtikelZoekargumentenFrame->CheckBox_Snelkoppelingen->setChecked(bron->CheckBox_Snelkoppelingen->isChecked());
      ArtikelZoekargumentenFrame->Edit_ZoekenOp->setText(bron->Edit_ZoekenOp->text());
      PageControl->setCurrentWidget(TabSheet_Zoeken);
    } else {
      // Without a node chosen elsewhere nothing is selected, so that the
      // grid starts with every article rather than the first special node's.
      PageControl->setCurrentWidget(TabSheet_Groepen);
      if (const QTreeWidgetItem* node = GeselecteerdeGroepNode()) {
        const QSignalBlocker stil(TreeView_Groepen);
        GroepNodeSelecteren(node, TreeView_Groepen, Artikelen());
      }
    }
    LabelsLezen();
    // Has to be cleared before the call below, which would otherwise return at once. That call
    // applies the filter that goes with the tab and node chosen above.
    opstarten_ = false;
    PaginaGewisseld();
  }
  QDialog::showEvent(event);
  SetFocusSafe(Grid_Artikelen);
}

// QDialog answers a close with reject(), which leads to done(). The count is already posted by
// then, and the second PostArtikel() finds nothing to do.
void TAfdrukkenArtikelLabelsVenster::closeEvent(QCloseEvent* event) {
  PostArtikel();
  QDialog::closeEvent(event);
}

// Accepting and rejecting both end here, Escape included, so the last count is posted however the
// dialog is left.
void TAfdrukkenArtikelLabelsVenster::done(int result) {
  PostArtikel();
  QDialog::done(result);
}

// Acts only on a choice made in the active window with the groups tab in front. PaginaGewisseld()
// applies the selected node without asking whether the window is active, so it also works during
// showing.
void TAfdrukkenArtikelLabelsVenster::GroepGekozen() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm || opstarten_ || PageControl->currentWidget() != TabSheet_Groepen || !isActiveWindow())
    return;
  const QList<QTreeWidgetItem*> keuze = TreeView_Groepen->selectedItems();
  if (keuze.isEmpty())
    return;
  ArtikelenFilterenOpGroepNode(keuze.first(), Artikelen(), dm->ArtikelgroepenNG_Table, dm->CategorieenNG_Table,
                               dm->SubcategorieenNG_Table, Grid_Artikelen);
}

// Swaps one filter for the other. The search tab runs the frame's timer handler directly instead
// of waiting for it.
void TAfdrukkenArtikelLabelsVenster::PaginaGewisseld() {
  if (opstarten_)
    return;
  if (PageControl->currentWidget() == TabSheet_Zoeken) {
    ArtikelZoekargumentenFrame->Timer_ZoekenTimer();
  } else {
    // The search filter goes off before the group filter is set, so that the two do not add up.
    // Without a selected node no group filter follows.
    ArtikelZoekargumentenFrame->DataControlerFilter_Uit();
    TDataMod_Ord* dm = DataMod_Ord;
    const QList<QTreeWidgetItem*> keuze = TreeView_Groepen->selectedItems();
    if (dm && !keuze.isEmpty())
      ArtikelenFilterenOpGroepNode(keuze.first(), Artikelen(), dm->ArtikelgroepenNG_Table, dm->CategorieenNG_Table,
                                   dm->SubcategorieenNG_Table, Grid_Artikelen);
  }
}

// The table does not notice rows changed by SQL on the connection until it is refreshed.
void TAfdrukkenArtikelLabelsVenster::ArtikelenBijwerken() {
  TMBTable* t = Artikelen();
  if (t && t->Active())
    t->Refresh();
}

// Can run before the window is shown. A caller that does so sets DoorWizardOpgeroepen, or
// showEvent() may clear the queue just filled. Without a current sale the number passed on is 0.
void TAfdrukkenArtikelLabelsVenster::LabelsVanVerkoop(bool MaarEenstuk) {
  TBusyCursor bezig;
  PostArtikel();
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  ArtikelLabelsVanHandeling(dm->EDBDatabase.Connection(), tLabelBron::Verkoop,
                            HuidigeHandeling(dm->Verkoophandelingen_Table), MaarEenstuk);
  if (dm->Verkoop_Table && dm->Verkoop_Table->Active())
    dm->Verkoop_Table->First();
  ArtikelenBijwerken();
}

// The purchase counterpart of LabelsVanVerkoop(), with the same order: post, fill, refresh.
void TAfdrukkenArtikelLabelsVenster::LabelsVanInkoop(bool MaarEenstuk) {
  TBusyCursor bezig;
  PostArtikel();
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  ArtikelLabelsVanHandeling(dm->EDBDatabase.Connection(), tLabelBron::Inkoop,
                            HuidigeHandeling(dm->Inkoophandelingen_Table), MaarEenstuk);
  if (dm->Inkoop_Table && dm->Inkoop_Table->Active())
    dm->Inkoop_Table->First();
  ArtikelenBijwerken();
}

// The open edit is posted first; posted after the clearing, it would put its count back in the
// queue.
void TAfdrukkenArtikelLabelsVenster::Opschonen() {
  TBusyCursor bezig;
  PostArtikel();
  if (!DataMod_Ord)
    return;
  ArtikelLabelsWachtrijLegen(DataMod_Ord->EDBDatabase.Connection());
  ArtikelenBijwerken();
}

void TAfdrukkenArtikelLabelsVenster::Lijst() {
  PostArtikel();
  std::unique_ptr<TMBQuery> rijen = ArtikelLabelsLijstQuery();
  // Declared after the query, so the dialog is destroyed before the rows it shows.
  TLijstVanAfTeDrukkenLabelsVenster lijst(this);
  // Set before exec(), because the list arranges its columns when it is shown.
  lijst.LijstType = ltLabels;
  lijst.SetLijst(rijen.get());
  lijst.exec();
  lijst.SetLijst(nullptr);
}

void TAfdrukkenArtikelLabelsVenster::LabelsLezen() {
  Frame_Labels->LabelsLezen();
}

void TAfdrukkenArtikelLabelsVenster::Nieuw() {
  Frame_Labels->Nieuw();
}

void TAfdrukkenArtikelLabelsVenster::Openen() {
  Frame_Labels->Openen();
}

void TAfdrukkenArtikelLabelsVenster::Verwijderen() {
  Frame_Labels->Verwijderen();
}

// Posts the last count, builds the label rows and only then prints. It does not clear the queue
// itself; that is left to Opschonen().
bool TAfdrukkenArtikelLabelsVenster::Afdrukken() {
  // Enter reaches the default button even while it is disabled.
  const QString bestand = Frame_Labels->GekozenBestand();
  TDataMod_Ord* dm = DataMod_Ord;
  if (bestand.isEmpty() || !dm || !DataMod_Print)
    return false;
  TPrintDataset& labels = DataMod_Print->ArtikelLabels;
  {
    TBusyCursor bezig;
    Grid_Artikelen->setUpdatesEnabled(false);
    PostArtikel();
    // Closing first makes the build start on a newly opened row set, whatever state it was in.
    labels.Close();
    labels.Open();
    try {
      ArtikelLabelsOpbouwen(dm->EDBDatabase.Connection(), labels, GetCommon_Money_ExTax(),
                            !CheckBox_NoMediaBlocks->isChecked());
    } catch (...) {
      Grid_Artikelen->setUpdatesEnabled(true);
      labels.Close();
      throw;
    }
    ArtikelenBijwerken();
    Grid_Artikelen->setUpdatesEnabled(true);
  }
  // Runs after the block above, when the grid paints again. The rows stay open until it returns,
  // since they are what is printed.
  const bool gedrukt = DataMod_Print->PrintLabel(tlArtikelen, bestand, -1, -1, -1, false);
  labels.Close();
  return gedrukt;
}

// --- the list ----------------------------------------------------------------

TLijstVanAfTeDrukkenLabelsVenster::TLijstVanAfTeDrukkenLabelsVenster(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("LijstVanAfTeDrukkenLabelsDialoog"));
  setWindowTitle(QStringLiteral("Lijst van artikelen"));
  Grid_Lijst = new TcxGridDBTableView(QStringLiteral("Grid_LijstDBTableView1"), this);
  Grid_Lijst->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Button_Sluiten = new QPushButton(QStringLiteral("&Sluiten"), this);
  Button_Sluiten->setObjectName(QStringLiteral("Button_Sluiten"));
  Button_Sluiten->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Grid_Lijst, 1);
  layout->addLayout(KnoppenRij({Button_Sluiten}));
  setMinimumSize(560, 360);
  resize(720, 480);
  connect(Button_Sluiten, &QPushButton::clicked, this, &QDialog::accept);
}

// Takes the grid off the rows, which belong to the caller, before the child widgets are destroyed.
TLijstVanAfTeDrukkenLabelsVenster::~TLijstVanAfTeDrukkenLabelsVenster() {
  Grid_Lijst->SetDataSet(nullptr);
}

void TLijstVanAfTeDrukkenLabelsVenster::SetLijst(TDataSet* rijen) {
  Grid_Lijst->SetDataSet(rijen);
}

// Hides every column and then shows the listed ones the rows really have. For the queue query this
// leaves Label hidden and shows the other six. SetLijst() and LijstType therefore have to be set
// before showing; without rows the columns are left alone.
void TLijstVanAfTeDrukkenLabelsVenster::showEvent(QShowEvent* event) {
  if (Grid_Lijst->DataSet()) {
    static const QList<QPair<const char*, const char*>> opschriften = {
        {"Nummer", "Nummer"}, {"Omschrijving", "Omschrijving"}, {"Maat", "Maat"},
        {"Prijs", "Prijs"},   {"AantalLabels", "Aantal"},       {"Artikelcode", "Artikelcode"}};
    for (const QString& veld : Grid_Lijst->ColumnFields())
      Grid_Lijst->SetColumnVisible(veld, false);
    for (const auto& [veld, opschrift] : opschriften) {
      const QString naam = QString::fromLatin1(veld);
      if (Grid_Lijst->ColumnOfField(naam) < 0)
        continue;
      Grid_Lijst->SetColumnCaption(naam, QString::fromUtf8(opschrift));
      Grid_Lijst->SetColumnVisible(naam, LijstType == ltLabels || naam != QLatin1String("AantalLabels"));
    }
  }
  QDialog::showEvent(event);
  SetFocusSafe(Grid_Lijst);
}

}  // namespace brevanto
