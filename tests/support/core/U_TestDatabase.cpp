/*
 * Gives tests a database of their own on SQLite or PostgreSQL, and helpers that disturb one from
 * outside. TDatabaseTest creates the database in SetUp and drops it in TearDown, with params_ as
 * the link between its connections. ExecuteUnderOlderTextRule changes a SQLite file under another
 * text order, and TOtherWriter holds a transaction open in a second process until it is released.
 */
#include "support/core/U_TestDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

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
  // Process number, counter and random number together keep names apart between tests, between
  // test programs running at once and from databases left behind: process 4321 might get
  // brvtest_4321_0_57 first.
  p.database = QStringLiteral("brvtest_%1_%2_%3")
                   .arg(QCoreApplication::applicationPid())
                   .arg(counter.fetchAndAddRelaxed(1))
                   .arg(QRandomGenerator::global()->bounded(1000000));
  return p;
}

std::string EngineName(const ::testing::TestParamInfo<tDbEngine>& info) {
  // GoogleTest accepts only letters, digits and underscores in these names.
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

void TDatabaseTest::CreateTables(const QString& schemaText) {
  const TDbSchema schema = TDbSchema::Parse(schemaText);  // kept: Tables() refers into it
  for (const TDbTableDef& table : schema.Tables())
    db_->CreateTable(table);
}

TDbDatabase& TDatabaseTest::Database(const QString& name) {
  // The first call decides the name; later calls return the same object whatever name they pass.
  if (!database_) {
    database_ = std::make_unique<TDbDatabase>(name);
    database_->SetParams(params_);
    database_->Open();
  }
  return *database_;
}

void TDatabaseTest::TearDown() {
  // Both connections close before the drop, which an open session could block.
  database_.reset();
  db_.reset();
  // TearDown runs even when SetUp failed; without a configured server, no database was made.
  if (Engine() == dePostgreSQL && !PostgresConfigured())
    return;
  try {
    TDbConnection::DropDatabase(params_);
  } catch (const EDatabaseError& e) {
    ADD_FAILURE() << "cannot drop the test database: " << e.what();
  }
}

void ExecuteUnderOlderTextRule(const QString& sqliteFile, const QStringList& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(sqliteFile).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // Compares lower-cased code points, so "A" equals "a" while "é" (U+00E9) sorts after "z"
  // (U+007A). SQLite passes lengths because the texts need not end in a zero byte.
  const auto older = [](void*, int na, const void* a, int nb, const void* b) {
    const auto fold = [](const void* p, int n) {
      std::u32string out;
      for (const uint c : QString::fromUtf8(static_cast<const char*>(p), n).toUcs4())
        out.push_back(QChar::toLower(c));
      return out;
    };
    const std::u32string x = fold(a, na), y = fold(b, nb);
    return x < y ? -1 : y < x ? 1 : 0;
  };
  // A collation belongs to this connection only, but index entries written through it stay in the
  // file in this order.
  sqlite3_create_collation_v2(db, "UNI_CI", SQLITE_UTF8, nullptr, older, nullptr);
  for (const QString& s : statements) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << " [" << s.toStdString() << "]";
    sqlite3_free(error);
  }
  sqlite3_close_v2(db);
}

TOtherWriter::TOtherWriter(const TDbConnectionParams& params, const QString& sql, bool commit) {
  if (pipe(held_) != 0 || pipe(release_) != 0)
    return;
  child_ = fork();
  if (child_ == 0) {
    char byte = 0;
    try {
      // The child opens its own connection, since one inherited through fork can't be shared
      // between processes.
      auto db = TDbConnection::Open(params);
      db->StartTransaction();
      db->Execute(sql);
      // The byte tells the parent that the statement has run and is uncommitted; the read then
      // keeps the transaction open until Release writes.
      if (write(held_[1], "h", 1) != 1 || read(release_[0], &byte, 1) != 1)
        _exit(4);
      if (commit)
        db->Commit();
      else
        db->Rollback();
    } catch (...) {
      _exit(3);
    }
    // _exit skips the exit handlers and static destructors copied from the test process, which
    // could otherwise clean up things the parent still uses.
    _exit(0);
  }
  char byte = 0;
  holds_ = child_ > 0 && read(held_[0], &byte, 1) == 1;
}

bool TOtherWriter::Release() {
  if (child_ <= 0)
    return false;
  const bool told = write(release_[1], "r", 1) == 1;
  int status = 0;
  // Waiting for the child means that the transaction is over when this returns, and leaves no
  // zombie process. Clearing child_ makes a second call, such as the destructor's, return false at
  // once.
  const bool ended = waitpid(child_, &status, 0) == child_;
  child_ = -1;
  holds_ = false;
  return told && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TOtherWriter::~TOtherWriter() {
  Release();
  for (int fd : {held_[0], held_[1], release_[0], release_[1]})
    if (fd >= 0)
      close(fd);
}

}  // namespace brevanto::test
