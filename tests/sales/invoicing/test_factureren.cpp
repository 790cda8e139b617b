// Invoice numbers and invoice records on both engines: the proposal past
// the numbers that exist, receipts counting on from their own highest, the
// stored last number; an invoice written whole with its lines moved off the
// sale and their stock, or not at all when the list no longer fits the sale.
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "platform/base/U_FormatSettings.h"
#include "sales/U_Factureren.h"
#include "sales/support/U_VerkoopTest.h"
#include "support/core/U_TestDatabase.h"

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

using test::C;
using test::D;

// Shared base for the numbering and invoicing tests: it puts bare rows in Factuur, so that a test
// decides itself which numbers are taken, without going through FactuurBoeken.
class FactuurnummerTest : public test::TVerkoopTest {
 protected:
  // An invoice row with that number (kassa > 0: a till receipt).
  int Factuur(qint64 nummer, int kassa = 0, int handeling = 0) {
    // Decimals are passed as raw values scaled by 10,000, so number 101 goes in as 1010000. A till
    // or sale of 0 is stored as NULL, which is how an ordinary invoice is told from a till
    // receipt. RETURNING hands back the new key on both engines.
    return static_cast<int>(Db().Execute("INSERT INTO Factuur (Factuurnummer, Kassanummer, Verkoophandelingnr) "
                                         "VALUES (?, ?, ?) RETURNING Nummer",
                                         {TDbValue::Decimal(nummer * 10000), kassa ? TDbValue(kassa) : TDbValue(),
                                          handeling ? TDbValue(handeling) : TDbValue()})
                                .Scalar()
                                .ToInt64());
  }
};

// Numbers are proposed from the stored last number plus one, stepping over rows that exist. With
// 100 stored the proposal is 101; once 101 and 102 are in Factuur it becomes 103, although the
// stored number is still 100.
TEST_P(FactuurnummerTest, ProposalStepsPastTheNumbersThatExist) {
  ASSERT_TRUE(LaatsteFactuurnummerZetten(Db(), 100));
  EXPECT_EQ(LaatsteFactuurnummer(Db()), 100);
  EXPECT_EQ(VolgendVrijFactuurnummer(Db()), 101);
  Factuur(101);
  Factuur(102);
  EXPECT_EQ(VolgendVrijFactuurnummer(Db()), 103);
  EXPECT_TRUE(FactuurnummerBestaat(Db(), 102));
  // With geforceerd set the existing row for 102 does not count, so a forced number is not
  // reported as taken. FactuurnummerAantal follows the same rule below and gives 0 instead of 2.
  EXPECT_FALSE(FactuurnummerBestaat(Db(), 102, /*geforceerd=*/true));
  EXPECT_FALSE(FactuurnummerBestaat(Db(), 103));
  // A second row with the same number goes in without an error: the table itself does not keep
  // numbers unique, so the functions that hand out numbers have to.
  Factuur(102);
  EXPECT_EQ(FactuurnummerAantal(Db(), 102), 2);
  EXPECT_EQ(FactuurnummerAantal(Db(), 102, true), 0);
  EXPECT_EQ(FactuurnummerAantal(Db(), 104), 0);
  // A hole below the taken numbers is the first free one from below it.
  Factuur(105);
  Factuur(106);
  // Taken at this point are 101, 102 (twice), 105 and 106. The search returns its starting number
  // when that is free, as for 104 and 900, and otherwise the next gap: 101 leads to 103, and 105
  // to 107.
  EXPECT_EQ(EersteVrijFactuurnummerVanaf(Db(), 101), 103);
  EXPECT_EQ(EersteVrijFactuurnummerVanaf(Db(), 104), 104);
  EXPECT_EQ(EersteVrijFactuurnummerVanaf(Db(), 105), 107);
  EXPECT_EQ(EersteVrijFactuurnummerVanaf(Db(), 900), 900);

  QString datum, nummer;
  // Both results come back as text, ready for an input field: the number is the same 103 as the
  // proposal, the date is today in the user's short date format.
  ASSERT_TRUE(FactuurnummerToekennen(Db(), datum, nummer));
  EXPECT_EQ(nummer, "103");
  const TFormatSettings f = UserFormatSettings();
  EXPECT_EQ(datum, FormatDate(f.ShortDateFormat, QDate::currentDate(), f));

  // A stored number the user set: the next proposal follows it, and steps
  // past a number that exists above it.
  ASSERT_TRUE(LaatsteFactuurnummerZetten(Db(), 500));
  Factuur(501);
  // The gaps left at 103 and 104 are not filled: the search starts at 501, which is taken, and
  // ends at 502.
  EXPECT_EQ(VolgendVrijFactuurnummer(Db()), 502);
}

