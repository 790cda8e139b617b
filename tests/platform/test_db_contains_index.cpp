// The contains index: a text column's index that finds a piece anywhere in
// its text (the grid's "contains"), written in the schema, made by each
// engine (trigrams of the folded text), read back as written, kept by every
// change of the rows, and used by a filter on the column with exactly the
// rows the plain condition gives.
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbError.h"
#include "platform/db/U_DbSchema.h"
#include "platform/db/U_DbTable.h"
#include "platform/db/U_DbText.h"
#include "support/core/U_TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

// Two tables alike but for the contains index: the twin's filter is the
// plain condition, the reference the indexed one must equal.
const char* const kSchema = R"(
TABLE Artikels
  Nummer        INTEGER NOT NULL
  Omschrijving  VARCHAR(60)
  Code          VARCHAR(20) WITHOUT COLLATION
  KEY Nummer
  INDEX OmschrijvingIndex (Omschrijving)
  CONTAINS INDEX OmschrijvingBevat (Omschrijving)
TABLE Tweeling
  Nummer        INTEGER NOT NULL
  Omschrijving  VARCHAR(60)
  Code          VARCHAR(20) WITHOUT COLLATION
  KEY Nummer
  INDEX OmschrijvingIndex (Omschrijving)
)";

// Texts in mixed case, with the letters whose folding differs between rules,
// the pattern characters themselves, quotes and NULLs.
const QStringList kTexts = {
    QStringLiteral("Keukenlamp Wit"),  QStringLiteral("KEUKENLAMP zwart"),
    QStringLiteral("keukenrol"),       QStringLiteral("İstanbul tegel"),
    QStringLiteral("istanbul TEGEL"),  QStringLiteral("Straße bord"),
    QStringLiteral("STRASSE BORD"),    QStringLiteral("50% korting_bon"),
    QStringLiteral("500 korting bon"), QStringLiteral("Dubbel \"quote\" mok"),
    QStringLiteral("Ma'am's beker"),   QStringLiteral("ÉCLAIR vorm"),
    QStringLiteral("éclair VORM"),     QStringLiteral("ab"),
    QStringLiteral("Lampenkap"),       QStringLiteral("lamp"),
    QStringLiteral("Ωmega glas"),      QStringLiteral("ωMEGA GLAS"),
};

class DbContainsIndexTest : public TDatabaseTest {
 protected:
  void SetUp() override {
    TDatabaseTest::SetUp();
    CreateTables(QString::fromUtf8(kSchema));
    Db().StartTransaction();
    int n = 0;
    for (int round = 0; round < 8; ++round)
      for (const QString& text : kTexts) {
        ++n;
        const TDbValue value = n % 23 == 0 ? TDbValue() : TDbValue(QStringLiteral("%1 %2").arg(text).arg(round));
        for (const char* table : {"Artikels", "Tweeling"})
          Db().Execute(
              QStringLiteral("INSERT INTO %1 (Nummer, Omschrijving, Code) VALUES (?, ?, ?)").arg(QLatin1String(table)),
              {n, value, QStringLiteral("C%1").arg(n)});
      }
    Db().Commit();
    Database(QStringLiteral("bevat"));
  }

  std::unique_ptr<TDbTable> Table(const QString& name) {
    auto t = std::make_unique<TDbTable>(&Database());
    t->Name = name;
    t->SetTableName(name);
    t->SetIndexFieldNames(QStringLiteral("Nummer"));
    t->Open();
    return t;
  }

  // The numbers a view condition shows, walked through the pages.
  static QList<qint64> Shown(TDbTable& t, const QString& condition, const QList<TDbValue>& values) {
    t.SetViewCondition(condition, values);
    QList<qint64> out;
    for (t.First(); !t.Eof(); t.Next())
      out << t.FieldByName(QStringLiteral("Nummer")).AsInteger();
    return out;
  }

