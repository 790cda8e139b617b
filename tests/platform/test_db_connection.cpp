// The connection layer on both engines: schema round trip, values, "UNI_CI",
// identities, defaults, triggers, keys, errors, transactions and the
// catalogue.
#include <gtest/gtest.h>

#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbSql.h"
#include "support/core/U_TestDatabase.h"

#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

// Four tables that together use identities of both kinds, constant, copied and clock defaults,
// composite keys, a descending index, columns outside the collation and insert triggers. The tests
// rely on these details, such as the length of 100 for Omschrijving and the nullable key columns
// of Standaardmaten.
const char* kArticles = R"(
TABLE Artikels
  Omschrijving      VARCHAR(100)
  Nummer            INTEGER IDENTITY
  Artikelgroep      INTEGER
  Barcode           VARCHAR(40)
  Prijs             DECIMAL(19,4)
  OpnemenInWebShop  BOOLEAN DEFAULT TRUE
  Gekoppeld         BOOLEAN DEFAULT FALSE
  Publicatiestatus  SMALLINT DEFAULT 1
  Gewicht           DECIMAL(19,4) DEFAULT 0
  Memo1             BLOB
  Notities          CLOB
  url               VARCHAR(50) WITHOUT COLLATION
  Datum             DATE
  Tijd              TIME
  Gewijzigd         TIMESTAMP
  Volgorde          INTEGER DEFAULT Nummer
  Besteltekst       VARCHAR(40) DEFAULT 'n.v.t.'
  poscolor          SMALLINT
  editedon          TIMESTAMP DEFAULT CURRENT_TIMESTAMP
  CreatedOn
  KEY Omschrijving, Nummer
  INDEX ArtikelgroepOmschrijving (Artikelgroep, Omschrijving)
  INDEX BarcodeIndex (Barcode)
  INDEX ArtikelNummer (Nummer)
  INDEX PrijsAflopend (Prijs DESC)
  TRIGGER BeforInsert_Poscolor

TABLE Verkoophandelingen
  Nummer            INTEGER IDENTITY
  Klantnr           INTEGER
  Verkoopcode       INTEGER
  CreatedOn
  KEY Nummer
  TRIGGER BeforeInsert_Verkoopcode

TABLE Standaardmaten
  Artikelgroep      INTEGER
  Maat              VARCHAR(40)
  Omschrijving      VARCHAR(50)
  KEY Artikelgroep, Maat

TABLE settings_autoactions
  sort              INTEGER IDENTITY BY DEFAULT
  id                INTEGER IDENTITY
  naam              VARCHAR(30) NOT NULL
  KEY sort, id
)";

// The same description both creates the tables and serves as the expected side when they are read
// back.
TDbSchema Schema() {
  return TDbSchema::Parse(QString::fromUtf8(kArticles));
}

class DbConnectionTest : public TDatabaseTest {
 protected:
  void SetUp() override {
    TDatabaseTest::SetUp();
    // A fatal assertion in the base SetUp merely returns from that function, so without this check
    // the code below would go on and use a connection that may not be there.
    if (HasFatalFailure())
      return;
    const TDbSchema schema = Schema();
    for (const auto& t : schema.Tables())
      Db().CreateTable(t);
  }

  // Returns the first value of the result as a number. It serves for max(...) or a plain column as
  // well as for counts.
  int Count(const QString& sql, const QList<TDbValue>& params = {}) {
    return static_cast<int>(Db().Execute(sql, params).Scalar().ToInt64());
  }

  // Returns 0 when nothing was thrown, so a test that expects 0 states that the statement
  // succeeded.
  int ErrorCodeOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const EDatabaseError& e) {
      return e.ErrorCode();
    }
    return 0;
  }
};

}  // namespace

TEST_P(DbConnectionTest, ReadsBackEveryTableAsDescribed) {
  const TDbSchema schema = Schema();
  for (const auto& expected : schema.Tables()) {
    // Asks with the name in upper case, so the lookup itself must ignore case on both engines.
    const auto actual = Db().ReadTable(expected.name.toUpper());
    ASSERT_TRUE(actual.has_value()) << expected.name.toStdString();
    // Names are case-insensitive; PostgreSQL keeps them in lower case.
    EXPECT_EQ(actual->name.compare(expected.name, Qt::CaseInsensitive), 0);
    TDbTableDef a = *actual, e = expected;
    // Brings every name in the description to lower case, including those inside defaults, keys,
    // indexes and triggers, so that the comparison ignores the case an engine keeps. Types, sizes
    // and flags are left as read and must match exactly.
    const auto lower = [](TDbTableDef& t) {
      t.name = t.name.toLower();
      for (auto& c : t.columns) {
        c.name = c.name.toLower();
        c.defaultColumn = c.defaultColumn.toLower();
      }
      for (auto& k : t.key)
        k = k.toLower();
      for (auto& ix : t.indexes) {
        ix.name = ix.name.toLower();
        for (auto& c : ix.columns)
          c.name = c.name.toLower();
      }
      for (auto& tr : t.triggers)
        tr = tr.toLower();
    };
    lower(a);
    lower(e);
    // Must stop the test on a difference, since the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(a.columns.size(), e.columns.size());
    for (int i = 0; i < e.columns.size(); ++i)
      EXPECT_EQ(a.columns[i], e.columns[i])
          << a.columns[i].ToText().toStdString() << " vs " << e.columns[i].ToText().toStdString();
    EXPECT_EQ(a.key, e.key);
    EXPECT_EQ(a.indexes, e.indexes) << a.ToText().toStdString() << "\n" << e.ToText().toStdString();
    EXPECT_EQ(a.triggers, e.triggers);
  }
  // The list holds the four tables of the schema and nothing the engine or the layer may keep for
  // itself.
  EXPECT_EQ(Db().TableNames().size(), 4);
}