// The next receipt number comes from the highest receipt in Factuur, not from the stored last
// number, and starts at 1 when there are no receipts.
TEST_P(FactuurnummerTest, ReceiptsCountOnFromTheirOwnHighest) {
  EXPECT_EQ(VolgendKassabonnummer(Db()), 1);
  for (int n = 1; n <= 7; ++n)
    Factuur(n, /*kassa=*/2);
  ASSERT_TRUE(LaatsteFactuurnummerZetten(Db(), 3000));
  // An invoice without a till, far above the receipts. If it counted, the next receipt would be
  // 3002 instead of 8.
  Factuur(3001);
  EXPECT_EQ(VolgendKassabonnummer(Db()), 8);
}

// Setting the number replaces the one row and adds none. It may also go down: 7 after 41 is kept
// as 7, so the setter does not hold on to the highest value.
TEST_P(FactuurnummerTest, TheStoredNumberIsOneRow) {
  EXPECT_EQ(LaatsteFactuurnummer(Db()), Waarde("SELECT MIN(Factuurnummer) FROM Factuurnummer").ToInt64());
  ASSERT_TRUE(LaatsteFactuurnummerZetten(Db(), 41));
  ASSERT_TRUE(LaatsteFactuurnummerZetten(Db(), 7));
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Factuurnummer").ToInt64(), 1);
  EXPECT_EQ(LaatsteFactuurnummer(Db()), 7);
}

