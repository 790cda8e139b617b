// The layer's named locks: a transaction-scoped one that keeps number draws
// from handing a number out twice (tested with several processes drawing at
// once), and a session-scoped one with a time-out that keeps work to one
// workstation at a time, let go on every path (scope end, a failed
// transaction, a process that dies).
#include "platform/db/U_DbConnection.h"
#include "support/core/U_TestDatabase.h"

#include <QElapsedTimer>
#include <QSet>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

int ErrorCodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EDatabaseError& e) {
    return e.ErrorCode();
  }
  return 0;
}

// Runs body in count child processes at once; true when every one ended
// with exit code 0.
bool InProcesses(int count, const std::function<int(int)>& body) {
  std::vector<pid_t> children;
  for (int p = 0; p < count; ++p) {
    const pid_t child = fork();
    if (child < 0)
      return false;
    if (child == 0) {
      int rc = 4;
      try {
        rc = body(p);
      } catch (...) {
        rc = 3;
      }
      _exit(rc);
    }
    children.push_back(child);
  }
  bool ok = true;
  for (const pid_t child : children) {
    int status = 0;
    ok = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
  }
  return ok;
}

// A child process that takes a session lock, says so through a pipe, and
// holds it until the parent writes a byte (or dies without letting go).
class TLockHolder {
 public:
  TLockHolder(const TDbConnectionParams& params, const QString& name, bool dieHolding) {
    if (pipe(held_) != 0 || pipe(release_) != 0)
      return;
    child_ = fork();
    if (child_ == 0) {
      ::close(held_[0]);
      ::close(release_[1]);
      int rc = 0;
      try {
        auto db = TDbConnection::Open(params);
        const char ok = db->TryNamedLock(name, 0) ? 'y' : 'n';
        if (::write(held_[1], &ok, 1) != 1)
          _exit(5);
        char c = 0;
        if (::read(release_[0], &c, 1) != 1)
          _exit(6);
        if (dieHolding)
          _exit(0);  // no unlock, no close: the system has to let it go
        db->NamedUnlock(name);
      } catch (...) {
        rc = 3;
      }
      _exit(rc);
    }
    ::close(held_[1]);
    ::close(release_[0]);
    char c = 0;
    holds_ = ::read(held_[0], &c, 1) == 1 && c == 'y';
  }
  ~TLockHolder() { Release(); }
  bool Holds() const { return holds_; }
  bool Release() {
    if (child_ <= 0)
      return false;
    const char c = 'x';
    (void)!::write(release_[1], &c, 1);
    int status = 0;
    const bool ok = waitpid(child_, &status, 0) == child_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    child_ = -1;
    ::close(held_[0]);
    ::close(release_[1]);
    return ok;
  }

 private:
  pid_t child_ = -1;
  int held_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  bool holds_ = false;
};

class DbNamedLockTest : public TDatabaseTest {};

TEST_P(DbNamedLockTest, TheKeyOfANameIsStableAndNamesDiffer) {
  // The number is part of what every workstation agrees on: it must not
  // change between processes or versions.
  EXPECT_EQ(TDbConnection::NamedLockKey(QStringLiteral("factuurnummer")),
            TDbConnection::NamedLockKey(QStringLiteral("factuurnummer")));
  EXPECT_EQ(TDbConnection::NamedLockKey(QString()), static_cast<std::int64_t>(14695981039346656037ull));
  QSet<std::int64_t> keys;
  for (const char* n : {"factuurnummer", "Factuurnummer", "bonnummer", "debiteurnummer", "crediteurnummer", "dagnummer",
                        "kortingscode", "voorraadtelling", "kassadagrapport", "boekhoudexport"})
    keys << TDbConnection::NamedLockKey(QString::fromLatin1(n));
  EXPECT_EQ(keys.size(), 10);
}

