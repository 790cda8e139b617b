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

}  // namespace brevanto
