// The program's first minute on real windows (offscreen, scripted answers):
// the main window's first show lets the user create an administration in the
// selection window, the database is made and upgraded, the employee logs in
// and the status bar names him; closing asks through the countdown notice and
// cleans up; the next start reopens the administration from the recent list.
// Also on a database server, and the roads that end the program quietly.
#include "data/administrations/D_BedrijfSelecteren.h"
#include "data/administrations/D_ClientServerSettings.h"
#include "data/administrations/D_Inloggen.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Modules.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_System.h"
#include "foundation/foundation_test_helpers.h"
#include "platform/registry/U_UserStore.h"
#include "platform/ui/U_GridTableView.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/mainwindow/U_HoofdschermLijsten.h"
#include "shell/services/U_CentralModule.h"
#include "shell/startup/D_Afsluiten.h"
#include "support/U_TestAccounts.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDbServer.h"
#include "support/core/U_TestWerknemers.h"
#include "support/core/U_TestWerkplek.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace brevanto;

namespace {

// Key below the current user's root where the recent list is kept, one value per place (item01,
// item02 and so on). Both fixtures delete it in SetUp, so a test starts with an empty list and may
// count on what it opens itself taking the first place.
const QString kRecent = QStringLiteral("\\Software\\brevanto\\br6\\admin\\file-mru");

// Reads one place of the recent list straight from the store, past GetRecentAdmins and its
// filtering. The number is padded to two digits, so 1 reads "item01" and 15 reads "item15"; a
// missing value comes back as an empty string, which is why the tests compare with QString().
QString Recent(int nummer) {
  return TUserStore::Root(tStoreRoot::srCurrentUser)
      .ReadText(kRecent, QStringLiteral("item%1").arg(nummer, 2, 10, QLatin1Char('0')))
      .value_or(QString());
}

// Counts the times a window is shown.
class TShowTeller : public QObject {
 public:
  // Counting starts here: a show that happened before the counter was attached is not seen, so it
  // must be made before the step under test.
  explicit TShowTeller(QWidget& venster) { venster.installEventFilter(this); }
  int shows = 0;

 protected:
  // Returning false lets the event go on to the window itself; returning true would swallow events
  // and change the behaviour being measured.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show)
      ++shows;
    return false;
  }
};

// What one run through Draaien gave. The code starts at -1, which is neither the 0 of a quiet end
// nor the 99 of the guard.
struct rDraaiUitkomst {
  int code = -1;
  qint64 ms = 0;
  int getoond = 0;
};

// The program's own road from the main window's first show to the end of
// its message loop. A guard ends a loop that a stopped start should never
// have entered (exit code 99).
rDraaiUitkomst Draaien(THoofdscherm& w) {
  // The counter must hang on the window before the run, because the first show would happen inside
  // HoofdschermDraaien.
  TShowTeller teller(w);
  // The guard is a local object, so it dies when Draaien returns and cannot end the message loop
  // of a later run.
  QTimer wacht;
  wacht.setSingleShot(true);
  QObject::connect(&wacht, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  // Five seconds lies well above the 1000 ms that callers allow. A stopped start that did enter
  // the loop therefore fails twice: on exit code 99 and on the elapsed time.
  wacht.start(5000);
  QElapsedTimer klok;
  klok.start();
  rDraaiUitkomst uit;
  // Opens the administration and, if the start is not stopped, runs the message loop; the call
  // comes back only when the program would end. Tonen is the variant for tests that want to go on
  // working with an open window.
  uit.code = HoofdschermDraaien(w);
  uit.ms = klok.elapsed();
  uit.getoond = teller.shows;
  return uit;
}

// Types the name of a new administration into the input box and accepts.
void Naam(QDialog& form, const QString& naam) {
  // The cast is unchecked, so this helper may only be queued for the place in the script where the
  // name box appears.
  auto& box = static_cast<TInputBoxWithFormatDialoog&>(form);
  box.MaskEdit->setText(naam);
  box.btnAccepteren->click();
}

// Lets a self-running window (the upgrade, the database check) finish.
void WachtTotKlaar(QDialog& form) {
  // At most 600 rounds of pumping, ended as soon as the window hides. A window that never finishes
  // so ends the wait instead of hanging the whole run, and the checks of the test that follow
  // report what did not open.
  for (int i = 0; i < 600 && form.isVisible(); ++i)
    PumpEventsFor(100);
}

// Fixture for the tests that run twice, with the parameter false for a local database and true for
// a database server. A test queues its answers on scope first, in the order the windows will
// appear, and then calls Starten and Tonen or Draaien. Starten may be called again within one test
// to play the next run of the program on the same stored data.
class Opstart : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // Written before the administration is built and emptied again in TearDown. A fatal failure
    // here skips the test body but not TearDown, so TearDown has to cope with an admin that is
    // still null.
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), "4"));
    admin = std::make_unique<test::TTestAdministratie>(ServerModus());
    // No current folder and no arguments are left over, so the first show has nothing to open by
    // itself and must turn to the selection window.
    admin->Central().SetAdminFolder(QString());
    admin->Central().Argumenten.clear();
    TUserStore::Root(tStoreRoot::srCurrentUser).DeleteKey(kRecent);
    // An administration folder that exists already is refused for a new one (message 31302), so a
    // "Bakkerij" left by an earlier test would stop this one.
    QDir(GeefStandaardAdminsMap()).removeRecursively();
  }
  void TearDown() override {
    // The window goes first, while the administration and data module it works on still exist;
    // Starten keeps the same order.
    hoofdscherm.reset();
    SetCommandLineLogin({}, {});
    // The logged-in employee and his rights are process-wide and outlive admin. Without these two
    // calls the next test would begin with somebody at work.
    InlogstatusWissen();
    brModulesEnRechten().Clear();
    admin.reset();
    // Workstation settings are kept outside the administration, so resetting admin does not undo
    // them; an empty value takes the place of what a test stored.
    LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), QString());
    LokaleInstellingOpslaan(QStringLiteral("KioskMode"), QString());
  }
  bool ServerModus() const { return GetParam(); }

  // A new run of the program: a fresh data module and main window.
  THoofdscherm& Starten(const QStringList& argumenten = {}) {
    // The old window must be gone before Herstarten replaces the data module under it. A reference
    // returned by an earlier Starten is dead from here on, which is why a test with two runs takes
    // a new one for the second.
    hoofdscherm.reset();
    admin->Herstarten(ServerModus());
    // Set before the window is made and before the opening reads them; called without arguments,
    // Starten clears what an earlier run had.
    admin->Central().Argumenten = argumenten;
    uitgeschakeld = false;
    hoofdscherm = std::make_unique<THoofdscherm>();
    // Takes the place of the real power-off: the call is only noted in uitgeschakeld, and true
    // reports it as done. The lambda holds this, which is sound because the fixture owns the
    // window and destroys it in TearDown.
    hoofdscherm->ComputerUitschakelen = [this] {
      uitgeschakeld = true;
      return true;
    };
    return *hoofdscherm;
  }
  // The first show: the administration is opened, then the window shows.
  void Tonen() {
    // Opens without entering the message loop, so the answers must have been queued before Tonen
    // is called. The short pumping afterwards lets events that the show left waiting run, the
    // first activation among them, before the test looks at the window.
    HoofdschermOpenen(*hoofdscherm);
    PumpEventsFor(50);
  }

  // The server dialog of a new administration in server mode, and the
  // question to start its server.
  void ServerInschrijven() {
    // In local mode nothing is queued, so a test can call this in both modes at the place where
    // the server dialog would come, between the name box and the upgrade.
    if (!ServerModus())
      return;
    // The port is chosen now and captured by value, because the answer runs only later, when the
    // dialog is up and this function has long returned.
    const int port = test::TTestDbServer::FreePort();
    // The first argument of AnswerForm is the result a window gets when it is still open after its
    // script: 1 accepts, 2 cancels. Here the script clicks the accept button itself.
    scope->AnswerForm(1, [port](QDialog& form) {
      auto& dialoog = static_cast<TClientServerSettingsDialoog&>(form);
      dialoog.Edit_RemoteAddress->setText("127.0.0.1");
      dialoog.Edit_RemotePort->setText(QString::number(port));
      dialoog.Button_Accepteren->click();
    });
    scope->AnswerButton(100);  // yes, start the server
  }

  // A new administration opened through the first show, with Piet
  // (employee 7) beside the Administrator and a new customer current on the
  // articles page; the customer's number, or -1 when it did not open.
  int OpenMetKlant(THoofdscherm& w, const QString& naam) {
    // The answers are queued in the order the windows come up: selection window, name box, in
    // server mode the server dialog with its question, then the upgrade. Adding a window to the
    // creation road means adding an answer at the same place here.
    scope->AnswerForm(2,
                      [](QDialog& form) { static_cast<TBedrijfSelecterenDialoog&>(form).Tile_NieuweAdmin->click(); });
    scope->AnswerForm(1, [naam](QDialog& form) { Naam(form, naam); });
    ServerInschrijven();
    scope->AnswerForm(2, WachtTotKlaar);
    Tonen();
    // An ASSERT can only be used in a function that returns void, so the failure is recorded by
    // hand with the numbers of the messages shown, and -1 tells the caller to stop.
    if (!DataMod_Ord->AdminGeopend) {
      ADD_FAILURE() << scope->MessageNumbers().join(",").toStdString();
      return -1;
    }
    // Piet is added when the Administrator is already logged in, so the employee at work stays the
    // Administrator until a test switches.
    WerknemerToevoegen("Piet", "juist");
    PumpEventsFor(700);  // the arrangement after the opening
    w.GotoTabSheet("TabSheet_Artikelen");
    TMBTable& klanten = *DataMod_Ord->Klanten_Table;
    klanten.Append();
    klanten.FieldByName("Bedrijfsnaam").SetAsString("Vaste klant");
    klanten.Post();
    // Read after Post and from the row that is still current; callers count on this customer
    // staying current in Klanten_Table.
    return klanten.FieldByName("Nummer").AsInteger();
  }

  void WerknemerToevoegen(const QString& naam, const QString& wachtwoord) {
    TMBQuery q;
    // The number is fixed at 7, so a test can recognise the employee by it, and one administration
    // gets at most one employee through this helper. The name serves as login name too: :naam
    // stands twice in the statement but is set once.
    q.SetSQL(
        QStringLiteral("INSERT INTO Werknemers (Nummer, Naam, Inlognaam, Inlogww, Inloggen, RechtenWijzigen) "
                       "VALUES (7, :naam, :naam, :ww, TRUE, TRUE)"));
    q.ParamByName("naam").SetAsString(naam);
    // The row holds the coded password, while the login window is given the plain one; storing the
    // plain text here would not match at login.
    q.ParamByName("ww").SetAsString(WachtwoordCoderen(wachtwoord));
    q.ExecSQL();
  }

  // The login window: types name and password and accepts; a window still
  // open afterwards (a refused login) is cancelled.
  void Inloggen(const QString& naam, const QString& wachtwoord) {
    // Nothing is typed yet at this point: the answer is only queued and runs when the login window
    // appears. Name and password are therefore captured by value, and the call must come before
    // the step that opens the window.
    scope->AnswerForm(2, [naam, wachtwoord](QDialog& form) {
      auto& d = static_cast<TInloggenDialoog&>(form);
      d.edtInlognaam->setText(naam);
      d.edtWachtwoord->setText(wachtwoord);
      d.btnAccepteren->click();
    });
  }

  void Sluiten() {
    scope->AnswerForm(1);  // "Nu &afsluiten"
    // close() is true only when the window accepted the close event, so a refused or unanswered
    // notice fails here.
    EXPECT_TRUE(hoofdscherm->close());
  }

  // Declared first and so destroyed last: the server outlives the administration and the window
  // that use it. GetParam() can be used in an initialiser because gtest sets the parameter before
  // it constructs the fixture.
  std::unique_ptr<test::TTestDbServer> server = GetParam() ? std::make_unique<test::TTestDbServer>() : nullptr;
  // Stands before admin and hoofdscherm, so the scripted presenter is still in place while these
  // two are destroyed.
  test::TScriptedPresenterScope scope;
  std::unique_ptr<test::TTestAdministratie> admin;
  std::unique_ptr<THoofdscherm> hoofdscherm;
  bool uitgeschakeld = false;
};

