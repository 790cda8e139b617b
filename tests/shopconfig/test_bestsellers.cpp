// The best sellers of a recent period on an administration of real size, on
// both engines, beside a count made here from the rows themselves.

#include "shopconfig/U_Bestsellers.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QTemporaryDir>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Checks the best sellers list from its period boundaries up to the full ranking. BestsellersBegin
// turns a period number into a first day, and BestsellersOpvragen ranks the articles invoiced
// since that day. A small fixture uses three or four articles whose order can be worked out by
// hand; a large one compares the result with Geteld, which reads the plain rows and does the
// joining, summing and sorting in C++. Both fixtures run on SQLite and on PostgreSQL, so the two
// engines must agree on ties and empty values too.
TEST(BestsellersPeriode, EachPeriodCountsBackFromToday) {
  const QDate dag(2024, 3, 31);
  // Periods 0 to 4 go back seven days, one month, three months, six months and a year. A day the
  // target month lacks becomes its last day: six months before 31 March is 30 September.
  EXPECT_EQ(BestsellersBegin(0, dag), QDate(2024, 3, 24));
  EXPECT_EQ(BestsellersBegin(1, dag), QDate(2024, 2, 29)) << "a month back from the 31st";
  EXPECT_EQ(BestsellersBegin(2, dag), QDate(2023, 12, 31));
  EXPECT_EQ(BestsellersBegin(3, dag), QDate(2023, 9, 30));
  EXPECT_EQ(BestsellersBegin(4, dag), QDate(2023, 3, 31));
  for (int periode : {-1, 5, 100})
    EXPECT_FALSE(BestsellersBegin(periode, dag).isValid()) << periode;
}

// Three articles sold in the period on a fresh administration: a maximum of
// 10 gives the three, the largest summed quantity first, equal sums by the
// highest single invoice amount.
class BestsellersKlein : public test::TDataModTest {};

TEST_P(BestsellersKlein, AMaximumOfTenWithThreeArticlesSoldGivesTheThree) {
  const int a = NieuwArtikel(QStringLiteral("Appel"));
  const int b = NieuwArtikel(QStringLiteral("Peer"));
  // Kers stays out of the webshop, so it must drop from the list when the webshop flag is passed.
  const int c = NieuwArtikel(QStringLiteral("Kers"), {{QStringLiteral("OpnemenInWebShop"), false}});
  const int oud = NieuwArtikel(QStringLiteral("Oud"));
  const auto factuur = [&](const QDate& datum, const QList<std::tuple<int, int, const char16_t*>>& regels) {
    Db().Execute(QStringLiteral("INSERT INTO Factuur (Factuurnummer, Datum) VALUES (?, ?)"),
                 {TDbValue::Decimal(10000), datum});
    // The new invoice is found again as the highest Nummer, which holds as long as nothing else
    // adds invoices in between. Its lines refer to it as a decimal with four places, so number 7
    // is stored as raw 70000.
    const qint64 nummer = Waarde(QStringLiteral("SELECT MAX(Nummer) FROM Factuur")).ToInt64();
    for (const auto& [artikel, aantal, bedrag] : regels)
      Db().Execute(QStringLiteral("INSERT INTO Factuurartikel (FactuurReferentieNummer, Artikelnr, Aantal, Bedrag) "
                                  "VALUES (?, ?, ?, ?)"),
                   {TDbValue::Decimal(nummer * 10000), artikel, TDbValue::Decimal(aantal * 10000LL),
                    TDbValue::Decimal(Currency::FromText(bedrag).Raw())});
  };
  const QDate vandaag = QDate::currentDate();
  // With the next invoice the sums become a = 2 + 1 = 3, b = 5 and c = 5. The tie goes to c, whose
  // highest amount is 7.5 against 3 for b.
  factuur(vandaag, {{a, 2, u"4"}, {b, 5, u"3"}, {c, 5, u"7.5"}});
  factuur(vandaag.addDays(-3), {{a, 1, u"2"}});
  // Eight days ago is one day before period 0 begins but well within a month, so this quantity of
  // 100 is absent from the first three lists and leads the last one.
  factuur(vandaag.addDays(-8), {{oud, 100, u"1"}});  // before the period
  const auto s = [](int n) { return QString::number(n); };
  EXPECT_EQ(BestsellersOpvragen(0, 10, false), (QStringList{s(c), s(b), s(a)}));
  EXPECT_EQ(BestsellersOpvragen(0, 10, true), (QStringList{s(b), s(a)}));
  EXPECT_EQ(BestsellersOpvragen(0, 2, false), (QStringList{s(c), s(b)}));
  EXPECT_EQ(BestsellersOpvragen(1, 10, false), (QStringList{s(oud), s(c), s(b), s(a)}));
}

