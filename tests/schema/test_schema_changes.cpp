// The schema-change operations on both engines, each on a table that holds
// rows: what it changes, what a repeat does, which failures it swallows.
#include <gtest/gtest.h>

#include "schema/U_BaseSchema.h"
#include "schema/U_SchemaChanges.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

// Runs the operations of TSchemaChanges on tables made from the base schema and compares the table
// definitions and rows before and after. SetUp makes the object behind Changes() on the test's own
// database, so a test can use it at once. A test then makes its tables with Make, adds rows, calls
// an operation and reads the result through Table, Column, Value and Count. Several tests repeat
// the call to see that a second run changes nothing more.
class SchemaChanges : public TDatabaseTest {
 protected:
  void SetUp() override {
    TDatabaseTest::SetUp();
    // A fatal failure only leaves the function it occurs in, so the base SetUp can fail and still
    // return here. Without this check the next line would use Db() although the fixture is not
    // ready.
    if (HasFatalFailure())
      return;
    changes_ = std::make_unique<TSchemaChanges>(&Db());
  }
  TSchemaChanges& Changes() { return *changes_; }
  // Makes base-schema tables as the base schema describes them.
  void Make(std::initializer_list<const char*> tables) {
    // The result of Table() is dereferenced at once, so a name passed to Make must exist in the
    // base schema.
    for (const char* t : tables)
      Db().CreateTable(*BaseSchema().Table(QString::fromLatin1(t)));
  }
  // A missing table is recorded as a failure and gives an empty definition, so the test runs on
  // without reading an empty optional.
  TDbTableDef Table(const QString& name) {
    const auto t = Db().ReadTable(name);
    EXPECT_TRUE(t.has_value()) << name.toStdString();
    return t.value_or(TDbTableDef());
  }
  // Returns a copy, because the pointer leads into the local t, which ends with this function. A
  // missing column fails the test and gives a default definition.
  TDbColumnDef Column(const QString& table, const QString& column) {
    const TDbTableDef t = Table(table);
    const TDbColumnDef* c = t.Column(column);
    EXPECT_NE(c, nullptr) << column.toStdString();
    return c ? *c : TDbColumnDef();
  }
  TDbValue Value(const QString& sql, const QList<TDbValue>& params = {}) { return Db().Execute(sql, params).Scalar(); }
  qint64 Count(const QString& sql) { return Value(sql).ToInt64(); }
  // An index as "name(col,col DESC)" in lower case (engines keep names in their own case).
  static QStringList IndexTexts(const QList<TDbIndexDef>& indexes) {
    QStringList out;
    for (const auto& ix : indexes) {
      QStringList cols;
      for (const auto& c : ix.columns)
        cols << c.name.toLower() + (c.descending ? QStringLiteral(" desc") : QString());
      // Column order is kept, as it is part of what an index is. DatumAflopend on Datum and Tijd,
      // both descending, becomes "datumaflopend(datum desc,tijd desc)".
      out << ix.name.toLower() + u'(' + cols.join(u',') + u')';
    }
    return out;
  }

  // Empty until SetUp has finished; Changes() dereferences it without a check.
  std::unique_ptr<TSchemaChanges> changes_;
};

}  // namespace

TEST_P(SchemaChanges, FieldExistsIgnoresCaseAndAnswersFalseForAMissingTable) {
  Make({"Talen"});
  EXPECT_TRUE(Changes().FieldExists("talen", "QUINDRATAAL"));
  // This is only the start of an existing column name, so a search by prefix would wrongly answer
  // true.
  EXPECT_FALSE(Changes().FieldExists("Talen", "Quindra"));
  EXPECT_FALSE(Changes().FieldExists("NoSuchTable", "Code"));
}

