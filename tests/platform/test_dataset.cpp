// The dataset classes on both engines: the keyset cursor (paging across
// NULLs and descending columns in both directions), searching, ranges,
// filters, master and detail, editing with its record events, bookmarks,
// observers; and the in-memory dataset and the query.
#include <gtest/gtest.h>

#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbQuery.h"
#include "platform/db/U_DbTable.h"
#include "platform/db/U_MemTable.h"
#include "support/core/U_TestDatabase.h"

#include <QMap>
#include <QTemporaryDir>

#include <algorithm>

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

const char* kSchema = R"(
TABLE Artikels
  Omschrijving      VARCHAR(100)
  Nummer            INTEGER IDENTITY
  Artikelgroep      INTEGER
  Barcode           VARCHAR(40)
  Prijs             DECIMAL(19,4)
  OpnemenInWebShop  BOOLEAN DEFAULT TRUE
  Volgorde          INTEGER DEFAULT Nummer
  Code              VARCHAR(20) NOT NULL
  CreatedOn
  KEY Omschrijving, Nummer
  INDEX ArtikelNummer (Nummer)
  INDEX GroepPrijs (Artikelgroep, Prijs DESC)
  INDEX BarcodeIndex (Barcode)

TABLE Klanten
  Nummer            INTEGER IDENTITY
  Naam              VARCHAR(50)
  KEY Nummer

TABLE Verkoophandelingen
  Nummer            INTEGER IDENTITY
  Klantnr           INTEGER
  Bedrag            DECIMAL(19,4)
  KEY Nummer
  INDEX Klantnummer (Klantnr)
)";

class DataSetTest : public TDatabaseTest {
 protected:
  void SetUp() override {
    TDatabaseTest::SetUp();
    if (HasFatalFailure())
      return;
    const TDbSchema schema = TDbSchema::Parse(QString::fromUtf8(kSchema));
    for (const auto& t : schema.Tables())
      Db().CreateTable(t);
    database_ = std::make_unique<TDbDatabase>(QStringLiteral("TestDb_%1").arg(reinterpret_cast<quintptr>(this)));
    database_->SetParams(Params());
    database_->Open();
  }
  void TearDown() override {
    database_.reset();
    TDatabaseTest::TearDown();
  }

  // Articles with NULLs and repeated values in every ordered column.
  void FillArticles(int n) {
    TDbConnection& c = database_->Connection();
    c.StartTransaction();
    for (int i = 0; i < n; ++i) {
      const TDbValue name =
          i % 7 == 0 ? TDbValue()
                     : TDbValue(QStringLiteral("%1rt %2").arg(i % 3 ? "a" : "A").arg(i % 40, 2, 10, QChar(u'0')));
      const TDbValue group = i % 5 == 0 ? TDbValue() : TDbValue(i % 4);
      const TDbValue price = i % 6 == 0 ? TDbValue() : TDbValue::Decimal((i % 9) * 10000);
      const TDbValue barcode = i % 11 == 0 ? TDbValue() : TDbValue(QStringLiteral("B%1").arg(i % 13));
      c.Execute(QStringLiteral(
                    "INSERT INTO Artikels (Omschrijving, Artikelgroep, Prijs, Barcode, Code) VALUES (?, ?, ?, ?, ?)"),
                {name, group, price, barcode, QStringLiteral("C%1").arg(i)});
    }
    c.Commit();
  }

  std::unique_ptr<TDbTable> Table(const QString& name) {
    auto t = std::make_unique<TDbTable>(database_.get());
    t->SetTableName(name);
    return t;
  }

  // The numbers of the rows in the order the engine sorts them by the whole
  // order (the reference for the cursor).
  QList<qint64> EngineOrder(const QString& orderBy, const QString& where = {}) {
    QList<qint64> out;
    const TDbResult r = database_->Connection().Execute(
        QStringLiteral("SELECT Nummer FROM Artikels %1 ORDER BY %2").arg(where, orderBy));
    for (const auto& row : r.rows)
      out << row[0].ToInt64();
    return out;
  }

  static QList<qint64> WalkForward(TDataSet& t) {
    QList<qint64> out;
    for (t.First(); !t.Eof(); t.Next())
      out << t.FieldByName(QStringLiteral("Nummer")).AsLargeInt();
    return out;
  }

  static QList<qint64> WalkBackward(TDataSet& t) {
    QList<qint64> out;
    for (t.Last(); !t.Bof(); t.Prior())
      out.prepend(t.FieldByName(QStringLiteral("Nummer")).AsLargeInt());
    return out;
  }

  QString Null(const QString& column, bool desc) {
    // The reference ORDER BY with the layer's NULL order spelled out.
    return Engine() == dePostgreSQL ? QStringLiteral("%1 %2").arg(column, desc ? "DESC NULLS LAST" : "NULLS FIRST")
                                    : QStringLiteral("%1 %2").arg(column, desc ? "DESC" : "ASC");
  }

  std::unique_ptr<TDbDatabase> database_;
};

}  // namespace

TEST_P(DataSetTest, PagesAcrossNullsAndDescendingColumnsInBothDirections) {
  FillArticles(700);
  auto t = Table(QStringLiteral("Artikels"));
  // The key: a nullable text that compares without case, then the identity.
  t->Open();
  const QList<qint64> byKey = EngineOrder(Null("Omschrijving", false) + ", Nummer");
  ASSERT_EQ(byKey.size(), 700);
  EXPECT_EQ(WalkForward(*t), byKey);
  EXPECT_EQ(WalkBackward(*t), byKey);
  // An index with a nullable column and a descending nullable column.
  // Ties are broken by the key on both engines, in the direction of the
  // order's last column.
  t->SetIndexName(QStringLiteral("GroepPrijs"));
  const QString tieDown = Null("Omschrijving", true) + ", Nummer DESC";
  const QString tieUp = Null("Omschrijving", false) + ", Nummer";
  const QList<qint64> byGroup = EngineOrder(Null("Artikelgroep", false) + ", " + Null("Prijs", true) + ", " + tieDown);
  EXPECT_EQ(WalkForward(*t), byGroup);
  EXPECT_EQ(WalkBackward(*t), byGroup);
  // A descending order alone: the index of the column walked backward.
  t->SetIndexFieldNames(QStringLiteral("Barcode DESC"));
  const QList<qint64> byBarcodeDown = EngineOrder(Null("Barcode", true) + ", " + tieDown);
  EXPECT_EQ(WalkForward(*t), byBarcodeDown);
  EXPECT_EQ(WalkBackward(*t), byBarcodeDown);
  // Fields given by name, one descending.
  t->SetIndexFieldNames(QStringLiteral("Barcode DESC;Artikelgroep"));
  const QList<qint64> byFields = EngineOrder(Null("Barcode", true) + ", " + Null("Artikelgroep", false) + ", " + tieUp);
  EXPECT_EQ(WalkForward(*t), byFields);
  EXPECT_EQ(WalkBackward(*t), byFields);
  // Back and forth across page boundaries keeps its place.
  t->First();
  for (int i = 0; i < 150; ++i)
    t->Next();
  EXPECT_EQ(t->FieldByName(QStringLiteral("Nummer")).AsLargeInt(), byFields[150]);
  for (int i = 0; i < 100; ++i)
    t->Prior();
  EXPECT_EQ(t->FieldByName(QStringLiteral("Nummer")).AsLargeInt(), byFields[50]);
  EXPECT_EQ(t->MoveBy(600), 600);
  EXPECT_EQ(t->FieldByName(QStringLiteral("Nummer")).AsLargeInt(), byFields[650]);
  EXPECT_EQ(t->MoveBy(100), 49);
  EXPECT_TRUE(t->Eof());
}

// A long run of NULLs in the leading key column is walked page by page in
// both directions, each page one index range after the last row read: the
// walk never reads the run again from its start, nor the rows after it.
TEST_P(DataSetTest, ARunOfNullKeysIsWalkedAPageAtATime) {
  TDbConnection& c = database_->Connection();
  c.StartTransaction();
  for (int i = 0; i < 1500; ++i)
    c.Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, Code) VALUES (?, ?)"),
              {i % 100 == 0 ? TDbValue(QStringLiteral("art %1").arg(i)) : TDbValue(), QStringLiteral("C%1").arg(i)});
  c.Commit();
  auto t = Table(QStringLiteral("Artikels"));
  t->Open();
  const QList<qint64> byKey = EngineOrder(Null("Omschrijving", false) + ", Nummer");
  ASSERT_EQ(byKey.size(), 1500);
  const qint64 statements = c.StatementCount(), rows = c.RowsReturned();
  EXPECT_EQ(WalkForward(*t), byKey);
  EXPECT_EQ(WalkBackward(*t), byKey);
  // Two walks of 1,500 rows in pages of 64: about 50 pages, a few of them
  // at the end of the run of NULLs with a second statement.
  EXPECT_LE(c.StatementCount() - statements, 60);
  EXPECT_LE(c.RowsReturned() - rows, 2 * 1500 + 4 * TDbTable::kPageSize);
}

