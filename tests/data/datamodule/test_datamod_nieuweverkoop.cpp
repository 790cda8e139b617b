// New sales and their lines on both engines: the till's reuse of its own
// empty sale (also against a second till in a process of its own), the
// channel's type and the addresses of a new handling; a line's price,
// options, texts, option rows, composite components and stock, all or
// nothing; the option and variant questions and the return rows.
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_BTWOpzoeken.h"
#include "data/datamodule/U_NieuweVerkoop.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/base/U_Currency.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestHoofdcassiere.h"
#include "support/core/U_TestWerknemers.h"
#include "support/core/U_TestWerkplek.h"
#include "till/U_Hoofdcassiere.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Amounts are written as decimal text, so expected values do not pass through floating point on
// their way to a Currency.
Currency C(const char* text) {
  return Currency::FromText(QString::fromLatin1(text));
}

// Each test starts with two customers and one article of price 10 with a stock of 20. The customer
// table stands on the ordinary customer, not on the till's, so a test can tell which of the two a
// sale was made for.
class NieuweVerkoop : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // The till number is a global, so it is cleared before and after each test; otherwise a number
    // set by one test would decide which sales the next one may reuse.
    HuidigeKassanummer = 0;
    klant = Klant("Bloemist Jansen");
    kassaklant = Klant("Kassaklant");
    QList<QPair<QString, TDbValue>> velden = Voorraad();
    velden << QPair<QString, TDbValue>{"Prijs", 10};
    art = NieuwArtikel("Tulpenbol", velden);
    // Adding the two customers left the table on the last one, Kassaklant. Sales for the current
    // customer must go to the other, so the table is put back on it.
    Dm().Klanten_Table->Locate("Nummer", {klant});
  }
  void TearDown() override {
    HuidigeKassanummer = 0;
    test::TDataModTest::TearDown();
  }
  int Klant(const QString& naam) {
    TMBTable& k = *Dm().Klanten_Table;
    k.Append();
    k.FieldByName("Bedrijfsnaam").SetAsString(naam);
    k.Post();
    // The number is read after the post, while the new row is still the current one.
    return k.FieldByName("Nummer").AsInteger();
  }
  static QList<QPair<QString, TDbValue>> Voorraad() {
    // The planned quantities start at 0, so a test can compare a booking with the line's quantity
    // directly instead of with a difference.
    return {{"Voorraad", 20}, {"Comvoorraad", 20}, {"netstock", 20}, {"GeplandUitgaand", 0}, {"GeplandInkomend", 0}};
  }
  TMBTable& H() { return *Dm().Verkoophandelingen_Table; }
  TMBTable& R() { return *Dm().Verkoop_Table; }
  int Huidig() { return H().FieldByName("Nummer").AsInteger(); }
  qint64 Aantal(const QString& sql, const QList<TDbValue>& p = {}) { return Waarde(sql, p).ToInt64(); }
  Currency Dec(const QString& sql, const QList<TDbValue>& p = {}) {
    const TDbValue v = Waarde(sql, p);
    // A null from the database counts as zero, so an untouched stock field and one holding 0
    // compare alike.
    return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
  }
  // A sale of the current customer, posted (type as given).
  int Verkoop(const char* type = "Bestelling") {
    // The posted sale stays the current row of the table, and the lines a test adds afterwards go
    // onto it.
    H().Append();
    H().FieldByName("Type").SetAsString(type);
    H().Post();
    return Huidig();
  }
  // A line with a price given by hand: computing the price is switched off and the price is marked
  // as changed. Tests of the customer's own price turn computing on again or start from an empty
  // record.
  TDataMod_Ord::rArtikelAanVerkoop Regel(Currency aantal, Currency prijs) {
    TDataMod_Ord::rArtikelAanVerkoop a;
    a.cArtikelnummer = art;
    a.cAantal = aantal;
    a.cVerkoopprijsUitrekenen = false;
    a.cVerkoopPrijs = prijs;
    a.cPrijsHandmatigGewijzigd = true;
    return a;
  }
  // Reads the current row of the line table, which after a successful addition is the line just
  // made, or the mother line of a composite.
  Currency Veld(const char* naam) { return R().FieldByName(naam).AsCurrency(); }

  int klant = 0;
  int kassaklant = 0;
  int art = 0;
};

// --- a new handling -----------------------------------------------------------------------------

TEST_P(NieuweVerkoop, TheTillReusesItsEmptySaleOfTodayKeptInEdit) {
  SetPos_StdCustomer(kassaklant);
  SetManaging_Logfile_POSHandeling(true);
  // A log left by an earlier run could already hold the steps looked for below, so it is removed
  // before the first call.
  QFile::remove(LogFilePath(4));
  int klantId = 0;
  int verkoopId = 0;
  ASSERT_TRUE(Dm().NieuweVerkoophandeling(sctPOS, -1, -1, -1, -1, false, klantId, verkoopId));
  EXPECT_EQ(klantId, kassaklant) << "the till sells to its standard customer";
  EXPECT_EQ(Huidig(), verkoopId);
  // A new sale is handed over already in edit, so the caller posts it before asking for another.
  EXPECT_EQ(H().State(), dsEdit);
  EXPECT_EQ(H().FieldByName("Type").AsString(), "Bestelling");
  EXPECT_EQ(H().FieldByName("saleschannel").AsInteger(), static_cast<int>(sctPOS));
  H().Post();

  // The empty sale comes back, current and held in edit; nothing is inserted.
  ASSERT_FALSE(Dm().NieuweVerkoophandeling(sctPOS, -1, -1, -1, -1, false, klantId, verkoopId));
  // Both numbers are -1 when nothing was inserted, although a sale is current. A caller that gets
  // false must read the sale from the table, as the next lines do.
  EXPECT_EQ(klantId, -1);
  EXPECT_EQ(verkoopId, -1);
  const int eerste = Huidig();
  EXPECT_EQ(H().State(), dsEdit);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Verkoophandelingen"), 1);
  // The flags are back at their resting values after the reuse path too, so calculated fields and
  // the filter keep working for whoever uses the table next.
  EXPECT_FALSE(Dm().KassaVerkoopAanHetToevoegen);
  EXPECT_TRUE(Dm().Verkoophandelingen_CalcFields_Enabled);
  EXPECT_TRUE(Dm().Verkoophandelingen_FilterRecord_Enabled);

  // Forced: a new one all the same.
  ASSERT_TRUE(Dm().NieuweVerkoophandeling(sctPOS, -1, -1, -1, -1, true, klantId, verkoopId));
  // The force argument passes over the empty sale that the previous call did reuse, so the new
  // number is higher and the count below becomes 2.
  EXPECT_GT(verkoopId, eerste);
  H().Post();
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Verkoophandelingen"), 2);

  // The log holds the steps of all three calls together. Each text must occur somewhere in it; the
  // order is not checked.
  QFile log(LogFilePath(4));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString tekst = QString::fromUtf8(log.readAll());
  for (const char* stap :
       {"New sales in POS - Ini start select std. customer", "New sales in POS - try to find standard customer",
        "New sales in POS - Nr. of standard customer: ", "New sales in POS - Customer found",
        "New sales in POS - Starting process when std customer found",
        "New sales in POS - Query for empty customer sales open", "New sales in POS - Do not create new sales",
        "New sales in POS - Old sales located"})
    EXPECT_TRUE(tekst.contains(QString::fromLatin1(stap))) << stap;
}

