// The price of an article for a customer on a real administration, on both
// engines: the whole rule as one table on the headless core (today given),
// then the variant that borrows its parent's scheme and tiers end to end
// through the data module, and the VAT conversions on stored rates.
#include "catalogue/U_Prijs.h"
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Amounts are written as text so that a value such as 0.0005 is taken as a decimal and does not
// pass through a binary double.
Currency C(const char* text) {
  return Currency::FromText(QString::fromLatin1(text));
}

// The rule receives this date as an argument, so the cases on start and end dates give the same
// result whatever day the tests run.
const QDate kVandaag(2026, 6, 15);

// Builds articles, customers, schemes and discount forms with direct SQL, so each case states just
// the fields that matter to it. The first test hands its own date and settings to the core; the
// others go through the data module, where the current rows and the stored settings take part in
// the price.
class KlantPrijs : public test::TDataModTest {
 protected:
  int Nummer(const QString& sql, const QList<TDbValue>& params = {}) {
    return static_cast<int>(Waarde(sql, params).ToInt64());
  }
  int Artikel(const QString& naam, const QList<QPair<QString, TDbValue>>& velden) { return NieuwArtikel(naam, velden); }
  // Without a vormEinde the customer's own end date for the form stays empty, which sets no limit.
  int Klant(const QString& naam, int prijssoort, const QString& vorm, const TDbValue& vormEinde = {}) {
    Db().Execute("INSERT INTO Klanten (Bedrijfsnaam, Prijssoort, Kortingsvorm, discountformend) VALUES (?, ?, ?, ?)",
                 {naam, prijssoort, vorm, vormEinde});
    // The highest number under that name is the row just inserted, even when an earlier customer
    // has the same name.
    return Nummer("SELECT MAX(Nummer) FROM Klanten WHERE Bedrijfsnaam = ?", {naam});
  }
  // Van and Tm both belong to the range. Tm is a TDbValue because it may be left empty, and
  // korting is a percentage.
  void SchemaRegel(int schema, int van, const TDbValue& tm, const char* korting) {
    Db().Execute("INSERT INTO Kortingschemaregels (Schemanummer, Van, Tm, Korting) VALUES (?, ?, ?, ?)",
                 {schema, van, tm, TDbValue::Decimal(C(korting).Raw())});
  }
  // pct needs six entries, in the order of the columns: Levend, Dood, Bijzonder, D, E, F. An empty
  // start or end leaves that side open. The column end is quoted because it is a reserved word in
  // SQL.
  void Vorm(const QString& naam, const QList<const char*>& pct, const TDbValue& start, const TDbValue& einde) {
    Db().Execute(
        "INSERT INTO Kortingsvormen (Naam, HoogteLevendMat, HoogteDoodMat, HoogteBijzMat, catd, cate, catf, start, "
        "\"end\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {naam, TDbValue::Decimal(C(pct[0]).Raw()), TDbValue::Decimal(C(pct[1]).Raw()),
         TDbValue::Decimal(C(pct[2]).Raw()), TDbValue::Decimal(C(pct[3]).Raw()), TDbValue::Decimal(C(pct[4]).Raw()),
         TDbValue::Decimal(C(pct[5]).Raw()), start, einde});
  }
  // Passes the raw value of the currency on, so parameters and expected amounts come from the same
  // conversion.
  static TDbValue D(const char* t) { return TDbValue::Decimal(C(t).Raw()); }
};