// A walk that edits every row it passes reads each page once: a row that
// keeps its place in the order keeps the rows read after it, while a row
// that moves in the order is followed from its new place.
TEST_P(DataSetTest, AWalkThatEditsEveryRowReadsEachPageOnce) {
  FillArticles(1500);
  auto t = Table(QStringLiteral("Artikels"));
  t->Open();
  const QList<qint64> byKey = EngineOrder(Null("Omschrijving", false) + ", Nummer");
  TDbConnection& c = database_->Connection();
  const qint64 statements = c.StatementCount(), rows = c.RowsReturned();
  QList<qint64> walked;
  c.StartTransaction();
  for (t->First(); !t->Eof(); t->Next()) {
    walked << t->FieldByName(QStringLiteral("Nummer")).AsLargeInt();
    t->Edit();
    t->FieldByName(QStringLiteral("Barcode")).SetAsString(QStringLiteral("W%1").arg(walked.last()));
    t->Post();
  }
  c.Commit();
  EXPECT_EQ(walked, byKey);
  EXPECT_EQ(
      c.Execute(QStringLiteral("SELECT COUNT(*) FROM Artikels WHERE Barcode = 'W' || CAST(Nummer AS VARCHAR(20))"))
          .Scalar()
          .ToInt64(),
      1500);
  // Each edit reads its row as stored when it starts and again when it is
  // written, and writes it; the walk itself reads every row once, a page at
  // a time.
  EXPECT_LE(c.RowsReturned() - rows, 3 * 1500 + 2 * TDbTable::kPageSize);
  EXPECT_LE(c.StatementCount() - statements, 3 * 1500 + 2 * (1500 / TDbTable::kPageSize) + 20);

  // Moved to the end of the order, an edited row is followed by nothing.
  t->First();
  const qint64 eerste = t->FieldByName(QStringLiteral("Nummer")).AsLargeInt();
  t->Edit();
  t->FieldByName(QStringLiteral("Omschrijving")).SetAsString(QStringLiteral("zzz"));
  t->Post();
  EXPECT_EQ(t->FieldByName(QStringLiteral("Nummer")).AsLargeInt(), eerste);
  t->Next();
  EXPECT_TRUE(t->Eof());
  EXPECT_EQ(WalkForward(*t), EngineOrder(Null("Omschrijving", false) + ", Nummer"));
}

// An index serves every order the cursor reads, forward and backward:
// ascending, descending ("X DESC" walks the index of X backward), mixed, and
// the key; the engine never sorts a page.
TEST_P(DataSetTest, AnIndexServesEachOrderInBothDirections) {
  FillArticles(3000);
  database_->Connection().Analyze();
  const auto servedByIndex = [&](const QString& plan) {
    if (Engine() == deSQLite)
      return !plan.contains(QLatin1String("TEMP B-TREE")) && plan.contains(QLatin1String("INDEX"));
    return !plan.contains(QLatin1String("Sort")) && plan.contains(QLatin1String("Index"));
  };
  const struct {
    QString index, fields;
  } orders[] = {
      {{}, {}},
      {QStringLiteral("BarcodeIndex"), {}},
      {{}, QStringLiteral("Barcode DESC")},
      {QStringLiteral("GroepPrijs"), {}},
      {{}, QStringLiteral("Artikelgroep DESC;Prijs")},
      {{}, QStringLiteral("Omschrijving DESC;Nummer DESC")},
  };
  for (const auto& o : orders) {
    auto t = Table(QStringLiteral("Artikels"));
    if (!o.index.isEmpty())
      t->SetIndexName(o.index);
    if (!o.fields.isEmpty())
      t->SetIndexFieldNames(o.fields);
    t->Open();
    for (const bool forward : {true, false}) {
      const QString plan = t->PagePlan(forward);
      EXPECT_TRUE(servedByIndex(plan)) << (o.index + o.fields).toStdString() << (forward ? " forward" : " backward")
                                       << ":\n"
                                       << plan.toStdString();
    }
  }
}

// A moved administration shows equal rows in the same order: ties of a
// non-unique order are broken by the key on both engines, whatever order the
// rows were written in.
TEST(DataSetTies, AnOrderOverEqualValuesGivesTheSameRowsOnBothEngines) {
  ASSERT_TRUE(test::PostgresConfigured());
  QTemporaryDir dir;
  QMap<QString, QList<qint64>> walks[2];
  int e = 0;
  for (const tDbEngine engine : {deSQLite, dePostgreSQL}) {
    const TDbConnectionParams params = test::FreshDatabaseParams(engine, dir.path());
    TDbConnection::CreateDatabase(params);
    {
      TDbDatabase database(QStringLiteral("TiesDb_%1").arg(e));
      database.SetParams(params);
      database.Open();
      TDbConnection& c = database.Connection();
      const TDbSchema schema = TDbSchema::Parse(QString::fromUtf8(kSchema));
      for (const auto& t : schema.Tables())
        c.CreateTable(t);
      // Written in a scrambled order (each engine its own), with many equal
      // values in every ordered column.
      c.StartTransaction();
      for (int j = 0; j < 500; ++j) {
        const int i = engine == deSQLite ? (j * 7) % 500 : 499 - (j * 13) % 500;
        c.Execute(QStringLiteral("INSERT INTO Artikels (Nummer, Omschrijving, Artikelgroep, Prijs, Barcode, Code) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {i + 1, i % 9 == 0 ? TDbValue() : TDbValue(QStringLiteral("naam %1").arg(i % 4)),
                   i % 5 == 0 ? TDbValue() : TDbValue(i % 3), TDbValue::Decimal((i % 2) * 10000),
                   QStringLiteral("B%1").arg(i % 6), QStringLiteral("C%1").arg(i)});
      }
      c.Commit();
      for (const QString& order : {QStringLiteral("GroepPrijs"), QStringLiteral("BarcodeIndex")}) {
        TDbTable t(&database);
        t.SetTableName(QStringLiteral("Artikels"));
        t.SetIndexName(order);
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
          walks[e][order] << t.FieldByName(QStringLiteral("Nummer")).AsLargeInt();
      }
      for (const QString& fields : {QStringLiteral("Prijs DESC"), QStringLiteral("Artikelgroep;Prijs")}) {
        TDbTable t(&database);
        t.SetTableName(QStringLiteral("Artikels"));
        t.SetIndexFieldNames(fields);
        t.Open();
        for (t.Last(); !t.Bof(); t.Prior())
          walks[e][fields].prepend(t.FieldByName(QStringLiteral("Nummer")).AsLargeInt());
      }
    }
    TDbConnection::DropDatabase(params);
    ++e;
  }
  ASSERT_EQ(walks[0].size(), 4);
  for (auto it = walks[0].cbegin(); it != walks[0].cend(); ++it) {
    EXPECT_EQ(it.value().size(), 500) << it.key().toStdString();
    EXPECT_EQ(it.value(), walks[1].value(it.key())) << it.key().toStdString();
  }
}

TEST_P(DataSetTest, KnowsItsEndsAndAnEmptyTable) {
  auto t = Table(QStringLiteral("Klanten"));
  t->Open();
  EXPECT_TRUE(t->IsEmpty());
  EXPECT_TRUE(t->Eof());
  EXPECT_TRUE(t->Bof());
  t->Next();
  EXPECT_TRUE(t->Eof());
  EXPECT_EQ(t->RecordCount(), 0);
  EXPECT_TRUE(t->FieldByName(QStringLiteral("Naam")).IsNull());
  database_->Connection().Execute(QStringLiteral("INSERT INTO Klanten (Naam) VALUES ('een'), ('twee')"));
  t->Refresh();
  EXPECT_FALSE(t->IsEmpty());
  t->First();
  EXPECT_TRUE(t->Bof());
  EXPECT_FALSE(t->Eof());
  t->Next();
  EXPECT_FALSE(t->Bof());
  EXPECT_FALSE(t->Eof());
  EXPECT_EQ(t->FieldByName(QStringLiteral("naam")).AsString(), "twee");
  t->Next();
  EXPECT_TRUE(t->Eof());
  EXPECT_EQ(t->FieldByName(QStringLiteral("naam")).AsString(), "twee");
  t->Prior();
  t->Prior();
  EXPECT_TRUE(t->Bof());
  EXPECT_EQ(t->FieldByName(QStringLiteral("naam")).AsString(), "een");
  try {
    t->FieldByName(QStringLiteral("Bestaatniet"));
    ADD_FAILURE() << "an unknown field was found";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), dbeNotFound);
  }
}

