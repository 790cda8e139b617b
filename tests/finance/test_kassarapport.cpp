// The till report's figures on both engines: the edge cases as a table of
// small sales, each on a day of its own, and every row and every group
// total of a build computed again by the test's own statements through the
// engine's own interface (the SQLite C API, libpq).
#include "U_FinancieelBench.h"
#include "U_KassarapportHerberekend.h"
#include "U_RuweRijen.h"

#include "data/administrations/U_Inlogstatus.h"
#include "finance/reports/U_Kassarapport.h"
#include "foundation/U_CurrencyMulDiv.h"
#include "platform/db/U_MemTable.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVertaling.h"

#include <QDate>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace brevanto;

namespace {

// The text has to be a valid amount, because the optional that TryFromText returns is dereferenced
// directly. Pass literals such as "10.02".
Currency C(const char* tekst) {
  return *Currency::TryFromText(QString::fromLatin1(tekst));
}

// Fixture with two tills, two payment forms, two article groups and two VAT tariffs. The database
// hands out the row numbers, so tests refer to them through the fields and build their expected
// rows with V and P instead of writing numbers down.
class Kassarapport : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function. Without this check the
    // inserts below would still run on a fixture that was not set up.
    if (HasFatalFailure())
      return;
    kassaA = Rij("INSERT INTO Kassas (Omschrijving) VALUES ('Kassa voor') RETURNING Nummer");
    kassaB = Rij("INSERT INTO Kassas (Omschrijving) VALUES ('Kassa achter') RETURNING Nummer");
    contant = Rij("INSERT INTO kassabetalingen (Volgorde, Omschrijving) VALUES (1, 'Contant') RETURNING Nummer");
    pin = Rij("INSERT INTO kassabetalingen (Volgorde, Omschrijving) VALUES (2, 'PIN') RETURNING Nummer");
    brood = Rij("INSERT INTO Artikelgroepen (Omschrijving) VALUES ('Brood') RETURNING Artikelgroepnr");
    zuivel = Rij("INSERT INTO Artikelgroepen (Omschrijving) VALUES ('Zuivel') RETURNING Artikelgroepnr");
    // The tariff names matter for lines stored without a rate: such a line names its tariff, and
    // 'hoog' then stands for 21 %.
    Db().Execute("INSERT INTO BTW (Naam, Hoogte, Omschrijving) VALUES ('hoog', 21, 'Hoog 21'), ('laag', 9, 'Laag 9')");
    broodje = NieuwArtikel("Broodje", {{"Artikelgroep", brood}});
    melk = NieuwArtikel("Melk", {{"Artikelgroep", zuivel}});
    // Group 0 here and group 999999 on the next article both lead to no row in Artikelgroepen. One
    // is an article without a group, the other an article whose group is gone.
    zonderGroep = NieuwArtikel("Los", {{"Artikelgroep", 0}});
    groepWeg = NieuwArtikel("Wees", {{"Artikelgroep", 999999}});
  }
  void TearDown() override {
    // HuidigeKassanummer is global state that the test of today's selection sets. It goes back to
    // 0 here so that the next test does not start with a login till.
    HuidigeKassanummer = 0;
    test::TDataModTest::TearDown();
  }

  // Gives the first column of the first row, so the statement has to return one: a SELECT, or an
  // INSERT with RETURNING.
  int Rij(const QString& sql, const QList<TDbValue>& waarden = {}) {
    return static_cast<int>(Db().Execute(sql, waarden).Scalar().ToInt64());
  }
  // A receipt (kassa > 0), a till invoice (kassa < 0) or an ordinary invoice
  // (kassa 0: not set) of that number, cashier and day.
  int Bon(qint64 nummer, int kassa, int personeel, const QDate& datum) {
    // Decimal takes its number in ten-thousandths, so document number 1001 goes in as 10010000.
    // The returned Nummer is the row's key, which Regel needs; Betaling refers to the document
    // number instead.
    return Rij("INSERT INTO Factuur (Factuurnummer, Kassanummer, Personeelnummer, Datum) VALUES (?, ?, ?, ?) "
               "RETURNING Nummer",
               {TDbValue::Decimal(nummer * 10000), kassa ? TDbValue(kassa) : TDbValue(), personeel, datum});
  }
  // The parameter factuur is the key returned by Bon, not the document number. An empty name is
  // stored as NULL. Passing a NULL rate together with a name gives a line whose rate has to come
  // from its tariff.
  void Regel(int factuur, int artikel, const TDbValue& bedrag, const TDbValue& hoogte, const QString& naam = {}) {
    Db().Execute("INSERT INTO Factuurartikel (FactuurReferentieNummer, Artikelnr, Bedrag, BTWHoogte, BTWNaam) "
                 "VALUES (?, ?, ?, ?, ?)",
                 {TDbValue::Decimal(qint64(factuur) * 10000), artikel, bedrag, hoogte,
                  naam.isEmpty() ? TDbValue() : TDbValue(naam)});
  }
  // The parameter factuurnr is the number printed on the document, as given to Bon, and it goes in
  // unscaled. The same number can stand on several documents, which is what the case of number
  // 2001 uses. Besides the keys of kassabetalingen, vorm can be -1 for change and -2 for rounding.
  void Betaling(int kassa, const QDate& datum, qint64 factuurnr, int vorm, Currency bedrag) {
    Db().Execute("INSERT INTO Verkoopbetalingen (Kassanr, Datum, Tijd, Factuurnr, Kassabetalingnr, Bedragbetaald) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {kassa, datum, QTime(12, 0), factuurnr, vorm, TDbValue::Decimal(bedrag.Raw())});
  }
  // Passes the raw number of the Currency on as a decimal, so an amount such as 0.05 reaches the
  // database without going through a floating-point value.
  static TDbValue B(const char* tekst) { return TDbValue::Decimal(C(tekst).Raw()); }

  // The selection of one day, for the cashier at till A, all or not.
  rKassarapportSelectie Dag(const QDate& d, bool alle, bool exBtw = false) const {
    // The field periode keeps its default here. The cases that share one database depend on it
    // being on, since the day is what separates them; WithoutPeriodEveryDayCounts switches it off
    // explicitly.
    rKassarapportSelectie s;
    s.van = s.tm = d;
    s.alleKassasEnWerknemers = alle;
    s.kassanummer = kassaA;
    s.personeelnummer = kassier;
    s.exBtw = exBtw;
    return s;
  }
  // The report's rows as "Type|Kassanummer|Omschrijving|Bedrag|Kassa", in
  // the table's order.
  QStringList Rapport(const rKassarapportSelectie& s) {
    TMemTable t;
    // The ASSERT macros cannot be used in a function that returns a value, so a failed build is
    // recorded here and the reading simply goes on.
    EXPECT_TRUE(KassarapportBouwen(Db(), s, t).Gebouwd());
    QStringList uit;
    for (t.First(); !t.Eof(); t.Next())
      uit << QStringLiteral("%1|%2|%3|%4|%5")
                 .arg(t.FieldByName("Type").AsString(), QString::number(t.FieldByName("Kassanummer").AsInteger()),
                      t.FieldByName("Omschrijving").AsString(), t.FieldByName("Bedrag").AsCurrency().ToText(2),
                      t.FieldByName("Kassa").AsString());
    // The rows are sorted as text, so a comparison says which rows there are and nothing about the
    // order in which the build delivered them. Expected lists of more than one row need the same
    // sorting, through S or in the test itself.
    std::sort(uit.begin(), uit.end());
    return uit;
  }
  static QStringList S(QStringList l) {
    std::sort(l.begin(), l.end());
    return l;
  }
  // Pass the till's positive number, also for sales booked on a till invoice under the negative
  // number, because the report shows both under the till itself. The amount is compared as text
  // and needs two decimals, as ToText(2) writes it.
  QString V(int kassa, const QString& groep, const char* bedrag) const {
    return QStringLiteral("Verkopen|%1|%2|%3|%4").arg(kassa).arg(groep, bedrag, Naam(kassa));
  }
  QString P(int kassa, const QString& vorm, const char* bedrag) const {
    return QStringLiteral("Betalingen|%1|%2|%3|%4").arg(kassa).arg(vorm, bedrag, Naam(kassa));
  }
  // Looks at the fixture's numbers and not at the table Kassas, so it still gives "Kassa achter"
  // after that till has been deleted. A test that deletes a till has to write out the expected row
  // itself.
  QString Naam(int kassa) const {
    return kassa == kassaA ? QStringLiteral("Kassa voor") : kassa == kassaB ? QStringLiteral("Kassa achter") : QString();
  }

  test::TVertaling vertaling;
  int kassaA = 0, kassaB = 0, contant = 0, pin = 0, brood = 0, zuivel = 0;
  int broodje = 0, melk = 0, zonderGroep = 0, groepWeg = 0;
  // These are bare numbers on the documents; this fixture adds no employee rows for them.
  const int kassier = 7, collega = 8;
};

