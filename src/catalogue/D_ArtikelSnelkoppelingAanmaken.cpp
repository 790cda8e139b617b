/*
 * Adds shortcut rows to the article table and runs the dialog that decides for which articles and
 * in which node of the group tree. Showing the dialog fills the tree and the count; accepting
 * turns the chosen node into three keys and calls SnelkoppelingVanHuidigArtikelMaken once per
 * article. That function works on whatever row Artikels_Table stands on, so the table must be
 * placed first. Each call has its own transaction: in a run over several articles, the shortcuts
 * made before a failure stay.
 */
#include "catalogue/D_ArtikelSnelkoppelingAanmaken.h"

#include "catalogue/U_CatalogusVensters.h"
#include "catalogue/U_GroepenTree.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_KnoppenRij.h"
#include "shell/mainwindow/U_Hoofdscherm.h"

#include <QAbstractItemView>
#include <QFormLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brevanto {

TArtikelSnelkoppelingAanmakenDialoog* ArtikelSnelkoppelingAanmakenDialoog = nullptr;

// Used by position: value i read from the mother goes to column i of the new row. The place in the
// tree and the two shortcut fields are not listed, because the insert sets those itself.
const char* const kSnelkoppelingKopieVelden[18] = {"Omschrijving",
                                                   "Maat",
                                                   "Artikelcode",
                                                   "OpnemenInWebShop",
                                                   "Prijs",
                                                   "KorteOmschrijving",
                                                   "Gewicht",
                                                   "Barcode",
                                                   "Artikelcode2",
                                                   "Locatie",
                                                   "AanbiedingInWebShop",
                                                   "AttentieInWebshop",
                                                   "Adviesprijs",
                                                   "Inkoopprijs",
                                                   "Voorraad",
                                                   "Comvoorraad",
                                                   "GeplandInkomend",
                                                   "GeplandUitgaand"};

namespace {

// Throws instead of returning null, so the code behind it can use the reference untested. The
// constructor and showEvent test the pointer themselves and carry on without data.
TDataMod_Ord& Dm() {
  if (!DataMod_Ord)
    throw EDatabaseError(dbeCannotConnect, QStringLiteral("No administration is open"));
  return *DataMod_Ord;
}

// Halves round away from zero: 12.5 becomes 13.
int Afgerond(double waarde) {
  return static_cast<int>(std::lround(waarde));
}

// A read-only line bound to a field of the article table.
QLineEdit* VeldRegel(QWidget* ouder, const char* naam) {
  auto* regel = new QLineEdit(ouder);
  regel->setObjectName(QString::fromLatin1(naam));
  regel->setReadOnly(true);
  regel->setFocusPolicy(Qt::NoFocus);
  regel->setFrame(false);
  return regel;
}

}  // namespace

