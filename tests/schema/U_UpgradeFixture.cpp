/*
 * Gives each upgrade test a database of its own, already holding the base tables, without building
 * the schema every time. For each engine one base is built under a lock shared between processes;
 * SetUp then copies it, as a file on SQLite and as a template database on PostgreSQL, and opens
 * the copy. The helpers store a start version, run chosen upgrade steps through one recording run
 * and read back rows and the version reached. TearDown closes the run and the connections before
 * it drops the copies.
 */
#include "U_UpgradeFixture.h"

#include "schema/U_DataVersion.h"
#include "support/core/U_TestDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QRandomGenerator>

#include <libpq-fe.h>

#include <map>

namespace brevanto::test {
namespace {

// The base database of each engine, made on first use and kept until the
// test process ends.

// Runs one statement on the test cluster's maintenance database; the first
// column of its rows comes back.
QStringList PgCommand(const QString& sql) {
  const QString conninfo =
      QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=postgres")
          .arg(qEnvironmentVariable("BREVANTO_PG_HOST"))
          .arg(qEnvironmentVariableIntValue("BREVANTO_PG_PORT"))
          .arg(qEnvironmentVariable("BREVANTO_PG_USER"), qEnvironmentVariable("BREVANTO_PG_PASSWORD"));
  PGconn* c = PQconnectdb(conninfo.toUtf8().constData());
  QString error;
  QStringList rows;
  // A statement without rows, such as CREATE or DROP, ends as PGRES_COMMAND_OK and leaves the list
  // empty; other outcomes become the error text.
  if (PQstatus(c) == CONNECTION_OK) {
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    if (PQresultStatus(r) == PGRES_TUPLES_OK) {
      for (int i = 0; i < PQntuples(r); ++i)
        rows << QString::fromUtf8(PQgetvalue(r, i, 0));
    } else if (PQresultStatus(r) != PGRES_COMMAND_OK) {
      error = QString::fromUtf8(PQresultErrorMessage(r));
    }
    PQclear(r);
  } else {
    error = QString::fromUtf8(PQerrorMessage(c));
  }
  // Also needed after a failed connect. The error text was copied into a QString first, because
  // libpq frees its own message together with the connection.
  PQfinish(c);
  if (!error.isEmpty())
    throw EDatabaseError(dbeGeneral, error);
  return rows;
}

class TBases {
 public:
  const TDbConnectionParams& Base(tDbEngine engine) {
    // Held while the base is being made, so a second thread waits and then finds the entry. The
    // returned reference stays valid: std::map doesn't move its nodes and no entry is erased.
    QMutexLocker lock(&mutex_);
    auto found = bases_.find(engine);
    if (found != bases_.end())
      return found->second;
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The bases belong to this build: named after it, so another build on
    // the same cluster never takes or drops them.
    const QString build = QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayLiteral(BREVANTO_BUILD_BIN_DIR), QCryptographicHash::Sha1).toHex().left(8));
    // The program's modification time in milliseconds, in hex (255 would give "ff"), so a rebuilt
    // test program gets a new base instead of one with an older schema.
    const QString stamp = build + u'_' + QString::number(program.lastModified().toMSecsSinceEpoch(), 16);
    // Every test process has a private temporary folder, so the lock that
    // lets one process make the bases while the others wait must lie in a
    // folder they share: beside the cluster, else in the build's output.
    const QString runFolder = qEnvironmentVariable("BREVANTO_TESTDB_DIR");
    const QString folder = (runFolder.isEmpty() ? QStringLiteral(BREVANTO_BUILD_BIN_DIR) : runFolder) +
                           QStringLiteral("/upgrade-bases-") + build;
    QDir().mkpath(folder);
    QLockFile fileLock(folder + QStringLiteral("/base.lock"));
    // Zero turns off expiry by age: making a base may take longer than the default limit, and a
    // waiting process must not take over the lock meanwhile.
    fileLock.setStaleLockTime(0);
    if (!fileLock.lock())
      throw EDatabaseError(dbeIoError, QStringLiteral("cannot lock %1 (error %2)")
                                           .arg(fileLock.fileName())
                                           .arg(static_cast<int>(fileLock.error())));
    TDbConnectionParams p = FreshDatabaseParams(engine, folder);
    if (engine == deSQLite)
      p.file = folder + QStringLiteral("/upgrade-base-%1.sqlite").arg(stamp);
    else
      p.database = QStringLiteral("brvbase_upgrade_%1").arg(stamp);
    // Checked under the file lock, so a process that waited here finds the finished base and skips
    // the making.
    if (!TDbConnection::DatabaseExists(p)) {
      // Bases of earlier builds are no longer used.
      if (engine == deSQLite) {
        for (const QString& old : QDir(folder).entryList({QStringLiteral("upgrade-base-*")}, QDir::Files))
          QFile::remove(folder + u'/' + old);
      } else {
        // The second condition spares names that begin with the current base's name, which
        // includes its working databases.
        for (const QString& old :
             PgCommand(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE 'brvbase_upgrade_%1_%' "
                                      "AND datname NOT LIKE '%2%'")
                           .arg(build, p.database)))
          PgCommand(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(old));
      }
      // Built under a working name and renamed as the last step. An interrupted making therefore
      // never leaves a half-filled database under the name that the check above looks for.
      TDbConnectionParams work = p;
      if (engine == deSQLite)
        work.file = p.file + QStringLiteral(".making");
      else
        work.database = p.database + QStringLiteral("_making_%1").arg(QCoreApplication::applicationPid());
      if (TDbConnection::DatabaseExists(work))
        TDbConnection::DropDatabase(work);
      TDbConnection::CreateDatabase(work);
      {
        // This block closes the connection before the rename; PostgreSQL refuses to rename a
        // database that has sessions.
        auto db = TDbConnection::Open(work);
        TSchemaChanges(db.get()).BasisTabellenAanmaken();
        WriteDatabaseVersion(*db, 0);  // as a new administration's database
      }
      if (engine == deSQLite)
        QFile::rename(work.file, p.file);
      else
        PgCommand(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(work.database, p.database));
    }
    fileLock.unlock();
    // Stored only after everything succeeded: when the making throws, the map stays without an
    // entry and the next call tries again.
    return bases_[engine] = p;
  }

 private:
  QMutex mutex_;
  std::map<tDbEngine, TDbConnectionParams> bases_;
};

