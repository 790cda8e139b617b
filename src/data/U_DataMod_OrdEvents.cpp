// The record-event handlers of the data module that carry the data rules of
// the record defaults, delete guards, calculated fields, post checks and the
// rest. Each is bound by name through the module's map; the ones whose rules
// are not built yet are empty routines with their marker.
#include "data/U_DataMod_Ord.h"

#include "data/U_Instellingen.h"
#include "data/U_Werknemers.h"
#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void TDataMod_Ord::Settings_TableBeforePost(TDataSet& dataSet) {
  // The store's own stamp: who changed a setting, and when.
  ::brevanto::Settings_TableBeforePost(dataSet);
}

void TDataMod_Ord::Verkoopretouren_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Verkoopretouren_TableCalcFields");
}

void TDataMod_Ord::Werknemers_TableBeforePost(TDataSet& dataSet) {
  if (!WerknemerPostToegestaan(dataSet))
    Abort();
}

void TDataMod_Ord::SchedulerDBStorageRemindersAlertReminder() {
  BR_NOT_BUILT_YET("TDataMod_Ord.SchedulerDBStorageRemindersAlertReminder");
}

}  // namespace brevanto
