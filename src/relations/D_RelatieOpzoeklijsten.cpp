/*
 * Builds reference-list windows on one shared base: each constructor creates its editors, if it
 * has any, hands TabelInstellen a table of the data module with the grid's names and columns, then
 * ties the editors to fields through Velden(). Editors exist before they are bound, and the tab
 * order follows from the grid through them. Two windows over rows that are not theirs also pass
 * through AlleenBewerken, which takes away adding and deleting. The window for deviating documents
 * has two commands of its own, which read and write the file name in the current row.
 */
#include "relations/D_RelatieOpzoeklijsten.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/U_DataMod_Print.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace brevanto {

class TTaaktypeDialoog* TaaktypeDialoog = nullptr;
class TTaakstatusDialoog* TaakstatusDialoog = nullptr;
class TDocumenttekstenDialoog* DocumenttekstenDialoog = nullptr;
class TDocumentenBijz_Dialoog* DocumentenBijz_Dialoog = nullptr;
class TKlantAfleverdagenuitsluiten_Dialoog* KlantAfleverdagenuitsluiten_Dialoog = nullptr;
class TOnlineLoginLog_Dialoog* OnlineLoginLog_Dialoog = nullptr;

namespace {

// Windows over rows that are not theirs to add or delete: the commands go.
void AlleenBewerken(TReferentielijstDialoog& d) {
  // Hiding a button does not silence its command, which could still be reached by its shortcut, so
  // both actions are disarmed as well. The two windows that call this also override NieuweRij to
  // return false, which refuses a new row from the base class too.
  for (QPushButton* knop : {d.btnNieuw, d.btnVerwijderen})
    knop->hide();
  d.actNieuw->setShortcut(QKeySequence());
  // Cuts every connection from the delete action to this window, so triggering it has no effect
  // here. Handlers on other objects would stay connected.
  QObject::disconnect(d.actVerwijderen, nullptr, &d, nullptr);
}

}  // namespace

// --- Taaktype and Taakstatus ----------------------------------------------------------------

TTaaktypeDialoog::TTaaktypeDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("TaaktypeDialoog"), QStringLiteral("Taaktype"), owner) {
  edtOmschrijving = TekstEditor("edtOmschrijving", QStringLiteral("Omschrijving:"));
  TDataMod_Ord* dm = DataMod_Ord;
  // Without a data module the window is still built, but over a null table. The columns are named
  // by field: Nummer is listed for the grid yet gets no editor, so this window offers no box to
  // change it.
  TabelInstellen(dm ? dm->TaakType_Table : nullptr, QString(), QStringLiteral("Grid_Taaktype"),
                 QStringLiteral("Grid_TaaktypeDBTableView1"),
                 {QStringLiteral("Nummer"), QStringLiteral("Omschrijving")});
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("Omschrijving"));
  setTabOrder(GridView(), edtOmschrijving);
}

TTaakstatusDialoog::TTaakstatusDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("TaakstatusDialoog"), QStringLiteral("Taakstatus"), owner) {
  edtOmschrijving = TekstEditor("edtOmschrijving", QStringLiteral("Omschrijving:"));
  TDataMod_Ord* dm = DataMod_Ord;
  TabelInstellen(dm ? dm->TaakStatus_Table : nullptr, QString(), QStringLiteral("Grid_Taakstatus"),
                 QStringLiteral("Grid_TaakstatusDBTableView1"),
                 {QStringLiteral("Nummer"), QStringLiteral("Omschrijving")});
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("Omschrijving"));
  setTabOrder(GridView(), edtOmschrijving);
}

// --- Voetnootteksten --------------------------------------------------------------------------

TDocumenttekstenDialoog::TDocumenttekstenDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("DocumenttekstenDialoog"), QStringLiteral("Voetnootteksten"), owner) {
  edtOmschrijving = TekstEditor("edtOmschrijving", QStringLiteral("Omschrijving:"));
  memBeschrijving = MemoEditor("memBeschrijving", QStringLiteral("Beschrijving:"));
  // The base class is told which editor takes the focus on showing, so the user can start typing
  // in the name instead of landing in the grid.
  FocusBijTonen(edtOmschrijving);
  TDataMod_Ord* dm = DataMod_Ord;
  TabelInstellen(dm ? dm->Docteksten_Table : nullptr, QString(), QStringLiteral("Grid_Documentteksten"),
                 QStringLiteral("Grid_DocumenttekstenDBTableView1"),
                 {QStringLiteral("Nummer"), QStringLiteral("Omschrijving")});
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("Omschrijving"));
  Velden()->Koppelen(memBeschrijving, QStringLiteral("Beschrijving"));
  setTabOrder(GridView(), edtOmschrijving);
  setTabOrder(edtOmschrijving, memBeschrijving);
}