TEST_P(DbConnectionTest, ValuesRoundTripExactly) {
  // Holds what could upset a statement put together as text: quotes, a semicolon, comment marks,
  // and "?" and ":naam", which look like parameters. The last character lies beyond 16 bits and
  // takes two QChar units.
  const QString nasty =
      QStringLiteral("O'Brien; DROP TABLE Artikels; -- /* \"quoted\" */ ?:naam \u00e9\u20ac\U0001F600");
  // The length is given because the data begins with a zero byte, at which a plain C string would
  // end. Four bytes and the five of " zero" make 9.
  const QByteArray blob("\x00\x01\xff\x80 zero", 9);
  const QDate date(2024, 2, 29);
  const QTime time(23, 59, 58, 125);
  // Single digits in the hour, minute and second, and 7 milliseconds, which go wrong if leading
  // zeros are lost: .007 would become .7.
  const QDateTime stamp(QDate(1999, 12, 31), QTime(8, 5, 3, 7));
  Db().Execute(
      QStringLiteral("INSERT INTO Artikels (Omschrijving, Artikelgroep, Prijs, OpnemenInWebShop, Memo1, Notities, "
                     "Datum, Tijd, Gewijzigd) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {nasty, 7, TDbValue::Decimal(123456789), false, blob, nasty, date, time, stamp});
  const TDbResult r = Db().Execute(QStringLiteral(
      "SELECT Omschrijving, Artikelgroep, Prijs, OpnemenInWebShop, Memo1, Notities, Datum, Tijd, Gewijzigd, "
      "Publicatiestatus, Gekoppeld, Gewicht, Besteltekst, Volgorde, Nummer FROM Artikels"));
  ASSERT_EQ(r.rows.size(), 1u);
  const TDbRow& row = r.rows[0];
  EXPECT_EQ(row[0].ToText(), nasty);
  EXPECT_EQ(row[1].ToInt64(), 7);
  EXPECT_EQ(row[2].ToDecimalRaw(), 123456789);
  // SQLite has no boolean type of its own, so the layer must turn the stored value back into a
  // bool by the column's declaration.
  EXPECT_EQ(row[3].Kind(), TDbValue::vkBool);
  EXPECT_FALSE(row[3].ToBool());
  EXPECT_EQ(row[4].ToBytes(), blob);
  EXPECT_EQ(row[5].ToText(), nasty);
  EXPECT_EQ(row[6].ToDate(), date);
  EXPECT_EQ(row[7].ToTime(), time);
  EXPECT_EQ(row[8].ToDateTime(), stamp);
  EXPECT_EQ(row[9].ToInt64(), 1);  // default
  EXPECT_EQ(row[10].Kind(), TDbValue::vkBool);
  EXPECT_FALSE(row[10].ToBool());
  EXPECT_EQ(row[11].ToDecimalRaw(), 0);
  EXPECT_EQ(row[12].ToText(), "n.v.t.");
  EXPECT_EQ(row[13].ToInt64(), row[14].ToInt64());  // Volgorde takes Nummer
  // The table still exists with its one row, so the DROP TABLE inside the text was taken as data.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Artikels")), 1);
}

TEST_P(DbConnectionTest, AmountsAddUpAndDivideAsDecimals) {
  for (int i = 0; i < 10; ++i)
    Db().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, Prijs, Gewicht) VALUES (?, ?, ?)"),
                 {QStringLiteral("a%1").arg(i), TDbValue::Decimal(1000), TDbValue::Decimal(210000)});
  // 0.1 ten times is exactly 1 and 21 / 100 is no integer division.
  const TDbResult r = Db().Execute(QStringLiteral("SELECT sum(Prijs), max(Gewicht) / 100 FROM Artikels"));
  // In raw units of a ten-thousandth, ten times 1000 makes 10000, and 210000 divided by 100 makes
  // 2100, or 0.21. Whole-number division of the 21 would have given 0.
  EXPECT_EQ(r.rows[0][0].ToDecimalRaw(), 10000);
  EXPECT_EQ(r.rows[0][1].ToDecimalRaw(), 2100);
}

TEST_P(DbConnectionTest, UniCiComparesWithoutCaseBeyondAscii) {
  // The literals are split behind the escapes because a hex escape takes as many hex digits as
  // follow, and the "c" of "cole" is one.
  for (const char* name : {"\xc3\x89"
                           "cole",
                           "\xc3\xa9"
                           "cole",
                           "Ecole", "zebra", "ZEBRA2", "apple"})
    Db().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, url) VALUES (?, ?)"),
                 {QString::fromUtf8(name), QString::fromUtf8(name)});
  // Case is ignored but accents are not: both accented spellings match and plain "Ecole" does not.
  // The LIKE and upper() queries below must find the same two rows.
  EXPECT_EQ(
      Count(QStringLiteral("SELECT count(*) FROM Artikels WHERE Omschrijving = ?"), {QStringLiteral("\u00c9COLE")}), 2);
  EXPECT_EQ(
      Count(QStringLiteral("SELECT count(*) FROM Artikels WHERE Omschrijving LIKE ?"), {QStringLiteral("\u00e9C%")}),
      2);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Artikels WHERE upper(Omschrijving) = ?"),
                  {QStringLiteral("\u00c9COLE")}),
            2);
  // A column without the collation compares exactly.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Artikels WHERE url = ?"), {QStringLiteral("\u00c9COLE")}), 0);
  // Matches the spelling with the capital accent and not the one in lower case, as url was
  // declared WITHOUT COLLATION.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Artikels WHERE url = ?"), {QStringLiteral("\u00c9cole")}), 1);
  // Order: case-insensitive, code point order after lower-casing, the same on both engines.
  const TDbResult r = Db().Execute(QStringLiteral("SELECT Omschrijving FROM Artikels ORDER BY Omschrijving, Nummer"));
  QStringList order;
  for (const auto& row : r.rows)
    order << row[0].ToText();
  // The accented letter has code point U+00E9, beyond "z" at U+007A, so those names come last. The
  // two are equal to the collation, so Nummer decides and the one inserted first leads.
  EXPECT_EQ(order, (QStringList{"apple", "Ecole", "zebra", "ZEBRA2", QStringLiteral("\u00c9cole"),
                                QStringLiteral("\u00e9cole")}));
}