TEST_P(SchemaChanges, AddFieldIfMissingAddsOnceWithTheTypeOfItsCode) {
  Make({"Talen"});
  // The row goes in before the columns are added, so that the defaults must also reach rows that
  // already exist.
  Db().Execute("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES ('NL', TRUE, TRUE)");
  struct {
    const char* column;
    quint8 code;
    int size;
    // Written as an SQL literal, so a text default carries its own quotes: "'n.v.t.'" is read back
    // as n.v.t.
    const char* defaultValue;
    tDbFieldType type;
    // Of these cases only the varchar columns report a size and have uniCi set; the other types
    // come back with 0 and false.
    int wantSize;
    bool uniCi;
  } cases[] = {
      {"c0", ftcVarchar, 256, "", ftString, 256, true},
      {"c1", ftcBoolean, 0, "false", ftBoolean, 0, false},
      {"c2", ftcDecimal, 0, "0", ftDecimal, 0, false},
      {"c3", ftcTimestamp, 0, "", ftDateTime, 0, false},
      {"c4", ftcBlob, 0, "", ftBlob, 0, false},
      {"c5", ftcClob, 0, "", ftMemo, 0, false},
      {"c6", ftcDate, 0, "", ftDate, 0, false},
      {"c7", ftcTime, 0, "", ftTime, 0, false},
      {"c8", ftcInteger, 0, "3", ftInteger, 0, false},
      {"c9", ftcSmallint, 0, "", ftSmallint, 0, false},
      {"c10", ftcVarchar, 20, "'n.v.t.'", ftString, 20, true},
  };
  for (const auto& c : cases) {
    Changes().AddFieldIfMissing("Talen", c.column, c.code, c.size, c.defaultValue);
    const TDbColumnDef col = Column("Talen", c.column);
    EXPECT_EQ(col.type, c.type) << c.column;
    EXPECT_EQ(col.size, c.wantSize) << c.column;
    EXPECT_EQ(col.uniCi, c.uniCi) << c.column;
  }
  // The existing row reads the defaults.
  EXPECT_EQ(Value("SELECT c1 FROM Talen"), TDbValue(false));
  EXPECT_EQ(Value("SELECT c8 FROM Talen").ToInt64(), 3);
  EXPECT_EQ(Value("SELECT c10 FROM Talen"), TDbValue("n.v.t."));
  // A column that exists is left alone, whatever is asked.
  const TDbTableDef before = Table("Talen");
  // The case of the name, the type and the default all differ from the column that is there. Only
  // the name decides, and without regard to case.
  Changes().AddFieldIfMissing("Talen", "C0", ftcInteger, 0, "7");
  Changes().AddFieldIfMissing("Talen", "quindrataal", ftcBoolean, 0, "true");
  EXPECT_EQ(Table("Talen"), before);
  // Errors other than the existence test pass on.
  EXPECT_THROW(Changes().AddFieldIfMissing("NoSuchTable", "x", ftcInteger, 0, ""), EDatabaseError);
  // The column is new here, so the existence test lets it through and the error comes from the
  // default, which does not fit an integer.
  EXPECT_THROW(Changes().AddFieldIfMissing("Talen", "bad", ftcInteger, 0, "'no number'"), EDatabaseError);
  // A type code that is not accepted raises an error; no column of some other type is added in its
  // place.
  EXPECT_THROW(Changes().AddFieldIfMissing("Talen", "bad", 10, 0, ""), EDatabaseError);
}

TEST_P(SchemaChanges, SetFieldWhereEqualsComparesTheTextExactly) {
  Make({"Betalingssystemen"});
  // One exact match and four near misses: other case, a trailing space, a shorter text and NULL. A
  // comparison that ignores case or trailing spaces would take too many rows.
  const char* groups[] = {"Klarna2", "KLARNA2", "Klarna2 ", "Klarna", nullptr};
  for (int i = 0; i < 5; ++i)
    Db().Execute("INSERT INTO Betalingssystemen (Nummer, Naam, Groep) VALUES (?, ?, ?)",
                 {i + 1, QStringLiteral("psp %1").arg(i), groups[i] ? TDbValue(groups[i]) : TDbValue()});
  Db().Execute("INSERT INTO Betalingssystemen (Nummer, Naam, Groep) VALUES (6, 'second', 'Klarna2')");
  // Reads as: where groep is 'Klarna2', set Naam to 'Klarna'. The table and column names may
  // differ in case, the value may not.
  Changes().SetFieldWhereEquals("betalingssystemen", "groep", "Klarna2", "Naam", "Klarna");
  const TDbResult r = Db().Execute("SELECT Nummer, Naam FROM Betalingssystemen ORDER BY Nummer");
  QStringList names;
  for (const auto& row : r.rows)
    names << row[1].ToText();
  // Rows 1 and 6 are the exact matches; rows 2 to 5 keep the names "psp 1" to "psp 4" they were
  // inserted with.
  EXPECT_EQ(names, (QStringList{"Klarna", "psp 1", "psp 2", "psp 3", "psp 4", "Klarna"}));
  // On a number column the value is read as text too.
  Changes().SetFieldWhereEquals("Betalingssystemen", "Nummer", "3", "Land", "NL");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Betalingssystemen WHERE Land = 'NL'"), 1);
  // A text that is no number must match no row, and must not fail on a conversion either.
  Changes().SetFieldWhereEquals("Betalingssystemen", "Nummer", "no number", "Land", "BE");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Betalingssystemen WHERE Land = 'BE'"), 0);
}

