// Statements sent together: results in order, one round trip on the server
// engine, the first failure ending the batch with what ran before it kept,
// a savepoint of the batch taking a failure back, and a transaction begun
// and committed in the batch's own round trips.
#include "foundation/U_Currency.h"
#include "platform/db/U_DbBatch.h"
#include "platform/db/U_DbConnection.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestDbHelpers.h"

#include <gtest/gtest.h>

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

const char* const kSchema = R"(
TABLE Boeking
  Nummer  INTEGER IDENTITY
  Code    VARCHAR(12) NOT NULL
  Aantal  DECIMAL(19,4)
  KEY Nummer
  UNIQUE INDEX CodeIndex (Code)
)";

class DbBatchTest : public TDatabaseTest {
 protected:
  void SetUp() override {
    TDatabaseTest::SetUp();
    CreateTables(QString::fromUtf8(kSchema));
  }
  // Renders the whole table as one string in identity order, so a single comparison shows which
  // rows stayed, in what order and with what amount. A null Aantal reads as "-", as in "bezet=-
  // voor=1".
  QString Codes() {
    QStringList out;
    for (const TDbRow& r : Db().Execute("SELECT Code, Aantal FROM Boeking ORDER BY Nummer").rows)
      out << r[0].ToText() + "=" + (r[1].IsNull() ? QString("-") : Currency::FromRaw(r[1].ToDecimalRaw()).ToText());
    return out.join(' ');
  }
  bool Server() const { return GetParam() == dePostgreSQL; }
};

TEST_P(DbBatchTest, RunsInOrderInOneRoundTripAndCommits) {
  // Prepared once, as every later batch of the same statements finds them.
  const auto vullen = [&](TDbBatch& b, const QString& code) {
    b.Begin();
    // Raw decimals count ten-thousandths: 25000 goes in as 2.5, the update adds 10000, or 1, and
    // the select later in the same batch must read 3.5.
    const int in =
        b.Add("INSERT INTO Boeking (Code, Aantal) VALUES (?, ?) RETURNING Nummer", {code, TDbValue::Decimal(25000)});
    b.Add("UPDATE Boeking SET Aantal = Aantal + ? WHERE Code = ?", {TDbValue::Decimal(10000), code});
    const int uit = b.Add("SELECT Code, Aantal FROM Boeking WHERE Code = ?", {code});
    b.Commit();
    return std::pair{in, uit};
  };
  {
    TDbBatch eerst(Db());
    vullen(eerst, "a");
    eerst.Run();
  }
  int commits = 0;
  const int notice = Db().AddCommitNotice([&] { ++commits; });
  TDbBatch b(Db());
  const auto [in, uit] = vullen(b, "b");
  // Both counters are read after the batch is filled and just before Run, so the differences below
  // measure the run alone.
  const qint64 voor = Db().RoundTrips();
  const qint64 statements = Db().StatementCount();
  b.Run();
  Db().RemoveCommitNotice(notice);
  if (Server())
    EXPECT_EQ(Db().RoundTrips() - voor, 1) << "begin, statements and commit in one round trip";
  // Begin and Commit travel with the batch but do not count as statements; the three are the
  // insert, the update and the select.
  EXPECT_EQ(Db().StatementCount() - statements, 3);
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(commits, 1) << "the commit notice as after Commit";
  EXPECT_GT(b.Result(in).Scalar().ToInt64(), 0);
  ASSERT_EQ(b.Result(uit).rows.size(), 1u);
  EXPECT_EQ(Currency::FromRaw(b.Result(uit).rows[0][1].ToDecimalRaw()).ToText(), "3.5");
  EXPECT_EQ(Codes(), "a=3.5 b=3.5");
}

TEST_P(DbBatchTest, TheFirstFailureEndsItAndASavepointTakesItBack) {
  // Written before the transaction starts, so going back to the savepoint cannot remove it and the
  // later insert of the same code is sure to collide.
  Db().Execute("INSERT INTO Boeking (Code) VALUES ('bezet')");
  Db().StartTransaction();
  TDbBatch b(Db());
  b.Add("INSERT INTO Boeking (Code, Aantal) VALUES ('voor', 1)");
  b.Savepoint("brv_proef");
  b.Add("INSERT INTO Boeking (Code, Aantal) VALUES ('erin', 2)");
  b.Add("INSERT INTO Boeking (Code) VALUES ('bezet')");
  // Queued behind the duplicate, so the batch ends before reaching it. Its result can still be
  // asked for and holds no rows.
  const int na = b.Add("INSERT INTO Boeking (Code, Aantal) VALUES ('na', 3)");
  EXPECT_EQ(test::DbErrorCodeOf([&] { b.Run(); }), dbeDuplicateKey);
  EXPECT_EQ(b.FailedAt(), 3);
  EXPECT_TRUE(b.Result(na).rows.empty());
  if (Server())
    EXPECT_TRUE(Db().TransactionFailed()) << "as after an unguarded failure";

  // The next batch begins by going back to the savepoint: the transaction
  // goes on with what came before it.
  TDbBatch terug(Db());
  terug.RollbackToSavepoint("brv_proef");
  // Going back to a savepoint leaves the savepoint itself standing; the release drops it before
  // the commit. Of the first batch 'voor' survives, being written before the savepoint, while
  // 'erin' is lost.
  terug.ReleaseSavepoint("brv_proef");
  terug.Add("INSERT INTO Boeking (Code, Aantal) VALUES ('daarna', 4)");
  terug.Commit();
  terug.Run();
  EXPECT_FALSE(Db().TransactionFailed());
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(Codes(), "bezet=- voor=1 daarna=4");
}

TEST_P(DbBatchTest, BadUseIsRefused) {
  TDbBatch buiten(Db());
  buiten.Add("INSERT INTO Boeking (Code) VALUES ('los')");
  EXPECT_EQ(test::DbErrorCodeOf([&] { buiten.Run(); }), dbeInvalidState) << "outside a transaction";
  TDbBatch tweemaal(Db());
  tweemaal.Begin();
  tweemaal.Add("INSERT INTO Boeking (Code) VALUES ('x')");
  tweemaal.Commit();
  tweemaal.Run();
  // The code must be the one for a wrong state: sending the insert again would have given a
  // duplicate key on 'x' instead.
  EXPECT_EQ(test::DbErrorCodeOf([&] { tweemaal.Run(); }), dbeInvalidState) << "a batch runs once";
  TDbBatch sql(Db());
  sql.Begin();
  // Ending a transaction by SQL text is refused, and the Begin queued ahead of it may not leave a
  // transaction open.
  sql.Add("COMMIT");
  EXPECT_EQ(test::DbErrorCodeOf([&] { sql.Run(); }), dbeInvalidState);
  EXPECT_FALSE(Db().InTransaction());
  Db().StartTransaction();
  TDbBatch nogEens(Db());
  nogEens.Begin();
  EXPECT_EQ(test::DbErrorCodeOf([&] { nogEens.Run(); }), dbeInvalidState) << "a transaction is already active";
  // The refused Begin belonged to the batch; the transaction started by the test is still its own
  // to end. The final "x=-" shows that of this test's inserts just the one properly committed was
  // kept.
  Db().Rollback();
  EXPECT_EQ(Codes(), "x=-");
}

BREVANTO_ON_BOTH_ENGINES(DbBatchTest);

}  // namespace
