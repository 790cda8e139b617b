#pragma once
// Links and codes the shop shares with the rest of the program.

#include <QString>

namespace brevanto {

// The shop's languages as two-letter codes, in the order every screen lists them.
inline constexpr int kShopTaalAantal = 11;
extern const char* const kShopTaalCodes[kShopTaalAantal];  // NL, EN, DE, FR, ES, IT, HR, PT, ET, PL, RU

// The two-letter code of a program language code: a code of two characters
// comes back unchanged; N, E, D and F give NL, EN, DE and FR; any other code
// gives "NL".
QString TaalcodeNaarISO(const QString& taalcode);

}  // namespace brevanto
