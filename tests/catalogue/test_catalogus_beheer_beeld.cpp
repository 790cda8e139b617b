// The tags, attributes, selection, groups and picture-library windows as
// the user sees them: at their minimum size on the offscreen platform and
// once more on Xvfb with openbox at 1024x768, where the keyboard walks run
// with real key presses.
#include "catalogue/D_Afbeeldingbibliotheken.h"
#include "catalogue/D_Artikelgroepen2.h"
#include "catalogue/D_Artikeltags.h"
#include "catalogue/D_Attributen.h"
#include "catalogue/D_Selectie.h"
#include "catalogue/U_GroepenTree.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Fills a small catalogue straight through SQL, opens the management windows on it and has
// test::Bekijken look at each one by name. The picture tests set a window to a page or node, look
// at it and close it with reject(). The keyboard tests share the same seeded rows but send key
// presses through the X server, so they skip themselves where there is none. The test at the end
// runs the five suites again under Xvfb, which is where those keyboard walks get their turn. The
// picture names passed to Bekijken and the list in that last test have to agree.
class BeheerBeeld : public test::TDataModTest {
 protected:
  // Runs before each test, so the walks can count on fixed numbers: three tags, one attribute with
  // three options, one library with one picture, and four groups with three categories each.
  void SetUp() override {
    test::TDataModTest::SetUp();
    // The languages are replaced as a whole, so that NL is the one row with Basis true and EN and
    // DE are the translations.
    Db().Execute("DELETE FROM Talen");
    for (const char* code : {"NL", "EN", "DE"})
      Db().Execute("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES (?, TRUE, ?)",
                   {QString::fromLatin1(code), QString::fromLatin1(code) == QLatin1String("NL")});
    // Rows that point at others go first: options before attributes, pictures before libraries,
    // and subcategories and categories before groups. The other way round, a foreign key could
    // refuse the delete or orphans could stay behind.
    for (const char* t : {"artikeltag", "attribuutopties", "attributen", "afbbibliobeelden", "afbbiblio",
                          "Subcategorieen", "Categorieen", "Artikelgroepen"})
      Db().Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    for (const char* tag : {"Nieuw binnen", "Aanbieding", "Duurzaam"})
      Db().Execute("INSERT INTO artikeltag (omschrijving) VALUES (?)", {QString::fromLatin1(tag)});
    Db().Execute(
        "INSERT INTO attributen (omschrijving, volgorde, filter, geavzoeken, vergelijken) "
        "VALUES ('Kleur', 1, TRUE, TRUE, TRUE)");
    // The table was emptied above and holds one row by now, so MAX gives the number the engine
    // assigned to Kleur.
    const TDbValue kleur = Waarde("SELECT MAX(nummer) FROM attributen");
    for (const char* optie : {"Rood", "Blauw", "Groen"})
      Db().Execute("INSERT INTO attribuutopties (attribuutnr, omschrijving, volgorde) VALUES (?, ?, 1)",
                   {kleur, QString::fromLatin1(optie)});
    Db().Execute("INSERT INTO afbbiblio (omschrijving) VALUES ('Motieven')");
    Db().Execute(
        "INSERT INTO afbbibliobeelden (biebnr, volgorde, omschrijving, prijs) "
        "VALUES (?, 1, 'Ster', 2.5)",
        {Waarde("SELECT MAX(nummer) FROM afbbiblio")});
    // Group 2, for example, gets Volgorde 2 and the categories "Categorie 2.1" to "Categorie 2.3";
    // in all that makes 4 groups and 12 categories.
    for (int g = 1; g <= 4; ++g) {
      Db().Execute("INSERT INTO Artikelgroepen (Omschrijving, Volgorde, BetaalBezorgWijzen) VALUES (?, ?, FALSE)",
                   {QStringLiteral("Groep %1").arg(g), g});
      // Read inside the loop, directly after the insert, because the highest number is this
      // group's only until the next one is added.
      const TDbValue groep = Waarde("SELECT MAX(Artikelgroepnr) FROM Artikelgroepen");
      for (int c = 1; c <= 3; ++c)
        Db().Execute("INSERT INTO Categorieen (Artikelgroep, Categorie, Volgorde) VALUES (?, ?, ?)",
                     {groep, QStringLiteral("Categorie %1.%2").arg(g).arg(c), c});
    }
    // The rows above were written by SQL, behind the back of the datasets. One that is already
    // open would go on showing its old rows, so it is refreshed; a closed one is left closed. The
    // casts give the braced list a single element type.
    for (TDataSet* t : {static_cast<TDataSet*>(Dm().Talen_Table), static_cast<TDataSet*>(Dm().artikeltag_Table),
                        static_cast<TDataSet*>(Dm().attributen_Table), static_cast<TDataSet*>(Dm().afbbiblio_Table)})
      if (t->Active())
        t->Refresh();
  }
  test::TScriptedPresenterScope scope;
};

