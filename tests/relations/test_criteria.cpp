// Criteria of customers and articles: the list the assignment window shows,
// what a typed text adds, the accept as one transaction with texts compared
// as the key compares them, and both windows on an administration of real
// size on each engine.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_Criteria.h"
#include "relations/U_RelatieVensters.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVerwijderen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

using L = QList<rCriteriumItem>;

// --- the list and what a typed text adds ------------------------------------------

TEST(CriteriaLijst, StandardFirstThenAssignedTextsNotListedTicked) {
  // One row of the table: the standard texts, the texts assigned to an owner and the list expected
  // from the two. The expected list fixes order, spelling and ticks together, since items are
  // compared whole.
  struct rGeval {
    const char* naam;
    QStringList standaard;
    QStringList toegekend;
    L verwacht;
  };
  // With standard {Bio} and assigned {Actie 2025, Bio}, Bio keeps its standard place and gets the
  // tick, and Actie 2025 follows although it stands first among the assigned texts. For Vegan
  // against an assigned vegan the standard spelling is the one shown, so a later accept writes
  // that spelling.
  const QList<rGeval> gevallen = {
      {"nothing", {}, {}, {}},
      {"standard only", {"Bio", "Vegan"}, {}, {{"Bio", false}, {"Vegan", false}}},
      {"assigned standard ticked", {"Bio", "Vegan"}, {"Vegan"}, {{"Bio", false}, {"Vegan", true}}},
      {"assigned text that is no standard one, after them",
       {"Bio"},
       {"Actie 2025", "Bio"},
       {{"Bio", true}, {"Actie 2025", true}}},
      {"another case is the same criterion", {"Vegan"}, {"vegan"}, {{"Vegan", true}}},
      {"a standard list holding a text twice shows it once", {"Bio", "BIO"}, {}, {{"Bio", false}}},
      {"an empty standard criterion is left out", {"", "Bio"}, {}, {{"Bio", false}}},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(CriteriaLijstOpbouwen(g.standaard, g.toegekend), g.verwacht) << g.naam;
}

TEST(CriteriaLijst, ATypedTextIsAddedTickedOnlyWhenNew) {
  struct rGeval {
    const char* tekst;
    bool toegevoegd;
    // Null where nothing is added; it is read only in the branch for an added text.
    const char* opgeslagen;
  };
  // One text at the limit and one a character past it. They use different letters, so the refusal
  // of the second can only come from its length and not from being a duplicate of the first.
  const QString dertig(30, QLatin1Char('x'));
  const QString eenendertig(31, QLatin1Char('y'));
  const QList<rGeval> gevallen = {
      {"", false, nullptr},        {"   ", false, nullptr},
      {"vegan", false, nullptr},  // "Vegan" is there, unticked, and stays so
      {"BIO", false, nullptr},    // "Bio" is there, ticked
      {"  Halal ", true, "Halal"},
  };
  for (const rGeval& g : gevallen) {
    // Built anew for each case, so that a text added by one row cannot turn a later row into a
    // duplicate.
    L lijst{{"Vegan", false}, {"Bio", true}};
    const L voor = lijst;
    EXPECT_EQ(CriteriumToevoegen(lijst, QString::fromUtf8(g.tekst)), g.toegevoegd) << g.tekst;
    if (!g.toegevoegd) {
      // A refusal has to leave order, spelling and ticks as they were. An answer of false alone
      // would not show that typing "vegan" had ticked the existing Vegan.
      EXPECT_EQ(lijst, voor) << g.tekst;
    } else {
      ASSERT_EQ(lijst.size(), 3);
      // "  Halal " is kept without its outer spaces, at the end of the list and ticked at once.
      EXPECT_EQ(lijst.last(), (rCriteriumItem{QString::fromUtf8(g.opgeslagen), true}));
    }
  }
  L lijst;
  EXPECT_TRUE(CriteriumToevoegen(lijst, dertig));
  EXPECT_FALSE(CriteriumToevoegen(lijst, eenendertig)) << "longer than the tables keep";
  // One item means that the text of 31 characters was refused outright and not cut to 30 and
  // added.
  EXPECT_EQ(lijst.size(), 1);
}

// --- on an administration of real size ----------------------------------------------

// With the customers' own criteria and the usual standard list: the window
// works among them.
constexpr test::rBenchGrootte kGrootte{.articles = 300, .customers = 3000, .salesLines = 600, .customerExtras = true};

// Fixture that gives each test the same small known state inside a large administration: four
// standard texts, customer klant_ with "Actie 2025" and "bio", and neighbour klant_ + 1 with
// "Vegan". The expected lists in the tests follow from these rows, so a change in SetUp changes
// them too.
class CriteriaVensters : public test::TBenchAdministratieTest {
 protected:
  CriteriaVensters() : TBenchAdministratieTest(kGrootte) {}
  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    ASSERT_NE(admin, nullptr);
    FormRunnerWaits() = {0, 0};
    VerwijderUitDB_OrdDialoogMaken();
    // Guards the premise of the suite: without these rows the tests could still pass, but no
    // longer among many other customers' criteria.
    ASSERT_GT(Db().Execute("SELECT COUNT(*) FROM Klantcriteria").Scalar().ToInt64(), 1000);
    // This test's own standard list and customers.
    Db().Execute("DELETE FROM StdCriteria");
    // Inserted out of alphabetical order. The windows are expected to list Bio, Glutenvrij, Halal,
    // Vegan, so a list in order of insertion would fail there.
    for (const char* tekst : {"Vegan", "Bio", "Halal", "Glutenvrij"})
      Db().Execute("INSERT INTO StdCriteria (Omschrijving) VALUES (?)", {QString::fromUtf8(tekst)});
    // Seven below the highest number, so that klant_ + 1 stays within the range of customer
    // numbers as well. The Locate at the end of SetUp stops the test if klant_ itself is no
    // customer.
    klant_ = static_cast<int>(Db().Execute("SELECT MAX(Nummer) FROM Klanten").Scalar().ToInt64()) - 7;
    // Both customers are emptied before the count, so anderen_ holds the rows of the others alone
    // and can be compared with Anderen(), which leaves out the same two. It also keeps generated
    // rows from clashing with the inserts below.
    Db().Execute("DELETE FROM Klantcriteria WHERE KlantNummer IN (?, ?)", {klant_, klant_ + 1});
    anderen_ = Db().Execute("SELECT COUNT(*) FROM Klantcriteria").Scalar().ToInt64();
    Db().Execute("INSERT INTO Klantcriteria (KlantNummer, Omschrijving) VALUES (?, 'Actie 2025')", {klant_});
    // Lower case against the standard "Bio": it has to show up as that criterion ticked, and its
    // spelling tells later whether an accept rewrote the row.
    Db().Execute("INSERT INTO Klantcriteria (KlantNummer, Omschrijving) VALUES (?, 'bio')", {klant_});
    // A neighbour whose criteria no accept may touch.
    Db().Execute("INSERT INTO Klantcriteria (KlantNummer, Omschrijving) VALUES (?, 'Vegan')", {klant_ + 1});
    // Makes this customer the current one of the data module, which is where the assignment window
    // for customers finds its owner.
    ASSERT_TRUE(Dm().Klanten_Table->Locate("Nummer", {klant_}));
  }
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  QStringList Criteria(int klant) { return ToegekendeCriteria(Db(), tCriteriaEigenaar::ceKlant, klant); }
  // Another customer's criteria no accept may touch.
  qint64 Anderen() {
    return Db()
        .Execute("SELECT COUNT(*) FROM Klantcriteria WHERE KlantNummer NOT IN (?, ?)", {klant_, klant_ + 1})
        .Scalar()
        .ToInt64();
  }
  int klant_ = -1;
  qint64 anderen_ = 0;
};

