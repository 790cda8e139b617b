#pragma once
// A database per engine for tests: every test of a suite derived from
// TDatabaseTest runs once on SQLite (a fresh file in a temporary folder) and
// once on PostgreSQL (a fresh database on the test cluster of tools/testdb),
// and the database is dropped afterwards. When the PostgreSQL cluster is not
// there (BREVANTO_PG_HOST unset or unreachable) the PostgreSQL half fails: it
// never skips.
//
//   class MyTest : public brevanto::test::TDatabaseTest {};
//   TEST_P(MyTest, Works) { Db().Execute("..."); }
//   BREVANTO_ON_BOTH_ENGINES(MyTest);

#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace brevanto::test {

// Parameters of a database that does not exist yet: a file in folder for
// SQLite, a new unique database name on the test cluster for PostgreSQL.
TDbConnectionParams FreshDatabaseParams(tDbEngine engine, const QString& folder);
// True when the test cluster's address is known.
bool PostgresConfigured();
std::string EngineName(const ::testing::TestParamInfo<tDbEngine>& info);

// Runs statements on an SQLite database file (closed by the layer) as a
// program of an older text rule would have: its "UNI_CI" collation lowers
// characters by Qt's tables alone, so "İ" and "i" are different there, and a
// unique key can come to hold both.
void ExecuteUnderOlderTextRule(const QString& sqliteFile, const QStringList& statements);

// Another workstation at work: a second process that opens the database,
// runs a statement in a write transaction and holds it until Release(), then
// ends that transaction (committed or rolled back).
class TOtherWriter {
 public:
  TOtherWriter(const TDbConnectionParams& params, const QString& sql, bool commit);
  ~TOtherWriter();
  TOtherWriter(const TOtherWriter&) = delete;
  TOtherWriter& operator=(const TOtherWriter&) = delete;
  // True once the other process holds its write.
  bool Holds() const { return holds_; }
  // Lets the other process end its transaction; true when it ended cleanly.
  bool Release();

 private:
  int child_ = -1;
  int held_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  bool holds_ = false;
};

class TDatabaseTest : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override;
  void TearDown() override;

  tDbEngine Engine() const { return GetParam(); }
  TDbConnection& Db() { return *db_; }
  const TDbConnectionParams& Params() const { return params_; }
  // A further connection to the same database.
  std::unique_ptr<TDbConnection> Connect() const { return TDbConnection::Open(params_); }
  QString Folder() const { return dir_.path(); }
  // Closes the fixture's own connection (before a test drops or replaces the database).
  void Disconnect() { db_.reset(); }
  void Reconnect() { db_ = TDbConnection::Open(params_); }
  // Makes the tables of a schema text on the fixture's connection.
  void CreateTables(const QString& schemaText);
  // The layer's database object over the same database, for the datasets a
  // test opens: made and opened at the first call, closed at tear-down before
  // the database is dropped.
  TDbDatabase& Database(const QString& name = QStringLiteral("test"));
  void CloseDatabase() { database_.reset(); }

 private:
  QTemporaryDir dir_;
  TDbConnectionParams params_;
  std::unique_ptr<TDbConnection> db_;
  std::unique_ptr<TDbDatabase> database_;
};

}  // namespace brevanto::test

#define BREVANTO_ON_BOTH_ENGINES(Suite)                                                                       \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(::brevanto::deSQLite, ::brevanto::dePostgreSQL), \
                           ::brevanto::test::EngineName)
