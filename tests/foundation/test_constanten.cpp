/*
 * Pins the contents of the constant tables: ordinals, names, codes and rates. Several tables run
 * in parallel, so an entry at one position in a code table belongs with the entry at the same
 * position in its name or rate table. The tests look up a position in one table and read the other
 * with it, which catches an insertion or swap in just one of them. Other checks guard against
 * gaps, wrong letter case and duplicates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

#include "foundation/U_Constanten.h"

using namespace brevanto;

namespace {
// An array initialised with too few strings fills the rest with empty ones without a compile
// error; this check finds such a gap.
template <typename Table>
bool HasNoEmptyEntry(const Table& table) {
  return std::none_of(table.begin(), table.end(), [](const QString& s) { return s.isEmpty(); });
}
}  // namespace

TEST(Constanten, EnumerationsFitInOneByteAndKeepTheirStoredOrdinals) {
  static_assert(sizeof(TVerkoopdocumentType) == 1 && sizeof(tBlockType) == 1 && sizeof(tCheckTemplateOnderdeel) == 1);
  // Ordinals stored in the database: a changed order would misread old data.
  EXPECT_EQ(sctECom, 3);
  EXPECT_EQ(sctAffiliate, 4);
  EXPECT_EQ(atSpreadsheet, 4);
  EXPECT_EQ(vrsCancelled, 6);
  EXPECT_EQ(pintSepayWeb, 1);
  EXPECT_EQ(ptTechnischeVoorraadAuto, 13);
  EXPECT_EQ(btCountDown, 43);
  EXPECT_EQ(ctoResponsive, 17);
  EXPECT_EQ(atVerzendViaEMailIncContactPersEnAfdrukken, 6);
  EXPECT_EQ(hravchBearer, 3);
}

TEST(Constanten, DocumentNamesFollowTheDocumentKinds) {
  // otExtraDocument is taken as the last kind, so the table holds its ordinal plus one names. A
  // kind added after it needs a name and a change here.
  EXPECT_EQ(VerkoopdocumentNamen.size(), std::size_t(otExtraDocument) + 1);
  EXPECT_EQ(VerkoopdocumentNamen[otExtraDocument], QStringLiteral("Extra documenten"));
  EXPECT_EQ(VerkoopdocumentNamen[otPrijsofferte], QStringLiteral("Offerte"));
  EXPECT_EQ(VerkoopdocumentNamen[otFactuur], QStringLiteral("Factuur"));
  EXPECT_EQ(VerkoopdocumentNamen[otKassabon], QStringLiteral("Kassabon"));
  EXPECT_EQ(InkoopdocumentNamen[itLijstVanBestelling], QStringLiteral("Lijst van bestelling"));
}

TEST(Constanten, PaymentStatusIsLookedUpByValue) {
  // The code is not the position: code 3 stands at entry 2. Unequal sizes stop the test here,
  // before a position from one table is used in the other.
  ASSERT_EQ(PaymentStatusCodes.size(), PaymentStatusNamen.size());
  EXPECT_EQ(PaymentStatusCodes[0], -1);
  EXPECT_EQ(PaymentStatusNamen[0], QStringLiteral("Onbepaald"));
  const struct {
    int code;
    const char* name;
  } cases[] = {
      {-1, "Onbepaald"}, {3, "Volledig betaald"}, {17, "Geannuleerd door klant"}, {41, "Gestorneerd door PSP"}};
  for (const auto& c : cases) {
    const auto at = std::find(PaymentStatusCodes.begin(), PaymentStatusCodes.end(), c.code);
    // Stops before a missing code turns into an index past the end of the names.
    ASSERT_NE(at, PaymentStatusCodes.end()) << c.code;
    EXPECT_EQ(PaymentStatusNamen[std::size_t(at - PaymentStatusCodes.begin())], QString::fromUtf8(c.name));
  }
  // Entry 2, written when a sale is marked fully paid.
  EXPECT_EQ(PaymentStatusCodes[2], 3);
  EXPECT_EQ(PaymentStatusNamen[2], QStringLiteral("Volledig betaald"));
}

TEST(Constanten, NamedTablesHaveTheirEntries) {
  EXPECT_EQ(AutoTaakNamen[17], QStringLiteral("Varnesto importeren/updaten"));
  EXPECT_EQ(AutoTaakNamen[0], QStringLiteral("Artikelen importeren/updaten"));
  EXPECT_EQ(StatusActieNamen[9], QStringLiteral("Picklijst afdrukken"));
  EXPECT_EQ(StatusTypeNamen[2], QStringLiteral("Vervallen"));
  EXPECT_EQ(OptieTypeNamen[1], QStringLiteral("Maat"));
  EXPECT_EQ(AdministratieveArtikelNamen[6], QStringLiteral("Comissie affiliate netwerk"));
  const QString letters = QStringLiteral("PFAV");
  // The position in letters is the position in AdresTypes, so a new address type needs its letter
  // added at the same place.
  for (std::size_t i = 0; i < AdresTypes.size(); ++i) {
    EXPECT_FALSE(AdresTypes[i].Omschrijving.isEmpty());
    EXPECT_EQ(AdresTypes[i].Code, letters[qsizetype(i)]);
  }
  EXPECT_EQ(AdresTypes[2].Omschrijving, QStringLiteral("Afleveradres"));
  for (bool ok : {HasNoEmptyEntry(PaymentStatusNamen), HasNoEmptyEntry(AutoTaakNamen),
                  HasNoEmptyEntry(StatusActieNamen), HasNoEmptyEntry(AdministratieveArtikelNamen)})
    EXPECT_TRUE(ok);
}

TEST(Constanten, EuropeanVatRates) {
  const auto index = [](const char* code) {
    const auto at = std::find(EULandcodes.begin(), EULandcodes.end(), QLatin1String(code));
    // A missing code gives -1, which no real position can equal.
    return at == EULandcodes.end() ? -1 : int(at - EULandcodes.begin());
  };
  const struct {
    const char* code;
    int index;
    double standard, reduced;
  } cases[] = {{"BE", 0, 21, 6},  {"DK", 3, 25, 25},  {"FR", 7, 20, 5.5},  {"GR", 8, 24, 6},
               {"NL", 16, 21, 9}, {"AT", 17, 20, 10}, {"SI", 21, 22, 9.5}, {"HR", 26, 25, 5}};
  for (const auto& c : cases) {
    // Ends the test if a country has moved, because both rate tables are read at this same
    // position. NL at 16, for example, must find 21 and 9 there.
    ASSERT_EQ(index(c.code), c.index) << c.code;
    // Exact comparison of doubles works for these rates: whole numbers and halves such as 5.5 have
    // an exact binary form.
    EXPECT_EQ(EUBTWHoogTarieven[std::size_t(c.index)], c.standard) << c.code;
    EXPECT_EQ(EUBTWLaagTarieven[std::size_t(c.index)], c.reduced) << c.code;
  }
  // The list holds country codes; EL, the prefix of Greek VAT numbers, is not found in it.
  EXPECT_EQ(index("EL"), -1) << "Greece is GR";
  for (const QString& code : EULandcodes)
    EXPECT_EQ(code, code.toUpper());
}

TEST(Constanten, CodeListsAreCompleteAndOrdered) {
  EXPECT_TRUE(HasNoEmptyEntry(TaalRegioCodes));
  EXPECT_EQ(TaalRegioCodes.front(), QStringLiteral("de"));
  // A fixed position in the middle notices a code inserted or removed earlier in the list, which
  // the first and last entries would not show.
  EXPECT_EQ(TaalRegioCodes[44], QStringLiteral("nl"));
  EXPECT_EQ(TaalRegioCodes.back(), QStringLiteral("ru-md"));
  for (const QString& code : TaalRegioCodes)
    EXPECT_EQ(code, code.toLower());

  EXPECT_TRUE(std::is_sorted(ValutaCodes.begin(), ValutaCodes.end()));
  // This compares neighbours only, so it finds every duplicate just because the list is sorted.
  EXPECT_EQ(std::adjacent_find(ValutaCodes.begin(), ValutaCodes.end()), ValutaCodes.end()) << "no duplicates";
  for (const QString& code : ValutaCodes)
    EXPECT_EQ(code.size(), 3) << code.toStdString();
  EXPECT_EQ(ValutaCodes.front(), QStringLiteral("AED"));
  EXPECT_EQ(ValutaCodes.back(), QStringLiteral("ZWL"));
  EXPECT_NE(std::find(ValutaCodes.begin(), ValutaCodes.end(), QStringLiteral("EUR")), ValutaCodes.end());
}

TEST(Constanten, TranslatableFeedFieldsAreASubsetWithTheSameLabels) {
  EXPECT_TRUE(HasNoEmptyEntry(FeedVelden));
  EXPECT_TRUE(HasNoEmptyEntry(FeedVeldLabels));
  EXPECT_EQ(FeedVeldLabels[19], QString::fromUtf8("Commerciële voorraad"));
  EXPECT_EQ(FeedVelden[39], QStringLiteral("VariantParentArticlecode2"));
  // Entry i of the translatable tables must equal entry keys[i] of the full tables. Entry 5, for
  // instance, is compared with FeedVelden[12] and FeedVeldLabels[12], so inserting a feed field
  // means shifting the later keys.
  const std::size_t keys[] = {1, 2, 3, 4, 6, 12, 16, 17, 31, 32};
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(FeedVertaalbareVelden[i], FeedVelden[keys[i]]);
    EXPECT_EQ(FeedVertaalbareVeldLabels[i], FeedVeldLabels[keys[i]]);
  }
}
