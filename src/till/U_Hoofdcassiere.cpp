// The head-cashier check is made with the till.
#include "till/U_Hoofdcassiere.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

bool HoofdcassiereControle(tHoofdcassiereControle, bool) {
  BR_NOT_BUILT_YET("HoofdcassiereControle");
  return false;
}

}  // namespace brevanto
