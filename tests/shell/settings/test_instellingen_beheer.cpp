// The maintenance page of the settings window: the log switches, the two
// settings exports and the workstation's client/server and kiosk switches,
// on the real window, store, ini and settings table.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/foundation_test_helpers.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/settings/U_InstellingenBeheer.h"
#include "shell/shell_test_helpers.h"
#include "till/U_KioskModus.h"

using namespace brevanto;

namespace {

// Finds a control of the window by type and object name, so the tests need no access to the
// window's members.
template <class T>
T* Control(QWidget& venster, const QString& naam) {
  return test::VensterControl<T>(venster, naam);
}

// Numbers for AnswerButton on a yes/no question. The error dialogs below are answered with a plain
// 101, where it stands for another button than no.
constexpr int kJa = 100;
constexpr int kNee = 101;

// Runs the window against two stores: the settings table, checked by Sql, and the workstation's
// ini, checked by IniRegels. The ini outlives a test, so the keys these tests touch are cleared
// before and after each one.
class InstellingenBeheer : public test::TVensterAdministratie {
 protected:
  void SetUp() override {
    test::TVensterAdministratie::SetUp();
    WerkplekSleutelsWeg();
  }
  void TearDown() override {
    // The workstation's ini is shared by the tests of this run: the
    // switches go back to off.
    WerkplekSleutelsWeg();
    test::TVensterAdministratie::TearDown();
  }
  static void WerkplekSleutelsWeg() {
    // Saving a null string takes the key out of the ini instead of leaving an empty one. The fresh
    // ini test counts on this, as it first asserts that there is no such line.
    LokaleInstellingOpslaan(QStringLiteral("BRS-m30-c"), QString());
    LokaleInstellingOpslaan(QStringLiteral("KioskMode"), QString());
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  QString Sql(const QString& sleutel) {
    return test::OpgeslagenInstelling(Db(), sleutel).value_or(QStringLiteral("<none>"));
  }
  // Writes straight into the table, past the store. The old row is deleted first so that the key
  // is not there twice, and the column name is quoted because key is a reserved word in some SQL
  // dialects. Afterwards the cache is cleared and the tables refreshed, or the store could go on
  // with what it read before.
  void SqlZetten(const QString& sleutel, const QString& waarde) {
    const QString k = Db().Quote(QStringLiteral("key"));
    Db().Execute(QStringLiteral("DELETE FROM settings WHERE %1 = ?").arg(k), {TDbValue(sleutel)});
    Db().Execute(QStringLiteral("INSERT INTO settings (%1, value) VALUES (?, ?)").arg(k),
                 {TDbValue(sleutel), TDbValue(waarde)});
    InstellingenCacheWissen();
    InstellingenTabellenVerversen();
  }
  // The ini's lines as the file holds them.
  static QStringList IniRegels() {
    // Splits on both kinds of line end, so a check with contains on the list compares whole lines:
    // "KioskMode=TRUE" does not match a longer line that merely holds that text.
    return QString::fromUtf8(test::ReadFile(LokaleIniPad())).split(QRegularExpression(QStringLiteral("\r?\n")));
  }
  QCheckBox* ClientServer(TInstellingenDialoog& dlg) {
    return Control<QCheckBox>(dlg, QStringLiteral("CheckBox_BRS_m30_c"));
  }
  QCheckBox* Kiosk(TInstellingenDialoog& dlg) { return Control<QCheckBox>(dlg, QStringLiteral("CheckBox_KioskMode")); }
};

}  // namespace

// --- logs -----------------------------------------------------------------------------------

TEST_F(InstellingenBeheer, ALogSwitchIsReadFromTheStoresCacheAsItWasWritten) {
  // The first reads matter: they put the old FALSE in the cache. The TRUE read after the accept
  // can then come from nothing but an accept that updated the cache as well as the table.
  EXPECT_FALSE(GetManaging_Logfile_General());  // now cached
  EXPECT_FALSE(GetManaging_Logfile_ListOfPrinters());
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  Control<QCheckBox>(dlg, QStringLiteral("CheckBox_Managing_Logfile_General"))->setChecked(true);
  Control<QCheckBox>(dlg, QStringLiteral("CheckBox_Managing_Logfile_ListOfPrinters"))->setChecked(true);
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("Managing_Logfile_General"), "TRUE");
  EXPECT_TRUE(GetManaging_Logfile_General()) << "the cache took the written value";
  EXPECT_TRUE(GetManaging_Logfile_ListOfPrinters());

