// The article window's copy, paste and cut commands offscreen on a real
// administration: copying the grid's selection into another node of the
// group tree, and dragging grid rows onto a node (synthesized drag and drop
// events on the tree's viewport), which moves them there and selects the
// node the user was on again.

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "catalogue/D_Artikelen.h"
#include "catalogue/U_ArtikelKopieren.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "foundation/D_Vordering.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_GridTableView.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;

namespace {

// Keeps the event loop turning for at least ms milliseconds instead of sleeping, so timers and
// posted events are handled meanwhile. The 5 limits one round of processEvents, so the wait can
// end a little late but not early.
void Wachten(int ms) {
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Starts with three articles in groepen[0] (Groep A) and none in groepen[1] (Groep B). The counts
// the tests expect rest on that 3 and 0.
class ArtikelKopierenVenster : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // Volgorde takes the list's size before the new number is appended, so Groep A gets 0 and
    // Groep B gets 1.
    for (const char* naam : {"Groep A", "Groep B"})
      groepen << static_cast<int>(Db().Execute(QStringLiteral("INSERT INTO Artikelgroepen (Omschrijving, Volgorde) "
                                                              "VALUES (?, ?) RETURNING Artikelgroepnr"),
                                               {QString::fromLatin1(naam), groepen.size()})
                                      .Scalar()
                                      .ToInt64());
    for (int i = 0; i < 3; ++i)
      artikelen << NieuwArtikel(QStringLiteral("Artikel %1").arg(i), {{QStringLiteral("Artikelgroep"), groepen[0]}});
    Dm().Artikels_Table->Refresh();
    venster = std::make_unique<TArtikelenDialoog>(nullptr);
    // At 5 ms the shortest wait in these tests, 10 ms, still spans a full period of this timer.
    venster->Timer1->setInterval(5);
    // The size has to leave empty room in the tree below its nodes: the drag test aims at a spot
    // there and asserts first that it is empty.
    venster->resize(1024, 700);
    venster->show();
    Wachten(50);
  }
  // The window goes before the base class takes the data module down. Left to the fixture's
  // destructor, it would still exist after that.
  void TearDown() override {
    venster.reset();
    test::TDataModTest::TearDown();
  }
  // Looks at the top level only and gives the first node with this text, or nullptr when there is
  // none, which the tests assert against before using it.
  QTreeWidgetItem* Node(const QString& tekst) {
    for (int i = 0; i < venster->_TreeView_Artikelen->topLevelItemCount(); ++i)
      if (venster->_TreeView_Artikelen->topLevelItem(i)->text(0) == tekst)
        return venster->_TreeView_Artikelen->topLevelItem(i);
    return nullptr;
  }
  // Counts in the database and not in the grid, so it shows what was really stored.
  qint64 InGroep(int groep) {
    return Waarde(QStringLiteral("SELECT count(*) FROM Artikels WHERE Artikelgroep = ?"), {groep}).ToInt64();
  }
  // Selects the node and every row the grid then shows.
  void AllesInNode(QTreeWidgetItem* node) {
    venster->_TreeView_Artikelen->setCurrentItem(node);
    // The grid follows the tree with a delay. Without this wait selectAll could still select the
    // rows of the node that was current before.
    Wachten(30);
    venster->Grid_Artikelen2DBTableView1->selectAll();
    Wachten(10);
  }
  QList<int> groepen, artikelen;
  std::unique_ptr<TArtikelenDialoog> venster;
};

}  // namespace

