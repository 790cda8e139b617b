/*
 * Gives the three name lists one shared dialog that edits the names of a table and moves its rows
 * up or down. The constructors at the end supply only the object name, caption, table and key
 * column. A move first saves the pending edit, then has the data module change the order, then
 * calls Bijwerken. Bijwerken decides which of the two move commands is available, by asking the
 * database whether a row comes before or after the current one.
 */
#include "catalogue/D_KelLijsten.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

namespace brevanto {

class Tkel_gangtypes_Dialoog* kel_gangtypes_Dialoog = nullptr;
class Tkel_onderdeellabels_Dialoog* kel_onderdeellabels_Dialoog = nullptr;
class Tkel_alternativelabels_Dialoog* kel_alternativelabels_Dialoog = nullptr;

TKelNamenlijstDialoog::TKelNamenlijstDialoog(const QString& objectName, const QString& caption, TMBTable* tabel,
                                             const QString& sleutel, QWidget* owner)
    : TReferentielijstDialoog(objectName, caption, owner), sleutel_(sleutel) {
  edtNaam = TekstEditor("edtNaam", QStringLiteral("Naam:"));
  // The key follows "volgorde" in the sort order, so rows that share a place still have a fixed
  // sequence. Bijwerken compares the same pair, and the two must stay alike.
  TabelInstellen(tabel, QStringLiteral("volgorde;") + sleutel, QStringLiteral("Grid_Namen"),
                 QStringLiteral("Grid_NamenDBTableView1"), {QStringLiteral("naam")});
  // Only the names, without a header: their place is the order shown.
  if (GridView())
    GridView()->horizontalHeader()->hide();
  Velden()->Koppelen(edtNaam, QStringLiteral("naam"));
  actOmhoog = CommandoToevoegen("actOmhoog", QStringLiteral("Omhoog"), btnOmhoog);
  actOmlaag = CommandoToevoegen("actOmlaag", QStringLiteral("Omlaag"), btnOmlaag);
  connect(actOmhoog, &QAction::triggered, this, [this] { Omhoog(); });
  connect(actOmlaag, &QAction::triggered, this, [this] { Omlaag(); });
  setTabOrder(GridView(), edtNaam);
  // Earlier calls during construction return at once because btnOmhoog is still null, so this one
  // gives the buttons their first real state.
  Bijwerken();
}

bool TKelNamenlijstDialoog::NieuweRij() {
  TMBTable* t = Tabel();
  t->Append();
  try {
    // Posting straight away means a failure shows up here. The row is cancelled only if it is
    // still being inserted, and the false result tells the caller that no row was added.
    t->Post();
  } catch (const std::exception& e) {
    if (t->State() == dsInsert)
      t->Cancel();
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

void TKelNamenlijstDialoog::Omhoog() {
  Verplaatsen(-1);
}

void TKelNamenlijstDialoog::Omlaag() {
  Verplaatsen(1);
}

void TKelNamenlijstDialoog::Verplaatsen(int richting) {
  TMBTable* t = Tabel();
  // Bewaren comes after the checks on the table and must succeed, since the exchange works on
  // stored rows. A refused save leaves the order as it was.
  if (!t || !t->Active() || t->IsEmpty() || !Bewaren() || !DataMod_Ord)
    return;
  if (richting < 0)
    DataMod_Ord->RecordVolgorde_Omhoog(*t, sleutel_, QString(), QString(), false, QStringLiteral("Volgorde"),
                                       QString());
  else
    DataMod_Ord->RecordVolgorde_Omlaag(*t, sleutel_, QString(), QString(), false, QStringLiteral("Volgorde"),
                                       QString());
  Bijwerken();
}

void TKelNamenlijstDialoog::Bijwerken() {
  if (!btnOmhoog)
    return;  // still being built
  TMBTable* t = Tabel();
  // With an edit pending this is false, so both commands are off until the row is saved or
  // cancelled.
  const bool rijen = t && t->Active() && !t->IsEmpty() && !Bewerkt();
  bool eerste = true;
  bool laatste = true;
  if (rijen) {
    // The first and last by the order the list shows, asked of the engine
    // on the table's key (volgorde, number).
    const TDbValue volgorde = t->FieldByName(QStringLiteral("volgorde")).Value();
    const TDbValue nummer = t->FieldByName(sleutel_).Value();
    TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
    const QString tabel = db.Quote(t->TableName());
    const QString nr = db.Quote(sleutel_);
    // No row before this one means it is the first. With (volgorde, number) rows (1,4), (2,7) and
    // (2,9), the row (2,7) finds (1,4) before it and (2,9) after it, so it can move both ways. The
    // names go through Quote because only values can be bound to the question marks.
    eerste =
        db.Execute(
              QStringLiteral("SELECT 1 FROM %1 WHERE volgorde < ? OR (volgorde = ? AND %2 < ?) LIMIT 1").arg(tabel, nr),
              {volgorde, volgorde, nummer})
            .IsEmpty();
    laatste =
        db.Execute(
              QStringLiteral("SELECT 1 FROM %1 WHERE volgorde > ? OR (volgorde = ? AND %2 > ?) LIMIT 1").arg(tabel, nr),
              {volgorde, volgorde, nummer})
            .IsEmpty();
  }
  actOmhoog->setEnabled(rijen && !eerste);
  actOmlaag->setEnabled(rijen && !laatste);
  btnOmhoog->setEnabled(actOmhoog->isEnabled());
  btnOmlaag->setEnabled(actOmlaag->isEnabled());
}

// Without a data module the table is null, which the base class has to accept; the two
// constructors below do the same.
Tkel_gangtypes_Dialoog::Tkel_gangtypes_Dialoog(QWidget* owner)
    : TKelNamenlijstDialoog(QStringLiteral("kel_gangtypes_Dialoog"), QStringLiteral("Gangtypes"),
                            DataMod_Ord ? DataMod_Ord->kel_gangtypes_Table : nullptr, QStringLiteral("gangtypenr"),
                            owner) {}

Tkel_onderdeellabels_Dialoog::Tkel_onderdeellabels_Dialoog(QWidget* owner)
    : TKelNamenlijstDialoog(QStringLiteral("kel_onderdeellabels_Dialoog"), QStringLiteral("Onderdeellabels"),
                            DataMod_Ord ? DataMod_Ord->kel_onderdeellabels_Table : nullptr,
                            QStringLiteral("onderdeellabelnr"), owner) {}

Tkel_alternativelabels_Dialoog::Tkel_alternativelabels_Dialoog(QWidget* owner)
    : TKelNamenlijstDialoog(QStringLiteral("kel_alternativelabels_Dialoog"), QStringLiteral("Alternatieve labels"),
                            DataMod_Ord ? DataMod_Ord->kel_alternativelabels_Table : nullptr,
                            QStringLiteral("alternativelabelnr"), owner) {}

}  // namespace brevanto
