// The shipped payment systems: a new administration receives all 21 with
// their parameter rows at default values; a refresh rewrites what the
// definitions own and keeps the retailer's values.
#include "U_UpgradeFixture.h"

#include "schema/U_PaymentForms.h"
#include "schema/U_PaymentSystems.h"

#include <QRegularExpression>

using namespace brevanto;
using namespace brevanto::test;

namespace {
// Runs UpdatePaymentSystems on the tables Betalingssystemen and Betalingssystemenregels and reads
// the outcome back with plain SQL. A test calls Seed once for a first fill, or changes rows after
// it and calls Seed again to see what a refresh overwrites, restores, removes or leaves. Param
// reads one cell of a parameter row by system number and position. The member duplicates gathers
// the conflicts that the callback reports during a test.
class PaymentSystems : public TUpgradeTest {
 protected:
  void Seed() {
    UpdatePaymentSystems(Db(), [this] { ++duplicates; });
  }
  // The column name is put into the SQL text because an identifier cannot be a bound parameter;
  // number and position are bound. A NULL cell reads as "<null>", which keeps it apart from an
  // empty text.
  QString Param(int system, int position, const QString& column = "Waarde") {
    return Value(QString("SELECT %1 FROM Betalingssystemenregels WHERE Nummer = ? AND Volgorde = ?").arg(column),
                 {system, position});
  }
  // GoogleTest makes a new fixture object for each test, so the count starts at 0; within a test
  // it adds up over repeated Seed calls.
  int duplicates = 0;
};
}  // namespace

TEST_P(PaymentSystems, EmptyTablesGetTheTwentyOneSystems) {
  Seed();
  EXPECT_EQ(Rows("SELECT Nummer FROM Betalingssystemen ORDER BY Nummer"),
            QList<QStringList>({{"2"},  {"10"}, {"11"}, {"19"}, {"25"}, {"26"}, {"27"}, {"29"}, {"31"},  {"32"}, {"34"},
                                {"35"}, {"36"}, {"37"}, {"38"}, {"39"}, {"40"}, {"41"}, {"42"}, {"200"}, {"201"}}));
  // The total over all systems, so one parameter more or less in any definition changes it.
  EXPECT_EQ(Count("Betalingssystemenregels"), 113);
  EXPECT_EQ(Count("Betalingssystemen", "Naam <> Groep"), 0);
  EXPECT_EQ(Value("SELECT psptransaction FROM Betalingssystemen WHERE Nummer = 31"), "Klarna-5");
  EXPECT_EQ(Value("SELECT psptransaction FROM Betalingssystemen WHERE Nummer = 40"), "Rabo OnlineKassa");
  // Descriptions are cut to their column; hidden language rows.
  EXPECT_EQ(Param(42, 3, "N_Omschrijving"), "Product/Subscription plan");
  EXPECT_EQ(Param(2, 3, "Visible"), "False");
  EXPECT_EQ(Param(2, 1, "Visible"), "True");
  // Defaults: a blank default writes no value, "empty" an empty text.
  EXPECT_EQ(Param(2, 1), "<null>");
  // The stored text is a single space; a comparison with "" would fail.
  EXPECT_EQ(Param(27, 7), " ");
  EXPECT_EQ(Param(2, 8), "{$http_pref_payment}");
  // French descriptions only where the definitions give them.
  EXPECT_EQ(Param(19, 1, "F_Omschrijving"), "MerchantId");
  EXPECT_EQ(Param(2, 1, "F_Omschrijving"), "<null>");
  EXPECT_EQ(Param(29, 1, "F_Omschrijving"), "Websitekey");
  EXPECT_EQ(Param(29, 3, "F_Omschrijving"), "<null>");
  // Choice lists: one choice per line, separated by a carriage return alone.
  const QString sisow = Param(25, 4, "Keuzen");
  // 23 parts means 22 separators; a carriage return after the last choice would give an empty 24th
  // part.
  EXPECT_EQ(sisow.split('\r').size(), 23);
  EXPECT_FALSE(sisow.contains('\n'));
  EXPECT_EQ(Param(27, 5, "Keuzen").split('\r').size(), 170);
  EXPECT_EQ(Param(27, 5, "Keuzen").split('\r').mid(0, 3), QStringList({"EUR - 978", "USD - 840", "CFA - 952"}));
  EXPECT_EQ(Param(29, 5, "Keuzen").split('\r').first(), "");
  EXPECT_EQ(Param(38, 3, "Keuzen"), MultiSafepayGateways());
  // Code blocks: both forms, only the template form, or none.
  EXPECT_TRUE(Value("SELECT Codeblock FROM Betalingssystemen WHERE Nummer = 2").contains("_xclick"));
  EXPECT_TRUE(Value("SELECT codeblocktvl FROM Betalingssystemen WHERE Nummer = 2").contains("psp_success"));
  // A form that is not defined is stored as an empty text; a NULL would read as "<null>".
  EXPECT_EQ(Value("SELECT Codeblock FROM Betalingssystemen WHERE Nummer = 35"), "");
  EXPECT_TRUE(Value("SELECT codeblocktvl FROM Betalingssystemen WHERE Nummer = 35").contains("sha512"));
  EXPECT_EQ(duplicates, 0);
}