TEST_P(CriteriaVensters, AcceptReplacesTheCustomersCriteriaInListOrder) {
  // The standard texts are given here by hand, without Glutenvrij, so this test does not depend on
  // how StdCriteria is read.
  L lijst = CriteriaLijstOpbouwen({"Vegan", "Bio", "Halal"}, Criteria(klant_));
  EXPECT_EQ(lijst, (L{{"Vegan", false}, {"Bio", true}, {"Halal", false}, {"Actie 2025", true}}));
  lijst[0].aangevinkt = true;
  lijst[1].aangevinkt = false;
  CriteriaVastleggen(Db(), tCriteriaEigenaar::ceKlant, klant_, lijst);
  // The texts come back sorted, Actie 2025 before Vegan, although Vegan stands first in the list
  // that was recorded. Bio is gone because its tick was taken away.
  EXPECT_EQ(Criteria(klant_), (QStringList{"Actie 2025", "Vegan"}));
  EXPECT_EQ(Criteria(klant_ + 1), QStringList{"Vegan"}) << "another customer's criteria were touched";
  EXPECT_EQ(Anderen(), anderen_);
  // Nothing ticked removes them all.
  for (auto& item : lijst)
    item.aangevinkt = false;
  // The items are still in the list but none has a tick, so the old rows are removed and no new
  // ones take their place.
  CriteriaVastleggen(Db(), tCriteriaEigenaar::ceKlant, klant_, lijst);
  EXPECT_TRUE(Criteria(klant_).isEmpty());
  EXPECT_EQ(Criteria(klant_ + 1), QStringList{"Vegan"});
}

