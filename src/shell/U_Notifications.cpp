/*
 * Accepts a notification's details without using them and invokes BR_NOT_BUILT_YET; the casts to
 * void keep the compiler from warning about unused parameters.
 */
#include "shell/U_Notifications.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void BRWindowsNotification(tWindowsNotificationKind kind, const QString& title, int longDisplay, int repeatRestriction,
                           const QString& addition, const QString& text, const QString& body) {
  (void)kind;
  (void)title;
  (void)longDisplay;
  (void)repeatRestriction;
  (void)addition;
  (void)text;
  (void)body;
  BR_NOT_BUILT_YET("BRWindowsNotification");
}

}  // namespace brevanto
