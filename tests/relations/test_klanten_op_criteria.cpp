// The customer query by criteria on an administration of real size, on both
// engines: what each condition keeps and drops, read back against the
// administration's own rows, and the inputs that must not change what the
// statement does.
#include "relations/U_KlantenOpCriteria.h"

#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// The tests count on this number: 3000 rows for an empty question, 3003 and 3005 after three or
// five customers are added. Changing it means changing those figures too.
constexpr test::rBenchGrootte kGrootte{.customers = 3000, .customerExtras = true};

// Fixture that puts the query's answer beside one worked out in another way, either by plain SQL
// or in C++. Answers are compared as sets of customer numbers, so order plays no part, and
// customers added by a test stand among the generated ones.
class KlantenOpCriteriaQuery : public test::TBenchAdministratieTest {
 protected:
  KlantenOpCriteriaQuery() : TBenchAdministratieTest(kGrootte) {}

  // Adds one customer and returns its number, taken as the highest in the table. A null TDbValue
  // leaves the postcode unset, which is not the same as a blank one.
  int NieuweKlant(const QString& naam, const TDbValue& postcode, const QString& land = QStringLiteral("Nederland")) {
    Db().Execute(QStringLiteral("INSERT INTO Klanten (Bedrijfsnaam, Postcode, Land) VALUES (?, ?, ?)"),
                 {naam, postcode, land});
    return static_cast<int>(Db().Execute(QStringLiteral("SELECT MAX(Nummer) FROM Klanten")).Scalar().ToInt64());
  }
  // Runs the query and returns the numbers as a set. The sizes are compared first, because a set
  // would silently swallow a customer that the query listed twice.
  QSet<int> Gevonden(const rKlantCriteriaVraag& vraag) {
    const QList<int> n = KlantenOpCriteriaNummers(Db(), vraag);
    QSet<int> s(n.begin(), n.end());
    EXPECT_EQ(s.size(), n.size()) << "a customer listed twice";
    return s;
  }
  // Collects the first column of any statement as numbers, for the expected side of a comparison.
  QSet<int> Alle(const QString& sql, const QList<TDbValue>& waarden = {}) {
    QSet<int> s;
    // The loop keeps the whole temporary result alive because rows is a member of it. Going
    // through a function that returns a reference would not.
    for (const auto& r : Db().Execute(sql, waarden).rows)
      s << static_cast<int>(r[0].ToInt64());
    return s;
  }
};

// The rule is text comparison with an open tail: a postcode is inside when it is at least the
// lower bound and either at most the upper bound or starting with it.
TEST_P(KlantenOpCriteriaQuery, PostcodeRangeKeepsWhatStartsWithItsUpperBound) {
  struct rGeval {
    const char* postcode;
    bool binnen;
  };
  // \"1099 AB\" sorts after \"1099\" and comes in only by its beginning, and so does \"10990\".
  // \"999\" stays out although 999 is less than 1099, because as text its first character already
  // lies above the 1.
  const rGeval gevallen[] = {
      {"1000", true},     {"1099", true},  {"1099 AB", true},  {"1099AB", true}, {"1099ab", true}, {"1050 xx", true},
      {"1100 AA", false}, {"1100", false}, {"0999 ZZ", false}, {"999", false},   {"10990", true},  {"2000", false},
  };
  // Keeps the expected outcome per customer number, so that each case can be judged on its own and
  // a failure points to one postcode.
  QMap<int, bool> eigen;
  for (const auto& g : gevallen)
    eigen.insert(NieuweKlant(QStringLiteral("Postcode %1").arg(g.postcode), QString::fromUtf8(g.postcode)), g.binnen);
  // Without a postcode no comparison holds, so this customer must be dropped once the condition is
  // ticked.
  const int zonder = NieuweKlant(QStringLiteral("Zonder postcode"), TDbValue());

  rKlantCriteriaVraag vraag;
  vraag.postcode = true;
  vraag.postcodeVan = QStringLiteral("1000");
  vraag.postcodeTot = QStringLiteral("1099");
  const QSet<int> gevonden = Gevonden(vraag);
  // The query in the message runs only when the expectation fails; it looks up the postcode so
  // that the report says which case went wrong.
  for (auto it = eigen.cbegin(); it != eigen.cend(); ++it)
    EXPECT_EQ(gevonden.contains(it.key()), it.value())
        << Db().Execute(QStringLiteral("SELECT Postcode FROM Klanten WHERE Nummer = ?"), {it.key()})
               .Scalar()
               .ToText()
               .toStdString();
  EXPECT_FALSE(gevonden.contains(zonder));

  // The generated customers ("1234 AB") against the same rule worked out
  // here, without regard to case.
  QSet<int> verwacht;
  for (const auto& r : Db().Execute(QStringLiteral("SELECT Nummer, Postcode FROM Klanten")).rows) {
    if (r[1].IsNull())
      continue;
    // Both sides ignore case, so the postcode is lowered before it is compared.
    const QString p = r[1].ToText().toLower();
    if (p >= QStringLiteral("1000") && (p <= QStringLiteral("1099") || p.startsWith(QStringLiteral("1099"))))
      verwacht << static_cast<int>(r[0].ToInt64());
  }
  // Seven of the test's own rows are inside, so more than twenty proves that generated customers
  // take part as well.
  EXPECT_GT(verwacht.size(), 20);
  EXPECT_EQ(gevonden, verwacht);
}