TEST_P(CriteriaVensters, TwoTextsTheKeyHoldsEqualAreStoredOnce) {
  // What a list built elsewhere may hold: the key would refuse the second
  // one, and the first rows must not be lost for it.
  CriteriaVastleggen(Db(), tCriteriaEigenaar::ceKlant, klant_, {{"Vegan", true}, {"vegan", true}, {"Bio", true}});
  // Of two texts that differ in case alone the first spelling is kept, here Vegan.
  EXPECT_EQ(Criteria(klant_), (QStringList{"Bio", "Vegan"}));
}

TEST_P(CriteriaVensters, AFailedAcceptLeavesTheCriteriaAsTheyWere) {
  const QStringList voor = Criteria(klant_);
  // The table holds no criterion of that length: the engine refuses the
  // second row after the delete ran.
  const QString teLang(300, QLatin1Char('z'));
  bool mislukt = false;
  // Halal is valid and goes in first, so a failure on the long text comes when the old rows are
  // deleted and one new row is written. Without a transaction around these steps the customer
  // would be left with Halal alone.
  try {
    CriteriaVastleggen(Db(), tCriteriaEigenaar::ceKlant, klant_, {{"Halal", true}, {teLang, true}});
  } catch (const std::exception&) {
    mislukt = true;
  }
  // SQLite does not enforce a declared text length, so the accept can succeed there and leave no
  // failure to examine.
  if (!mislukt)
    GTEST_SKIP() << "this engine keeps texts longer than the column";
  // The rollback must have ended the transaction. PostgreSQL refuses further statements in a
  // failed transaction, so the reading below would fail too.
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(Criteria(klant_), voor);
}

TEST_P(CriteriaVensters, ArticleCriteriaFollowTheCurrentArticle) {
  TMBTable* artikels = Dm().Artikels_Table;
  ASSERT_TRUE(artikels->Active());
  artikels->First();
  // The number is taken from the row the table stands on, because the window asks the same table
  // for its article.
  const int artikel = artikels->FieldByName("Nummer").AsInteger();
  Db().Execute("INSERT INTO Criteria (ArtikelNummer, Omschrijving) VALUES (?, 'Seizoen')", {artikel});
  // The answer has to be ready before the window opens, since the call below returns only when the
  // window has closed.
  scope->AnswerForm(kMrOk, [](QDialog& d) {
    // The word class is needed because a function has the same name as the dialog and hides it;
    // that function is what the test calls further down.
    auto& c = static_cast<class TCriteriaToekennenDialoog&>(d);
    EXPECT_EQ(c.Soort(), tCriteriaEigenaar::ceArtikel);
    EXPECT_EQ(c.Items(),
              (L{{"Bio", false}, {"Glutenvrij", false}, {"Halal", false}, {"Vegan", false}, {"Seizoen", true}}));
    // Row 2 is Halal in the sorted standard list. The assigned Seizoen keeps its tick from the
    // building of the list.
    c.CheckListBox1->item(2)->setCheckState(Qt::Checked);
    c.accept();
  });
  EXPECT_EQ(TCriteriaToekennenDialoog(), kMrOk);
  EXPECT_EQ(ToegekendeCriteria(Db(), tCriteriaEigenaar::ceArtikel, artikel), (QStringList{"Halal", "Seizoen"}));
  // The lower-case bio shows that the customer's rows were not even rewritten: an accept for the
  // customer would have stored Bio.
  EXPECT_EQ(Criteria(klant_), (QStringList{"Actie 2025", "bio"})) << "the customer's were touched";
}