TEST_P(DbConnectionTest, IdentitiesNeverHandOutANumberTwiceAndFollowExplicitValues) {
  for (int i = 0; i < 3; ++i)
    Db().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving) VALUES (?)"), {QStringLiteral("x")});
  EXPECT_EQ(Count(QStringLiteral("SELECT max(Nummer) FROM Artikels")), 3);
  // Removing the highest number must not free it: the next row gets 4 and not 3 again, so a
  // counter based on the highest number present would fail here.
  Db().Execute(QStringLiteral("DELETE FROM Artikels WHERE Nummer = 3"));
  Db().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving) VALUES ('y')"));
  EXPECT_EQ(Count(QStringLiteral("SELECT Nummer FROM Artikels WHERE Omschrijving = 'y'")), 4);

  // An identity by default inside a composite key: filled when left out,
  // taken as given when written, and later numbers follow the written one.
  Db().Execute(QStringLiteral("INSERT INTO settings_autoactions (naam) VALUES ('a')"));
  Db().Execute(QStringLiteral("INSERT INTO settings_autoactions (sort, naam) VALUES (10, 'b')"));
  // On PostgreSQL a sequence does not move when a value is written by hand. This call brings the
  // counters up to the values in the table, so the next sort is 11.
  Db().SyncIdentities(QStringLiteral("settings_autoactions"));
  Db().Execute(QStringLiteral("INSERT INTO settings_autoactions (naam) VALUES ('c')"));
  const TDbResult r = Db().Execute(QStringLiteral("SELECT naam, sort, id FROM settings_autoactions ORDER BY naam"));
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0][1].ToInt64(), 1);
  EXPECT_EQ(r.rows[1][1].ToInt64(), 10);
  EXPECT_EQ(r.rows[2][1].ToInt64(), 11);
  // The id column has a counter of its own that was never written by hand, so it has simply
  // reached the third row.
  EXPECT_EQ(r.rows[2][2].ToInt64(), 3);

  // The number passed is the last one taken as used, not the next to hand out: after 41 comes 42.
  Db().RestartIdentity(QStringLiteral("Artikels"), QStringLiteral("Nummer"), 41);
  Db().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving) VALUES ('z')"));
  EXPECT_EQ(Count(QStringLiteral("SELECT Nummer FROM Artikels WHERE Omschrijving = 'z'")), 42);
}

TEST_P(DbConnectionTest, InsertTriggersFillColourAndSaleCode) {
  // The 99 is a value the trigger has to overwrite: what is stored must lie from 0 to 9, whatever
  // the insert supplied.
  for (int i = 0; i < 30; ++i)
    Db().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, poscolor) VALUES (?, 99)"), {QString::number(i)});
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Artikels WHERE poscolor BETWEEN 0 AND 9")), 30);
  // Asks merely that the colours vary over the thirty rows, not how they are spread.
  EXPECT_GT(Count(QStringLiteral("SELECT count(DISTINCT poscolor) FROM Artikels")), 1);

  Db().Execute(QStringLiteral("INSERT INTO Verkoophandelingen (Klantnr) VALUES (1)"));
  // The 500 is given on purpose and must be replaced. The codes read back as 1, 2 and 3, so
  // neither this row nor the next may follow the written value.
  Db().Execute(QStringLiteral("INSERT INTO Verkoophandelingen (Klantnr, Verkoopcode) VALUES (2, 500)"));
  Db().Execute(QStringLiteral("INSERT INTO Verkoophandelingen (Klantnr) VALUES (3)"));
  const TDbResult r = Db().Execute(QStringLiteral("SELECT Verkoopcode FROM Verkoophandelingen ORDER BY Klantnr"));
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0][0].ToInt64(), 1);
  EXPECT_EQ(r.rows[1][0].ToInt64(), 2);
  EXPECT_EQ(r.rows[2][0].ToInt64(), 3);
}

TEST_P(DbConnectionTest, KeysRefuseDuplicatesAlsoWithNullsAndCase) {
  Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (1, 'XL')"));
  EXPECT_EQ(ErrorCodeOf([&] {
              Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (1, 'xl')"));
            }),
            dbeDuplicateKey);
  // A plain unique index in SQL treats nulls as different from each other. The key here must treat
  // them as equal, so a second (NULL, 'XL') is a duplicate.
  Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (NULL, 'XL')"));
  EXPECT_EQ(ErrorCodeOf([&] {
              Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (NULL, 'XL')"));
            }),
            dbeDuplicateKey);
  Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (2, NULL)"));
  // Allowed, as the row becomes (2, 'XL') next to (2, NULL): one null does not equal a filled
  // value.
  EXPECT_EQ(ErrorCodeOf([&] {
              Db().Execute(QStringLiteral("UPDATE Standaardmaten SET Artikelgroep = 2 WHERE Artikelgroep = 1"));
            }),
            0);
  // The same row now becomes (2, NULL), which exists already. An update must be checked against
  // the null rule just as an insert is.
  EXPECT_EQ(
      ErrorCodeOf([&] {
        Db().Execute(QStringLiteral("UPDATE Standaardmaten SET Maat = NULL WHERE Artikelgroep = 2 AND Maat = 'XL'"));
      }),
      dbeDuplicateKey);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Standaardmaten")), 3);
}

