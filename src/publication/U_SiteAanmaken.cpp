// The publication runs are made with the site generation.
#include "publication/U_SiteAanmaken.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void SiteAanmakenUitvoeren(tPublicatieTypes, tPublicatieOfVoorbeeld) {
  BR_NOT_BUILT_YET("SiteAanmakenUitvoeren");
}

}  // namespace brevanto
