// The locations and main-locations windows on the reference-list window, on
// both engines: new rows, the description given once, what closing posts or
// drops, Esc, the tables opened and closed, the removal of unused
// locations, the window's global and its search.
#include "data/datamodule/MBTable.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_GridTableView.h"
#include "sales/U_VerkoopVensters.h"
#include "sales/stock/D_Locaties.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace brevanto;

namespace {

// Drives the locations windows through their widgets and checks each step twice: in the data set
// behind the window and in the rows stored in the database. SetUp stores one main location and
// three locations and leaves both tables closed, so that opening and closing them is the window's
// own doing. Open() builds and shows a window that the fixture owns through venster, and TearDown
// destroys it while the data module still exists. Answers to messages and forms have to be
// scripted on scope before the call that raises them.
class Locaties : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    FormRunnerWaits() = {1, 1};
    Db().Execute("INSERT INTO Hoofdlocatie (Code, Omschrijving) VALUES ('H1', 'Hal 1')");
    // The three go in against the order of their descriptions, Winkel first and Kelder last, so a
    // list that starts at Kelder was really sorted and does not just follow the insertion.
    Db().Execute("INSERT INTO Locatie (Code, Omschrijving) VALUES ('W1', 'Winkel')");
    Db().Execute("INSERT INTO Locatie (Code, Omschrijving) VALUES ('M1', 'Magazijn')");
    Db().Execute("INSERT INTO Locatie (Code, Omschrijving) VALUES ('K1', 'Kelder')");
    // A table left open here would be taken by the window as open before it, and the tests on
    // opening and closing would check nothing. A name without a component is passed over.
    for (const char* t : {"Locatie_Table", "Hoofdlocatie_Table"})
      if (TDataSet* ds = Dm().Component(t); ds && ds->Active())
        ds->Close();
  }
  void TearDown() override {
    venster.reset();
    test::TDataModTest::TearDown();
  }
  // The word class is needed wherever the type is meant: a function of the same name, the runner,
  // hides it.
  class TLocatieDialoog2& Open() {
    venster.reset();  // the one before closes its tables first
    // The pointer is of the base type because the same member also holds the main-locations window
    // in one test. The cast below is right only because this line has just built a
    // TLocatieDialoog2.
    venster = std::make_unique<class TLocatieDialoog2>(nullptr);
    venster->show();
    // Delivers the events of showing, so that focus and current row are settled before a test
    // looks at them.
    QApplication::processEvents();
    return static_cast<class TLocatieDialoog2&>(*venster);
  }
  TMBTable& Tabel() { return *Dm().Locatie_Table; }
  // Counts the stored rows, so an edit still pending in the window does not show. The condition is
  // pasted into the statement as it stands.
  qint64 Aantal(const QString& where = "1 = 1") {
    return Waarde("SELECT COUNT(*) FROM Locatie WHERE " + where).ToInt64();
  }
  // Types behind the text already there: "7" typed in a field with "K1" gives "K17".
  static void Typ(QLineEdit* e, const QString& tekst) {
    e->setFocus();
    test::Typen(e, tekst);
  }

  std::unique_ptr<TReferentielijstDialoog> venster;
};

