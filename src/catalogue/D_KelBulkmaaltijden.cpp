/*
 * Edits the menus per day through the data module's shared foodservice tables, with a grouped grid
 * and three editors on the same current row. Edits stay pending in the tables until AllesBewaren
 * posts them, and adding, refreshing, importing, opening a list window and closing all go through
 * it first and stop when it fails. After the menus may have changed, MenusLezen has to run before
 * the grid is drawn again, since the menu column takes its names from menuNamen_. Each re-read of
 * the day table ends in GroepenOpenen, which opens the day groups again.
 */
#include "catalogue/D_KelBulkmaaltijden.h"

#include "catalogue/D_KelIngredientenbieb.h"
#include "catalogue/U_Bulkmaaltijden.h"
#include "catalogue/U_CatalogusVensters.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_LookupCombo.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace brevanto {

class Tkel_bulkmaaltijden_Dialoog* kel_bulkmaaltijden_Dialoog = nullptr;

namespace {

// True only for an open table with an edit or insert under way; null and closed tables give false.
bool InBewerking(const TMBTable* t) {
  return t && t->Active() && (t->State() == dsEdit || t->State() == dsInsert);
}

// The foodservice tables in the order their pending edits are posted on
// closing: details before the masters they hang under.
QList<TMBTable*> Volgorde(TDataMod_Ord& dm) {
  return {dm.kel_menusperdag_Table,
          dm.kel_menuonderdelen_Table,
          dm.kel_menu_Table,
          dm.kel_menuartikellabelingredienten_Table,
          dm.kel_menuartikellabels_Table,
          dm.kel_menuartikelen_Table,
          dm.kel_ingredientenbiebporties_Table,
          dm.kel_ingredientenbieb_Table,
          dm.kel_onderdeellabels_Table,
          dm.kel_alternativelabels_Table,
          dm.kel_gangtypes_Table};
}

}  // namespace