  // Every pattern on the indexed table and on its twin gives the same rows.
  void ExpectSameRowsAsTheTwin() {
    auto indexed = Table(QStringLiteral("Artikels"));
    auto twin = Table(QStringLiteral("Tweeling"));
    const QStringList patterns = {
        QStringLiteral("%lamp%"),     QStringLiteral("%LAMP%"),   QStringLiteral("%keukenl%"),
        QStringLiteral("%istanb%"),   QStringLiteral("%İSTANB%"), QStringLiteral("%straße%"),
        QStringLiteral("%strasse%"),  QStringLiteral("%50\\%%"),  QStringLiteral("%0\\% k%"),
        QStringLiteral("%g\\_b%"),    QStringLiteral("%g_b%"),    QStringLiteral("%\"quote\"%"),
        QStringLiteral("%'s be%"),    QStringLiteral("%éclair%"), QStringLiteral("%ÉCLAIR v%"),
        QStringLiteral("%ωmega%"),    QStringLiteral("%ab%"),     QStringLiteral("%a%"),
        QStringLiteral("%%"),         QStringLiteral("kEUKEN%"),  QStringLiteral("%bord 3"),
        QStringLiteral("%lamp%wit%"), QStringLiteral("%kap%7%"),  QStringLiteral("%nergens te vinden%"),
        QStringLiteral("lamp"),       QStringLiteral("%_a_m_p%"),
    };
    for (const QString& pattern : patterns) {
      const QList<qint64> expected = Shown(*twin, QStringLiteral("Omschrijving LIKE ?"), {pattern});
      EXPECT_EQ(Shown(*indexed, QStringLiteral("Omschrijving LIKE ?"), {pattern}), expected) << pattern.toStdString();
      // Under NOT, and beside another condition, alike as well.
      EXPECT_EQ(Shown(*indexed, QStringLiteral("NOT (Omschrijving LIKE ?)"), {pattern}),
                Shown(*twin, QStringLiteral("NOT (Omschrijving LIKE ?)"), {pattern}))
          << pattern.toStdString();
      EXPECT_EQ(Shown(*indexed, QStringLiteral("Nummer > ? AND Omschrijving LIKE ?"), {40, pattern}),
                Shown(*twin, QStringLiteral("Nummer > ? AND Omschrijving LIKE ?"), {40, pattern}))
          << pattern.toStdString();
    }
    // The reference itself finds a piece in differing case: both lamps of
    // every round but the rows left empty.
    qsizetype lamps = 0;
    twin->SetViewCondition(QString());
    for (twin->First(); !twin->Eof(); twin->Next())
      lamps +=
          FoldText(twin->FieldByName(QStringLiteral("Omschrijving")).AsString()).contains(QLatin1String("keukenlamp"));
    EXPECT_GE(lamps, 14);
    EXPECT_EQ(Shown(*twin, QStringLiteral("Omschrijving LIKE ?"), {QStringLiteral("%keukenlamp%")}).size(), lamps);
  }
};

TEST(DbContainsIndexSchema, IsWrittenAndReadAsTheSchemaText) {
  const TDbSchema schema = TDbSchema::Parse(QString::fromUtf8(kSchema));
  const TDbTableDef* t = schema.Table(QStringLiteral("Artikels"));
  ASSERT_NE(t, nullptr);
  const TDbIndexDef* ix = t->ContainsIndex(QStringLiteral("omschrijving"));
  ASSERT_NE(ix, nullptr);
  EXPECT_EQ(ix->name, "OmschrijvingBevat");
  EXPECT_FALSE(ix->unique);
  EXPECT_FALSE(t->Index(QStringLiteral("OmschrijvingIndex"))->contains);
  EXPECT_EQ(t->ContainsIndex(QStringLiteral("Code")), nullptr);
  EXPECT_TRUE(t->ToText().contains(QLatin1String("CONTAINS INDEX OmschrijvingBevat (Omschrijving)")));
  EXPECT_EQ(TDbSchema::Parse(schema.ToText()).Tables(), schema.Tables());
}

TEST(DbContainsIndexSchema, RefusesWhatItCannotServe) {
  const char* const cases[] = {
      "CONTAINS INDEX x (Code)",                // text compared with case
      "CONTAINS INDEX x (Nummer)",              // no text
      "CONTAINS INDEX x (Omschrijving, Code)",  // two columns
      "CONTAINS INDEX x (Omschrijving DESC)",   // no order
      "CONTAINS INDEX x (Lang)",                // a CLOB
      "CONTAINS INDEX x (Onbekend)",
  };
  for (const char* line : cases) {
    const QString text = QStringLiteral(
                             "TABLE T\n  Nummer INTEGER NOT NULL\n  Omschrijving VARCHAR(20)\n  Code "
                             "VARCHAR(20) WITHOUT COLLATION\n  Lang CLOB\n  KEY Nummer\n  %1\n")
                             .arg(QLatin1String(line));
    EXPECT_THROW(TDbSchema::Parse(text), ESchemaError) << line;
  }
}

TEST_P(DbContainsIndexTest, TheEngineHoldsItAsTheSchemaWritesIt) {
  const TDbSchema schema = TDbSchema::Parse(QString::fromUtf8(kSchema));
  const auto read = Db().ReadTable(QStringLiteral("Artikels"));
  ASSERT_TRUE(read);
  // (The engine may spell a column of a plain index in its own case.)
  const auto described = [](const QList<TDbIndexDef>& indexes) {
    QStringList out;
    for (const TDbIndexDef& ix : indexes)
      out << QStringLiteral("%1 %2 %3 %4")
                 .arg(ix.name)
                 .arg(ix.unique)
                 .arg(ix.contains)
                 .arg(ix.ColumnNames().join(u',').toLower());
    return out;
  };
  EXPECT_EQ(described(read->indexes), described(schema.Table(QStringLiteral("Artikels"))->indexes));
  EXPECT_EQ(read->ContainsIndex(QStringLiteral("Omschrijving"))->columns[0].name, "Omschrijving");
  EXPECT_TRUE(Db().IndexExists(QStringLiteral("Artikels"), QStringLiteral("OmschrijvingBevat")));
  // The engine's own tables of the index are none of the program's tables.
  QStringList tables = Db().TableNames();
  for (QString& name : tables)
    name = name.toLower();
  EXPECT_EQ(tables, (QStringList{QStringLiteral("artikels"), QStringLiteral("tweeling")}));
}

