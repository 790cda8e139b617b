// How the tables of the base schema behave on both engines: the till-colour
// and sale-code triggers, keys that hold NULLs, time stamps in local time,
// Volgorde of a new article and case-insensitive text.
#include <gtest/gtest.h>

#include "schema/U_BaseSchema.h"
#include "support/core/U_TestDatabase.h"

#include <QDateTime>

#include <atomic>
#include <ctime>
#include <thread>

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

// Makes single tables from the description on a live engine and looks at what inserts, updates and
// deletes do to them, so the rules checked here are those of the database itself. A test calls
// Make with the tables it needs, writes with plain SQL and reads back through Value, Count or
// Code. The steps inside a test build on the rows left by the steps before them, so their order
// matters. The same SQL runs on both engines and has to be valid in both dialects.
class BaseSchemaBehaviour : public TDatabaseTest {
 protected:
  // The result of Table is dereferenced without a check, so each name has to be one that the
  // description holds.
  void Make(std::initializer_list<const char*> tables) {
    for (const char* t : tables)
      Db().CreateTable(*BaseSchema().Table(QString::fromLatin1(t)));
  }
  TDbValue Value(const QString& sql, const QList<TDbValue>& params = {}) { return Db().Execute(sql, params).Scalar(); }
  qint64 Count(const QString& sql) { return Value(sql).ToInt64(); }
  // The reference is the handle for a sale, because the code is what the trigger decides. The
  // tests give every sale a different reference, so the query finds one row.
  int Code(TDbConnection& db, const QString& reference) {
    return static_cast<int>(
        db.Execute("SELECT Verkoopcode FROM Verkoophandelingen WHERE Referentienummer = ?", {reference})
            .Scalar()
            .ToInt64());
  }
};

}  // namespace

TEST_P(BaseSchemaBehaviour, ANewGroupCategorySubcategoryOrArticleGetsATillColourFrom0To9) {
  Make({"Artikels", "Artikelgroepen", "Categorieen", "Subcategorieen"});
  for (int i = 0; i < 60; ++i) {
    const QString n = QString::number(i);
    // 99 lies outside 0 to 9, so the range check below also proves that a colour supplied by the
    // insert is replaced. The other three inserts leave the column out.
    Db().Execute("INSERT INTO Artikels (Omschrijving, poscolor) VALUES (?, 99)", {n});
    Db().Execute("INSERT INTO Artikelgroepen (Omschrijving) VALUES (?)", {n});
    Db().Execute("INSERT INTO Categorieen (Artikelgroep, Categorie) VALUES (1, ?)", {n});
    Db().Execute("INSERT INTO Subcategorieen (Artikelgroep, Categorie, Omschrijving) VALUES (1, 1, ?)", {n});
  }
  for (const char* t : {"Artikels", "Artikelgroepen", "Categorieen", "Subcategorieen"}) {
    const QString table = QString::fromLatin1(t);
    // BETWEEN is not true for NULL, so a row left without a colour would also bring the count
    // below 60.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM " + table + " WHERE poscolor BETWEEN 0 AND 9"), 60) << t;
    // Guards against a constant colour without asking for an exact spread. With an even draw from
    // ten colours, 60 rows would fall into four or fewer with a chance far below one in a billion.
    EXPECT_GE(Count("SELECT COUNT(DISTINCT poscolor) FROM " + table), 5) << t;
  }
  // Only a new row is coloured: an edit keeps the colour given.
  Db().Execute("UPDATE Artikelgroepen SET poscolor = 4");
  // Touches another column only. If an update drew a new colour, many of the 60 rows would no
  // longer hold 4 and the count below would drop.
  Db().Execute("UPDATE Artikelgroepen SET Omschrijving = Omschrijving || 'x'");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Artikelgroepen WHERE poscolor = 4"), 60);
}

