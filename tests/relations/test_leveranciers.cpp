// The suppliers window on an administration of real size, on each engine:
// a new supplier with the next creditor number, the delete that a purchase
// handling refuses, the commands that follow the current supplier, the
// homepage button that opens only web addresses, and the window as the user
// sees and walks it.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_Leveranciers.h"
#include "relations/Frame_BestandenPanel.h"
#include "relations/D_MailVersturen.h"
#include "relations/U_RelatieVensters.h"
#include "relations/U_Webadres.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVerwijderen.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

TEST(LeveranciersWebadres, OnlyWebAddressesAreOpened) {
  struct rGeval {
    const char* tekst;
    const char* adres;  // empty: refused
  };
  const rGeval gevallen[] = {
      {"www.x.nl", "http://www.x.nl"},
      {"  https://shop.example.com/a?b=1 ", "https://shop.example.com/a?b=1"},
      {"HTTP://X.NL", "http://x.nl"},
      {"www.x.nl:8080/pad", "http://www.x.nl:8080/pad"},
      {"localhost:8080", "http://localhost:8080"},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"mailto:a@b.nl", ""},
      {"ftp://x.nl", ""},
      {"http://", ""},
      {"", ""},
      {"www.x.nl\nfile:///etc", ""},
      {"www.x .nl", ""},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(WebsiteAdres(QString::fromUtf8(g.tekst)), QString::fromUtf8(g.adres)) << g.tekst;
}

// No number of suppliers is set here, so the tests read COUNT, MIN and MAX from the table and
// compare against those instead of fixed figures.
constexpr test::rBenchGrootte kGrootte{.articles = 300, .customers = 500, .salesLines = 600};

class LeveranciersVenster : public test::TBenchAdministratieTest {
 protected:
  LeveranciersVenster() : TBenchAdministratieTest(kGrootte) {}
  // The base goes first because it makes admin. A failed ASSERT here makes googletest skip the
  // test body, so the tests use admin without checking it again.
  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    ASSERT_NE(admin, nullptr);
    FormRunnerWaits() = {0, 0};
    VerwijderUitDB_OrdDialoogMaken();
  }
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  // Gives the first cell of the result as a number, so the query must yield one value. It asks the
  // database itself and not the window's table, which tells stored rows from edits still pending
  // in the window.
  qint64 Aantal(const QString& sql, const QList<TDbValue>& params = {}) {
    return Db().Execute(sql, params).Scalar().ToInt64();
  }
};

TEST_P(LeveranciersVenster, ANewSupplierIsStoredAtOnceWithTheNextCreditorNumber) {
  // Moves the creditor numbers away from the record numbers. If the highest Nummer is 20, hoogste
  // is 4020 and the new supplier must get 4021; a window that used the record number would show 21
  // and fail.
  Db().Execute("UPDATE Leveranciers SET Crediteurnr = Nummer + 4000");
  const qint64 hoogste = Aantal("SELECT MAX(Crediteurnr) FROM Leveranciers");
  const qint64 voor = Aantal("SELECT COUNT(*) FROM Leveranciers");
  // The word class is needed: a function of the same name, called further down, hides the type,
  // and without it the line would not compile.
  class TLeveranciersDialoog d(nullptr);
  d.show();
  // Starting on another tab gives the next checks their meaning: New itself has to bring the
  // general tab forward and put the focus in the first field.
  d.PageControl->setCurrentWidget(d.TabFinancieel);
  d.Action_Bestand_NieuwExecute();
  EXPECT_EQ(d.PageControl->currentWidget(), d.TabAlgemeen);
  EXPECT_EQ(d.focusWidget(), d.edtTrefwoord);
  ASSERT_EQ(d.Tabel()->State(), dsEdit) << "stored at once and left in edit";
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Leveranciers"), voor + 1);
  EXPECT_EQ(d.Tabel()->FieldByName("Crediteurnr").AsInteger(), hoogste + 1);
  EXPECT_EQ(d.edtCrediteurnr->text(), QString::number(hoogste + 1));
  EXPECT_TRUE(d.chkActief->isChecked());
  EXPECT_FALSE(d.Tabel()->FieldByName("Intrastat").AsBoolean());
  // Typed in capitals; the close posts it.
  test::Typen(d.edtTrefwoord, "bakker");
  EXPECT_EQ(d.edtTrefwoord->text(), "BAKKER");
  d.edtBedrijfsnaam->setFocus();
  test::Typen(d.edtBedrijfsnaam, "Bakkerij Jansen");
  EXPECT_TRUE(d.Action_Bewerken_OngedaanMaken->isEnabled());
  d.btnSluiten->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // One row must carry the typed values, the number and the active flag together, so values spread
  // over two suppliers would not pass.
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Leveranciers WHERE Trefwoord = 'BAKKER' AND Bedrijfsnaam = 'Bakkerij Jansen' "
                   "AND Crediteurnr = ? AND active = TRUE",
                   {hoogste + 1}),
            1);
}

