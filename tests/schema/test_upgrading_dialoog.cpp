// The upgrade dialog: the version test, the progress line, the failure
// report, the writing of the version, its window and its result, and the
// login columns of Werknemers.
#include <gtest/gtest.h>

#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/ui/U_ActivityIndicator.h"
#include "schema/D_UpgradingDialoog.h"
#include "schema/U_BaseSchema.h"
#include "schema/U_DataVersion.h"
#include "schema/U_UpgradeRun.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QTimer>

using namespace brevanto;
using namespace brevanto::test;

namespace {

// Swaps the process-wide default QLocale for the life of the object. Scopes nest: the Dutch one
// inside a test ends before the fixture's own, so each puts back the locale it found.
class TLocaleScope {
 public:
  // saved_ is filled before the body runs, so QLocale() still copies the default that was in force
  // before setDefault.
  explicit TLocaleScope(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
  ~TLocaleScope() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

// The run as the dialog drives it, its progress line kept as a label text.
class TLabelRun : public TUpgradeRun {
 public:
  using TUpgradeRun::TUpgradeRun;
  QString label = QStringLiteral("Gegevens dienen bijgewerkt te worden...");

 protected:
  void ShowState(const QString& text) override { label = text; }
};

// The members are destroyed in reverse order. dialog_ stands last and therefore goes first, while
// the connection it points to, the presenter and the locale still exist. Keep dialog_ below db_.
class UpgradingDialoog : public TTempFolderTest {
 protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    dialog_ = std::make_unique<TUpgradingDialoog>();
    dialog_->SetAdminFolder(Path("admin"));
  }
  void WaitFor(int ms) {
    // Runs the event loop by hand, in slices of at most 20 ms, so that timers can fire while the
    // test waits. A plain sleep would keep them from firing and prove nothing.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  QString Ini() const { return Path("admin") + "/Versions.ini"; }
  // A database for a run of the dialog (SQLite in the test folder).
  void GiveDatabase() {
    const TDbConnectionParams p = FreshDatabaseParams(deSQLite, Path());
    TDbConnection::CreateDatabase(p);
    db_ = TDbConnection::Open(p);
    WriteDatabaseVersion(*db_, 0);  // a new database: every step is to come
    // The dialog gets a bare pointer and db_ stays the owner, so db_ must outlive each use the
    // dialog makes of it.
    dialog_->SetDatabase(db_.get());
  }
  std::unique_ptr<TDbConnection> db_;

  TScriptedPresenterScope presenter_;
  // Fixes the decimal point for the progress texts, whatever the machine's own locale is.
  TLocaleScope locale_{QLocale(QLocale::English, QLocale::UnitedStates)};
  std::unique_ptr<TUpgradingDialoog> dialog_;
};

}  // namespace

TEST_F(UpgradingDialoog, OldDatabasesComparesTheStoredVersion) {
  EXPECT_TRUE(dialog_->OldDatabases()) << "no version file";
  EXPECT_FALSE(QFile::exists(Ini())) << "the test only reads";
  // The stored text is compared as a number, with a point or a comma. "2023.08" therefore counts
  // as 2023.080 and is older than 2023.082, and "2023.0819" falls just below it. Text without a
  // number and an empty value count as old too.
  const struct {
    const char* stored;
    bool old;
  } cases[] = {{"2023.082", false}, {"2023,082", false}, {"2023.081", true}, {"2023.08", true},
               {"2023.0819", true}, {"2024.001", false}, {"letters", true},  {"", true}};
  for (const auto& c : cases) {
    WriteFile(Ini(), QByteArray("[Brevanto]\r\nDataVersion=") + c.stored + "\r\n");
    EXPECT_EQ(dialog_->OldDatabases(), c.old) << c.stored;
  }
}

TEST_F(UpgradingDialoog, ShowsTheStepWithoutTheCenturyInTheUsersFormat) {
  GiveDatabase();
  TLabelRun run(*db_, Path("admin"));
  // The label shows the version less 2000: 2023.081 becomes 23.081. Further on 2003.16 becomes
  // 3.16, so the decimals are not filled up to three.
  run.ToonUpdatenNaar(2023.081);
  EXPECT_EQ(run.label, "Aan het bijwerken naar versie: 23.081");
  run.ToonUpdatenNaar(2003.16);
  EXPECT_EQ(run.label, "Aan het bijwerken naar versie: 3.16");
  TLocaleScope dutch(QLocale(QLocale::Dutch, QLocale::Netherlands));
  run.ToonUpdatenNaar(2023.081);
  EXPECT_EQ(run.label, "Aan het bijwerken naar versie: 23,081");
}

TEST_F(UpgradingDialoog, NeedsUpgradeToTestsTheVersionAndOpensTheStep) {
  GiveDatabase();
  TLabelRun run(*db_, Path("admin"));
  run.VanVersie = 2019.014;
  EXPECT_FALSE(run.NeedsUpgradeTo(2019.014));
  // NieuweVersie follows the version asked for even when the answer is no. The label changes only
  // when the step is really to be done.
  EXPECT_EQ(run.NieuweVersie, 2019.014);
  EXPECT_EQ(run.label, "Gegevens dienen bijgewerkt te worden...");
  EXPECT_TRUE(run.NeedsUpgradeTo(2019.015));
  EXPECT_EQ(run.NieuweVersie, 2019.015);
  EXPECT_EQ(run.label, "Aan het bijwerken naar versie: 19.015");
}

TEST_F(UpgradingDialoog, AFailedStepIsReportedAndStopsTheRun) {
  InstallShippedFiles();
  InternationaliseerderAanmaken();
  GiveDatabase();
  TLabelRun run(*db_, Path("admin"));
  run.VanVersie = 2004.045;
  run.NieuweVersie = 2005.013;
  // Stores 2005.013 as the last version reached. The end of the test reads it back to see that the
  // failure wrote nothing over it.
  run.SaveDataVersion();
  EXPECT_TRUE(QFile::exists(Ini()));
  // The answer is queued beforehand, because the report asks for it inside the call below.
  presenter_->AnswerButton(100);
  run.ToonFoutBijUpdatenNaar(-1);
  ASSERT_EQ(presenter_->Dialogs().size(), 1);
  const rMessageDialogRequest& shown = presenter_->Dialogs()[0];
  EXPECT_EQ(shown.title, "Bijwerken gegevens");
  EXPECT_EQ(shown.icon, tDialogIcon::diWarning);
  EXPECT_TRUE(shown.instruction.contains("2005.013")) << shown.instruction.toStdString();
  EXPECT_FALSE(shown.content.isEmpty());
  EXPECT_TRUE(shown.footer.contains("30960"));
  // A failure raises VanVersie above each real version number. The ordinary comparison in
  // NeedsUpgradeTo then refuses the later steps without a test of its own.
  EXPECT_EQ(run.VanVersie, 99999999);
  EXPECT_FALSE(run.UpgradeGeslaagd);
  // Every later step is skipped and nothing more is written.
  EXPECT_FALSE(run.NeedsUpgradeTo(2005.014));
  EXPECT_FALSE(run.NeedsUpgradeTo(2023.081));
  run.SaveDataVersion();
  EXPECT_DOUBLE_EQ(DataVersionFromText(ReadDataVersionText(Ini())), 2005.013);
  InternationaliseerderVrijgeven();
}

TEST_F(UpgradingDialoog, TheMessagesOfTheFailureReportAreShippedInDutchAndEnglish) {
  InstallShippedFiles();
  TInternationaliseerForm* form = InternationaliseerderAanmaken();
  ASSERT_NE(form, nullptr);
  for (const char* language : {"N", "E"}) {
    // HuidigeTaal is a global that the lookups below read at each call. It is cleared at the end
    // so that the next test does not start in English.
    HuidigeTaal = QString::fromLatin1(language);
    const QString text = form->GeefBericht("30960", "2005.013", QString(), QString());
    EXPECT_TRUE(text.contains("2005.013")) << language << ": " << text.toStdString();
    EXPECT_FALSE(form->GeefBericht("30961", QString(), QString(), QString()).isEmpty()) << language;
  }
  HuidigeTaal = "E";
  EXPECT_EQ(form->WoordSnelVertalen("Aan het bijwerken naar versie"), "Updating to version");
  EXPECT_EQ(form->WoordSnelVertalen("Gegevens dienen bijgewerkt te worden..."), "Data needs to be updated...");
  HuidigeTaal.clear();
  InternationaliseerderVrijgeven();
}

TEST_F(UpgradingDialoog, AHiddenDialogNeverRunsTheUpgrade) {
  // The counter runs on through the whole test program, so only the difference counts. The wait of
  // 1500 ms is longer than the 1000 ms interval of Timer1: a timer started by mistake would have
  // fired.
  const int runs = UpgradeBackupsAsked();
  WaitFor(1500);
  EXPECT_EQ(UpgradeBackupsAsked(), runs);
  EXPECT_FALSE(dialog_->Timer1->isActive());
  EXPECT_FALSE(QFile::exists(Ini()));
}

TEST_F(UpgradingDialoog, TheShownDialogRunsOnceFromItsTimerAndClosesWithItsResult) {
  EXPECT_FALSE(dialog_->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_EQ(dialog_->windowTitle(), "Bijwerken gegevens");
  EXPECT_TRUE(dialog_->ActivityIndicator->Animate());
  EXPECT_FALSE(dialog_->Timer1->isActive());
  EXPECT_EQ(dialog_->Timer1->interval(), 1000);
  GiveDatabase();
  const int backups = UpgradeBackupsAsked();
  bool visibleAfterEscape = false;
  // exec() blocks, so this has to be planned before it. It fires in the dialog's own event loop
  // after 200 ms, well before the run starts at 1000 ms.
  QTimer::singleShot(200, [&] {
    // The user cannot end it: Escape and a close request are ignored.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog_.get(), &escape);
    dialog_->close();
    visibleAfterEscape = dialog_->isVisible();
  });
  QElapsedTimer t;
  t.start();
  const qint64 gewacht = PrescribedWaitTotalMs();
  EXPECT_EQ(dialog_->exec(), TUpgradingDialoog::mrGeslaagd);
  // Qt's coarse timers may be up to 5 % early, which is 950 ms for an interval of 1000, so the
  // bound leaves some room. The prescribed wait below is the nominal figure and can be compared
  // exactly.
  EXPECT_GE(t.elapsed(), 900) << "the run starts about a second after the dialog is shown";
  EXPECT_EQ(PrescribedWaitTotalMs() - gewacht, 1000) << "that second is counted as a prescribed wait, once";
  EXPECT_TRUE(visibleAfterEscape);
  // One run: the backup, the steps up to the current version, the payment
  // systems.
  EXPECT_EQ(UpgradeBackupsAsked(), backups + 1);
  // False here means that the run has written its version to the version file, which did not exist
  // at the start.
  EXPECT_FALSE(dialog_->OldDatabases());
  EXPECT_EQ(db_->Execute("SELECT COUNT(*) FROM Betalingssystemen").Scalar().ToInt64(), 21);
  EXPECT_TRUE(dialog_->Label_State->text().startsWith("Aan het bijwerken naar versie"));
  EXPECT_TRUE(dialog_->ClosingForm);
  EXPECT_FALSE(dialog_->Timer1->isActive());
}

TEST_F(UpgradingDialoog, AFailedRunClosesWithResult2) {
  GiveDatabase();
  // The run must not set this flag back to true when it starts; the result of exec() is taken from
  // it.
  dialog_->UpgradeGeslaagd = false;  // as a failed step leaves it
  EXPECT_EQ(dialog_->exec(), TUpgradingDialoog::mrMislukt);
}

TEST_F(UpgradingDialoog, AFailureBeforeTheStepsMakesTheOpeningFail) {
  // No database to upgrade: the error is reported as unhandled, no step and
  // no payment system runs, and the result is 2 (cancel).
  presenter_->AnswerButton(kDialogButtonClose);
  EXPECT_EQ(dialog_->exec(), TUpgradingDialoog::mrMislukt);
  EXPECT_FALSE(QFile::exists(Ini()));
}

namespace {
class UpgradingDialoogDatabase : public TDatabaseTest {};
}  // namespace

TEST_P(UpgradingDialoogDatabase, CheckBasicsForLoginAddsOnlyMissingColumns) {
  TUpgradingDialoog dialog;
  dialog.SetDatabase(&Db());
  dialog.BasisTabellenAanmaken();
  const TDbTableDef before = *Db().ReadTable("Werknemers");
  dialog.CheckBasicsForLogin();
  EXPECT_EQ(*Db().ReadTable("Werknemers"), before) << "a database with the base schema has them";

  // The row is there before the columns go, so the last check sees what an existing employee gets
  // in a column added later: false, not null.
  Db().Execute("INSERT INTO Werknemers (Naam) VALUES ('Jan')");
  for (const char* c : {"sid_name", "sid", "sid_autologin"})
    Db().DropColumn("Werknemers", c);
  dialog.CheckBasicsForLogin();
  const TDbTableDef after = *Db().ReadTable("Werknemers");
  // Fatal, because the indexes below count back from the end: the missing columns are added last,
  // in the order sid_autologin, sid, sid_name.
  ASSERT_GE(after.columns.size(), 3);
  const auto& cols = after.columns;
  const qsizetype n = cols.size();
  EXPECT_EQ(cols[n - 3].name.toLower(), "sid_autologin");
  EXPECT_EQ(cols[n - 3].type, ftBoolean);
  EXPECT_EQ(cols[n - 3].defaultValue, TDbValue(false));
  EXPECT_EQ(cols[n - 2].name.toLower(), "sid");
  EXPECT_EQ(cols[n - 2].size, 256);
  EXPECT_TRUE(cols[n - 2].uniCi);
  EXPECT_EQ(cols[n - 1].name.toLower(), "sid_name");
  EXPECT_EQ(Db().Execute("SELECT sid_autologin FROM Werknemers").Scalar(), TDbValue(false));
}

TEST_P(UpgradingDialoogDatabase, WorksOnTheAdministrationDatabaseByDefault) {
  TUpgradingDialoog dialog;
  try {
    dialog.RunSql("SELECT 1");
    // Without this line the test would also pass if RunSql threw nothing at all.
    ADD_FAILURE() << "ran without a database";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), dbeInvalidState);
  }
  // This database is not handed to the dialog. The tables can be made only because the dialog
  // finds it open by itself, and Db(), a connection of its own, then counts them.
  TDbDatabase admin(QStringLiteral("Brevanto_Comp_XXXX"));
  admin.SetParams(Params());
  admin.Open();
  dialog.BasisTabellenAanmaken();
  EXPECT_EQ(Db().TableNames().size(), 210);
  admin.Close();
}

BREVANTO_ON_BOTH_ENGINES(UpgradingDialoogDatabase);
