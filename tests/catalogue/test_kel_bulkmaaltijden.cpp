// The bulk-meals window on both engines: the grid of menus per day grouped
// by day with every day open, "Nieuw" with and without menus, the menu type
// kept upper case, the import from the window, closing with a pending edit,
// the keyboard, and how it looks.
#include "catalogue/D_KelBulkmaaltijden.h"
#include "catalogue/U_CatalogusVensters.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_FormRunner.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_LookupCombo.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

using namespace brevanto;

namespace {

// Fixture that opens the window without waiting for it to close, so a test can work with it and
// look at the tables meanwhile.
class KelBulkmaaltijden : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    FormRunnerWaits() = {1, 1};
  }
  void TearDown() override {
    // The window works on the datasets of the data module, so it has to go before the base class
    // tears down.
    venster.reset();
    test::TDataModTest::TearDown();
  }
  // The word class is needed because a function has the same name as this type; without it the
  // name means the function.
  class Tkel_bulkmaaltijden_Dialoog& Open() {
    // A second call destroys the window of the first one, and references returned earlier are then
    // no longer valid.
    venster = std::make_unique<class Tkel_bulkmaaltijden_Dialoog>(nullptr);
    venster->show();
    QApplication::processEvents();
    return *venster;
  }
  // Two menus and three rows: 1 March 2024 has types A and B, 2 March has type A. The menu number
  // is looked up by name, so the plan does not depend on how the engine numbers.
  void Plan() {
    Db().Execute("INSERT INTO kel_menu (naam) VALUES ('Vlees'), ('Vis')");
    for (const auto& [dag, type, menu] : {std::tuple{QDate(2024, 3, 1), "A", "Vlees"},
                                          {QDate(2024, 3, 1), "B", "Vis"},
                                          {QDate(2024, 3, 2), "A", "Vis"}})
      Db().Execute(
          "INSERT INTO kel_menusperdag (dag, menutype, menunr) SELECT ?, ?, menunr FROM kel_menu WHERE naam = ?",
          {dag, QString::fromLatin1(type), QString::fromLatin1(menu)});
    // The rows were inserted past the datasets. Closing any that are open makes the next use read
    // them afresh.
    for (TMBTable* t : {Dm().kel_menu_Table, Dm().kel_menusperdag_Table})
      if (t->Active())
        t->Close();
  }
  std::unique_ptr<class Tkel_bulkmaaltijden_Dialoog> venster;
};

TEST_P(KelBulkmaaltijden, TheToolbarFollowsItsOrderAndTheDaysAreGroupedOpen) {
  Plan();
  auto& d = Open();
  QStringList namen;
  for (QAction* a : d.ToolBar->actions())
    namen << (a->isSeparator() ? QStringLiteral("|") : a->text());
  EXPECT_EQ(namen, QStringList({"Nieuw", "Verwijderen", "Verversen", "|", "Importeren", "|", "Onderdeellabels",
                                "Alternatieve labels", "Gangtypes", "|", "Ingredientenbieb", "Menuartikelen", "Menu"}));
  EXPECT_EQ(d.View_Menusperdag->GroupField(), "dag");
  int groepen = 0;
  for (int rij = 0; rij < d.View_Menusperdag->model()->rowCount(); ++rij)
    if (d.View_Menusperdag->IsGroupRow(rij)) {
      ++groepen;
      EXPECT_TRUE(d.View_Menusperdag->IsExpanded(rij)) << rij;
    }
  EXPECT_EQ(groepen, 2);
  // The model counts the rows on view: a day that was closed would hide its meals and give fewer
  // than five.
  EXPECT_EQ(d.View_Menusperdag->model()->rowCount(), 5) << "two days and their three rows";
  // The menu column shows the menu's name.
  TMBTable& t = *Dm().kel_menusperdag_Table;
  t.First();
  EXPECT_TRUE(QStringList({"Vlees", "Vis"}).contains(t.FieldByName("menunr").DisplayText()));
  // Type B occurs once in the plan. Its menu becomes a number that does not exist, and Verversen
  // then has to bring the change into the open dataset.
  Db().Execute("UPDATE kel_menusperdag SET menunr = 999 WHERE menutype = 'B'");
  d.Verversen();
  ASSERT_TRUE(t.Locate("menutype", {QStringLiteral("B")}));
  EXPECT_EQ(t.FieldByName("menunr").DisplayText(), "***") << "a menu that is gone";
}