TEST_P(LeveranciersVenster, TheFirstSupplierGetsCreditorNumberOne) {
  Db().Execute("DELETE FROM Leveranciers");
  class TLeveranciersDialoog d(nullptr);
  d.show();
  // The rows were removed by direct SQL, so the window's table has to read again before its delete
  // command is judged. On an empty table there is no highest creditor number to add one to, and
  // numbering starts at 1.
  d.Tabel()->Refresh();
  EXPECT_FALSE(d.Action_Bestand_Verwijderen->isEnabled()) << "nothing to delete";
  d.Action_Bestand_NieuwExecute();
  EXPECT_EQ(d.Tabel()->FieldByName("Crediteurnr").AsInteger(), 1);
  EXPECT_TRUE(d.Tabel()->FieldByName("active").AsBoolean());
  d.reject();
}

TEST_P(LeveranciersVenster, ASupplierAPurchaseHandlingNamesIsNotDeleted) {
  class TLeveranciersDialoog d(nullptr);
  d.show();
  // A reference to the window's own table: moving t also moves the supplier that the delete
  // command works on.
  TMBTable& t = *d.Tabel();
  t.First();
  const int met = t.FieldByName("Nummer").AsInteger();
  Db().Execute("INSERT INTO Inkoophandelingen (Leveranciersnr, Type) VALUES (?, 'Bestelling')", {met});
  // The question is answered with yes, so the refusal can come only from the purchase handling.
  // The extra button is for message 7001, which follows; answers are queued before the command
  // because it shows its dialogs while it runs.
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->AnswerButton(100);
  d.Action_Bestand_VerwijderenExecute();
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"7001"}));
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Leveranciers WHERE Nummer = ?", {met}), 1);
  // One without is deleted on confirmation; its tasks stay.
  t.Next();
  const int zonder = t.FieldByName("Nummer").AsInteger();
  // With a single supplier Next would stay on the same row and the second delete would meet the
  // purchase handling again, so the test stops here in that case.
  ASSERT_NE(zonder, met);
  Db().Execute("INSERT INTO Taken (LeverancierNummer, Onderwerp) VALUES (?, 'Bellen')", {zonder});
  // Drops the 7001 of the first attempt, so that the empty message list below speaks of this
  // delete alone.
  scope->Clear();
  test::VerwijderVraagBeantwoorden(*scope, true);
  d.Action_Bestand_VerwijderenExecute();
  EXPECT_TRUE(scope->MessageNumbers().isEmpty()) << scope->MessageNumbers().join(", ").toStdString();
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Leveranciers WHERE Nummer = ?", {zonder}), 0);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Taken WHERE LeverancierNummer = ?", {zonder}), 1);
  // Not confirmed: nothing goes.
  const int derde = t.FieldByName("Nummer").AsInteger();
  test::VerwijderVraagBeantwoorden(*scope, false);
  d.Action_Bestand_VerwijderenExecute();
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Leveranciers WHERE Nummer = ?", {derde}), 1);
  d.reject();
}

