/*
 * Reads an article's option lines from the database and lets the user pick one in a tree. The
 * constructor settles which article is meant, loads its lines once and builds the tree from that
 * list; the leaves carry positions in it. Accepting copies the chosen line's list number and line
 * number into two globals, which the caller reads after the dialog has closed. The constructor
 * resets both, so they hold the outcome of the latest dialog.
 */
#include "catalogue/options/D_ArtikeloptieSelecteren.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "catalogue/options/U_Opties.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_KnoppenRij.h"

namespace brevanto {

int GekozenOptienr = -1;
int GekozenOptieregelnr = -1;
TArtikeloptieSelecteren_Dialoog* ArtikeloptieSelecteren_Dialoog = nullptr;

QList<rArtikeloptie> ArtikelOptiesLezen(int artikel) {
  QList<rArtikeloptie> uit;
  const TDbResult namen = OpzoekVerbinding().Execute(
      QStringLiteral("SELECT Optie1, Optie2, Optie3, Optie4, Optie5, Optie6, Optie7, Optie8, Optie9, Optie10 FROM "
                     "Artikels WHERE Nummer = ?"),
      {artikel});
  for (int n = 1; n <= kOptielijsten; ++n) {
    // An article without a row leaves the name empty; its lines are still read, and the dialog
    // then shows the list number in brackets, such as (3).
    const QString lijst = namen.IsEmpty() ? QString() : namen.rows[0][n - 1].ToText();
    const TDbResult r = OpzoekVerbinding().Execute(
        QStringLiteral("SELECT Nummer, Optie FROM %1 WHERE Artikelnr = ? ORDER BY Volgorde, Optie, Nummer")
            .arg(OptieregelTabel(n)),
        {artikel});
    for (const TDbRow& rij : r.rows)
      uit.append({n, static_cast<int>(rij[0].ToInt64()), lijst.left(50), rij[1].ToText().left(50)});
  }
  return uit;
}

TArtikeloptieSelecteren_Dialoog::TArtikeloptieSelecteren_Dialoog(QWidget* owner, int artikel) : QDialog(owner) {
  setObjectName(QStringLiteral("ArtikeloptieSelecteren_Dialoog"));
  setWindowTitle(QStringLiteral("Artikeloptie selecteren"));
  TBusyCursor busy;
  GekozenOptienr = GekozenOptieregelnr = -1;
  // A negative number falls back to the article under the data module's cursor. If there is none
  // it stays negative, nothing is read and the tree comes up empty.
  if (artikel < 0 && DataMod_Ord && DataMod_Ord->Artikels_Table->Active() && !DataMod_Ord->Artikels_Table->IsEmpty())
    artikel = DataMod_Ord->Artikels_Table->FieldByName(QStringLiteral("Nummer")).AsInteger();
  if (artikel >= 0)
    opties_ = ArtikelOptiesLezen(artikel);

  Grid_Opties = new QTreeWidget(this);
  Grid_Opties->setObjectName(QStringLiteral("Grid_Opties"));
  Grid_Opties->setHeaderLabels({QStringLiteral("Optie")});
  Grid_Opties->setMinimumSize(300, 260);
  Grid_Opties->setRootIsDecorated(true);
  // Grouped by list, every group open.
  QTreeWidgetItem* groep = nullptr;
  int groepLijst = 0;
  for (int i = 0; i < opties_.size(); ++i) {
    const rArtikeloptie& o = opties_.at(i);
    // The lines arrive list by list, so a change of list number is enough to start a new group. A
    // list without lines gets no group.
    if (!groep || groepLijst != o.optienr) {
      groep = new QTreeWidgetItem(Grid_Opties,
                                  {o.optielijst.isEmpty() ? QStringLiteral("(%1)").arg(o.optienr) : o.optielijst});
      // Enabled but not selectable: a heading can be unfolded, not selected as if it were a line.
      groep->setFlags(Qt::ItemIsEnabled);
      groepLijst = o.optienr;
    }
    auto* item = new QTreeWidgetItem(groep, {o.optie});
    // The position in opties_ is the link back to the record, so that list must stay unchanged
    // while the tree exists.
    item->setData(0, Qt::UserRole, i);
  }
  Grid_Opties->expandAll();

  Button_Accepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  for (QPushButton* b : {Button_Accepteren, Button_Annuleren}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Grid_Opties, 1);
  layout->addLayout(KnoppenRij({Button_Annuleren, Button_Accepteren}));
  connect(Button_Accepteren, &QPushButton::clicked, this, &TArtikeloptieSelecteren_Dialoog::Button_AccepterenClick);
  connect(Button_Annuleren, &QPushButton::clicked, this, &TArtikeloptieSelecteren_Dialoog::reject);
  connect(Grid_Opties, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    if (item && item->parent())
      Button_AccepterenClick();
  });
}

void TArtikeloptieSelecteren_Dialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Grid_Opties->setFocus();
  if (!Grid_Opties->currentItem() && Grid_Opties->topLevelItemCount() > 0 &&
      Grid_Opties->topLevelItem(0)->childCount() > 0)
    Grid_Opties->setCurrentItem(Grid_Opties->topLevelItem(0)->child(0));
}

void TArtikeloptieSelecteren_Dialoog::Button_AccepterenClick() {
  const QTreeWidgetItem* item = Grid_Opties->currentItem();
  // Only a line has a parent. With a heading or nothing current the dialog still closes with kMrOk
  // while both globals stay -1, so callers must test them as well as the result.
  if (item && item->parent()) {
    const rArtikeloptie& o = opties_.at(item->data(0, Qt::UserRole).toInt());
    GekozenOptienr = o.optienr;
    GekozenOptieregelnr = o.optieregelnr;
  }
  done(kMrOk);
}

void TArtikeloptieSelecteren_Dialoog::reject() {
  done(kMrCancel);
}

}  // namespace brevanto
