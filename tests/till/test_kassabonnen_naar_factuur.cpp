// A customer's till receipts of last month turned into one invoice, on a
// generated administration with till receipts, on both engines: the invoice
// row, its lines merged on the compared fields and the same day, every
// receipt marked once, the number from the invoice sequence with the stored
// last number; a second run makes nothing; a failure at the last step and a
// receipt taken meanwhile leave no row and the counter as it was; two
// workstations at once give one invoice for one customer and distinct
// numbers for two; the window as a user meets it.
#include "data/administrations/U_WachtwoordCoderen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "relations/U_DataMod_Print.h"
#include "sales/U_Factureren.h"
#include "support/U_TestCups.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestToetsen.h"
#include "support/U_TestXServer.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerkplek.h"
#include "catalogue/U_Prijs.h"
#include "till/D_KassabonnenNaarFactuur.h"
#include "till/U_Hoofdcassiere.h"
#include "till/U_KassabonnenNaarFactuur.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace brevanto;

namespace {

// SUM over no rows gives NULL, which counts as zero here. The raw value is taken over as it is, so
// amounts are compared without a detour through floating point.
Currency Dec(const TDbValue& v) {
  return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
}
// Amounts are written as text because a literal such as 2.49 has no exact binary floating point
// value.
Currency C(const char* tekst) {
  return Currency::FromText(QString::fromLatin1(tekst));
}
// Number columns such as Factuurnummer are bound as decimals with four places in the raw value:
// 5001 becomes 50010000.
TDbValue Nr(qint64 n) {
  return TDbValue::Decimal(n * 10000);
}

// Needs no administration, since the function works on the given date alone and returns the period
// through its last two arguments, both days included. The long months matter because 31 March has
// no counterpart in February.
TEST(KassabonnenPeriode, TheWholePreviousCalendarMonth) {
  struct rGeval {
    QDate vandaag, van, tm;
  };
  const rGeval gevallen[] = {
      {{2027, 3, 31}, {2027, 2, 1}, {2027, 2, 28}},    // from the last day of a long month
      {{2028, 3, 31}, {2028, 2, 1}, {2028, 2, 29}},    // a leap year's February
      {{2027, 1, 1}, {2026, 12, 1}, {2026, 12, 31}},   // the first day of the year: last December
      {{2026, 12, 15}, {2026, 11, 1}, {2026, 11, 30}}, // any day in between
      {{2027, 5, 1}, {2027, 4, 1}, {2027, 4, 30}},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.vandaag.toString(Qt::ISODate).toStdString());
    QDate van, tm;
    VorigeKalendermaand(g.vandaag, van, tm);
    EXPECT_EQ(van, g.van);
    EXPECT_EQ(tm, g.tm);
  }
}

// Receipts over the first 20 of 40 customers; the others have none.
test::rBenchGrootte Kassabonnen() {
  // 2,000 receipts over 20 customers makes 100 for each of them, a count several tests assert.
  // Changing one of these figures means changing those expectations too.
  test::rBenchGrootte g;
  g.articles = 1000;
  g.customers = 40;
  g.till = true;
  g.tillReceipts = 2000;
  g.tillReceiptCustomers = 20;
  return g;
}

