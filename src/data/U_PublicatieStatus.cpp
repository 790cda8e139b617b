/*
 * Ignores its argument and only invokes the macro with its own name.
 */
#include "data/U_PublicatieStatus.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void SetPublicatieStatus(tSetPublicatieStatusType soort) {
  Q_UNUSED(soort);
  BR_NOT_BUILT_YET("SetPublicatieStatus");
}

}  // namespace brevanto
