// Discounts on both engines: lines priced again for the customer and by
// combination offers, the discount on the order total rebuilt with every
// recomputation, and coupons: their checks in order, their amounts, their
// uses counted with the line, and a coupon's last use spent once by two
// tills at the same moment.
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "sales/U_VerkoopTotalen.h"
#include "sales/discounts/U_Kortingen.h"
#include "sales/support/U_VerkoopTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerkplek.h"

#include <QDateTime>
#include <QThread>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

using test::C;
using test::D;

// Runs the pricing and coupon functions on a real sale and compares the stored lines and totals
// with amounts worked out by hand. SetUp makes three articles at 7.00, 10.00 and 12.00, which the
// expected numbers build on. A test calls Verkoop first and then Regel, since lines, coupons and
// recomputation all work on the current sale. Coupons are written straight to their table by Bon
// and applied by code. Results are mostly read back with SQL, so they show what was stored and not
// what a table object still holds.
class Discounts : public test::TVerkoopTest {
 protected:
  void SetUp() override {
    test::TVerkoopTest::SetUp();
    vaas = NieuwArtikel("Vaas", {{"BTWTarief", QString("Hoog")}, {"Prijs", D("7.00")}});
    pot = NieuwArtikel("Pot", {{"BTWTarief", QString("Hoog")}, {"Prijs", D("10.00")}});
    schaal = NieuwArtikel("Schaal", {{"BTWTarief", QString("Hoog")}, {"Prijs", D("12.00")}});
    // The five refusals a coupon can meet in these tests, 30947 to 30951, are accepted in advance,
    // so a test only has to check which of them was shown.
    for (int bericht = 30947; bericht <= 30951; ++bericht)
      scope->AcceptInformation(bericht);
  }
  void TearDown() override {
    Kortingsbon_SetTestHook({});
    test::TDataModTest::TearDown();
  }
  int Verkoop() { return TVerkoopTest::Verkoop("Bestelling"); }
  // Appends a line to the current sale through the table object and returns its number. The amount
  // is that of the whole line, not of one piece: 20 vases at 7.00 are passed as 140.00. A
  // deliberately wrong amount, such as 99.00, shows whether a recomputation replaced it; handmatig
  // marks the line as priced by hand, which has to protect it.
  int Regel(int artikel, const char* aantal, const char* bedrag, bool handmatig = false) {
    TMBTable& r = *Dm().Verkoop_Table;
    r.Append();
    r.FieldByName("Artikelnr").SetAsInteger(artikel);
    r.FieldByName("Aantal").SetAsCurrency(C(aantal));
    r.FieldByName("Bedrag").SetAsCurrency(C(bedrag));
    r.FieldByName("Verleendekorting").SetAsCurrency({});
    r.FieldByName("bedraghandmatiggewijzigd").SetAsBoolean(handmatig);
    r.Post();
    // Read after Post, while the new line is still the current row.
    return r.FieldByName("Nummer").AsInteger();
  }
  // Goes through the raw decimal value, so no floating-point rounding can enter the comparison.
  Currency RegelBedrag(int regel) {
    return Currency::FromRaw(Waarde("SELECT Bedrag FROM Verkoop WHERE Nummer = ?", {regel}).ToDecimalRaw());
  }
  // The lines of the current sale with that article: "amount" each.
  QStringList RegelsVan(int artikel) {
    // NULLIF turns an empty Extrainfo into NULL, so both engines give the bare amount for a line
    // without text. A line with text reads as "-5.00 VIJF". The order by number is the order in
    // which the lines were added.
    QStringList out;
    for (const TDbRow& r :
         Db().Execute("SELECT Bedrag, NULLIF(Extrainfo, '') FROM Verkoop WHERE Verkoophandelingnr = ? "
                      "AND Artikelnr = ? ORDER BY Nummer",
                      {Handeling(), artikel})
             .rows)
      out << Currency::FromRaw(r[0].ToDecimalRaw()).ToText(2) + (r[1].IsNull() ? QString() : " " + r[1].ToText());
    return out;
  }
  // Lists every line whose article is not one of the three from SetUp. That covers coupon lines,
  // but also any other article a test adds itself, such as a gift voucher.
  QStringList KortingsregelsVanVerkoop() {
    QStringList out;
    for (const TDbRow& r :
         Db().Execute("SELECT Bedrag, NULLIF(Extrainfo, '') FROM Verkoop WHERE Verkoophandelingnr = ? AND "
                      "Artikelnr NOT IN (?, ?, ?) ORDER BY Nummer",
                      {Handeling(), vaas, pot, schaal})
             .rows)
      out << Currency::FromRaw(r[0].ToDecimalRaw()).ToText(2) + (r[1].IsNull() ? QString() : " " + r[1].ToText());
    return out;
  }
  // Adds a coupon that works by default: 5 off as a fixed amount (Type 0), available and without
  // limits. The pairs in velden then overwrite single columns, so a test names only what differs.
  // Type 1 turns Kortingsbedrag into a percentage.
  int Bon(const QString& code, const QList<QPair<QString, TDbValue>>& velden = {}) {
    Db().Execute("INSERT INTO Kortingsbonnen (Boncode, Kortingsbedrag, Type, Beschikbaar) VALUES (?, 5, 0, TRUE)",
                 {code});
    // The highest number is the row just inserted, as nothing else adds coupons in between.
    const TDbValue nummer = Waarde("SELECT MAX(Nummer) FROM Kortingsbonnen");
    // Column names cannot be bound as parameters, so the name is put into the statement and only
    // the value is bound. Names must therefore come from the test code itself.
    for (const auto& v : velden)
      Db().Execute(QStringLiteral("UPDATE Kortingsbonnen SET %1 = ? WHERE Nummer = ?").arg(v.first),
                   {v.second, nummer});
    return static_cast<int>(nummer.ToInt64());
  }
  QString Laatste() {
    const QStringList n = scope->MessageNumbers();
    return n.isEmpty() ? QString() : n.last();
  }

