#pragma once
// The rules of the web shop's article, search and customer-login pages of the
// settings window that do not need the window: the guests' choice stored as
// four switches, what the login choice enables, the fallbacks of the numbers
// typed as text, and which groups the shop's engine and framework offer.

#include <QString>

#include <array>

namespace brevanto {

// --- what guests (visitors not logged in) may not see ------------------------------
// The options of the guests' group in the order the page shows them: hide
// ordering, hide prices, hide articles, hide article groups. Each is a
// switch of its own in the settings; at most one of them is chosen.
inline constexpr int kGastOpties = 4;
using TGastSchakelaars = std::array<bool, kGastOpties>;

// The option a set of stored switches shows: the last one that is on (the
// shop's scripts test them in this order, so the later one is the one that
// counts), -1 when none is.
int GastenKeuzeUitSchakelaars(const TGastSchakelaars& schakelaars);
// The switches of a chosen option: that one on, the others off; an option
// outside the list turns all of them off.
TGastSchakelaars GastenSchakelaarsUitKeuze(int keuze);
// The same through the settings store, with a shop suffix (a shop without
// switches of its own reads the base administration's).
int GastenKeuzeOphalen(const QString& shop);
void GastenKeuzeOpslaan(int keuze, const QString& shop);

// --- the login choice ----------------------------------------------------------------
// "Mogelijkheid tot inloggen": 0 no logging in, 1 possible, 2 required with
// accounts made by the shop only, 3 required with accounts made online.
struct rLoginKeuzeRegels {
  // Order history, order status, remembering the cart, logging in by mail
  // address only: they mean something once customers can log in.
  bool accountOpties = false;
  // Wish lists: only while logging in is a choice of the visitor.
  bool wensenlijsten = false;
  // The guests' options that hide articles or article groups, and the guests'
  // group as a whole: only when logging in is required.
  bool gastenArtikelOpties = false;
  bool gastenGroep = false;
  bool operator==(const rLoginKeuzeRegels&) const = default;
};
rLoginKeuzeRegels LoginKeuzeRegels(int keuze);

// --- numbers typed as text ----------------------------------------------------------
// What a text that is no whole number stores.
inline constexpr int kTerugvalInlogPogingen = 1;
inline constexpr int kTerugvalInlogInterval = 1;
inline constexpr int kTerugvalBestelgeschiedenis = 5;
// The spotlight's number of articles is stored as typed; a stored text that
// is no number shows this.
inline constexpr int kStandaardSpotlightAantal = 6;

// --- what the shop offers ------------------------------------------------------------
struct rWebArtikelenZichtbaarheid {
  // The double price display: the newer shop engine only.
  bool dubbelePrijs = false;
  // Unavailable articles at the bottom, the variants' search options, login
  // throttling and the password reset of unknown accounts: a framework newer
  // than 10.1.
  bool nieuwFramework = false;
  // Logging in by mail address only: a switch of the base administration.
  bool basisAdministratie = false;
  bool operator==(const rWebArtikelenZichtbaarheid&) const = default;
};
// Read now (the engine setting, the framework's version file) for the shop
// the window edits.
rWebArtikelenZichtbaarheid WebArtikelenZichtbaarheid(const QString& shop);

}  // namespace brevanto