// --- Afwijkende documenten --------------------------------------------------------------------

TDocumentenBijz_Dialoog::TDocumentenBijz_Dialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("DocumentenBijz_Dialoog"), QStringLiteral("Afwijkende documenten"),
                              owner) {
  edtNaam = TekstEditor("edtNaam", QStringLiteral("Naam:"));
  edtDocument = TekstEditor("edtDocument", QStringLiteral("Bestand:"));
  TDataMod_Ord* dm = DataMod_Ord;
  TabelInstellen(dm ? dm->DocumentenBijz_Table : nullptr, QString(), QStringLiteral("Grid_DocumentenBijz"),
                 QStringLiteral("Grid_DocumentenBijzDBTableView1"),
                 {QStringLiteral("Nummer"), QStringLiteral("Naam"), QStringLiteral("Document")});
  // Only the heading changes, to match the label of the editor. The column keeps the field name
  // "Document", and the binding below and the code of both commands go on using that name.
  if (TcxGridDBTableView* view = GridView())
    view->SetColumnCaption(QStringLiteral("Document"), QStringLiteral("Bestand"));
  Velden()->Koppelen(edtNaam, QStringLiteral("Naam"));
  Velden()->Koppelen(edtDocument, QStringLiteral("Document"));

  // The handlers hang on the actions rather than on the buttons, so whatever triggers an action
  // takes the same path. Both commands work on the row that is current at that moment.
  actOpenen = CommandoToevoegen("actOpenen", QStringLiteral("Openen"), btnOpenen);
  actBewerken = CommandoToevoegen("actBewerken", QStringLiteral("Bewerken"), btnBewerken);
  connect(actOpenen, &QAction::triggered, this, [this] { Openen(); });
  connect(actBewerken, &QAction::triggered, this, [this] { Bewerken(); });
  setTabOrder(GridView(), edtNaam);
  setTabOrder(edtNaam, edtDocument);
}

// The row is touched last: a cancelled dialog, an empty name or a path that is too long returns
// before the table is put in edit, so none of them leaves a half-started change behind. The new
// name is set in the field but not posted here.
void TDocumentenBijz_Dialoog::Openen() {
  TMBTable* t = Tabel();
  if (!t || !t->Active())
    return;
  TBROpenDialog dialoog(GeefAdminDocumentenMap(false), ocdtRTF, QString(), false);
  if (!dialoog.Execute(false) || dialoog.fFileName.isEmpty())
    return;
  // The column holds 250 characters: a longer path would be cut into one
  // that names another file.
  const int ruimte = t->FieldByName(QStringLiteral("Document")).Size();
  // With a field size of 250, a path of 250 characters passes and one of 251 is refused, with
  // "250" in the message. A size of 0 or less gives no limit to compare with, and the check is
  // skipped.
  if (ruimte > 0 && dialoog.fFileName.size() > ruimte) {
    ShowMessageDialog(windowTitle(), 32152, QString::number(ruimte), QString(), kMsgWaarschuwing);
    return;
  }
  // A row already being edited or inserted is used as it is, so other values typed in it are kept.
  // Otherwise an empty table first gets a new row, because it has no current one to edit.
  if (t->State() != dsEdit && t->State() != dsInsert) {
    if (t->IsEmpty())
      t->Append();
    else
      t->Edit();
  }
  t->FieldByName(QStringLiteral("Document")).SetAsString(dialoog.fFileName);
}

// An empty table has no current row to take a file name from, so nothing opens. A first row that
// is still being inserted does count, even though it has not been posted.
void TDocumentenBijz_Dialoog::Bewerken() {
  TMBTable* t = Tabel();
  if (!t || !t->Active() || (t->IsEmpty() && t->State() != dsInsert))
    return;
  OpenSjabloon(t->FieldByName(QStringLiteral("Document")).AsString());
}

// --- Afleverdagen uitsluiten per klant -----------------------------------------------------