  int vaas = 0, pot = 0, schaal = 0;
};

TEST_P(Discounts, ACouponIsCheckedInItsOrder) {
  Verkoop();
  // The sale comes to exactly 140.00, so the minimum of 140.01 refuses and the one of 140.00
  // applies: the limit itself counts as reached.
  Regel(vaas, "20", "140.00");
  const QDateTime nu = QDateTime::currentDateTime();
  Bon("GEEN");
  Bon("UIT", {{"Beschikbaar", false}});
  Bon("ACCOUNT", {{"limituseaccount", true}});
  Bon("MINIMUM", {{"minimumorder", D("140.01")}});
  Bon("PRECIES", {{"minimumorder", D("140.00")}});
  Bon("GISTEREN", {{"availableto", nu.addDays(-1)}});
  Bon("MORGEN", {{"availablefrom", nu.addDays(1)}});
  Bon("NU", {{"availablefrom", nu.addDays(-1)}, {"availableto", nu.addDays(1)}});
  // This coupon is tied to the pot while the sale holds only vases, hence 30947. LEEGSPECIFIEK
  // below has the same flag but no articles listed, and applies.
  const int artikelBon = Bon("ARTIKEL", {{"artikelspecifiek", true}});
  Db().Execute("INSERT INTO Kortingsbonart (bonnr, artikelnr) VALUES (?, ?)", {artikelBon, pot});
  Bon("LEEGSPECIFIEK", {{"artikelspecifiek", true}});
  // Unavailable, and too low an order as well: the first check speaks.
  Bon("ALLES", {{"Beschikbaar", false}, {"minimumorder", D("99")}, {"availableto", nu.addDays(-1)}});
  struct rGeval {
    QString code;
    int bericht;  // 0: applied
  };
  // The cases share one sale and every applied coupon adds a line of -5.00. PRECIES therefore has
  // to stay the first case that applies, as its minimum equals the untouched total. The codes with
  // % and quotes must be taken as plain text: neither may match a coupon, although GEEN exists.
  // The last case finds GEEN by its lower-case spelling.
  const QList<rGeval> gevallen{
      {"", 30951},         {"   ", 30951},       {QString(60, 'A'), 30951},
      {"%", 30951},        {"'", 30951},         {"GEEN' OR '1'='1", 30951},
      {"ONBEKEND", 30951}, {"UIT", 30950},       {"ACCOUNT", 30950},
      {"ALLES", 30950},    {"MINIMUM", 30949},   {"GISTEREN", 30948},
      {"MORGEN", 30948},   {"ARTIKEL", 30947},   {"PRECIES", 0},
      {"NU", 0},           {"LEEGSPECIFIEK", 0}, {"geen", 0},  // another case
  };
  // Starts at 1 for the line of vases and goes up with each applied coupon, so a refusal that
  // still left a line behind fails at its own case.
  int regels = 1;
  for (const rGeval& g : gevallen) {
    // Forgets the messages of the previous case, so the list below must hold exactly one number or
    // none.
    scope->Clear();
    const bool toegepast = Kortingsbon_ToepassenOpActieveVerkoop(g.code);
    EXPECT_EQ(toegepast, g.bericht == 0) << g.code.toStdString();
    if (g.bericht) {
      EXPECT_EQ(scope->MessageNumbers(), QStringList{QString::number(g.bericht)}) << g.code.toStdString();
    } else {
      EXPECT_TRUE(scope->MessageNumbers().isEmpty()) << g.code.toStdString();
      ++regels;
    }
    EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Verkoop WHERE Verkoophandelingnr = ?", {Handeling()}).ToInt64(), regels)
        << g.code.toStdString();
  }
}

