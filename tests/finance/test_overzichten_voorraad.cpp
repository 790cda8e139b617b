// The back orders, the Intrastat month and the till day reports on both
// engines: the Part's edge cases as tables of small fixtures, the bad input
// of the selection pages, and every row and total of a build computed again
// by the test's own statement through the engine's own interface.
#include "U_FinancieelBench.h"
#include "U_RuweRijen.h"

#include "finance/reports/U_OverzichtenVoorraad.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_MemTable.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVertaling.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Base for the fixtures of the three reports. It holds the makers of the shared rows and Rijen,
// which turns a built table into comparable text; Backorders, Intrastat and Dagverslagen add their
// own data on top of it.
class OverzichtenVoorraad : public test::TDataModTest {
 protected:
  // Returns the first column of the first row as a number, so the inserts that go through here
  // need RETURNING.
  int Rij(const QString& sql, const QList<TDbValue>& waarden = {}) {
    return static_cast<int>(Db().Execute(sql, waarden).Scalar().ToInt64());
  }
  static TDbValue B(const char* tekst) { return TDbValue::Decimal(Currency::FromText(QString::fromLatin1(tekst)).Raw()); }

  // An empty country is stored as NULL. The contact is the name with " contact" behind it, which
  // is what the test of the other fields expects to read back.
  int Klant(const QString& naam, bool intrastat = false, const QString& land = {}) {
    return Rij("INSERT INTO Klanten (Bedrijfsnaam, Contactpersoon, Intrastat, Intrastatland) VALUES (?, ?, ?, ?) "
               "RETURNING Nummer",
               {naam, naam + QStringLiteral(" contact"), intrastat, land.isEmpty() ? TDbValue() : TDbValue(land)});
  }
  int Leverancier(const QString& naam, bool intrastat, const QString& land) {
    return Rij("INSERT INTO Leveranciers (Bedrijfsnaam, Intrastat, Intrastatland) VALUES (?, ?, ?) RETURNING Nummer",
               {naam, intrastat, land});
  }
  // The customer number is a decimal column value in ten-thousandths, hence the factor 10000. The
  // default date and the reference 'REF' are read back by the test of the other fields, so
  // changing them here breaks that test.
  int Handeling(int klant, const QString& type, bool nogBehandelen, const QDate& datum = QDate(2024, 1, 10)) {
    return Rij("INSERT INTO Verkoophandelingen (Klantnr, Type, NogBehandelen, Datum, Referentienummer) "
               "VALUES (?, ?, ?, ?, 'REF') RETURNING Nummer",
               {TDbValue::Decimal(qint64(klant) * 10000), type, nogBehandelen, datum});
  }
  // The delivered quantity is a TDbValue so that a test can pass NULL for a line on which nothing
  // was ever delivered, which is stored differently from 0. An invalid date likewise becomes NULL,
  // a line without an expected date.
  int Orderregel(int handeling, int artikel, const char* aantal, const TDbValue& geleverd,
                 const QDate& verwacht = QDate()) {
    return Rij("INSERT INTO Verkoop (Verkoophandelingnr, Artikelnr, Aantal, AantalGeleverd, Verwachteleverdatum, "
               "Partijcode) VALUES (?, ?, ?, ?, ?, 'P1') RETURNING Nummer",
               {handeling, artikel, B(aantal), geleverd, verwacht.isValid() ? TDbValue(verwacht) : TDbValue()});
  }
  // The rows of a table as "field=value" of those fields, in the table's
  // order.
  static QStringList Rijen(TMemTable& t, const QStringList& velden) {
    QStringList uit;
    for (t.First(); !t.Eof(); t.Next()) {
      QStringList rij;
      // Only the values are joined, in the order of velden and without the field names. As the
      // expected lists show, numbers get two decimals, a boolean reads as 1.00 or 0.00 and a date
      // as 2024-02-01.
      for (const QString& v : velden)
        rij << test::VergelijkWaarde(t.FieldByName(v).Value());
      uit << rij.join(u'|');
    }
    return uit;
  }
  test::TVertaling vertaling;
};

// The test's own statements, written from the Part, and the comparison of
// a build with them.

QStringList BackorderVelden() {
  // The order is that of the columns in BackorderEigenStatement, whose expressions have no names
  // to go by. Aantal is the open quantity there and OorsprAantal the ordered one. Add or move a
  // field in both places together.
  return {"Leverbaar", "Aantal", "Voorraad", "Omschrijving", "Maat", "Verwachteleverdatum", "Bedrijfsnaam",
          "Contactpersoon", "Partijcode", "Datum", "Referentienummer", "Nummer", "Verkoopcode", "NogBehandelen",
          "OorsprAantal", "Aantalgeleverd", "Artikelnummer", "Verkoophandelingnr", "Klantnummer"};
}
// The Part's query with its conditions, as the test writes it.
QString BackorderEigenStatement(const rBackorderSelectie& s) {
  // Open is ordered minus delivered, with NULL counted as 0. Ordered 5 and delivered 2 leaves 3.
  // Without the CASE, 3 minus NULL would be NULL and the line would drop out of the condition
  // "open > 0".
  const QString open = QStringLiteral("(V.Aantal - CASE WHEN V.Aantalgeleverd IS NULL THEN 0 ELSE V.Aantalgeleverd END)");
  // One arg call fills every %1 with the open quantity. The joins are inner joins, so a line needs
  // an existing order, customer and article. UPPER makes 'Bestelling' and 'BESTELLING' the same
  // type, also on an engine that compares case-sensitively.
  QString sql = QStringLiteral(
                    "SELECT CASE WHEN COALESCE(A.Voorraad, 0) >= %1 THEN 1 ELSE 0 END, %1, COALESCE(A.Voorraad, 0), "
                    "A.Omschrijving, A.Maat, V.Verwachteleverdatum, K.Bedrijfsnaam, K.Contactpersoon, V.Partijcode, "
                    "VH.Datum, VH.Referentienummer, V.Nummer, VH.Verkoopcode, VH.NogBehandelen, V.Aantal, "
                    "V.Aantalgeleverd, A.Nummer, VH.Nummer, K.Nummer FROM verkoop V, verkoophandelingen VH, Klanten K, "
                    "Artikels A WHERE VH.Nummer = V.Verkoophandelingnr AND K.Nummer = VH.Klantnr AND "
                    "A.Nummer = V.Artikelnr AND VH.NogBehandelen = TRUE AND %1 > 0 AND UPPER(VH.Type) = 'BESTELLING'")
                    .arg(open);
  // The first choice looks at today and at the stock, the other at the two date boxes and not at
  // the stock. Lines without an expected date qualify on the date under both. Comparing A.Voorraad
  // without COALESCE leaves out an article with NULL stock here, while the selected columns show
  // it as 0.
  if (s.keuze == bkLeverbaar)
    sql += QStringLiteral(" AND (V.Verwachteleverdatum IS NULL OR V.Verwachteleverdatum <= %1) AND A.Voorraad >= %2")
               .arg(test::DatumLiteraal(s.vandaag), open);
  else
    sql += QStringLiteral(" AND (V.Verwachteleverdatum IS NULL OR (V.Verwachteleverdatum >= %1 AND "
                          "V.Verwachteleverdatum <= %2))")
               .arg(test::DatumLiteraal(StrToDate(s.datumVan, s.datumFormaat)),
                    test::DatumLiteraal(StrToDate(s.datumTm, s.datumFormaat)));
  // The value -1 stands for all suppliers, so no condition is added for it.
  if (s.leverancier != -1)
    sql += QStringLiteral(" AND A.Leverancier = %1").arg(s.leverancier);
  return sql;
}

