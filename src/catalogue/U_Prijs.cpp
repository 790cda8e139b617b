/*
 * Turns stored prices into the amounts shown and charged: it rounds and formats amounts, reads
 * them back from text, adds or removes VAT, and works out what a customer pays for a quantity of
 * an article. Simple amounts stay in Currency, while the customer price runs in 128-bit units of
 * 10^-14 and returns to Currency in one rounding at the end. TKlantPrijsKern first loads the
 * article, then forms base, scheme and tier amounts, and only then reads the customer for price
 * type and discount form. Its steps share members that KlantPrijsVanArtikel resets on each call,
 * so they depend on that call and on its order. The free function of the same name supplies
 * connection, sale, date and settings, and afterwards moves the data module's tables to the
 * article and the customer.
 */
#include "catalogue/U_Prijs.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_BTWOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_CurrencyMulDiv.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_NumbersAndDates.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"

namespace brevanto {
namespace {

const Currency kHonderd = Currency::FromInteger(100);

// Keeps NULL apart from 0. The tier columns need this: a tier without a price is skipped, while a
// tier price of 0 is a real price.
std::optional<Currency> Bedrag(const TDbValue& v) {
  if (v.IsNull())
    return std::nullopt;
  return Currency::FromRaw(v.ToDecimalRaw());
}

// For columns where NULL and 0 mean the same, and for a SUM, which SQL returns as NULL when no row
// matches.
Currency BedragOfNul(const TDbValue& v) {
  return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
}

// The amount less a percentage: amount x (100 - pct) / 100, rounded once.
Currency MinPercentage(Currency bedrag, Currency percentage) {
  return MulDiv(bedrag, kHonderd - percentage, kHonderd);
}

// The columns of an article the price reads, in the order ArtikelLezen takes
// them.
QString ArtikelSql() {
  // ArtikelLezen reads these by position, so a column added or moved here needs the same change
  // there, and in kStaffelKolom when it comes before the tiers.
  QStringList kolommen{QStringLiteral("Nummer"),
                       QStringLiteral("Prijs"),
                       QStringLiteral("Kortingschema"),
                       QStringLiteral("GeenKorting"),
                       QStringLiteral("LevendDoodOfBijzMat"),
                       QStringLiteral("Kleinaantalgrens"),
                       QStringLiteral("Kleinaantalopslag")};
  for (int i = 1; i <= 10; ++i) {
    // The first tier's columns carry no number: GrootafnameAantal and GrootafnamePrijs, then
    // GrootafnameAantal2 and GrootafnamePrijs2, up to 10.
    const QString n = i == 1 ? QString() : QString::number(i);
    kolommen << QStringLiteral("GrootafnameAantal") + n << QStringLiteral("GrootafnamePrijs") + n;
  }
  return QStringLiteral("SELECT %1 FROM Artikels WHERE Nummer = ?").arg(kolommen.join(QStringLiteral(", ")));
}

// Position of the first tier column, after the seven fixed ones (0 to 6). Tier i, counted from 0,
// has its quantity at 7 + 2i and its price at 8 + 2i, so the last pair is 25 and 26.
constexpr int kStaffelKolom = 7;

// Two decimals give "#0.00"; zero or a negative count gives "#0".
QString AmountPattern(int decimals) {
  return decimals <= 0 ? QStringLiteral("#0") : QStringLiteral("#0.") + QString(decimals, QLatin1Char('0'));
}

// Puts the grouping in front of the plain pattern: two decimals give "#,###0.00".
QString GroupedPattern(int decimals) {
  return QStringLiteral("#,##") + AmountPattern(decimals);
}

TFormatSettings AmountSettings(bool pointNotation) {
  return pointNotation ? DotFormatSettings() : UserFormatSettings();
}

}  // namespace

// A double amount goes through Currency first, so that it rounds and formats
// as the same amount does: 1.005 is 1.0050 and becomes 1.01 in both, where the
// binary double just below 1.005 would round down.
double AfrondenOp(int decimals, double amount) {
  return AfrondenOp(decimals, Currency::FromDouble(amount)).ToDouble();
}

Currency AfrondenOp(int decimals, Currency amount) {
  return amount.RoundedTo(decimals);
}

Currency AfrondenOpVijfCent(Currency amount) {
  // Raw values are ten-thousandths, so 500 is 0.05: 12.37 is 123700, nearest to 247 x 500 =
  // 123500, which is 12.35.
  return RoundToMultiple(amount, Currency::FromRaw(500));
}

Currency AfrondenOpTienCent(Currency amount) {
  return RoundToMultiple(amount, Currency::FromRaw(1000));
}

Currency KassaTotaalAfronden(Currency amount) {
  switch (InstellingNrOphalenInt(tInstellingNr::POS_RoundingTotal, QString(), 0)) {
    case 1:
      return AfrondenOpVijfCent(amount);
    case 2:
      return AfrondenOpTienCent(amount);
    default:
      return amount;
  }
}

QString BedragFormatteren(int decimals, bool pointNotation, double amount) {
  return BedragFormatteren(decimals, pointNotation, Currency::FromDouble(amount));
}

// A negative number of decimals counts as 0 in the pattern and in the rounding alike, so the two
// agree.
QString BedragFormatteren(int decimals, bool pointNotation, Currency amount) {
  // Rounded by the program's rule first: the text shows the amount that
  // AfrondenOp gives (-1.005 is -1.00), never one the formatter rounds its own way.
  return FormatFloat(AmountPattern(decimals), AfrondenOp(qMax(decimals, 0), amount), AmountSettings(pointNotation));
}

QString BedragFormatteren2(bool pointNotation, Currency amount) {
  return BedragFormatteren(2, pointNotation, amount);
}

QString BedragNaarTekst(int decimals, Currency amount) {
  return FormatFloat(GroupedPattern(decimals), AfrondenOp(qMax(decimals, 0), amount), UserFormatSettings());
}

QString BedragNaarTekst(int decimals, Currency amount, const QLocale& locale) {
  // A copy, so that replacing the separators touches this call only.
  TFormatSettings fs = DotFormatSettings();
  fs.DecimalSeparator = locale.decimalPoint().at(0);
  // A locale may have no group separator, and taking the first character of an empty string is not
  // allowed; a null character stands in for it.
  fs.ThousandSeparator = locale.groupSeparator().isEmpty() ? QChar() : locale.groupSeparator().at(0);
  return FormatFloat(GroupedPattern(decimals), AfrondenOp(qMax(decimals, 0), amount), fs);
}

QString BedragNaarTekst2(Currency amount) {
  return BedragNaarTekst(2, amount);
}

namespace {
// "E" and "EN" write "." decimals and "," thousands, every other language the
// reverse.
const TFormatSettings& TaalFormaat(const QString& taalcode) {
  // Case and surrounding blanks do not matter, but the match is on the whole code: " en " is
  // English, while "EN-GB" or an empty code gets the comma format.
  const QString code = taalcode.trimmed().toUpper();
  const bool engels = code == QLatin1String("E") || code == QLatin1String("EN");
  return engels ? DotFormatSettings() : CommaFormatSettings();
}
}  // namespace

QString BedragNaarTekstInTaal(int decimals, const QString& taalcode, Currency amount) {
  // The language's separators go to this one text only: the program-wide
  // format is never touched.
  return FormatFloat(GroupedPattern(decimals), AfrondenOp(qMax(decimals, 0), amount), TaalFormaat(taalcode));
}

Currency TekstNaarBedragInTaal(const QString& tekst, const QString& taalcode, Currency standaard) {
  const TFormatSettings& fs = TaalFormaat(taalcode);
  QString t = tekst;
  // Thousands separators must go before the decimal separator is replaced. In Dutch "1.234,56"
  // becomes "1234,56" and then "1234.56"; the other way round the new "." would be removed as
  // well, leaving "123456".
  t.remove(fs.ThousandSeparator);
  t.replace(fs.DecimalSeparator, QLatin1Char('.'));
  // A "." left over after the decimal separator became one is a second
  // separator: "1,2,3" in Dutch is no number.
  if (t.count(QLatin1Char('.')) > 1)
    return standaard;
  // Text that is no number and a number too large for a Currency both end in the default, so a
  // caller cannot tell them from a text that holds the default itself.
  try {
    return Currency::TryFromText(t).value_or(standaard);
  } catch (const ECurrencyOverflow&) {
    return standaard;
  }
}

Currency TekstNaarBedragInBasistaal(const QString& tekst, Currency standaard) {
  return TekstNaarBedragInTaal(tekst, GeefBasisTaalCode(), standaard);
}

QString BedragNaarTekstInBasistaal(Currency amount) {
  return BedragNaarTekstInTaal(2, GeefBasisTaalCode(), amount);
}

QString BedragPuntNotatie(int decimals, Currency amount) {
  return BedragFormatteren(decimals, true, amount);
}

QString BedragPuntNotatie2(Currency amount) {
  return BedragPuntNotatie(2, amount);
}

Currency AfrondenOp2Decimalen(Currency amount) {
  return AfrondenOp(2, amount);
}

Currency PrijsNaKorting(int decimals, Currency prijs, Currency korting) {
  // 9.99 less 15 % is 8.4915, which at two decimals gives 8.49.
  return AfrondenOp(decimals, MinPercentage(prijs, korting));
}

QString PrijsNaKortingTekst(int decimals, Currency prijs, Currency korting, Currency optellen, const QLocale& locale) {
  QLocale l = locale;
  l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
  // The addend joins after the rounding and keeps its own decimals. The 'g' format drops trailing
  // zeros unless the locale's options ask for them, so 8.50 is written as 8.5.
  return l.toString((PrijsNaKorting(decimals, prijs, korting) + optellen).ToDouble(), 'g', 15);
}

// --- VAT ----------------------------------------------------------------------

namespace {

bool PrijzenExBtw() {
  return GetCommon_Money_ExTax();
}

// The percentage of the article's own rate; empty when the article or the
// rate is unknown.
std::optional<Currency> ArtikelTarief(int artikelnummer) {
  const TDbResult r = OpzoekRijen(
      QStringLiteral("SELECT b.Hoogte FROM Artikels a JOIN BTW b ON b.Naam = a.BTWTarief WHERE a.Nummer = ?"),
      {artikelnummer});
  // No row means that the article does not exist or that its BTWTarief matches no rate, and the
  // callers then turn to the base rate. A rate whose Hoogte is NULL does count as found, at 0 %.
  if (r.IsEmpty())
    return std::nullopt;
  return BedragOfNul(r.rows[0][0]);
}

// The percentage of the base rate; empty when no rate is marked as it.
std::optional<Currency> BasisTarief() {
  // When several rates are marked as base rate, the first by name is taken, so the choice stays
  // the same between calls.
  const TDbResult r =
      OpzoekRijen(QStringLiteral("SELECT Hoogte FROM BTW WHERE Basistarief = TRUE ORDER BY Naam LIMIT 1"));
  if (r.IsEmpty())
    return std::nullopt;
  return BedragOfNul(r.rows[0][0]);
}

Currency ZonderBtw(Currency prijs, Currency tarief) {
  // The rate is a share of the price without VAT, so it is divided out, not subtracted: 121 at 21
  // % is 121 x 100 / 121 = 100.
  return MulDiv(prijs, kHonderd, tarief + kHonderd);
}

Currency MetBtw(Currency prijs, Currency tarief) {
  return MulDiv(prijs, tarief + kHonderd, kHonderd);
}

}  // namespace

Currency PrijsExBTWVanArtikel(int artikelnummer, bool forceren, Currency prijs) {
  if (PrijzenExBtw() && !forceren)
    return prijs;
  // This tests whether a rate was found, not its height: an article at 0 % keeps its price and
  // does not fall through to the base rate.
  if (const auto tarief = ArtikelTarief(artikelnummer))
    return ZonderBtw(prijs, *tarief);
  return PrijsExBTWBasistarief(prijs);
}

Currency PrijsExBTWBasistarief(Currency prijs) {
  if (PrijzenExBtw())
    return prijs;
  const auto tarief = BasisTarief();
  return tarief ? ZonderBtw(prijs, *tarief) : prijs;
}

Currency PrijsIncBTWVanArtikel(int artikelnummer, Currency prijs) {
  if (!PrijzenExBtw())
    return prijs;
  if (const auto tarief = ArtikelTarief(artikelnummer))
    return MetBtw(prijs, *tarief);
  return PrijsIncBTWBasistarief(prijs);
}

Currency PrijsIncBTWBasistarief(Currency prijs) {
  if (!PrijzenExBtw())
    return prijs;
  const auto tarief = BasisTarief();
  return tarief ? MetBtw(prijs, *tarief) : prijs;
}

// Works from its arguments alone, without settings or database. A price of 121 stored with VAT at
// 21 % gives 121 and 100; a price of 100 stored without gives 121 and 100.
rPrijsMetEnZonderBtw PrijsMetEnZonderBtw(Currency prijs, bool prijzenExBtw, Currency tarief) {
  if (prijzenExBtw)
    return {MetBtw(prijs, tarief), prijs};
  return {prijs, ZonderBtw(prijs, tarief)};
}

Currency BedragExBTW(Currency bedrag, Currency tarief) {
  return PrijzenExBtw() ? bedrag : ZonderBtw(bedrag, tarief);
}

Currency BedragNaarBTWTarief(const QString& btwNaam, bool prijzenExBtw, Currency bedrag, Currency nieuwTarief) {
  // An amount stored without VAT contains nothing to re-base.
  if (prijzenExBtw || btwNaam.isEmpty())
    return bedrag;
  // As a Currency the old rate compares exactly with the new one; as a double, equal rates could
  // differ in the last bits.
  const Currency oud = Currency::FromDouble(GeefBTWGegevens(btwNaam, QString()));
  if (oud == nieuwTarief)
    return bedrag;
  // Removes the old rate and adds the new one in a single division, so it rounds once: 121 from 21
  // % to 9 % is 121 x 109 / 121 = 109.
  return MulDiv(bedrag, nieuwTarief + kHonderd, oud + kHonderd);
}

// --- the customer price -----------------------------------------------------

namespace {

// Ten-thousandths (an amount's scale) in units of 10^-14, and 100 % with the
// four decimals of a percentage.
constexpr __int128 kNaarEenheden = 10'000'000'000;
constexpr __int128 kHonderdProcent = 1'000'000;

[[noreturn]] void BuitenBereik() {
  throw ECurrencyOverflow("amount out of range: customer price");
}

// num / den (den > 0) rounded by the program's rule: a half goes up.
__int128 GedeeldAfgerond(__int128 num, __int128 den) {
  // C++ division cuts off towards zero, so a negative remainder is first moved to the floor. For
  // -15 / 10, q = -1 and r = -5 become -2 and 5; 5 is half of 10, so q goes up to -1.
  __int128 q = num / den;
  __int128 r = num % den;
  if (r < 0) {
    q -= 1;
    r += den;
  }
  // The same test as 2r >= den, without a doubling that could overflow.
  if (r >= den - r)
    q += 1;
  return q;
}

}  // namespace

TPrijsBedrag TPrijsBedrag::Van(Currency bedrag) {
  // Needs no overflow check: the largest 64-bit raw value times 10^10 stays below 10^29, well
  // within 128 bits.
  return FromUnits(static_cast<__int128>(bedrag.Raw()) * kNaarEenheden);
}

TPrijsBedrag TPrijsBedrag::Product(Currency a, Currency b) {
  // Two amounts of four decimals make eight; six more places hold a discount
  // exactly.
  __int128 v = 0;
  // The product of two 64-bit values fits in 128 bits, so only the scaling by 10^6 needs the
  // check. 12.99 x 0.102 is 129900 x 1020 = 132498000, and scaled 132498000000000, which is
  // 1.32498. Whether the result fits a Currency is tested later, in Afgerond.
  if (__builtin_mul_overflow(static_cast<__int128>(a.Raw()) * b.Raw(), static_cast<__int128>(1'000'000), &v))
    BuitenBereik();
  return FromUnits(v);
}

TPrijsBedrag TPrijsBedrag::MinPercentage(Currency percentage) const {
  __int128 v = 0;
  // At 15 % the factor is 1000000 - 150000 = 850000, so 1.32498 becomes 1.126233. A negative
  // percentage raises the amount.
  if (__builtin_mul_overflow(v_, kHonderdProcent - percentage.Raw(), &v))
    BuitenBereik();
  // Exact for an amount that is a product; a second discount on a discounted
  // amount rounds at 10^-14, far below the ten-thousandths of the result.
  return FromUnits(GedeeldAfgerond(v, kHonderdProcent));
}

Currency TPrijsBedrag::Afgerond() const {
  const __int128 raw = GedeeldAfgerond(v_, kNaarEenheden);
  // Tested on the rounded value and before the cast, which would otherwise silently drop the upper
  // bits.
  if (raw > INT64_MAX || raw < INT64_MIN)
    BuitenBereik();
  return Currency::FromRaw(static_cast<std::int64_t>(raw));
}

bool TPrijsBedrag::AfgerondGelijk(const TPrijsBedrag& other) const {
  // Compares the wide values directly, so unlike Afgerond it does not throw for amounts beyond the
  // range of a Currency.
  return GedeeldAfgerond(v_, kNaarEenheden) == GedeeldAfgerond(other.v_, kNaarEenheden);
}

double TPrijsBedrag::PercentageKortingOp(const TPrijsBedrag& basis) const {
  // (basis - this) x 100 / basis: one division of two exact numbers.
  const long double verschil = static_cast<long double>(basis.v_ - v_) * 100.0L;
  // The result is negative when this amount lies further from zero than the basis, as a surcharge
  // can cause.
  return static_cast<double>(verschil / static_cast<long double>(basis.v_));
}

rPrijsInstellingen PrijsInstellingenLezen() {
  rPrijsInstellingen i;
  i.prijzenExBtw = GetCommon_Money_ExTax();
  i.moederStaffelVoorVariant = GetEOrders_BulkDisountParentOnVariant();
  i.kortingsvormOver = GetSales_Common_DiscountFormBasedOn();
  return i;
}

rPrijsArtikel TKlantPrijsKern::ArtikelLezen(int artikelnummer) {
  // Built on the first call and kept, since the column list does not change.
  static const QString sql = ArtikelSql();
  rPrijsArtikel a;
  const TDbResult r = db_.Execute(sql, {artikelnummer});
  // The result then has gevonden false and zeros elsewhere; callers must test gevonden before they
  // use it.
  if (r.IsEmpty())
    return a;
  const TDbRow& rij = r.rows[0];
  a.gevonden = true;
  a.nummer = static_cast<int>(rij[0].ToInt64());
  a.prijs = BedragOfNul(rij[1]);
  a.kortingschema = static_cast<int>(rij[2].ToInt64());
  a.geenKorting = rij[3].ToBool();
  a.categorie = rij[4].ToText();
  a.kleinAantalGrens = BedragOfNul(rij[5]);
  a.kleinAantalOpslag = BedragOfNul(rij[6]);
  for (int i = 0; i < 10; ++i) {
    a.staffelAantal[i] = Bedrag(rij[kStaffelKolom + 2 * i]);
    a.staffelPrijs[i] = Bedrag(rij[kStaffelKolom + 2 * i + 1]);
  }
  return a;
}

// A worked case: price 10, quantity 10, scheme 10 %, tier price 8.50, form 20 % over the base.
// Base is 100, scheme 90, tier 85, so m is 85; without a price type row f is 100, and the form
// gives 80. The lowest is 80, shown as 20 % discount.
rKlantPrijs TKlantPrijsKern::KlantPrijsVanArtikel(int artikelnummer, int klantnummer, Currency aantal,
                                                  int verkoophandeling, const QDate& vandaag,
                                                  const rPrijsInstellingen& instellingen) {
  instellingen_ = instellingen;
  vandaag_ = vandaag;
  verkoophandeling_ = verkoophandeling;
  moeder_ = 0;
  schema_ = 0;  // scheme rows are read afresh on every price
  // KortingschemaAanwezig skips its query when the number equals schema_, so number and rows must
  // be reset together.
  schemaRegels_.clear();
  // 1. The article; an unknown one has no price.
  artikel_ = ArtikelLezen(artikelnummer);
  if (!artikel_.gevonden)
    return {};
  // 3.-6. Base, scheme and tier amount, the lowest of them, exact.
  const TPrijsBedrag h = BasisPrijsMaalAantal(aantal);
  const TPrijsBedrag l = KortingschemaPrijs(aantal, h);
  const TPrijsBedrag t = StaffelPrijs(aantal, h);
  const TPrijsBedrag m = LaagstePrijs(aantal, h, l, t);
  // 7.-10. The customer's price type and discount form.
  const TDbResult klant = db_.Execute(
      QStringLiteral("SELECT Prijssoort, Kortingsvorm, discountformend FROM Klanten WHERE Nummer = ?"), {klantnummer});
  klantGevonden_ = !klant.IsEmpty();
  // For an unknown customer u stays equal to h, so the discount test below cannot take the form
  // for the source of a lower price.
  TPrijsBedrag p = m;
  TPrijsBedrag u = h;
  if (klantGevonden_) {
    prijssoort_ = static_cast<int>(klant.rows[0][0].ToInt64());
    kortingsvorm_ = klant.rows[0][1].ToText();
    kortingsvormEinde_ = klant.rows[0][2].IsNull() ? QDate() : klant.rows[0][2].ToDate();
    const TPrijsBedrag f = PrijssoortPrijs(aantal, h);
    // With base 100 and m 85, a form of 20 % gives 80 over the base but 68 over the lowest amount
    // so far.
    const TPrijsBedrag& x = instellingen_.kortingsvormOver == 1 ? m : instellingen_.kortingsvormOver == 2 ? f : h;
    u = KortingsvormToepassen(aantal, x);
    p = LaagstePrijs(aantal, m, f, u);
  }
  // 11. Only a scheme or form amount is a discount; exact comparisons.
  const bool korting = p != h && (p == l || p == u);
  // 12.-13. Surcharge and levy.
  p += KleinAantalToeslag(aantal);
  // Whether there is a discount was settled before the surcharge was added, so a surcharge alone
  // shows no percentage. Base 100, form 80 and surcharge 5 give 85, hence 15 %.
  rKlantPrijs uit;
  // The levy is returned on its own and is part of neither the line amount nor the percentage.
  uit.heffing = ExtraHeffingVanArtikel(artikelnummer) * aantal;
  // 14. The percentage of the exact amounts, the surcharge included, so that
  // amount x 100 / (100 - percentage) gives the base amount back; none over
  // a base amount of 0 (it cannot be formed).
  if (korting && !h.IsZero() && !p.AfgerondGelijk(h))
    uit.kortingspercentage = p.PercentageKortingOp(h);
  // 15. The line amount, rounded once.
  uit.bedrag = p.Afgerond();
  return uit;
}

TPrijsBedrag TKlantPrijsKern::BasisPrijsMaalAantal(Currency aantal) const {
  return TPrijsBedrag::Product(artikel_.prijs, aantal);
}

TPrijsBedrag TKlantPrijsKern::KortingschemaPrijs(Currency aantal, const TPrijsBedrag& bedrag) {
  // An own scheme that has rows settles it, even when none of them holds the quantity; the parent
  // is consulted only when the article has no scheme or one without rows.
  if (KortingschemaAanwezig(artikel_.kortingschema))
    return KortingschemaToepassen(aantal, bedrag);
  if (!IsVariantVoorMoederStaffel(artikel_.nummer))
    return bedrag;
  // Read into a local, so that artikel_ remains the article being priced.
  const rPrijsArtikel moeder = ArtikelLezen(moeder_);
  if (!moeder.gevonden || !KortingschemaAanwezig(moeder.kortingschema))
    return bedrag;
  // Selected by all the parent's variants in the sale, applied to this
  // line's own amount.
  return KortingschemaToepassen(AantalVariantenInVerkoop(moeder_), bedrag);
}

// Has a side effect callers rely on: it loads the rows that KortingschemaToepassen then uses, so
// it must come first, and a later call with another number replaces them.
bool TKlantPrijsKern::KortingschemaAanwezig(int schemanummer) {
  if (schemanummer < 1)
    return false;
  // A scheme without rows is remembered too, so asking for it again within one price costs no
  // second query.
  if (schemanummer != schema_) {
    schemaRegels_.clear();
    schema_ = schemanummer;
    const TDbResult r = db_.Execute(QStringLiteral("SELECT Van, Tm, Korting FROM Kortingschemaregels WHERE "
                                                   "Schemanummer = ? ORDER BY Schemanummer, Nummer, Van"),
                                    {schemanummer});
    for (const TDbRow& rij : r.rows)
      schemaRegels_.push_back({rij[0].ToInt64(), rij[1].ToInt64(), BedragOfNul(rij[2])});
  }
  return !schemaRegels_.empty();
}

TPrijsBedrag TKlantPrijsKern::KortingschemaToepassen(Currency aantal, const TPrijsBedrag& bedrag) const {
  // Both limits are included and are whole numbers, while a quantity may have decimals: with rows
  // 1 to 9 and 10 to 99, a quantity of 9.5 meets neither and gets no discount. Where rows overlap,
  // the first one wins.
  for (const rSchemaRegel& r : schemaRegels_)
    if (Currency::FromInteger(r.van) <= aantal && aantal <= Currency::FromInteger(r.tm))
      return bedrag.MinPercentage(r.korting);
  return bedrag;
}

bool TKlantPrijsKern::IsVariantVoorMoederStaffel(int artikelnummer) {
  // Cleared first, so that after false no parent of an earlier call remains in moeder_.
  moeder_ = 0;
  if (!instellingen_.moederStaffelVoorVariant)
    return false;
  // A variant may belong to several parents; the ordering makes the lowest parent number the one
  // used.
  const TDbResult r = db_.Execute(
      QStringLiteral(
          "SELECT Artikel FROM artikelvarianten WHERE Variant = ? ORDER BY Artikel, Volgorde, Nummer LIMIT 1"),
      {artikelnummer});
  if (r.IsEmpty())
    return false;
  moeder_ = static_cast<int>(r.rows[0][0].ToInt64());
  return true;
}

// Sums rows present in Verkoop, so a line not yet stored there does not count. Without matching
// rows the sum is NULL and becomes 0.
Currency TKlantPrijsKern::AantalVariantenInVerkoop(int moedernummer) {
  const TDbValue som =
      db_.Execute(QStringLiteral("SELECT SUM(Aantal) FROM Verkoop WHERE Verkoophandelingnr = ? AND "
                                 "Artikelnr IN (SELECT Variant FROM artikelvarianten WHERE Artikel = ?)"),
                  {verkoophandeling_, moedernummer})
          .Scalar();
  return BedragOfNul(som);
}

bool TKlantPrijsKern::HeeftStaffelprijzen(const rPrijsArtikel& artikel) {
  // Tests for NULL only: a tier quantity of 0 counts as having tiers, and then the parent's tiers
  // are not used.
  for (const auto& a : artikel.staffelAantal)
    if (a)
      return true;
  return false;
}

TPrijsBedrag TKlantPrijsKern::StaffelPrijs(Currency aantal, const TPrijsBedrag& bedrag) {
  const rPrijsArtikel* staffels = nullptr;
  Currency kiesAantal = aantal;
  // Declared outside the branch because staffels may point to it until the end of the method.
  rPrijsArtikel moeder;
  if (HeeftStaffelprijzen(artikel_)) {
    staffels = &artikel_;
  } else if (IsVariantVoorMoederStaffel(artikel_.nummer)) {
    moeder = ArtikelLezen(moeder_);
    if (moeder.gevonden && HeeftStaffelprijzen(moeder)) {
      staffels = &moeder;
      // The parent's total picks the tier, but the line pays for its own quantity. With tiers 9.00
      // from 10 and 8.00 from 50, and two variants of 30 each, the total of 60 selects 8.00 and a
      // line costs 8.00 x 30 = 240.
      kiesAantal = AantalVariantenInVerkoop(moeder_);
    }
  }
  if (!staffels)
    return bedrag;
  // From tier 10 down: the highest-numbered tier that qualifies wins.
  for (int i = 9; i >= 0; --i) {
    const auto& prijs = staffels->staffelPrijs[i];
    const Currency minimum = staffels->staffelAantal[i].value_or(Currency());
    // A tier takes part when it has a price and a minimum other than 0 that the quantity reaches.
    // Because the search goes by tier number, not by minimum, the tiers are expected to be filled
    // in ascending order.
    if (!prijs || minimum.IsZero() || minimum > kiesAantal)
      continue;
    return TPrijsBedrag::Product(*prijs, aantal);
  }
  return bedrag;
}

TPrijsBedrag TKlantPrijsKern::PrijssoortPrijs(Currency aantal, const TPrijsBedrag& bedrag) {
  // Price type 0 means the customer has none, so the base amount stands.
  if (!klantGevonden_ || prijssoort_ == 0)
    return bedrag;
  const TDbResult r =
      db_.Execute(QStringLiteral("SELECT Prijs FROM Artikelprijzen WHERE ArtikelNummer = ? AND PrijssoortNummer = ?"),
                  {artikel_.nummer, prijssoort_});
  return r.IsEmpty() ? bedrag : TPrijsBedrag::Product(BedragOfNul(r.rows[0][0]), aantal);
}

std::optional<Currency> TKlantPrijsKern::KortingsvormPercentage() {
  if (artikel_.geenKorting || !klantGevonden_ || kortingsvorm_.isEmpty())
    return std::nullopt;
  const TDbResult r = db_.Execute(QStringLiteral("SELECT HoogteLevendMat, HoogteDoodMat, HoogteBijzMat, catd, cate, "
                                                 "catf, start, \"end\" FROM Kortingsvormen WHERE Naam = ?"),
                                  {kortingsvorm_});
  if (r.IsEmpty())
    return std::nullopt;
  const TDbRow& v = r.rows[0];
  // Start and end dates are both included: a form that ends today still applies. The customer's
  // own end date is a further limit, handled in the same way.
  if (!v[6].IsNull() && vandaag_ < v[6].ToDate())
    return std::nullopt;
  if (!v[7].IsNull() && vandaag_ > v[7].ToDate())
    return std::nullopt;
  if (kortingsvormEinde_.isValid() && vandaag_ > kortingsvormEinde_)
    return std::nullopt;
  // The order must match the first six columns of the query, since the position found here is the
  // column read. A category outside this list gets 0 %.
  static const char* const kCategorieen[] = {"Levend", "Dood", "Bijzonder", "D", "E", "F"};
  for (int i = 0; i < 6; ++i)
    if (artikel_.categorie == QLatin1String(kCategorieen[i]))
      return BedragOfNul(v[i]);
  return Currency();
}

TPrijsBedrag TKlantPrijsKern::KortingsvormToepassen(Currency, const TPrijsBedrag& bedrag) {
  const std::optional<Currency> pct = KortingsvormPercentage();
  if (!pct || pct->IsZero())
    return bedrag;
  return bedrag.MinPercentage(*pct);
}

TPrijsBedrag TKlantPrijsKern::KleinAantalToeslag(Currency aantal) const {
  const Currency grens = artikel_.kleinAantalGrens;
  if (grens.IsZero())
    return {};
  // The absolute quantity is compared, so a return is treated like a sale. With limit 5 and 0.50
  // per unit, 3 pieces add 1.50 and -3 pieces add -1.50; at 5 pieces or more nothing is added.
  const Currency a = aantal.Abs();
  if (a.IsZero() || a >= grens)
    return {};
  const TPrijsBedrag toeslag = TPrijsBedrag::Product(artikel_.kleinAantalOpslag, a);
  return aantal.IsNegative() ? -toeslag : toeslag;
}

Currency TKlantPrijsKern::ExtraHeffingVanArtikel(int artikelnummer) {
  return BedragOfNul(
      db_.Execute(QStringLiteral("SELECT SUM(Heffing) FROM ArtEcotaxes WHERE Artnummer = ?"), {artikelnummer})
          .Scalar());
}

TPrijsBedrag TKlantPrijsKern::LaagstePrijs(Currency aantal, const TPrijsBedrag& a, const TPrijsBedrag& b,
                                           const TPrijsBedrag& c) {
  // Amounts of a return are negative: for base -100 and scheme -90 the maximum is -90, the same
  // amount that the minimum picks for the matching sale.
  return aantal.IsNegative() ? std::max({a, b, c}) : std::min({a, b, c});
}

// --- on the open administration ---------------------------------------------------

namespace {

// The table on that index and on the row with that number, when its view
// shows it; a table that hides the row is left where the seek leaves it.
void Plaatsen(TMBTable* tabel, const QString& index, int nummer) {
  if (!tabel)
    return;
  if (!tabel->Active())
    tabel->Open();
  // The index is set before the seek because FindKey searches by the current index, which must
  // lead with the number.
  if (tabel->IndexName().compare(index, Qt::CaseInsensitive) != 0)
    tabel->SetIndexName(index);
  TField& veld = tabel->FieldByName(QStringLiteral("Nummer"));
  // Already on the right row, so no seek is needed.
  if (!tabel->IsEmpty() && !veld.IsNull() && veld.AsInteger() == nummer)
    return;
  tabel->FindKey({nummer});
}

// The price settings as last read, held until the store says a setting
// may have changed: a price asks for them every time, a sale for many prices.
const rPrijsInstellingen& GehoudenPrijsInstellingen() {
  // One instance for the whole program. When reading the settings throws, waarden stays empty and
  // Gelezen is not reached, so the next price tries again.
  static TGehoudenInstellingen<std::optional<rPrijsInstellingen>> gehouden;
  std::optional<rPrijsInstellingen>& waarden = gehouden.Actueel();
  if (!waarden) {
    waarden = PrijsInstellingenLezen();
    gehouden.Gelezen();
  }
  return *waarden;
}

int HuidigeVerkoophandeling(TDataMod_Ord& dm) {
  TMBTable* vh = dm.Verkoophandelingen_Table;
  // Without an open sale, or while one is still being inserted, the sale number is 0.
  if (!vh || !vh->Active() || vh->IsEmpty() || vh->State() == dsInsert)
    return 0;
  return vh->FieldByName(QStringLiteral("Nummer")).AsInteger();
}

}  // namespace

rKlantPrijs KlantPrijsVanArtikel(int artikelnummer, int klantnummer, Currency aantal) {
  if (!DataMod_Ord)
    throw EDatabaseError(dbeCannotConnect, QStringLiteral("No administration is open"));
  TDataMod_Ord& dm = *DataMod_Ord;
  TKlantPrijsKern kern(dm.EDBDatabase.Connection());
  // The price is worked out before the tables are moved, so an exception leaves both where they
  // were. The core reads through its own queries and does not depend on their position.
  const rKlantPrijs uit = kern.KlantPrijsVanArtikel(artikelnummer, klantnummer, aantal, HuidigeVerkoophandeling(dm),
                                                    QDate::currentDate(), GehoudenPrijsInstellingen());
  Plaatsen(dm.Artikels_Table, QStringLiteral("ArtikelNummer"), artikelnummer);
  Plaatsen(dm.Klanten_Table, QStringLiteral("Nummer"), klantnummer);
  return uit;
}

}  // namespace brevanto
