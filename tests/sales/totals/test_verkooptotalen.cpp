// The totals of a sale on both engines: the header written with every line
// posted or deleted through the real line component, to the cent, whatever
// the number and order of the lines; delivery tiers, surcharges and payment
// cost; and the header that another workstation holds.
#include "data/datamodule/MBTable.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "sales/U_VerkoopTotalen.h"
#include "sales/discounts/U_Kortingen.h"
#include "sales/support/U_VerkoopTest.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

using test::C;
using test::D;

class SaleTotals : public test::TVerkoopTest {
 protected:
  void SetUp() override {
    test::TVerkoopTest::SetUp();
    hoog = NieuwArtikel("Vaas", {{"BTWTarief", QString("Hoog")}, {"Gewicht", D("0.5")}});
    laag = NieuwArtikel("Tulpen", {{"BTWTarief", QString("Laag")}, {"Gewicht", D("0.25")}});
    Dm().BedragenExBTW = false;
    // Lines are deleted as a series whose question was answered.
    DeleteBatchMode = DeleteBatchConfirmed = true;
  }
  void TearDown() override {
    DeleteBatchMode = DeleteBatchConfirmed = false;
    Dm().BedragenExBTW = false;
    Dm().HetVerkoopTotaalUitrekenen = true;
    test::TDataModTest::TearDown();
  }
  int Verkoop(const char* type = "Prijsofferte") { return TVerkoopTest::Verkoop(type); }
  // A line posted through the line component; rate: its btwhoogte, or
  // nullptr for the article's tariff.
  int Regel(int artikel, const char* aantal, const char* bedrag, const char* tarief = nullptr) {
    TMBTable& r = *Dm().Verkoop_Table;
    r.Append();
    r.FieldByName("Artikelnr").SetAsInteger(artikel);
    r.FieldByName("Aantal").SetAsCurrency(C(aantal));
    r.FieldByName("Bedrag").SetAsCurrency(C(bedrag));
    if (tarief)
      r.FieldByName("btwhoogte").SetAsCurrency(C(tarief));
    r.Post();
    return r.FieldByName("Nummer").AsInteger();
  }
  qint64 Pakket() {
    return Waarde("SELECT parcel_weight FROM Verkoophandelingen WHERE Nummer = ?",
                  {Dm().Verkoophandelingen_Table->FieldByName("Nummer").Value()})
        .ToInt64();
  }
  void KopZetten(const char* veld, const TDbValue& waarde) {
    TMBTable& h = *Dm().Verkoophandelingen_Table;
    h.Edit();
    h.FieldByName(veld).SetValue(waarde);
    h.Post();
  }
  int Bezorgvorm(const char* prijs) {
    Db().Execute("INSERT INTO Bezorgvormen (Omschrijving, Prijs) VALUES (?, ?)",
                 {QString("Vorm %1").arg(++vormen), D(prijs)});
    return static_cast<int>(Waarde("SELECT MAX(VormID) FROM Bezorgvormen").ToInt64());
  }
  void Tier(const char* tabel, int vorm, const char* van, const char* kosten) {
    Db().Execute(QStringLiteral("INSERT INTO %1 (VormID, Van, Kosten) VALUES (?, ?, ?)").arg(tabel),
                 {vorm, D(van), D(kosten)});
  }

  int hoog = 0;
  int laag = 0;
  int vormen = 0;
};

TEST_P(SaleTotals, ASaleWithoutLinesHasNothingAndALineDeletedTakesItsShareAway) {
  Verkoop();
  const int eerste = Regel(hoog, "2", "30.00");
  Regel(laag, "3", "12.00");
  EXPECT_EQ(Kop("Bedrag"), C("42"));
  EXPECT_EQ(Kop("totaalgewicht"), C("1.75"));
  TMBTable& r = *Dm().Verkoop_Table;
  ASSERT_TRUE(r.Locate("Nummer", {eerste}));
  r.Delete();
  EXPECT_EQ(Kop("Bedrag"), C("12"));
  r.First();
  r.Delete();
  for (const char* kolom : {"Bedrag", "BedragIncBTW", "totaalgewicht", "bedragexgeenprockbart"})
    EXPECT_EQ(Kop(kolom), Currency()) << kolom;
  EXPECT_EQ(Pakket(), 0);
}