TEST_P(SchemaChanges, WidenVarcharWidensRepeatsAtTheSameSizeAndNeverNarrows) {
  Make({"Artikeloptieregels1"});
  Db().Execute("INSERT INTO Artikeloptieregels1 (Artikelnr, Volgorde, Optie) VALUES (1, 1, 'rood'), (1, 2, NULL)");
  // Wider than the column: the column becomes that wide, rows and index stay.
  Changes().WidenVarchar("Artikeloptieregels1", "Optie", 80, false);
  EXPECT_EQ(Column("Artikeloptieregels1", "Optie").size, 80);
  EXPECT_TRUE(Column("Artikeloptieregels1", "Optie").uniCi);
  EXPECT_EQ(IndexTexts(Table("Artikeloptieregels1").indexes),
            IndexTexts(BaseSchema().Table("Artikeloptieregels1")->indexes));
  // Eighty characters fill the new width exactly, so the column has to hold them and not merely
  // report the size.
  Db().Execute("INSERT INTO Artikeloptieregels1 (Artikelnr, Volgorde, Optie) VALUES (1, 3, ?)", {QString(80, u'x')});
  // The NULL of the second row is still there because the last argument was false, which leaves
  // the default and the NULLs alone.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Artikeloptieregels1 WHERE Optie IS NULL"), 1);
  // The same size again, now with the empty default: the column is
  // redefined and its NULLs become ''.
  Changes().WidenVarchar("Artikeloptieregels1", "Optie", 80, true);
  EXPECT_EQ(Column("Artikeloptieregels1", "Optie").defaultValue, TDbValue(""));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Artikeloptieregels1 WHERE Optie IS NULL"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Artikeloptieregels1 WHERE Optie = ''"), 1);
  // A new row without the column takes the default.
  Db().Execute("INSERT INTO Artikeloptieregels1 (Artikelnr, Volgorde) VALUES (2, 1)");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Artikeloptieregels1 WHERE Optie = ''"), 2);
  // Narrower than the column: nothing happens, not even to the NULLs.
  Db().Execute("INSERT INTO Artikeloptieregels1 (Artikelnr, Volgorde, Optie) VALUES (2, 2, NULL)");
  Changes().WidenVarchar("Artikeloptieregels1", "Optie", 50, true);
  EXPECT_EQ(Column("Artikeloptieregels1", "Optie").size, 80);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Artikeloptieregels1 WHERE Optie IS NULL"), 1);
  // The identity goes on where it was.
  Db().Execute("INSERT INTO Artikeloptieregels1 (Artikelnr, Volgorde, Optie) VALUES (3, 1, 'blauw')");
  // Five rows came before it, three for article 1 and two for article 2, so this one gets 6. A
  // counter lost while the column was changed would show here.
  EXPECT_EQ(Value("SELECT Nummer FROM Artikeloptieregels1 WHERE Optie = 'blauw'").ToInt64(), 6);
}

TEST_P(SchemaChanges, WideningKeepsTheColumnsNotNullDefaultAndCollation) {
  Make({"Artikeloptieregels1"});
  // The two columns between them carry what a redefinition could lose: Code is NOT NULL and has a
  // default, Kort is compared with regard to case.
  Db().AddColumn("Artikeloptieregels1", TDbSchema::ParseColumn("Code VARCHAR(10) NOT NULL DEFAULT 'x'"));
  Db().AddColumn("Artikeloptieregels1", TDbSchema::ParseColumn("Kort VARCHAR(5) WITHOUT COLLATION DEFAULT 'k'"));
  Changes().WidenVarchar("Artikeloptieregels1", "Code", 40, false);
  Changes().WidenVarchar("Artikeloptieregels1", "Kort", 30, true);
  const TDbColumnDef code = Column("Artikeloptieregels1", "Code");
  EXPECT_EQ(code.size, 40);
  EXPECT_TRUE(code.notNull);
  // The call for Code had false as its last argument, so its own default stays.
  EXPECT_EQ(code.defaultValue, TDbValue("x"));
  EXPECT_TRUE(code.uniCi);
  const TDbColumnDef kort = Column("Artikeloptieregels1", "Kort");
  EXPECT_EQ(kort.size, 30);
  EXPECT_EQ(kort.defaultValue, TDbValue("")) << "the empty default asked for";
  EXPECT_FALSE(kort.uniCi) << "a column compared with regard to case stays so";
  Db().Execute("INSERT INTO Artikeloptieregels1 (Artikelnr, Volgorde) VALUES (9, 1)");
  // The inserted row names neither column, so both defaults must work in the database and not only
  // appear in its description.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Artikeloptieregels1 WHERE Code = 'x' AND Kort = ''"), 1);
}

