// The employees window on a real administration, driven offscreen through the
// scripted presenter: new employees, passwords, login names, deleting,
// barcodes, rights and the scan-app password.
#include "data/administrations/D_Inloggen.h"
#include "data/administrations/D_WachtwoordWijzigen.h"
#include "data/administrations/D_Werknemers.h"
#include "data/datamodule/MBTable.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/administrations/U_Modules.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_EncryptIt.h"
#include "foundation/U_FormRunner.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestVerwijderen.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestWerknemers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Types into a line edit as a user does (the field follows what is typed).
void Typen(QLineEdit* edit, const QString& tekst) {
  // Selecting first makes insert replace the old text. QLineEdit treats insert as an edit and
  // emits textEdited, which setText does not, so code that listens for typing is reached as well.
  edit->selectAll();
  edit->insert(tekst);
}

// Fixture for the employees window with one administrator, Baas, number 1, whose rights are loaded
// as those of the user. Venster opens the window on a chosen employee and runs the test's steps
// inside it; closing posts what is still being edited, so the stored values are read with Kolom
// after Venster returns. Forms and messages are answered from a queue that has to be filled before
// the click that opens them.
class WerknemersDialoog_ : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each step of a bcrypt cost doubles the work, so 4 asks for 2^4 = 16 rounds. The value is
    // stored before Baas's password is encoded below.
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), "4"));
    admin.VersieActueel();
    ASSERT_TRUE(admin.Verbinden());
    ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
    t = admin.DataMod().Werknemers_Table;
    ASSERT_NE(t, nullptr);
    Werknemer(1, "Baas", WachtwoordCoderen("baas"), true, true);
    brModulesEnRechten().GetUserrights(1);
    HoofdschermGeactiveerd = true;  // no account login in these tests
  }
  // Login status, rights and the main-window flag are shared state that would outlive the fixture.
  // GoogleTest also runs TearDown after a failed ASSERT in SetUp, so they are reset then too.
  void TearDown() override {
    InlogstatusWissen();
    brModulesEnRechten().Clear();
    HoofdschermGeactiveerd = false;
    LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), QString());
  }
  // The name doubles as login name, as the tests that log in as Oud or rename Anna show. The
  // Refresh lets the table component see the new row.
  void Werknemer(int nummer, const QString& naam, const QString& ww, bool inloggen, bool rechten,
                 const QString& barcode = {}) {
    test::WerknemerToevoegen({nummer, naam, ww, inloggen, rechten, barcode});
    t->Refresh();
  }
  QString Kolom(int nummer, const QString& kolom) {
    return LookupFieldValue("Werknemers", kolom, "Nummer", QString::number(nummer), false);
  }
  // Runs the window; the action works in it, then it closes with "&Sluiten".
  void Venster(std::function<void(TWerknemersDialoog&)> action, int nummer = 1) {
    // The window works on the row under the table's cursor, so rows written with SQL are read in
    // and the employee is located before it opens. If the ASSERT fails, the window is not opened
    // and the calling test goes on.
    t->Refresh();
    ASSERT_TRUE(t->Locate("Nummer", {TDbValue(nummer)}));
    // The handler is queued first because RunDialog returns only after the window has closed.
    // Answers that the action queues itself serve the forms it opens from inside.
    scope->AnswerForm(2, [action](QDialog& form) {
      // The cast is unchecked: the queue must be filled in the order in which the forms open.
      auto& d = static_cast<TWerknemersDialoog&>(form);
      action(d);
      if (d.isVisible())
        d.btnSluiten->click();
    });
    RunDialog(WerknemersDialoog);
  }
  bool Inloggen(const QString& naam, const QString& wachtwoord) {
    scope->AnswerForm(2, [naam, wachtwoord](QDialog& form) {
      auto& d = static_cast<TInloggenDialoog&>(form);
      d.edtInlognaam->setText(naam);
      d.edtWachtwoord->setText(wachtwoord);
      d.btnAccepteren->click();
    });
    return ShowLoginDialog(admin.Folder(), false, false, QString());
  }
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  TMBTable* t = nullptr;
};

}  // namespace