// One table goes through the whole life of the codes, which come out as 1, 2, 101, 101 and 1.
TEST_P(BaseSchemaBehaviour, ANewSaleGetsTheHighestSaleCodePlusOne) {
  Make({"Verkoophandelingen"});
  Db().Execute("INSERT INTO Verkoophandelingen (Referentienummer) VALUES ('a')");
  EXPECT_EQ(Code(Db(), "a"), 1);
  // A code the program supplies is replaced.
  Db().Execute("INSERT INTO Verkoophandelingen (Referentienummer, Verkoopcode) VALUES ('b', 500)");
  // The 500 is neither kept nor taken as the highest: only a's 1 is present, so b gets 2.
  EXPECT_EQ(Code(Db(), "b"), 2);
  // Codes can be edited: the next follows the highest present ...
  Db().Execute("UPDATE Verkoophandelingen SET Verkoopcode = 100 WHERE Referentienummer = 'a'");
  Db().Execute("INSERT INTO Verkoophandelingen (Referentienummer) VALUES ('c')");
  // a now holds 100 and b still 2, so the next code is 101.
  EXPECT_EQ(Code(Db(), "c"), 101);
  // ... and a deleted highest code is handed out again.
  Db().Execute("DELETE FROM Verkoophandelingen WHERE Referentienummer = 'c'");
  Db().Execute("INSERT INTO Verkoophandelingen (Referentienummer) VALUES ('d')");
  // With c gone the highest is a's 100 again, so d gets the code c had. A code noted elsewhere can
  // therefore come to mean another sale.
  EXPECT_EQ(Code(Db(), "d"), 101);
  // NULL codes do not count.
  Db().Execute("UPDATE Verkoophandelingen SET Verkoopcode = NULL");
  Db().Execute("INSERT INTO Verkoophandelingen (Referentienummer) VALUES ('e')");
  // a, b and d are still there but hold no code, so numbering starts again at 1 as in an empty
  // table.
  EXPECT_EQ(Code(Db(), "e"), 1);
}

// If the second insert did not wait, it would see only the committed code 1 and hand out 2, the
// code the open transaction has already given.
TEST_P(BaseSchemaBehaviour, TwoWorkstationsNeverGetTheSameSaleCode) {
  Make({"Verkoophandelingen"});
  Db().Execute("INSERT INTO Verkoophandelingen (Referentienummer) VALUES ('first')");
  auto second = Connect();
  // The first workstation adds a sale inside a transaction that stays open ...
  Db().StartTransaction();
  Db().Execute("INSERT INTO Verkoophandelingen (Referentienummer) VALUES ('one')");
  // ... while the second adds one too: it waits for the first to finish.
  std::atomic<bool> done{false};
  // Written by the other thread and read only after join, so it needs no lock. The flag above is
  // read while the thread runs and is atomic for that reason.
  std::string failure;
  std::thread other([&] {
    // An exception that leaves a thread's function ends the whole process, so it is kept as text
    // and checked after the join.
    try {
      second->Execute("INSERT INTO Verkoophandelingen (Referentienummer) VALUES ('two')");
    } catch (const std::exception& e) {
      failure = e.what();
    }
    done = true;
  });
  // Gives the thread time to reach its insert. The pause must stay shorter than the time a
  // connection waits for a lock, or the insert would fail instead of waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // This must not become an ASSERT: leaving the test here would destroy a thread that is not
  // joined, which ends the process.
  EXPECT_FALSE(done.load());
  // The commit has to come before the join, since the thread cannot finish while this transaction
  // holds it up.
  Db().Commit();
  other.join();
  EXPECT_EQ(failure, "");
  // 'first' has 1, so the sale that was open first gets 2 and the waiting one sees it and gets 3.
  EXPECT_EQ(Code(Db(), "one"), 2);
  EXPECT_EQ(Code(Db(), "two"), 3);
}