TEST_P(DataSetTest, LocatesFindsKeysAndKeepsItsPlaceWhenNothingIsFound) {
  FillArticles(300);
  auto t = Table(QStringLiteral("Artikels"));
  t->Open();
  t->Next();
  t->Next();
  const qint64 before = t->FieldByName(QStringLiteral("Nummer")).AsLargeInt();
  EXPECT_FALSE(t->Locate(QStringLiteral("Barcode"), {QStringLiteral("nope")}));
  EXPECT_EQ(t->FieldByName(QStringLiteral("Nummer")).AsLargeInt(), before);

  // The first match in the current order; UNI_CI compares without case.
  ASSERT_TRUE(t->Locate(QStringLiteral("Omschrijving"), {QStringLiteral("ART 05")}));
  const QList<qint64> expected =
      EngineOrder(Null("Omschrijving", false) + ", Nummer", QStringLiteral("WHERE Omschrijving = 'aRt 05'"));
  EXPECT_EQ(t->FieldByName(QStringLiteral("Nummer")).AsLargeInt(), expected.first());
  EXPECT_FALSE(t->Eof());
  EXPECT_FALSE(t->Bof());
  // Partial keys, on an index of its own.
  t->SetIndexName(QStringLiteral("BarcodeIndex"));
  ASSERT_TRUE(t->Locate(QStringLiteral("Barcode"), {QStringLiteral("b1")}, loPartialKey));
  EXPECT_TRUE(t->FieldByName(QStringLiteral("Barcode")).AsString().startsWith(QLatin1String("B1")));
  // Several fields, a null among them.
  ASSERT_TRUE(t->Locate(QStringLiteral("Artikelgroep;Prijs"), {TDbValue(), TDbValue()}));
  EXPECT_TRUE(t->FieldByName(QStringLiteral("Artikelgroep")).IsNull());
  EXPECT_TRUE(t->FieldByName(QStringLiteral("Prijs")).IsNull());
  // Lookup reads without moving.
  const qint64 here = t->FieldByName(QStringLiteral("Nummer")).AsLargeInt();
  const QList<TDbValue> code = t->Lookup(QStringLiteral("Nummer"), {5}, QStringLiteral("Code;Nummer"));
  ASSERT_EQ(code.size(), 2);
  EXPECT_EQ(code[0].ToText(), "C4");
  EXPECT_EQ(t->FieldByName(QStringLiteral("Nummer")).AsLargeInt(), here);

  // FindKey and FindNearest on the leading fields of the index.
  t->SetIndexName(QStringLiteral("ArtikelNummer"));
  EXPECT_TRUE(t->FindKey({42}));
  EXPECT_EQ(t->FieldByName(QStringLiteral("Code")).AsString(), "C41");
  database_->Connection().Execute(QStringLiteral("DELETE FROM Artikels WHERE Nummer = 100"));
  t->FindNearest({100});
  EXPECT_EQ(t->FieldByName(QStringLiteral("Nummer")).AsLargeInt(), 101);
  t->FindNearest({5000});
  EXPECT_TRUE(t->Eof());
  EXPECT_EQ(t->FieldByName(QStringLiteral("Nummer")).AsLargeInt(), 300);
}

TEST_P(DataSetTest, RangesAndFiltersLimitTheRowsAndTheirCount) {
  FillArticles(400);
  auto t = Table(QStringLiteral("Artikels"));
  t->SetIndexName(QStringLiteral("GroepPrijs"));
  t->Open();
  t->SetRange({2}, {2});
  // Ties by the key, descending as the order's last column.
  const QString tie = Null("Omschrijving", true) + ", Nummer DESC";
  const QList<qint64> group2 = EngineOrder(Null("Prijs", true) + ", " + tie, QStringLiteral("WHERE Artikelgroep = 2"));
  EXPECT_EQ(WalkForward(*t), group2);
  EXPECT_EQ(WalkBackward(*t), group2);
  EXPECT_EQ(t->RecordCount(), group2.size());
  // A null in the range matches null.
  t->SetRange({TDbValue()}, {TDbValue()});
  EXPECT_EQ(t->RecordCount(), 80);
  // A range over two groups, then on group and price.
  t->SetRange({1}, {2});
  EXPECT_EQ(WalkForward(*t), EngineOrder(Null("Artikelgroep", false) + ", " + Null("Prijs", true) + ", " + tie,
                                         QStringLiteral("WHERE Artikelgroep BETWEEN 1 AND 2")));
  t->SetRange({3, TDbValue::Decimal(50000)}, {3, TDbValue::Decimal(20000)});
  EXPECT_EQ(WalkForward(*t), EngineOrder(Null("Prijs", true) + ", " + tie,
                                         QStringLiteral("WHERE Artikelgroep = 3 AND Prijs BETWEEN 2 AND 5")));
  t->CancelRange();
  EXPECT_EQ(t->RecordCount(), 400);

  // A filter text, translated into SQL with bound values.
  t->SetFilter(
      QStringLiteral("(Artikelgroep = 1 or Artikelgroep IS NULL) and not (Barcode = 'b1*') and Code <> 'x''y'"));
  t->SetFiltered(true);
  const QList<qint64> filtered =
      EngineOrder(Null("Artikelgroep", false) + ", " + Null("Prijs", true) + ", " + tie,
                  QStringLiteral("WHERE (Artikelgroep = 1 OR Artikelgroep IS NULL) AND NOT (Barcode LIKE 'b1%')"));
  EXPECT_EQ(WalkForward(*t), filtered);
  EXPECT_EQ(t->RecordCount(), filtered.size());
  t->SetFiltered(false);
  EXPECT_EQ(t->RecordCount(), 400);
  try {
    t->SetFilter(QStringLiteral("Onbekend = 1"));
    t->SetFiltered(true);
    ADD_FAILURE() << "a filter on an unknown field was accepted";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), dbeNotFound);
  }
}

// A window sets a range of two values on a two-field order; another part of
// the program then gives the table a one-field order while it is closed, as
// the data module does before it opens an administration's tables again. The
// old range must not bound the new order's field, nor refuse the opening.
TEST_P(DataSetTest, ANewOrderStartsWithoutTheRangeOfTheOldOne) {
  FillArticles(400);
  auto t = Table(QStringLiteral("Artikels"));
  t->SetIndexName(QStringLiteral("GroepPrijs"));
  t->Open();
  t->SetRange({3, TDbValue::Decimal(50000)}, {3, TDbValue::Decimal(20000)});
  ASSERT_LT(t->RecordCount(), 400);
  t->Close();
  t->SetIndexName(QStringLiteral("ArtikelNummer"));
  t->Open();
  EXPECT_FALSE(t->HasRange());
  EXPECT_EQ(t->RecordCount(), 400);

  // While open, through field names, and a prefix range alike.
  t->SetIndexName(QStringLiteral("GroepPrijs"));
  t->SetRange({2}, {2});
  ASSERT_LT(t->RecordCount(), 400);
  t->SetIndexFieldNames(QStringLiteral("Nummer"));
  EXPECT_FALSE(t->HasRange());
  EXPECT_EQ(t->RecordCount(), 400);
  t->SetIndexName(QStringLiteral("BarcodeIndex"));
  t->SetPrefixRange(QStringLiteral("b1"));
  ASSERT_TRUE(t->HasPrefixRange());
  ASSERT_LT(t->RecordCount(), 400);
  t->SetIndexName(QStringLiteral("ArtikelNummer"));
  EXPECT_FALSE(t->HasRange());
  EXPECT_EQ(t->RecordCount(), 400);

  // Setting the order it already has keeps the range.
  t->SetIndexName(QStringLiteral("GroepPrijs"));
  t->SetRange({2}, {2});
  const qint64 group2 = t->RecordCount();
  ASSERT_LT(group2, 400);
  t->SetIndexName(QStringLiteral("groepprijs"));
  EXPECT_TRUE(t->HasRange());
  EXPECT_EQ(t->RecordCount(), group2);
}

