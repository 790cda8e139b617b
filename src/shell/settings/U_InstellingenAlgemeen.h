#pragma once
// The rules of the general pages of the settings window (general,
// administrative, pictures, reports, articles, labels) that are more than a
// control bound to a setting: the second currency's rates, the choice of
// mail engine and the Office 365 account.

#include <QDate>
#include <QList>
#include <QString>

namespace brevanto {

// --- the second currency's rates --------------------------------------------------
// One rate from a date on: amount in the base currency × rate = amount in
// the second currency.
struct rValutaKoers {
  QDate datum;
  double koers = 1;
  friend bool operator==(const rValutaKoers&, const rValutaKoers&) = default;
};
// The stored text: fields separated by ";", a date and its rate, a date and
// its rate, ... A date is its whole day number (days since 30-12-1899) in
// decimal; a rate has "." decimals ("45292;1.0825;45474;1.07"). Reading: a
// pair whose date is no number (the user's format or ".") is dropped, a rate
// that is no number reads as 1, an odd last field is ignored.
QList<rValutaKoers> ValutaKoersenLezen(const QString& opgeslagen);
// Writing: the rows in their order; a row without a date is left out.
QString ValutaKoersenSchrijven(const QList<rValutaKoers>& koersen);

// --- mail engine --------------------------------------------------------------------
// The engines as stored and the order of their buttons ("MAPI", "SMTP",
// "Microsoft Office 365"): the button of a stored engine (-1 for a value that
// is none), and the engine of a button (-1 for none).
int MailEngineKnop(int engine);
int KnopMailEngine(int knop);

// --- Office 365 account ------------------------------------------------------------
// The account's status as stored and shown: "Connected to account of " and
// the user's name, or "Not connected" without a name.
QString Office365Status(const QString& gebruiker);
// Connects the account (signing in or renewing the stored token) and stores
// its status at once, outside any accept of the window; the status. A
// failed connect (no application id, a refused or cancelled sign-in) raises
// EOutlookCom and stores nothing.
QString Office365Verbinden();
// Forgets the account at once: its token and its status are emptied.
void Office365Verwijderen();

}  // namespace brevanto
