// The promotions and reviews windows as the user sees them: at their
// minimum size on the offscreen platform (no control cut off) and once more
// on Xvfb with openbox at 1024x768.
#include "catalogue/D_Artikelreviews.h"
#include "catalogue/D_PromotieGenereren.h"
#include "data/datamodule/MBTable.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Opens the promotions and reviews dialogs on a prepared database, has pictures made of them and
// then works them with key presses. The picture tests build a dialog, pass it to Bekijken under a
// fixed name and reject it. The keyboard tests skip without an X server. They wait until the
// window is active before sending a key, and read the database after a step to see what was really
// stored. The last test names the same suites and pictures for the round on Xvfb, so those names
// have to agree with the ones used above it.
class PromotieBeeld : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // The table is emptied first, so the window sees exactly three selected languages. The
    // comparison with NL gives Basis true for NL and false for EN and DE, which leaves two
    // languages besides the base one.
    Db().Execute("DELETE FROM Talen");
    for (const char* code : {"NL", "EN", "DE"})
      Db().Execute("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES (?, TRUE, ?)",
                   {QString::fromLatin1(code), QString::fromLatin1(code) == QLatin1String("NL")});
    // The rows were changed with direct SQL, so a table that was already open would still hold the
    // old languages.
    if (Dm().Talen_Table->Active())
      Dm().Talen_Table->Refresh();
  }
};
class ArtikelreviewsBeeld : public test::TDataModTest {};

TEST_P(PromotieBeeld, ThePromotionsWindow) {
  // The word class makes the name mean the type, even where a function or variable of the same
  // name is in scope.
  class TPromotieGenererenDialoog d;
  test::Bekijken(d, "promotie-aanbieding");
  d.PageControl1->setCurrentWidget(d.TabSheet_Crossmarketing);
  // isVisibleTo asks whether the box would show if the dialog did. The page has to be made current
  // first, because a tab widget hides its other pages and the answer would then be false.
  EXPECT_TRUE(d.GroupBox_Talen->isVisibleTo(&d)) << "the other shop languages have a grid";
  test::Bekijken(d, "promotie-crossmarketing");
  d.PageControl1->setCurrentWidget(d.TabSheet_Opschonen);
  test::Bekijken(d, "promotie-opschonen");
  d.reject();
}

TEST_P(ArtikelreviewsBeeld, TheReviewsWindow) {
  const int artikel = NieuwArtikel("Fiets");
  // Tonen is false, so the review still waits to be accepted when the window opens.
  Db().Execute(
      "INSERT INTO Artikelreviews (Artikelnr, Taal, Titel, Beoordeling, Beschrijving, Naam, EMail, Datum, Tonen) "
      "VALUES (?, 'nl', 'Prima fiets', 4, 'Rijdt licht en remt goed.', 'Jan', 'jan@example.org', '28-12-2026', ?)",
      {artikel, false});
  class TArtikelreviewsDialoog d;
  test::Bekijken(d, "artikelreviews");
  d.reject();
}

// Shows the window on the X server and waits until it has the keyboard; it
// fits the 1024x768 screen.
void Actief(QDialog& d) {
  d.show();
  d.activateWindow();
  // An ASSERT leaves only this helper and not the test that called it. Callers therefore check
  // HasFatalFailure before they send keys that could land in another window.
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  // frameGeometry includes the border and title bar of the window manager, so the whole window is
  // measured against the screen and not just its contents.
  EXPECT_LE(d.frameGeometry().width(), 1024);
  EXPECT_LE(d.frameGeometry().height(), 768);
}