TEST_P(SaleTotals, ALineWhoseArticleIsGoneCountsForNothing) {
  Verkoop();
  const int weg = NieuwArtikel("Weg", {{"BTWTarief", QString("Hoog")}, {"Gewicht", D("4")}});
  Regel(weg, "1", "99.00");
  Regel(hoog, "1", "10.00");
  EXPECT_EQ(Kop("Bedrag"), C("109"));
  Db().Execute("DELETE FROM Artikels WHERE Nummer = ?", {weg});
  VerkoopTotaalUitrekennen(tfuUndefined);
  EXPECT_EQ(Kop("Bedrag"), C("10"));
  EXPECT_EQ(Kop("totaalgewicht"), C("0.5"));
}

TEST_P(SaleTotals, PricesWithAndWithoutVat) {
  Verkoop();
  Regel(hoog, "1", "121.00");
  EXPECT_EQ(Kop("Bedrag"), C("121"));
  EXPECT_EQ(Kop("BedragIncBTW"), C("121"));
  EXPECT_EQ(VerkoopTotaalBedragen().TotaalbedragExBTW, C("100"));

  Dm().BedragenExBTW = true;
  Verkoop();
  Regel(hoog, "1", "100.00");
  EXPECT_EQ(Kop("Bedrag"), C("100"));
  EXPECT_EQ(Kop("BedragIncBTW"), C("121"));
  EXPECT_EQ(VerkoopTotaalBedragen().TotaalbedragExBTW, C("100"));
}

TEST_P(SaleTotals, ADeliveryWithoutVatStoresTheTotalWithoutVat) {
  Verkoop();
  KopZetten("Levering", 1);
  Regel(hoog, "1", "121.00");
  EXPECT_EQ(Kop("Bedrag"), C("121"));
  EXPECT_EQ(Kop("BedragIncBTW"), C("100"));
}

TEST_P(SaleTotals, ALineRateOverrulesTheArticlesTariff) {
  Verkoop();
  KopZetten("Levering", 1);
  Regel(hoog, "1", "109.00", "9");
  EXPECT_EQ(Kop("BedragIncBTW"), C("100"));
}

// Each line's share without VAT is less than a cent off a whole cent; only
// the sum per rate, divided once, gives the total to the cent.
TEST_P(SaleTotals, TheTotalIsExactAndDoesNotDependOnTheNumberOrOrderOfLines) {
  struct rGeval {
    bool exBtw;
    int levering;
    QStringList regels;  // "article:amount"
    const char* verwacht;
  };
  const QList<rGeval> gevallen{
      // Ten lines of 0.05 with VAT: 0.50 / 1.21 = 0.4132..., rounded line by
      // line it would be ten times 0.04.
      {false, 1, QStringList(10, "h:0.05"), "0.41"},
      // Seven lines of 0.03 without VAT: 0.21 x 1.21 = 0.2541, line by line
      // seven times 0.04.
      {true, 0, QStringList(7, "h:0.03"), "0.25"},
      // Both rates: 3 x 0.05 at 21 % and 4 x 0.07 at 9 %.
      {false, 1, QStringList{"h:0.05", "l:0.07", "h:0.05", "l:0.07", "l:0.07", "h:0.05", "l:0.07"}, "0.38"},
      {true, 0, QStringList{"h:0.05", "l:0.07", "h:0.05", "l:0.07", "l:0.07", "h:0.05", "l:0.07"}, "0.49"},
  };
  for (const rGeval& g : gevallen) {
    Dm().BedragenExBTW = g.exBtw;
    QList<Currency> uitkomst;
    QStringList volgorde = g.regels;
    for (int ronde = 0; ronde < 3; ++ronde) {
      Verkoop();
      KopZetten("Levering", g.levering);
      for (const QString& regel : volgorde)
        Regel(regel.startsWith('h') ? hoog : laag, "1", regel.section(':', 1).toLatin1().constData());
      uitkomst << Kop("BedragIncBTW");
      std::reverse(volgorde.begin(), volgorde.end());
      if (ronde == 1)
        std::rotate(volgorde.begin(), volgorde.begin() + 1, volgorde.end());
    }
    for (const Currency& u : uitkomst)
      EXPECT_EQ(u, C(g.verwacht)) << g.regels.join(' ').toStdString() << " ex " << g.exBtw;
  }
  // One line of the summed amount gives the same.
  Dm().BedragenExBTW = false;
  Verkoop();
  KopZetten("Levering", 1);
  Regel(hoog, "1", "0.50");
  EXPECT_EQ(Kop("BedragIncBTW"), C("0.41"));
}