// By default both engines treat NULLs in a unique key as different from each other, so the
// refusals below need more than a plain unique constraint.
TEST_P(BaseSchemaBehaviour, AKeyWithANullIdentifiesItsRow) {
  Make({"Standaardmaten", "settings", "cachemediablocks"});
  Db().Execute("INSERT INTO Standaardmaten (Artikelgroep, Maat, Omschrijving) VALUES (1, NULL, 'geen maat')");
  Db().Execute("INSERT INTO Standaardmaten (Artikelgroep, Maat, Omschrijving) VALUES (NULL, 'M', 'geen groep')");
  Db().Execute("INSERT INTO Standaardmaten (Artikelgroep, Maat, Omschrijving) VALUES (NULL, NULL, 'niets')");
  // The same key with the same NULL is a duplicate.
  for (const char* dup : {"INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (1, NULL)",
                          "INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (NULL, 'm')",
                          "INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (NULL, NULL)"}) {
    // The second statement writes 'm' where the stored key has 'M', so it also shows that case is
    // ignored beside a NULL. The error code is checked to make sure that the key, and not some
    // other fault, refused the row.
    try {
      Db().Execute(QString::fromLatin1(dup));
      ADD_FAILURE() << dup << " was accepted";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.ErrorCode(), dbeDuplicateKey) << dup;
    }
  }
  // An update that would make two keys equal is refused too.
  EXPECT_THROW(Db().Execute("UPDATE Standaardmaten SET Artikelgroep = 1 WHERE Maat IS NULL AND Artikelgroep IS NULL"),
               EDatabaseError);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Standaardmaten"), 3);
  // The row still has both NULLs, so the refused update changed nothing.
  EXPECT_EQ(Value("SELECT Omschrijving FROM Standaardmaten WHERE Artikelgroep IS NULL AND Maat IS NULL"),
            TDbValue("niets"));

  Db().Execute("INSERT INTO settings (\"key\", value) VALUES (NULL, 'a')");
  EXPECT_THROW(Db().Execute("INSERT INTO settings (\"key\", value) VALUES (NULL, 'b')"), EDatabaseError);
  Db().Execute("INSERT INTO settings (\"key\", value) VALUES ('Common_Money_ExTax', 'TRUE')");
  EXPECT_THROW(Db().Execute("INSERT INTO settings (\"key\", value) VALUES ('COMMON_MONEY_EXTAX', 'FALSE')"),
               EDatabaseError);

  // A key of six columns, most of them nullable, beside an identity outside it.
  Db().Execute("INSERT INTO cachemediablocks (type, field, lang) VALUES (1, NULL, 'nl')");
  // Differs from the row before only in the case of lang.
  EXPECT_THROW(Db().Execute("INSERT INTO cachemediablocks (type, field, lang) VALUES (1, NULL, 'NL')"), EDatabaseError);
  // Another language is accepted, so sharing the NULL in field is not enough for a clash.
  Db().Execute("INSERT INTO cachemediablocks (type, field, lang) VALUES (1, NULL, 'en')");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM cachemediablocks"), 2);
}

