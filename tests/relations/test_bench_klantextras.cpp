// The customers' side rows of the benchmark generator, on both engines: what
// the customers window, its lookups and the documents panel will meet on an
// administration of real size, and the rules those rows must keep to be
// what the program itself would have written.
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QSet>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

constexpr test::rBenchGrootte kGrootte{.customers = 3000, .customerExtras = true};

class BenchKlantExtras : public test::TBenchAdministratieTest {
 protected:
  BenchKlantExtras() : TBenchAdministratieTest(kGrootte) {}
  qint64 Getal(const QString& sql, const QList<TDbValue>& waarden = {}) {
    return Db().Execute(sql, waarden).Scalar().ToInt64();
  }
};

TEST_P(BenchKlantExtras, EveryCustomerHasOneToThreeAddressesWithTheMainOneFirst) {
  const qint64 klanten = Getal(QStringLiteral("SELECT COUNT(*) FROM Klanten"));
  ASSERT_EQ(klanten, 3000);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Adressen WHERE Relatietype = 'K' AND Adrestype = 'P' AND "
                                 "Volgorde = 1")),
            klanten);
  // Per customer: how many, and the orders 1..n without gaps.
  const auto rijen = Db().Execute(QStringLiteral("SELECT Relatienummer, COUNT(*), MAX(Volgorde) FROM Adressen WHERE "
                                                 "Relatietype = 'K' GROUP BY Relatienummer"))
                         .rows;
  ASSERT_EQ(rijen.size(), klanten);
  QSet<qint64> aantallen;
  for (const auto& r : rijen) {
    EXPECT_GE(r[1].ToInt64(), 1);
    EXPECT_LE(r[1].ToInt64(), 3);
    EXPECT_EQ(r[2].ToInt64(), r[1].ToInt64()) << "customer " << r[0].ToInt64();
    aantallen << r[1].ToInt64();
  }
  EXPECT_EQ(aantallen.size(), 3) << "one, two and three addresses all occur";
  EXPECT_GT(Getal(QStringLiteral("SELECT COUNT(*) FROM Adressen WHERE Adrestype = 'F'")), 0);
  EXPECT_GT(Getal(QStringLiteral("SELECT COUNT(*) FROM Adressen WHERE Adrestype = 'A'")), 0);
}

TEST_P(BenchKlantExtras, ContactPersonsCriteriaAndTasksKeepTheirRules) {
  // Contact persons: at most three, ordered from 1, on most customers but
  // not all.
  const qint64 metContact =
      Getal(QStringLiteral("SELECT COUNT(DISTINCT Relatienummer) FROM Contactpersonen WHERE Relatietype = 'K'"));
  EXPECT_GT(metContact, 1500);
  EXPECT_LT(metContact, 3000);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM (SELECT Relatienummer FROM Contactpersonen GROUP BY "
                                 "Relatienummer HAVING COUNT(*) > 3 OR MIN(Volgorde) <> 1 OR MAX(Volgorde) <> "
                                 "COUNT(*)) x")),
            0);
  // Criteria: the twenty standard texts, no text twice on one customer (as
  // the key compares them), and own texts that are not standard.
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM StdCriteria")), 20);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM (SELECT KlantNummer, LOWER(Omschrijving) FROM Klantcriteria "
                                 "GROUP BY KlantNummer, LOWER(Omschrijving) HAVING COUNT(*) > 1) x")),
            0);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Klantcriteria WHERE Omschrijving LIKE 'Eigen %'")), 150);
  EXPECT_GT(Getal(QStringLiteral("SELECT COUNT(*) FROM Klantcriteria k JOIN StdCriteria s ON s.Omschrijving = "
                                 "k.Omschrijving")),
            2000);
  // Tasks: one customer in three, one to three each, done ones with a date.
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(DISTINCT KlantNummer) FROM Taken")), 1000);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM (SELECT KlantNummer FROM Taken GROUP BY KlantNummer HAVING "
                                 "COUNT(*) > 3) x")),
            0);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Taken WHERE Voltooid = ? AND DatumVoltooid IS NULL"), {true}),
            0);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Taken WHERE KlantNummer NOT IN (SELECT Nummer FROM Klanten)")),
            0);
}

TEST_P(BenchKlantExtras, FreeFieldsHaveAValuePerDefinitionOnHalfTheCustomers) {
  const auto defs = Db().Execute(QStringLiteral("SELECT Nummer, Volgorde FROM KlantenVrijeveldenDef")).rows;
  ASSERT_EQ(defs.size(), 5);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM KlantenVrijevelden")), 1500 * 5);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM KlantenVrijevelden v LEFT JOIN KlantenVrijeveldenDef d ON "
                                 "d.Nummer = v.Vrijveldnr WHERE d.Nummer IS NULL OR d.Volgorde <> v.Volgorde")),
            0)
      << "every value points to its definition and carries its order";
}

TEST_P(BenchKlantExtras, ContactMomentsHaveUniqueNumbersFromTwoOn) {
  const auto r = Db().Execute(QStringLiteral("SELECT MIN(Nummer), MAX(Nummer), COUNT(DISTINCT Nummer), COUNT(*) FROM "
                                             "Bestanden"))
                     .rows;
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0][0].ToInt64(), 2);
  EXPECT_EQ(r[0][2].ToInt64(), r[0][3].ToInt64()) << "no number twice";
  EXPECT_EQ(r[0][1].ToInt64(), r[0][3].ToInt64() + 1) << "numbers without gaps";
  EXPECT_GT(r[0][3].ToInt64(), 3000);
  // Customers' rows only, coded by the customer's number; notes without a
  // file beside attachments with one.
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE DataSource <> 1")), 0);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Bestanden b LEFT JOIN Klanten k ON b.Code = CAST(k.Nummer AS "
                                 "VARCHAR(20)) WHERE k.Nummer IS NULL")),
            0);
  const qint64 bijlagen = Getal(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE FileName LIKE '%.pdf'"));
  EXPECT_GT(bijlagen, 0);
  EXPECT_GT(Getal(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE FileName IS NULL OR FileName = ''")), bijlagen);
}

INSTANTIATE_TEST_SUITE_P(Engines, BenchKlantExtras, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
