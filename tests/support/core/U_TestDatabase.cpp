#include "support/core/U_TestDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRandomGenerator>

namespace brevanto::test {

bool PostgresConfigured() {
  return !qEnvironmentVariableIsEmpty("BREVANTO_PG_HOST");
}

TDbConnectionParams FreshDatabaseParams(tDbEngine engine, const QString& folder) {
  static QAtomicInt counter;
  TDbConnectionParams p;
  p.engine = engine;
  if (engine == deSQLite) {
    p.file = folder + QStringLiteral("/db/test-%1.sqlite").arg(counter.fetchAndAddRelaxed(1));
    return p;
  }
  p.host = qEnvironmentVariable("BREVANTO_PG_HOST");
  p.port = qEnvironmentVariableIntValue("BREVANTO_PG_PORT");
  p.user = qEnvironmentVariable("BREVANTO_PG_USER");
  p.password = qEnvironmentVariable("BREVANTO_PG_PASSWORD");
  p.database = QStringLiteral("brvtest_%1_%2_%3")
                   .arg(QCoreApplication::applicationPid())
                   .arg(counter.fetchAndAddRelaxed(1))
                   .arg(QRandomGenerator::global()->bounded(1000000));
  return p;
}

std::string EngineName(const ::testing::TestParamInfo<tDbEngine>& info) {
  return info.param == deSQLite ? "SQLite" : "PostgreSQL";
}

void TDatabaseTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  if (Engine() == dePostgreSQL) {
    ASSERT_TRUE(PostgresConfigured()) << "BREVANTO_PG_HOST is not set: start the cluster with tools/testdb start "
                                         "(tools/test does) and export what it prints";
  }
  params_ = FreshDatabaseParams(Engine(), dir_.path());
  try {
    TDbConnection::CreateDatabase(params_);
    db_ = TDbConnection::Open(params_);
  } catch (const EDatabaseError& e) {
    FAIL() << "cannot create the test database: " << e.what();
  }
}

void TDatabaseTest::TearDown() {
  db_.reset();
  if (Engine() == dePostgreSQL && !PostgresConfigured())
    return;
  try {
    TDbConnection::DropDatabase(params_);
  } catch (const EDatabaseError& e) {
    ADD_FAILURE() << "cannot drop the test database: " << e.what();
  }
}

}  // namespace brevanto::test