// Each added postcode is picked for its place in the order of character codes: % comes before the
// digits, and both _ and the backslash come before the small letters.
TEST_P(KlantenOpCriteriaQuery, PostcodeWildcardsAndOddBoundsAreTakenLiterally) {
  const int procent = NieuweKlant(QStringLiteral("Procent"), QStringLiteral("10%5"));
  const int laag = NieuweKlant(QStringLiteral("Laag streepje"), QStringLiteral("1_ab"));
  const int letter = NieuweKlant(QStringLiteral("Letter"), QStringLiteral("1a00"));
  const int streep = NieuweKlant(QStringLiteral("Schuine streep"), QStringLiteral("1\\99"));
  const int vijf = NieuweKlant(QStringLiteral("Vijf"), QStringLiteral("1055 AB"));

  rKlantCriteriaVraag vraag;
  vraag.postcode = true;
  // The lower bound \"0\" lets in every postcode added here, so only the upper bound decides.
  vraag.postcodeVan = QStringLiteral("0");
  // "10%": a wildcard would let "1055 AB" in; read literally only "10%5".
  vraag.postcodeTot = QStringLiteral("10%");
  // \"10%5\" starts with \"10%\" and is kept. In \"1055 AB\" the third character 5 lies above %,
  // so it is neither below the bound nor starting with it.
  QSet<int> g = Gevonden(vraag);
  EXPECT_TRUE(g.contains(procent));
  EXPECT_FALSE(g.contains(vijf));
  // "1_": "1a00" lies above it and only a wildcard would match it.
  vraag.postcodeTot = QStringLiteral("1_");
  g = Gevonden(vraag);
  EXPECT_TRUE(g.contains(laag));
  EXPECT_FALSE(g.contains(letter));
  // A backslash is a character like any other, not an escape.
  vraag.postcodeTot = QStringLiteral("1\\");
  // In \"1a00\" the a lies above the backslash, so that customer stays out, while \"1\\99\" starts
  // with the bound.
  g = Gevonden(vraag);
  EXPECT_TRUE(g.contains(streep));
  EXPECT_FALSE(g.contains(letter));

  // From above to: nothing.
  vraag.postcodeVan = QStringLiteral("2000");
  // Reversed bounds are not swapped. An empty answer is right here and must not turn into an error
  // or into everybody.
  vraag.postcodeTot = QStringLiteral("1000");
  EXPECT_TRUE(Gevonden(vraag).isEmpty());
  // A bound of 300 characters is a value like any other.
  vraag.postcodeVan = QString(300, u'1');
  vraag.postcodeTot = QString(300, u'9');
  g = Gevonden(vraag);
  // In the second character 0 is less than 1, so \"10%5\" falls below the lower bound just as
  // \"1055 AB\" does.
  EXPECT_FALSE(g.contains(procent));
  EXPECT_FALSE(g.contains(vijf)) << "1055 AB lies below 111...";
  EXPECT_FALSE(g.isEmpty()) << "the generated postcodes from 1112 on lie inside";
  // The tables are untouched by what was typed.
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Klanten")).Scalar().ToInt64(), 3005);
}