// Two runs of the program in one test. The first creates the administration and goes in as the
// Administrator without a login window; the employee added before closing has a password, so the
// second run has to ask.
TEST_P(Opstart, CreateLogInCloseAndReopenFromTheRecentList) {
  THoofdscherm& w = Starten();
  // The folder a typed name must lead to: the standard folder, the name, and ".bradmin" behind it.
  const QString map = GeefStandaardAdminsMap() + "/Bakkerij.bradmin";
  // The checks stand before the click, because the click takes the creation further from inside
  // this script and the tiles are only worth looking at while the selection window waits.
  scope->AnswerForm(2, [](QDialog& form) {
    auto& d = static_cast<TBedrijfSelecterenDialoog&>(form);
    EXPECT_TRUE(d.Tile_NieuweAdmin->isVisible());
    EXPECT_FALSE(d.Tile_RecenteAdmins->isVisible()) << "nothing was opened before";
    EXPECT_FALSE(d.Tile_RecentAdmin1->isVisible());
    d.Tile_NieuweAdmin->click();
  });
  scope->AnswerForm(1, [](QDialog& form) { Naam(form, "Bakkerij"); });
  ServerInschrijven();
  scope->AnswerForm(2, WachtTotKlaar);  // the upgrade of the new database runs by itself
  Tonen();

  EXPECT_FALSE(w.Stoppen);
  EXPECT_TRUE(w.isVisible()) << "shown once the administration is open";
  EXPECT_FALSE(w.ProgrammaNetOpgestart) << "the first activation ran";
  // Fatal, unlike the checks around it: what follows reads settings and adds an employee, which
  // needs open tables. The message numbers tell which question stopped the opening.
  ASSERT_TRUE(DataMod_Ord->AdminGeopend) << scope->MessageNumbers().join(",").toStdString();
  EXPECT_EQ(admin->Central().AdminFolder, map);
  EXPECT_EQ(admin->Central().AdministratieNaam, "Bakkerij");
  EXPECT_EQ(admin->Central().AdministratieTempStamp.size(), 15);
  EXPECT_EQ(w.StatusBar_Werknemer->text(), "Administrator") << "the built-in Administrator logged in by itself";
  EXPECT_TRUE(w.windowTitle().endsWith(" - Bakkerij")) << w.windowTitle().toStdString();
  EXPECT_TRUE(w.StatusBar_Versies->text().startsWith("BR ")) << w.StatusBar_Versies->text().toStdString();
  EXPECT_TRUE(GetWShop_Engine_Tarvelle(true)) << "a new administration runs the newer shop engine";
  EXPECT_EQ(w.StatusBar_Engine->toolTip(), "Tarvelle 10");
  // The note is compared as raw text: the first key stands at the very start of the file without a
  // section above it, and the later ones follow a CR LF.
  const QString info = test::ReadFile(map + "/bradmininfo.ini");
  EXPECT_TRUE(info.startsWith("AdminCreated=")) << info.toStdString();
  EXPECT_TRUE(info.contains("\r\nAdminCreatedOn=")) << info.toStdString();
  EXPECT_TRUE(info.contains("\r\nAdminCreatedBy=")) << info.toStdString();
  EXPECT_EQ(Recent(1), map);
  EXPECT_EQ(AdminIniOphalen("AdminStore"), ServerModus() ? "server" : "local");

  // An employee of our own, then closing: the notice, the temporary folder gone.
  WerknemerToevoegen("Els", "geheim");
  // The path is taken while the administration is open, so that the check after closing looks at
  // the same folder.
  const QString temp = GeefAdminTempMap();
  ASSERT_TRUE(QFileInfo(temp).isDir());
  Sluiten();
  EXPECT_TRUE(w.ClosingForm);
  EXPECT_FALSE(QFileInfo::exists(temp)) << "the opening's temporary folder is deleted";
  EXPECT_FALSE(uitgeschakeld) << "no kiosk, no power-off";

  // The next run: from the recent list, now with a password.
  scope->Clear();
  THoofdscherm& w2 = Starten();
  // An ASSERT inside a script leaves only the script, not the test. The selection window is then
  // cancelled with result 2, and the test stops at the AdminGeopend check below.
  scope->AnswerForm(2, [map](QDialog& form) {
    auto& d = static_cast<TBedrijfSelecterenDialoog&>(form);
    EXPECT_EQ(d.TileRecentAdmin1Folder, map);
    EXPECT_EQ(d.Tile_RecentAdmin1->text(), "Bakkerij");
    ASSERT_TRUE(d.Tile_RecenteAdmins->isVisible());
    d.Tile_RecenteAdmins->click();
    ASSERT_EQ(d.Grid_Recent->rowCount(), 1);
    EXPECT_EQ(d.Grid_Recent->item(0, 0)->text(), "Bakkerij");
    EXPECT_EQ(d.Grid_Recent->item(0, 1)->text(), map);
    d.Button_RecentAccepteren->click();
  });
  // Queued after the selection window's answer, because the login comes up once the administration
  // has been picked.
  Inloggen("Els", "geheim");
  Tonen();
  ASSERT_TRUE(DataMod_Ord->AdminGeopend) << scope->MessageNumbers().join(",").toStdString();
  EXPECT_EQ(w2.StatusBar_Werknemer->text(), "Els");
  EXPECT_EQ(LoggedInEmployeeNumber, 7);
  // Forms and messages are kept apart: the selection and login windows did appear, yet no message
  // was needed to get in.
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << scope->MessageNumbers().join(",").toStdString();
  Sluiten();
}

// The columns of a list as the user sees them: field, hidden, width.
QStringList Kolommen(const TcxGridDBTableView& v) {
  QStringList kolommen;
  // Walks the header by visible place and asks for the column standing there, so a moved column
  // shows up as a different order in the result. A visible column gives something like "Naam 120",
  // a hidden one "Naam hidden": Qt reports size 0 for a hidden section, so its width would say
  // nothing.
  const QHeaderView* kop = v.horizontalHeader();
  for (int plaats = 0; plaats < kop->count(); ++plaats) {
    const int c = kop->logicalIndex(plaats);
    kolommen << (kop->isSectionHidden(c) ? v.FieldOfColumn(c) + " hidden"
                                         : v.FieldOfColumn(c) + " " + QString::number(kop->sectionSize(c)));
  }
  return kolommen;
}

TEST_P(Opstart, AColumnHiddenMovedOrSizedOnEveryPageListIsSoAgainAfterARestart) {
  // The pages with their lists, 1 + 1 + 5 + 5 = 12 in total. The minimum number of layout rows
  // checked at the end is this sum, so a list added here raises that number as well.
  const struct {
    const char* pagina;
    QStringList grids;
  } paginas[] = {
      {"TabSheet_Artikelen", {"Grid_Artikelen"}},
      {"TabSheet_Klanten", {"Grid_Klanten"}},
      {"TabSheet_Verkoop",
       {"Grid_Kl_Klanten", "Grid_Kl_Verkoophandelingen", "Grid_Kl_Artikelen", "Grid_Ver_Verkoophandelingen",
        "Grid_Ver_Artikelen"}},
      {"TabSheet_Inkoop",
       {"Grid_Lev_Leveranciers", "Grid_Lev_Inkoophandelingen", "Grid_Lev_Artikelen", "Grid_Ink_Inkoophandeling",
        "Grid_Ink_Artikelen"}},
  };
  // The list once its page shows and its columns are there.
  const auto lijst = [this](const QString& naam) -> TcxGridDBTableView* {
    // Waits up to 50 rounds for at least four columns, because the test reaches for places 0 to 3.
    // The list is returned whatever came of it, null or short, and the callers check it.
    TcxGridDBTableView* v = hoofdscherm->Lijsten->View(naam);
    for (int i = 0; i < 50 && v && v->horizontalHeader()->count() < 4; ++i)
      PumpEventsFor(20);
    return v;
  };
  Starten();
  scope->AnswerForm(2, [](QDialog& form) { static_cast<TBedrijfSelecterenDialoog&>(form).Tile_NieuweAdmin->click(); });
  scope->AnswerForm(1, [](QDialog& form) { Naam(form, "Kolommen"); });
  ServerInschrijven();
  scope->AnswerForm(2, WachtTotKlaar);
  Tonen();
  ASSERT_TRUE(DataMod_Ord->AdminGeopend) << scope->MessageNumbers().join(",").toStdString();
  // The columns must be changed after the arrangement that follows an opening, not before it, or
  // the test would not know whose layout it records.
  PumpEventsFor(700);  // the arrangement after the opening

  // What each list looked like after the changes, by grid name; the second run is held against it.
  QMap<QString, QStringList> gemaakt;
  for (const auto& p : paginas) {
    hoofdscherm->GotoTabSheet(p.pagina);
    for (const QString& naam : p.grids) {
      SCOPED_TRACE(naam.toStdString());
      TcxGridDBTableView* v = lijst(naam);
      ASSERT_NE(v, nullptr);
      ASSERT_GE(v->horizontalHeader()->count(), 4) << "the list is bound while its page shows";
      QHeaderView* kop = v->horizontalHeader();
      const QStringList ontwerp = Kolommen(*v);
      // Both calls take the header's order as it stands. With columns A B C D, hiding place 1
      // hides B, and moving place 3 to place 0 then gives D A B C with B still hidden.
      kop->setSectionHidden(kop->logicalIndex(1), true);
      kop->moveSection(3, 0);
      const int breed = kop->logicalIndex(2);
      kop->resizeSection(breed, kop->sectionSize(breed) + 37);
      gemaakt.insert(naam, Kolommen(*v));
      // Guards the test itself: if the changes had no effect, finding the same layout after the
      // restart would prove nothing.
      ASSERT_NE(gemaakt.value(naam), ontwerp);
    }
  }
  hoofdscherm->GotoTabSheet("TabSheet_Artikelen");  // the other pages let their lists go
  Sluiten();

  scope->Clear();
  Starten();
  // SetUp emptied the recent list, so it holds just the administration made above and can be
  // accepted without choosing a row. No login is queued, since nobody with a password was added.
  scope->AnswerForm(2, [](QDialog& form) {
    auto& d = static_cast<TBedrijfSelecterenDialoog&>(form);
    d.Tile_RecenteAdmins->click();
    d.Button_RecentAccepteren->click();
  });
  Tonen();
  ASSERT_TRUE(DataMod_Ord->AdminGeopend) << scope->MessageNumbers().join(",").toStdString();
  PumpEventsFor(700);
  for (const auto& p : paginas) {
    hoofdscherm->GotoTabSheet(p.pagina);
    for (const QString& naam : p.grids) {
      TcxGridDBTableView* v = lijst(naam);
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(Kolommen(*v), gemaakt.value(naam)) << naam.toStdString();
    }
  }
  // What the layout table holds: every list with its columns.
  TMBQuery q;
  // Looks past the windows at the stored rows, so that a layout kept only in memory does not pass.
  q.SetSQL("SELECT grid, gridviewconfig FROM settings_gridviews WHERE form = 'Hoofdscherm'");
  q.Open();
  int rijen = 0;
  for (; !q.Eof(); q.Next(), ++rijen)
    EXPECT_TRUE(TcxGridDBTableView::LayoutNamesColumns(q.FieldByName("gridviewconfig").AsString()))
        << q.FieldByName("grid").AsString().toStdString();
  // Twelve is the number of lists in the table at the top of the test; more rows are allowed, as
  // other lists of the window may keep a layout too.
  EXPECT_GE(rijen, 12);
  Sluiten();
}