TEST_P(NieuweVerkoop, OnlyAnEmptySaleOfTodayOfThisEmployeeAndTillIsReused) {
  SetPos_StdCustomer(kassaklant);
  HuidigeKassanummer = 3;
  struct rGeval {
    const char* wat;
    const char* sql;
  };
  // Each statement spoils one condition of reuse and leaves the others as they were: the amount,
  // the day, the employee, the till or the customer. A second call that still took the sale back
  // would show which condition is not applied.
  const rGeval gevallen[] = {
      {"a sale with an amount", "UPDATE Verkoophandelingen SET Bedrag = 4.5 WHERE Nummer = ?"},
      {"a sale of yesterday", "UPDATE Verkoophandelingen SET Datum = ? WHERE Nummer = ?"},
      {"another employee's sale", "UPDATE Verkoophandelingen SET Werknemersnr = 4711 WHERE Nummer = ?"},
      {"another till's sale", "UPDATE Verkoophandelingen SET KassaNummer = 9 WHERE Nummer = ?"},
      {"another customer's sale", "UPDATE Verkoophandelingen SET Klantnr = ? WHERE Nummer = ?"},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    // Each round starts without sales, so the one spoiled below is the only candidate for reuse.
    Db().Execute("DELETE FROM Verkoophandelingen");
    ASSERT_TRUE(Dm().NieuweVerkoophandeling(sctPOS));
    EXPECT_EQ(H().FieldByName("KassaNummer").AsInteger(), 3);
    const int nummer = Huidig();
    H().Post();
    // The sale's number fills the last placeholder. The two statements that also take a date or a
    // customer have that placeholder first, hence the prepending.
    QList<TDbValue> p{nummer};
    if (QString(g.sql).contains("Datum"))
      p.prepend(QDate::currentDate().addDays(-1));
    if (QString(g.sql).contains("Klantnr"))
      p.prepend(klant);
    Db().Execute(g.sql, p);
    // The row was changed by direct SQL behind the table's back, so the table is read again before
    // the next call.
    H().Refresh();
    EXPECT_TRUE(Dm().NieuweVerkoophandeling(sctPOS)) << "a new sale";
    EXPECT_NE(Huidig(), nummer);
    H().Post();
  }
  // The till's own untouched sale, with a null amount, is reused.
  Db().Execute("DELETE FROM Verkoophandelingen");
  ASSERT_TRUE(Dm().NieuweVerkoophandeling(sctPOS));
  const int leeg = Huidig();
  H().Post();
  // An amount of null must count as empty just as zero does; a plain comparison with 0 in SQL
  // would not match it.
  Db().Execute("UPDATE Verkoophandelingen SET Bedrag = NULL WHERE Nummer = ?", {leeg});
  EXPECT_FALSE(Dm().NieuweVerkoophandeling(sctPOS));
  EXPECT_EQ(Huidig(), leeg);
  // The reused sale is held in edit; cancelling lets go of it without writing anything.
  H().Cancel();
}

TEST_P(NieuweVerkoop, WithoutItsStandardCustomerTheTillSaysSoAndSellsToTheCurrentOne) {
  SetPos_StdCustomer(0);
  // The answer to the message is set before the call, since the message comes up while the call is
  // running.
  scope->AnswerButton(1);
  ASSERT_TRUE(Dm().NieuweVerkoophandeling(sctPOS));
  EXPECT_TRUE(scope->Shown(30979));
  EXPECT_EQ(H().FieldByName("Klantnr").AsInteger(), klant);
  H().Post();

  // A number that belongs to no customer gives another message, 30981 instead of 30979, but ends
  // the same way: the sale goes to the current customer.
  SetPos_StdCustomer(99999);
  scope->AnswerButton(1);
  int klantId = 0;
  int verkoopId = 0;
  ASSERT_TRUE(Dm().NieuweVerkoophandeling(sctPOS, -1, -1, -1, -1, false, klantId, verkoopId));
  EXPECT_TRUE(scope->Shown(30981));
  EXPECT_EQ(klantId, klant);
  H().Post();
  // Two sales, although the first was still empty when the second was asked for: falling back on
  // the current customer does not take an empty sale back.
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Verkoophandelingen WHERE Klantnr = ?", {klant}), 2);
}

TEST_P(NieuweVerkoop, AWebOrderTakesItsTypeFromTheSettingAndItsAddressesFromTheCaller) {
  const struct {
    int instelling;
    const char* type;
  } gevallen[] = {{0, "Prijsofferte"}, {1, "Bestelling"}, {2, "Vervallen"}, {7, "Prijsofferte"}};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.instelling);
    SetCommon_Sales_WebshopOrderAs(g.instelling);
    int klantId = 0;
    int verkoopId = 0;
    // The four numbers are, in order, the postal address, the delivery address, the postal contact
    // and the delivery contact. They differ so that two swapped arguments would show.
    ASSERT_TRUE(Dm().NieuweVerkoophandeling(sctECom, 11, 12, 13, 14, false, klantId, verkoopId));
    EXPECT_EQ(klantId, klant);
    // The type and channel are read by SQL before the post below, so the row must already be
    // stored with them when the call returns.
    EXPECT_EQ(Waarde("SELECT Type FROM Verkoophandelingen WHERE Nummer = ?", {verkoopId}).ToText(), g.type);
    EXPECT_EQ(Waarde("SELECT saleschannel FROM Verkoophandelingen WHERE Nummer = ?", {verkoopId}).ToInt64(),
              static_cast<int>(sctECom));
    for (const auto& [veld, waarde] : {std::pair{"Postadresnr", 11}, std::pair{"Afleveradresnr", 12},
                                       std::pair{"Postcontactnr", 13}, std::pair{"Aflevercontactnr", 14}})
      EXPECT_EQ(H().FieldByName(veld).AsInteger(), waarde) << veld;
    H().Post();
  }
  // A back-office sale keeps the default type.
  ASSERT_TRUE(Dm().NieuweVerkoophandeling(sctManual));
  EXPECT_EQ(H().FieldByName("Type").AsString(), "Prijsofferte");
  H().Cancel();
}