TEST_P(ArtikelKopierenVenster, CopyingTheSelectionIntoAnotherNodeMakesNewArticlesThere) {
  QTreeWidgetItem* a = Node(QStringLiteral("Groep A"));
  QTreeWidgetItem* b = Node(QStringLiteral("Groep B"));
  ASSERT_TRUE(a && b);
  AllesInNode(a);
  ASSERT_EQ(venster->Grid_Artikelen2DBTableView1->selectionModel()->selectedRows().size(), 3);
  QAction* plakken = venster->Actie(QStringLiteral("Action_Bewerken_ArtikelPlakken"));
  ASSERT_TRUE(plakken);
  // Called by hand, so that the check below sees the paste action's state worked out for this
  // moment, with nothing copied yet.
  venster->KopieActiesBijwerken();
  EXPECT_FALSE(plakken->isEnabled()) << "nothing to paste yet";
  venster->Actie(QStringLiteral("Action_Bewerken_ArtikelKopieren"))->trigger();
  // No second call of KopieActiesBijwerken is made here: triggering the copy has to enable the
  // paste by itself.
  EXPECT_TRUE(plakken->isEnabled());
  EXPECT_EQ(venster->KopieStaat.SelectieLijstArtikelen.size(), 3);
  // The paste is not told its target, it goes into the node that is current when it is triggered.
  // The copied articles are kept in KopieStaat, so leaving their node does not lose them.
  venster->_TreeView_Artikelen->setCurrentItem(b);
  Wachten(30);
  plakken->trigger();
  // Three new articles in B beside the three in A: six in all, where a move would leave 3 and 0.
  EXPECT_EQ(InGroep(groepen[1]), 3);
  EXPECT_EQ(InGroep(groepen[0]), 3) << "the sources stay";
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "a paste without trouble reports nothing";
  // There is no wait after the trigger, so the grid must already be filled again when the paste
  // returns.
  EXPECT_EQ(venster->Grid_Artikelen2DBTableView1->Model()->rowCount(), 3) << "the grid shows the node's new articles";
}