TEST_P(SaleTotals, ManyLinesInRandomOrderGiveOneTotal) {
  QRandomGenerator kans(7);
  QList<QPair<int, QString>> regels;
  for (int i = 0; i < 60; ++i)
    regels << qMakePair(kans.bounded(2) ? hoog : laag, QString::number(kans.bounded(1, 5000) / 100.0, 'f', 2));
  QList<Currency> inc, bon;
  for (int ronde = 0; ronde < 2; ++ronde) {
    Verkoop();
    KopZetten("Levering", 1);
    for (const auto& r : regels)
      Regel(r.first, "1", r.second.toLatin1().constData());
    inc << Kop("BedragIncBTW");
    bon << Kop("Bedrag");
    std::shuffle(regels.begin(), regels.end(), std::mt19937(3));
  }
  EXPECT_EQ(inc[0], inc[1]);
  EXPECT_EQ(bon[0], bon[1]);
  // Worked out apart: per rate the sum divided once.
  Currency hoogSom, laagSom;
  for (const auto& r : regels)
    (r.first == hoog ? hoogSom : laagSom) += Currency::FromText(r.second);
  const __int128 fijn = static_cast<__int128>(hoogSom.Raw()) * 100000000LL * 100 / 121 +
                        static_cast<__int128>(laagSom.Raw()) * 100000000LL * 100 / 109;
  const Currency verwacht = Currency::FromRaw(static_cast<std::int64_t>(fijn / 100000000LL)).RoundedTo(2);
  EXPECT_EQ(inc[0], verwacht);
}

TEST_P(SaleTotals, ACouponBaseLeavesOutExcludedArticlesAndCostLines) {
  Verkoop();
  const int uitgesloten = NieuwArtikel("Cadeaubon", {{"BTWTarief", QString("Hoog")}, {"geenprockortingsbon", true}});
  Regel(hoog, "1", "20.00");
  Regel(uitgesloten, "1", "25.00");
  TMBTable& r = *Dm().Verkoop_Table;
  r.Append();
  r.FieldByName("Artikelnr").SetAsInteger(hoog);
  r.FieldByName("Aantal").SetAsCurrency(C("1"));
  r.FieldByName("Bedrag").SetAsCurrency(C("6.95"));
  r.FieldByName("Bezorgvorm").SetAsBoolean(true);
  r.Post();
  EXPECT_EQ(Kop("Bedrag"), C("51.95"));
  EXPECT_EQ(Kop("bedragexgeenprockbart"), C("20"));
}

TEST_P(SaleTotals, AShortcutCountsAsItsMotherArticle) {
  const int snel = NieuwArtikel(
      "Vaas (snel)",
      {{"IsSnelkoppeling", true}, {"Snelkoppeling", hoog}, {"BTWTarief", QString("Laag")}, {"Gewicht", D("9")}});
  Verkoop();
  KopZetten("Levering", 1);
  Regel(snel, "2", "121.00");
  EXPECT_EQ(Kop("totaalgewicht"), C("1")) << "the mother's weight";
  EXPECT_EQ(Kop("BedragIncBTW"), C("100")) << "the mother's tariff";
}

TEST_P(SaleTotals, TheParcelWeightGoesToTheEvenWholeNumber) {
  const int kilo = NieuwArtikel("Kilo", {{"Gewicht", D("1")}});
  for (const auto& [aantal, pakket] : QList<QPair<const char*, qint64>>{
           {"2.5", 2}, {"3.5", 4}, {"2.4999", 2}, {"2.5001", 3}, {"0.5", 0}, {"1.5", 2}}) {
    Verkoop();
    Regel(kilo, aantal, "1.00");
    EXPECT_EQ(Pakket(), pakket) << aantal;
    EXPECT_EQ(Kop("totaalgewicht"), C(aantal));
  }
}

