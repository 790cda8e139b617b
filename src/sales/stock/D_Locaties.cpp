/*
 * Builds two windows for editing reference lists on a shared base class: one for stock locations,
 * one for the main locations that group them. Each constructor makes its editors, hands the base
 * its table and couples the editors to the fields. The main location of a location is the
 * exception: its list is filled by a query, its choice is written to the table by a handler, and
 * Bijwerken shows it again for the current record. The flag vullen_ keeps these from working
 * against each other while the list is refilled. Work that leaves the current record, such as
 * opening the other window or the bulk delete, first goes through Bewaren and stops when that
 * fails.
 */
#include "sales/stock/D_Locaties.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "shell/services/U_CentralModule.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace brevanto {

namespace {

QLineEdit* Tekstveld(QWidget* ouder, const char* naam) {
  auto* e = new QLineEdit(ouder);
  e->setObjectName(QString::fromLatin1(naam));
  return e;
}

QPlainTextEdit* Memoveld(QWidget* ouder, const char* naam) {
  auto* m = new QPlainTextEdit(ouder);
  m->setObjectName(QString::fromLatin1(naam));
  // Tab moves on to the next field instead of typing a tab character, so that the tab order set by
  // the constructors also passes through the memo.
  m->setTabChangesFocus(true);
  m->setMaximumHeight(90);
  return m;
}

// A field the table does not have counts as empty, just as NULL and a text of only spaces do.
bool Leeg(const TDataSet& ds, const char* veld) {
  const TField* f = ds.FindField(QString::fromLatin1(veld));
  return !f || f->IsNull() || f->AsString().trimmed().isEmpty();
}

// Null without a central module, so callers test the result and leave the command out.
QAction* MainAction(const char* naam) {
  return CentralModule ? CentralModule->Actie(QString::fromLatin1(naam)) : nullptr;
}

}  // namespace

// One statement does the whole removal. A location whose onbepaaldelocatie is NULL counts as an
// ordinary one: the comparison with FALSE alone would give NULL there, and the location would be
// kept even if unused.
qint64 OngebruikteLocatiesVerwijderen(TDbConnection& db) {
  // NOT EXISTS rather than NOT IN: an article without a location (NULL)
  // would make NOT IN delete nothing, and stock rows name their location by
  // number, not by description.
  return db
      .Execute(QStringLiteral("DELETE FROM Locatie WHERE (onbepaaldelocatie IS NULL OR onbepaaldelocatie = FALSE) "
                              "AND NOT EXISTS (SELECT 1 FROM Artikels a WHERE a.Locatie = Locatie.Omschrijving) "
                              "AND NOT EXISTS (SELECT 1 FROM artikelvoorraad v WHERE v.locatie = Locatie.Locatienr)"))
      .rowsAffected;
}

// --- Locaties ------------------------------------------------------------------------------