TEST_P(PaymentSystems, EveryParameterTagOfAFormHasItsRow) {
  Seed();
  // captured(0) is the whole tag with its brackets, which is also how the Tag column is searched
  // below.
  const QRegularExpression tag("<(BR_(PAYMENTPROCESS|OPG|WSP|PSP)[A-Z0-9_]*)/>");
  for (const QStringList& system : Rows("SELECT Nummer, Codeblock, codeblocktvl FROM Betalingssystemen")) {
    // Column 0 is the system number; mid(1) leaves the two code blocks.
    for (const QString& form : system.mid(1)) {
      auto it = tag.globalMatch(form);
      while (it.hasNext()) {
        const QString t = it.next().captured(0);
        if (t.contains("LANGUAGE/>"))
          continue;  // filled by the publication whatever the system
        // A tag may be stored alone or behind other text. In "%_" the underscore stands for one
        // character, so the LIKE branch needs something in front of the tag. A count of 0 is a tag
        // without a parameter, 2 a tag claimed twice.
        EXPECT_EQ(Count("Betalingssystemenregels", "Nummer = ? AND (Tag = ? OR Tag LIKE ?)",
                        {system[0].toInt(), t, "%_" + t}),
                  1)
            << system[0].toStdString() << " " << t.toStdString();
      }
    }
  }
}

// The first Seed fills the tables, the statements after it alter rows, and the second Seed is the
// one under test. A new case needs both a change above that call and an expectation below it.
TEST_P(PaymentSystems, RefreshKeepsValuesAndRewritesWhatTheDefinitionOwns) {
  Seed();
  // A duplicate of PayPal, user values and changed shipped columns.
  Db().Execute(
      "INSERT INTO Betalingssystemen (Nummer, Naam, Groep, Codeblock) VALUES (1001000002, 'Copy', 'PayPal', 'x')");
  // Codeblock is not given and so is NULL, which shows below that the refresh passed this row by.
  Db().Execute("INSERT INTO Betalingssystemen (Nummer, Naam, Groep) VALUES (1002, 'Other case', 'paypal')");
  Db().Execute("UPDATE Betalingssystemenregels SET Waarde = 'me@shop.nl' WHERE Nummer = 2 AND Volgorde = 1");
  Db().Execute(
      "UPDATE Betalingssystemenregels SET Waarde = 'USD - 840', N_Omschrijving = 'Old', Keuzen = 'A' "
      "WHERE Nummer = 27 AND Volgorde = 5");
  Db().Execute("UPDATE Betalingssystemenregels SET Var = '2', Waarde = '0 - LIVE' WHERE Nummer = 31 AND Volgorde = 3");
  Db().Execute("UPDATE Betalingssystemenregels SET Waarde = 'xx' WHERE Nummer = 10 AND Volgorde = 7");
  Db().Execute("UPDATE Betalingssystemenregels SET Waarde = 'gone' WHERE Nummer = 25 AND Volgorde = 4");
  Db().Execute("UPDATE Betalingssystemenregels SET Keuzen = 'x' WHERE Nummer = 25 AND Volgorde = 4");
  Db().Execute("UPDATE Betalingssystemen SET Codeblock = 'mine', codeblocktvl = 'mine' WHERE Nummer = 29");
  Db().Execute("INSERT INTO Betalingssystemenregels (Nummer, Volgorde, Tag) VALUES (29, 2, 'old')");
  // The refresh removes this system with its parameter rows. Being outside the shipped numbers is
  // not enough for that, as the copy 1001000002 stays.
  Db().Execute("INSERT INTO Betalingssystemen (Nummer, Naam, Groep) VALUES (101, 'Old', 'Old')");
  Db().Execute("INSERT INTO Betalingssystemenregels (Nummer, Volgorde, Tag) VALUES (101, 1, 'old')");
  Db().Execute("DELETE FROM Betalingssystemenregels WHERE Nummer = 2 AND Volgorde = 9");
  Seed();
  EXPECT_EQ(Param(2, 1), "me@shop.nl");
  EXPECT_EQ(Param(2, 9), "{$http_pref_payment}") << "a missing parameter comes back with its default";
  EXPECT_TRUE(Value("SELECT Codeblock FROM Betalingssystemen WHERE Nummer = 1001000002").contains("_xclick"));
  // The copy started without any parameter row, so all nine were added by the second run.
  EXPECT_EQ(Count("Betalingssystemenregels", "Nummer = 1001000002"), 9) << "the duplicate gets the parameters";
  EXPECT_EQ(Value("SELECT Codeblock FROM Betalingssystemen WHERE Nummer = 1002"), "<null>")
      << "a group that differs in case is not refreshed";
  EXPECT_EQ(Param(27, 5), "USD - 840");
  EXPECT_EQ(Param(27, 5, "N_Omschrijving"), "DEVISE");
  EXPECT_EQ(Param(27, 5, "Keuzen").split('\r').size(), 170);
  EXPECT_EQ(Param(31, 3, "Var"), "3");
  EXPECT_EQ(Param(31, 3), "0 - LIVE");
  // Unlike the other changed values, 'xx' does not survive here but gives way to fr_FR.
  EXPECT_EQ(Param(10, 7), "fr_FR");
  EXPECT_EQ(Param(25, 4), "gone");
  EXPECT_EQ(Param(25, 4, "Keuzen").split('\r').size(), 23);
  EXPECT_EQ(Value("SELECT Codeblock FROM Betalingssystemen WHERE Nummer = 29"), "");
  EXPECT_EQ(Value("SELECT codeblocktvl FROM Betalingssystemen WHERE Nummer = 29"), "");
  EXPECT_EQ(Count("Betalingssystemenregels", "Nummer = 29 AND Volgorde = 2"), 0);
  EXPECT_EQ(Count("Betalingssystemen", "Nummer = 101"), 0);
  EXPECT_EQ(Count("Betalingssystemenregels", "Nummer = 101"), 0);
}

