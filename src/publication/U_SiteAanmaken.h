#pragma once
// The publication starter.

#include "foundation/U_Constanten.h"

namespace brevanto {

// Runs a publication of that type in the publication window (shown modally).
void SiteAanmakenUitvoeren(tPublicatieTypes type, tPublicatieOfVoorbeeld publicatieOfVoorbeeld);

}  // namespace brevanto