// The Part's and the edge cases, each a day of its own: what is
// sold and paid that day, the selection and the report's rows.
TEST_P(Kassarapport, EdgeCasesGiveTheirRows) {
  // The data and the expected rows are functions because both use the numbers that SetUp obtained,
  // and filling also needs the day that the loop hands out.
  struct rGeval {
    const char* naam;
    std::function<void(const QDate&)> vullen;
    bool alle;
    bool exBtw;
    std::function<QStringList()> verwacht;
  };
  // All cases run in one test on one database and nothing is removed in between. A new case
  // therefore needs document numbers of its own, besides the day it gets from the loop.
  const QList<rGeval> gevallen = {
      {"a rounding payment of -0.02 shows as Afronding under the payments",
       [&](const QDate& d) {
         // The payments add up to the sale: 10.02 - 0.02 = 10.00. Form -2 has no row in
         // kassabetalingen from this fixture; the report supplies the word Afronding for it.
         const int f = Bon(1001, kassaA, kassier, d);
         Regel(f, broodje, B("10.00"), B("9"));
         Betaling(kassaA, d, 1001, contant, C("10.02"));
         Betaling(kassaA, d, 1001, -2, C("-0.02"));
       },
       false, false,
       [&] {
         return QStringList{V(kassaA, "Brood", "10.00"), P(kassaA, "Contant", "10.02"),
                            P(kassaA, "Afronding", "-0.02")};
       }},
      {"change given back shows as Wisselgeld",
       [&](const QDate& d) {
         // Change is a payment of its own with form -1: 20.00 - 5.00 = 15.00, the amount sold. The
         // report keeps the two as separate rows instead of netting them.
         const int f = Bon(1002, kassaA, kassier, d);
         Regel(f, melk, B("15.00"), B("9"));
         Betaling(kassaA, d, 1002, contant, C("20.00"));
         Betaling(kassaA, d, 1002, -1, C("-5.00"));
       },
       false, false,
       [&] {
         return QStringList{V(kassaA, "Zuivel", "15.00"), P(kassaA, "Contant", "20.00"),
                            P(kassaA, "Wisselgeld", "-5.00")};
       }},
      {"ex-VAT: 100.00 at 21 % shows 121.00",
       [&](const QDate& d) { Regel(Bon(1003, kassaA, kassier, d), broodje, B("100.00"), B("21")); }, false, true,
       [&] { return QStringList{V(kassaA, "Brood", "121.00")}; }},
      {"ex-VAT: a group of 100.00 at 21 % and 100.00 at 9 % shows 230.00",
       [&](const QDate& d) {
         // Two rates within one group end up in one row: 100.00 x 1.21 = 121.00 and 100.00 x 1.09
         // = 109.00, together 230.00.
         const int f = Bon(1004, kassaA, kassier, d);
         Regel(f, broodje, B("100.00"), B("21"));
         Regel(f, broodje, B("100.00"), B("9"));
       },
       false, true, [&] { return QStringList{V(kassaA, "Brood", "230.00")}; }},
      {"ex-VAT: each rate rounded once, a line without rate at its tariff's",
       [&](const QDate& d) {
         // The amounts are chosen so that rounding per line would show. The two lines of 0.05 are
         // summed first: 0.10 x 1.09 = 0.109, rounded to 0.11. With 12.10 that makes 12.21,
         // whereas rounding each 0.0545 to 0.05 would end at 12.20.
         const int f = Bon(1005, kassaA, kassier, d);
         Regel(f, broodje, B("0.05"), B("9"));   // 0.0545
         Regel(f, broodje, B("0.05"), B("9"));   // with the one above 0.109 -> 0.11
         // The rate is NULL and the name is "hoog", so the 21 % comes from the BTW table: 10.00 x
         // 1.21 = 12.10.
         Regel(f, broodje, B("10.00"), TDbValue(), "hoog");  // 12.10
         Regel(f, broodje, TDbValue(), B("21"));  // no amount: nothing
       },
       false, true, [&] { return QStringList{V(kassaA, "Brood", "12.21")}; }},
      {"with VAT: the amounts as stored",
       [&](const QDate& d) {
         // The same lines as in the case of 230.00, now without exBtw: the rates play no part and
         // the stored amounts are added to 200.00.
         const int f = Bon(1006, kassaA, kassier, d);
         Regel(f, broodje, B("100.00"), B("21"));
         Regel(f, broodje, B("100.00"), B("9"));
       },
       false, false, [&] { return QStringList{V(kassaA, "Brood", "200.00")}; }},
      {"a payment whose number stands on a receipt, a till invoice and an invoice counts once",
       [&](const QDate& d) {
         // Three documents carry number 2001. Joining payments to documents by number alone would
         // find the payment more than once, yet it has to show as 50.00. The sales are the receipt
         // and the till invoice, 30.00 + 20.00; the 999.00 of the ordinary invoice belongs to no
         // till.
         Regel(Bon(2001, kassaA, kassier, d), broodje, B("30.00"), B("9"));
         Regel(Bon(2001, -kassaA, kassier, d), broodje, B("20.00"), B("9"));
         Regel(Bon(2001, 0, kassier, d), broodje, B("999.00"), B("9"));
         Betaling(kassaA, d, 2001, pin, C("50.00"));
       },
       false, false, [&] { return QStringList{V(kassaA, "Brood", "50.00"), P(kassaA, "PIN", "50.00")}; }},
      {"a till invoice's sales and payments are in its till's report",
       [&](const QDate& d) {
         // The document is stored under the negative till number, but its sale is expected under
         // the positive one, next to its payment.
         Regel(Bon(2002, -kassaA, kassier, d), melk, B("12.50"), B("9"));
         Betaling(kassaA, d, 2002, pin, C("12.50"));
       },
       false, false, [&] { return QStringList{V(kassaA, "Zuivel", "12.50"), P(kassaA, "PIN", "12.50")}; }},
      {"only the login till and cashier while not all are asked for",
       [&](const QDate& d) {
         // The amounts 1, 2, 4 and 8 give every combination a different sum, so a wrong total
         // tells which line slipped in: 3.00 would mean the other till, 5.00 the colleague.
         Regel(Bon(3001, kassaA, kassier, d), broodje, B("1.00"), B("9"));
         Regel(Bon(3002, kassaB, kassier, d), broodje, B("2.00"), B("9"));
         Regel(Bon(3003, kassaA, collega, d), broodje, B("4.00"), B("9"));
         Betaling(kassaA, d, 3001, contant, C("1.00"));
         Betaling(kassaB, d, 3002, contant, C("2.00"));
         Betaling(kassaA, d, 3003, contant, C("4.00"));
         // Its number is a receipt of the other till only: no document of
         // its own till.
         Betaling(kassaA, d, 3002, pin, C("8.00"));
       },
       false, false, [&] { return QStringList{V(kassaA, "Brood", "1.00"), P(kassaA, "Contant", "1.00")}; }},
      {"all tills and cashiers when asked for",
       [&](const QDate& d) {
         // The same sales as in the previous case, but now all count. Till A gets 1.00 + 4.00 =
         // 5.00 over both cashiers and till B keeps a row of its own with 2.00.
         Regel(Bon(3101, kassaA, kassier, d), broodje, B("1.00"), B("9"));
         Regel(Bon(3102, kassaB, kassier, d), broodje, B("2.00"), B("9"));
         Regel(Bon(3103, kassaA, collega, d), broodje, B("4.00"), B("9"));
         Betaling(kassaA, d, 3101, contant, C("1.00"));
         Betaling(kassaB, d, 3102, contant, C("2.00"));
         Betaling(kassaA, d, 3103, contant, C("4.00"));
       },
       true, false,
       [&] {
         return QStringList{V(kassaA, "Brood", "5.00"), V(kassaB, "Brood", "2.00"), P(kassaA, "Contant", "5.00"),
                            P(kassaB, "Contant", "2.00")};
       }},
      {"lines without a group or of a group that is gone form one row without description; an unknown payment "
       "form shows its amount without description",
       [&](const QDate& d) {
         // The three lines lack a group for different reasons but fall into a single row: 3.00 +
         // 4.00 + 5.00 = 12.00. The payment has a form number without a row in kassabetalingen and
         // must not disappear from the report.
         const int f = Bon(4001, kassaA, kassier, d);
         Regel(f, zonderGroep, B("3.00"), B("9"));
         Regel(f, groepWeg, B("4.00"), B("9"));
         Regel(f, 999998, B("5.00"), B("9"));  // an article that is gone
         Betaling(kassaA, d, 4001, 999997, C("12.00"));
       },
       false, false, [&] { return QStringList{V(kassaA, "", "12.00"), P(kassaA, "", "12.00")}; }},
      {"the payment's own date counts, not its receipt's",
       [&](const QDate& d) {
         // The sale is dated the day before, so it stays out of this day's report, while the
         // payment is still recognised as belonging to that receipt.
         Regel(Bon(5001, kassaA, kassier, d.addDays(-1)), broodje, B("6.00"), B("9"));
         Betaling(kassaA, d, 5001, contant, C("6.00"));
       },
       false, false, [&] { return QStringList{P(kassaA, "Contant", "6.00")}; }},
  };
  QDate dag(2024, 3, 1);
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Steps of three days, starting at 4 March 2024, leave free days between the cases. The last
    // case books a sale on the day before its own, and that must not land on another case's day.
    dag = dag.addDays(3);
    g.vullen(dag);
    QStringList verwacht = g.verwacht();
    std::sort(verwacht.begin(), verwacht.end());
    EXPECT_EQ(Rapport(Dag(dag, g.alle, g.exBtw)), verwacht);
    // The test's own statements give the same rows and group totals.
    EXPECT_EQ(test::KassarapportVerschil(Db(), Dag(dag, g.alle, g.exBtw)), "");
  }
}

