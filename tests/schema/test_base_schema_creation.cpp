// The creation of the base schema on both engines: the engine's catalogue
// read back equals the description, a second run changes nothing, a missing
// table is made again with its indexes and trigger.
#include <gtest/gtest.h>

#include "foundation/U_BusyCursor.h"
#include "schema/U_BaseSchema.h"
#include "schema/U_SchemaChanges.h"
#include "support/core/U_TestDatabase.h"

#include <QElapsedTimer>

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

// Has TSchemaChanges make the base schema on a live engine, reads the engine's catalogue back and
// compares it with the description. Differences compares one table, and CatalogueDifferences
// gathers its lines over the whole schema, so an empty list means agreement. The tests call
// BasisTabellenAanmaken on a database without tables, again on a finished one, after a table was
// dropped, and with an index name already taken so that it stops part of the way. Names are
// compared without case throughout.
bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Every difference between the description of a table and what the engine
// holds, as readable lines (empty when they agree). Names compare without
// regard to case, as the engines keep them.
QStringList Differences(const TDbTableDef& want, const TDbTableDef& got) {
  QStringList d;
  const QString t = want.name;
  if (!SameName(want.name, got.name))
    d << QStringLiteral("%1: name %2").arg(t, got.name);
  if (want.columns.size() != got.columns.size())
    d << QStringLiteral("%1: %2 columns, engine has %3").arg(t).arg(want.columns.size()).arg(got.columns.size());
  // Columns are compared by position over the shorter of the two lists. One column missing in the
  // middle therefore gives a line for the count and further lines for the columns shifted after
  // it.
  for (int i = 0; i < std::min(want.columns.size(), got.columns.size()); ++i) {
    const TDbColumnDef& w = want.columns[i];
    const TDbColumnDef& g = got.columns[i];
    const QString where = t + QLatin1Char('.') + w.name;
    if (!SameName(w.name, g.name))
      d << QStringLiteral("%1: column %2 is %3").arg(t).arg(i).arg(g.name);
    if (w.type != g.type || w.size != g.size)
      d << QStringLiteral("%1: type %2(%3), engine %4(%5)")
               .arg(where, FieldTypeName(w.type))
               .arg(w.size)
               .arg(FieldTypeName(g.type))
               .arg(g.size);
    // Only text has a collation, so the flag is left out of account for other types.
    if (IsTextType(w.type) && w.uniCi != g.uniCi)
      d << QStringLiteral("%1: collation differs").arg(where);
    if (w.notNull != g.notNull)
      d << QStringLiteral("%1: not-null differs").arg(where);
    if (w.identity != g.identity)
      d << QStringLiteral("%1: identity differs").arg(where);
    // The value is compared only when the kinds agree, and only for a literal or a column; a
    // default such as the current time has nothing more to compare.
    if (w.defaultKind != g.defaultKind)
      d << QStringLiteral("%1: default kind %2, engine %3").arg(where).arg(w.defaultKind).arg(g.defaultKind);
    else if (w.defaultKind == dkLiteral && !(w.defaultValue == g.defaultValue))
      d << QStringLiteral("%1: default %2, engine %3").arg(where, w.defaultValue.ToText(), g.defaultValue.ToText());
    else if (w.defaultKind == dkColumn && !SameName(w.defaultColumn, g.defaultColumn))
      d << QStringLiteral("%1: default column %2, engine %3").arg(where, w.defaultColumn, g.defaultColumn);
  }
  // Works on a copy, so the lists printed in the messages keep their own spelling.
  const auto lowered = [](QStringList l) {
    for (auto& s : l)
      s = s.toLower();
    return l;
  };
  // Compares lists, so the order of the key columns counts too: Omschrijving, Nummer is not the
  // same key as Nummer, Omschrijving.
  if (lowered(want.key) != lowered(got.key))
    d << QStringLiteral("%1: key %2, engine %3").arg(t, want.key.join(','), got.key.join(','));
  if (want.indexes.size() != got.indexes.size())
    d << QStringLiteral("%1: %2 indexes, engine %3").arg(t).arg(want.indexes.size()).arg(got.indexes.size());
  // Indexes are paired by position, so the engine has to report them in the order of the
  // description.
  for (int i = 0; i < std::min(want.indexes.size(), got.indexes.size()); ++i) {
    const TDbIndexDef& w = want.indexes[i];
    const TDbIndexDef& g = got.indexes[i];
    if (!SameName(w.name, g.name) || lowered(w.ColumnNames()) != lowered(g.ColumnNames()) || w.unique != g.unique ||
        w.contains != g.contains)
      d << QStringLiteral("%1: index %2 (%3), engine %4 (%5)")
               .arg(t, w.name, w.ColumnNames().join(','), g.name, g.ColumnNames().join(','));
    // Direction needs its own pass, because the comparison above sees only the column names.
    for (int c = 0; c < std::min(w.columns.size(), g.columns.size()); ++c)
      if (w.columns[c].descending != g.columns[c].descending)
        d << QStringLiteral("%1: index %2 direction differs").arg(t, w.name);
  }
  if (lowered(want.triggers) != lowered(got.triggers))
    d << QStringLiteral("%1: triggers %2, engine %3").arg(t, want.triggers.join(','), got.triggers.join(','));
  return d;
}