TEST_P(DataSetTest, AFilterCallbackWorksWithTheWindow) {
  FillArticles(500);
  auto t = Table(QStringLiteral("Artikels"));
  t->SetIndexName(QStringLiteral("ArtikelNummer"));
  t->Open();
  int calls = 0;
  t->OnFilterRecord = [&](TDataSet& ds, bool& accept) {
    ++calls;
    accept = ds.FieldByName(QStringLiteral("Nummer")).AsLargeInt() % 50 == 7;
  };
  t->SetFiltered(true);
  QList<qint64> expected;
  for (int i = 7; i <= 500; i += 50)
    expected << i;
  EXPECT_EQ(WalkForward(*t), expected);
  EXPECT_EQ(WalkBackward(*t), expected);
  EXPECT_EQ(t->RecordCount(), expected.size());
  EXPECT_GT(calls, 0);
  EXPECT_FALSE(t->Locate(QStringLiteral("Artikelgroep"), {3}));  // group 3 only on rejected rows
  EXPECT_TRUE(t->Locate(QStringLiteral("Artikelgroep"), {2}));
  EXPECT_EQ(t->FieldByName(QStringLiteral("Nummer")).AsLargeInt() % 50, 7);
  // At the last accepted row Next stays there.
  t->Last();
  t->Next();
  EXPECT_TRUE(t->Eof());
  EXPECT_EQ(t->FieldByName(QStringLiteral("Nummer")).AsLargeInt(), 457);
}

TEST_P(DataSetTest, EditsWithRecordEventsInTheirOrder) {
  auto t = Table(QStringLiteral("Artikels"));
  QStringList events;
  const auto record = [&](const char* name) {
    return [&events, name](TDataSet&) { events << QString::fromLatin1(name); };
  };
  t->BeforeInsert = record("BI");
  t->AfterInsert = record("AI");
  t->BeforeEdit = record("BE");
  t->AfterEdit = record("AE");
  t->BeforePost = record("BP");
  t->AfterPost = record("AP");
  t->BeforeCancel = record("BC");
  t->AfterCancel = record("AC");
  t->BeforeDelete = record("BD");
  t->AfterDelete = record("AD");
  t->BeforeScroll = record("BS");
  t->AfterScroll = record("AS");
  t->AfterOpen = record("AO");
  t->OnNewRecord = [&](TDataSet& ds) {
    events << QStringLiteral("NR");
    ds.FieldByName(QStringLiteral("Code")).SetAsString(QStringLiteral("nieuw"));
  };
  t->Open();
  EXPECT_EQ(events, (QStringList{"AO", "AS"}));
  events.clear();

  t->Append();
  EXPECT_EQ(events, (QStringList{"BI", "BS", "NR", "AI", "AS"}));
  EXPECT_EQ(t->State(), dsInsert);
  // Values of the new-record event alone leave the record unmodified; the
  // constant defaults show.
  EXPECT_FALSE(t->Modified());
  EXPECT_EQ(t->FieldByName(QStringLiteral("Code")).AsString(), "nieuw");
  EXPECT_TRUE(t->FieldByName(QStringLiteral("OpnemenInWebShop")).AsBoolean());
  EXPECT_TRUE(t->FieldByName(QStringLiteral("Nummer")).ReadOnly());
  EXPECT_THROW(t->FieldByName(QStringLiteral("Nummer")).SetAsInteger(5), EDatabaseError);
  try {
    t->FieldByName(QStringLiteral("Code")).SetAsString(QString(21, u'x'));
    ADD_FAILURE() << "a value longer than the field was taken";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), dbeValueTooLong);
  }
  t->FieldByName(QStringLiteral("Omschrijving")).SetAsString(QStringLiteral("Fiets; DROP TABLE Artikels; --"));
  t->FieldByName(QStringLiteral("Prijs")).SetAsCurrency(Currency::FromText(u"12.4999"));
  EXPECT_EQ(t->FieldByName(QStringLiteral("Prijs")).AsCurrency(), Currency::FromText(u"12.4999"));
  t->FieldByName(QStringLiteral("Prijs")).SetAsString(QStringLiteral("12.5"));
  EXPECT_TRUE(t->Modified());
  events.clear();
  t->Post();
  EXPECT_EQ(events, (QStringList{"BP", "AP"}));
  EXPECT_EQ(t->State(), dsBrowse);
  // What the engine filled in shows after the post.
  EXPECT_EQ(t->FieldByName(QStringLiteral("Nummer")).AsLargeInt(), 1);
  EXPECT_EQ(t->FieldByName(QStringLiteral("Volgorde")).AsLargeInt(), 1);
  EXPECT_FALSE(t->FieldByName(QStringLiteral("CreatedOn")).IsNull());
  EXPECT_EQ(t->FieldByName(QStringLiteral("Prijs")).AsDecimalRaw(), 125000);
  EXPECT_EQ(t->FieldByName(QStringLiteral("Prijs")).AsCurrency(), Currency::FromText(u"12.5"));
  EXPECT_EQ(t->FieldByName(QStringLiteral("Omschrijving")).AsString(), "Fiets; DROP TABLE Artikels; --");

  events.clear();
  t->Edit();
  t->FieldByName(QStringLiteral("Prijs")).SetAsFloat(13.25);
  EXPECT_EQ(t->FieldByName(QStringLiteral("Prijs")).OldValue().ToDecimalRaw(), 125000);
  t->Post();
  EXPECT_EQ(events, (QStringList{"BE", "AE", "BP", "AP"}));
  EXPECT_EQ(database_->Connection().Execute(QStringLiteral("SELECT Prijs FROM Artikels")).Scalar().ToDecimalRaw(),
            132500);

  // Cancel puts the record back; an insert without changes is cancelled by a move.
  events.clear();
  t->Edit();
  t->FieldByName(QStringLiteral("Prijs")).Clear();
  t->Cancel();
  EXPECT_EQ(events, (QStringList{"BE", "AE", "BC", "AC"}));
  EXPECT_EQ(t->FieldByName(QStringLiteral("Prijs")).AsDecimalRaw(), 132500);
  t->Insert();
  t->First();
  EXPECT_EQ(t->State(), dsBrowse);
  EXPECT_EQ(t->RecordCount(), 1);
  // A modified record is posted by a move.
  t->Append();
  t->FieldByName(QStringLiteral("Omschrijving")).SetAsString(QStringLiteral("Bel"));
  t->First();
  EXPECT_EQ(t->RecordCount(), 2);
  EXPECT_EQ(t->FieldByName(QStringLiteral("Omschrijving")).AsString(), "Bel");

  events.clear();
  t->Delete();
  EXPECT_EQ(events, (QStringList{"BD", "BS", "AD", "AS"}));
  EXPECT_EQ(t->RecordCount(), 1);
  EXPECT_EQ(t->FieldByName(QStringLiteral("Omschrijving")).AsString(), "Fiets; DROP TABLE Artikels; --");
  t->Delete();
  EXPECT_TRUE(t->IsEmpty());
  EXPECT_THROW(t->Delete(), EDatabaseError);
}

TEST_P(DataSetTest, APostErrorIsSeenByItsEventAndLeavesTheRecordPending) {
  auto t = Table(QStringLiteral("Artikels"));
  t->Open();
  t->Append();
  t->FieldByName(QStringLiteral("Code")).SetAsString(QStringLiteral("x"));
  // A required field left empty is refused before the engine sees it.
  t->FieldByName(QStringLiteral("Code")).Clear();
  try {
    t->Post();
    ADD_FAILURE() << "posted without a required field";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), dbeNotNull);
  }
  EXPECT_EQ(t->State(), dsInsert);
  t->Cancel();

  database_->Connection().Execute(QStringLiteral("INSERT INTO Klanten (Nummer, Naam) VALUES (1, 'a')"));
  auto k = Table(QStringLiteral("Klanten"));
  k->Open();
  int seen = 0;
  k->OnPostError = [&](TDataSet&, const EDatabaseError& e, tDataAction& action) {
    ++seen;
    EXPECT_EQ(e.ErrorCode(), dbeDuplicateKey);
    action = seen == 1 ? daFail : daAbort;
  };
  k->Edit();
  // The identity is always generated; a copy of another row's number by plain SQL collides.
  database_->Connection().Execute(QStringLiteral("INSERT INTO Klanten (Naam) VALUES ('b')"));
  database_->Connection().StartTransaction();
  k->FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("c"));
  k->Post();
  database_->Connection().Commit();
  EXPECT_EQ(seen, 0);
  auto detail = Table(QStringLiteral("Verkoophandelingen"));
  detail->Open();
  detail->OnPostError = k->OnPostError;
  database_->Connection().Execute(QStringLiteral("INSERT INTO Verkoophandelingen (Klantnr) VALUES (1)"));
  detail->Refresh();
  // Two rows with the same key: make one by an update through the dataset.
  database_->Connection().Execute(QStringLiteral("INSERT INTO Verkoophandelingen (Klantnr) VALUES (2)"));
  detail->Last();
  ASSERT_EQ(detail->FieldByName(QStringLiteral("Nummer")).AsLargeInt(), 2);
  detail->Edit();
  // The key field is read-only in the dataset; use plain SQL to provoke the duplicate.
  EXPECT_THROW(detail->FieldByName(QStringLiteral("Nummer")).SetAsInteger(1), EDatabaseError);
  detail->Cancel();

  auto s = Table(QStringLiteral("Artikels"));
  s->Open();
  s->OnPostError = k->OnPostError;
  database_->Connection().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, Code) VALUES ('dubbel', 'a')"));
  s->Refresh();
  s->First();
  s->Edit();
  s->FieldByName(QStringLiteral("Omschrijving")).SetAsString(QStringLiteral("DUBBEL"));
  s->Post();  // same row, same key: no conflict
  database_->Connection().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, Code) VALUES ('ander', 'b')"));
  // Set an explicit identity through SQL to make two keys meet.
  s->Refresh();
  ASSERT_TRUE(s->Locate(QStringLiteral("Omschrijving"), {QStringLiteral("ander")}));
  const qint64 anderNummer = s->FieldByName(QStringLiteral("Nummer")).AsLargeInt();
  database_->Connection().Execute(QStringLiteral("UPDATE Artikels SET Nummer = ? WHERE Omschrijving = 'dubbel'"),
                                  {static_cast<std::int64_t>(anderNummer)});
  s->Refresh();
  ASSERT_TRUE(s->Locate(QStringLiteral("Omschrijving"), {QStringLiteral("ander")}));
  s->Edit();
  s->FieldByName(QStringLiteral("Omschrijving")).SetAsString(QStringLiteral("Dubbel"));
  try {
    s->Post();
    ADD_FAILURE() << "a duplicate key was posted";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), dbeDuplicateKey);
  }
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(s->State(), dsEdit);
  EXPECT_THROW(s->Post(), EAbort);  // the event now asks for a silent abort
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(s->State(), dsEdit);
  s->Cancel();
}

