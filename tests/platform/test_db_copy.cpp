// Copying a whole database: from a local file to a server database, with the
// tables as the source has them, the rows and the identity counters.
#include "platform/db/U_DbCopy.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace brevanto;

namespace {

// The two tables differ in how their identity column sits: Klanten's is the whole key, while
// Notities' is BY DEFAULT and the second part of a two-column key. Volgnr counts over the whole
// table and not per Klant, which the numbers expected further down rely on.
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

// The parameter is the engine of one side only: the target in the first test, the source in the
// test with the concurrent writer. The other side is a SQLite file in both.
class DbCopyTest : public ::testing::TestWithParam<tDbEngine> {};

TEST_P(DbCopyTest, CopiesTablesRowsAndIdentityCounters) {
  // Without a configured server the PostgreSQL instance fails here instead of being skipped; the
  // SQLite instance needs no server.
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
  // Nummer is left to the identity, so row i gets number i and "Klant 77" can be looked up as
  // Nummer 77. The factor 10001 puts digits at both ends of the raw decimal (77 gives 770077), so
  // a lost or shifted digit shows. Actief is left out to let its default fill it.
  for (int i = 1; i <= 2500; ++i)
    source->Execute("INSERT INTO Klanten (Naam, Saldo, Sinds) VALUES (?, ?, ?)",
                    {QString("Klant %1 Ünïcode").arg(i), TDbValue::Decimal(i * 10001),
                     QDateTime(QDate(2024, 1, 1), QTime(12, 0)).addSecs(i)});
  // Volgnr comes out as 1, 2 and 3 across both customers; the last row also carries a NULL text.
  source->Execute("INSERT INTO Notities (Klant, Tekst) VALUES (1, 'a'), (1, 'b'), (2, NULL)");
  source->Commit();
  // The highest numbers were handed out once: they must not come back.
  source->Execute("DELETE FROM Klanten WHERE Nummer > 2490");
  // This leaves 2 as the highest Volgnr present while the counter stands at 3.
  source->Execute("DELETE FROM Notities WHERE Volgnr = 3");

  const TDbConnectionParams targetParams = test::FreshDatabaseParams(GetParam(), dir.path() + "/target");
  TDbConnection::CreateDatabase(targetParams);
  {
    // The inner scope closes this connection before the database is dropped, since PostgreSQL
    // refuses to drop a database that still has sessions.
    auto target = TDbConnection::Open(targetParams);
    QStringList seen;
    CopyDatabase(*source, *target, [&](const QString& table, int, int) { seen << table; });
    EXPECT_EQ(seen.size(), 3);  // two tables and the end
    EXPECT_TRUE(target->IndexExists("Klanten", "NaamIndex"));
    // Lowercased because an engine may spell the names its own way; the order of the key columns
    // still counts.
    EXPECT_EQ(target->ReadTable("Notities")->key.join(",").toLower(), "klant,volgnr");
    EXPECT_EQ(target->Execute("SELECT count(*) FROM Klanten").Scalar().ToInt64(), 2490);
    const TDbResult r = target->Execute("SELECT Naam, Saldo, Actief, Sinds FROM Klanten WHERE Nummer = 77");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].ToText(), "Klant 77 Ünïcode");
    EXPECT_EQ(r.rows[0][1].ToDecimalRaw(), 77 * 10001);
    EXPECT_TRUE(r.rows[0][2].ToBool());
    EXPECT_EQ(r.rows[0][3].ToDateTime(), QDateTime(QDate(2024, 1, 1), QTime(12, 0)).addSecs(77));
    target->Execute("INSERT INTO Klanten (Naam) VALUES ('nieuw')");
    // 2500 numbers were handed out and the last ten rows deleted. A counter derived from the rows
    // copied would give 2491 here; only the source's own counter gives 2501.
    EXPECT_EQ(target->Execute("SELECT Nummer FROM Klanten WHERE Naam = 'nieuw'").Scalar().ToInt64(), 2501);
    target->Execute("INSERT INTO Notities (Klant, Tekst) VALUES (3, 'c')");
    // Likewise the highest Volgnr copied is 2, yet the next must be 4, because 3 was already used.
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
  // Only the table placed here beforehand may remain: Klanten, which precedes it in the schema,
  // must not be left behind by the failed copy.
  EXPECT_EQ(target->TableNames(), QStringList({"Notities"}));
}

