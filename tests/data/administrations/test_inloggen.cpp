// The login window on a real administration (offscreen, scripted answers):
// the built-in Administrator of a fresh administration, right and wrong
// passwords, unknown names, stored values that cannot be checked, the
// command line, barcodes and the till choice.
#include "data/administrations/D_Inloggen.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Modules.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_EncryptIt.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_System.h"
#include "platform/paths/U_Locations.h"
#include "platform/ui/U_Presenter.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestWerknemers.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace brevanto;

namespace {

// Drives the login window from start to finish without a user. A test writes employees straight
// into the administration, queues the answers for the window and its messages, and calls Login().
// It then reads who is logged in, which messages and windows appeared and what the Werknemers
// table holds. The window runs inside Login(), so answers must be queued before that call.
// Logged-in employee, rights, command line login and the remembered Administrator password are
// process-wide state, which is why the fixture clears them around each test.
class Inloggen : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The remembered default password outlives a test. Left in place, the tests that count bcrypt
    // rounds would see 0 where they expect 1.
    BeheerderWachtwoordVergeten();
    // Cost 4 is the lowest that bcrypt allows. Each step doubles the work, so the many hashes made
    // here stay quick. It has to be set before the first password is hashed.
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), "4"));
    admin = std::make_unique<test::TTestAdministratie>(GetParam());
    admin->VersieActueel();
    ASSERT_TRUE(admin->Verbinden());
  }
  // The process-wide state goes first, while the administration is still there; the administration
  // itself is released after that.
  void TearDown() override {
    FormRunnerWaits().beforeCreateMs = 0;  // the test administration's
    SetCommandLineLogin({}, {});
    InlogstatusWissen();
    brModulesEnRechten().Clear();
    admin.reset();
    LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), QString());
  }
  // The password argument is stored exactly as given. Callers pass a WachtwoordCoderen() result,
  // an empty string, or raw text such as "x?Q]" to get a value that cannot be checked.
  void Werknemer(int nummer, const QString& naam, const QString& opgeslagen, bool rechten, const QString& barcode = {},
                 bool barcodeLogin = false) {
    test::WerknemerToevoegen({nummer, naam, opgeslagen, true, rechten, barcode, barcodeLogin});
  }
  // Types a name and password, presses "A&ccepteren"; the window closes with
  // 2 (cancelled) when it is still open afterwards.
  void Typen(const QString& naam, const QString& wachtwoord) {
    // The lambda runs later, inside Login(), when the arguments of Typen() are gone; it therefore
    // captures copies.
    scope->AnswerForm(2, [naam, wachtwoord](QDialog& form) {
      // The cast is unchecked: the next form to open has to be the login window.
      auto& d = static_cast<TInloggenDialoog&>(form);
      d.edtInlognaam->setText(naam);
      d.edtWachtwoord->setText(wachtwoord);
      d.btnAccepteren->click();
    });
  }
  bool Login() { return ShowLoginDialog(admin->Folder(), false, false, QString()); }
  // A plain member, so it is constructed before SetUp() runs and the presenter is already scripted
  // when the administration is opened.
  test::TScriptedPresenterScope scope;
  std::unique_ptr<test::TTestAdministratie> admin;
};

}  // namespace

