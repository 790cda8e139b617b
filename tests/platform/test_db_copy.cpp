// Copying a whole database: from a local file to a server database, with the
// tables as the source has them, the rows and the identity counters.
#include "platform/db/U_DbCopy.h"
#include "support/core/U_TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

const char* const kSchema = R"(
TABLE Klanten
  Nummer        INTEGER IDENTITY
  Naam          VARCHAR(40)
  Saldo         DECIMAL(19,4)
  Actief        BOOLEAN DEFAULT TRUE
  Sinds         TIMESTAMP
  KEY Nummer
  INDEX NaamIndex (Naam)

TABLE Notities
  Klant         INTEGER NOT NULL
  Volgnr        INTEGER IDENTITY BY DEFAULT
  Tekst         CLOB
  KEY Klant, Volgnr
)";

class DbCopyTest : public ::testing::TestWithParam<tDbEngine> {};

TEST_P(DbCopyTest, CopiesTablesRowsAndIdentityCounters) {
  ASSERT_TRUE(test::PostgresConfigured() || GetParam() == deSQLite);
  QTemporaryDir dir;
  const TDbConnectionParams sourceParams = test::FreshDatabaseParams(deSQLite, dir.path());
  TDbConnection::CreateDatabase(sourceParams);
  auto source = TDbConnection::Open(sourceParams);
  const TDbSchema schema = TDbSchema::Parse(QString::fromUtf8(kSchema));
  for (const auto& t : schema.Tables())
    source->CreateTable(t);
  // More rows than one page, so that the copy pages through them.
  source->StartTransaction();
  for (int i = 1; i <= 2500; ++i)
    source->Execute("INSERT INTO Klanten (Naam, Saldo, Sinds) VALUES (?, ?, ?)",
                    {QString("Klant %1 Ünïcode").arg(i), TDbValue::Decimal(i * 10001),
                     QDateTime(QDate(2024, 1, 1), QTime(12, 0)).addSecs(i)});
  source->Execute("INSERT INTO Notities (Klant, Tekst) VALUES (1, 'a'), (1, 'b'), (2, NULL)");
  source->Commit();
  // The highest numbers were handed out once: they must not come back.
  source->Execute("DELETE FROM Klanten WHERE Nummer > 2490");
  source->Execute("DELETE FROM Notities WHERE Volgnr = 3");

  const TDbConnectionParams targetParams = test::FreshDatabaseParams(GetParam(), dir.path() + "/target");
  TDbConnection::CreateDatabase(targetParams);
  {
    auto target = TDbConnection::Open(targetParams);
    QStringList seen;
    CopyDatabase(*source, *target, [&](const QString& table, int, int) { seen << table; });
    EXPECT_EQ(seen.size(), 3);  // two tables and the end
    EXPECT_TRUE(target->IndexExists("Klanten", "NaamIndex"));
    EXPECT_EQ(target->ReadTable("Notities")->key.join(",").toLower(), "klant,volgnr");
    EXPECT_EQ(target->Execute("SELECT count(*) FROM Klanten").Scalar().ToInt64(), 2490);
    const TDbResult r = target->Execute("SELECT Naam, Saldo, Actief, Sinds FROM Klanten WHERE Nummer = 77");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].ToText(), "Klant 77 Ünïcode");
    EXPECT_EQ(r.rows[0][1].ToDecimalRaw(), 77 * 10001);
    EXPECT_TRUE(r.rows[0][2].ToBool());
    EXPECT_EQ(r.rows[0][3].ToDateTime(), QDateTime(QDate(2024, 1, 1), QTime(12, 0)).addSecs(77));
    target->Execute("INSERT INTO Klanten (Naam) VALUES ('nieuw')");
    EXPECT_EQ(target->Execute("SELECT Nummer FROM Klanten WHERE Naam = 'nieuw'").Scalar().ToInt64(), 2501);
    target->Execute("INSERT INTO Notities (Klant, Tekst) VALUES (3, 'c')");
    EXPECT_EQ(target->Execute("SELECT Volgnr FROM Notities WHERE Klant = 3").Scalar().ToInt64(), 4);
  }
  TDbConnection::DropDatabase(targetParams);
}

TEST(DbCopy, AFailureLeavesTheTargetEmpty) {
  QTemporaryDir dir;
  const TDbConnectionParams sourceParams = test::FreshDatabaseParams(deSQLite, dir.path());
  TDbConnection::CreateDatabase(sourceParams);
  auto source = TDbConnection::Open(sourceParams);
  const TDbSchema schema = TDbSchema::Parse(QString::fromUtf8(kSchema));
  for (const auto& t : schema.Tables())
    source->CreateTable(t);
  const TDbConnectionParams targetParams = test::FreshDatabaseParams(deSQLite, dir.path() + "/target");
  TDbConnection::CreateDatabase(targetParams);
  auto target = TDbConnection::Open(targetParams);
  target->CreateTable(*source->ReadTable("Notities"));  // the second table is in the way
  EXPECT_THROW(CopyDatabase(*source, *target), EDatabaseError);
  EXPECT_EQ(target->TableNames(), QStringList({"Notities"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, DbCopyTest, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
