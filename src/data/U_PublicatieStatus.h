#pragma once
// Marks the records of a kind as changed for the next publication of the
// shop.

#include "foundation/U_Constanten.h"

namespace brevanto {

void SetPublicatieStatus(tSetPublicatieStatusType soort);

}  // namespace brevanto