TEST_P(Inloggen, AFreshAdministrationLogsInItsBuiltInAdministratorAtOnce) {
  // No employee was added, so the login has to make the Administrator row itself; the lookup below
  // reads it back.
  ASSERT_TRUE(Login());
  EXPECT_TRUE(scope->Forms().isEmpty()) << "nobody had to type anything";
  EXPECT_EQ(LoggedInEmployeeName, QStringLiteral("Administrator"));
  // -1 stands for nobody logged in, so any number from 0 up will do.
  EXPECT_GE(LoggedInEmployeeNumber, 0);
  EXPECT_TRUE(brModulesEnRechten().ur_Administrator());
  EXPECT_EQ(HuidigeKassanummer, 0) << "no till";
  // The last argument of LookupFieldValue is true where the key is text, as here, and false where
  // it is an employee or till number.
  const QString opgeslagen = LookupFieldValue("Werknemers", "Inlogww", "Inlognaam", "Administrator", true);
  EXPECT_TRUE(IsBcryptHash(opgeslagen));
  EXPECT_NE(opgeslagen, StandaardBeheerderWachtwoord()) << "the stored form is never the password";
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  // Once its password has changed, the window waits for it.
  ExecCompanySql(QStringLiteral("UPDATE Werknemers SET Inlogww = '") + WachtwoordCoderen("anders") + "'");
  InlogstatusWissen();
  Typen(QString(), QString());
  // Answers the message that the refusal raises. The window is then still open and closes with 2,
  // which makes Login() return false.
  scope->AnswerButton(100);
  EXPECT_FALSE(Login());
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"5026"}));
  Typen("administrator", "anders");
  EXPECT_TRUE(Login()) << "login names are compared without regard to case";
}

TEST_P(Inloggen, ARightPasswordLogsInAndAWrongOneDoesNot) {
  Werknemer(1, "Baas", WachtwoordCoderen("goed-wachtwoord"), true);
  Werknemer(2, "Kassier", QString(), false);
  Typen("Baas", "fout");
  scope->AnswerButton(100);
  EXPECT_FALSE(Login());
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"5025"}));
  // A refused login must leave no half-set employee behind.
  EXPECT_EQ(LoggedInEmployeeNumber, -1);

  Typen("Baas", "goed-wachtwoord");
  EXPECT_TRUE(Login());
  EXPECT_EQ(LoggedInEmployeeNumber, 1);
  EXPECT_TRUE(brModulesEnRechten().ur_Administrator());

  Typen("Kassier", QString());
  EXPECT_TRUE(Login()) << "an empty stored password takes the empty password";
  EXPECT_EQ(LoggedInEmployeeName, QStringLiteral("Kassier"));
  EXPECT_FALSE(brModulesEnRechten().ur_Administrator());
  // Three logins, one message: the list still holds the 5025 of the wrong password, and the two
  // successful logins added nothing.
  EXPECT_EQ(scope->Dialogs().size(), 1);
}

TEST_P(Inloggen, AStoredValueThatCannotBeCheckedIsRefusedWithItsOwnMessage) {
  // Someone with a checkable password who may log in has to exist. Without one, the login would
  // enable the Administrator instead of only refusing this employee.
  Werknemer(1, "Baas", WachtwoordCoderen("geheim"), true);
  Werknemer(2, "Oud", QStringLiteral("x?Q]"), false);
  // The typed text equals the stored text, so a plain comparison would let this employee in.
  // Message 5024 shows that the stored value is not compared that way.
  Typen("Oud", QStringLiteral("x?Q]"));
  scope->AnswerButton(100);
  EXPECT_FALSE(Login());
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"5024"}));
}