// The move of a real administration to its server: thousands of articles
// (a table of some 270 columns), customers with addresses and sales with
// their lines, made by the benchmark data generator as the program makes
// them.
TEST(DbCopy, MovesAGeneratedAdministrationToItsServerWhole) {
  ASSERT_TRUE(test::PostgresConfigured());
  QTemporaryDir dir;
  const QString admin = dir.path() + QStringLiteral("/admin");
  // The generator returns an empty text on success, so comparing it with "" prints its message
  // when it fails.
  ASSERT_EQ(test::BenchAdministratieMaken(admin, {3000, 2000, 6000}).toStdString(), "");
  const QStringList files = QDir(admin + QStringLiteral("/db")).entryList({QStringLiteral("*.sqlite")});
  ASSERT_EQ(files.size(), 1);
  TDbConnectionParams sourceParams;
  sourceParams.engine = deSQLite;
  sourceParams.file = admin + QStringLiteral("/db/") + files.first();
  auto source = TDbConnection::Open(sourceParams);
  // Numbers handed out and deleted again must stay handed out.
  source->Execute(QStringLiteral("DELETE FROM Artikels WHERE Nummer > (SELECT max(Nummer) - 5 FROM Artikels)"));

  const TDbConnectionParams targetParams = test::FreshDatabaseParams(dePostgreSQL, dir.path());
  TDbConnection::CreateDatabase(targetParams);
  {
    auto target = TDbConnection::Open(targetParams);
    // Read after opening, so that the comparison below covers the copy alone: it must not set a
    // single savepoint on the target.
    const qint64 savepoints = target->SavepointCount();
    CopyDatabase(*source, *target);
    EXPECT_EQ(target->SavepointCount(), savepoints);
    // The engines may differ in the case and order of the names. Lowering comes before sorting, so
    // that case can't influence the order.
    const auto lowerSorted = [](QStringList names) {
      for (auto& n : names)
        n = n.toLower();
      names.sort();
      return names.join(u',').toStdString();
    };
    EXPECT_EQ(lowerSorted(target->TableNames()), lowerSorted(source->TableNames()));

    qint64 rows = 0;
    for (const QString& table : source->TableNames()) {
      // The source's definition serves both reads, so both sides are listed by the same
      // description of the columns.
      const TDbTableDef def = *source->ReadTable(table);
      const QStringList before = test::TabelRijen(*source, def);
      const QStringList after = test::TabelRijen(*target, def);
      rows += before.size();
      EXPECT_EQ(after.size(), before.size()) << table.toStdString();
      // The four-iterator form stops at the shorter list, so a missing tail ends at after.end()
      // and is reported as "(missing)". Surplus rows in the target pass here and are caught by the
      // size check above. Only the first difference of a table is printed, cut to 3000 characters
      // a side.
      const auto differs = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
      if (differs.first != before.end())
        ADD_FAILURE() << table.toStdString() << " differs:\n  " << differs.first->toStdString().substr(0, 3000)
                      << "\n  "
                      << (differs.second != after.end() ? differs.second->toStdString().substr(0, 3000)
                                                        : std::string("(missing)"));
      for (const auto& c : def.columns) {
        if (c.type == ftDecimal) {
          const QString sum = QStringLiteral("SELECT sum(%1) FROM %2").arg(source->Quote(c.name), source->Quote(table));
          const double a = source->Execute(sum).Scalar().ToDouble();
          const double b = target->Execute(sum).Scalar().ToDouble();
          // The sums are compared as doubles, so the margin grows with their size: 0.005 for small
          // sums, about 0.006 for a sum of a thousand million.
          EXPECT_NEAR(a, b, 0.005 + std::abs(a) * 1e-12) << table.toStdString() << "." << c.name.toStdString();
        }
        if (c.identity != ikNone) {
          EXPECT_EQ(IdentityCounter(*target, table, c.name), IdentityCounter(*source, table, c.name))
              << table.toStdString() << "." << c.name.toStdString();
        }
      }
    }
    // Guards against a comparison that passes because the tables were nearly empty.
    EXPECT_GE(rows, 13000);
    // 3000 articles were generated and the five highest deleted above.
    EXPECT_EQ(target->Execute(QStringLiteral("SELECT count(*) FROM Artikels")).Scalar().ToInt64(), 2995);
    // The next article gets a number never handed out before.
    const qint64 highest = IdentityCounter(*source, QStringLiteral("Artikels"), QStringLiteral("Nummer"));
    target->Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving) VALUES ('nieuw')"));
    // The expected number follows the source's counter and not the highest article present, which
    // the deletion lowered.
    EXPECT_EQ(
        target->Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE Omschrijving = 'nieuw'")).Scalar().ToInt64(),
        highest + 1);
  }
  TDbConnection::DropDatabase(targetParams);
}

