// The employees table of the data module keeps someone who can log in and
// change rights: its post and delete checks on a real administration.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_Presenter.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestVerwijderen.h"

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Runs the employees table of one open test administration. Toevoegen writes rows with SQL, beside
// the table component, so the component's own checks do not judge the setup; Naar then reads them
// in and puts the cursor on one; Rechten asks the database what was really stored. The scripted
// presenter is declared before the administration and so is destroyed after it.
class Werknemers : public ::testing::Test {
 protected:
  void SetUp() override {
    admin.VersieActueel();
    ASSERT_TRUE(admin.Verbinden());
    ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
    t = admin.DataMod().Werknemers_Table;
    ASSERT_NE(t, nullptr);
  }
  // The first arg call fills both places of %1, the second fills %2 and %3 together: (3, true,
  // false) gives VALUES (3, 'W3', TRUE, FALSE).
  void Toevoegen(int nummer, bool inloggen, bool rechten) {
    ExecCompanySql(QStringLiteral("INSERT INTO Werknemers (Nummer, Naam, Inloggen, RechtenWijzigen) VALUES (%1, "
                                  "'W%1', %2, %3)")
                       .arg(nummer)
                       .arg(inloggen ? "TRUE" : "FALSE", rechten ? "TRUE" : "FALSE"));
  }
  // The Refresh brings in rows that Toevoegen wrote with SQL. A failing ASSERT leaves this helper
  // only; the test that called it runs on.
  void Naar(int nummer) {
    t->Refresh();
    ASSERT_TRUE(t->Locate(QStringLiteral("Nummer"), {TDbValue(nummer)}));
  }
  // Any text other than true, in whatever capitals, counts as no right, an empty one included.
  bool Rechten(int nummer) {
    return LookupFieldValue(QStringLiteral("Werknemers"), QStringLiteral("RechtenWijzigen"), QStringLiteral("Nummer"),
                            QString::number(nummer), false)
               .compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
  }
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  TMBTable* t = nullptr;
};

}  // namespace

TEST_F(Werknemers, TheLastAdministratorCannotLoseTheRightToChangeRights) {
  Toevoegen(1, true, true);
  Toevoegen(2, false, false);
  Naar(1);
  t->Edit();
  t->FieldByName(QStringLiteral("RechtenWijzigen")).SetAsBoolean(false);
  // The answer is queued first, because the message appears while Post is still running.
  scope->AnswerButton(100);
  EXPECT_THROW(t->Post(), EAbort) << "refused silently after the message";
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Dialogs()[0].footer.contains(QStringLiteral("5027")));
  // The refused edit is dropped here; the next Naar would otherwise move away from a row still
  // being edited.
  t->Cancel();
  EXPECT_TRUE(Rechten(1));

  EXPECT_EQ(scope->Dialogs()[0].icon, tDialogIcon::diInformation) << "a refusal, not a fault";

  // Another employee who can log in and another who can change rights, but
  // nobody who can do both: the last administrator keeps both, whichever of
  // the two it would lose.
  Toevoegen(3, true, false);
  Toevoegen(4, false, true);
  // With rows 3 (login only) and 4 (right only) present, separate counts of the two columns would
  // find a replacement; the check has to find both on one row.
  for (const char* kolom : {"RechtenWijzigen", "Inloggen"}) {
    SCOPED_TRACE(kolom);
    scope->Clear();
    Naar(1);
    t->Edit();
    t->FieldByName(QString::fromLatin1(kolom)).SetAsBoolean(false);
    scope->AnswerButton(100);
    EXPECT_THROW(t->Post(), EAbort);
    EXPECT_EQ(scope->MessageNumbers(), QStringList({"5027"}));
    t->Cancel();
  }
  EXPECT_TRUE(Rechten(1));

  // With another employee who can do both, the change goes through.
  scope->Clear();
  Toevoegen(5, true, true);
  Naar(1);
  t->Edit();
  t->FieldByName(QStringLiteral("RechtenWijzigen")).SetAsBoolean(false);
  t->Post();
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_FALSE(Rechten(1));
}

TEST_F(Werknemers, RowsThatCannotLogInOrCanChangeRightsAlwaysPost) {
  // The combination left out is login without the right. The first case is posted before the test
  // has added an administrator.
  const struct { bool inloggen, rechten; } gevallen[] = {{false, false}, {true, true}, {false, true}};
  for (const auto& g : gevallen) {
    t->Insert();
    t->FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("Nieuw"));
    t->FieldByName(QStringLiteral("Inloggen")).SetAsBoolean(g.inloggen);
    t->FieldByName(QStringLiteral("RechtenWijzigen")).SetAsBoolean(g.rechten);
    t->Post();
  }
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_F(Werknemers, DeletingAsksAndNeverTakesTheLastAdministrator) {
  Toevoegen(1, true, true);
  Toevoegen(2, true, false);
  Naar(1);
  scope->AnswerButton(100);
  EXPECT_THROW(t->Delete(), EAbort);
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Dialogs()[0].footer.contains(QStringLiteral("5027")));
  EXPECT_TRUE(RecordExists(QStringLiteral("Werknemers"), QStringLiteral("Nummer"), "1", false));

  EXPECT_TRUE(scope->Forms().isEmpty()) << "refused before any question";

  // Row 3 makes row 1 dispensable, so the check lets the deletion through to the question.
  Toevoegen(3, true, true);
  Naar(1);
  test::VerwijderVraagBeantwoorden(*scope, false);  // "&Nee"
  // Answering no ends in the same EAbort as the refusal did; the dialog count, still 1 from that
  // refusal, tells the two apart.
  EXPECT_THROW(t->Delete(), EAbort);
  EXPECT_TRUE(RecordExists(QStringLiteral("Werknemers"), QStringLiteral("Nummer"), "1", false)) << "answered no";
  EXPECT_EQ(scope->Forms(), QStringList({"VerwijderUitDB_OrdDialoog"}));
  EXPECT_EQ(scope->Dialogs().size(), 1) << "the checked deletion asks, no message of its own";
  test::VerwijderVraagBeantwoorden(*scope, true);  // "&Ja"
  t->Delete();
  EXPECT_FALSE(RecordExists(QStringLiteral("Werknemers"), QStringLiteral("Nummer"), "1", false));
}