TEST_P(Inloggen, NobodyBecomesAdministratorWithoutItsPassword) {
  // The Administrator has a password of its own and its login switched off;
  // a cashier without rights may log in (a state the employees window
  // refuses, written directly).
  const QString eigen = WachtwoordCoderen("eigen-geheim");
  // This is a checkable password, so the login has no ground to replace it with the default one.
  Werknemer(1, "Administrator", eigen, true);
  ExecCompanySql("UPDATE Werknemers SET Inloggen = FALSE WHERE Nummer = 1");
  Werknemer(2, "Kassier", WachtwoordCoderen("kassa"), false);

  const struct {
    const char* naam;
    QString wachtwoord;
    const char* bericht;
  } pogingen[] = {
      {"Administrator", StandaardBeheerderWachtwoord(), "5026"},
      {"Administrator", "eigen-geheim", "5026"},
      {"Kassier", StandaardBeheerderWachtwoord(), "5025"},
  };
  // With login switched off, the Administrator gets 5026 for the default password and for its own
  // correct one alike. The third attempt shows that the default password opens no other account:
  // Kassier gets the ordinary 5025.
  for (const auto& p : pogingen) {
    SCOPED_TRACE(p.naam);
    // Empties the recorded windows and messages, so that the exact lists below describe this
    // attempt alone.
    scope->Clear();
    Typen(p.naam, p.wachtwoord);
    scope->AnswerButton(100);
    EXPECT_FALSE(Login());
    EXPECT_EQ(scope->Forms(), QStringList({"InloggenDialoog"})) << "the window waits: no automatic login";
    EXPECT_EQ(scope->MessageNumbers(), QStringList({QString::fromLatin1(p.bericht)}));
    EXPECT_EQ(LoggedInEmployeeNumber, -1);
  }
  // Three refusals must not have set off the repair that gives the Administrator its default
  // password back or switches its login on.
  EXPECT_EQ(LookupFieldValue("Werknemers", "Inlogww", "Nummer", "1", false), eigen) << "its password is unchanged";
  EXPECT_EQ(LookupFieldValue("Werknemers", "Inloggen", "Nummer", "1", false).toLower(), "false");

  scope->Clear();
  Typen("Kassier", "kassa");
  ASSERT_TRUE(Login());
  EXPECT_EQ(LoggedInEmployeeName, QStringLiteral("Kassier"));
  EXPECT_FALSE(brModulesEnRechten().ur_Administrator());
}

TEST_P(Inloggen, WhenNoPasswordCanBeCheckedTheAdministratorIsEnabledAndAsksItsPassword) {
  // Nobody who may log in has a password this program can check; the
  // Administrator's own password (checkable, login off) is kept.
  const QString eigen = WachtwoordCoderen("eigen-geheim");
  Werknemer(1, "Oud", QStringLiteral("x?Q]"), true);
  Werknemer(2, "Administrator", eigen, false);
  ExecCompanySql("UPDATE Werknemers SET Inloggen = FALSE WHERE Nummer = 2");
  bool gevraagd = false;
  // Two attempts in one window: the default password is refused and the window stays open, then
  // the Administrator's own password is accepted. Capturing by reference works because the form
  // runs within Login(), while the variable still exists.
  scope->AnswerForm(2, [&gevraagd](QDialog& form) {
    auto& d = static_cast<TInloggenDialoog&>(form);
    gevraagd = d.edtInlognaam->text() == "Administrator" && d.edtWachtwoord->text().isEmpty();
    d.edtWachtwoord->setText(StandaardBeheerderWachtwoord());
    d.btnAccepteren->click();
    d.edtWachtwoord->setText("eigen-geheim");
    d.btnAccepteren->click();
  });
  // One answer is enough, since only the first of the two attempts raises a message.
  scope->AnswerButton(100);
  ASSERT_TRUE(Login());
  EXPECT_TRUE(gevraagd) << "the name is filled in and the password asked";
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"5025"})) << "the default password does not open it";
  EXPECT_EQ(LoggedInEmployeeName, QStringLiteral("Administrator"));
  // The row was added without rights, so this shows that the enabled Administrator ends up with
  // them all the same.
  EXPECT_TRUE(brModulesEnRechten().ur_Administrator());
  EXPECT_EQ(LookupFieldValue("Werknemers", "Inlogww", "Nummer", "2", false), eigen) << "never overwritten";
  EXPECT_EQ(LookupFieldValue("Werknemers", "Inlogww", "Nummer", "1", false), QStringLiteral("x?Q]"))
      << "the old employee is left as it was";
}