TEST_P(DbConnectionTest, MapsFailuresToTheProgramsCodes) {
  // One character more than the 100 of Omschrijving. SQLite does not enforce a VARCHAR length by
  // itself, so the layer has to.
  EXPECT_EQ(ErrorCodeOf([&] {
              Db().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving) VALUES (?)"), {QString(101, u'x')});
            }),
            dbeValueTooLong);
  EXPECT_EQ(ErrorCodeOf([&] { Db().Execute(QStringLiteral("INSERT INTO settings_autoactions (naam) VALUES (NULL)")); }),
            dbeNotNull);
  EXPECT_EQ(ErrorCodeOf([&] { Db().Execute(QStringLiteral("SELEC 1")); }), dbeSyntax);
  // A table that does not exist comes under the same code as a misspelled statement.
  EXPECT_EQ(ErrorCodeOf([&] { Db().Execute(QStringLiteral("SELECT * FROM Nergens")); }), dbeSyntax);
  // One placeholder and no value: refused as wrong use, not passed on as a null.
  EXPECT_EQ(ErrorCodeOf([&] { Db().Execute(QStringLiteral("SELECT ?"), {}); }), dbeInvalidState);
  // Transactions are started through StartTransaction; as SQL text the statement is refused, so
  // the connection's own record of the transaction cannot go out of step.
  EXPECT_EQ(ErrorCodeOf([&] { Db().Execute(QStringLiteral("BEGIN")); }), dbeInvalidState);
  EXPECT_EQ(ErrorCodeOf([&] {
              const TDbSchema schema = Schema();
              Db().CreateTable(*schema.Table(QStringLiteral("Artikels")));
            }),
            dbeAlreadyExists);
}

TEST_P(DbConnectionTest, AFailureTheCallerHandlesLeavesTheTransactionUsable) {
  Db().StartTransaction();
  Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (1, 'S')"));
  {
    // On PostgreSQL a failed statement normally makes the rest of the transaction unusable. While
    // this guard is in scope, a failure takes back just its own statement, so the two errors below
    // leave the row 'S' and the transaction intact.
    const TDbGuardedStatements guard(Db());
    EXPECT_EQ(ErrorCodeOf([&] {
                Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (1, 'S')"));
              }),
              dbeDuplicateKey);
    // Fails on the unknown table, not on the division, hence the code for syntax.
    EXPECT_EQ(ErrorCodeOf([&] { Db().Execute(QStringLiteral("SELECT 1/0 FROM Nergens")); }), dbeSyntax);
  }
  EXPECT_TRUE(Db().InTransaction());
  EXPECT_FALSE(Db().TransactionFailed());
  // Runs after the guard is gone, which shows that the transaction really is usable and not merely
  // reported so. The commit then keeps 'S' and 'M'.
  Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (1, 'M')"));
  Db().Commit();
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Standaardmaten")), 2);

  Db().StartTransaction();
  Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (1, 'L')"));
  Db().Rollback();
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Standaardmaten")), 2);
}

TEST_P(DbConnectionTest, AWriterKilledInsideATransactionLeavesTheDatabaseAsItWas) {
  Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (1, 'before')"));
  // Taken before the fork, so the child can open a connection of its own. Using the parent's would
  // have two processes talking over the same connection.
  const TDbConnectionParams params = Params();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child writes half a change and dies without a word.
    try {
      auto db = TDbConnection::Open(params);
      db->StartTransaction();
      for (int i = 0; i < 200; ++i)
        db->Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (?, 'child')"), {i + 100});
      db->Execute(QStringLiteral("UPDATE Standaardmaten SET Maat = 'changed' WHERE Maat = 'before'"));
    } catch (...) {
      // Leaves by _exit, which skips exit handlers and static destructors. The child is a copy of
      // the test process and must not run the parent's clean-up. Code 3 means a database step
      // threw, 4 that the kill did not work; the parent prints the code.
      _exit(3);
    }
    // SIGKILL cannot be caught, so no destructor, rollback or closing of the connection takes
    // place in the child.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not get to the kill (exit " << WEXITSTATUS(status) << ")";
  // The parent's connection is closed and opened again, so the counts come from a newly opened
  // database and not from anything the old connection held.
  Disconnect();
  Reconnect();
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Standaardmaten")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Standaardmaten WHERE Maat = 'before'")), 1);
  // A new write must also go through: the dead writer may not leave a lock behind.
  Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (2, 'after')"));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Standaardmaten")), 2);
}