// Another workstation commits pairs of rows (one in a table copied first,
// one in a table copied last) while the copy runs: the copy is one moment of
// the source, so it holds whole pairs only.
TEST_P(DbCopyTest, TheCopyIsOneMomentOfTheSourceWhileOthersCommit) {
  ASSERT_TRUE(test::PostgresConfigured() || GetParam() == deSQLite);
  QTemporaryDir dir;
  const TDbConnectionParams sourceParams = test::FreshDatabaseParams(GetParam(), dir.path());
  TDbConnection::CreateDatabase(sourceParams);
  {
    auto source = TDbConnection::Open(sourceParams);
    // The names stand in the same order in the schema and in the alphabet, so Mm lies between the
    // pair tables either way.
    const TDbSchema schema = TDbSchema::Parse(QStringLiteral(R"(
TABLE Aa
  Paar          INTEGER NOT NULL
  KEY Paar

TABLE Mm
  Nummer        INTEGER IDENTITY
  Tekst         VARCHAR(60)
  KEY Nummer

TABLE Zz
  Paar          INTEGER NOT NULL
  KEY Paar
)"));
    for (const auto& t : schema.Tables())
      source->CreateTable(t);
    // A table in between that takes the copy a while.
    source->StartTransaction();
    std::vector<TDbRow> rows;
    for (int i = 1; i <= 60000; ++i)
      rows.push_back({TDbValue(i), TDbValue(QStringLiteral("row %1 of the table between the pairs").arg(i))});
    source->AppendRows(*source->ReadTable("Mm"), rows);
    source->Commit();
  }

  // Both are shared between the test's thread and the writer, hence atomic.
  std::atomic<bool> stop{false};
  std::atomic<int> committed{0};
  // The writer opens a connection of its own inside its thread, so its transactions are separate
  // from the copy's.
  std::thread writer([&] {
    auto other = TDbConnection::Open(sourceParams);
    // The stop flag is looked at only between pairs, so a pair once begun is finished.
    for (int pair = 1; !stop; ++pair) {
      other->StartTransaction();
      other->Execute("INSERT INTO Aa (Paar) VALUES (?)", {pair});
      other->Execute("INSERT INTO Zz (Paar) VALUES (?)", {pair});
      other->Commit();
      // Set after the commit, so the counter never runs ahead of what the source holds.
      committed = pair;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  // Makes sure the writer is under way and the source holds pairs before the copy starts.
  while (committed < 5)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));

  const TDbConnectionParams targetParams = test::FreshDatabaseParams(deSQLite, dir.path() + "/target");
  TDbConnection::CreateDatabase(targetParams);
  auto target = TDbConnection::Open(targetParams);
  int before = 0;
  {
    auto source = TDbConnection::Open(sourceParams);
    // Read just before the copy: these pairs were committed already, so the copy must contain them
    // at least.
    before = committed;
    CopyDatabase(*source, *target);
  }
  // Read before the writer is told to stop, so it counts only what was committed up to the end of
  // the copy.
  const int after = committed;
  stop = true;
  // Joined before the assertion below, which may leave the test: destroying a thread that is still
  // joinable ends the program.
  writer.join();
  // If too few commits fell within the copy, the test would prove nothing. With 5 pairs before, at
  // least 8 are needed after.
  ASSERT_GT(after, before + 2) << "pairs were committed while the copy ran";

  const auto paren = [&](const char* table) {
    QList<qint64> list;
    for (const auto& row : target->Execute(QStringLiteral("SELECT Paar FROM %1 ORDER BY Paar").arg(table)).rows)
      list << row[0].ToInt64();
    return list;
  };
  const QList<qint64> aa = paren("Aa");
  // Had each table been read at its own moment, Zz would hold later pairs that Aa lacks, for
  // instance 40 against 5.
  EXPECT_EQ(aa, paren("Zz")) << "only whole pairs";
  // Only a lower bound is known, as more pairs may be committed between reading the counter and
  // the moment the copy sees.
  EXPECT_GE(aa.size(), before);
  EXPECT_EQ(target->Execute("SELECT count(*) FROM Mm").Scalar().ToInt64(), 60000);
}

INSTANTIATE_TEST_SUITE_P(Engines, DbCopyTest, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace

// A local database made under an older text rule can hold two spellings of
// one key that the server folds together: they are found, with their table
// and values, before a copy starts. NULLs of a unique index and values that
// merely look alike are no collision.
TEST(DbCopy, FindsKeysTheServerWouldFoldTogether) {
  QTemporaryDir dir;
  TDbConnectionParams p;
  p.engine = deSQLite;
  p.file = dir.filePath(QStringLiteral("oud.sqlite"));
  TDbConnection::CreateDatabase(p);
  {
    auto db = TDbConnection::Open(p);
    const TDbSchema schema = TDbSchema::Parse(
        QStringLiteral("TABLE Groepen\n Omschrijving VARCHAR(50)\n Code VARCHAR(10)\n KEY Omschrijving\n"
                       " UNIQUE INDEX CodeIdx (Code)\nTABLE Merken\n Naam VARCHAR(50)\n KEY Naam\n"));
    for (const auto& t : schema.Tables())
      db->CreateTable(t);
    // Empty tables give no collision. The scope then closes the connection before the helper below
    // writes to the same file.
    EXPECT_TRUE(FoldCollisions(*db).isEmpty());
  }
  test::ExecuteUnderOlderTextRule(
      p.file, {QStringLiteral("INSERT INTO Groepen (Omschrijving, Code) VALUES ('İzmir', NULL), ('izmir', NULL), "
                              "('Straße', 'a'), ('STRASSE', 'b'), ('Ære', 'c')"),
               QStringLiteral("INSERT INTO Merken (Naam) VALUES ('ıkea'), ('Ikea')")});
  auto db = TDbConnection::Open(p);
  const QList<TFoldCollision> found = FoldCollisions(*db);
  // Only the İzmir pair counts, as İ folds to i here. Straße and STRASSE stay apart, as do dotless
  // ıkea and Ikea, and the two NULL codes don't collide in the unique index. An assertion, because
  // the lines below read the first element.
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(found[0].table, "Groepen");
  QStringList values = found[0].values;
  // Sorted so that the test doesn't depend on the order reported; plain i comes before İ by
  // character code.
  values.sort();
  EXPECT_EQ(values, QStringList({"izmir", "İzmir"}));
}