  Control<QCheckBox>(dlg, QStringLiteral("CheckBox_Managing_Logfile_General"))->setChecked(false);
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_FALSE(GetManaging_Logfile_General());
  // Switching off stores the word FALSE; the row is not removed.
  EXPECT_EQ(Sql("Managing_Logfile_General"), "FALSE");
}

TEST_F(InstellingenBeheer, AFailedAcceptLeavesNoLogSwitchInTheCache) {
  EXPECT_FALSE(GetManaging_Logfile_AutoActions());
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  Control<QCheckBox>(dlg, QStringLiteral("CheckBox_Managing_Logfile_AutoActions"))->setChecked(true);
  // The trigger makes SQLite refuse each insert into settings, so the accept fails in the database
  // itself. The key has no row yet and needs an insert, which is what the trigger catches.
  // RAISE(ABORT) is SQLite's own syntax.
  Db().Execute(
      QStringLiteral("CREATE TRIGGER weiger_instelling BEFORE INSERT ON settings "
                     "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
  scope->AnswerButton(101);  // the error: close
  EXPECT_FALSE(dlg.InstellingenToepassen());
  Db().Execute(QStringLiteral("DROP TRIGGER weiger_instelling"));
  // Neither store may keep the new value: there is no row in the table, and the cache still gives
  // the FALSE read at the start.
  EXPECT_EQ(Sql("Managing_Logfile_AutoActions"), "<none>");
  EXPECT_FALSE(GetManaging_Logfile_AutoActions()) << "the rolled back value is not what the program logs by";
}

// --- exports --------------------------------------------------------------------------------------

TEST_F(InstellingenBeheer, BothExportsKeepSecretsProtected) {
  // One secret an older version kept in clear, one stored by this one.
  SqlZetten(QStringLiteral("EMail_SMTP_Password"), QStringLiteral("Klaar-Geheim-77"));
  InstellingNrOpslaanTekst(tInstellingNr::Backoffice_Mail_Office365_RefreshToken, QString(),
                           QStringLiteral("Token-Geheim-88"));
  InstellingenTabellenBewaren();
  SetEMail_SMTP_Server(QStringLiteral("smtp.winkel.nl"));
  InstellingenTabellenBewaren();

  const QString map = test::TestRoot() + QStringLiteral("/exports");
  ASSERT_TRUE(QDir().mkpath(map));
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  // Each case names the button, the file and the two texts expected in it. The plain export writes
  // key=value and the extended one ;key;value, and in both the password must appear with brenc1:
  // in front of it.
  const struct {
    const char* knop;
    const char* bestand;
    const char* server;
    const char* wachtwoord;
  } gevallen[] = {
      {"Button_InstellingenExporteren", "export.ini", "EMail_SMTP_Server=smtp.winkel.nl",
       "EMail_SMTP_Password=brenc1:"},
      {"Button_InstellingenUitgebreidExporteren", "uitgebreid.ini", ";EMail_SMTP_Server;smtp.winkel.nl",
       ";EMail_SMTP_Password;brenc1:"},
  };
  for (const auto& g : gevallen) {
    const QString pad = map + QLatin1Char('/') + QString::fromLatin1(g.bestand);
    // A file left by an earlier run would satisfy the checks without any export, so it is removed
    // first.
    QFile::remove(pad);
    scope->AnswerFileDialog({pad});
    Control<QPushButton>(dlg, QString::fromLatin1(g.knop))->click();
    const QString tekst = QString::fromUtf8(test::ReadFile(pad));
    EXPECT_TRUE(tekst.contains(QString::fromLatin1(g.server))) << g.knop;
    EXPECT_TRUE(tekst.contains(QString::fromLatin1(g.wachtwoord))) << g.knop;
    // The protected form being there is not enough: the clear text must also be absent from the
    // whole file, whatever key it might stand under.
    EXPECT_FALSE(tekst.contains("Klaar-Geheim-77")) << g.knop;
    EXPECT_FALSE(tekst.contains("Token-Geheim-88")) << g.knop;
  }
  ASSERT_EQ(scope->FileDialogs().size(), 2);
  EXPECT_EQ(scope->FileDialogs()[0].fileName, "bradmin_export.ini");
  EXPECT_EQ(scope->FileDialogs()[1].fileName, "bradmin_extended_export.ini");

  // The folder is compared before and after, so a cancelled export that created or changed a file
  // under any name would show.
  const QStringList voor = test::TreeOf(map);
  scope->CancelFileDialog();
  Control<QPushButton>(dlg, QStringLiteral("Button_InstellingenExporteren"))->click();
  EXPECT_EQ(test::TreeOf(map), voor) << "a cancelled export writes nothing";
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_F(InstellingenBeheer, AnExportThatCannotBeWrittenIsReported) {
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  // A folder where the file should be.
  const QString pad = test::TestRoot() + QStringLiteral("/exports/bezet");
  // A folder at the chosen path cannot be opened as a file, not even by root, whereas missing
  // write rights would not stop root.
  ASSERT_TRUE(QDir().mkpath(pad));
  scope->AnswerFileDialog({pad});
  scope->AnswerButton(101);
  Control<QPushButton>(dlg, QStringLiteral("Button_InstellingenExporteren"))->click();
  EXPECT_EQ(scope->Dialogs().size(), 1);
}

// --- client/server ------------------------------------------------------------------------------

TEST_F(InstellingenBeheer, ClientServerKeyIsReadAsABoolean) {
  // The accepted spellings are narrow: TRUE in either case, t and -1 mean on. Both 1 and yes mean
  // off, so a value written by hand in that form does not switch the mode on.
  const struct {
    const char* waarde;
    bool aan;
  } gevallen[] = {{"TRUE", true}, {"true", true}, {"t", true},    {"-1", true}, {"FALSE", false},
                  {"f", false},   {"0", false},   {"yes", false}, {"1", false}, {"", false}};
  TInstellingenDialoog dlg;
  for (const auto& g : gevallen) {
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("BRS-m30-c"), QString::fromLatin1(g.waarde)));
    EXPECT_EQ(ClientServerModusLezen(), g.aan) << g.waarde;
    // One window is loaded again for each case, so a load must also clear the tick left by the
    // case before it, as between -1 and FALSE.
    dlg.InstellingenLaden(false);
    EXPECT_EQ(ClientServer(dlg)->isChecked(), g.aan) << g.waarde;
  }
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "loading asks nothing";
}

TEST_F(InstellingenBeheer, AFreshIniShowsClientServerOffAndSavingWritesFalse) {
  ASSERT_FALSE(IniRegels().join("\n").contains("BRS-m30-c", Qt::CaseInsensitive));
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  EXPECT_FALSE(ClientServer(dlg)->isChecked());
  // Accepting without touching anything still writes the key, so a missing key and FALSE read the
  // same but differ in the file.
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_TRUE(IniRegels().contains("BRS-m30-c=FALSE")) << IniRegels().join(" | ").toStdString();
}

TEST_F(InstellingenBeheer, TickingClientServerAsksAndOnlyYesKeepsIt) {
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  QCheckBox* box = ClientServer(dlg);

  scope->AnswerButton(kNee);
  box->click();
  EXPECT_FALSE(box->isChecked()) << "no unticks it again";
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Shown(30786));
  EXPECT_EQ(scope->Dialogs()[0].title, dlg.windowTitle());

  // Closing the question without a button counts as no.
  scope->Answer({});  // closed without a button
  box->click();
  EXPECT_FALSE(box->isChecked());

  scope->AnswerButton(kJa);
  box->click();
  EXPECT_TRUE(box->isChecked());
  EXPECT_FALSE(IniRegels().join("\n").contains("BRS-m30-c")) << "nothing is written before the save";
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_TRUE(IniRegels().contains("BRS-m30-c=TRUE"));

  // The count is kept because the list of dialogs grows through the test: three questions were
  // asked so far, and unticking must leave it at three.
  const int gevraagd = int(scope->Dialogs().size());
  box->click();
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(scope->Dialogs().size(), gevraagd) << "unticking asks nothing";
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_TRUE(IniRegels().contains("BRS-m30-c=FALSE"));
}