// In the order of the column list v in IntrastatVerschil, which has to change along with it. Prijs
// holds the amount of the line there, price times quantity, and not the price per piece.
QStringList IntrastatVerkoopVelden() {
  return {"Datum", "Artikelcode", "Omschrijving", "Maat", "Extraomschrijving", "IntrastatCode", "Prijs", "Aantal",
          "TotaalGewicht", "Intrastatland", "IntrastatGewicht", "Nummer"};
}
// Matches the column list i in IntrastatVerschil by position. DeDatum is the date the line counts
// on; the two dates it is chosen from follow at the end.
QStringList IntrastatInkoopVelden() {
  return {"DeDatum", "Artikelcode", "Omschrijving", "Maat", "ExtraOmschrijving", "IntrastatCode", "Bedrag",
          "AantalGeleverd", "Gewicht", "IntrastatLand", "Nummer", "Verwachteleverdatum", "Datum"};
}
// The Part's two queries, the purchases' record filter as the test's own
// condition on the line's date.
QString IntrastatVerkoopSql(const QString& keuzes, const QDate& van, const QDate& tm) {
  // The column list is a parameter, so the rows and their sums are taken over exactly the same
  // conditions. The customer is reached through the sales order, which means an invoice without
  // one is not counted. The articles must have a code that is neither NULL nor empty.
  return QStringLiteral(
             "SELECT %1 FROM Factuur F, Factuurartikel A, Verkoophandelingen H, Klanten K, Artikels R WHERE "
             "A.FactuurReferentieNummer = F.Nummer AND H.Nummer = F.Verkoophandelingnr AND K.Nummer = H.Klantnr "
             "AND R.Nummer = A.Artikelnr AND F.Datum >= %2 AND F.Datum <= %3 AND K.Intrastat = TRUE AND "
             "R.IntrastatCode IS NOT NULL AND R.IntrastatCode <> ''")
      .arg(keuzes, test::DatumLiteraal(van), test::DatumLiteraal(tm));
}
// The word DEDATUM in the column list is replaced by the expression for the line's date, so that
// the date shown and the date filtered on cannot differ. A list of sums does not contain the word
// and passes through unchanged.
QString IntrastatInkoopSql(const QString& keuzes, const QDate& van, const QDate& tm) {
  // The expected date goes before the date of the purchase. A purchase of 20 January expected on
  // 29 February therefore counts in February, and one of 10 February expected on 5 March does not.
  const QString datum =
      QStringLiteral("CASE WHEN I.Verwachteleverdatum IS NOT NULL THEN I.Verwachteleverdatum ELSE H.Datum END");
  return QStringLiteral(
             "SELECT %1 FROM Inkoophandelingen H, Inkoop I, Artikels A, Leveranciers L WHERE "
             "I.Inkoophandelingnr = H.Nummer AND A.Nummer = I.Artikelnr AND L.Nummer = H.Leveranciersnr AND "
             "I.AantalGeleverd > 0 AND A.IntrastatCode IS NOT NULL AND A.IntrastatCode <> '' AND "
             "L.Intrastat = TRUE AND %2 >= %3 AND %2 <= %4")
      .arg(QString(keuzes).replace(QStringLiteral("DEDATUM"), datum), datum, test::DatumLiteraal(van),
           test::DatumLiteraal(tm));
}
// Every row and the footers of both grids against the test's own.
QString IntrastatVerschil(TDbConnection& db, const rIntrastatSelectie& s, const QDate& van, const QDate& tm,
                        TMemTable& verkopen, TMemTable& inkopen) {
  // Amount and weight are calculated per line: 4 pieces at 2.50 with 0.25 each give 10.00 and
  // 1.00. The texts come from the invoice line, the code and the weight per piece from the
  // article.
  const QString v = QStringLiteral(
      "F.Datum, A.Artikelcode, A.Omschrijving, A.Maat, A.Extraomschrijving, R.IntrastatCode, A.Prijs * A.Aantal, "
      "A.Aantal, A.Aantal * R.IntrastatGewicht, K.Intrastatland, R.IntrastatGewicht, A.Nummer");
  const QString i = QStringLiteral(
      "DEDATUM, A.Artikelcode, A.Omschrijving, A.Maat, I.ExtraOmschrijving, A.IntrastatCode, "
      "I.InkoopPrijsPerStuk * I.AantalGeleverd, I.AantalGeleverd, A.IntrastatGewicht * I.AantalGeleverd, "
      "L.Intrastatland, I.Nummer, I.Verwachteleverdatum, H.Datum");
  // Both tables are filled here and stay filled, so the caller can look at them after the
  // comparison. The text returned for a failed build differs from "", which makes the caller's
  // expectation fail.
  if (!IntrastatBouwen(db, s, verkopen, inkopen).Gebouwd())
    return QStringLiteral("not built");
  // The four differences are put one after the other, so the result is empty only if the rows and
  // totals of both grids match, and a failure shows what is wrong in each. An empty list of group
  // fields asks for one total over the whole table, the grid's footer.
  return test::RijenVerschil(db, verkopen, IntrastatVerkoopVelden(), IntrastatVerkoopSql(v, van, tm)) +
         test::TotalenVerschil(db, verkopen, {}, {"Prijs", "Aantal", "TotaalGewicht"},
                               IntrastatVerkoopSql("SUM(A.Prijs * A.Aantal), SUM(A.Aantal), SUM(A.Aantal * R.IntrastatGewicht)",
                                          van, tm)) +
         test::RijenVerschil(db, inkopen, IntrastatInkoopVelden(), IntrastatInkoopSql(i, van, tm)) +
         test::TotalenVerschil(db, inkopen, {}, {"Bedrag", "AantalGeleverd", "Gewicht"},
                               IntrastatInkoopSql("SUM(I.InkoopPrijsPerStuk * I.AantalGeleverd), SUM(I.AantalGeleverd), "
                                         "SUM(A.IntrastatGewicht * I.AantalGeleverd)",
                                         van, tm));
}

