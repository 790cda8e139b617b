#include "schema/U_OldTableConversion.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void ConvertParadoxTables(TUpgradeRun& run) {
  (void)run;
  BR_NOT_BUILT_YET("ConvertParadoxTables");
}

}  // namespace brevanto
