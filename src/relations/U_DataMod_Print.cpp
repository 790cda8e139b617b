#include "relations/U_DataMod_Print.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void DataMod_PrintAlleBestandenSluiten() {
  BR_NOT_BUILT_YET("TDataMod_Print.AlleBestandenSluiten");
}

}  // namespace brevanto
