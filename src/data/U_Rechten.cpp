#include "data/U_Rechten.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void GetUserrights() {
  BR_NOT_BUILT_YET("GetUserrights");
}

}  // namespace brevanto