TEST_P(DbConnectionTest, AnswersCatalogueQuestionsAndChangesTheSchema) {
  EXPECT_TRUE(Db().TableExists(QStringLiteral("ARTIKELS")));
  // A name that is merely the beginning of an existing one must not match.
  EXPECT_FALSE(Db().TableExists(QStringLiteral("Artikel")));
  EXPECT_TRUE(Db().ColumnExists(QStringLiteral("artikels"), QStringLiteral("OPNEMENINWEBSHOP")));
  EXPECT_FALSE(Db().ColumnExists(QStringLiteral("artikels"), QStringLiteral("Nieuw")));
  EXPECT_TRUE(Db().IndexExists(QStringLiteral("artikels"), QStringLiteral("barcodeindex")));
  // The key answers to the index name "PK" although the schema gives it no name.
  EXPECT_TRUE(Db().IndexExists(QStringLiteral("artikels"), QStringLiteral("PK")));
  EXPECT_TRUE(Db().TriggerExists(QStringLiteral("Artikels"), QStringLiteral("BeforInsert_Poscolor")));
  EXPECT_FALSE(Db().TriggerExists(QStringLiteral("Standaardmaten"), QStringLiteral("BeforInsert_Poscolor")));

  // Two rows are present before the column is added, so the default has to reach existing rows
  // too; the count on an empty Nieuw below depends on them.
  Db().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving) VALUES ('a'), ('b')"));
  Db().AddColumn(QStringLiteral("Artikels"), TDbSchema::ParseColumn(QStringLiteral("Nieuw VARCHAR(256) DEFAULT ''")));
  Db().AddColumn(QStringLiteral("Standaardmaten"), TDbSchema::ParseColumn(QStringLiteral("nummer2 INTEGER IDENTITY")));
  EXPECT_TRUE(Db().ColumnExists(QStringLiteral("Artikels"), QStringLiteral("nieuw")));
  EXPECT_EQ(Db().ReadTable(QStringLiteral("Artikels"))->Column(QStringLiteral("nieuw"))->size, 256);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Artikels WHERE Nieuw = ''")), 2);
  // Two rows in one statement must still get separate numbers from the identity added a moment
  // ago, hence a maximum of 2.
  Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (1, 'S'), (1, 'M')"));
  EXPECT_EQ(Count(QStringLiteral("SELECT max(nummer2) FROM Standaardmaten")), 2);

  Db().CreateIndex(QStringLiteral("Artikels"), {QStringLiteral("NieuwIdx"), {{QStringLiteral("Nieuw"), true}}, false});
  EXPECT_TRUE(Db().IndexExists(QStringLiteral("Artikels"), QStringLiteral("nieuwidx")));
  // The index was made with a descending column, and the direction must survive being read back
  // from the catalogue.
  EXPECT_TRUE(Db().ReadTable(QStringLiteral("Artikels"))->Index(QStringLiteral("NieuwIdx"))->columns[0].descending);
  Db().DropIndex(QStringLiteral("Artikels"), QStringLiteral("NieuwIdx"));
  EXPECT_FALSE(Db().IndexExists(QStringLiteral("Artikels"), QStringLiteral("nieuwidx")));
  Db().DropColumn(QStringLiteral("Artikels"), QStringLiteral("Nieuw"));
  EXPECT_FALSE(Db().ColumnExists(QStringLiteral("Artikels"), QStringLiteral("nieuw")));
  // Dropping a column leaves the identity and the defaults working.
  Db().DropColumn(QStringLiteral("Artikels"), QStringLiteral("Besteltekst"));
  Db().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving) VALUES ('c')"));
  // The third row of the table: Nummer goes on at 3 after 'a' and 'b', and Volgorde still copies
  // it.
  EXPECT_EQ(Count(QStringLiteral("SELECT Volgorde FROM Artikels WHERE Omschrijving = 'c'")), 3);

  Db().DropTrigger(QStringLiteral("Artikels"), QStringLiteral("BeforInsert_Poscolor"));
  EXPECT_FALSE(Db().TriggerExists(QStringLiteral("Artikels"), QStringLiteral("BeforInsert_Poscolor")));
  // Just the table and the trigger's name are passed, so what the trigger does comes from the
  // layer under that name.
  Db().CreateTrigger(QStringLiteral("Artikels"), QStringLiteral("BeforInsert_Poscolor"));
  EXPECT_TRUE(Db().TriggerExists(QStringLiteral("Artikels"), QStringLiteral("BeforInsert_Poscolor")));

  // Plain DDL through Execute refreshes the catalogue as well.
  Db().Execute(QStringLiteral("CREATE TABLE Extra (a INTEGER)"));
  EXPECT_TRUE(Db().TableExists(QStringLiteral("extra")));
  Db().DropTable(QStringLiteral("Extra"));
  EXPECT_FALSE(Db().TableExists(QStringLiteral("extra")));
}

// The connection keeps what it read of the schema and, after a change of
// its own, reads again only the table changed: what it then answers is what
// a connection that reads everything anew finds, table list included.
TEST_P(DbConnectionTest, WhatTheConnectionKeepsOfTheSchemaIsWhatAFreshReadFinds) {
  // Compares the names first, order included, then the full text of each table. An ASSERT inside a
  // lambda returns from the lambda alone, so later steps of the test still run; the trace tells
  // which step a failure belongs to.
  const auto same = [&](const char* after) {
    SCOPED_TRACE(after);
    auto fresh = Connect();
    ASSERT_EQ(Db().TableNames(), fresh->TableNames());
    for (const QString& table : fresh->TableNames()) {
      const auto kept = Db().ReadTable(table);
      const auto read = fresh->ReadTable(table);
      ASSERT_TRUE(kept && read) << table.toStdString();
      EXPECT_EQ(kept->ToText(), read->ToText());
    }
  };
  // Every table read (and kept) before the changes.
  for (const QString& table : Db().TableNames())
    ASSERT_TRUE(Db().ReadTable(table));
  TDbTableDef added =
      TDbSchema::Parse(QStringLiteral("TABLE Aaa_eerst\n  Nr INTEGER NOT NULL\n  KEY Nr\n")).Tables()[0];
  Db().CreateTable(added);
  // The three names sort before, after and between the existing ones. A kept list that simply put
  // new tables at its end would differ in order from a fresh read.
  added.name = QStringLiteral("Zzz_laatst");
  Db().CreateTable(added);
  added.name = QStringLiteral("Middel");
  Db().CreateTable(added);
  same("three tables made, first, last and between");
  Db().AddColumn(QStringLiteral("Artikels"), TDbSchema::ParseColumn(QStringLiteral("Nieuw VARCHAR(20)")));
  // Maat is VARCHAR(40) already, as Nr below is already the key of Middel. A change that alters
  // nothing must still leave the kept description equal to the stored one.
  Db().AlterColumn(QStringLiteral("Standaardmaten"), TDbSchema::ParseColumn(QStringLiteral("Maat VARCHAR(40)")));
  Db().CreateIndex(QStringLiteral("Artikels"), {QStringLiteral("NieuwIdx"), {{QStringLiteral("Nieuw"), false}}, false});
  Db().SetKey(QStringLiteral("Middel"), {QStringLiteral("Nr")});
  same("columns, an index and a key changed");
  Db().DropTable(QStringLiteral("Middel"));
  Db().DropIndex(QStringLiteral("Artikels"), QStringLiteral("NieuwIdx"));
  same("a table and an index dropped");
}

