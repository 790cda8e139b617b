// The article window's archive and delete commands.
#include "catalogue/D_Artikelen.h"

#include "foundation/U_NotBuiltYet.h"

#include <QString>

namespace brevanto {

void TArtikelenDialoog::Action_Bestand_ArchiverenExecute() {
  BR_NOT_BUILT_YET("TArtikelenDialoog.Action_Bestand_Archiveren");
}

void TArtikelenDialoog::Action_Bestand_VerwijderenExecute() {
  BR_NOT_BUILT_YET("TArtikelenDialoog.Action_Bestand_Verwijderen");
}

void TArtikelenDialoog::TreeView_ArchiefDragDrop(QTreeWidgetItem*, const QList<int>&) {
  BR_NOT_BUILT_YET("TArtikelenDialoog.TreeView_ArchiefDragDrop");
}

}  // namespace brevanto
