// What a sales document holds, read back from the print module's datasets:
// the line values and amounts exact to the cent in both price bases, the VAT
// summary per rate, the header's totals and texts, the lines chosen by the
// list of goods, rest-group lines after a separator, composite articles,
// the discount form a bought article brings (asked when it replaces
// another), extra documents, the till rounding and the second currency;
// then an invoice merged into the shipped template and read by LibreOffice.
#include "sales/U_VerkoopdocumentInhoud.h"

#include "catalogue/U_Prijs.h"
#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Mappen.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_MessageDialog.h"
#include "relations/U_DataMod_Print.h"
#include "sales/U_Factureren.h"
#include "sales/support/U_VerkoopTest.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestFileSystem.h"
#include "support/U_TestLibreOffice.h"
#include "support/core/U_TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

using test::C;
using test::D;

// An amount as documents print it.
QString T(const char* bedrag) {
  // The expected text goes through a formatter instead of being typed out, so a test states only
  // the amount and leaves the separators to the formatting code.
  return BedragNaarTekst(2, C(bedrag));
}

using tRij = QHash<QString, QString>;

// Copies the named fields of every row as text, in dataset order. It moves the cursor and leaves
// the dataset at its end, so code that reads a field afterwards has to position it again.
QList<tRij> Rijen(TDataSet& ds, const QStringList& velden) {
  QList<tRij> rijen;
  // A dataset that isn't open counts as having no rows, so a test can expect an empty VAT summary
  // without knowing whether the dataset was ever opened.
  if (!ds.Active())
    return rijen;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    tRij r;
    for (const QString& v : velden)
      r.insert(v, ds.FieldByName(v).AsString());
    rijen << r;
  }
  return rijen;
}

// Every name here must be a field of Factlines, because Rijen looks each one up for every row. The
// rest-group test also walks this list to prove that a separator line is blank, so a field added
// here is checked there too.
const QStringList kRegelVelden = {"Number",
                                  "Backorder",
                                  "TotalNumber",
                                  "TotalDelivered",
                                  "TotalStillToDeliver",
                                  "Priceexvat",
                                  "Amountexvat",
                                  "Priceincvat",
                                  "Amountincvat",
                                  "AmountExdiscExvat",
                                  "AmountExdiscIncvat",
                                  "Name",
                                  "Articlecode",
                                  "Location",
                                  "Locationcode",
                                  "Stock",
                                  "Pos",
                                  "DiscountPerc",
                                  "VatPercentage",
                                  "VatName",
                                  "VatNameFirstchar",
                                  "Supplier"};
const QStringList kBtwVelden = {"Percentage", "Name", "Amount", "AmountBasis", "Incamount"};

// Fixture for one customer with one sale. The helpers insert rows for that sale through SQL,
// Vullen builds the document and copies its lines and VAT rows to text, and the tests compare
// those copies and the header fields. The helpers depend on klant and verkoop, which SetUp fills
// in.
class DocumentInhoud : public test::TVerkoopTest {
 protected:
  void SetUp() override {
    test::TVerkoopTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so its failure has to be
    // tested here before its database is used.
    if (HasFatalFailure())
      return;
    // VerkoopdocumentInhoudVullen isn't handed a print module, while the tests read their results
    // from dm. The global pointer must therefore be this very object, or the tests would look at
    // datasets nobody filled.
    ASSERT_EQ(DataMod_Print, &dm);
    // Takes the record the customer table stands on after the base SetUp; nothing here searches
    // for a particular customer.
    klant = Dm().Klanten_Table->FieldByName("Nummer").AsInteger();
    // The description ends in "BV" while the first invoice test expects CustCompanyname without
    // it, so a header that took the company name from this address would be noticed.
    Db().Execute(
        "INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Omschrijving, Straat, "
        "Huisnummer, Postcode, Plaats, Land) VALUES ('K', ?, 'F', 1, 'Bloemist Jansen BV', 'Molenweg', '7', "
        "'6711 AB', 'Ede', 'Nederland')",
        {klant});
    // Opening, first name, infix and surname all differ, so each salutation field in the header
    // can be traced to one column.
    Db().Execute(
        "INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Aanhef, Voornaam, Tussenvoegsel, "
        "Achternaam) VALUES ('K', ?, 1, 'Geachte heer', 'Piet', 'van', 'Dijk')",
        {klant});
    // From here on Factuur, Verkoopregel and Opdracht all attach to this one sale.
    verkoop = Verkoop("Bestelling");
  }

