// The rights of the logged-in employee: loaded from the employee's row of a
// real administration, asked by kind, and asked by the form runner before a
// dialog is shown.
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "data/administrations/U_Rechten.h"
#include "data/datamodule/U_MBQuery.h"
#include "foundation/U_FormRunner.h"
#include "schema/U_SchemaChanges.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"

#include <QDialog>

#include <gtest/gtest.h>

using namespace brevanto;

namespace brevanto {
// A stand-in with the class name of a dialog that needs a right, and one that
// needs none.
class TVoorraadSituatieDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TVoorraadSituatieDialoog(QWidget* owner) : QDialog(owner) {}
};
// Q_OBJECT gives each of the two classes a meta-object with its own class name; without it both
// would report QDialog. Because the classes are declared in a source file, the moc output is
// included at the end.
class TOnbeschermdDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TOnbeschermdDialoog(QWidget* owner) : QDialog(owner) {}
};
// The test's own variables: the program keeps its windows' variables elsewhere.
static TVoorraadSituatieDialoog* VoorraadSituatieDialoog = nullptr;
// The tests hand this variable to RunDialog while it is still null; they do not construct the
// dialog themselves.
static TOnbeschermdDialoog* OnbeschermdDialoog = nullptr;
}  // namespace brevanto

namespace {

// The rights live in one object shared by the whole process, so what one test loads would be
// visible to the next if TearDown did not clear it.
class Modules : public ::testing::Test {
 protected:
  void SetUp() override {
    admin.VersieActueel();
    // The connection has to be open before the rows can be inserted.
    ASSERT_TRUE(admin.Verbinden());
    // Employee 1 has every right but the last two; employee 2 only the till.
    ExecCompanySql(QStringLiteral(
        "INSERT INTO Werknemers (Nummer, Naam, Inloggen, RechtenWijzigen, AlleenKassaBijStart, InkoopPrijsBekijken, "
        "ur_pubframeworkt, ur_pubcalcforms, ur_financereports, ur_stockmutate, ur_stocklocationmutate, "
        "ur_stockreports, ur_pospicklists) VALUES "
        "(1, 'Eerste', TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE, FALSE), "
        "(2, 'Tweede', TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE)"));
  }
  void TearDown() override {
    brModulesEnRechten().Clear();
    // An empty check takes away the one that a test installed with RechtencontroleInstalleren.
    SetFormRightsCheck({});
    InlogstatusWissen();
  }
  // Reads every right in order of its kind, so a position in the list is the kind's number. It
  // asks without a warning and so leaves the list of shown dialogs alone.
  static QList<bool> Alle() {
    QList<bool> alle;
    // Relies on the kinds being numbered from 0 without gaps.
    for (int kind = 0; kind < kAantalUserRights; ++kind)
      alle << brModulesEnRechten().CheckUserright(kind, false);
    return alle;
  }
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
};

}  // namespace

// Each load must replace all ten rights. Employee 2 has only positions 1 and 9, so anything left
// over from employee 1 would show up. Employee 99 is loaded directly after employee 1 for the same
// reason.
TEST_F(Modules, RightsComeFromTheEmployeesRowAndNoRowClearsThem) {
  TbrModulesEnRechten& rechten = brModulesEnRechten();
  rechten.GetUserrights(1);
  EXPECT_EQ(Alle(), QList<bool>({true, true, true, true, true, true, true, true, false, false}));
  EXPECT_TRUE(rechten.ur_Administrator());
  EXPECT_FALSE(rechten.ur_stockreports());
  rechten.GetUserrights(2);
  EXPECT_EQ(Alle(), QList<bool>({false, true, false, false, false, false, false, false, false, true}));
  EXPECT_TRUE(rechten.ur_OnlyPOS());
  EXPECT_TRUE(rechten.ur_pospicklists());
  rechten.GetUserrights(1);
  rechten.GetUserrights(99);
  EXPECT_EQ(Alle(), QList<bool>(kAantalUserRights, false)) << "an employee that does not exist has no rights";
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_F(Modules, TheLoggedInEmployeesRightsAreReadAgain) {
  // GetUserrights without an argument takes the employee from this variable, so it has to be set
  // first.
  LoggedInEmployeeNumber = 2;
  GetUserrights();
  EXPECT_TRUE(brModulesEnRechten().ur_OnlyPOS());
  EXPECT_FALSE(brModulesEnRechten().ur_Administrator());
}

TEST_F(Modules, AColumnMissingInAnOlderDatabaseCountsAsFalse) {
  TSchemaChanges schema;
  // This column gave employee 2 the right at position 9. After the drop that position is false
  // while position 1 is still true, so one missing column does not spoil the rest of the row.
  schema.DropColumn(QStringLiteral("Werknemers"), QStringLiteral("ur_pospicklists"), true);
  brModulesEnRechten().GetUserrights(2);
  EXPECT_EQ(Alle(), QList<bool>({false, true, false, false, false, false, false, false, false, false}));
}

TEST_F(Modules, CheckUserrightWarnsOnlyWhenAskedAndOnlyWhenTheRightIsMissing) {
  brModulesEnRechten().GetUserrights(1);
  EXPECT_TRUE(brModulesEnRechten().CheckUserright(urtAdministrator, true));
  EXPECT_FALSE(brModulesEnRechten().CheckUserright(urtStockreports, false));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  // The kinds -1 and kAantalUserRights lie just outside the valid range and must be refused like a
  // missing right, warning included.
  for (int kind : {-1, kAantalUserRights, int(urtStockreports)}) {
    // One scripted answer is supplied for each warning that is expected.
    scope->AnswerButton(100);
    EXPECT_FALSE(brModulesEnRechten().CheckUserright(kind, true)) << kind;
  }
  ASSERT_EQ(scope->Dialogs().size(), 3);
  EXPECT_EQ(scope->Dialogs()[0].instruction, QStringLiteral("U heeft niet de benodigde rechten."));
  EXPECT_TRUE(scope->Dialogs()[0].footer.contains(QStringLiteral("31090")));
  EXPECT_FALSE(scope->Dialogs()[0].content.isEmpty());
}

TEST_F(Modules, TheFormRunnerShowsAGuardedDialogOnlyWithItsRight) {
  // Without this call the form runner has no rights check to consult.
  RechtencontroleInstalleren();
  brModulesEnRechten().GetUserrights(1);  // no stock reports
  scope->AnswerButton(100);
  // A refused dialog returns 0, so to the caller it looks like one that was cancelled.
  EXPECT_EQ(RunDialog(VoorraadSituatieDialoog), 0);
  EXPECT_TRUE(scope->Forms().isEmpty()) << "the refused dialog is not shown";
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Dialogs()[0].footer.contains(QStringLiteral("31090")));

  scope->AnswerForm(1);
  EXPECT_EQ(RunDialog(OnbeschermdDialoog), 1) << "every other dialog is allowed";

  brModulesEnRechten().GetUserrights(2);  // no stock reports either, but
  ExecCompanySql(QStringLiteral("UPDATE Werknemers SET ur_stockreports = TRUE WHERE Nummer = 2"));
  // The row changed after the first load, so the rights are loaded once more before the dialog is
  // asked for.
  brModulesEnRechten().GetUserrights(2);
  scope->AnswerForm(1);
  EXPECT_EQ(RunDialog(VoorraadSituatieDialoog), 1);
  // The one dialog counted here is the warning from the refusal at the start of this test.
  EXPECT_EQ(scope->Dialogs().size(), 1) << "no further warning";
}

#include "test_modules.moc"