TEST_P(NieuweVerkoop, WithoutCustomersNothingIsInserted) {
  Db().Execute("DELETE FROM Klanten");
  // The customers were deleted by SQL, so the table has to be read again before it shows itself
  // empty.
  Dm().Klanten_Table->Refresh();
  scope->AnswerButton(1);
  int klantId = 0;
  int verkoopId = 0;
  EXPECT_FALSE(Dm().NieuweVerkoophandeling(sctManual, -1, -1, -1, -1, false, klantId, verkoopId));
  EXPECT_EQ(klantId, -1);
  EXPECT_EQ(verkoopId, -1);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Verkoophandelingen"), 0);
  // The flag that marks a till sale in the making must be cleared on this early way out as well.
  EXPECT_FALSE(Dm().KassaVerkoopAanHetToevoegen);
}

// --- a line ---------------------------------------------------------------------------------------

TEST_P(NieuweVerkoop, AnOptionAddsItsLineToTheInfoAndItsPriceBeforeTheDiscount) {
  Verkoop();
  auto a = Regel(C("2"), C("10"));
  a.vKorting = C("10");
  // One pair of outer asterisks is taken off a label: "*Kleur*" becomes "Kleur" and
  // "**Verpakking**" becomes "*Verpakking*".
  a.cOptie[0] = "*Kleur*";
  a.cOptieKeus[0] = "rood";
  a.cOptiePrijs[0] = C("2.50");
  a.cOptie[1] = "Maat";  // no choice, no price: left out
  a.cOptie[2] = "**Verpakking**";
  // A price of 0 does not drop the option as long as it has a choice, so "doos" still reaches the
  // info text.
  a.cOptiePrijs[2] = C("0");
  a.cOptieKeus[2] = "doos";
  a.cTekst[0] = "*Kaartje*";
  a.cTekstKeus[0] = "Gefeliciteerd";
  // A text without a choice is left out, like an option without one.
  a.cTekst[1] = "Leeg";
  a.cExtraOmschrijving = "Spoed";
  a.cExtraInfo = "Van de webwinkel";
  ASSERT_TRUE(Dm().ArtikelAanVerkoopToevoegen(a));
  EXPECT_EQ(Veld("Bedrag"), C("22.50")) << "0.9 x (10 + 2.50) x 2";
  EXPECT_EQ(Veld("Verleendekorting"), C("10"));
  // The pieces are joined by carriage returns in a fixed order: options, texts, an empty row, the
  // extra description and last the extra info.
  EXPECT_EQ(R().FieldByName("Extrainfo").AsString(),
            "Kleur rood\r*Verpakking* doos\rKaartje Gefeliciteerd\r\rSpoed\rVan de webwinkel");
  EXPECT_TRUE(R().FieldByName("bedraghandmatiggewijzigd").AsBoolean());
  EXPECT_EQ(R().FieldByName("Artikelnr").AsInteger(), art);
  EXPECT_TRUE(Dm().Verkopen_CalcFields_Enabled);
}

TEST_P(NieuweVerkoop, TheCustomersPriceCarriesTheOptionsAndTheLevy) {
  Db().Execute("INSERT INTO Ecotaxes (Naam) VALUES ('Statiegeld')");
  const TDbValue eco = Waarde("SELECT Nummer FROM Ecotaxes WHERE Naam = 'Statiegeld'");
  Db().Execute("INSERT INTO ArtEcotaxes (Artnummer, Ecotaxesnummer, Heffing) VALUES (?, ?, 0.25)", {art, eco});
  Verkoop();
  // Starting from an empty record leaves the price to be computed, which is why no price is set
  // here and the line is not marked as changed by hand further down.
  TDataMod_Ord::rArtikelAanVerkoop a;
  a.cArtikelnummer = art;
  a.cAantal = C("2");
  a.cOptie[0] = "Kleur";
  a.cOptieKeus[0] = "rood";
  a.cOptiePrijs[0] = C("2.50");
  a.cExtraheffingenTekstenOpnemen = true;
  ASSERT_TRUE(Dm().ArtikelAanVerkoopToevoegen(a));
  // Worked out: 20 for the article, 5 for the option and 0.50 for the levy make 25.50. The option
  // and the levy both count per piece.
  EXPECT_EQ(Veld("Bedrag"), C("25.50")) << "10 x 2 by the customer's price, 2.50 x 2 options, 0.25 x 2 levy";
  EXPECT_FALSE(R().FieldByName("bedraghandmatiggewijzigd").AsBoolean());
  // Only the start is compared: the levy's name must follow the option after three carriage
  // returns, and what comes after the name is left open.
  EXPECT_TRUE(R().FieldByName("Extrainfo").AsString().startsWith("Kleur rood\r\r\rStatiegeld"))
      << R().FieldByName("Extrainfo").AsString().toStdString();
}

TEST_P(NieuweVerkoop, QuantityZeroSmallQuantitiesAndTheExactAmount) {
  // Fewer than 10 pieces cost 0.50 more each. The cases below take a quantity under the limit and
  // one exactly on it.
  Db().Execute("UPDATE Artikels SET Kleinaantalgrens = 10, Kleinaantalopslag = 0.5 WHERE Nummer = ?", {art});
  Verkoop("Prijsofferte");
  // Traced: 4 x (10 + 0.50) = 42.00, and 10 pieces carry no surcharge. 1.5 x 0.0833 = 0.12495
  // gives 0.12 when rounded once; rounded first to 0.1250 and then to cents it could come out as
  // 0.13.
  const struct {
    const char* aantal;
    bool magNul;
    bool uitrekenen;
    const char* prijs;
    const char* regelAantal;
    const char* bedrag;
  } gevallen[] = {
      {"0", false, false, "10", "1", "10.00"},         // 0 counts as 1
      {"0", true, false, "10", "0", "0.00"},           // unless 0 may stand
      {"4", false, true, "0", "4", "42.00"},           // below the limit: 0.50 more a piece
      {"10", false, true, "0", "10", "100.00"},        // at the limit: none
      {"1.5", false, false, "0.0833", "1.5", "0.12"},  // rounded once
      {"-2", false, false, "10", "-2", "-20.00"},      // a return line
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(std::string(g.aantal) + (g.uitrekenen ? " computed" : ""));
    // In the computed cases the price of "0" is only a filler: the amount comes from the article's
    // price of 10.
    auto a = Regel(C(g.aantal), C(g.prijs));
    a.cVerkoopprijsUitrekenen = g.uitrekenen;
    a.cAantalMagNulZijn = g.magNul;
    ASSERT_TRUE(Dm().ArtikelAanVerkoopToevoegen(a));
    EXPECT_EQ(Veld("Aantal"), C(g.regelAantal));
    EXPECT_EQ(Veld("Bedrag"), C(g.bedrag));
  }
}