// A check that cannot be carried out counts as a refusal and not as "nothing found": even with the
// question confirmed, the supplier stays.
TEST_P(LeveranciersVenster, ACheckThatFailsRefusesTheDeleteWith5007) {
  class TLeveranciersDialoog d(nullptr);
  d.show();
  d.Tabel()->First();
  const int nummer = d.Tabel()->FieldByName("Nummer").AsInteger();
  // The check reads the purchase handlings: without them it cannot say.
  Db().Execute("ALTER TABLE Inkoophandelingen RENAME TO Inkoophandelingen_weg");
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->AnswerButton(100);
  d.Action_Bestand_VerwijderenExecute();
  // The name is put back before anything is judged, so the checks below run on a complete database
  // again.
  Db().Execute("ALTER TABLE Inkoophandelingen_weg RENAME TO Inkoophandelingen");
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"5007"}));
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Leveranciers WHERE Nummer = ?", {nummer}), 1);
  d.reject();
}

TEST_P(LeveranciersVenster, TheMailAndHomepageButtonsFollowTheSupplier) {
  // Empties both fields everywhere first, so that just the lowest numbered supplier has addresses:
  // Locate on the e-mail can find one row only, and the highest numbered supplier has none.
  Db().Execute("UPDATE Leveranciers SET EMail = NULL, HomePage = NULL");
  Db().Execute(
      "UPDATE Leveranciers SET EMail = 'inkoop@x.nl', HomePage = 'javascript:alert(1)' WHERE Nummer = "
      "(SELECT MIN(Nummer) FROM Leveranciers)");
  class TLeveranciersDialoog d(nullptr);
  d.show();
  d.Tabel()->Refresh();
  ASSERT_TRUE(d.Tabel()->Locate("EMail", {QStringLiteral("inkoop@x.nl")}));
  EXPECT_TRUE(d.Action_Extra_EmailOpstellen->isEnabled());
  EXPECT_TRUE(d.btnEmail->isEnabled());
  QString aan;
  // The callback runs while the mail window is open and copies the addressee out, since the form
  // is not to be used after the command returns. The cast to a reference throws when another form
  // appears, which fails the test.
  scope->AnswerForm(QDialog::Rejected, [&aan](QDialog& form) {
    aan = dynamic_cast<TMailVersturenDialoog&>(form).Memo_Aan->text();
  });
  d.Action_Extra_EmailOpstellenExecute();
  EXPECT_EQ(aan, QStringLiteral("inkoop@x.nl"));
  // A homepage that is no web address is named, and not opened.
  scope->AnswerButton(100);
  d.HomepageOpenen();
  EXPECT_TRUE(scope->Shown(31840));
  // A supplier without e-mail: the command is off.
  d.Tabel()->Locate("Nummer", {Aantal("SELECT MAX(Nummer) FROM Leveranciers")});
  EXPECT_FALSE(d.Action_Extra_EmailOpstellen->isEnabled());
  EXPECT_FALSE(d.btnHomePage->isEnabled());
  d.reject();
}

TEST_P(LeveranciersVenster, TheContactMomentsTabListsTheSuppliersNotesOnlyWhileShown) {
  class TLeveranciersDialoog d(nullptr);
  d.show();
  d.Tabel()->First();
  const int nummer = d.Tabel()->FieldByName("Nummer").AsInteger();
  // Code holds the supplier's number as text and Nummer counts the notes. The customer row below
  // has the same Code but DataSource 1 instead of 3, so a selection on Code alone would find three
  // rows where two are expected.
  for (int i = 1; i <= 2; ++i)
    Db().Execute(
        "INSERT INTO Bestanden (DataSource, Code, Nummer, TName, Beschrijving) VALUES (3, ?, ?, "
        "'Bestanden', ?)",
        {QString::number(nummer), i, QStringLiteral("Notitie %1").arg(i)});
  // A customer of the same number keeps its own.
  Db().Execute(
      "INSERT INTO Bestanden (DataSource, Code, Nummer, TName, Beschrijving) VALUES (1, ?, 1, 'Bestanden', "
      "'Van de klant')",
      {QString::number(nummer)});
  ASSERT_NE(d.FrameBestandenPanel_1, nullptr);
  EXPECT_EQ(d.FrameBestandenPanel_1->DataSourceType, dsLeveranciers);
  EXPECT_FALSE(d.FrameBestandenPanel_1->Active()) << "inactive until its tab is chosen";
  // The notes were inserted after the window opened and nothing refreshes the panel by hand:
  // becoming active is what makes it read them.
  d.PageControl->setCurrentWidget(d.TabContactmomenten);
  EXPECT_TRUE(d.FrameBestandenPanel_1->Active());
  EXPECT_EQ(d.FrameBestandenPanel_1->Selectie()->RecordCount(), 2);
  d.PageControl->setCurrentWidget(d.TabAlgemeen);
  EXPECT_FALSE(d.FrameBestandenPanel_1->Active());
  d.reject();
}