// SQLite has no statement that alters the type or default of a column, so such a change can mean
// rebuilding the table. The test therefore follows what a rebuild could lose: rows, indexes, the
// trigger, a default taken from another column, and the identity counter.
TEST_P(SchemaChanges, TypeChangesKeepRowsIndexesTriggersAndIdentity) {
  Make({"Artikels", "Bezorgvormenregels", "Kortingsbonnen"});
  Db().Execute("INSERT INTO Artikels (Omschrijving, Publicatiestatus, Prijs) VALUES ('Tulp', 3, 1.25), ('Roos', 0, 2)");
  const qint64 maxBefore = Value("SELECT MAX(Nummer) FROM Artikels").ToInt64();
  // Removing the row with the highest number makes the counter and MAX(Nummer) differ. A counter
  // set again from the remaining rows would hand out maxBefore a second time.
  Db().Execute("DELETE FROM Artikels WHERE Nummer = ?", {maxBefore});

  Changes().SetIntegerDefault("Artikels", "Publicatiestatus", "1");
  TDbColumnDef col = Column("Artikels", "Publicatiestatus");
  EXPECT_EQ(col.type, ftInteger);
  EXPECT_EQ(col.defaultValue, TDbValue(1));
  // Only the default changes; the 3 already stored is not turned into 1.
  EXPECT_EQ(Value("SELECT Publicatiestatus FROM Artikels WHERE Omschrijving = 'Tulp'").ToInt64(), 3);
  const TDbTableDef artikels = Table("Artikels");
  // Depends on the indexes the base schema gives Artikels, so the number has to follow when one is
  // added or dropped there.
  EXPECT_EQ(artikels.indexes.size(), 15);
  EXPECT_EQ(artikels.triggers, QStringList{"BeforInsert_Poscolor"});
  EXPECT_EQ(artikels.Column("Volgorde")->defaultKind, dkColumn);
  // A new row: the new default, the trigger, the next number (not the deleted one's).
  Db().Execute("INSERT INTO Artikels (Omschrijving) VALUES ('Iris')");
  const TDbResult iris = Db().Execute(
      "SELECT Nummer, Publicatiestatus, poscolor, Volgorde FROM Artikels "
      "WHERE Omschrijving = 'Iris'");
  EXPECT_EQ(iris.rows[0][0].ToInt64(), maxBefore + 1);
  EXPECT_EQ(iris.rows[0][1].ToInt64(), 1);
  // The INSERT does not name poscolor, so a value here means that the trigger has run.
  EXPECT_FALSE(iris.rows[0][2].IsNull());
  // Volgorde takes its default from another column of the same row, here Nummer, so both hold
  // maxBefore + 1.
  EXPECT_EQ(iris.rows[0][3].ToInt64(), maxBefore + 1);
  // A repeat changes nothing more.
  Changes().SetIntegerDefault("Artikels", "Publicatiestatus", "1");
  EXPECT_EQ(Table("Artikels"), artikels);
  // An empty default issues nothing.
  Changes().SetIntegerDefault("Artikels", "Publicatiestatus", "");
  Changes().SetBooleanDefault("Artikels", "OpnemenInWebShop", "");
  Changes().SetDecimalDefault("Artikels", "Prijs", "");
  EXPECT_EQ(Table("Artikels"), artikels);

  Changes().SetBooleanDefault("Artikels", "Gekoppeld", "true");
  EXPECT_EQ(Column("Artikels", "Gekoppeld").defaultValue, TDbValue(true));
  Changes().SetDecimalDefault("Artikels", "Prijs", "2.5");
  // Decimals are held as whole ten-thousandths: 2.5 is 25000, and the stored price of 1.25 below
  // is 12500.
  EXPECT_EQ(Column("Artikels", "Prijs").defaultValue, TDbValue::Decimal(25000));
  EXPECT_EQ(Value("SELECT Prijs FROM Artikels WHERE Omschrijving = 'Tulp'"), TDbValue::Decimal(12500));

  // INTEGER to DECIMAL with rows; a DECIMAL column again changes nothing.
  Changes().SetIntegerDefault("Kortingsbonnen", "Type", "0");
  Db().Execute("INSERT INTO Kortingsbonnen (Boncode, Type) VALUES ('A1', 4)");
  Changes().ColumnToDecimal("Kortingsbonnen", "Type");
  EXPECT_EQ(Column("Kortingsbonnen", "Type").type, ftDecimal);
  // The default 0 set just before does not survive the change of type. A caller that wants one has
  // to set it after ColumnToDecimal, not before.
  EXPECT_EQ(Column("Kortingsbonnen", "Type").defaultKind, dkNone);
  // The integer 4 becomes the decimal 4, that is 40000 ten-thousandths.
  EXPECT_EQ(Value("SELECT Type FROM Kortingsbonnen"), TDbValue::Decimal(40000));
  Db().Execute("INSERT INTO Bezorgvormenregels (VormID, Van) VALUES (1, 12.5)");
  const TDbTableDef regels = Table("Bezorgvormenregels");
  Changes().ColumnToDecimal("Bezorgvormenregels", "Van");
  // Van is already a DECIMAL, so the whole table definition must be equal to the one read before
  // the call.
  EXPECT_EQ(Table("Bezorgvormenregels"), regels);
  EXPECT_EQ(Value("SELECT Van FROM Bezorgvormenregels"), TDbValue::Decimal(125000));
}