TEST(FactuurRegels, PartAmountsFromOneMultiplyThenDivide) {
  struct rGeval {
    const char* bedrag;
    const char* aantal;
    const char* g;
    const char* uit;
  } gevallen[] = {
      {"1000", "3000", "3000", "1000"}, {"1000", "3000", "1", "0.333"}, {"10", "3", "1", "3.333"},
      {"10", "3", "2", "6.667"},        {"-10", "3", "2", "-6.667"},    {"0.0015", "1", "1", "0.002"},
      {"-0.0015", "1", "1", "-0.002"},  {"12.50", "-2", "-1", "6.25"},  {"99.99", "0", "1", "0"},
      {"0.0149", "1", "1", "0.015"},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(DeelBedrag(C(g.bedrag), C(g.aantal), C(g.g)), C(g.uit)) << g.bedrag << " " << g.aantal << " " << g.g;
}

// The argument is the number of parts already invoiced. The first invoice carries no letter, so
// "a" does not occur; after that the letter is "a" plus the count, 1 giving "b" and 24 giving "y".
// From 25 on it stays at "z", so the marker keeps to one letter but is no longer unique.
TEST(FactuurRegels, PartMarkerIsOneLetter) {
  EXPECT_EQ(DeelfactVoor(0), "");
  EXPECT_EQ(DeelfactVoor(1), "b");
  EXPECT_EQ(DeelfactVoor(2), "c");
  EXPECT_EQ(DeelfactVoor(24), "y");
  EXPECT_EQ(DeelfactVoor(25), "z");
  EXPECT_EQ(DeelfactVoor(40), "z");
}

// A payment line reads as form=amount. Without an equals sign the whole text is taken as the
// amount with form 0, so "4" is an amount of 4. A part that is not a number reads as 0. The
// decimal separator may be the user's own or a point.
TEST(FactuurRegels, PaymentLines) {
  const QChar sep = UserFormatSettings().DecimalSeparator;
  struct rGeval {
    QString regel;
    int vorm;
    const char* bedrag;
  } gevallen[] = {
      {QStringLiteral("3=12") + sep + QStringLiteral("50"), 3, "12.50"},
      {QStringLiteral("3=12.50"), 3, "12.50"},
      {QStringLiteral("=5"), 0, "5"},
      {QStringLiteral("abc"), 0, "0"},
      {QStringLiteral("3="), 3, "0"},
      {QStringLiteral("x=7"), 0, "7"},
      {QStringLiteral("4"), 0, "4"},
      {QStringLiteral("2=-1.25"), 2, "-1.25"},
  };
  for (const rGeval& g : gevallen) {
    // Both results start at values that no case expects, so a line that cannot be read must still
    // overwrite them with zeros to pass.
    int vorm = -1;
    Currency bedrag = C("99");
    BetalingLezen(g.regel, vorm, bedrag);
    EXPECT_EQ(vorm, g.vorm) << g.regel.toStdString();
    EXPECT_EQ(bedrag, C(g.bedrag)) << g.regel.toStdString();
  }
}

// --- invoice records -------------------------------------------------------

struct rStand {
  // The stock figures of one article that a booking may move: the stock itself, and the quantity
  // planned to go out.
  Currency voorraad;
  Currency gepland;
};

// Tests of FactuurBoeken. The usual course is to make a sale with Verkoop(), add lines with
// Regel(), take the stock with Stand(), build the list with Lijst() and book it with Opdracht(),
// then compare the rows and the stock with what they were.
class FacturerenTest : public FactuurnummerTest {
 protected:
  void SetUp() override {
    FactuurnummerTest::SetUp();
    // The two articles differ in VAT rate, and only the vase gets an article code here. Both start
    // with 50 in stock and nothing planned, so a test sees plain differences.
    vaas = NieuwArtikel("Vaas", {{"BTWTarief", QString("Hoog")},
                                 {"Artikelcode", QString("V-1")},
                                 {"Voorraad", 50},
                                 {"Comvoorraad", 50},
                                 {"netstock", 50},
                                 {"GeplandUitgaand", 0},
                                 {"GeplandInkomend", 0}});
    tulp = NieuwArtikel("Tulpen", {{"BTWTarief", QString("Laag")},
                                   {"Voorraad", 50},
                                   {"Comvoorraad", 50},
                                   {"netstock", 50},
                                   {"GeplandUitgaand", 0},
                                   {"GeplandInkomend", 0}});
    // With the last number fixed at 100, the first ordinary invoice of each test is 101.
    ASSERT_TRUE(LaatsteFactuurnummerZetten(Db(), 100));
  }
  // Adds a line through the data module's table instead of plain SQL and returns its key. The
  // sale's number is not filled in here, so call Verkoop() first. Bedrag is the amount for the
  // whole line, not per piece: 5 pieces at 100 means 20 each.
  int Regel(int artikel, const char* aantal, const char* geleverd, const char* bedrag) {
    TMBTable& r = *Dm().Verkoop_Table;
    r.Append();
    r.FieldByName("Artikelnr").SetAsInteger(artikel);
    r.FieldByName("Aantal").SetAsCurrency(C(aantal));
    r.FieldByName("AantalGeleverd").SetAsCurrency(C(geleverd));
    r.FieldByName("Bedrag").SetAsCurrency(C(bedrag));
    r.Post();
    return r.FieldByName("Nummer").AsInteger();
  }
  // Take this after the lines are posted, so that a difference afterwards comes from the booking
  // alone.
  rStand Stand(int art) {
    return {Dec(Waarde("SELECT Voorraad FROM Artikels WHERE Nummer = ?", {art})),
            Dec(Waarde("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = ?", {art}))};
  }
  // NULL counts as zero. The value is carried over in its raw scaled form, so no rounding comes in
  // between.
  static Currency Dec(const TDbValue& v) { return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw()); }
  // Builds a list entry from the line's quantity and delivered quantity as they stand now, along
  // with the part to invoice. FactuurBoeken refuses an entry whose line has changed since, so call
  // this right before booking, and again for every next invoice of the same line.
  rTeFacturerenRegel Lijst(int regel, const char* g) {
    return {regel, C(g), Dec(Waarde("SELECT Aantal FROM Verkoop WHERE Nummer = ?", {regel})),
            Dec(Waarde("SELECT AantalGeleverd FROM Verkoop WHERE Nummer = ?", {regel}))};
  }
  // An ordinary invoice by default; the till tests change the kind afterwards. No number is given,
  // so one is drawn. The fixed date lets a test tell the order's date from today's.
  rFactuurOpdracht Opdracht(int handeling, QList<rTeFacturerenRegel> regels, bool nietGeleverd = false) {
    rFactuurOpdracht o;
    o.Verkoophandelingnr = handeling;
    o.Soort = otFactuur;
    o.Datum = QDate(2026, 12, 28);
    o.Regels = std::move(regels);
    o.NietGeleverdeArtikelenFactureren = nietGeleverd;
    return o;
  }
  // Reads any whole number from the first column, not only counts: it also serves for a status and
  // a till number.
  qint64 Aantal(const char* sql, const QList<TDbValue>& p = {}) { return Waarde(sql, p).ToInt64(); }

  int vaas = 0;
  int tulp = 0;
};