Tkel_bulkmaaltijden_Dialoog::Tkel_bulkmaaltijden_Dialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("kel_bulkmaaltijden_Dialoog"));
  setWindowTitle(QStringLiteral("Bulkmaaltijden"));
  // Tables already open are left as they are, with their current row. Those opened here stay open
  // after the dialog closes, as they belong to the data module.
  if (DataMod_Ord)
    for (TMBTable* t : Volgorde(*DataMod_Ord))
      if (!t->Active())
        t->Open();
  TMBTable* tabel = Tabel();

  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto actie = [this](const char* naam, const QString& tekst, std::function<void()> wat) {
    auto* a = ToolBar->addAction(tekst);
    a->setObjectName(QString::fromLatin1(naam));
    connect(a, &QAction::triggered, this, [wat] { wat(); });
    return a;
  };
  // Each list's own window; the menus it changes are read again after.
  auto lijst = [this](int (*venster)()) {
    // The returned function holds its own copy of the window function, because the toolbar calls
    // it long after this constructor has ended. Pending edits are posted first, as the list
    // windows work on the same tables; if that fails the window does not open.
    return [this, venster] {
      if (!AllesBewaren())
        return;
      venster();
      // Names before rows: Verversen lets the grid repaint, and a menu just added would show as
      // "***" while menuNamen_ lacked it.
      MenusLezen();
      Verversen();
    };
  };
  Action_Nieuw = actie("Action_Nieuw", QStringLiteral("Nieuw"), [this] { Nieuw(); });
  Action_Verwijderen = actie("Action_Verwijderen", QStringLiteral("Verwijderen"), [this] { Verwijderen(); });
  Action_Verversen = actie("Action_Verversen", QStringLiteral("Verversen"), [this] { Verversen(); });
  ToolBar->addSeparator();
  Action_Importeren = actie("Action_Importeren", QStringLiteral("Importeren"), [this] { Action_ImporterenExecute(); });
  ToolBar->addSeparator();
  Action_Onderdeellabels =
      actie("Action_Onderdeellabels", QStringLiteral("Onderdeellabels"), lijst(&Tkel_onderdeellabels_Dialoog));
  Action_Alternatievelabels =
      actie("Action_Alternatievelabels", QStringLiteral("Alternatieve labels"), lijst(&Tkel_alternativelabels_Dialoog));
  Action_Gangtypes = actie("Action_Gangtypes", QStringLiteral("Gangtypes"), lijst(&Tkel_gangtypes_Dialoog));
  ToolBar->addSeparator();
  // Here the name means the function that opens the window, not the class of the same name; its
  // address fits the int (*)() that lijst takes.
  Action_Ingredientenbieb =
      actie("Action_Ingredientenbieb", QStringLiteral("Ingredientenbieb"), lijst(&Tkel_Ingredientenbieb_Dialoog));
  Action_Menuartikelen =
      actie("Action_Menuartikelen", QStringLiteral("Menuartikelen"), lijst(&Tkel_menuartikelen_Dialoog));
  Action_Menu = actie("Action_Menu", QStringLiteral("Menu"), lijst(&Tkel_Menu_Dialoog));

  // The menu's name for its number, "***" for one that is gone.
  if (tabel)
    tabel->FieldByName(QStringLiteral("menunr")).OnGetText = [this](const TField&, const TDbValue& v) {
      // Null and 0 show as blank, so the row from Nieuw looks empty when there is no menu to
      // propose. A number such as 12 that is not in menuNamen_ gives "***".
      if (v.IsNull() || v.ToInt64() == 0)
        return QString();  // no menu chosen yet
      const auto it = menuNamen_.constFind(v.ToInt64());
      return it == menuNamen_.constEnd() ? QStringLiteral("***") : it.value();
    };
  // Called before the grid exists so that its first painting finds the names. Combo_Menu is still
  // null at this point, so only menuNamen_ is filled.
  MenusLezen();

  View_Menusperdag = KelLijst(Grid_Menusperdag, "Grid_Menusperdag", tabel, this,
                              {{QStringLiteral("dag"), QStringLiteral("Dag")},
                               {QStringLiteral("menutype"), QStringLiteral("Menutype")},
                               {QStringLiteral("menunr"), QStringLiteral("Menu")}});
  View_Menusperdag->GroupBy(QStringLiteral("dag"));
  GroepenOpenen();

  velden_ = new TDataControls(tabel, this);
  DateEdit_Dag = new QDateEdit(this);
  DateEdit_Dag->setObjectName(QStringLiteral("DateEdit_Dag"));
  DateEdit_Dag->setCalendarPopup(true);
  Edit_Menutype = new QLineEdit(this);
  Edit_Menutype->setObjectName(QStringLiteral("Edit_Menutype"));
  Edit_Menutype->setMaxLength(1);
  Combo_Menu = new TLookupCombo(this);
  Combo_Menu->setObjectName(QStringLiteral("Combo_Menu"));
  velden_->Koppelen(DateEdit_Dag, QStringLiteral("dag"));
  velden_->Koppelen(Edit_Menutype, QStringLiteral("menutype"), /*upperCase=*/true);
  velden_->Koppelen(Combo_Menu, QStringLiteral("menunr"));
  MenusLezen();  // the chooser's items, now that it exists

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Dag:"), DateEdit_Dag);
  form->addRow(QStringLiteral("Menutype:"), Edit_Menutype);
  form->addRow(QStringLiteral("Menu:"), Combo_Menu);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(ToolBar);
  layout->addWidget(Grid_Menusperdag, 1);
  layout->addLayout(form);
  setTabOrder(View_Menusperdag, DateEdit_Dag);
  setTabOrder(DateEdit_Dag, Edit_Menutype);
  setTabOrder(Edit_Menutype, Combo_Menu);
  setMinimumSize(960, 420);  // the whole toolbar in view
  // Fills the editors from the current row, now that all three are coupled.
  velden_->Vernieuwen();
  View_Menusperdag->setFocus(Qt::OtherFocusReason);
}

Tkel_bulkmaaltijden_Dialoog::~Tkel_bulkmaaltijden_Dialoog() {
  // The handler captures this dialog while the field belongs to the data module's table; left in
  // place it would be called on a deleted dialog.
  if (TMBTable* t = Tabel())
    t->FieldByName(QStringLiteral("menunr")).OnGetText = {};
}

TMBTable* Tkel_bulkmaaltijden_Dialoog::Tabel() const {
  return DataMod_Ord ? DataMod_Ord->kel_menusperdag_Table : nullptr;
}