TEST_P(Discounts, ACouponLineCarriesItsAmountAndCodeAndLowersTheTotal) {
  Verkoop();
  Regel(vaas, "2", "14.00");
  Regel(pot, "3", "30.00");
  Bon("VIJF");
  ASSERT_TRUE(Kortingsbon_ToepassenOpActieveVerkoop("VIJF"));
  EXPECT_EQ(KortingsregelsVanVerkoop(), QStringList{"-5.00 VIJF"});
  // 14.00 + 30.00 - 5.00 = 39.00, so the total was already updated by applying the coupon, without
  // a separate recomputation here.
  EXPECT_EQ(Kop("Bedrag"), C("39"));
  const QString handmatig = Waarde(
                                "SELECT bedraghandmatiggewijzigd FROM Verkoop WHERE Verkoophandelingnr = ? AND "
                                "Extrainfo = 'VIJF'",
                                {Handeling()})
                                .ToText();
  // The coupon line must count as priced by hand, since a recomputation prices other lines again
  // from their article. The value is compared as text because a boolean may come back as 1 or as
  // true.
  EXPECT_TRUE(handmatig == "1" || handmatig.toLower() == "true") << handmatig.toStdString();
}

TEST_P(Discounts, PercentageCouponsOnTheBaseOrOnTheirArticles) {
  Verkoop();
  Regel(vaas, "2", "14.00");
  Regel(pot, "3", "30.00");
  Bon("TIEN", {{"Type", 1}, {"Kortingsbedrag", D("10")}});
  ASSERT_TRUE(Kortingsbon_ToepassenOpActieveVerkoop("TIEN"));
  // 10% of 14.00 + 30.00 is 4.40.
  EXPECT_EQ(KortingsregelsVanVerkoop(), QStringList{"-4.40 TIEN"});
  // Only the pots count for a coupon of the pots; the coupon line itself
  // is no pot.
  const int potten = Bon("POTTEN", {{"Type", 1}, {"Kortingsbedrag", D("15")}, {"artikelspecifiek", true}});
  Db().Execute("INSERT INTO Kortingsbonart (bonnr, artikelnr) VALUES (?, ?)", {potten, pot});
  ASSERT_TRUE(Kortingsbon_ToepassenOpActieveVerkoop("POTTEN"));
  // 15% of the pots' 30.00 is 4.50. The vases and the first coupon's line stay out of it, and the
  // first coupon's own amount does not change.
  EXPECT_EQ(KortingsregelsVanVerkoop(), (QStringList{"-4.40 TIEN", "-4.50 POTTEN"}));
}