TEST_P(SchemaChanges, ColumnToTimestampNowKeepsTheTimesAndStampsNewRows) {
  Make({"voorraadinvent"});
  Db().Execute("INSERT INTO voorraadinvent (scanarticle, scandate) VALUES (1, '2021-03-04 05:06:07'), (2, NULL)");
  Changes().ColumnToTimestampNow("voorraadinvent", "scandate");
  const TDbColumnDef c = Column("voorraadinvent", "scandate");
  EXPECT_EQ(c.type, ftDateTime);
  EXPECT_EQ(c.defaultKind, dkCurrentTimestamp);
  EXPECT_EQ(Value("SELECT scandate FROM voorraadinvent WHERE scanarticle = 1").ToDateTime(),
            QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)));
  Db().Execute("INSERT INTO voorraadinvent (scanarticle) VALUES (3)");
  const QDateTime stamped = Value("SELECT scandate FROM voorraadinvent WHERE scanarticle = 3").ToDateTime();
  // The difference is taken as absolute because either clock may be slightly ahead. Two minutes
  // allow for a slow run, while a time stamped in another time zone than the local one would still
  // fail.
  EXPECT_LT(std::abs(stamped.secsTo(QDateTime::currentDateTime())), 120);
  // A repeat keeps the rows.
  Changes().ColumnToTimestampNow("voorraadinvent", "scandate");
  // Rows 1 and 3 have a time and row 2 keeps its NULL: neither the new default nor the repeat
  // fills in old rows.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM voorraadinvent WHERE scandate IS NOT NULL"), 2);
}

TEST_P(SchemaChanges, RebuildIndexReplacesOrMakesAnIndex) {
  Make({"Verkoophandelingen"});
  Db().Execute("INSERT INTO Verkoophandelingen (Referentienummer, Klantnr) VALUES ('R1', 5)");
  // An existing index is replaced by the new definition.
  Changes().RebuildIndex("Verkoophandelingen", "Referentienummer", {"Referentienummer", "Klantnr", ""}, true, false);
  TDbTableDef t = Table("Verkoophandelingen");
  ASSERT_NE(t.Index("Referentienummer"), nullptr);
  // Three names were passed, but the empty one is skipped, so the index has two columns.
  EXPECT_EQ(t.Index("Referentienummer")->ColumnNames().size(), 2);
  // A missing index is made; descending when not ascending.
  Changes().RebuildIndex("Verkoophandelingen", "DatumAflopend", {"Datum", "", "Tijd"}, false, false);
  t = Table("Verkoophandelingen");
  ASSERT_NE(t.Index("DatumAflopend"), nullptr);
  // The empty name is skipped in the middle of the list too, and the one direction flag applies to
  // both remaining columns.
  EXPECT_EQ(IndexTexts({*t.Index("DatumAflopend")}), QStringList{"datumaflopend(datum desc,tijd desc)"});
  // A repeat leaves the same.
  Changes().RebuildIndex("Verkoophandelingen", "DatumAflopend", {"Datum", "Tijd"}, false, false);
  // The list is now passed without the empty name and must lead to the same table definition.
  EXPECT_EQ(Table("Verkoophandelingen"), t);
  // An index on a column that does not exist fails (after the drop).
  EXPECT_THROW(Changes().RebuildIndex("Verkoophandelingen", "DatumAflopend", {"Nope"}, true, false), EDatabaseError);
}

