// New rows typed into a grid over a table of the data module, on both
// engines: the Insert key begins a record through the table's insert events
// (its defaults), typing fills it, Enter or leaving the row posts it through
// the table's post check, a refused post keeps the row as typed and says
// why, Esc cancels it; deleting asks the table's one question.
#include "data/datamodule/MBTable.h"
#include "data/administrations/U_Inlogstatus.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestToetsen.h"
#include "support/U_TestXServer.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVerwijderen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace brevanto;

namespace {

using test::Toets;

class GridInvoegen : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    LoggedInEmployeeNumber = 3;
    for (const char* onderwerp : {"Bellen", "Mailen"})
      Db().Execute("INSERT INTO Taken (Onderwerp, Prioriteit, Voltooid) VALUES (?, 2, ?)",
                   {TDbValue(QString::fromLatin1(onderwerp)), TDbValue(false)});
    taken = Dm().Taken_Table;
    taken->Refresh();
    venster = std::make_unique<QWidget>();
    view = new TcxGridDBTableView("View_Taken", venster.get());
    auto* layout = new QVBoxLayout(venster.get());
    layout->addWidget(view);
    view->SetDataSet(taken);
    view->Editing = true;
    view->AllowInsert = true;
    venster->resize(700, 300);
    venster->show();
    venster->activateWindow();
    QApplication::processEvents();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, Kolom("Onderwerp")));
  }
  void TearDown() override {
    if (taken && (taken->State() == dsInsert || taken->State() == dsEdit))
      taken->Cancel();
    venster.reset();
    LoggedInEmployeeNumber = 0;
    test::TDataModTest::TearDown();
  }
  int Kolom(const char* veld) const { return view->ColumnOfField(QString::fromLatin1(veld)); }
  QString Cel(int rij, const char* veld) const {
    return view->model()->data(view->model()->index(rij, Kolom(veld))).toString();
  }
  qint64 Taken(const QString& waar = "1 = 1") { return Waarde("SELECT count(*) FROM Taken WHERE " + waar).ToInt64(); }
  // Types into a cell of the current row as a user does: the first key opens
  // the editor, Enter ends it.
  void Typen(const char* veld, const QString& tekst) {
    view->setCurrentIndex(view->model()->index(view->currentIndex().row(), Kolom(veld)));
    Toets(view, Qt::Key_A, Qt::NoModifier, tekst.left(1));
    QApplication::processEvents();
    QPointer<QLineEdit> editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor && editor->isVisible()) << "the key opened the cell's editor";
    EXPECT_EQ(editor->text(), tekst.left(1)) << "the key went into the editor";
    editor->setText(tekst);
    Toets(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(!editor || !editor->isVisible()) << "Enter ended the cell's edit";
  }

  TMBTable* taken = nullptr;
  std::unique_ptr<QWidget> venster;
  TcxGridDBTableView* view = nullptr;
};

}  // namespace

TEST_P(GridInvoegen, InsertBeginsARowWithTheTablesDefaultsAndEnterPostsIt) {
  ASSERT_EQ(view->model()->rowCount(), 2);
  view->AllowInsert = false;
  Toets(view, Qt::Key_Insert);
  EXPECT_EQ(taken->State(), dsBrowse) << "inserting only where the view allows it";
  view->AllowInsert = true;

  Toets(view, Qt::Key_Insert);
  ASSERT_EQ(taken->State(), dsInsert);
  ASSERT_EQ(view->model()->rowCount(), 3) << "the new record shows as a row";
  const int nieuw = view->currentIndex().row();
  EXPECT_EQ(nieuw, 0) << "before the row the user stood on";
  EXPECT_EQ(Cel(1, "Onderwerp"), "Bellen") << "the rows after it move down";
  // What the table's insert event gave the new record shows in it.
  EXPECT_EQ(Cel(nieuw, "Prioriteit"), "1");
  EXPECT_EQ(Cel(nieuw, "WerknemerNummer"), "3");
  EXPECT_TRUE(view->model()->flags(view->model()->index(nieuw, Kolom("Onderwerp"))) & Qt::ItemIsEditable);
  EXPECT_FALSE(view->model()->flags(view->model()->index(nieuw, Kolom("Nummer"))) & Qt::ItemIsEditable)
      << "the engine numbers it";

  Typen("Onderwerp", "Offerte nabellen");
  Typen("ReisAfstand", "12");
  EXPECT_EQ(taken->State(), dsInsert) << "typing fills the row, it is not posted per cell";
  EXPECT_EQ(Cel(nieuw, "Onderwerp"), "Offerte nabellen");
  EXPECT_EQ(Taken(), 2);

  Toets(view, Qt::Key_Return);
  EXPECT_EQ(taken->State(), dsBrowse);
  EXPECT_EQ(Taken("Onderwerp = 'Offerte nabellen' AND ReisAfstand = 12 AND WerknemerNummer = 3 AND Prioriteit = 1"),
            1);
  ASSERT_EQ(view->model()->rowCount(), 3) << "one row for the posted record, none left over";
  // The record stands where its number puts it (last), and the view is on it.
  const int rij = view->currentIndex().row();
  EXPECT_EQ(Cel(rij, "Onderwerp"), "Offerte nabellen");
  EXPECT_EQ(rij, 2);
  EXPECT_EQ(view->Model()->CurrentRow(), rij);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(GridInvoegen, ARefusedPostKeepsTheRowAsTypedAndEscCancelsIt) {
  Toets(view, Qt::Key_Down);
  ASSERT_EQ(view->currentIndex().row(), 1);
  Toets(view, Qt::Key_Insert);
  ASSERT_EQ(taken->State(), dsInsert);
  const int nieuw = view->currentIndex().row();
  ASSERT_EQ(nieuw, 1);
  Typen("ReisAfstand", "40");

  // No subject: the table's post check refuses, says why, and the row stays.
  scope->AnswerButton(1);
  Toets(view, Qt::Key_Return);
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"5029"});
  EXPECT_EQ(taken->State(), dsInsert);
  EXPECT_EQ(view->currentIndex().row(), nieuw);
  EXPECT_EQ(Cel(nieuw, "ReisAfstand"), "40") << "the user's input is kept";

  // Leaving the row tries the post again: refused, the view stays on it.
  scope->AnswerButton(1);
  view->setCurrentIndex(view->model()->index(0, Kolom("Onderwerp")));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"5029", "5029"}));
  EXPECT_EQ(view->currentIndex().row(), nieuw);
  EXPECT_EQ(taken->State(), dsInsert);
  EXPECT_EQ(view->model()->rowCount(), 3);

  // Esc outside the editor cancels the new record: its row goes, nothing stored.
  Toets(view, Qt::Key_Escape);
  EXPECT_EQ(taken->State(), dsBrowse);
  EXPECT_EQ(view->model()->rowCount(), 2);
  EXPECT_EQ(Taken(), 2);
  EXPECT_EQ(Cel(view->currentIndex().row(), "Onderwerp"), "Mailen") << "back on the row the user stood on";
  EXPECT_EQ(taken->FieldByName("Onderwerp").AsString(), "Mailen");

  // Filled in, leaving the row posts it.
  Toets(view, Qt::Key_Insert);
  Typen("Onderwerp", "Langsgaan");
  view->setCurrentIndex(view->model()->index(0, Kolom("Onderwerp")));
  EXPECT_EQ(taken->State(), dsBrowse);
  EXPECT_EQ(Taken("Onderwerp = 'Langsgaan'"), 1);
  EXPECT_EQ(view->model()->rowCount(), 3);
  EXPECT_EQ(taken->FieldByName("Onderwerp").AsString(), "Bellen") << "the dataset follows the row the user went to";
  EXPECT_EQ(scope->MessageNumbers().size(), 2);
}

