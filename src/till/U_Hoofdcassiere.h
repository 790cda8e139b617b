#pragma once
// The head-cashier check of the till for changes an employee limited to the
// till may only make with a head cashier's code.

namespace brevanto {

// The kinds of change the check is asked for.
enum tHoofdcassiereControle : int { hccPrijs = 0, hccAantal = 1, hccPinAccepteren = 2 };

// True when the change may be made.
bool HoofdcassiereControle(tHoofdcassiereControle soort, bool forceren);

}  // namespace brevanto
