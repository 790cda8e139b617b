// The paged query: a joined statement of the program read a page at a time by
// key, compared row by row with the same statement read whole (forward and
// backward, with ties, NULLs and descending fields, under a range and a
// filter), reading rows bounded by pages, served by an index in the order a
// list opens with, showing a row another connection changed after
// RefreshRow, and refusing what it cannot page.
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbPagedQuery.h"
#include "support/core/U_TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

// No foreign keys are declared, so a sale may name a customer that does not exist. The plan test
// looks for DatumIndex by name; renaming it here means changing that test too.
const char* const kSchema = R"(
TABLE Klanten
  Nummer        INTEGER NOT NULL
  Naam          VARCHAR(40)
  KEY Nummer
  INDEX NaamIndex (Naam)
TABLE Statussen
  Code          INTEGER NOT NULL
  Omschrijving  VARCHAR(20)
  KEY Code
TABLE Verkopen
  Nummer        INTEGER NOT NULL
  Datum         DATE
  Klantnummer   INTEGER
  Status        INTEGER NOT NULL
  Bedrag        DECIMAL(19,4)
  KEY Nummer
  INDEX DatumIndex (Datum)
)";

// The LEFT JOIN keeps a sale whose customer is NULL or absent, with a NULL Naam. In the result
// Status is the text of Omschrijving, while v.Status in the condition is the number. With 4 bound
// to the parameter, the sales with i % 4 == 3 drop out: 175 of 700, leaving 525 rows.
const char* const kStatement =
    "SELECT v.Nummer, v.Datum, v.Bedrag, v.Klantnummer, k.Naam, s.Omschrijving AS Status FROM Verkopen v "
    "LEFT JOIN Klanten k ON k.Nummer = v.Klantnummer JOIN Statussen s ON s.Code = v.Status WHERE v.Status <> ?";

// Must stay at or below 1009, the modulus behind the sale numbers in SetUp, or keys repeat; and
// high enough that the statement gives over 500 rows.
constexpr int kSales = 700;

// Gives 0 when f returns normally. Only EDatabaseError becomes a code; an exception of another
// type passes through and fails the test.
int ErrorCodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EDatabaseError& e) {
    return e.ErrorCode();
  }
  return 0;
}

// Fills three tables and sets the cursor's walk against an independent reading: Whole lets the
// engine sort the full result, Forward and Backward step through the query, and the tests compare
// the lists of Nummer. As Nummer is unique, equal lists mean the same rows in the same order.
class DbPagedQueryTest : public TDatabaseTest {
 protected:
  void SetUp() override {
    TDatabaseTest::SetUp();
    CreateTables(QString::fromUtf8(kSchema));
    Db().StartTransaction();
    for (int s = 1; s <= 4; ++s)
      Db().Execute(QStringLiteral("INSERT INTO Statussen (Code, Omschrijving) VALUES (?, ?)"),
                   {s, QStringLiteral("status %1").arg(s)});
    // Names in mixed case, with ties and NULLs.
    for (int k = 1; k <= 60; ++k)
      Db().Execute(
          QStringLiteral("INSERT INTO Klanten (Nummer, Naam) VALUES (?, ?)"),
          {k, k % 9 == 0 ? TDbValue()
                         : TDbValue((k % 2 ? QStringLiteral("klant %1") : QStringLiteral("KLANT %1")).arg(k % 25))});
    // Dates with many ties and NULLs, customers missing (left join), amounts
    // with ties and NULLs; the numbers not in date order.
    for (int i = 1; i <= kSales; ++i) {
      // 1009 is prime and 37 no multiple of it, so i = 1 to 700 gives 700 different keys. They
      // jump about: i = 27 gives 999 and i = 28 gives 27.
      const int n = (i * 37) % 1009;
      // The moduli differ so that NULLs and ties fall in varied combinations. For i = 66 the date
      // is 27 January, Klantnummer is NULL, Status is 3 and Bedrag is 16, passed as 160000
      // ten-thousandths. Klantnummer runs to 70 with 60 customers present, so 61 to 70 match
      // nothing.
      Db().Execute(QStringLiteral("INSERT INTO Verkopen (Nummer, Datum, Klantnummer, Status, Bedrag) VALUES (?, ?, ?, "
                                  "?, ?)"),
                   {n, i % 13 == 0 ? TDbValue() : TDbValue(QDate(2024, 1, 1).addDays(i % 40)),
                    i % 11 == 0 ? TDbValue() : TDbValue(1 + i % 70), 1 + i % 4,
                    i % 17 == 0 ? TDbValue() : TDbValue::Decimal(static_cast<std::int64_t>(i % 50) * 10000)});
    }
    // The queries read through Database(), another connection than Db(), which would not see these
    // rows uncommitted.
    Db().Commit();
    Database(QStringLiteral("paged"));
  }

