#pragma once
// The steps of the discount on the order total, read exactly as amounts: the
// stored "." notation first, then the user's own format (older workstations
// wrote that); 0 for a text that is no amount. The setters write "."
// notation under the step's key (level 1 without a number, 2 to 8 with it).

#include "foundation/U_Currency.h"

namespace brevanto {

Currency GetDiscount_OnTotalAmount_FromBedrag(int niveau = 1);
void SetDiscount_OnTotalAmount_FromBedrag(Currency waarde, int niveau = 1);
Currency GetDiscount_OnTotalAmount_DiscountBedrag(int niveau = 1);
void SetDiscount_OnTotalAmount_DiscountBedrag(Currency waarde, int niveau = 1);

}  // namespace brevanto
