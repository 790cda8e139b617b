#pragma once
// The head-cashier check of the till for changes an employee limited to the
// till may only make with a head cashier's code, and the stored form of the
// codes.
//
// A code is a secret: kassahoofdcassieres.code holds "#" and the first 19
// lower-case hex digits of HMAC-SHA-256 of the upper-cased code, under a key
// derived from the administration's key. It fits the column and stays its
// primary key, so a code is given once only (also after its head cashier was
// deleted) and "abc" and "ABC" are one code. Sale and invoice lines name the
// head cashier who consented by number, never by code.

#include <QString>

namespace brevanto {

// The kinds of change the check is asked for.
enum tHoofdcassiereControle : int { hccPrijs = 0, hccAantal = 1, hccPinAccepteren = 2 };

// True when the change may be made.
bool HoofdcassiereControle(tHoofdcassiereControle soort, bool forceren);

// The name of a kind in the log ("Unknown" for any other number).
QString HoofdcassiereToestemmingNaam(int soort);

// The stored form of a code for the administration in adminFolder. Throws
// EGeheimFout when the administration's key cannot be read or made.
QString BeschermdeHoofdcassiereCode(const QString& adminFolder, const QString& code);
// Whether a stored code is in the protected form (a clear code holds only
// letters and digits, so never "#").
bool IsBeschermdeHoofdcassiereCode(const QString& opgeslagen);

// The head cashier whose code was accepted last in this program (nummer), 0
// when none; set by the check, forgotten with ForgetHuidigeHoofdcassiere.
int HuidigeHoofdcassiere();
void ForgetHuidigeHoofdcassiere();

}  // namespace brevanto