TEST_P(GridInvoegen, DeletingAsksTheTablesOneQuestionAndDeletingANewRowCancelsIt) {
  view->AllowDelete = true;
  Toets(view, Qt::Key_Down);
  ASSERT_EQ(Cel(view->currentIndex().row(), "Onderwerp"), "Mailen");

  test::VerwijderVraagBeantwoorden(*scope, false);  // "&Nee"
  Toets(view, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Taken(), 2);
  test::VerwijderVraagBeantwoorden(*scope, true);  // "&Ja"
  Toets(view, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Taken(), 1);
  EXPECT_EQ(Taken("Onderwerp = 'Mailen'"), 0);
  EXPECT_EQ(scope->Forms().count("VerwijderUitDB_OrdDialoog"), 2) << "one question per delete, never two";
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_EQ(view->model()->rowCount(), 1);

  // A new record not posted yet is dropped without a question.
  Toets(view, Qt::Key_Insert);
  ASSERT_EQ(taken->State(), dsInsert);
  Toets(view, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(taken->State(), dsBrowse);
  EXPECT_EQ(view->model()->rowCount(), 1);
  EXPECT_EQ(scope->Forms().count("VerwijderUitDB_OrdDialoog"), 2);
  EXPECT_EQ(Taken(), 1);
}

TEST_P(GridInvoegen, AnEmptyGridTakesItsFirstRowAndAGroupedOneNone) {
  Db().Execute("DELETE FROM Taken");
  taken->Refresh();
  ASSERT_EQ(view->model()->rowCount(), 0);
  Toets(view, Qt::Key_Insert);
  ASSERT_EQ(taken->State(), dsInsert);
  ASSERT_EQ(view->model()->rowCount(), 1);
  EXPECT_EQ(view->currentIndex().row(), 0);
  Typen("Onderwerp", "Eerste");
  Toets(view, Qt::Key_Return);
  EXPECT_EQ(Taken("Onderwerp = 'Eerste'"), 1);
  EXPECT_EQ(view->model()->rowCount(), 1);

  // Grouped, the view shows groups: no row can be begun in it.
  ASSERT_TRUE(view->GroupBy("Prioriteit"));
  EXPECT_FALSE(view->CanInsert());
  Toets(view, Qt::Key_Insert);
  EXPECT_EQ(taken->State(), dsBrowse);
  ASSERT_TRUE(view->GroupBy(QString()));
  EXPECT_TRUE(view->CanInsert());
}

INSTANTIATE_TEST_SUITE_P(Engines, GridInvoegen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// The same keys on a real X server with a window manager, as on a desktop:
// new rows, and typing to find a row.
TEST(GridToetsenOpX, InsertEnterEscAndTypingWorkOnARealXServerWithAWindowManager) {
  QString uitvoer;
  EXPECT_EQ(test::RunTestsOnXServer(QStringLiteral("Engines/GridInvoegen.*/SQLite:Engines/GridZoeken."
                                                   "BackspaceShortensAPauseAndEscClearAndAKeyThatFindsNothingIsNotTaken/"
                                                   "SQLite"),
                                    uitvoer),
            0)
      << uitvoer.right(6000).toStdString();
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 5 tests"))) << uitvoer.right(3000).toStdString();
}