TLocatieDialoog2::TLocatieDialoog2(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("LocatieDialoog2"), QStringLiteral("Locaties"), owner) {
  // The editors come first, because HoofdlocatiesVullen and Bijwerken, both called further on in
  // this constructor, use them.
  edtOmschrijving = Tekstveld(this, "edtOmschrijving");
  edtCode = Tekstveld(this, "edtCode");
  memBijzonderheden = Memoveld(this, "memBijzonderheden");
  cbHoofdlocatie = new QComboBox(this);
  cbHoofdlocatie->setObjectName(QStringLiteral("cbHoofdlocatie"));
  edtBarcode = Tekstveld(this, "edtBarcode");
  Editors()->addRow(QStringLiteral("Omschrijving:"), edtOmschrijving);
  Editors()->addRow(QStringLiteral("Code:"), edtCode);
  Editors()->addRow(QStringLiteral("Bijzonderheden:"), memBijzonderheden);
  Editors()->addRow(QStringLiteral("Hoofdlocatie:"), cbHoofdlocatie);
  Editors()->addRow(QStringLiteral("Barcode:"), edtBarcode);

  // Without a data module the window is still built, with null for both tables; the methods below
  // test the table before they use it.
  TDataMod_Ord* dm = DataMod_Ord;
  // The main locations are looked up while the window exists.
  TabelGebruiken(dm ? dm->Hoofdlocatie_Table : nullptr);
  TabelInstellen(dm ? dm->Locatie_Table : nullptr, QStringLiteral("Omschrijving"), QStringLiteral("Grid_Locaties"),
                 QStringLiteral("Grid_LocatiesDBTableView1"),
                 {QStringLiteral("Omschrijving"), QStringLiteral("Code"), QStringLiteral("barcode")});
  // Labels are printed for every selected location.
  GridView()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  GridView()->SetColumnCaption(QStringLiteral("barcode"), QStringLiteral("Barcode"));
  cbHoofdlocatie->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("Omschrijving"));
  Velden()->Koppelen(edtCode, QStringLiteral("Code"));
  Velden()->Koppelen(memBijzonderheden, QStringLiteral("Memo"));
  Velden()->Koppelen(edtBarcode, QStringLiteral("barcode"));
  HoofdlocatiesVullen();
  // This list is not coupled to a field as the editors above are. Qt sends activated only when the
  // user picks an entry, so setting the index from code does not write to the table.
  connect(cbHoofdlocatie, &QComboBox::activated, this, [this](int index) {
    TMBTable* t = Tabel();
    // An empty table has no record to write to, except while its first one is being inserted.
    if (vullen_ || !t || !t->Active() || (t->IsEmpty() && t->State() != dsInsert))
      return;
    // A record already being edited or inserted keeps its state and what was typed in it.
    if (t->State() == dsBrowse)
      t->Edit();
    // The blank entry carries no number and is stored as NULL, not as 0; an entry with number 7
    // stores 7.
    const QVariant nr = cbHoofdlocatie->itemData(index);
    if (nr.isValid() && nr.toInt() > 0)
      t->FieldByName(QStringLiteral("Hoofdlocatienr")).SetAsInteger(nr.toInt());
    else
      t->FieldByName(QStringLiteral("Hoofdlocatienr")).SetValue(TDbValue());
  });

  // The main-locations window, from the main window's command.
  btnHoofdlocaties = new QPushButton(QStringLiteral("Hoofdlocaties"), this);
  btnHoofdlocaties->setObjectName(QStringLiteral("btnHoofdlocaties"));
  btnHoofdlocaties->setAutoDefault(false);
  Commandobalk()->addWidget(btnHoofdlocaties);
  connect(btnHoofdlocaties, &QPushButton::clicked, this, [this] {
    // The current record is stored before the other window opens; when that fails, the command is
    // dropped.
    if (!Bewaren())
      return;
    if (QAction* a = MainAction("Action_Bewerken_Hoofdlocaties"))
      a->trigger();
    // Main locations may have been added or changed there. Refilling also selects the current
    // record's own main location again.
    HoofdlocatiesVullen();
  });

  actVerwijderNietGebruikteLocaties = new QAction(QStringLiteral("Verwijder niet gebruikte locaties"), this);
  actVerwijderNietGebruikteLocaties->setObjectName(QStringLiteral("actVerwijderNietGebruikteLocaties"));
  connect(actVerwijderNietGebruikteLocaties, &QAction::triggered, this, [this] { VerwijderNietGebruikteLocaties(); });
  QMenu* extra = MenuToevoegen(QStringLiteral("Extra"));
  extra->setObjectName(QStringLiteral("mnuExtra"));
  if (QAction* a = MainAction("Action_Bewerken_LocatiebarcodeGenereren"))
    extra->addAction(a);
  QMenu* labels = extra->addMenu(QStringLiteral("Labels"));
  labels->setObjectName(QStringLiteral("mnuLabels"));
  // A command the main window does not offer is left out of the submenu.
  for (const char* naam :
       {"Action_Locaties_Label_NieuwSjabloon", "Action_Locaties_Label_OpenSjabloon", "Action_Locaties_Label_Afdrukken"})
    if (QAction* a = MainAction(naam))
      labels->addAction(a);
  extra->addSeparator();
  extra->addAction(actVerwijderNietGebruikteLocaties);

  setTabOrder(GridView(), edtOmschrijving);
  setTabOrder(edtOmschrijving, edtCode);
  setTabOrder(edtCode, memBijzonderheden);
  setTabOrder(memBijzonderheden, cbHoofdlocatie);
  setTabOrder(cbHoofdlocatie, edtBarcode);
  // The call inside HoofdlocatiesVullen came before btnHoofdlocaties existed; this one also sets
  // whether that button is enabled.
  Bijwerken();
}

