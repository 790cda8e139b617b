// Letters over an administration of real size, on both engines: every
// customer read for a letter run in a few statements per thousand, and a
// letter to a selection of them merged whole.
#include "relations/U_DataMod_Print.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestLibreOffice.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

constexpr test::rBenchGrootte kGrootte{.customers = 100000, .customerExtras = true};

class BrievenBench : public test::TBenchAdministratieTest {
 protected:
  BrievenBench() : TBenchAdministratieTest(kGrootte) {}
};

TEST_P(BrievenBench, AllCustomersAreReadAWindowAtATimeNeverPerCustomer) {
  TDataMod_Print dm;
  const QRegularExpression klantTabellen(QStringLiteral(R"(\b(klanten|adressen|contactpersonen)\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
  int lezingen = 0;
  QMap<QString, int> soorten;  // the statements by their text, for a failure
  Db().SetStatementHook([&](const QString& sql, const TDbResult&) {
    if (klantTabellen.match(sql).hasMatch()) {
      ++lezingen;
      ++soorten[sql.left(160)];
    }
  });
  dm.Data_GetAll_Cust(-1, -1, -1, false);
  Db().SetStatementHook({});
  const qint64 klanten = Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Klanten")).Scalar().ToInt64();
  ASSERT_GE(klanten, 100000);
  EXPECT_EQ(dm.Cust.RecordCount(), klanten);
  // A count, then three statements for each window of a thousand; a few
  // more may come from the program's timers while the run takes its time on
  // a loaded machine. Reading per customer would be a hundred thousand.
  EXPECT_LE(lezingen, 1 + 3 * (klanten / 1000 + 1) + 10)
      << "statements on the customer tables:\n"
      << [&] {
           std::string tekst;
           for (auto it = soorten.cbegin(); it != soorten.cend(); ++it)
             tekst += std::to_string(it.value()) + " x " + it.key().toStdString() + "\n";
           return tekst;
         }();
  // Every customer has its main address row: the street is filled.
  int zonderStraat = 0;
  for (dm.Cust.First(); !dm.Cust.Eof(); dm.Cust.Next())
    if (dm.Cust.FieldByName(QStringLiteral("CustStreetNumber")).AsString().isEmpty())
      ++zonderStraat;
  EXPECT_EQ(zonderStraat, 0);
}

TEST_P(BrievenBench, ALetterToASelectionHoldsEachSelectedCustomerOnce) {
  Db().Execute(QStringLiteral("UPDATE Klanten SET Geselecteerd = ?"), {false});
  const auto gekozen =
      Db().Execute(QStringLiteral("SELECT Nummer, Bedrijfsnaam FROM Klanten WHERE Bedrijfsnaam IS NOT NULL AND "
                                  "Bedrijfsnaam <> '' ORDER BY Nummer LIMIT 3 OFFSET 5000"))
          .rows;
  ASSERT_EQ(gekozen.size(), 3u);
  for (const TDbRow& r : gekozen)
    Db().Execute(QStringLiteral("UPDATE Klanten SET Geselecteerd = ? WHERE Nummer = ?"), {true, r[0]});
  const QString sjabloon = map.path() + QStringLiteral("/brief.rtf");
  test::WriteFile(sjabloon,
                  QByteArrayLiteral(R"({\rtf1\ansi\\scan(Cust)\\Aan \\Cust:[CustCompanyName]\\ )"
                                    R"((\\Cust:[Number]\\)\line \\endscan\\\par \\CorrespondenceDate\\\par })"));
  TDataMod_Print dm;
  QString uit = map.path() + QStringLiteral("/brief-uit.rtf");
  QString fout;
  ASSERT_TRUE(dm.GenerateSjabloon(dsKlanten, sjabloon, uit, -2, &fout)) << fout.toStdString();
  EXPECT_EQ(dm.Cust.RecordCount(), 3);
  test::TLibreOffice lo;
  if (!lo.Ready())
    GTEST_SKIP() << "LibreOffice is not installed";
  const QString tekst = lo.ToText(QStringLiteral("brief.rtf"), test::ReadFile(uit));
  ASSERT_FALSE(tekst.isEmpty()) << lo.Log().toStdString();
  for (const TDbRow& r : gekozen) {
    const QString regel = QStringLiteral("Aan ") + r[1].ToText();
    EXPECT_EQ(tekst.count(regel), 1) << regel.toStdString() << "\n" << tekst.toStdString();
  }
  EXPECT_FALSE(tekst.contains(QLatin1String("\\Cust"))) << tekst.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, BrievenBench, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
