/*
 * Shows the menus beside the parts of a menu and lets the user edit both. Each table has a
 * read-only grid and a set of bound fields, and edits stay pending in the table until Bewaren
 * posts them. Adding a menu, adding a part and closing all start with Bewaren and stop when it
 * fails. A new part takes its dish from the number that the dishes window leaves behind, and
 * closing leaves the menu's number in kel_MenuGekozen in the same way.
 */
#include "catalogue/D_KelMenu.h"

#include "catalogue/D_KelIngredientenbieb.h"
#include "catalogue/D_KelMenuartikelen.h"
#include "catalogue/U_CatalogusVensters.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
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

// Written only in reject, after the edits are saved. A refused close keeps the former value.
int kel_MenuGekozen = -1;
class Tkel_Menu_Dialoog* kel_Menu_Dialoog = nullptr;

Tkel_Menu_Dialoog::Tkel_Menu_Dialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("kel_Menu_Dialoog"));
  setWindowTitle(QStringLiteral("Menu"));
  TDataMod_Ord* dm = DataMod_Ord;
  TMBTable* menus = dm ? dm->kel_menu_Table : nullptr;
  TMBTable* onderdelen = dm ? dm->kel_menuonderdelen_Table : nullptr;
  // Tables that are already open are left alone, so their current row is kept. Without a data
  // module both pointers are null and are skipped.
  for (TMBTable* t : {menus, onderdelen})
    if (t && !t->Active())
      t->Open();
  View_Menus = KelLijst(Grid_Menus, "Grid_Menus", menus, this, {{QStringLiteral("naam"), QStringLiteral("Naam")}});
  View_Onderdelen = KelLijst(Grid_Onderdelen, "Grid_Onderdelen", onderdelen, this,
                             {{QStringLiteral("Gangtype"), QStringLiteral("Gangtype")},
                              {QStringLiteral("menuartikel"), QStringLiteral("Menuartikel")}});
  menuVelden_ = new TDataControls(menus, this);
  onderdeelVelden_ = new TDataControls(onderdelen, this);
  Edit_Naam = new QLineEdit(this);
  Edit_Naam->setObjectName(QStringLiteral("Edit_Naam"));
  Edit_Naam->setMaxLength(50);
  menuVelden_->Koppelen(Edit_Naam, QStringLiteral("naam"));
  Edit_Menuartikel = new QLineEdit(this);
  Edit_Menuartikel->setObjectName(QStringLiteral("Edit_Menuartikel"));
  // The dish of a part is fixed when NieuwOnderdeel adds it; this field only shows its name.
  Edit_Menuartikel->setReadOnly(true);
  Edit_Menuartikel->setFocusPolicy(Qt::NoFocus);
  onderdeelVelden_->Koppelen(Edit_Menuartikel, QStringLiteral("menuartikel"));
  Combo_Gangtype = new TLookupCombo(this);
  Combo_Gangtype->setObjectName(QStringLiteral("Combo_Gangtype"));
  QList<QPair<QString, QVariant>> gangen;
  // Each item pairs the name shown with the number that goes into "gangtypenr". The list is read
  // once, here, so it does not follow changes to the course types while the dialog is open.
  if (dm)
    for (const TDbRow& r : dm->EDBDatabase.Connection()
                               .Execute(QStringLiteral("SELECT gangtypenr, naam FROM kel_gangtypes ORDER BY naam"))
                               .rows)
      gangen << qMakePair(r[1].ToText(), QVariant(static_cast<qlonglong>(r[0].ToInt64())));
  Combo_Gangtype->ItemsVullen(gangen);
  onderdeelVelden_->Koppelen(Combo_Gangtype, QStringLiteral("gangtypenr"));

  btnNieuwMenu = DialoogKnop(QStringLiteral("Nieuw"), "btnNieuwMenu", this);
  btnVerwijderMenu = DialoogKnop(QStringLiteral("Verwijderen"), "btnVerwijderMenu", this);
  btnNieuwOnderdeel = DialoogKnop(QStringLiteral("Nieuw"), "btnNieuwOnderdeel", this);
  btnVerwijderOnderdeel = DialoogKnop(QStringLiteral("Verwijderen"), "btnVerwijderOnderdeel", this);
  btnSluiten = DialoogKnop(QStringLiteral("&Sluiten"), "btnSluiten", this);
  // Push buttons in a QDialog are auto-default, so without this Enter in the name field would
  // click one of them.
  for (QPushButton* b : {btnNieuwMenu, btnVerwijderMenu, btnNieuwOnderdeel, btnVerwijderOnderdeel, btnSluiten}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  connect(btnNieuwMenu, &QPushButton::clicked, this, &Tkel_Menu_Dialoog::NieuwMenu);
  // The table pointer is captured as it is now and may be null, which KelRijVerwijderen accepts.
  // The delete does not go through Bewaren first.
  connect(btnVerwijderMenu, &QPushButton::clicked, this, [menus] { KelRijVerwijderen(menus); });
  connect(btnNieuwOnderdeel, &QPushButton::clicked, this, &Tkel_Menu_Dialoog::NieuwOnderdeel);
  connect(btnVerwijderOnderdeel, &QPushButton::clicked, this, [onderdelen] { KelRijVerwijderen(onderdelen); });
  // Escape and the window's close button also end in reject, so each way of closing saves first.
  connect(btnSluiten, &QPushButton::clicked, this, &Tkel_Menu_Dialoog::reject);

  auto* links = new QVBoxLayout;
  links->addWidget(Grid_Menus, 1);
  auto* naamForm = new QFormLayout;
  naamForm->addRow(QStringLiteral("Naam:"), Edit_Naam);
  links->addLayout(naamForm);
  links->addLayout(KnoppenRij({btnNieuwMenu, btnVerwijderMenu}));
  auto* box = new QGroupBox(QStringLiteral("Onderdelen"), this);
  box->setObjectName(QStringLiteral("GroupBox_Onderdelen"));
  auto* rechts = new QVBoxLayout(box);
  rechts->addWidget(Grid_Onderdelen, 1);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Menuartikel:"), Edit_Menuartikel);
  form->addRow(QStringLiteral("Gangtype:"), Combo_Gangtype);
  rechts->addLayout(form);
  rechts->addLayout(KnoppenRij({btnNieuwOnderdeel, btnVerwijderOnderdeel}));
  auto* midden = new QHBoxLayout;
  midden->addLayout(links, 1);
  // The parts box gets two thirds of the spare width, from the stretch factors 1 and 2.
  midden->addWidget(box, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(midden, 1);
  layout->addLayout(KnoppenRij({btnSluiten}));
  setMinimumSize(640, 400);
  menuVelden_->Vernieuwen();
  onderdeelVelden_->Vernieuwen();
  View_Menus->setFocus(Qt::OtherFocusReason);
}

bool Tkel_Menu_Dialoog::Bewaren() {
  TDataMod_Ord* dm = DataMod_Ord;
  // The parts are posted before the menus. Without a data module there is nothing to save, which
  // counts as success.
  return !dm || KelTabellenBewaren({dm->kel_menuonderdelen_Table, dm->kel_menu_Table}, windowTitle());
}

void Tkel_Menu_Dialoog::NieuwMenu() {
  if (!Bewaren())
    return;
  // The new row is not posted here. It stays pending while the user types the name, and the next
  // Bewaren stores it.
  DataMod_Ord->kel_menu_Table->Append();
  menuVelden_->Vernieuwen();
  Edit_Naam->setFocus(Qt::OtherFocusReason);
}

void Tkel_Menu_Dialoog::NieuwOnderdeel() {
  // A part needs a menu to belong to. Saving first also stores a menu that was only just added.
  if (!Bewaren() || DataMod_Ord->kel_menu_Table->IsEmpty())
    return;
  Tkel_menuartikelen_Dialoog();
  // Nothing was chosen, so no row is begun.
  if (kel_MenuartikelenGekozen == -1)
    return;
  // The first course type; none gives 0, shown as "***".
  const TDbValue eerste =
      DataMod_Ord->EDBDatabase.Connection()
          .Execute(QStringLiteral("SELECT gangtypenr FROM kel_gangtypes ORDER BY volgorde, gangtypenr LIMIT 1"))
          .Scalar();
  TMBTable* t = DataMod_Ord->kel_menuonderdelen_Table;
  // Dish and course type are both filled in before the post. An EAbort drops the row without a
  // message, while other errors also show their text. Cancel is called only while the row is still
  // being inserted.
  try {
    t->Append();
    t->FieldByName(QStringLiteral("menuartikelnr")).SetAsInteger(kel_MenuartikelenGekozen);
    t->FieldByName(QStringLiteral("gangtypenr")).SetAsInteger(eerste.IsNull() ? 0 : eerste.ToInt64());
    t->Post();
  } catch (const EAbort&) {
    if (t->State() == dsInsert)
      t->Cancel();
  } catch (const std::exception& e) {
    if (t->State() == dsInsert)
      t->Cancel();
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
  }
  // Runs after a failure as well, so the fields match the row that is current by then.
  onderdeelVelden_->Vernieuwen();
}

void Tkel_Menu_Dialoog::reject() {
  if (!Bewaren())
    return;  // stays open with the pending edit
  // Read after the save, so the number belongs to a stored row.
  kel_MenuGekozen = KelHuidigNummer(DataMod_Ord ? DataMod_Ord->kel_menu_Table : nullptr, QStringLiteral("menunr"));
  // The menus per day are read again only if they are already open; closing this dialog does not
  // open them.
  if (DataMod_Ord && DataMod_Ord->kel_menusperdag_Table->Active()) {
    TBusyCursor bezig;
    DataMod_Ord->kel_menusperdag_Table->Refresh();
  }
  QDialog::reject();
}

}  // namespace brevanto
