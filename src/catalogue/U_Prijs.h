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
// The amount rounded to a multiple of 0.05 / 0.10 by the program's rule
// (12.37 -> 12.35 / 12.40).
Currency AfrondenOpVijfCent(Currency amount);
Currency AfrondenOpTienCent(Currency amount);
// A till total rounded as the administration pays cash ("POS_RoundingTotal":
// 1 to five cents, 2 to ten cents, anything else unchanged).
Currency KassaTotaalAfronden(Currency amount);

// The amount written with "#0." and that many zeros ("#0" for none or fewer):
// no thousands grouping, "." decimals with pointNotation (files and the shop),
// else the user's regional decimal separator (screens).
QString BedragFormatteren(int decimals, bool pointNotation, double amount);
QString BedragFormatteren(int decimals, bool pointNotation, Currency amount);
// The same with two decimals.
QString BedragFormatteren2(bool pointNotation, Currency amount);

// The amount rounded to that many decimals, with thousands grouping, in the
// user's regional format (screens); BedragNaarTekst2 with two decimals.
QString BedragNaarTekst(int decimals, Currency amount);
QString BedragNaarTekst2(Currency amount);
// The same with the separators of a language: "E" and "EN" write "." for
// decimals and "," for thousands, every other language "," and ".".
QString BedragNaarTekstInTaal(int decimals, const QString& taalcode, Currency amount);
// The line amount of a quantity of an article for a customer, with the
// discount percentage and the extra levy for that quantity.
Currency KlantPrijsVanArtikel(int artikelnummer, int klantnummer, double aantal, double& kortingspercentage,
                              double& heffing);

// Two decimals in the administration's base language.
QString BedragNaarTekstInBasistaal(Currency amount);

}  // namespace brevanto