TEST_P(Inloggen, NobodyMayLogInAndTheAdministratorsPasswordCannotBeChecked) {
  // Then it gets the default password back; with other employees around it
  // is still asked.
  Werknemer(1, "Administrator", QStringLiteral("x?Q]"), true);
  Werknemer(2, "Kassier", QString(), false);
  // There is no WHERE, so both employees lose their login and nobody is left who may enter.
  ExecCompanySql("UPDATE Werknemers SET Inloggen = FALSE");
  Typen("Administrator", StandaardBeheerderWachtwoord());
  ASSERT_TRUE(Login());
  EXPECT_EQ(scope->Forms(), QStringList({"InloggenDialoog"}));
  EXPECT_EQ(LoggedInEmployeeName, QStringLiteral("Administrator"));
  // Bcrypt salts each hash, so the stored text cannot be compared with a freshly made one; it has
  // to be checked against the password.
  EXPECT_TRUE(
      WachtwoordKlopt(LookupFieldValue("Werknemers", "Inlogww", "Nummer", "1", false), StandaardBeheerderWachtwoord()));
}

TEST_P(Inloggen, TheAutomaticAdministratorLoginHashesTheDefaultPasswordOnce) {
  // A fresh administration: the built-in employee is made and logged in.
  int voor = BcryptRondes();
  ASSERT_TRUE(Login());
  // The counter runs on for the whole process, so only differences are compared. Making the hash
  // costs one round; checking it again at the login would bring the difference to 2.
  EXPECT_EQ(BcryptRondes() - voor, 1) << "made once, not checked again";
  // A later login of the same run (the database check's, a backup's)
  // knows the form it made.
  InlogstatusWissen();
  voor = BcryptRondes();
  ASSERT_TRUE(Login());
  EXPECT_EQ(BcryptRondes() - voor, 0) << "not hashed again in the same run";
  // The next start: only that employee with the default password.
  InlogstatusWissen();
  // Forgetting the remembered form imitates a new process: the stored hash must now be checked
  // against the default password, which costs one round.
  BeheerderWachtwoordVergeten();
  voor = BcryptRondes();
  ASSERT_TRUE(Login());
  EXPECT_TRUE(scope->Forms().isEmpty());
  EXPECT_EQ(BcryptRondes() - voor, 1) << "checked once";
  // A password changed since is checked again.
  ExecCompanySql("UPDATE Werknemers SET Inlogww = '" + WachtwoordCoderen("ander") +
                 "' WHERE Inlognaam = 'Administrator'");
  InlogstatusWissen();
  Typen("Administrator", "ander");
  ASSERT_TRUE(Login());
  EXPECT_EQ(LoggedInEmployeeName, QStringLiteral("Administrator"));
}

TEST_P(Inloggen, TheAdministratorsDefaultPasswordIsCheckedWhileTheFormRunnerWaits) {
  // The next start of a fresh administration: only the built-in employee.
  ASSERT_TRUE(Login());
  InlogstatusWissen();
  // The pause before the window is created lets the event loop run. Without it, the zero timer
  // below would have no moment to look at the counter before the window.
  FormRunnerWaits().beforeCreateMs = 30;
  for (const bool standaard : {true, false}) {
    SCOPED_TRACE(standaard ? "default password" : "a password of its own");
    if (!standaard) {
      ExecCompanySql("UPDATE Werknemers SET Inlogww = '" + WachtwoordCoderen("eigen") +
                     "' WHERE Inlognaam = 'Administrator'");
      // Queued for the second pass only. In the first pass no window opens, and the answer would
      // be left over for a later one.
      Typen("Administrator", "eigen");
    }
    BeheerderWachtwoordVergeten();
    // Read after WachtwoordCoderen() above, so that the hash made for the test data is not
    // counted.
    const int voor = BcryptRondes();
    // What the wait before the window lets run sees the round begun.
    int tijdensWacht = -1;
    // A zero timer fires as soon as the event loop runs, which is during the wait. If the check
    // began only after the wait, the difference would be 0; if the timer never fired, the -1 would
    // make it negative.
    QTimer::singleShot(0, [&] { tijdensWacht = BcryptRondes(); });
    ASSERT_TRUE(Login());
    EXPECT_EQ(tijdensWacht - voor, 1);
    EXPECT_EQ(LoggedInEmployeeName, QStringLiteral("Administrator"));
    // The default password logs in by itself; another one is asked (and
    // its check is the second round).
    EXPECT_EQ(scope->Forms().isEmpty(), standaard);
    // With its own password the Administrator costs two rounds: the default password tried during
    // the wait, then the typed one.
    EXPECT_EQ(BcryptRondes() - voor, standaard ? 1 : 2);
    InlogstatusWissen();
  }
}