TEST_P(Kassarapport, TheTillRuleFollowsTheLoginTillAndTheNumberOfTills) {
  const QDate d(2024, 5, 2);
  Regel(Bon(6001, kassaA, kassier, d), broodje, B("1.00"), B("9"));
  Regel(Bon(6002, -kassaB, kassier, d), broodje, B("2.00"), B("9"));
  Regel(Bon(6003, kassaA, collega, d), broodje, B("4.00"), B("9"));
  rKassarapportSelectie s = Dag(d, false);
  EXPECT_TRUE(KassarapportAlleenHuidigeKassa(Db(), s));
  EXPECT_EQ(Rapport(s), QStringList{V(kassaA, "Brood", "1.00")});
  // A workstation without a till: every till of the cashier.
  s.kassanummer = 0;
  EXPECT_FALSE(KassarapportAlleenHuidigeKassa(Db(), s));
  EXPECT_EQ(Rapport(s), S(QStringList{V(kassaA, "Brood", "1.00"), V(kassaB, "Brood", "2.00")}));
  EXPECT_EQ(test::KassarapportVerschil(Db(), s), "");
  // An administration with a single till: likewise.
  s.kassanummer = kassaA;
  // The sales of the removed till stay in the database and must still be reported. Their row then
  // has an empty till name, which is why the expected row is written out below instead of built
  // with V.
  Db().Execute("DELETE FROM Kassas WHERE Nummer = ?", {kassaB});
  EXPECT_FALSE(KassarapportAlleenHuidigeKassa(Db(), s));
  EXPECT_EQ(Rapport(s), S(QStringList{V(kassaA, "Brood", "1.00"),
                                     QStringLiteral("Verkopen|%1|Brood|2.00|").arg(kassaB)}));
  EXPECT_EQ(test::KassarapportVerschil(Db(), s), "");
}

