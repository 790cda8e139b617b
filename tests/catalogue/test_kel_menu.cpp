// The menu articles and menus windows on both engines: dishes with their
// labels and the ingredients behind them (taken from the library window),
// menus with their courses (taken from the menu-articles window), the
// numbers handed back on closing, a part without course types, and how
// they look.
#include "catalogue/D_KelIngredientenbieb.h"
#include "catalogue/D_KelMenu.h"
#include "catalogue/D_KelMenuartikelen.h"
#include "catalogue/U_CatalogusVensters.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_LookupCombo.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Drives the two windows that open another window to make a choice. SluitOp scripts that inner
// window: it puts the table on a row and closes, and the outer window takes over the key that
// closing hands back. The inner windows are real ones, so the hand-over through the data module's
// tables is tested as well. Each SluitOp has to come before the call that opens the inner window.
class KelMenu : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    FormRunnerWaits() = {1, 1};
  }
  // The next window of that kind closes as a user closes it, on the row
  // whose key is given (nothing chosen for an empty table).
  template <class TVenster>
  void SluitOp(const QString& sleutel, qint64 nummer, TMBTable* tabel) {
    // Everything is captured by value because the lambda runs after SluitOp has returned. The
    // table itself is shared through the pointer, so Locate moves the same table the window shows.
    scope->AnswerForm(QDialog::Rejected, [=](QDialog& d) {
      // A number of 0 or less skips the move and lets the window close where it stands.
      if (nummer > 0)
        EXPECT_TRUE(tabel->Locate(sleutel, {nummer}));
      // The cast throws if a window of another kind was opened, which makes a mixed-up order of
      // answers visible at once.
      dynamic_cast<TVenster&>(d).reject();
    });
  }
};

TEST_P(KelMenu, ADishCarriesLabelsWithTheIngredientsBehindThem) {
  Db().Execute("INSERT INTO kel_onderdeellabels (volgorde, naam) VALUES (1, 'Groente'), (2, 'Vlees')");
  Db().Execute("INSERT INTO kel_alternativelabels (volgorde, naam) VALUES (1, 'Seizoensgroente')");
  Db().Execute("INSERT INTO kel_ingredientenbieb (naam) VALUES ('Wortel'), ('Ui')");
  const qint64 ui = Waarde("SELECT ingredientnr FROM kel_ingredientenbieb WHERE naam = 'Ui'").ToInt64();
  const qint64 vlees = Waarde("SELECT onderdeellabelnr FROM kel_onderdeellabels WHERE naam = 'Vlees'").ToInt64();
  // Only one alternative label was inserted, so the query needs no condition.
  const qint64 alt = Waarde("SELECT alternativelabelnr FROM kel_alternativelabels").ToInt64();
  class Tkel_menuartikelen_Dialoog d(nullptr);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.focusWidget(), d.View_Menuartikelen);
  d.NieuwArtikel();
  EXPECT_EQ(d.focusWidget(), d.Edit_Naam);
  test::Typen(d.Edit_Naam, "Stoofpot");
  d.NieuwLabel();
  EXPECT_EQ(d.focusWidget(), d.Combo_Onderdeellabel);
  // The number is set on the table field and not through the combo box, so the rest of the test
  // does not depend on how a list item is picked.
  Dm().kel_menuartikellabels_Table->FieldByName("onderdeellabelnr").SetAsInteger(static_cast<int>(vlees));
  // Ui is the second ingredient inserted; choosing it shows that the chosen row is taken and not
  // simply the first.
  SluitOp<class Tkel_Ingredientenbieb_Dialoog>("ingredientnr", ui, Dm().kel_ingredientenbieb_Table);
  d.NieuwIngredient();
  TMBTable& labels = *Dm().kel_menuartikellabels_Table;
  TMBTable& ingredienten = *Dm().kel_menuartikellabelingredienten_Table;
  // Both descriptions are derived from the stored numbers: the label row shows the name behind
  // vlees, the ingredient row the name behind ui.
  EXPECT_EQ(labels.FieldByName("omschrijving").AsString(), "Vlees");
  EXPECT_EQ(ingredienten.FieldByName("omschrijving").AsString(), "Ui");
  EXPECT_EQ(ingredienten.FieldByName("ingredientnr").AsInteger(), ui);
  ingredienten.Edit();
  ingredienten.FieldByName("alternativelabelnr").SetAsInteger(static_cast<int>(alt));
  // The alternative is posted first, so that AlternatiefLegen has a stored value to clear and the
  // NULL check below means something.
  ingredienten.Post();
  d.AlternatiefLegen();
  d.reject();
  EXPECT_FALSE(d.isVisible());
  EXPECT_TRUE(Waarde("SELECT alternativelabelnr FROM kel_menuartikellabelingredienten").IsNull())
      << "cleared and posted on closing";
  EXPECT_EQ(kel_MenuartikelenGekozen, Waarde("SELECT menuartikelnr FROM kel_menuartikelen").ToInt64());
  // The count is filtered on vlees, which proves that the number set on the field reached the
  // database.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM kel_menuartikellabels WHERE onderdeellabelnr = ?", {vlees}).ToInt64(), 1);
}