class BaseSchemaCreation : public TDatabaseTest {
 protected:
  QStringList CatalogueDifferences() {
    QStringList d;
    const QStringList names = Db().TableNames();
    // The loop below walks the description and would miss a table that only the engine has; the
    // count catches it.
    if (names.size() != BaseSchema().Tables().size())
      d << QStringLiteral("%1 tables, engine has %2").arg(BaseSchema().Tables().size()).arg(names.size());
    for (const TDbTableDef& want : BaseSchema().Tables()) {
      const auto got = Db().ReadTable(want.name);
      if (!got)
        d << QStringLiteral("%1 is missing").arg(want.name);
      else
        d << Differences(want, *got);
    }
    return d;
  }
};

}  // namespace

TEST_P(BaseSchemaCreation, MakesEveryTableAsDescribed) {
  TSchemaChanges changes(&Db());
  // Checked again after the run, since each busy cursor that was set has to be taken away once
  // more.
  const int cursorBefore = BusyCursorCount();
  QElapsedTimer timer;
  timer.start();
  changes.BasisTabellenAanmaken();
  // The time is printed for information only; no limit is set on it.
  std::cout << "base schema made in " << timer.elapsed() << " ms\n";
  EXPECT_EQ(BusyCursorCount(), cursorBefore);

  const QStringList d = CatalogueDifferences();
  EXPECT_TRUE(d.isEmpty()) << d.join('\n').toStdString();

  int columns = 0, indexes = 0, triggers = 0;
  for (const QString& name : Db().TableNames()) {
    const auto t = Db().ReadTable(name);
    columns += t->columns.size();
    indexes += t->indexes.size();
    triggers += t->triggers.size();
  }
  // The comparison above cannot notice a table lost from the description itself, as both sides
  // would lack it. These fixed totals do, and they match those in the test of the description, so
  // a schema change has to update both.
  EXPECT_EQ(Db().TableNames().size(), 210);
  EXPECT_EQ(columns, 2347);
  EXPECT_EQ(indexes, 125);
  EXPECT_EQ(triggers, 5);
}

TEST_P(BaseSchemaCreation, ASecondRunChangesNothing) {
  TSchemaChanges changes(&Db());
  changes.BasisTabellenAanmaken();
  // This row would be lost if the second run made the table anew.
  Db().Execute("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES ('NL', TRUE, TRUE)");
  // On a database that has every table the run costs a catalogue question
  // and no other statement.
  auto other = Connect();
  // A difference is taken because opening the connection may already have prepared statements.
  const qint64 prepared = other->PrepareCount();
  TSchemaChanges(other.get()).BasisTabellenAanmaken();
  // One question for the whole catalogue; a question for each table would come to 210.
  EXPECT_LE(other->PrepareCount() - prepared, 1);
  EXPECT_TRUE(CatalogueDifferences().isEmpty());
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM Talen").Scalar().ToInt64(), 1);
}

TEST_P(BaseSchemaCreation, MakesOnlyTheMissingTable) {
  TSchemaChanges changes(&Db());
  changes.BasisTabellenAanmaken();
  Db().Execute("INSERT INTO Artikelgroepen (Omschrijving) VALUES ('Planten')");
  // The table's indexes and trigger go with it, so the comparison below also shows that they came
  // back.
  Db().DropTable("Artikels");
  // A table that differs from the description is not looked into.
  Db().DropColumn("Categorieen", "navname");
  changes.BasisTabellenAanmaken();
  const auto artikels = Db().ReadTable("Artikels");
  ASSERT_TRUE(artikels);
  EXPECT_TRUE(Differences(*BaseSchema().Table("Artikels"), *artikels).isEmpty());
  // Tables are recognised by name alone, so the run does not restore a column missing from an
  // existing one.
  EXPECT_FALSE(Db().ColumnExists("Categorieen", "navname"));
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM Artikelgroepen").Scalar().ToInt64(), 1);
}

TEST_P(BaseSchemaCreation, AFailureLeavesTheTablesMadeBeforeItAndNoHalfTable) {
  TSchemaChanges changes(&Db());
  // An index of another table under the engine's name of an index of
  // Catalogusblokken makes that table's creation fail.
  Db().CreateTable(TDbSchema::Parse("TABLE blocker\n  id INTEGER\n  KEY id").Tables()[0]);
  // The engine's name is the table name, two underscores and the index name, in lower case. Index
  // names recur across tables in the description, so the table name in front keeps them apart.
  Db().Execute("CREATE INDEX catalogusblokken__tagcatduplicate ON blocker (id)");
  const int cursorBefore = BusyCursorCount();
  EXPECT_THROW(changes.BasisTabellenAanmaken(), EDatabaseError);
  // The cursor has to be restored on the way out of an exception as well.
  EXPECT_EQ(BusyCursorCount(), cursorBefore);
  EXPECT_TRUE(Db().TableExists("Adressen"));
  EXPECT_TRUE(Db().TableExists("Cadartgroep"));
  // The failing table is not left without its indexes: it is not there at all.
  EXPECT_FALSE(Db().TableExists("Catalogusblokken"));
  // This table follows directly after the failing one in the creation order (91 after 90) and the
  // next one checked is the last (209), so the run stopped at the failure.
  EXPECT_FALSE(Db().TableExists("Catalogusblokkentalen"));
  EXPECT_FALSE(Db().TableExists("kel_menusperdag"));

  Db().Execute("DROP INDEX catalogusblokken__tagcatduplicate");
  // Left in place, this table would make 211 against the 210 described and the last check would
  // fail.
  Db().DropTable("blocker");
  // After a failure the same object can simply run again: it keeps the tables already made and
  // goes on with the others.
  changes.BasisTabellenAanmaken();
  EXPECT_TRUE(CatalogueDifferences().isEmpty());
}

BREVANTO_ON_BOTH_ENGINES(BaseSchemaCreation);
