#pragma once
// Notifications of background work: alert windows and entries of the
// program's alert list.

#include <QString>

namespace brevanto {

enum tWindowsNotificationKind : std::uint8_t { wnkInformation, wnkWarning, wnkError };

// Shows a notification: kind, title, long display (1) or short (0), repeat
// restriction (-1 none), an addition to the title and a text, and the body.
void BRWindowsNotification(tWindowsNotificationKind kind, const QString& title, int longDisplay, int repeatRestriction,
                           const QString& addition, const QString& text, const QString& body);

}  // namespace brevanto
