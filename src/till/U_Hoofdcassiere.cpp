// The head-cashier check is made with the till.
#include "till/U_Hoofdcassiere.h"

#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

bool HoofdcassiereControle(tHoofdcassiereControle, bool forceren) {
  // Only a forced check, or an employee limited to the till, needs consent.
  if (!forceren && !brModulesEnRechten().ur_OnlyPOS())
    return true;
  // Without a head cashier (the list hides deleted ones) nobody can consent,
  // and nobody is asked.
  if (DataMod_Ord && DataMod_Ord->KassaHoofdcassieres_Table) {
    TMBTable& hoofdcassieres = *DataMod_Ord->KassaHoofdcassieres_Table;
    if (!hoofdcassieres.Active())
      hoofdcassieres.Open();
    if (hoofdcassieres.IsEmpty())
      return true;
  }
  // Asking and checking the code comes with the till's head cashiers; until
  // then the change is refused with the reason, never passed silently.
  BR_NOT_BUILT_YET_FAIL("HoofdcassiereControle.CodeVragen");
}

}  // namespace brevanto
