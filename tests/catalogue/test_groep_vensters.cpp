// The group selector, the new-group name dialog and the shortcut dialog as a
// user meets them: the first focus, Enter, Esc and the default button, what
// each hands back, and their pictures at minimum size (offscreen, and once
// more on Xvfb with openbox).
#include "catalogue/D_ArtikelSnelkoppelingAanmaken.h"
#include "catalogue/D_ArtikelgroepSelecteren.h"
#include "catalogue/D_NieuwArtikelgroep.h"
#include "catalogue/U_GroepenTree.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_MessageDialog.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "support/U_TestToetsen.h"
#include "support/U_TestXServer.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Opens the group selector, the name dialog, the shortcut dialog and the main window's article
// page on one seeded group, category and article, and drives them with key presses and clicks sent
// to their widgets. The dialogs hand their answers back through globals such as GekozenNummer and
// NieuweGroepNaam, so the tests put known values there first and look at what is left afterwards.
// Dialogs are shown without a modal loop, which lets a test act on them and then read result().
// The last test repeats the suite on an X server and checks that its pictures were made.
class GroepVensters : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    Db().Execute("INSERT INTO Artikelgroepen (Omschrijving, Volgorde) VALUES ('Bloemen', 1)");
    // The engine assigns the numbers, so they are read back by name; the tests look up tree nodes
    // by these values and never assume that numbering starts at 1.
    g = static_cast<int>(Waarde("SELECT Artikelgroepnr FROM Artikelgroepen WHERE Omschrijving = 'Bloemen'").ToInt64());
    Db().Execute("INSERT INTO Categorieen (Artikelgroep, Categorie, Volgorde) VALUES (?, 'Rozen', 1)", {g});
    c = static_cast<int>(Waarde("SELECT Categorienr FROM Categorieen WHERE Categorie = 'Rozen'").ToInt64());
    artikel = NieuwArtikel("Roos", {{"Artikelcode", "R1"}, {"Maat", "bos"}, {"Artikelgroep", g}});
    // The shortcut dialog is given no article; it works on the current record of Artikels_Table.
    // Hence the cursor is put on Roos, after a refresh so that the new row can be found. If Locate
    // fails, the fatal assertion keeps the test body from running.
    Dm().Artikels_Table->Refresh();
    ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {artikel}));
  }
  // Walks the whole tree, at any depth. Level and number must both match, because groups and
  // categories are numbered in separate tables: group 1 and category 1 can exist side by side. In
  // these tests level 0 is a group and level 1 a category. Without a match the result is null, and
  // passing that to setCurrentItem clears the selection.
  static QTreeWidgetItem* Node(QTreeWidget* tree, int niveau, int nummer) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if (GroepNodeNiveau(*it) == niveau && GroepNodeNummer(*it) == nummer)
        return *it;
    return nullptr;
  }
  // Shown as the form runner shows it; the focus as the window gives it.
  static void Tonen(QDialog& d) {
    // show() returns at once, unlike exec(). Processing the events delivers the pending activation
    // and focus changes, which the focus checks depend on. Calling this again on a closed dialog
    // gives it a new show event.
    d.show();
    d.activateWindow();
    QApplication::processEvents();
  }
  // In a QDialog a push button is autoDefault unless told otherwise, and such a button takes over
  // Enter when it has the focus. The cancel button must therefore have it switched off explicitly.
  static void Knoppen(QPushButton* standaard, QPushButton* ander) {
    EXPECT_TRUE(standaard->isDefault());
    EXPECT_EQ(standaard->text(), "A&ccepteren");
    EXPECT_FALSE(ander->isDefault());
    EXPECT_FALSE(ander->autoDefault()) << "Enter presses only the default button";
    EXPECT_EQ(ander->text(), "A&nnuleren");
  }
  int g = 0, c = 0, artikel = 0;
};