// Works with the two texts most used among the customers. The sets of customers holding each are
// read separately, so that the answer for both must be their intersection and the answer for
// either their union.
TEST_P(KlantenOpCriteriaQuery, AndNeedsEveryTickedCriterionOrAnyOne) {
  // Two standard texts that many customers hold, read from the data.
  const auto top =
      Db().Execute(QStringLiteral("SELECT k.Omschrijving, COUNT(*) FROM Klantcriteria k JOIN StdCriteria s ON "
                                  "s.Omschrijving = k.Omschrijving GROUP BY k.Omschrijving ORDER BY COUNT(*) DESC, "
                                  "k.Omschrijving"))
          .rows;
  // Both rows are read below, so the test stops here if the data has fewer than two shared texts.
  ASSERT_GE(top.size(), 2u);
  // Ties in the count are settled by the text itself, so every run on the same data picks the same
  // two.
  const QString a = top[0][0].ToText();
  const QString b = top[1][0].ToText();
  const QSet<int> metA = Alle(QStringLiteral("SELECT KlantNummer FROM Klantcriteria WHERE Omschrijving = ?"), {a});
  const QSet<int> metB = Alle(QStringLiteral("SELECT KlantNummer FROM Klantcriteria WHERE Omschrijving = ?"), {b});
  // If everyone with the first text also had the second, the intersection would equal the first
  // set and a query that ignored the second would pass.
  ASSERT_FALSE((metA - metB).isEmpty()) << "some customers have only the first";

  rKlantCriteriaVraag vraag;
  vraag.criteria = {a, b};
  vraag.en = true;
  EXPECT_EQ(Gevonden(vraag), metA & metB);
  vraag.en = false;
  EXPECT_EQ(Gevonden(vraag), metA | metB);
  // Texts compare without regard to case, as the key does; one ticked
  // twice still needs only itself.
  vraag.en = true;
  // The same text in two spellings counts as one demand. If it counted as two, customers whose
  // single row matches would be dropped for lacking the second.
  vraag.criteria = {a.toUpper(), a};
  EXPECT_EQ(Gevonden(vraag), metA);

  // CNummer counts the matching rows: two for a customer with both.
  vraag.criteria = {a, b};
  vraag.en = false;
  // The statement and its values belong together: the placeholders are filled in the order of
  // waarden.
  const auto q = KlantenOpCriteriaGeordend(vraag);
  const auto r = Db().Execute(q.sql, q.waarden);
  const int nr = r.ColumnIndex(QStringLiteral("Nummer"));
  const int cn = r.ColumnIndex(QStringLiteral("CNummer"));
  // ColumnIndex is checked before it is used, as the rows are indexed with it below.
  ASSERT_GE(nr, 0);
  ASSERT_GE(cn, 0);
  for (const auto& rij : r.rows) {
    const int k = static_cast<int>(rij[nr].ToInt64());
    // With either text enough, a customer holding one must show 1 and a customer holding both 2.
    EXPECT_EQ(rij[cn].ToInt64(), (metA.contains(k) ? 1 : 0) + (metB.contains(k) ? 1 : 0)) << k;
  }
}