TEST_P(Inloggen, TheBuiltInAdministratorsHashIsMadeWhileTheFormRunnerWaits) {
  FormRunnerWaits().beforeCreateMs = 30;
  // A fresh administration, and one whose Administrator holds a value that
  // cannot be checked while nobody may log in: both get the default back.
  for (const bool vers : {true, false}) {
    SCOPED_TRACE(vers ? "fresh" : "a value that cannot be checked");
    if (!vers) {
      // The second pass reuses the Administrator that the first pass made. It is the only
      // employee, so after the repair it logs in without a window.
      ExecCompanySql("UPDATE Werknemers SET Inlogww = 'x?Q]', Inloggen = FALSE WHERE Inlognaam = 'Administrator'");
      InlogstatusWissen();
    }
    // Without this the second pass would reuse the form made in the first, and the difference
    // would be 0 instead of 1.
    BeheerderWachtwoordVergeten();
    const int voor = BcryptRondes();
    int tijdensWacht = -1;
    QTimer::singleShot(0, [&] { tijdensWacht = BcryptRondes(); });
    ASSERT_TRUE(Login());
    EXPECT_EQ(tijdensWacht - voor, 1) << "begun before the window was made";
    EXPECT_EQ(BcryptRondes() - voor, 1) << "made once, not checked again";
    EXPECT_TRUE(scope->Forms().isEmpty());
    EXPECT_EQ(LoggedInEmployeeName, QStringLiteral("Administrator"));
    const QString opgeslagen = LookupFieldValue("Werknemers", "Inlogww", "Inlognaam", "Administrator", true);
    EXPECT_TRUE(IsBcryptHash(opgeslagen));
    EXPECT_TRUE(WachtwoordKlopt(opgeslagen, StandaardBeheerderWachtwoord()));
  }
}

TEST_P(Inloggen, AWrongPasswordEmptiesAndFocusesThePasswordField) {
  Werknemer(1, "Baas", WachtwoordCoderen("goed"), true);
  bool leeg = false;
  bool focus = false;
  scope->AnswerForm(2, [&](QDialog& form) {
    auto& d = static_cast<TInloggenDialoog&>(form);
    d.edtInlognaam->setText("Baas");
    d.edtWachtwoord->setText("fout");
    // Focus is put on the name field first, so that finding it on the password field proves the
    // refusal moved it.
    d.edtInlognaam->setFocus();
    d.btnAccepteren->click();
    // click() returns only after the message has been answered, and the dialog still exists here.
    // Both values must be read now, because it is gone once Login() returns.
    leeg = d.edtWachtwoord->text().isEmpty();
    focus = d.focusWidget() == d.edtWachtwoord;
  });
  scope->AnswerButton(100);
  EXPECT_FALSE(Login());
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"5025"}));
  EXPECT_TRUE(leeg);
  EXPECT_TRUE(focus);
}

TEST_P(Inloggen, TheCommandLinesWrongPasswordIsToldOnceAndTheWindowWaits) {
  Werknemer(1, "Baas", WachtwoordCoderen("geheim"), true);
  Werknemer(2, "Tweede", WachtwoordCoderen("twee"), false);
  SetCommandLineLogin("Baas", "fout");
  scope->AnswerButton(100);
  // No button is pressed in the window, so the single 5025 can only come from the command line
  // attempt.
  scope->AnswerForm(2);
  EXPECT_FALSE(Login());
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"5025"}));

  SetCommandLineLogin("Baas", "geheim");
  EXPECT_TRUE(Login());
  EXPECT_EQ(LoggedInEmployeeNumber, 1);
}

