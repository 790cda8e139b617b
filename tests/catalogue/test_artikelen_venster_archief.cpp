// The article window's archive, restore and delete commands offscreen on a
// real administration, on both engines: archiving asks first, a drop on a
// node of the archive tree brings the article back into that node, and
// deleting goes through the checked deletion.
#include "catalogue/D_Artikelen.h"
#include "catalogue/U_GroepenTree.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVerwijderen.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Drives the article window's archive, restore and delete commands against a real database and
// checks the stored rows with SQL afterwards. SetUp creates three articles in the lowest-numbered
// group, all marked for the shop, and only then opens the window. The single test takes one
// article into the archive and back and then deletes another, so its later steps build on the
// earlier ones. Before each command the table is put on the article and the grid is made to
// follow, and any answer is queued on the scope before the action is triggered.
class ArtikelenVensterArchief : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    VerwijderUitDB_OrdDialoogMaken();
    groep = static_cast<int>(Waarde("SELECT MIN(Artikelgroepnr) FROM Artikelgroepen").ToInt64());
    for (int i = 0; i < 3; ++i)
      artikelen << NieuwArtikel(QStringLiteral("Artikel %1").arg(i),
                                {{QStringLiteral("Artikelgroep"), groep}, {QStringLiteral("OpnemenInWebShop"), true}});
    // Refreshed before the window is made, so that the window opens on a table that already has
    // the three new articles.
    Dm().Artikels_Table->Refresh();
    venster = std::make_unique<TArtikelenDialoog>(nullptr);
    venster->Timer1->setInterval(5);
    venster->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The window goes first because it works on the data module's tables, which belong to the base
    // fixture.
    venster.reset();
    test::TDataModTest::TearDown();
  }
  int Groep(int artikel) {
    return static_cast<int>(Waarde("SELECT Artikelgroep FROM Artikels WHERE Nummer = ?", {artikel}).ToInt64());
  }
  int groep = 0;
  QList<int> artikelen;
  std::unique_ptr<TArtikelenDialoog> venster;
};

TEST_P(ArtikelenVensterArchief, ArchiveAsksRestoreByTheTreeAndDeleteThroughTheCheck) {
  ASSERT_GT(groep, 0);
  TMBTable& tabel = *Dm().Artikels_Table;
  ASSERT_TRUE(tabel.Locate("Nummer", {artikelen[0]}));
  venster->GridOpHuidigArtikel();
  scope->AnswerButton(101);  // "&Nee"
  venster->Actie("Action_Bestand_Archiveren")->trigger();
  EXPECT_EQ(Groep(artikelen[0]), groep);
  // Placed on the article again, so that the second attempt does not depend on where the refused
  // one left the table.
  ASSERT_TRUE(tabel.Locate("Nummer", {artikelen[0]}));
  venster->GridOpHuidigArtikel();
  scope->AnswerButton(100);
  venster->Actie("Action_Bestand_Archiveren")->trigger();
  // The same number twice: the question comes back after a No, once per attempt.
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"30737", "30737"}));
  // Group -2 marks an article as archived. The old group is overwritten, which is why a restore
  // has to name a target group.
  EXPECT_EQ(Groep(artikelen[0]), -2);
  EXPECT_FALSE(Waarde("SELECT OpnemenInWebShop FROM Artikels WHERE Nummer = ?", {artikelen[0]}).ToBool());

  // On the archive page the grid shows it; dropped on the group's node it
  // comes back, still out of the shop.
  for (TMBTable* t : {Dm().ArtikelgroepenNG_Table, Dm().CategorieenNG_Table, Dm().SubcategorieenNG_Table})
    t->Active() ? t->Refresh() : t->Open();
  venster->LG_ArticlegroupsTabs->setCurrentWidget(venster->LG_ArticlegroupsTabs_Archive);
  QApplication::processEvents();
  ASSERT_TRUE(tabel.Locate("Nummer", {artikelen[0]}));
  venster->GridOpHuidigArtikel();
  QTreeWidgetItem* node = nullptr;
  // Level and number are both compared, since a category may carry the same number as a group. The
  // loop stops at the first match.
  for (QTreeWidgetItemIterator it(venster->TreeView_Archief); *it != nullptr && node == nullptr; ++it)
    if (GroepNodeNiveau(*it) == 0 && GroepNodeNummer(*it) == groep)
      node = *it;
  ASSERT_GT(venster->TreeView_Archief->topLevelItemCount(), 0);
  ASSERT_NE(node, nullptr) << "the archive tree shows the groups";
  // The drop handler is called directly with its target node. The article is not passed along, so
  // the grid has to stand on it beforehand.
  venster->TreeView_ArchiefDragDrop(node);
  EXPECT_EQ(Groep(artikelen[0]), groep);
  EXPECT_FALSE(Waarde("SELECT OpnemenInWebShop FROM Artikels WHERE Nummer = ?", {artikelen[0]}).ToBool());

  // Deleted after the checked deletion's question.
  venster->LG_ArticlegroupsTabs->setCurrentIndex(0);
  QApplication::processEvents();
  tabel.Refresh();
  ASSERT_TRUE(tabel.Locate("Nummer", {artikelen[1]}));
  venster->GridOpHuidigArtikel();
  test::VerwijderVraagBeantwoorden(*scope, true);
  venster->Actie("Action_Bestand_Verwijderen")->trigger();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikels WHERE Nummer = ?", {artikelen[1]}).ToInt64(), 0);
  // Nothing left in the queue shows that the deletion really asked its question.
  EXPECT_EQ(scope->PendingAnswers(), 0);
  // This flag is shared state; left set, it would carry over into the next deletion.
  EXPECT_FALSE(DeleteBatchMode);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArtikelenVensterArchief, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