TEST_P(Locaties, TheListIsOrderedByDescriptionAndTheFirstFocusIsOnIt) {
  auto& d = Open();
  EXPECT_EQ(d.windowTitle(), "Locaties");
  EXPECT_TRUE(Tabel().Active()) << "opened by the window";
  // Kelder was stored last but comes first by description.
  Tabel().First();
  EXPECT_EQ(Tabel().FieldByName("Omschrijving").AsString(), "Kelder");
  EXPECT_EQ(d.edtOmschrijving->text(), "Kelder");
  EXPECT_EQ(QApplication::focusWidget(), d.GridView());
  EXPECT_TRUE(d.GridView()->ColumnVisible("Omschrijving"));
  EXPECT_TRUE(d.GridView()->ColumnVisible("Code"));
  EXPECT_FALSE(d.GridView()->ColumnVisible("Locatienr"));
  EXPECT_EQ(d.GridView()->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_FALSE(d.actOngedaanMaken->isEnabled()) << "nothing to undo while browsing";
  EXPECT_EQ(d.actNieuw->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  // Typing in the list finds the first description that starts so.
  d.GridView()->setCurrentIndex(d.GridView()->model()->index(0, d.GridView()->ColumnOfField("Omschrijving")));
  // The lower-case letters have to reach "Winkel", so the search ignores case, and the cursor has
  // to leave Kelder for it.
  test::Typen(d.GridView(), "wi");
  EXPECT_EQ(Tabel().FieldByName("Omschrijving").AsString(), "Winkel");
  EXPECT_EQ(LocatieDialoog2, nullptr) << "only the runner sets the global";
}

// Follows one location through its life: read-only while browsing, open during the insert,
// read-only again after the save.
TEST_P(Locaties, TheDescriptionIsGivenOnlyWhenTheLocationIsMade) {
  auto& d = Open();
  EXPECT_TRUE(d.edtOmschrijving->isReadOnly());
  d.Nieuw();
  EXPECT_EQ(Tabel().State(), dsInsert);
  EXPECT_EQ(QApplication::focusWidget(), d.edtCode) << "a new location starts at its code";
  EXPECT_FALSE(d.edtOmschrijving->isReadOnly());
  EXPECT_TRUE(d.actOngedaanMaken->isEnabled());
  Typ(d.edtCode, "Z9");
  Typ(d.edtOmschrijving, "Zolder");
  ASSERT_TRUE(d.Bewaren());
  EXPECT_TRUE(d.edtOmschrijving->isReadOnly()) << "saved: articles refer to it by its description";
  EXPECT_EQ(Aantal("Omschrijving = 'Zolder' AND Code = 'Z9'"), 1);
  // The code can still change.
  Typ(d.edtCode, "X");
  // The first key in a stored row turns browsing into editing; no separate command is needed.
  EXPECT_EQ(Tabel().State(), dsEdit);
  ASSERT_TRUE(d.Bewaren());
  EXPECT_EQ(Aantal("Omschrijving = 'Zolder' AND Code = 'Z9X'"), 1);
}

// The refusal has to leave the insert pending, with nothing extra stored, until the user undoes
// it.
TEST_P(Locaties, ASecondLocationOfTheSameDescriptionIsRefused) {
  auto& d = Open();
  d.Nieuw();
  Typ(d.edtCode, "W2");
  Typ(d.edtOmschrijving, "Winkel");
  scope->AnswerButton(100);
  EXPECT_FALSE(d.Bewaren());
  EXPECT_TRUE(scope->Shown(30729));
  EXPECT_EQ(Tabel().State(), dsInsert) << "the user keeps what he typed";
  EXPECT_EQ(Aantal("Omschrijving = 'Winkel'"), 1);
  // Closing with it refused keeps the window open.
  scope->AnswerButton(100);
  // Closing tries to save again and meets the same refusal, which is why a second answer was
  // scripted. After the undo there is nothing left to save and the same call closes.
  d.reject();
  EXPECT_TRUE(d.isVisible());
  d.OngedaanMaken();
  d.reject();
  EXPECT_FALSE(d.isVisible());
}

// Each block opens a window of its own; Open() destroys the one of the block before.
TEST_P(Locaties, ClosingDropsAnUntouchedNewRowAndSavesOneWithOnlyACode) {
  {
    auto& d = Open();
    d.Nieuw();
    d.reject();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Aantal(), 3) << "the untouched new row is gone";
  }
  {
    auto& d = Open();
    d.Nieuw();
    Typ(d.edtCode, "Q1");
    // The close box posts as "&Sluiten" does.
    d.close();
    EXPECT_FALSE(d.isVisible());
    // A description never typed is stored as NULL, not as an empty text.
    EXPECT_EQ(Aantal("Code = 'Q1' AND Omschrijving IS NULL"), 1);
  }
  {
    // A pending edit of a stored row is posted on close.
    auto& d = Open();
    // Moving the table's cursor also moves the editors, so the key typed next lands behind "K1".
    ASSERT_TRUE(Tabel().Locate("Omschrijving", {TDbValue(QString("Kelder"))}));
    Typ(d.edtCode, "7");
    d.btnSluiten->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Aantal("Omschrijving = 'Kelder' AND Code = 'K17'"), 1);
  }
}

// Esc has two meanings, and the state of the table decides: in dsEdit it cancels, in dsBrowse it
// closes.
TEST_P(Locaties, EscCancelsAPendingEditAndClosesOtherwise) {
  auto& d = Open();
  Tabel().First();
  Typ(d.edtCode, "8");
  EXPECT_EQ(Tabel().State(), dsEdit);
  test::Toets(d.edtCode, Qt::Key_Escape);
  EXPECT_EQ(Tabel().State(), dsBrowse);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.edtCode->text(), "K1");
  // "K18" existed only in the edit buffer and never reached the database.
  EXPECT_EQ(Aantal("Code = 'K18'"), 0);
  // Enter never closes it.
  test::Toets(d.edtCode, Qt::Key_Return);
  EXPECT_TRUE(d.isVisible());
  test::Toets(d.GridView(), Qt::Key_Escape);
  // Pressed twice because the list may use the first Esc for itself; only the result after both is
  // checked.
  test::Toets(d.GridView(), Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
}

