#include "catalogue/U_GroepenTree.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void GroepenTreeVullen() {
  BR_NOT_BUILT_YET("GroepenTreeVullen");
}

void GroepNodeFocussen(int) {
  BR_NOT_BUILT_YET("GroepNodeFocussen");
}

}  // namespace brevanto
