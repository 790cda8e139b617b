#pragma once
// Prices and amounts of the catalogue: rounding an amount and writing it as
// text. (The customer price and the VAT conversions join this unit later.)

#include <QString>

#include "foundation/U_Currency.h"

namespace brevanto {

// The amount rounded to that many decimals: times 10^decimals, rounded to an
// integer by the program's rule (a half goes up: 2.345 -> 2.35,
// -0.125 -> -0.12), divided by the power again. A double is taken as the
// amount it stands for (ten-thousandths), so both forms agree; out of range
// throws ECurrencyOverflow.
double AfrondenOp(int decimals, double amount);
// The same on an amount, exactly.
Currency AfrondenOp(int decimals, Currency amount);

// The amount written with "#0." and that many zeros ("#0" for none or fewer):
// no thousands grouping, "." decimals with pointNotation (files and the shop),
// else the user's regional decimal separator (screens).
QString BedragFormatteren(int decimals, bool pointNotation, double amount);
QString BedragFormatteren(int decimals, bool pointNotation, Currency amount);

}  // namespace brevanto
