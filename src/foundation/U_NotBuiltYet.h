#pragma once
// A routine whose work belongs to a part of the program that is not built yet
// is still called from where the finished program calls it, so the callers
// stay as they will be. Its body is only this marker: it does nothing and
// returns nothing made up. The test "PendingRoutines" lists every marker in
// the source tree; the work that builds the routine removes its marker.
//
//   void DataveldenVertalen(TMBTable& table) { BR_NOT_BUILT_YET("DataveldenVertalen"); }

namespace brevanto {
// Counts the calls per routine (for diagnostics); never fails.
void NotBuiltYet(const char* routine) noexcept;
int NotBuiltYetCalls(const char* routine) noexcept;
}  // namespace brevanto

#define BR_NOT_BUILT_YET(routine) ::brevanto::NotBuiltYet(routine)
