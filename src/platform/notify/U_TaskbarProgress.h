#pragma once
// Progress on the program's taskbar or dock entry, where the desktop offers
// it (the launcher-entry signal that docks and taskbars of KDE, Ubuntu and
// others listen to); otherwise nothing happens.

namespace brevanto {

enum class tTaskbarProgress { tpInactive, tpNormal, tpIndeterminate };

// Sets the state; in the normal state the position counts of 100.
void TaskbarProgressZetten(tTaskbarProgress state, int position = 0);

// The state last set (for tests and diagnostics).
tTaskbarProgress TaskbarProgressStand();

}  // namespace brevanto