TEST_P(Inloggen, AScannedBarcodeWithItsCheckDigitFindsTheEmployee) {
  Werknemer(1, "Baas", WachtwoordCoderen("geheim"), true, "2951000000001", false);
  Werknemer(2, "Snel", WachtwoordCoderen("snel"), false, "2952000000002", true);
  // The scanner sends 14 characters: the stored 2952000000002 followed by one more digit, 9. The
  // employee is found although the typed text is not equal to the stored barcode.
  Typen("29520000000029", QString());
  EXPECT_TRUE(Login()) << "barcode login needs no password";
  EXPECT_EQ(LoggedInEmployeeName, QStringLiteral("Snel"));

  // Without the barcode login the first accept fills in the name and waits.
  InlogstatusWissen();
  scope->AnswerForm(2, [](QDialog& form) {
    auto& d = static_cast<TInloggenDialoog&>(form);
    // This time the 13 stored digits are typed without a check digit, and they are found as well.
    d.edtInlognaam->setText("2951000000001");
    d.btnAccepteren->click();
    EXPECT_EQ(d.edtInlognaam->text(), QStringLiteral("Baas"));
    d.edtWachtwoord->setText("geheim");
    d.btnAccepteren->click();
  });
  EXPECT_TRUE(Login());
  EXPECT_EQ(LoggedInEmployeeName, QStringLiteral("Baas"));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(Inloggen, TheRememberedTillIsProposedAndADeletedOneFallsBackToTheFirst) {
  Werknemer(1, "Baas", QString(), true);
  ExecCompanySql(QStringLiteral("INSERT INTO Kassas (Nummer, Omschrijving) VALUES (3, 'Voor'), (7, 'Achter')"));
  // The remembered till is kept per administration, under a key that ends in the name derived from
  // its folder.
  const QString sleutel = QStringLiteral("POS\\") + GeefAdminNaamUitMap(admin->Folder());
  // Till 7 is not the first one, so getting 7 shows that the remembered choice goes before the
  // default.
  RegistryWaardeOpslaan(sleutel, "SelectedPoint", "7");
  Typen("Baas", QString());
  ASSERT_TRUE(Login());
  EXPECT_EQ(HuidigeKassanummer, 7);
  EXPECT_EQ(HuidigeKassaOmschrijving, QStringLiteral("Achter"));

  ExecCompanySql(QStringLiteral("DELETE FROM Kassas WHERE Nummer = 7"));
  Typen("Baas", QString());
  ASSERT_TRUE(Login());
  EXPECT_EQ(HuidigeKassanummer, 3);
  // The fallback is also written back: 7 is gone, 3 is used, and 3 is proposed from now on.
  EXPECT_EQ(RegistryWaardeOphalen(sleutel, "SelectedPoint"), QStringLiteral("3"));
}

TEST_P(Inloggen, AMissingFolderShowsNoWindow) {
  EXPECT_FALSE(ShowLoginDialog(QString(), false, false, QString()));
  // Both an empty path and a folder that does not exist must be refused before a window opens; no
  // answer is queued for one.
  EXPECT_FALSE(ShowLoginDialog(admin->Folder() + "/bestaat-niet", false, false, QString()));
  EXPECT_TRUE(scope->Forms().isEmpty());
}

// Server mode needs the registered database server of the shell tests; it follows.
INSTANTIATE_TEST_SUITE_P(Modes, Inloggen, ::testing::Values(false), [](const ::testing::TestParamInfo<bool>& info) {
  // Only false is in the list, so each test runs once, with the suffix Local. GoogleTest also
  // applies this to the TEST_P tests defined further down.
  return std::string(info.param ? "Server" : "Local");
});

TEST_P(Inloggen, ALinkedOperatingSystemAccountLogsInWhileTheProgramStarts) {
  Werknemer(1, "Baas", WachtwoordCoderen("geheim"), true);
  Werknemer(2, "Kassier", WachtwoordCoderen("kassa"), false);
  // The automatic login by account works only while this flag is false. The fixture does not touch
  // it, so a test that depends on it sets it itself.
  HoofdschermGeactiveerd = false;

  // Linking: the employee logs in once with the box ticked.
  scope->AnswerForm(2, [](QDialog& form) {
    auto& d = static_cast<TInloggenDialoog&>(form);
    d.edtInlognaam->setText("Kassier");
    d.edtWachtwoord->setText("kassa");
    d.chkKoppelen->setChecked(true);
    d.btnAccepteren->click();
  });
  ASSERT_TRUE(Login());
  const QString sid = LookupFieldValue("Werknemers", "sid", "Nummer", "2", false);
  const QString naam = GetWindowsUserName();
  EXPECT_EQ(sid, GetWindowsUserSID());
  EXPECT_EQ(sid.size(), 64) << "an HMAC-SHA256 digest in hex";
  EXPECT_FALSE(sid.contains(naam)) << "the account is never stored in the clear";
  EXPECT_EQ(LookupFieldValue("Werknemers", "sid_name", "Nummer", "2", false), naam);
  EXPECT_EQ(AccountDigest(::getuid(), naam), sid) << "the same account gives the same link";

  // The next start logs the linked employee in without a window or password.
  InlogstatusWissen();
  // The window used for linking is still in the list, so the count is compared instead of
  // expecting an empty list.
  const int vensters = scope->Forms().size();
  ASSERT_TRUE(Login());
  EXPECT_EQ(LoggedInEmployeeName, QStringLiteral("Kassier"));
  EXPECT_EQ(scope->Forms().size(), vensters);

  // Once the program has started (an employee switch, another opening) the
  // window asks.
  HoofdschermGeactiveerd = true;
  InlogstatusWissen();
  scope->AnswerForm(2);
  EXPECT_FALSE(Login());
  // Back to the starting state; otherwise the refusals below would come from this flag and not
  // from the foreign links.
  HoofdschermGeactiveerd = false;

  // A link made for another account (another user id, or another name) does not log in.
  for (const QString& ander : {AccountDigest(::getuid() + 1, naam), AccountDigest(::getuid(), naam + "x"),
                               QString::number(::getuid()), naam}) {
    // Four values are tried in turn: the digest for another user id, the digest for another name,
    // the bare user id and the bare name. The last two show that an undigested account is not
    // accepted as a link.
    ExecCompanySql(QStringLiteral("UPDATE Werknemers SET sid = '") + ander + "' WHERE Nummer = 2");
    InlogstatusWissen();
    scope->AnswerForm(2);
    EXPECT_FALSE(Login()) << ander.toStdString();
  }
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(Inloggen, OfTwoEmployeesLinkedToTheSameAccountTheFirstWinsAndAStaleNameIsRenewed) {
  Werknemer(1, "Baas", WachtwoordCoderen("geheim"), true);
  Werknemer(4, "Vier", WachtwoordCoderen("vier"), false);
  // Added after number 4 on purpose: the winner is the lowest employee number, not the row that
  // was inserted first.
  Werknemer(3, "Drie", WachtwoordCoderen("drie"), false);
  HoofdschermGeactiveerd = false;
  ExecCompanySql(QStringLiteral("UPDATE Werknemers SET sid_autologin = TRUE, sid_name = 'oud', sid = '") +
                 GetWindowsUserSID() + "' WHERE Nummer > 2");
  ASSERT_TRUE(Login());
  EXPECT_EQ(LoggedInEmployeeNumber, 3);
  EXPECT_EQ(LookupFieldValue("Werknemers", "sid_name", "Nummer", "3", false), GetWindowsUserName());

  // Switched off in the employees window: no more automatic login.
  ExecCompanySql(QStringLiteral("UPDATE Werknemers SET sid_autologin = FALSE"));
  // The sid of both employees still matches the account, so only the switched-off sid_autologin
  // keeps them out.
  InlogstatusWissen();
  scope->AnswerForm(2);
  EXPECT_FALSE(Login());
}

TEST(AccountLink, TheDigestIsKeyedByTheMachineAndWithoutItsIdentityByAnOwnerOnlyKey) {
  const QString sleutelPad = locations::MachineFolder() + "/account-link.key";
  // An earlier run may have left the key file; it must be gone for the check below that no key is
  // made while the machine has an identity.
  QFile::remove(sleutelPad);
  const QString a = AccountDigest(1000, "kassa");
  EXPECT_EQ(a, AccountDigest(1000, "kassa"));
  EXPECT_NE(a, AccountDigest(1001, "kassa"));
  EXPECT_NE(a, AccountDigest(1000, "kassa2"));
  // Simply joined, 10 with "00kassa" and 1000 with "kassa" both read "1000kassa"; the digest has
  // to keep them apart.
  EXPECT_NE(a, AccountDigest(10, "00kassa")) << "the parts cannot run into each other";

  // Another machine identity gives other links.
  const QString idPad = locations::MachineFolder() + "/machine-id-test";
  test::WriteFile(idPad, "0123456789abcdef0123456789abcdef\n");
  SetMachineIdFile(idPad);
  const QString anderMachine = AccountDigest(1000, "kassa");
  EXPECT_NE(anderMachine, a);
  EXPECT_FALSE(QFile::exists(sleutelPad));

  // A machine without an identity: a random key of the installation, made
  // once, readable by its owner only.
  SetMachineIdFile(locations::MachineFolder() + "/bestaat-niet");
  const QString zonder = AccountDigest(1000, "kassa");
  EXPECT_EQ(zonder.size(), 64);
  EXPECT_NE(zonder, anderMachine);
  // A key drawn anew on each call would give a different digest here.
  EXPECT_EQ(AccountDigest(1000, "kassa"), zonder) << "the key is kept";
  const QFileInfo sleutel(sleutelPad);
  ASSERT_TRUE(sleutel.exists());
  EXPECT_EQ(sleutel.size(), 32);
  // Masks out the owner's bits and requires that none of the group and other bits remain.
  EXPECT_EQ(sleutel.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
  // Undoes the override, because the setting is process-wide; the digest equal to the first one
  // confirms that the original identity is back.
  SetMachineIdFile({});
  EXPECT_EQ(AccountDigest(1000, "kassa"), a);
}

TEST_P(Inloggen, TheCommandLinesNameAndPasswordServeOneLoginOnly) {
  Werknemer(1, "Baas", WachtwoordCoderen("geheim"), true);
  Werknemer(2, "Tweede", WachtwoordCoderen("twee"), false);
  SetCommandLineLogin("Baas", "geheim");
  ASSERT_TRUE(Login());
  EXPECT_TRUE(scope->Forms().isEmpty());
  EXPECT_EQ(CommandLineLoginName(), QString()) << "no copy is kept after the login";
  // A later opening asks again.
  InlogstatusWissen();
  // The same credentials would have worked a moment ago. That the window now opens and has to be
  // closed shows they were used up.
  scope->AnswerForm(2);
  EXPECT_FALSE(Login());
  EXPECT_EQ(scope->Forms(), QStringList({"InloggenDialoog"}));
}

TEST_P(Inloggen, ASingleTillWithoutANumberBecomesTillOne) {
  // A till table of an older conversion, without its key.
  ExecCompanySql("DROP TABLE Kassas");
  ExecCompanySql("CREATE TABLE Kassas (Nummer INTEGER, Omschrijving VARCHAR(20))");
  ExecCompanySql("INSERT INTO Kassas (Nummer, Omschrijving) VALUES (NULL, 'Oud')");
  ASSERT_TRUE(Login());
  EXPECT_EQ(HuidigeKassanummer, 1);
  EXPECT_EQ(HuidigeKassaOmschrijving, QStringLiteral("Kassa 1"));
  EXPECT_EQ(LookupFieldValue("Kassas", "Omschrijving", "Nummer", "1", false), QStringLiteral("Kassa 1"));
  // The row is renamed along with its numbering: the old description is replaced by "Kassa 1", not
  // kept beside it.
  EXPECT_FALSE(RecordExists("Kassas", "Omschrijving", "Oud", true));
}
