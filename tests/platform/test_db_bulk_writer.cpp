// The bulk writer: many rows into one table through the engine's bulk path
// in one transaction, with the layer's identity, default and "UNI_CI" rules,
// and a failing row named while nothing of the write stays.
#include "platform/db/U_DbBulkWriter.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbTable.h"
#include "support/core/U_TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

// Each kind of value the writer has to supply has its column: Nummer is the identity, Soort a
// constant default, Volgorde a copy of the identity and Gemaakt the clock. Code is both required
// and unique, which gives the failure cases something to break.
const char* const kSchema = R"(
TABLE Splitsing
  Nummer        INTEGER IDENTITY
  Code          VARCHAR(12) NOT NULL
  Naam          VARCHAR(40)
  Bedrag        DECIMAL(19,4)
  Soort         SMALLINT DEFAULT 7
  Volgorde      INTEGER DEFAULT Nummer
  Gemaakt       TIMESTAMP DEFAULT CURRENT_TIMESTAMP
  KEY Nummer
  UNIQUE INDEX CodeIndex (Code)
  INDEX NaamIndex (Naam)
)";

// Gives the code of a database error, or 0 when the call went through. Exceptions of other types
// pass on and fail the test.
int ErrorCodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EDatabaseError& e) {
    return e.ErrorCode();
  }
  return 0;
}

class DbBulkWriterTest : public TDatabaseTest {
 protected:
  void SetUp() override {
    TDatabaseTest::SetUp();
    CreateTables(QString::fromUtf8(kSchema));
  }
  // The condition is pasted in as SQL text behind WHERE; an empty one counts the whole table.
  qint64 Count(const QString& where = {}) {
    return Db()
        .Execute(QStringLiteral("SELECT count(*) FROM Splitsing") + (where.isEmpty() ? QString() : " WHERE " + where))
        .Scalar()
        .ToInt64();
  }
  // Makes a row whose values can be worked out again from its number, in the order of kColumns.
  // Codes differ for every number, the name is null when the number divides by three, and the
  // amount is 125 raw units per step: row 8 holds 1000, or 0.1.
  static TDbRow Row(int i) {
    return {QStringLiteral("C%1").arg(i), i % 3 ? TDbValue(QStringLiteral("Naam %1").arg(i)) : TDbValue(),
            TDbValue::Decimal(static_cast<std::int64_t>(i) * 125)};
  }
  // The lower-case "naam" stands for the column Naam, so the writer has to match names without
  // regard to case.
  const QStringList kColumns{QStringLiteral("Code"), QStringLiteral("naam"), QStringLiteral("Bedrag")};
};

TEST_P(DbBulkWriterTest, WritesBatchesWithTheLayersRules) {
  // A row the program wrote before: the counter stands past it.
  Db().Execute(QStringLiteral("INSERT INTO Splitsing (Code) VALUES ('eerst')"));
  // Two full batches and a partly filled one, so the rows cross batch borders and the last 123 do
  // not fill a batch of their own.
  constexpr int kRows = 2 * TDbBulkWriter::kBatchRows + 123;
  TDbBulkWriter w(Db(), QStringLiteral("splitsing"), kColumns);
  for (int i = 0; i < kRows; ++i)
    w.Add(Row(i));
  EXPECT_EQ(w.RowsAdded(), kRows);
  EXPECT_EQ(w.Finish(), kRows);
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(Count(), kRows + 1);

  // Numbered after the row before, each once, in the order of Add.
  ASSERT_EQ(w.Identities().size(), static_cast<size_t>(kRows));
  const TDbResult r = Db().Execute(
      QStringLiteral("SELECT Nummer, Code, Naam, Bedrag, Soort, Volgorde, Gemaakt FROM Splitsing WHERE Code <> 'eerst' "
                     "ORDER BY Nummer"));
  ASSERT_EQ(r.rows.size(), static_cast<size_t>(kRows));
  // A step of 997 leaves remainder 1 on division by three, so successive samples pass through rows
  // with a null name and rows with a filled one.
  for (int i = 0; i < kRows; i += 997) {
    const TDbRow& row = r.rows[i];
    EXPECT_EQ(row[0].ToInt64(), w.Identities()[i]);
    // Number 1 went to the row 'eerst'.
    EXPECT_GT(row[0].ToInt64(), 1);
    EXPECT_EQ(row[1].ToText(), QStringLiteral("C%1").arg(i));
    EXPECT_EQ(row[2].IsNull(), i % 3 == 0);
    EXPECT_EQ(row[3].ToDecimalRaw(), static_cast<std::int64_t>(i) * 125);
    EXPECT_EQ(row[4].ToInt64(), 7) << "the constant default";
    EXPECT_EQ(row[5].ToInt64(), row[0].ToInt64()) << "the default copied from the identity";
    EXPECT_FALSE(row[6].IsNull()) << "the time stamp default";
  }
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT count(DISTINCT Nummer) FROM Splitsing")).Scalar().ToInt64(), kRows + 1);
  // Text without regard to case, through the index.
  EXPECT_EQ(Count(QStringLiteral("Naam = 'NAAM 1'")), 1);
  EXPECT_EQ(Count(QStringLiteral("Code = 'c12'")), 1);
  // The counter stands past the block: the next row never gets its number.
  const qint64 next =
      Db().Execute(QStringLiteral("INSERT INTO Splitsing (Code) VALUES ('na') RETURNING Nummer")).Scalar().ToInt64();
  EXPECT_EQ(next, w.Identities().back() + 1);
}

