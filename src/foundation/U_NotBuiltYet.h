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
// Every call of any empty routine so far: a command that reached one and
// asked nothing tells the user that this part is not available yet.
int NotBuiltYetTotal() noexcept;
}  // namespace brevanto

#define BR_NOT_BUILT_YET(routine) ::brevanto::NotBuiltYet(routine)

#include <stdexcept>
#include <string>

namespace brevanto {
// What an empty routine raises when its caller would store its answer (a
// price, a stock change): the work it belongs to fails and is undone instead
// of recording a made-up result.
class ENotBuiltYet : public std::runtime_error {
 public:
  explicit ENotBuiltYet(const char* routine)
      : std::runtime_error(std::string(routine) + " is not built yet: this work cannot be done in this version") {}
};
}  // namespace brevanto

// The marker of such a routine: counted like BR_NOT_BUILT_YET, then raised.
#define BR_NOT_BUILT_YET_FAIL(routine)       \
  do {                                       \
    ::brevanto::NotBuiltYet(routine);        \
    throw ::brevanto::ENotBuiltYet(routine); \
  } while (false)