  // Returns the query set up but not opened, so a test can still replace its statement, key or
  // order. Nummer suffices as the key because both joins go to the key of the other table and so
  // never multiply a sale.
  std::unique_ptr<TDbPagedQuery> Query(const QString& order) {
    auto q = std::make_unique<TDbPagedQuery>(&Database());
    q->Name = QStringLiteral("Verkooplijst");
    q->SetStatement(QString::fromUtf8(kStatement), {4});
    q->SetKeyFields({QStringLiteral("Nummer")});
    q->SetIndexFieldNames(order);
    return q;
  }

  // The numbers of the statement read whole in the order, by the engine
  // (NULLs first ascending and last descending, as the layer sorts).
  QList<qint64> Whole(const QString& order, const QString& where = {}, const QList<TDbValue>& extra = {}) {
    QStringList terms;
    bool lastDescending = false;
    for (QString part : order.split(u';')) {
      const bool desc = part.endsWith(QLatin1String(" DESC"));
      if (desc)
        part.chop(5);
      terms << Db().OrderTerm(part, desc);
      lastDescending = desc;
    }
    // An order without the key leaves ties open, and two correct readings could differ. Nummer is
    // added in the direction of the last field: "Bedrag DESC;Datum" ends with Nummer ascending,
    // "Status;Datum DESC" with Nummer descending. The query must break its ties the same way for
    // the lists to match.
    if (!order.contains(QLatin1String("Nummer")))
      terms << Db().OrderTerm(QStringLiteral("Nummer"), lastDescending);
    // Values are bound in the order of the markers: the 4 goes to the statement inside the FROM,
    // the extra ones to the WHERE around it.
    QList<TDbValue> params{4};
    params << extra;
    QList<qint64> out;
    for (const auto& row : Database()
                               .Connection()
                               .Execute(QStringLiteral("SELECT Nummer FROM (%1) AS w%2 ORDER BY %3")
                                            .arg(QString::fromUtf8(kStatement),
                                                 where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                                                 terms.join(QStringLiteral(", "))),
                                        params)
                               .rows)
      out << row[0].ToInt64();
    return out;
  }

  static QList<qint64> Forward(TDataSet& q) {
    QList<qint64> out;
    for (q.First(); !q.Eof(); q.Next())
      out << q.FieldByName(QStringLiteral("Nummer")).AsInteger();
    return out;
  }
  // Prepends while stepping back, so the list comes out in forward order and compares directly
  // with Whole.
  static QList<qint64> Backward(TDataSet& q) {
    QList<qint64> out;
    for (q.Last(); !q.Bof(); q.Prior())
      out.prepend(q.FieldByName(QStringLiteral("Nummer")).AsInteger());
    return out;
  }
};

TEST_P(DbPagedQueryTest, WalksEveryOrderForwardAndBackwardAsTheWholeResult) {
  // Naam and Status come from joined tables, and Naam is NULL for many sales, so pages have to
  // continue from a NULL as well. The last two orders mix directions, which one simple comparison
  // of all fields cannot express.
  for (const char* order :
       {"Datum;Nummer", "Datum DESC;Nummer DESC", "Naam", "Naam DESC", "Bedrag DESC;Datum", "Status;Datum DESC"}) {
    SCOPED_TRACE(order);
    const QString o = QString::fromLatin1(order);
    const QList<qint64> whole = Whole(o);
    ASSERT_GT(whole.size(), 500);
    auto q = Query(o);
    q->Open();
    ASSERT_TRUE(q->Active());
    EXPECT_EQ(Forward(*q), whole);
    EXPECT_EQ(Backward(*q), whole);
    // The limit lies far above the 525 rows, so the count is complete.
    EXPECT_EQ(q->CountUpTo(100000), whole.size());
  }
}