// The tests share one pattern: read what the customer's open receipts hold with Open(), or count
// the tables with Stand(), run KassabonnenNaarFactuurOmzetten, and compare. The expected values
// come from SQL of the fixture's own, so a mistake in the conversion is not repeated in what it is
// checked against.
class KassabonnenNaarFactuur : public test::TBenchAdministratieTest {
 protected:
  KassabonnenNaarFactuur() : test::TBenchAdministratieTest(Kassabonnen()) {}
  // For derived fixtures that need an administration of another size.
  explicit KassabonnenNaarFactuur(const test::rBenchGrootte& g) : test::TBenchAdministratieTest(g) {}
  void SetUp() override {
    test::TBenchAdministratieTest::SetUp();
    if (HasFatalFailure())
      return;
    FormRunnerWaits() = {1, 1};
    // The period comes from the current date, and the generator dates its receipts in last month
    // too, so the tests do not age.
    VorigeKalendermaand(QDate::currentDate(), van, tm);
    // With 5000 stored, the first invoice made must be 5001; the tests count on that number.
    ASSERT_TRUE(LaatsteFactuurnummerZetten(Db(), 5000));
  }
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  // Gives the first column of the first row, so the query should yield a single value; Aantal()
  // reads the same value as a whole number.
  TDbValue Waarde(const QString& sql, const QList<TDbValue>& p = {}) { return Db().Execute(sql, p).Scalar(); }
  qint64 Aantal(const QString& sql, const QList<TDbValue>& p = {}) { return Waarde(sql, p).ToInt64(); }
  // The customers with receipts, by number.
  QList<int> KlantenMetBonnen() {
    // Sorted by number, so an index such as klanten[3] names the same customer on both engines.
    // Klantnr is read as a decimal and rounded to a whole number.
    QList<int> uit;
    for (const TDbRow& r : Db().Execute("SELECT DISTINCT vh.Klantnr FROM Factuur f JOIN Verkoophandelingen vh ON "
                                        "vh.Nummer = f.Verkoophandelingnr WHERE f.Kassanummer IS NOT NULL ORDER BY "
                                        "vh.Klantnr")
                               .rows)
      uit << static_cast<int>(Dec(r[0]).RoundedToInteger());
    return uit;
  }
  int KlantZonderBonnen() {
    // The generator gives receipts to the first customers only, so the highest number has none.
    // The general till customer is left out by its name. The merge test also uses the number just
    // below this one.
    return static_cast<int>(Aantal("SELECT MAX(Nummer) FROM Klanten WHERE COALESCE(Bedrijfsnaam, '') <> 'Kassaklant'"));
  }
  // What the customer's open receipts of the period hold, read apart from
  // the conversion: receipts, lines, their quantities and amounts, and the
  // number of distinct lines by the compared fields.
  struct rInhoud {
    // The field soorten is the number of lines the invoice should get, as lines alike on the
    // compared fields and the day become one.
    qint64 bonnen = 0, regels = 0, soorten = 0;
    Currency aantal, bedrag;
  };
  // Both ends of the period count. Kassanummer > 0 leaves out till invoices, which carry their
  // till's number negated, and NaarFactuur IS NULL leaves out receipts already invoiced.
  rInhoud Open(int klant) {
    const QString waar = QStringLiteral(
        "FROM Factuurartikel fa JOIN Factuur f ON f.Nummer = fa.FactuurReferentieNummer JOIN Verkoophandelingen vh ON "
        "vh.Nummer = f.Verkoophandelingnr WHERE f.Datum >= ? AND f.Datum <= ? AND f.Kassanummer > 0 AND "
        "f.NaarFactuur IS NULL AND vh.Klantnr = ?");
    const QList<TDbValue> p{van, tm, klant};
    rInhoud i;
    // Counted without the lines, because in the join with Factuurartikel a receipt of three lines
    // would count three times.
    i.bonnen = Aantal("SELECT COUNT(*) FROM Factuur f JOIN Verkoophandelingen vh ON vh.Nummer = f.Verkoophandelingnr "
                      "WHERE f.Datum >= ? AND f.Datum <= ? AND f.Kassanummer > 0 AND f.NaarFactuur IS NULL "
                      "AND vh.Klantnr = ?",
                      p);
    const TDbRow som = Db().Execute("SELECT COUNT(*), SUM(fa.Aantal), SUM(fa.Bedrag) " + waar, p).rows.at(0);
    i.regels = som[0].ToInt64();
    i.aantal = Dec(som[1]);
    i.bedrag = Dec(som[2]);
    // COALESCE makes an empty text and NULL the same value, so they do not count as two kinds.
    // Extrainfo is not in this list although the merge tells remarks apart, so the count fits
    // receipts whose otherwise equal lines of a day have the same remark.
    i.soorten = Aantal("SELECT COUNT(*) FROM (SELECT DISTINCT fa.VerleendeKorting, fa.Prijs, fa.BTWHoogte, "
                       "COALESCE(fa.Omschrijving, ''), COALESCE(fa.Maat, ''), COALESCE(fa.Artikelcode, ''), "
                       "COALESCE(fa.Grootboeknummer, ''), fa.Datum " +
                           waar + ") d",
                       p);
    return i;
  }
  // Everything the conversion writes, counted.
  QList<qint64> Stand() {
    // The order matters to the callers: index 0, the rows in Factuur, and index 3, the rows with
    // NaarFactuur filled, are used by position. Index 3 also counts a converted invoice itself,
    // since that holds -1. The last value is the stored invoice number, so comparing two lists
    // checks the counter as well.
    return {Aantal("SELECT COUNT(*) FROM Factuur"), Aantal("SELECT COUNT(*) FROM Factuurartikel"),
            Aantal("SELECT COUNT(*) FROM Verkoophandelingen"),
            Aantal("SELECT COUNT(*) FROM Factuur WHERE NaarFactuur IS NOT NULL"), LaatsteFactuurnummer(Db())};
  }
  // A receipt of the customer on that day, with lines of (article, quantity,
  // price, remark).
  struct rBonRegel {
    // Quantity and price are texts for C(), and a null extra is stored as NULL, not as an empty
    // remark.
    int artikel;
    const char* aantal;
    const char* prijs;
    const char* extra;
  };
  int Bon(int klant, const QDate& dag, std::initializer_list<rBonRegel> regels, int kassa = 1) {
    // The sale comes first because the receipt refers to its number, and the lines in turn refer
    // to the receipt. RETURNING gives the key the database assigned.
    const qint64 verkoop =
        Db().Execute("INSERT INTO Verkoophandelingen (Klantnr, Datum, Type, Kassanummer, Betaald) VALUES (?, ?, "
                     "'Bestelling', 1, TRUE) RETURNING Nummer",
                     {klant, dag})
            .Scalar()
            .ToInt64();
    // One above the highest number in use; after the generated receipts, which end at 1,001,999,
    // this gives 1,002,000.
    const qint64 nummer = Aantal("SELECT MAX(Factuurnummer) FROM Factuur") + 1;
    const qint64 bon = Db().Execute("INSERT INTO Factuur (Verkoophandelingnr, Factuurnummer, Datum, Kassanummer, "
                                    "Betaald, Levering) VALUES (?, ?, ?, ?, TRUE, 0) RETURNING Nummer",
                                    {Nr(verkoop), Nr(nummer), dag, kassa})
                           .Scalar()
                           .ToInt64();
    for (const rBonRegel& r : regels) {
      const Currency aantal = C(r.aantal), prijs = C(r.prijs);
      Db().Execute("INSERT INTO Factuurartikel (FactuurReferentieNummer, Artikelnr, Aantal, VerleendeKorting, Bedrag, "
                   "Prijs, BTWNaam, BTWHoogte, Omschrijving, Artikelcode, Extrainfo, PartijCode, VerkoopRegelNr, Datum) "
                   "SELECT ?, Nummer, ?, 0, ?, ?, 'Hoog', 21, Omschrijving, Artikelcode, ?, 'P1', 77, ? FROM Artikels "
                   "WHERE Nummer = ?",
                   {Nr(bon), TDbValue::Decimal(aantal.Raw()), TDbValue::Decimal((aantal * prijs).Raw()),
                    TDbValue::Decimal(prijs.Raw()), r.extra ? TDbValue(QString::fromLatin1(r.extra)) : TDbValue(), dag,
                    r.artikel});
    }
    return static_cast<int>(bon);
  }
  QList<int> Artikelen(int n) {
    QList<int> uit;
    // Groups above zero are the ordinary ones; quick-till articles (-5) and archived ones (-2) are
    // skipped. A small catalogue may give fewer than n, and the caller indexes the list without
    // checking.
    for (const TDbRow& r :
         Db().Execute("SELECT Nummer FROM Artikels WHERE Artikelgroep > 0 ORDER BY Nummer LIMIT ?", {n}).rows)
      uit << static_cast<int>(r[0].ToInt64());
    return uit;
  }

  // First and last day of the previous calendar month, set in SetUp.
  QDate van, tm;
};