TEST_P(Kassarapport, TheSelectionOfTodayIsTheLoginTillAndCashier) {
  // The selection takes its till and cashier from these two globals and only the day from its
  // argument.
  HuidigeKassanummer = kassaA;
  LoggedInEmployeeNumber = kassier;
  const QDate vandaag = QDate::currentDate();
  const rKassarapportSelectie s = KassarapportSelectieVanVandaag(vandaag);
  EXPECT_TRUE(s.periode);
  EXPECT_EQ(s.van, vandaag);
  EXPECT_EQ(s.tm, vandaag);
  EXPECT_FALSE(s.alleKassasEnWerknemers);
  EXPECT_EQ(s.kassanummer, kassaA);
  EXPECT_EQ(s.personeelnummer, kassier);
}

// The two sales lie decades apart and the selection still holds 1 January 2024, so a build that
// read the dates with periode off would find nothing. The expected sales are 1.00 + 2.00 = 3.00.
TEST_P(Kassarapport, WithoutPeriodEveryDayCounts) {
  Regel(Bon(7001, kassaA, kassier, QDate(2001, 1, 1)), melk, B("1.00"), B("9"));
  Regel(Bon(7002, kassaA, kassier, QDate(2030, 1, 1)), melk, B("2.00"), B("9"));
  Betaling(kassaA, QDate(2001, 1, 2), 7001, contant, C("1.00"));
  rKassarapportSelectie s = Dag(QDate(2024, 1, 1), false);
  s.periode = false;
  EXPECT_EQ(Rapport(s), S(QStringList{V(kassaA, "Zuivel", "3.00"), P(kassaA, "Contant", "1.00")}));
  EXPECT_EQ(test::KassarapportVerschil(Db(), s), "");
  // The widest period the date boxes allow.
  s.periode = true;
  s.van = QDate(1, 1, 1);
  s.tm = QDate(9999, 12, 31);
  EXPECT_EQ(Rapport(s), S(QStringList{V(kassaA, "Zuivel", "3.00"), P(kassaA, "Contant", "1.00")}));
  // A period from after to: nothing.
  s.van = QDate(2030, 1, 1);
  s.tm = QDate(2001, 1, 1);
  // Rapport also expects the build to have succeeded: an empty period gives an empty table and not
  // a refusal.
  EXPECT_EQ(Rapport(s), QStringList{});
}