TEST_P(DbPagedQueryTest, UnderARangeAndAFilterTheRowsAreTheWholeResultsToo) {
  auto q = Query(QStringLiteral("Datum;Nummer"));
  q->Open();
  // Both ends belong to the range, as with BETWEEN: 5 to 20 January are the sales with i % 40 from
  // 4 to 19. Sales without a date fall outside.
  q->SetRange({TDbValue(QDate(2024, 1, 5))}, {TDbValue(QDate(2024, 1, 20))});
  const QList<qint64> ranged = Whole(QStringLiteral("Datum;Nummer"), QStringLiteral("Datum BETWEEN ? AND ?"),
                                     {TDbValue(QDate(2024, 1, 5)), TDbValue(QDate(2024, 1, 20))});
  ASSERT_GT(ranged.size(), 100);
  EXPECT_EQ(Forward(*q), ranged);
  EXPECT_EQ(Backward(*q), ranged);
  // 200000 ten-thousandths is 20, so amounts of 21 to 49 pass and NULL amounts drop out. The test
  // on Naam removes sales with no customer, an absent one or one without a name.
  q->SetFilterCondition(QStringLiteral("Bedrag > ? AND Naam IS NOT NULL"), {TDbValue::Decimal(200000)});
  q->SetFiltered(true);
  const QList<qint64> filtered =
      Whole(QStringLiteral("Datum;Nummer"), QStringLiteral("Datum BETWEEN ? AND ? AND Bedrag > ? AND Naam IS NOT NULL"),
            {TDbValue(QDate(2024, 1, 5)), TDbValue(QDate(2024, 1, 20)), TDbValue::Decimal(200000)});
  ASSERT_GT(filtered.size(), 20);
  EXPECT_EQ(Forward(*q), filtered);
  EXPECT_EQ(Backward(*q), filtered);
  EXPECT_EQ(q->CountUpTo(1000), filtered.size());
  // Totals by the engine over the same conditions.
  const QList<TDbValue> totals = q->Aggregates({{TDataSet::agCount, q->FieldByName(QStringLiteral("Nummer")).Index()}});
  // Nummer is never NULL, so counting it counts the rows.
  ASSERT_EQ(totals.size(), 1);
  EXPECT_EQ(totals[0].ToInt64(), filtered.size());
  // Range and filter are lifted separately on the open query; with either left on, the walk would
  // be shorter than the whole result.
  q->CancelRange();
  q->SetFiltered(false);
  EXPECT_EQ(Forward(*q), Whole(QStringLiteral("Datum;Nummer")));
}

TEST_P(DbPagedQueryTest, ReadsRowsByThePageWhateverTheResult) {
  auto q = Query(QStringLiteral("Datum;Nummer"));
  // Read before the hook is set, so these 525 rows do not count against the cursor.
  const QList<qint64> whole = Whole(QStringLiteral("Datum;Nummer"));
  qint64 rows = 0;
  int statements = 0;
  Database().Connection().SetStatementHook([&](const QString&, const TDbResult& r) {
    rows += static_cast<qint64>(r.rows.size());
    ++statements;
  });
  q->Open();
  q->Last();
  EXPECT_EQ(q->FieldByName(QStringLiteral("Nummer")).AsInteger(), whole.last());
  for (int i = 0; i < 100; ++i)
    q->Prior();
  // From the last row, index 524, a hundred steps back lead to index 424, which is the size minus
  // 101.
  EXPECT_EQ(q->FieldByName(QStringLiteral("Nummer")).AsInteger(), whole[whole.size() - 101]);
  ASSERT_TRUE(q->Locate(QStringLiteral("Nummer"), {TDbValue(whole[333])}));
  // NULL dates sort first and take up 40 rows, so the row at index 333 has a date.
  EXPECT_EQ(q->FieldByName(QStringLiteral("Datum")).IsNull(), false);
  // Stepping on after Locate shows that the cursor took its place in the order and did not merely
  // fetch the found row.
  q->Next();
  EXPECT_EQ(q->FieldByName(QStringLiteral("Nummer")).AsInteger(), whole[334]);
  EXPECT_EQ(q->CountUpTo(50), 50);
  const TDataSet::TRowBatch near = q->PeekRowsNear(0.5, 20);
  EXPECT_EQ(near.rows.size(), 20u);
  Database().Connection().SetStatementHook({});
  EXPECT_LT(rows, 5 * TDbTable::kPageSize) << "the cursor read the result whole (" << whole.size() << " rows)";
  EXPECT_LT(statements, 40);
}

