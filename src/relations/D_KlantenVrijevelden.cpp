/*
 * Lets the user edit and reorder the customers' free fields, with the list, editors and storing
 * supplied by the base dialog. A move goes through Verplaatsen, which has the data module change
 * the places in the definition table and sets VolgordeGewijzigd. That flag is read in reject,
 * which copies the new places to the customers' values with direct SQL and then refreshes the open
 * tables. Bijwerken decides after each move which of the two move buttons still applies.
 */
#include "relations/D_KlantenVrijevelden.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace brevanto {

class TKlantenVrijeveldenDefinitieDialoog* KlantenVrijeveldenDefinitieDialoog = nullptr;

// Fields 7 and 3 at places 1 and 2, for example, set Volgorde to 1 on each value with Vrijveldnr 7
// and to 2 on each value with Vrijveldnr 3. Without fields nothing is updated and the result is 0.
int VrijeVeldenVolgordeOvernemen(TDbConnection& db) {
  const TDbResult velden =
      db.Execute(QStringLiteral("SELECT Nummer, Volgorde FROM KlantenVrijeveldenDef ORDER BY Volgorde, Nummer"));
  TDbTransaction tx(db);
  // The parameters run opposite to the SELECT: the place (r[1]) fills SET, the field number (r[0])
  // fills WHERE.
  for (const TDbRow& r : velden.rows)
    db.Execute(QStringLiteral("UPDATE KlantenVrijevelden SET Volgorde = ? WHERE Vrijveldnr = ?"), {r[1], r[0]});
  tx.Commit();
  return static_cast<int>(velden.rows.size());
}

TKlantenVrijeveldenDefinitieDialoog::TKlantenVrijeveldenDefinitieDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("KlantenVrijeveldenDefinitieDialoog"),
                              QStringLiteral("Vrije velden voor klanten"), owner) {
  edtOmschrijving = TekstEditor("edtOmschrijving", QStringLiteral("Omschrijving:"));
  chkPrintextradoc = new QCheckBox(QStringLiteral("Afdrukbaar op extra documenten"), this);
  chkPrintextradoc->setObjectName(QStringLiteral("chkPrintextradoc"));
  chkShowonline = new QCheckBox(QStringLiteral("Online tonen"), this);
  chkShowonline->setObjectName(QStringLiteral("chkShowonline"));
  Editors()->addRow(chkPrintextradoc);
  Editors()->addRow(chkShowonline);
  TDataMod_Ord* dm = DataMod_Ord;
  TabelInstellen(dm ? dm->KlantenVrijeveldenDef_Table : nullptr, QString(), QStringLiteral("Grid_VrijeVelden"),
                 QStringLiteral("Grid_VrijeVeldenDBTableView1"),
                 {QStringLiteral("Volgorde"), QStringLiteral("Omschrijving"), QStringLiteral("Nummer")});
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("Omschrijving"));
  Velden()->Koppelen(chkShowonline, QStringLiteral("Showonline"));
  // Without extra documents the box is neither shown nor bound: its stored
  // value stays as it is.
  const bool extraDocumenten = GetCM_UseExtraDocs();
  chkPrintextradoc->setVisible(extraDocumenten);
  if (extraDocumenten)
    Velden()->Koppelen(chkPrintextradoc, QStringLiteral("Printextradoc"));
  // The buttons come after the table and its editors, so Bijwerken tests btnOmhoog to see whether
  // construction got this far.
  actOmhoog = CommandoToevoegen("actOmhoog", QStringLiteral("Om&hoog"), btnOmhoog);
  actOmlaag = CommandoToevoegen("actOmlaag", QStringLiteral("Om&laag"), btnOmlaag);
  connect(actOmhoog, &QAction::triggered, this, [this] { Omhoog(); });
  connect(actOmlaag, &QAction::triggered, this, [this] { Omlaag(); });
  setTabOrder(GridView(), edtOmschrijving);
  setTabOrder(edtOmschrijving, chkPrintextradoc);
  setTabOrder(chkPrintextradoc, chkShowonline);
  // Gives the move buttons their first state, since any earlier call returned at the btnOmhoog
  // test.
  Bijwerken();
}