TEST_P(DbNamedLockTest, ATransactionLockNeedsAWriteTransactionOfTheCaller) {
  EXPECT_EQ(ErrorCodeOf([&] { Db().TransactionLock(QStringLiteral("nummer")); }), dbeInvalidState);
  Db().StartSnapshot();
  EXPECT_EQ(ErrorCodeOf([&] { Db().TransactionLock(QStringLiteral("nummer")); }), dbeInvalidState);
  Db().Rollback();
  Db().StartTransaction();
  EXPECT_EQ(ErrorCodeOf([&] { Db().TransactionLock(QString()); }), dbeInvalidState);
  EXPECT_EQ(ErrorCodeOf([&] { Db().TransactionLock(QStringLiteral("nummer")); }), 0);
  // Taken twice in one transaction it is simply held.
  EXPECT_EQ(ErrorCodeOf([&] { Db().TransactionLock(QStringLiteral("nummer")); }), 0);
  Db().Commit();
}

TEST_P(DbNamedLockTest, ATransactionLockKeepsAnotherSessionOutUntilTheTransactionEnds) {
  TDbConnectionParams quick = Params();
  quick.lockTimeoutMs = 300;
  auto other = TDbConnection::Open(quick);
  for (const bool commit : {true, false}) {
    Db().StartTransaction();
    Db().TransactionLock(QStringLiteral("dagnummer"));
    QElapsedTimer t;
    t.start();
    // SQLite already refuses the second writer's transaction; the server
    // refuses the lock.
    EXPECT_EQ(ErrorCodeOf([&] {
                other->StartTransaction();
                other->TransactionLock(QStringLiteral("dagnummer"));
              }),
              dbeLocked);
    EXPECT_GE(t.elapsed(), 250) << "the second session did not wait";
    other->Rollback();
    if (Engine() == dePostgreSQL) {
      // Another name is another lock.
      other->StartTransaction();
      EXPECT_EQ(ErrorCodeOf([&] { other->TransactionLock(QStringLiteral("bonnummer")); }), 0);
      other->Rollback();
    }
    if (commit)
      Db().Commit();
    else
      Db().Rollback();
    other->StartTransaction();
    EXPECT_EQ(ErrorCodeOf([&] { other->TransactionLock(QStringLiteral("dagnummer")); }), 0) << commit;
    other->Commit();
  }
}

TEST_P(DbNamedLockTest, ALockSentWithTheNextStatementHoldsFromThatStatementOn) {
  EXPECT_EQ(ErrorCodeOf([&] { Db().TransactionLockBeforeNext(QStringLiteral("dagnummer")); }), dbeInvalidState);
  Db().Execute(QStringLiteral("CREATE TABLE Teller (Laatste INTEGER NOT NULL)"));
  Db().Execute(QStringLiteral("INSERT INTO Teller (Laatste) VALUES (7)"));
  // Read once before: the statement and its columns are known, so that
  // below only its own round trip counts.
  Db().Execute(QStringLiteral("SELECT Laatste FROM Teller"));
  TDbConnectionParams quick = Params();
  quick.lockTimeoutMs = 300;
  auto other = TDbConnection::Open(quick);
  Db().StartTransaction();
  const qint64 trips = Db().RoundTrips();
  EXPECT_EQ(ErrorCodeOf([&] { Db().TransactionLockBeforeNext(QString()); }), dbeInvalidState);
  Db().TransactionLockBeforeNext(QStringLiteral("dagnummer"));
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT Laatste FROM Teller")).Scalar().ToInt64(), 7);
  // The transaction's begin, the lock and the read: one round trip.
  if (Engine() == dePostgreSQL) {
    EXPECT_EQ(Db().RoundTrips() - trips, 1);
  }
  // Held now: the other session waits its time and is refused, with either
  // form (the deferred one at its next statement).
  EXPECT_EQ(ErrorCodeOf([&] {
              other->StartTransaction();
              other->TransactionLock(QStringLiteral("dagnummer"));
            }),
            dbeLocked);
  other->Rollback();
  if (Engine() == dePostgreSQL) {
    other->StartTransaction();
    other->TransactionLockBeforeNext(QStringLiteral("dagnummer"));
    EXPECT_EQ(ErrorCodeOf([&] { other->Execute(QStringLiteral("SELECT Laatste FROM Teller")); }), dbeLocked);
    // The refused lock failed that transaction: nothing more runs in it.
    EXPECT_NE(ErrorCodeOf([&] { other->Execute(QStringLiteral("SELECT Laatste FROM Teller")); }), 0);
    other->Rollback();
  }
  Db().Commit();
  // Let go with the commit.
  other->StartTransaction();
  other->TransactionLockBeforeNext(QStringLiteral("dagnummer"));
  EXPECT_EQ(ErrorCodeOf([&] { other->Execute(QStringLiteral("UPDATE Teller SET Laatste = 8")); }), 0);
  other->Commit();
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT Laatste FROM Teller")).Scalar().ToInt64(), 8);
  // A transaction that sends nothing after the lock ends as it began.
  Db().StartTransaction();
  Db().TransactionLockBeforeNext(QStringLiteral("dagnummer"));
  EXPECT_EQ(ErrorCodeOf([&] { Db().Commit(); }), 0);
  EXPECT_FALSE(Db().InTransaction());
}

