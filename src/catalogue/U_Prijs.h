#pragma once
// Prices and amounts of the catalogue: the price of an article for a
// customer, prices with and without VAT, rounding an amount and writing and
// reading it as text. Every amount, quantity and percentage is a Currency;
// products and the VAT and discount divisions are exact to the ten-thousandth.

#include <QDate>
#include <QLocale>
#include <QString>

#include <array>
#include <compare>
#include <optional>
#include <vector>

#include "foundation/U_Currency.h"

namespace brevanto {

class TDbConnection;

// --- the customer price ------------------------------------------------------

// The settings the customer price follows.
struct rPrijsInstellingen {
  bool prijzenExBtw = false;              // prices are stored without VAT
  bool moederStaffelVoorVariant = false;  // a variant without its own scheme or tiers uses its parent's
  int kortingsvormOver = 0;  // the discount form applies to: 1 the lowest so far, 2 the price type, else base
};
// The administration's values ("Common_Money_ExTax" and
// "EOrders_BulkDisountParentOnVariant" as kept once read,
// "Sales_Common_DiscountFormBasedOn" read now).
rPrijsInstellingen PrijsInstellingenLezen();

// The line amount of a quantity of an article for a customer, the discount
// percentage a sales line shows (0 for none) and the extra levy for that
// quantity.
struct rKlantPrijs {
  Currency bedrag;
  double kortingspercentage = 0;
  Currency heffing;
};

// An amount on its way through the customer price: a price times a quantity
// and the discounts on it, kept exact (to 10^-14), so that the line amount is
// rounded to ten-thousandths once, at the end, and the discount percentage is
// that of the exact amounts (12.99 x 0.102 less 15 % is 15 %, not the ratio
// of two rounded amounts).
class TPrijsBedrag {
 public:
  TPrijsBedrag() = default;
  static TPrijsBedrag Van(Currency bedrag);
  // a x b, exactly; a product beyond the range of an amount throws
  // ECurrencyOverflow.
  static TPrijsBedrag Product(Currency a, Currency b);
  // The amount less a percentage: x (100 - pct) / 100.
  TPrijsBedrag MinPercentage(Currency percentage) const;
  // Rounded to ten-thousandths by the program's rule (a half goes up); out of
  // range throws ECurrencyOverflow.
  Currency Afgerond() const;
  // Whether both round to the same ten-thousandths.
  bool AfgerondGelijk(const TPrijsBedrag& other) const;
  // 100 - 100 x this / basis; basis must not be zero.
  double PercentageKortingOp(const TPrijsBedrag& basis) const;
  bool IsZero() const { return v_ == 0; }
  bool IsNegative() const { return v_ < 0; }
  TPrijsBedrag operator-() const { return FromUnits(-v_); }
  TPrijsBedrag& operator+=(const TPrijsBedrag& o) {
    v_ += o.v_;
    return *this;
  }
  friend bool operator==(const TPrijsBedrag& a, const TPrijsBedrag& b) { return a.v_ == b.v_; }
  friend auto operator<=>(const TPrijsBedrag& a, const TPrijsBedrag& b) { return a.v_ <=> b.v_; }

 private:
  static TPrijsBedrag FromUnits(__int128 units) {
    TPrijsBedrag b;
    b.v_ = units;
    return b;
  }
  __int128 v_ = 0;  // in units of 10^-14
};

// The columns of an article the price reads; a tier's columns empty (SQL
// NULL) differ from 0.
struct rPrijsArtikel {
  bool gevonden = false;
  int nummer = 0;
  Currency prijs;
  int kortingschema = 0;
  bool geenKorting = false;
  QString categorie;  // LevendDoodOfBijzMat
  Currency kleinAantalGrens;
  Currency kleinAantalOpslag;
  std::array<std::optional<Currency>, 10> staffelAantal;
  std::array<std::optional<Currency>, 10> staffelPrijs;
};

// The customer price on a connection of its own: every row read by key with
// prepared, bound statements, nothing positioned or filtered, so that it runs
// headless and the same on both engines. The sale whose lines count for a
// variant's parent and today's date are given, not looked up.
class TKlantPrijsKern {
 public:
  explicit TKlantPrijsKern(TDbConnection& db) : db_(db) {}

  // An unknown article (0 too) gives 0, percentage 0 and levy 0; an unknown
  // customer the price without price type and discount form. A product out of
  // range throws ECurrencyOverflow.
  rKlantPrijs KlantPrijsVanArtikel(int artikelnummer, int klantnummer, Currency aantal, int verkoophandeling,
                                   const QDate& vandaag, const rPrijsInstellingen& instellingen);

