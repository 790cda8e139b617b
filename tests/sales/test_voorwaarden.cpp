// The delivery terms and payment terms windows, on both engines: the table
// opened and closed only when the window opened it, the description focused,
// and the standard payment term changed only by ticking its box on a stored
// term.
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "platform/ui/U_GridTableView.h"
#include "sales/D_Voorwaarden.h"
#include "sales/U_VerkoopVensters.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestReferentielijst.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>

using namespace brevanto;

namespace {

// Both windows are tested on this fixture. Terms are written by SQL and looked up again by
// description, so within a test each description has to be unique.
class Voorwaarden : public test::TReferentielijstTest {
 protected:
  // Terms written behind the data module's back: its table reads them anew.
  void Termijn(const QString& omschrijving, int dagen) {
    Db().Execute("INSERT INTO Betalingstermijnen (Omschrijving, TermijnInDagen) VALUES (?, ?)", {omschrijving, dagen});
    if (Dm().Betalingstermijnen_Table->Active())
      Dm().Betalingstermijnen_Table->Refresh();
  }
  qint64 Nummer(const QString& omschrijving) {
    return Waarde("SELECT Nummer FROM Betalingstermijnen WHERE Omschrijving = ?", {omschrijving}).ToInt64();
  }
};

// Runs the window once with the table closed beforehand and once with it open. Each round adds a
// term with a text, and the count at the end shows that both were stored.
TEST_P(Voorwaarden, DeliveryTermsLeaveTheTableAsTheyFoundIt) {
  Db().Execute("INSERT INTO levvoorw (Omschrijving) VALUES ('Standaard')");
  TMBTable& t = *Dm().Levvoorw_Table;
  for (bool alOpen : {false, true}) {
    SCOPED_TRACE(alOpen);
    // Brings the table into the state for this round, whatever the previous round or the set-up
    // left.
    if (alOpen && !t.Active())
      t.Open();
    if (!alOpen && t.Active())
      t.Close();
    auto& d = Open<class TLeveringsvoorwaardenDialoog>();
    EXPECT_EQ(d.windowTitle(), "Leveringsvoorwaarden");
    EXPECT_TRUE(t.Active());
    EXPECT_EQ(d.focusWidget(), d.edtOmschrijving);
    test::Toets(&d, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(d.focusWidget(), d.edtOmschrijving);
    test::Typen(d.edtOmschrijving, alOpen ? "Franco" : "Af fabriek");
    d.memBeschrijving->setFocus();
    test::Typen(d.memBeschrijving, "Tekst");
    // Closing stores the row still being typed: no explicit save comes before it, yet the last
    // check finds the row.
    d.reject();
    // The window is destroyed here, before the table's state is compared.
    venster.reset();
    EXPECT_EQ(t.Active(), alOpen) << "open again only when the sale had it open";
  }
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM levvoorw WHERE Beschrijving = 'Tekst'").ToInt64(), 2);
}

// Follows the standard term through its box. The setting holds the term's Nummer, so a new term
// has to be stored before it can become the standard.
TEST_P(Voorwaarden, TickingTheBoxOnANewTermStoresItAndMakesItTheStandard) {
  Termijn("30 dagen", 30);
  // Set before the window opens, which then shows this term with its box ticked.
  SetCommon_StdPaymentTerm(static_cast<int>(Nummer("30 dagen")));
  auto& d = Open<class TBetalingstermijnenDialoog>();
  EXPECT_EQ(d.windowTitle(), "Betaaltermijnen");
  EXPECT_EQ(d.focusWidget(), d.edtOmschrijving);
  EXPECT_TRUE(d.chkStandaard->isChecked()) << "the standard term is current";
  d.Nieuw();
  EXPECT_FALSE(d.chkStandaard->isChecked()) << "a new term is not the standard";
  test::Typen(d.edtOmschrijving, "Direct");
  d.edtTermijn->setFocus();
  test::Typen(d.edtTermijn, "a1b4");  // only the digits reach the field
  d.chkStandaard->click();
  // The click itself posted the new row; without that there would be no number for the setting to
  // hold.
  EXPECT_EQ(d.Tabel()->State(), dsBrowse) << "stored first";
  const qint64 direct = Nummer("Direct");
  ASSERT_GT(direct, 0);
  // From "a1b4" the 1 and the 4 are left, so the term is 14 days.
  EXPECT_EQ(Waarde("SELECT TermijnInDagen FROM Betalingstermijnen WHERE Nummer = ?", {direct}).ToInt64(), 14);
  EXPECT_EQ(GetCommon_StdPaymentTerm(), direct);
  EXPECT_TRUE(d.chkStandaard->isChecked());
  // Moving to the other term shows it cleared; back, ticked.
  ASSERT_TRUE(d.Tabel()->Locate("Nummer", {Nummer("30 dagen")}));
  // The box follows the current row once pending events have been handled, so it is read after
  // them.
  QApplication::processEvents();
  EXPECT_FALSE(d.chkStandaard->isChecked());
  ASSERT_TRUE(d.Tabel()->Locate("Nummer", {direct}));
  QApplication::processEvents();
  EXPECT_TRUE(d.chkStandaard->isChecked());
  // Clearing it changes nothing; revisited, it is ticked again.
  d.chkStandaard->click();
  EXPECT_FALSE(d.chkStandaard->isChecked());
  // There is no way to have no standard from here: only ticking another term's box replaces it.
  EXPECT_EQ(GetCommon_StdPaymentTerm(), direct);
  ASSERT_TRUE(d.Tabel()->Locate("Nummer", {Nummer("30 dagen")}));
  ASSERT_TRUE(d.Tabel()->Locate("Nummer", {direct}));
  QApplication::processEvents();
  EXPECT_TRUE(d.chkStandaard->isChecked());
  // A field's change does not set the box again while on the row.
  d.chkStandaard->click();
  d.edtOmschrijving->setFocus();
  test::Typen(d.edtOmschrijving, "!");
  EXPECT_FALSE(d.chkStandaard->isChecked());
  d.reject();
}

// Ticking the box first tries to store the term. When that is refused, the box has to spring back
// and the setting has to keep the old number.
TEST_P(Voorwaarden, TickingOnATermWhosePostIsRefusedLeavesTheStandardAlone) {
  Termijn("30 dagen", 30);
  const qint64 dertig = Nummer("30 dagen");
  SetCommon_StdPaymentTerm(static_cast<int>(dertig));
  auto& d = Open<class TBetalingstermijnenDialoog>();
  d.Nieuw();
  test::Typen(d.edtOmschrijving, "Kapot");
  // The accounting code holds ten characters: the editor takes no more.
  d.edtBoekhoudcode->setFocus();
  // Eleven characters are typed and the last one is dropped.
  test::Typen(d.edtBoekhoudcode, "12345678901");
  EXPECT_EQ(d.edtBoekhoudcode->text(), "1234567890");
  // A term of -1 days is refused: the row stays in edit and the standard
  // as it was.
  d.edtTermijn->setFocus();
  test::Typen(d.edtTermijn, "-1");
  scope->AcceptInformation(32153);
  d.chkStandaard->click();
  EXPECT_TRUE(scope->Shown(32153));
  // Still an insert: the refused row is kept with its contents for the user to correct.
  EXPECT_EQ(d.Tabel()->State(), dsInsert);
  EXPECT_FALSE(d.chkStandaard->isChecked());
  EXPECT_EQ(GetCommon_StdPaymentTerm(), dertig);
  // Drops the refused row first, so that closing has nothing left to store.
  d.OngedaanMaken();
  d.reject();
}

TEST_P(Voorwaarden, TheCommandsRunTheirWindows) {
  scope->AnswerForm(QDialog::Rejected);
  // Without the keyword class these names are the runner functions, not the window types. Each
  // call takes the next queued answer, and the recorded form names show the order.
  TLeveringsvoorwaardenDialoog();
  scope->AnswerForm(QDialog::Rejected);
  TBetalingstermijnenDialoog();
  EXPECT_EQ(scope->Forms(), (QStringList{"LeveringsvoorwaardenDialoog", "BetalingstermijnenDialoog"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, Voorwaarden, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// A separate suite for the Xvfb filter below; the names given to Bekijk are the ones listed there.
class VoorwaardenBeeld : public Voorwaarden {};

TEST_P(VoorwaardenBeeld, HowTheyLook) {
  Db().Execute("INSERT INTO levvoorw (Omschrijving, Beschrijving) VALUES ('Franco', 'Vanaf 100 euro')");
  Termijn("30 dagen", 30);
  Bekijk<class TLeveringsvoorwaardenDialoog>("leveringsvoorwaarden");
  Bekijk<class TBetalingstermijnenDialoog>("betaaltermijnen");
}

// Walks the window with real keys. Escape works in two steps: the first drops the unsaved term and
// leaves the window open, the second closes it.
TEST_P(VoorwaardenBeeld, PaymentTermsByKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  Termijn("30 dagen", 30);
  auto& d = Open<class TBetalingstermijnenDialoog>();
  d.activateWindow();
  // Key presses go to the active window, so the test stops here if activation never comes.
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.edtOmschrijving) << test::FocusNaam();
  test::XToetsen({"key", "ctrl+n"});
  EXPECT_EQ(QApplication::focusWidget(), d.edtOmschrijving) << test::FocusNaam();
  test::XToetsen({"type", "Direct"});
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.edtTermijn) << test::FocusNaam();
  test::XToetsen({"key", "Escape"});
  EXPECT_TRUE(d.isVisible()) << "the first Esc cancels the new term";
  EXPECT_FALSE(d.Bewerkt());
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(d.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Engines, VoorwaardenBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(VoorwaardenBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/VoorwaardenBeeld.*", {"leveringsvoorwaarden", "betaaltermijnen"});
}

}  // namespace