// The highest number is neither first nor last in the list, so a counter that followed the last
// row written would go on at 18; it has to go on at 1001. Identities() stays empty, as the caller
// supplied the numbers.
TEST_P(DbBulkWriterTest, ExplicitIdentitiesAreKeptAndTheCounterFollows) {
  TDbBulkWriter w(Db(), QStringLiteral("Splitsing"), {QStringLiteral("Nummer"), QStringLiteral("Code")});
  for (const int n : {5, 1000, 17})
    w.Add({n, QStringLiteral("x%1").arg(n)});
  EXPECT_EQ(w.Finish(), 3);
  EXPECT_TRUE(w.Identities().empty());
  EXPECT_EQ(Count(QStringLiteral("Nummer IN (5, 17, 1000) AND Volgorde = Nummer")), 3);
  const qint64 next =
      Db().Execute(QStringLiteral("INSERT INTO Splitsing (Code) VALUES ('na') RETURNING Nummer")).Scalar().ToInt64();
  EXPECT_EQ(next, 1001);
}

TEST_P(DbBulkWriterTest, AFailingRowIsNamedAndNothingStays) {
  struct TCase {
    const char* what;
    int failAt;  // 0-based
    int code;
  };
  for (const TCase& c : {TCase{"a duplicate in a later batch", TDbBulkWriter::kBatchRows + 344, dbeDuplicateKey},
                         TCase{"a text too long in the first batch", 2, dbeValueTooLong},
                         TCase{"a required value missing", 9, dbeNotNull}}) {
    SCOPED_TRACE(c.what);
    int code = 0;
    // Starts at a value no case expects, so a write that throws nothing fails the check on the row
    // as well.
    qint64 failed = -2;
    QString message;
    {
      // The writer lives in a block of its own: it is gone before the checks below look at the
      // transaction and count the rows.
      TDbBulkWriter w(Db(), QStringLiteral("Splitsing"), kColumns);
      try {
        for (int i = 0; i < TDbBulkWriter::kBatchRows + 500; ++i) {
          TDbRow row = Row(i);
          // The text too long has 18 characters where Code holds 12, and the last case puts a null
          // in a NOT NULL column.
          if (i == c.failAt) {
            if (c.code == dbeDuplicateKey)
              row[0] = QStringLiteral("c7");  // the same code as row 7, without regard to case
            else if (c.code == dbeValueTooLong)
              row[0] = QStringLiteral("veel te lange code");
            else
              row[0] = TDbValue();
          }
          // Add stands inside the try together with Finish, so the test does not depend on which
          // of the two reports the failure.
          w.Add(row);
        }
        w.Finish();
      } catch (const EDatabaseError& e) {
        code = e.ErrorCode();
        failed = e.FailedRow();
        message = e.Message();
      }
    }
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(failed, c.failAt);
    // FailedRow counts from 0 and the message from 1: a failure at 2 reads "Row 3 ". The space at
    // the end keeps "Row 30" from passing for it.
    EXPECT_TRUE(message.contains(QStringLiteral("Row %1 ").arg(c.failAt + 1))) << message.toStdString();
    EXPECT_FALSE(Db().InTransaction());
    // In the duplicate case a complete batch came before the failing row, and that must be gone
    // too.
    EXPECT_EQ(Count(), 0);
  }
}

