#pragma once
// The database check and repair of an administration.

namespace brevanto {

// The check in its automatic mode, run after an upgrade before any table opens.
void DBCheckAutomatischStarten();

}  // namespace brevanto