// The first run only prepares an administration that asks for a login. The second goes through
// Draaien instead of Tonen, because the exit code, the time taken and the window never showing are
// what matters here.
TEST_P(Opstart, AWrongPasswordOpensNothingAndCancellingEndsTheProgramQuietly) {
  // An administration with an employee who has a password.
  Starten();
  scope->AnswerForm(2, [](QDialog& form) { static_cast<TBedrijfSelecterenDialoog&>(form).Tile_NieuweAdmin->click(); });
  scope->AnswerForm(1, [](QDialog& form) { Naam(form, "Slot"); });
  ServerInschrijven();
  scope->AnswerForm(2, WachtTotKlaar);
  Tonen();
  ASSERT_TRUE(DataMod_Ord->AdminGeopend) << scope->MessageNumbers().join(",").toStdString();
  WerknemerToevoegen("Piet", "juist");
  Sluiten();

  scope->Clear();
  THoofdscherm& w = Starten();
  scope->AnswerForm(2, [](QDialog& form) {
    auto& d = static_cast<TBedrijfSelecterenDialoog&>(form);
    // This tile opens the administration directly, without the list. The login and its refusal are
    // handled inside the click, so after it the selection window is back and must still be open.
    d.Tile_RecentAdmin1->click();  // the wrong password: the window stays open
    EXPECT_TRUE(d.isVisible());
    d.Button_Sluiten->click();
  });
  Inloggen("Piet", "fout");
  scope->AnswerButton(1);  // the refusal
  // With the kiosk setting on, an ordinary closing would power the computer off, so the check on
  // uitgeschakeld below means something.
  LokaleInstellingOpslaan(QStringLiteral("KioskMode"), "TRUE");
  const rDraaiUitkomst uit = Draaien(w);
  EXPECT_EQ(uit.code, 0) << "the message loop was never entered";
  EXPECT_LT(uit.ms, 1000);
  EXPECT_EQ(uit.getoond, 0) << "the main window was never mapped";
  EXPECT_FALSE(Ingelogd);
  EXPECT_FALSE(DataMod_Ord->AdminGeopend);
  EXPECT_TRUE(BedrijfSelecterenGeannuleerd);
  EXPECT_TRUE(w.Stoppen);
  EXPECT_FALSE(uitgeschakeld) << "a kiosk till whose administration never opened stays on";
  // The closing notice belongs to a program that had an administration open; here it would be one
  // question too many.
  EXPECT_FALSE(scope->Forms().contains("AfsluitenDialoog"));
  EXPECT_EQ(w.StatusBar_Werknemer->text(), QString());
}

// Ctrl+L at a shared till: another employee takes over the same
// administration, customer and page, while the database stays connected (a
// second program asking for the administration exclusively meanwhile is
// refused); a scanned number nobody has opens the login as the command does.
TEST_P(Opstart, AnotherEmployeeTakesOverTheWindowOnTheSameCustomerWithTheDatabaseConnected) {
  THoofdscherm& w = Starten();
  const int klant = OpenMetKlant(w, "Wissel");
  ASSERT_NE(klant, -1);
  TMBTable& klanten = *DataMod_Ord->Klanten_Table;
  TMBQuery verkoop;
  verkoop.SetSQL("INSERT INTO Verkoophandelingen (Klantnr, Datum) VALUES (:klant, CURRENT_DATE)");
  verkoop.ParamByName("klant").SetValue(TDbValue(klant));
  verkoop.ExecSQL();
  // Read between the two inserts, so the highest number is that of the first sale. After the
  // second insert the same query would give the later one.
  const int eerste =
      static_cast<int>(DataMod_Ord->EDBDatabase.Connection()
                           .Execute("SELECT MAX(Nummer) FROM Verkoophandelingen WHERE Klantnr = ?", {klant})
                           .Scalar()
                           .ToInt64());
  verkoop.ExecSQL();  // a later sale of the same customer: the switch must find the first again
  // Makes the earlier sale current. A switch that merely landed on the customer's latest sale
  // would then be noticed.
  ASSERT_TRUE(DataMod_Ord->Verkoophandeling_Vinden(klant, eerste));
  const QString map = admin->Central().AdminFolder;
  const QString stempel = admin->Central().AdministratieTempStamp;
  // A second program at work in the same folder. It is told what to do with short commands and
  // answers in words, so the test can ask for exclusive use at the very moment the login is up.
  test::TTestWerkplek ander(map);
  ASSERT_EQ(ander.Antwoord(), "ready");

  scope->Clear();
  QString tijdens;
  bool verplicht = false;
  // Hides the fixture's member of the same name: here it says whether the command was disabled
  // during the switch and has nothing to do with switching off the computer.
  bool uitgeschakeld = true;
  QAction* wissel = admin->Central().Actie("Action_Kassa_AndereMedewerker");
  // Capturing by reference is sound because trigger() runs the whole switch, login window
  // included, before it returns, so the locals are still alive.
  scope->AnswerForm(2, [&](QDialog& form) {
    // Both marks are read while the login is up: the process-wide one and the window's own. After
    // the switch both must be false again.
    verplicht = WerknemerWisselBezig && w.WerknemerWisselActief;
    uitgeschakeld = !wissel->isEnabled();
    tijdens = ander.Opdracht("exclusive");
    auto& d = static_cast<TInloggenDialoog&>(form);
    d.edtInlognaam->setText("Piet");
    d.edtWachtwoord->setText("juist");
    d.btnAccepteren->click();
  });
  wissel->trigger();
  EXPECT_EQ(tijdens, "refused") << "the switch keeps the database connected";
  EXPECT_TRUE(verplicht) << "the login cannot be cancelled and the window stays put";
  EXPECT_TRUE(uitgeschakeld) << "the command is disabled while it runs";
  EXPECT_TRUE(wissel->isEnabled());
  EXPECT_FALSE(WerknemerWisselBezig);
  EXPECT_FALSE(w.WerknemerWisselActief);
  EXPECT_EQ(LoggedInEmployeeNumber, 7);
  EXPECT_EQ(w.StatusBar_Werknemer->text(), "Piet");
  EXPECT_EQ(admin->Central().AdminFolder, map);
  // The stamp is taken at an opening, so an unchanged value shows that the administration was not
  // closed and opened anew behind the switch.
  EXPECT_EQ(admin->Central().AdministratieTempStamp, stempel) << "the same opening";
  EXPECT_TRUE(klanten.Active());
  EXPECT_EQ(klanten.FieldByName("Nummer").AsInteger(), klant) << "on the same customer";
  EXPECT_EQ(DataMod_Ord->Verkoophandelingen_Table->FieldByName("Nummer").AsInteger(), eerste) << "and sale";
  // The page is looked at only after this wait, because a jump to the start page would come with
  // the arrangement and not at once.
  PumpEventsFor(700);  // the arrangement for the new employee
  EXPECT_EQ(w.ActievePagina(), "TabSheet_Artikelen") << "a switch does not jump to the start page";
  EXPECT_EQ(ander.Opdracht("post Ander"), "posted") << "the other program works on";

  // A scanned employee number without a row: the login asks.
  scope->Clear();
  Inloggen("Piet", "juist");
  // The number of windows shown so far; one more after EmployeeLogin proves the login window came
  // up. Number 99 has no row, as the test added only employee 7.
  const int gevraagd = static_cast<int>(scope->Forms().size());
  admin->Central().EmployeeLogin(true, 99);
  EXPECT_EQ(scope->Forms().size(), gevraagd + 1) << "the login window was shown";
  EXPECT_FALSE(WerknemerWisselBezig);
  Sluiten();
}

// What the window shows of who works: the employee, his rights and every
// command's visibility and enabling.
QString Aanzicht(THoofdscherm& w, TCentralModule& central) {
  // The first line holds who is logged in, the second the rights, and then follows one line per
  // command. The order matters: the test cuts off the first line to compare rights and commands
  // alone.
  QStringList staat{QStringLiteral("employee %1 %2 %3 till %4 open %5 logged-in %6")
                        .arg(LoggedInEmployeeNumber)
                        .arg(LoggedInEmployeeName, w.StatusBar_Werknemer->text())
                        .arg(HuidigeKassanummer)
                        .arg(DataMod_Ord->AdminGeopend)
                        .arg(Ingelogd),
                    QStringLiteral("administrator %1 till-only %2")
                        .arg(brModulesEnRechten().ur_Administrator())
                        .arg(brModulesEnRechten().ur_OnlyPOS())};
  // Visibility and enabling are written as 1 or 0 behind the command's name, so a difference in
  // the output points at the command that changed.
  for (QAction* a : central.ActionList_Main)
    staat << QStringLiteral("%1 %2 %3").arg(a->objectName()).arg(a->isVisible()).arg(a->isEnabled());
  return staat.join(u'\n');
}

