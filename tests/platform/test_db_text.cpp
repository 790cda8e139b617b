// One rule for text: a "UNI_CI" column compares, sorts, folds and matches
// LIKE alike on SQLite, on PostgreSQL and in the datasets' own filters; a
// column without it compares and matches exactly everywhere. The cases are
// the ones that tell the usual rules apart: the dotted and dotless i, the
// sharp s against "SS", accents, and LIKE with escaped wildcards.
#include <gtest/gtest.h>

#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbTable.h"
#include "platform/db/U_DbText.h"
#include "platform/db/U_MemTable.h"
#include "support/core/U_TestDatabase.h"

#include <algorithm>

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

const QStringList kValues = {QStringLiteral("İstanbul"), QStringLiteral("istanbul"),    QStringLiteral("ıstanbul"),
                             QStringLiteral("ISTANBUL"), QStringLiteral("Straße"),      QStringLiteral("STRASSE"),
                             QStringLiteral("straße"),   QStringLiteral("École"),       QStringLiteral("école"),
                             QStringLiteral("Äpfel"),    QStringLiteral("äPFEL"),       QStringLiteral("Øre"),
                             QStringLiteral("øre"),      QStringLiteral("50%_korting"), QStringLiteral("50x korting"),
                             QStringLiteral("a\\b")};  // rows 1 to 16, in this order

struct rCase {
  const char* op;  // "=" or "LIKE"
  QString value;
  QList<int> uniCi;  // the rows that match on the "UNI_CI" column
  QList<int> exact;  // on the column without it
};

const QList<rCase> kCases = {
    {"=", QStringLiteral("istanbul"), {1, 2, 4}, {2}},
    {"=", QStringLiteral("İSTANBUL"), {1, 2, 4}, {}},
    {"=", QStringLiteral("ıSTANBUL"), {3}, {}},
    {"=", QStringLiteral("STRASSE"), {6}, {6}},
    {"=", QStringLiteral("STRAßE"), {5, 7}, {}},
    {"=", QStringLiteral("ÉCOLE"), {8, 9}, {}},
    {"=", QStringLiteral("äpfel"), {10, 11}, {}},
    {"=", QStringLiteral("ØRE"), {12, 13}, {}},
    {"LIKE", QStringLiteral("ist%"), {1, 2, 4}, {2}},
    {"LIKE", QStringLiteral("%SS%"), {6}, {6}},
    {"LIKE", QStringLiteral("%ß%"), {5, 7}, {5, 7}},
    {"LIKE", QStringLiteral("_cole"), {8, 9}, {8, 9}},
    {"LIKE", QStringLiteral("ä%"), {10, 11}, {11}},
    {"LIKE", QStringLiteral("%RE"), {12, 13}, {}},
    {"LIKE", QStringLiteral("Øre"), {12, 13}, {12}},
    {"LIKE", QStringLiteral("50%_%"), {14, 15}, {14, 15}},
    {"LIKE", QStringLiteral("50\\%\\_%"), {14}, {14}},
    {"LIKE", QStringLiteral("a\\\\b"), {16}, {16}},
    // "Contains", as the grid's filter row and search ask it.
    {"LIKE", QStringLiteral("%TRA%"), {5, 6, 7}, {6}},
    {"LIKE", QStringLiteral("%0\\%\\_K%"), {14}, {}},
    {"LIKE",
     QStringLiteral("%%"),
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
};

// Ordered by the "UNI_CI" column, ties by number.
const QList<int> kOrder = {14, 15, 16, 1, 2, 4, 6, 5, 7, 10, 11, 8, 9, 12, 13, 3};

QList<int> Numbers(TDataSet& ds) {
  QList<int> out;
  for (ds.First(); !ds.Eof(); ds.Next())
    out << ds.FieldByName(QStringLiteral("Nummer")).AsInteger();
  std::sort(out.begin(), out.end());
  return out;
}

// The same rows in a dataset: filtered by each case, then walked in order.
void CheckDataSet(TDataSet& ds) {
  ds.SetFiltered(true);
  for (const rCase& c : kCases) {
    for (const bool uniCi : {true, false}) {
      SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(uniCi ? "Naam" : "Code", c.op, c.value).toStdString());
      ds.SetFilterCondition(QStringLiteral("%1 %2 ?").arg(uniCi ? "Naam" : "Code", c.op), {c.value});
      EXPECT_EQ(Numbers(ds), uniCi ? c.uniCi : c.exact);
    }
  }
  ds.SetFiltered(false);
  ds.SetIndexFieldNames(QStringLiteral("Naam;Nummer"));
  QList<int> order;
  for (ds.First(); !ds.Eof(); ds.Next())
    order << ds.FieldByName(QStringLiteral("Nummer")).AsInteger();
  EXPECT_EQ(order, kOrder);
}