TEST_P(DbNamedLockTest, ProcessesDrawingUnderTheLockNeverShareANumber) {
  Db().Execute(QStringLiteral("CREATE TABLE Getrokken (Nummer INTEGER NOT NULL, Proces INTEGER NOT NULL)"));
  Db().Execute(QStringLiteral("CREATE TABLE Teller (Laatste INTEGER NOT NULL)"));
  Db().Execute(QStringLiteral("INSERT INTO Teller (Laatste) VALUES (0)"));
  const TDbConnectionParams params = Params();
  constexpr int kProcesses = 6;
  constexpr int kDraws = 40;
  // A read of the counter, then a write of it: without the lock two
  // sessions read the same value under PostgreSQL's read committed.
  EXPECT_TRUE(InProcesses(kProcesses, [&](int p) {
    TDbConnectionParams mine = params;
    mine.lockTimeoutMs = 20000;
    auto db = TDbConnection::Open(mine);
    for (int i = 0; i < kDraws; ++i) {
      db->StartTransaction();
      // Half the processes send the lock in front of their read of the
      // counter; both forms keep each other out.
      if (p % 2 == 0)
        db->TransactionLock(QStringLiteral("factuurnummer"));
      else
        db->TransactionLockBeforeNext(QStringLiteral("factuurnummer"));
      const qint64 next = db->Execute(QStringLiteral("SELECT Laatste FROM Teller")).Scalar().ToInt64() + 1;
      usleep(500);
      db->Execute(QStringLiteral("UPDATE Teller SET Laatste = ?"), {next});
      db->Execute(QStringLiteral("INSERT INTO Getrokken (Nummer, Proces) VALUES (?, ?)"), {next, p});
      db->Commit();
    }
    return 0;
  }));
  const TDbResult r = Db().Execute(
      QStringLiteral("SELECT count(*), count(DISTINCT Nummer), min(Nummer), max(Nummer), count(DISTINCT Proces) "
                     "FROM Getrokken"));
  EXPECT_EQ(r.rows[0][0].ToInt64(), kProcesses * kDraws);
  EXPECT_EQ(r.rows[0][1].ToInt64(), kProcesses * kDraws) << "a number was handed out twice";
  EXPECT_EQ(r.rows[0][2].ToInt64(), 1);
  EXPECT_EQ(r.rows[0][3].ToInt64(), kProcesses * kDraws);
  EXPECT_EQ(r.rows[0][4].ToInt64(), kProcesses);
}

TEST_P(DbNamedLockTest, ASessionLockIsHeldByOneAtATime) {
  auto other = Connect();
  const QString name = QStringLiteral("boekhoudexport");
  ASSERT_TRUE(Db().TryNamedLock(name));
  EXPECT_TRUE(Db().HoldsNamedLock(name));
  // Not twice on one connection either.
  EXPECT_FALSE(Db().TryNamedLock(name));
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(other->TryNamedLock(name, 200));
  EXPECT_GE(t.elapsed(), 190) << "the time-out was not waited";
  EXPECT_LT(t.elapsed(), 2000);
  EXPECT_FALSE(other->HoldsNamedLock(name));
  // Another name is another lock, and transactions do not touch the lock.
  EXPECT_TRUE(other->TryNamedLock(QStringLiteral("reviews ophalen")));
  Db().StartTransaction();
  Db().Rollback();
  EXPECT_FALSE(other->TryNamedLock(name));
  Db().NamedUnlock(name);
  Db().NamedUnlock(name);  // nothing held: nothing happens
  EXPECT_TRUE(other->TryNamedLock(name));
  EXPECT_FALSE(Db().TryNamedLock(name));
  other->NamedUnlock(name);
  other->NamedUnlock(QStringLiteral("reviews ophalen"));
  EXPECT_TRUE(Db().TryNamedLock(name));
  Db().NamedUnlock(name);
}