// A statement cached by one connection keeps working when the table's
// columns change, through that connection or another: new columns appear,
// dropped ones go, and every value stays in its own column.
TEST_P(DbConnectionTest, CachedStatementsFollowSchemaChangesOfAnyConnection) {
  Db().Execute(
      QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat, Omschrijving) VALUES (7, 'XL', 'ruim')"));
  auto other = Connect();
  const QString all = QStringLiteral("SELECT * FROM Standaardmaten WHERE Artikelgroep = ?");
  // Runs the statement again and finds the value by column name, so it shows whether names and
  // values still belong together. A column that is gone, or a result without rows, gives "(none)".
  const auto value = [&](TDbConnection& c, const char* column) {
    const TDbResult r = c.Execute(all, {7});
    const int i = r.ColumnIndex(QString::fromLatin1(column));
    return i < 0 || r.rows.empty() ? QStringLiteral("(none)") : r.rows[0][i].ToText();
  };
  // The first run on both connections comes before any change, so both hold the statement with the
  // old set of columns.
  for (TDbConnection* c : {&Db(), other.get()})
    ASSERT_EQ(value(*c, "Maat"), "XL");
  const int before = static_cast<int>(other->Execute(all, {7}).columns.size());

  Db().AddColumn(QStringLiteral("Standaardmaten"), TDbSchema::ParseColumn(QStringLiteral("Kleur VARCHAR(20)")));
  // Changed through the first connection alone; the second has to notice the new column when it
  // runs its statement again.
  Db().Execute(QStringLiteral("UPDATE Standaardmaten SET Kleur = 'rood'"));
  for (TDbConnection* c : {&Db(), other.get()}) {
    EXPECT_EQ(static_cast<int>(c->Execute(all, {7}).columns.size()), before + 1);
    EXPECT_EQ(value(*c, "Kleur"), "rood");
    EXPECT_EQ(value(*c, "Maat"), "XL");
  }
  // A column before others goes: the values after it keep their names.
  other->DropColumn(QStringLiteral("Standaardmaten"), QStringLiteral("Omschrijving"));
  for (TDbConnection* c : {&Db(), other.get()}) {
    // One column added and one dropped brings the number back to where it started, so the count
    // alone would not reveal a stale statement; the checks by name below do.
    EXPECT_EQ(static_cast<int>(c->Execute(all, {7}).columns.size()), before);
    EXPECT_EQ(value(*c, "Omschrijving"), "(none)");
    EXPECT_EQ(value(*c, "Maat"), "XL");
    EXPECT_EQ(value(*c, "Kleur"), "rood");
  }
}

TEST_P(DbConnectionTest, AColumnWhoseDefaultReadsTheClockComesToATableWithRows) {
  Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (1, 'S'), (2, 'M')"));
  // The table must already hold rows here: SQLite's own ALTER TABLE does not add a column with a
  // clock default to such a table, so the layer has to reach the result another way.
  Db().AddColumn(QStringLiteral("Standaardmaten"),
                 TDbSchema::ParseColumn(QStringLiteral("Gewijzigd TIMESTAMP DEFAULT CURRENT_TIMESTAMP")));
  Db().AddColumn(QStringLiteral("Standaardmaten"),
                 TDbSchema::ParseColumn(QStringLiteral("Dag DATE NOT NULL DEFAULT CURRENT_DATE")));
  Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (3, 'L')"));
  const TDbResult rows =
      Db().Execute(QStringLiteral("SELECT Artikelgroep, Gewijzigd, Dag FROM Standaardmaten ORDER BY Artikelgroep"));
  ASSERT_EQ(rows.rows.size(), 3u);
  for (const TDbRow& row : rows.rows) {
    EXPECT_TRUE(row[1].ToDateTime().isValid()) << "rows present and new rows get the moment";
    EXPECT_EQ(row[2].ToDate(), QDate::currentDate());
  }
  // The default must be read back as the clock and not as a fixed moment. Otherwise later rows
  // would get the time at which the column was added.
  const auto def = Db().ReadTable(QStringLiteral("Standaardmaten"));
  EXPECT_EQ(def->Column(QStringLiteral("Gewijzigd"))->defaultKind, dkCurrentTimestamp);
  EXPECT_EQ(def->Column(QStringLiteral("Dag"))->defaultKind, dkCurrentDate);
  EXPECT_TRUE(def->Column(QStringLiteral("Dag"))->notNull);
}