TEST_P(Discounts, APercentageCouponOnASaleWithoutBaseAddsALineOfNothing) {
  Verkoop();
  // The flag keeps this article out of the amount that percentage coupons are taken from, so a
  // sale with only this line has a base of zero.
  const int cadeau = NieuwArtikel("Cadeaubon", {{"BTWTarief", QString("Hoog")}, {"geenprockortingsbon", true}});
  Regel(cadeau, "1", "25.00");
  EXPECT_EQ(Kop("bedragexgeenprockbart"), Currency());
  Bon("TIEN", {{"Type", 1}, {"Kortingsbedrag", D("10")}});
  ASSERT_TRUE(Kortingsbon_ToepassenOpActieveVerkoop("TIEN"));
  // 10% of nothing is 0.00, yet the coupon is applied and leaves its line. The 25.00 is the
  // voucher itself, listed because it is not one of the fixture's three articles.
  EXPECT_EQ(KortingsregelsVanVerkoop(), (QStringList{"25.00", "0.00 TIEN"}));
}

TEST_P(Discounts, ACouponsLastUseIsSpentOnceAndThenItIsUnavailable) {
  Verkoop();
  Regel(vaas, "2", "14.00");
  const int bon = Bon("EENMALIG", {{"limittotaluse", true}, {"limittotalusetimes", 1}});
  ASSERT_TRUE(Kortingsbon_ToepassenOpActieveVerkoop("EENMALIG"));
  // Counting the use takes the limit from 1 to 0, and reaching 0 also switches the coupon off. The
  // second try is then refused as unavailable, and the sale keeps its single coupon line.
  EXPECT_EQ(Waarde("SELECT limittotalusetimes FROM Kortingsbonnen WHERE Nummer = ?", {bon}).ToInt64(), 0);
  EXPECT_FALSE(Waarde("SELECT Beschikbaar FROM Kortingsbonnen WHERE Nummer = ?", {bon}).ToBool());
  scope->Clear();
  EXPECT_FALSE(Kortingsbon_ToepassenOpActieveVerkoop("EENMALIG"));
  EXPECT_EQ(Laatste(), "30950");
  EXPECT_EQ(KortingsregelsVanVerkoop(), QStringList{"-5.00 EENMALIG"});
}

// The availability is read before the use is counted: a use spent in the
// meantime (the row says available, none left) refuses without a line.
TEST_P(Discounts, AUseSpentInTheMeantimeAddsNoLine) {
  Verkoop();
  Regel(vaas, "2", "14.00");
  // Bon leaves Beschikbaar TRUE, so the row contradicts itself: available, but with 0 uses left.
  // Only the counting step can refuse it, and the count must stay 0 instead of going to -1.
  const int bon = Bon("OP", {{"limittotaluse", true}, {"limittotalusetimes", 0}});
  EXPECT_FALSE(Kortingsbon_ToepassenOpActieveVerkoop("OP"));
  EXPECT_EQ(Laatste(), "30950");
  EXPECT_TRUE(KortingsregelsVanVerkoop().isEmpty());
  EXPECT_EQ(Waarde("SELECT limittotalusetimes FROM Kortingsbonnen WHERE Nummer = ?", {bon}).ToInt64(), 0);
}

TEST_P(Discounts, AWebOrdersUseIsCountedWithoutRefusingAndNeverBelowNothing) {
  const int twee = Bon("TWEE", {{"limittotaluse", true}, {"limittotalusetimes", 2}});
  // Has a number of uses but not the limittotaluse flag, so that number must not be counted down.
  const int vrij = Bon("VRIJ", {{"limittotalusetimes", 1}});
  // The lower-case code finds TWEE and takes it from 2 to 1, which leaves it available.
  Kortingsbon_GebruikRegistreren("twee");
  EXPECT_EQ(Waarde("SELECT limittotalusetimes FROM Kortingsbonnen WHERE Nummer = ?", {twee}).ToInt64(), 1);
  EXPECT_TRUE(Waarde("SELECT Beschikbaar FROM Kortingsbonnen WHERE Nummer = ?", {twee}).ToBool());
  // Three more uses with only one left: the first reaches 0 and switches the coupon off, the other
  // two must leave the count at 0.
  for (int i = 0; i < 3; ++i)
    Kortingsbon_GebruikRegistreren("TWEE");
  EXPECT_EQ(Waarde("SELECT limittotalusetimes FROM Kortingsbonnen WHERE Nummer = ?", {twee}).ToInt64(), 0);
  EXPECT_FALSE(Waarde("SELECT Beschikbaar FROM Kortingsbonnen WHERE Nummer = ?", {twee}).ToBool());
  Kortingsbon_GebruikRegistreren("VRIJ");
  // An unknown code is passed over without an error.
  Kortingsbon_GebruikRegistreren("BESTAATNIET");
  EXPECT_EQ(Waarde("SELECT limittotalusetimes FROM Kortingsbonnen WHERE Nummer = ?", {vrij}).ToInt64(), 1);
  EXPECT_TRUE(Waarde("SELECT Beschikbaar FROM Kortingsbonnen WHERE Nummer = ?", {vrij}).ToBool());
}