// The order is that of the SELECT in DagverslagenVerschil. Nummer is the till's number and vnummer
// the number of the day report.
QStringList DagverslagVelden() {
  return {"bedrag", "aantalbegindag", "bedragbegindag", "aantaleinddag", "bedrageinddag", "Naam", "Inlognaam",
          "Omschrijving", "Nummer", "datum", "opmerkingen", "munt", "vnummer"};
}
// Every row and every group total (till, employee, date, coin) against the
// test's own statement with the ticked conditions.
QString DagverslagenVerschil(TDbConnection& db, const rDagverslagenSelectie& s, TMemTable& t) {
  // Collects just the ticked conditions and joins them afterwards, so that with none ticked the
  // statement gets no WHERE at all.
  QStringList waar;
  // A ticked condition needs its number filled in, because the optional is dereferenced here. The
  // test of a missing number therefore calls the build directly and not this function.
  if (s.opWerknemer)
    waar << QStringLiteral("w.Nummer = %1").arg(*s.werknemer);
  if (s.opKassa)
    waar << QStringLiteral("k.Nummer = %1").arg(*s.kassa);
  if (s.opPeriode)
    waar << QStringLiteral("v.datum >= %1 AND v.datum <= %2").arg(test::DatumLiteraal(s.van), test::DatumLiteraal(s.tm));
  // The outer joins keep a counted line when its denomination, employee or till no longer exists;
  // the columns of that table are then NULL. A condition on the employee or the till does leave
  // such a line out, since NULL equals no number.
  const QString van = QStringLiteral(
      " FROM kassadagverslagregels r LEFT OUTER JOIN kassadagverslag v ON v.nummer = r.dagverslagnummer "
      "LEFT OUTER JOIN standaardcoupures c ON c.nummer = r.coupurenummer LEFT OUTER JOIN Werknemers w ON "
      "w.Nummer = v.personeelnummer LEFT OUTER JOIN Kassas k ON k.Nummer = v.kassanummer") +
      (waar.isEmpty() ? QString() : QStringLiteral(" WHERE ") + waar.join(QStringLiteral(" AND ")));
  if (!DagverslagenBouwen(db, s, t).Gebouwd())
    return QStringLiteral("not built");
  // Three comparisons over the same joins and conditions: the rows, the sums per till, employee,
  // date and coin, and the grand total. In the statements with sums the group columns come first
  // and the sums after them, in the order of the two field lists.
  return test::RijenVerschil(db, t, DagverslagVelden(),
                             QStringLiteral("SELECT c.bedrag, r.aantalbegindag, r.aantalbegindag * c.bedrag, "
                                            "r.aantaleinddag, r.aantaleinddag * c.bedrag, w.Naam, w.Inlognaam, "
                                            "k.Omschrijving, k.Nummer, v.datum, v.opmerkingen, c.munt, v.nummer") +
                                 van) +
         test::TotalenVerschil(
             db, t, {"Omschrijving", "Naam", "datum", "munt"},
             {"aantalbegindag", "bedragbegindag", "aantaleinddag", "bedrageinddag"},
             QStringLiteral("SELECT k.Omschrijving, w.Naam, v.datum, c.munt, SUM(r.aantalbegindag), "
                            "SUM(r.aantalbegindag * c.bedrag), SUM(r.aantaleinddag), SUM(r.aantaleinddag * c.bedrag)") +
                 van + QStringLiteral(" GROUP BY k.Omschrijving, w.Naam, v.datum, c.munt")) +
         test::TotalenVerschil(db, t, {}, {"aantalbegindag", "bedragbegindag", "aantaleinddag", "bedrageinddag"},
                               QStringLiteral("SELECT SUM(r.aantalbegindag), SUM(r.aantalbegindag * c.bedrag), "
                                              "SUM(r.aantaleinddag), SUM(r.aantaleinddag * c.bedrag)") +
                                   van);
}

// --- back orders --------------------------------------------------------------

class Backorders : public OverzichtenVoorraad {
 protected:
  void SetUp() override {
    OverzichtenVoorraad::SetUp();
    if (HasFatalFailure())
      return;
    klant = Klant("Bakkerij");
    // An order that is still to be processed, the only kind the report lists. Tests that need
    // another kind make their own with Handeling.
    order = Handeling(klant, "Bestelling", true);
  }
  // Supplier 1 and size "L" are filled in for every article. The size is read back in the test of
  // the other fields.
  int Artikel(const QString& omschrijving, const char* voorraad, int leverancier = 1) {
    return NieuwArtikel(omschrijving, {{"Voorraad", B(voorraad)}, {"Leverancier", leverancier}, {"Maat", "L"}});
  }
  // The listed lines as "Omschrijving|Aantal|Voorraad|Leverbaar".
  QStringList Lijst(const rBackorderSelectie& s) {
    TMemTable t;
    const rOverzichtUitkomst u = BackordersBouwen(Db(), s, t);
    EXPECT_TRUE(u.Gebouwd());
    // Every call also compares all fields of the listed rows with the test's own statement, so a
    // test that looks at four columns still checks the others.
    EXPECT_EQ(test::RijenVerschil(Db(), t, BackorderVelden(), BackorderEigenStatement(s)), "");
    return Rijen(t, {"Omschrijving", "Aantal", "Voorraad", "Leverbaar"});
  }
  // Without dates the boxes hold today and seven days later, here 10-6-2024 and 17-6-2024. An
  // empty text means "use the default", so a test that wants an empty date box has to clear the
  // field afterwards.
  rBackorderSelectie Keuze(tBackorderKeuze k, const QString& van = {}, const QString& tm = {}) const {
    rBackorderSelectie s;
    s.keuze = k;
    s.vandaag = vandaag;
    s.datumFormaat = DutchDateFormatSettings();
    s.datumVan = van.isEmpty() ? vandaag.toString("d-M-yyyy") : van;
    s.datumTm = tm.isEmpty() ? vandaag.addDays(7).toString("d-M-yyyy") : tm;
    return s;
  }
  // A fixed day that goes into the selection as today, so the results do not depend on the day the
  // tests run.
  const QDate vandaag{2024, 6, 10};
  int klant = 0, order = 0;
};