// Empty subclasses give each window a suite name of its own, so one window can be run by filter
// while the seeding stays shared.
class ArtikeltagsBeeld : public BeheerBeeld {};
class AttributenBeeld : public BeheerBeeld {};
class SelectieBeeld : public BeheerBeeld {};
class Artikelgroepen2Beeld : public BeheerBeeld {};
class AfbeeldingbibliotheekBeeld : public BeheerBeeld {};

TEST_P(ArtikeltagsBeeld, TheTagsWindow) {
  // The elaborated form with "class" finds the type even where a variable of the same name would
  // hide it.
  class TArtikeltagsDialoog d;
  test::Bekijken(d, "artikeltags");
  // The languages sit on a page that is not in front by itself, so the page is switched and the
  // window looked at a second time.
  d.PageControl->setCurrentWidget(d.TabSheet_Talen);
  test::Bekijken(d, "artikeltags-talen");
  d.reject();
}

TEST_P(AttributenBeeld, TheAttributesWindow) {
  class TAttributenDialoog d;
  test::Bekijken(d, "attributen");
  // Only the option's own page control is switched here; the rest of the window stays as it was
  // for the first picture.
  d.PageControl_Optie->setCurrentWidget(d.TabSheet_OptieTalen);
  test::Bekijken(d, "attributen-optietalen");
  d.reject();
}

TEST_P(SelectieBeeld, TheSelectionWindow) {
  class TSelectieDialoog d;
  // The type is set before VulData is called, and Toevoegen comes after the filling, when there
  // are rows to work on.
  d.SelectieType = sdtArtikelattributenBulk;
  d.VulData();
  d.Toevoegen();
  test::Bekijken(d, "selectie");
  d.reject();
}

TEST_P(Artikelgroepen2Beeld, TheGroupsEditor) {
  class TArtikelgroepen2Dialoog d;
  test::Bekijken(d, "artikelgroepen");
  // topLevelItem(0) gives null on an empty tree, so the test stops here instead of going on with a
  // null node.
  ASSERT_GT(d.TreeView_Groepen->topLevelItemCount(), 0);
  d.TreeView_Groepen->setCurrentItem(d.TreeView_Groepen->topLevelItem(0));
  test::Bekijken(d, "artikelgroepen-groep");
  d.TreeView_Groepen->expandAll();
  // child(0) exists because the seeding gives each group three categories. Selecting it moves the
  // editor from the group level to the category level, whose page is used next.
  d.TreeView_Groepen->setCurrentItem(d.TreeView_Groepen->topLevelItem(0)->child(0));
  // Taken by reference, so the tab is switched on the page record the window itself holds.
  rNiveauPagina& cat = d.Paginas[gnCategorie];
  cat.Tabs->setCurrentWidget(cat.TabZoekmachines);
  test::Bekijken(d, "artikelgroepen-categorie-zoekmachines");
  d.reject();
}

TEST_P(AfbeeldingbibliotheekBeeld, ThePictureLibraries) {
  class TAfbeeldingbiblithekenDialoog d;
  test::Bekijken(d, "afbeeldingbibliotheken");
  d.reject();
}

// --- keyboard walks with real key presses ---------------------------------