TEST_P(KelMenu, AMenuPartTakesTheChosenDishAndTheFirstCourseType) {
  Db().Execute("INSERT INTO kel_menuartikelen (naam) VALUES ('Soep'), ('Stamppot')");
  const qint64 soep = Waarde("SELECT menuartikelnr FROM kel_menuartikelen WHERE naam = 'Soep'").ToInt64();
  class Tkel_Menu_Dialoog d(nullptr);
  d.show();
  QApplication::processEvents();
  // Closed once while there are no menus, to see the empty result before the same window object is
  // shown again.
  d.reject();
  EXPECT_EQ(kel_MenuGekozen, -1) << "no menus";

  d.show();
  d.NieuwMenu();
  test::Typen(d.Edit_Naam, "Dagmenu");
  // Without course types the part gets 0, shown as "***".
  SluitOp<class Tkel_menuartikelen_Dialoog>("menuartikelnr", soep, Dm().kel_menuartikelen_Table);
  // Opens the menu articles window, where the answer queued above stands on Soep.
  d.NieuwOnderdeel();
  TMBTable& delen = *Dm().kel_menuonderdelen_Table;
  EXPECT_EQ(delen.FieldByName("gangtypenr").AsInteger(), 0);
  EXPECT_EQ(delen.FieldByName("Gangtype").AsString(), "***");
  EXPECT_EQ(delen.FieldByName("menuartikel").AsString(), "Soep");
  // With course types the part takes the first by its place.
  Db().Execute("INSERT INTO kel_gangtypes (volgorde, naam) VALUES (5, 'Hoofd'), (2, 'Voor')");
  // A second dish is chosen so that this part differs from the first in dish as well as course
  // type.
  const qint64 stamppot = Waarde("SELECT menuartikelnr FROM kel_menuartikelen WHERE naam = 'Stamppot'").ToInt64();
  SluitOp<class Tkel_menuartikelen_Dialoog>("menuartikelnr", stamppot, Dm().kel_menuartikelen_Table);
  d.NieuwOnderdeel();
  // Voor was inserted after Hoofd but has place 2 against 5, so taking the first inserted row
  // would give the wrong name.
  EXPECT_EQ(delen.FieldByName("Gangtype").AsString(), "Voor") << "the first course type by its place";
  d.reject();
  EXPECT_EQ(kel_MenuGekozen, Waarde("SELECT menunr FROM kel_menu").ToInt64());
}

TEST_P(KelMenu, TheCommandsRunTheWindowsAndEscCloses) {
  for (const auto& [start, naam] : {std::pair{&Tkel_menuartikelen_Dialoog, "kel_menuartikelen_Dialoog"},
                                    std::pair{&Tkel_Menu_Dialoog, "kel_Menu_Dialoog"}}) {
    scope->AnswerForm(QDialog::Rejected, [](QDialog& dlg) {
      // The key goes to the widget that has the focus, as a real key press would. If nothing has
      // the focus, the window itself receives it.
      test::Toets(dlg.focusWidget() ? dlg.focusWidget() : &dlg, Qt::Key_Return);
      EXPECT_TRUE(dlg.isVisible()) << "Enter never closes";
      test::Toets(&dlg, Qt::Key_Escape);
      EXPECT_FALSE(dlg.isVisible());
    });
    start();
    ASSERT_FALSE(scope->Forms().isEmpty());
    EXPECT_EQ(scope->Forms().last(), naam);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, KelMenu, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// Its own suite name keeps the looks to one engine and gives the filter below something to match.
class KelMenuBeeld : public KelMenu {};

TEST_P(KelMenuBeeld, HowTheyLook) {
  Db().Execute("INSERT INTO kel_menu (naam) VALUES ('Dagmenu')");
  Db().Execute("INSERT INTO kel_menuartikelen (naam) VALUES ('Soep')");
  {
    // The inner block destroys this window before the next one is made, so the two do not stand on
    // the data module at the same time.
    class Tkel_menuartikelen_Dialoog d(nullptr);
    test::Bekijken(d, "kel-menuartikelen");
    d.reject();
  }
  class Tkel_Menu_Dialoog d(nullptr);
  test::Bekijken(d, "kel-menu");
  d.reject();
}

INSTANTIATE_TEST_SUITE_P(Engines, KelMenuBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(KelMenuBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  // Both names must equal those passed to Bekijken.
  test::OpXvfbHerhalen("Engines/KelMenuBeeld.*", {"kel-menuartikelen", "kel-menu"});
}

}  // namespace