TEST_F(WerknemersDialoog_, ANewEmployeeGetsAPasswordThatIsStoredOnlyInItsProtectedForm) {
  Venster([this](TWerknemersDialoog& d) {
    EXPECT_TRUE(d.PageControl->isTabVisible(d.PageControl->indexOf(d.TabInloggen))) << "an administrator sees it";
    EXPECT_FALSE(d.btnOngedaanMaken->isEnabled());
    // isHidden looks at the widget's own state. isVisible would also be false merely because the
    // widget lies on a tab that is not in front.
    EXPECT_TRUE(d.grpScanApp->isHidden()) << "the scan app is not switched on";
    d.btnNieuw->click();
    EXPECT_EQ(d.PageControl->currentWidget(), d.TabAlgemeen);
    EXPECT_TRUE(d.btnOngedaanMaken->isEnabled());
    Typen(d.edtTrefwoord, "piet");
    EXPECT_EQ(d.edtTrefwoord->text(), QStringLiteral("PIET")) << "the keyword is kept in capitals";
    Typen(d.edtNaam, "Piet");
    EXPECT_TRUE(d.PageControlInloggen->isHidden()) << "a new employee may not log in yet";
    d.chkInloggen->click();
    EXPECT_TRUE(!d.PageControlInloggen->isHidden()) << "the login tabs follow the box";
    // The password window: no current password yet, so only the new one.
    scope->AnswerForm(2, [](QDialog& form) {
      auto& w = static_cast<TWachtwoordWijzigenDialoog&>(form);
      EXPECT_FALSE(w.edtHuidig->isEnabled());
      w.edtNieuw->setText("piet-geheim");
      w.edtBevestiging->setText("piet-geheim");
      w.btnAccepteren->click();
      EXPECT_FALSE(w.isVisible());
    });
    d.btnWachtwoordWijzigen->click();
    EXPECT_FALSE(d.edtInlogww->text().isEmpty());
  });
  EXPECT_EQ(scope->Forms(), QStringList({"WerknemersDialoog", "WachtwoordWijzigenDialoog"}));
  EXPECT_TRUE(scope->MessageNumbers().isEmpty());

  // The test does not know the number the new row got, so it is looked up by name; the last
  // argument is true for a text key and false for a number.
  const QString nummer = LookupFieldValue("Werknemers", "Nummer", "Naam", "Piet", true);
  ASSERT_FALSE(nummer.isEmpty()) << "closing posted the new employee";
  const QString opgeslagen = Kolom(nummer.toInt(), "Inlogww");
  EXPECT_TRUE(IsBcryptHash(opgeslagen));
  EXPECT_FALSE(opgeslagen.contains("piet-geheim"));
  EXPECT_EQ(Kolom(nummer.toInt(), "Trefwoord"), QStringLiteral("PIET"));

  // The login name, then logging in with the right and a wrong password.
  ExecCompanySql("UPDATE Werknemers SET Inlognaam = 'piet' WHERE Nummer = " + nummer);
  scope->AnswerButton(100);
  EXPECT_FALSE(Inloggen("piet", "fout"));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"5025"}));
  EXPECT_TRUE(Inloggen("piet", "piet-geheim"));
  EXPECT_EQ(LoggedInEmployeeNumber, nummer.toInt());
}

TEST_F(WerknemersDialoog_, ThePasswordWindowWantsTheCurrentPasswordAndTwoEqualNewOnes) {
  Venster([this](TWerknemersDialoog& d) {
    // One wrong current password, one pair of new passwords that differ, one empty new password.
    // fout is captured by reference, which holds because the click below runs the handler before
    // fout goes out of scope.
    const struct {
      QString huidig, nieuw, bevestiging;
    } fout[] = {{"verkeerd", "nieuw1", "nieuw1"}, {"baas", "nieuw1", "nieuw2"}, {"baas", "", ""}};
    scope->AnswerForm(2, [&fout](QDialog& form) {
      auto& w = static_cast<TWachtwoordWijzigenDialoog&>(form);
      EXPECT_TRUE(w.edtHuidig->isEnabled());
      for (const auto& f : fout) {
        w.edtHuidig->setText(f.huidig);
        w.edtNieuw->setText(f.nieuw);
        w.edtBevestiging->setText(f.bevestiging);
        w.btnAccepteren->click();
        EXPECT_TRUE(w.isVisible()) << f.huidig.toStdString() << "/" << f.nieuw.toStdString();
      }
    });
    d.btnWachtwoordWijzigen->click();
    scope->AnswerForm(2, [](QDialog& form) {
      auto& w = static_cast<TWachtwoordWijzigenDialoog&>(form);
      w.edtHuidig->setText("baas");
      w.edtNieuw->setText("nieuw-baas");
      w.edtBevestiging->setText("nieuw-baas");
      w.btnAccepteren->click();
    });
    d.btnWachtwoordWijzigen->click();
  });
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "refusals say nothing";
  EXPECT_TRUE(WachtwoordKlopt(Kolom(1, "Inlogww"), "nieuw-baas"));
  EXPECT_FALSE(WachtwoordKlopt(Kolom(1, "Inlogww"), "baas"));
}