TEST_P(DbPagedQueryTest, TheOrderAListOpensWithIsServedByAnIndex) {
  auto q = Query(QStringLiteral("Datum;Nummer"));
  q->Open();
  for (const bool forward : {true, false}) {
    // SQLite reports a sort as a TEMP B-TREE, PostgreSQL as a Sort node, and an Incremental Sort
    // there would fail the check too. PostgreSQL folds unquoted names to lower case, hence
    // datumindex. Both directions are checked because a walk from the end needs the index as much
    // as one from the start.
    const QString plan = q->PagePlan(forward);
    if (Engine() == deSQLite) {
      EXPECT_TRUE(plan.contains(QLatin1String("DatumIndex"), Qt::CaseInsensitive)) << plan.toStdString();
      EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE"))) << plan.toStdString();
    } else {
      EXPECT_TRUE(plan.contains(QLatin1String("datumindex"))) << plan.toStdString();
      EXPECT_FALSE(plan.contains(QLatin1String("Sort"))) << plan.toStdString();
    }
  }
  // A column of a joined table: the engine sorts over the conditions, and
  // the plan says so.
  auto byName = Query(QStringLiteral("Naam"));
  byName->Open();
  const QString plan = byName->PagePlan(true);
  EXPECT_TRUE(plan.contains(Engine() == deSQLite ? QLatin1String("TEMP B-TREE") : QLatin1String("Sort")))
      << plan.toStdString();
}

TEST_P(DbPagedQueryTest, ARowAnotherConnectionChangedShowsAfterRefreshRowWithoutMovingTheUser) {
  auto q = Query(QStringLiteral("Datum;Nummer"));
  q->Open();
  for (int i = 0; i < 150; ++i)
    q->Next();
  const qint64 here = q->FieldByName(QStringLiteral("Nummer")).AsInteger();
  const qint64 klant = q->FieldByName(QStringLiteral("Klantnummer")).AsInteger();
  // A sale without a customer would leave the first UPDATE nothing to change.
  ASSERT_GT(klant, 0);
  auto other = Connect();
  // Neither update touches Datum or Nummer, so the row keeps its place in the order. Naam lives in
  // Klanten, so a refresh that read the sale alone would miss it.
  other->Execute(QStringLiteral("UPDATE Klanten SET Naam = 'Nieuwe naam' WHERE Nummer = ?"), {klant});
  other->Execute(QStringLiteral("UPDATE Verkopen SET Bedrag = 12345 WHERE Nummer = ?"), {here});
  q->RefreshRow({TDbValue(here)});
  EXPECT_EQ(q->FieldByName(QStringLiteral("Nummer")).AsInteger(), here);
  EXPECT_EQ(q->FieldByName(QStringLiteral("Naam")).AsString(), QStringLiteral("Nieuwe naam"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("Bedrag")).AsCurrency(), Currency::FromRaw(12345LL * 10000));
  // The user's own row went: he stands on the one that followed it.
  q->Next();
  // The neighbour's number is noted before the delete, and Prior returns to the row about to go.
  const qint64 following = q->FieldByName(QStringLiteral("Nummer")).AsInteger();
  q->Prior();
  other->Execute(QStringLiteral("DELETE FROM Verkopen WHERE Nummer = ?"), {here});
  q->RefreshRow({TDbValue(here)});
  EXPECT_EQ(q->FieldByName(QStringLiteral("Nummer")).AsInteger(), following);
}