TLocatieDialoog2::~TLocatieDialoog2() = default;

// Rebuilds the list from the database: a blank entry at index 0, then the main locations by code.
// When the query fails, its message is shown and the entries added so far remain, at least the
// blank one.
void TLocatieDialoog2::HoofdlocatiesVullen() {
  vullen_ = true;
  cbHoofdlocatie->clear();
  cbHoofdlocatie->addItem(QString(), QVariant());
  if (DataMod_Ord && DataMod_Ord->EDBDatabase.Connected()) {
    try {
      const TDbResult r = DataMod_Ord->EDBDatabase.Connection().Execute(
          QStringLiteral("SELECT Hoofdlocatienr, Code, Omschrijving FROM Hoofdlocatie ORDER BY Code, Hoofdlocatienr"));
      // Number 3 with code "A" and description "Hal" becomes "A - Hal" with 3 as its data, an int
      // because Bijwerken searches for an int.
      for (const TDbRow& rij : r.rows)
        cbHoofdlocatie->addItem(rij[1].ToText() + QStringLiteral(" - ") + rij[2].ToText(),
                                static_cast<int>(rij[0].ToInt64()));
    } catch (const std::exception& e) {
      ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    }
  }
  // The flag must be down before Bijwerken runs, or that would skip selecting the record's main
  // location.
  vullen_ = false;
  Bijwerken();
}

// The code can be typed for every location, while the description is read-only once the location
// exists.
QWidget* TLocatieDialoog2::EersteEditor() const {
  return edtCode;
}

bool TLocatieDialoog2::OngemoeideRij() const {
  const TMBTable* t = Tabel();
  return t && t->State() == dsInsert && Leeg(*t, "Code") && Leeg(*t, "Omschrijving");
}

// Checks only a record being inserted, since Bijwerken locks the description of an existing one. A
// blank description is not looked up.
bool TLocatieDialoog2::VoorBewaren() {
  TMBTable* t = Tabel();
  if (!t || t->State() != dsInsert || Leeg(*t, "Omschrijving"))
    return true;
  // Articles name a location by its description: a second location of the
  // same description would be the same place to them.
  const QString omschrijving = t->FieldByName(QStringLiteral("Omschrijving")).AsString();
  // The new record is not in the table yet, so any row found is another location; one is enough to
  // refuse.
  const TDbResult r = DataMod_Ord->EDBDatabase.Connection().Execute(
      QStringLiteral("SELECT Locatienr FROM Locatie WHERE Omschrijving = ? LIMIT 1"), {omschrijving});
  if (r.IsEmpty())
    return true;
  ShowMessageDialog(windowTitle(), 30729, WoordSnelVertalen(QStringLiteral("Omschrijving")), QString(),
                    kMsgWaarschuwing, 30730);
  edtOmschrijving->setFocus();
  return false;
}