TEST_P(Backorders, TheStockRuleOfEachLine) {
  // Ordered 5, delivered 2: 3 open.
  Orderregel(order, Artikel("Drie op voorraad", "3"), "5", B("2"));
  // Three open against two in stock: left out of the deliverable lines, but shown with Leverbaar 0
  // when the choice is by date.
  Orderregel(order, Artikel("Twee op voorraad", "2"), "5", B("2"));
  // Two lines of one article that each fit the stock, not together.
  const int vier = Artikel("Vier op voorraad", "4");
  // Each line is judged against the full stock of 4, and stock is not divided over the lines. Both
  // have 3 open and both count as deliverable, although together they ask for 6.
  Orderregel(order, vier, "3", TDbValue());  // nothing delivered yet: all 3 open
  Orderregel(order, vier, "3", B("0"));
  // Delivered in full: nothing open.
  Orderregel(order, Artikel("Geleverd", "9"), "2", B("2"));
  // Expected tomorrow, and expected within the chosen week.
  Orderregel(order, Artikel("Morgen", "9"), "1", B("0"), vandaag.addDays(1));
  // Thirty days on is 10 July, outside the default week. It does come in with the last selection
  // of this test, 12 June to 31 December: the four lines without a date plus this one make five.
  Orderregel(order, Artikel("Volgende maand", "9"), "1", B("0"), vandaag.addDays(30));
  // A quote, and an order no longer to be processed.
  Orderregel(Handeling(klant, "Offerte", true), Artikel("Offerte", "9"), "1", B("0"));
  // The type in capitals is accepted as an order; this line is left out because the order need not
  // be processed any more.
  Orderregel(Handeling(klant, "BESTELLING", false), Artikel("Afgehandeld", "9"), "1", B("0"));

  // "Morgen" has 9 in stock but is expected after today, so it is not deliverable yet. The rows
  // are compared in the table's own order, which makes this a check of the order by description as
  // well.
  EXPECT_EQ(Lijst(Keuze(bkLeverbaar)),
            (QStringList{"Drie op voorraad|3.00|3.00|1.00", "Vier op voorraad|3.00|4.00|1.00",
                         "Vier op voorraad|3.00|4.00|1.00"}));
  // Here stock does not decide whether a line is listed, only what Leverbaar says: "Twee op
  // voorraad" appears with 0.00. "Geleverd" stays away under both choices as 2 - 2 leaves nothing
  // open.
  EXPECT_EQ(Lijst(Keuze(bkLeverdatum)),
            (QStringList{"Drie op voorraad|3.00|3.00|1.00", "Morgen|1.00|9.00|1.00", "Twee op voorraad|3.00|2.00|0.00",
                         "Vier op voorraad|3.00|4.00|1.00", "Vier op voorraad|3.00|4.00|1.00"}));
  // Tomorrow outside the chosen dates.
  EXPECT_EQ(Lijst(Keuze(bkLeverdatum, vandaag.addDays(2).toString("d-M-yyyy"), "31-12-2024")).size(), 5)
      << "the line of next month comes in, the one of tomorrow drops out";
}

TEST_P(Backorders, OneSupplierAndTheRowsOtherFields) {
  const int eigen = Artikel("Van leverancier 5", "9", 5);
  // Expected today still counts as deliverable, as the limit includes the day itself.
  Orderregel(order, eigen, "2", B("0"), vandaag);
  Orderregel(order, Artikel("Van leverancier 6", "9", 6), "2", B("0"));
  rBackorderSelectie s = Keuze(bkLeverbaar);
  s.leverancier = 5;
  TMemTable t;
  ASSERT_TRUE(BackordersBouwen(Db(), s, t).Gebouwd());
  ASSERT_EQ(t.RecordCount(), 1);
  // The three numbers identify the article, the customer and the order behind a row. They are
  // compared with the keys the inserts returned, so a mix-up between them shows.
  EXPECT_EQ(t.FieldByName("Artikelnummer").AsInteger(), eigen);
  EXPECT_EQ(t.FieldByName("Klantnummer").AsInteger(), klant);
  EXPECT_EQ(t.FieldByName("Verkoophandelingnr").AsInteger(), order);
  EXPECT_EQ(t.FieldByName("Bedrijfsnaam").AsString(), "Bakkerij");
  EXPECT_EQ(t.FieldByName("Contactpersoon").AsString(), "Bakkerij contact");
  EXPECT_EQ(t.FieldByName("Maat").AsString(), "L");
  EXPECT_EQ(t.FieldByName("Partijcode").AsString(), "P1");
  EXPECT_EQ(t.FieldByName("Referentienummer").AsString(), "REF");
  EXPECT_EQ(t.FieldByName("Verwachteleverdatum").AsDate(), vandaag);
  EXPECT_EQ(t.FieldByName("Datum").AsDate(), QDate(2024, 1, 10));
  EXPECT_TRUE(t.FieldByName("Leverbaar").AsBoolean());
  // The captions and the visibility belong to the fields the build creates. Partijcode and
  // Referentienummer are filled, as checked above, but hidden.
  EXPECT_EQ(t.FieldByName("Verwachteleverdatum").DisplayLabel(), "Verwachte leverdatum");
  EXPECT_EQ(t.FieldByName("Datum").DisplayLabel(), "Datum van verkoophandeling");
  EXPECT_FALSE(t.FieldByName("Partijcode").Visible());
  EXPECT_FALSE(t.FieldByName("Referentienummer").Visible());
  EXPECT_TRUE(t.FieldByName("Leverbaar").Visible());
  EXPECT_EQ(test::RijenVerschil(Db(), t, BackorderVelden(), BackorderEigenStatement(s)), "");
  // Back to all suppliers: the line of supplier 6 has no expected date and enough stock, so it
  // joins the first one.
  s.leverancier = -1;
  EXPECT_EQ(Lijst(s).size(), 2) << "all suppliers";
  const rOverzichtWeergave w = BackordersWeergave();
  ASSERT_EQ(w.groepen.size(), 1);
  EXPECT_EQ(w.groepen[0].veld, "Verkoopcode");
  EXPECT_EQ(w.sorteerVeld, "Omschrijving");
}