TEST_P(PaymentSystems, BuckarooTestModeIsNormalised) {
  Seed();
  const struct {
    QString before, after;
  } cases[] = {{"", "test"},
               {"live", "live"},
               {"test", "test"},
               {QString::fromUtf8(kBuckarooLiveCheckout), "live"},
               {"anything", "test"}};
  for (const auto& c : cases) {
    // Each round overwrites the value first, so the rounds do not depend on each other. Only
    // 'live' and the text of kBuckarooLiveCheckout end as live; a blank or other text ends as
    // test.
    Db().Execute("UPDATE Betalingssystemenregels SET Waarde = ? WHERE Nummer = 29 AND Volgorde = 4", {c.before});
    Seed();
    EXPECT_EQ(Param(29, 4), c.after) << c.before.toStdString();
  }
}

TEST_P(PaymentSystems, ANumberUsedUnderAnotherNameIsReportedAndTheRestGoesOn) {
  Db().Execute("INSERT INTO Betalingssystemen (Nummer, Naam, Groep) VALUES (2, 'Mine', 'Mine')");
  // A position taken by another tag in a system keyed by position and tag.
  Db().Execute("INSERT INTO Betalingssystemen (Nummer, Naam, Groep) VALUES (201, 'WSpay', 'WSpay')");
  Db().Execute("INSERT INTO Betalingssystemenregels (Nummer, Volgorde, Tag, Waarde) VALUES (201, 1, 'own', 'kept')");
  Seed();
  // One report for number 2, held by 'Mine', and one for position 1 of system 201, held by the tag
  // 'own'.
  EXPECT_EQ(duplicates, 2);
  EXPECT_EQ(Value("SELECT Naam FROM Betalingssystemen WHERE Nummer = 2"), "Mine");
  EXPECT_EQ(Param(201, 1), "kept");
  // The own row plus one from the definition: the conflict costs only the position that was taken.
  EXPECT_EQ(Count("Betalingssystemenregels", "Nummer = 201"), 2);
  // The 19 systems added plus the two rows that were there first; 'Mine' stands in the place of
  // the shipped number 2.
  EXPECT_EQ(Count("Betalingssystemen"), 21);
}

BREVANTO_UPGRADE_ON_BOTH_ENGINES(PaymentSystems);