// A switch that does not end with the new employee logged in (his login
// refused and the window gone; the database refusing the reconnect) leaves
// the employee who was at work logged in as he was: the same status bar,
// rights and commands, the window free again, on the same customer.
TEST_P(Opstart, ASwitchThatFailsMidwayLeavesTheEmployeeAtWorkAsHeWas) {
  THoofdscherm& w = Starten();
  const int klant = OpenMetKlant(w, "Mislukt");
  ASSERT_NE(klant, -1);
  {
    // A cashier: none of the Administrator's rights.
    TMBQuery q;
    // Takes from Piet the right that WerknemerToevoegen gave him; otherwise his commands could
    // look like the Administrator's and the last comparison would have nothing to find.
    q.SetSQL("UPDATE Werknemers SET RechtenWijzigen = FALSE WHERE Nummer = 7");
    q.ExecSQL();
  }
  TMBTable& klanten = *DataMod_Ord->Klanten_Table;
  TCentralModule& central = admin->Central();
  // The commands are brought up to date before the picture is taken, and again before each later
  // comparison, so that a difference comes from the switch and not from a pending update.
  central.ActiesBijwerken();
  const QString voor = Aanzicht(w, central);
  ASSERT_EQ(LoggedInEmployeeName, "Administrator");
  QAction* wissel = central.Actie("Action_Kassa_AndereMedewerker");

  // The checks shared by both failures: the switch is over, the window is free, the command can be
  // used again, and the picture of employee, rights and commands is the same as before.
  const auto nagaan = [&](const char* waarom) {
    SCOPED_TRACE(waarom);
    EXPECT_FALSE(WerknemerWisselBezig);
    EXPECT_FALSE(w.WerknemerWisselActief);
    EXPECT_TRUE(wissel->isEnabled());
    central.ActiesBijwerken();
    EXPECT_EQ(Aanzicht(w, central).toStdString(), voor.toStdString());
  };

  // Piet's password is refused and the login goes without anybody.
  scope->Clear();
  // The script returns with the login window still open after the refusal; result 2 then takes the
  // window away with nobody logged in.
  scope->AnswerForm(2, [](QDialog& form) {
    auto& d = static_cast<TInloggenDialoog&>(form);
    d.edtInlognaam->setText("Piet");
    d.edtWachtwoord->setText("fout");
    d.btnAccepteren->click();
  });
  scope->AnswerButton(1);  // the refusal (5025)
  wissel->trigger();
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"5025"}));
  nagaan("the login refused");
  EXPECT_TRUE(klanten.Active());
  EXPECT_EQ(klanten.FieldByName("Nummer").AsInteger(), klant) << "on the same customer";

  // Only a server can turn a connection away, so the second failure is played in server mode
  // alone.
  if (ServerModus()) {
    // The database server refuses the reconnect.
    TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
    // The second connection runs its first statement before the limit holds. A limit of 0 turns
    // away new sessions but leaves existing ones, so this one can lift the limit again later.
    auto zijlijn = db.Clone();
    // The name goes into the statement as a quoted identifier, because ALTER DATABASE takes no
    // bound parameters.
    const QString naam = db.Params().database;
    zijlijn->Execute(QStringLiteral("ALTER DATABASE %1 CONNECTION LIMIT 0").arg(zijlijn->Quote(naam)));
    scope->Clear();
    // The failure may be told in a message or come out as an exception, and the test accepts both;
    // three answers leave room for several messages.
    for (int i = 0; i < 3; ++i)
      scope->AnswerButton(1);
    bool fout = false;
    try {
      wissel->trigger();
    } catch (const EDatabaseError&) {
      fout = true;  // the application's handler would report it
    }
    // A limit of -1 means no limit. It is put back before the checks, since the reconnect further
    // down needs the server to let the program in again.
    zijlijn->Execute(QStringLiteral("ALTER DATABASE %1 CONNECTION LIMIT -1").arg(zijlijn->Quote(naam)));
    EXPECT_TRUE(fout || !scope->MessageNumbers().isEmpty()) << "the failure is told";
    EXPECT_FALSE(scope->Forms().contains("InloggenDialoog")) << "nobody was asked to log in";
    nagaan("the reconnect refused");
    // The data is out of reach until the server lets it in again; the
    // reconnect then finds the same employee at work.
    ASSERT_TRUE(central.ConnectToDatabase()) << scope->MessageNumbers().join(",").toStdString();
    ASSERT_TRUE(DataMod_Ord->BestandenOpenen(false, true));
    EXPECT_TRUE(klanten.Active());
    EXPECT_EQ(LoggedInEmployeeName, "Administrator");
  }

  // The same switch with the right password does change what shows.
  scope->Clear();
  // The counterpart of the two failures: only if a successful switch changes the picture does an
  // unchanged picture after a failed one mean anything.
  Inloggen("Piet", "juist");
  wissel->trigger();
  EXPECT_EQ(LoggedInEmployeeNumber, 7);
  central.ActiesBijwerken();
  // section(u'\n', 1) drops the line with name and number, which differs anyway, so the difference
  // has to come from the rights or the commands.
  EXPECT_NE(Aanzicht(w, central).section(u'\n', 1), voor.section(u'\n', 1))
      << "his rights and commands are not the Administrator's";
  Sluiten();
}

// Gives each test a run ending in /Local and one ending in /Server, so one mode can be picked with
// a test filter. The names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, Opstart, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Server") : std::string("Local");
                         });

// --- the command line and the folders that are no administration ----------------------

class OpstartLokaal : public ::testing::Test {
 protected:
  // As in the other fixture, but always with a local database. Each test works in its own
  // temporary folder, apart from those that use the standard folder of new administrations, which
  // is emptied here.
  void SetUp() override {
    admin = std::make_unique<test::TTestAdministratie>(false);
    admin->Central().SetAdminFolder(QString());
    TUserStore::Root(tStoreRoot::srCurrentUser).DeleteKey(kRecent);
    // What earlier tests of this run left among the new administrations.
    QDir(GeefStandaardAdminsMap()).removeRecursively();
  }
  void TearDown() override {
    hoofdscherm.reset();
    // Login and rights are process-wide and would otherwise pass to the next test, whose opening
    // may expect nobody at work.
    InlogstatusWissen();
    brModulesEnRechten().Clear();
    admin.reset();
    // Workstation keys a failed test may have left behind.
    for (const char* sleutel :
         {"CloudMode", "KioskMode", "Kiosk_admin", "Cloud_admin_file_mru_01", "Cloud_admin_file_mru_03"})
      LokaleInstellingOpslaan(QString::fromLatin1(sleutel), QString());
  }
  // Only builds the window and opens nothing, so that Draaien can take the whole road itself.
  // Unlike Starten in the other fixture it keeps the same data module.
  THoofdscherm& Maken(const QStringList& argumenten) {
    admin->Central().Argumenten = argumenten;
    hoofdscherm = std::make_unique<THoofdscherm>();
    hoofdscherm->ComputerUitschakelen = [this] {
      uitgeschakeld = true;
      return true;
    };
    return *hoofdscherm;
  }
  // Maken followed by the first show, without a message loop. Answers for windows that appear
  // during the opening must be queued before this call.
  THoofdscherm& Starten(const QStringList& argumenten) {
    Maken(argumenten);
    HoofdschermOpenen(*hoofdscherm);
    PumpEventsFor(50);
    return *hoofdscherm;
  }
  // A path in this test's own temporary folder. Nothing is created by asking for it, so it serves
  // for missing folders too.
  QString Pad(const QString& relatief) const { return tmpDir.path() + QLatin1Char('/') + relatief; }
  QTemporaryDir tmpDir;
  test::TScriptedPresenterScope scope;
  std::unique_ptr<test::TTestAdministratie> admin;
  std::unique_ptr<THoofdscherm> hoofdscherm;
  bool uitgeschakeld = false;
};

TEST_F(OpstartLokaal, AdminOnTheCommandLineOpensWithoutTheSelectionWindow) {
  const QString map = Pad("Oud");
  // An empty file is enough: its presence marks the folder as an administration. The folder holds
  // no bradmininfo.ini, and the test checks that the opening does not add one.
  test::WriteFile(map + "/Orders.ini", "");  // an older administration's marker
  // The upgrade of the database this opening made runs without a sync per
  // step; everything after it syncs every commit again.
  qint64 tijdens = -1;
  scope->AnswerForm(2, [&tijdens](QDialog& form) {  // the upgrade
    tijdens = DataMod_Ord->EDBDatabase.Connection().Execute("PRAGMA synchronous").Scalar().ToInt64();
    WachtTotKlaar(form);
  });
  qint64 controle = -1;
  scope->AnswerForm(2, [&controle](QDialog& form) {  // the check after an upgrade
    controle = DataMod_Ord->EDBDatabase.Connection().Execute("PRAGMA synchronous").Scalar().ToInt64();
    WachtTotKlaar(form);
  });
  // The folder follows the "/admin=" prefix within one argument, so a path with spaces needs no
  // quoting here.
  THoofdscherm& w = Starten({"/admin=" + map, "/display=minimized"});
  EXPECT_EQ(tijdens, 1) << "NORMAL while a new database is brought up to date";
  EXPECT_EQ(controle, 2) << "FULL again before the check writes anything";
  EXPECT_EQ(DataMod_Ord->EDBDatabase.Connection().Execute("PRAGMA synchronous").Scalar().ToInt64(), 2);
  EXPECT_FALSE(w.Stoppen);
  ASSERT_TRUE(DataMod_Ord->AdminGeopend) << scope->MessageNumbers().join(",").toStdString();
  // Tested as a bit, because the window state is a set of flags and may hold others beside this
  // one.
  EXPECT_TRUE(w.windowState() & Qt::WindowMinimized) << "the command line's window state";
  EXPECT_TRUE(w.Timer1->isActive()) << "the status bar runs from the first activation";
  EXPECT_FALSE(scope->Forms().contains("BedrijfSelecterenDialoog"));
  EXPECT_EQ(w.StatusBar_Werknemer->text(), "Administrator");
  EXPECT_FALSE(QFileInfo::exists(map + "/bradmininfo.ini")) << "an existing administration gets no creation note";
  EXPECT_TRUE(scope->Dialogs().isEmpty())
      << "a database made at its opening runs the newer engine: " << scope->MessageNumbers().join(",").toStdString();
}