TEST_P(Backorders, DateBoxesWithoutADateStopTheBuild) {
  Orderregel(order, Artikel("Iets", "9"), "1", B("0"));
  // A day that does not exist, a text that is no date, and an empty box. Each goes into the first
  // box and then into the second, with a valid date in the other.
  for (const char* tekst : {"31-02-2024", "abc", ""}) {
    SCOPED_TRACE(tekst);
    TMemTable t;
    for (bool eerste : {true, false}) {
      const rBackorderSelectie s = eerste ? Keuze(bkLeverdatum, QString::fromLatin1(tekst), "1-1-2025")
                                          : Keuze(bkLeverdatum, "1-1-2024", QString::fromLatin1(tekst));
      // Keuze turns an empty text into its default date, so for the empty case the box has to be
      // cleared in a copy after the selection was made.
      rBackorderSelectie leeg = s;
      if (!*tekst)
        (eerste ? leeg.datumVan : leeg.datumTm).clear();
      try {
        BackordersBouwen(Db(), leeg, t);
        // Reached only if the build returned normally. Any exception type other than EConvertError
        // is not caught here and fails the test by itself.
        ADD_FAILURE() << "built with a date box that holds no date";
      } catch (const EConvertError& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("is not a valid date"), -1) << e.what();
      }
      // The table must still be closed, so the texts have to be converted before anything is
      // opened. Both rounds use the same table, which a partly finished build would leave open.
      EXPECT_FALSE(t.Active());
    }
  }
  // The first choice does not read the date boxes.
  EXPECT_EQ(Lijst(Keuze(bkLeverbaar, "abc", "abc")).size(), 1);
  // Neither choice: nothing built, nothing to say.
  TMemTable t;
  // Without a choice the outcome is the code kNietsGebouwd, and no exception or message for the
  // user is involved. The table stays closed.
  EXPECT_EQ(BackordersBouwen(Db(), Keuze(bkGeen), t).melding, kNietsGebouwd);
  EXPECT_FALSE(t.Active());
}

// --- Intrastat --------------------------------------------------------------------

class Intrastat : public OverzichtenVoorraad {
 protected:
  void SetUp() override {
    OverzichtenVoorraad::SetUp();
    if (HasFatalFailure())
      return;
    // One customer with the Intrastat mark and one without; the suppliers further down are set up
    // the same way. Both sides have a country, so the mark alone makes the difference.
    const int de = Klant("Kunde", true, "DE");
    const int nl = Klant("Binnenland", false, "NL");
    // The weight of 0.25 per piece makes the expected weights easy to follow: 4 pieces weigh 1.00
    // and 3 pieces 0.75.
    metCode = NieuwArtikel("Schroef", {{"IntrastatCode", "73181595"}, {"IntrastatGewicht", B("0.25")}});
    // One article with an empty code and, on the next line, one for which no code is given at all.
    // Neither may be listed.
    zonderCode = NieuwArtikel("Zonder", {{"IntrastatCode", ""}, {"IntrastatGewicht", B("1")}});
    geenCode = NieuwArtikel("Niets", {{"IntrastatGewicht", B("1")}});
    // The invoices reach their customer through these orders. That they are no longer to be
    // processed does not matter to this report.
    hDe = Handeling(de, "Bestelling", false);
    hNl = Handeling(nl, "Bestelling", false);
    const int lDe = Leverancier("Lieferant", true, "DE");
    const int lNl = Leverancier("Leverancier", false, "NL");
    // Purchases: dated in February and expected in March (dropped for
    // February); dated in January and expected in February (kept, shown
    // with its expected date); dated in February without expected date;
    // nothing delivered; a supplier without the mark; no statistical number.
    Inkoop(lDe, QDate(2024, 2, 10), QDate(2024, 3, 5), metCode, "4", "2.50");
    Inkoop(lDe, QDate(2024, 1, 20), QDate(2024, 2, 29), metCode, "3", "2.00");
    Inkoop(lDe, QDate(2024, 2, 1), QDate(), metCode, "1", "1.10");
    Inkoop(lDe, QDate(2024, 2, 2), QDate(), metCode, "0", "9.00");
    Inkoop(lNl, QDate(2024, 2, 3), QDate(), metCode, "5", "9.00");
    Inkoop(lDe, QDate(2024, 2, 4), QDate(), zonderCode, "5", "9.00");
  }
  // The counter is raised first, so the numbers start at 101 and each invoice gets its own. The
  // returned key is what Regel needs.
  int Factuur(int handeling, const QDate& datum) {
    return Rij("INSERT INTO Factuur (Factuurnummer, Verkoophandelingnr, Datum) VALUES (?, ?, ?) RETURNING Nummer",
               {TDbValue::Decimal(++factuurnummer * 10000), TDbValue::Decimal(qint64(handeling) * 10000), datum});
  }
  // Takes the price per piece and the quantity; the line's amount is not stored but calculated by
  // the report. The texts are the same for every line, so rows differ only in date, price and
  // quantity.
  void Regel(int factuur, int artikel, const char* prijs, const char* aantal) {
    Db().Execute("INSERT INTO Factuurartikel (FactuurReferentieNummer, Artikelnr, Artikelcode, Omschrijving, Maat, "
                 "Extraomschrijving, Prijs, Aantal) VALUES (?, ?, 'S-1', 'Schroef', 'M4', 'verzinkt', ?, ?)",
                 {TDbValue::Decimal(qint64(factuur) * 10000), artikel, B(prijs), B(aantal)});
  }
  // Makes a purchase with a single line. An invalid expected date is stored as NULL, and the line
  // then counts on the date of the purchase.
  void Inkoop(int leverancier, const QDate& datum, const QDate& verwacht, int artikel, const char* geleverd,
              const char* prijs) {
    const int h = Rij("INSERT INTO Inkoophandelingen (Leveranciersnr, Datum) VALUES (?, ?) RETURNING Nummer",
                      {leverancier, datum});
    Db().Execute("INSERT INTO Inkoop (Inkoophandelingnr, Artikelnr, AantalGeleverd, InkoopPrijsPerStuk, "
                 "Verwachteleverdatum, ExtraOmschrijving) VALUES (?, ?, ?, ?, ?, 'los')",
                 {h, artikel, B(geleverd), B(prijs), verwacht.isValid() ? TDbValue(verwacht) : TDbValue()});
  }
  int metCode = 0, zonderCode = 0, geenCode = 0, hDe = 0, hNl = 0;
  qint64 factuurnummer = 100;
};