class DbTextTest : public TDatabaseTest {
 protected:
  void SetUp() override {
    TDatabaseTest::SetUp();
    if (HasFatalFailure())
      return;
    Db().CreateTable(TDbSchema::Parse(QStringLiteral("TABLE Teksten\n Nummer INTEGER\n Naam VARCHAR(40)\n "
                                                     "Code VARCHAR(40) WITHOUT COLLATION\n KEY Nummer\n"))
                         .Tables()
                         .first());
    for (int i = 0; i < kValues.size(); ++i)
      Db().Execute(QStringLiteral("INSERT INTO Teksten (Nummer, Naam, Code) VALUES (?, ?, ?)"),
                   {i + 1, kValues[i], kValues[i]});
  }

  QList<int> Select(const QString& where, const QString& value) {
    QList<int> out;
    for (const auto& row :
         Db().Execute(QStringLiteral("SELECT Nummer FROM Teksten WHERE %1 ORDER BY Nummer").arg(where), {value}).rows)
      out << static_cast<int>(row[0].ToInt64());
    return out;
  }
};

}  // namespace

// The program's own SQL on each engine.
TEST_P(DbTextTest, StatementsCompareSortFoldAndMatchByTheOneRule) {
  for (const rCase& c : kCases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.op, c.value).toStdString());
    const QString escape = QLatin1String(c.op) == QLatin1String("LIKE") ? QStringLiteral(" ESCAPE '\\'") : QString();
    EXPECT_EQ(Select(QStringLiteral("Naam %1 ?%2").arg(c.op, escape), c.value), c.uniCi);
    EXPECT_EQ(Select(QStringLiteral("Code %1 ?%2").arg(c.op, escape), c.value), c.exact);
  }
  QList<int> order;
  for (const auto& row : Db().Execute(QStringLiteral("SELECT Nummer FROM Teksten ORDER BY Naam, Nummer")).rows)
    order << static_cast<int>(row[0].ToInt64());
  EXPECT_EQ(order, kOrder);
  // lower and upper fold as the rule does, on either column.
  const TDbResult r = Db().Execute(
      QStringLiteral("SELECT lower(Naam), upper(Naam), lower(Code), upper(Code) FROM Teksten ORDER BY Nummer"));
  ASSERT_EQ(static_cast<int>(r.rows.size()), kValues.size());
  for (int i = 0; i < kValues.size(); ++i) {
    SCOPED_TRACE(kValues[i].toStdString());
    EXPECT_EQ(r.rows[i][0].ToText(), FoldText(kValues[i]));
    EXPECT_EQ(r.rows[i][1].ToText(), UpperText(kValues[i]));
    EXPECT_EQ(r.rows[i][2].ToText(), FoldText(kValues[i]));
    EXPECT_EQ(r.rows[i][3].ToText(), UpperText(kValues[i]));
  }
  EXPECT_EQ(r.rows[0][0].ToText(), "istanbul");
  EXPECT_EQ(r.rows[2][1].ToText(), "ISTANBUL");
  EXPECT_EQ(r.rows[4][1].ToText(), "STRAßE");
}

// A pattern made ready once for a scan matches every text as the rule does.
TEST(DbText, APatternMadeOnceMatchesAsTheRule) {
  QStringList patterns;
  for (const rCase& c : kCases)
    patterns << c.value;
  patterns << QStringLiteral("%") << QStringLiteral("") << QStringLiteral("%i%") << QStringLiteral("%\\%")
           << QStringLiteral("%b\\") << QStringLiteral("%a%b%");
  for (const QString& pattern : patterns) {
    for (const bool ci : {true, false}) {
      const TLikePattern p(pattern, ci);
      for (const QString& text : kValues) {
        const QByteArray utf8 = text.toUtf8();
        EXPECT_EQ(
            p.MatchesUtf8(reinterpret_cast<const unsigned char*>(utf8.constData()), static_cast<int>(utf8.size())),
            LikeMatches(text, pattern, ci))
            << pattern.toStdString() << " " << text.toStdString() << " " << ci;
      }
    }
  }
}