// Runs five ways of not getting in through the same checks: end at once with code 0, no main
// window, no closing notice, and no power-off although the kiosk setting is on.
TEST_F(OpstartLokaal, AStoppedStartEndsAtOnceWithoutTheClosingRoad) {
  // An administration whose employee has a password, for the cancelled login.
  const QString metWachtwoord = Pad("Slot.bradmin");
  scope->AnswerForm(2, WachtTotKlaar);  // the upgrade of the new database
  // In this file the first flag of OpenAdmin is true where the administration has yet to be made
  // and false where an existing folder is opened.
  ASSERT_TRUE(TBedrijfSelecterenDialoog::OpenAdmin(metWachtwoord, true, false, false, false, QString()));
  test::WerknemerToevoegen({7, "Piet", WachtwoordCoderen("juist"), true, true, QString(), false});
  // Puts the program back to where nothing is open and nobody is logged in, so each case below
  // starts as a fresh start would and the login is really asked for.
  DataMod_Ord->BestandenSluiten(true);
  DataMod_Ord->AdminGeopend = false;
  InlogstatusWissen();
  // A folder whose database folder is a file.
  const QString dbBestand = Pad("Bestand.bradmin");
  // The marker makes the folder pass as an administration, and the file named db then stands where
  // the database folder has to come. The opening so fails at making the database and not earlier.
  test::WriteFile(dbBestand + "/bradmininfo.ini", "");
  test::WriteFile(dbBestand + "/db", "geen map");

  // One way of not getting in: the arguments, a script that queues its answers, and exactly the
  // windows and message numbers that may appear. An empty list means that none may.
  struct rGeval {
    const char* wat;
    QStringList argumenten;
    std::function<void()> script;
    QStringList formulieren;
    QStringList berichten;
  };
  const rGeval gevallen[] = {
      {"a missing /admin= folder", {"/admin=" + Pad("Weg.bradmin")}, [] {}, {}, {}},
      {"Esc in the selection window",
       {},
       [this] {
         scope->AnswerForm(2, [](QDialog& form) {
           // sendEvent delivers the key before it returns and does not take ownership, so the
           // event can live on the stack.
           QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
           QApplication::sendEvent(&form, &esc);
         });
       },
       {"BedrijfSelecterenDialoog"},
       {}},
      {"the selection window's close button",
       {},
       [this] {
         scope->AnswerForm(
             2, [](QDialog& form) { static_cast<TBedrijfSelecterenDialoog&>(form).Button_Sluiten->click(); });
       },
       {"BedrijfSelecterenDialoog"},
       {}},
      {"a cancelled login", {"/admin=" + metWachtwoord}, [this] { scope->AnswerForm(2); }, {"InloggenDialoog"}, {}},
      {"a database that cannot be made", {"/admin=" + dbBestand}, [this] { scope->AnswerButton(1); }, {}, {"30890"}},
  };
  LokaleInstellingOpslaan("KioskMode", "TRUE");
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    // Cleared before the case queues its own answers, so the exact comparisons below see the
    // windows and messages of this case alone.
    scope->Clear();
    uitgeschakeld = false;
    g.script();
    // Maken and not Starten: the opening must happen inside Draaien, or its time and its shows
    // would not be measured.
    THoofdscherm& w = Maken(g.argumenten);
    const rDraaiUitkomst uit = Draaien(w);
    EXPECT_EQ(uit.code, 0) << "the message loop was never entered";
    EXPECT_LT(uit.ms, 1000);
    EXPECT_EQ(uit.getoond, 0) << "the main window was never mapped";
    EXPECT_TRUE(w.Stoppen);
    EXPECT_FALSE(uitgeschakeld) << "a kiosk till whose administration never opened stays on";
    EXPECT_EQ(scope->Forms(), g.formulieren) << "no closing notice, nothing else";
    EXPECT_EQ(scope->MessageNumbers(), g.berichten);
    EXPECT_FALSE(DataMod_Ord->AdminGeopend);
    // Closing what never opened takes no road either.
    EXPECT_TRUE(w.close());
    // The mark is set by a real closing (the create and log in test sees it true), so false here
    // shows that close() skipped that road.
    EXPECT_FALSE(w.ClosingForm);
  }
  EXPECT_FALSE(QFileInfo::exists(Pad("Weg.bradmin"))) << "nothing is created where the user did not ask";
  // After the loop only the last case is still on record. The case of the database that cannot be
  // made must therefore stay last in the table.
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Dialogs()[0].instruction.contains("is a file")) << scope->Dialogs()[0].instruction.toStdString();
  EXPECT_TRUE(QFileInfo(dbBestand + "/db").isFile()) << "the user's file is left alone";
}

TEST_F(OpstartLokaal, OpeningAnotherAdministrationLogsThePreviousEmployeeOut) {
  const QString a = Pad("A.bradmin");
  const QString b = Pad("B.bradmin");
  scope->AnswerForm(2, WachtTotKlaar);
  // B is made first and left for A, so that asking for B again further down is a real change of
  // administration with a login of its own.
  ASSERT_TRUE(TBedrijfSelecterenDialoog::OpenAdmin(b, true, false, false, false, QString()));
  test::WerknemerToevoegen({7, "Piet", WachtwoordCoderen("juist"), true, true, QString(), false});
  scope->AnswerForm(2, WachtTotKlaar);
  ASSERT_TRUE(TBedrijfSelecterenDialoog::OpenAdmin(a, true, false, false, false, QString()));
  ASSERT_EQ(LoggedInEmployeeName, "Administrator");
  ASSERT_TRUE(brModulesEnRechten().ur_Administrator());

  scope->AnswerForm(2);  // B's login is cancelled
  EXPECT_FALSE(TBedrijfSelecterenDialoog::OpenAdmin(b, false, false, false, false, QString()));
  // -1 is the number when nobody is logged in. The Administrator of A must not stay at work, with
  // his rights, once the change to B has begun, even though B did not open.
  EXPECT_EQ(LoggedInEmployeeNumber, -1) << "nobody is logged in to B";
  EXPECT_EQ(LoggedInEmployeeName, QString());
  EXPECT_FALSE(brModulesEnRechten().ur_Administrator());
}

// Three openings: A is new and has no stock, B is opened only to leave A, and A is then opened
// again with an expired row in it.
TEST_F(OpstartLokaal, AnOpeningAsksAboutStockPastItsBestBeforeDate) {
  const QString a = Pad("THT.bradmin");
  const QString b = Pad("Ander.bradmin");
  scope->AnswerForm(2, WachtTotKlaar);
  ASSERT_TRUE(TBedrijfSelecterenDialoog::OpenAdmin(a, true, false, false, false, QString()));
  EXPECT_FALSE(scope->Shown(30908)) << "nothing to ask about in a new administration";
  TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
  db.Execute("INSERT INTO Artikels (Omschrijving, articletype, Voorraad) VALUES ('Yoghurt', 1, 5)");
  // MAX(Nummer) finds the article inserted just before. The date is yesterday at midnight, so the
  // row is past its date whatever the hour of the test.
  db.Execute("INSERT INTO artikelvoorraad (artikelnr, aantal, tht) SELECT MAX(Nummer), 5, ? FROM Artikels",
             {QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0))});
  scope->AnswerForm(2, WachtTotKlaar);
  ASSERT_TRUE(TBedrijfSelecterenDialoog::OpenAdmin(b, true, false, false, false, QString()));
  scope->Clear();
  scope->AnswerRadio(101, 200);  // "no": nothing is written off
  ASSERT_TRUE(TBedrijfSelecterenDialoog::OpenAdmin(a, false, false, false, false, QString()));
  EXPECT_TRUE(scope->Shown(30908)) << scope->MessageNumbers().join(",").toStdString();
  // The connection is fetched anew instead of using db, because two openings lie between. The one
  // row still standing shows that "no" wrote nothing off.
  EXPECT_EQ(DataMod_Ord->EDBDatabase.Connection().Execute("SELECT COUNT(*) FROM artikelvoorraad").Scalar().ToInt64(),
            1);
}

TEST_F(OpstartLokaal, TheStartDisplayStaysUpUntilTheMainWindowShowsOnTheAdminRoad) {
  const QString map = Pad("Start.bradmin");
  test::WriteFile(map + "/bradmininfo.ini", "");
  // Made on the heap and put in the global the program uses, because on this road it is not the
  // test that deletes it: it is gone once the main window shows.
  BedrijfSelecterenDialoog = new TBedrijfSelecterenDialoog(nullptr);
  // The order is that of a start: prepare the display, show it, and go over to RunDisplay before
  // the administration is opened. The size is measured in between, while it is still the selection
  // window.
  BedrijfSelecterenDialoog->StartDisplay();
  BedrijfSelecterenDialoog->show();
  // The selection window at its own size with the program's name and
  // version, not a strip of its header.
  PumpEventsFor(20);
  EXPECT_EQ(BedrijfSelecterenDialoog->Label_Versie->text(), GetFileVersionText());
  EXPECT_EQ(BedrijfSelecterenDialoog->Label_TileTitel->text(), "Brevanto 8");
  // As high as its header and two rows of its small tiles.
  EXPECT_GE(BedrijfSelecterenDialoog->height(), BedrijfSelecterenDialoog->Panel_Header->sizeHint().height() +
                                                    2 * BedrijfSelecterenDialoog->Tile_NieuweAdmin->minimumHeight());
  EXPECT_GT(BedrijfSelecterenDialoog->width(), 300);
  BedrijfSelecterenDialoog->RunDisplay();
  // A QPointer becomes null when its object is deleted, so the test can ask afterwards whether the
  // window is gone without touching freed memory.
  QPointer<TBedrijfSelecterenDialoog> start = BedrijfSelecterenDialoog;
  bool zichtbaar = false;
  scope->AnswerForm(2, [&](QDialog& form) {
    // Looked at from within the upgrade, the moment at which the administration is opening and the
    // main window does not show yet.
    zichtbaar = start && start->isVisible();
    WachtTotKlaar(form);
  });                                   // the upgrade of the new database
  scope->AnswerForm(2, WachtTotKlaar);  // the check after it
  THoofdscherm& w = Starten({"/admin=" + map});
  ASSERT_TRUE(DataMod_Ord->AdminGeopend) << scope->MessageNumbers().join(",").toStdString();
  EXPECT_TRUE(zichtbaar) << "the start display was up while the administration opened";
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(start.isNull()) << "gone once the main window shows";
}