TEST_P(CriteriaVensters, TheAssignmentWindowWithTheKeyboard) {
  class TCriteriaToekennenDialoog d(nullptr);
  // The tag chooses whose criteria the window handles, and 2 stands for the customer. It is set
  // before show, and the two assertions after it stop the test if the window took another kind or
  // owner.
  SetFormTag(d, 2);
  d.show();
  ASSERT_EQ(d.Soort(), tCriteriaEigenaar::ceKlant);
  ASSERT_EQ(d.Eigenaar(), klant_);
  EXPECT_EQ(d.Items(),
            (L{{"Bio", true}, {"Glutenvrij", false}, {"Halal", false}, {"Vegan", false}, {"Actie 2025", true}}));
  EXPECT_TRUE(d.btnAccepteren->isDefault());
  // Enter in the edit adds what was typed and accepts nothing.
  d.activateWindow();
  QApplication::setActiveWindow(&d);
  d.edtNieuw->setFocus();
  QApplication::processEvents();
  // Enter in a dialog presses the default button. While the edit has the focus the button must
  // give up that role, otherwise a half-typed criterion would close the window.
  EXPECT_FALSE(d.btnAccepteren->isDefault()) << "Enter in the edit would accept";
  test::Typen(d.edtNieuw, "Lactosevrij");
  test::Toets(d.edtNieuw, Qt::Key_Return);
  EXPECT_TRUE(d.isVisible());
  // Five rows before, four standard and Actie 2025, so six with the new one.
  EXPECT_EQ(d.Items().size(), 6);
  EXPECT_EQ(d.Items().last(), (rCriteriumItem{"Lactosevrij", true}));
  EXPECT_TRUE(d.edtNieuw->text().isEmpty());
  EXPECT_EQ(d.focusWidget(), d.CheckListBox1) << "the list has the focus after adding";
  // With the focus back on the list the button is the default again, which the last Enter of this
  // test relies on.
  EXPECT_TRUE(d.btnAccepteren->isDefault());
  // "VEGAN" is there already: nothing added, "Vegan" stays unticked.
  d.edtNieuw->setFocus();
  test::Typen(d.edtNieuw, "VEGAN");
  test::Toets(d.edtNieuw, Qt::Key_Return);
  EXPECT_EQ(d.Items().size(), 6);
  // Index 3 is Vegan in the sorted standard part. The tick is checked too, because a duplicate may
  // not change the existing item.
  EXPECT_EQ(d.Items()[3], (rCriteriumItem{"Vegan", false}));
  // 31 characters: the field keeps 30.
  d.edtNieuw->clear();
  test::Typen(d.edtNieuw, QString(31, QLatin1Char('k')));
  EXPECT_EQ(d.edtNieuw->text().size(), kCriteriumLengte);
  d.edtNieuw->clear();
  // Enter on the list accepts: stored in list order.
  d.CheckListBox1->setFocus();
  test::Toets(d.CheckListBox1, Qt::Key_Return);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // The stored bio has become Bio, the spelling of the standard list. The refused VEGAN and the
  // cleared text left no row.
  EXPECT_EQ(Criteria(klant_), (QStringList{"Actie 2025", "Bio", "Lactosevrij"}));
}

