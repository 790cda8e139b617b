/*
 * Edits dishes on three levels: the dish, the part labels it carries and the ingredients behind a
 * label. Each level has its own table, read-only grid and bound fields, and edits stay pending
 * until Bewaren posts the tables from the lowest level up. The methods that add a row and the one
 * that closes the dialog call Bewaren first and give up when it fails. A new ingredient comes from
 * the library window through kel_IngredientenbiebGekozen, and closing hands over the current dish
 * through kel_MenuartikelenGekozen.
 */
#include "catalogue/D_KelMenuartikelen.h"

#include "catalogue/D_KelIngredientenbieb.h"
#include "catalogue/U_CatalogusVensters.h"
#include "catalogue/options/D_OptieToevoegen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_LookupCombo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

// The menu window reads this after the dishes window to fill a new part, and takes -1 as no
// choice. Only a close that saved its edits changes it.
int kel_MenuartikelenGekozen = -1;
class Tkel_menuartikelen_Dialoog* kel_menuartikelen_Dialoog = nullptr;

namespace {

// A chooser's items: the names of a small list, by name.
QList<QPair<QString, QVariant>> Namen(const QString& tabel, const QString& sleutel) {
  QList<QPair<QString, QVariant>> items;
  // Without a data module the choosers are simply empty.
  if (!DataMod_Ord)
    return items;
  TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
  // The query gives the number first and the name second, and the item turns them round: name to
  // show, number to store. Sorting on the number as well keeps equal names in a fixed sequence, so
  // numbers 3 and 8 with the same name are listed as 3, then 8.
  for (const TDbRow& r :
       db.Execute(QStringLiteral("SELECT %1, naam FROM %2 ORDER BY naam, %1").arg(db.Quote(sleutel), db.Quote(tabel)))
           .rows)
    items << qMakePair(r[1].ToText(), QVariant(static_cast<qlonglong>(r[0].ToInt64())));
  return items;
}

}  // namespace

void KelRijVerwijderen(TMBTable* t) {
  // Null is allowed because the dialogs pass on the table they captured while being built, which
  // is null without a data module.
  if (!t || !t->Active() || t->IsEmpty())
    return;
  try {
    // Only EAbort is held back here; another exception goes on to the caller.
    t->Delete();
  } catch (const EAbort&) {
    // refused by the delete dialog: the row stays
  }
}