// Needs Artikels_Table open on the article to link to. Example: if article 812 is itself a
// shortcut of 300, moeder becomes 300 and the new row gets Snelkoppeling 300, not 812.
void SnelkoppelingVanHuidigArtikelMaken(const TDbValue& groep, const TDbValue& categorie,
                                        const TDbValue& subcategorie) {
  TDataMod_Ord& dm = Dm();
  TMBTable& artikelen = *dm.Artikels_Table;
  const int huidig = artikelen.FieldByName(QStringLiteral("Nummer")).AsInteger();
  // A shortcut of a shortcut follows the same mother: a shortcut never
  // becomes a mother itself.
  int moeder = GeefSnelkoppelingVanArtikel(huidig);
  // The row that supplies the values and receives the mark. For a shortcut it is found in the
  // second article table, so that Artikels_Table keeps its place.
  TDataSet* moederRij = &artikelen;
  if (moeder != huidig) {
    TMBTable& ng = *dm.ArtikelBestandNG_Table;
    if (!ng.Active())
      ng.Open();
    if (ng.Active() && ng.Locate(QStringLiteral("Nummer"), {moeder}))
      moederRij = &ng;
    else
      moeder = huidig;
  }
  // Read before the insert: when moederRij is the article table itself, Insert puts it on a new
  // row and the old values are out of reach.
  QList<TDbValue> waarden;
  for (const char* veld : kSnelkoppelingKopieVelden)
    waarden << moederRij->FieldByName(QString::fromLatin1(veld)).Value();

  TDbConnection& db = dm.EDBDatabase.Connection();
  bool teruggedraaid = false;
  try {
    // The mother's mark and its new shortcut are stored together or not at all.
    TDbTransaction transactie(db);
    // For the same reason the mark comes before the insert, while the table still stands on the
    // mother.
    moederRij->Edit();
    moederRij->FieldByName(QStringLiteral("Snelkoppeling")).SetAsInteger(-1);
    moederRij->Post();
    if (moederRij->State() != dsBrowse)
      Abort();
    {
      // The inner block limits the life of this object to the insert and its post; it is gone
      // before the commit.
      const TArtikelenKopierenVlag kopieren(dm.ArtikelenAanHetKopieren);
      artikelen.Insert();
      artikelen.FieldByName(QStringLiteral("Snelkoppeling")).SetAsInteger(moeder);
      artikelen.FieldByName(QStringLiteral("IsSnelkoppeling")).SetAsBoolean(true);
      artikelen.FieldByName(QStringLiteral("Artikelgroep")).SetValue(groep);
      artikelen.FieldByName(QStringLiteral("Categorie")).SetValue(categorie);
      artikelen.FieldByName(QStringLiteral("Subcategorie")).SetValue(subcategorie);
      for (int i = 0; i < waarden.size(); ++i)
        artikelen.FieldByName(QString::fromLatin1(kSnelkoppelingKopieVelden[i])).SetValue(waarden[i]);
      artikelen.Post();
      // A refused post that was reported already (a duplicate key) leaves
      // the row in insert: the run ends as for any failure.
      if (artikelen.State() != dsBrowse)
        Abort();
    }
    // Reached only when both posts ended in browse state. An exception before this point leaves
    // the transaction uncommitted.
    transactie.Commit();
  } catch (...) {
    teruggedraaid = true;
    // Pending edits are dropped before the refresh. When both pointers are the same table, the
    // second turn finds it in browse state and does nothing.
    for (TDataSet* ds : {static_cast<TDataSet*>(&artikelen), moederRij})
      if (ds->State() == dsEdit || ds->State() == dsInsert)
        ds->Cancel();
    // The rows shown were read inside the undone transaction.
    try {
      for (TDataSet* ds : {static_cast<TDataSet*>(&artikelen), moederRij})
        if (ds->Active())
          ds->Refresh();
    } catch (...) {
      // The failure that ended the run is the one reported.
    }
    throw;
  }
  Q_UNUSED(teruggedraaid);
}