TEST_P(SaleTotals, SurchargesTiersAndPaymentCost) {
  struct rGeval {
    const char* naam;
    int modus;  // EOrders_ShipWeightPrices_Pro
    const char* totaal;
    const char* aantal;  // of the 1 kg article
    const char* bezorg;
  };
  const int kilo = NieuwArtikel("Kilo", {{"Gewicht", D("1")}, {"TransportKosten", D("0.10")}});
  // Surcharges 25 -> 1.00, 50 -> 3.95; weight tiers 0, 5, 10; amount tiers
  // from 100 on the second table.
  const int vorm = Bezorgvorm("2.00");
  Db().Execute(
      "UPDATE Bezorgvormen SET ordertoesltot1 = 25, ordertoesl1 = 1, ordertoesltot2 = 50, ordertoesl2 = 3.95 "
      "WHERE VormID = ?",
      {vorm});
  Tier("Bezorgvormenregels", vorm, "0", "4.00");
  Tier("Bezorgvormenregels", vorm, "5", "6.00");
  Tier("Bezorgvormenregels", vorm, "10", "8.00");
  Tier("Bezorgvormenregels2", vorm, "100", "0.50");
  Tier("Bezorgvormenregels2", vorm, "200", "0.00");
  const QList<rGeval> gevallen{
      // 50.00 equals the second limit: its surcharge. 5 kg exactly: the tier of 5.
      {"equal limit, equal tier", 0, "50.00", "5", "0.50 + 2.00 + 3.95 + 6.00"},
      {"below the first limit", 0, "20.00", "4", "0.40 + 2.00 + 1.00 + 4.00"},
      {"no surcharge above the last limit", 0, "60.00", "12", "1.20 + 2.00 + 0 + 8.00"},
      // Amount tiers start at 100: 99.99 stays on weight, 100.00 goes over.
      {"just below the amount tiers", 0, "99.99", "1", "0.10 + 2.00 + 0 + 4.00"},
      {"at the amount tiers", 0, "100.00", "1", "0.10 + 2.00 + 0 + 0.50"},
      // Tiered by amount: the first table holds amount tiers.
      {"by amount", 1, "4.00", "1", "0.10 + 2.00 + 1.00 + 4.00"},
      {"by amount, at a tier", 1, "5.00", "1", "0.10 + 2.00 + 1.00 + 6.00"},
  };
  for (const rGeval& g : gevallen) {
    SetEOrders_ShipWeightPrices_Pro(g.modus);
    Verkoop();
    KopZetten("Bezorgvormnr", vorm);
    Regel(kilo, g.aantal, g.totaal);
    Currency som;
    for (const QString& deel : QString::fromLatin1(g.bezorg).split(" + "))
      som += Currency::FromText(deel);
    const rVerkoopTotaalBedragen t = VerkoopTotaalBedragen();
    EXPECT_EQ(t.Bezorgkosten, som) << g.naam;
    EXPECT_EQ(t.Totaalbedrag, Kop("Bedrag")) << g.naam << ": delivery is not part of the line total";
  }
  SetEOrders_ShipWeightPrices_Pro(0);
  // A key below the lowest start gives no tier.
  const int hoger = Bezorgvorm("0");
  Tier("Bezorgvormenregels", hoger, "1", "4.00");
  Tier("Bezorgvormenregels", hoger, "5", "6.00");
  Verkoop();
  KopZetten("Bezorgvormnr", hoger);
  Regel(kilo, "0.5", "10.00");
  EXPECT_EQ(VerkoopTotaalBedragen().Bezorgkosten, C("0.05"));
  // Two tiers of one start: the one a walk back from the end meets first.
  Tier("Bezorgvormenregels", hoger, "5", "7.00");
  Regel(kilo, "4.5", "1.00");
  EXPECT_EQ(VerkoopTotaalBedragen().Bezorgkosten, C("0.50") + C("7.00"));
  // A fixed delivery method is a line of its own: no cost here.
  KopZetten("Bezorgvormvast", true);
  EXPECT_EQ(VerkoopTotaalBedragen().Bezorgkosten, Currency());
  // A method that no longer exists costs nothing.
  KopZetten("Bezorgvormvast", false);
  KopZetten("Bezorgvormnr", 99999);
  EXPECT_EQ(VerkoopTotaalBedragen().Bezorgkosten, Currency());
}