TEST_P(SchemaChanges, RebuildIndexOfTheKeyChangesTheKey) {
  Make({"Artikellightbox", "orderpatternitemapplied"});
  // The gallery's key as older administrations have it, then widened by its
  // identity column, as their upgrade does.
  Changes().RebuildIndex("Artikellightbox", "PK", {"Artikelnr", "Nummer"}, true, true);
  // With the last argument true the call replaces the primary key of the table and does not make
  // an ordinary index.
  EXPECT_EQ(Table("Artikellightbox").key.join(',').toLower(), "artikelnr,nummer");
  Db().Execute("INSERT INTO Artikellightbox (Artikelnr, Nummer, Klein) VALUES (1, 1, 'a.jpg'), (1, 2, 'b.jpg')");
  // Shows that the first key is in force: the pair (1, 1) is taken.
  EXPECT_THROW(Db().Execute("INSERT INTO Artikellightbox (Artikelnr, Nummer, Klein) VALUES (1, 1, 'x.jpg')"),
               EDatabaseError);
  // The identity column gives each row its own value, so rows already in the table cannot break
  // the wider key.
  Changes().RebuildIndex("Artikellightbox", "PK", {"Artikelnr", "Nummer", "nummer2"}, true, true);
  EXPECT_EQ(Table("Artikellightbox").key.join(',').toLower(), "artikelnr,nummer,nummer2");
  // The old key no longer holds: the same (Artikelnr, Nummer) may repeat.
  Db().Execute("INSERT INTO Artikellightbox (Artikelnr, Nummer, Klein) VALUES (1, 1, 'c.jpg')");
  // The rows a, b and c; the refused x.jpg has left nothing behind.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Artikellightbox"), 3);

  Db().Execute(
      "INSERT INTO orderpatternitemapplied (orderpatternid, orderpatternitemid, orderpatternitemartid, date) "
      "VALUES (1, 2, 3, '2024-01-01')");
  Changes().RebuildIndex("orderpatternitemapplied", "PK",
                         {"orderpatternid", "orderpatternitemid", "orderpatternitemartid", "date"}, true, true);
  // Differs from the first row in the date alone, so it is accepted only when date is part of the
  // key.
  Db().Execute(
      "INSERT INTO orderpatternitemapplied (orderpatternid, orderpatternitemid, orderpatternitemartid, date) "
      "VALUES (1, 2, 3, '2024-01-02')");
  EXPECT_THROW(Db().Execute("INSERT INTO orderpatternitemapplied (orderpatternid, orderpatternitemid, "
                            "orderpatternitemartid, date) VALUES (1, 2, 3, '2024-01-02')"),
               EDatabaseError);
  // A key that the rows would break is refused and the key stays.
  const QStringList key = Table("orderpatternitemapplied").key;
  // Both rows have orderpatternid 1, so a key on that column alone cannot be unique.
  EXPECT_THROW(Changes().RebuildIndex("orderpatternitemapplied", "PK", {"orderpatternid"}, true, true), EDatabaseError);
  EXPECT_EQ(Table("orderpatternitemapplied").key, key);
}

TEST_P(SchemaChanges, RestartIdentityContinuesAfterTheHighestValue) {
  Make({"Taakstatus"});
  // An empty table starts again at 1.
  Db().Execute("INSERT INTO Taakstatus (Omschrijving) VALUES ('a')");
  Db().Execute("DELETE FROM Taakstatus");
  Changes().RestartIdentity("Taakstatus", "Nummer");
  Db().Execute("INSERT INTO Taakstatus (Omschrijving) VALUES ('b')");
  // Row 'a' had used number 1 before it was deleted; a counter that simply ran on would give 'b'
  // number 2.
  EXPECT_EQ(Value("SELECT Nummer FROM Taakstatus").ToInt64(), 1);
  // With 41 the highest, the next is 42, also after the counter ran further.
  for (int i = 0; i < 45; ++i)
    Db().Execute("INSERT INTO Taakstatus (Omschrijving) VALUES (?)", {QStringLiteral("r%1").arg(i)});
  // Row 'b' has number 1 and the loop added 2 to 46. This removes 42 to 46, which leaves 41 as the
  // highest number while the counter has already reached 46.
  Db().Execute("DELETE FROM Taakstatus WHERE Nummer > 41");
  Changes().RestartIdentity("Taakstatus", "Nummer");
  Db().Execute("INSERT INTO Taakstatus (Omschrijving) VALUES ('next')");
  EXPECT_EQ(Value("SELECT Nummer FROM Taakstatus WHERE Omschrijving = 'next'").ToInt64(), 42);
}