TEST_P(CriteriaVensters, CancelChangesNothingAndEscCancels) {
  class TCriteriaToekennenDialoog d(nullptr);
  SetFormTag(d, 2);
  d.show();
  // Two changes are pending, Bio unticked and Nieuw added, and both exist in the window alone
  // until an accept.
  d.CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
  d.edtNieuw->setText("Nieuw");
  d.Toevoegen();
  d.CheckListBox1->setFocus();
  test::Toets(d.CheckListBox1, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(Criteria(klant_), (QStringList{"Actie 2025", "bio"}));
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM StdCriteria WHERE Omschrijving = 'Nieuw'").Scalar().ToInt64(), 0)
      << "an added text is no standard criterion";
}

TEST_P(CriteriaVensters, TheStandardListRebuildsTheListFromWhatIsStored) {
  class TCriteriaToekennenDialoog d(nullptr);
  SetFormTag(d, 2);
  d.show();
  d.CheckListBox1->item(2)->setCheckState(Qt::Checked);  // "Halal", not accepted
  // A new standard criterion through the standard window; Esc there closes it
  // with the row posted.
  scope->AnswerForm(QDialog::Rejected, [](QDialog& s) {
    auto& std = static_cast<TStandaardCriteriaDialoog&>(s);
    EXPECT_EQ(std.windowTitle(), "Standaard criteria");
    std.Nieuw();
    EXPECT_EQ(std.focusWidget(), std.edtCriterium);
    test::Typen(std.edtCriterium, "Biologisch");
    std.reject();
  });
  d.StandaardCriteriaClick();
  // Biologisch takes its sorted place after Bio. Halal has lost its tick, since the rebuild reads
  // the stored assignments and that tick was never accepted.
  EXPECT_EQ(d.Items(), (L{{"Bio", true},
                          {"Biologisch", false},
                          {"Glutenvrij", false},
                          {"Halal", false},
                          {"Vegan", false},
                          {"Actie 2025", true}}));
  d.reject();
}

TEST_P(CriteriaVensters, TheStandardWindowDeletesWithConfirmationAndLeavesAssignments) {
  class TStandaardCriteriaDialoog d(nullptr);
  d.show();
  EXPECT_EQ(d.focusWidget(), d.GridView()) << "the first focus is on the list";
  // Verwijderen works on the current row, so the table must stand on Vegan first.
  ASSERT_TRUE(d.Tabel()->Locate("Omschrijving", {QStringLiteral("Vegan")}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  d.Verwijderen();
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM StdCriteria WHERE Omschrijving = 'Vegan'").Scalar().ToInt64(), 0);
  // An assignment is kept as its own text and not as a reference to the standard row, so it
  // outlives the deletion.
  EXPECT_EQ(Criteria(klant_ + 1), QStringList{"Vegan"}) << "the customer keeps the text";
  d.reject();
}

INSTANTIATE_TEST_SUITE_P(Engines, CriteriaVensters, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- as the user sees them ------------------------------------------------------------

class CriteriaBeeld : public CriteriaVensters {};

TEST_P(CriteriaBeeld, HowTheyLook) {
  {
    // The inner block destroys the first window before the second one is made.
    class TStandaardCriteriaDialoog d(nullptr);
    test::Bekijken(d, "standaardcriteria");
    d.reject();
  }
  class TCriteriaToekennenDialoog d(nullptr);
  SetFormTag(d, 2);
  test::Bekijken(d, "criteria-toekennen");
  d.reject();
}

TEST_P(CriteriaBeeld, TheAssignmentWindowOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  class TCriteriaToekennenDialoog d(nullptr);
  SetFormTag(d, 2);
  d.show();
  d.activateWindow();
  // A window manager activates a window in its own time. Real key presses go to whatever window
  // has the focus, so the test stops here if this one did not get it.
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.CheckListBox1) << test::FocusNaam();
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.edtNieuw) << test::FocusNaam();
  test::XToetsen({"type", "Seizoen"});
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(d.isVisible()) << "Enter in the edit accepted";
  EXPECT_EQ(d.Items().last(), (rCriteriumItem{"Seizoen", true}));
  EXPECT_EQ(QApplication::focusWidget(), d.CheckListBox1) << test::FocusNaam();
  test::XToetsen({"key", "Return"});
  EXPECT_FALSE(d.isVisible()) << "Enter on the list accepts";
  EXPECT_EQ(Criteria(klant_), (QStringList{"Actie 2025", "Bio", "Seizoen"}));
}

TEST_P(CriteriaBeeld, TheStandardWindowOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  class TStandaardCriteriaDialoog d(nullptr);
  d.show();
  d.activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.GridView()) << test::FocusNaam();
  test::XToetsen({"key", "ctrl+n"});
  // Typing makes sense only in a new row, so the test stops if the shortcut did not start one.
  ASSERT_EQ(d.Tabel()->State(), dsInsert);
  EXPECT_EQ(QApplication::focusWidget(), d.edtCriterium) << test::FocusNaam();
  test::XToetsen({"type", "Streekproduct"});
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(d.isVisible());
  // Enter in the edit posts the row and leaves the window open; the count that follows proves that
  // it reached the database.
  EXPECT_EQ(d.Tabel()->State(), dsBrowse);
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM StdCriteria WHERE Omschrijving = 'Streekproduct'").Scalar().ToInt64(),
            1);
  d.GridView()->setFocus();
  test::XToetsen({"key", "Escape"});
  if (d.isVisible())
    test::XToetsen({"key", "Escape"});  // the first one may only clear the list's search
  EXPECT_FALSE(d.isVisible());
}

// The class reuses the fixture but not the tests of CriteriaVensters, because TEST_P ties a test
// to the suite it names. This line therefore runs just the CriteriaBeeld tests.
INSTANTIATE_TEST_SUITE_P(Engines, CriteriaBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(CriteriaBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  // The filter carries the prefix Engines of the instantiation above, and the two names are those
  // given to Bekijken in HowTheyLook. Renaming either there needs the same change here.
  test::OpXvfbHerhalen("Engines/CriteriaBeeld.*", {"standaardcriteria", "criteria-toekennen"});
}

}  // namespace
}  // namespace brevanto
