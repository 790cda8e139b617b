/*
 * Turns the two global module pointers into references, throwing an EDatabaseError while a pointer
 * is null so that callers need no check of their own, and reads a NULL quantity as zero.
 */
#include "sales/stock/U_VoorraadModules.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/db/U_DbError.h"
#include "sales/stock/U_DataMod_Mut.h"

namespace brevanto {

TDataMod_Ord& VoorraadDataMod() {
  if (!DataMod_Ord)
    throw EDatabaseError(dbeCannotConnect, QStringLiteral("No administration is open"));
  return *DataMod_Ord;
}

TDataMod_Mut& VoorraadMutaties() {
  if (!DataMod_Mut)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("The stock module is not there"));
  return *DataMod_Mut;
}

Currency VoorraadAantal(const TDbValue& v) {
  return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
}

}  // namespace brevanto