// Each case is one row of the table further down, and the data before it is shared by all of them.
// A new article, scheme or form has to leave the existing rows alone, because several cases rest
// on the same one.
TEST_P(KlantPrijs, TheRuleCaseByCase) {
  const QDate gisteren = kVandaag.addDays(-1);
  // Scheme 1: rows in the order they were made; 8 and 9 are in the first two,
  // the first wins. A row without Tm applies to no positive quantity.
  SchemaRegel(1, 5, 9, "10");
  SchemaRegel(1, 8, 9, "50");
  SchemaRegel(1, 10, 99, "20");
  SchemaRegel(1, 100, TDbValue(), "90");
  // For returns the bounds still run from low to high. A quantity of -4 falls in this row: -40
  // less 5 % is -38.
  SchemaRegel(1, -10, -1, "5");
  SchemaRegel(3, 5, 9, "10");
  const int basis = Artikel("Basis", {{"Prijs", D("10")}});
  const int schema = Artikel("Schema", {{"Prijs", D("10")}, {"Kortingschema", 1}});
  // Scheme 77 has no rows. That is not an error; the article keeps its full price.
  const int leeg = Artikel("Leeg schema", {{"Prijs", D("10")}, {"Kortingschema", 77}});
  // Tiers are tried from number 10 downwards and not by the best price: 100 pieces reach tier 10
  // (from 5 at 9) and tier 9 (from 50 at 7), and the result is 900, not 700. A tier with quantity
  // 0 or without a price does not count, so 4 pieces cost 40 despite the price of 1 and the
  // quantity of 3.
  const int staffel = Artikel("Staffel", {{"Prijs", D("10")},
                                          {"GrootafnameAantal10", D("5")},
                                          {"GrootafnamePrijs10", D("9")},
                                          {"GrootafnameAantal9", D("50")},
                                          {"GrootafnamePrijs9", D("7")},
                                          {"GrootafnameAantal", D("0")},
                                          {"GrootafnamePrijs", D("1")},
                                          {"GrootafnameAantal2", D("3")}});
  // Below 10 pieces 0.50 is added per piece: 4 x 1 + 4 x 0.50 = 6, and a return of 4 gives -6. At
  // exactly 10 the surcharge is gone.
  const int klein =
      Artikel("Klein", {{"Prijs", D("1")}, {"Kleinaantalgrens", D("10")}, {"Kleinaantalopslag", D("0.5")}});
  const int heffing = Artikel("Heffing", {{"Prijs", D("2")}});
  // Two levies on one article are added up: 0.15 a piece, so 0.45 for 3. They are reported apart
  // and do not raise the amount of 6.
  Db().Execute("INSERT INTO ArtEcotaxes (Artnummer, Ecotaxesnummer, Heffing) VALUES (?, 1, ?), (?, 2, ?)",
               {heffing, D("0.10"), heffing, D("0.05")});
  // This article has both a category and a scheme, so the two compete. For 10 pieces the scheme
  // gives 80, the form's 25 % on the base gives 75, and the form on the lowest amount gives 80
  // less 25 %, which is 60.
  const int levend = Artikel("Levend", {{"Prijs", D("10")}, {"LevendDoodOfBijzMat", "Levend"}, {"Kortingschema", 1}});
  // The category is compared with its case: levend does not match Levend and gets no form
  // discount.
  const int klein_levend = Artikel("levend", {{"Prijs", D("10")}, {"LevendDoodOfBijzMat", "levend"}});
  // With a form of 150 % the amount drops below zero: 10 - 15 = -5. The percentage is not capped
  // at 100.
  const int dood = Artikel("Dood", {{"Prijs", D("10")}, {"LevendDoodOfBijzMat", "Dood"}});
  // The form has -10 for this category; a negative percentage is ignored and does not raise the
  // price.
  const int bijz = Artikel("Bijzonder", {{"Prijs", D("10")}, {"LevendDoodOfBijzMat", "Bijzonder"}});
  const int catd = Artikel("D", {{"Prijs", D("10")}, {"LevendDoodOfBijzMat", "D"}});
  // GeenKorting blocks the form but not the scheme: 10 pieces cost 80 with 20 %, where the form
  // would have made it 75.
  const int geen =
      Artikel("Geen korting",
              {{"Prijs", D("10")}, {"LevendDoodOfBijzMat", "Levend"}, {"GeenKorting", true}, {"Kortingschema", 1}});
  const int soort = Artikel("Prijssoort", {{"Prijs", D("10")}, {"LevendDoodOfBijzMat", "Levend"}});
  // Price type 2 sets the price at 8. A form based on it gives 8 less 25 % = 6, shown as 40 %
  // because the percentage is measured against the article's own 10. A form on the base gives
  // 7.50, which is lower than 8 and wins.
  Db().Execute("INSERT INTO Artikelprijzen (ArtikelNummer, PrijssoortNummer, Prijs) VALUES (?, 2, ?)", {soort, D("8")});
  // 5 x 0.0001 = 0.0005, less 10 % is 0.00045, which rounds back to 0.0005. No discount is left in
  // the amount, so the percentage shown is 0.
  const int mini = Artikel("Mini", {{"Prijs", D("0.0001")}, {"Kortingschema", 3}});
  const int thirds = Artikel("Derden", {{"Prijs", D("3.3333")}, {"Kortingschema", 1}});

  // Weighed goods at a price that a small quantity makes into more decimals
  // than an amount has.
  const int gewogen = Artikel("Kaas", {{"Prijs", D("12.99")}, {"LevendDoodOfBijzMat", "Levend"}});
  // The range runs from -1 through 1, so that a quantity of 0.102 falls inside it.
  SchemaRegel(6, -1, 1, "15");
  const int gewogenSchema = Artikel("Kaas met schema", {{"Prijs", D("12.99")}, {"Kortingschema", 6}});
  const int gewogenKlein = Artikel("Kaas met toeslag", {{"Prijs", D("12.99")},
                                                        {"LevendDoodOfBijzMat", "Levend"},
                                                        {"Kleinaantalgrens", D("1")},
                                                        {"Kleinaantalopslag", D("0.5")}});
  Vorm("VIJFTIEN", {"15", "0", "0", "0", "0", "0"}, TDbValue(), TDbValue());
  Vorm("TIEN", {"10", "0", "0", "0", "0", "0"}, TDbValue(), TDbValue());
  // The end date itself still counts, so this form is valid on kVandaag.
  Vorm("VORM", {"25", "150", "-10", "10", "0", "0"}, TDbValue(), kVandaag);
  Vorm("OUD", {"25", "0", "0", "0", "0", "0"}, TDbValue(), gisteren);
  // Starts a day after kVandaag and so gives nothing yet.
  Vorm("LATER", {"25", "0", "0", "0", "0", "0"}, kVandaag.addDays(1), TDbValue());
  const int gewoon = Klant("Gewoon", 0, "");
  const int metSoort = Klant("Met prijssoort", 2, "");
  const int metVorm = Klant("Met vorm", 0, "VORM");
  const int beide = Klant("Beide", 2, "VORM");
  const int oud = Klant("Vorm verlopen", 0, "OUD");
  const int later = Klant("Vorm nog niet", 0, "LATER");
  // The customer has an end date of his own beside the form's. Yesterday's date ends the discount
  // here although VORM is still valid.
  const int klantEinde = Klant("Klant einde gisteren", 0, "VORM", gisteren);
  const int klantEindeVandaag = Klant("Klant einde vandaag", 0, "VORM", kVandaag);
  // No form is called GEEN. An unknown name gives the normal price and no error.
  const int onbekendeVorm = Klant("Onbekende vorm", 0, "GEEN");
  const int vijftien = Klant("Vijftien procent", 0, "VIJFTIEN");
  const int tien = Klant("Tien procent", 0, "TIEN");

  // One case: the input, then the result for the whole line, not per piece. For over, 0 bases the
  // form on the base amount, 1 on the lowest amount and 2 on the price type. heffing is kept apart
  // from bedrag.
  struct rGeval {
    const char* wat;
    int artikel;
    int klant;
    const char* aantal;
    int over;  // Sales_Common_DiscountFormBasedOn
    const char* bedrag;
    double pct;
    const char* heffing;
  } const gevallen[] = {
      {"unknown article", 999999, gewoon, "1", 0, "0", 0, "0"},
      {"article 0", 0, gewoon, "1", 0, "0", 0, "0"},
      {"quantity 0", schema, metVorm, "0", 0, "0", 0, "0"},
      {"plain price", basis, gewoon, "3", 0, "30", 0, "0"},
      {"quantity 2.5", basis, gewoon, "2.5", 0, "25", 0, "0"},
      {"unknown customer", levend, 999999, "10", 0, "80", 20, "0"},
      {"customer 0", levend, 0, "1", 0, "10", 0, "0"},
      {"scheme below its rows", schema, gewoon, "4", 0, "40", 0, "0"},
      {"scheme first row", schema, gewoon, "5", 0, "45", 10, "0"},
      {"overlap: first made wins", schema, gewoon, "8", 0, "72", 10, "0"},
      {"scheme second range", schema, gewoon, "10", 0, "80", 20, "0"},
      {"empty Tm applies to nothing", schema, gewoon, "150", 0, "1500", 0, "0"},
      {"return in a negative row", schema, gewoon, "-4", 0, "-38", 5, "0"},
      {"scheme without rows", leeg, gewoon, "10", 0, "100", 0, "0"},
      {"no tier yet", staffel, gewoon, "4", 0, "40", 0, "0"},
      {"tier 10 from 5", staffel, gewoon, "5", 0, "45", 0, "0"},
      {"tier 10 beats tier 9", staffel, gewoon, "100", 0, "900", 0, "0"},
      {"return takes no tier", staffel, gewoon, "-5", 0, "-50", 0, "0"},
      {"surcharge below threshold", klein, gewoon, "4", 0, "6", 0, "0"},
      {"surcharge on a return", klein, gewoon, "-4", 0, "-6", 0, "0"},
      {"no surcharge at threshold", klein, gewoon, "10", 0, "10", 0, "0"},
      {"levies per unit", heffing, gewoon, "3", 0, "6", 0, "0.45"},
      {"levies on a return", heffing, gewoon, "-3", 0, "-6", 0, "-0.45"},
      {"form on the base amount", levend, metVorm, "10", 0, "75", 25, "0"},
      {"form on the lowest amount", levend, metVorm, "10", 1, "60", 40, "0"},
      {"form on the price type", soort, beide, "1", 2, "6", 40, "0"},
      {"price type alone shows nothing", soort, metSoort, "1", 0, "8", 0, "0"},
      {"form on the base below the price type", soort, beide, "1", 0, "7.5", 25, "0"},
      {"form ended yesterday", levend, oud, "1", 0, "10", 0, "0"},
      {"form not started", levend, later, "1", 0, "10", 0, "0"},
      {"customer's end yesterday", levend, klantEinde, "1", 0, "10", 0, "0"},
      {"form ending today", levend, klantEindeVandaag, "1", 0, "7.5", 25, "0"},
      {"unknown form", levend, onbekendeVorm, "1", 0, "10", 0, "0"},
      {"category in lower case", klein_levend, metVorm, "1", 0, "10", 0, "0"},
      {"percentage over 100", dood, metVorm, "1", 0, "-5", 150, "0"},
      {"negative percentage", bijz, metVorm, "1", 0, "10", 0, "0"},
      {"category D", catd, metVorm, "2", 0, "18", 10, "0"},
      {"no discount keeps the scheme", geen, metVorm, "10", 0, "80", 20, "0"},
      {"rounds to the base amount", mini, gewoon, "5", 0, "0.0005", 0, "0"},
      // 3.3333 x 5 = 16.6665, less 10 % exactly 14.99985 -> 14.9999, rounded
      // once; the percentage is that of the exact amounts.
      {"exact thirds", thirds, gewoon, "5", 0, "14.9999", 10, "0"},
      // Weighed goods: 12.99 x 0.102 = 1.32498, not rounded before the
      // discount. Less 15 % 1.126233 -> 1.1262, less 10 % 1.192482 -> 1.1925;
      // the line shows the form's own percentage.
      {"weighed, 15 % form", gewogen, vijftien, "0.102", 0, "1.1262", 15, "0"},
      {"weighed, 10 % form", gewogen, tien, "0.102", 0, "1.1925", 10, "0"},
      {"weighed, 15 % scheme", gewogenSchema, gewoon, "0.102", 0, "1.1262", 15, "0"},
      {"weighed return, 15 % form", gewogen, vijftien, "-0.102", 0, "-1.1262", 15, "0"},
      // The surcharge 0.50 x 0.102 = 0.051 counts in the percentage:
      // 1.126233 + 0.051 over 1.32498.
      {"weighed with a surcharge", gewogenKlein, vijftien, "0.102", 0, "1.1772", 100.0 - 100.0 * (1.177233 / 1.32498),
       "0"},
  };
  // The core needs only the database, so no table of the data module has to stand on the right
  // row.
  TKlantPrijsKern kern(Db());
  for (const rGeval& g : gevallen) {
    // Adds the name of the case to a failure, since all cases fail on the same lines.
    SCOPED_TRACE(g.wat);
    // Made anew for each case, so a setting from one case does not reach the next.
    rPrijsInstellingen inst;
    inst.kortingsvormOver = g.over;
    const rKlantPrijs p = kern.KlantPrijsVanArtikel(g.artikel, g.klant, C(g.aantal), 0, kVandaag, inst);
    EXPECT_EQ(p.bedrag, C(g.bedrag));
    EXPECT_NEAR(p.kortingspercentage, g.pct, 1e-9);
    EXPECT_EQ(p.heffing, C(g.heffing));
    // A caller that shows the gross amount gets the base amount back, to
    // the rounding of the line amount.
    if (p.kortingspercentage != 0 && p.kortingspercentage < 100) {
      const double prijs = Waarde("SELECT Prijs FROM Artikels WHERE Nummer = ?", {g.artikel}).ToDouble();
      // Example: 1.1262 x 100 / 85 = 1.32494 against 12.99 x 0.102 = 1.32498. The difference comes
      // from rounding the line to four decimals and stays below 0.0001.
      EXPECT_NEAR(p.bedrag.ToDouble() * 100 / (100 - p.kortingspercentage), prijs * C(g.aantal).ToDouble(), 1e-4);
    }
  }
  // A product beyond the range of an amount is an error, not a wrapped price.
  const int duur = Artikel("Duur", {{"Prijs", D("900000000000")}});
  // The price itself can be stored, but times 10000 it is 9 x 10^15. In ten-thousandths that is 9
  // x 10^19, more than a signed 64-bit integer holds.
  EXPECT_THROW(kern.KlantPrijsVanArtikel(duur, gewoon, C("10000"), 0, kVandaag, {}), ECurrencyOverflow);
}

