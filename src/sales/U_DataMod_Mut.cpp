#include "sales/U_DataMod_Mut.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void DataMod_MutBestandenSluiten() {
  BR_NOT_BUILT_YET("TDataMod_Mut.BestandenSluiten");
}

}  // namespace brevanto