// Invoices 2 of 5 delivered pieces. The invoice line gets 100 x 2 / 5 = 40, a price of 40 / 2 =
// 20, and the article's name, code and VAT. The sale line keeps 3 pieces, 3 delivered and 60.
// Stock stays put, as these goods were already delivered.
TEST_P(FacturerenTest, DeliveredPartMovesOntoTheInvoiceWithoutStock) {
  const int h = Verkoop("Bestelling");
  const int r = Regel(vaas, "5", "5", "100");
  const rStand voor = Stand(vaas);
  const rFactuurResultaat f = FactuurBoeken(Opdracht(h, {Lijst(r, "2")}));
  ASSERT_TRUE(f.Gemaakt) << f.Fout.toStdString();
  EXPECT_EQ(f.Factuurnummer, "101");
  EXPECT_FALSE(f.NummerVerschoven);
  EXPECT_FALSE(f.VerkoopLeeg);
  const TDbResult fa = Db().Execute(
      "SELECT Aantal, Bedrag, Prijs, VerkoopRegelNr, Omschrijving, Artikelcode, BTWNaam, "
      "BTWHoogte FROM Factuurartikel WHERE FactuurReferentieNummer = ?",
      {f.Factuurnr});
  ASSERT_EQ(fa.rows.size(), 1u);
  EXPECT_EQ(Dec(fa.rows[0][0]), C("2"));
  EXPECT_EQ(Dec(fa.rows[0][1]), C("40"));
  EXPECT_EQ(Dec(fa.rows[0][2]), C("20"));
  EXPECT_EQ(fa.rows[0][3].ToInt64(), r);
  EXPECT_EQ(fa.rows[0][4].ToText(), "Vaas");
  EXPECT_EQ(fa.rows[0][5].ToText(), "V-1");
  EXPECT_EQ(fa.rows[0][6].ToText(), "Hoog");
  EXPECT_EQ(Dec(fa.rows[0][7]), C("21"));
  EXPECT_EQ(Dec(Waarde("SELECT Aantal FROM Verkoop WHERE Nummer = ?", {r})), C("3"));
  // The delivered quantity falls along with the ordered one. Left at 5 on a line of 3, it would
  // count the two invoiced pieces as delivered once more.
  EXPECT_EQ(Dec(Waarde("SELECT AantalGeleverd FROM Verkoop WHERE Nummer = ?", {r})), C("3"));
  EXPECT_EQ(Dec(Waarde("SELECT Bedrag FROM Verkoop WHERE Nummer = ?", {r})), C("60"));
  const rStand na = Stand(vaas);
  EXPECT_EQ(na.voorraad, voor.voorraad);
  EXPECT_EQ(na.gepland, voor.gepland);
  const TDbResult kop = Db().Execute(
      "SELECT Factuurnummer, Verkoophandelingnr, Datum, Betaald, Processing, Deelfact, Kassanummer FROM Factuur "
      "WHERE Nummer = ?",
      {f.Factuurnr});
  EXPECT_EQ(kop.rows[0][0].ToInt64(), 101);
  EXPECT_EQ(kop.rows[0][1].ToInt64(), h);
  EXPECT_EQ(kop.rows[0][2].ToDate(), QDate(2026, 12, 28));
  // Starting values of an ordinary first invoice: not paid, no part letter, and a till of NULL
  // rather than 0.
  EXPECT_FALSE(kop.rows[0][3].ToBool());
  EXPECT_FALSE(kop.rows[0][4].ToBool());
  EXPECT_TRUE(kop.rows[0][5].ToText().isEmpty());
  EXPECT_TRUE(kop.rows[0][6].IsNull());
  // The header's total follows the line that is left.
  EXPECT_EQ(Dec(Waarde("SELECT Bedrag FROM Verkoophandelingen WHERE Nummer = ?", {h})), C("60"));
}

// With the option for undelivered articles on, the booking delivers as well. Invoicing 2 of 5
// lowers both the stock and the planned outgoing quantity by 2, while the delivered quantity of
// what remains stays 0.
TEST_P(FacturerenTest, UndeliveredGoodsLeaveStockWithTheInvoice) {
  const int h = Verkoop("Bestelling");
  const int r = Regel(vaas, "5", "0", "100");
  const rStand voor = Stand(vaas);
  const rFactuurResultaat f = FactuurBoeken(Opdracht(h, {Lijst(r, "2")}, /*nietGeleverd=*/true));
  ASSERT_TRUE(f.Gemaakt) << f.Fout.toStdString();
  EXPECT_EQ(Dec(Waarde("SELECT Aantal FROM Verkoop WHERE Nummer = ?", {r})), C("3"));
  EXPECT_EQ(Dec(Waarde("SELECT AantalGeleverd FROM Verkoop WHERE Nummer = ?", {r})), C("0"));
  const rStand na = Stand(vaas);
  EXPECT_EQ(na.voorraad, voor.voorraad - C("2"));
  EXPECT_EQ(na.gepland, voor.gepland - C("2"));
}