TEST_P(KlantPrijs, AVariantSelectsByAllItsParentsVariantsInTheSale) {
  // The limit of 7 is chosen as the sum of the two variant lines, 3 and 4; neither line reaches it
  // alone.
  SchemaRegel(5, 7, 100, "50");
  const int moeder =
      Artikel("Moeder",
              {{"Prijs", D("10")}, {"Kortingschema", 5}, {"GrootafnameAantal", D("7")}, {"GrootafnamePrijs", D("6")}});
  // The variants have no scheme or tier of their own, so a discount on them can only come from the
  // parent.
  const int maatS = Artikel("Maat S", {{"Prijs", D("10")}});
  const int maatM = Artikel("Maat M", {{"Prijs", D("10")}});
  const int los = Artikel("Los", {{"Prijs", D("10")}});
  Db().Execute("INSERT INTO artikelvarianten (Artikel, Volgorde, Variant) VALUES (?, 1, ?), (?, 2, ?)",
               {moeder, maatS, moeder, maatM});
  const int klant = Klant("Klant", 0, "");
  Db().Execute("INSERT INTO Verkoophandelingen (Klantnr) VALUES (?)", {klant});
  const int verkoop = Nummer("SELECT MAX(Nummer) FROM Verkoophandelingen WHERE Klantnr = ?", {klant});
  Db().Execute("INSERT INTO Verkoop (Verkoophandelingnr, Artikelnr, Aantal) VALUES (?, ?, 3)", {verkoop, maatS});
  // An article that is not a variant of this parent. If its 5 pieces were counted, 3 + 5 = 8 would
  // already reach the limit of 7 and the first price below would be wrong.
  Db().Execute("INSERT INTO Verkoop (Verkoophandelingnr, Artikelnr, Aantal) VALUES (?, ?, 5)", {verkoop, los});
  Db().Execute("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal) VALUES (?, 1, 4)", {maatS});
  SetEOrders_BulkDisountParentOnVariant(true);

  // The current sale is the one the data module stands on.
  TMBTable& klanten = *Dm().Klanten_Table;
  TMBTable& verkopen = *Dm().Verkoophandelingen_Table;
  // The customer and the sale were inserted by SQL, so both tables have to read again before
  // Locate can find them.
  klanten.Refresh();
  ASSERT_TRUE(klanten.Locate("Nummer", {klant}));
  verkopen.Refresh();
  ASSERT_TRUE(verkopen.Locate("Nummer", {verkoop}));

  // The second line while it is not yet stored: selected by 3, nothing applies.
  rKlantPrijs p = KlantPrijsVanArtikel(maatM, klant, C("4"));
  EXPECT_EQ(p.bedrag, C("40"));
  EXPECT_EQ(p.kortingspercentage, 0);
  // Both stored: selected by 7; the parent's scheme halves each line's own
  // amount, below the tier (6 a unit).
  Db().Execute("INSERT INTO Verkoop (Verkoophandelingnr, Artikelnr, Aantal) VALUES (?, ?, 4)", {verkoop, maatM});
  // The scheme gives 40 less 50 % = 20, the tier would give 4 x 6 = 24. The lower amount is taken,
  // for the line's own 4 pieces and not for the 7 that selected it.
  p = KlantPrijsVanArtikel(maatM, klant, C("4"));
  EXPECT_EQ(p.bedrag, C("20"));
  EXPECT_NEAR(p.kortingspercentage, 50, 1e-9);
  p = KlantPrijsVanArtikel(maatS, klant, C("3"));
  EXPECT_EQ(p.bedrag, C("15"));
  // The tables stand on the article and the customer, on the indexes asked.
  EXPECT_EQ(Dm().Artikels_Table->IndexName(), "ArtikelNummer");
  // The last price asked was for maatS, so that is where the article table has to be left.
  EXPECT_EQ(Dm().Artikels_Table->FieldByName("Nummer").AsInteger(), maatS);
  EXPECT_EQ(klanten.IndexName(), "Nummer");
  EXPECT_EQ(klanten.FieldByName("Nummer").AsInteger(), klant);
  // The article's details follow it (read when first used): its stock rows,
  // and none for an article without stock.
  TMBTable& voorraad = *Dm().artikelvoorraad_Table;
  ASSERT_TRUE(voorraad.Active());
  EXPECT_EQ(voorraad.RecordCount(), 1);
  EXPECT_EQ(voorraad.FieldByName("artikelnr").AsInteger(), maatS);
  // This price is asked only to move the article table; the amount does not matter.
  KlantPrijsVanArtikel(los, klant, C("1"));
  EXPECT_TRUE(voorraad.IsEmpty());
  EXPECT_EQ(voorraad.RecordCount(), 0);

  // The parent's tier when its scheme is gone; each line by its own quantity.
  Db().Execute("UPDATE Artikels SET Kortingschema = 0 WHERE Nummer = ?", {moeder});
  // Selected by 3 + 4 = 7, the parent's tier sets the price at 6, so this line is 3 x 6 = 18. The
  // change made by SQL counts without a refresh.
  p = KlantPrijsVanArtikel(maatS, klant, C("3"));
  EXPECT_EQ(p.bedrag, C("18"));
  EXPECT_EQ(p.kortingspercentage, 0) << "a tier price shows no percentage";

  // Without the setting a variant is priced on its own.
  SetEOrders_BulkDisountParentOnVariant(false);
  // On its own the variant has neither scheme nor tier: 3 x 10 = 30.
  p = KlantPrijsVanArtikel(maatS, klant, C("3"));
  EXPECT_EQ(p.bedrag, C("30"));
}