TKlantAfleverdagenuitsluiten_Dialoog::TKlantAfleverdagenuitsluiten_Dialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("KlantAfleverdagenuitsluiten_Dialoog"),
                              QStringLiteral("Afleverdagen uitsluiten per klant"), owner) {
  // One index runs through the field names, the captions, the delivery settings and chkDag, Monday
  // at 0 to Sunday at 6, so the four lists must keep the same order. For d = 2 that gives
  // "afldaguitsluitenwo", "wo.", GetEOrders_DeliveryDaysWe and the box named "chkDag3".
  static constexpr const char* kVelden[7] = {"afldaguitsluitenma", "afldaguitsluitendi", "afldaguitsluitenwo",
                                             "afldaguitsluitendo", "afldaguitsluitenvr", "afldaguitsluitenza",
                                             "afldaguitsluitenzo"};
  static constexpr const char* kBijschriften[7] = {"ma.", "di.", "wo.", "do.", "vr.", "za.", "zo."};
  // The days the administration delivers on at all.
  const std::array<bool, 7> levert{GetEOrders_DeliveryDaysMo(), GetEOrders_DeliveryDaysTu(),
                                   GetEOrders_DeliveryDaysWe(), GetEOrders_DeliveryDaysTh(),
                                   GetEOrders_DeliveryDaysFr(), GetEOrders_DeliveryDaysSa(),
                                   GetEOrders_DeliveryDaysSu()};
  auto* dagen = new QHBoxLayout;
  // All seven boxes are made, also for days without delivery, so chkDag holds no null pointers
  // afterwards and EersteEditor can ask each box whether it is hidden without testing it first.
  for (int d = 0; d < 7; ++d) {
    chkDag[d] = new QCheckBox(QString::fromLatin1(kBijschriften[d]), this);
    chkDag[d]->setObjectName(QStringLiteral("chkDag%1").arg(d + 1));
    dagen->addWidget(chkDag[d]);
  }
  dagen->addStretch(1);
  Editors()->addRow(QStringLiteral("Niet leveren op:"), dagen);
  TDataMod_Ord* dm = DataMod_Ord;
  TabelInstellen(dm ? dm->Klanten_Table : nullptr, QString(), QStringLiteral("Grid_Klanten"),
                 QStringLiteral("Grid_KlantenDBTableView1"),
                 {QStringLiteral("Trefwoord"), QStringLiteral("Bedrijfsnaam"), QStringLiteral("Contactpersoon"),
                  QStringLiteral("Debiteurnr"), QStringLiteral("Land"), QStringLiteral("Plaats"),
                  QStringLiteral("StraatNummer"), QStringLiteral("Postcode")});
  for (int d = 0; d < 7; ++d) {
    // A day without a box is not bound either: its value stays as stored.
    if (!levert[d]) {
      chkDag[d]->hide();
      continue;
    }
    // The binding ties the box to this customer field: ticked means the day is excluded, the
    // opposite sense of the levert settings, where true means there is delivery.
    Velden()->Koppelen(chkDag[d], QString::fromLatin1(kVelden[d]));
  }
  AlleenBewerken(*this);
  // The tab chain links each shown box to the shown one before it and passes over the hidden ones.
  // With delivery on Monday and Wednesday only, it runs from the grid to chkDag[0] and then to
  // chkDag[2].
  QWidget* vorige = GridView();
  for (int d = 0; d < 7; ++d)
    if (levert[d]) {
      setTabOrder(vorige, chkDag[d]);
      vorige = chkDag[d];
    }
}

// Gives the first weekday that has a box, or null when the administration delivers on no day at
// all. isHidden is true for a box put away with hide(), but not for one whose window has yet to
// appear; isVisible would reject every box until then.
QWidget* TKlantAfleverdagenuitsluiten_Dialoog::EersteEditor() const {
  for (QCheckBox* c : chkDag)
    if (!c->isHidden())
      return c;
  return nullptr;
}

// --- Overzicht van inlog-acties --------------------------------------------------------------

TOnlineLoginLog_Dialoog::TOnlineLoginLog_Dialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("OnlineLoginLog_Dialoog"), QStringLiteral("Overzicht van inlog-acties"),
                              owner) {
  TDataMod_Ord* dm = DataMod_Ord;
  TabelInstellen(
      dm ? dm->onlineloginlog_table : nullptr, QString(), QStringLiteral("Grid_OnlineLoginLog"),
      QStringLiteral("Grid_OnlineLoginLogDBTableView1"),
      {QStringLiteral("login"), QStringLiteral("datetime"), QStringLiteral("mshop"), QStringLiteral("company"),
       QStringLiteral("name"), QStringLiteral("surname"), QStringLiteral("nummer")});
  // This window creates no editors and binds no fields, so with the add and delete commands gone
  // the grid serves for looking only.
  AlleenBewerken(*this);
  if (TcxGridDBTableView* view = GridView()) {
    // The column holds the time as text in a sortable form: newest first.
    view->SortBy(QStringLiteral("datetime"), true);
    view->ShowSearchPanel = true;
    view->UpdateStrips();
  }
}

}  // namespace brevanto