TEST_P(KassabonnenNaarFactuur, OneCustomersReceiptsBecomeOneInvoiceOnce) {
  const QList<int> klanten = KlantenMetBonnen();
  ASSERT_EQ(klanten.size(), 20);
  const int klant = klanten[3];
  const rInhoud voor = Open(klant);
  ASSERT_EQ(voor.bonnen, 100) << "2,000 receipts over 20 customers";
  // Without some equal lines the merge would have nothing to do and the line counts below would
  // prove little.
  ASSERT_LT(voor.soorten, voor.regels) << "the generator makes some lines of one day alike";
  // All receipts not yet invoiced, of this customer and the others; afterwards exactly 100 fewer
  // may be open, which shows that no other customer's receipt was taken.
  const qint64 andereVoor = Aantal("SELECT COUNT(*) FROM Factuur WHERE NaarFactuur IS NULL AND Kassanummer IS NOT NULL");

  const rKassabonnenNaarFactuur uit = KassabonnenNaarFactuurOmzetten(klant, van, tm);
  ASSERT_TRUE(uit.Gemaakt) << uit.Fout.toStdString();
  EXPECT_EQ(uit.Factuurnummer, 5001) << "the stored last number + 1";
  EXPECT_EQ(LaatsteFactuurnummer(Db()), 5001) << "and stored";
  EXPECT_EQ(uit.Kassabonnen, 100);
  // One invoice line for each distinct kind of line, not one for each receipt line.
  EXPECT_EQ(uit.Factuurregels, voor.soorten);

  // The invoice row and its sale.
  const TDbRow f = Db().Execute("SELECT Verkoophandelingnr, Factuurnummer, Datum, Betaald, Levering, Processing, "
                                "NaarFactuur, Kassanummer FROM Factuur WHERE Nummer = ?",
                                {uit.Factuurnr})
                       .rows.at(0);
  EXPECT_EQ(Dec(f[0]).RoundedToInteger(), uit.Verkoophandelingnr);
  EXPECT_EQ(Dec(f[1]).RoundedToInteger(), 5001);
  EXPECT_EQ(f[2].ToDate(), QDate::currentDate());
  EXPECT_TRUE(f[3].ToBool());
  EXPECT_EQ(f[4].ToInt64(), 0);
  EXPECT_FALSE(f[5].ToBool()) << "Processing is false once committed";
  // A receipt holds the number of its invoice here, while the invoice made from receipts holds -1.
  // Other tests count such invoices by that value.
  EXPECT_EQ(f[6].ToInt64(), -1);
  EXPECT_TRUE(f[7].IsNull()) << "an invoice, not a receipt";
  const TDbRow v = Db().Execute("SELECT Klantnr, Type, saleschannel FROM Verkoophandelingen WHERE Nummer = ?",
                                {uit.Verkoophandelingnr})
                       .rows.at(0);
  EXPECT_EQ(Dec(v[0]).RoundedToInteger(), klant);
  EXPECT_EQ(v[1].ToText().toUpper(), "BESTELLING");
  EXPECT_EQ(v[2].ToInt64(), static_cast<int>(sctManual));

  // The lines add up to the receipts' exactly; nothing of a receipt's
  // batch or sale line comes along.
  const TDbRow som = Db().Execute("SELECT COUNT(*), SUM(Aantal), SUM(Bedrag), COUNT(PartijCode), COUNT(VerkoopRegelNr) "
                                  "FROM Factuurartikel WHERE FactuurReferentieNummer = ?",
                                  {Nr(uit.Factuurnr)})
                         .rows.at(0);
  EXPECT_EQ(som[0].ToInt64(), voor.soorten);
  // Merging adds up quantities and amounts, so both totals must equal the receipts' without any
  // rounding difference.
  EXPECT_EQ(Dec(som[1]), voor.aantal);
  EXPECT_EQ(Dec(som[2]), voor.bedrag);
  EXPECT_EQ(som[4].ToInt64(), 0);

  // Every receipt of the customer points at the invoice, no other one.
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur WHERE NaarFactuur = ?", {uit.Factuurnr}), 100);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur WHERE NaarFactuur IS NULL AND Kassanummer IS NOT NULL"),
            andereVoor - 100);
  EXPECT_EQ(Open(klant).bonnen, 0);
  // The data module stands on the new sale.
  EXPECT_EQ(Dm().Verkoophandelingen_Table->FieldByName("Nummer").AsInteger(), uit.Verkoophandelingnr);

  // A second run finds nothing and makes nothing.
  const QList<qint64> stand = Stand();
  const rKassabonnenNaarFactuur nogmaals = KassabonnenNaarFactuurOmzetten(klant, van, tm);
  EXPECT_FALSE(nogmaals.Gemaakt);
  // An empty Fout with Gemaakt false means there was nothing to convert, which is not an error.
  EXPECT_TRUE(nogmaals.Fout.isEmpty()) << nogmaals.Fout.toStdString();
  EXPECT_EQ(Stand(), stand);
}

TEST_P(KassabonnenNaarFactuur, LinesMergeOnlyWhenAlikeOnTheSameDay) {
  const int klant = KlantZonderBonnen();
  const QList<int> art = Artikelen(2);
  const QDate dag = van.addDays(3), volgende = van.addDays(4);
  // Nothing yet: no receipts, and a period whose "t/m" lies before "van".
  const QList<qint64> leeg = Stand();
  // The second pair swaps the two dates, so no day can lie in the period. Both cases must end
  // quietly, without an error text or a change in the tables.
  for (const auto& [a, b] : {std::pair{van, tm}, std::pair{tm, van}}) {
    const rKassabonnenNaarFactuur uit = KassabonnenNaarFactuurOmzetten(klant, a, b);
    EXPECT_FALSE(uit.Gemaakt);
    EXPECT_TRUE(uit.Fout.isEmpty()) << uit.Fout.toStdString();
  }
  EXPECT_EQ(Stand(), leeg);

  // On this day the first article comes to 1 + 2 = 3 pieces at 2.50, so 7.50, and the second with
  // "kado" to 1 + 3 = 4 at 4.00, so 16.00. The differing price, remark and day each give a line
  // apart.
  Bon(klant, dag, {{art[0], "1", "2.50", nullptr}, {art[1], "1", "4.00", "kado"}});
  Bon(klant, dag, {{art[0], "2", "2.50", nullptr}, {art[0], "1", "2.49", nullptr}, {art[1], "1", "4.00", "Kado"}});
  Bon(klant, volgende, {{art[0], "1", "2.50", nullptr}});
  Bon(klant, dag, {{art[1], "3", "4.00", "kado"}});
  // Outside the period: not taken.
  const int buiten = Bon(klant, van.addDays(-1), {{art[0], "1", "2.50", nullptr}});
  // A till invoice of that day (its till's number negated) is an invoice
  // already: not taken.
  const int kassafactuur = Bon(klant, dag, {{art[0], "1", "2.50", nullptr}}, -1);
  // The same receipt forms for another customer: not taken either.
  Bon(KlantZonderBonnen() - 1, dag, {{art[0], "1", "2.50", nullptr}});

  // The period "t/m" before "van" still finds nothing.
  EXPECT_FALSE(KassabonnenNaarFactuurOmzetten(klant, tm, van).Gemaakt);
  const rKassabonnenNaarFactuur uit = KassabonnenNaarFactuurOmzetten(klant, van, tm);
  ASSERT_TRUE(uit.Gemaakt) << uit.Fout.toStdString();
  // Three receipts of the first day and one of the next; the earlier one, the till invoice and the
  // other customer's receipt do not count.
  EXPECT_EQ(uit.Kassabonnen, 4);
  struct rVerwacht {
    int artikel;
    const char* aantal;
    const char* bedrag;
    const char* prijs;
    QDate datum;
    QString extra;
  };
  // The lines stand in the order in which their kind first occurs in the receipts. The last
  // receipt adds to the second line and does not make a new one.
  const rVerwacht verwacht[] = {
      {art[0], "3", "7.50", "2.50", dag, {}},         // two receipts of one day, alike
      {art[1], "4", "16.00", "4.00", dag, "kado"},     // the remark exactly: "kado" twice
      {art[0], "1", "2.49", "2.49", dag, {}},          // another price
      {art[1], "1", "4.00", "4.00", dag, "Kado"},      // another remark (case counts)
      {art[0], "1", "2.50", "2.50", volgende, {}},     // another day
  };
  const TDbResult regels = Db().Execute("SELECT Artikelnr, Aantal, Bedrag, Prijs, Datum, Extrainfo, PartijCode, "
                                        "VerkoopRegelNr FROM Factuurartikel WHERE FactuurReferentieNummer = ? ORDER BY "
                                        "Nummer",
                                        {Nr(uit.Factuurnr)});
  // Stops here when the count differs, since the loop below indexes both lists by the same
  // position.
  ASSERT_EQ(regels.rows.size(), std::size(verwacht));
  for (size_t i = 0; i < std::size(verwacht); ++i) {
    SCOPED_TRACE(i);
    const TDbRow& r = regels.rows[i];
    EXPECT_EQ(r[0].ToInt64(), verwacht[i].artikel);
    EXPECT_EQ(Dec(r[1]), C(verwacht[i].aantal));
    EXPECT_EQ(Dec(r[2]), C(verwacht[i].bedrag));
    EXPECT_EQ(Dec(r[3]), C(verwacht[i].prijs));
    EXPECT_EQ(r[4].ToDate(), verwacht[i].datum);
    EXPECT_EQ(r[5].ToText(), verwacht[i].extra);
    EXPECT_TRUE(r[6].IsNull()) << "the batch is emptied";
    EXPECT_TRUE(r[7].IsNull()) << "no sale line";
  }
  // What was left out must also stay unmarked, or a later run would pass over it.
  EXPECT_TRUE(Waarde("SELECT NaarFactuur FROM Factuur WHERE Nummer = ?", {buiten}).IsNull());
  EXPECT_TRUE(Waarde("SELECT NaarFactuur FROM Factuur WHERE Nummer = ?", {kassafactuur}).IsNull());
}