TEST_P(Discounts, LinesArePricedAgainExceptThosePricedByHand) {
  Verkoop();
  const int opnieuw = Regel(vaas, "2", "99.00");
  const int hand = Regel(pot, "1", "1.00", true);
  VerkoopRegelsEnTotaalUitrekennen();
  // 2 vases at 7.00 give 14.00 in place of the 99.00 entered. The line by hand keeps its 1.00,
  // though a pot costs 10.00, and the total follows as 15.00.
  EXPECT_EQ(RegelBedrag(opnieuw), C("14"));
  EXPECT_EQ(RegelBedrag(hand), C("1"));
  EXPECT_EQ(Kop("Bedrag"), C("15"));
}

TEST_P(Discounts, CombinationOffersLowerTheUnitPriceWhenTheirBaseIsOnTheSale) {
  // A (vaas) x 2 and C (schaal) x 1 on the sale; offers (A, B, from 2, 5.00)
  // and (C, B, from 1, 6.00); B is the pot.
  Db().Execute("INSERT INTO Artcomb (Basisartikelnr, Combinatieartikelnr, Bijaantalvan, Prijs) VALUES (?, ?, 2, 5)",
               {vaas, pot});
  Db().Execute("INSERT INTO Artcomb (Basisartikelnr, Combinatieartikelnr, Bijaantalvan, Prijs) VALUES (?, ?, 1, 6)",
               {schaal, pot});
  Db().Execute("UPDATE Artikels SET Prijs = 7 WHERE Nummer = ?", {pot});
  struct rGeval {
    const char* vazen;
    const char* potPrijs;  // the pot's price per piece
    const char* verwacht;  // the line of 3 pots afterwards
  };
  // The pot gets the lowest price open to it. With 2 vases both offers count, and 5.00 beats 6.00
  // and 7.00: 3 x 5.00 = 15.00. With 1 vase the first offer misses its minimum of 2, which leaves
  // 6.00: 18.00. At 4.00 the pot's own price is below both offers: 12.00.
  for (const rGeval& g : QList<rGeval>{{"2", "7.00", "15.00"}, {"1", "7.00", "18.00"}, {"2", "4.00", "12.00"}}) {
    Db().Execute("UPDATE Artikels SET Prijs = ? WHERE Nummer = ?", {D(g.potPrijs), pot});
    Verkoop();
    // The amount of 1.00 is only a filler, as the recomputation prices these lines again.
    Regel(vaas, g.vazen, "1.00");
    Regel(schaal, "1", "12.00");
    const int potten = Regel(pot, "3", "1.00");
    VerkoopRegelsEnTotaalUitrekennen();
    EXPECT_EQ(RegelBedrag(potten), C(g.verwacht)) << g.vazen << " vases, pots at " << g.potPrijs;
  }
  // A line priced by hand never gets a combination price.
  Verkoop();
  Regel(vaas, "2", "14.00");
  // The pot still costs 4.00 from the last case, so pricing this line again would give 12.00 and
  // not the 30.00 entered.
  const int hand = Regel(pot, "3", "30.00", true);
  VerkoopRegelsEnTotaalUitrekennen();
  EXPECT_EQ(RegelBedrag(hand), C("30"));
}