// Builds both information boxes; showEvent decides which one is seen. Without a data module at
// this moment velden_ stays null and the three text lines stay blank.
TArtikelSnelkoppelingAanmakenDialoog::TArtikelSnelkoppelingAanmakenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ArtikelSnelkoppelingAanmakenDialoog"));
  setWindowTitle(QStringLiteral("Artikelsnelkoppeling aanmaken"));
  setMinimumSize(380, 460);

  GroupBox_Artikel = new QGroupBox(QStringLiteral("Geselecteerd artikel"), this);
  GroupBox_Artikel->setObjectName(QStringLiteral("GroupBox_Artikel"));
  auto* artikel = new QFormLayout(GroupBox_Artikel);
  Label_Artikelcode = new QLabel(QStringLiteral("Artikelcode:"), GroupBox_Artikel);
  Label_Omschrijving = new QLabel(QStringLiteral("Omschrijving:"), GroupBox_Artikel);
  Label_Maat = new QLabel(QStringLiteral("Maat/eenheid:"), GroupBox_Artikel);
  QLineEdit* code = VeldRegel(GroupBox_Artikel, "DBText_Artikelcode");
  QLineEdit* omschrijving = VeldRegel(GroupBox_Artikel, "DBText_Omschrijving");
  QLineEdit* maat = VeldRegel(GroupBox_Artikel, "DBText_Maat");
  artikel->addRow(Label_Artikelcode, code);
  artikel->addRow(Label_Omschrijving, omschrijving);
  artikel->addRow(Label_Maat, maat);

  GroupBox_Artikelen = new QGroupBox(QStringLiteral("Geselecteerde artikelen"), this);
  GroupBox_Artikelen->setObjectName(QStringLiteral("GroupBox_Artikelen"));
  auto* artikelen = new QFormLayout(GroupBox_Artikelen);
  Label_Aantal = new QLabel(GroupBox_Artikelen);
  Label_Aantal->setObjectName(QStringLiteral("Label_Aantal"));
  artikelen->addRow(new QLabel(QStringLiteral("Aantal:"), GroupBox_Artikelen), Label_Aantal);

  GroupBox_AanmakenIn = new QGroupBox(QStringLiteral("Aanmaken in"), this);
  GroupBox_AanmakenIn->setObjectName(QStringLiteral("GroupBox_AanmakenIn"));
  auto* plaats = new QVBoxLayout(GroupBox_AanmakenIn);
  TreeView_Groepen = new QTreeWidget(GroupBox_AanmakenIn);
  TreeView_Groepen->setObjectName(QStringLiteral("TreeView_Groepen"));
  TreeView_Groepen->setHeaderHidden(true);
  TreeView_Groepen->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView_Groepen->setSelectionMode(QAbstractItemView::SingleSelection);
  plaats->addWidget(TreeView_Groepen);
  // Auto expand: the node that becomes current opens.
  connect(TreeView_Groepen, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem* node) {
    if (node)
      node->setExpanded(true);
  });

  cxButton1 = new QPushButton(QStringLiteral("A&ccepteren"), this);
  cxButton1->setObjectName(QStringLiteral("cxButton1"));
  cxButton1->setDefault(true);
  cxButton2 = new QPushButton(QStringLiteral("A&nnuleren"), this);
  cxButton2->setObjectName(QStringLiteral("cxButton2"));
  connect(cxButton1, &QPushButton::clicked, this, &TArtikelSnelkoppelingAanmakenDialoog::cxButton1Click);
  connect(cxButton2, &QPushButton::clicked, this, [this] { done(kMrCancel); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox_Artikel);
  layout->addWidget(GroupBox_Artikelen);
  layout->addWidget(GroupBox_AanmakenIn, 1);
  layout->addLayout(KnoppenRij({cxButton2, cxButton1}));

  if (DataMod_Ord && DataMod_Ord->Artikels_Table) {
    velden_ = new TDataControls(DataMod_Ord->Artikels_Table, this);
    velden_->Koppelen(code, QStringLiteral("Artikelcode"));
    velden_->Koppelen(omschrijving, QStringLiteral("Omschrijving"));
    velden_->Koppelen(maat, QStringLiteral("Maat"));
  }
}

// Gives at least 1: no grid, no selection and one selected row all mean the current article, so
// callers need only ask whether the answer is 2 or more.
int TArtikelSnelkoppelingAanmakenDialoog::GeselecteerdAantal() const {
  if (!ArtikelenGrid || !ArtikelenGrid->selectionModel())
    return 1;
  return std::max<int>(1, static_cast<int>(ArtikelenGrid->selectionModel()->selectedRows().size()));
}

// Runs at each showing, so tree, node and count follow the state of that moment. The grid is found
// by its object name: renaming that view in the articles window would quietly limit this dialog to
// the current article.
void TArtikelSnelkoppelingAanmakenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The articles window's grid, when that window is there.
  if (ArtikelenDialoog && !ArtikelenGrid)
    ArtikelenGrid = ArtikelenDialoog->findChild<QAbstractItemView*>(QStringLiteral("Grid_Artikelen2DBTableView1"));
  if (TDataMod_Ord* dm = DataMod_Ord) {
    GroepenTreeVullen(TreeView_Groepen, dm->ArtikelgroepenNG_Table, dm->CategorieenNG_Table, dm->SubcategorieenNG_Table,
                      false, false, dm->Artikels_Table, false, false, false, QString());
    // Comes after the fill, because it looks for the matching node in the tree just made.
    if (Hoofdscherm && Hoofdscherm->TreeView_Artikelen)
      GroepNodeSelecteren(Hoofdscherm->TreeView_Artikelen->currentItem(), TreeView_Groepen, dm->Artikels_Table);
  }
  const int aantal = GeselecteerdAantal();
  GroupBox_Artikel->setVisible(aantal < 2);
  GroupBox_Artikelen->setVisible(aantal >= 2);
  Label_Aantal->setText(QString::number(aantal));
  if (velden_)
    velden_->Vernieuwen();
  TreeView_Groepen->setFocus();
}