TEST_P(KassabonnenNaarFactuur, AFailureAtTheLastStepLeavesNoRowAndTheCounterUnchanged) {
  const int klant = KlantenMetBonnen().first();
  const QList<qint64> stand = Stand();
  // The stored last number refuses to change: the very last write fails.
  const QString tabel = Db().QuotedTable(QStringLiteral("Factuurnummer"));
  // SQLite can raise the error inside the trigger itself, while PostgreSQL needs a separate
  // trigger function. Both break off the update of the counter table, after the invoice, its lines
  // and the marks have been written.
  if (GetParam() == dePostgreSQL) {
    Db().Execute("CREATE FUNCTION brv_test_weiger() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused by the test'; "
                 "END $$ LANGUAGE plpgsql");
    Db().Execute(QStringLiteral("CREATE TRIGGER brv_test_weiger BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION "
                                "brv_test_weiger()")
                     .arg(tabel));
  } else {
    Db().Execute(QStringLiteral("CREATE TRIGGER brv_test_weiger BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, "
                                "'refused by the test'); END")
                     .arg(tabel));
  }
  const rKassabonnenNaarFactuur uit = KassabonnenNaarFactuurOmzetten(klant, van, tm);
  EXPECT_FALSE(uit.Gemaakt);
  EXPECT_FALSE(uit.Fout.isEmpty());
  // The earlier writes can only be gone if they share one transaction with the counter, so this
  // equality is what proves the rollback.
  EXPECT_EQ(Stand(), stand) << "no invoice, line, sale or mark, and the counter as it was";
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur WHERE Processing = TRUE"), 0);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur WHERE Factuurnummer = ?", {Nr(5001)}), 0);

  // PostgreSQL wants the table named when a trigger is dropped, SQLite does not accept that. With
  // the trigger gone, the same run must succeed.
  Db().Execute("DROP TRIGGER brv_test_weiger" + QString(GetParam() == dePostgreSQL ? " ON " + tabel : ""));
  const rKassabonnenNaarFactuur weer = KassabonnenNaarFactuurOmzetten(klant, van, tm);
  ASSERT_TRUE(weer.Gemaakt) << weer.Fout.toStdString();
  EXPECT_EQ(weer.Factuurnummer, 5001) << "the failed run spent no number";
}

TEST_P(KassabonnenNaarFactuur, AReceiptTakenMeanwhileUndoesTheWholeRun) {
  const int klant = KlantenMetBonnen()[1];
  // The receipt with the highest key is used; its Factuurnummer is kept because the conversion has
  // to report that number in GenomenKassabon.
  const TDbRow bon = Db().Execute("SELECT f.Nummer, f.Factuurnummer FROM Factuur f JOIN Verkoophandelingen vh ON "
                                  "vh.Nummer = f.Verkoophandelingnr WHERE vh.Klantnr = ? AND f.Kassanummer IS NOT "
                                  "NULL ORDER BY f.Nummer DESC LIMIT 1",
                                  {klant})
                         .rows.at(0);
  const QList<qint64> stand = Stand();
  // Another workstation invoices the customer's last receipt after the
  // receipts were read, before this run writes.
  std::unique_ptr<TDbConnection> ander = Db().Clone();
  // The hook is called with the name of the point reached; "gelezen" lies between reading the
  // receipts and writing the invoice. It refers to local variables of this test, so it has to be
  // cleared before the test ends.
  KassabonnenNaarFactuur_SetTestHook([&](const char* punt) {
    if (QByteArray(punt) == "gelezen")
      ander->Execute("UPDATE Factuur SET NaarFactuur = 999999 WHERE Nummer = ?", {bon[0]});
  });
  const rKassabonnenNaarFactuur uit = KassabonnenNaarFactuurOmzetten(klant, van, tm);
  KassabonnenNaarFactuur_SetTestHook({});
  EXPECT_FALSE(uit.Gemaakt);
  // The result names the receipt that was taken, and the message shown to the user is built from
  // that same number.
  EXPECT_EQ(uit.GenomenKassabon, Dec(bon[1]).RoundedToInteger());
  EXPECT_EQ(uit.Fout, GeefBericht(QStringLiteral("32710"), QString::number(uit.GenomenKassabon)));
  QList<qint64> na = stand;
  // Index 3 is the count of filled NaarFactuur fields; all other counts, and the stored invoice
  // number, must be as before.
  na[3] += 1;  // the other workstation's mark
  EXPECT_EQ(Stand(), na) << "nothing of the run stays";
}

TEST_P(KassabonnenNaarFactuur, TwoWorkstationsOnOneCustomerMakeOneInvoice) {
  // Each fixture customer with receipts has 100 of them, which is the last number in the expected
  // answer.
  const int klant = KlantenMetBonnen()[5];
  const QList<qint64> stand = Stand();
  std::unique_ptr<test::TTestWerkplek> a =
      test::WerkplekMetTabellen(admin->DataMod().EDBDatabase.Params(), admin->Folder());
  std::unique_ptr<test::TTestWerkplek> b =
      test::WerkplekMetTabellen(admin->DataMod().EDBDatabase.Params(), admin->Folder());
  const QString opdracht = QStringLiteral("receiptsinvoice %1 %2 %3 300")
                               .arg(klant)
                               .arg(van.toString(Qt::ISODate), tm.toString(Qt::ISODate));
  // Both commands go out before either answer is read, so the two runs can overlap. Waiting for
  // the first answer here would turn this into a test of two runs in succession.
  a->Zenden(opdracht);
  b->Zenden(opdracht);
  const QStringList antwoorden{a->Antwoord(), b->Antwoord()};
  EXPECT_EQ(antwoorden.filter(QRegularExpression("^invoiced 5001 100$")).size(), 1) << antwoorden.join(" | ").toStdString();
  // How the other workstation ends depends on timing: it meets a receipt already taken, finds
  // nothing left, or gets an error from the database. Each of these will do, as long as it makes
  // no invoice.
  EXPECT_EQ(antwoorden.filter(QRegularExpression("^(taken \\d+|nothing|error .*)$")).size(), 1)
      << antwoorden.join(" | ").toStdString();
  // The value -1 marks the invoices made from receipts, so this counts invoices and the next query
  // counts the receipts that point at one.
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur WHERE NaarFactuur = -1"), 1) << "one invoice";
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur WHERE Factuur.Nummer > 0 AND NaarFactuur > 0"), 100);
  // All hundred marks must name the same invoice; two values would mean the receipts were shared
  // out between the workstations.
  EXPECT_EQ(Aantal("SELECT COUNT(DISTINCT NaarFactuur) FROM Factuur WHERE NaarFactuur > 0"), 1);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur"), stand[0] + 1);
  // The run that lost must not have used a number either, or the invoice sequence would have a
  // gap.
  EXPECT_EQ(LaatsteFactuurnummer(Db()), 5001);
}

