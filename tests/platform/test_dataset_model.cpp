// The item model over a dataset: a bounded window of rows, counts of small
// ranges, estimates and key-position jumps for large tables, and the link
// between the grid's row and the dataset's record.
#include <gtest/gtest.h>

#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbPagedQuery.h"
#include "platform/db/U_DbTable.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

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

// A grid over a table whose record filter turns most rows away: the model
// shows exactly the accepted rows, in order, however far it is scrolled, and
// its count grows as rows are read.
TEST_P(DataSetModelTest, ShowsTheRowsARecordFilterAccepts) {
  for (const int size : {600, 100000}) {
    SCOPED_TRACE(size);
    Db().Execute(QStringLiteral("DELETE FROM Klanten"));
    Fill(size);
    for (const int every : {2, 1000}) {
      SCOPED_TRACE(every);
      TDbTable& t = Table();
      const int nummer = t.FieldByName(QStringLiteral("Nummer")).Index();
      t.OnFilterRecord = [&](TDataSet& ds, bool& accept) { accept = ds.Fields(nummer).AsInteger() % every == 0; };
      t.SetFiltered(true);
      TDataSetModel model(&t);
      EXPECT_TRUE(model.LazyCount());
      const int expected = size / every;
      while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
      ASSERT_EQ(model.rowCount(), expected);
      EXPECT_TRUE(model.ExactCount());
      // Front to back, back to front, and jumps to rows read long before.
      for (int r = 0; r < expected; r += (expected > 5000 ? 7 : 1))
        ASSERT_EQ(Number(model, r), static_cast<qint64>(r + 1) * every) << r;
      for (int r = expected - 1; r >= 0; r -= (expected > 5000 ? 13 : 1))
        ASSERT_EQ(Number(model, r), static_cast<qint64>(r + 1) * every) << r;
      for (const int r : {expected / 3, 0, expected - 1, expected / 2}) {
        if (r >= 0 && r < expected) {
          ASSERT_EQ(Number(model, r), static_cast<qint64>(r + 1) * every) << r;
        }
      }
    }
  }
}

// At 100,000 rows with a filter that accepts one row in a thousand, the
// first screen of a grid shows the callback only the rows up to the last one
// it shows (and a screen more), and a post shows it the posted row only.
TEST_P(DataSetModelTest, AFilteredGridReadsOnlyItsScreenAndAPostOnlyItsRow) {
  Fill(100000);
  TDbTable& t = Table();
  const int nummer = t.FieldByName(QStringLiteral("Nummer")).Index();
  qint64 calls = 0;
  QList<qint64> seen;
  t.OnFilterRecord = [&](TDataSet& ds, bool& accept) {
    ++calls;
    seen << ds.Fields(nummer).AsInteger();
    accept = ds.Fields(nummer).AsInteger() % 1000 == 0;
  };
  t.SetFiltered(true);
  calls = 0;
  TDataSetModel model(&t);
  QTableView view;
  view.resize(500, 400);
  view.setModel(&model);
  view.show();
  QApplication::processEvents();
  const int lastShown = view.rowAt(view.viewport()->height() - 1);
  const int shown = lastShown < 0 ? model.rowCount() : lastShown + 1;
  ASSERT_GT(shown, 5);
  EXPECT_EQ(view.model()->data(view.model()->index(shown - 1, 0), Qt::EditRole).toLongLong(), shown * 1000LL);
  // The rows read: up to the last one shown, and at most one more fetch.
  EXPECT_LE(model.rowCount(), shown + TDataSetModel::kFetch);
  EXPECT_LE(calls, (model.rowCount() + 1) * 1000LL) << "the first screen walked rows it does not show";
  EXPECT_LT(calls, 100000 / 2);

  model.SelectRow(3);
  ASSERT_EQ(t.FieldByName(QStringLiteral("Nummer")).AsInteger(), 4000);
  const int rows = model.rowCount();
  const qint64 read = model.RowsRead();
  t.Edit();
  t.FieldByName(QStringLiteral("Plaats")).SetAsString(QStringLiteral("Elders"));
  calls = 0;
  seen.clear();
  t.Post();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, QList<qint64>{4000});
  EXPECT_EQ(model.rowCount(), rows);
  EXPECT_EQ(model.RowsRead(), read);
  EXPECT_EQ(model.data(model.index(3, 2)).toString(), "Elders");
  // A cancel and a delete change their row only as well.
  t.Edit();
  t.FieldByName(QStringLiteral("Plaats")).SetAsString(QStringLiteral("Weer anders"));
  t.Cancel();
  EXPECT_EQ(model.data(model.index(3, 2)).toString(), "Elders");
  calls = 0;
  t.Delete();
  EXPECT_EQ(model.rowCount(), rows - 1);
  EXPECT_EQ(Number(model, 3), 5000);
  EXPECT_LE(calls, 1000);  // the dataset itself moves on to the next accepted row
  EXPECT_EQ(model.RowsRead(), read);
}