TEST_P(DbConnectionTest, PreparesEachStatementOnceAndTakesNamedParameters) {
  // The first run prepares the statement (and may read the table's
  // description once); the next ones prepare nothing.
  Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (?, ?)"),
               {0, QStringLiteral("M")});
  // Read after the first run, so the four inserts that follow must get by on the statement already
  // prepared.
  const qint64 before = Db().PrepareCount();
  for (int i = 1; i < 5; ++i)
    Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (?, ?)"),
                 {i, QStringLiteral("M")});
  EXPECT_EQ(Db().PrepareCount() - before, 0);
  // Parameter names ignore case: "MAAT" fills :maat, and :groep and :Groep are one parameter used
  // twice. The groups run from 0 to 4, so from 2 upwards there are three rows.
  const TDbResult r = Db().ExecuteNamed(
      QStringLiteral(
          "SELECT count(*) FROM Standaardmaten WHERE Maat = :maat AND Artikelgroep >= :groep AND :Groep >= 0"),
      {{QStringLiteral("MAAT"), QStringLiteral("m")}, {QStringLiteral("groep"), 2}});
  EXPECT_EQ(r.Scalar().ToInt64(), 3);
  // For a select this is the number of rows returned, here the single row of the count.
  EXPECT_EQ(r.rowsAffected, 1);
  const TDbResult u =
      Db().Execute(QStringLiteral("UPDATE Standaardmaten SET Omschrijving = 'x' WHERE Artikelgroep < 2"));
  // Groups 0 and 1 were updated; here the figure is the number of rows changed.
  EXPECT_EQ(u.rowsAffected, 2);
}

TEST_P(DbConnectionTest, HandsTheRowsOfASelectOnOneByOneAsExecuteReadsThem) {
  // The number is padded to three digits so that the order by text is the order of insertion.
  // Datum is null in every fifth row, which lets the comparison cover nulls as well.
  for (int i = 0; i < 300; ++i)
    Db().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, Artikelgroep, Prijs, Datum) VALUES (?, ?, ?, ?)"),
                 {QStringLiteral("Artikel %1 \u00e9").arg(i, 3, 10, QLatin1Char('0')), i % 7,
                  TDbValue::Decimal(12345 * i), i % 5 ? TDbValue(QDate(2024, 1, 1).addDays(i)) : TDbValue()});
  const QString sql = QStringLiteral(
      "SELECT Omschrijving, Artikelgroep, Prijs, Datum, Artikelgroep * 2 AS Dubbel FROM Artikels WHERE Artikelgroep "
      "<> ? ORDER BY Omschrijving");
  // Of 300 rows, 43 have group 3, since 300 is 42 times 7 plus 6. This leaves 257 rows; the run
  // with -1 further down excludes none, hence the 43 added there.
  const TDbResult alles = Db().Execute(sql, {3});
  ASSERT_GT(alles.rows.size(), 200u);
  QList<TDbResultColumn> kolommen;
  qint64 gezien = -1;
  // The hook shows what a statement reports when it is done: its columns and row count must be
  // there even though the rows went to the reader one by one.
  Db().SetStatementHook([&](const QString&, const TDbResult& r) {
    kolommen = r.columns;
    gezien = r.rowsAffected;
  });
  std::vector<TDbRow> rijen;
  const qint64 n = Db().ExecuteEach(sql, {3}, [&](TDbRow& rij) { rijen.push_back(std::move(rij)); });
  // The hook refers to local variables, so it has to be taken off before they go out of scope, and
  // before the next statements overwrite them.
  Db().SetStatementHook({});
  EXPECT_EQ(n, static_cast<qint64>(alles.rows.size()));
  EXPECT_EQ(gezien, n);
  ASSERT_EQ(kolommen.size(), alles.columns.size());
  EXPECT_EQ(kolommen[0].name, alles.columns[0].name);
  // The declared length comes along with the column, as in VARCHAR(100).
  EXPECT_EQ(kolommen[0].size, 100);
  // A row moved out by the reader is filled again for the next one.
  ASSERT_EQ(rijen.size(), alles.rows.size());
  for (size_t i = 0; i < rijen.size(); ++i)
    ASSERT_EQ(rijen[i], alles.rows[i]) << "row " << i;
  // The bound value counts; an empty result calls nothing; a write or a
  // wrong count of values is refused.
  EXPECT_EQ(Db().ExecuteEach(sql, {-1}, [](TDbRow&) {}), static_cast<qint64>(alles.rows.size()) + 43);
  int aanroepen = 0;
  EXPECT_EQ(Db().ExecuteEach(QStringLiteral("SELECT Nummer FROM Artikels WHERE Artikelgroep > 100"), {},
                             [&](TDbRow&) { ++aanroepen; }),
            0);
  EXPECT_EQ(aanroepen, 0);
  // RETURNING makes the update yield rows, yet it still counts as a write and is refused.
  EXPECT_EQ(ErrorCodeOf([&] {
              Db().ExecuteEach(QStringLiteral("UPDATE Artikels SET Artikelgroep = 1 RETURNING Nummer"), {},
                               [](TDbRow&) {});
            }),
            dbeInvalidState);
  EXPECT_EQ(ErrorCodeOf([&] { Db().ExecuteEach(sql, {}, [](TDbRow&) {}); }), dbeInvalidState);
  // Group 1 still has its own 43 rows. Had the refused update run, all 300 would be in it.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Artikels WHERE Artikelgroep = 1")), 300 / 7 + 1);
}

