#pragma once
// Notifications of work that ran without the user watching: an alert on the
// desktop, a line in the notification log and an entry of the alert list
// that the command "Meldingen" shows.

#include "foundation/U_Constanten.h"

#include <QString>

namespace brevanto {

class TMemTable;

// Raises a notification and returns at once. Title and body are the messages
// of those numbers with the two fill-ins; a title number below 1 gives an
// empty title, a body number below 1 the body fill-in 1, a CR and fill-in 2.
// cShowRestriction: 0 at most once ever per title number, n > 0 at most once
// per n days, negative always. cSlowHiding keeps the alert 240 s instead of
// 8 s. wnkOnlyLoggingInBackground is never restricted and never shown, only
// logged and listed.
void BRWindowsNotification(tWindowsNotificationKind cWindowsNotificationKind, int cTitleNummer, int cBodyNummer,
                           const QString& cBerichtAanvulling1, const QString& cBerichtAanvulling2, int cShowRestriction,
                           bool cSlowHiding);

// Shows the alert list in the messages window; nothing before the first
// notification.
void BRWindowsShowNotifications();

// The alert list (stamp, title, body; newest first); open once a
// notification was listed.
TMemTable& MemData_Alerts();

// The per-user key of the repeat restrictions.
inline constexpr const char* kNotificationRestrictionKey = "Notification-Restriction";

// Display times of the alert.
inline constexpr int kAlertDisplayMs = 8000;
inline constexpr int kAlertSlowDisplayMs = 240000;

}  // namespace brevanto