// Guards both sides of a trade-off: a price must not read more than it needs, yet afterwards the
// tables must read as if they had been moved in full. A change that saves statements has to keep
// the second half of this test passing.
TEST_P(KlantPrijs, APriceMovesItsTablesOnlyAsFarAsALaterReadNeeds) {
  Db().Execute("INSERT INTO Leveranciers (Nummer, Bedrijfsnaam) VALUES (31, 'Groothandel Oost')");
  Db().Execute("INSERT INTO Prijssoort (Nummer, Omschrijving) VALUES (2, 'Horeca')");
  const int a = Artikel("Een", {{"Prijs", D("10")}, {"Leverancier", 31}, {"LevendDoodOfBijzMat", "Levend"}});
  const int b = Artikel("Twee", {{"Prijs", D("20")}});
  Db().Execute("INSERT INTO Artikelprijzen (ArtikelNummer, PrijssoortNummer, Prijs) VALUES (?, 2, ?)", {a, D("9")});
  Vorm("VORM", {"10", "0", "0", "0", "0", "0"}, TDbValue(), TDbValue());
  const int klant = Klant("Klant", 2, "VORM");
  const int ander = Klant("Ander", 0, "");
  TMBTable& artikelen = *Dm().Artikels_Table;
  TMBTable& klanten = *Dm().Klanten_Table;
  artikelen.Refresh();
  klanten.Refresh();
  // One price before the counting starts, so that reads which happen only once are not counted.
  KlantPrijsVanArtikel(b, ander, C("1"));

  // Many prices: the settings are not read again, the article's details not
  // read while nothing uses them.
  int instellingen = 0, prijsregels = 0;
  // The hook sees the text of the statements. The names are matched in lower case, and the
  // settings table both with and without quotes, so that either way of writing it is counted.
  Db().SetStatementHook([&](const QString& sql, const TDbResult&) {
    const QString s = sql.toLower();
    if (s.contains(QLatin1String("from \"settings\"")) || s.contains(QLatin1String("from settings")))
      ++instellingen;
    if (s.contains(QLatin1String("from \"artikelprijzen\"")))
      ++prijsregels;
  });
  // The two articles and customers alternate, so the tables really have to move for each price and
  // cannot stay on the same row.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(KlantPrijsVanArtikel(a, klant, C("1")).bedrag, C("9")) << "10 less 10 %, the price type's 9";
    EXPECT_EQ(KlantPrijsVanArtikel(b, ander, C("1")).bedrag, C("20"));
  }
  // Removed before the reads below, which are meant to fetch the details, and before the counters
  // it refers to go out of scope.
  Db().SetStatementHook({});
  EXPECT_EQ(instellingen, 0);
  EXPECT_EQ(prijsregels, 0);

  // Where the price leaves them, the tables read as they stand: the
  // article's calculated fields, its details, the customer.
  KlantPrijsVanArtikel(a, klant, C("1"));
  EXPECT_EQ(artikelen.FieldByName("Nummer").AsInteger(), a);
  // A calculated field, looked up through the article's supplier number 31.
  EXPECT_EQ(artikelen.FieldByName("Leveranciersnaam").AsString(), "Groothandel Oost");
  TMBTable& prijzen = *Dm().Artikelprijzen_Table;
  ASSERT_TRUE(prijzen.Active());
  EXPECT_EQ(prijzen.RecordCount(), 1);
  EXPECT_EQ(prijzen.FieldByName("ArtikelNummer").AsInteger(), a);
  EXPECT_EQ(prijzen.FieldByName("PrijssoortOmschrijving").AsString(), "Horeca");
  EXPECT_EQ(klanten.FieldByName("Nummer").AsInteger(), klant);
  KlantPrijsVanArtikel(b, ander, C("1"));
  // Twee has no supplier and no price type rows, so nothing of the previous article may remain.
  EXPECT_TRUE(artikelen.FieldByName("Leveranciersnaam").IsNull());
  EXPECT_TRUE(prijzen.IsEmpty());

  // The events the data module binds still run: a pending edit of the
  // article is posted before the table moves on.
  KlantPrijsVanArtikel(a, klant, C("1"));
  // The edit is left open on purpose; nothing in the test posts it.
  artikelen.Edit();
  artikelen.FieldByName("Omschrijving").SetAsString("Een, gewijzigd");
  KlantPrijsVanArtikel(b, ander, C("1"));
  EXPECT_EQ(artikelen.State(), dsBrowse);
  EXPECT_EQ(Waarde("SELECT Omschrijving FROM Artikels WHERE Nummer = ?", {a}).ToText(), "Een, gewijzigd");

  // A setting changed through the store counts from the next price on.
  SetSales_Common_DiscountFormBasedOn(2);
  EXPECT_EQ(KlantPrijsVanArtikel(a, klant, C("1")).bedrag, C("8.1")) << "the form on the price type";
  SetSales_Common_DiscountFormBasedOn(0);
  EXPECT_EQ(KlantPrijsVanArtikel(a, klant, C("1")).bedrag, C("9")) << "the form on the base amount: 9, not below";
  // One another workstation wrote counts once the settings are read again.
  Db().Execute("UPDATE settings SET value = '2' WHERE " + Db().Quote("key") + " = 'Sales_Common_DiscountFormBasedOn'");
  InstellingenTabellenVerversen();
  EXPECT_EQ(KlantPrijsVanArtikel(a, klant, C("1")).bedrag, C("8.1"));
}

