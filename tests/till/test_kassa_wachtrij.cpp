// The touch till's waiting queue on a generator administration of real size,
// on both engines: what a card shows of a parked sale, a sale without lines
// never parked, a card's sale swapped with the open one or taken back, the
// two cashiers of one till each getting their own sale back, and a parked
// sale that another workstation deleted meanwhile.
#include "data/settings/U_Instellingen.h"
#include "platform/db/U_MemTable.h"
#include "till/U_KassaVerkoopTest.h"
#include "till/U_KassaInvoerMeldingen.h"
#include "till/U_KassaWachtrij.h"

namespace brevanto {
namespace {

using test::Cur;
using test::rRegel;

class KassaWachtrijTest : public test::TKassaVerkoopTest {
 protected:
  TMemTable& Rij() { return *Dm().KassaWachtrij_Table; }
  void SetUp() override {
    test::TKassaVerkoopTest::SetUp();
    if (HasFatalFailure())
      return;
    if (Rij().Active())
      Rij().EmptyTable();
  }
  // The queue's rows as "naam|aantal|bedrag|cashierid|cashiername|verkoop".
  QStringList Kaarten() {
    QStringList k;
    TMemTable& q = Rij();
    if (!q.Active())
      return k;
    for (q.First(); !q.Eof(); q.Next())
      k << QStringLiteral("%1|%2|%3|%4|%5|%6")
               .arg(q.FieldByName("naam").AsString())
               .arg(q.FieldByName("aantal").AsInteger())
               .arg(Currency::FromDouble(q.FieldByName("bedrag").AsFloat()).ToText(2))
               .arg(q.FieldByName("cashierid").AsInteger())
               .arg(q.FieldByName("cashiername").AsString())
               .arg(q.FieldByName("verkoophandelingnr").AsInteger());
    return k;
  }
  Currency Totaal(int handeling) {
    return Currency::FromRaw(
        Waarde("SELECT BedragIncBTW FROM Verkoophandelingen WHERE Nummer = ?", {handeling}).ToDecimalRaw());
  }
  QString Verkoopcode(int handeling) {
    return Waarde("SELECT Verkoopcode FROM Verkoophandelingen WHERE Nummer = ?", {handeling}).ToText();
  }
};

TEST_P(KassaWachtrijTest, TheCardsNameTheSaleAsTheCashierKnowsIt) {
  const struct {
    const char *referentie, *code, *contact, *bedrijf;
    bool standaard;
    const char* naam;
  } gevallen[] = {
      {"REF-1", "12", "Jan", "Bakker BV", true, "REF-1"},  {"", "12", "Jan", "Bakker BV", true, "Bon: 12"},
      {"", "12", "Jan", "Bakker BV", false, "Jan - Bakker BV"}, {"", "12", "", "Bakker BV", false, "Bakker BV"},
      {"", "12", "Jan", "", false, "Jan"},                 {"", "12", "", "", false, ""},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(KassaWachtrijNaam(g.referentie, g.standaard, g.code, g.contact, g.bedrijf), g.naam) << g.naam;
  }
}

TEST_P(KassaWachtrijTest, ASaleWithLinesIsParkedAndANewOneStartsOneWithoutIsNever) {
  const int eerste = verkoop;
  // An empty sale stays where it is.
  Kassa2_ZetInWachtrijUitvoeren(zikwBasic, -1, QString());
  EXPECT_TRUE(Kaarten().isEmpty());
  EXPECT_EQ(Verkoop(), eerste);

  ASSERT_TRUE(KassaZoeken(-1, false, "2*" + artikelen[0].barcode));
  ASSERT_TRUE(KassaZoeken(-1, false, artikelen[1].barcode));
  Kassa2_ZetInWachtrijUitvoeren(zikwBasic, -1, QString());
  EXPECT_EQ(Kaarten(), QStringList{QStringLiteral("Bon: %1|2|%2|%3|[kassa]|%4")
                                       .arg(Verkoopcode(eerste), Totaal(eerste).ToText(2))
                                       .arg(kassier)
                                       .arg(eerste)});
  EXPECT_EQ(Rij().FieldByName("klantnr").AsInteger(), GetPos_StdCustomer());
  EXPECT_EQ(Rij().FieldByName("apiid").AsString(), GetEOrders_API_Common_ID().left(30));
  EXPECT_NE(Verkoop(), eerste) << "a new till sale";
  EXPECT_TRUE(Regels().isEmpty());
  EXPECT_EQ(Regels(eerste).size(), 2) << "the parked sale stays an open sale in the database";

  // With a reference the card shows it.
  const int tweede = Verkoop();
  ASSERT_TRUE(KassaZoeken(-1, false, artikelen[2].barcode));
  Db().Execute("UPDATE Verkoophandelingen SET Referentienummer = 'Tafel 4' WHERE Nummer = ?", {tweede});
  Dm().Verkoophandelingen_Table->Refresh();
  Kassa2_ZetInWachtrijUitvoeren(zikwBasic, -1, QString());
  ASSERT_EQ(Kaarten().size(), 2);
  EXPECT_TRUE(Kaarten()[1].startsWith("Tafel 4|1|")) << Kaarten()[1].toStdString();
}

TEST_P(KassaWachtrijTest, ACardSwapsWithTheOpenSaleOrComesBackIntoAnEmptyOne) {
  const int a = verkoop;
  ASSERT_TRUE(KassaZoeken(-1, false, artikelen[0].barcode));
  Kassa2_ZetInWachtrijUitvoeren(zikwBasic, -1, QString());
  const int b = Verkoop();
  ASSERT_TRUE(KassaZoeken(-1, false, artikelen[1].barcode));
  // The card of A under the cursor, clicked while B has a line: they swap.
  ASSERT_TRUE(Rij().Locate("verkoophandelingnr", {a}));
  Kassa2_ZetInWachtrijUitvoeren(zikwCurrentInOldOut, -1, QString());
  EXPECT_EQ(Verkoop(), a);
  ASSERT_EQ(Kaarten().size(), 1);
  EXPECT_TRUE(Kaarten()[0].endsWith(QStringLiteral("|%1").arg(b))) << Kaarten()[0].toStdString();
  EXPECT_EQ(Regels(), (QList<rRegel>{{artikelen[0].nummer, Cur("1")}}));

  // Clicked while the open sale is empty: B comes back, the empty sale
  // stays open in the database and the queue is one card shorter.
  Kassa2_ZetInWachtrijUitvoeren(zikwBasic, -1, QString());
  const int leeg = Verkoop();
  ASSERT_EQ(Kaarten().size(), 2);
  ASSERT_TRUE(Rij().Locate("verkoophandelingnr", {b}));
  Kassa2_ZetInWachtrijUitvoeren(zikwCurrentInOldOut, -1, QString());
  EXPECT_EQ(Verkoop(), b);
  EXPECT_EQ(Kaarten().size(), 1);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Verkoophandelingen WHERE Nummer = ?", {leeg}).ToInt64(), 1);

  // An empty queue: a click does nothing.
  Rij().EmptyTable();
  Kassa2_ZetInWachtrijUitvoeren(zikwCurrentInOldOut, -1, QString());
  EXPECT_EQ(Verkoop(), b);
}

TEST_P(KassaWachtrijTest, EachCashierGetsTheirOwnSaleBackAtASwitch) {
  const TDbResult c = Db().Execute("SELECT Nummer, Inlognaam FROM Werknemers WHERE Inlognaam = 'caissiere1'");
  ASSERT_EQ(c.rows.size(), 1u);
  const int caissiere = static_cast<int>(c.rows[0][0].ToInt64());
  const int vanKassa = verkoop;
  ASSERT_TRUE(KassaZoeken(-1, false, artikelen[0].barcode));

  // The same cashier, or none known before: nothing moves.
  Kassa2_ZetInWachtrijUitvoeren(zikwUserCurrentInOldOut, kassier, "kassa");
  Kassa2_ZetInWachtrijUitvoeren(zikwUserCurrentInOldOut, -1, QString());
  EXPECT_TRUE(Kaarten().isEmpty());
  EXPECT_EQ(Verkoop(), vanKassa);

  // The caissière logs in: kassa's sale is parked under kassa's name and,
  // with nothing parked for her, she starts a new sale.
  Inloggen(caissiere, "caissiere1");
  Kassa2_ZetInWachtrijUitvoeren(zikwUserCurrentInOldOut, kassier, "kassa");
  ASSERT_EQ(Kaarten().size(), 1);
  EXPECT_TRUE(Kaarten()[0].endsWith(QStringLiteral("|%1|[kassa]|%2").arg(kassier).arg(vanKassa)))
      << Kaarten()[0].toStdString();
  const int vanHaar = Verkoop();
  EXPECT_NE(vanHaar, vanKassa);
  ASSERT_TRUE(KassaZoeken(-1, false, artikelen[1].barcode));

  // kassa logs in again: hers is parked under her name, his comes back.
  Inloggen(kassier, "kassa");
  Kassa2_ZetInWachtrijUitvoeren(zikwUserCurrentInOldOut, caissiere, "caissiere1");
  EXPECT_EQ(Verkoop(), vanKassa);
  EXPECT_EQ(Regels(), (QList<rRegel>{{artikelen[0].nummer, Cur("1")}}));
  ASSERT_EQ(Kaarten().size(), 1);
  EXPECT_TRUE(Kaarten()[0].endsWith(QStringLiteral("|%1|[caissiere1]|%2").arg(caissiere).arg(vanHaar)))
      << Kaarten()[0].toStdString();
}

TEST_P(KassaWachtrijTest, ASaleDeletedElsewhereKeepsItsCardAndTheOpenSale) {
  const int weg = verkoop;
  ASSERT_TRUE(KassaZoeken(-1, false, artikelen[0].barcode));
  Kassa2_ZetInWachtrijUitvoeren(zikwBasic, -1, QString());
  const int open = Verkoop();
  ASSERT_TRUE(KassaZoeken(-1, false, artikelen[1].barcode));
  {
    // Another workstation removes the parked sale.
    auto ander = Dm().EDBDatabase.NewConnection();
    ander->Execute("DELETE FROM Verkoop WHERE Verkoophandelingnr = ?", {weg});
    ander->Execute("DELETE FROM Verkoophandelingen WHERE Nummer = ?", {weg});
  }
  ASSERT_TRUE(Rij().Locate("verkoophandelingnr", {weg}));
  scope->AcceptInformation(kMsgWachtrijBonWeg);
  Kassa2_ZetInWachtrijUitvoeren(zikwCurrentInOldOut, -1, QString());
  EXPECT_TRUE(scope->Shown(kMsgWachtrijBonWeg));
  // The lost sale's card stays; the open sale stays open and is not parked.
  ASSERT_EQ(Kaarten().size(), 1);
  EXPECT_TRUE(Kaarten()[0].endsWith(QStringLiteral("|%1").arg(weg)));
  EXPECT_EQ(Verkoop(), open);
  EXPECT_EQ(Regels(), (QList<rRegel>{{artikelen[1].nummer, Cur("1")}}));
}

INSTANTIATE_TEST_SUITE_P(Engines, KassaWachtrijTest, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