TEST_P(NieuweVerkoop, TheLineTakesItsCodesTaxAndFlagsFromTheArguments) {
  Db().Execute("INSERT INTO Locatie (Code, Omschrijving) VALUES ('A1', 'Magazijn A')");
  // The article names its location by the description, not by the code A1, and the line is
  // expected to take over that same text.
  Db().Execute("UPDATE Artikels SET Locatie = 'Magazijn A' WHERE Nummer = ?", {art});
  Verkoop("Prijsofferte");
  auto a = Regel(C("3"), C("2"));
  a.cVerkoopregelcode = 77;
  a.cCartKey = 5;
  a.cPartijcode = "IK12-3";
  a.cVerwachteLeverdatum = QDateTime(QDate(2030, 3, 1), QTime(0, 0));
  a.cBezorgvorm = true;
  // A line marked as delivered gets its whole quantity as delivered, so 3 of 3 below.
  a.cGeleverd = true;
  a.cCommissionPerUnit = C("0.333");
  // The price is not marked as changed by hand, but the line comes from the selection window or
  // online. The price of 2 given above is then passed over: the amount is 3 x 10 = 30, not 6, and
  // the line still ends up marked as changed by hand.
  a.cPrijsHandmatigGewijzigd = false;
  a.cToegevoegdViaArtikelselecterenVensterOfOnline = true;
  ASSERT_TRUE(Dm().ArtikelAanVerkoopToevoegen(a));
  EXPECT_EQ(R().FieldByName("Verkoopregelcode").AsInteger(), 77);
  EXPECT_EQ(R().FieldByName("cartkey").AsInteger(), 5);
  EXPECT_EQ(R().FieldByName("Partijcode").AsString(), "IK12-3");
  EXPECT_EQ(R().FieldByName("Verwachteleverdatum").AsDate(), QDate(2030, 3, 1));
  EXPECT_TRUE(R().FieldByName("Bezorgvorm").AsBoolean());
  EXPECT_FALSE(R().FieldByName("Betalingswijze").AsBoolean());
  EXPECT_EQ(Veld("AantalGeleverd"), C("3"));
  EXPECT_EQ(Veld("commission"), C("1.00")) << "0.333 x 3, rounded";
  EXPECT_EQ(R().FieldByName("locatie").AsString(), "Magazijn A");
  EXPECT_TRUE(R().FieldByName("bedraghandmatiggewijzigd").AsBoolean()) << "added online";
  EXPECT_EQ(Veld("Bedrag"), C("30.00")) << "the customer's price, 10 a piece";
  EXPECT_EQ(R().FieldByName("btwnaam").AsString(), GeefArtikelBTWNaam(art));

  // Without the arguments: the line's own code, no cart key, no date.
  ASSERT_TRUE(Dm().ArtikelAanVerkoopToevoegen(Regel(C("1"), C("1"))));
  EXPECT_NE(R().FieldByName("Verkoopregelcode").AsInteger(), 77);
  EXPECT_TRUE(R().FieldByName("cartkey").IsNull());
  EXPECT_TRUE(R().FieldByName("Verwachteleverdatum").IsNull());
  EXPECT_TRUE(R().FieldByName("commission").IsNull());
}

TEST_P(NieuweVerkoop, OptionRowsAreWrittenForTheNewLine) {
  Verkoop("Prijsofferte");
  auto a = Regel(C("1"), C("5"));
  // The apostrophe in "rood's" shows that a choice is stored whole; put unescaped into the
  // statement, it would end the SQL text there. The two price fields get 2.5 and the one-off price
  // 1.25, so a mixed-up column would show.
  a.cVerkoopoptiesList = {{"Kleur", "rood's", C("2.5"), C("2.5"), C("1.25"), 3, 17, "ext-1"},
                          {"Maat", "XL", C("0"), C("0"), C("0"), 4, 18, ""}};
  ASSERT_TRUE(Dm().ArtikelAanVerkoopToevoegen(a));
  const int regel = R().FieldByName("Nummer").AsInteger();
  // Sorting by the rows' own number gives them back in the order of the list.
  const TDbResult r = Db().Execute(
      "SELECT label, value, prijs, eenmaligemeerprijs, optieregels, optieregelnr, externalid FROM verkoopopties WHERE "
      "verkoopnr = ? ORDER BY nummer",
      {regel});
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0][1].ToText(), "rood's");
  EXPECT_EQ(Currency::FromRaw(r.rows[0][2].ToDecimalRaw()), C("2.5"));
  EXPECT_EQ(Currency::FromRaw(r.rows[0][3].ToDecimalRaw()), C("1.25"));
  EXPECT_EQ(r.rows[0][5].ToInt64(), 17);
  EXPECT_EQ(r.rows[0][6].ToText(), "ext-1");
  EXPECT_EQ(r.rows[1][0].ToText(), "Maat");
}

