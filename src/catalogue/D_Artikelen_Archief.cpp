// The article window's archive and delete commands, and the restore of an
// archived article by dropping it on a node of the archive tree.
#include "catalogue/D_Artikelen.h"

#include "catalogue/U_ArtikelenArchiverenVerwijderen.h"
#include "catalogue/U_GroepenTree.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_GridTableView.h"

#include <QTreeWidget>

namespace brevanto {

void TArtikelenDialoog::TreeView_ArchiefDragDrop(const QTreeWidgetItem* node) {
  if (node == nullptr)
    return;
  TDbValue groep, categorie, subcategorie;
  GroepNodeNaarSleutels(node, groep, categorie, subcategorie);
  if (groep.IsNull())
    return;
  const QList<int> artikelen = CreateListOfSelectedArticles();
  for (const int artikel : artikelen)
    ArtikelUitArchiefHalen(artikel, groep, categorie, subcategorie);
  if (DataMod_Ord != nullptr && DataMod_Ord->Artikels_Table != nullptr && DataMod_Ord->Artikels_Table->Active())
    DataMod_Ord->Artikels_Table->Refresh();
}

void TArtikelenDialoog::Action_Bestand_ArchiverenExecute() {
  TDataSet* ds = Artikelen();
  if (ds == nullptr || !ds->Active() || ds->IsEmpty())
    return;
  ArtikelenArchiveren(CreateListOfSelectedArticles(), windowTitle());
}

void TArtikelenDialoog::Action_Bestand_VerwijderenExecute() {
  TDataSet* ds = Artikelen();
  if (ds == nullptr || !ds->Active() || ds->IsEmpty())
    return;
  GridBijwerkenBegin();
  struct rEinde {
    TArtikelenDialoog& venster;
    ~rEinde() { venster.GridBijwerkenEinde(); }
  } einde{*this};
  ArtikelenVerwijderen(CreateListOfSelectedArticles());
}

void TArtikelenDialoog::TreeView_ArchiefDragDrop(QTreeWidgetItem* node, const QList<int>&) {
  // The dragged rows are the grid's selection, which the restore reads itself.
  TreeView_ArchiefDragDrop(static_cast<const QTreeWidgetItem*>(node));
}

}  // namespace brevanto
