/*
 * Maintains the ingredient library and the portions of its ingredients, and holds three helpers
 * that other foodservice windows share: posting a list of tables, reading the current key and
 * building a plain grid. Both lists and their editors work directly on the data module's tables,
 * so an edit stays pending until Bewaren posts it. Adding and closing call Bewaren first and stop
 * when it fails. A close that goes through leaves the current ingredient's number in
 * kel_IngredientenbiebGekozen.
 */
#include "catalogue/D_KelIngredientenbieb.h"

#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/options/D_OptieToevoegen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

// Holds -1 until the dialog has been closed once, and again after a close with no current
// ingredient.
int kel_IngredientenbiebGekozen = -1;
class Tkel_Ingredientenbieb_Dialoog* kel_Ingredientenbieb_Dialoog = nullptr;

// Posts in the order of the list and stops at the first table that fails; tables posted before it
// stay posted, and the failing one keeps its edit. The caller therefore has to list details and
// masters in the order it needs.
bool KelTabellenBewaren(const QList<TMBTable*>& tabellen, const QString& titel) {
  for (TMBTable* t : tabellen) {
    // Null, closed and merely browsing tables count as saved and are passed over.
    if (!t || !t->Active() || (t->State() != dsEdit && t->State() != dsInsert))
      continue;
    try {
      t->Post();
    } catch (const EAbort&) {
      return false;  // refused; the data module said why
    } catch (const std::exception& e) {
      // Any other error is shown here with its own text, under the title of the window that asked.
      ShowMessageDialog(titel, -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
      return false;
    }
    // Post can return without an exception and still leave the row in edit; that counts as not
    // saved.
    if (t->State() == dsEdit || t->State() == dsInsert)
      return false;
  }
  return true;
}

// Gives -1 when there is no row to read: no table, a closed one or an empty one.
int KelHuidigNummer(TMBTable* tabel, const QString& sleutel) {
  if (!tabel || !tabel->Active() || tabel->IsEmpty())
    return -1;
  return tabel->FieldByName(sleutel).AsInteger();
}

// Makes a read-only grid that selects one whole row at a time, and hands it back twice: the grid
// through the reference, for the layout, and its view as the result. The view's name comes from
// the grid's, so "Grid_Porties" gives "Grid_PortiesDBTableView1".
TcxGridDBTableView* KelLijst(TbrcxGrid*& grid, const char* naam, TDataSet* data, QWidget* ouder,
                             const QList<QPair<QString, QString>>& kolommen) {
  grid = new TbrcxGrid(QString::fromLatin1(naam), ouder);
  TcxGridDBTableView* view = grid->AddView(QString::fromLatin1(naam) + QStringLiteral("DBTableView1"), data);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the grid for the next control instead of walking its cells, which the dialogs' tab
  // order counts on.
  view->setTabKeyNavigation(false);
  QStringList zichtbaar;
  for (const auto& [veld, kop] : kolommen) {
    zichtbaar << veld;
    view->SetColumnCaption(veld, kop);
  }
  // The list of columns is also the list of what is visible. Every field not named in it is
  // hidden, such as eenheid in the portions grid, which can only be seen in its editor.
  for (const QString& veld : view->ColumnFields())
    view->SetColumnVisible(veld, zichtbaar.contains(veld, Qt::CaseInsensitive));
  grid->Loaded();
  return view;
}

Tkel_Ingredientenbieb_Dialoog::Tkel_Ingredientenbieb_Dialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("kel_Ingredientenbieb_Dialoog"));
  setWindowTitle(QStringLiteral("Ingredientenbieb"));
  TMBTable* ingredienten = DataMod_Ord ? DataMod_Ord->kel_ingredientenbieb_Table : nullptr;
  TMBTable* porties = DataMod_Ord ? DataMod_Ord->kel_ingredientenbiebporties_Table : nullptr;
  // Opened before the grids and editors are tied to them; a table that is already open keeps its
  // current row.
  for (TMBTable* t : {ingredienten, porties})
    if (t && !t->Active())
      t->Open();

  View_Ingredienten = KelLijst(Grid_Ingredienten, "Grid_Ingredienten", ingredienten, this,
                               {{QStringLiteral("naam"), QStringLiteral("Naam")}});
  View_Porties = KelLijst(Grid_Porties, "Grid_Porties", porties, this,
                          {{QStringLiteral("artikelcode"), QStringLiteral("Artikelcode")},
                           {QStringLiteral("omschrijving"), QStringLiteral("Omschrijving")},
                           {QStringLiteral("eenheden"), QStringLiteral("Eenheden")}});

  ingredientVelden_ = new TDataControls(ingredienten, this);
  portieVelden_ = new TDataControls(porties, this);
  Edit_Naam = new QLineEdit(this);
  Edit_Naam->setObjectName(QStringLiteral("Edit_Naam"));
  Edit_Naam->setMaxLength(50);
  ingredientVelden_->Koppelen(Edit_Naam, QStringLiteral("naam"));
  Edit_Omschrijving = new QLineEdit(this);
  Edit_Omschrijving->setObjectName(QStringLiteral("Edit_Omschrijving"));
  // Read-only and skipped by the focus: the description is shown with the portion and is not typed
  // here.
  Edit_Omschrijving->setReadOnly(true);
  Edit_Omschrijving->setFocusPolicy(Qt::NoFocus);
  portieVelden_->Koppelen(Edit_Omschrijving, QStringLiteral("omschrijving"));
  Edit_Eenheden = new QLineEdit(this);
  Edit_Eenheden->setObjectName(QStringLiteral("Edit_Eenheden"));
  Edit_Eenheden->setAlignment(Qt::AlignRight);
  portieVelden_->Koppelen(Edit_Eenheden, QStringLiteral("eenheden"), BedragTonen, BedragOpslaan);
  Edit_Eenheid = new QLineEdit(this);
  Edit_Eenheid->setObjectName(QStringLiteral("Edit_Eenheid"));
  Edit_Eenheid->setMaxLength(10);
  portieVelden_->Koppelen(Edit_Eenheid, QStringLiteral("eenheid"));

  btnNieuwIngredient = DialoogKnop(QStringLiteral("Nieuw"), "btnNieuwIngredient", this);
  btnVerwijderIngredient = DialoogKnop(QStringLiteral("Verwijderen"), "btnVerwijderIngredient", this);
  btnNieuwePortie = DialoogKnop(QStringLiteral("Nieuw"), "btnNieuwePortie", this);
  btnVerwijderPortie = DialoogKnop(QStringLiteral("Verwijderen"), "btnVerwijderPortie", this);
  btnSluiten = DialoogKnop(QStringLiteral("&Sluiten"), "btnSluiten", this);
  // No default button: Enter in a grid or an editor never closes.
  for (QPushButton* b : {btnNieuwIngredient, btnVerwijderIngredient, btnNieuwePortie, btnVerwijderPortie, btnSluiten}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  connect(btnNieuwIngredient, &QPushButton::clicked, this, &Tkel_Ingredientenbieb_Dialoog::NieuwIngredient);
  connect(btnVerwijderIngredient, &QPushButton::clicked, this, &Tkel_Ingredientenbieb_Dialoog::VerwijderIngredient);
  connect(btnNieuwePortie, &QPushButton::clicked, this, &Tkel_Ingredientenbieb_Dialoog::NieuwePortie);
  connect(btnVerwijderPortie, &QPushButton::clicked, this, &Tkel_Ingredientenbieb_Dialoog::VerwijderPortie);
  // The button takes the same way out as Escape, so saving and setting the chosen number happen in
  // one place, reject.
  connect(btnSluiten, &QPushButton::clicked, this, &Tkel_Ingredientenbieb_Dialoog::reject);

  auto* links = new QVBoxLayout;
  links->addWidget(Grid_Ingredienten, 1);
  auto* naamForm = new QFormLayout;
  naamForm->addRow(QStringLiteral("Naam:"), Edit_Naam);
  links->addLayout(naamForm);
  links->addLayout(KnoppenRij({btnNieuwIngredient, btnVerwijderIngredient}));
  auto* portiesBox = new QGroupBox(QStringLiteral("Porties"), this);
  portiesBox->setObjectName(QStringLiteral("GroupBox_Porties"));
  auto* rechts = new QVBoxLayout(portiesBox);
  rechts->addWidget(Grid_Porties, 1);
  auto* portieForm = new QFormLayout;
  portieForm->addRow(QStringLiteral("Omschrijving:"), Edit_Omschrijving);
  portieForm->addRow(QStringLiteral("Eenheden:"), Edit_Eenheden);
  portieForm->addRow(QStringLiteral("Eenheid:"), Edit_Eenheid);
  rechts->addLayout(portieForm);
  rechts->addLayout(KnoppenRij({btnNieuwePortie, btnVerwijderPortie}));
  auto* midden = new QHBoxLayout;
  midden->addLayout(links, 1);
  midden->addWidget(portiesBox, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(midden, 1);
  layout->addLayout(KnoppenRij({btnSluiten}));
  setTabOrder(View_Ingredienten, Edit_Naam);
  setTabOrder(Edit_Naam, View_Porties);
  setTabOrder(View_Porties, Edit_Eenheden);
  setTabOrder(Edit_Eenheden, Edit_Eenheid);
  setMinimumSize(720, 420);
  // The editors are filled once by hand, after every one has been coupled to its field.
  ingredientVelden_->Vernieuwen();
  portieVelden_->Vernieuwen();
  View_Ingredienten->setFocus(Qt::OtherFocusReason);
}

// Portions are posted before the ingredients they belong to. True as well when there is no data
// module, since nothing can be pending then.
bool Tkel_Ingredientenbieb_Dialoog::Bewaren() {
  return !DataMod_Ord ||
         KelTabellenBewaren({DataMod_Ord->kel_ingredientenbiebporties_Table, DataMod_Ord->kel_ingredientenbieb_Table},
                            windowTitle());
}

// The new ingredient stays in insert state with the cursor in its name; the next Bewaren posts it.
void Tkel_Ingredientenbieb_Dialoog::NieuwIngredient() {
  if (!Bewaren())
    return;
  DataMod_Ord->kel_ingredientenbieb_Table->Append();
  ingredientVelden_->Vernieuwen();
  Edit_Naam->setFocus(Qt::OtherFocusReason);
}

void Tkel_Ingredientenbieb_Dialoog::VerwijderIngredient() {
  TMBTable* t = DataMod_Ord->kel_ingredientenbieb_Table;
  // With no current row there is nothing to delete, and the button does nothing.
  if (!t->Active() || t->IsEmpty())
    return;
  try {
    t->Delete();
  } catch (const EAbort&) {
    // refused: the ingredient stays
  }
}

void Tkel_Ingredientenbieb_Dialoog::NieuwePortie() {
  // An ingredient just typed in is posted here first, so the portion is added under a saved
  // ingredient.
  if (!Bewaren())
    return;
  TMBTable* ingredienten = DataMod_Ord->kel_ingredientenbieb_Table;
  if (!ingredienten->Active() || ingredienten->IsEmpty())
    return;  // a portion belongs to an ingredient
  // The article is asked for before anything is appended, so giving up the choice leaves no
  // half-made portion.
  const rArtikelKeuze keuze = ArtikelKiezen();
  if (!keuze.Gekozen())
    return;
  TMBTable* t = DataMod_Ord->kel_ingredientenbiebporties_Table;
  try {
    t->Append();
    t->FieldByName(QStringLiteral("artikelnr")).SetAsInteger(keuze.artikelnr);
    // Posted at once with just the article filled in here; the units and their name are edited
    // afterwards on the stored row.
    t->Post();
  } catch (const EAbort&) {
    // A refused portion is cancelled, otherwise it would stay pending and each later Bewaren would
    // try to post it again, closing included. The state is tested because Cancel is only wanted
    // while the insert is still open.
    if (t->State() == dsInsert)
      t->Cancel();
    return;
  } catch (const std::exception& e) {
    // The same clean-up for other errors, done before the message so that the table is out of
    // insert state while the message is up.
    if (t->State() == dsInsert)
      t->Cancel();
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return;
  }
  // Brings the stored portion into the editors, then puts the cursor on the units, the next thing
  // to fill in.
  portieVelden_->Vernieuwen();
  Edit_Eenheden->setFocus(Qt::OtherFocusReason);
}

void Tkel_Ingredientenbieb_Dialoog::VerwijderPortie() {
  TMBTable* t = DataMod_Ord->kel_ingredientenbiebporties_Table;
  if (!t->Active() || t->IsEmpty())
    return;
  try {
    // A refusal arrives as EAbort and leaves the portion in place; it needs no message here.
    t->Delete();
  } catch (const EAbort&) {
  }
}

void Tkel_Ingredientenbieb_Dialoog::reject() {
  if (!Bewaren())
    return;  // stays open with the pending edit
  // Read after the save, when a newly added ingredient has been posted, and before the dialog
  // closes. With ingredient 7 current it becomes 7; with an empty library it becomes -1.
  kel_IngredientenbiebGekozen =
      KelHuidigNummer(DataMod_Ord ? DataMod_Ord->kel_ingredientenbieb_Table : nullptr, QStringLiteral("ingredientnr"));
  QDialog::reject();
}

}  // namespace brevanto