TEST_P(NieuweVerkoop, ACompositeDeliveredInPartsGetsItsComponentLines) {
  // The setting and the article's own flag are both switched on here for the composite to be split
  // into component lines.
  SetEOrders_CompPartialDelivery(true);
  SetManaging_Logfile_WeborderProcessing(true);
  QFile::remove(LogFilePath(3));
  const int deel1 = NieuwArtikel("Pot", Voorraad());
  const int deel2 = NieuwArtikel("Schotel", Voorraad());
  Db().Execute("UPDATE Artikels SET smengstlddeellevrng = TRUE WHERE Nummer = ?", {art});
  // Each unit sold takes two pots, delivered 7 days after the line's date, and, by the next
  // statement, one saucer after 14 days.
  Db().Execute(
      "INSERT INTO artsmengstlddeellevrng (basisartnr, samenartnr, aantal, dagendeellevrng) VALUES (?, ?, 2, 7)",
      {art, deel1});
  Db().Execute(
      "INSERT INTO artsmengstlddeellevrng (basisartnr, samenartnr, aantal, dagendeellevrng) VALUES (?, ?, 1, 14)",
      {art, deel2});
  Verkoop();
  auto a = Regel(C("3"), C("10"));
  a.cVerwachteLeverdatum = QDateTime(QDate(2031, 3, 1), QTime(0, 0));
  a.cPartijcode = "P-1";
  ASSERT_TRUE(Dm().ArtikelAanVerkoopToevoegen(a));
  // The mother's number is taken now, from the current row: the component lines refer to it, and
  // the query below finds them by it.
  const int moeder = R().FieldByName("Nummer").AsInteger();
  EXPECT_EQ(R().FieldByName("compositiontype").AsInteger(), 1) << "the line table stands on the mother";
  const TDbResult delen = Db().Execute(
      "SELECT Artikelnr, Aantal, Bedrag, Verwachteleverdatum, compositiontype, compositionmother, Partijcode FROM "
      "Verkoop WHERE compositionmother = ? ORDER BY Artikelnr",
      {moeder});
  // Traced for 3 units from 1 March: 3 x 2 = 6 pots on 8 March and 3 x 1 = 3 saucers on 15 March.
  // Components cost 0, since the mother carries the price. Type 1 marks a mother and type 2 a
  // component.
  ASSERT_EQ(delen.rows.size(), 2u);
  EXPECT_EQ(delen.rows[0][0].ToInt64(), deel1);
  EXPECT_EQ(Currency::FromRaw(delen.rows[0][1].ToDecimalRaw()), C("6"));
  EXPECT_EQ(Currency::FromRaw(delen.rows[0][2].ToDecimalRaw()), C("0"));
  EXPECT_EQ(delen.rows[0][3].ToDate(), QDate(2031, 3, 8));
  EXPECT_EQ(delen.rows[0][4].ToInt64(), 2);
  EXPECT_EQ(delen.rows[0][6].ToText(), "P-1");
  EXPECT_EQ(delen.rows[1][0].ToInt64(), deel2);
  EXPECT_EQ(Currency::FromRaw(delen.rows[1][1].ToDecimalRaw()), C("3"));
  EXPECT_EQ(delen.rows[1][3].ToDate(), QDate(2031, 3, 15));
  EXPECT_EQ(Dec("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = ?", {deel1}), C("6"))
      << "each component line books its own stock";
  QFile log(LogFilePath(3));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString tekst = QString::fromUtf8(log.readAll());
  for (const char* stap :
       {"Product - collect sales information", "Product - Going to append", "Product - Going to post",
        "Product - Posted", "Product - Starting processing composit product", "Product - Adding product of composit"})
    EXPECT_TRUE(tekst.contains(QString::fromLatin1(stap))) << stap;
  // The step is logged once for each component, so twice here.
  EXPECT_EQ(tekst.count("Product - Adding product of composit"), 2);

  // Without a date of its own: the sale's delivery date, else today.
  Db().Execute("UPDATE Verkoophandelingen SET leveringsdatum = ? WHERE Nummer = ?", {QDate(2031, 5, 10), Huidig()});
  H().Refresh();
  ASSERT_TRUE(Dm().ArtikelAanVerkoopToevoegen(Regel(C("1"), C("10"))));
  EXPECT_EQ(Waarde("SELECT Verwachteleverdatum FROM Verkoop WHERE compositionmother = ? AND Artikelnr = ?",
                   {R().FieldByName("Nummer").AsInteger(), deel2})
                .ToDate(),
            QDate(2031, 5, 24));
  Db().Execute("UPDATE Verkoophandelingen SET leveringsdatum = NULL WHERE Nummer = ?", {Huidig()});
  H().Refresh();
  ASSERT_TRUE(Dm().ArtikelAanVerkoopToevoegen(Regel(C("1"), C("10"))));
  EXPECT_EQ(Waarde("SELECT Verwachteleverdatum FROM Verkoop WHERE compositionmother = ? AND Artikelnr = ?",
                   {R().FieldByName("Nummer").AsInteger(), deel1})
                .ToDate(),
            QDate::currentDate().addDays(7));
}

TEST_P(NieuweVerkoop, ALineItsOptionsAndItsComponentsCommitTogetherOrNotAtAll) {
  SetEOrders_CompPartialDelivery(true);
  const int deel = NieuwArtikel("Pot", Voorraad());
  Db().Execute("UPDATE Artikels SET smengstlddeellevrng = TRUE WHERE Nummer = ?", {art});
  Db().Execute("INSERT INTO artsmengstlddeellevrng (basisartnr, samenartnr, aantal) VALUES (?, ?, 1)", {art, deel});
  // A component that is gone: the mother line, its option rows and the
  // first component's stock go back with it.
  Db().Execute("INSERT INTO artsmengstlddeellevrng (basisartnr, samenartnr, aantal) VALUES (?, 999999, 1)", {art});
  Verkoop();
  auto a = Regel(C("2"), C("10"));
  a.cVerkoopoptiesList = {{"Kleur", "rood", C("1"), C("1"), C("0"), 1, 1, ""}};
  // The failure comes late on purpose: the component with number 999999 is met after other rows
  // have been written, so the counts below show that work already done is undone.
  EXPECT_THROW(Dm().ArtikelAanVerkoopToevoegen(a), EDatabaseError);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Verkoop"), 0);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM verkoopopties"), 0);
  EXPECT_EQ(Dec("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = ?", {art}), C("0"));
  EXPECT_EQ(Dec("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = ?", {deel}), C("0"));
  // The stock queue is checked as well, since an entry left there would outlive the line it
  // belongs to.
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM voorraadqueue"), 0);
  // After the exception the line table is out of insert and empty, and calculated fields are on
  // again, so the next line can be added without any repair.
  EXPECT_EQ(R().State(), dsBrowse);
  EXPECT_TRUE(R().IsEmpty());
  EXPECT_TRUE(Dm().Verkopen_CalcFields_Enabled);

  // Inside a caller's transaction the line joins it and goes back with it.
  Db().Execute("DELETE FROM artsmengstlddeellevrng WHERE samenartnr = 999999");
  {
    // The transaction goes out of scope without a commit, which takes back everything done in it.
    // The count inside sees the mother and one component, and the count after the block sees none.
    TDbTransaction tx(Db());
    ASSERT_TRUE(Dm().ArtikelAanVerkoopToevoegen(a));
    EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Verkoop"), 2);
  }
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Verkoop"), 0);
  EXPECT_EQ(Dec("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = ?", {art}), C("0"));
  // The same request outside a transaction stays: one mother, one component and one option row,
  // with 2 pieces planned for each of the two articles.
  ASSERT_TRUE(Dm().ArtikelAanVerkoopToevoegen(a));
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Verkoop"), 2);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM verkoopopties"), 1);
  EXPECT_EQ(Dec("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = ?", {art}), C("2"));
  EXPECT_EQ(Dec("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = ?", {deel}), C("2"));
}