// An empty question restricts nothing, which makes it the way to see all customers with their
// first contact.
TEST_P(KlantenOpCriteriaQuery, TheResultHasItsColumnsInOrderAndTheFirstContact) {
  rKlantCriteriaVraag vraag;
  const auto q = KlantenOpCriteriaGeordend(vraag);
  const auto r = Db().Execute(q.sql, q.waarden);
  QStringList namen;
  for (const auto& c : r.columns)
    namen << c.name;
  // Joined into one text, the names must agree in order as well as in spelling.
  EXPECT_EQ(namen.join(u','), KlantenOpCriteriaKolommen().join(u','));
  // Joining the contacts may neither drop a customer without one nor repeat a customer with
  // several.
  EXPECT_EQ(static_cast<qint64>(r.rows.size()), 3000) << "every customer once, with or without a contact";

  // Against the first contacts themselves.
  QMap<int, QString> achternaam;
  for (const auto& c : Db().Execute(QStringLiteral("SELECT Relatienummer, Achternaam FROM Contactpersonen WHERE "
                                                   "Relatietype = 'K' AND Volgorde = 1"))
                           .rows)
    achternaam.insert(static_cast<int>(c[0].ToInt64()), c[1].ToText());
  // These two limits make sure that both branches of the loop below are reached: many customers
  // with a first contact, and some without.
  ASSERT_GT(achternaam.size(), 1500);
  ASSERT_LT(achternaam.size(), 3000);
  const int nr = r.ColumnIndex(QStringLiteral("Nummer"));
  const int an = r.ColumnIndex(QStringLiteral("Achternaam"));
  int zonder = 0;
  for (const auto& rij : r.rows) {
    const int k = static_cast<int>(rij[nr].ToInt64());
    // A customer without a first contact must show null, not a name borrowed from a later contact.
    if (!achternaam.contains(k)) {
      EXPECT_TRUE(rij[an].IsNull()) << k;
      ++zonder;
    } else {
      EXPECT_EQ(rij[an].ToText(), achternaam.value(k)) << k;
    }
  }
  // This closes the count: each contact in the map must belong to a customer in the result,
  // otherwise the number of customers without one would be too high.
  EXPECT_EQ(zonder, 3000 - achternaam.size());

  // The current customer alone, before the first search.
  const int eerste = static_cast<int>(r.rows.front()[nr].ToInt64());
  const auto h = HuidigeKlantSql(eerste);
  const auto een = Db().Execute(h.sql, h.waarden);
  ASSERT_EQ(een.rows.size(), 1u);
  // The index nr comes from the other result, so this also relies on both statements having Nummer
  // in the same place.
  EXPECT_EQ(een.rows[0][nr].ToInt64(), eerste);
  EXPECT_EQ(een.columns.size(), r.columns.size());
}

TEST_P(KlantenOpCriteriaQuery, NewsletterCountryAndSalesConditions) {
  // The three are told apart by country, so the exact sets below hold only while no generated
  // customer lives in Duitsland.
  const int ja = NieuweKlant(QStringLiteral("Abonnee"), QStringLiteral("5000"), QStringLiteral("Duitsland"));
  const int afgemeld = NieuweKlant(QStringLiteral("Afgemeld"), QStringLiteral("5000"), QStringLiteral("Duitsland"));
  const int leeg = NieuweKlant(QStringLiteral("Nooit gezet"), QStringLiteral("5000"), QStringLiteral("Duitsland"));
  Db().Execute(QStringLiteral("UPDATE Klanten SET Nieuwsbrief = ?, nieuwsbriefafgemeld = ? WHERE Nummer = ?"),
               {true, false, ja});
  Db().Execute(QStringLiteral("UPDATE Klanten SET Nieuwsbrief = ?, nieuwsbriefafgemeld = ? WHERE Nummer = ?"),
               {true, true, afgemeld});
  // Null in both fields stands for a customer whose newsletter choice was never made.
  Db().Execute(QStringLiteral("UPDATE Klanten SET Nieuwsbrief = NULL, nieuwsbriefafgemeld = NULL WHERE Nummer = ?"),
               {leeg});

  rKlantCriteriaVraag vraag;
  vraag.land = true;
  vraag.landNaam = QStringLiteral("Duitsland");
  EXPECT_EQ(Gevonden(vraag), (QSet<int>{ja, afgemeld, leeg}));
  vraag.nieuwsbrief = true;
  // Being subscribed looks at Nieuwsbrief alone, so the customer who has since unsubscribed is
  // still found; leaving that one out takes nietAfgemeld as well.
  EXPECT_EQ(Gevonden(vraag), (QSet<int>{ja, afgemeld}));
  vraag.nieuwsbrief = false;
  vraag.nietAfgemeld = true;
  EXPECT_EQ(Gevonden(vraag), (QSet<int>{ja, leeg})) << "a flag never set is not unsubscribed";
  vraag.nieuwsbrief = true;
  EXPECT_EQ(Gevonden(vraag), (QSet<int>{ja}));
  // The country ticked without a country chosen does not restrict.
  rKlantCriteriaVraag zonderLand;
  zonderLand.land = true;
  EXPECT_EQ(Gevonden(zonderLand).size(), 3003);

  // Sales: one of shop 2, one without a shop number.
  Db().Execute(QStringLiteral("INSERT INTO Verkoophandelingen (Klantnr, multishopnr) VALUES (?, ?)"), {ja, "2"});
  Db().Execute(QStringLiteral("INSERT INTO Verkoophandelingen (Klantnr, multishopnr) VALUES (?, ?)"), {afgemeld, ""});
  rKlantCriteriaVraag verkoop;
  verkoop.land = true;
  verkoop.landNaam = QStringLiteral("Duitsland");
  verkoop.alleenMetVerkoop = true;
  // Any sale is enough here, whichever shop made it; only leeg has none.
  EXPECT_EQ(Gevonden(verkoop), (QSet<int>{ja, afgemeld}));
  verkoop.multishop = true;
  verkoop.multishopnr = QStringLiteral("2");
  EXPECT_EQ(Gevonden(verkoop), (QSet<int>{ja}));
  // A shop without number: the sales with an empty shop text.
  verkoop.multishopnr = QString();
  EXPECT_EQ(Gevonden(verkoop), (QSet<int>{afgemeld}));
  // The multishop restriction is off while sales are not asked for.
  verkoop.alleenMetVerkoop = false;
  // The multishop tick is still set, but it counts only together with alleenMetVerkoop. With that
  // off, the customer without sales is back.
  EXPECT_EQ(Gevonden(verkoop), (QSet<int>{ja, afgemeld, leeg}));
}