// A table's filters and order go to the engine.
TEST_P(DbTextTest, ATablesFiltersAndOrderFollowTheOneRule) {
  TDbDatabase database(QStringLiteral("TekstDb_%1").arg(quintptr(this)));
  database.SetParams(Params());
  database.Open();
  TDbTable t(&database);
  t.SetTableName(QStringLiteral("Teksten"));
  t.Open();
  CheckDataSet(t);
  // A partial locate on the "UNI_CI" column finds without regard to case;
  // on the other column it takes the case as given.
  t.SetIndexFieldNames(QStringLiteral("Nummer"));
  EXPECT_TRUE(t.Locate(QStringLiteral("Naam"), {QStringLiteral("ÄPF")}, loPartialKey));
  EXPECT_EQ(t.FieldByName(QStringLiteral("Nummer")).AsInteger(), 10);
  EXPECT_TRUE(t.Locate(QStringLiteral("Code"), {QStringLiteral("äP")}, loPartialKey));
  EXPECT_EQ(t.FieldByName(QStringLiteral("Nummer")).AsInteger(), 11);
  EXPECT_FALSE(t.Locate(QStringLiteral("Code"), {QStringLiteral("ÄPFEL")}, 0));
}

BREVANTO_ON_BOTH_ENGINES(DbTextTest);

// The in-memory dataset filters and sorts by the same rule.
TEST(DbText, AMemoryTablesFiltersAndOrderFollowTheOneRule) {
  TMemTable m;
  m.AddField(QStringLiteral("Nummer"), ftInteger);
  m.AddField(QStringLiteral("Naam"), ftString, 40, /*uniCi=*/true);
  m.AddField(QStringLiteral("Code"), ftString, 40);
  m.Open();
  for (int i = 0; i < kValues.size(); ++i) {
    m.Append();
    m.FieldByName(QStringLiteral("Nummer")).SetAsInteger(i + 1);
    m.FieldByName(QStringLiteral("Naam")).SetAsString(kValues[i]);
    m.FieldByName(QStringLiteral("Code")).SetAsString(kValues[i]);
    m.Post();
  }
  CheckDataSet(m);
}

// The fold and the upper case of every character up to U+2FFFF are the
// server's, so that text the layer folds itself (SQLite, memory filters)
// compares exactly as PostgreSQL compares it.
TEST(DbText, EveryCharacterFoldsAsTheServerFoldsIt) {
  QTemporaryDir dir;
  const TDbConnectionParams p = test::FreshDatabaseParams(dePostgreSQL, dir.path());
  TDbConnection::CreateDatabase(p);
  {
    auto db = TDbConnection::Open(p);
    QHash<uint, QPair<uint, uint>> server;
    for (const auto& row :
         db->Execute(QStringLiteral("SELECT c, ascii(lower(chr(c))), ascii(upper(chr(c))) FROM "
                                    "generate_series(1, 196607) AS c WHERE (c < 55296 OR c > 57343) AND "
                                    "(lower(chr(c)) <> chr(c) OR upper(chr(c)) <> chr(c))"))
             .rows)
      server.insert(static_cast<uint>(row[0].ToInt64()),
                    {static_cast<uint>(row[1].ToInt64()), static_cast<uint>(row[2].ToInt64())});
    EXPECT_GT(server.size(), 2000);
    int differ = 0;
    for (char32_t c = 1; c <= 0x2FFFF; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF)
        continue;
      const auto s = server.value(c, {c, c});
      if (FoldChar(c) != s.first || UpperChar(c) != s.second) {
        if (++differ <= 5)
          ADD_FAILURE() << "U+" << std::hex << static_cast<uint>(c) << ": ours " << static_cast<uint>(FoldChar(c))
                        << "/" << static_cast<uint>(UpperChar(c)) << ", the server's " << s.first << "/" << s.second;
      }
    }
    EXPECT_EQ(differ, 0);
  }
  TDbConnection::DropDatabase(p);
}