TEST_P(ArtikelKopierenVenster, DraggingGridRowsOntoANodeMovesThemAndSelectsTheNodeAgain) {
  QTreeWidgetItem* a = Node(QStringLiteral("Groep A"));
  QTreeWidgetItem* b = Node(QStringLiteral("Groep B"));
  ASSERT_TRUE(a && b);
  AllesInNode(a);
  TcxGridDBTableView* grid = venster->Grid_Artikelen2DBTableView1;
  // The grid's model packs the selection as it would for a real drag. The caller owns the result
  // and the events below merely point to it, so it must outlive them all.
  QMimeData* data = grid->model()->mimeData(grid->selectionModel()->selectedIndexes());
  ASSERT_TRUE(data);
  QWidget* viewport = venster->_TreeView_Artikelen->viewport();
  // visualItemRect gives viewport coordinates, the same that itemAt and the events sent to the
  // viewport use, so no conversion is needed.
  const QPoint opB = venster->_TreeView_Artikelen->visualItemRect(b).center();
  const QPoint naast(viewport->width() - 2, viewport->height() - 2);
  ASSERT_EQ(venster->_TreeView_Artikelen->itemAt(naast), nullptr) << "the tree leaves room below its nodes";
  ASSERT_EQ(venster->_TreeView_Artikelen->itemAt(opB), b);

  QDragEnterEvent enter(opB, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  // Qt creates drag events as ignored, so an accepted one shows that the tree took it.
  EXPECT_TRUE(enter.isAccepted());
  // Over empty room the drag is refused, and a drop there moves nothing.
  QDragMoveEvent weg(naast, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &weg);
  EXPECT_FALSE(weg.isAccepted());
  QDropEvent misser(QPointF(naast), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &misser);
  EXPECT_EQ(InGroep(groepen[0]), 3);

  // A second drag, onto the node.
  QDragEnterEvent nogmaals(opB, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  // The drop above ended the first drag, so this one needs an enter event of its own. The same
  // data serves again, because the rows did not move.
  QApplication::sendEvent(viewport, &nogmaals);
  QDragMoveEvent over(opB, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &over);
  EXPECT_TRUE(over.isAccepted());
  QDropEvent drop(QPointF(opB), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  Wachten(30);
  // 3 and 0 after the drop, where copying would have given 3 and 3.
  EXPECT_EQ(InGroep(groepen[1]), 3) << "the rows moved to the node they were dropped on";
  EXPECT_EQ(InGroep(groepen[0]), 0);
  // Compared by pointer: it must be the very item found at the start, so the move may not rebuild
  // the tree's nodes.
  EXPECT_EQ(venster->_TreeView_Artikelen->currentItem(), a) << "the node the user was on is selected again";
  EXPECT_EQ(grid->Model()->rowCount(), 0) << "and shows that its articles left";
  delete data;
}

// The test further down runs on both engines too, since GoogleTest combines tests and
// instantiations at start-up, whatever their order in the source.
INSTANTIATE_TEST_SUITE_P(Engines, ArtikelKopierenVenster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

namespace {

// Esc in the paste's progress window stops the paste after the article at
// hand: that one is copied whole, the rest not at all, and the window goes on.
TEST_P(ArtikelKopierenVenster, EscInThePastesProgressStopsAfterTheArticleAtHand) {
  QTreeWidgetItem* a = Node(QStringLiteral("Groep A"));
  QTreeWidgetItem* b = Node(QStringLiteral("Groep B"));
  ASSERT_TRUE(a && b);
  // Each article has a picture, so that the copy writes a file for each.
  for (int artikel : artikelen) {
    // The file is named after the article's number. Its content need not be a real picture, as the
    // test looks just at whether the copy exists.
    QFile foto(GeefMapPicturesArticlesSmall() + QStringLiteral("/%1.jpg").arg(artikel));
    ASSERT_TRUE(foto.open(QIODevice::WriteOnly));
    foto.write("jpeg");
  }
  AllesInNode(a);
  venster->Actie(QStringLiteral("Action_Bewerken_ArtikelKopieren"))->trigger();
  ASSERT_EQ(venster->KopieStaat.SelectieLijstArtikelen.size(), 3);
  venster->_TreeView_Artikelen->setCurrentItem(b);
  Wachten(30);
  int bestanden = 0;
  bool zichtbaar = false, gesloten = false;
  gArtikelKopieBestandHaak = [&](const QString&) {
    // The first call sees 0 and goes on to press Esc; a later call would merely raise the count.
    // So bestanden ends at 1 if the paste stops in time and at 3 if it ignores Esc.
    if (bestanden++ > 0)
      return;
    // The user presses Esc in the progress window while the first copies.
    QWidget* vordering = VorderingDialog();
    zichtbaar = vordering && vordering->isVisible();
    if (!vordering)
      return;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent returns after the key is handled, so VorderingGesloten can be asked right away,
    // still inside the paste.
    QApplication::sendEvent(vordering, &esc);
    gesloten = VorderingGesloten();
  };
  venster->Actie(QStringLiteral("Action_Bewerken_ArtikelPlakken"))->trigger();
  // The hook is global and holds references to this test's local variables, so it must be cleared
  // before they go out of scope.
  gArtikelKopieBestandHaak = nullptr;
  EXPECT_TRUE(zichtbaar) << "the paste shows its progress";
  EXPECT_TRUE(gesloten) << "Esc closes the progress window";
  EXPECT_EQ(bestanden, 1) << "nothing is copied after the article at hand";
  EXPECT_EQ(InGroep(groepen[1]), 1);
  // The check above leaves one article in B, so this query has one row. Its number is the copy's
  // own, which names the copy's picture file.
  const int kopie = static_cast<int>(
      Waarde(QStringLiteral("SELECT Nummer FROM Artikels WHERE Artikelgroep = ?"), {groepen[1]}).ToInt64());
  EXPECT_TRUE(QFileInfo::exists(GeefMapPicturesArticlesSmall() + QStringLiteral("/%1.jpg").arg(kopie)))
      << "the article at hand is copied whole";
  EXPECT_EQ(InGroep(groepen[0]), 3);
  EXPECT_TRUE(venster->isVisible());
  EXPECT_FALSE(VorderingDialog() && VorderingDialog()->isVisible()) << "the progress window is gone";
  EXPECT_TRUE(venster->KopieStaat.KanArtikelenPlakken()) << "the copy is still there to paste again";
}

}  // namespace