// A record filter written as a condition goes to the engine: the model counts
// it by SQL and never calls back.
TEST_P(DataSetModelTest, ARecordFilterConditionIsCountedByTheEngine) {
  Fill(20000);
  Db().Execute(QStringLiteral("UPDATE Klanten SET Plaats = 'Zwolle' WHERE Nummer IN (7, 70, 700, 7000, 17000)"));
  TDbTable& t = Table();
  t.SetFilterCondition(QStringLiteral("Plaats = ? and Nummer >= ?"), {QStringLiteral("Zwolle"), 70});
  t.SetFiltered(true);
  TDataSetModel model(&t);
  EXPECT_FALSE(model.LazyCount());
  EXPECT_TRUE(model.ExactCount());
  ASSERT_EQ(model.rowCount(), 4);
  EXPECT_EQ(Number(model, 0), 70);
  EXPECT_EQ(Number(model, 3), 17000);
  EXPECT_EQ(t.RecordCount(), 4);
  // A bound value is a value, never a pattern.
  t.SetFilterCondition(QStringLiteral("Plaats = ?"), {QStringLiteral("Zw*")});
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_THROW(t.SetFilterCondition(QStringLiteral("Plaats = ?"), {}), EDatabaseError);
  EXPECT_EQ(model.rowCount(), 0);
  t.SetFiltered(false);
  EXPECT_EQ(t.RecordCount(), 20000);
}

// A filter the engine applies is counted a screen's worth at a time: the
// count at the open does not grow with the rows the filter accepts, and
// grows as the view scrolls to the end, up to the exact count (or, past the
// exact limit, the numbering of a large table).
TEST_P(DataSetModelTest, AFilterConditionIsCountedAsTheViewScrolls) {
  Fill(20000);
  Db().Execute(QStringLiteral("UPDATE Klanten SET Plaats = 'Zwolle' WHERE Nummer % 10 = 0"));
  struct TCase {
    QString condition;
    QList<TDbValue> values;
    int first, step, count;
  };
  const QList<TCase> cases = {
      {QStringLiteral("Plaats = ?"), {QStringLiteral("Zwolle")}, 10, 10, 2000},
      {QStringLiteral("Nummer >= ?"), {1000}, 1000, 1, 19001},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.condition.toStdString());
    TDbTable& t = Table();
    t.SetFilterCondition(c.condition, c.values);
    t.SetFiltered(true);
    TDataSetModel model(&t);
    EXPECT_TRUE(model.GrowingCount());
    EXPECT_FALSE(model.ExactCount());
    EXPECT_EQ(model.rowCount(), TDataSetModel::kFetch);
    QTableView view;
    view.resize(500, 400);
    view.setModel(&model);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(Number(model, 0), c.first);
    // The view fetches more each time its last row comes into sight.
    for (int i = 0; i < 20 && model.canFetchMore(QModelIndex()); ++i) {
      view.scrollToBottom();
      QApplication::processEvents();
    }
    ASSERT_FALSE(model.canFetchMore(QModelIndex()));
    EXPECT_FALSE(model.GrowingCount());
    const int rows = model.rowCount();
    if (c.count <= TDataSetModel::kExactLimit) {
      EXPECT_TRUE(model.ExactCount());
      ASSERT_EQ(rows, c.count);
      for (int r = rows - 1; r >= 0; r -= 7)
        ASSERT_EQ(Number(model, r), c.first + static_cast<qint64>(r) * c.step) << r;
    } else {
      EXPECT_FALSE(model.ExactCount());
      EXPECT_GT(rows, TDataSetModel::kExactLimit);
      EXPECT_EQ(Number(model, 0), c.first);
      EXPECT_EQ(Number(model, rows - 1), 20000);
    }
    EXPECT_LT(model.RowsRead(), 4000) << "the count read rows instead of counting them";
  }
}