  // The steps, on the article and customer KlantPrijsVanArtikel made current;
  // their amounts are exact until the line amount is rounded.
  TPrijsBedrag BasisPrijsMaalAantal(Currency aantal) const;
  TPrijsBedrag KortingschemaPrijs(Currency aantal, const TPrijsBedrag& bedrag);
  // True when scheme n (n >= 1) has rows; they become the scheme applied.
  bool KortingschemaAanwezig(int schemanummer);
  // The amount with the discount of the first row of the scheme (in key
  // order) whose Van..Tm holds the quantity; the amount when none does.
  TPrijsBedrag KortingschemaToepassen(Currency aantal, const TPrijsBedrag& bedrag) const;
  // True when the setting is on and the article is a variant; its parent is
  // then remembered.
  bool IsVariantVoorMoederStaffel(int artikelnummer);
  // The summed quantity of the stored lines of the sale that are variants of
  // the parent.
  Currency AantalVariantenInVerkoop(int moedernummer);
  TPrijsBedrag StaffelPrijs(Currency aantal, const TPrijsBedrag& bedrag);
  static bool HeeftStaffelprijzen(const rPrijsArtikel& artikel);
  TPrijsBedrag PrijssoortPrijs(Currency aantal, const TPrijsBedrag& bedrag);
  TPrijsBedrag KortingsvormToepassen(Currency aantal, const TPrijsBedrag& bedrag);
  TPrijsBedrag KleinAantalToeslag(Currency aantal) const;
  // The levy per unit: the sum of the article's extra levies.
  Currency ExtraHeffingVanArtikel(int artikelnummer);
  // The lowest of the three for a quantity of 0 or more, the highest (closest
  // to zero) for a return.
  static TPrijsBedrag LaagstePrijs(Currency aantal, const TPrijsBedrag& a, const TPrijsBedrag& b,
                                   const TPrijsBedrag& c);

 private:
  struct rSchemaRegel {
    std::int64_t van = 0;
    std::int64_t tm = 0;
    Currency korting;
  };
  rPrijsArtikel ArtikelLezen(int artikelnummer);
  // The discount percentage of the customer's form for the article today;
  // empty when the form does not apply.
  std::optional<Currency> KortingsvormPercentage();

  TDbConnection& db_;
  rPrijsInstellingen instellingen_;
  QDate vandaag_;
  int verkoophandeling_ = 0;
  rPrijsArtikel artikel_;
  bool klantGevonden_ = false;
  int prijssoort_ = 0;
  QString kortingsvorm_;
  QDate kortingsvormEinde_;
  int moeder_ = 0;
  int schema_ = 0;
  std::vector<rSchemaRegel> schemaRegels_;
};

// The customer price on the open administration: the core above on the data
// module's connection, with the current sale and today, and the price
// settings read once and held until the store signals a change. Afterwards
// Artikels_Table stands on the article (index "ArtikelNummer") and
// Klanten_Table on the customer (index "Nummer") when their views show them.
rKlantPrijs KlantPrijsVanArtikel(int artikelnummer, int klantnummer, Currency aantal);

// --- VAT -------------------------------------------------------------------

// A price without VAT by the article's rate (the base rate when the article
// or its rate is unknown); unchanged when prices are stored without VAT and
// force is off.
Currency PrijsExBTWVanArtikel(int artikelnummer, bool forceren, Currency prijs);
// By the base rate; unchanged when prices are stored without VAT or no rate
// is the base rate.
Currency PrijsExBTWBasistarief(Currency prijs);
// A price with VAT by the article's rate (else the base rate); unchanged when
// prices are stored with VAT.
Currency PrijsIncBTWVanArtikel(int artikelnummer, Currency prijs);
Currency PrijsIncBTWBasistarief(Currency prijs);
// A stored price with and without VAT at a rate (0 for none): a price stored
// without VAT gains the rate for the first, one stored with VAT loses it for
// the second.
struct rPrijsMetEnZonderBtw {
  Currency incBtw;
  Currency exBtw;
};
rPrijsMetEnZonderBtw PrijsMetEnZonderBtw(Currency prijs, bool prijzenExBtw, Currency tarief);
// An amount without VAT at a rate; unchanged when prices are stored without VAT.
Currency BedragExBTW(Currency bedrag, Currency tarief);
// An amount with the VAT of the named rate re-based on another rate;
// unchanged when prices are stored without VAT, the name is empty or the
// rates are equal (an unknown name counts as 0 %).
Currency BedragNaarBTWTarief(const QString& btwNaam, bool prijzenExBtw, Currency bedrag, Currency nieuwTarief);

// --- rounding ------------------------------------------------------------------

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
// Always with "." (files and the shop); BedragPuntNotatie2 with two decimals.
QString BedragPuntNotatie(int decimals, Currency amount);
QString BedragPuntNotatie2(Currency amount);

Currency AfrondenOp2Decimalen(Currency amount);
// The price less a discount percentage, rounded to that many decimals.
Currency PrijsNaKorting(int decimals, Currency prijs, Currency korting);
// PrijsNaKorting plus the addend, as a plain number of at most 15
// significant digits with the locale's decimal separator and no grouping.
QString PrijsNaKortingTekst(int decimals, Currency prijs, Currency korting, Currency optellen,
                            const QLocale& locale = QLocale());

// The amount rounded to that many decimals, with thousands grouping, in the
// user's regional format (screens); BedragNaarTekst2 with two decimals.
QString BedragNaarTekst(int decimals, Currency amount);
QString BedragNaarTekst2(Currency amount);
// The same with the separators of that locale.
QString BedragNaarTekst(int decimals, Currency amount, const QLocale& locale);
// The same with the separators of a language: "E" and "EN" write "." for
// decimals and "," for thousands, every other language "," and ".".
QString BedragNaarTekstInTaal(int decimals, const QString& taalcode, Currency amount);
// Two decimals in the administration's base language.
QString BedragNaarTekstInBasistaal(Currency amount);
// A text in a language's separators read as an amount: its thousands
// separators dropped, then a number with its decimal separator; the default
// when it is not one.
Currency TekstNaarBedragInTaal(const QString& tekst, const QString& taalcode, Currency standaard);
Currency TekstNaarBedragInBasistaal(const QString& tekst, Currency standaard);

}  // namespace brevanto