TEST_F(WerknemersDialoog_, APasswordLongerThan72BytesIsRefusedWithAMessage) {
  // bcrypt takes in no more than 72 bytes, so a 73rd would not count towards the hash. The letter
  // x is one byte in UTF-8, which makes 73 characters just too long and 72 exactly the limit.
  const QString lang(73, u'x');
  const QString past(72, u'x');
  Venster([&](TWerknemersDialoog& d) {
    scope->AnswerButton(1);
    scope->AnswerForm(2, [&](QDialog& form) {
      auto& w = static_cast<TWachtwoordWijzigenDialoog&>(form);
      w.edtHuidig->setText("baas");
      w.edtNieuw->setText(lang);
      w.edtBevestiging->setText(lang);
      w.btnAccepteren->click();
      EXPECT_TRUE(w.isVisible()) << "the window stays for another password";
      w.edtNieuw->setText(past);
      w.edtBevestiging->setText(past);
      w.btnAccepteren->click();
      EXPECT_FALSE(w.isVisible());
    });
    d.btnWachtwoordWijzigen->click();
  });
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"31312"}));
  EXPECT_TRUE(WachtwoordKlopt(Kolom(1, "Inlogww"), past));
}

TEST_F(WerknemersDialoog_, AnAdministratorGivesAnEmployeeWithAnUncheckablePasswordANewOne) {
  // The stored value is not a bcrypt hash. As with a missing password, the current-password field
  // is then disabled; for Baas, who has a hash, it is enabled.
  Werknemer(2, "Oud", QStringLiteral("x?Q]"), true, false);  // converted from old data
  Venster(
      [this](TWerknemersDialoog& d) {
        EXPECT_FALSE(d.btnEmailOpstellen->isEnabled()) << "no address";
        Typen(d.edtEmail, "oud@winkel.nl");
        EXPECT_TRUE(d.btnEmailOpstellen->isEnabled());
        scope->AnswerForm(2, [](QDialog& form) {
          auto& w = static_cast<TWachtwoordWijzigenDialoog&>(form);
          EXPECT_FALSE(w.edtHuidig->isEnabled()) << "nobody can check the old value";
          w.edtNieuw->setText("vernieuwd");
          w.edtBevestiging->setText("vernieuwd");
          w.btnAccepteren->click();
          EXPECT_FALSE(w.isVisible());
        });
        d.btnWachtwoordWijzigen->click();
      },
      2);
  EXPECT_TRUE(WachtwoordKlopt(Kolom(2, "Inlogww"), "vernieuwd"));
  EXPECT_TRUE(Inloggen("Oud", "vernieuwd"));
}

TEST_F(WerknemersDialoog_, TheLoginNameChangesThroughTheInputBoxUnlessAnotherEmployeeHasIt) {
  Werknemer(2, "Anna", QString(), true, false);
  // Queues the name for the next input box. naam is captured by value because the handler runs
  // after naamGeven has returned.
  auto naamGeven = [this](const QString& naam) {
    scope->AnswerForm(2, [naam](QDialog& form) {
      auto& box = static_cast<TInputBoxWithFormatDialoog&>(form);
      box.MaskEdit->setText(naam);
      box.btnAccepteren->click();
    });
  };
  Venster(
      [&](TWerknemersDialoog& d) {
        EXPECT_EQ(d.edtInlognaam->text(), QStringLiteral("Anna"));
        naamGeven("baas");  // Baas has it (in other capitals)
        scope->AnswerButton(100);
        d.btnInlognaamWijzigen->click();
        // The refusal leaves the old name in the field and the window open, so the same session
        // can go on to a free name.
        EXPECT_EQ(scope->MessageNumbers(), QStringList({"31152"}));
        EXPECT_EQ(d.edtInlognaam->text(), QStringLiteral("Anna"));

        naamGeven("anna.k");
        d.btnInlognaamWijzigen->click();
        EXPECT_EQ(d.edtInlognaam->text(), QStringLiteral("anna.k"));

        scope->AnswerForm(2);  // cancelled: nothing changes
        d.btnInlognaamWijzigen->click();
        EXPECT_EQ(d.edtInlognaam->text(), QStringLiteral("anna.k"));
      },
      2);
  EXPECT_EQ(Kolom(2, "Inlognaam"), QStringLiteral("anna.k"));
  EXPECT_EQ(Kolom(1, "Inlognaam"), QStringLiteral("Baas"));
  EXPECT_EQ(scope->Dialogs().size(), 1);

  // Empty is allowed.
  Venster(
      [&](TWerknemersDialoog& d) {
        naamGeven(QString());
        d.btnInlognaamWijzigen->click();
      },
      2);
  EXPECT_EQ(Kolom(2, "Inlognaam"), QString());
}