TEST_P(Intrastat, TheMonthsSalesAndPurchases) {
  // Sales: to the marked customer in February (the 1st and the leap day),
  // in March, to an unmarked customer, of articles without a number.
  const int feb1 = Factuur(hDe, QDate(2024, 2, 1));
  // The line that counts on this invoice: 4 x 2.50 = 10.00 with a weight of 4 x 0.25 = 1.00. The
  // two lines after it have articles without a code, so the invoice contributes one row.
  Regel(feb1, metCode, "2.50", "4");
  Regel(feb1, zonderCode, "9.00", "1");
  Regel(feb1, geenCode, "9.00", "1");
  // The last day of the month has to be included: 3 x 1.20 = 3.60, with a weight of 0.75. The
  // invoice of 1 March on the next line lies just outside.
  Regel(Factuur(hDe, QDate(2024, 2, 29)), metCode, "1.20", "3");
  Regel(Factuur(hDe, QDate(2024, 3, 1)), metCode, "7.00", "1");
  Regel(Factuur(hNl, QDate(2024, 2, 10)), metCode, "7.00", "1");
  TMemTable verkopen, inkopen;
  const rIntrastatSelectie s{QStringLiteral("2"), QStringLiteral("2024")};
  // The build only gets the texts "2" and "2024"; the test passes the first and last day itself,
  // so a wrongly derived month end shows up as a difference.
  EXPECT_EQ(IntrastatVerschil(Db(), s, QDate(2024, 2, 1), QDate(2024, 2, 29), verkopen, inkopen), "");
  EXPECT_EQ(Rijen(verkopen, {"Datum", "Prijs", "Aantal", "TotaalGewicht", "Intrastatland", "IntrastatCode"}),
            (QStringList{"2024-02-01|10.00|4.00|1.00|DE|73181595", "2024-02-29|3.60|3.00|0.75|DE|73181595"}));
  // Two of the six purchases are left: 1 x 1.10 on 1 February and 3 x 2.00 on 29 February, the
  // latter under its expected date. They are listed by that date and not in the order in which
  // they were added.
  EXPECT_EQ(Rijen(inkopen, {"DeDatum", "Bedrag", "AantalGeleverd", "Gewicht", "IntrastatLand"}),
            (QStringList{"2024-02-01|1.10|1.00|0.25|DE", "2024-02-29|6.00|3.00|0.75|DE"}));
  EXPECT_EQ(verkopen.FieldByName("Extraomschrijving").DisplayLabel(), "Extra tekst");
  EXPECT_EQ(verkopen.FieldByName("IntrastatCode").DisplayLabel(), "Statist. nr");
  EXPECT_EQ(verkopen.FieldByName("Prijs").DisplayLabel(), "Bedrag");
  EXPECT_EQ(verkopen.FieldByName("TotaalGewicht").DisplayLabel(), "Gewicht");
  EXPECT_EQ(verkopen.FieldByName("Intrastatland").DisplayLabel(), "Land");
  EXPECT_FALSE(verkopen.FieldByName("IntrastatGewicht").Visible());
  EXPECT_FALSE(verkopen.FieldByName("Nummer").Visible());
  EXPECT_EQ(inkopen.FieldByName("DeDatum").DisplayLabel(), "Datum");
  EXPECT_EQ(inkopen.FieldByName("AantalGeleverd").DisplayLabel(), "Aantal");
  EXPECT_FALSE(inkopen.FieldByName("Nummer").Visible());
  // The same February of a year that is no leap year ends on the 28th.
  Regel(Factuur(hDe, QDate(2023, 2, 28)), metCode, "1.00", "1");
  // The same two tables are used again, so this also checks that a build replaces the earlier
  // rows: the single invoice of 28 February 2023 remains and the two of 2024 are gone.
  EXPECT_EQ(IntrastatVerschil(Db(), {QStringLiteral("2"), QStringLiteral("2023")}, QDate(2023, 2, 1), QDate(2023, 2, 28), verkopen,
                     inkopen),
            "");
  EXPECT_EQ(verkopen.RecordCount(), 1);
  // March: the purchase expected in March.
  EXPECT_EQ(IntrastatVerschil(Db(), {QStringLiteral("3"), QStringLiteral("2024")}, QDate(2024, 3, 1), QDate(2024, 3, 31), verkopen,
                     inkopen),
            "");
  // The purchase of 10 February that was missing from February's list, now with 4 x 2.50 = 10.00
  // on its expected date.
  EXPECT_EQ(Rijen(inkopen, {"DeDatum", "Bedrag"}), QStringList{"2024-03-05|10.00"});
}

TEST_P(Intrastat, TheSelectionsBadInput) {
  // The one invoice lies on the last day of January 2024, so finding it proves that the fallback
  // to January took the whole month.
  Regel(Factuur(hDe, QDate(2024, 1, 31)), metCode, "1.00", "1");
  // A melding of 0 means that the build is expected to go ahead.
  struct rGeval {
    const char* maand;
    const char* jaar;
    int melding;
  };
  // An unusable month and an unusable year are treated differently: the month falls back to
  // January, while the year stops the build with a message. The years 0 and 99999 are numbers but
  // are refused as well.
  for (const rGeval& g : {rGeval{"13", "2024", 0}, rGeval{"abc", "2024", 0}, rGeval{"0", "2024", 0},
                          rGeval{"", "2024", 0}, rGeval{"1", "abc", kMeldingOngeldigJaar},
                          rGeval{"1", "0", kMeldingOngeldigJaar}, rGeval{"1", "99999", kMeldingOngeldigJaar},
                          rGeval{"1", "", kMeldingOngeldigJaar}}) {
    SCOPED_TRACE(std::string(g.maand) + "/" + g.jaar);
    TMemTable verkopen, inkopen;
    const rOverzichtUitkomst u =
        IntrastatBouwen(Db(), {QString::fromLatin1(g.maand), QString::fromLatin1(g.jaar)}, verkopen, inkopen);
    EXPECT_EQ(u.melding, g.melding);
    if (g.melding) {
      // Both tables must remain closed, so the year has to be checked before either of the two is
      // filled.
      EXPECT_FALSE(verkopen.Active());
      EXPECT_FALSE(inkopen.Active());
      // The message number also has to have a text, or the user would be shown an empty message.
      EXPECT_FALSE(GeefBericht(QString::number(g.melding)).isEmpty());
      continue;
    }
    // Anything but "1" to "12" is January.
    EXPECT_EQ(verkopen.RecordCount(), 1);
    EXPECT_EQ(verkopen.FieldByName("Datum").AsDate(), QDate(2024, 1, 31));
  }
}

// --- till day reports --------------------------------------------------------------