// Brings the controls in line with the current record. It reads the record and changes only what
// is shown, so it can be called at any time, even during construction.
void TLocatieDialoog2::Bijwerken() {
  if (!edtOmschrijving)
    return;  // still being built
  TMBTable* t = Tabel();
  const bool nieuw = t && t->Active() && t->State() == dsInsert;
  // The description only of a new location: articles refer to it.
  edtOmschrijving->setReadOnly(!nieuw);
  if (t && t->Active() && !vullen_) {
    vullen_ = true;
    const TField* f = t->FindField(QStringLiteral("Hoofdlocatienr"));
    const int nr = f && !f->IsNull() ? f->AsInteger() : 0;
    // No main location selects the blank entry, and so does a number missing from the list. With
    // the entries blank, 4 and 7, the number 7 gives index 2, while 9 gives -1 and then 0.
    const int index = nr > 0 ? cbHoofdlocatie->findData(nr) : 0;
    cbHoofdlocatie->setCurrentIndex(index < 0 ? 0 : index);
    vullen_ = false;
  }
  // Still null when the constructor fills the list for the first time.
  if (btnHoofdlocaties)
    btnHoofdlocaties->setEnabled(MainAction("Action_Bewerken_Hoofdlocaties") != nullptr);
}

// Storing comes before the question, so that the delete and the refresh meet no half-typed record.
// A location just stored that nothing uses yet goes with the rest.
void TLocatieDialoog2::VerwijderNietGebruikteLocaties() {
  TMBTable* t = Tabel();
  if (!t || !t->Active() || !Bewaren())
    return;
  if (ShowMessageDialog(windowTitle(), 30819, QString(), QString(), kMsgJaNee, 30820) != kMrYes)
    return;
  {
    TBusyCursor bezig;
    try {
      OngebruikteLocatiesVerwijderen(DataMod_Ord->EDBDatabase.Connection());
    } catch (const std::exception& e) {
      ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    }
    // The delete went to the database directly, past the table, so the table has to read its rows
    // again; this also happens after a failure.
    t->Refresh();
  }
}

// --- Hoofdlocaties -------------------------------------------------------------------------

THoofdlocatieDialoog::THoofdlocatieDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("HoofdlocatieDialoog"), QStringLiteral("Hoofdlocaties"), owner) {
  edtOmschrijving = Tekstveld(this, "edtOmschrijving");
  edtCode = Tekstveld(this, "edtCode");
  memBijzonderheden = Memoveld(this, "memBijzonderheden");
  Editors()->addRow(QStringLiteral("Omschrijving:"), edtOmschrijving);
  Editors()->addRow(QStringLiteral("Code:"), edtCode);
  Editors()->addRow(QStringLiteral("Bijzonderheden:"), memBijzonderheden);
  TDataMod_Ord* dm = DataMod_Ord;
  // The mirror of the locations window: each of the two windows uses the other's table besides
  // editing its own.
  TabelGebruiken(dm ? dm->Locatie_Table : nullptr);
  TabelInstellen(dm ? dm->Hoofdlocatie_Table : nullptr, QStringLiteral("Omschrijving"),
                 QStringLiteral("Grid_Hoofdlocaties"), QStringLiteral("Grid_HoofdlocatiesDBTableView1"),
                 {QStringLiteral("Omschrijving"), QStringLiteral("Code")});
  // The description is not locked here: a location holds its main location by number, so the link
  // does not depend on this text.
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("Omschrijving"));
  Velden()->Koppelen(edtCode, QStringLiteral("Code"));
  Velden()->Koppelen(memBijzonderheden, QStringLiteral("Memo"));
  setTabOrder(GridView(), edtOmschrijving);
  setTabOrder(edtOmschrijving, edtCode);
  setTabOrder(edtCode, memBijzonderheden);
}

QWidget* THoofdlocatieDialoog::EersteEditor() const {
  return edtCode;
}

// Unlike in the locations window, a memo alone is enough for a new record to count as touched.
bool THoofdlocatieDialoog::OngemoeideRij() const {
  const TMBTable* t = Tabel();
  return t && t->State() == dsInsert && Leeg(*t, "Code") && Leeg(*t, "Omschrijving") && Leeg(*t, "Memo");
}

}  // namespace brevanto