TEST_F(WerknemersDialoog_, DeletingNeverTakesTheLastEmployeeWhoMayChangeRights) {
  Werknemer(2, "Anna", QString(), true, false);
  Venster([this](TWerknemersDialoog& d) {
    scope->AnswerButton(100);
    d.btnVerwijderen->click();
    EXPECT_EQ(scope->MessageNumbers(), QStringList({"5027"}));

    // Taking the right away from the last one is refused too, and the window
    // stays open rather than lose the edit.
    d.chkRechten[urtAdministrator]->click();
    // Closing posts the edit, the post is refused with 5027, and this answers that message.
    scope->AnswerButton(100);
    d.btnSluiten->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(scope->MessageNumbers(), QStringList({"5027", "5027"}));
    // Undoing is necessary: Venster clicks btnSluiten on a window that is still visible, which
    // would post the same refused edit again.
    d.btnOngedaanMaken->click();
    EXPECT_TRUE(d.chkRechten[urtAdministrator]->isChecked());
  });
  EXPECT_TRUE(RecordExists("Werknemers", "Nummer", "1", false));
  EXPECT_EQ(Kolom(1, "RechtenWijzigen").toLower(), QStringLiteral("true"));

  // Another employee goes after the confirmation.
  scope->Clear();
  Venster(
      [this](TWerknemersDialoog& d) {
        test::VerwijderVraagBeantwoorden(*scope, true);  // "&Ja"
        d.btnVerwijderen->click();
      },
      2);
  EXPECT_TRUE(scope->MessageNumbers().isEmpty());
  EXPECT_TRUE(scope->Forms().contains(QStringLiteral("VerwijderUitDB_OrdDialoog")));
  EXPECT_FALSE(RecordExists("Werknemers", "Nummer", "2", false));
}

TEST_F(WerknemersDialoog_, BarcodesAreMadeOnlyForEmployeesWithoutOne) {
  // The codes start with this prefix and the employee number: employee 7 gets 20, then 7, then
  // nine more digits to reach 12.
  SetBarcoding_Employee_FirstNumbers("20");
  Werknemer(7, "Zeven", QString(), false, false);
  Werknemer(8, "Acht", QString(), false, false, "123");
  Venster([this](TWerknemersDialoog& d) {
    scope->AnswerButton(101);  // "&Nee"
    d.btnBarcodesGenereren->click();
    EXPECT_EQ(d.edtBarcode->text(), QString());
    scope->AnswerButton(100);  // "&Ja"
    d.btnBarcodesGenereren->click();
    // One click makes codes for Baas and for employee 7; comparing with the row of employee 1
    // shows that the work on other rows has not moved the window.
    EXPECT_EQ(d.edtBarcode->text(), Kolom(1, "Barcode")) << "the window stays on its employee";
  });
  const QString zeven = Kolom(7, "Barcode");
  EXPECT_EQ(zeven.size(), 12);
  EXPECT_TRUE(zeven.startsWith("207"));
  EXPECT_TRUE(QRegularExpression("^[0-9]+$").match(zeven).hasMatch());
  EXPECT_EQ(Kolom(8, "Barcode"), QStringLiteral("123"));
  EXPECT_TRUE(Kolom(1, "Barcode").startsWith("201"));

  Venster(
      [](TWerknemersDialoog& d) {
        EXPECT_EQ(d.edtBarcode->text().size(), 12);
        d.btnBarcodeVerwijderen->click();
        EXPECT_EQ(d.edtBarcode->text(), QString());
      },
      7);
  EXPECT_EQ(Kolom(7, "Barcode"), QString());
}