Tkel_menuartikelen_Dialoog::Tkel_menuartikelen_Dialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("kel_menuartikelen_Dialoog"));
  setWindowTitle(QStringLiteral("Menuartikelen"));
  TDataMod_Ord* dm = DataMod_Ord;
  TMBTable* artikelen = dm ? dm->kel_menuartikelen_Table : nullptr;
  TMBTable* labels = dm ? dm->kel_menuartikellabels_Table : nullptr;
  TMBTable* ingredienten = dm ? dm->kel_menuartikellabelingredienten_Table : nullptr;
  // Opened from the dish down to the ingredient. A table that is already open keeps its current
  // row.
  for (TMBTable* t : {artikelen, labels, ingredienten})
    if (t && !t->Active())
      t->Open();

  View_Menuartikelen = KelLijst(Grid_Menuartikelen, "Grid_Menuartikelen", artikelen, this,
                                {{QStringLiteral("naam"), QStringLiteral("Naam")}});
  View_Labels = KelLijst(Grid_Labels, "Grid_Labels", labels, this,
                         {{QStringLiteral("omschrijving"), QStringLiteral("Onderdeellabel")}});
  // The name passed here is not the member's name, so a search for this grid by name has to use
  // "Grid_LabelIngredienten".
  View_Ingredienten = KelLijst(Grid_Ingredienten, "Grid_LabelIngredienten", ingredienten, this,
                               {{QStringLiteral("omschrijving"), QStringLiteral("Ingrediënt")},
                                {QStringLiteral("eenheden"), QStringLiteral("Eenheden")}});

  artikelVelden_ = new TDataControls(artikelen, this);
  labelVelden_ = new TDataControls(labels, this);
  ingredientVelden_ = new TDataControls(ingredienten, this);
  Edit_Naam = new QLineEdit(this);
  Edit_Naam->setObjectName(QStringLiteral("Edit_Naam"));
  Edit_Naam->setMaxLength(50);
  artikelVelden_->Koppelen(Edit_Naam, QStringLiteral("naam"));
  Combo_Onderdeellabel = new TLookupCombo(this);
  Combo_Onderdeellabel->setObjectName(QStringLiteral("Combo_Onderdeellabel"));
  // Both choosers in this dialog are filled once, during construction, and do not follow later
  // changes to their lists.
  Combo_Onderdeellabel->ItemsVullen(Namen(QStringLiteral("kel_onderdeellabels"), QStringLiteral("onderdeellabelnr")));
  labelVelden_->Koppelen(Combo_Onderdeellabel, QStringLiteral("onderdeellabelnr"));
  Edit_Ingredient = new QLineEdit(this);
  Edit_Ingredient->setObjectName(QStringLiteral("Edit_Ingredient"));
  // Display only: the ingredient is set by NieuwIngredient when the row is made, and cannot be
  // typed over.
  Edit_Ingredient->setReadOnly(true);
  Edit_Ingredient->setFocusPolicy(Qt::NoFocus);
  ingredientVelden_->Koppelen(Edit_Ingredient, QStringLiteral("omschrijving"));
  Edit_Eenheden = new QLineEdit(this);
  Edit_Eenheden->setObjectName(QStringLiteral("Edit_Eenheden"));
  Edit_Eenheden->setAlignment(Qt::AlignRight);
  // The units use the same pair of conversion functions as the amounts in the coupon dialog,
  // instead of being bound as plain text.
  ingredientVelden_->Koppelen(Edit_Eenheden, QStringLiteral("eenheden"), BedragTonen, BedragOpslaan);
  Combo_Alternatievelabel = new TLookupCombo(this);
  Combo_Alternatievelabel->setObjectName(QStringLiteral("Combo_Alternatievelabel"));
  Combo_Alternatievelabel->ItemsVullen(
      Namen(QStringLiteral("kel_alternativelabels"), QStringLiteral("alternativelabelnr")));
  // Namen supplies no blank item, so emptying this field is left to AlternatiefLegen.
  ingredientVelden_->Koppelen(Combo_Alternatievelabel, QStringLiteral("alternativelabelnr"));

  btnNieuwArtikel = DialoogKnop(QStringLiteral("Nieuw"), "btnNieuwArtikel", this);
  btnVerwijderArtikel = DialoogKnop(QStringLiteral("Verwijderen"), "btnVerwijderArtikel", this);
  btnNieuwLabel = DialoogKnop(QStringLiteral("Nieuw"), "btnNieuwLabel", this);
  btnVerwijderLabel = DialoogKnop(QStringLiteral("Verwijderen"), "btnVerwijderLabel", this);
  btnNieuwIngredient = DialoogKnop(QStringLiteral("Nieuw"), "btnNieuwIngredient", this);
  btnVerwijderIngredient = DialoogKnop(QStringLiteral("Verwijderen"), "btnVerwijderIngredient", this);
  btnAlternatiefLegen = DialoogKnop(QStringLiteral("Leegmaken"), "btnAlternatiefLegen", this);
  btnSluiten = DialoogKnop(QStringLiteral("&Sluiten"), "btnSluiten", this);
  // Turns off the auto-default that a QDialog gives its push buttons, so that Enter in a field
  // does not add or delete a row.
  for (QPushButton* b : {btnNieuwArtikel, btnVerwijderArtikel, btnNieuwLabel, btnVerwijderLabel, btnNieuwIngredient,
                         btnVerwijderIngredient, btnAlternatiefLegen, btnSluiten}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  connect(btnNieuwArtikel, &QPushButton::clicked, this, &Tkel_menuartikelen_Dialoog::NieuwArtikel);
  // The three delete buttons differ only in the table they capture. They do not call Bewaren
  // first, unlike the buttons that add a row.
  connect(btnVerwijderArtikel, &QPushButton::clicked, this, [artikelen] { KelRijVerwijderen(artikelen); });
  connect(btnNieuwLabel, &QPushButton::clicked, this, &Tkel_menuartikelen_Dialoog::NieuwLabel);
  connect(btnVerwijderLabel, &QPushButton::clicked, this, [labels] { KelRijVerwijderen(labels); });
  connect(btnNieuwIngredient, &QPushButton::clicked, this, &Tkel_menuartikelen_Dialoog::NieuwIngredient);
  connect(btnVerwijderIngredient, &QPushButton::clicked, this, [ingredienten] { KelRijVerwijderen(ingredienten); });
  connect(btnAlternatiefLegen, &QPushButton::clicked, this, &Tkel_menuartikelen_Dialoog::AlternatiefLegen);
  // Closing by Escape or by the window's own button arrives at reject too, so no way out skips the
  // save.
  connect(btnSluiten, &QPushButton::clicked, this, &Tkel_menuartikelen_Dialoog::reject);

  auto* links = new QVBoxLayout;
  links->addWidget(Grid_Menuartikelen, 1);
  auto* naamForm = new QFormLayout;
  naamForm->addRow(QStringLiteral("Naam:"), Edit_Naam);
  links->addLayout(naamForm);
  links->addLayout(KnoppenRij({btnNieuwArtikel, btnVerwijderArtikel}));
  auto* labelBox = new QGroupBox(QStringLiteral("Menuartikellabels"), this);
  labelBox->setObjectName(QStringLiteral("GroupBox_Labels"));
  auto* lb = new QVBoxLayout(labelBox);
  lb->addWidget(Grid_Labels, 1);
  auto* labelForm = new QFormLayout;
  labelForm->addRow(QStringLiteral("Onderdeellabel:"), Combo_Onderdeellabel);
  lb->addLayout(labelForm);
  lb->addLayout(KnoppenRij({btnNieuwLabel, btnVerwijderLabel}));
  auto* ingBox = new QGroupBox(QStringLiteral("Menuartikellabels ingredienten"), this);
  ingBox->setObjectName(QStringLiteral("GroupBox_Ingredienten"));
  auto* ib = new QVBoxLayout(ingBox);
  ib->addWidget(Grid_Ingredienten, 1);
  auto* ingForm = new QFormLayout;
  ingForm->addRow(QStringLiteral("Ingrediënt:"), Edit_Ingredient);
  ingForm->addRow(QStringLiteral("Eenheden:"), Edit_Eenheden);
  auto* alt = new QHBoxLayout;
  alt->addWidget(Combo_Alternatievelabel, 1);
  alt->addWidget(btnAlternatiefLegen);
  ingForm->addRow(QStringLiteral("Alternatieve label:"), alt);
  ib->addLayout(ingForm);
  ib->addLayout(KnoppenRij({btnNieuwIngredient, btnVerwijderIngredient}));
  auto* midden = new QHBoxLayout;
  // Equal stretch factors divide the spare width evenly over the three levels.
  midden->addLayout(links, 1);
  midden->addWidget(labelBox, 1);
  midden->addWidget(ingBox, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(midden, 1);
  layout->addLayout(KnoppenRij({btnSluiten}));
  setMinimumSize(900, 440);
  // Fills the fields from the current rows, as the user has not moved through a grid yet.
  for (TDataControls* v : {artikelVelden_, labelVelden_, ingredientVelden_})
    v->Vernieuwen();
  View_Menuartikelen->setFocus(Qt::OtherFocusReason);
}

bool Tkel_menuartikelen_Dialoog::Bewaren() {
  TDataMod_Ord* dm = DataMod_Ord;
  // The order is ingredients, labels, dishes: the lowest level first. A table added to this dialog
  // has to be listed here too, or its pending edits would not be posted by the add buttons or on
  // closing.
  return !dm || KelTabellenBewaren({dm->kel_menuartikellabelingredienten_Table, dm->kel_menuartikellabels_Table,
                                    dm->kel_menuartikelen_Table},
                                   windowTitle());
}

void Tkel_menuartikelen_Dialoog::NieuwArtikel() {
  if (!Bewaren())
    return;
  // Only begins the row. It is stored by the next Bewaren, for instance when a label is added to
  // it.
  DataMod_Ord->kel_menuartikelen_Table->Append();
  artikelVelden_->Vernieuwen();
  Edit_Naam->setFocus(Qt::OtherFocusReason);
}

void Tkel_menuartikelen_Dialoog::NieuwLabel() {
  // The save comes first so that a dish just typed in is stored before a label is hung under it.
  // With no dish at all there is nothing to add to.
  if (!Bewaren() || DataMod_Ord->kel_menuartikelen_Table->IsEmpty())
    return;
  DataMod_Ord->kel_menuartikellabels_Table->Append();
  labelVelden_->Vernieuwen();
  Combo_Onderdeellabel->setFocus(Qt::OtherFocusReason);
}

void Tkel_menuartikelen_Dialoog::NieuwIngredient() {
  // The same rule one level down: the label must be stored, and there must be one.
  if (!Bewaren() || DataMod_Ord->kel_menuartikellabels_Table->IsEmpty())
    return;
  Tkel_Ingredientenbieb_Dialoog();
  // The library was empty or gave no choice, so no row is started.
  if (kel_IngredientenbiebGekozen == -1)
    return;
  TMBTable* t = DataMod_Ord->kel_menuartikellabelingredienten_Table;
  // Unlike a new dish or label, this row is posted at once, since its ingredient is already known.
  // EAbort ends it quietly and other errors are shown; in both cases a row still being inserted is
  // cancelled, so that it does not block the next save.
  try {
    t->Append();
    t->FieldByName(QStringLiteral("ingredientnr")).SetAsInteger(kel_IngredientenbiebGekozen);
    t->Post();
  } catch (const EAbort&) {
    if (t->State() == dsInsert)
      t->Cancel();
  } catch (const std::exception& e) {
    if (t->State() == dsInsert)
      t->Cancel();
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
  }
  ingredientVelden_->Vernieuwen();
}

void Tkel_menuartikelen_Dialoog::AlternatiefLegen() {
  TMBTable* t = DataMod_Ord->kel_menuartikellabelingredienten_Table;
  if (!t->Active() || t->IsEmpty())
    return;
  // A row that is already being edited or inserted keeps its state and its other changes; only a
  // row at rest has to be put in edit.
  if (t->State() == dsBrowse)
    t->Edit();
  // Clear leaves the field null, not 0. The change stays pending until the next Bewaren.
  t->FieldByName(QStringLiteral("alternativelabelnr")).Clear();
  ingredientVelden_->Vernieuwen();
}

void Tkel_menuartikelen_Dialoog::reject() {
  if (!Bewaren())
    return;  // stays open with the pending edit
  // Taken only after a successful save, from the row that is current at that moment.
  kel_MenuartikelenGekozen =
      KelHuidigNummer(DataMod_Ord ? DataMod_Ord->kel_menuartikelen_Table : nullptr, QStringLiteral("menuartikelnr"));
  QDialog::reject();
}

}  // namespace brevanto