TEST_P(ArtikeltagsBeeld, TheKeyboardOnARealDisplay) {
  // On the offscreen platform there is no server to send keys to. The test then counts as skipped,
  // not as passed.
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  class TArtikeltagsDialoog d;
  d.show();
  d.activateWindow();
  // Real key presses go to whatever window has the keyboard, not to a widget chosen by the test.
  // Sent before the window manager has activated this one, they would be lost or land elsewhere.
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.GridView()) << test::FocusNaam();
  // frameGeometry includes the title bar and borders the window manager adds, so it is the whole
  // window that must fit the 1024x768 screen.
  EXPECT_LE(d.frameGeometry().width(), 1024);
  EXPECT_LE(d.frameGeometry().height(), 768);
  test::XToetsen({"key", "ctrl+n"});
  // Three seeded tags plus the new one make 4, counted before a name has been typed.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikeltag").ToInt64(), 4) << "stored at once";
  EXPECT_EQ(QApplication::focusWidget(), d.Edit_Omschrijving) << test::FocusNaam();
  test::XToetsen({"type", "Vegan"});
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(d.isVisible()) << "Enter closes nothing";
  // Read back from the database, so this shows that Enter stored the typed name and not merely
  // that the field displays it.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikeltag WHERE omschrijving = 'Vegan'").ToInt64(), 1);
  // Focus goes back to the list first, so Escape is tried from there and not from the edit field.
  d.GridView()->setFocus();
  test::XToetsen({"key", "Escape"});
  if (d.isVisible())
    test::XToetsen({"key", "Escape"});  // the first one may only clear the list's search
  EXPECT_FALSE(d.isVisible()) << "Esc closes: there is nothing to undo";
}

TEST_P(SelectieBeeld, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  class TSelectieDialoog d;
  d.SelectieType = sdtArtikelattributenBulk;
  d.VulData();
  d.show();
  d.activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.View_Beschikbaar) << test::FocusNaam();
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(d.isVisible()) << "Enter in the list adds, it does not accept";
  // One Enter moved exactly one row to the selected side.
  EXPECT_EQ(d.Ids(*d.MemData_Geselecteerd).size(), 1);
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.btnToevoegen)) << test::FocusNaam();
  // Escape is pressed with the focus on the add button, so it must cancel from there too, even
  // with a row already selected.
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), kMrCancel) << "Esc is A&nnuleren";
}

TEST_P(Artikelgroepen2Beeld, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  class TArtikelgroepen2Dialoog d;
  d.show();
  d.activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.TreeView_Groepen) << test::FocusNaam();
  EXPECT_LE(d.frameGeometry().width(), 1024);
  EXPECT_LE(d.frameGeometry().height(), 768);
  // Down goes to the tree because it has the focus. The node it reaches must be a group, since the
  // group page is expected in front.
  test::XToetsen({"key", "Down"});
  ASSERT_NE(d.TreeView_Groepen->currentItem(), nullptr);
  EXPECT_EQ(d.PageControl->currentWidget(), d.Paginas[gnGroep].page);
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(d.isVisible()) << "Enter in the tree closes nothing";
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(d.isVisible()) << "Esc closes the editor";
}

// Each suite needs its own instantiation; without one its TEST_P bodies do not run. The prefix
// "Engines" becomes part of the test names and is what the filter below matches on.
INSTANTIATE_TEST_SUITE_P(Engines, ArtikeltagsBeeld, ::testing::Values(deSQLite), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, AttributenBeeld, ::testing::Values(deSQLite), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, SelectieBeeld, ::testing::Values(deSQLite), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, Artikelgroepen2Beeld, ::testing::Values(deSQLite), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, AfbeeldingbibliotheekBeeld, ::testing::Values(deSQLite), test::EngineName);

// This is a plain TEST without the "Engines/" prefix, so the filter does not match it and the
// repeated run cannot start itself again. The nine names are those the suites pass to Bekijken; a
// picture added or renamed there has to be changed here as well.
TEST(Artikelgroepen2BeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen(
      "Engines/ArtikeltagsBeeld.*:Engines/AttributenBeeld.*:Engines/SelectieBeeld.*:"
      "Engines/Artikelgroepen2Beeld.*:Engines/AfbeeldingbibliotheekBeeld.*",
      {"artikeltags", "artikeltags-talen", "attributen", "attributen-optietalen", "selectie", "artikelgroepen",
       "artikelgroepen-groep", "artikelgroepen-categorie-zoekmachines", "afbeeldingbibliotheken"});
}

}  // namespace