TEST_P(DbPagedQueryTest, RefusesWhatItCannotPage) {
  // Starts from a valid query and spoils one setting before Open, so a refusal comes from that
  // setting. The result is the error code times ten, plus 1 for an active query; an Open without
  // an error therefore gives less than 10.
  const auto opened = [&](const std::function<void(TDbPagedQuery&)>& set) {
    auto q = Query(QStringLiteral("Datum;Nummer"));
    set(*q);
    return ErrorCodeOf([&] { q->Open(); }) * 10 + (q->Active() ? 1 : 0);
  };
  EXPECT_EQ(opened([](TDbPagedQuery& q) { q.SetStatement(QStringLiteral("DELETE FROM Verkopen"), {}); }),
            dbeSyntax * 10);
  // The count of 700 sales further down shows that the part after the semicolon did not run.
  EXPECT_EQ(opened([](TDbPagedQuery& q) {
              q.SetStatement(QStringLiteral("SELECT Nummer, Datum FROM Verkopen; DELETE FROM Verkopen"), {});
            }),
            dbeSyntax * 10);
  EXPECT_EQ(opened([](TDbPagedQuery& q) { q.SetKeyFields({QStringLiteral("Geen")}); }), dbeNotFound * 10);
  EXPECT_EQ(opened([](TDbPagedQuery& q) { q.SetKeyFields({}); }), dbeInvalidState * 10);
  // Here the exact code is left open; dividing by ten drops the last digit.
  EXPECT_NE(opened([](TDbPagedQuery& q) { q.SetIndexFieldNames(QStringLiteral("Geen;Nummer")); }) / 10, 0);
  EXPECT_EQ(opened([](TDbPagedQuery& q) { q.SetParams({}); }), dbeInvalidState * 10) << "a value missing";
  EXPECT_EQ(opened([](TDbPagedQuery& q) {
              q.SetStatement(QStringLiteral("SELECT v.Nummer, k.Nummer, v.Datum FROM Verkopen v JOIN Klanten k ON "
                                            "k.Nummer = v.Klantnummer"),
                             {});
            }),
            dbeSyntax * 10)
      << "two columns of one name";
  // Nothing in the statement deleted anything.
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT count(*) FROM Verkopen")).Scalar().ToInt64(), kSales);

  // No rows at all.
  auto empty = Query(QStringLiteral("Datum;Nummer"));
  empty->SetParams({TDbValue(4)});
  // Sale numbers start at 1, so the added condition keeps joins and columns but matches no row.
  empty->SetStatement(QString::fromUtf8(kStatement) + QStringLiteral(" AND v.Nummer < 0"), {4});
  empty->Open();
  EXPECT_TRUE(empty->Active());
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_TRUE(empty->Eof());
  EXPECT_EQ(empty->CountUpTo(10), 0);
  // Read-only rows.
  auto q = Query(QStringLiteral("Datum;Nummer"));
  q->Open();
  EXPECT_FALSE(q->CanModify());
  EXPECT_NE(ErrorCodeOf([&] { q->Edit(); }), 0);
  // A filter text with the characters of LIKE and quotes finds them as text.
  Db().Execute(QStringLiteral("UPDATE Klanten SET Naam = ? WHERE Nummer = 1"), {QStringLiteral("50%_'s klant")});
  // The pattern reaches the engine as %0\%\_'s%: the outer percent signs are wildcards, the
  // escaped ones plain characters. It fits the new name of customer 1 alone, who has ten sales (i
  // = 70, 140 up to 700). The condition works on the open query without a call to SetFiltered.
  q->SetViewCondition(QStringLiteral("Naam LIKE ?"), {QStringLiteral("%0\\%\\_'s%")});
  QList<qint64> found = Forward(*q);
  EXPECT_EQ(found, Whole(QStringLiteral("Datum;Nummer"), QStringLiteral("Klantnummer = 1")));
  EXPECT_FALSE(found.isEmpty());
}

TEST_P(DbPagedQueryTest, AKeyThatDoesNotMakeRowsUniqueIsSaidWhilePaging) {
  // Every sale of a customer once per status it could have: the sale's
  // number alone repeats.
  auto q = std::make_unique<TDbPagedQuery>(&Database());
  q->Name = QStringLiteral("Herhaald");
  q->SetStatement(QStringLiteral("SELECT v.Nummer, v.Datum FROM Verkopen v JOIN Statussen s ON s.Code <> v.Status"));
  q->SetKeyFields({QStringLiteral("Nummer")});
  QString message;
  // Open and the walk share one try block, since the repeat may be noticed in the first page or in
  // a later one.
  try {
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
    }
  } catch (const EDatabaseError& e) {
    message = e.Message();
  }
  EXPECT_TRUE(message.contains(QLatin1String("share the key"))) << message.toStdString();
  // With the joined table's key as well it pages.
  auto ok = std::make_unique<TDbPagedQuery>(&Database());
  ok->SetStatement(
      QStringLiteral("SELECT v.Nummer, s.Code, v.Datum FROM Verkopen v JOIN Statussen s ON s.Code <> v.Status"));
  ok->SetKeyFields({QStringLiteral("Nummer"), QStringLiteral("Code")});
  ok->Open();
  // Four statuses less the sale's own leave three rows per sale, 2100 in all, and Nummer with Code
  // tells them apart.
  EXPECT_EQ(Forward(*ok).size(), 3 * kSales);
}