// When the last line is invoiced the sale's lines are deleted, and the settings for an empty sale
// take effect: status 4 and no longer to be handled. The automatic paid setting marks the invoice
// itself.
TEST_P(FacturerenTest, EveryLineInvoicedEmptiesTheSaleAndAppliesItsSettings) {
  SetSales_Common_AutomaticStateOnEmptySales(true);
  SetSales_Common_StateOnEmptySales(4);
  SetSales_Common_AutomaticInProcesOffOnEmptySales(true);
  SetSales_Common_AutomaticInvoicePaied(true);
  const int h = Verkoop("Bestelling");
  const int r1 = Regel(vaas, "5", "5", "100");
  const int r2 = Regel(tulp, "3", "3", "9.99");
  const rStand vaasVoor = Stand(vaas);
  const rStand tulpVoor = Stand(tulp);
  const rFactuurResultaat f = FactuurBoeken(Opdracht(h, {Lijst(r1, "5"), Lijst(r2, "3")}, false));
  // The settings are put back before the first ASSERT, because a failing ASSERT leaves the test at
  // once and would skip the reset.
  SetSales_Common_AutomaticStateOnEmptySales(false);
  SetSales_Common_StateOnEmptySales(-1);
  SetSales_Common_AutomaticInProcesOffOnEmptySales(false);
  SetSales_Common_AutomaticInvoicePaied(false);
  ASSERT_TRUE(f.Gemaakt) << f.Fout.toStdString();
  EXPECT_TRUE(f.VerkoopLeeg);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Verkoop WHERE Verkoophandelingnr = ?", {h}), 0);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuurartikel WHERE FactuurReferentieNummer = ?", {f.Factuurnr}), 2);
  EXPECT_EQ(Aantal("SELECT Status FROM Verkoophandelingen WHERE Nummer = ?", {h}), 4);
  EXPECT_FALSE(Waarde("SELECT NogBehandelen FROM Verkoophandelingen WHERE Nummer = ?", {h}).ToBool());
  EXPECT_TRUE(Waarde("SELECT Betaald FROM Factuur WHERE Nummer = ?", {f.Factuurnr}).ToBool());
  EXPECT_EQ(Dec(Waarde("SELECT SUM(Bedrag) FROM Factuurartikel WHERE FactuurReferentieNummer = ?", {f.Factuurnr})),
            C("109.99"));
  // Delivered goods invoiced move no stock, also when their lines go.
  EXPECT_EQ(Stand(vaas).voorraad, vaasVoor.voorraad);
  EXPECT_EQ(Stand(vaas).gepland, vaasVoor.gepland);
  EXPECT_EQ(Stand(tulp).gepland, tulpVoor.gepland);
  EXPECT_EQ(Stand(tulp).voorraad, tulpVoor.voorraad);
}

TEST_P(FacturerenTest, PartsAddUpToTheWholeAndCarryTheirLetters) {
  const int h = Verkoop("Bestelling");
  const int r = Regel(vaas, "3", "3", "10");
  QStringList letters;
  Currency som;
  for (int i = 0; i < 3; ++i) {
    // The list is made anew in each round, since the previous invoice has shrunk the line.
    const rFactuurResultaat f = FactuurBoeken(Opdracht(h, {Lijst(r, "1")}));
    ASSERT_TRUE(f.Gemaakt) << f.Fout.toStdString();
    letters << Waarde("SELECT Deelfact FROM Factuur WHERE Nummer = ?", {f.Factuurnr}).ToText();
    som += Dec(Waarde("SELECT Bedrag FROM Factuurartikel WHERE FactuurReferentieNummer = ?", {f.Factuurnr}));
    EXPECT_EQ(f.Factuurnummer, QString::number(101 + i));
  }
  EXPECT_EQ(letters, QStringList({"", "b", "c"}));
  EXPECT_EQ(som, C("10"));
  // The line is removed when its last piece is invoiced, not kept with a quantity of 0.
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Verkoop WHERE Nummer = ?", {r}), 0);
}