TEST_P(DataSetTest, ADetailFollowsItsMaster) {
  TDbConnection& c = database_->Connection();
  c.Execute(QStringLiteral("INSERT INTO Klanten (Naam) VALUES ('een'), ('twee'), ('drie')"));
  c.Execute(QStringLiteral(
      "INSERT INTO Verkoophandelingen (Klantnr, Bedrag) VALUES (1, 10), (2, 20), (1, 11), (3, 30), (1, 12)"));
  auto master = Table(QStringLiteral("Klanten"));
  TDataSource source(master.get());
  auto detail = Table(QStringLiteral("Verkoophandelingen"));
  detail->SetIndexName(QStringLiteral("Klantnummer"));
  detail->SetMasterSource(&source);
  detail->SetMasterFields(QStringLiteral("Nummer"));
  detail->Open();
  EXPECT_TRUE(detail->IsEmpty());  // the master is closed
  master->Open();
  EXPECT_EQ(detail->RecordCount(), 3);
  QList<qint64> amounts;
  for (detail->First(); !detail->Eof(); detail->Next())
    amounts << detail->FieldByName(QStringLiteral("Bedrag")).AsLargeInt();
  EXPECT_EQ(amounts, (QList<qint64>{10, 11, 12}));
  master->Next();
  EXPECT_EQ(detail->RecordCount(), 1);
  EXPECT_EQ(detail->FieldByName(QStringLiteral("Bedrag")).AsLargeInt(), 20);
  // A new detail record belongs to the master's record.
  detail->Append();
  EXPECT_EQ(detail->FieldByName(QStringLiteral("Klantnr")).AsInteger(), 2);
  detail->FieldByName(QStringLiteral("Bedrag")).SetAsInteger(21);
  detail->Post();
  EXPECT_EQ(detail->RecordCount(), 2);
  // Controls switched off: the detail does not follow until they are on again.
  master->DisableControls();
  master->Next();
  EXPECT_EQ(detail->RecordCount(), 2);
  master->EnableControls();
  EXPECT_EQ(detail->RecordCount(), 1);
  EXPECT_EQ(detail->FieldByName(QStringLiteral("Bedrag")).AsLargeInt(), 30);
  // A second cursor on the master's table moves on its own.
  auto other = Table(QStringLiteral("Klanten"));
  other->Open();
  other->Last();
  EXPECT_EQ(master->FieldByName(QStringLiteral("Naam")).AsString(), "drie");
  other->First();
  EXPECT_EQ(master->FieldByName(QStringLiteral("Naam")).AsString(), "drie");
  master->Close();
  EXPECT_TRUE(detail->IsEmpty());
  // Let go of its master, an open detail shows every row of its table.
  detail->SetMasterSource(nullptr);
  EXPECT_EQ(detail->RecordCount(), 6);
  EXPECT_FALSE(detail->IsEmpty());
}

namespace {

// Counts the statements a connection runs on one table.
struct TTableReads {
  TTableReads(TDbConnection& c, const QString& table) : connection(c) {
    c.SetStatementHook([this, table](const QString& sql, const TDbResult&) {
      if (sql.contains(QStringLiteral("FROM \"%1\"").arg(table), Qt::CaseInsensitive))
        ++count;
    });
  }
  ~TTableReads() { connection.SetStatementHook({}); }
  TDbConnection& connection;
  int count = 0;
};

// The uses of a dataset whose rows were left unread, each of which must read
// them first; every one expects the rows to be one handling of 30.
struct rGebruik {
  const char* naam;
  std::function<void()> check;
};

std::vector<rGebruik> GebruikenVanEenRijVan30(TDataSet& ds) {
  const auto bedrag = [&ds] { return ds.FieldByName(QStringLiteral("Bedrag")).AsLargeInt(); };
  return {
      {"a field", [=] { EXPECT_EQ(bedrag(), 30); }},
      {"Eof", [&ds] { EXPECT_FALSE(ds.Eof()); }},
      {"IsEmpty", [&ds] { EXPECT_FALSE(ds.IsEmpty()); }},
      {"RecordCount", [&ds] { EXPECT_EQ(ds.RecordCount(), 1); }},
      {"PeekRows",
       [&ds] {
         const auto batch = ds.PeekRows(nullptr, true, 10);
         ASSERT_EQ(batch.rows.size(), 1U);
         EXPECT_EQ(batch.rows[0][ds.FieldByName(QStringLiteral("Bedrag")).Index()].ToInt64(), 30);
       }},
      {"Locate", [&ds] { EXPECT_FALSE(ds.Locate(QStringLiteral("Bedrag"), {TDbValue(10)})); }},
      {"Edit",
       [=, &ds] {
         ds.Edit();
         EXPECT_EQ(bedrag(), 30);
         ds.Cancel();
       }},
  };
}

}  // namespace