TEST_P(NieuweVerkoop, BadInputBooksNothing) {
  Verkoop();
  // An article that is not there.
  scope->AnswerButton(1);
  auto a = Regel(C("1"), C("10"));
  a.cArtikelnummer = 987654;
  EXPECT_FALSE(Dm().ArtikelAanVerkoopToevoegen(a));
  EXPECT_TRUE(scope->Shown(31620));
  // A quantity whose amount is beyond any amount.
  auto groot = Regel(Currency::FromInteger(900000000000LL), C("100000"));
  EXPECT_THROW(Dm().ArtikelAanVerkoopToevoegen(groot), ECurrencyOverflow);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Verkoop"), 0);
  EXPECT_EQ(Dec("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = ?", {art}), C("0"));
  // Neither way of failing, by a message or by an exception, may leave the line table in insert.
  EXPECT_EQ(R().State(), dsBrowse);

  // Below 1 by a till-only employee while head cashiers exist: only with a
  // head cashier's code; a cancelled code box adds no line.
  test::WerknemerToevoegen({2, "Kassier", {}, true, false, {}, false});
  Db().Execute("UPDATE Werknemers SET " + UserRightColumn(urtOnlyPOS) + " = TRUE WHERE Nummer = 2");
  // The rights are read after the column was set by SQL; read earlier, employee 2 would not yet
  // count as till-only.
  brModulesEnRechten().GetUserrights(2);
  test::HoofdcassiereToevoegen(Db(), QStringLiteral("12"), QStringLiteral("Anna"));
  Dm().KassaHoofdcassieres_Table->Refresh();
  // No code stands for a cancelled box. It is prepared before the line with quantity 0.5 asks for
  // it.
  test::HoofdcassiereCodeGeven(*scope, std::nullopt);
  EXPECT_FALSE(Dm().ArtikelAanVerkoopToevoegen(Regel(C("0.5"), C("10"))));
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Verkoop"), 0);
  // A quantity of exactly 1 is the boundary and goes through without a code, though the same
  // employee and head cashier are in place.
  EXPECT_TRUE(Dm().ArtikelAanVerkoopToevoegen(Regel(C("1"), C("10")))) << "1 needs no head cashier";
}

TEST_P(NieuweVerkoop, ALineAndWhatItsAfterWriteWritesCommitTogether) {
  Verkoop();
  Db().Execute("INSERT INTO Locatie (Code, Omschrijving) VALUES ('Z9', 'Controle')");
  // The table's own handler is kept, called first by the replacement and put back at the end. It
  // must stay in the chain for the post to do its normal work.
  const TDataSet::TDataSetEvent eigen = R().AfterWrite;
  // The handler holds this flag by reference, so flipping it makes the same handler refuse or
  // accept the next post.
  bool weigeren = true;
  R().AfterWrite = [&](TDataSet& ds) {
    eigen(ds);
    // What the event writes is part of the post.
    Db().Execute("UPDATE Locatie SET Code = 'Z8' WHERE Code = 'Z9'");
    if (weigeren)
      throw EDatabaseError(dbeLocked, QStringLiteral("the sale is held elsewhere"));
  };
  R().Append();
  R().FieldByName("Artikelnr").SetAsInteger(art);
  R().FieldByName("Aantal").SetAsCurrency(C("4"));
  // The handler throws after the line and its own update were written, so all of it must be undone
  // while the entered values stay in the table for another try.
  EXPECT_THROW(R().Post(), EDatabaseError);
  EXPECT_EQ(R().State(), dsInsert) << "the user's line stays";
  EXPECT_EQ(Veld("Aantal"), C("4"));
  EXPECT_EQ(R().FieldByName("Artikelnr").AsInteger(), art);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Verkoop"), 0);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Locatie WHERE Code = 'Z9'"), 1) << "the event's write went back";
  EXPECT_EQ(Dec("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = ?", {art}), C("0")) << "and the stock";

  weigeren = false;
  // The second post needs no new input: the values kept in insert are written as they stand.
  R().Post();
  EXPECT_EQ(R().State(), dsBrowse);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Verkoop"), 1);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Locatie WHERE Code = 'Z8'"), 1);
  EXPECT_EQ(Dec("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = ?", {art}), C("4"));
  const int nummer = R().FieldByName("Nummer").AsInteger();

  // A changed line likewise: the old values stay stored, the new ones in edit.
  Db().Execute("UPDATE Locatie SET Code = 'Z9' WHERE Code = 'Z8'");
  weigeren = true;
  R().Edit();
  R().FieldByName("Aantal").SetAsCurrency(C("6"));
  EXPECT_THROW(R().Post(), EDatabaseError);
  EXPECT_EQ(R().State(), dsEdit);
  EXPECT_EQ(R().FieldByName("Nummer").AsInteger(), nummer);
  EXPECT_EQ(Veld("Aantal"), C("6"));
  // Storage keeps 4 while the edited row shows 6, and the planned stock follows what is stored.
  EXPECT_EQ(Dec("SELECT Aantal FROM Verkoop WHERE Nummer = ?", {nummer}), C("4"));
  EXPECT_EQ(Dec("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = ?", {art}), C("4"));
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Locatie WHERE Code = 'Z9'"), 1);
  weigeren = false;
  R().Post();
  EXPECT_EQ(Dec("SELECT Aantal FROM Verkoop WHERE Nummer = ?", {nummer}), C("6"));
  // The change from 4 to 6 ends at 6, not 10: the line's earlier booking is replaced, not added
  // to.
  EXPECT_EQ(Dec("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = ?", {art}), C("6"));
  // The replacement refers to variables of this test, so it may not stay on the table after they
  // are gone.
  R().AfterWrite = eigen;
}

// --- options, variants and returns -----------------------------------------------------------------