// The first half runs without menus, where the new row has menu number 0 and shows an empty text,
// unlike the stars for a menu that is gone.
TEST_P(KelBulkmaaltijden, NewRowsTakeTodayTypeAAndTheFirstMenu) {
  auto& d = Open();
  TMBTable& t = *Dm().kel_menusperdag_Table;
  d.Nieuw();
  EXPECT_EQ(t.State(), dsInsert) << "completed by the editors, not posted";
  EXPECT_EQ(t.FieldByName("menunr").AsInteger(), 0) << "no menus yet";
  EXPECT_TRUE(t.FieldByName("menunr").DisplayText().isEmpty());
  EXPECT_EQ(t.FieldByName("dag").AsDate(), QDate::currentDate());
  EXPECT_EQ(t.FieldByName("menutype").AsString(), "A");
  EXPECT_EQ(d.focusWidget(), d.DateEdit_Dag);
  // Closing the window posts a pending row, so the unfinished one is dropped first.
  t.Cancel();
  d.reject();

  Plan();
  auto& e = Open();
  e.Nieuw();
  const qint64 eerste = Waarde("SELECT MIN(menunr) FROM kel_menu").ToInt64();
  EXPECT_EQ(t.FieldByName("menunr").AsInteger(), eerste);
  // The field already holds the A that Nieuw filled in; it is emptied so that the typed letter
  // stands alone.
  e.Edit_Menutype->clear();
  test::Typen(e.Edit_Menutype, "c");
  EXPECT_EQ(t.FieldByName("menutype").AsString(), "C") << "forced to upper case";
  e.reject();
  EXPECT_FALSE(e.isVisible());
  // The plan has neither type C nor today's date, so the one row found is the row that was pending
  // when the window closed.
  EXPECT_EQ(
      Waarde("SELECT COUNT(*) FROM kel_menusperdag WHERE menutype = 'C' AND dag = ?", {QDate::currentDate()}).ToInt64(),
      1)
      << "closing posted the new row";
}

TEST_P(KelBulkmaaltijden, TheWindowImportsAPlanAndShowsIt) {
  auto& d = Open();
  QTemporaryDir map;
  QFile f(map.filePath("plan.csv"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("4-3-2024;a;Stamppot;Hoofd;Boerenkool\r\n5-3-2024;A;Stamppot;Hoofd;Hutspot\r\n");
  f.close();
  // Both answers are prepared before the import starts, because it asks for them while the action
  // is still running.
  scope->AnswerFileDialog({f.fileName()});
  scope->AnswerButton(1);
  d.Action_Importeren->trigger();
  EXPECT_TRUE(scope->Shown(32295));
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM kel_menusperdag").ToInt64(), 2);
  QApplication::processEvents();
  // Two day rows and one meal under each, so four when both are open.
  EXPECT_EQ(d.View_Menusperdag->model()->rowCount(), 4) << "both days open";
  EXPECT_EQ(Waarde("SELECT volgorde FROM kel_gangtypes").ToInt64(), 1000);
}

TEST_P(KelBulkmaaltijden, EnterNeverClosesAndEscClosesAfterPosting) {
  Plan();
  // The steps are handed over beforehand and run while the window is open, since the call below
  // returns only once the window has closed.
  scope->AnswerForm(QDialog::Rejected, [](QDialog& dlg) {
    auto& d = dynamic_cast<class Tkel_bulkmaaltijden_Dialoog&>(dlg);
    EXPECT_EQ(dlg.focusWidget(), d.View_Menusperdag) << "the list has the focus first";
    test::Toets(d.View_Menusperdag, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    test::Toets(d.View_Menusperdag, Qt::Key_Tab);
    EXPECT_EQ(dlg.focusWidget(), d.DateEdit_Dag) << test::FocusNaam();
    test::Toets(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
  });
  // This calls the function and not the class: it opens the window as the program does and runs
  // the steps prepared above.
  Tkel_bulkmaaltijden_Dialoog();
  ASSERT_FALSE(scope->Forms().isEmpty());
  EXPECT_EQ(scope->Forms().last(), "kel_bulkmaaltijden_Dialoog");
}

INSTANTIATE_TEST_SUITE_P(Engines, KelBulkmaaltijden, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// A suite of its own, so that it can run on one engine and be picked by name, with the same set-up
// and plan as the fixture it derives from.
class KelBulkmaaltijdenBeeld : public KelBulkmaaltijden {};

TEST_P(KelBulkmaaltijdenBeeld, HowItLooks) {
  Plan();
  class Tkel_bulkmaaltijden_Dialoog d(nullptr);
  test::Bekijken(d, "kel-bulkmaaltijden");
  d.reject();
}

INSTANTIATE_TEST_SUITE_P(Engines, KelBulkmaaltijdenBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(KelBulkmaaltijdenBeeldOpX, TheSameWindowOnXvfbWithOpenbox) {
  // The filter names the suite with its Engines prefix and must follow any renaming. It does not
  // match this test itself, so the repeated run does not start another one.
  test::OpXvfbHerhalen("Engines/KelBulkmaaltijdenBeeld.*", {"kel-bulkmaaltijden"});
}

}  // namespace