TEST_P(SchemaChanges, DropsSwallowOnlyWhatTheySay) {
  Make({"Talen", "Artikels"});
  Changes().DropTable("NoSuchTable");
  Changes().DropTable("Talen");
  EXPECT_FALSE(Db().TableExists("Talen"));
  // The last argument decides what a missing column does: false accepts it silently, true lets the
  // error through, as the next line shows.
  Changes().DropColumn("Artikels", "NoSuchColumn", false);
  EXPECT_THROW(Changes().DropColumn("Artikels", "NoSuchColumn", true), EDatabaseError);
  Changes().DropColumn("Artikels", "badge", true);
  EXPECT_FALSE(Db().ColumnExists("Artikels", "badge"));
  // Artikels as made from the base schema has only the trigger named below. The call thus finds
  // nothing to drop, and must neither fail nor take that other trigger with it.
  Changes().DropShortcutTrigger();
  EXPECT_EQ(Table("Artikels").triggers, QStringList{"BeforInsert_Poscolor"});
  Changes().RunSql("UPDATE Artikels SET Prijs = 1");
  // RunSql swallows nothing: an error in the statement reaches the caller.
  EXPECT_THROW(Changes().RunSql("UPDATE NoSuchTable SET x = 1"), EDatabaseError);
}

TEST_P(SchemaChanges, AnOlderDatabaseGetsTheContainsIndexesOnce) {
  Make({"Artikels", "Talen"});
  Db().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving) VALUES ('Keukenlamp'), ('Tafellamp'), ('Stoel')"));
  // A table made from the base schema already has this index; dropping it is what turns the
  // database into an older one.
  Db().DropIndex(QStringLiteral("Artikels"), QStringLiteral("OmschrijvingBevat"));
  // Stops the test when the index is still there, because the checks after it would then prove
  // nothing.
  ASSERT_EQ(Table(QStringLiteral("Artikels")).ContainsIndex(QStringLiteral("Omschrijving")), nullptr);
  const QStringList others = IndexTexts(Table(QStringLiteral("Artikels")).indexes);
  // Klanten is not there: only the tables present get theirs.
  Changes().AddMissingContainsIndexes();
  const TDbTableDef after = Table(QStringLiteral("Artikels"));
  // ix points into after, so after must stay alive and unchanged until the search at the end. The
  // repeat is therefore read into a variable of its own.
  const TDbIndexDef* ix = after.ContainsIndex(QStringLiteral("Omschrijving"));
  ASSERT_NE(ix, nullptr);
  EXPECT_EQ(ix->name.toLower(), "omschrijvingbevat");
  EXPECT_FALSE(Db().TableExists(QStringLiteral("Klanten")));
  // It holds the rows already there, and a repeat changes nothing.
  Changes().AddMissingContainsIndexes();
  QStringList again = IndexTexts(Table(QStringLiteral("Artikels")).indexes);
  // One index more after two runs; a second run that added it again would give two more.
  EXPECT_EQ(again.size(), others.size() + 1);
  again.removeAll(QStringLiteral("omschrijvingbevat(omschrijving)"));
  EXPECT_EQ(again, others);
  TDbTableDef def = after;
  QList<TDbValue> params;
  // Returns the condition and puts the values for its placeholders in params, so the two belong
  // together in the query below.
  const QString condition = Db().ContainsLikeSql(def, *ix, QStringLiteral("%lamp%"), params);
  // An empty condition would leave the query below ending in WHERE.
  ASSERT_FALSE(condition.isEmpty());
  // Keukenlamp and Tafellamp contain "lamp" and Stoel does not. All three were inserted before the
  // index was made again, so it must have been filled from existing rows.
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT count(*) FROM Artikels WHERE ") + condition, params).Scalar().ToInt64(),
            2);
}

