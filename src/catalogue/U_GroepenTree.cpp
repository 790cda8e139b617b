#include "catalogue/U_GroepenTree.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void GroepenTreeVullen() {
  BR_NOT_BUILT_YET("GroepenTreeVullen");
}

void GroepNodeFocussen(int) {
  BR_NOT_BUILT_YET("GroepNodeFocussen");
}

QTreeWidgetItem* GeselecteerdeGroepNode() {
  // Neither the articles window nor the main window has its tree yet.
  BR_NOT_BUILT_YET("GeselecteerdeGroepNode");
  return nullptr;
}

void GroepNodeNaarSleutels(const QTreeWidgetItem* node, TDbValue& groep, TDbValue& categorie, TDbValue& subcategorie) {
  groep = categorie = subcategorie = TDbValue();
  if (node)
    BR_NOT_BUILT_YET("GroepNodeNaarSleutels");
}

}  // namespace brevanto
