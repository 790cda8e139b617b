#pragma once
// The administration-selection window.

#include <QString>

namespace brevanto {

// Opens the administration of the folder as the selection window's open
// does for an existing folder: no creation, no reconnect, no database check,
// no automatic login.
void AdminSelectieOpenen(const QString& map);

}  // namespace brevanto
