// The note window, the documents panel and the clean-up window as the user
// sees them, at their minimum size, on the offscreen platform and once more
// on Xvfb with openbox at 1024x768, where the keyboard is walked with real
// key presses: the first focus, Tab, Enter and Esc.
#include "data/datamodule/MBTable.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_InvoerDocumentOmschrijving.h"
#include "relations/D_KlantOpschonen.h"
#include "relations/Frame_BestandenPanel.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QListView>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

class BestandenPanelBeeld : public test::TDataModTest {
 protected:
  // A fatal failure in the base SetUp returns only from that function, so it must be asked for
  // here before the database is used.
  void SetUp() override {
    test::TDataModTest::SetUp();
    if (HasFatalFailure())
      return;
    Db().Execute(
        QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Contactpersoon) VALUES (125, "
                       "'Bakkerij Noord', 'Jan Smit')"));
    // Six contact moments for customer 125, the number the panel test expects to find.
    for (int i = 0; i < 6; ++i)
      ASSERT_TRUE(Dm().ContactMomentToevoegen(dsKlanten, 125,
                                              QStringLiteral("Telefoongesprek %1 over de levering").arg(i),
                                              QStringLiteral("piet"), QString(), false, QDateTime()));
    // The customer was inserted by SQL, outside the table object. Reopening makes the row visible,
    // and Locate makes it the current record that the panel takes its code from.
    Dm().Klanten_Table->Close();
    Dm().Klanten_Table->Open();
    ASSERT_TRUE(Dm().Klanten_Table->Locate(QStringLiteral("Nummer"), {125}));
  }
};

TEST_P(BestandenPanelBeeld, TheNoteWindow) {
  TdlgInvoerDocumentOmschrijving d;
  d.notitie = true;
  d.SetTekst(QStringLiteral("Klant belde over de levering van dinsdag.\n\nGraag terugbellen voor 12 uur."));
  test::Bekijken(d, "notitie");
  d.reject();
}

TEST_P(BestandenPanelBeeld, TheDocumentsPanel) {
  // The panel is a frame and needs a window around it. The host owns it as its child, so the panel
  // goes when the host leaves scope.
  QDialog host;
  host.setObjectName(QStringLiteral("BestandenPanelHost"));
  auto* p = new TFrameBestandenPanel(&host);
  // Kept inactive while field, source and type are set one by one; Refresh comes after the last of
  // them.
  p->SetActive(false);
  p->CodeDataField = QStringLiteral("Nummer");
  p->SetCodeDataSource(Dm().DataSourceByName(QStringLiteral("Klanten_DataSource")));
  p->DataSourceType = dsKlanten;
  p->setObjectName(QStringLiteral("FrameBestandenPanel_1"));
  p->NaamPersoneelslid = QStringLiteral("piet");
  (new QVBoxLayout(&host))->addWidget(p);
  host.setMinimumSize(640, 360);
  p->Refresh();
  EXPECT_EQ(p->Selectie()->RecordCount(), 6);
  test::Bekijken(host, "bestandenpanel");
  // Triggered once for the second picture and once more after it.
  p->Action_Documentenverslepen->trigger();
  test::Bekijken(host, "bestandenpanel-slepen");
  p->Action_Documentenverslepen->trigger();
}

TEST_P(BestandenPanelBeeld, TheCleanUpWindow) {
  TKlantOpschonenDialoog d;
  d.Klantnummers = {125};
  test::Bekijken(d, "opschonen");
  // The partial choice gets a picture of its own, since the window is also judged in that state.
  d.Radio_Deels->setChecked(true);
  test::Bekijken(d, "opschonen-deels");
  d.reject();
}

TEST_P(BestandenPanelBeeld, TheNoteWindowsKeyboardOnARealDisplay) {
  // On the offscreen platform the keyboard tests are skipped; they do their work in the repeat on
  // Xvfb started at the end.
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  TdlgInvoerDocumentOmschrijving d;
  d.notitie = true;
  d.show();
  d.activateWindow();
  // The X server sends key presses to the window that has the focus, so typing before this window
  // is active would lose them.
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.Memo()) << test::FocusNaam();
  test::XToetsen({"type", "regel een"});
  // Enter in the text is a new line, not the default button.
  test::XToetsen({"key", "Return"});
  test::XToetsen({"type", "regel twee"});
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.Tekst(), QStringLiteral("regel een\nregel twee"));
  // Tab leaves the text; the default button takes Enter.
  test::XToetsen({"key", "Tab"});
  EXPECT_NE(QApplication::focusWidget(), d.Memo()) << test::FocusNaam();
  // Focus is set explicitly, because the check above only tells that Tab left the text, not where
  // it went.
  d.AccepterenButton()->setFocus();
  test::XToetsen({"key", "Return"});
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), kMrOk);
  EXPECT_EQ(d.Tekst(), QStringLiteral("regel een\nregel twee"));
  // Esc aborts and clears.
  d.show();
  d.activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); }));
  test::XToetsen({"type", "x"});
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(d.isVisible());
  // The note window ends with its own kMrAbort, and the text typed before Esc is gone, unlike
  // after accepting, where it can still be read.
  EXPECT_EQ(d.result(), TdlgInvoerDocumentOmschrijving::kMrAbort);
  EXPECT_EQ(d.Tekst(), QString());
}

TEST_P(BestandenPanelBeeld, TheCleanUpWindowsKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  TKlantOpschonenDialoog d;
  d.Klantnummers = {125};
  d.show();
  d.activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.Radio_Volledig) << test::FocusNaam();
  // The frame includes the title bar, so the whole window has to fit the screen height of 768.
  EXPECT_LE(d.frameGeometry().height(), 768);
  // Enter is the default button: the question comes, "no" keeps everything.
  scope->AnswerButton(101);
  // The focus is still on the radio button, so this press reaches the question only through the
  // default button.
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(scope->Shown(30939));
  EXPECT_TRUE(d.isVisible());
  // Read from the database, so it shows that the refusal left the stored customer unchanged.
  EXPECT_EQ(Waarde(QStringLiteral("SELECT Bedrijfsnaam FROM Klanten WHERE Nummer = 125")).ToText(),
            QStringLiteral("Bakkerij Noord"));
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), kMrCancel);
}

// The prefix "Engines" becomes part of the test names and is used in the filter below; renaming it
// here alone would leave the repeat with nothing to run.
INSTANTIATE_TEST_SUITE_P(Engines, BestandenPanelBeeld, ::testing::Values(deSQLite), test::EngineName);

// A suite with a name of its own, which the filter does not match; otherwise the repeat would
// start itself again. The list holds the picture names passed to Bekijken above, so a new picture
// belongs in both places.
TEST(BestandenPanelBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/BestandenPanelBeeld.*",
                       {"notitie", "bestandenpanel", "bestandenpanel-slepen", "opschonen", "opschonen-deels"});
}

}  // namespace
}  // namespace brevanto
