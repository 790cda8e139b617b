#pragma once
// Exact scaling of an amount by a ratio of amounts.

#include "platform/base/U_Currency.h"

namespace brevanto {

// a x b / c on a 128-bit intermediate, rounded once by the program's rule: a
// discount (price x (100 - pct) / 100) or a VAT step (price x 100 / (rate +
// 100)) without the error of rounding the product or the quotient first.
// Division by zero throws std::domain_error; a result out of range
// ECurrencyOverflow.
Currency MulDiv(Currency a, Currency b, Currency c);
// The same rounded once to that many decimals (0 to 4) by the same rule:
// an amount that is stored with two decimals is never rounded to four
// first.
Currency MulDiv(Currency a, Currency b, Currency c, int decimals);

// A sale line's amount: (100 - discount percentage) x (unit price + option
// total) x quantity / 100, on one exact intermediate, rounded once to two
// decimals (0.0833 x 1.5 gives 0.12; rounding to four decimals first would
// give 0.13). Out of range: ECurrencyOverflow.
Currency VerkoopregelBedrag(Currency prijs, Currency opties, Currency aantal, Currency kortingsPercentage);

}  // namespace brevanto