TEST_P(NieuweVerkoop, OptionsAndVariantsOfAnArticle) {
  const int zonder = NieuwArtikel("Zonder opties");
  // The linked article has prices of its own, 7 and 3, unlike the option row's 2.5 and 1, so the
  // result tells which of the two was used.
  const int verwerk = NieuwArtikel("Verwerkartikel", {{"Prijs", 7}, {"Inkoopprijs", 3}});
  Db().Execute(
      "INSERT INTO Artikeloptieregels7 (Artikelnr, Volgorde, Optie, Prijs, Inkoopprijs, eenmaligemeerprijs, "
      "verwerkartikelnr) VALUES (?, 1, 'Rood', 2.5, 1, 0.75, ?)",
      {art, verwerk});
  EXPECT_TRUE(Dm().ArtikelHeeftOpties(art));
  EXPECT_FALSE(Dm().ArtikelHeeftOpties(zonder));

  TMBTable& artikelen = *Dm().Artikels_Table;
  ASSERT_TRUE(artikelen.Locate("Nummer", {art}));
  TDataSet& regels = Component("Artikeloptieregels7_Table");
  regels.Refresh();
  // With -1 the question is about the current article, so the article table has to be on the right
  // row and the option rows read again after the insert by SQL.
  EXPECT_TRUE(Dm().ArtikelHeeftOpties(-1)) << "the option tables as they stand on the article";
  ASSERT_FALSE(regels.IsEmpty());
  Currency prijs, eenmalig, inkoop;
  // Here the prices come from the option row: 2.5 for the choice, 0.75 once and 1 to buy.
  Dm().ArtikelOptiePrijzen(artikelen, regels, prijs, eenmalig, inkoop);
  EXPECT_EQ(prijs, C("2.5"));
  EXPECT_EQ(eenmalig, C("0.75"));
  EXPECT_EQ(inkoop, C("1"));

  // The flags start as true, so the false expected for an unknown article must have been written
  // by the call.
  bool alsArtikel = true, basisNiet = true, prijsGelijk = true;
  Dm().ArtikelOptiesAlsArtikelInformatie(987654, alsArtikel, basisNiet, prijsGelijk);
  EXPECT_FALSE(alsArtikel || basisNiet || prijsGelijk) << "an article that does not exist";
  Db().Execute(
      "UPDATE Artikels SET optiesalsarikelinverkoop = TRUE, optiesalsarikelinverbasisniet = FALSE, "
      "optiesalsarikelinverprijsv = TRUE WHERE Nummer = ?",
      {art});
  Dm().ArtikelOptiesAlsArtikelInformatie(art, alsArtikel, basisNiet, prijsGelijk);
  EXPECT_TRUE(alsArtikel);
  EXPECT_FALSE(basisNiet);
  EXPECT_TRUE(prijsGelijk);
  // The article was changed by SQL, so the table is read again and put back on it. The price call
  // gets the table itself and works from its current row.
  artikelen.Refresh();
  ASSERT_TRUE(artikelen.Locate("Nummer", {art}));
  Dm().ArtikelOptiePrijzen(artikelen, regels, prijs, eenmalig, inkoop);
  // Once options count as articles of their own, the linked article sets the prices: 7 and 3
  // instead of 2.5 and 1, and the one-off price falls to 0.
  EXPECT_EQ(prijs, C("7")) << "priced by the article that stands for the choice";
  EXPECT_EQ(inkoop, C("3"));
  EXPECT_EQ(eenmalig, C("0"));

  // The variant row belongs to the first article only, and the second is merely its variant. Both
  // get the same kind in the loop, so the kind alone does not give an article variants.
  Db().Execute("INSERT INTO artikelvarianten (Artikel, Volgorde, Variant) VALUES (?, 1, ?)", {art, zonder});
  for (int soort : {0, 1, 2, 3}) {
    SCOPED_TRACE(soort);
    Db().Execute("UPDATE Artikels SET optievariant = ? WHERE Nummer IN (?, ?)", {soort, art, zonder});
    artikelen.Refresh();
    ASSERT_TRUE(artikelen.Locate("Nummer", {art}));
    // Kinds 1 and 2 have variants. 0 and 3 do not, although the variant row exists all the time.
    const bool verwacht = soort == 1 || soort == 2;
    EXPECT_EQ(Dm().ArtikelHeeftVarianten(art, artikelen), verwacht);
    EXPECT_EQ(Dm().ArtikelHeeftVarianten(-1, artikelen), verwacht) << "the current article";
    EXPECT_FALSE(Dm().ArtikelHeeftVarianten(zonder, artikelen)) << "no variants of its own";
  }
}

TEST_P(NieuweVerkoop, AReturnRowShowsItsArticleStatusAndCredit) {
  Db().Execute("UPDATE Artikels SET Maat = 'per stuk', Artikelcode = 'TB-1', Artikelcode2 = 'x2' WHERE Nummer = ?",
               {art});
  const int verkoop = Verkoop();
  // Two returns: one of an existing article without a credit sale, the other of an article number
  // that does not exist but with credit sale 55.
  Db().Execute(
      "INSERT INTO verkoopretouren (verkoophandelingnr, artikelnr, aantal, status, credit_verkoopnr) VALUES "
      "(?, ?, 1, 1, 0)",
      {verkoop, art});
  Db().Execute(
      "INSERT INTO verkoopretouren (verkoophandelingnr, artikelnr, aantal, status, credit_verkoopnr) VALUES "
      "(?, ?, 1, 2, 55)",
      {verkoop, 987654});
  TDataSet& r = Component("Verkoopretouren_Table");
  r.Refresh();
  r.First();
  ASSERT_FALSE(r.Eof());
  EXPECT_EQ(r.FieldByName("omschrijving").AsString(), "Tulpenbol");
  EXPECT_EQ(r.FieldByName("maat").AsString(), "per stuk");
  EXPECT_EQ(r.FieldByName("artikelcode").AsString(), "TB-1");
  EXPECT_EQ(r.FieldByName("artikelcode2").AsString(), "x2");
  EXPECT_EQ(r.FieldByName("statusomschrijving").AsString(), GeefRetourStatusNaam(1));
  // Without this check the comparison above would also pass if both names were empty.
  EXPECT_FALSE(GeefRetourStatusNaam(1).isEmpty());
  EXPECT_FALSE(r.FieldByName("credited").AsBoolean());
  r.Next();
  ASSERT_FALSE(r.Eof());
  // Its article is gone: all six stay empty.
  for (const char* veld : {"omschrijving", "maat", "artikelcode", "artikelcode2", "statusomschrijving", "credited"})
    EXPECT_TRUE(r.FieldByName(veld).IsNull()) << veld;
}

// --- two tills ---------------------------------------------------------------------------------------

class TweeKassas : public NieuweVerkoop {
 protected:
  // The other processes get the connection parameters of this test's own module, so all of them
  // work on the same database.
  QStringList Argumenten() { return test::WerkplekDatabaseArgumenten(Dm().EDBDatabase.Params()); }
  // The first sale of a till, posted empty; its number.
  int LegeVerkoop(test::TTestWerkplek& kassa) {
    // The answer is a word and a number, such as "new 12"; the part after the space is the sale's
    // number.
    const QString eerste = kassa.Opdracht("newsale");
    EXPECT_TRUE(eerste.startsWith("new ")) << eerste.toStdString();
    // The sale is posted so that it is no longer held in edit when the tills ask again.
    EXPECT_EQ(kassa.Opdracht("salepost"), "saleposted");
    return eerste.section(' ', 1).toInt();
  }
  // A till in a process of its own, its tables open, with its number.
  std::unique_ptr<test::TTestWerkplek> Kassa(int nummer) {
    // The process answers each command before the next is sent: first that it is ready, then that
    // the tables are open, then its till number.
    auto w = std::make_unique<test::TTestWerkplek>(Argumenten());
    EXPECT_EQ(w->Antwoord(), "ready");
    EXPECT_EQ(w->Opdracht("tables " + admin.Folder()), "ready");
    EXPECT_EQ(w->Opdracht(QString("till %1").arg(nummer)), QString("till %1").arg(nummer));
    return w;
  }
};