TEST_P(SaleTotals, PaymentCostIsItsPriceAndAPercentageOfLinesAndDelivery) {
  const int vorm = Bezorgvorm("6.95");
  Db().Execute("INSERT INTO Betalingswijzen (Omschrijving, Prijs, Toeslag) VALUES ('Rembours', 0.50, 2)");
  const TDbValue wijze = Waarde("SELECT MAX(Nummer) FROM Betalingswijzen");
  Verkoop();
  KopZetten("Bezorgvormnr", vorm);
  KopZetten("Betalingswijzenr", wijze);
  const int leeg = NieuwArtikel("Leeg");
  Regel(leeg, "1", "100.00");
  const rVerkoopTotaalBedragen t = VerkoopTotaalBedragen();
  EXPECT_EQ(t.Bezorgkosten, C("6.95"));
  EXPECT_EQ(t.Betalingskosten, C("2.639"));
  KopZetten("Betalingswijzevast", true);
  EXPECT_EQ(VerkoopTotaalBedragen().Betalingskosten, Currency());
}

TEST_P(SaleTotals, SwitchedOffTheHeaderWaitsUntilSwitchedOn) {
  Verkoop();
  VerkoopTotaalUitrekennen(tfuFalse);
  Regel(hoog, "1", "10.00");
  Regel(hoog, "1", "5.00");
  EXPECT_EQ(Kop("Bedrag"), Currency());
  VerkoopTotaalUitrekennen(tfuTrue);
  EXPECT_EQ(Kop("Bedrag"), C("15"));
  EXPECT_TRUE(Dm().HetVerkoopTotaalUitrekenen);
}

TEST_P(SaleTotals, AHeaderInEditHereIsWrittenWithTheLine) {
  Verkoop();
  TMBTable& h = *Dm().Verkoophandelingen_Table;
  h.Edit();
  h.FieldByName("Referentienummer").SetAsString("REF-7");
  Regel(hoog, "1", "10.00");
  EXPECT_EQ(h.State(), dsBrowse);
  EXPECT_EQ(Kop("Bedrag"), C("10"));
  EXPECT_EQ(
      Waarde("SELECT Referentienummer FROM Verkoophandelingen WHERE Nummer = ?", {h.FieldByName("Nummer").Value()})
          .ToText(),
      "REF-7");
}

// Rows held by another session: the server engine's row locks (on the
// embedded engine one writer holds the whole file).
class SaleTotalsHeaderHeld : public SaleTotals {
 protected:
  // Another session that holds the sale's header row until it lets go.
  std::unique_ptr<TDbConnection> KopVasthouden(int verkoop) {
    auto ander = Db().Clone();
    ander->StartTransaction();
    ander->Execute(
        QStringLiteral("SELECT Nummer FROM Verkoophandelingen WHERE Nummer = ?") + ander->LockRowsNowaitClause(),
        {verkoop});
    return ander;
  }
};

// Another workstation holds the header: the line, its stock and the header
// stay as they were, the line stays in insert with what was typed, and the
// post goes through once the header is free.
TEST_P(SaleTotalsHeaderHeld, AHeaderHeldElsewhereFailsTheLinesPostWithNothingHalfStored) {
  const int verkoop = Verkoop("Bestelling");
  Db().Execute(
      "UPDATE Artikels SET Voorraad = 10, GeplandUitgaand = 0, Comvoorraad = 10, netstock = 10 "
      "WHERE Nummer = ?",
      {hoog});
  Regel(hoog, "1", "10.00");
  auto ander = KopVasthouden(verkoop);
  TMBTable& r = *Dm().Verkoop_Table;
  r.Append();
  r.FieldByName("Artikelnr").SetAsInteger(hoog);
  r.FieldByName("Aantal").SetAsCurrency(C("2"));
  r.FieldByName("Bedrag").SetAsCurrency(C("20.00"));
  try {
    r.Post();
    ADD_FAILURE() << "the post went through";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), dbeLocked);
  }
  EXPECT_EQ(r.State(), dsInsert);
  EXPECT_EQ(r.FieldByName("Bedrag").AsCurrency(), C("20"));
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Verkoop WHERE Verkoophandelingnr = ?", {verkoop}).ToInt64(), 1);
  EXPECT_EQ(Currency::FromRaw(Waarde("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = ?", {hoog}).ToDecimalRaw()),
            C("1"));
  EXPECT_EQ(Kop("Bedrag"), C("10"));
  ander->Rollback();
  r.Post();
  EXPECT_EQ(Kop("Bedrag"), C("30"));
  EXPECT_EQ(Currency::FromRaw(Waarde("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = ?", {hoog}).ToDecimalRaw()),
            C("3"));
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Verkoop WHERE Verkoophandelingnr = ?", {verkoop}).ToInt64(), 2);
}