TEST_P(Locaties, TheMainLocationIsChosenFromTheList) {
  auto& d = Open();
  // Item 0 stands for no main location, item 1 is the one that SetUp stored.
  ASSERT_EQ(d.cbHoofdlocatie->count(), 2);
  EXPECT_EQ(d.cbHoofdlocatie->itemText(1), "H1 - Hal 1");
  Tabel().First();
  EXPECT_EQ(d.cbHoofdlocatie->currentIndex(), 0);
  d.cbHoofdlocatie->setCurrentIndex(1);
  // Qt sends activated only for a choice by the user, not for setCurrentIndex, so the test sends
  // it itself.
  emit d.cbHoofdlocatie->activated(1);
  ASSERT_TRUE(d.Bewaren());
  // Both numbers are looked up by code, so the test does not depend on the keys the database hands
  // out.
  EXPECT_EQ(Waarde("SELECT Hoofdlocatienr FROM Locatie WHERE Code = 'K1'").ToInt64(),
            Waarde("SELECT Hoofdlocatienr FROM Hoofdlocatie WHERE Code = 'H1'").ToInt64());
  Tabel().Next();
  EXPECT_EQ(d.cbHoofdlocatie->currentIndex(), 0) << "the next row has none";
  Tabel().First();
  EXPECT_EQ(d.cbHoofdlocatie->currentIndex(), 1);
}

// Checks both starts: first with both tables closed, then with only Locatie_Table open.
TEST_P(Locaties, TheWindowOpensOnlyTheTablesThatWereClosedAndClosesOnlyThose) {
  Open();
  EXPECT_TRUE(Dm().Locatie_Table->Active());
  EXPECT_TRUE(Dm().Hoofdlocatie_Table->Active());
  // The tables close when the window is destroyed.
  venster.reset();
  EXPECT_FALSE(Dm().Locatie_Table->Active());
  EXPECT_FALSE(Dm().Hoofdlocatie_Table->Active());

  Dm().Locatie_Table->Open();
  // Without an index the table has no order of its own, so any order left by the window would show
  // in the last check.
  Dm().Locatie_Table->SetIndexName(QString());
  {
    auto& d = Open();
    // The main-locations window inside it finds both open and leaves them so.
    auto hoofd = std::make_unique<class THoofdlocatieDialoog>(nullptr);
    EXPECT_EQ(hoofd->windowTitle(), "Hoofdlocaties");
    // The outer window opened this table, so the inner one must not close it.
    hoofd.reset();
    EXPECT_TRUE(Dm().Hoofdlocatie_Table->Active());
    d.reject();
  }
  venster.reset();
  EXPECT_TRUE(Dm().Locatie_Table->Active()) << "open before, open after";
  EXPECT_FALSE(Dm().Hoofdlocatie_Table->Active());
  EXPECT_TRUE(Dm().Locatie_Table->IndexFieldNames().isEmpty()) << "its order given back";
}

// A location can be in use in two ways: an article names it by description, a stock row by number.
// Both have to protect it.
TEST_P(Locaties, RemovingUnusedLocationsKeepsEveryLocationInUse) {
  // Winkel: an article's standard location; Magazijn: holds stock; Kelder:
  // nothing; an undetermined location; and an article without location
  // (which must not stop the removal).
  Db().Execute("INSERT INTO Locatie (Code, Omschrijving, onbepaaldelocatie) VALUES ('O', 'Onbepaald', TRUE)");
  Db().Execute("INSERT INTO Locatie (Code, Omschrijving) VALUES ('L1', 'Leeg 1')");
  const int art = NieuwArtikel("Vaas", {{"Locatie", QString("Winkel")}});
  // In SQL a NOT IN against a set with a NULL is never true, so a removal written that way would
  // remove nothing with this article present.
  NieuwArtikel("Kan");
  Db().Execute(
      "INSERT INTO artikelvoorraad (artikelnr, locatie, aantal) VALUES (?, (SELECT Locatienr FROM Locatie "
      "WHERE Code = 'M1'), 2)",
      {art});
  auto& d = Open();
  // "No" removes nothing.
  scope->AnswerButton(101);
  d.VerwijderNietGebruikteLocaties();
  EXPECT_TRUE(scope->Shown(30819));
  // The three of SetUp and the two added above.
  EXPECT_EQ(Aantal(), 5);
  scope->AnswerButton(100);
  d.VerwijderNietGebruikteLocaties();
  QStringList over;
  for (const TDbRow& r : Db().Execute("SELECT Code FROM Locatie ORDER BY Code").rows)
    over << r[0].ToText();
  // K1 and L1 go: no article names them, they hold no stock and they are not marked as
  // undetermined.
  EXPECT_EQ(over, (QStringList{"M1", "O", "W1"}));
  // The list shows what is left.
  int rijen = 0;
  // Walks the window's own table and not the database, so a table that was not refreshed would
  // still count 5.
  for (Tabel().First(); !Tabel().Eof(); Tabel().Next())
    ++rijen;
  EXPECT_EQ(rijen, 3);
  // The window's menu offers it with the main window's location commands.
  ASSERT_TRUE(d.MenuBalk()->isVisibleTo(&d));
  EXPECT_TRUE(d.MenuBalk()->findChild<QMenu*>("mnuExtra")->actions().contains(d.actVerwijderNietGebruikteLocaties));
}