TEST_P(DbConnectionTest, OpeningAMissingDatabaseCreatesNothing) {
  TDbConnectionParams p = Params();
  // File and database name are both changed, so the same parameters point at nothing on either
  // engine.
  p.file += QStringLiteral(".missing");
  p.database += QStringLiteral("_missing");
  try {
    TDbConnection::Open(p);
    ADD_FAILURE() << "opened a database that does not exist";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), dbeNotFound) << e.what();
  }
  EXPECT_FALSE(TDbConnection::DatabaseExists(p));
  // SQLite by default creates a file when it opens one that is missing, so the failed attempt must
  // be shown to leave none behind.
  if (Engine() == deSQLite) {
    EXPECT_FALSE(QFileInfo::exists(p.file));
  }
  EXPECT_TRUE(TDbConnection::DatabaseExists(Params()));
  // Names are found and opened without regard to case, as they were made.
  TDbConnectionParams upper = Params();
  upper.database = upper.database.toUpper();
  // Checked for the server alone: just the database name was put in upper case, and the file path
  // was left as it is.
  if (Engine() == dePostgreSQL) {
    EXPECT_TRUE(TDbConnection::DatabaseExists(upper));
    EXPECT_NO_THROW(TDbConnection::Open(upper));
  }
}

TEST_P(DbConnectionTest, OffersTheDateExpressionsThatDifferBetweenEngines) {
  Db().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, Datum, Gewijzigd) VALUES ('a', ?, ?)"),
               {QDate(2024, 2, 27), QDateTime(QDate(2023, 12, 31), QTime(23, 30))});
  const TDbConnection& c = Db();
  // The expressions are pasted into the statement as SQL text. One of them contains the
  // placeholder, so the number of days can be bound like any other value.
  const TDbResult r = Db().Execute(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM Artikels")
                                       .arg(c.AddDays(QStringLiteral("Datum"), QStringLiteral("?")),
                                            c.DaysBetween(QStringLiteral("Gewijzigd"), QStringLiteral("Datum")),
                                            c.YearOf(QStringLiteral("Gewijzigd")), c.MonthOf(QStringLiteral("Datum")),
                                            c.DayOf(QStringLiteral("Datum")), c.DateOf(QStringLiteral("Gewijzigd"))),
                                   {3});
  ASSERT_EQ(r.rows.size(), 1u);
  // Three days after 27 February 2024 is 1 March, as that year has a 29 February.
  EXPECT_EQ(r.rows[0][0].ToDate(), QDate(2024, 3, 1));
  // From 31 December to 27 February is 31 plus 27 days. The 23:30 in Gewijzigd must not take a day
  // off, so the dates are counted and not the hours.
  EXPECT_EQ(r.rows[0][1].ToInt64(), 58);
  EXPECT_EQ(r.rows[0][2].ToInt64(), 2023);
  EXPECT_EQ(r.rows[0][3].ToInt64(), 2);
  EXPECT_EQ(r.rows[0][4].ToInt64(), 27);
  EXPECT_EQ(r.rows[0][5].ToDate(), QDate(2023, 12, 31));
  // Dates compare as dates on both engines, also against a parameter.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Artikels WHERE %1 < ?")
                      .arg(c.AddDays(QStringLiteral("Datum"), QStringLiteral("30"))),
                  {QDate(2024, 3, 28)}),
            0);
  // 27 February plus 30 days is 28 March. It is not before that day, hence the 0 above, but it is
  // before the 29th.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Artikels WHERE %1 < ?")
                      .arg(c.AddDays(QStringLiteral("Datum"), QStringLiteral("30"))),
                  {QDate(2024, 3, 29)}),
            1);
}

BREVANTO_ON_BOTH_ENGINES(DbConnectionTest);

// Only a server connection can be lost.
class DbServerTest : public TDatabaseTest {};

TEST_P(DbServerTest, ALostConnectionRaisesTheLostConnectionCode) {
  // A second connection is needed to end the first one's server process and stay usable itself.
  auto admin = Connect();
  const qint64 pid = Db().Execute(QStringLiteral("SELECT pg_backend_pid()")).Scalar().ToInt64();
  // The cast is there because the value is bound as a 64-bit number while the server function
  // takes an int.
  admin->Execute(QStringLiteral("SELECT pg_terminate_backend(?::int)"), {static_cast<std::int64_t>(pid)});
  // Tried twice, so the loss must be reported again the second time. The connection may not
  // quietly reconnect, as a caller would then go on without its transaction or session state.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      Db().Execute(QStringLiteral("SELECT 1"));
      ADD_FAILURE() << "the statement ran on a terminated connection";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.ErrorCode(), dbeConnectionLost) << e.what();
      EXPECT_TRUE(e.IsConnectionLoss());
    }
  }
}

// Written out with the server engine alone, as these tests use functions that SQLite does not
// have.
INSTANTIATE_TEST_SUITE_P(Server, DbServerTest, ::testing::Values(dePostgreSQL), brevanto::test::EngineName);

// A quote inside a name is doubled on both engines. For PostgreSQL the name is also put in lower
// case, letters beyond ASCII included, while SQLite keeps it as written; an empty name gives just
// the pair of quotes. No database is needed, so this is a plain TEST.
TEST(DbSqlNames, AreQuotedForEachEngineWhateverTheirCharacters) {
  const struct {
    const char* name;
    const char* sqlite;
    const char* postgres;
  } cases[] = {
      {"Nummer", "\"Nummer\"", "\"nummer\""},
      {"BTW_Hoogte2", "\"BTW_Hoogte2\"", "\"btw_hoogte2\""},
      {"Zeg \"ja\"", "\"Zeg \"\"ja\"\"\"", "\"zeg \"\"ja\"\"\""},
      {"Größe", "\"Größe\"", "\"größe\""},
      {"ÉÉN \"X\"", "\"ÉÉN \"\"X\"\"\"", "\"één \"\"x\"\"\""},
      {"", "\"\"", "\"\""},
  };
  for (const auto& c : cases) {
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(QuoteName(name, deSQLite), QString::fromUtf8(c.sqlite)) << c.name;
    EXPECT_EQ(QuoteName(name, dePostgreSQL), QString::fromUtf8(c.postgres)) << c.name;
  }
}