TEST_P(BaseSchemaBehaviour, TimeStampsDefaultToTheLocalTime) {
  // A zone far from UTC, so that a UTC stamp would show.
  const QByteArray savedTz = qgetenv("TZ");
  qputenv("TZ", "Pacific/Kiritimati");
  // Makes the C library read TZ again; setting the variable alone need not reach its local time
  // functions.
  tzset();
  // A PostgreSQL session has a time zone of its own, which a later change of this process's
  // environment does not reach, so the connection is opened again under the new zone.
  Disconnect();
  Reconnect();
  Make({"Talen", "Artikels", "CatalogusPaginas"});
  Db().Execute("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES ('NL', TRUE, FALSE)");
  Db().Execute("INSERT INTO Artikels (Omschrijving) VALUES ('Tulp')");
  Db().Execute("INSERT INTO CatalogusPaginas (Volgorde, Naam) VALUES (1, 'Home')");
  // Must be taken before the old zone is put back, so that it is local time in the same zone as
  // the stamps.
  const QDateTime now = QDateTime::currentDateTime();
  const QDateTime created = Value("SELECT CreatedOn FROM Talen").ToDateTime();
  const QDateTime edited = Value("SELECT editedon FROM Artikels").ToDateTime();
  const QDate date = Value("SELECT date FROM CatalogusPaginas").ToDate();
  // A null value means that TZ was not set at all, which differs from set but empty, so it is
  // removed again rather than set.
  if (savedTz.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", savedTz);
  tzset();
  // This zone is 14 hours ahead of UTC, so a UTC stamp would be about 50400 seconds off, against
  // the 120 allowed for the time the test takes.
  EXPECT_LT(std::abs(created.secsTo(now)), 120)
      << created.toString().toStdString() << " vs " << now.toString().toStdString();
  EXPECT_LT(std::abs(edited.secsTo(now)), 120);
  EXPECT_EQ(date, now.date());
}

TEST_P(BaseSchemaBehaviour, VolgordeOfANewArticleIsItsNumber) {
  Make({"Artikels"});
  // Two rows in one statement, so the default has to be worked out for each row.
  Db().Execute("INSERT INTO Artikels (Omschrijving) VALUES ('a'), ('b')");
  // A Volgorde given in the insert is kept, unlike the till colours and sale codes, which are
  // replaced.
  Db().Execute("INSERT INTO Artikels (Omschrijving, Volgorde) VALUES ('c', 7)");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Artikels WHERE Volgorde = Nummer"), 2);
  EXPECT_EQ(Value("SELECT Volgorde FROM Artikels WHERE Omschrijving = 'c'").ToInt64(), 7);
  // The defaults as listed.
  const TDbResult r = Db().Execute(
      "SELECT Publicatiestatus, OpnemenInWebShop, AanbiedingInWebShop, optie1type, discountformvalidity, "
      "subscriptpayperiods, orderstep, uploadincart_id_required FROM Artikels WHERE Omschrijving = 'a'");
  // The second index follows the select list, from 0 for Publicatiestatus to 7 for
  // uploadincart_id_required, so a column added there has to go at the end.
  EXPECT_EQ(r.rows[0][0].ToInt64(), 1);
  EXPECT_TRUE(r.rows[0][1].ToBool());
  EXPECT_FALSE(r.rows[0][2].ToBool());
  // Tells a stored FALSE from a missing value, which the check for false alone might not do.
  EXPECT_FALSE(r.rows[0][2].IsNull());
  EXPECT_EQ(r.rows[0][3].ToInt64(), 0);
  EXPECT_EQ(r.rows[0][4].ToInt64(), 30);
  EXPECT_EQ(r.rows[0][5].ToInt64(), 3);
  EXPECT_EQ(r.rows[0][6].ToDecimalRaw(), 10000);
  EXPECT_TRUE(r.rows[0][7].ToBool());
}

TEST_P(BaseSchemaBehaviour, TextComparesWithoutCaseBeyondAsciiButForTheTenColumns) {
  Make({"Klanten", "Bezorgvormen"});
  Db().Execute(
      "INSERT INTO Klanten (Bedrijfsnaam, Plaats) VALUES ('Ölmühle', 'Düsseldorf'), ('Bakker', 'Zwolle'), "
      "('Émile', 'Årdal')");
  // Needs Ü and ü to be equal. A comparison that folds only the letters A to Z, such as SQLite's
  // NOCASE, would find nothing.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Klanten WHERE Plaats = 'DÜSSELDORF'"), 1);
  // LIKE is checked apart from = because by default SQLite folds only ASCII letters in it and
  // PostgreSQL none.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Klanten WHERE Plaats LIKE 'düs%'"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Klanten WHERE Bedrijfsnaam LIKE 'öl%'"), 1);
  const TDbResult order = Db().Execute("SELECT Bedrijfsnaam FROM Klanten ORDER BY Bedrijfsnaam");
  // Only the first place is checked; the order of the two names with accented capitals is left
  // open.
  EXPECT_EQ(order.rows[0][0], TDbValue("Bakker"));
  // The sizes stay VARCHAR(n) for the schema operations.
  EXPECT_EQ(Db().ReadTable("Klanten")->Column("Plaats")->size, 80);
  // Bezorgvormen.label has no collation: case counts there.
  Db().Execute("INSERT INTO Bezorgvormen (Omschrijving, label) VALUES ('Post', 'PostNL')");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Bezorgvormen WHERE label = 'postnl'"), 0);
  // The same table finds 'Post' under another case, so the difference belongs to the column and
  // not to the table.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Bezorgvormen WHERE Omschrijving = 'POST'"), 1);
}

BREVANTO_ON_BOTH_ENGINES(BaseSchemaBehaviour);