// The menus by name, for the chooser and the grid's menu column: the menus
// of a caterer are few.
void Tkel_bulkmaaltijden_Dialoog::MenusLezen() {
  // Emptied first, so a menu that was deleted loses its name here and its rows turn to "***".
  // Without a data module the map stays empty.
  menuNamen_.clear();
  if (!DataMod_Ord)
    return;
  QList<QPair<QString, QVariant>> items;
  for (const TDbRow& r : DataMod_Ord->EDBDatabase.Connection()
                             .Execute(QStringLiteral("SELECT menunr, naam FROM kel_menu ORDER BY naam, menunr"))
                             .rows) {
    // The same number keys the map and travels with the chooser's item, so two menus of the same
    // name remain separate choices; the query puts the lower number first.
    menuNamen_.insert(r[0].ToInt64(), r[1].ToText());
    items << qMakePair(r[1].ToText(), QVariant(static_cast<qlonglong>(r[0].ToInt64())));
  }
  if (Combo_Menu)
    Combo_Menu->ItemsVullen(items);
}

void Tkel_bulkmaaltijden_Dialoog::GroepenOpenen() {
  // The model takes a re-read table in when events run: the new day
  // groups exist only then.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Goes from the last row up, so rows that appear under an opened group do not shift the groups
  // still to come: with groups at rows 0 and 1, row 1 opens first and row 0 keeps its index.
  for (int rij = View_Menusperdag->model()->rowCount() - 1; rij >= 0; --rij)
    if (View_Menusperdag->IsGroupRow(rij))
      View_Menusperdag->SetExpanded(rij, true);
}

void Tkel_bulkmaaltijden_Dialoog::Nieuw() {
  TMBTable* t = Tabel();
  // The row being edited is posted before a new one is appended; when that fails the user stays on
  // it.
  if (!t || !AllesBewaren())
    return;
  // The first menu; none gives 0, shown empty until one is chosen.
  qint64 menu = 0;
  TMBTable* menus = DataMod_Ord->kel_menu_Table;
  // Moves the current row of the shared menu table, not just a local reading position.
  menus->First();
  if (!menus->IsEmpty())
    menu = menus->FieldByName(QStringLiteral("menunr")).Value().ToInt64();
  // The row is left in insert state with today's date, type "A" and the first menu. It is posted
  // by the next AllesBewaren, or thrown away by Verwijderen.
  t->Append();
  t->FieldByName(QStringLiteral("dag")).SetAsDate(QDate::currentDate());
  t->FieldByName(QStringLiteral("menutype")).SetAsString(QStringLiteral("A"));
  t->FieldByName(QStringLiteral("menunr")).SetValue(TDbValue(static_cast<long long>(menu)));
  velden_->Vernieuwen();
  DateEdit_Dag->setFocus(Qt::OtherFocusReason);
}

void Tkel_bulkmaaltijden_Dialoog::Verwijderen() {
  TMBTable* t = Tabel();
  if (!t || !t->Active() || t->IsEmpty())
    return;
  // A row that was never posted is only cancelled: there is nothing in the database to delete, and
  // so no delete question.
  if (InBewerking(t) && t->State() == dsInsert) {
    t->Cancel();
    return;
  }
  try {
    t->Delete();
  } catch (const EAbort&) {
    // refused by the delete dialog: the row stays
  }
  GroepenOpenen();
}

void Tkel_bulkmaaltijden_Dialoog::Verversen() {
  TMBTable* t = Tabel();
  // Posted before the re-read, so that Refresh does not meet a row still being edited.
  if (!t || !AllesBewaren())
    return;
  TBusyCursor bezig;
  t->Refresh();
  GroepenOpenen();
}

void Tkel_bulkmaaltijden_Dialoog::Action_ImporterenExecute() {
  if (!AllesBewaren())
    return;
  if (BulkmaaltijdenImporterenUitBestand()) {
    TBusyCursor bezig;
    // All foodservice tables are read again, not just the day table, because an import brings in a
    // whole menu plan and the open tables still hold the rows from before it.
    for (TMBTable* t : Volgorde(*DataMod_Ord))
      t->Refresh();
    // Must come before GroepenOpenen, which runs pending events and may paint the grid with the
    // names known at that moment.
    MenusLezen();
    GroepenOpenen();
  }
}

bool Tkel_bulkmaaltijden_Dialoog::AllesBewaren() {
  // Without a data module there is nothing to post, so the answer is true and the dialog can still
  // close.
  return !DataMod_Ord || KelTabellenBewaren(Volgorde(*DataMod_Ord), windowTitle());
}

// Escape and the window's close button also end up here in a QDialog, so a failed save keeps the
// dialog open however it is closed.
void Tkel_bulkmaaltijden_Dialoog::reject() {
  if (AllesBewaren())
    QDialog::reject();
}

}  // namespace brevanto