class Dagverslagen : public OverzichtenVoorraad {
 protected:
  void SetUp() override {
    OverzichtenVoorraad::SetUp();
    if (HasFatalFailure())
      return;
    kassaA = Rij("INSERT INTO Kassas (Omschrijving) VALUES ('Kassa voor') RETURNING Nummer");
    kassaB = Rij("INSERT INTO Kassas (Omschrijving) VALUES ('Kassa achter') RETURNING Nummer");
    anna = Rij("INSERT INTO Werknemers (Naam, Inlognaam) VALUES ('Anna', 'anna') RETURNING Nummer");
    bert = Rij("INSERT INTO Werknemers (Naam, Inlognaam) VALUES ('Bert', 'bert') RETURNING Nummer");
    // One note and two coins. The flag is what the report's fourth group is formed on, and the
    // different values make the calculated amounts recognisable.
    twintig = Coupure(false, "20.00");
    euro = Coupure(true, "1.00");
    dubbeltje = Coupure(true, "0.10");
  }
  int Coupure(bool munt, const char* bedrag) {
    return Rij("INSERT INTO standaardcoupures (volgorde, munt, bedrag) VALUES (1, ?, ?) RETURNING nummer",
               {munt, B(bedrag)});
  }
  // Makes the head of a day report for a till, employee and date. The counted lines are added with
  // Telling under the number it returns.
  int Verslag(int kassa, int werknemer, const QDate& datum) {
    return Rij("INSERT INTO kassadagverslag (kassanummer, personeelnummer, datum, opmerkingen) VALUES (?, ?, ?, 'ok') "
               "RETURNING nummer",
               {kassa, werknemer, datum});
  }
  // Stores how many pieces were counted at the start and at the end of the day, not amounts. The
  // report multiplies them by the value of the denomination.
  void Telling(int verslag, int coupure, int begin, int eind) {
    Db().Execute("INSERT INTO kassadagverslagregels (dagverslagnummer, coupurenummer, aantalbegindag, aantaleinddag) "
                 "VALUES (?, ?, ?, ?)",
                 {verslag, coupure, begin, eind});
  }
  int kassaA = 0, kassaB = 0, anna = 0, bert = 0, twintig = 0, euro = 0, dubbeltje = 0;
};

TEST_P(Dagverslagen, TheConditionsUnderOneWhereClause) {
  const QDate d(2024, 4, 15);
  // Three lines for till A and Anna on the last day of the period that the cases below use.
  const int v1 = Verslag(kassaA, anna, d);
  Telling(v1, twintig, 4, 2);
  Telling(v1, euro, 0, 7);
  Telling(v1, dubbeltje, 15, 3);
  // Thirty days earlier and so outside the period. This line appears only in the cases that do not
  // tick it.
  const int v2 = Verslag(kassaA, bert, d.addDays(-30));
  Telling(v2, twintig, 1, 1);
  // The other till, one day earlier and within the period. With the removed denomination added
  // below, this report has two lines.
  const int v3 = Verslag(kassaB, anna, d.addDays(-1));
  Telling(v3, euro, 5, 5);
  // A denomination removed after the report was made keeps its line.
  const int weg = Coupure(false, "50.00");
  Telling(v3, weg, 1, 1);
  Db().Execute("DELETE FROM standaardcoupures WHERE nummer = ?", {weg});
  // So does the report of an employee who has left.
  Db().Execute("DELETE FROM Werknemers WHERE Nummer = ?", {bert});

  struct rGeval {
    const char* naam;
    rDagverslagenSelectie s;
    int rijen;
  };
  // The numbers are filled in even where their condition is off, so a build that looked at them
  // regardless would give a different count. The period runs from 8 to 15 April 2024, both days
  // included.
  const auto sel = [&](bool opW, int w, bool opK, int k, bool opP) {
    rDagverslagenSelectie s;
    s.opWerknemer = opW;
    s.werknemer = w;
    s.opKassa = opK;
    s.kassa = k;
    s.opPeriode = opP;
    s.van = d.addDays(-7);
    s.tm = d;
    return s;
  };
  // The reports have 3, 1 and 2 lines. The period alone takes the first and the third, 5 lines;
  // till A the first and the second, 4. Anna made the first and the third, so adding her to the
  // period changes nothing. With till B as well 2 lines remain, and without conditions all 6.
  for (const rGeval& g : {rGeval{"the period alone", sel(false, 0, false, 0, true), 5},
                          rGeval{"only the till: every line of that till, of all dates", sel(false, 0, true, kassaA, false), 4},
                          rGeval{"the employee and the period", sel(true, anna, false, 0, true), 5},
                          rGeval{"all three", sel(true, anna, true, kassaB, true), 2},
                          rGeval{"nothing ticked: every line", sel(false, 0, false, 0, false), 6}}) {
    SCOPED_TRACE(g.naam);
    TMemTable t;
    EXPECT_EQ(DagverslagenVerschil(Db(), g.s, t), "");
    EXPECT_EQ(t.RecordCount(), g.rijen);
  }
  // Four twenties at the start of the day are 80.00.
  TMemTable t;
  ASSERT_TRUE(DagverslagenBouwen(Db(), sel(true, anna, true, kassaA, true), t).Gebouwd());
  // Every amount is count times value: 15 x 0.10 = 1.50 at the start and 3 x 0.10 = 0.30 at the
  // end, and 4 x 20.00 = 80.00 against 2 x 20.00 = 40.00. A count of 0 gives 0.00 and keeps its
  // row. The last column is the coin flag, 1.00 for a coin.
  EXPECT_EQ(Rijen(t, {"bedrag", "aantalbegindag", "bedragbegindag", "aantaleinddag", "bedrageinddag", "munt"}),
            (QStringList{"0.10|15.00|1.50|3.00|0.30|1.00", "1.00|0.00|0.00|7.00|7.00|1.00",
                         "20.00|4.00|80.00|2.00|40.00|0.00"}));
  EXPECT_EQ(t.FieldByName("bedrag").DisplayLabel(), "Coupure");
  EXPECT_EQ(t.FieldByName("aantalbegindag").DisplayLabel(), "# coupures (begin van de dag)");
  EXPECT_EQ(t.FieldByName("bedrageinddag").DisplayLabel(), "Bedrag (einde van de dag)");
  EXPECT_EQ(t.FieldByName("Naam").DisplayLabel(), "Naam werknemer");
  EXPECT_EQ(t.FieldByName("Omschrijving").DisplayLabel(), "Omschrijving kassa");
  EXPECT_FALSE(t.FieldByName("Inlognaam").Visible());
  EXPECT_FALSE(t.FieldByName("vnummer").Visible());
  const rOverzichtWeergave w = DagverslagenWeergave();
  // Four levels, from the till down to the coin flag. DagverslagenVerschil compares its sums on
  // the same four fields, so a change of the groups belongs in both.
  ASSERT_EQ(w.groepen.size(), 4);
  EXPECT_EQ(w.groepen[0].veld, "Omschrijving");
  EXPECT_EQ(w.groepen[3].veld, "munt");
  EXPECT_EQ(w.voetSommen, (QStringList{"aantalbegindag", "bedragbegindag", "aantaleinddag", "bedrageinddag"}));
}