// Collects the numbers first and creates afterwards, since each insert can shift the rows under a
// loop over the selection. Collecting reports 0 to 50 and creating 50 to 100: with four articles
// that is 0, 13, 25, 38 and then 50, 63, 75, 88.
void TArtikelSnelkoppelingAanmakenDialoog::cxButton1Click() {
  TDataMod_Ord& dm = Dm();
  TMBTable& artikelen = *dm.Artikels_Table;
  const TVordering vordering(-1);
  const TBusyCursor busy;

  // A reference to the field, so it reads the number of whatever row the table stands on;
  // onthouden is a copy and keeps the starting article.
  const TField& nummer = artikelen.FieldByName(QStringLiteral("Nummer"));
  const int onthouden = nummer.AsInteger();
  TDbValue groep, categorie, subcategorie;
  GroepNodeNaarSleutels(TreeView_Groepen->currentItem(), dm.CategorieenNG_Table, dm.SubcategorieenNG_Table, groep,
                        categorie, subcategorie);

  // Brings the table back to the starting article; each shortcut made leaves it on the new row.
  const auto terug = [&] {
    if (artikelen.Active() && nummer.AsInteger() != onthouden)
      artikelen.Locate(QStringLiteral("Nummer"), {onthouden});
  };
  try {
    if (GeselecteerdAantal() < 2) {
      SnelkoppelingVanHuidigArtikelMaken(groep, categorie, subcategorie);
    } else {
      // Each selected row in turn becomes the focused one; its number is
      // kept, then each kept article gets its shortcut.
      QModelIndexList rijen = ArtikelenGrid->selectionModel()->selectedRows();
      // selectedRows promises no order; sorting makes the shortcuts in the order of the grid.
      std::sort(rijen.begin(), rijen.end(),
                [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
      QList<int> nummers;
      for (int i = 0; i < rijen.size(); ++i) {
        // NoUpdate moves the focus without touching the selection. The move also places the table,
        // which is why nummer can be read next.
        ArtikelenGrid->selectionModel()->setCurrentIndex(rijen[i], QItemSelectionModel::NoUpdate);
        if (!nummers.contains(nummer.AsInteger()))
          nummers << nummer.AsInteger();
        VorderingZetten(Afgerond(50.0 * i / rijen.size()), QString());
      }
      for (int i = 0; i < nummers.size(); ++i) {
        // An article that is no longer found is passed over and the others still get their
        // shortcut.
        if (!artikelen.Locate(QStringLiteral("Nummer"), {nummers[i]}))
          continue;
        SnelkoppelingVanHuidigArtikelMaken(groep, categorie, subcategorie);
        VorderingZetten(50 + Afgerond(50.0 * i / nummers.size()), QString());
      }
    }
  } catch (...) {
    try {
      terug();
    } catch (...) {
      // The failure that ended the run is the one reported.
    }
    throw;
  }
  terug();
  // Not reached after a failure, so the dialog then stays open.
  done(kMrOk);
}

// Esc and the window's close box arrive here and so give the same result as the cancel button.
void TArtikelSnelkoppelingAanmakenDialoog::reject() {
  done(kMrCancel);
}

void Action_Artikelen_SnelkoppelingAanmakenExecute() {
  TDataMod_Ord* dm = DataMod_Ord;
  // The order of the tests counts: each one guards the pointer or the open table that the next one
  // uses.
  if (!dm || !dm->Artikels_Table || !dm->Artikels_Table->Active() || dm->Artikels_Table->IsEmpty()) {
    PlaySystemSound(0);
    return;
  }
  RunDialog(ArtikelSnelkoppelingAanmakenDialoog);
}

}  // namespace brevanto