TEST_P(Kassarapport, TheWordsAreTranslatedAndTheGridGroupsSalesBeforePayments) {
  const QDate d(2024, 6, 1);
  Regel(Bon(8001, kassaA, kassier, d), broodje, B("1.00"), B("9"));
  Betaling(kassaA, d, 8001, -1, C("-1.00"));
  Betaling(kassaA, d, 8001, -2, C("-0.01"));
  {
    // Only the report's own words change with the language. The group "Brood" and the till "Kassa
    // voor" are data and stay as stored.
    test::TEngels engels;
    const QStringList rijen = Rapport(Dag(d, true));
    EXPECT_EQ(rijen, S(QStringList{QStringLiteral("Payments|%1|Change|-1.00|Kassa voor").arg(kassaA),
                                  QStringLiteral("Payments|%1|Rounding|-0.01|Kassa voor").arg(kassaA),
                                  QStringLiteral("Sales|%1|Brood|1.00|Kassa voor").arg(kassaA)}));
  }
  const rOverzichtWeergave w = KassarapportWeergave();
  ASSERT_EQ(w.groepen.size(), 2);
  EXPECT_EQ(w.groepen[0].veld, "Type");
  // Descending order puts Verkopen before Betalingen, and it works for the translated words too,
  // as Sales sorts after Payments.
  EXPECT_TRUE(w.groepen[0].aflopend) << "Verkopen before Betalingen";
  EXPECT_EQ(w.groepen[1].veld, "Kassa");
  EXPECT_EQ(w.kolommen, (QStringList{"Omschrijving", "Bedrag"}));
  EXPECT_EQ(w.groepVoetSommen, QStringList{"Bedrag"});
  EXPECT_TRUE(w.voetSommen.isEmpty()) << "the report prints without the grid's footer";
  TMemTable t;
  KassarapportBouwen(Db(), Dag(d, true), t);
  EXPECT_EQ(t.FieldByName("Bedrag").DataType(), ftDecimal);
  EXPECT_EQ(t.FieldByName("Type").Size(), 15);
  EXPECT_EQ(t.FieldByName("Omschrijving").Size(), 155);
  EXPECT_EQ(t.FieldByName("Kassa").Size(), 40);
}