TEST_P(TweeKassas, ATillReusesItsEmptySaleAndAnotherTillDoesNot) {
  SetPos_StdCustomer(kassaklant);
  auto a = Kassa(1);
  auto b = Kassa(2);
  const int nummer = LegeVerkoop(*a);
  // Both ask at once: the till that made it takes it back, the other one
  // gets a sale of its own.
  a->Zenden("newsale");
  b->Zenden("newsale");
  EXPECT_EQ(a->Antwoord(), QString("reused %1").arg(nummer));
  const QString ander = b->Antwoord();
  ASSERT_TRUE(ander.startsWith("new ")) << ander.toStdString();
  EXPECT_NE(ander.section(' ', 1).toInt(), nummer);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Verkoophandelingen"), 2);
  // The new sale carries the number of the second till, which keeps the first from reusing it
  // later.
  EXPECT_EQ(Aantal("SELECT KassaNummer FROM Verkoophandelingen WHERE Nummer = ?", {ander.section(' ', 1).toInt()}), 2);
}

// Only the server engine keeps row locks; on the embedded one the till
// number keeps tills apart (above).
class TweeKassasOpEenNummer : public TweeKassas {};

TEST_P(TweeKassasOpEenNummer, ASaleHeldByAnotherWorkstationIsNotShared) {
  SetPos_StdCustomer(kassaklant);
  // Two workstations on one till number: the edit lock keeps them apart.
  auto a = Kassa(1);
  auto b = Kassa(1);
  const int nummer = LegeVerkoop(*a);
  // The first workstation now holds the sale in edit. For the second, with the same till number,
  // the sale fits in every other way, so only that hold makes it start a new one.
  EXPECT_EQ(a->Opdracht("newsale"), QString("reused %1").arg(nummer)) << "held in edit by the first";
  const QString ander = b->Opdracht("newsale");
  ASSERT_TRUE(ander.startsWith("new ")) << ander.toStdString();
  EXPECT_NE(ander.section(' ', 1).toInt(), nummer);
}

// --- at real size -------------------------------------------------------------------------------------

constexpr test::rBenchGrootte kGrootte{2000, 800, 6000};

// These tests run on a large prepared administration instead of the small one above, so that the
// query plan and the bookings are seen with many rows.
class KassaEchteGrootte : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    QString fout;
    admin = test::BenchAdministratieOpenen(kGrootte, map.filePath("Winkel"), GetParam(), fout);
    ASSERT_TRUE(admin) << fout.toStdString();
    ASSERT_TRUE(Dm().BestandenOpenen(false, false));
    // The same till number is passed to the query plan below as its last parameter.
    HuidigeKassanummer = 5;
  }
  void TearDown() override { HuidigeKassanummer = 0; }
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  TDbConnection& Db() { return Dm().EDBDatabase.Connection(); }

  test::TScriptedPresenterScope scope;
  // Members are destroyed in reverse order, so the administration closes before the folder with
  // its files is removed.
  QTemporaryDir map;
  std::unique_ptr<test::TTestAdministratie> admin;
};

TEST_P(KassaEchteGrootte, TheTillFindsItsEmptySaleByIndexAmongAllSalesOfItsCustomer) {
  // The customer with the most sales stands for the till's customer, whose
  // sales are most of a till's; today's among them are found by the index.
  const TDbResult meeste = Db().Execute(
      "SELECT Klantnr, COUNT(*) FROM Verkoophandelingen GROUP BY Klantnr ORDER BY COUNT(*) DESC, Klantnr LIMIT 1");
  ASSERT_FALSE(meeste.IsEmpty());
  const int klant = static_cast<int>(meeste.rows[0][0].ToInt64());
  // A customer with only a few sales would say little about searching among many, so the test
  // insists on more than 5.
  ASSERT_GT(meeste.rows[0][1].ToInt64(), 5);
  ASSERT_TRUE(Db().IndexExists("Verkoophandelingen", "ZoekKlantDatum"));
  // The parameters are the customer, the employee, the day as two bounds, today and tomorrow, and
  // the till number.
  const QString plan = Db().QueryPlan(KassaLegeVerkoopSql(true), {klant, LoggedInEmployeeNumber, QDate::currentDate(),
                                                                  QDate::currentDate().addDays(1), 5});
  // The date must be named in the index step itself, not just in a filter applied afterwards.
  // PostgreSQL words that step as "Index Cond" and SQLite as "USING INDEX" or "USING COVERING
  // INDEX".
  bool opDatum = false;
  for (const QString& stap : plan.split('\n'))
    if (stap.contains("Index Cond") || stap.contains("USING INDEX") || stap.contains("USING COVERING INDEX"))
      opDatum = opDatum || stap.contains("datum", Qt::CaseInsensitive);
  EXPECT_TRUE(opDatum) << plan.toStdString();
  // "Seq Scan" is PostgreSQL's wording for reading a whole table, so this check matters on that
  // engine.
  EXPECT_FALSE(plan.contains("Seq Scan")) << plan.toStdString();

  SetPos_StdCustomer(klant);
  int klantId = 0;
  int verkoopId = 0;
  ASSERT_TRUE(Dm().NieuweVerkoophandeling(sctPOS, -1, -1, -1, -1, false, klantId, verkoopId));
  EXPECT_EQ(klantId, klant);
  Dm().Verkoophandelingen_Table->Post();
  // The sale posted just now is found again among all the customer's others, and the next line
  // shows that it is the same one.
  EXPECT_FALSE(Dm().NieuweVerkoophandeling(sctPOS));
  EXPECT_EQ(Dm().Verkoophandelingen_Table->FieldByName("Nummer").AsInteger(), verkoopId);

  // A line of a real article on it books its stock.
  const TDbValue eerste = Db().Execute(
                                  "SELECT MIN(Nummer) FROM Artikels WHERE IsSnelkoppeling IS NULL OR IsSnelkoppeling = "
                                  "FALSE")
                              .Scalar();
  ASSERT_FALSE(eerste.IsNull());
  const int art = static_cast<int>(eerste.ToInt64());
  const auto gepland = [&] {
    const TDbValue v = Db().Execute("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = ?", {art}).Scalar();
    return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
  };
  // The prepared article may already have planned stock, so the check is on the difference of 2
  // and not on the total.
  const Currency voor = gepland();
  TDataMod_Ord::rArtikelAanVerkoop a;
  a.cArtikelnummer = art;
  a.cAantal = Currency::FromInteger(2);
  ASSERT_TRUE(Dm().ArtikelAanVerkoopToevoegen(a));
  EXPECT_EQ(Dm().Verkoop_Table->FieldByName("Verkoophandelingnr").AsInteger(), verkoopId);
  EXPECT_EQ(gepland(), voor + Currency::FromInteger(2));
}

INSTANTIATE_TEST_SUITE_P(Engines, KassaEchteGrootte, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

BREVANTO_ON_BOTH_ENGINES(NieuweVerkoop);
BREVANTO_ON_BOTH_ENGINES(TweeKassas);
// This suite runs on PostgreSQL alone, because it depends on the row lock that keeps two
// workstations with one till number apart.
INSTANTIATE_TEST_SUITE_P(Engines, TweeKassasOpEenNummer, ::testing::Values(dePostgreSQL), test::EngineName);

}  // namespace