// The booking compares the list with the lines as they are in the database, and one entry that no
// longer matches stops the whole invoice. Regelfout gives the key of the line at fault and Fout
// names its article.
TEST_P(FacturerenTest, AListThatNoLongerFitsWritesNothing) {
  const int h = Verkoop("Bestelling");
  const int r1 = Regel(vaas, "5", "5", "100");
  const int r2 = Regel(tulp, "2", "2", "5");
  // Both entries are read before the other workstation's change below, so the second still says 2
  // delivered when the row says 1.
  const rTeFacturerenRegel l1 = Lijst(r1, "5");
  const rTeFacturerenRegel l2 = Lijst(r2, "2");
  // Another workstation delivered less of the second line meanwhile.
  Db().Execute("UPDATE Verkoop SET AantalGeleverd = 1 WHERE Nummer = ?", {r2});
  const rStand voor = Stand(vaas);
  const qint64 facturen = Aantal("SELECT COUNT(*) FROM Factuur");
  rFactuurResultaat f = FactuurBoeken(Opdracht(h, {l1, l2}));
  EXPECT_FALSE(f.Gemaakt);
  EXPECT_EQ(f.Regelfout, r2);
  EXPECT_TRUE(f.Fout.contains("Tulpen")) << f.Fout.toStdString();
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur"), facturen);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuurartikel"), 0);
  // The first line did fit, but it is left whole too: there is no invoice with only the lines that
  // match.
  EXPECT_EQ(Dec(Waarde("SELECT Aantal FROM Verkoop WHERE Nummer = ?", {r1})), C("5"));
  EXPECT_EQ(Stand(vaas).voorraad, voor.voorraad);
  EXPECT_EQ(Stand(vaas).gepland, voor.gepland);
  // A line deleted elsewhere likewise.
  Db().Execute("DELETE FROM Verkoop WHERE Nummer = ?", {r2});
  f = FactuurBoeken(Opdracht(h, {l1, l2}));
  EXPECT_FALSE(f.Gemaakt);
  EXPECT_EQ(f.Regelfout, r2);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur"), facturen);
  // A line listed twice is not invoiced twice.
  f = FactuurBoeken(Opdracht(h, {l1, l1}));
  EXPECT_FALSE(f.Gemaakt);
  EXPECT_EQ(f.Regelfout, r1);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur"), facturen);
  // The list made again from the lines as they stand goes through.
  f = FactuurBoeken(Opdracht(h, {Lijst(r1, "5")}));
  EXPECT_TRUE(f.Gemaakt) << f.Fout.toStdString();
  // Still 101, so the refused attempts have used up no number.
  EXPECT_EQ(f.Factuurnummer, "101");
}

// A number asked for in Factuurnummer is a wish: 101 is taken, so the invoice becomes 102 and
// NummerVerschoven reports the move. One in ForceFactuurnummer is used as it is, even when that
// makes a second invoice 101.
TEST_P(FacturerenTest, TakenNumberIsSteppedPastAndAForcedOneIsKept) {
  const int h = Verkoop("Bestelling");
  const int r = Regel(vaas, "4", "4", "40");
  Factuur(101);
  rFactuurOpdracht o = Opdracht(h, {Lijst(r, "1")});
  o.Factuurnummer = QStringLiteral("101");
  // Sounds made before the booking are counted out, so only those of the booking matter.
  const qsizetype geluiden = scope->Sounds().size();
  rFactuurResultaat f = FactuurBoeken(o);
  ASSERT_TRUE(f.Gemaakt) << f.Fout.toStdString();
  EXPECT_EQ(f.Factuurnummer, "102");
  EXPECT_TRUE(f.NummerVerschoven);
  // One exclamation for the move, however far it went.
  ASSERT_EQ(scope->Sounds().size(), geluiden + 1);
  EXPECT_EQ(scope->Sounds().last(), tSystemSound::ssExclamation);
  o = Opdracht(h, {Lijst(r, "1")});
  o.ForceFactuurnummer = QStringLiteral("101");
  f = FactuurBoeken(o);
  ASSERT_TRUE(f.Gemaakt) << f.Fout.toStdString();
  EXPECT_EQ(f.Factuurnummer, "101");
  EXPECT_FALSE(f.NummerVerschoven);
  // The forced number was not moved, so no sound was added.
  EXPECT_EQ(scope->Sounds().size(), geluiden + 1);
  EXPECT_EQ(FactuurnummerAantal(Db(), 101), 2);
}