TEST_P(LeveranciersVenster, TheCommandReachesTheWindowAndItsGlobal) {
  scope->AnswerForm(QDialog::Rejected, [](QDialog& d) {
    EXPECT_EQ(LeveranciersDialoog, &d);
    EXPECT_EQ(d.windowTitle(), "Leveranciers");
  });
  // This calls the function, not a constructor. The callback above runs inside the call, when the
  // global points to the open window; afterwards the global must be null again.
  TLeveranciersDialoog();
  EXPECT_EQ(LeveranciersDialoog, nullptr);
  EXPECT_EQ(scope->Forms(), QStringList{"LeveranciersDialoog"});
}

INSTANTIATE_TEST_SUITE_P(Engines, LeveranciersVenster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- as the user sees it ----------------------------------------------------------------

class LeveranciersBeeld : public LeveranciersVenster {};

TEST_P(LeveranciersBeeld, HowItLooks) {
  class TLeveranciersDialoog d(nullptr);
  test::Bekijken(d, "leveranciers");
  d.PageControl->setCurrentWidget(d.TabFinancieel);
  test::Bekijken(d, "leveranciers-financieel");
  d.reject();
}

TEST_P(LeveranciersBeeld, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  class TLeveranciersDialoog d(nullptr);
  d.show();
  d.activateWindow();
  // Real key presses go to whichever window has the focus, so typing before this one is active
  // would send them elsewhere.
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  // The frame geometry includes title bar and borders, so it is the whole outer window that must
  // fit a screen of 1024 by 768.
  EXPECT_LE(d.frameGeometry().width(), 1024);
  EXPECT_LE(d.frameGeometry().height(), 768);
  EXPECT_EQ(QApplication::focusWidget(), d.edtTrefwoord) << test::FocusNaam();
  const qint64 voor = Aantal("SELECT COUNT(*) FROM Leveranciers");
  test::XToetsen({"key", "ctrl+n"});
  ASSERT_EQ(d.Tabel()->State(), dsEdit);
  EXPECT_EQ(QApplication::focusWidget(), d.edtTrefwoord) << test::FocusNaam();
  test::XToetsen({"type", "visser"});
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.edtBedrijfsnaam) << test::FocusNaam();
  test::XToetsen({"type", "Visserij Noord"});
  // Enter presses no button: the window stays, the row in edit.
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(d.isVisible());
  // Esc closes, posting what was typed.
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Leveranciers"), voor + 1);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Leveranciers WHERE Trefwoord = 'VISSER' AND Bedrijfsnaam = 'Visserij Noord'"),
            1);
}

// The derived fixture is a suite of its own and needs its own instantiation; the one above does
// not reach it.
INSTANTIATE_TEST_SUITE_P(Engines, LeveranciersBeeld, ::testing::Values(deSQLite), test::EngineName);

// The filter is built from the instantiation prefix and the fixture's name. Rename either and it
// matches no test; the picture names must likewise stay equal to those passed to Bekijken.
TEST(LeveranciersBeeldOpX, TheSameWindowOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/LeveranciersBeeld.*", {"leveranciers", "leveranciers-financieel"});
}

}  // namespace
}  // namespace brevanto