bool TKlantenVrijeveldenDefinitieDialoog::NieuweRij() {
  TMBTable* t = Tabel();
  t->Append();
  try {
    t->Post();
  } catch (const std::exception& e) {
    // A failed Post can leave the table in insert state; the half-made row is dropped before the
    // message, so that the list is back on stored rows.
    if (t->State() == dsInsert)
      t->Cancel();
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

void TKlantenVrijeveldenDefinitieDialoog::Omhoog() {
  Verplaatsen(-1);
}

void TKlantenVrijeveldenDefinitieDialoog::Omlaag() {
  Verplaatsen(1);
}

void TKlantenVrijeveldenDefinitieDialoog::Verplaatsen(int richting) {
  TMBTable* t = Tabel();
  // The order of the tests matters: Bewaren stores pending edits only once there is a row to move,
  // and a refusal there stops the move.
  if (!t || !t->Active() || t->IsEmpty() || !Bewaren() || !DataMod_Ord)
    return;
  if (richting < 0)
    DataMod_Ord->RecordVolgorde_Omhoog(*t, QStringLiteral("Nummer"), QString(), QString(), false,
                                       QStringLiteral("Volgorde"), QString());
  else
    DataMod_Ord->RecordVolgorde_Omlaag(*t, QStringLiteral("Nummer"), QString(), QString(), false,
                                       QStringLiteral("Volgorde"), QString());
  VolgordeGewijzigd = true;
  Bijwerken();
}

void TKlantenVrijeveldenDefinitieDialoog::Bijwerken() {
  if (!btnOmhoog)
    return;  // still being built
  TMBTable* t = Tabel();
  // While a row is being edited both moves are off, so no place is compared that is not stored
  // yet.
  const bool rijen = t && t->Active() && !t->IsEmpty() && !Bewerkt();
  bool eerste = true;
  bool laatste = true;
  if (rijen) {
    // The first and last by the order the list shows, asked of the engine.
    const TDbValue volgorde = t->FieldByName(QStringLiteral("Volgorde")).Value();
    const TDbValue nummer = t->FieldByName(QStringLiteral("Nummer")).Value();
    TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
    // Nummer breaks ties between equal places. With (Volgorde, Nummer) rows (1,4), (2,7) and
    // (2,9), row (2,7) has one row before it and one after, so both moves are on; for (2,9) the
    // second count is 0 and Omlaag goes off.
    eerste = db.Execute(QStringLiteral("SELECT COUNT(*) FROM KlantenVrijeveldenDef WHERE Volgorde < ? OR "
                                       "(Volgorde = ? AND Nummer < ?)"),
                        {volgorde, volgorde, nummer})
                 .Scalar()
                 .ToInt64() == 0;
    laatste = db.Execute(QStringLiteral("SELECT COUNT(*) FROM KlantenVrijeveldenDef WHERE Volgorde > ? OR "
                                        "(Volgorde = ? AND Nummer > ?)"),
                         {volgorde, volgorde, nummer})
                  .Scalar()
                  .ToInt64() == 0;
  }
  actOmhoog->setEnabled(rijen && !eerste);
  actOmlaag->setEnabled(rijen && !laatste);
  btnOmhoog->setEnabled(actOmhoog->isEnabled());
  btnOmlaag->setEnabled(actOmlaag->isEnabled());
}

void TKlantenVrijeveldenDefinitieDialoog::reject() {
  // The base class closes first, because it may keep the window open; the visibility test below
  // depends on its outcome.
  TReferentielijstDialoog::reject();
  if (isVisible() || !VolgordeGewijzigd)
    return;  // still open (a post failed), or nothing to carry over
  VolgordeGewijzigd = false;
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  TBusyCursor bezig;
  try {
    VrijeVeldenVolgordeOvernemen(dm->EDBDatabase.Connection());
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return;
  }
  // The updates went past these datasets, so they must reread. One in edit or insert state is left
  // alone, which keeps the user's unsaved input.
  for (TMBTable* t : {dm->KlantenVrijeveldenDef_Table, dm->KlantenVrijevelden_Table})
    if (t && t->Active() && t->State() == dsBrowse)
      t->Refresh();
}

}  // namespace brevanto
