/*
 * Hands the automatic check's entry point to the not-built-yet marker by name.
 */
#include "data/D_DBCheck.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void DBCheckAutomatischStarten() {
  BR_NOT_BUILT_YET("DBCheckAutomatischStarten");
}

}  // namespace brevanto