TEST_P(Dagverslagen, ATickedConditionWithoutItsRowStops) {
  // There is a report that could be listed, so an empty outcome below comes from the missing
  // number and not from a lack of data.
  Telling(Verslag(kassaA, anna, QDate(2024, 4, 15)), euro, 1, 1);
  for (bool werknemer : {true, false}) {
    SCOPED_TRACE(werknemer);
    rDagverslagenSelectie s;
    // The period is switched off so that the ticked employee or till is the only condition. Its
    // number is left unset, which is the situation being tested.
    s.opPeriode = false;
    (werknemer ? s.opWerknemer : s.opKassa) = true;
    TMemTable t;
    const rOverzichtUitkomst u = DagverslagenBouwen(Db(), s, t);
    // Each of the two conditions has a message of its own, so the user learns which choice is
    // missing.
    EXPECT_EQ(u.melding, werknemer ? kMeldingGeenWerknemerGekozen : kMeldingGeenKassaGekozen);
    EXPECT_FALSE(t.Active());
    EXPECT_FALSE(GeefBericht(QString::number(u.melding)).isEmpty());
  }
}

// The shared base OverzichtenVoorraad has no tests itself; the tests belong to the three derived
// fixtures, and each of those has to be instantiated to run.
INSTANTIATE_TEST_SUITE_P(Engines, Backorders, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, Intrastat, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, Dagverslagen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace

// --- on an administration of real size ------------------------------------------

namespace {

class OverzichtenVoorraadBench : public test::TFinancieelBenchTest {};

TEST_P(OverzichtenVoorraadBench, BackOrdersOfBothChoicesAndOneSupplier) {
  rBackorderSelectie s;
  // Unlike in the small fixtures, today is the real date here. The test's own statement gets the
  // same selection, so the comparison holds on any day.
  s.vandaag = QDate::currentDate();
  s.datumFormaat = DutchDateFormatSettings();
  // Written day-month-year, to be read with the Dutch date format set above. The range runs from
  // the year before the data's year to the year after it.
  s.datumVan = QStringLiteral("1-1-%1").arg(jaar - 1);
  s.datumTm = QStringLiteral("31-12-%1").arg(jaar + 1);
  for (tBackorderKeuze k : {bkLeverbaar, bkLeverdatum}) {
    SCOPED_TRACE(k);
    s.keuze = k;
    s.leverancier = -1;
    TMemTable t;
    ASSERT_TRUE(BackordersBouwen(Db(), s, t).Gebouwd());
    EXPECT_GT(t.RecordCount(), 0);
    EXPECT_EQ(test::RijenVerschil(Db(), t, BackorderVelden(), BackorderEigenStatement(s)), "");
    t.First();
    // Takes the supplier of the first listed line's article, so the second build is sure to have a
    // row to find. Without an article number it falls back to -1, all suppliers.
    s.leverancier = t.FieldByName("Artikelnummer").IsNull()
                        ? -1
                        : static_cast<int>(
                              Db().Execute("SELECT Leverancier FROM Artikels WHERE Nummer = ?",
                                           {t.FieldByName("Artikelnummer").AsLargeInt()})
                                  .Scalar()
                                  .ToInt64());
    TMemTable een;
    ASSERT_TRUE(BackordersBouwen(Db(), s, een).Gebouwd());
    EXPECT_GT(een.RecordCount(), 0);
    // The list of one supplier is part of the full list, so it can never be longer.
    EXPECT_LE(een.RecordCount(), t.RecordCount());
    EXPECT_EQ(test::RijenVerschil(Db(), een, BackorderVelden(), BackorderEigenStatement(s)), "");
  }
}

TEST_P(OverzichtenVoorraadBench, IntrastatOfEveryMonth) {
  // Counted over the whole year because a month without rows also matches the test's own
  // statement. The two checks after the loop make sure that the twelve comparisons were not all
  // made on empty tables.
  int verkopen = 0, inkopen = 0;
  for (int maand = 1; maand <= 12; ++maand) {
    SCOPED_TRACE(maand);
    // The last day follows from daysInMonth, so the test has the right month end in a leap year
    // too.
    const QDate van(jaar, maand, 1);
    TMemTable v, i;
    EXPECT_EQ(IntrastatVerschil(Db(), {QString::number(maand), QString::number(jaar)}, van,
                                QDate(jaar, maand, van.daysInMonth()), v, i),
              "");
    verkopen += static_cast<int>(v.RecordCount());
    inkopen += static_cast<int>(i.RecordCount());
  }
  EXPECT_GT(verkopen, 0);
  EXPECT_GT(inkopen, 0);
}

TEST_P(OverzichtenVoorraadBench, DayReportsUnderEachCondition) {
  // The numbers come from the day reports themselves and not from the tables of tills and
  // employees, so each chosen number occurs in at least one report.
  const QList<qint64> kassas = Nummers("SELECT kassanummer FROM kassadagverslag ORDER BY kassanummer");
  const QList<qint64> werknemers = Nummers("SELECT personeelnummer FROM kassadagverslag ORDER BY personeelnummer");
  ASSERT_FALSE(kassas.isEmpty());
  rDagverslagenSelectie s;
  s.van = QDate(jaar, 1, 1);
  s.tm = QDate(jaar, 12, 31);
  // The first till and the last employee need not have a report together. If they do not, the
  // comparison is made on an empty result, which has to match as well.
  s.kassa = kassas.first();
  s.werknemer = werknemers.last();
  // The three lowest bits stand for till, employee and period, which gives all eight combinations:
  // 5, for example, ticks the till and the period.
  for (int voorwaarden = 0; voorwaarden < 8; ++voorwaarden) {
    SCOPED_TRACE(voorwaarden);
    s.opKassa = voorwaarden & 1;
    s.opWerknemer = voorwaarden & 2;
    s.opPeriode = voorwaarden & 4;
    TMemTable t;
    EXPECT_EQ(DagverslagenVerschil(Db(), s, t), "");
    // Without conditions the table must have as many rows as there are counted lines. Fewer would
    // mean that a join dropped lines, more that one doubled them.
    if (voorwaarden == 0) {
      EXPECT_EQ(t.RecordCount(), Db().Execute("SELECT COUNT(*) FROM kassadagverslagregels").Scalar().ToInt64());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, OverzichtenVoorraadBench, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

}  // namespace
