/*
 * Shows the groups, categories and subcategories as a tree and hands the picked node back through
 * three globals. showEvent() fills the tree from the data module's tables at each showing.
 * Button_AccepterenClick() copies the current node into the globals before it closes with kMrOk,
 * while the cancel routes close with kMrCancel and leave them as they were. The globals outlive
 * the dialog, so an old choice remains until someone overwrites it.
 */
#include "catalogue/D_ArtikelgroepSelecteren.h"

#include "catalogue/U_GroepenTree.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brevanto {

int GekozenNiveau = -1;
int GekozenNummer = -1;
QString GekozenNaam;
TArtikelgroepSelecterenDialoog* ArtikelgroepSelecterenDialoog = nullptr;

TArtikelgroepSelecterenDialoog::TArtikelgroepSelecterenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ArtikelgroepSelecterenDialoog"));
  setWindowTitle(QStringLiteral("Artikelgroep selecteren"));
  setMinimumSize(320, 400);
  TreeView_Groepen = new QTreeWidget(this);
  TreeView_Groepen->setObjectName(QStringLiteral("TreeView_Groepen"));
  TreeView_Groepen->setHeaderHidden(true);
  TreeView_Groepen->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView_Groepen->setSelectionMode(QAbstractItemView::SingleSelection);
  // Hot tracking: the node under the mouse lights up.
  TreeView_Groepen->setMouseTracking(true);
  TreeView_Groepen->setAttribute(Qt::WA_Hover);
  Button_Accepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  Button_Accepteren->setDefault(true);
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TreeView_Groepen, 1);
  layout->addLayout(KnoppenRij({Button_Annuleren, Button_Accepteren}));

  connect(Button_Accepteren, &QPushButton::clicked, this, &TArtikelgroepSelecterenDialoog::Button_AccepterenClick);
  connect(Button_Annuleren, &QPushButton::clicked, this, [this] { done(kMrCancel); });
  // Auto expand: the node that becomes current opens.
  connect(TreeView_Groepen, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem* node) {
    // The current node is null when the tree is emptied, for example for a refill.
    if (node)
      node->setExpanded(true);
  });
}

void TArtikelgroepSelecterenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Without a data module the tree keeps what it has, and the dialog still opens.
  if (TDataMod_Ord* dm = DataMod_Ord)
    GroepenTreeVullen(TreeView_Groepen, dm->ArtikelgroepenNG_Table, dm->CategorieenNG_Table, dm->SubcategorieenNG_Table,
                      false, false, dm->Artikels_Table, false, false, false, QString());
  TreeView_Groepen->setFocus();
}

void TArtikelgroepSelecterenDialoog::Button_AccepterenClick() {
  // Without a node the caller's preset values stay.
  if (const QTreeWidgetItem* node = TreeView_Groepen->currentItem()) {
    // Level and number belong together: the levels have their own tables, so the same number can
    // occur as a group and as a category.
    GekozenNiveau = GroepNodeNiveau(node);
    GekozenNummer = GroepNodeNummer(node);
    GekozenNaam = node->text(0);
  }
  done(kMrOk);
}

// Escape and the window's close button arrive here and give the same result as the cancel button.
void TArtikelgroepSelecterenDialoog::reject() {
  done(kMrCancel);
}

}  // namespace brevanto