// Opening a grid over a filtered table and showing its top row reads the
// same at 600 rows as at 100,000: the cursor's first page, a count of a
// screen at most, and the top rows taken from the cursor's page.
TEST_P(DataSetModelTest, OpeningAFilteredGridReadsTheSameAtAnySize) {
  QList<QPair<qint64, qint64>> work;  // statements, rows returned
  for (const int size : {600, 100000}) {
    SCOPED_TRACE(size);
    Db().Execute(QStringLiteral("DELETE FROM Klanten"));
    Fill(size);
    Db().Execute(QStringLiteral("UPDATE Klanten SET Plaats = 'Zwolle' WHERE Nummer % 100 = 0"));
    Table().Close();  // the table's definition is read once, not measured
    TDbConnection& conn = database_->Connection();
    const qint64 statements = conn.StatementCount(), rows = conn.RowsReturned();
    TDbTable& t = *table_;
    t.SetFilterCondition(QStringLiteral("Plaats = ?"), {QStringLiteral("Zwolle")});
    t.SetFiltered(true);
    t.Open();
    TDataSetModel model(&t);
    ASSERT_GE(model.rowCount(), 1);
    EXPECT_EQ(Number(model, 0), 100);
    work << qMakePair(conn.StatementCount() - statements, conn.RowsReturned() - rows);
    EXPECT_LE(work.back().second, TDbTable::kFirstPageSize + 1);
    // The rest of the screen reads on from there.
    for (int r = 0; r < std::min(model.rowCount(), 30); ++r)
      ASSERT_EQ(Number(model, r), (r + 1) * 100LL) << r;
  }
  EXPECT_EQ(work[0].first, work[1].first);
}

// An insert lands in its place of the window and a post that changes the
// order moves its row there, without reading the other rows again.
TEST_P(DataSetModelTest, AnInsertOrAMovedRowTakesItsPlaceWithoutAReread) {
  Fill(300);
  TDbTable& t = Table();
  t.SetIndexName(QStringLiteral("NaamIdx"));
  TDataSetModel model(&t);
  ASSERT_EQ(model.rowCount(), 300);
  const auto naam = [&](int row) { return model.data(model.index(row, 1)).toString(); };
  ASSERT_EQ(naam(0), "klant 1");
  ASSERT_EQ(naam(1), "klant 10");
  const qint64 read = model.RowsRead();
  t.Insert();
  t.FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("klant 1 nieuw"));
  EXPECT_EQ(model.rowCount(), 300) << "a record being inserted is no row yet";
  t.Post();
  EXPECT_EQ(model.rowCount(), 301);
  EXPECT_EQ(naam(0), "klant 1");
  EXPECT_EQ(naam(1), "klant 1 nieuw");
  EXPECT_EQ(naam(2), "klant 10");
  t.Edit();
  t.FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("klant 0"));
  t.Post();
  EXPECT_EQ(model.rowCount(), 301);
  EXPECT_EQ(naam(0), "klant 0");
  EXPECT_EQ(naam(1), "klant 1");
  EXPECT_EQ(naam(2), "klant 10");
  EXPECT_EQ(model.RowsRead(), read);
  // What the model holds is what the table holds.
  for (int r = 0; r < 40; ++r) {
    t.First();
    t.MoveBy(r);
    ASSERT_EQ(naam(r), t.FieldByName(QStringLiteral("Naam")).AsString()) << r;
  }
}

