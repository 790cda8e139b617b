/*
 * Ignores both numbers and only invokes the macro with a method name.
 */
#include "data/U_VerkoophandelingVinden.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void Verkoophandeling_Vinden(int, int) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Verkoophandeling_Vinden");
}

}  // namespace brevanto