TEST_P(KassabonnenNaarFactuur, TwoWorkstationsOnTwoCustomersTakeDistinctNumbers) {
  const QList<int> klanten = KlantenMetBonnen();
  std::unique_ptr<test::TTestWerkplek> a =
      test::WerkplekMetTabellen(admin->DataMod().EDBDatabase.Params(), admin->Folder());
  std::unique_ptr<test::TTestWerkplek> b =
      test::WerkplekMetTabellen(admin->DataMod().EDBDatabase.Params(), admin->Folder());
  // The same command as in the test above, now with a customer for each workstation, so the runs
  // compete for the invoice number only.
  const auto opdracht = [&](int klant) {
    return QStringLiteral("receiptsinvoice %1 %2 %3 300")
        .arg(klant)
        .arg(van.toString(Qt::ISODate), tm.toString(Qt::ISODate));
  };
  a->Zenden(opdracht(klanten[7]));
  b->Zenden(opdracht(klanten[8]));
  const QStringList antwoorden{a->Antwoord(), b->Antwoord()};
  QList<qint64> nummers;
  for (const QString& antwoord : antwoorden) {
    // An answer reads "invoiced 5001 100": the word, the invoice number and the number of
    // receipts, so sections 1 and 2 are the figures. On any other answer the test stops here,
    // because the numbers would be meaningless.
    ASSERT_TRUE(antwoord.startsWith("invoiced ")) << antwoorden.join(" | ").toStdString();
    EXPECT_EQ(antwoord.section(' ', 2, 2), "100");
    nummers << antwoord.section(' ', 1, 1).toLongLong();
  }
  // Either workstation can be the first to take a number, so only the set of the two is fixed.
  std::sort(nummers.begin(), nummers.end());
  EXPECT_EQ(nummers, (QList<qint64>{5001, 5002})) << "distinct, on from the stored last number";
  EXPECT_EQ(LaatsteFactuurnummer(Db()), 5002);
  for (qint64 n : nummers)
    EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur WHERE Factuurnummer = ?", {Nr(n)}), 1);
  // 100 receipts for each of the two customers.
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur WHERE NaarFactuur > 0"), 200);
}

// Other tests lean on the generator's output, so its promises are checked here on their own: when
// this test fails, look at the generator before the conversion.
TEST_P(KassabonnenNaarFactuur, TheGeneratorWritesWhatTheTillMeets) {
  // Every article of the catalogue has a VAT rate (the program's own order
  // surcharge, made at the opening, has no code), both rates occur.
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Artikels WHERE Artikelcode IS NOT NULL AND COALESCE(BTWTarief, '') = ''"), 0)
      << Waarde("SELECT Omschrijving FROM Artikels WHERE Artikelcode IS NOT NULL AND COALESCE(BTWTarief, '') = ''")
             .ToText()
             .toStdString();
  EXPECT_EQ(Aantal("SELECT COUNT(DISTINCT BTWTarief) FROM Artikels WHERE Artikelgroep > 0"), 2);
  // Quick-till articles at home: group -5 without category or subcategory.
  const qint64 snel = Aantal("SELECT COUNT(*) FROM Artikels WHERE Artikelgroep = -5");
  EXPECT_GE(snel, 10);
  EXPECT_LE(snel, 300);
  // Counts the exceptions, so zero means that all quick-till articles lack a category and have a
  // barcode and a price.
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Artikels WHERE Artikelgroep = -5 AND (Categorie IS NOT NULL OR Subcategorie "
                   "IS NOT NULL OR Barcode IS NULL OR Prijs IS NULL)"),
            0);
  // Pictures for one article in a hundred, their files there.
  const TDbResult fotos = Db().Execute("SELECT Nummer, FotoKlein FROM Artikels WHERE FotoKlein IS NOT NULL");
  const qint64 gewoon = Aantal("SELECT COUNT(*) FROM Artikels WHERE Artikelgroep > 0");
  // One in a hundred with one to spare on either side: 1,000 ordinary articles may have 9 to 11
  // pictures.
  EXPECT_GE(static_cast<qint64>(fotos.rows.size()), gewoon / 100 - 1);
  EXPECT_LE(static_cast<qint64>(fotos.rows.size()), gewoon / 100 + 1);
  // FotoKlein holds a file name that is the same in all four size folders, so each picture must
  // exist four times under the administration's folder.
  for (const TDbRow& r : fotos.rows)
    for (const char* soort : {"mini", "small", "big", "zoom"})
      EXPECT_TRUE(QFile::exists(
          QStringLiteral("%1/pictures/articles/%2/%3").arg(admin->Folder(), QLatin1String(soort), r[1].ToText())))
          << r[1].ToText().toStdString() << " " << soort;

  // The walk's rows.
  struct rWalk {
    const char* naam;
    const char* barcode;
    const char* prijsIncBtw;
  };
  // These two articles are looked up by their fixed descriptions. A null barcode means that it is
  // not checked.
  for (const rWalk& w : {rWalk{"Walk A", "8712345000011", "3.59"}, rWalk{"Walk C", nullptr, "3.01"}}) {
    SCOPED_TRACE(w.naam);
    const TDbResult r = Db().Execute("SELECT a.Nummer, a.Barcode, a.Prijs, g.Omschrijving, a.Categorie, a.FotoKlein, "
                                     "a.IsSnelkoppeling FROM Artikels a JOIN Artikelgroepen g ON g.Artikelgroepnr = "
                                     "a.Artikelgroep WHERE a.Omschrijving = ?",
                                     {QString::fromLatin1(w.naam)});
    ASSERT_EQ(r.rows.size(), 1u);
    const TDbRow& a = r.rows[0];
    if (w.barcode)
      EXPECT_EQ(a[1].ToText(), w.barcode);
    // The expected price includes VAT, so the stored price first goes through the program's own
    // calculation.
    EXPECT_EQ(PrijsIncBTWVanArtikel(static_cast<int>(a[0].ToInt64()), Dec(a[2])), C(w.prijsIncBtw));
    EXPECT_EQ(a[3].ToText(), "Walk");
    EXPECT_TRUE(a[4].IsNull());
    EXPECT_TRUE(a[5].IsNull()) << "no pictures";
    EXPECT_FALSE(a[6].ToBool());
  }
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Artikels WHERE LOWER(Omschrijving) LIKE 'walk c%'"), 1);
  // The stored code is not plain text. It is made from the code and the administration's folder,
  // so the expected value has to be built with the folder of this administration.
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM kassahoofdcassieres WHERE omschrijving = 'Walk' AND verwijderd = FALSE AND "
                   "code = ?",
                   {BeschermdeHoofdcassiereCode(admin->Folder(), QStringLiteral("1234"))}),
            1);
  EXPECT_EQ(Waarde("SELECT Omschrijving FROM kassabetalingen ORDER BY Volgorde LIMIT 1").ToText(), "Contant");
  EXPECT_EQ(InstellingNrOphalenInt(tInstellingNr::POS_RoundingTotal, QString(), 0), 1);
  EXPECT_EQ(InstellingNrOphalenInt(tInstellingNr::POS_Interface, QString(), 1), 0);
  EXPECT_TRUE(GetSales_POS_Customerdisplay_On());
  EXPECT_EQ(GetSales_POS_Customerdisplay_Text(), "Welkom");
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Werknemers WHERE Inlognaam = 'kassa'"), 1);

  // The receipts: of last month, on no invoice, numbered on from 1,000,000
  // without a gap, one to five lines each, paid to the cent.
  const TDbRow bonnen = Db().Execute("SELECT COUNT(*), COUNT(DISTINCT Factuurnummer), MIN(Factuurnummer), "
                                     "MAX(Factuurnummer), MIN(Datum), MAX(Datum), COUNT(NaarFactuur) FROM Factuur "
                                     "WHERE Kassanummer IS NOT NULL")
                             .rows.at(0);
  EXPECT_EQ(bonnen[0].ToInt64(), 2000);
  // As many distinct numbers as receipts, together with the lowest and highest below, rules out
  // gaps: 1,001,999 - 1,000,000 + 1 = 2,000.
  EXPECT_EQ(bonnen[1].ToInt64(), 2000);
  EXPECT_EQ(Dec(bonnen[2]).RoundedToInteger(), 1000000);
  EXPECT_EQ(Dec(bonnen[3]).RoundedToInteger(), 1001999);
  EXPECT_GE(bonnen[4].ToDate(), van);
  EXPECT_LE(bonnen[5].ToDate(), tm);
  EXPECT_EQ(bonnen[6].ToInt64(), 0);
  // The inner query gives the number of lines per receipt. Both ends of the range have to occur,
  // not just stay within it.
  const TDbRow regels = Db().Execute("SELECT MIN(n), MAX(n) FROM (SELECT COUNT(*) AS n FROM Factuurartikel fa JOIN "
                                     "Factuur f ON f.Nummer = fa.FactuurReferentieNummer WHERE f.Kassanummer IS NOT "
                                     "NULL GROUP BY f.Nummer) t")
                             .rows.at(0);
  EXPECT_EQ(regels[0].ToInt64(), 1);
  EXPECT_EQ(regels[1].ToInt64(), 5);
  // Payments refer to the receipt's Factuurnummer, lines to its key Nummer, so the two sums are
  // joined differently. A receipt without payments counts as 0, and the tolerance lies below the
  // smallest step of four decimals, 0.0001.
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur f WHERE f.Kassanummer IS NOT NULL AND ABS((SELECT SUM(Bedrag) FROM "
                   "Factuurartikel WHERE FactuurReferentieNummer = f.Nummer) - COALESCE((SELECT SUM(Bedrag) FROM "
                   "Verkoopbetalingen WHERE Factuurnr = f.Factuurnummer), 0)) > 0.00005"),
            0)
      << "the payments of each receipt add up to its lines";
  // Change is a payment with a negative amount, so it lowers the sum and lets the total match the
  // lines when the customer paid too much.
  EXPECT_GT(Aantal("SELECT COUNT(*) FROM Verkoopbetalingen WHERE Kassabetalingnr = -1 AND Bedrag < 0"), 0)
      << "change given on some cash receipts";
}