TEST_P(GroepVensters, TheGroupSelectorHandsBackTheNodeOrLeavesThePresetValues) {
  {
    TArtikelgroepSelecterenDialoog d;
    Tonen(d);
    EXPECT_EQ(d.windowTitle(), "Artikelgroep selecteren");
    EXPECT_EQ(d.focusWidget(), d.TreeView_Groepen);
    Knoppen(d.Button_Accepteren, d.Button_Annuleren);
    test::Bekijken(d, "artikelgroep-selecteren");
    // Enter on a category accepts it.
    GekozenNiveau = GekozenNummer = -1;
    // The globals were just set to -1, so the category's level and number found below can only
    // come from accepting.
    d.TreeView_Groepen->setCurrentItem(Node(d.TreeView_Groepen, 1, c));
    test::Toets(d.TreeView_Groepen, Qt::Key_Return);
    EXPECT_EQ(d.result(), kMrOk);
    EXPECT_EQ(GekozenNiveau, 1);
    EXPECT_EQ(GekozenNummer, c);
    EXPECT_EQ(GekozenNaam, "Rozen");
  }
  {
    // Accepted without a node the preset values stay; Esc cancels.
    TArtikelgroepSelecterenDialoog d;
    Tonen(d);
    GekozenNiveau = GekozenNummer = -1;
    GekozenNaam.clear();
    // Showing the dialog may have left a node current, so it is cleared explicitly before
    // accepting.
    d.TreeView_Groepen->setCurrentItem(nullptr);
    d.Button_Accepteren->click();
    EXPECT_EQ(d.result(), kMrOk);
    EXPECT_EQ(GekozenNiveau, -1);
    EXPECT_EQ(GekozenNummer, -1);
    EXPECT_EQ(GekozenNaam, "");
    // The same dialog is shown again while the globals still hold -1. A group is selected before
    // Escape, so a cancel that did write its choice would show up as g.
    Tonen(d);
    d.TreeView_Groepen->setCurrentItem(Node(d.TreeView_Groepen, 0, g));
    test::Toets(d.TreeView_Groepen, Qt::Key_Escape);
    EXPECT_EQ(d.result(), kMrCancel);
    EXPECT_EQ(GekozenNummer, -1) << "cancel hands nothing back";
  }
}

TEST_P(GroepVensters, TheNameDialogHandsBackTheNameAsTyped) {
  TNieuwArtikelgroepDialoog d;
  // Leftovers of an earlier use are imitated here; the checks after Tonen then show that opening
  // the dialog wipes them.
  NieuweGroepAkkoord = true;
  NieuweGroepNaam = "oud";
  Tonen(d);
  EXPECT_FALSE(NieuweGroepAkkoord) << "reset on show";
  EXPECT_EQ(NieuweGroepNaam, "");
  EXPECT_EQ(d.windowTitle(), "Nieuw artikelgroep");
  EXPECT_EQ(d.focusWidget(), d.Edit_Omschrijving);
  Knoppen(d.Button_Accepteren, d.Button_Annuleren);
  test::Bekijken(d, "nieuw-artikelgroep");
  // The spaces at both ends and the ampersand are there to show that the name comes back character
  // for character.
  test::Typen(d.Edit_Omschrijving, "  Rozen & co ");
  test::Toets(d.Edit_Omschrijving, Qt::Key_Return);
  EXPECT_EQ(d.result(), kMrOk);
  EXPECT_TRUE(NieuweGroepAkkoord);
  EXPECT_EQ(NieuweGroepNaam, "  Rozen & co ") << "neither trimmed nor checked";

  // An empty name goes on as it is (the level's key decides); Esc cancels.
  d.Edit_Omschrijving->clear();
  Tonen(d);
  // The flag was reset by showing the dialog, so true can only come from this click, although the
  // name is empty.
  d.Button_Accepteren->click();
  EXPECT_TRUE(NieuweGroepAkkoord);
  EXPECT_EQ(NieuweGroepNaam, "");
  // The previous round left the flag true. That it is false after Escape depends on the reset on
  // show as well as on the cancel itself.
  Tonen(d);
  test::Typen(d.Edit_Omschrijving, "Weg");
  test::Toets(d.Edit_Omschrijving, Qt::Key_Escape);
  EXPECT_EQ(d.result(), kMrCancel);
  EXPECT_FALSE(NieuweGroepAkkoord);
}