// The same for a line's delete: the line stays when the header cannot
// follow.
TEST_P(SaleTotalsHeaderHeld, AHeaderHeldElsewhereKeepsADeletedLine) {
  const int verkoop = Verkoop();
  Regel(hoog, "1", "10.00");
  const int tweede = Regel(laag, "1", "4.00");
  auto ander = KopVasthouden(verkoop);
  TMBTable& r = *Dm().Verkoop_Table;
  ASSERT_TRUE(r.Locate("Nummer", {tweede}));
  EXPECT_THROW(r.Delete(), EDatabaseError);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Verkoop WHERE Verkoophandelingnr = ?", {verkoop}).ToInt64(), 2);
  EXPECT_EQ(r.FieldByName("Nummer").AsInteger(), tweede);
  ander->Rollback();
  r.Delete();
  EXPECT_EQ(Kop("Bedrag"), C("10"));
}

BREVANTO_ON_BOTH_ENGINES(SaleTotals);
// Lines priced again and the totals are one transaction: a header that
// cannot be written takes the new prices back too.
TEST_P(SaleTotalsHeaderHeld, RepricingWithAHeaderHeldElsewhereChangesNothing) {
  const int verkoop = Verkoop();
  Db().Execute("UPDATE Artikels SET Prijs = 7 WHERE Nummer = ?", {hoog});
  const int regel = Regel(hoog, "2", "99.00");
  auto ander = KopVasthouden(verkoop);
  try {
    VerkoopRegelsEnTotaalUitrekennen();
    ADD_FAILURE() << "the header was written";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), dbeLocked);
  }
  EXPECT_EQ(Currency::FromRaw(Waarde("SELECT Bedrag FROM Verkoop WHERE Nummer = ?", {regel}).ToDecimalRaw()), C("99"));
  TMBTable& r = *Dm().Verkoop_Table;
  EXPECT_EQ(r.FieldByName("Nummer").AsInteger(), regel);
  EXPECT_EQ(r.FieldByName("Bedrag").AsCurrency(), C("99")) << "the line shows what is stored";
  EXPECT_TRUE(Dm().HetVerkoopTotaalUitrekenen);
  ander->Rollback();
  VerkoopRegelsEnTotaalUitrekennen();
  EXPECT_EQ(Currency::FromRaw(Waarde("SELECT Bedrag FROM Verkoop WHERE Nummer = ?", {regel}).ToDecimalRaw()), C("14"));
  EXPECT_EQ(Kop("Bedrag"), C("14"));
}

INSTANTIATE_TEST_SUITE_P(Server, SaleTotalsHeaderHeld, ::testing::Values(dePostgreSQL), test::EngineName);

}  // namespace

namespace {

// The generator's sale of 1,000 lines (mixed rates, shortcuts, a line of a
// deleted article, cost lines, a delivery method with tiers and surcharges,
// a payment method): priced again, its order discount rebuilt and its
// totals stored, reading its lines a bounded number of times.
class SaleTotalsAtRealSize : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    QString fout;
    admin = test::BenchAdministratieOpenen({300, 20, 0, false, 60, true}, map.filePath(QStringLiteral("Winkel")),
                                           GetParam(), fout);
    ASSERT_NE(admin, nullptr) << fout.toStdString();
    ASSERT_TRUE(admin->DataMod().BestandenOpenen(false, false));
  }
  void TearDown() override {
    if (admin)
      admin->DataMod().EDBDatabase.Connection().SetStatementHook({});
    admin.reset();
  }
  QTemporaryDir map;
  test::TScriptedPresenterScope scope;
  std::unique_ptr<test::TTestAdministratie> admin;
};