  // Adds an invoice header with a fixed number and date and returns its key. A levering of 1 is
  // the delivery abroad, for which the document shows no VAT rows.
  int Factuur(int levering = 0) {
    Db().Execute(
        "INSERT INTO Factuur (Verkoophandelingnr, Factuurnummer, Datum, Levering, Referentienummer, "
        "Commentaar) VALUES (?, 103, ?, ?, 'REF-9', 'Met dank')",
        {verkoop, TDbValue(QDate(2026, 12, 28)), levering});
    // The highest key is the row just inserted, which holds as long as keys ascend and nothing
    // else inserts. It also lets a test make a second invoice with the same number 103 and still
    // get the new one.
    return static_cast<int>(Waarde("SELECT MAX(Nummer) FROM Factuur").ToInt64());
  }
  // An invoice line of that many pieces for that amount (with VAT as stored).
  void Factuurregel(int factuur, const QString& naam, const char* aantal, const char* bedrag, const char* tarief,
                    const char* btwnaam, const char* korting = "0", int artikel = -1, int samenstelling = 0) {
    // Bedrag is the amount of the whole line after discount, not a price per piece. A negative
    // artikel is stored as NULL, a line without an article. The line code comes from the counter
    // shared with Verkoopregel, so codes stay unique within a test and follow the order of entry.
    Db().Execute(
        "INSERT INTO Factuurartikel (FactuurReferentieNummer, Artikelnr, Aantal, VerleendeKorting, Bedrag, "
        "BTWNaam, BTWHoogte, BTWOmschrijving, Omschrijving, Verkoopregelcode, compositiontype) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {factuur, artikel < 0 ? TDbValue() : TDbValue(artikel), D(aantal), D(korting), D(bedrag),
         QString::fromLatin1(btwnaam), D(tarief), QString::fromLatin1(btwnaam), naam, ++regelcode, samenstelling});
  }
  // A sale line; its number.
  int Verkoopregel(int artikel, const char* aantal, const char* geleverd, const char* bedrag, const char* btwnaam,
                   const char* tarief) {
    // The amount again belongs to the whole ordered quantity: 5 pieces for 50.00 means 10.00 each,
    // and a document for 3 of them should show 30.00.
    Db().Execute(
        "INSERT INTO Verkoop (Verkoophandelingnr, Klantnr, Artikelnr, Aantal, AantalGeleverd, Bedrag, "
        "Verleendekorting, btwnaam, btwhoogte, Verkoopregelcode) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?)",
        {verkoop, klant, artikel, D(aantal), D(geleverd), D(bedrag), QString::fromLatin1(btwnaam), D(tarief),
         ++regelcode});
    return static_cast<int>(Waarde("SELECT MAX(Nummer) FROM Verkoop").ToInt64());
  }
  // The default factuur of -1 stands for no invoice, which suits documents made from the sale's
  // own lines. Tests change single fields of the returned value before they pass it to Vullen.
  rDocumentInhoudOpdracht Opdracht(TVerkoopdocumentType soort, int factuur = -1) {
    rDocumentInhoudOpdracht o;
    o.Soort = soort;
    o.Verkoophandelingnr = verkoop;
    o.Factuurnr = factuur;
    o.Documentnummer = QStringLiteral("103");
    o.Sjabloon = QStringLiteral("factuur.rtf");
    return o;
  }
  // Builds the document and takes the text copies. The assertion inside ends only this helper, not
  // the test that called it, which is one reason the tests assert the number of rows before they
  // index into them. Tests that fill twice close the datasets first with FactBestandenSluiten.
  void Vullen(const rDocumentInhoudOpdracht& o) {
    QString fout;
    ASSERT_TRUE(VerkoopdocumentInhoudVullen(o, &fout)) << fout.toStdString();
    regels = Rijen(dm.Factlines, kRegelVelden);
    btw = Rijen(dm.Factvat, kBtwVelden);
    // Kop and KopBool read the current record, so the header must stand on its first row before a
    // test asks for a field.
    dm.Fact.First();
  }
  QString Kop(const char* veld) { return dm.Fact.FieldByName(QString::fromLatin1(veld)).AsString(); }
  bool KopBool(const char* veld) { return dm.Fact.FieldByName(QString::fromLatin1(veld)).AsBoolean(); }

  // Built together with the fixture, so it already exists when SetUp compares the global pointer
  // with it.
  TDataMod_Print dm;
  int klant = -1;
  int verkoop = -1;
  int regelcode = 0;
  // Plain text copies, so they stay readable after the datasets are closed, until the next Vullen
  // replaces them.
  QList<tRij> regels;
  QList<tRij> btw;
};

TEST_P(DocumentInhoud, InvoiceLinesVatAndTotalsToTheCent) {
  const int f = Factuur();
  Factuurregel(f, "Tulpen", "2", "24.20", "21", "Hoog");
  // 3,000 seed bags for 1,000.00: a unit price of 0.3333 times 3,000 would
  // print 999.90; the amount comes from the line's own figures instead.
  Factuurregel(f, "Zaad", "3000", "1000.00", "9", "Laag");
  // A second line at 21 % makes the summary add up two lines for one rate: 24.20 + 7.99 = 32.19.
  Factuurregel(f, "Mand", "1", "7.99", "21", "Hoog");
  Vullen(Opdracht(otFactuur, f));

  ASSERT_EQ(regels.size(), 3);
  EXPECT_EQ(regels[0]["Name"], "Tulpen");
  EXPECT_EQ(regels[0]["Number"], "2");
  EXPECT_EQ(regels[0]["Priceincvat"], T("12.10"));
  EXPECT_EQ(regels[0]["Priceexvat"], T("10.00"));
  EXPECT_EQ(regels[0]["Amountincvat"], T("24.20"));
  EXPECT_EQ(regels[0]["Amountexvat"], T("20.00"));
  EXPECT_EQ(regels[0]["AmountExdiscIncvat"], T("24.20"));
  EXPECT_EQ(regels[0]["VatPercentage"], "21");
  EXPECT_EQ(regels[0]["VatNameFirstchar"], "H");
  // Only invoice lines were inserted, no sale line. The delivered count then equals the invoiced
  // quantity and nothing remains open.
  EXPECT_EQ(regels[0]["TotalDelivered"], "2");
  EXPECT_EQ(regels[0]["Backorder"], "0");
  EXPECT_EQ(regels[1]["Amountincvat"], T("1000.00"));
  EXPECT_EQ(regels[1]["AmountExdiscIncvat"], T("1000.00"));
  EXPECT_EQ(regels[1]["Priceincvat"], T("0.33"));
  EXPECT_EQ(regels[1]["Amountexvat"], T("917.43"));
  EXPECT_EQ(regels[1]["Pos"], "2");

  // One row per rate in order of first use, the VAT of each rate once.
  ASSERT_EQ(btw.size(), 2);
  EXPECT_EQ(btw[0]["Percentage"], "21");
  EXPECT_EQ(btw[0]["Name"], "21 %");
  EXPECT_EQ(btw[0]["Amount"], T("5.59"));  // 32.19 x 21 / 121
  EXPECT_EQ(btw[0]["AmountBasis"], T("26.60"));
  EXPECT_EQ(btw[0]["Incamount"], T("32.19"));
  EXPECT_EQ(btw[1]["Percentage"], "9");
  // 1000.00 x 9 / 109 = 82.568..., rounded to 82.57, which leaves 917.43 as the basis, the same
  // figure the line itself prints without VAT.
  EXPECT_EQ(btw[1]["Amount"], T("82.57"));
  EXPECT_EQ(btw[1]["AmountBasis"], T("917.43"));

  EXPECT_EQ(Kop("InvNumber"), "103");
  // No line carries a discount, so subtotal and total are equal: 24.20 + 1000.00 + 7.99 = 1032.19.
  // Without VAT that is 1032.19 - 5.59 - 82.57 = 944.03.
  EXPECT_EQ(Kop("InvSubtotalamountincvat"), T("1032.19"));
  EXPECT_EQ(Kop("InvTotalamountincvat"), T("1032.19"));
  // Without VAT: the total with it less the VAT of the summary, so the two
  // totals and the VAT rows agree to the cent.
  EXPECT_EQ(Kop("InvTotalamountexvat"), T("944.03"));
  // L and R hold the total split into whole units and cents as bare digits, without a thousands
  // separator.
  EXPECT_EQ(Kop("L"), "1032");
  EXPECT_EQ(Kop("R"), "19");
  EXPECT_TRUE(KopBool("VAT"));
  EXPECT_FALSE(KopBool("Discount"));
  EXPECT_EQ(Kop("InvReferenceorder"), "REF-9");
  EXPECT_EQ(Kop("InvNotes"), "Met dank");
  // The test sets no payment term, and the field then holds a dash instead of staying empty.
  EXPECT_EQ(Kop("InvTermofpayment"), "-");
  // The salutation parts: the infix alone, the surname, the opening.
  EXPECT_EQ(Kop("CustBeginning"), "Geachte heer");
  EXPECT_EQ(Kop("CustName"), "van");
  EXPECT_EQ(Kop("CustSalutationName"), "Dijk");
  EXPECT_EQ(Kop("CustCompanyname"), "Bloemist Jansen");
  EXPECT_EQ(Kop("CustStreetNumber"), "Molenweg 7");
  EXPECT_EQ(Kop("CustTown"), "Ede");
}