// Here a row is a contact and not a customer, so a customer with three contacts counts three times
// and one without contacts not at all.
TEST_P(KlantenOpCriteriaQuery, ContactExportListsEveryContactOfTheCustomersFound) {
  rKlantCriteriaVraag vraag;
  vraag.postcode = true;
  vraag.postcodeVan = QStringLiteral("1000");
  vraag.postcodeTot = QStringLiteral("4999");
  // The newsletter conditions do not apply to the contacts.
  vraag.nieuwsbrief = true;
  const auto q = ContactpersonenOpCriteriaSql(vraag);
  const auto r = Db().Execute(q.sql, q.waarden);
  QStringList namen;
  for (const auto& c : r.columns)
    namen << c.name;
  EXPECT_EQ(namen.join(u','), ContactpersonenOpCriteriaKolommen().join(u','));
  // The expected count comes from a join written out by hand, with the same postcode rule as the
  // customer query and without any newsletter condition.
  const qint64 verwacht =
      Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Contactpersonen c JOIN Klanten k ON k.Nummer = "
                                  "c.Relatienummer WHERE c.Relatietype = 'K' AND (LOWER(k.Postcode) >= '1000' AND "
                                  "(LOWER(k.Postcode) <= '4999' OR LOWER(k.Postcode) LIKE '4999%'))"))
          .Scalar()
          .ToInt64();
  EXPECT_GT(verwacht, 500);
  EXPECT_EQ(static_cast<qint64>(r.rows.size()), verwacht);
  // A customer without contacts is absent.
  const int los = NieuweKlant(QStringLiteral("Zonder contact"), QStringLiteral("2000"));
  const auto r2 = Db().Execute(q.sql, q.waarden);
  EXPECT_EQ(static_cast<qint64>(r2.rows.size()), verwacht);
  Db().Execute(QStringLiteral("INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Achternaam) VALUES "
                              "('K', ?, 1, 'Jansen')"),
               {los});
  // The same statement is run again on changed data: one contact added gives exactly one row more.
  EXPECT_EQ(static_cast<qint64>(Db().Execute(q.sql, q.waarden).rows.size()), verwacht + 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, KlantenOpCriteriaQuery, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
