// Transactions of the connection layer: savepoints only where a caller
// handles a failure, a transaction the engine abandoned is refused until it
// is rolled back (also after a full disk), and local mode refuses a network
// share.
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbTable.h"
#include "support/core/U_TestDatabase.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSet>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

const char* const kSchema = R"(
TABLE Regels
  Nummer        INTEGER IDENTITY
  Code          VARCHAR(20) NOT NULL
  Bedrag        DECIMAL(19,4)
  KEY Nummer
  UNIQUE INDEX CodeIndex (Code)
)";

int ErrorCodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EDatabaseError& e) {
    return e.ErrorCode();
  }
  return 0;
}

class DbTransactionTest : public TDatabaseTest {
 protected:
  void SetUp() override {
    TDatabaseTest::SetUp();
    const TDbSchema schema = TDbSchema::Parse(QString::fromUtf8(kSchema));
    for (const auto& t : schema.Tables())
      Db().CreateTable(t);
  }
  qint64 Count() { return Db().Execute(QStringLiteral("SELECT count(*) FROM Regels")).Scalar().ToInt64(); }
};

TEST_P(DbTransactionTest, AnImportSizedRunSendsNoSavepoint) {
  const qint64 before = Db().SavepointCount();
  Db().StartTransaction();
  for (int i = 0; i < 20000; ++i)
    Db().Execute(QStringLiteral("INSERT INTO Regels (Code, Bedrag) VALUES (?, ?)"),
                 {QStringLiteral("C%1").arg(i), TDbValue::Decimal(i * 125)});
  Db().Execute(QStringLiteral("UPDATE Regels SET Bedrag = Bedrag + 1 WHERE Nummer <= ?"), {std::int64_t{10000}});
  Db().Commit();
  EXPECT_EQ(Db().SavepointCount(), before);
  EXPECT_EQ(Count(), 20000);
}