TBases& Bases() {
  static TBases bases;
  return bases;
}

TDbConnectionParams Clone(tDbEngine engine, const QString& folder) {
  const TDbConnectionParams base = Bases().Base(engine);
  TDbConnectionParams p = FreshDatabaseParams(engine, folder);
  if (engine == deSQLite) {
    // QFile::copy doesn't create missing folders, and it fails when the target already exists.
    QDir().mkpath(QFileInfo(p.file).path());
    if (!QFile::copy(base.file, p.file))
      throw EDatabaseError(dbeIoError, QStringLiteral("cannot copy the base database"));
    QFile(p.file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  } else {
    PgCommand(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"").arg(p.database, base.database));
  }
  return p;
}

}  // namespace

// The steps come back in the order of the step list, not that of the versions asked for. An
// unknown version, or one given twice, makes the counts differ and fails the test, though the run
// continues.
std::vector<rUpgradeStep> StepsOf(const QStringList& versions) {
  std::vector<rUpgradeStep> steps;
  for (const rUpgradeStep& s : UpgradeSteps())
    if (versions.contains(s.version))
      steps.push_back(s);
  EXPECT_EQ(steps.size(), static_cast<size_t>(versions.size())) << "a version is not in the step list";
  return steps;
}

void TUpgradeTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  ASSERT_TRUE(admin_.isValid());
  if (Engine() == dePostgreSQL) {
    ASSERT_TRUE(PostgresConfigured()) << "start the cluster with tools/testdb start and export what it prints";
  }
  try {
    params_ = Clone(Engine(), dir_.path());
    db_ = TDbConnection::Open(params_);
  } catch (const std::exception& e) {
    FAIL() << "cannot make the test database: " << e.what();
  }
}

TDbConnection& TUpgradeTest::SecondDb() {
  if (!second_) {
    secondParams_ = Clone(Engine(), secondDir_.path());
    second_ = TDbConnection::Open(secondParams_);
  }
  return *second_;
}

void TUpgradeTest::TearDown() {
  // The run was built on a reference to the connection, so it goes first; the connection follows,
  // because PostgreSQL won't drop a database in use.
  run_.reset();
  db_.reset();
  if (Engine() == dePostgreSQL && !PostgresConfigured())
    return;
  if (second_) {
    second_.reset();
    try {
      TDbConnection::DropDatabase(secondParams_);
    } catch (...) {
    }
  }
  try {
    TDbConnection::DropDatabase(params_);
  } catch (...) {
  }
}

TRecordingRun& TUpgradeTest::Run() {
  if (!run_) {
    run_ = std::make_unique<TRecordingRun>(*db_, AdminFolder());
    run_->ProgramDocumentsFolder = dir_.path() + QStringLiteral("/program-documents");
  }
  return *run_;
}

// The version is kept both in the ini file and in the database, and both are set to the same
// value. StoredVersion reads only the ini file.
void TUpgradeTest::SetVersion(double version) {
  WriteDataVersion(VersionsIniFile(AdminFolder()), version);
  WriteDatabaseVersion(Db(), version);
}

double TUpgradeTest::StoredVersion() {
  return DataVersionFromText(ReadDataVersionText(VersionsIniFile(AdminFolder())));
}

QList<QStringList> TUpgradeTest::Rows(const QString& sql, const QList<TDbValue>& params) {
  QList<QStringList> out;
  for (const TDbRow& row : Db().Execute(sql, params).rows) {
    QStringList l;
    for (const TDbValue& v : row)
      l << (v.IsNull() ? QStringLiteral("<null>") : v.ToText());
    out << l;
  }
  return out;
}

QString TUpgradeTest::Value(const QString& sql, const QList<TDbValue>& params) {
  const auto rows = Rows(sql, params);
  return rows.isEmpty() || rows[0].isEmpty() ? QStringLiteral("<none>") : rows[0][0];
}

qint64 TUpgradeTest::Count(const QString& table, const QString& where, const QList<TDbValue>& params) {
  return Db()
      .Execute(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(table, where.isEmpty() ? QString() : " WHERE " + where),
               params)
      .Scalar()
      .ToInt64();
}

void TUpgradeTest::RunStepsFrom(double startVersion, const QStringList& versions) {
  SetVersion(startVersion);
  TRecordingRun& run = Run();
  run.Steps = StepsOf(versions);
  run.RunStepsOnly();
}

void TUpgradeTest::RunStep(const QString& version) {
  // Starts just under the step's own version, so that step still lies ahead: "5.12" would start
  // from 5.1195.
  RunStepsFrom(version.toDouble() - 0.0005, {version});
  EXPECT_TRUE(Run().stepFailures.isEmpty()) << version.toStdString() << ": " << Run().errors.join('\n').toStdString();
  EXPECT_TRUE(Run().plainErrors.isEmpty()) << Run().plainErrors.join('\n').toStdString();
  EXPECT_DOUBLE_EQ(StoredVersion(), version.toDouble());
  NewRun();
}

}  // namespace brevanto::test