TEST_P(Discounts, TheOrderDiscountFollowsTheLinesAtEveryRecomputation) {
  SetDiscount_OnTotalAmount_Apply(true);
  // With 0 the discounts below are percentages: 5% from 100 and 10% from 250. The second argument
  // is the level.
  SetDiscount_OnTotalAmount_PercentualOrAmount(0);
  SetDiscount_OnTotalAmount_From(100, 1);
  SetDiscount_OnTotalAmount_Discount(5, 1);
  SetDiscount_OnTotalAmount_From(250, 2);
  SetDiscount_OnTotalAmount_Discount(10, 2);
  Verkoop();
  const int schalen = Regel(schaal, "25", "300.00");
  VerkoopRegelsEnTotaalUitrekennen();
  const int artikel = GetDiscount_OnTotalAmount_EqualsArticle();
  // Without an article the lookups below would find no lines, and the last check for an empty list
  // would pass for the wrong reason.
  ASSERT_NE(artikel, -1);
  // 25 x 12.00 = 300.00 reaches the second level: 10% is 30.00, which leaves 270.00.
  EXPECT_EQ(RegelsVan(artikel), QStringList{"-30.00"});
  EXPECT_EQ(Kop("Bedrag"), C("270"));
  // Fewer lines: the old discount goes, the lower level's comes.
  TMBTable& r = *Dm().Verkoop_Table;
  // Recomputing may add or remove a discount line, so the line to edit is looked up again instead
  // of trusting the current row.
  ASSERT_TRUE(r.Locate("Nummer", {schalen}));
  r.Edit();
  r.FieldByName("Aantal").SetAsCurrency(C("10"));
  r.Post();
  VerkoopRegelsEnTotaalUitrekennen();
  // 10 x 12.00 = 120.00 reaches only the first level: 5% is 6.00, which leaves 114.00. A single
  // entry in the list shows that the earlier -30.00 was removed and not added to.
  EXPECT_EQ(RegelsVan(artikel), QStringList{"-6.00"});
  EXPECT_EQ(Kop("Bedrag"), C("114"));
  // Below the first level: no line at all.
  Db().Execute("UPDATE Artikels SET Prijs = 9.999 WHERE Nummer = ?", {schaal});
  VerkoopRegelsEnTotaalUitrekennen();
  EXPECT_EQ(RegelBedrag(schalen), C("99.99"));
  EXPECT_TRUE(RegelsVan(artikel).isEmpty());
  EXPECT_EQ(Kop("Bedrag"), C("99.99"));
}

TEST_P(Discounts, OrderDiscountLevelsThatAreNoNumbersDoNotCount) {
  SetDiscount_OnTotalAmount_Apply(true);
  // With 1 the discounts are fixed amounts, so level 1 takes 2.50 off from 50 upwards.
  SetDiscount_OnTotalAmount_PercentualOrAmount(1);
  SetDiscount_OnTotalAmount_From(50, 1);
  SetDiscount_OnTotalAmount_Discount(2.5, 1);
  // The setters take numbers only, so the text is stored directly as a setting. Were this level
  // read as starting at 0, its 100 would win at an order of 300.
  InstellingOpslaan("Discount_OnTotalAmount_From2", "veel");
  InstellingOpslaan("Discount_OnTotalAmount_Discount2", "100");
  // A level that starts at 0 does not count either. Otherwise its 50 would be given at 300, and at
  // 49.99 as well, where nothing is expected.
  SetDiscount_OnTotalAmount_From(0, 3);
  SetDiscount_OnTotalAmount_Discount(50, 3);
  EXPECT_EQ(OrderkortingVan(C("300")), C("2.50"));
  EXPECT_EQ(OrderkortingVan(C("49.99")), Currency());
}

TEST_P(Discounts, TheCurrentLineStaysCurrent) {
  Verkoop();
  Regel(vaas, "2", "1.00");
  const int midden = Regel(pot, "1", "1.00");
  Regel(schaal, "1", "1.00");
  TMBTable& r = *Dm().Verkoop_Table;
  // The middle line is chosen so that ending up on the first or the last line after the
  // recomputation would be noticed.
  ASSERT_TRUE(r.Locate("Nummer", {midden}));
  VerkoopRegelsEnTotaalUitrekennen();
  EXPECT_EQ(r.FieldByName("Nummer").AsInteger(), midden);
  // 14.00 + 10.00 + 12.00 = 36.00, which proves that all three lines were priced again while the
  // current row was kept.
  EXPECT_EQ(Kop("Bedrag"), C("36"));
}