TEST_P(DbPagedQueryTest, AKeyRepeatedAcrossAPageBoundaryIsSaidAndNoRowIsLost) {
  // One sale repeated (it matches two statuses), placed where a page ends:
  // the last row of the opening page, of a later page forward, and of a page
  // read backward from the end.
  QList<qint64> numbers;
  for (const auto& row : Db().Execute(QStringLiteral("SELECT Nummer FROM Verkopen ORDER BY Nummer")).rows)
    numbers << row[0].ToInt64();
  const int n = static_cast<int>(numbers.size());
  // With a first page of 3 rows, later pages of 5 and 20 sales, the indexes would be 2 and 7
  // forward, 17 and 12 backward. One copy then closes a page and the other opens the next, where
  // continuing strictly past the last key would skip it.
  const struct {
    const char* where;
    qint64 repeated;
    bool backward;
  } cases[] = {
      {"the opening page's last row", numbers[TDbTable::kFirstPageSize - 1], false},
      {"a later page's last row", numbers[TDbTable::kFirstPageSize + TDbTable::kPageSize - 1], false},
      {"the last page's first row", numbers[n - TDbTable::kFirstPageSize], true},
      {"a page before it", numbers[n - TDbTable::kFirstPageSize - TDbTable::kPageSize], true},
  };
  for (const auto& c : cases) {
    auto q = std::make_unique<TDbPagedQuery>(&Database());
    q->Name = QStringLiteral("Herhaald");
    // Codes run from 1 to 4, so the CASE matches statuses 1 and 2 for the chosen sale and status 1
    // for the others.
    q->SetStatement(QStringLiteral("SELECT v.Nummer, v.Datum FROM Verkopen v JOIN Statussen s ON s.Code <= CASE "
                                   "WHEN v.Nummer = ? THEN 2 ELSE 1 END"),
                    {TDbValue(c.repeated)});
    q->SetKeyFields({QStringLiteral("Nummer")});
    // The indexes above count in Nummer order, so the query must page in that order for the repeat
    // to fall on a boundary.
    q->SetIndexFieldNames(QStringLiteral("Nummer"));
    QString message;
    QList<qint64> walked;
    try {
      q->Open();
      walked = c.backward ? Backward(*q) : Forward(*q);
    } catch (const EDatabaseError& e) {
      message = e.Message();
    }
    // Said as two rows that share the key, never a row left out in silence.
    EXPECT_TRUE(message.contains(QLatin1String("share the key"))) << c.where << ": " << message.toStdString();
    EXPECT_TRUE(message.contains(QString::number(c.repeated))) << c.where << ": " << message.toStdString();
    // walked is assigned when the walk returns, so it stays empty if the error stops the walk
    // halfway.
    EXPECT_TRUE(walked.isEmpty()) << c.where << ": walked " << walked.size() << " rows";
  }
  // Without the repeat the same statement walks every sale once, both ways.
  auto q = std::make_unique<TDbPagedQuery>(&Database());
  q->SetStatement(QStringLiteral("SELECT v.Nummer, v.Datum FROM Verkopen v JOIN Statussen s ON s.Code <= CASE WHEN "
                                 "v.Nummer = ? THEN 2 ELSE 1 END"),
                  {TDbValue(-1)});
  q->SetKeyFields({QStringLiteral("Nummer")});
  q->SetIndexFieldNames(QStringLiteral("Nummer"));
  q->Open();
  EXPECT_EQ(Forward(*q), numbers);
  EXPECT_EQ(Backward(*q), numbers);
}