// A receipt takes the next receipt number, 8 after the seven made here, and is paid at once. Its
// reference joins "Bon: ", the administration's letters and the number into "Bon: BV8".
TEST_P(FacturerenTest, TillReceiptCarriesItsNumberPaymentsAndReference) {
  SetOrders_AdminLeadingLetters(QStringLiteral("BV"));
  const int h = Verkoop("Kassaverkoop");
  const int r = Regel(vaas, "1", "0", "25");
  for (int n = 1; n <= 7; ++n)
    Factuur(n, 3);
  const rStand voor = Stand(vaas);
  rFactuurOpdracht o = Opdracht(h, {Lijst(r, "1")}, /*nietGeleverd=*/true);
  o.Soort = otKassabon;
  o.Kassanummer = 3;
  // One payment per line, each as form=amount: 20 in form 1 and 5 in form 2. Each becomes its own
  // row in Verkoopbetalingen, with the till and the receipt number.
  o.Betalingen = QStringLiteral("1=20.00\r\n2=5");
  const rFactuurResultaat f = FactuurBoeken(o);
  SetOrders_AdminLeadingLetters(QString());
  ASSERT_TRUE(f.Gemaakt) << f.Fout.toStdString();
  EXPECT_EQ(f.Factuurnummer, "8");
  const TDbResult kop = Db().Execute(
      "SELECT Referentienummer, Kassanummer, Betaald, Datum, Levering FROM Factuur WHERE Nummer = ?", {f.Factuurnr});
  EXPECT_EQ(kop.rows[0][0].ToText(), "Bon: BV8");
  EXPECT_EQ(kop.rows[0][1].ToInt64(), 3);
  EXPECT_TRUE(kop.rows[0][2].ToBool());
  // A receipt is dated today; the date given in the order is not used.
  EXPECT_EQ(kop.rows[0][3].ToDate(), QDate::currentDate());
  EXPECT_EQ(kop.rows[0][4].ToInt64(), 0);
  const TDbResult b = Db().Execute(
      "SELECT Kassanr, Factuurnr, Kassabetalingnr, Bedrag, Bedragbetaald FROM Verkoopbetalingen ORDER BY Nummer");
  ASSERT_EQ(b.rows.size(), 2u);
  EXPECT_EQ(b.rows[0][0].ToInt64(), 3);
  EXPECT_EQ(b.rows[0][1].ToInt64(), 8);
  EXPECT_EQ(b.rows[0][2].ToInt64(), 1);
  EXPECT_EQ(Dec(b.rows[0][3]), C("20"));
  EXPECT_EQ(Dec(b.rows[1][4]), C("5"));
  // The piece sold was not yet delivered, so the receipt takes it out of stock.
  EXPECT_EQ(Stand(vaas).voorraad, voor.voorraad - C("1"));
  // The stored last invoice number is not the receipts'.
  EXPECT_EQ(LaatsteFactuurnummer(Db()), 100);
}

// An invoice made at the till takes its number from the ordinary invoices, 101, not from the
// receipts. Its till is stored as -2, the minus telling it from a receipt of till 2.
TEST_P(FacturerenTest, TillInvoiceCarriesTheTillNegated) {
  const int h = Verkoop("Kassaverkoop");
  const int r = Regel(vaas, "1", "0", "25");
  rFactuurOpdracht o = Opdracht(h, {Lijst(r, "1")}, true);
  o.Soort = otKassaFactuur;
  o.Kassanummer = 2;
  const rFactuurResultaat f = FactuurBoeken(o);
  ASSERT_TRUE(f.Gemaakt) << f.Fout.toStdString();
  EXPECT_EQ(f.Factuurnummer, "101");
  EXPECT_EQ(Aantal("SELECT Kassanummer FROM Factuur WHERE Nummer = ?", {f.Factuurnr}), -2);
}

// The lines of a sale with a subscription serve again for each invoice. The full quantity of 2 is
// invoiced twice, and the line still stands at 2 pieces and 30.
TEST_P(FacturerenTest, SubscriptionLinesAreNeverReduced) {
  const int h = Verkoop("Bestelling");
  Db().Execute("UPDATE Verkoophandelingen SET hassubscription = TRUE WHERE Nummer = ?", {h});
  const int r = Regel(vaas, "2", "0", "30");
  for (int i = 0; i < 2; ++i) {
    const rFactuurResultaat f = FactuurBoeken(Opdracht(h, {Lijst(r, "2")}, true));
    ASSERT_TRUE(f.Gemaakt) << f.Fout.toStdString();
  }
  EXPECT_EQ(Dec(Waarde("SELECT Aantal FROM Verkoop WHERE Nummer = ?", {r})), C("2"));
  EXPECT_EQ(Dec(Waarde("SELECT Bedrag FROM Verkoop WHERE Nummer = ?", {r})), C("30"));
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuurartikel"), 2);
}