TEST_F(InstellingenBeheer, CancellingLeavesTheClientServerKeyAsItWas) {
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("BRS-m30-c"), QStringLiteral("TRUE")));
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  EXPECT_TRUE(ClientServer(dlg)->isChecked());
  // The untick asks nothing and lives in the window alone, so reject can drop it by loading again;
  // the ini never held FALSE.
  ClientServer(dlg)->click();
  dlg.reject();
  EXPECT_TRUE(IniRegels().contains("BRS-m30-c=TRUE"));
  EXPECT_TRUE(ClientServer(dlg)->isChecked()) << "the reload shows the stored value";
}

TEST_F(InstellingenBeheer, TheClientServerGroupCarriesItsWarning) {
  TInstellingenDialoog dlg;
  EXPECT_TRUE(Control<QLabel>(dlg, QStringLiteral("Label_ClientServerWaarschuwing"))
                  ->text()
                  .startsWith("Het in gebruik nemen van Brevanto in een Client/Server omgeving vergt diepgaande "
                              "technische kennis."));
}

// --- kiosk mode ---------------------------------------------------------------------------------------

TEST_F(InstellingenBeheer, KioskModeIsSwitchedAtTheClickAndKeptAfterCancel) {
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  QCheckBox* box = Kiosk(dlg);
  EXPECT_FALSE(box->isChecked());

  scope->AnswerButton(kJa);
  // Unlike the client/server switch, this one is written to the ini by the click itself. That is
  // why the reject further down has nothing to take back and the box stays ticked.
  box->click();
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(scope->Shown(31048)) << "the tests run as root: an administrator is asked";
  EXPECT_TRUE(IsKioskMode());
  EXPECT_TRUE(IniRegels().contains("KioskMode=TRUE"));

  dlg.reject();
  EXPECT_TRUE(IsKioskMode()) << "the cancel undoes nothing";
  EXPECT_TRUE(box->isChecked());

  dlg.InstellingenLaden(false);
  const int gevraagd = int(scope->Dialogs().size());
  box->click();
  EXPECT_EQ(scope->Dialogs().size(), gevraagd) << "switching off asks nothing";
  EXPECT_FALSE(IsKioskMode());
  EXPECT_FALSE(box->isChecked());

  scope->AnswerButton(kNee);
  box->click();
  EXPECT_FALSE(box->isChecked()) << "no leaves it off";
  EXPECT_FALSE(IsKioskMode());
}