TEST_F(OpstartLokaal, FoldersThatAreNoAdministrationAreNotOpenedSilently) {
  struct rGeval {
    const char* wat;
    QString map;
  };
  // A version file alone does not make a folder an administration; the opening looks for other
  // marker files.
  test::WriteFile(Pad("AlleenVersie") + "/Versions.ini", "[Brevanto]\r\nDataVersion=2023.081\r\n");
  QDir().mkpath(Pad("Leeg"));
  const rGeval gevallen[] = {
      {"only Versions.ini", Pad("AlleenVersie")},
      {"an empty folder", Pad("Leeg")},
      {"a missing folder", Pad("Nergens")},
      {"nothing", QString()},
  };
  // Each case must give false without a message and without leaving anything behind. With the
  // empty path the file checks look at "/db" and "/bradmininfo.ini" in the root, where nothing may
  // appear either.
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    EXPECT_FALSE(TBedrijfSelecterenDialoog::OpenAdmin(g.map, false, false, false, false, QString()));
    EXPECT_FALSE(QFileInfo::exists(g.map + "/db")) << "no database beside it";
    EXPECT_FALSE(QFileInfo::exists(g.map + "/bradmininfo.ini"));
  }
  EXPECT_FALSE(QFileInfo::exists(Pad("Nergens")));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_EQ(Recent(1), QString());
}

TEST_F(OpstartLokaal, TheOldestTableFormatAsksFirstAndNoLeavesEverythingAsItWas) {
  const QString map = Pad("Paradox");
  test::WriteFile(map + "/bradmin.ini", "");
  // The marker file makes the folder an administration, and this table file beside it calls up the
  // question. Its content is no real table, which does not matter as long as the answer is no.
  test::WriteFile(map + "/Artikels.DB", "x");
  scope->AnswerButton(101);  // "&Nee"
  EXPECT_FALSE(TBedrijfSelecterenDialoog::OpenAdmin(map, false, false, false, false, QString()));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"30776"}));
  EXPECT_FALSE(QFileInfo::exists(map + "/db"));
}

TEST_F(OpstartLokaal, DataOnAServerIsRefusedOnALocalWorkstation) {
  const QString map = Pad("Elders");
  test::WriteFile(map + "/bradmininfo.ini", "");
  // The folder says its data is on a server, while the fixture runs a local workstation. Opening
  // it anyway would show an empty administration, so the test also checks that no local database
  // file was made.
  test::WriteFile(map + "/dbserver.ini", "AdminStore=server\r\n");
  scope->AnswerButton(1);
  EXPECT_FALSE(TBedrijfSelecterenDialoog::OpenAdmin(map, false, false, false, false, QString()));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"30870"}));
  EXPECT_FALSE(QFileInfo::exists(LokaalDatabaseBestand(map + "/db"))) << "no empty database in its place";
}

TEST_F(OpstartLokaal, AnAdministrationHeldExclusivelyElsewhereIsRefused) {
  const QString map = Pad("Bezet");
  scope->AnswerForm(2, WachtTotKlaar);  // the upgrade of the new database
  ASSERT_TRUE(TBedrijfSelecterenDialoog::OpenAdmin(map, true, false, false, false, QString()))
      << scope->MessageNumbers().join(",").toStdString();
  // Declared before the claim that uses it, so the connection is destroyed after it.
  auto verbinding = DataMod_Ord->EDBDatabase.NewConnection();
  TAdminClaim ander;
  ASSERT_TRUE(ander.Nemen(*verbinding, GeefDatabaseMap()));
  // The other claim is taken while the program still has the administration open, and exclusive
  // use is possible only after the program has let go. Turning these steps round would make the
  // ASSERT below fail.
  DataMod_Ord->EDBEngine.SetActive(false);
  ASSERT_TRUE(ander.Exclusief()) << "another program checks or restores it";

  scope->Clear();
  scope->AnswerButton(1);
  EXPECT_FALSE(TBedrijfSelecterenDialoog::OpenAdmin(map, false, false, false, false, QString()));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"30812"}));
  EXPECT_FALSE(DataMod_Ord->AdminGeopend);
  EXPECT_FALSE(DataMod_Ord->EDBDatabase.Connected()) << "no tables open on a refused opening";
  // Gives the claim back before the fixture is taken down, so nothing still holds the folder when
  // the administration goes.
  ander.Loslaten();
}

TEST_F(OpstartLokaal, AnEmployeeSwitchKeepsTheFolderTheTemporaryFolderAndTheOpenTables) {
  const QString map = Pad("Wissel");
  scope->AnswerForm(2, WachtTotKlaar);
  ASSERT_TRUE(TBedrijfSelecterenDialoog::OpenAdmin(map, true, false, false, false, QString()));
  // What must survive the switch is recorded first: the stamp, a file in the temporary folder, and
  // a current row in the customer table.
  const QString stempel = admin->Central().AdministratieTempStamp;
  const QString temp = GeefAdminTempMap();
  test::WriteFile(temp + "/werk.txt", "bezig");
  DataMod_Ord->Klanten_Table->Append();
  DataMod_Ord->Klanten_Table->FieldByName("Bedrijfsnaam").SetAsString("Open");
  DataMod_Ord->Klanten_Table->Post();
  // Stock past its best-before date: an opening asks about it, a switch does not.
  TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
  db.Execute("INSERT INTO Artikels (Omschrijving, articletype) VALUES ('Melk', 1)");
  db.Execute("INSERT INTO artikelvoorraad (artikelnr, aantal, tht) SELECT MAX(Nummer), 5, ? FROM Artikels",
             {QDateTime(QDate::currentDate().addDays(-3), QTime(0, 0))});

  scope->Clear();
  // The same folder again, now as a switch: the third argument is true and the employee's name
  // comes last. No window is queued, so the Administrator must get in without being asked.
  ASSERT_TRUE(TBedrijfSelecterenDialoog::OpenAdmin(map, false, true, false, true, "Administrator"))
      << scope->MessageNumbers().join(",").toStdString();
  EXPECT_EQ(admin->Central().AdministratieTempStamp, stempel);
  EXPECT_EQ(admin->Central().AdminFolder, map);
  EXPECT_TRUE(QFileInfo::exists(temp + "/werk.txt")) << "the temporary folder stays";
  EXPECT_TRUE(DataMod_Ord->Klanten_Table->Active());
  // Still the row that was added before the switch. Tables that were closed and opened again would
  // not be certain to stand on it.
  EXPECT_EQ(DataMod_Ord->Klanten_Table->FieldByName("Bedrijfsnaam").AsString(), "Open") << "on the same row";
  EXPECT_FALSE(scope->Shown(30908)) << "no best-before check on a switch";
  EXPECT_TRUE(DataMod_Ord->AdminGeopend);
}

TEST_F(OpstartLokaal, ANewAdministrationNeedsAUsableNameAndAFolderThatIsNotThereYet) {
  // Tests run before this one in the same process may have left their own
  // administrations there; only what this test adds counts.
  QStringList eerder = QDir(GeefStandaardAdminsMap()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  QDir().mkpath(GeefStandaardAdminsMap() + "/Bestaat.bradmin");
  struct rGeval {
    const char* naam;
    const char* bericht;
  };
  // The first two names cannot be folder names and give 31300; the third is fine as a name but its
  // folder exists, which gives 31302.
  const rGeval gevallen[] = {{"a/b", "31300"}, {"..", "31300"}, {"Bestaat", "31302"}};
  TBedrijfSelecterenDialoog dialoog;
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    scope->Clear();
    const QString naam = QString::fromUtf8(g.naam);
    scope->AnswerForm(1, [naam](QDialog& form) { Naam(form, naam); });
    scope->AnswerButton(1);
    // Calls the handler of the tile directly on a dialog that is never shown, so only the name box
    // and the message need an answer.
    dialoog.NieuweAdministratieClick();
    EXPECT_EQ(scope->MessageNumbers(), QStringList({QString::fromLatin1(g.bericht)}));
    EXPECT_TRUE(dialoog.Tile_NieuweAdmin->isEnabled());
  }
  EXPECT_FALSE(QFileInfo::exists(GeefStandaardAdminsMap() + "/Bestaat.bradmin/bradmininfo.ini"))
      << "an existing folder is not taken over";
  // The expected content is what stood there before plus the one folder this test made, so a
  // folder created for a refused name would show up as an extra entry.
  eerder << QStringLiteral("Bestaat.bradmin");
  eerder.sort();
  EXPECT_EQ(QDir(GeefStandaardAdminsMap()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), eerder);
  // Cancelling the name creates nothing.
  scope->Clear();
  scope->AnswerForm(2);
  dialoog.NieuweAdministratieClick();
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  QDir(GeefStandaardAdminsMap()).removeRecursively();
}