// The build reads the summed rows only: one statement for the report (and
// one that looks whether there are two tills), however many lines.
TEST_P(Kassarapport, ABuildFetchesTheSummedRowsOnly) {
  const QDate d(2024, 7, 1);
  for (int i = 0; i < 40; ++i) {
    // The parity of i picks the till, i / 2 the rate and payment form, and i % 3 the article. That
    // pattern repeats every 12 rounds, so 40 rounds cover all combinations of till, rate and
    // article.
    const bool tweede = (i / 2) % 2;
    // Odd rounds make receipts at till A, even rounds till invoices at till B, so both kinds of
    // document take part in the sums.
    const int f = Bon(9000 + i, i % 2 ? kassaA : -kassaB, kassier, d);
    Regel(f, i % 3 ? broodje : melk, B("1.25"), B(tweede ? "21" : "9"));
    Betaling(i % 2 ? kassaA : kassaB, d, 9000 + i, tweede ? contant : pin, C("1.25"));
  }
  QList<qint64> rijen;
  // Adds one entry per statement, holding its number of rows. When the result carries no rows
  // itself, rowsAffected is used.
  Db().SetStatementHook([&](const QString&, const TDbResult& r) {
    rijen << (r.rows.empty() ? r.rowsAffected : static_cast<qint64>(r.rows.size()));
  });
  TMemTable t;
  KassarapportBouwen(Db(), Dag(d, true, true), t);
  // The hook has to go before the comparison further down: that runs statements of its own on the
  // same connection, which would be counted as well.
  Db().SetStatementHook({});
  // All tills are asked for, so the build has no need to look up how many tills there are, and the
  // report's own statement is the only one.
  ASSERT_EQ(rijen.size(), 1) << "one statement";
  // Two groups x two tills x two rates, and two forms x two tills.
  EXPECT_EQ(rijen[0], 8 + 4);
  // The sales come in per rate but are shown per group and till, so eight rows read become four.
  // The four payment rows stay as they are.
  EXPECT_EQ(t.RecordCount(), 4 + 4);
  EXPECT_EQ(test::KassarapportVerschil(Db(), Dag(d, true, true)), "");
}