// A record the dataset moved to by itself (a locate) gets its row in the
// model and the rows around it, however the model counts: exactly in a
// counted set, by key position in the middle of a large table and exactly
// near its ends, on in a count that grows, and on as far as a record filter
// has read.
TEST_P(DataSetModelTest, ARecordTheDatasetMovedToGetsItsRowHoweverTheRowsAreCounted) {
  Fill(30000);
  Db().Execute(QStringLiteral("UPDATE Klanten SET Plaats = 'Zwolle' WHERE Nummer % 10 = 0"));
  enum tSoort { sGeteld, sGroot, sGroeiend, sFilter };
  struct rGeval {
    tSoort soort;
    qint64 nummer;
    int rij;  // -1: somewhere in the middle
  };
  const rGeval gevallen[] = {
      {sGroot, 15000, -1}, {sGroot, 40, 39},         {sGroot, 29990, -2},
      {sGeteld, 251, 250}, {sGroeiend, 15000, 1499}, {sFilter, 15000, 1499},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(static_cast<int>(g.soort)).arg(g.nummer).toStdString());
    TDbTable& t = Table();
    if (g.soort == sGeteld)
      t.SetRange({1}, {300});
    if (g.soort == sGroeiend) {
      t.SetFilterCondition(QStringLiteral("Plaats = ?"), {QStringLiteral("Zwolle")});
      t.SetFiltered(true);
    }
    if (g.soort == sFilter) {
      const int plaats = t.FieldByName(QStringLiteral("Plaats")).Index();
      t.OnFilterRecord = [plaats](TDataSet& ds, bool& accept) { accept = ds.Fields(plaats).AsString() == "Zwolle"; };
      t.SetFiltered(true);
    }
    TDataSetModel model(&t);
    EXPECT_EQ(model.ExactCount(), g.soort == sGeteld);
    ASSERT_TRUE(t.Locate(QStringLiteral("Nummer"), {g.nummer}));
    const qint64 gelezen = model.RowsRead();
    const int rij = model.PlaceCurrent();
    ASSERT_GE(rij, 0);
    ASSERT_LT(rij, model.rowCount());
    EXPECT_EQ(Number(model, rij), g.nummer);
    EXPECT_EQ(model.CurrentRow(), rij);
    if (g.rij >= 0)
      EXPECT_EQ(rij, g.rij);
    else if (g.rij == -2)
      EXPECT_EQ(rij, model.rowCount() - 1 - 10) << "exact from the end";
    else
      EXPECT_TRUE(rij > TDataSetModel::kExactLimit && rij < model.rowCount() - TDataSetModel::kExactLimit) << rij;
    // The rows around it follow in order.
    const qint64 stap = g.soort == sGroeiend || g.soort == sFilter ? 10 : 1;
    if (rij > 0)
      EXPECT_EQ(Number(model, rij - 1), g.nummer - stap);
    EXPECT_EQ(Number(model, rij + 1), g.nummer + stap);
    if (g.soort != sFilter)
      EXPECT_LT(model.RowsRead() - gelezen, 200) << "only the rows around it";
  }
}

BREVANTO_ON_BOTH_ENGINES(DataSetModelTest);

// The model over a paged query of a join works as over a table: it never
// reads the result whole to open, jump to the end, sort by a column or
// filter, and its rows are the statement's rows in order.
TEST_P(DataSetModelTest, AGridOverAPagedJoinReadsByThePage) {
  Fill(30000);
  Db().CreateTable(TDbSchema::Parse(QStringLiteral("TABLE Bezoeken\n Nummer INTEGER NOT NULL\n Klant INTEGER\n KEY "
                                                   "Nummer\n INDEX KlantIdx (Klant)\n"))
                       .Tables()
                       .first());
  Db().Execute(QStringLiteral("INSERT INTO Bezoeken (Nummer, Klant) SELECT Nummer, 30001 - Nummer FROM Klanten"));
  Db().Analyze();
  TDbPagedQuery q(database_.get());
  q.SetStatement(QStringLiteral("SELECT b.Nummer, b.Klant, k.Naam FROM Bezoeken b JOIN Klanten k ON k.Nummer = "
                                "b.Klant WHERE b.Nummer > ?"),
                 {0});
  q.SetKeyFields({QStringLiteral("Nummer")});
  q.Open();
  ASSERT_TRUE(q.Active());
  TDataSetModel model(&q);
  EXPECT_FALSE(model.ExactCount());
  EXPECT_EQ(Number(model, 0), 1);
  EXPECT_EQ(model.data(model.index(0, 2)).toString(), "klant 30000");
  EXPECT_EQ(Number(model, model.rowCount() - 1), 30000);
  for (int r = 1; r < 200; ++r)
    ASSERT_EQ(Number(model, r), r + 1);
  // A header click: ordered by a column of the joined table plus the key.
  q.SetIndexFieldNames(QStringLiteral("Naam DESC"));
  EXPECT_EQ(model.data(model.index(0, 2)).toString(), "klant 9999");
  // The filter row: a condition the engine applies.
  q.SetViewCondition(QStringLiteral("Naam LIKE ?"), {QStringLiteral("klant 1234%")});
  while (model.canFetchMore(QModelIndex()))
    model.fetchMore(QModelIndex());
  EXPECT_EQ(model.rowCount(), 11);  // "klant 1234" and "klant 12340".."klant 12349"
  EXPECT_EQ(model.data(model.index(0, 2)).toString(), "klant 12349");
  EXPECT_LT(model.RowsRead(), 3000) << "the model read far more rows than it showed";
}