TEST_P(DataSetTest, ADetailNobodyWatchesReadsItsRowsWhenTheyAreUsed) {
  TDbConnection& c = database_->Connection();
  c.Execute(QStringLiteral("INSERT INTO Klanten (Naam) VALUES ('een'), ('twee'), ('drie'), ('vier')"));
  c.Execute(QStringLiteral(
      "INSERT INTO Verkoophandelingen (Klantnr, Bedrag) VALUES (1, 10), (2, 20), (1, 11), (3, 30), (1, 12)"));
  auto master = Table(QStringLiteral("Klanten"));
  TDataSource source(master.get());
  auto detail = Table(QStringLiteral("Verkoophandelingen"));
  TDataSource detailSource(detail.get());  // a data source without controls or events watches nothing
  detail->SetIndexName(QStringLiteral("Klantnummer"));
  detail->SetMasterSource(&source);
  detail->SetMasterFields(QStringLiteral("Nummer"));
  master->Open();
  detail->Open();
  const auto bedrag = [&] { return detail->FieldByName(QStringLiteral("Bedrag")).AsLargeInt(); };
  {
    // A master walked over every record reads no detail row.
    TTableReads reads(c, QStringLiteral("Verkoophandelingen"));
    for (master->First(); !master->Eof(); master->Next()) {
    }
    master->First();
    EXPECT_EQ(reads.count, 0);
  }
  // Whatever uses the rows first sees those of the master's record (the
  // third customer, one handling of 30; the fourth has none).
  std::vector<rGebruik> gebruiken = GebruikenVanEenRijVan30(*detail);
  gebruiken.insert(gebruiken.end(), {
      {"Bof", [&] { EXPECT_TRUE(detail->Bof()); }},
      {"CountUpTo", [&] { EXPECT_EQ(detail->CountUpTo(10), 1); }},
      {"Next",
       [&] {
         detail->Next();
         EXPECT_TRUE(detail->Eof());
         EXPECT_EQ(bedrag(), 30);
       }},
      {"GetBookmark",
       [&] {
         const TBookmark mark = detail->GetBookmark();
         EXPECT_EQ(bedrag(), 30);
         EXPECT_EQ(detail->GetBookmark().key, mark.key);
       }},
      {"Refresh",
       [&] {
         detail->Refresh();
         EXPECT_EQ(bedrag(), 30);
       }},
  });
  for (const rGebruik& g : gebruiken) {
    SCOPED_TRACE(g.naam);
    master->First();
    EXPECT_EQ(bedrag(), 10);
    master->MoveBy(2);
    g.check();
  }
  // A master on a record without details: an empty detail, whichever use.
  master->Last();
  EXPECT_TRUE(detail->Eof());
  EXPECT_TRUE(detail->IsEmpty());
  EXPECT_EQ(detail->RecordCount(), 0);
  // Moved away and back before any use: the rows of where it stands.
  master->First();
  EXPECT_EQ(bedrag(), 10);
  master->Next();
  master->Prior();
  EXPECT_EQ(detail->RecordCount(), 3);
  // Closed and opened again while its rows were not read yet.
  master->Next();
  detail->Close();
  detail->Open();
  EXPECT_EQ(bedrag(), 20);
  // A grid or link that comes while the rows are not read yet reads them
  // itself; controls switched off on the detail still give one change notice
  // when they come on again, as they would have after a read.
  struct TCounter : TDataLink {
    int changed = 0;
    void DataSetChanged(TDataSet&) override { ++changed; }
  } counter;
  detail->DisableControls();
  master->First();
  detailSource.AddLink(&counter);
  detail->EnableControls();
  EXPECT_EQ(counter.changed, 1);
  EXPECT_EQ(bedrag(), 10);
  detailSource.RemoveLink(&counter);
  // A new record of the detail belongs to the master's record.
  master->Next();
  detail->Append();
  EXPECT_EQ(detail->FieldByName(QStringLiteral("Klantnr")).AsInteger(), 2);
  detail->Cancel();
  EXPECT_EQ(bedrag(), 20);
}

TEST_P(DataSetTest, ARangeNobodyWatchesIsReadWhenItsRowsAreUsed) {
  TDbConnection& c = database_->Connection();
  c.Execute(QStringLiteral(
      "INSERT INTO Verkoophandelingen (Klantnr, Bedrag) VALUES (1, 10), (2, 20), (1, 11), (3, 30), (1, 12)"));
  auto t = Table(QStringLiteral("Verkoophandelingen"));
  TDataSource source(t.get());  // a data source without controls or events watches nothing
  t->SetIndexName(QStringLiteral("Klantnummer"));
  t->Open();
  const auto bedrag = [&] { return t->FieldByName(QStringLiteral("Bedrag")).AsLargeInt(); };
  const auto opKlant = [&](int klant) { t->SetRange({klant}, {klant}); };
  {
    // Set again and again before a use: nothing is read.
    TTableReads reads(c, QStringLiteral("Verkoophandelingen"));
    for (int klant : {1, 2, 3, 1, 2})
      opKlant(klant);
    EXPECT_EQ(reads.count, 0);
    EXPECT_TRUE(t->HasRange());
    EXPECT_EQ(t->RangeStart(), (QList<TDbValue>{2}));
    // Another workstation's row of the range before the first use is seen.
    auto ander = TDbConnection::Open(c.Params());
    ander->Execute(QStringLiteral("INSERT INTO Verkoophandelingen (Klantnr, Bedrag) VALUES (2, 19)"));
    EXPECT_EQ(bedrag(), 20);
    EXPECT_EQ(reads.count, 1);
  }
  EXPECT_EQ(t->RecordCount(), 2);
  // Whatever uses the rows first sees those of the last range.
  std::vector<rGebruik> gebruiken = GebruikenVanEenRijVan30(*t);
  gebruiken.push_back({"CancelRange", [&] {
                         t->CancelRange();
                         EXPECT_EQ(t->RecordCount(), 6);
                       }});
  for (const rGebruik& g : gebruiken) {
    SCOPED_TRACE(g.naam);
    opKlant(1);
    EXPECT_EQ(bedrag(), 10);
    opKlant(2);
    opKlant(3);
    g.check();
  }
  // A pending edit is posted before the range moves, as always.
  opKlant(1);
  t->Edit();
  t->FieldByName(QStringLiteral("Bedrag")).SetAsInteger(13);
  opKlant(3);
  EXPECT_EQ(t->State(), dsBrowse);
  EXPECT_EQ(c.Execute(QStringLiteral("SELECT COUNT(*) FROM Verkoophandelingen WHERE Bedrag = 13")).Scalar().ToInt64(),
            1);
  EXPECT_EQ(bedrag(), 30);
  // Watched (a change event), the range is read at once and the watcher told.
  int veranderd = 0;
  source.OnDataChange = [&veranderd](TDataSource&, TField*) { ++veranderd; };
  {
    TTableReads reads(c, QStringLiteral("Verkoophandelingen"));
    opKlant(2);
    EXPECT_GE(reads.count, 1);
    EXPECT_GE(veranderd, 1);
  }
  EXPECT_EQ(t->RecordCount(), 2);
}

TEST_P(DataSetTest, ADetailWithCalculatedFieldsComputesThemWhenItsRowsAreUsed) {
  TDbConnection& c = database_->Connection();
  c.Execute(QStringLiteral("INSERT INTO Klanten (Naam) VALUES ('een'), ('twee'), ('drie')"));
  c.Execute(QStringLiteral("INSERT INTO Verkoophandelingen (Klantnr, Bedrag) VALUES (1, 10), (2, 20), (2, 21)"));
  auto master = Table(QStringLiteral("Klanten"));
  TDataSource source(master.get());
  auto detail = Table(QStringLiteral("Verkoophandelingen"));
  TDataSource detailSource(detail.get());
  detail->SetIndexName(QStringLiteral("Klantnummer"));
  detail->SetMasterSource(&source);
  detail->SetMasterFields(QStringLiteral("Nummer"));
  detail->AddCalculatedField(QStringLiteral("Dubbel"), ftLargeint);
  int berekend = 0;
  detail->OnCalcFields = [&berekend](TDataSet& ds) {
    ++berekend;
    ds.FieldByName(QStringLiteral("Dubbel")).SetAsLargeInt(2 * ds.FieldByName(QStringLiteral("Bedrag")).AsLargeInt());
  };
  master->Open();
  detail->Open();
  {
    TTableReads reads(c, QStringLiteral("Verkoophandelingen"));
    berekend = 0;
    for (master->First(); !master->Eof(); master->Next()) {
    }
    master->First();
    master->Next();
    EXPECT_EQ(reads.count, 0) << "a master walked over its records reads no detail row";
    EXPECT_EQ(berekend, 0);
  }
  EXPECT_EQ(detail->FieldByName(QStringLiteral("Dubbel")).AsLargeInt(), 40) << "the rows of the second customer";
  EXPECT_EQ(detail->RecordCount(), 2);
  detail->Next();
  EXPECT_EQ(detail->FieldByName(QStringLiteral("Dubbel")).AsLargeInt(), 42);
  EXPECT_GT(berekend, 0);
  master->Last();
  EXPECT_TRUE(detail->IsEmpty());
  EXPECT_TRUE(detail->FieldByName(QStringLiteral("Dubbel")).IsNull());
}