TEST_P(KlantPrijs, PricesMoveBetweenWithAndWithoutVat) {
  // The rates that are already there have to go, or the case without a base rate could not be
  // tested.
  Db().Execute("DELETE FROM BTW");
  const int artikel = Artikel("Btw", {{"Prijs", D("12.10")}, {"BTWTarief", "Hoog"}});
  // No rate is named Onbekend, so this article has to fall back on the base rate once there is
  // one.
  const int zonderTarief = Artikel("Zonder", {{"Prijs", D("12.10")}, {"BTWTarief", "Onbekend"}});
  // No base rate yet: the price stays as it is.
  EXPECT_EQ(PrijsExBTWVanArtikel(zonderTarief, false, C("12.10")), C("12.10"));
  EXPECT_EQ(PrijsExBTWBasistarief(C("12.10")), C("12.10"));
  Db().Execute("INSERT INTO BTW (Naam, Hoogte, Basistarief) VALUES ('Hoog', ?, FALSE), ('Laag', ?, TRUE)",
               {D("21"), D("9")});
  // 12.10 / 1.21 = 10.
  EXPECT_EQ(PrijsExBTWVanArtikel(artikel, false, C("12.10")), C("10"));
  EXPECT_EQ(PrijsExBTWVanArtikel(zonderTarief, false, C("10.90")), C("10")) << "the base rate stands in";
  // An article that does not exist is treated like one without a known rate: 10.90 / 1.09 = 10.
  EXPECT_EQ(PrijsExBTWVanArtikel(999999, false, C("10.90")), C("10"));
  // 1 / 1.21 = 0.82644..., rounded to the four decimals of an amount.
  EXPECT_EQ(PrijsExBTWVanArtikel(artikel, false, C("1")), C("0.8264"));
  EXPECT_EQ(PrijsIncBTWVanArtikel(artikel, C("10")), C("10")) << "prices already include VAT";
  EXPECT_EQ(BedragExBTW(C("12.10"), C("21")), C("10"));
  // Goes by way of the price without VAT: 12.10 / 1.21 = 10, then 10 x 1.09 = 10.90.
  EXPECT_EQ(BedragNaarBTWTarief("Hoog", false, C("12.10"), C("9")), C("10.90"));
  EXPECT_EQ(BedragNaarBTWTarief("Hoog", false, C("12.10"), C("21")), C("12.10"));
  // With the second argument true the amount comes back unchanged although the rates differ; an
  // empty rate name has the same effect.
  EXPECT_EQ(BedragNaarBTWTarief("Hoog", true, C("12.10"), C("9")), C("12.10"));
  EXPECT_EQ(BedragNaarBTWTarief("", false, C("12.10"), C("9")), C("12.10"));
  // With 0 % nothing is taken off, and the new rate is added: 100 x 1.09 = 109.
  EXPECT_EQ(BedragNaarBTWTarief("Onbekend", false, C("100"), C("9")), C("109")) << "an unknown rate counts as 0 %";

  // From here on stored prices are without VAT, so the directions swap: the conversion to ex VAT
  // leaves a price alone unless it is forced, and the conversion to inc VAT now adds the rate.
  SetCommon_Money_ExTax(true);
  EXPECT_EQ(PrijsExBTWVanArtikel(artikel, false, C("10")), C("10"));
  EXPECT_EQ(PrijsExBTWVanArtikel(artikel, true, C("12.10")), C("10")) << "forced";
  EXPECT_EQ(PrijsIncBTWVanArtikel(artikel, C("10")), C("12.10"));
  // The base rate stands in here too: 10 x 1.09.
  EXPECT_EQ(PrijsIncBTWVanArtikel(zonderTarief, C("10")), C("10.90"));
  EXPECT_EQ(PrijsIncBTWBasistarief(C("10")), C("10.90"));
  // BedragExBTW follows the setting as well; the same call gave 10 above.
  EXPECT_EQ(BedragExBTW(C("12.10"), C("21")), C("12.10"));
  // Puts the setting back to the value the first half of the test relied on.
  SetCommon_Money_ExTax(false);
}

INSTANTIATE_TEST_SUITE_P(Engines, KlantPrijs, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