INSTANTIATE_TEST_SUITE_P(Engines, KassabonnenNaarFactuur, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

// One customer with 10,000 receipts of last month.
class KassabonnenVeel : public KassabonnenNaarFactuur {
 protected:
  KassabonnenVeel() : KassabonnenNaarFactuur(Grootte()) {}
  // Static because the constructor calls it for the base class argument, when the object itself
  // does not exist yet.
  static test::rBenchGrootte Grootte() {
    test::rBenchGrootte g;
    g.articles = 500;
    g.customers = 3;
    g.till = true;
    g.tillReceipts = 10000;
    g.tillReceiptCustomers = 1;
    return g;
  }
};

TEST_P(KassabonnenVeel, TenThousandReceiptsOfOneCustomerWithProgressAndCancel) {
  const int klant = KlantenMetBonnen().first();
  const rInhoud voor = Open(klant);
  // All receipts belong to one customer, so the totals reported below must be exactly this number.
  ASSERT_EQ(voor.bonnen, 10000);
  // Stopped while reading: nothing written.
  const QList<qint64> stand = Stand();
  int gevraagd = 0;
  // Returning false asks the conversion to stop. The first two calls give 1 < 3 and 2 < 3 and go
  // on, the third stops it while receipts are still being read.
  const rKassabonnenNaarFactuur gestopt =
      KassabonnenNaarFactuurOmzetten(klant, van, tm, [&](int gelezen, int totaal) {
        EXPECT_EQ(totaal, 10000);
        EXPECT_LE(gelezen, totaal);
        return ++gevraagd < 3;
      });
  // A cancelled run is reported apart from one that found nothing: Geannuleerd is set and no
  // invoice exists.
  EXPECT_TRUE(gestopt.Geannuleerd);
  EXPECT_FALSE(gestopt.Gemaakt);
  EXPECT_EQ(Stand(), stand);

  // Starts below zero, so a first report of 0 receipts read also counts as progress.
  int laatste = -1;
  gevraagd = 0;
  const rKassabonnenNaarFactuur uit = KassabonnenNaarFactuurOmzetten(klant, van, tm, [&](int gelezen, int) {
    EXPECT_GE(gelezen, laatste) << "progress only goes forward";
    laatste = gelezen;
    ++gevraagd;
    return true;
  });
  ASSERT_TRUE(uit.Gemaakt) << uit.Fout.toStdString();
  // The last report has to reach the total, or a progress bar would stop short of its end.
  EXPECT_EQ(laatste, 10000);
  EXPECT_GT(gevraagd, 100) << "the progress follows the reading";
  EXPECT_EQ(uit.Kassabonnen, 10000);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur WHERE NaarFactuur = ?", {uit.Factuurnr}), 10000);
  const TDbRow som = Db().Execute("SELECT COUNT(*), SUM(Aantal), SUM(Bedrag) FROM Factuurartikel WHERE "
                                  "FactuurReferentieNummer = ?",
                                  {Nr(uit.Factuurnr)})
                         .rows.at(0);
  // The totals are checked as for 100 receipts, so reading many receipts must not drop or double a
  // line.
  EXPECT_EQ(som[0].ToInt64(), voor.soorten);
  EXPECT_EQ(Dec(som[1]), voor.aantal);
  EXPECT_EQ(Dec(som[2]), voor.bedrag);
}

INSTANTIATE_TEST_SUITE_P(Engines, KassabonnenVeel, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

TEST(KassaGenerator, TheTillOnlyEmployeeGetsThePasswordOfTheFile) {
  QTemporaryDir map;
  ASSERT_TRUE(map.isValid());
  const QString bestand = map.filePath(QStringLiteral("wachtwoord"));
  QFile f(bestand);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("kassa-Geheim 7\n");
  f.close();
  // Only the owner may read or write the file, as befits a file that holds a password.
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QString admin = map.filePath(QStringLiteral("Winkel"));
  QProcess generator;
  // The generator runs as a program of its own, with its path fixed at build time, so its command
  // line is tested too. The target folder does not exist yet; the generator has to make it.
  generator.start(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/brevanto-benchdata"),
                  {"--folder", admin, "--articles", "50", "--customers", "2", "--till", "--till-password-file", bestand});
  ASSERT_TRUE(generator.waitForFinished(120000));
  ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
  const QStringList db = QDir(admin + QStringLiteral("/db")).entryList({QStringLiteral("*.sqlite")});
  // The name of the database file is not known here, so exactly one must be found before the first
  // is opened.
  ASSERT_EQ(db.size(), 1);
  TDbConnectionParams p;
  p.engine = deSQLite;
  p.file = admin + QStringLiteral("/db/") + db.first();
  const std::unique_ptr<TDbConnection> c = TDbConnection::Open(p);
  const QString opgeslagen =
      c->Execute("SELECT Inlogww FROM Werknemers WHERE Inlognaam = 'kassa'").Scalar().ToText();
  EXPECT_FALSE(opgeslagen.contains(QStringLiteral("Geheim"))) << "never in the clear";
  // The file ends with a line break and the text compared does not, so the generator must leave
  // that line break out of the password. The next check shows that case counts.
  EXPECT_TRUE(WachtwoordKlopt(opgeslagen, QStringLiteral("kassa-Geheim 7")));
  EXPECT_FALSE(WachtwoordKlopt(opgeslagen, QStringLiteral("kassa-geheim 7")));
  // Receipts without the till are refused, plainly.
  QProcess zonder;
  zonder.start(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/brevanto-benchdata"),
               {"--folder", map.filePath(QStringLiteral("Ander")), "--till-receipts", "5"});
  ASSERT_TRUE(zonder.waitForFinished(60000));
  // Exit code 2 alone could have another cause, so the error text must also name the option that
  // was left out.
  EXPECT_EQ(zonder.exitCode(), 2);
  EXPECT_TRUE(QString::fromLocal8Bit(zonder.readAllStandardError()).contains(QStringLiteral("--till")));
}

// --- the window -------------------------------------------------------------------------

void Pompen(int ms) {
  QElapsedTimer t;
  t.start();
  // processEvents returns as soon as nothing is waiting, so it is called again until the time has
  // passed. Timers and delayed events that fall due in that time are handled as well.
  while (t.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A picture of the window for whoever looks at the run.
void Bekijk(QWidget& venster, const QString& naam) {
  // Pictures are made only when the environment variable names a folder. Whether saving succeeds
  // is not checked, so it cannot make a test fail.
  if (const QByteArray map = qgetenv("BREVANTO_TEST_SCREENSHOTS"); !map.isEmpty())
    venster.grab().save(QDir(QString::fromLocal8Bit(map)).filePath(naam + ".png"));
}

// Adds the window to the conversion's fixture: same administration, period and counter, with the
// window opened on a customer who has receipts.
class KassabonnenVenster : public KassabonnenNaarFactuur {
 protected:
  void SetUp() override {
    KassabonnenNaarFactuur::SetUp();
    if (HasFatalFailure())
      return;
    // Another customer than the first, so a window that just took the first one with receipts
    // would be noticed.
    klant = KlantenMetBonnen()[2];
    // The standard till customer is the one with receipts here.
    SetPos_StdCustomer(klant);
  }
  std::unique_ptr<class TKassabonnenNaarFactuurDialoog> Openen() {
    auto d = std::make_unique<class TKassabonnenNaarFactuurDialoog>(nullptr);
    // At its minimum size.
    d->resize(d->minimumSize().expandedTo(d->minimumSizeHint()));
    d->show();
    // The window must be active and its events handled before keys are sent, otherwise the focus
    // may not yet be where the tests expect it.
    d->activateWindow();
    Pompen(200);
    return d;
  }
  int klant = 0;
};

TEST_P(KassabonnenVenster, TheControlsTheDefaultPeriodAndTheStandardCustomer) {
  auto d = Openen();
  EXPECT_EQ(d->windowTitle(), "Kassabonnen naar factuur");
  // The window must propose the same period as VorigeKalendermaand gives, without the test filling
  // in a date.
  EXPECT_EQ(d->DateEdit_PeriodeVan->date(), van);
  EXPECT_EQ(d->DateEdit_PeriodeTM->date(), tm);
  EXPECT_EQ(d->GroupBox_Periode->title(), " Periode ");
  EXPECT_EQ(d->GroupBox_Klant->title(), " Klant ");
  EXPECT_EQ(d->GroupBox_Afdrukken->title(), " Afdrukken ");
  EXPECT_EQ(d->Button4->text(), "&Selecteren...");
  EXPECT_EQ(d->CheckBox_Factuurafdrukken->text(), "Factuur afdrukken");
  EXPECT_TRUE(d->CheckBox_Factuurafdrukken->isChecked());
  EXPECT_EQ(d->cxButton1->text(), "A&ccepteren");
  EXPECT_EQ(d->cxButton2->text(), "A&nnuleren");
  // The default button is what Enter triggers from the date fields, on which the printing test
  // depends.
  EXPECT_TRUE(d->cxButton1->isDefault());
  EXPECT_EQ(d->Klantnummer(), klant);
  // The names are compared with the customer's own row, so the window must show the customer that
  // Klantnummer() returns.
  const TDbRow k = Db().Execute("SELECT Bedrijfsnaam, Contactpersoon FROM Klanten WHERE Nummer = ?", {klant}).rows.at(0);
  EXPECT_EQ(d->DBEdit_Bedrijfsnaam->text(), k[0].ToText());
  EXPECT_EQ(d->DBEdit_Contactpersoon->text(), k[1].ToText());
  EXPECT_TRUE(d->DBEdit_Bedrijfsnaam->isReadOnly());
}

TEST_P(KassabonnenVenster, EscMakesNothingEnterMakesAndPrintsTheInvoice) {
  // Esc: closed, nothing made.
  {
    const QList<qint64> stand = Stand();
    auto d = Openen();
    // The key goes to the date field and not to the window, so this also shows that the field
    // passes Esc on.
    test::Toets(d->DateEdit_PeriodeVan, Qt::Key_Escape);
    Pompen(50);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(Stand(), stand);
  }
  // Enter in the period: the invoice is made and printed as a copy on the
  // invoice copy's printer, a capture queue read back.
  test::TTestCups cups;
  ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
  ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Kopie"))) << cups.Error().toStdString();
  // Has to come before anything is printed, so that this process sends its jobs to the test's
  // server and not to the system's printers.
  cups.ClientenVanDitProces();
  TDataMod_Print print;
  // The hook replaces the print module's waiting with nothing, to keep the test short. It belongs
  // to the class and not to this object, so it is reset at the end of the test.
  TDataMod_Print::TestHook().opWachten = [](int) {};
  const QString map = admin->Folder() + QStringLiteral("/documents/nl");
  QDir().mkpath(map);
  QFile::copy(test::SourcePath(QStringLiteral("share/documents/nl/factuur.rtf")), map + QStringLiteral("/factuur.rtf"));
  // The template is first copied into the administration, because the setting refers to it through
  // the [admin_path] placeholder.
  InstellingOpslaan("Sales_InvoiceCopy_BasicFile", "[admin_path]/documents/nl/factuur.rtf");
  InstellingOpslaan("Sales_InvoiceCopy_Printer", "Kopie");
  // An address is added only when the customer has none of type 'F' or 'P', so generated addresses
  // stay as they are.
  if (Aantal("SELECT COUNT(*) FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ? AND Adrestype IN ('F', "
             "'P')",
             {klant}) == 0)
    Db().Execute("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Straat) VALUES ('K', ?, 'P', "
                 "1, 'Molenweg 7')",
                 {klant});
  // Read before the window runs, since afterwards the receipts are no longer open and the total
  // would be zero.
  const rInhoud voor = Open(klant);
  auto d = Openen();
  test::Toets(d->DateEdit_PeriodeVan, Qt::Key_Return);
  Pompen(50);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur WHERE NaarFactuur = -1 AND Factuurnummer = ?", {Nr(5001)}), 1);
  EXPECT_EQ(Open(klant).bonnen, 0);
  // The job arrives some time after the window has closed, so it is waited for, 30 seconds at
  // most.
  ASSERT_TRUE(test::WaitUntil([&] { return !cups.OntvangenJobs().isEmpty(); }, 30000)) << "printed";
  const int job = cups.OntvangenJobs().first();
  EXPECT_EQ(cups.JobGegevens(job).wachtrij, QStringLiteral("Kopie"));
  QProcess pdftotext;
  // Needs the pdftotext program on the machine. The "-" sends the text to standard output, where
  // it is read without a second file.
  pdftotext.start("pdftotext", {"-layout", cups.JobDocument(job), "-"});
  ASSERT_TRUE(pdftotext.waitForFinished(30000));
  const QString tekst = QString::fromUtf8(pdftotext.readAllStandardOutput());
  EXPECT_TRUE(tekst.contains("5001")) << tekst.toStdString();
  // The amount is looked for as the invoice prints it, with a comma for thousands and a point for
  // decimals: 1234.5 is searched as "1,234.50".
  const QString bedrag = QLocale(QLocale::English).toString(voor.bedrag.ToDouble(), 'f', 2);
  EXPECT_TRUE(tekst.contains(bedrag)) << bedrag.toStdString() << "\n" << tekst.toStdString();
  TDataMod_Print::TestHook() = {};
}

TEST_P(KassabonnenVenster, UntickedNothingIsPrintedButTheInvoiceExists) {
  auto d = Openen();
  // The box is ticked by default, so it has to be cleared before accepting.
  d->CheckBox_Factuurafdrukken->setChecked(false);
  d->cxButton1->click();
  Pompen(50);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Factuur WHERE NaarFactuur = -1"), 1);
  EXPECT_FALSE(scope->Shown(32711));
}

TEST_P(KassabonnenVenster, TheWindowAsAUserMeetsIt) {
  // Real focus and window sizes are only tested under X; on another platform this test is skipped
  // and KassabonnenVensterOpXServer starts it there.
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "runs on the X server";
  auto d = Openen();
  Pompen(300);
  // Every control lies whole inside the window at its minimum size.
  for (QWidget* w : QList<QWidget*>{d->DateEdit_PeriodeVan, d->DateEdit_PeriodeTM, d->DBEdit_Bedrijfsnaam,
                                    d->DBEdit_Contactpersoon, d->Button4, d->CheckBox_Factuurafdrukken, d->cxButton1,
                                    d->cxButton2})
    EXPECT_TRUE(d->rect().contains(QRect(w->mapTo(d.get(), QPoint(0, 0)), w->size()))) << w->objectName().toStdString();
  EXPECT_EQ(QApplication::focusWidget(), d->DateEdit_PeriodeVan) << "first focus on the period";
  Bekijk(*d, "kassabonnen_naar_factuur");
  // Tab walks the period (through each date's day, month and year), the
  // customer's button, the check box and the buttons, and round again; the
  // customer's fields are read-only and skipped.
  QList<QWidget*> gezien{QApplication::focusWidget()};
  // One round takes 10 presses: three for each date, through day, month and year, and one for each
  // of the four other controls. The limit of 16 leaves some room and ends the loop if the focus
  // gets stuck.
  for (int i = 0; i < 16 && gezien.size() < 7; ++i) {
    test::Toets(QApplication::focusWidget(), Qt::Key_Tab);
    Pompen(20);
    // Only a change of control is noted, so moving from day to month within one date adds nothing
    // to the list.
    if (QApplication::focusWidget() != gezien.last())
      gezien << QApplication::focusWidget();
  }
  // The first control stands at the end again, which shows that the round closes.
  const QList<QWidget*> volgorde{d->DateEdit_PeriodeVan, d->DateEdit_PeriodeTM, d->Button4,
                                 d->CheckBox_Factuurafdrukken, d->cxButton1, d->cxButton2, d->DateEdit_PeriodeVan};
  QStringList namen;
  for (QWidget* w : gezien)
    namen << (w ? w->objectName() : QStringLiteral("<none>"));
  EXPECT_EQ(gezien, volgorde) << namen.join(", ").toStdString();
  EXPECT_TRUE(d->cxButton1->isDefault());
  test::Toets(QApplication::focusWidget(), Qt::Key_Escape);
  Pompen(50);
  EXPECT_FALSE(d->isVisible());
  // On the till's screen of 1024x768 the window lies whole.
  auto e = Openen();
  // The next check only means something on a screen of exactly this size, so the size is verified
  // first. The frame is measured and not just the contents, because the title bar takes room as
  // well.
  EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768));
  EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(e->frameGeometry()))
      << e->frameGeometry().x() << "," << e->frameGeometry().y() << " " << e->frameGeometry().width() << "x"
      << e->frameGeometry().height();
  Bekijk(*e, "kassabonnen_naar_factuur_scherm");
}

TEST(KassabonnenVensterOpXServer, TheWindowOnARealDisplay) {
  // On X the window test runs directly, so starting it once more would only repeat it.
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    GTEST_SKIP() << "already on the X server";
  QString uitvoer;
  // A till's screen of 1024x768.
  EXPECT_EQ(test::RunTestsOnXServer(QStringLiteral("Engines/KassabonnenVenster.TheWindowAsAUserMeetsIt/SQLite"), uitvoer,
                                    {QRect(0, 0, 1024, 768)}),
            0)
      << uitvoer.right(6000).toStdString();
  // An exit code of 0 is not enough: a skipped test or a filter that matches nothing gives 0 too.
  // This line of output shows that the one test really ran and passed.
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uitvoer.right(3000).toStdString();
}

// The prefix Engines and the engine names are part of the filter in KassabonnenVensterOpXServer.
// After a change here that filter would find no test.
INSTANTIATE_TEST_SUITE_P(Engines, KassabonnenVenster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
