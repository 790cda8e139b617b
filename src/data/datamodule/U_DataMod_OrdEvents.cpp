// The record-event handlers of the data module that carry the data rules of
// the record defaults, delete guards, calculated fields, post checks and the
// rest. Each is bound by name through the module's map; the ones whose rules
// are not built yet are empty routines with their marker.
#include "data/datamodule/U_DataMod_Ord.h"

#include "data/administrations/U_Werknemers.h"
#include "data/settings/U_Instellingen.h"
#include "platform/ui/U_SchedulerStorage.h"
#include "shell/mainwindow/U_Hoofdscherm.h"

namespace brevanto {

void TDataMod_Ord::Settings_TableBeforePost(TDataSet& dataSet) {
  // The store's own stamp: who changed a setting, and when.
  ::brevanto::Settings_TableBeforePost(dataSet);
}

void TDataMod_Ord::Werknemers_TableBeforePost(TDataSet& dataSet) {
  if (!WerknemerPostToegestaan(dataSet))
    Abort();
}

void TDataMod_Ord::SchedulerDBStorageRemindersAlertReminder(TSchedulerReminder& reminder) {
  // Each workstation shows the reminders of the employee whose agenda it shows.
  reminder.handled = !HerinneringTonen(reminder.resources, Hoofdscherm ? Hoofdscherm->AgendaUserID : -1);
}

}  // namespace brevanto