TEST_P(DbNamedLockTest, ASessionLockNeverMeetsTheAdministrationsSessionLock) {
  // Without session locks in the engine the administration's claim lies in
  // a lock file of its own.
  ASSERT_EQ(Db().HasSessionLocks(), Engine() == dePostgreSQL);
  if (!Db().HasSessionLocks())
    return;
  auto other = Connect();
  ASSERT_TRUE(other->TrySessionLock(false));
  ASSERT_TRUE(other->TrySessionLock(true));
  EXPECT_TRUE(Db().TryNamedLock(QStringLiteral("boekhoudexport")));
  EXPECT_FALSE(Db().TrySessionLock(false));
  Db().NamedUnlock(QStringLiteral("boekhoudexport"));
  other->SessionUnlock(true);
  other->SessionUnlock(false);
}

TEST_P(DbNamedLockTest, AWaitingSessionGetsTheLockWhenTheHolderLetsGo) {
  const QString name = QStringLiteral("reviews ophalen");
  TLockHolder holder(Params(), name, false);
  ASSERT_TRUE(holder.Holds());
  EXPECT_FALSE(Db().TryNamedLock(name, 100));
  // The holder lets go while this session waits.
  bool released = false;
  std::thread letGo([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    released = holder.Release();
  });
  QElapsedTimer t;
  t.start();
  const bool taken = Db().TryNamedLock(name, 5000);
  const qint64 waited = t.elapsed();
  letGo.join();
  EXPECT_TRUE(released);
  EXPECT_TRUE(taken);
  EXPECT_GE(waited, 250);
  EXPECT_LT(waited, 4000);
  Db().NamedUnlock(name);
}

TEST_P(DbNamedLockTest, AProcessThatDiesHoldingASessionLockLetsItGo) {
  const QString name = QStringLiteral("boekhoudexport");
  TLockHolder holder(Params(), name, true);
  ASSERT_TRUE(holder.Holds());
  EXPECT_FALSE(Db().TryNamedLock(name, 50));
  EXPECT_TRUE(holder.Release());
  // The server notices the closed session a moment later.
  EXPECT_TRUE(Db().TryNamedLock(name, 5000));
}

TEST_P(DbNamedLockTest, TheScopedLockLetsGoOnEveryPath) {
  const QString name = QStringLiteral("boekhoudexport");
  auto other = Connect();
  {
    TDbNamedLock lock(Db(), name);
    ASSERT_TRUE(lock.Held());
    TDbNamedLock second(*other, name, 50);
    EXPECT_FALSE(second.Held());
  }
  EXPECT_TRUE(other->TryNamedLock(name));
  other->NamedUnlock(name);
  // Left by an exception.
  EXPECT_EQ(ErrorCodeOf([&] {
              TDbNamedLock lock(Db(), name);
              EXPECT_TRUE(lock.Held());
              Db().Execute(QStringLiteral("SELECT * FROM GeenTabel"));
            }),
            dbeSyntax);
  EXPECT_TRUE(other->TryNamedLock(name));
  other->NamedUnlock(name);
  // Left while the connection's transaction had failed: the unlock waits for
  // the rollback, which lets it go.
  Db().StartTransaction();
  {
    TDbNamedLock lock(Db(), name);
    ASSERT_TRUE(lock.Held());
    EXPECT_NE(ErrorCodeOf([&] { Db().Execute(QStringLiteral("SELECT * FROM GeenTabel")); }), 0);
  }
  EXPECT_FALSE(Db().HoldsNamedLock(name));
  Db().Rollback();
  EXPECT_TRUE(other->TryNamedLock(name));
  other->NamedUnlock(name);
  // Taken again after it was let go by a failed transaction.
  EXPECT_TRUE(Db().TryNamedLock(name));
  EXPECT_FALSE(other->TryNamedLock(name));
  Db().NamedUnlock(name);
}

BREVANTO_ON_BOTH_ENGINES(DbNamedLockTest);

}  // namespace
