// The item model over a dataset: a bounded window of rows, counts of small
// ranges, estimates and key-position jumps for large tables, and the link
// between the grid's row and the dataset's record.
#include <gtest/gtest.h>

#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbTable.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

class DataSetModelTest : public TDatabaseTest {
 protected:
  void SetUp() override {
    TDatabaseTest::SetUp();
    if (HasFatalFailure())
      return;
    Db().CreateTable(TDbSchema::Parse(QStringLiteral("TABLE Klanten\n Nummer INTEGER IDENTITY\n Naam VARCHAR(40)\n "
                                                     "Plaats VARCHAR(40)\n KEY Nummer\n INDEX NaamIdx (Naam)\n"))
                         .Tables()
                         .first());
    database_ = std::make_unique<TDbDatabase>(QStringLiteral("ModelDb"));
    database_->SetParams(Params());
    database_->Open();
  }
  void TearDown() override {
    table_.reset();
    database_.reset();
    TDatabaseTest::TearDown();
  }

  void Fill(int n) {
    Db().Execute(QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                                "INSERT INTO Klanten (Nummer, Naam, Plaats) SELECT n, 'klant ' || n, 'Plaats' FROM s")
                     .arg(n));
    Db().Analyze();
  }

  TDbTable& Table() {
    table_ = std::make_unique<TDbTable>(database_.get());
    table_->SetTableName(QStringLiteral("Klanten"));
    table_->Open();
    return *table_;
  }

  static qint64 Number(const TDataSetModel& m, int row) { return m.data(m.index(row, 0), Qt::EditRole).toLongLong(); }

  std::unique_ptr<TDbDatabase> database_;
  std::unique_ptr<TDbTable> table_;
};

}  // namespace

TEST_P(DataSetModelTest, CountsASmallSetAndReadsOnlyWhatIsShown) {
  Fill(300);
  TDbTable& t = Table();
  t.FieldByName(QStringLiteral("Plaats")).SetVisible(false);
  t.FieldByName(QStringLiteral("Naam")).SetDisplayLabel(QStringLiteral("Klantnaam"));
  TDataSetModel model(&t);
  // The model reads the fields' attributes at the next reset.
  t.Refresh();
  EXPECT_TRUE(model.ExactCount());
  EXPECT_EQ(model.rowCount(), 300);
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Klantnaam");
  EXPECT_EQ(Number(model, 0), 1);
  EXPECT_EQ(Number(model, 250), 251);
  EXPECT_EQ(Number(model, 299), 300);
  for (int r = 100; r < 200; ++r)
    ASSERT_EQ(Number(model, r), r + 1);
  EXPECT_LT(model.RowsRead(), 600);
  // The grid's row and the dataset's record.
  model.SelectRow(150);
  EXPECT_EQ(t.FieldByName(QStringLiteral("Nummer")).AsInteger(), 151);
  EXPECT_EQ(model.CurrentRow(), 150);
  t.Edit();
  t.FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("gewijzigd"));
  t.Post();
  EXPECT_EQ(model.data(model.index(150, 1)).toString(), "gewijzigd");
  // A range shows only its rows.
  t.SetIndexName(QStringLiteral("NaamIdx"));
  t.SetRange({QStringLiteral("klant 2")}, {QStringLiteral("klant 3")});
  EXPECT_EQ(model.rowCount(), 112);  // "klant 2", "klant 20".."klant 299", "klant 3"
  EXPECT_EQ(model.data(model.index(0, 1)).toString(), "klant 2");
}

TEST_P(DataSetModelTest, NeverCountsOrReadsALargeTableToShowIt) {
  Fill(30000);
  TDbTable& t = Table();
  TDataSetModel model(&t);
  EXPECT_FALSE(model.ExactCount());
  EXPECT_GE(model.rowCount(), 25000);
  EXPECT_LE(model.rowCount(), 35000);
  EXPECT_EQ(Number(model, 0), 1);
  EXPECT_EQ(Number(model, model.rowCount() - 1), 30000);
  // A jump to the middle lands about there, by key.
  const int middle = model.rowCount() / 2;
  const qint64 there = Number(model, middle);
  EXPECT_GT(there, 12000);
  EXPECT_LT(there, 18000);
  // From there on the rows follow one another.
  for (int r = middle + 1; r < middle + 300; ++r)
    ASSERT_EQ(Number(model, r), there + (r - middle));
  for (int r = middle - 1; r > middle - 300; --r)
    ASSERT_EQ(Number(model, r), there + (r - middle));
  EXPECT_LT(model.RowsRead(), 2000) << "the model read far more rows than it showed";
}

BREVANTO_ON_BOTH_ENGINES(DataSetModelTest);
