/*
 * Extends the shared reference-list window with two editors for the free-field definitions of
 * articles. The constructor gives the base class its table, binds the editors to two columns and
 * hooks NieuwBewaren to the New action. That method posts the freshly inserted row, while
 * Bijwerken narrows the Delete action to the row with the highest id.
 */
#include "catalogue/D_ArtFreeFieldsDefinition.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace brevanto {

class TArtFreeFieldsDefinitionDialoog* ArtFreeFieldsDefinitionDialoog = nullptr;

TArtFreeFieldsDefinitionDialoog::TArtFreeFieldsDefinitionDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("ArtFreeFieldsDefinitionDialoog"),
                              QStringLiteral("Vrije velden voor artikelen"), owner) {
  Edit_Omschrijving = new QLineEdit(this);
  Edit_Omschrijving->setObjectName(QStringLiteral("Edit_Omschrijving"));
  Edit_Omschrijving->setMaxLength(50);
  CheckBox_Omzetuitsplitsing = new QCheckBox(QStringLiteral("Beschikbaar in omzetuitsplitsing"), this);
  CheckBox_Omzetuitsplitsing->setObjectName(QStringLiteral("CheckBox_Omzetuitsplitsing"));
  Editors()->addRow(QStringLiteral("Omschrijving:"), Edit_Omschrijving);
  Editors()->addRow(QString(), CheckBox_Omzetuitsplitsing);

  TDataMod_Ord* dm = DataMod_Ord;
  TabelInstellen(dm ? dm->Artfreefieldsdef_Table : nullptr, QStringLiteral("id"), QStringLiteral("Grid_VrijeVelden"),
                 QStringLiteral("Grid_VrijeVeldenDBTableView1"), {QStringLiteral("id"), QStringLiteral("description")});
  if (GridView() != nullptr) {
    GridView()->SetColumnCaption(QStringLiteral("id"), QStringLiteral("Nummer"));
    GridView()->SetColumnCaption(QStringLiteral("description"), QStringLiteral("Omschrijving"));
  }
  if (Velden() != nullptr) {
    Velden()->Koppelen(Edit_Omschrijving, QStringLiteral("description"));
    Velden()->Koppelen(CheckBox_Omzetuitsplitsing, QStringLiteral("showinsalesreport"));
  }
  actNieuw->setObjectName(QStringLiteral("Action_Bestand_Nieuw"));
  actVerwijderen->setObjectName(QStringLiteral("Action_Bestand_Verwijderen"));
  actSluiten->setObjectName(QStringLiteral("Action_Bestand_Sluiten"));
  btnSluiten->setText(QStringLiteral("&Sluiten"));
  // After the list's own "&Nieuw": the new row is posted at once.
  connect(actNieuw, &QAction::triggered, this, &TArtFreeFieldsDefinitionDialoog::NieuwBewaren);
  // Needed here because a virtual call made during the base constructor cannot reach this class's
  // override.
  Bijwerken();
}

void TArtFreeFieldsDefinitionDialoog::NieuwBewaren() {
  TMBTable* t = Tabel();
  // Does nothing unless an insert is pending, so a New that produced no row is not followed by a
  // post.
  if (t == nullptr || t->State() != dsInsert)
    return;
  if (!Bewaren())
    return;
  Edit_Omschrijving->setFocus(Qt::OtherFocusReason);
  Edit_Omschrijving->selectAll();
}

void TArtFreeFieldsDefinitionDialoog::Bijwerken() {
  TMBTable* t = Tabel();
  // Outside browse state the current row may be unposted, and comparing it with the stored maximum
  // would say nothing.
  if (t == nullptr || !t->Active() || t->IsEmpty() || t->State() != dsBrowse)
    return;
  // With ids 1, 2 and 5 only row 5 passes. The maximum comes from the database, so the grid's sort
  // order has no influence.
  const TDbValue hoogste = OpzoekWaarde(QStringLiteral("SELECT MAX(id) FROM artfreefieldsdef"));
  const bool laatste = !hoogste.IsNull() && t->FieldByName(QStringLiteral("id")).AsInteger() == hoogste.ToInt64();
  // Only takes permission away: an action that was already disabled stays disabled, even on the
  // last row.
  actVerwijderen->setEnabled(actVerwijderen->isEnabled() && laatste);
  btnVerwijderen->setEnabled(actVerwijderen->isEnabled());
}

}  // namespace brevanto