TEST_P(Locaties, ADeleteGoesThroughTheDataModulesCheck) {
  auto& d = Open();
  Tabel().First();  // Kelder
  // The confirmation is a form and not a message, hence AnswerForm.
  scope->AnswerForm(QDialog::Rejected);
  d.Verwijderen();
  EXPECT_EQ(Aantal("Code = 'K1'"), 1) << "not confirmed";
  scope->AnswerForm(QDialog::Accepted);
  d.Verwijderen();
  EXPECT_EQ(Aantal("Code = 'K1'"), 0);
  // A new row not stored yet is only dropped.
  d.Nieuw();
  d.Verwijderen();
  EXPECT_EQ(Tabel().State(), dsBrowse);
  // Three at the start less Kelder; the dropped row was never stored.
  EXPECT_EQ(Aantal(), 2);
}

TEST_P(Locaties, AMainLocationWithoutCodeIsRefusedAndTheWindowStays) {
  // Open() builds only the other window, so this one is put in venster by hand.
  venster = std::make_unique<class THoofdlocatieDialoog>(nullptr);
  auto& d = static_cast<class THoofdlocatieDialoog&>(*venster);
  d.show();
  QApplication::processEvents();
  d.Nieuw();
  EXPECT_EQ(QApplication::focusWidget(), d.edtCode);
  // Untouched: dropped on close.
  d.reject();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Hoofdlocatie").ToInt64(), 1);
  // reject() only hid the window; the same object is shown again.
  d.show();
  d.Nieuw();
  Typ(d.edtOmschrijving, "Hal 2");
  scope->AnswerButton(100);
  d.reject();
  EXPECT_TRUE(d.isVisible()) << "the database refuses a main location without code";
  // One message in total, so dropping the untouched row above raised none.
  EXPECT_EQ(scope->Dialogs().size(), 1);
  Typ(d.edtCode, "H2");
  // The insert was still pending, so filling in the code is enough for the second try.
  d.reject();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Hoofdlocatie WHERE Code = 'H2' AND Omschrijving = 'Hal 2'").ToInt64(), 1);
  // A memo alone makes a row that is not untouched.
  d.show();
  d.Nieuw();
  d.memBijzonderheden->setFocus();
  test::Typen(d.memBijzonderheden, "x");
  EXPECT_EQ(Dm().Hoofdlocatie_Table->State(), dsInsert);
  scope->AnswerButton(100);
  d.reject();
  EXPECT_TRUE(d.isVisible());
  test::Toets(d.memBijzonderheden, Qt::Key_Escape);
  EXPECT_EQ(Dm().Hoofdlocatie_Table->State(), dsBrowse);
}

TEST_P(Locaties, TheRunnerSetsTheGlobalWhileTheWindowExists) {
  bool gezien = false;
  // The checks run inside the callback because the window exists only while the runner is busy.
  // gezien starts as false, so a callback that never ran also fails the test.
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& form) {
    gezien = LocatieDialoog2 == &form && form.objectName() == "LocatieDialoog2";
    // The label commands find the grid under its name.
    EXPECT_NE(form.findChild<TcxGridDBTableView*>("Grid_LocatiesDBTableView1"), nullptr);
  });
  // Without the word class this calls the runner function and does not construct a window.
  TLocatieDialoog2();
  EXPECT_TRUE(gezien);
  EXPECT_EQ(LocatieDialoog2, nullptr);
  EXPECT_FALSE(Dm().Locatie_Table->Active());
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& form) { EXPECT_EQ(form.objectName(), "HoofdlocatieDialoog"); });
  THoofdlocatieDialoog();
}

BREVANTO_ON_BOTH_ENGINES(Locaties);

}  // namespace