TEST_F(WerknemersDialoog_, RightsAreEditedByAdministratorsAndTheScanAppPasswordIsProtected) {
  Werknemer(2, "Anna", QString(), true, false);
  // Set before the window opens; the first test finds the same group hidden without it.
  InstellingNrOpslaanBool(tInstellingNr::API_ScanApp, QString(), true);
  Venster(
      [](TWerknemersDialoog& d) {
        EXPECT_TRUE(!d.grpScanApp->isHidden());
        EXPECT_FALSE(d.edtScanAppWachtwoord->isEnabled());
        d.chkInlogScanApp->click();
        EXPECT_TRUE(d.edtScanAppWachtwoord->isEnabled());
        Typen(d.edtScanAppWachtwoord, "scan-1234");
        EXPECT_TRUE(d.chkRechten[urtStockreports]->isChecked()) << "the column's default";
        // The click turns a right that was on into off, so the stored false below must come from
        // this edit and not from the default.
        d.chkRechten[urtStockreports]->click();
        EXPECT_FALSE(d.chkSidAutologin->isEnabled()) << "linking is done at login only";
      },
      2);
  const QString opgeslagen = Kolom(2, "scanappwachtwoord");
  EXPECT_TRUE(IsBeschermd(opgeslagen));
  EXPECT_FALSE(opgeslagen.contains("scan-1234"));
  EXPECT_EQ(Kolom(2, "ur_stockreports").toLower(), QStringLiteral("false"));
  // Unlike the login password, this one can be read back: a second opening of the window shows the
  // typed text again.
  Venster([](TWerknemersDialoog& d) { EXPECT_EQ(d.edtScanAppWachtwoord->text(), QStringLiteral("scan-1234")); }, 2);

  // An employee without the administrator right sees no login tab.
  brModulesEnRechten().GetUserrights(2);
  // The window opens on Baas, yet the login tab is gone: the rights loaded for the user decide,
  // here Anna's, not the rights of the employee shown.
  Venster(
      [](TWerknemersDialoog& d) { EXPECT_FALSE(d.PageControl->isTabVisible(d.PageControl->indexOf(d.TabInloggen))); });
}

TEST_F(WerknemersDialoog_, TheListMovesTheWindowAndTheTasksFollowTheEmployee) {
  Werknemer(2, "Anna", QString(), true, false);
  // Anna's two tasks are inserted in the reverse of their dates, 3 January before 1 January, so a
  // list in insertion order would fail. The task of number 3 belongs to neither employee and must
  // not turn up.
  ExecCompanySql(
      QStringLiteral("INSERT INTO Taken (WerknemerNummer, Onderwerp, SignalerenVanaf) VALUES "
                     "(1, 'Kas tellen', '2024-01-02'), (2, 'Bestellen', '2024-01-03'), "
                     "(2, 'Etiketten', '2024-01-01'), (3, 'Anders', '2024-01-01')"));
  Venster([this](TWerknemersDialoog& d) {
    // Reads the tasks grid as shown. The column is found by its heading, so its position does not
    // matter; without such a heading kolom stays -1 and the texts come out empty.
    auto onderwerpen = [&d] {
      QStringList lijst;
      const auto* model = d.GridTaken->model();
      int kolom = -1;
      for (int k = 0; k < model->columnCount(); ++k)
        if (model->headerData(k, Qt::Horizontal).toString().compare("Onderwerp", Qt::CaseInsensitive) == 0)
          kolom = k;
      for (int r = 0; r < model->rowCount(); ++r)
        lijst << model->index(r, kolom).data().toString();
      return lijst;
    };
    EXPECT_EQ(onderwerpen(), QStringList({"Kas tellen"}));
    EXPECT_EQ(d.edtNaam->text(), QStringLiteral("Baas"));

    // Returns the first row in which some cell shows exactly this name, or -1 when none does.
    auto rijVan = [&d](const QString& naam) {
      const auto* model = d.Grid->model();
      for (int r = 0; r < model->rowCount(); ++r)
        for (int k = 0; k < model->columnCount(); ++k)
          if (model->index(r, k).data().toString() == naam)
            return r;
      return -1;
    };
    // Choosing Anna in the list moves the window there, and half a second
    // later the tasks follow (in signalling order).
    d.Grid->selectRow(rijVan("Anna"));
    EXPECT_EQ(d.edtNaam->text(), QStringLiteral("Anna"));
    EXPECT_EQ(t->FieldByName("Nummer").AsInteger(), 2);
    // The wait of 700 ms outlasts the half second by 200 ms; reading sooner could still give
    // Baas's tasks.
    Delay(700, true);
    EXPECT_EQ(onderwerpen(), QStringList({"Etiketten", "Bestellen"}));

    // An edit is posted before the window moves on.
    const int baas = rijVan("Baas");
    Typen(d.edtNaam, "Anna K");
    d.Grid->selectRow(baas);
    EXPECT_EQ(d.edtNaam->text(), QStringLiteral("Baas"));
  });
  EXPECT_EQ(Kolom(2, "Naam"), QStringLiteral("Anna K"));
  // The window narrows the shared tasks table to one employee with a range; left in place, it
  // would hide the other tasks from later users of that table.
  EXPECT_FALSE(admin.DataMod().Taken_Table->HasRange()) << "closing gives the tasks table back whole";
}