TEST_P(DbBulkWriterTest, InTheCallersTransactionAFailureFailsTheTransaction) {
  Db().StartTransaction();
  Db().Execute(QStringLiteral("INSERT INTO Splitsing (Code) VALUES ('beller')"));
  {
    TDbBulkWriter w(Db(), QStringLiteral("Splitsing"), kColumns);
    for (int i = 0; i < 100; ++i)
      w.Add(Row(i));
    // With a transaction already open, Finish writes the rows but leaves the commit to the caller.
    EXPECT_EQ(w.Finish(), 100);
  }
  EXPECT_TRUE(Db().InTransaction()) << "the caller's transaction goes on";
  EXPECT_EQ(Count(), 101);
  {
    TDbBulkWriter w(Db(), QStringLiteral("Splitsing"), kColumns);
    w.Add(Row(500));
    w.Add(Row(5));  // written already above
    EXPECT_EQ(ErrorCodeOf([&] { w.Finish(); }), dbeDuplicateKey);
  }
  EXPECT_TRUE(Db().TransactionFailed());
  // A failed transaction cannot be committed. The attempt raises an error and ends it, which takes
  // back 'beller' and the first hundred rows along with the second writer's.
  EXPECT_NE(ErrorCodeOf([&] { Db().Commit(); }), 0);
  EXPECT_EQ(Count(), 0) << "the whole transaction was taken back";

  // A writer left without Finish takes its rows back.
  {
    // No transaction is open here, so the writer runs in its own. One row more than a batch makes
    // sure that more than a single batch has to be taken back.
    TDbBulkWriter w(Db(), QStringLiteral("Splitsing"), kColumns);
    for (int i = 0; i < TDbBulkWriter::kBatchRows + 1; ++i)
      w.Add(Row(i));
  }
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(Count(), 0);
}

TEST_P(DbBulkWriterTest, BadUseIsRefused) {
  // The constructor itself does the checking: an unknown table, an unknown column, an empty column
  // list, and a column named twice in different case are refused before any row is added.
  EXPECT_EQ(ErrorCodeOf([&] { TDbBulkWriter(Db(), QStringLiteral("GeenTabel"), kColumns); }), dbeNotFound);
  EXPECT_EQ(ErrorCodeOf([&] { TDbBulkWriter(Db(), QStringLiteral("Splitsing"), {QStringLiteral("Geen")}); }),
            dbeNotFound);
  EXPECT_EQ(ErrorCodeOf([&] { TDbBulkWriter(Db(), QStringLiteral("Splitsing"), {}); }), dbeInvalidState);
  EXPECT_EQ(ErrorCodeOf([&] {
              TDbBulkWriter(Db(), QStringLiteral("Splitsing"), {QStringLiteral("Code"), QStringLiteral("CODE")});
            }),
            dbeInvalidState);
  TDbBulkWriter w(Db(), QStringLiteral("Splitsing"), kColumns);
  // One value for three columns is refused without spoiling the writer, which takes the next row
  // and finishes normally.
  EXPECT_EQ(ErrorCodeOf([&] { w.Add({QStringLiteral("a")}); }), dbeInvalidState);
  w.Add(Row(1));
  EXPECT_EQ(w.Finish(), 1);
  // Finish closes the writer for good; the count below shows that the late row was not written.
  EXPECT_EQ(ErrorCodeOf([&] { w.Add(Row(2)); }), dbeInvalidState);
  EXPECT_EQ(Count(), 1);
}

BREVANTO_ON_BOTH_ENGINES(DbBulkWriterTest);

}  // namespace
