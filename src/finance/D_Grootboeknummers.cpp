/*
 * Sets up the ledger account window on top of the shared reference-list dialog. The constructor
 * makes the two editors, hands the table, the grid names and the fields to the base class and ties
 * each editor to its field. The overrides then pick the editor a new row starts in and turn blank
 * text into null before a row is stored.
 */
#include "finance/D_Grootboeknummers.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"

#include <QFormLayout>
#include <QLineEdit>

namespace brevanto {

TGrootboeknummersDialoog::TGrootboeknummersDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("GrootboeknummersDialoog"), QStringLiteral("Grootboeknummers"), owner) {
  edtNummer = TekstEditor("edtNummer", QStringLiteral("Nummer:"));
  edtOmschrijving = TekstEditor("edtOmschrijving", QStringLiteral("Omschrijving:"));
  TDataMod_Ord* dm = DataMod_Ord;
  TabelInstellen(dm ? dm->Grootboeknummers_Table : nullptr, QStringLiteral("Nummer"),
                 QStringLiteral("Grid_Grootboeknummers"), QStringLiteral("Grid_GrootboeknummersDBTableView1"),
                 {QStringLiteral("Nummer"), QStringLiteral("Omschrijving")});
  Velden()->Koppelen(edtNummer, QStringLiteral("Nummer"));
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("Omschrijving"));
  setTabOrder(GridView(), edtNummer);
  setTabOrder(edtNummer, edtOmschrijving);
}

QWidget* TGrootboeknummersDialoog::EersteEditor() const {
  // isVisible is false until the window itself is on show; until then the base class chooses.
  if (edtOmschrijving->isEnabled() && edtOmschrijving->isVisible())
    return edtOmschrijving;
  return TReferentielijstDialoog::EersteEditor();
}

bool TGrootboeknummersDialoog::VoorBewaren() {
  TMBTable* t = Tabel();
  // Text of spaces alone is not null, so it is cleared here; a field that is already null is left
  // untouched.
  for (const QString& veld : {QStringLiteral("Nummer"), QStringLiteral("Omschrijving")})
    if (TField* f = t->FindField(veld); f && !f->IsNull() && f->AsString().trimmed().isEmpty())
      f->Clear();
  return true;
}

}  // namespace brevanto