TEST_F(InstellingenBeheer, AcceptingWritesNothingForKioskMode) {
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("KioskMode"), QStringLiteral("TRUE")));
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  EXPECT_TRUE(Kiosk(dlg)->isChecked());
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "loading asks nothing";
  // Switched off elsewhere while the window is open.
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("KioskMode"), QString()));
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_FALSE(IsKioskMode());
}

TEST_F(InstellingenBeheer, ASwitchOnThatIsNotConfirmedSwitchesKioskModeOff) {
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("KioskMode"), QStringLiteral("TRUE")));
  scope->AnswerButton(kNee);
  // The result is the state the mode ends in. No does not mean leave it as it was: the mode was
  // on, and the key is removed.
  EXPECT_FALSE(SetKioskMode(true));
  EXPECT_FALSE(IsKioskMode());
  EXPECT_FALSE(IniRegels().join("\n").contains("KioskMode")) << "cleared, not written as something else";

  EXPECT_FALSE(SetKioskMode(false));
  scope->AnswerButton(kJa);
  EXPECT_TRUE(SetKioskMode(true));
  scope->AnswerButton(kJa);
  EXPECT_TRUE(SetKioskMode(true)) << "on stays on";
  // Three questions for the three calls with true, including the last one made while the mode was
  // already on. The call with false asked nothing.
  EXPECT_EQ(scope->Dialogs().size(), 3);
}

TEST_F(InstellingenBeheer, AUserWhoIsNoAdministratorIsAskedTheOtherQuestion) {
  scope->AnswerButton(kNee);
  // Starts as true, so the false checked below has to come from SetKioskMode.
  bool aan = true;
  {
    // The same process, for a moment as an account without administration
    // rights (the tests run as root).
    test::TAsNobody nobody;
    ASSERT_TRUE(nobody.ok());
    aan = SetKioskMode(true);
  }
  EXPECT_FALSE(aan);
  EXPECT_TRUE(scope->Shown(31050));
  EXPECT_FALSE(scope->Shown(31048));
}