TEST_P(SaleTotalsAtRealSize, AThousandLinesAreReadABoundedNumberOfTimes) {
  TDataMod_Ord& dm = admin->DataMod();
  TDbConnection& db = dm.EDBDatabase.Connection();
  const TDbValue nummer =
      db.Execute("SELECT Nummer FROM Verkoophandelingen WHERE Referentienummer = 'TOTALS-1000'").Scalar();
  ASSERT_FALSE(nummer.IsNull());
  ASSERT_EQ(db.Execute("SELECT COUNT(*) FROM Verkoop WHERE Verkoophandelingnr = ?", {nummer}).Scalar().ToInt64(), 1000);
  SetDiscount_OnTotalAmount_Apply(true);
  TMBTable& verkopen = *dm.Verkoophandelingen_Table;
  verkopen.SetMasterSource(nullptr);
  verkopen.Refresh();
  ASSERT_TRUE(verkopen.Locate("Nummer", {nummer}));
  TMBTable& regels = *dm.Verkoop_Table;
  regels.First();
  regels.Next();
  const int huidig = regels.FieldByName("Nummer").AsInteger();
  // The first run brings every line to its customer's price.
  VerkoopRegelsEnTotaalUitrekennen();
  const QRegularExpression regelTabel(QStringLiteral(R"((from|join|update|into)\s+"?verkoop"?(\s|$))"),
                                      QRegularExpression::CaseInsensitiveOption);
  int lezingen = 0;
  int statements = 0;
  db.SetStatementHook([&](const QString& sql, const TDbResult&) {
    ++statements;
    if (regelTabel.match(sql).hasMatch())
      ++lezingen;
  });
  VerkoopRegelsEnTotaalUitrekennen();
  db.SetStatementHook({});
  // A page of lines at a time, never a statement per line.
  EXPECT_GT(lezingen, 0);
  EXPECT_LT(lezingen, 60) << "of " << statements << " statements";
  EXPECT_EQ(regels.FieldByName("Nummer").AsInteger(), huidig);
  EXPECT_TRUE(dm.HetVerkoopTotaalUitrekenen);
  // The stored total is the lines' sum, the deleted article's line left
  // out, worked out apart here.
  Currency som;
  for (const TDbRow& r : db.Execute("SELECT v.Bedrag FROM Verkoop v JOIN Artikels a ON a.Nummer = v.Artikelnr "
                                    "WHERE v.Verkoophandelingnr = ?",
                                    {nummer})
                             .rows)
    som += Currency::FromRaw(r[0].ToDecimalRaw());
  const Currency bedrag = Currency::FromRaw(
      db.Execute("SELECT Bedrag FROM Verkoophandelingen WHERE Nummer = ?", {nummer}).Scalar().ToDecimalRaw());
  EXPECT_EQ(bedrag, som.RoundedTo(2));
  // The order discount of the levels the generator set: one line.
  EXPECT_EQ(db.Execute("SELECT COUNT(*) FROM Verkoop WHERE Verkoophandelingnr = ? AND Artikelnr = ?",
                       {nummer, GetDiscount_OnTotalAmount_EqualsArticle()})
                .Scalar()
                .ToInt64(),
            1);
  // The generator's coupons: the first a fixed amount, the eighth with no
  // use left.
  scope->AcceptInformation(30950);
  EXPECT_TRUE(Kortingsbon_ToepassenOpActieveVerkoop(QStringLiteral("bon000001")));
  EXPECT_FALSE(Kortingsbon_ToepassenOpActieveVerkoop(QStringLiteral("BON000008")));
  EXPECT_EQ(scope->MessageNumbers(), QStringList{QStringLiteral("30950")});
  EXPECT_EQ(db.Execute("SELECT COUNT(*) FROM Verkoop WHERE Verkoophandelingnr = ? AND COALESCE(Extrainfo, '') <> ''",
                       {nummer})
                .Scalar()
                .ToInt64(),
            1);
}

BREVANTO_ON_BOTH_ENGINES(SaleTotalsAtRealSize);

}  // namespace