TEST_P(DbPagedQueryTest, AConnectionLostBetweenPagesIsTheLayersError) {
  if (Engine() != dePostgreSQL) {
    // One file, no server between the pages.
    EXPECT_EQ(Engine(), deSQLite);
    return;
  }
  auto q = Query(QStringLiteral("Datum;Nummer"));
  q->Open();
  ASSERT_TRUE(q->Active());
  const std::int64_t pid = Database().Connection().SessionId();
  // Sent over Db(), since a session that ended itself could not go on with the test.
  Db().Execute(QStringLiteral("SELECT pg_terminate_backend(?)"), {TDbValue(pid)});
  int code = 0;
  try {
    // Rows already read need no server, so the first steps may succeed; the loop goes on for three
    // pages' worth of steps to make the query ask for more.
    for (int i = 0; i < 3 * TDbTable::kPageSize; ++i)
      q->Next();
  } catch (const EDatabaseError& e) {
    code = e.ErrorCode();
  }
  // code is still 0 if the walk ended without an error, which fails here.
  EXPECT_TRUE(code == dbeConnectionLost || code == dbeCannotConnect) << code;
}

BREVANTO_ON_BOTH_ENGINES(DbPagedQueryTest);

}  // namespace

// Shares the fixture of the unnamed namespace above, which is visible in the rest of this source
// file.
TEST_P(DbPagedQueryTest, AListOpenedAgainReadsOnlyItsFirstPageUntilItsTablesChange) {
  auto q = Query(QStringLiteral("Datum;Nummer"));
  q->Close();
  // v.* lets a column added to Verkopen appear in the result, and makes Status the number here
  // instead of the text.
  q->SetStatement(QStringLiteral("SELECT v.*, k.Naam FROM Verkopen v LEFT JOIN Klanten k ON k.Nummer = v.Klantnummer "
                                 "WHERE v.Status <> ?"),
                  {4});
  q->Open();
  const qint64 first = q->FieldByName(QStringLiteral("Nummer")).AsInteger();
  const int fields = q->FieldCount();
  QStringList statements;
  qint64 rows = 0;
  // Kept in a variable because it has to be set again after the database is closed and reopened
  // below.
  const TDbConnection::tStatementHook hook = [&](const QString& sql, const TDbResult& r) {
    statements << sql;
    rows += static_cast<qint64>(r.rows.size());
  };
  Database().Connection().SetStatementHook(hook);
  // Clears the record before closing, so the returned number covers one close and open.
  const auto reopen = [&] {
    statements.clear();
    rows = 0;
    q->Close();
    q->Open();
    return statements.size();
  };
  // The first page and nothing else, with the same rows.
  EXPECT_EQ(reopen(), 1) << statements.join(u'\n').toStdString();
  EXPECT_EQ(rows, TDbTable::kFirstPageSize);
  EXPECT_EQ(q->FieldByName(QStringLiteral("Nummer")).AsInteger(), first);
  EXPECT_EQ(q->FieldCount(), fields);
  // Other values of the statement's parameters: still one statement.
  q->Close();
  q->SetParams({1});
  EXPECT_EQ(reopen(), 1);
  // The first row must follow the new parameter value, so remembering the columns may not mean
  // reusing old rows.
  EXPECT_NE(q->FieldByName(QStringLiteral("Status")).AsInteger(), 1);

  // A column added to a table of the statement shows at the next open.
  TDbColumnDef note;
  note.name = QStringLiteral("Opmerking");
  note.type = ftString;
  note.size = 20;
  Database().Connection().AddColumn(QStringLiteral("Verkopen"), note);
  Database().Connection().Execute(QStringLiteral("UPDATE Verkopen SET Opmerking = 'nieuw'"));
  EXPECT_GT(reopen(), 1) << "the result's columns are asked again";
  EXPECT_EQ(q->FieldCount(), fields + 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("Opmerking")).AsString(), QStringLiteral("nieuw"));
  // One statement again: the new columns are remembered in their turn.
  EXPECT_EQ(reopen(), 1);
  // Another statement is asked about afresh.
  q->Close();
  q->SetStatement(QString::fromUtf8(kStatement), {4});
  EXPECT_GT(reopen(), 1);
  // This statement names its six columns, so Opmerking does not show.
  EXPECT_EQ(q->FieldCount(), 6);
  // So is a new connection to the database.
  EXPECT_EQ(reopen(), 1);
  q->Close();
  Database().Connection().SetStatementHook({});
  Database().Close();
  Database().Open();
  Database().Connection().SetStatementHook(hook);
  EXPECT_GT(reopen(), 1);
  // The hook writes to statements and rows by reference, so it is removed before they go out of
  // scope.
  Database().Connection().SetStatementHook({});
}