TEST_F(OpstartLokaal, NamesThatCannotBeFolderNamesOrWouldShowOtherwiseAreRefusedWithTheReason) {
  // Names with the number of the objection, 0 for a usable one. The limit counts bytes with the
  // ending: 247 + 8 for ".bradmin" is 255 and fits, 248 + 8 is 256 and does not. An é takes two
  // bytes in UTF-8, so 124 of them already make 248. The last name holds half a surrogate pair,
  // which has no UTF-8 form.
  const struct {
    QString naam;
    int bezwaar;
  } gevallen[] = {
      {"Bakker BV", 0},
      {QString::fromUtf8("Café de Zon"), 0},
      {QString(247, 'a'), 0},  // with ".bradmin" exactly the file system's 255 bytes
      {"Bakker B.V.", 30892},
      {"v1.2", 30892},
      {".verborgen", 30892},
      {QString(248, 'a'), 30893},
      {QString(124, QChar(0xE9)), 30893},  // 248 bytes in UTF-8
      {"a/b", 31301},
      {"a\\b", 31301},
      {"..", 31301},
      {"regel\tmet tab", 31301},
      {QString(QChar(0xD800)) + "x", 31301},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam.left(20).toStdString());
    EXPECT_EQ(AdministratieNaamBezwaar(g.naam), g.bezwaar);
  }

  // In the window: one message with the reason, and nothing made.
  TBedrijfSelecterenDialoog dialoog;
  // Each refused name with a piece of text its message must hold: for the name with dots a
  // spelling that is allowed, for the long one the limit of 247.
  const struct {
    QString naam;
    const char* reden;
  } geweigerd[] = {{"Bakker B.V.", "Bakker BV"}, {QString(300, 'k'), "247"}};
  for (const auto& g : geweigerd) {
    scope->Clear();
    const QString naam = g.naam;
    scope->AnswerForm(1, [naam](QDialog& form) { Naam(form, naam); });
    scope->AnswerButton(1);
    dialoog.NieuweAdministratieClick();
    // Fatal, because the next line takes the first message without looking whether there is one.
    ASSERT_EQ(scope->MessageNumbers(), QStringList({"31300"}));
    EXPECT_TRUE(scope->Dialogs()[0].content.contains(QString::fromLatin1(g.reden)))
        << scope->Dialogs()[0].content.toStdString();
  }
  // Counts on SetUp having emptied this folder; a folder that does not exist gives an empty list
  // too.
  EXPECT_TRUE(QDir(GeefStandaardAdminsMap()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
      << "nothing is made for a refused name";
}

TEST_F(OpstartLokaal, ANewAdministrationInAFolderNobodyMayWriteIsNotMade) {
  const QString ouder = Pad("AlleenLezen");
  QDir().mkpath(ouder);
  // QTemporaryDir makes its folder for the owner alone. Others must be able to pass through it, or
  // the opening would fail on reaching the path and not on the missing right to write.
  QFile::setPermissions(tmpDir.path(),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  QFile::setPermissions(ouder,
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  const QString map = ouder + "/Nieuw.bradmin";
  // Starts at true, so the false checked below can only come from OpenAdmin.
  bool geopend = true;
  {
    // The other account applies only within this block. The checks after it run as the test's own
    // account again, which can look into the folders without hindrance.
    test::TAsNobody nobody;
    ASSERT_TRUE(nobody.ok());
    geopend = TBedrijfSelecterenDialoog::OpenAdmin(map, true, false, false, false, QString());
  }
  EXPECT_FALSE(geopend);
  EXPECT_FALSE(QFileInfo::exists(map));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_F(OpstartLokaal, TheRecentListPutsTheOpenedFirstAndDropsWhatIsGone) {
  QStringList mappen;
  for (const char* naam : {"A.bradmin", "B.bradmin", "C.bradmin", "D.bradmin"}) {
    mappen << Pad(naam);
    QDir().mkpath(mappen.last());
  }
  TUserStore& store = TUserStore::Root(tStoreRoot::srCurrentUser);
  for (int i = 0; i < 4; ++i)
    store.WriteText(kRecent, QStringLiteral("item%1").arg(i + 1, 2, 10, QLatin1Char('0')), mappen[i]);
  // Two entries that must drop out for different reasons: item05 points to a folder that does not
  // exist, item06 to one that does exist but lies among the history archives.
  store.WriteText(kRecent, "item05", Pad("Weg"));
  QDir().mkpath(GeefHistorieTempMap() + "/Archief");
  store.WriteText(kRecent, "item06", GeefHistorieTempMap() + "/Archief");

  QStringList recent;
  ASSERT_TRUE(GetRecentAdmins(recent));
  EXPECT_EQ(recent, mappen) << "missing folders and history archives are left out";

  // Opening the second of A B C D gives B A C D: the opened one moves to the front and the others
  // keep their order. The list is written anew without gaps, so places 5 and 6 fall empty.
  AddRecentAdmin(mappen[1]);
  EXPECT_EQ(Recent(1), mappen[1]);
  EXPECT_EQ(Recent(2), mappen[0]);
  EXPECT_EQ(Recent(3), mappen[2]);
  EXPECT_EQ(Recent(4), mappen[3]);
  EXPECT_EQ(Recent(5), QString()) << "the missing folder is gone from the list";
  EXPECT_EQ(Recent(6), QString());
  EXPECT_EQ(Recent(15), QString());
}

TEST_F(OpstartLokaal, KioskAndCloudListsReplaceThePerUserList) {
  QDir().mkpath(Pad("Kassa"));
  QDir().mkpath(Pad("Wolk1"));
  QDir().mkpath(Pad("Wolk2"));
  AddRecentAdmin(Pad("Kassa"));
  LokaleInstellingOpslaan("Kiosk_admin", Pad("Kassa"));
  // Places 01 and 03 are filled and 02 is left out on purpose: a gap must be skipped and may not
  // end the list.
  LokaleInstellingOpslaan("Cloud_admin_file_mru_01", Pad("Wolk1"));
  LokaleInstellingOpslaan("Cloud_admin_file_mru_03", Pad("Wolk2"));
  QStringList recent;

  LokaleInstellingOpslaan("KioskMode", "TRUE");
  ASSERT_TRUE(GetRecentAdmins(recent));
  EXPECT_EQ(recent, QStringList({Pad("Kassa")}));

  // Kiosk mode goes off before cloud mode goes on, so each list is tested with one mode at a time.
  LokaleInstellingOpslaan("KioskMode", QString());
  LokaleInstellingOpslaan("CloudMode", "TRUE");
  ASSERT_TRUE(GetRecentAdmins(recent));
  EXPECT_EQ(recent, QStringList({Pad("Wolk1"), Pad("Wolk2")}));
  // In the per-user list this call would move Wolk2 to the front; in cloud mode the first place
  // must still hold Wolk1.
  AddRecentAdmin(Pad("Wolk2"));
  EXPECT_EQ(LokaleInstellingOphalen("Cloud_admin_file_mru_01"), Pad("Wolk1")) << "cloud lists are not changed";

  LokaleInstellingOpslaan("CloudMode", QString());
  LokaleInstellingOpslaan("Kiosk_admin", QString());
  for (int i = 1; i <= 6; ++i)
    LokaleInstellingOpslaan(QStringLiteral("Cloud_admin_file_mru_%1").arg(i, 2, 10, QLatin1Char('0')), QString());
}

TEST_F(OpstartLokaal, InCloudModeTheOnlyAdministrationOpensByItselfAtTheStart) {
  const QString map = Pad("Wolk");
  test::WriteFile(map + "/bradmininfo.ini", "");
  LokaleInstellingOpslaan("CloudMode", "TRUE");
  LokaleInstellingOpslaan("Cloud_admin_file_mru_01", map);
  THoofdscherm w;  // not activated yet: the program is starting
  // Nothing is clicked in this script. It checks that the timer runs and then only waits, pumping
  // events so that the timer can fire and open the administration; the two answers queued below
  // serve the windows that come up meanwhile.
  scope->AnswerForm(2, [](QDialog& form) {
    auto& d = static_cast<TBedrijfSelecterenDialoog&>(form);
    EXPECT_FALSE(d.Tile_NieuweAdmin->isVisible());
    EXPECT_FALSE(d.Tile_AdminOpenen->isVisible());
    EXPECT_FALSE(d.Tile_BackupTerugzetten->isVisible());
    EXPECT_TRUE(d.CloudTimer->isActive());
    WachtTotKlaar(form);
  });
  scope->AnswerForm(2, WachtTotKlaar);  // the upgrade
  scope->AnswerForm(2, WachtTotKlaar);  // the check after it
  // Accepted can only come from the opening itself, since the scripted result for a window left
  // open would have been 2.
  EXPECT_EQ(RunDialog(BedrijfSelecterenDialoog), QDialog::Accepted);
  EXPECT_TRUE(DataMod_Ord->AdminGeopend) << scope->MessageNumbers().join(",").toStdString();
  EXPECT_EQ(admin->Central().AdminFolder, map);
  EXPECT_EQ(Recent(1), QString()) << "the per-user list is not used in cloud mode";
  LokaleInstellingOpslaan("CloudMode", QString());
  LokaleInstellingOpslaan("Cloud_admin_file_mru_01", QString());
}

TEST_F(OpstartLokaal, TheFolderPanelOpensATypedAdministrationAndIgnoresOtherFolders) {
  const QString map = Pad("Getypt");
  test::WriteFile(map + "/bradmin.ini", "");
  QDir().mkpath(Pad("Gewoon"));
  THoofdscherm w;
  scope->AnswerForm(2, [this, map](QDialog& form) {
    auto& d = static_cast<TBedrijfSelecterenDialoog&>(form);
    ASSERT_TRUE(d.Tile_AdminOpenen->isVisible());
    d.Tile_AdminOpenen->click();
    EXPECT_TRUE(d.Panel_Map->isVisible());
    EXPECT_TRUE(d.Tree_Mappen->isEnabled());
    d.Edit_Map->setText(Pad("Gewoon"));
    // The first try is a plain folder, and the window must stay open with message 31587. The
    // second try in the same window then shows that a refusal does not block a good folder.
    d.Button_MapAccepteren->click();
    EXPECT_TRUE(d.isVisible()) << "a folder without a marker file is no administration";
    EXPECT_EQ(scope->MessageNumbers(), QStringList{"31587"}) << "and the panel says so";
    d.Edit_Map->setText(map);
    d.Button_MapAccepteren->click();
  });
  // Queued here although it is used from within the script above: that script runs only inside
  // RunDialog, when all answers are already waiting.
  scope->AnswerButton(100);
  scope->AnswerForm(2, WachtTotKlaar);  // the upgrade
  scope->AnswerForm(2, WachtTotKlaar);  // the check after it
  EXPECT_EQ(RunDialog(BedrijfSelecterenDialoog), QDialog::Accepted);
  EXPECT_EQ(admin->Central().AdminFolder, map);
  EXPECT_FALSE(QFileInfo::exists(Pad("Gewoon") + "/db"));
  EXPECT_TRUE(w.StatusBar_Versies->text().startsWith("BR "));
}

// The folder panel moves its tree to the folder of new administrations a
// moment after it opens; what is typed there is taken with Enter; and a
// folder that cannot be an administration gets a message that says why
// (OpenAdmin itself stays silent for its other callers).
TEST_F(OpstartLokaal, TheFolderPanelStartsAmongTheAdministrationsAndSaysWhyItRefuses) {
  const QString map = GeefStandaardAdminsMap() + "/Paneel.bradmin";
  test::WriteFile(map + "/bradmin.ini", "");
  test::WriteFile(Pad("bestand.txt"), "geen map");
  QDir().mkpath(Pad("Leeg"));
  THoofdscherm w;
  QString boom;
  QString boomDirect;
  QStringList meldingen;
  scope->AnswerForm(2, [&](QDialog& form) {
    auto& d = static_cast<TBedrijfSelecterenDialoog&>(form);
    d.Tile_AdminOpenen->click();
    // Where the tree stands right after the click, to compare with where it stands after the
    // pumping. Both are kept in variables of the test, as the dialog's model may be gone once
    // RunDialog returns.
    boomDirect = d.MappenModel->filePath(d.Tree_Mappen->currentIndex());
    PumpEventsFor(300);
    boom = d.MappenModel->filePath(d.Tree_Mappen->currentIndex());
    // Typed paths with a piece of the explanation each must give. A file and a missing folder
    // share one text; the empty folder is tried with and without a trailing slash and must get the
    // same answer.
    const struct {
      QString getypt;
      const char* inhoud;
    } fout[] = {{Pad("bestand.txt"), "bestaat niet, of het is een bestand"},
                {Pad("Weg"), "bestaat niet, of het is een bestand"},
                {Pad("Leeg") + "/", "staat geen administratie"},
                {Pad("Leeg"), "staat geen administratie"}};
    for (const auto& f : fout) {
      // Messages pile up over the loop, so each round counts from here and expects exactly one
      // more.
      const qsizetype voor = scope->Dialogs().size();
      scope->AnswerButton(100);
      d.Edit_Map->setText(f.getypt);
      d.Button_MapAccepteren->click();
      EXPECT_TRUE(d.isVisible()) << f.getypt.toStdString();
      ASSERT_EQ(scope->Dialogs().size(), voor + 1) << f.getypt.toStdString();
      const rMessageDialogRequest& melding = scope->Dialogs().last();
      EXPECT_TRUE(melding.footer.contains(QString("Msg 31587"))) << melding.footer.toStdString();
      // The message names the path in its tidy form: "Leeg/" as typed appears without the slash
      // and with the platform's separators.
      EXPECT_TRUE(melding.instruction.contains(QDir::toNativeSeparators(QDir::cleanPath(f.getypt))))
          << melding.instruction.toStdString();
      EXPECT_TRUE(melding.content.contains(QLatin1String(f.inhoud))) << melding.content.toStdString();
      meldingen << melding.content;
      EXPECT_FALSE(QFileInfo::exists(Pad("Leeg/db"))) << "nothing is made in a folder that is refused";
    }
    // Enter in the path field accepts, a trailing "/" and all.
    d.Edit_Map->setText(map + "/");
    d.Edit_Map->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the path field itself, so the road tested is Enter while typing and not a
    // click on the button.
    QApplication::sendEvent(d.Edit_Map, &enter);
  });
  scope->AnswerForm(2, WachtTotKlaar);  // the upgrade
  scope->AnswerForm(2, WachtTotKlaar);  // the check after it
  EXPECT_EQ(RunDialog(BedrijfSelecterenDialoog), QDialog::Accepted) << scope->MessageNumbers().join(",").toStdString();
  // Both sides are cleaned first, so a trailing slash or a doubled separator cannot make equal
  // folders look different.
  EXPECT_EQ(QDir::cleanPath(boom), QDir::cleanPath(GeefStandaardAdminsMap()))
      << "the tree stands in the folder of new administrations";
  EXPECT_NE(QDir::cleanPath(boomDirect), QDir::cleanPath(GeefStandaardAdminsMap())) << "after a moment, not at once";
  EXPECT_EQ(admin->Central().AdminFolder, map);
  EXPECT_EQ(meldingen.size(), 4);
  // The silent road of OpenAdmin's other callers.
  scope->Clear();
  EXPECT_FALSE(TBedrijfSelecterenDialoog::OpenAdmin(Pad("Leeg"), false, false, false, false, QString()));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

// The administration's own folder becomes as private as everything the
// program keeps in it when the program opens it and owns it; a folder of
// another account is left alone.
TEST_F(OpstartLokaal, OpeningGivesTheAdministrationsOwnFolderItsMode) {
  // A folder's mode before and after the opening. Others always lose their access in a folder the
  // program owns: 0755 becomes 0750. If the group could write, as with 0775, it keeps that right
  // and the set-group-ID bit is added, giving 02770, so new files take over the folder's group. A
  // folder of another account keeps 0755.
  struct rGeval {
    const char* wat;
    mode_t voor, na;
    bool vreemd;
  };
  const rGeval gevallen[] = {{"private, open to all", 0755, 0750, false},
                             {"open to its group", 0775, 02770, false},
                             {"already private", 0750, 0750, false},
                             {"another account's", 0755, 0755, true}};
  test::TTestAccount ander;
  ASSERT_TRUE(ander.ok());
  int n = 0;
  for (const rGeval& geval : gevallen) {
    SCOPED_TRACE(geval.wat);
    const QString map = Pad(QString("Modus%1").arg(++n));
    test::WriteFile(map + "/bradmin.ini", "");
    // Set explicitly, because the mode a new folder gets depends on the umask of whoever runs the
    // test.
    ASSERT_EQ(::chmod(QFile::encodeName(map).constData(), geval.voor), 0);
    if (geval.vreemd)
      ASSERT_EQ(::chown(QFile::encodeName(map).constData(), ander.Uid(), ander.Gid()), 0);
    scope->Clear();
    // Each folder is new to the program, so each opening brings two windows: the upgrade and the
    // check after it.
    scope->AnswerForm(2, WachtTotKlaar);
    scope->AnswerForm(2, WachtTotKlaar);
    EXPECT_TRUE(TBedrijfSelecterenDialoog::OpenAdmin(map, false, false, false, false, QString()))
        << scope->MessageNumbers().join(",").toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(map).constData(), &st), 0);
    // The mask keeps the permission bits with the set-ID and sticky bits and drops the file type:
    // a directory with st_mode 042770 gives 02770.
    EXPECT_EQ(st.st_mode & 07777, geval.na) << std::oct << (st.st_mode & 07777);
  }
}

TEST_F(OpstartLokaal, TheClassicShopEngineMustBeLeftToOpenTheAdministration) {
  const QString map = Pad("Klassiek");
  scope->AnswerForm(2, WachtTotKlaar);
  ASSERT_TRUE(TBedrijfSelecterenDialoog::OpenAdmin(map, true, false, false, false, QString()));
  InstellingOpslaan("WShop_Engine_Tarvelle", "FALSE");
  // "No" has to come first: a "yes" stores the newer engine, as the last line of the test shows,
  // and after that the question would not be asked again.
  for (const bool ja : {false, true}) {
    SCOPED_TRACE(ja ? "yes" : "no");
    scope->Clear();
    scope->AnswerButton(ja ? 100 : 101);  // "&Ja" or "&Nee"
    EXPECT_EQ(TBedrijfSelecterenDialoog::OpenAdmin(map, false, false, false, false, QString()), ja);
    EXPECT_EQ(scope->MessageNumbers(), QStringList({"31062"}));
    EXPECT_EQ(DataMod_Ord->AdminGeopend, ja);
    // The tables follow the answer just as AdminGeopend does, so a refusal may not leave tables
    // open behind a program that says nothing is open.
    EXPECT_EQ(DataMod_Ord->Klanten_Table->Active(), ja) << "a refusal closes the tables";
  }
  EXPECT_TRUE(GetWShop_Engine_Tarvelle(true));
}

TEST_F(OpstartLokaal, ClosingPostsWhatIsStillBeingEdited) {
  const QString map = Pad("Bewerken");
  scope->AnswerForm(2, WachtTotKlaar);
  ASSERT_TRUE(TBedrijfSelecterenDialoog::OpenAdmin(map, true, false, false, false, QString()));
  TDataMod_Ord& dm = *DataMod_Ord;
  // Two tables are left in the middle of a new row, so the closing has to go past more than the
  // one the user is likely to be in.
  dm.Klanten_Table->Append();
  dm.Klanten_Table->FieldByName("Bedrijfsnaam").SetAsString("Nog niet bewaard");
  dm.BTW_Table->Append();
  dm.BTW_Table->FieldByName("Omschrijving").SetAsString("Half");
  THoofdscherm w;
  // Called directly, so the closing work runs without the question that close() would ask first.
  w.FormClose();
  EXPECT_TRUE(w.ClosingForm);
  EXPECT_EQ(dm.Klanten_Table->State(), dsBrowse);
  EXPECT_EQ(dm.BTW_Table->State(), dsBrowse);
  TMBQuery q;
  // A separate query counts what reached the database; the state of the table object alone would
  // also be browse if the row had been thrown away.
  q.SetSQL("SELECT count(*) AS n FROM Klanten WHERE Bedrijfsnaam = 'Nog niet bewaard'");
  q.Open();
  EXPECT_EQ(q.FieldByName("n").AsInteger(), 1) << "the customer being typed is kept";
}

TEST_F(OpstartLokaal, AKioskComputerIsPoweredOffAfterItsNotice) {
  scope->AnswerForm(2, WachtTotKlaar);  // the upgrade of the new database
  ASSERT_TRUE(TBedrijfSelecterenDialoog::OpenAdmin(Pad("Kiosk"), true, false, false, false, QString()));
  LokaleInstellingOpslaan("KioskMode", "TRUE");
  THoofdscherm w;
  bool uit = false;
  // A local stub instead of the fixture's, because this window is made by the test itself and not
  // by Maken.
  w.ComputerUitschakelen = [&uit] {
    uit = true;
    return true;
  };
  // The kiosk has a notice of its own, told apart by its tag and title. The script only checks it;
  // result 1 then accepts it.
  scope->AnswerForm(1, [](QDialog& form) {
    EXPECT_EQ(FormTag(form), 1);
    EXPECT_EQ(form.windowTitle(), "De computer wordt afgesloten...");
  });
  w.FormClose();
  EXPECT_TRUE(uit);

  // Refusing the kiosk notice keeps the computer on.
  uit = false;
  // The same window is closed a second time with the notice refused. The flag was set back first,
  // so it would show a power-off in this round.
  scope->AnswerForm(2);
  w.FormClose();
  EXPECT_FALSE(uit);
  LokaleInstellingOpslaan("KioskMode", QString());
}

TEST_F(OpstartLokaal, TheClosingNoticeCountsDownAndCanBeRefused) {
  THoofdscherm w;
  // Refused: the program keeps running and the overlay goes.
  scope->AnswerForm(2);
  EXPECT_FALSE(w.FormCloseQuery());
  EXPECT_EQ(w.BlurForm, nullptr);

  // Left alone, the ring runs down and closes by itself.
  TAfsluitenDialoog notice;
  notice.show();
  EXPECT_EQ(notice.windowTitle(), "Brevanto wordt afgesloten...");
  EXPECT_TRUE(notice.Button_Accepteren->isEnabled());
  int ticks = 0;
  // The timer's handler is called by hand and no events are pumped in between, so the countdown
  // takes no real time. The bound of 100 ends the loop should the notice never close.
  while (notice.isVisible() && ticks < 100) {
    notice.Timer1Timer();
    ++ticks;
  }
  EXPECT_EQ(ticks, 73);
  // Running out gives the same result as accepting, so a notice that nobody answers lets the
  // program close.
  EXPECT_EQ(notice.result(), 1);

  // Esc cancels as the cancel button does.
  TAfsluitenDialoog esc;
  esc.show();
  // QDialog turns the Esc key into a call of reject(), so calling it directly tests the same road
  // without a key event.
  esc.reject();
  EXPECT_EQ(esc.result(), 2);
}

}  // namespace