// The vase is invoiced twice and the tulips once, yet one row is queued: the tulips have no
// campaign, and the second invoice finds the vase's mail already there. The name joins the
// contact's salutation and surname.
TEST_P(FacturerenTest, CampaignMailQueuedOncePerInvoicedArticle) {
  SetEOrders_API_AutoMailCampaign(true);
  const int klant = static_cast<int>(Dm().Klanten_Table->FieldByName("Nummer").AsInteger());
  Db().Execute("UPDATE Klanten SET EMail = 'jansen@example.org' WHERE Nummer = ?", {klant});
  Db().Execute(
      "INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Aanhef, Achternaam) "
      "VALUES ('K', ?, 1, 'Geachte heer', 'Jansen')",
      {klant});
  Db().Execute("UPDATE Artikels SET emailcampagne = 7, emailcampagnedelay = 3 WHERE Nummer = ?", {vaas});
  const int h = Verkoop("Bestelling");
  const int r = Regel(vaas, "4", "4", "40");
  const int t = Regel(tulp, "1", "1", "2");
  ASSERT_TRUE(FactuurBoeken(Opdracht(h, {Lijst(r, "2"), Lijst(t, "1")})).Gemaakt);
  ASSERT_TRUE(FactuurBoeken(Opdracht(h, {Lijst(r, "2")})).Gemaakt);
  SetEOrders_API_AutoMailCampaign(false);
  const TDbResult c = Db().Execute("SELECT campagne, artikel, naam, email, delay, template FROM emailcampagnelist");
  ASSERT_EQ(c.rows.size(), 1u);
  EXPECT_EQ(c.rows[0][0].ToInt64(), 7);
  EXPECT_EQ(c.rows[0][1].ToInt64(), vaas);
  EXPECT_EQ(c.rows[0][2].ToText(), "Geachte heer Jansen");
  EXPECT_EQ(c.rows[0][3].ToText(), "jansen@example.org");
  // The queue holds 6 for an article delay of 3, so the article's value is not copied as it is.
  EXPECT_EQ(c.rows[0][4].ToInt64(), 6);
  EXPECT_EQ(c.rows[0][5].ToInt64(), 1);
}

// A lock held elsewhere ends the booking with FoutCode 300 and no rows written, whether it is on
// the sale or on the numbering.
TEST_P(FacturerenTest, ABusySaleOrNumberingWritesNothing) {
  const int h = Verkoop("Bestelling");
  const int r = Regel(vaas, "2", "2", "20");
  const qint64 facturen = Aantal("SELECT COUNT(*) FROM Factuur");
  // A second connection is needed, as a connection is not held up by its own locks.
  auto ander = Db().Clone();
  {
    // Another workstation carrying out the same sale holds its row (on
    // SQLite: the writer lock).
    ander->StartTransaction();
    ander->Execute(
        QStringLiteral("SELECT Nummer FROM Verkoophandelingen WHERE Nummer = ?") + ander->LockRowsNowaitClause(), {h});
    // SQLite has no row locks, and a SELECT does not take the writer lock. An update that sets the
    // status to itself takes it without changing any data.
    if (GetParam() == deSQLite)
      ander->Execute("UPDATE Verkoophandelingen SET Status = Status WHERE Nummer = ?", {h});
    const rFactuurResultaat f = FactuurBoeken(Opdracht(h, {Lijst(r, "1")}));
    // The lock is given up before the checks, so the next part starts with nothing held.
    ander->Rollback();
    EXPECT_FALSE(f.Gemaakt);
    EXPECT_EQ(f.FoutCode, 300) << f.Fout.toStdString();
  }
  {
    // Another workstation is drawing a number and does not let go within
    // the layer's wait.
    ander->StartTransaction();
    // The lock must have the same name as the one the booking takes; under any other name the two
    // would not meet on PostgreSQL.
    ander->TransactionLock(FactuurnummerSlotNaam());
    if (GetParam() == deSQLite)
      ander->Execute("UPDATE Factuurnummer SET Factuurnummer = Factuurnummer");
    const rFactuurResultaat f = FactuurBoeken(Opdracht(h, {Lijst(r, "1")}));
    ander->Rollback();
    EXPECT_FALSE(f.Gemaakt);
    EXPECT_EQ(f.FoutCode, 300) << f.Fout.toStdString();
  }
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur"), facturen);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuurartikel"), 0);
  EXPECT_EQ(Dec(Waarde("SELECT Aantal FROM Verkoop WHERE Nummer = ?", {r})), C("2"));
  // Once they let go it goes through.
  const rFactuurResultaat f = FactuurBoeken(Opdracht(h, {Lijst(r, "1")}));
  EXPECT_TRUE(f.Gemaakt) << f.Fout.toStdString();
  // The failed attempts left no gap in the numbering.
  EXPECT_EQ(f.Factuurnummer, "101");
}

INSTANTIATE_TEST_SUITE_P(Engines, FactuurnummerTest, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
// The derived fixture needs its own line, because parameterised tests belong to the fixture they
// are written for. The FactuurRegels tests use no database and run once, outside both lists.
INSTANTIATE_TEST_SUITE_P(Engines, FacturerenTest, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