TEST_P(DbContainsIndexTest, AFilterFindsTheRowsThePlainConditionFinds) {
  ExpectSameRowsAsTheTwin();
}

TEST_P(DbContainsIndexTest, TheIndexFollowsEveryChangeOfTheRows) {
  Db().StartTransaction();
  for (const char* table : {"Artikels", "Tweeling"}) {
    const QString t = QLatin1String(table);
    Db().Execute(QStringLiteral("UPDATE %1 SET Omschrijving = ? WHERE Nummer IN (3, 4, 5)").arg(t),
                 {QStringLiteral("Nieuwe Keukenlamp")});
    Db().Execute(QStringLiteral("UPDATE %1 SET Omschrijving = NULL WHERE Nummer = 1").arg(t));
    Db().Execute(QStringLiteral("UPDATE %1 SET Omschrijving = ? WHERE Nummer = 23").arg(t),
                 {QStringLiteral("was leeg, nu een lampje")});
    Db().Execute(QStringLiteral("UPDATE %1 SET Code = ? WHERE Nummer = 2").arg(t), {QStringLiteral("ander")});
    Db().Execute(QStringLiteral("DELETE FROM %1 WHERE Nummer BETWEEN 30 AND 40").arg(t));
    Db().Execute(QStringLiteral("INSERT INTO %1 (Nummer, Omschrijving) VALUES (?, ?)").arg(t),
                 {1000, QStringLiteral("Later bijgekomen LAMPION")});
  }
  Db().Commit();
  ExpectSameRowsAsTheTwin();
  // A change of the column's layout (SQLite rebuilds the table) keeps it.
  Db().AlterColumn(QStringLiteral("Artikels"), TDbSchema::ParseColumn(QStringLiteral("Omschrijving VARCHAR(80)")));
  Db().AlterColumn(QStringLiteral("Tweeling"), TDbSchema::ParseColumn(QStringLiteral("Omschrijving VARCHAR(80)")));
  EXPECT_NE(Db().ReadTable(QStringLiteral("Artikels"))->ContainsIndex(QStringLiteral("Omschrijving")), nullptr);
  ExpectSameRowsAsTheTwin();
}

TEST_P(DbContainsIndexTest, TheFilterGoesThroughTheIndex) {
  auto t = Table(QStringLiteral("Artikels"));
  t->SetViewCondition(QStringLiteral("Omschrijving LIKE ?"), {QStringLiteral("%keukenlamp%")});
  const QString plan = t->PagePlan(true);
  if (Engine() == deSQLite)
    EXPECT_TRUE(plan.contains(QLatin1String("VIRTUAL TABLE INDEX"))) << plan.toStdString();
  else
    EXPECT_TRUE(plan.contains(QLatin1String("omschrijvingbevat"), Qt::CaseInsensitive)) << plan.toStdString();
  // A pattern without a piece of three characters has nothing to look up.
  t->SetViewCondition(QStringLiteral("Omschrijving LIKE ?"), {QStringLiteral("%ab%")});
  EXPECT_FALSE(t->PagePlan(true).contains(QLatin1String("VIRTUAL TABLE"))) << t->PagePlan(true).toStdString();
}

TEST_P(DbContainsIndexTest, DroppingTheIndexOrTheTableLeavesNothingBehind) {
  Db().DropIndex(QStringLiteral("Artikels"), QStringLiteral("OmschrijvingBevat"));
  EXPECT_FALSE(Db().IndexExists(QStringLiteral("Artikels"), QStringLiteral("OmschrijvingBevat")));
  ExpectSameRowsAsTheTwin();  // the plain condition again
  TDbIndexDef ix;
  ix.name = QStringLiteral("OmschrijvingBevat");
  ix.contains = true;
  ix.columns << TDbIndexColumn{QStringLiteral("Omschrijving"), false};
  Db().CreateIndex(QStringLiteral("Artikels"), ix);  // over the rows present
  ExpectSameRowsAsTheTwin();
  CloseDatabase();
  Db().DropTable(QStringLiteral("Artikels"));
  const QString left = Engine() == deSQLite ? QStringLiteral(
                                                  "SELECT count(*) FROM sqlite_schema WHERE name LIKE "
                                                  "'%bevat%' OR sql LIKE '%bevat%'")
                                            : QStringLiteral(
                                                  "SELECT count(*) FROM pg_class WHERE relname LIKE "
                                                  "'%bevat%'");
  EXPECT_EQ(Db().Execute(left).Scalar().ToInt64(), 0);
}

BREVANTO_ON_BOTH_ENGINES(DbContainsIndexTest);

}  // namespace