INSTANTIATE_TEST_SUITE_P(Engines, BestsellersKlein, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

constexpr test::rBenchGrootte kGrootte{
    .articles = 3000, .customers = 500, .salesLines = 40000, .invoices = true, .recentLines = 20000};

// Works on a generated administration of the size above. Geteld is the yardstick for the query
// under test, so it must keep to the same rules without sharing its SQL; only BestsellersBegin is
// used by both sides.
class Bestsellers : public test::TBenchAdministratieTest {
 protected:
  Bestsellers() : TBenchAdministratieTest(kGrootte) {}

  // The list as the rows themselves give it: every invoice line of an
  // existing article from the invoice's date on, summed here.
  QStringList Geteld(int periode, int maximum, bool webshop) {
    const QDate begin = BestsellersBegin(periode, QDate::currentDate());
    // Doubles as the list of existing articles: a line whose article is not in it is skipped
    // below. An empty webshop flag counts as not published.
    std::map<qint64, bool> inWebshop;
    for (const auto& rij : Db().Execute(QStringLiteral("SELECT Nummer, OpnemenInWebShop FROM Artikels")).rows)
      inWebshop[rij[0].ToInt64()] = rij[1].IsNull() ? false : rij[1].ToBool();
    // An invoice without a date gets day 0, which lies far before the start of a period, so its
    // lines fall out by the ordinary date test.
    std::map<qint64, int> datum;  // invoice number -> Julian day
    for (const auto& rij : Db().Execute(QStringLiteral("SELECT Nummer, Datum FROM Factuur")).rows)
      datum[rij[0].ToInt64()] = rij[1].IsNull() ? 0 : static_cast<int>(rij[1].ToDate().toJulianDay());
    struct rTelling {
      qint64 som = 0;
      // Starting from the lowest value lets a negative amount become the maximum too. An article
      // with empty amounts alone keeps this value and comes last among equal sums.
      qint64 maxim = INT64_MIN;
    };
    std::map<qint64, rTelling> tellingen;
    for (const auto& rij :
         Db().Execute(QStringLiteral("SELECT FactuurReferentieNummer, Artikelnr, Aantal, Bedrag FROM Factuurartikel"))
             .rows) {
      if (rij[1].IsNull())
        continue;
      // The reference is a decimal with four places, so the raw value is divided by 10000 to get
      // the plain number that keys the date map: raw 70000 gives invoice 7.
      const qint64 factuur = rij[0].ToDecimalRaw() / 10000;
      const qint64 artikel = rij[1].ToInt64();
      const auto d = datum.find(factuur);
      const auto a = inWebshop.find(artikel);
      if (d == datum.end() || a == inWebshop.end() || d->second < begin.toJulianDay() || (webshop && !a->second))
        continue;
      rTelling& t = tellingen[artikel];
      // An empty quantity adds nothing, but its line still gives the article an entry, so an
      // article can be listed with a sum of 0.
      t.som += rij[2].IsNull() ? 0 : rij[2].ToDecimalRaw();
      t.maxim = std::max<qint64>(t.maxim, rij[3].IsNull() ? INT64_MIN : rij[3].ToDecimalRaw());
    }
    // The map is ordered by article number and cannot be sorted otherwise, so its entries are
    // copied to a vector first.
    std::vector<std::pair<qint64, rTelling>> lijst(tellingen.begin(), tellingen.end());
    std::sort(lijst.begin(), lijst.end(), [](const auto& a, const auto& b) {
      if (a.second.som != b.second.som)
        return a.second.som > b.second.som;
      if (a.second.maxim != b.second.maxim)
        return a.second.maxim > b.second.maxim;
      // Article numbers are unique, so this last comparison leaves no equal entries and the
      // outcome does not depend on std::sort, which does not keep the order of equals.
      return a.first < b.first;
    });
    QStringList uit;
    for (size_t i = 0; i < lijst.size() && static_cast<int>(i) < maximum; ++i)
      uit << QString::number(lijst[i].first);
    return uit;
  }

  // A new invoice today with one line of each (article, quantity, amount).
  void Factuur(const QList<std::tuple<qint64, int, const char16_t*>>& regels, const QDate& regelDatum = {}) {
    Db().Execute(QStringLiteral("INSERT INTO Factuur (Factuurnummer, Datum) VALUES (?, ?)"),
                 {TDbValue::Decimal(99999990000LL), QDate::currentDate()});
    // Picks up the invoice just inserted as the highest Nummer; the lines below need it for their
    // reference.
    const qint64 nummer = Db().Execute(QStringLiteral("SELECT MAX(Nummer) FROM Factuur")).Scalar().ToInt64();
    for (const auto& [artikel, aantal, bedrag] : regels)
      Db().Execute(QStringLiteral("INSERT INTO Factuurartikel (FactuurReferentieNummer, Artikelnr, Aantal, Bedrag, "
                                  "Datum) VALUES (?, ?, ?, ?, ?)"),
                   {TDbValue::Decimal(nummer * 10000), artikel, TDbValue::Decimal(aantal * 10000LL),
                    TDbValue::Decimal(Currency::FromText(bedrag).Raw()),
                    regelDatum.isValid() ? TDbValue(regelDatum) : TDbValue(QDate::currentDate())});
  }
};

TEST_P(Bestsellers, TheLastMonthComesOutAsTheRowsGiveIt) {
  for (int periode = 0; periode <= 4; ++periode) {
    SCOPED_TRACE(periode);
    const QStringList lijst = BestsellersOpvragen(periode, 25, false);
    EXPECT_EQ(lijst, Geteld(periode, 25, false));
    // The week of period 0 is compared with the count but not required to fill all 25 places.
    if (periode >= 1) {
      EXPECT_EQ(lijst.size(), 25) << "the generator's recent lines fill a month";
    }
  }
  // A period outside 0 to 4 and a maximum of 0 give an empty list, without a dialog.
  EXPECT_TRUE(BestsellersOpvragen(5, 25, false).isEmpty());
  EXPECT_TRUE(BestsellersOpvragen(-1, 25, false).isEmpty());
  EXPECT_TRUE(BestsellersOpvragen(1, 0, false).isEmpty());
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(Bestsellers, ATieGoesByTheHighestAmountThenTheArticleNumber) {
  const QStringList voor = BestsellersOpvragen(1, 3, false);
  ASSERT_EQ(voor.size(), 3);
  // Two articles far ahead with the same sum; the second has the higher
  // single amount. Then two more with sum and amount alike.
  const qint64 a = 11;
  const qint64 b = 12;
  const qint64 c = 21;
  const qint64 d = 22;
  // Together with the next invoice this adds 100000 to both a and b (60000 + 40000), and b wins
  // with 9 against 5. For c and d sum and amount are equal, so 21 comes before 22.
  Factuur({{a, 100000, u"5"}, {b, 60000, u"9"}, {c, 50000, u"3"}, {d, 50000, u"3"}});
  Factuur({{b, 40000, u"1"}});
  const QStringList lijst = BestsellersOpvragen(1, 4, false);
  EXPECT_EQ(lijst, (QStringList{QString::number(b), QString::number(a), QString::number(c), QString::number(d)}));
  EXPECT_EQ(lijst, Geteld(1, 4, false));

  // The invoice's date counts, not the line's: a line dated years ago on an
  // invoice of today is sold today.
  Factuur({{33, 300000, u"1"}}, QDate(2001, 1, 1));
  // The quantity of 300000 exceeds the 100000 added above, so article 33 leads if its line counts
  // at all.
  EXPECT_EQ(BestsellersOpvragen(0, 1, false), QStringList{QStringLiteral("33")});
}

TEST_P(Bestsellers, UnpublishedArticlesAreLeftOutWithTheWebshopFlag) {
  const QStringList alle = BestsellersOpvragen(2, 10, false);
  ASSERT_EQ(alle.size(), 10);
  // The two best sellers leave the webshop.
  for (int i = 0; i < 2; ++i)
    Db().Execute(QStringLiteral("UPDATE Artikels SET OpnemenInWebShop = ? WHERE Nummer = ?"),
                 {false, alle[i].toLongLong()});
  const QStringList webshop = BestsellersOpvragen(2, 10, true);
  EXPECT_EQ(webshop, Geteld(2, 10, true));
  EXPECT_FALSE(webshop.contains(alle[0]));
  EXPECT_FALSE(webshop.contains(alle[1]));
  // With the first two gone the other eight move up two places: old positions 2 to 9 become 0 to
  // 7. The last two places go to articles that were not in the first list.
  EXPECT_EQ(webshop.mid(0, 8), alle.mid(2, 8));
  EXPECT_EQ(BestsellersOpvragen(2, 10, false), alle) << "without the flag they stay";
}

INSTANTIATE_TEST_SUITE_P(Engines, Bestsellers, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