// Real keys on a real display: first focus, Tab through the fields, Enter
// that starts nothing, the button under Space, Esc closing.
TEST_P(PromotieBeeld, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  // Article A is on yesterday's invoice and Oud carries the offer flag without a sale. Applying
  // the promotion should therefore move the flag, turning the set {oud} into {a}, which no other
  // step in this test does.
  const int a = NieuwArtikel("A");
  const int oud = NieuwArtikel("Oud", {{"AanbiedingInWebShop", true}});
  const int factuur = static_cast<int>(
      Db().Execute("INSERT INTO Factuur (Datum) VALUES (?) RETURNING Nummer", {QDate::currentDate().addDays(-1)})
          .Scalar()
          .ToInt64());
  // Decimals are given as whole numbers with four decimal places: 20000 is an amount of 2 and
  // 100000 is 10.
  Db().Execute("INSERT INTO Factuurartikel (FactuurReferentieNummer, Artikelnr, Aantal, Bedrag) VALUES (?, ?, ?, ?)",
               {factuur, a, TDbValue::Decimal(20000), TDbValue::Decimal(100000)});
  // Reads the flags from the database at each call, so the checks below compare stored results and
  // not what the window shows.
  const auto aanbiedingen = [&] {
    QSet<int> uit;
    for (const TDbRow& r : Db().Execute("SELECT Nummer FROM Artikels WHERE AanbiedingInWebShop = ?", {true}).rows)
      uit.insert(static_cast<int>(r[0].ToInt64()));
    return uit;
  };
  class TPromotieGenererenDialoog d;
  Actief(d);
  if (HasFatalFailure())
    return;
  EXPECT_EQ(QApplication::focusWidget(), d.Radio_Aanbiedingsartikelen) << test::FocusNaam();
  // The arrows choose within a group, Tab goes on to the next group.
  test::XToetsen({"key", "Down"});
  EXPECT_TRUE(d.Radio_Attentieartikelen->isChecked());
  test::XToetsen({"key", "Up"});
  EXPECT_TRUE(d.Radio_Aanbiedingsartikelen->isChecked());
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.Radio_Periode[0]) << test::FocusNaam();
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.Edit_AantalArtikelen) << test::FocusNaam();
  // Selecting the old number first makes the typed 3 replace it instead of being added to it.
  test::XToetsen({"key", "ctrl+a"});
  test::XToetsen({"type", "3"});
  EXPECT_EQ(d.Edit_AantalArtikelen->text(), "3");
  // Enter in the field starts nothing and closes nothing.
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(aanbiedingen(), QSet<int>{oud});
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.Button_ToepassenAanbieding) << test::FocusNaam();
  // A default button would react to Enter from other fields as well, so this property is checked
  // besides the key press that follows.
  EXPECT_FALSE(d.Button_ToepassenAanbieding->isDefault());
  test::XToetsen({"key", "Return"});
  EXPECT_EQ(aanbiedingen(), QSet<int>{oud}) << "Enter presses no button";
  test::XToetsen({"key", "space"});
  EXPECT_EQ(aanbiedingen(), QSet<int>{a}) << "Space presses the focused one";
  // The next page by the keyboard, its first field in reach.
  test::XToetsen({"key", "ctrl+Tab"});
  EXPECT_EQ(d.PageControl1->currentWidget(), d.TabSheet_Crossmarketing);
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_P(ArtikelreviewsBeeld, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  const int artikel = NieuwArtikel("Fiets");
  Db().Execute(
      "INSERT INTO Artikelreviews (Artikelnr, Taal, Titel, Beoordeling, Beschrijving, Naam, EMail, Datum, Tonen) "
      "VALUES (?, 'nl', 'Prima fiets', 4, 'Rijdt licht.', 'Jan', 'jan@example.org', '28-12-2026', ?)",
      {artikel, false});
  // Counts the accepted reviews in the database: 0 until the question is answered with yes, 1
  // afterwards.
  const auto getoond = [&] {
    return Db().Execute("SELECT COUNT(*) FROM Artikelreviews WHERE Tonen = ?", {true}).Scalar().ToInt64();
  };
  class TArtikelreviewsDialoog d;
  Actief(d);
  if (HasFatalFailure())
    return;
  EXPECT_EQ(QApplication::focusWidget(), d.Grid_ReviewsDBTableView1) << test::FocusNaam();
  // Enter in the grid neither closes nor accepts.
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(d.isVisible());
  // No message was asked for either, so Enter did not even start the accepting.
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.ComboBox_Beoordeling) << test::FocusNaam();
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.Edit_Titel) << test::FocusNaam();
  // End puts the cursor behind the existing title, so the exclamation mark is appended whatever
  // was selected when the field got the focus.
  test::XToetsen({"key", "End"});
  test::XToetsen({"type", "!"});
  EXPECT_EQ(d.Edit_Titel->text(), "Prima fiets!");
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.Memo_Beschrijving) << test::FocusNaam();
  // Enter in the text is a new line; Tab leaves it.
  test::XToetsen({"key", "ctrl+End"});
  test::XToetsen({"key", "Return"});
  test::XToetsen({"type", "Goed"});
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.Memo_Beschrijving->toPlainText(), "Rijdt licht.\nGoed");
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.Edit_Naam) << test::FocusNaam();
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.Button_Accepteren) << test::FocusNaam();
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "Enter never accepts a review";
  EXPECT_EQ(getoond(), 0);
  // Space on the button asks, and yes accepts with the corrections.
  scope->AnswerButton(100);
  // The answer is set before the key press because the question comes up while the press is being
  // handled, and the test cannot step in at that moment.
  test::XToetsen({"key", "space"});
  EXPECT_TRUE(scope->Shown(30767));
  EXPECT_EQ(getoond(), 1);
  // The title has its added mark in the database, so accepting also saved the edits made in the
  // fields.
  EXPECT_EQ(Db().Execute("SELECT Titel FROM Artikelreviews WHERE Artikelnr = ?", {artikel}).Scalar().ToText(),
            "Prima fiets!");
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(d.isVisible());
}

// The prefix Engines becomes part of the test names, and the filter in the Xvfb test below spells
// it out. Renaming it here would leave that filter without matches.
INSTANTIATE_TEST_SUITE_P(Engines, PromotieBeeld, ::testing::Values(deSQLite), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, ArtikelreviewsBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(PromotieBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  // The four names are those given to Bekijken above. A picture that is added or renamed there has
  // to be changed in this list too.
  test::OpXvfbHerhalen("Engines/PromotieBeeld.*:Engines/ArtikelreviewsBeeld.*",
                       {"promotie-aanbieding", "promotie-crossmarketing", "promotie-opschonen", "artikelreviews"});
}

}  // namespace