BREVANTO_ON_BOTH_ENGINES(Discounts);

// Two tills spend the last use of one coupon at the same moment: the first
// holds its count uncommitted for a while, the second tries meanwhile.
class CouponWorkstations : public test::TVerkoopTest {};

// Starts two workstations on the test's own database and gives each a sale of its own, so the
// coupon row is the only thing they compete for. The first is told to pause once it has counted
// the use, and the second sends the same coupon during that pause. Exactly one may succeed.
TEST_P(CouponWorkstations, TwoTillsSpendTheLastUseOnce) {
  const int vaas = NieuwArtikel("Vaas", {{"BTWTarief", QString("Hoog")}, {"Prijs", D("7.00")}});
  Db().Execute(
      "INSERT INTO Kortingsbonnen (Boncode, Kortingsbedrag, Type, Beschikbaar, limittotaluse, "
      "limittotalusetimes) VALUES ('LAATSTE', 5, 0, TRUE, TRUE, 1)");
  Db().Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES ('Kassaklant')");
  const TDbValue klant = Waarde("SELECT MAX(Nummer) FROM Klanten");
  QList<int> verkopen;
  for (int i = 0; i < 2; ++i) {
    Db().Execute("INSERT INTO Verkoophandelingen (Type, Bedrag, Datum, Klantnr) VALUES ('Bestelling', 14, ?, ?)",
                 {QDate::currentDate(), klant});
    verkopen << static_cast<int>(Waarde("SELECT MAX(Nummer) FROM Verkoophandelingen").ToInt64());
    Db().Execute("INSERT INTO Verkoop (Verkoophandelingnr, Artikelnr, Aantal, Bedrag) VALUES (?, ?, 2, 14)",
                 {verkopen.last(), vaas});
  }
  // Taken from the open connection, so both workstations work in the very database this test fills
  // and checks.
  const QStringList argumenten = test::WerkplekDatabaseArgumenten(Dm().EDBDatabase.Params());
  test::TTestWerkplek eerste(argumenten);
  test::TTestWerkplek tweede(argumenten);
  // Both must have reported ready before the timing starts, or a slow start of the second could
  // use up the first one's pause.
  ASSERT_EQ(eerste.Antwoord(), "ready");
  ASSERT_EQ(tweede.Antwoord(), "ready");
  ASSERT_EQ(eerste.Opdracht("pause geteld 1500"), "armed");
  // Zenden does not wait for an answer, which is what lets the second command go out while the
  // first is still running.
  eerste.Zenden(QString("coupon %1 LAATSTE").arg(verkopen[0]));
  // 400 ms gives the first till time to reach its pause, and leaves about 1100 of the 1500 ms in
  // which the second one runs into the uncommitted count.
  QThread::msleep(400);
  tweede.Zenden(QString("coupon %1 LAATSTE").arg(verkopen[1]));
  const QString a = eerste.Antwoord();
  const QString b = tweede.Antwoord();
  EXPECT_EQ(a, "applied");
  // The message's number where the workstation has the translation file.
  EXPECT_TRUE(b.startsWith("refused")) << b.toStdString();
  // One coupon line over both sales, and the next check places it on the first till's sale. The
  // limit must end at 0, so the refused till took nothing off.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Verkoop WHERE Extrainfo = 'LAATSTE'").ToInt64(), 1);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Verkoop WHERE Extrainfo = 'LAATSTE' AND Verkoophandelingnr = ?", {verkopen[0]})
                .ToInt64(),
            1);
  EXPECT_EQ(Waarde("SELECT limittotalusetimes FROM Kortingsbonnen WHERE Boncode = 'LAATSTE'").ToInt64(), 0);
  EXPECT_FALSE(Waarde("SELECT Beschikbaar FROM Kortingsbonnen WHERE Boncode = 'LAATSTE'").ToBool());
}

BREVANTO_ON_BOTH_ENGINES(CouponWorkstations);

}  // namespace