TEST_P(DataSetTest, ASearchComputesCalculatedFieldsWhenTheyAreFirstRead) {
  FillArticles(200);
  auto t = Table(QStringLiteral("Artikels"));
  t->SetIndexName(QStringLiteral("ArtikelNummer"));
  t->AddCalculatedField(QStringLiteral("Label"), ftString, 60);
  int berekend = 0;
  t->OnCalcFields = [&berekend](TDataSet& ds) {
    ++berekend;
    ds.FieldByName(QStringLiteral("Label"))
        .SetAsString(ds.FieldByName(QStringLiteral("Code")).AsString() + QStringLiteral("!"));
  };
  t->Open();
  const auto label = [&] { return t->FieldByName(QStringLiteral("Label")).AsString(); };
  const auto code = [&] { return t->FieldByName(QStringLiteral("Code")).AsString(); };

  // A search moves onto its row without computing it; data fields read as
  // they are, the first read of a calculated field computes it, once.
  struct rZoek {
    const char* naam;
    std::function<bool()> zoek;
    const char* code;
  };
  const std::vector<rZoek> zoeken = {
      {"Locate", [&] { return t->Locate(QStringLiteral("Code"), {TDbValue(QStringLiteral("C150"))}); }, "C150"},
      {"FindKey", [&] { return t->FindKey({TDbValue(42)}); }, "C41"},
      {"GotoBookmark",
       [&] {
         t->FindKey({TDbValue(7)});
         const TBookmark mark = t->GetBookmark();
         t->First();
         berekend = 0;
         t->GotoBookmark(mark);
         return true;
       },
       "C6"},
  };
  for (const rZoek& z : zoeken) {
    SCOPED_TRACE(z.naam);
    berekend = 0;
    ASSERT_TRUE(z.zoek());
    EXPECT_EQ(berekend, 0);
    EXPECT_EQ(code(), z.code);
    EXPECT_EQ(berekend, 0) << "a data field computes nothing";
    EXPECT_EQ(label(), QString::fromLatin1(z.code) + "!");
    EXPECT_EQ(label(), QString::fromLatin1(z.code) + "!");
    EXPECT_EQ(berekend, 1);
  }

  // Whatever takes the row whole gets it computed: the row itself, an edit,
  // a lookup, a record filter that reads the calculated field.
  ASSERT_TRUE(t->FindKey({TDbValue(100)}));
  const TDbRow* rij = t->ActiveRecord();
  ASSERT_NE(rij, nullptr);
  EXPECT_EQ((*rij)[t->FieldByName(QStringLiteral("Label")).Index()].ToText(), code() + "!");
  ASSERT_TRUE(t->FindKey({TDbValue(101)}));
  t->Edit();
  EXPECT_EQ(label(), code() + "!");
  t->Cancel();
  EXPECT_EQ(
      t->Lookup(QStringLiteral("Code"), {TDbValue(QStringLiteral("C10"))}, QStringLiteral("Label")).value(0).ToText(),
      "C10!");
  t->OnFilterRecord = [](TDataSet& ds, bool& accept) {
    accept = ds.FieldByName(QStringLiteral("Label")).AsString().endsWith(QStringLiteral("0!"));
  };
  t->SetFiltered(true);
  EXPECT_TRUE(t->Locate(QStringLiteral("Code"), {TDbValue(QStringLiteral("C120"))}));
  EXPECT_FALSE(t->Locate(QStringLiteral("Code"), {TDbValue(QStringLiteral("C121"))}));
  EXPECT_EQ(label(), "C120!");
  t->SetFiltered(false);
  // A walk on from the searched row: every row computed as it is read.
  ASSERT_TRUE(t->FindKey({TDbValue(60)}));
  for (int i = 0; i < 5; ++i, t->Next())
    EXPECT_EQ(label(), code() + "!");
  // A row deleted beside a waiting one leaves it right.
  ASSERT_TRUE(t->FindKey({TDbValue(80)}));
  t->Next();
  t->Delete();
  EXPECT_EQ(label(), code() + "!");
  t->Prior();
  EXPECT_EQ(code(), "C79");
  EXPECT_EQ(label(), "C79!");
}

TEST_P(DataSetTest, ADetailThatIsWatchedFollowsItsMasterAtOnce) {
  TDbConnection& c = database_->Connection();
  c.Execute(QStringLiteral("INSERT INTO Klanten (Naam) VALUES ('een'), ('twee')"));
  c.Execute(QStringLiteral("INSERT INTO Verkoophandelingen (Klantnr, Bedrag) VALUES (1, 10), (2, 20), (2, 21)"));
  // Each watcher sees the detail follow when the master moves: its notice,
  // event or computed value is there before anything asks for the rows.
  struct rKijker {
    const char* naam;
    // Sets the watcher up on the detail (and its data source); returns what
    // it has seen so far.
    std::function<std::function<int()>(TDbTable&, TDataSource&)> maak;
  };
  struct TCounter : TDataLink {
    int seen = 0;
    void DataSetChanged(TDataSet&) override { ++seen; }
    void DataSetScrolled(TDataSet&) override { ++seen; }
  };
  auto teller = std::make_shared<int>(0);
  std::vector<std::unique_ptr<TCounter>> links;
  std::vector<std::unique_ptr<TDbTable>> kleinkinderen;
  std::vector<std::unique_ptr<TDataSource>> bronnen;
  const std::vector<rKijker> kijkers = {
      {"a link of its data source",
       [&](TDbTable&, TDataSource& s) {
         links.push_back(std::make_unique<TCounter>());
         TCounter* l = links.back().get();
         s.AddLink(l);
         return std::function<int()>([l] { return l->seen; });
       }},
      {"a link of its own",
       [&](TDbTable& d, TDataSource&) {
         links.push_back(std::make_unique<TCounter>());
         TCounter* l = links.back().get();
         d.AddLink(l);
         return std::function<int()>([l] { return l->seen; });
       }},
      {"the data source's change event",
       [&](TDbTable&, TDataSource& s) {
         s.OnDataChange = [teller](TDataSource&, TField*) { ++*teller; };
         return std::function<int()>([teller] { return *teller; });
       }},
      {"an after-scroll event",
       [&](TDbTable& d, TDataSource&) {
         d.AfterScroll = [teller](TDataSet&) { ++*teller; };
         return std::function<int()>([teller] { return *teller; });
       }},
      {"a before-scroll event",
       [&](TDbTable& d, TDataSource&) {
         d.BeforeScroll = [teller](TDataSet&) { ++*teller; };
         return std::function<int()>([teller] { return *teller; });
       }},
      {"a record filter",
       [&](TDbTable& d, TDataSource&) {
         d.OnFilterRecord = [teller](TDataSet&, bool& accept) {
           ++*teller;
           accept = true;
         };
         d.SetFiltered(true);
         return std::function<int()>([teller] { return *teller; });
       }},
      {"an open detail of its own",
       [&](TDbTable&, TDataSource& s) {
         kleinkinderen.push_back(Table(QStringLiteral("Klanten")));
         TDbTable* k = kleinkinderen.back().get();
         k->SetMasterSource(&s);
         k->SetMasterFields(QStringLiteral("Klantnr"));
         k->AfterScroll = [teller](TDataSet&) { ++*teller; };
         k->Open();
         return std::function<int()>([teller] { return *teller; });
       }},
  };
  for (const rKijker& k : kijkers) {
    SCOPED_TRACE(k.naam);
    *teller = 0;
    auto master = Table(QStringLiteral("Klanten"));
    TDataSource source(master.get());
    auto detail = Table(QStringLiteral("Verkoophandelingen"));
    bronnen.push_back(std::make_unique<TDataSource>(detail.get()));
    TDataSource& detailSource = *bronnen.back();
    detail->SetIndexName(QStringLiteral("Klantnummer"));
    detail->SetMasterSource(&source);
    detail->SetMasterFields(QStringLiteral("Nummer"));
    const std::function<int()> gezien = k.maak(*detail, detailSource);
    master->Open();
    detail->Open();
    const int voor = gezien();
    int gelezen = 0;
    {
      TTableReads reads(c, QStringLiteral("Verkoophandelingen"));
      master->Next();
      gelezen = reads.count;
    }
    EXPECT_GT(gezien(), voor);
    EXPECT_EQ(gelezen, 1);
    EXPECT_EQ(detail->FieldByName(QStringLiteral("Bedrag")).AsLargeInt(), 20);
    for (const auto& l : links) {
      detailSource.RemoveLink(l.get());
      detail->RemoveLink(l.get());
    }
    kleinkinderen.clear();
    detail->Close();
  }
}

TEST_P(DataSetTest, BookmarksCalculatedFieldsAndObservers) {
  FillArticles(200);
  auto t = Table(QStringLiteral("Artikels"));
  t->AddCalculatedField(QStringLiteral("Label"), ftString, 60);
  t->OnCalcFields = [](TDataSet& ds) {
    ds.FieldByName(QStringLiteral("Label"))
        .SetAsString(ds.FieldByName(QStringLiteral("Code")).AsString() + QStringLiteral("!"));
  };
  struct TCounter : TDataLink {
    int scrolled = 0, changed = 0;
    void DataSetScrolled(TDataSet&) override { ++scrolled; }
    void DataSetChanged(TDataSet&) override { ++changed; }
  } counter;
  t->AddLink(&counter);
  t->Open();
  t->MoveBy(120);
  EXPECT_EQ(t->FieldByName(QStringLiteral("Label")).AsString(),
            t->FieldByName(QStringLiteral("Code")).AsString() + "!");
  const TBookmark mark = t->GetBookmark();
  const qint64 number = t->FieldByName(QStringLiteral("Nummer")).AsLargeInt();
  t->First();
  EXPECT_TRUE(t->BookmarkValid(mark));
  t->GotoBookmark(mark);
  EXPECT_EQ(t->FieldByName(QStringLiteral("Nummer")).AsLargeInt(), number);
  const int scrolledBefore = counter.scrolled;
  t->DisableControls();
  for (t->First(); !t->Eof(); t->Next()) {
  }
  EXPECT_EQ(counter.scrolled, scrolledBefore);
  t->EnableControls();
  EXPECT_EQ(counter.changed, 1);
  database_->Connection().Execute(QStringLiteral("DELETE FROM Artikels WHERE Nummer = ?"),
                                  {static_cast<std::int64_t>(number)});
  EXPECT_FALSE(t->BookmarkValid(mark));
  EXPECT_THROW(t->GotoBookmark(mark), EDatabaseError);
  t->RemoveLink(&counter);
}