TEST_P(GroepVensters, TheShortcutDialogMakesOnEnterAndNothingOnEsc) {
  // Counts the shortcuts that point at the seeded article. The query runs anew at each call, so it
  // can be compared before and after accepting.
  const auto aantal = [&] {
    return Waarde("SELECT COUNT(*) FROM Artikels WHERE Snelkoppeling = ? AND IsSnelkoppeling = TRUE", {artikel})
        .ToInt64();
  };
  {
    TArtikelSnelkoppelingAanmakenDialoog d;
    Tonen(d);
    EXPECT_EQ(d.windowTitle(), "Artikelsnelkoppeling aanmaken");
    EXPECT_EQ(d.focusWidget(), d.TreeView_Groepen);
    Knoppen(d.cxButton1, d.cxButton2);
    EXPECT_TRUE(d.GroupBox_Artikel->isVisible());
    // findChild looks up the field by its object name and gives null when there is none. The
    // result is used at once, so renaming these fields in the dialog would crash the test instead
    // of failing it neatly.
    EXPECT_EQ(d.findChild<QLineEdit*>("DBText_Omschrijving")->text(), "Roos");
    EXPECT_EQ(d.findChild<QLineEdit*>("DBText_Maat")->text(), "bos");
    test::Bekijken(d, "snelkoppeling-aanmaken");
    test::Toets(d.TreeView_Groepen, Qt::Key_Escape);
    EXPECT_EQ(d.result(), kMrCancel);
    EXPECT_EQ(aantal(), 0);
  }
  {
    TArtikelSnelkoppelingAanmakenDialoog d;
    Tonen(d);
    // The selected category is where the shortcut has to end up: its Categorie must equal c, while
    // Snelkoppeling refers back to the original article.
    d.TreeView_Groepen->setCurrentItem(Node(d.TreeView_Groepen, 1, c));
    test::Toets(d.TreeView_Groepen, Qt::Key_Return);
    EXPECT_EQ(d.result(), kMrOk);
    EXPECT_EQ(aantal(), 1);
    EXPECT_EQ(Waarde("SELECT Categorie FROM Artikels WHERE Snelkoppeling = ? AND IsSnelkoppeling = TRUE", {artikel})
                  .ToInt64(),
              c);
  }
  // The command plays the exclamation sound when there is no article.
  Dm().Artikels_Table->SetIndexName("ArtgrpCatSubcatOms");
  // No group has this number, so with the same value at both ends the range is empty, and the
  // article located in SetUp is out of sight too. The index is chosen before the range.
  Dm().Artikels_Table->SetRange({-777}, {-777});
  Action_Artikelen_SnelkoppelingAanmakenExecute();
  // One sound and no form: the command stopped before opening the dialog.
  EXPECT_EQ(scope->Sounds().size(), 1);
  EXPECT_TRUE(scope->Forms().isEmpty());
}

TEST_P(GroepVensters, TheMainWindowsArticlePageShowsTheFilledTree) {
  THoofdscherm hoofd;
  // isVisible() is true only when the parents are visible as well, so the tree's page has to be in
  // front for the check further down.
  hoofd.PageControl_Main->setCurrentWidget(hoofd.Pagina("TabSheet_Artikelen"));
  // The call names no window, so the main window is created first to have a tree to fill.
  GroepenTreeVullen();
  hoofd.TreeView_Artikelen->expandAll();
  // SetUp adds just one of the two groups, so this count also depends on data the fixture does not
  // insert itself.
  EXPECT_EQ(hoofd.TreeView_Artikelen->topLevelItemCount(), 5) << "three special nodes and two groups";
  test::Bekijken(hoofd, "hoofdscherm-artikelboom");
  EXPECT_TRUE(hoofd.TreeView_Artikelen->isVisible());
  EXPECT_GE(hoofd.TreeView_Artikelen->width(), hoofd.TreeView_Artikelen->minimumWidth());
}

INSTANTIATE_TEST_SUITE_P(Engines, GroepVensters, ::testing::Values(deSQLite), test::EngineName);

TEST(GroepVenstersOpX, TheWindowsShowWholeOnARealXServerWithAWindowManager) {
  // Old pictures are removed first; otherwise one from an earlier run would satisfy the last check
  // even if this run made none.
  for (const char* naam :
       {"artikelgroep-selecteren", "nieuw-artikelgroep", "snelkoppeling-aanmaken", "hoofdscherm-artikelboom"})
    QFile::remove(test::AfdrukMap() + "/xcb-" + naam + ".png");
  QString uitvoer;
  EXPECT_EQ(test::RunTestsOnXServer(QStringLiteral("Engines/GroepVensters.*"), uitvoer), 0)
      << uitvoer.right(6000).toStdString();
  // The suite has four TEST_P bodies and one engine, which gives 4; a new test or a second engine
  // changes this text. The exit code alone is not enough, as a filter that matches nothing can
  // also end with 0.
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 4 tests"))) << uitvoer.right(3000).toStdString();
  for (const char* naam :
       {"artikelgroep-selecteren", "nieuw-artikelgroep", "snelkoppeling-aanmaken", "hoofdscherm-artikelboom"})
    EXPECT_TRUE(QFileInfo::exists(test::AfdrukMap() + "/xcb-" + naam + ".png")) << naam;
}

}  // namespace
