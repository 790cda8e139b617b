/*
 * Builds the two reference-list windows for the terms of a sale or purchase, one for delivery and
 * one for payment. Each constructor creates its editors, hands the data module's table to the base
 * window with TabelInstellen, and couples the editors to their fields. The payment window also has
 * a tick box that belongs to no field: it mirrors the setting with the standard term's number.
 * Bijwerken sets that box when the row changes, StandaardtermijnGeklikt turns a click into the
 * setting, and both share the remembered row and state.
 */
#include "sales/D_Voorwaarden.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_IntegerEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace brevanto {

class TLeveringsvoorwaardenDialoog* LeveringsvoorwaardenDialoog = nullptr;
class TBetalingstermijnenDialoog* BetalingstermijnenDialoog = nullptr;

// --- Leveringsvoorwaarden -----------------------------------------------------------------

TLeveringsvoorwaardenDialoog::TLeveringsvoorwaardenDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("LeveringsvoorwaardenDialoog"), QStringLiteral("Leveringsvoorwaarden"),
                              owner) {
  edtOmschrijving = TekstEditor("edtOmschrijving", QStringLiteral("Omschrijving:"));
  memBeschrijving = MemoEditor("memBeschrijving", QStringLiteral("Beschrijving:"));
  FocusBijTonen(edtOmschrijving);
  TDataMod_Ord* dm = DataMod_Ord;
  // Without a data module the window is still built, with a null table.
  TabelInstellen(dm ? dm->Levvoorw_Table : nullptr, QString(), QStringLiteral("Grid_Leveringsvoorwaarden"),
                 QStringLiteral("Grid_LeveringsvoorwaardenDBTableView1"),
                 {QStringLiteral("Nummer"), QStringLiteral("Omschrijving")});
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("Omschrijving"));
  Velden()->Koppelen(memBeschrijving, QStringLiteral("Beschrijving"));
  setTabOrder(GridView(), edtOmschrijving);
  setTabOrder(edtOmschrijving, memBeschrijving);
}

// --- Betaaltermijnen ----------------------------------------------------------------------

TBetalingstermijnenDialoog::TBetalingstermijnenDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("BetalingstermijnenDialoog"), QStringLiteral("Betaaltermijnen"), owner) {
  edtOmschrijving = TekstEditor("edtOmschrijving", QStringLiteral("Omschrijving:"));
  edtTermijn = new TIntegerEdit(this);
  edtTermijn->setObjectName(QStringLiteral("edtTermijn"));
  Editors()->addRow(QStringLiteral("Termijn in dagen:"), edtTermijn);
  edtBoekhoudcode = TekstEditor("edtBoekhoudcode", QStringLiteral("Boekhoudcode:"));
  chkStandaard = new QCheckBox(QStringLiteral("Standaardtermijn"), this);
  chkStandaard->setObjectName(QStringLiteral("chkStandaard"));
  Editors()->addRow(chkStandaard);
  FocusBijTonen(edtOmschrijving);
  TDataMod_Ord* dm = DataMod_Ord;
  TabelInstellen(dm ? dm->Betalingstermijnen_Table : nullptr, QString(), QStringLiteral("Grid_Betalingstermijnen"),
                 QStringLiteral("Grid_BetalingstermijnenDBTableView1"),
                 {QStringLiteral("Omschrijving"), QStringLiteral("TermijnInDagen"), QStringLiteral("Boekhoudcode")});
  // The grid shows a shorter caption for the days column, while the field keeps its own name for
  // the coupling below.
  if (TcxGridDBTableView* view = GridView())
    view->SetColumnCaption(QStringLiteral("TermijnInDagen"), QStringLiteral("Termijn"));
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("Omschrijving"));
  Velden()->Koppelen(edtTermijn, QStringLiteral("TermijnInDagen"));
  Velden()->Koppelen(edtBoekhoudcode, QStringLiteral("Boekhoudcode"));
  // Only the user's click decides; the window's own setting of the box does
  // not count as one.
  connect(chkStandaard, &QCheckBox::clicked, this, [this] { StandaardtermijnGeklikt(); });
  setTabOrder(GridView(), edtOmschrijving);
  setTabOrder(edtOmschrijving, edtTermijn);
  setTabOrder(edtTermijn, edtBoekhoudcode);
  setTabOrder(edtBoekhoudcode, chkStandaard);
  // The box exists by now, and the starting values -2 and -1 match no row or state, so this first
  // call is not skipped as already shown.
  Bijwerken();
}

void TBetalingstermijnenDialoog::Bijwerken() {
  if (!chkStandaard)
    return;  // still being built
  TMBTable* t = Tabel();
  if (!t || !t->Active()) {
    chkStandaard->setChecked(false);
    return;
  }
  // Set when the row (or the insert) changes, not when a field does: a box
  // the user cleared stays cleared until the row is left.
  const qint64 rij = t->State() == dsInsert || t->IsEmpty() ? -1 : t->FieldByName(QStringLiteral("Nummer")).AsInteger();
  // An insert and an empty table both give row -1, so the state is compared as well; without it,
  // starting an insert in an empty list would leave the box as it was.
  const int staat = t->State() == dsInsert ? 1 : 0;
  if (rij == getoondeRij_ && staat == getoondeStaat_)
    return;
  getoondeRij_ = rij;
  getoondeStaat_ = staat;
  // Row -1 is excluded first, so a new or absent row is not ticked even if the setting holds a
  // negative number.
  chkStandaard->setChecked(rij >= 0 && rij == GetCommon_StdPaymentTerm());
}

// The wish is read from the box before anything is stored, because storing can move the window to
// another row state and set the box again.
void TBetalingstermijnenDialoog::StandaardtermijnGeklikt() {
  TMBTable* t = Tabel();
  if (!t || !t->Active())
    return;
  const bool aangevinkt = chkStandaard->isChecked();
  // A new term gets its number by being stored.
  if (t->State() == dsInsert) {
    // Storing can be refused, for instance by VoorBewaren on negative days. Then there is no
    // number to put in the setting, and the tick is taken back.
    if (!Bewaren() || t->State() == dsInsert || t->IsEmpty()) {
      chkStandaard->setChecked(false);
      return;
    }
  }
  if (t->IsEmpty())
    return;
  const int nummer = t->FieldByName(QStringLiteral("Nummer")).AsInteger();
  if (aangevinkt && nummer != GetCommon_StdPaymentTerm())
    SetCommon_StdPaymentTerm(nummer);
  // Recording the row as shown keeps the next Bijwerken from overwriting the box the user just
  // clicked, also after an insert became a stored row.
  getoondeRij_ = nummer;
  getoondeStaat_ = 0;
  chkStandaard->setChecked(aangevinkt);
}

// An empty term and 0 days pass; -1 gives the warning, puts the cursor back in the days field and
// returns false.
bool TBetalingstermijnenDialoog::VoorBewaren() {
  const TField& dagen = Tabel()->FieldByName(QStringLiteral("TermijnInDagen"));
  if (!dagen.IsNull() && dagen.AsInteger() < 0) {
    ShowMessageDialog(windowTitle(), 32153, QString(), QString(), kMsgWaarschuwing, -1);
    edtTermijn->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

}  // namespace brevanto