TEST_P(DbTransactionTest, OnlyAGuardedFailureLeavesTheTransactionUsable) {
  Db().StartTransaction();
  Db().Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES ('A')"));
  {
    const TDbGuardedStatements guard(Db());
    EXPECT_EQ(ErrorCodeOf([&] { Db().Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES ('A')")); }),
              dbeDuplicateKey);
  }
  EXPECT_FALSE(Db().TransactionFailed());
  Db().Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES ('B')"));
  Db().Commit();
  EXPECT_EQ(Count(), 2);
  EXPECT_LE(Db().SavepointCount(), 1);

  // Without a guard the server abandons the transaction: the layer says so
  // and runs nothing more in it, and the commit reports the loss instead of
  // pretending success.
  if (Engine() == dePostgreSQL) {
    Db().StartTransaction();
    Db().Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES ('C')"));
    EXPECT_EQ(ErrorCodeOf([&] { Db().Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES ('A')")); }),
              dbeDuplicateKey);
    EXPECT_TRUE(Db().TransactionFailed());
    EXPECT_EQ(ErrorCodeOf([&] { Db().Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES ('D')")); }),
              dbeInvalidState);
    EXPECT_EQ(ErrorCodeOf([&] { Db().StartTransaction(); }), dbeInvalidState);
    EXPECT_EQ(ErrorCodeOf([&] { Db().Commit(); }), dbeInvalidState);
    EXPECT_FALSE(Db().TransactionFailed());
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(Count(), 2);
  }
}

// On a database server every round trip is a wait: BEGIN, a savepoint and
// its release travel in front of the next statement instead of alone, and
// a transaction that sent nothing ends without one. What they do stays:
// the rollback to a savepoint takes back only what followed it, also a
// failure, and the transaction goes on.
TEST_P(DbTransactionTest, TransactionControlTravelsWithTheNextStatement) {
  const auto ritten = [&](const std::function<void()>& werk) {
    const qint64 voor = Db().RoundTrips();
    werk();
    return Db().RoundTrips() - voor;
  };
  const qint64 leeg = ritten([&] {
    Db().StartTransaction();
    Db().Savepoint(QStringLiteral("niets"));
    Db().ReleaseSavepoint(QStringLiteral("niets"));
    Db().Commit();
  });
  const auto regel = [&](const char* code) {
    Db().StartTransaction();
    Db().Savepoint(QStringLiteral("regel"));
    Db().Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES (?)"), {QString::fromLatin1(code)});
    Db().ReleaseSavepoint(QStringLiteral("regel"));
    Db().Commit();
  };
  // The statement prepared first, in a round trip of its own.
  regel("A0");
  const qint64 eenRegel = ritten([&] { regel("A"); });
  if (Engine() == dePostgreSQL) {
    EXPECT_EQ(leeg, 0) << "nothing sent, nothing to end";
    EXPECT_EQ(eenRegel, 2) << "BEGIN, savepoint and insert; release and commit";
  }
  EXPECT_EQ(Count(), 2);

  Db().StartTransaction();
  Db().Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES ('B')"));
  Db().Savepoint(QStringLiteral("terug"));
  Db().Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES ('C')"));
  {
    const TDbGuardedStatements guard(Db());
    EXPECT_EQ(ErrorCodeOf([&] { Db().Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES ('A')")); }),
              dbeDuplicateKey);
  }
  Db().RollbackToSavepoint(QStringLiteral("terug"));
  Db().ReleaseSavepoint(QStringLiteral("terug"));
  Db().Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES ('D')"));
  Db().Commit();
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT Code FROM Regels ORDER BY Code")).rows.size(), 4u);
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT count(*) FROM Regels WHERE Code = 'C'")).Scalar().ToInt64(), 0)
      << "taken back with its savepoint";

  // A rollback of a transaction whose savepoint was never sent takes back
  // what was.
  Db().StartTransaction();
  Db().Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES ('E')"));
  Db().Savepoint(QStringLiteral("ongebruikt"));
  Db().Rollback();
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(Count(), 4);
  Db().Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES ('F')"));
  EXPECT_EQ(Count(), 5) << "the next statement runs on its own";
}

TEST_P(DbTransactionTest, AFailedOwnSchemaChangeLeavesTheConnectionUsable) {
  TDbIndexDef ix;
  ix.name = QStringLiteral("Dubbel");
  ix.unique = true;
  ix.columns << TDbIndexColumn{QStringLiteral("Bedrag"), false};
  Db().Execute(QStringLiteral("INSERT INTO Regels (Code, Bedrag) VALUES ('A', 1), ('B', 1)"));
  EXPECT_EQ(ErrorCodeOf([&] { Db().CreateIndex(QStringLiteral("Regels"), ix); }), dbeDuplicateKey);
  EXPECT_FALSE(Db().TransactionFailed());
  EXPECT_EQ(Count(), 2);
}

// Another workstation (a second process) holds a write transaction: a write
// waits a few seconds, not ten, and fails with the locked code; the record
// stays in edit, and posting again succeeds once the other write ended.
TEST_P(DbTransactionTest, ABusyWriteWaitsAFewSecondsAndCanBePostedAgain) {
  Db().Execute(QStringLiteral("INSERT INTO Regels (Code, Bedrag) VALUES ('A', 10), ('B', 20)"));
  const TDbConnectionParams params = Params();
  test::TOtherWriter other(params, QStringLiteral("UPDATE Regels SET Bedrag = 11 WHERE Code = 'A'"), /*commit=*/true);
  ASSERT_TRUE(other.Holds());

  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(ErrorCodeOf([&] { Db().Execute(QStringLiteral("UPDATE Regels SET Bedrag = 12 WHERE Code = 'A'")); }),
            dbeLocked);
  EXPECT_GE(timer.elapsed(), 1000) << "a short wait lets a brief write end first";
  EXPECT_LE(timer.elapsed(), 6000) << "the interface waits a few seconds at most";

  TDbDatabase database(QStringLiteral("BusyDb_%1").arg(reinterpret_cast<quintptr>(this)));
  database.SetParams(params);
  database.Open();
  TDbTable table(&database);
  table.SetTableName(QStringLiteral("Regels"));
  table.Open();
  // On SQLite one writer holds the whole file: the dataset's post is the
  // write that waits, also on another row than the one being written.
  // (On a server the row lock is the other workstation's.)
  const bool datasetWaits = Engine() == deSQLite;
  if (datasetWaits) {
    ASSERT_TRUE(table.Locate(QStringLiteral("Code"), {QStringLiteral("B")}));
    table.Edit();
    table.FieldByName(QStringLiteral("Bedrag")).SetAsInteger(13);
    EXPECT_EQ(ErrorCodeOf([&] { table.Post(); }), dbeLocked);
    EXPECT_EQ(table.State(), dsEdit) << "the user's change is kept";
  }
  ASSERT_TRUE(other.Release());
  if (datasetWaits) {
    table.Post();
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(Db().Execute(QStringLiteral("SELECT Bedrag FROM Regels WHERE Code = 'B'")).Scalar().ToInt64(), 13);
    EXPECT_EQ(Db().Execute(QStringLiteral("SELECT Bedrag FROM Regels WHERE Code = 'A'")).Scalar().ToInt64(), 11);
  } else {
    Db().Execute(QStringLiteral("UPDATE Regels SET Bedrag = 12 WHERE Code = 'A'"));
    EXPECT_EQ(Db().Execute(QStringLiteral("SELECT Bedrag FROM Regels WHERE Code = 'A'")).Scalar().ToInt64(), 12);
  }
}

// A bulk append through a dataset in one transaction: each record gets the
// number the engine gave its row, a row that fails (a duplicate in the
// middle) fails its own post and stays in insert with what the user typed,
// the rows before and after it are kept, a schema change in between leaves
// the posts working, and a rollback takes every row of its transaction away.
TEST_P(DbTransactionTest, AppendsThroughADatasetInOneTransaction) {
  TDbDatabase& database = Database(QStringLiteral("AppendDb"));
  TDbConnection& c = database.Connection();
  TDbTable table(&database);
  table.SetTableName(QStringLiteral("Regels"));
  table.Open();
  QMap<QString, qint64> given;  // the number each record showed after its post
  const auto append = [&](const QString& code, int i) {
    table.Append();
    table.FieldByName(QStringLiteral("Code")).SetAsString(code);
    // Rows with and without an amount: inserts of other columns in turn.
    if (i % 3 != 0)
      table.FieldByName(QStringLiteral("Bedrag")).SetAsInteger(i);
    table.Post();
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(table.FieldByName(QStringLiteral("Code")).AsString(), code);
    given.insert(code, table.FieldByName(QStringLiteral("Nummer")).AsLargeInt());
  };
  const auto failingAppend = [&](const QString& code) {
    table.Append();
    table.FieldByName(QStringLiteral("Code")).SetAsString(code);
    table.FieldByName(QStringLiteral("Bedrag")).SetAsInteger(77);
    EXPECT_EQ(ErrorCodeOf([&] { table.Post(); }), dbeDuplicateKey);
    EXPECT_EQ(table.State(), dsInsert) << "the record stays in insert";
    EXPECT_EQ(table.FieldByName(QStringLiteral("Code")).AsString(), code) << "with the user's input";
    EXPECT_EQ(table.FieldByName(QStringLiteral("Bedrag")).AsInteger(), 77);
    EXPECT_FALSE(c.TransactionFailed());
  };

  c.StartTransaction();
  for (int i = 0; i < 150; ++i)
    append(QStringLiteral("A%1").arg(i), i);
  failingAppend(QStringLiteral("A10"));
  // The user corrects the record and posts it again.
  table.FieldByName(QStringLiteral("Code")).SetAsString(QStringLiteral("A10-b"));
  table.Post();
  given.insert(QStringLiteral("A10-b"), table.FieldByName(QStringLiteral("Nummer")).AsLargeInt());
  for (int i = 150; i < 300; ++i)
    append(QStringLiteral("A%1").arg(i), i);
  // A schema change through the connection drops its prepared statements.
  TDbColumnDef note;
  note.name = QStringLiteral("Opmerking");
  note.type = ftString;
  note.size = 20;
  c.AddColumn(QStringLiteral("Regels"), note);
  failingAppend(QStringLiteral("A200"));
  table.Cancel();
  for (int i = 300; i < 400; ++i)
    append(QStringLiteral("A%1").arg(i), i);
  c.Commit();

  EXPECT_EQ(Count(), 401);
  QMap<QString, qint64> stored;
  for (const auto& row : c.Execute(QStringLiteral("SELECT Code, Nummer, Bedrag FROM Regels")).rows) {
    stored.insert(row[0].ToText(), row[1].ToInt64());
    const QString code = row[0].ToText();
    const int i = code.mid(1).toInt();
    if (code != QLatin1String("A10-b"))
      EXPECT_EQ(row[2].IsNull(), i % 3 == 0) << code.toStdString();
  }
  EXPECT_EQ(stored, given) << "every record showed the number of its own row";
  EXPECT_EQ(QSet<qint64>(given.begin(), given.end()).size(), 401);

  // A rollback takes the whole transaction's rows away, posted or failed.
  c.StartTransaction();
  for (int i = 400; i < 450; ++i)
    append(QStringLiteral("A%1").arg(i), i);
  failingAppend(QStringLiteral("A420"));
  table.Cancel();
  c.Rollback();
  EXPECT_EQ(Count(), 401);
  EXPECT_EQ(c.Execute(QStringLiteral("SELECT count(*) FROM Regels WHERE Code = 'A420'")).Scalar().ToInt64(), 0);
  // The dataset appends again after the rollback, with a number not used before.
  append(QStringLiteral("na"), 1);
  EXPECT_GT(given.value(QStringLiteral("na")), *std::max_element(stored.begin(), stored.end()));
  EXPECT_EQ(Count(), 402);
}

// A post outside any transaction runs in one of its own: a failure takes it
// back whole, so its statements need no savepoint; inside a caller's
// transaction each post has one, and a failed post leaves that transaction
// usable (above).
TEST_P(DbTransactionTest, APostInItsOwnTransactionSendsNoSavepoint) {
  TDbDatabase& database = Database(QStringLiteral("OwnPostDb"));
  TDbConnection& c = database.Connection();
  TDbTable table(&database);
  table.SetTableName(QStringLiteral("Regels"));
  table.Open();
  const qint64 before = c.SavepointCount();
  for (int i = 0; i < 5; ++i) {
    table.Append();
    table.FieldByName(QStringLiteral("Code")).SetAsString(QStringLiteral("E%1").arg(i));
    table.Post();
  }
  EXPECT_EQ(c.SavepointCount(), before);
  EXPECT_FALSE(c.InTransaction());
  // An edit holds its row's lock in a transaction of its own, which its post
  // goes on in (guarded, as a caller's).
  table.Edit();
  table.FieldByName(QStringLiteral("Bedrag")).SetAsInteger(12);
  table.Post();
  EXPECT_FALSE(c.InTransaction());

  // A failed post: nothing of it stays, no transaction is left open, the
  // record keeps the user's input and posts once corrected.
  const qint64 beforeFailure = c.SavepointCount();
  table.Append();
  table.FieldByName(QStringLiteral("Code")).SetAsString(QStringLiteral("E1"));
  EXPECT_EQ(ErrorCodeOf([&] { table.Post(); }), dbeDuplicateKey);
  EXPECT_FALSE(c.InTransaction());
  EXPECT_FALSE(c.TransactionFailed());
  EXPECT_EQ(table.State(), dsInsert);
  table.FieldByName(QStringLiteral("Code")).SetAsString(QStringLiteral("E9"));
  table.Post();
  EXPECT_EQ(c.SavepointCount(), beforeFailure);
  EXPECT_EQ(Count(), 6);
  EXPECT_EQ(c.Execute(QStringLiteral("SELECT Bedrag FROM Regels WHERE Code = 'E4'")).Scalar().ToInt64(), 12);

  // The same posts in a caller's transaction are guarded, one savepoint each.
  c.StartTransaction();
  const qint64 inCaller = c.SavepointCount();
  table.Append();
  table.FieldByName(QStringLiteral("Code")).SetAsString(QStringLiteral("T1"));
  table.Post();
  c.Commit();
  if (Engine() == dePostgreSQL) {
    EXPECT_EQ(c.SavepointCount(), inCaller + 1);
  }
  EXPECT_EQ(Count(), 7);
}

// INSERT … RETURNING gives the number the identity handed out, on both
// engines, and the numbering rules hold: the deleted highest number is not
// handed out again, an explicit value moves the counter, and two processes
// inserting at once get distinct numbers.
TEST_P(DbTransactionTest, InsertReturningGivesTheIdentity) {
  const auto insert = [&](TDbConnection& db, const QString& code) {
    const TDbResult r =
        db.Execute(QStringLiteral("INSERT INTO Regels (Code, Bedrag) VALUES (?, ?) RETURNING Nummer, Code"),
                   {code, TDbValue::Decimal(10000)});
    EXPECT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows.at(0)[1].ToText(), code);
    return r.rows.at(0)[0].IsNull() ? qint64{-1} : r.rows.at(0)[0].ToInt64();
  };
  EXPECT_EQ(insert(Db(), QStringLiteral("a")), 1);
  EXPECT_EQ(insert(Db(), QStringLiteral("b")), 2);
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT Nummer FROM Regels WHERE Code = 'b'")).Scalar().ToInt64(), 2);
  Db().Execute(QStringLiteral("DELETE FROM Regels WHERE Nummer = 2"));
  EXPECT_EQ(insert(Db(), QStringLiteral("c")), 3) << "the deleted highest number is not reused";
  Db().Execute(QStringLiteral("INSERT INTO Regels (Nummer, Code) VALUES (100, 'explicit')"));
  EXPECT_EQ(insert(Db(), QStringLiteral("d")), 101) << "an explicit value moves the counter";
  // Also with the column list in another order and quoted names.
  EXPECT_EQ(Db().Execute(QStringLiteral("INSERT INTO \"Regels\" (\"Bedrag\", \"Code\") VALUES (1, 'e') RETURNING "
                                        "Nummer"))
                .Scalar()
                .ToInt64(),
            102);
  // Several rows of values, and the rows of a query, each get a number of
  // their own, and RETURNING sees them.
  const auto numbers = [&](const QString& sql) {
    QList<qint64> out;
    for (const auto& row : Db().Execute(sql).rows)
      out << (row[0].IsNull() ? qint64{-1} : row[0].ToInt64());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(numbers(QStringLiteral("INSERT INTO Regels (Code) VALUES ('f1'), ('f2'), ('(f3)') RETURNING Nummer")),
            (QList<qint64>{103, 104, 105}));
  EXPECT_EQ(numbers(QStringLiteral("INSERT INTO Regels (Code, Bedrag) SELECT Code || '-kopie', Bedrag FROM Regels "
                                   "WHERE Code IN ('a', 'c') RETURNING Nummer")),
            (QList<qint64>{106, 107}));
  EXPECT_EQ(numbers(QStringLiteral("SELECT Nummer FROM Regels WHERE Code LIKE '%-kopie'")), (QList<qint64>{106, 107}));
  EXPECT_EQ(numbers(QStringLiteral("INSERT INTO Regels (Code) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                   "FROM s WHERE n < 4) SELECT 'g' || n FROM s RETURNING Nummer")),
            (QList<qint64>{108, 109, 110, 111}));
  Db().Execute(QStringLiteral("INSERT INTO Regels (Code) SELECT 'h' || Nummer FROM Regels WHERE Code LIKE 'g%'"));
  EXPECT_EQ(numbers(QStringLiteral("SELECT Nummer FROM Regels WHERE Code LIKE 'h%'")),
            (QList<qint64>{112, 113, 114, 115}));

  const TDbConnectionParams params = Params();
  std::vector<pid_t> children;
  for (int p = 0; p < 2; ++p) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        auto db = TDbConnection::Open(params);
        for (int i = 0; i < 150; ++i)
          db->Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES (?) RETURNING Nummer"),
                      {QStringLiteral("p%1-%2").arg(p).arg(i)});
      } catch (...) {
        _exit(3);
      }
      _exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a concurrent writer failed";
  }
  const TDbResult r = Db().Execute(QStringLiteral(
      "SELECT count(*), count(DISTINCT Nummer), min(Nummer), max(Nummer) FROM Regels WHERE Code LIKE 'p%'"));
  EXPECT_EQ(r.rows[0][0].ToInt64(), 300);
  EXPECT_EQ(r.rows[0][1].ToInt64(), 300);
  EXPECT_GT(r.rows[0][2].ToInt64(), 102);
  EXPECT_EQ(insert(Db(), QStringLiteral("z")), r.rows[0][3].ToInt64() + 1);
}

BREVANTO_ON_BOTH_ENGINES(DbTransactionTest);

// A small file system of its own that fills up: SQLite answers a full disk
// in the middle of a transaction by rolling the whole transaction back.
class TSmallDisk {
 public:
  explicit TSmallDisk(const QString& folder, const char* size) : folder_(folder) {
    QDir().mkpath(folder);
    const QByteArray options = QByteArray("size=") + size;
    mounted_ = mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
  }
  ~TSmallDisk() {
    if (mounted_)
      umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }

 private:
  QString folder_;
  bool mounted_ = false;
};

TEST(DbSQLiteTransaction, AFullDiskMarksTheTransactionFailedUntilRolledBack) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QStringLiteral("/small");
  TSmallDisk disk(folder, "4m");
  ASSERT_TRUE(disk.Mounted()) << "the test needs to mount a tmpfs (it runs as root)";
  TDbConnectionParams params;
  params.engine = deSQLite;
  params.file = folder + QStringLiteral("/vol.sqlite");
  TDbConnection::CreateDatabase(params);
  {
    auto db = TDbConnection::Open(params);
    const TDbSchema schema = TDbSchema::Parse(QString::fromUtf8(kSchema));
    for (const auto& t : schema.Tables())
      db->CreateTable(t);
    db->Execute(QStringLiteral("CREATE TABLE Ballast (Data BLOB)"));
    db->Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES ('voor')"));

    db->StartTransaction();
    db->Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES ('binnen')"));
    int code = 0;
    // More than the page cache holds: SQLite must write to the full disk.
    for (int i = 0; i < 200 && code == 0; ++i)
      code = ErrorCodeOf([&] { db->Execute(QStringLiteral("INSERT INTO Ballast (Data) VALUES (zeroblob(1000000))")); });
    ASSERT_EQ(code, dbeDiskFull);
    EXPECT_TRUE(db->TransactionFailed());
    // Nothing more runs as if the transaction were still there.
    EXPECT_EQ(ErrorCodeOf([&] { db->Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES ('erna')")); }),
              dbeInvalidState);
    EXPECT_EQ(ErrorCodeOf([&] { db->Commit(); }), dbeInvalidState);
    EXPECT_FALSE(db->TransactionFailed());
    EXPECT_EQ(db->Execute(QStringLiteral("SELECT count(*) FROM Regels")).Scalar().ToInt64(), 1);

    // The same with the caller rolling back itself, and then work goes on.
    db->StartTransaction();
    code = 0;
    for (int i = 0; i < 200 && code == 0; ++i)
      code = ErrorCodeOf([&] { db->Execute(QStringLiteral("INSERT INTO Ballast (Data) VALUES (zeroblob(1000000))")); });
    ASSERT_EQ(code, dbeDiskFull);
    EXPECT_TRUE(db->TransactionFailed());
    db->Rollback();
    EXPECT_FALSE(db->TransactionFailed());
    db->Execute(QStringLiteral("INSERT INTO Regels (Code) VALUES ('daarna')"));
    EXPECT_EQ(db->Execute(QStringLiteral("SELECT count(*) FROM Regels")).Scalar().ToInt64(), 2);
  }
}

TEST(DbSQLiteLocalMode, ANetworkShareIsRefusedAndNothingIsMade) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QStringLiteral("/share/db");
  TDbConnectionParams params;
  params.engine = deSQLite;
  params.file = folder + QStringLiteral("/Brevanto_Comp_XXXX.sqlite");
  struct TRestore {
    ~TRestore() { SetFileSystemTypeQuery({}); }
  } restore;
  for (const qint64 type : {qint64{0x6969}, qint64{0xFF534D42}, qint64{0xFE534D42}, qint64{0x517B}}) {
    QStringList asked;
    SetFileSystemTypeQuery([&](const QString& path) {
      asked << path;
      return type;
    });
    try {
      TDbConnection::CreateDatabase(params);
      ADD_FAILURE() << "a database was made on a share of type " << std::hex << type;
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.ErrorCode(), dbeCannotConnect);
      EXPECT_TRUE(e.Message().contains(QStringLiteral("client/server"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/share")));
    // The nearest folder that exists is the one asked about.
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first(), QFileInfo(dir.path()).absoluteFilePath());
  }

  // A database made on a local disk that later lies on a share is not opened.
  SetFileSystemTypeQuery({});
  TDbConnection::CreateDatabase(params);
  SetFileSystemTypeQuery([](const QString&) { return qint64{0x6969}; });
  EXPECT_EQ(ErrorCodeOf([&] { TDbConnection::Open(params); }), dbeCannotConnect);
  EXPECT_FALSE(QFileInfo::exists(params.file + QStringLiteral("-wal")));
  // Local file systems (ext4, tmpfs, btrfs, xfs) are fine.
  for (const qint64 type : {qint64{0xEF53}, qint64{0x01021994}, qint64{0x9123683E}, qint64{0x58465342}}) {
    SetFileSystemTypeQuery([type](const QString&) { return type; });
    EXPECT_NO_THROW(TDbConnection::Open(params));
  }
}

}  // namespace