TEST_P(SchemaChanges, AnOlderDatabaseGetsTheIndexesOfPurchaseLinesAndInvoiceDatesOnce) {
  // An article's purchase lines; the invoices of a period (the financial
  // overviews).
  const struct {
    const char* table;
    const char* index;
    // The index written as IndexTexts gives it, in lower case.
    const char* text;
  } kGevallen[] = {{"Inkoop", "Artikelnr", "artikelnr(artikelnr)"}, {"Factuur", "Datum", "datum(datum)"}};
  for (const auto& g : kGevallen) {
    // Both rounds run the same lines, so the table's name is added to any failure message.
    SCOPED_TRACE(g.table);
    // In the second round Inkoop is still there with its index restored, so the operation also
    // meets a table that lacks nothing.
    Make({g.table});
    const QString table = QString::fromLatin1(g.table);
    Db().DropIndex(table, QString::fromLatin1(g.index));
    ASSERT_EQ(Table(table).Index(QString::fromLatin1(g.index)), nullptr);
    const QStringList others = IndexTexts(Table(table).indexes);
    Changes().AddMissingListIndexes();
    Changes().AddMissingListIndexes();
    QStringList after = IndexTexts(Table(table).indexes);
    // removeAll returns how many entries it took out, so 1 rules out both a missing and a doubled
    // index. It also shortens the list, which is why this comes before the comparison with the old
    // one.
    EXPECT_TRUE(after.removeAll(QString::fromLatin1(g.text)) == 1) << after.join(u' ').toStdString();
    EXPECT_EQ(after, others);
  }
}

TEST_P(SchemaChanges, AnOlderDatabaseGetsTheIndexTheSalesListOpensWithOnce) {
  Make({"Verkoophandelingen"});
  // Taken away by hand to get the state of an older database, since Make gives the table its
  // complete set of indexes.
  Db().DropIndex(QStringLiteral("Verkoophandelingen"), QStringLiteral("Datum"));
  ASSERT_EQ(Table(QStringLiteral("Verkoophandelingen")).Index(QStringLiteral("Datum")), nullptr);
  const QStringList others = IndexTexts(Table(QStringLiteral("Verkoophandelingen")).indexes);
  Changes().AddMissingListIndexes();
  Changes().AddMissingListIndexes();
  QStringList after = IndexTexts(Table(QStringLiteral("Verkoophandelingen")).indexes);
  EXPECT_EQ(after.size(), others.size() + 1);
  EXPECT_TRUE(after.removeAll(QStringLiteral("datum(datum)")) == 1) << after.join(u' ').toStdString();
  EXPECT_EQ(after, others);
  // The sales by date, newest last, are read from the index (in the NULL
  // order of the layer's cursors).
  const QString plan = Db().QueryPlan(
      QStringLiteral("SELECT Nummer FROM Verkoophandelingen ORDER BY %1, %2 LIMIT 16")
          .arg(Db().OrderTerm(QStringLiteral("Datum"), false), Db().OrderTerm(QStringLiteral("Nummer"), false)),
      {});
  // Each engine has its own word for a sorting step: SQLite reports a TEMP B-TREE, the other
  // engine a Sort. Without such a step the rows come out in index order, and the query can stop
  // after 16 of them instead of sorting the whole table first.
  EXPECT_FALSE(plan.contains(Engine() == deSQLite ? QLatin1String("TEMP B-TREE") : QLatin1String("Sort")))
      << plan.toStdString();
}

TEST_P(SchemaChanges, TriggersAreMadeAgainOnce) {
  Make({"Verkoophandelingen", "Categorieen"});
  Changes().RecreateSaleCodeTrigger();
  Changes().RecreateSaleCodeTrigger();
  // The list must hold exactly this one name after two calls, so the second call replaces the
  // trigger and does not add another.
  EXPECT_EQ(Table("Verkoophandelingen").triggers, QStringList{"BeforeInsert_Verkoopcode"});
  // Dropped first, so the first call below has to make the trigger from nothing and the second one
  // meets an existing trigger.
  Db().DropTrigger("Categorieen", "BeforInsert_Poscolor");
  Changes().RecreatePosColorTrigger("Categorieen");
  Changes().RecreatePosColorTrigger("Categorieen");
  EXPECT_EQ(Table("Categorieen").triggers, QStringList{"BeforInsert_Poscolor"});
  // A missing table is an error here, whereas DropTable accepts one.
  EXPECT_THROW(Changes().RecreatePosColorTrigger("NoSuchTable"), EDatabaseError);
}

// TEST_P only defines the cases; they run once they are instantiated, which happens here for both
// engines.
BREVANTO_ON_BOTH_ENGINES(SchemaChanges);