// Each test of the suite runs once per engine, so a figure that differs between SQLite and
// PostgreSQL fails under the name of that engine.
INSTANTIATE_TEST_SUITE_P(Engines, Kassarapport, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace

// --- on an administration of real size ------------------------------------------

namespace {

class KassarapportBench : public test::TFinancieelBenchTest {};

// The year of every till and cashier, with and without VAT in the stored
// amounts, and each cashier at each till: every row and group total equals
// the test's own statements, and a build reads only the summed rows.
TEST_P(KassarapportBench, EveryFigureOfAYear) {
  const QList<qint64> kassas = Nummers("SELECT Nummer FROM Kassas ORDER BY Nummer");
  const QList<qint64> kassiers = Nummers(
      "SELECT DISTINCT Personeelnummer FROM Factuur WHERE Kassanummer <> 0 AND Personeelnummer IS NOT NULL "
      "ORDER BY Personeelnummer");
  // With fewer than two tills the limit to the login till would not apply, and the checks per till
  // below would show nothing about it.
  ASSERT_GE(kassas.size(), 2);
  ASSERT_GE(kassiers.size(), 2);
  const qint64 regels = Db().Execute("SELECT COUNT(*) FROM Factuurartikel").Scalar().ToInt64();
  ASSERT_GE(regels, 30000);
  rKassarapportSelectie s;
  s.van = QDate(jaar, 1, 1);
  s.tm = QDate(jaar, 12, 31);
  s.alleKassasEnWerknemers = true;
  for (bool exBtw : {false, true}) {
    SCOPED_TRACE(exBtw);
    s.exBtw = exBtw;
    qint64 gelezen = -1;
    // Keeps the row count of the last statement only. With all tills asked for, that is the
    // statement that reads the report.
    Db().SetStatementHook([&](const QString&, const TDbResult& r) { gelezen = r.rowsAffected; });
    TMemTable t;
    ASSERT_TRUE(KassarapportBouwen(Db(), s, t).Gebouwd());
    Db().SetStatementHook({});
    EXPECT_GT(t.RecordCount(), 10);
    EXPECT_LE(gelezen, t.RecordCount() * 3) << "the summed rows, per rate at most";
    // The number of rows read must not grow with the number of lines: with the minimum of 30000
    // lines it has to stay below 300.
    EXPECT_LT(gelezen, regels / 100);
    EXPECT_EQ(test::KassarapportVerschil(Db(), s), "");
  }
  s.alleKassasEnWerknemers = false;
  s.exBtw = false;
  // Each till is paired with the first two cashiers only, and a pair without any sales is a valid
  // case too: both sides are then empty.
  for (qint64 kassa : kassas)
    for (qint64 kassier : kassiers.mid(0, 2)) {
      SCOPED_TRACE(QStringLiteral("till %1, cashier %2").arg(kassa).arg(kassier).toStdString());
      s.kassanummer = static_cast<int>(kassa);
      s.personeelnummer = static_cast<int>(kassier);
      EXPECT_EQ(test::KassarapportVerschil(Db(), s), "");
    }
  // One day, and the previous year.
  s.van = s.tm = Db().Execute("SELECT MAX(Datum) FROM Factuur WHERE Kassanummer <> 0").Scalar().ToDate();
  EXPECT_EQ(test::KassarapportVerschil(Db(), s), "");
  s.alleKassasEnWerknemers = true;
  s.van = QDate(jaar - 1, 1, 1);
  s.tm = QDate(jaar - 1, 12, 31);
  EXPECT_EQ(test::KassarapportVerschil(Db(), s), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, KassarapportBench, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