BREVANTO_ON_BOTH_ENGINES(DataSetTest);

// --- the query and the in-memory dataset ------------------------------------------------

class QueryTest : public DataSetTest {};

TEST_P(QueryTest, RunsWithParametersAndLeavesASelectOpen) {
  FillArticles(50);
  TDbQuery q(database_.get());
  q.SetSQL(
      QStringLiteral("SELECT a.Nummer, b.Nummer, a.Code FROM Artikels a JOIN Artikels b ON b.Nummer = a.Nummer + 1 "
                     "WHERE a.Artikelgroep = :groep AND a.Code LIKE :code ORDER BY a.Nummer"));
  ASSERT_EQ(q.ParamCount(), 2);
  q.ParamByName(QStringLiteral("GROEP")).SetAsInteger(2);
  q.ParamByName(QStringLiteral("code")).SetAsString(QStringLiteral("c1%"));
  q.Open();
  EXPECT_EQ(q.FieldCount(), 3);
  EXPECT_NE(q.FindField(QStringLiteral("Nummer_1")), nullptr);
  QList<qint64> numbers;
  for (q.First(); !q.Eof(); q.Next())
    numbers << q.FieldByName(QStringLiteral("Nummer")).AsLargeInt();
  EXPECT_EQ(numbers, (QList<qint64>{15, 19}));
  EXPECT_THROW(q.Edit(), EDatabaseError);
  EXPECT_TRUE(q.Locate(QStringLiteral("Code"), {QStringLiteral("c18")}));
  EXPECT_EQ(q.RecNo(), 2);

  TDbQuery u(database_.get());
  u.SetSQL(QStringLiteral("UPDATE Artikels SET Barcode = ? WHERE Artikelgroep = ?"));
  u.Params(0).SetAsString(QStringLiteral("it's; --"));
  u.Params(1).SetAsInteger(3);
  u.ExecSQL();
  EXPECT_FALSE(u.Active());
  EXPECT_EQ(u.RowsAffected(), 10);
  u.SetSQL(QStringLiteral("SELECT count(*) AS n FROM Artikels WHERE Barcode = 'it''s; --'"));
  u.ExecSQL();
  ASSERT_TRUE(u.Active());
  EXPECT_EQ(u.FieldByName(QStringLiteral("n")).AsInteger(), 10);
}

TEST_P(QueryTest, ComputesItsCalculatedFieldsForEveryRowItReads) {
  FillArticles(30);
  TDbQuery q(database_.get());
  q.AddCalculatedField(QStringLiteral("Label"), ftString, 20);
  q.OnCalcFields = [](TDataSet& ds) {
    ds.FieldByName(QStringLiteral("Label")).SetAsString(ds.FieldByName(QStringLiteral("Code")).AsString() + "!");
  };
  // The first opening, then another statement with other columns before the code.
  for (const char* sql :
       {"SELECT Code, Nummer FROM Artikels WHERE Nummer <= 3 ORDER BY Nummer",
        "SELECT Nummer, Omschrijving, Barcode, Code FROM Artikels WHERE Nummer <= 3 ORDER BY Nummer"}) {
    q.Close();
    q.SetSQL(QString::fromLatin1(sql));
    q.Open();
    QStringList labels;
    for (q.First(); !q.Eof(); q.Next())
      labels << q.FieldByName(QStringLiteral("Label")).AsString();
    EXPECT_EQ(labels, (QStringList{"C0!", "C1!", "C2!"})) << sql;
    EXPECT_EQ(q.Fields(q.FieldCount() - 1).FieldName(), "Label") << "the calculated field comes last";
  }
}

BREVANTO_ON_BOTH_ENGINES(QueryTest);

TEST(MemTable, NumbersRowsOrdersDescendingFiltersAndEmptiesOnClose) {
  TMemTable m;
  m.AddAutoIncField(QStringLiteral("id"));
  m.AddField(QStringLiteral("naam"), ftString, 10);
  m.AddField(QStringLiteral("omzet"), ftDecimal);
  m.Open();
  const struct {
    const char* naam;
    int omzet;
  } rows[] = {{"b", 20}, {"a", 50}, {"c", 10}, {"d", 50}};
  for (const auto& r : rows) {
    m.Append();
    m.FieldByName(QStringLiteral("naam")).SetAsString(QString::fromLatin1(r.naam));
    m.FieldByName(QStringLiteral("omzet")).SetAsInteger(r.omzet);
    m.Post();
  }
  EXPECT_EQ(m.FieldByName(QStringLiteral("id")).AsInteger(), 4);
  m.SetIndexFieldNames(QStringLiteral("omzet DESC;naam"));
  QStringList order;
  for (m.First(); !m.Eof(); m.Next())
    order << m.FieldByName(QStringLiteral("naam")).AsString();
  EXPECT_EQ(order, (QStringList{"a", "d", "b", "c"}));
  m.SetFilter(QStringLiteral("omzet >= 20 and naam <> 'd'"));
  m.SetFiltered(true);
  EXPECT_EQ(m.RecordCount(), 2);
  EXPECT_TRUE(m.Locate(QStringLiteral("naam"), {QStringLiteral("B")}, loCaseInsensitive));
  m.Edit();
  m.FieldByName(QStringLiteral("omzet")).SetAsInteger(5);
  m.Post();
  EXPECT_EQ(m.RecordCount(), 1);
  m.SetFiltered(false);
  m.Last();
  EXPECT_EQ(m.FieldByName(QStringLiteral("naam")).AsString(), "b");
  m.Delete();
  EXPECT_EQ(m.RecordCount(), 3);
  m.Close();
  m.Open();
  EXPECT_TRUE(m.IsEmpty());
  m.Append();
  m.Post();
  EXPECT_EQ(m.FieldByName(QStringLiteral("id")).AsInteger(), 1);
}

TEST_P(DataSetTest, FindsItsDatabaseByNameAgainAfterAnotherAdministrationOpens) {
  const QString name = QStringLiteral("Named_%1").arg(reinterpret_cast<quintptr>(this));
  auto first = std::make_unique<TDbDatabase>(name);
  first->SetParams(Params());
  TDbTable t;
  t.SetDatabaseName(name);
  t.SetTableName(QStringLiteral("Klanten"));
  TDataSource source(&t);
  t.Open();
  EXPECT_TRUE(t.Active());
  first.reset();  // closes the table with it
  EXPECT_FALSE(t.Active());
  auto second = std::make_unique<TDbDatabase>(name);
  second->SetParams(Params());
  t.Open();
  EXPECT_TRUE(t.Active());
  EXPECT_EQ(t.Database(), second.get());
  {
    TDbTable gone(database_.get());
    source.SetDataSet(&gone);
  }
  EXPECT_EQ(source.DataSet(), nullptr);
}

namespace brevanto {
namespace {

// A link that follows a data source learns when the source goes first, so
// that it never reaches back into it afterwards (a window kept alive past
// the source it followed).
TEST(DataSourceLinks, ALinkForgetsASourceThatGoesBeforeIt) {
  struct rLink : TDataLink {
    TDataSource* bron = nullptr;
    int weg = 0;
    ~rLink() override {
      if (bron)
        bron->RemoveLink(this);
    }
    void DataSourceDestroyed(TDataSource& s) override {
      EXPECT_EQ(&s, bron);
      bron = nullptr;
      ++weg;
    }
  };
  TMemTable tabel;
  tabel.AddField(QStringLiteral("Nummer"), ftInteger);
  tabel.Open();
  rLink link;
  {
    TDataSource bron(&tabel);
    link.bron = &bron;
    bron.AddLink(&link);
  }
  EXPECT_EQ(link.weg, 1);
  EXPECT_EQ(link.bron, nullptr);
  // A link removed before its source goes hears nothing.
  rLink ander;
  {
    TDataSource bron(&tabel);
    bron.AddLink(&ander);
    bron.RemoveLink(&ander);
  }
  EXPECT_EQ(ander.weg, 0);
}

}  // namespace
}  // namespace brevanto