// Checks the line arithmetic alone, without a database. The inputs are the stored amount, stored
// quantity, discount, rate, quantity to print, article price and whether amounts are stored
// without VAT. The Amount fields are before discount and the AmountExdisc fields after it, despite
// what that name may suggest.
TEST(DocumentInhoudBedragen, EveryAmountFromOneStepInBothPriceBases) {
  struct rGeval {
    const char *bedrag, *aantal, *korting, *tarief, *q, *prijs;
    bool exBtw;
    const char *priceEx, *priceInc, *amountEx, *amountInc, *netEx, *netInc;
  };
  // Traced for the quarter off: 24.00 / 0.75 gives 32.00 gross, so 16.00 a piece. Without VAT the
  // gross is 32.00 / 1.21 = 26.45, the piece 13.22 and the net 24.00 / 1.21 = 19.83. Part of a
  // line scales by the printed quantity: 10.00 / 3 x 1 = 3.33.
  const rGeval gevallen[] = {
      // Stored with VAT: 2 x 12.10 at 21 %.
      {"24.20", "2", "0", "21", "2", "0", false, "10.00", "12.10", "20.00", "24.20", "20.00", "24.20"},
      // A quarter off: gross 16.00 a piece, net 12.00.
      {"24.00", "2", "25", "21", "2", "0", false, "13.22", "16.00", "26.45", "32.00", "19.83", "24.00"},
      // Part of a line: 1 of 3 pieces of 10.00.
      {"10.00", "3", "0", "9", "1", "0", false, "3.06", "3.33", "3.06", "3.33", "3.06", "3.33"},
      // Stored without VAT.
      {"20.00", "2", "0", "21", "2", "0", true, "10.00", "12.10", "20.00", "24.20", "20.00", "24.20"},
      {"1000.00", "3000", "0", "21", "3000", "0", true, "0.33", "0.40", "1000.00", "1210.00", "1000.00", "1210.00"},
      // Given away: the article's price is the gross price, nothing net.
      {"0", "2", "100", "21", "2", "15.00", false, "12.40", "15.00", "24.79", "30.00", "0.00", "0.00"},
      {"0", "2", "100", "21", "2", "15.00", true, "15.00", "18.15", "30.00", "36.30", "0.00", "0.00"},
      // No quantity: nothing to price.
      {"5.00", "0", "0", "21", "0", "0", false, "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
      // A return line.
      {"-24.20", "-2", "0", "21", "-2", "0", false, "10.00", "12.10", "-20.00", "-24.20", "-20.00", "-24.20"},
  };
  for (const rGeval& g : gevallen) {
    const rRegelBedragen b =
        RegelBedragen(C(g.bedrag), C(g.aantal), C(g.korting), C(g.tarief), C(g.q), C(g.prijs), g.exBtw);
    // Several rows share an amount and differ only in discount or price base, so the label names
    // those too and a failure can be matched to its row.
    const std::string wat = std::string(g.bedrag) + " / " + g.aantal + " d " + g.korting + (g.exBtw ? " ex" : " inc");
    EXPECT_EQ(b.Priceexvat, C(g.priceEx)) << wat;
    EXPECT_EQ(b.Priceincvat, C(g.priceInc)) << wat;
    EXPECT_EQ(b.Amountexvat, C(g.amountEx)) << wat;
    EXPECT_EQ(b.Amountincvat, C(g.amountInc)) << wat;
    EXPECT_EQ(b.AmountExdiscExvat, C(g.netEx)) << wat;
    EXPECT_EQ(b.AmountExdiscIncvat, C(g.netInc)) << wat;
  }
}

// The total is rounded to the cent before it is split, so 0.999 carries over into "1" and "00" and
// 10.285 becomes 10.29. The sign stays with the whole part, even as "-0" for -0.50, since the
// cents are always two digits without a sign.
TEST(DocumentInhoudBedragen, WholeAndCentsOfTheTotal) {
  const std::tuple<const char*, const char*, const char*> gevallen[] = {
      {"1234.5", "1234", "50"}, {"10.29", "10", "29"}, {"-10.29", "-10", "29"}, {"-0.50", "-0", "50"},
      {"0.999", "1", "00"},     {"0", "0", "00"},      {"10.285", "10", "29"},  {"99.994", "99", "99"}};
  for (const auto& [totaal, l, r] : gevallen) {
    QString L, R;
    TotaalLinksRechts(C(totaal), &L, &R);
    EXPECT_EQ(L, QString::fromLatin1(l)) << totaal;
    EXPECT_EQ(R, QString::fromLatin1(r)) << totaal;
  }
}

TEST_P(DocumentInhoud, HundredPercentDiscountAndDeliveryAbroad) {
  const int artikel = NieuwArtikel("Vaas", {{"Prijs", D("15.00")}});
  const int f = Factuur(1);
  // At 100 % discount the stored amount is 0 and no gross price can be worked back from it. The
  // article's price of 15.00 takes its place: 2 x 15.00 = 30.00 gross and nothing net.
  Factuurregel(f, "Vaas", "2", "0", "21", "Hoog", "100", artikel);
  Factuurregel(f, "Tulpen", "2", "24.20", "21", "Hoog");
  Vullen(Opdracht(otFactuur, f));
  ASSERT_EQ(regels.size(), 2);
  EXPECT_EQ(regels[0]["Priceincvat"], T("15.00"));
  EXPECT_EQ(regels[0]["Amountincvat"], T("30.00"));
  EXPECT_EQ(regels[0]["AmountExdiscIncvat"], T("0.00"));
  EXPECT_EQ(regels[0]["DiscountPerc"], "100 %");
  EXPECT_TRUE(KopBool("Discount"));
  // The reduction is a negative amount, so subtotal and reduction are added: 54.20 - 30.00 =
  // 24.20, which is 20.00 without VAT.
  EXPECT_EQ(Kop("InvTotalreductionamountin"), T("-30.00"));
  EXPECT_EQ(Kop("InvSubtotalamountincvat"), T("54.20"));
  // Levering 1: no VAT rows, and the total with VAT is the one without.
  EXPECT_TRUE(btw.isEmpty());
  EXPECT_EQ(Kop("InvTotalamountexvat"), T("20.00"));
  EXPECT_EQ(Kop("InvTotalamountincvat"), T("20.00"));
  // The VAT flag stays set although the summary has no rows, so a template can't use it to tell
  // whether VAT rows follow.
  EXPECT_TRUE(KopBool("VAT"));
}

TEST_P(DocumentInhoud, DeliveryNoteOfThreeOfFiveAndLinesTheListLeavesOut) {
  // The article stores the location's description, and the code K2 is found through the Locatie
  // row with that same description.
  const int roos = NieuwArtikel("Roos", {{"Locatie", TDbValue("Kas 2")}, {"Voorraad", D("40")}});
  Db().Execute("INSERT INTO Locatie (Code, Omschrijving) VALUES ('K2', 'Kas 2')");
  const int lelie = NieuwArtikel("Lelie");
  const int r1 = Verkoopregel(roos, "5", "1", "50.00", "Hoog", "21");
  const int r2 = Verkoopregel(lelie, "4", "0", "20.00", "Hoog", "21");
  rDocumentInhoudOpdracht o = Opdracht(otAfleveringsbon);
  // Each entry pairs a sale line's number with the quantity for this document. A quantity of 0
  // leaves the line out unless the setting further down includes it.
  o.Lijst = {{r1, C("3")}, {r2, C("0")}};
  Vullen(o);
  ASSERT_EQ(regels.size(), 1);
  EXPECT_EQ(regels[0]["Name"], "Roos");
  EXPECT_EQ(regels[0]["Number"], "3");
  EXPECT_EQ(regels[0]["TotalNumber"], "5");
  EXPECT_EQ(regels[0]["TotalDelivered"], "1");
  // Still to deliver counts from before this note, 5 - 1 = 4. The backorder is what remains after
  // it, 5 - 1 - 3 = 1.
  EXPECT_EQ(regels[0]["TotalStillToDeliver"], "4");
  EXPECT_EQ(regels[0]["Backorder"], "1");
  // The line's amount is scaled to the note's quantity: 50.00 / 5 x 3 = 30.00.
  EXPECT_EQ(regels[0]["Amountincvat"], T("30.00"));
  EXPECT_EQ(regels[0]["Location"], "Kas 2");
  EXPECT_EQ(regels[0]["Locationcode"], "K2");
  EXPECT_EQ(regels[0]["Stock"], "40");
  // The VAT of a delivery note covers what it delivers.
  ASSERT_EQ(btw.size(), 1);
  EXPECT_EQ(btw[0]["Incamount"], T("30.00"));
  EXPECT_EQ(Kop("InvTotalamountincvat"), T("30.00"));

  // With lines without delivery included, the 0 line prints with 0.
  dm.FactBestandenSluiten();
  InstellingNrOpslaanBool(tInstellingNr::Sales_Deliverynote_IncludeWithoutDel, QString(), true);
  Vullen(o);
  ASSERT_EQ(regels.size(), 2);
  EXPECT_EQ(regels[1]["Name"], "Lelie");
  EXPECT_EQ(regels[1]["Number"], "0");
  // None of the 4 ordered pieces were delivered and none go with this note, so all 4 stay open
  // while the amount is zero.
  EXPECT_EQ(regels[1]["Backorder"], "4");
  EXPECT_EQ(regels[1]["Amountincvat"], T("0.00"));
}

TEST_P(DocumentInhoud, PreviewOfAnInvoiceTakesTheListAndVatOfAllLines) {
  const int a = NieuwArtikel("Roos");
  const int b = NieuwArtikel("Lelie");
  const int r1 = Verkoopregel(a, "2", "0", "24.20", "Hoog", "21");
  // This line is kept out of the list on purpose. It must not print, yet its 9 % VAT has to appear
  // in the summary.
  Verkoopregel(b, "1", "0", "10.90", "Laag", "9");
  rDocumentInhoudOpdracht o = Opdracht(otFactuur);
  // The preview type is what allows an invoice document without an invoice. The same request
  // without it is refused, as AMissingSaleDropsTheUnfinishedDocument checks.
  o.AfdrukType = atAfdrukvoorbeeld;
  o.Lijst = {{r1, C("1")}};
  Vullen(o);
  ASSERT_EQ(regels.size(), 1);
  EXPECT_EQ(regels[0]["Number"], "1");
  EXPECT_EQ(regels[0]["Amountincvat"], T("12.10"));
  // The summary takes both sale lines at their full amounts, 24.20 and 10.90, while the lines and
  // the total cover only the one listed piece, 12.10.
  ASSERT_EQ(btw.size(), 2);
  EXPECT_EQ(btw[0]["Incamount"], T("24.20"));
  EXPECT_EQ(btw[1]["Incamount"], T("10.90"));
  // Not an invoice yet: today's date, the sale's own texts.
  EXPECT_EQ(Kop("InvTotalamountincvat"), T("12.10"));
}

TEST_P(DocumentInhoud, RestGroupLinesAfterASeparator) {
  Db().Execute("INSERT INTO Artikelgroepen (Omschrijving, Restgroep) VALUES ('Emballage', TRUE)");
  const TDbValue groep = Waarde("SELECT MAX(Artikelgroepnr) FROM Artikelgroepen");
  const int krat = NieuwArtikel("Krat", {{"Artikelgroep", groep}});
  const int f = Factuur();
  // Entered first but expected last, which shows that the rest group decides the place and not the
  // order of entry.
  Factuurregel(f, "Krat", "1", "3.00", "21", "Hoog", "0", krat);
  Factuurregel(f, "Tulpen", "2", "24.20", "21", "Hoog");
  Factuurregel(f, "Onbekend", "1", "1.21", "21", "Hoog", "0", 999999);
  Vullen(Opdracht(otFactuur, f));
  // Three invoice lines give four rows, because an empty separator row stands between the ordinary
  // lines and the rest group.
  ASSERT_EQ(regels.size(), 4);
  EXPECT_EQ(regels[0]["Name"], "Tulpen");
  // A line whose article is gone still prints, without article values.
  EXPECT_EQ(regels[1]["Name"], "Onbekend");
  EXPECT_TRUE(regels[1]["Stock"].isEmpty());
  for (const QString& v : kRegelVelden)
    EXPECT_TRUE(regels[2][v].isEmpty()) << v.toStdString();
  EXPECT_EQ(regels[3]["Name"], "Krat");
  // Group A is everything above the separator, including the line whose article doesn't exist:
  // 24.20 + 1.21 = 25.41. With the crate's 3.00 in group B the total is 28.41.
  EXPECT_EQ(Kop("InvSubtotGroupAIncvat"), T("25.41"));
  EXPECT_EQ(Kop("InvSubtotGroupBIncvat"), T("3.00"));
  EXPECT_TRUE(KopBool("GroupBUsed"));
  EXPECT_EQ(Kop("InvTotalamountincvat"), T("28.41"));
}

TEST_P(DocumentInhoud, CompositeArticlesByTheKindsSettings) {
  const int f = Factuur();
  // The last argument marks the part a line plays: 1 for the composite article itself, 2 for a
  // component. The default 0 is an ordinary line, which gets no prefix and prints under either
  // setting.
  Factuurregel(f, "Boeket", "1", "30.00", "21", "Hoog", "0", -1, 1);
  Factuurregel(f, "Roos", "3", "0", "21", "Hoog", "0", -1, 2);
  Factuurregel(f, "Vaas", "1", "12.00", "21", "Hoog");
  rDocumentInhoudOpdracht o = Opdracht(otFactuur, f);
  // The values are, in order: show the composite article, its prefix, show the components, their
  // prefix.
  o.Samenstelling = {true, QStringLiteral("* "), true, QStringLiteral("  - ")};
  Vullen(o);
  ASSERT_EQ(regels.size(), 3);
  EXPECT_EQ(regels[0]["Name"], "* Boeket");
  EXPECT_EQ(regels[1]["Name"], "  - Roos");
  EXPECT_EQ(regels[2]["Name"], "Vaas");
  dm.FactBestandenSluiten();
  o.Samenstelling = {false, QString(), true, QString()};
  Vullen(o);
  ASSERT_EQ(regels.size(), 2);
  EXPECT_EQ(regels[0]["Name"], "Roos");
  // The VAT summary counts every line, whatever the document shows.
  ASSERT_EQ(btw.size(), 1);
  // The composite article is hidden but its 30.00 still counts: 30.00 + 12.00 = 42.00.
  EXPECT_EQ(btw[0]["Incamount"], T("42.00"));
}

TEST_P(DocumentInhoud, CompositionSettingsOfEachKind) {
  using N = tInstellingNr;
  // These are stored while partial delivery of compositions is still off, so the first loop can
  // prove that the switch outranks them.
  InstellingNrOpslaanBool(N::Sales_Deliverynote_ArtCompositionAddMotherArt, QString(), false);
  InstellingNrOpslaanTekst(N::Sales_Deliverynote_ArtCompositionChildArtPrefixes, QString(), QStringLiteral("> "));
  InstellingNrOpslaanTekst(N::Sales_Invoice_ArtCompositionMotherArtPrefixes, QString(), QStringLiteral("* "));
  InstellingNrOpslaanBool(N::Sales_List_ArtCompositionAddChildArt, QString(), false);
  // Off: everything, no prefixes, whatever the kind's settings say.
  for (TVerkoopdocumentType soort : {otAfleveringsbon, otFactuur, otPicklijst}) {
    const rSamenstelling s = SamenstellingBepalen(soort);
    EXPECT_TRUE(s.MoederOpnemen && s.KindOpnemen && s.MoederPrefix.isEmpty() && s.KindPrefix.isEmpty());
  }
  SetEOrders_CompPartialDelivery(true);
  const rSamenstelling levering = SamenstellingBepalen(otAfleveringsbon);
  EXPECT_FALSE(levering.MoederOpnemen);
  EXPECT_TRUE(levering.KindOpnemen);
  EXPECT_EQ(levering.KindPrefix, QStringLiteral("> "));
  // Till receipts and till invoices follow the invoice's settings, grouped
  // picklists the picklist's.
  for (TVerkoopdocumentType soort : {otFactuur, otKassabon, otKassaFactuur})
    EXPECT_EQ(SamenstellingBepalen(soort).MoederPrefix, QStringLiteral("* ")) << int(soort);
  EXPECT_FALSE(SamenstellingBepalen(otGroupedPicklist).KindOpnemen);
  // A copy of an invoice doesn't follow the invoice's settings: the prefix set for invoices is
  // absent here.
  EXPECT_TRUE(SamenstellingBepalen(otCopieFactuur).MoederPrefix.isEmpty());
  // Kinds 4 and 11 always show both parts.
  InstellingNrOpslaanBool(N::Sales_Quotation_ArtCompositionAddMotherArt, QString(), false);
  EXPECT_FALSE(SamenstellingBepalen(otPrijsofferte).MoederOpnemen);
  EXPECT_TRUE(SamenstellingBepalen(otArticleGroupedPicklist).MoederOpnemen);
  EXPECT_TRUE(SamenstellingBepalen(otExtraDocument).MoederOpnemen);
}

TEST_P(DocumentInhoud, DiscountFormOfABoughtArticleAskedWhenItReplacesAnother) {
  Db().Execute("INSERT INTO Kortingsvormen (Naam) VALUES ('GOUD')");
  // The article brings the form GOUD, valid for 30 days, to the customer who buys it.
  const int kaart = NieuwArtikel("Klantenkaart", {{"discountformlink", TDbValue(true)},
                                                  {"discountformlinked", TDbValue("GOUD")},
                                                  {"discountformvalidity", TDbValue(30)}});
  const int f = Factuur();
  Factuurregel(f, "Klantenkaart", "1", "5.00", "21", "Hoog", "0", kaart);
  // The customer must already have a different form, because only a replacement raises the
  // question.
  Db().Execute("UPDATE Klanten SET Kortingsvorm = 'ZILVER', Contactpersoon = 'Piet' WHERE Nummer = ?", {klant});
  auto vorm = [&] { return Waarde("SELECT Kortingsvorm FROM Klanten WHERE Nummer = ?", {klant}).ToText(); };

  // The answer has to be set beforehand, since the question comes up while Vullen is still
  // running.
  scope->AnswerButton(101);  // "&Nee"
  Vullen(Opdracht(otFactuur, f));
  ASSERT_EQ(scope->MessageNumbers(), QStringList{QStringLiteral("31210")});
  EXPECT_EQ(vorm(), "ZILVER");
  // The document is made all the same.
  EXPECT_EQ(regels.size(), 1);

  dm.FactBestandenSluiten();
  scope->AnswerButton(100);  // "&Ja"
  // The same invoice asks again, because the refusal left the customer's form as it was.
  Vullen(Opdracht(otFactuur, f));
  EXPECT_EQ(vorm(), "GOUD");
  // The stored end date is one day past the validity: today plus 30 + 1 days.
  EXPECT_EQ(Waarde("SELECT discountformend FROM Klanten WHERE Nummer = ?", {klant}).ToDate(),
            QDate::currentDate().addDays(31));

  // A preview or a copy books nothing: no form, no question.
  Db().Execute("UPDATE Klanten SET Kortingsvorm = 'ZILVER' WHERE Nummer = ?", {klant});
  for (TVerkoopdocumentType soort : {otCopieFactuur, otFactuurHerinnering}) {
    dm.FactBestandenSluiten();
    Vullen(Opdracht(soort, f));
  }
  // A preview without an invoice takes its lines from the sale, so the article needs a sale line
  // here.
  const int regel = Verkoopregel(kaart, "1", "0", "5.00", "Hoog", "21");
  rDocumentInhoudOpdracht voorbeeld = Opdracht(otFactuur);
  voorbeeld.AfdrukType = atAfdrukvoorbeeld;
  voorbeeld.Lijst = {{regel, C("1")}};
  dm.FactBestandenSluiten();
  Vullen(voorbeeld);
  EXPECT_EQ(regels.size(), 1);
  EXPECT_EQ(vorm(), "ZILVER");
  // Still the two questions answered above, No and then Yes; the reminder, the copy and the
  // preview added none.
  EXPECT_EQ(scope->Dialogs().size(), 2);

  // Already the article's form, or none yet: no question.
  dm.FactBestandenSluiten();
  // Without a present form there is nothing to replace, so GOUD is set silently and the number of
  // dialogs stays at two.
  Db().Execute("UPDATE Klanten SET Kortingsvorm = NULL WHERE Nummer = ?", {klant});
  Vullen(Opdracht(otFactuur, f));
  EXPECT_EQ(vorm(), "GOUD");
  EXPECT_EQ(scope->Dialogs().size(), 2);
}

TEST_P(DocumentInhoud, ExtraDocumentsFreeFieldsTillRoundingAndSecondCurrency) {
  SetCM_UseExtraDocs(true);
  InstellingNrOpslaanInt(tInstellingNr::POS_RoundingTotal, QString(), 1);
  const int a = NieuwArtikel("Zaaimachine");
  // The paths keep their [admin_path] placeholder in the document's list; the expectation below
  // compares them unexpanded and in the order of entry.
  Db().Execute("INSERT INTO Artikelextradoc (Artikelnr, Pad) VALUES (?, '[admin_path]/docs/handleiding.pdf')", {a});
  Db().Execute("INSERT INTO Artikelextradoc (Artikelnr, Pad) VALUES (?, '[admin_path]/docs/garantie.pdf')", {a});
  // Two free fields, of which only the one marked Printextradoc may reach the document. The text
  // 'geheim' would show up in CustFFields if the mark were ignored.
  Db().Execute(
      "INSERT INTO KlantenVrijeveldenDef (Volgorde, Omschrijving, Printextradoc) VALUES (1, 'Pasnummer', TRUE)");
  const TDbValue pas = Waarde("SELECT MAX(Nummer) FROM KlantenVrijeveldenDef");
  Db().Execute("INSERT INTO KlantenVrijeveldenDef (Volgorde, Omschrijving, Printextradoc) VALUES (2, 'Intern', FALSE)");
  const TDbValue intern = Waarde("SELECT MAX(Nummer) FROM KlantenVrijeveldenDef");
  Db().Execute("INSERT INTO KlantenVrijevelden (Klantnr, Vrijveldnr, Tekst) VALUES (?, ?, 'P-77')", {klant, pas});
  Db().Execute("INSERT INTO KlantenVrijevelden (Klantnr, Vrijveldnr, Tekst) VALUES (?, ?, 'geheim')", {klant, intern});
  const int f = Factuur();
  Factuurregel(f, "Zaaimachine", "1", "10.02", "21", "Hoog", "0", a);
  rDocumentInhoudOpdracht o = Opdracht(otKassaFactuur, f);
  // The second currency is the total times this rate, 10.02 x 1.5 = 15.03, taken from the
  // unrounded total. The till rounding to 10.00 goes to a field of its own.
  o.Koers = C("1.5");
  o.Ontvangen = C("20");
  // The change is handed over as a negative amount and printed with its sign.
  o.Wisselgeld = C("-9.98");
  o.Betaalomschrijving = QStringLiteral("Contant");
  Vullen(o);
  EXPECT_EQ(dm.ExtraDocumenten, (QStringList{"[admin_path]/docs/handleiding.pdf", "[admin_path]/docs/garantie.pdf"}));
  EXPECT_EQ(Kop("CustFFields"), "Pasnummer\tP-77");
  EXPECT_EQ(Kop("InvTotalamountincvat"), T("10.02"));
  EXPECT_EQ(Kop("InvTotalamountincvatRounded"), T("10.00"));
  EXPECT_EQ(Kop("InvTotalamountcur2incvat"), T("15.03"));
  EXPECT_EQ(Kop("InvFormOfPayment"), "Contant");
  EXPECT_EQ(Kop("InvPaymentReceived"), T("20.00"));
  EXPECT_EQ(Kop("InvPaymentChange"), T("-9.98"));
}

TEST_P(DocumentInhoud, LinesInTheOrderOfTheSettingOrTheCallersIndex) {
  const int f = Factuur();
  Factuurregel(f, "Tulpen", "1", "1.00", "21", "Hoog");
  Factuurregel(f, "Anemonen", "1", "1.00", "21", "Hoog");
  Factuurregel(f, "Lelies", "1", "1.00", "21", "Hoog");
  // Joins the printed names into one text, so a wrong order shows completely in a single failure.
  auto namen = [&] {
    QStringList n;
    for (const tRij& r : regels)
      n << r["Name"];
    return n.join(QLatin1Char(' '));
  };
  InstellingOpslaan("Common_Sales_SortArticles", QStringLiteral("0"));  // by description
  Vullen(Opdracht(otFactuur, f));
  EXPECT_EQ(namen(), QStringLiteral("Anemonen Lelies Tulpen"));
  InstellingOpslaan("Common_Sales_SortArticles", QStringLiteral("1"));  // as entered
  dm.FactBestandenSluiten();
  Vullen(Opdracht(otFactuur, f));
  EXPECT_EQ(namen(), QStringLiteral("Tulpen Anemonen Lelies"));
  rDocumentInhoudOpdracht o = Opdracht(otFactuur, f);
  // The setting still says as entered at this point, so the alphabetical result proves that the
  // caller's index takes precedence.
  o.FactuurartikelIndex = QStringLiteral("FReferentieArtikelindex");
  dm.FactBestandenSluiten();
  Vullen(o);
  EXPECT_EQ(namen(), QStringLiteral("Anemonen Lelies Tulpen"));
}

TEST_P(DocumentInhoud, MediaBlocksByTheSettingAndTheArticlesPictures) {
  // Only roos.png is created below. The small picture names a file that doesn't exist, and its
  // field must stay empty without making the document fail.
  const int a = NieuwArtikel("Roos", {{"FotoGroot", TDbValue("roos.png")}, {"FotoKlein", TDbValue("weg.png")}});
  QImage beeld(8, 8, QImage::Format_RGB32);
  beeld.fill(Qt::red);
  ASSERT_TRUE(QDir().mkpath(GeefMapPicturesArticlesBig()));
  ASSERT_TRUE(beeld.save(GeefMapPicturesArticlesBig() + QStringLiteral("/roos.png")));
  const QString map = admin.Folder() + QStringLiteral("/mediablocks/articles/%1/").arg(a);
  // Each folder's mediastructure.txt names the file that makes up the block, with l holding the
  // long description and s the short one.
  test::WriteFile(map + QStringLiteral("l/mediastructure.txt"), "lang.rvf\r\n");
  test::WriteFile(map + QStringLiteral("l/lang.rvf"), "{\\rtf1 Lange tekst}");
  test::WriteFile(map + QStringLiteral("s/mediastructure.txt"), "kort.rvf\r\n");
  test::WriteFile(map + QStringLiteral("s/kort.rvf"), "{\\rtf1 Korte tekst}");
  Verkoopregel(a, "1", "0", "2.00", "Hoog", "21");
  // Goes back to the first line on every call, because each Vullen reads through the lines and
  // leaves them at the end.
  auto veld = [&](const char* naam) {
    dm.Factlines.First();
    return dm.Factlines.FieldByName(QString::fromLatin1(naam)).AsString();
  };
  // Setting 0: a quote carries the blocks, an order confirmation not.
  Vullen(Opdracht(otPrijsofferte));
  EXPECT_TRUE(veld("Longdescription").contains(QStringLiteral("Lange tekst"))) << veld("Longdescription").toStdString();
  EXPECT_TRUE(veld("Shortdescription").contains(QStringLiteral("Korte tekst")));
  EXPECT_FALSE(dm.Factlines.FieldByName(QStringLiteral("ImageBig")).AsBytes().isEmpty());
  EXPECT_TRUE(dm.Factlines.FieldByName(QStringLiteral("ImageSmall")).AsBytes().isEmpty());
  dm.FactBestandenSluiten();
  Vullen(Opdracht(otOrderbevestiging));
  EXPECT_TRUE(veld("Longdescription").isEmpty());
  // Setting 1: every kind; 2: none.
  InstellingNrOpslaanInt(tInstellingNr::Sales_Common_GenerateMediablocks, QString(), 1);
  dm.FactBestandenSluiten();
  Vullen(Opdracht(otOrderbevestiging));
  EXPECT_TRUE(veld("Longdescription").contains(QStringLiteral("Lange tekst")));
  InstellingNrOpslaanInt(tInstellingNr::Sales_Common_GenerateMediablocks, QString(), 2);
  dm.FactBestandenSluiten();
  Vullen(Opdracht(otPrijsofferte));
  EXPECT_TRUE(veld("Longdescription").isEmpty());
}

TEST_P(DocumentInhoud, TheDocumentOfAnInvoiceJustBooked) {
  const int vaas = NieuwArtikel("Vaas", {{"BTWTarief", QString("Hoog")}, {"Artikelcode", QString("V-1")}});
  // Entered through the table this time, then booked, so the test follows the whole path from sale
  // line to invoice to document instead of inserting the invoice by hand.
  TMBTable& v = *Dm().Verkoop_Table;
  v.Append();
  v.FieldByName("Artikelnr").SetAsInteger(vaas);
  v.FieldByName("Aantal").SetAsCurrency(C("3"));
  v.FieldByName("AantalGeleverd").SetAsCurrency(C("3"));
  v.FieldByName("Bedrag").SetAsCurrency(C("10.00"));
  v.Post();
  const int regel = v.FieldByName("Nummer").AsInteger();
  // With 102 as the last number used, the booking hands out 103.
  ASSERT_TRUE(LaatsteFactuurnummerZetten(Db(), 102));
  rFactuurOpdracht fo;
  fo.Verkoophandelingnr = verkoop;
  fo.Datum = QDate(2026, 12, 28);
  // One of three pieces: the invoice line's amount has three decimals.
  fo.Regels = {{regel, C("1"), C("3"), C("3")}};
  const rFactuurResultaat f = FactuurBoeken(fo);
  ASSERT_TRUE(f.Gemaakt) << f.Fout.toStdString();
  EXPECT_EQ(f.Factuurnummer, QStringLiteral("103"));

  rDocumentInhoudOpdracht o = Opdracht(otFactuur, f.Factuurnr);
  o.Documentnummer = f.Factuurnummer;
  Vullen(o);
  ASSERT_EQ(regels.size(), 1);
  EXPECT_EQ(regels[0]["Name"], "Vaas");
  EXPECT_EQ(regels[0]["Articlecode"], "V-1");
  EXPECT_EQ(regels[0]["Number"], "1");
  // 10.00 / 3 = 3.333 is stored and 3.33 printed. The VAT is 3.333 x 21 / 121 = 0.58, and the
  // total without it 3.33 - 0.58 = 2.75.
  EXPECT_EQ(regels[0]["Amountincvat"], T("3.33"));
  ASSERT_EQ(btw.size(), 1);
  EXPECT_EQ(btw[0]["Percentage"], "21");
  EXPECT_EQ(btw[0]["Amount"], T("0.58"));
  EXPECT_EQ(Kop("InvNumber"), "103");
  EXPECT_EQ(Kop("InvTotalamountincvat"), T("3.33"));
  EXPECT_EQ(Kop("InvTotalamountexvat"), T("2.75"));
  const TFormatSettings fs = UserFormatSettings();
  EXPECT_EQ(Kop("InvDate"), FormatDate(fs.ShortDateFormat, QDate(2026, 12, 28), fs));
}

TEST_P(DocumentInhoud, AMissingSaleDropsTheUnfinishedDocument) {
  rDocumentInhoudOpdracht o = Opdracht(otOrderbevestiging);
  o.Verkoophandelingnr = 987654;
  QString fout;
  EXPECT_FALSE(VerkoopdocumentInhoudVullen(o, &fout));
  EXPECT_FALSE(fout.isEmpty());
  // A failed fill must leave no half-made header or lines behind that a later print could pick up.
  EXPECT_TRUE(dm.Fact.IsEmpty());
  EXPECT_TRUE(dm.Factlines.IsEmpty());
  // An invoice document without its invoice is refused, not made from the
  // sale.
  Verkoopregel(NieuwArtikel("Roos"), "1", "0", "1.00", "Hoog", "21");
  fout.clear();
  EXPECT_FALSE(VerkoopdocumentInhoudVullen(Opdracht(otFactuur), &fout));
  EXPECT_FALSE(fout.isEmpty());
  EXPECT_TRUE(dm.Factlines.IsEmpty());
}

// An amount text read back.
Currency Lees(const QString& tekst) {
  const TFormatSettings fs = UserFormatSettings();
  QString t = tekst;
  // The thousands separator has to go first. Where it is a point, "1.234,50" becomes "1234,50" and
  // then "1234.50"; the other way round the new decimal point would be removed as well.
  t.remove(fs.ThousandSeparator);
  t.replace(fs.DecimalSeparator, QLatin1Char('.'));
  return Currency::FromText(t);
}

// Adds up the printed texts, not the underlying values, because a reader with a calculator must
// arrive at the printed totals. Forty uneven lines make rounding differences likely to surface.
TEST_P(DocumentInhoud, ManyOddLinesAddUpInBothPriceBases) {
  for (const bool exBtw : {false, true}) {
    InstellingOpslaan("Common_Money_ExTax", exBtw ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    // The setting is changed while the program runs, so both caches are emptied; the assertion
    // below makes sure the new price base is really in force before anything is computed.
    InstellingenCacheWissen();
    InstellingenIniCacheWissen();
    ASSERT_EQ(GetCommon_Money_ExTax(), exBtw);
    const int f = Factuur();
    const char* tarieven[] = {"21", "9", "0"};
    for (int i = 0; i < 40; ++i) {
      // Spreads the quantities over 1 to 13. The amounts run from 0.001 to at most 99.731, so no
      // line has a zero quantity or amount.
      const QByteArray aantal = QByteArray::number(1 + (i * 7) % 13);
      // Amounts of a line invoiced in parts carry three decimals.
      const QByteArray bedrag = QByteArray::number((i * 37913) % 99731 / 1000.0 + 0.001, 'f', 3);
      Factuurregel(f, QStringLiteral("Regel %1").arg(i), aantal.constData(), bedrag.constData(), tarieven[i % 3],
                   i % 3 == 0 ? "Hoog" : (i % 3 == 1 ? "Laag" : "Nul"), i % 5 == 0 ? "12.5" : "0");
    }
    dm.FactBestandenSluiten();
    Vullen(Opdracht(otFactuur, f));
    ASSERT_EQ(regels.size(), 40);
    Currency ex, inc, netEx, netInc, btwSom;
    for (const tRij& r : regels) {
      ex += Lees(r["Amountexvat"]);
      inc += Lees(r["Amountincvat"]);
      netEx += Lees(r["AmountExdiscExvat"]);
      netInc += Lees(r["AmountExdiscIncvat"]);
    }
    for (const tRij& b : btw) {
      btwSom += Lees(b["Amount"]);
      // Holds for each row separately: basis plus VAT is the amount including VAT, without a stray
      // cent.
      EXPECT_EQ(Lees(b["AmountBasis"]) + Lees(b["Amount"]), Lees(b["Incamount"]));
    }
    ASSERT_EQ(btw.size(), 2) << "the 0 % lines make no row";
    EXPECT_EQ(Lees(Kop("InvSubtotalamountexvat")), ex);
    EXPECT_EQ(Lees(Kop("InvSubtotalamountincvat")), inc);
    EXPECT_EQ(Lees(Kop("InvSubtotExdiscExvat")), netEx);
    EXPECT_EQ(Lees(Kop("InvSubtotExdiscIncvat")), netInc);
    // The total of the stored basis is the lines' own; the other one differs
    // from it by the VAT rows exactly.
    const Currency totEx = Lees(Kop("InvTotalamountexvat"));
    const Currency totInc = Lees(Kop("InvTotalamountincvat"));
    EXPECT_EQ(exBtw ? totEx : totInc, exBtw ? netEx : netInc);
    // In the other price base the total follows from the VAT rows instead of from the lines, whose
    // separately rounded amounts could add up to something slightly different.
    EXPECT_EQ(totEx + btwSom, totInc);
    // Subtotal less discount is the total, in both bases.
    EXPECT_EQ(ex + Lees(Kop("InvTotalreductionamountex")), totEx);
    EXPECT_EQ(inc + Lees(Kop("InvTotalreductionamountin")), totInc);
  }
}

TEST_P(DocumentInhoud, InvoiceMergedIntoTheShippedTemplateReadByLibreOffice) {
  const QString sjabloon = admin.Folder() + QStringLiteral("/documents/factuur.rtf");
  QDir().mkpath(QFileInfo(sjabloon).path());
  ASSERT_TRUE(QFile::copy(test::SourcePath(QStringLiteral("share/documents/nl/factuur.rtf")), sjabloon));
  const int f = Factuur();
  Factuurregel(f, "Tulpen geel", "2", "24.20", "21", "Hoog");
  Factuurregel(f, "Zaad zonnebloem", "3000", "1000.00", "9", "Laag");
  rDocumentInhoudOpdracht o = Opdracht(otFactuur, f);
  o.Sjabloon = sjabloon;
  Vullen(o);
  rPrintFact p;
  // Nothing goes to a printer; PrintFact still merges the template and leaves the archive copy
  // that is read below.
  p.AfdrukType = atNietAfdrukken;
  p.DocType = otFactuur;
  p.Klantnr = klant;
  p.Verkoophandelingnr = verkoop;
  p.Docnummer = QStringLiteral("103");
  ASSERT_TRUE(dm.PrintFact(p));
  const QString kopie = dm.LaatsteArchiefkopie();
  ASSERT_TRUE(QFileInfo(kopie).isFile()) << kopie.toStdString();

  test::TLibreOffice lo;
  ASSERT_TRUE(lo.Ready());
  const QString tekst = lo.ToText(QStringLiteral("factuur.rtf"), test::ReadFile(kopie));
  // The amounts come from different places in the template: 4.20 is 24.20 x 21 / 121 from the VAT
  // summary and 1024.20 the total of both lines. The salutation is expected as one phrase although
  // the header supplies it in three fields.
  for (const QString& verwacht :
       {QStringLiteral("103"), QStringLiteral("Tulpen geel"), QStringLiteral("Zaad zonnebloem"), T("1000.00"),
        T("917.43"), T("82.57"), T("4.20"), T("1024.20"), QStringLiteral("Geachte heer van Dijk")})
    EXPECT_TRUE(tekst.contains(verwacht)) << verwacht.toStdString() << "\n" << tekst.toStdString();
}

// Runs every TEST_P on both database engines; the two plain TESTs on amounts need no database and
// run once.
INSTANTIATE_TEST_SUITE_P(Engines, DocumentInhoud, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
