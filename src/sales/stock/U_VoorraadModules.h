#pragma once
// What the stock windows work on: the data modules of the open
// administration, and stock quantities as the database gives them.

#include "foundation/U_Currency.h"
#include "platform/db/U_DbValue.h"

namespace brevanto {

class TDataMod_Ord;
class TDataMod_Mut;

// The central data module and the stock module; a clear error (nothing is
// booked) when no administration is open.
TDataMod_Ord& VoorraadDataMod();
TDataMod_Mut& VoorraadMutaties();

// A stock quantity read from the database; NULL counts as 0.
Currency VoorraadAantal(const TDbValue& v);

}  // namespace brevanto
