// Promotions on an administration of real size with invoices in the last
// weeks: the offers are exactly the best sellers the service names, and the
// cross-marketing candidates of articles agree with a count made here from
// the invoice rows themselves.
#include "catalogue/U_Promotie.h"
#include "shopconfig/U_Bestsellers.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QDate>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

constexpr test::rBenchGrootte kGrootte{
    .articles = 3000, .customers = 500, .salesLines = 40000, .invoices = true, .recentLines = 20000};

class CrossmarketingBench : public test::TBenchAdministratieTest {
 protected:
  CrossmarketingBench() : TBenchAdministratieTest(kGrootte) {}

  // The candidates as the rows give them: per invoice after the day, its
  // articles; for the article's invoices the other articles' lines counted.
  QList<int> Geteld(int artikel, int maanden, int aantal) {
    const QDate vanaf = QDate::currentDate().addMonths(-maanden);
    std::set<qint64> recent;
    for (const auto& r : Db().Execute("SELECT Nummer, Datum FROM Factuur").rows)
      if (!r[1].IsNull() && r[1].ToDate() > vanaf)
        recent.insert(r[0].ToInt64());
    std::map<qint64, std::vector<qint64>> regels;  // invoice -> article numbers of its lines
    for (const auto& r : Db().Execute("SELECT FactuurReferentieNummer, Artikelnr FROM Factuurartikel").rows) {
      if (r[1].IsNull() || r[0].IsNull())
        continue;
      const qint64 factuur = r[0].ToDecimalRaw() / 10000;
      if (recent.count(factuur))
        regels[factuur].push_back(r[1].ToInt64());
    }
    std::map<qint64, int> tellingen;
    for (const auto& [factuur, artikelen] : regels) {
      if (std::find(artikelen.begin(), artikelen.end(), artikel) == artikelen.end())
        continue;
      for (const qint64 a : artikelen)
        if (a != artikel)
          ++tellingen[a];
    }
    std::vector<std::pair<qint64, int>> lijst(tellingen.begin(), tellingen.end());
    std::sort(lijst.begin(), lijst.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    QList<int> uit;
    for (size_t i = 0; i < lijst.size() && static_cast<int>(i) < aantal; ++i)
      uit << static_cast<int>(lijst[i].first);
    return uit;
  }
};

TEST_P(CrossmarketingBench, CandidatesAgreeWithTheInvoiceRows) {
  // The most sold articles of the last month, and a few of the middle.
  const QStringList veel = BestsellersOpvragen(1, 40, false);
  ASSERT_GE(veel.size(), 10) << "the administration has recent invoices";
  int metKandidaten = 0;
  for (const int i : {0, 1, 2, 10, 25, 39}) {
    if (i >= veel.size())
      continue;
    const int artikel = veel[i].toInt();
    for (const int basis : {0, 1}) {
      const QList<int> verwacht = Geteld(artikel, basis == 0 ? 12 : 6, 5);
      EXPECT_EQ(GeefCrossmarketingArtikelen(basis, 5, artikel), verwacht) << artikel << " basis " << basis;
      metKandidaten += verwacht.isEmpty() ? 0 : 1;
    }
  }
  EXPECT_GT(metKandidaten, 0) << "some articles were invoiced together with others";
}

TEST_P(CrossmarketingBench, TheOffersAreExactlyTheBestSellers) {
  const QStringList lijst = BestsellersOpvragen(0, 25, true);
  ASSERT_FALSE(lijst.isEmpty()) << "articles were sold last week";
  EXPECT_EQ(PromotieArtikelenZetten(tPromotieStatus::Aanbieding, 0, 25), lijst.size());
  QSet<QString> gezet;
  for (const auto& r : Db().Execute("SELECT Nummer FROM Artikels WHERE AanbiedingInWebShop = ?", {true}).rows)
    gezet.insert(QString::number(r[0].ToInt64()));
  EXPECT_EQ(gezet, QSet<QString>(lijst.begin(), lijst.end()));
}

INSTANTIATE_TEST_SUITE_P(Engines, CrossmarketingBench, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
