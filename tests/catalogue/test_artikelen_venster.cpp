// The article window offscreen on a real administration: its parts by the
// names the shell and the other pages read, its commands, the delayed load
// of the current article and the keys that must not close it.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "catalogue/D_Artikelen.h"
#include "catalogue/Frame_ArtikelZoekargumenten.h"
#include "catalogue/U_ArtikelZijlijsten.h"
#include "catalogue/U_GroepenTree.h"
#include "catalogue/options/Frame_ArtikelOptiesVarianten.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Ribbon.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

// A key as the window system delivers it: shortcuts and mnemonics first
// (Qt's own entry for key events from outside), else to the focus widget.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace brevanto {
// The window's global (its opener's header also names the opener after the
// class).
extern QDialog* ArtikelenDialoog;
}  // namespace brevanto

using namespace brevanto;

namespace {

// Opens a real article window over five articles in one group, next to a second group without any,
// and works it by keys, commands and direct calls. Moving to another article starts Timer1, and
// the editor is filled when that timer fires or when a test calls ArtikelLaden. The tests count
// these loads to see that moves, reorders and selections do not load more than needed. Waiting is
// done by running the event loop, because timers, layouts and focus changes do nothing without it.
// The window reads the shared data module, so it has to be gone before that is torn down.
void Sneltoets(int toets, Qt::KeyboardModifiers mods) {
  QWidget* doel = QApplication::focusWidget();
  if (!doel)
    return;
  // True means that a shortcut or mnemonic took the key. Only otherwise is it sent to the focus
  // widget, so that a key never acts twice.
  if (!qt_sendShortcutOverrideEvent(doel, 0, toets, mods, QString(), false, 1))
    test::Toets(doel, toets, mods);
  QApplication::processEvents();
}

// Lets the event loop run for that many milliseconds.
void Wachten(int ms) {
  // Runs the loop instead of sleeping, because the timers being waited for fire only from the
  // event loop.
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
}

class ArtikelenVenster : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    Db().Execute("INSERT INTO Artikelgroepen (Omschrijving, Volgorde, BetaalBezorgWijzen) VALUES ('Fruit', 1, FALSE)");
    groep =
        static_cast<int>(Waarde("SELECT Artikelgroepnr FROM Artikelgroepen WHERE Omschrijving = 'Fruit'").ToInt64());
    Db().Execute("INSERT INTO Artikelgroepen (Omschrijving, Volgorde, BetaalBezorgWijzen) VALUES ('Leeg', 2, FALSE)");
    leeg = static_cast<int>(Waarde("SELECT Artikelgroepnr FROM Artikelgroepen WHERE Omschrijving = 'Leeg'").ToInt64());
    // Descriptions in another order than the manual order.
    const char* namen[] = {"Appel", "Banaan", "Citroen", "Dadel", "Eik"};
    // Belongs to the names by position: Banaan has order 3 and Citroen 2, Dadel 5 and Eik 4.
    // Sorting by name and by order therefore give different rows.
    const int volgordes[] = {1, 3, 2, 5, 4};
    for (int i = 0; i < 5; ++i)
      artikelen << NieuwArtikel(QString::fromLatin1(namen[i]),
                                {{"Artikelgroep", groep}, {"Volgorde", volgordes[i]}, {"Publicatiestatus", 1}});
    // Refreshed before the window is made, so that it opens on a table that already has the five
    // articles.
    Dm().Artikels_Table->Refresh();
    venster = std::make_unique<TArtikelenDialoog>(nullptr);
    // The global the record rules read the window's tree through.
    ArtikelenDialoog = venster.get();
    // Five milliseconds keeps the delayed load short for the tests; a test that has to catch the
    // time before loading sets a longer interval itself.
    venster->Timer1->setInterval(5);
    venster->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The global goes first, so that nothing reads the tree of a window being destroyed; then the
    // window, and last the data module under it.
    ArtikelenDialoog = nullptr;
    venster.reset();
    test::TDataModTest::TearDown();
  }
  // Waits until the delayed load ran (or a second passed).
  void WachtOpLaden(int voor) {
    // Gives up after about 100 rounds of 10 ms without reporting anything, so a caller that needs
    // the load must check the counter itself.
    for (int i = 0; i < 100 && venster->AantalLaadbeurten() == voor; ++i)
      Wachten(10);
  }
  // The group's node selected in the window's tree.
  void GroepKiezen(int nummer) {
    GroepNodeFocussen(venster->_TreeView_Artikelen, nummer, 0);
    QApplication::processEvents();
  }
  // Read from the database and not from the grid, so it shows what was really stored.
  qint64 Volgorde(int artikel) { return Waarde("SELECT Volgorde FROM Artikels WHERE Nummer = ?", {artikel}).ToInt64(); }
  // The article numbers in the grid's rows, as the grid shows them.
  QList<int> GridRijen() {
    // Goes by the model's rows, so sorting, filtering and the range of the chosen node all show in
    // the result.
    QList<int> rijen;
    TDataSetModel* model = venster->Grid_Artikelen2DBTableView1->Model();
    for (int r = 0; r < model->rowCount(); ++r)
      rijen << static_cast<int>(model->RowValue(r, "Nummer").ToInt64());
    return rijen;
  }
  int groep = 0;
  int leeg = 0;
  QList<int> artikelen;
  std::unique_ptr<TArtikelenDialoog> venster;
};

}  // namespace

TEST_P(ArtikelenVenster, TheShellFindsItsPartsByName) {
  EXPECT_EQ(venster->windowTitle(), "Artikelen");
  EXPECT_TRUE(venster->findChild<QTreeWidget*>("_TreeView_Artikelen"));
  EXPECT_TRUE(venster->findChild<TcxGridDBTableView*>("Grid_Artikelen2DBTableView1"));
  auto* groepen = venster->findChild<QTabWidget*>("LG_ArticlegroupsTabs");
  ASSERT_TRUE(groepen);
  EXPECT_TRUE(venster->findChild<QWidget*>("LG_ArticlegroupsTabs_Archive"));
  // The state is read as a dynamic property by name, so a reader needs no knowledge of the
  // window's class.
  EXPECT_FALSE(venster->property("ArchiefTabActief").toBool());
  groepen->setCurrentWidget(venster->LG_ArticlegroupsTabs_Archive);
  EXPECT_TRUE(venster->property("ArchiefTabActief").toBool());
  groepen->setCurrentIndex(0);
  // Every main page and the sub-pages the other parts place their frames on.
  for (const char* pagina : {"Algemeen",
                             "Financieel && administratief",
                             "Kortingen",
                             "Multishop prijzen",
                             "Promotie",
                             "Cross-marketing",
                             "Artikelcombinaties",
                             "Zoekmachines",
                             "Reviews",
                             "Artikeltags && badge",
                             "Automatische e-mailcampagne",
                             "Opties && varianten",
                             "Talen && andere teksten",
                             "Media",
                             "Afbeeldingen",
                             "Vrije velden / Feeds",
                             "Transport",
                             "Betalingswijzen",
                             "Samenstelling",
                             "Extra documenten",
                             "Snelkoppeling"})
    EXPECT_TRUE(venster->Pagina(QString::fromUtf8(pagina))) << pagina;
}

TEST_P(ArtikelenVenster, ACommandNotBuiltYetSaysSoAndEveryCommandHasItsName) {
  for (const char* naam : {"Action_Bestand_Nieuw", "Action_Bewerken_ArtikelKopieren", "Action_Bestand_Archiveren",
                           "Action_Afbeeldingen_Nieuw", "Action_Lightbox_Nieuw", "Action_CombArt_Nieuw",
                           "Action_Bewerken_Weblink_Kopieren", "Action_Wijzigen_OpnemenInWebwinkel"})
    EXPECT_TRUE(venster->Actie(QString::fromLatin1(naam))) << naam;
  // Despite the variable's name this is the command for a new delivery form, used as the example
  // of one that only reports that it does not work yet.
  QAction* kopieren = venster->Actie("Action_Bezorgvorm_Nieuw");
  ASSERT_TRUE(kopieren);
  scope->AnswerButton(100);
  kopieren->trigger();
  ASSERT_EQ(scope->Dialogs().size(), 1);
  // The message is recognised by the number in its footer, which does not change with the wording.
  EXPECT_TRUE(scope->Dialogs()[0].footer.contains("31596")) << scope->Dialogs()[0].footer.toStdString();
  // A built one asks its own question ("&Nee" leaves everything).
  scope->Clear();
  scope->AnswerButton(101);
  venster->Actie("Action_Wijzigen_OpnemenInWebwinkel")->trigger();
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Shown(30798));
}

TEST_P(ArtikelenVenster, MovesLoadTheEditorOnceAfterTheLastMove) {
  // Passing the present count waits for one more load or for the time limit, so that a load
  // started by showing the window is not counted below.
  WachtOpLaden(venster->AantalLaadbeurten());
  const int voor = venster->AantalLaadbeurten();
  // Long enough for the four moves to fall within one interval; with the 5 ms of SetUp a load
  // could slip in between them.
  venster->Timer1->setInterval(200);
  TMBTable& tabel = *Dm().Artikels_Table;
  tabel.First();
  tabel.Next();
  tabel.Next();
  tabel.Prior();
  EXPECT_EQ(venster->AantalLaadbeurten(), voor) << "nothing loads while moving";
  EXPECT_TRUE(venster->Timer1->isActive());
  // Twice the interval: the one load has to come, and a second one would have time to show itself.
  Wachten(400);
  EXPECT_EQ(venster->AantalLaadbeurten(), voor + 1);
}

TEST_P(ArtikelenVenster, MovingStockIsEnabledByTheRightAndTheCurrentArticlesStockRows) {
  // Employee 71 may change stock per location, 72 may not.
  Db().Execute(
      "INSERT INTO Werknemers (Nummer, Naam, RechtenWijzigen, ur_stocklocationmutate) VALUES (71, 'Magazijn', FALSE, "
      "TRUE), (72, 'Balie', FALSE, FALSE)");
  Db().Execute("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal) VALUES (?, 1, 4)", {artikelen[2]});
  TMBTable& tabel = *Dm().Artikels_Table;
  QAction* huidig = venster->Actie("Action_Voorraden_Verplaatsen");
  QAction* alle = venster->Actie("Action_Voorraden_VerplaatsenAlleartikelen");
  ASSERT_NE(huidig, nullptr);
  ASSERT_NE(alle, nullptr);
  // The command for the current article needs both the right and stock rows, the one for all
  // articles only the right. Only the article at index 2 has a row: employee 71 gets true and true
  // there, but false and true at index 3.
  struct rGeval {
    int werknemer;
    int artikel;  // index in artikelen
    bool huidig, alle;
  };
  for (const rGeval& g : {rGeval{71, 2, true, true}, rGeval{71, 3, false, true}, rGeval{72, 2, false, false},
                          rGeval{72, 3, false, false}}) {
    brModulesEnRechten().GetUserrights(g.werknemer);
    // Applied after the rights were read and before the article is loaded, so that both steps work
    // with the rights of this employee.
    venster->PaginaZichtbaarheidToepassen();
    ASSERT_TRUE(tabel.Locate("Nummer", {artikelen[g.artikel]}));
    venster->ArtikelLaden();
    EXPECT_EQ(huidig->isEnabled(), g.huidig) << g.werknemer << " " << g.artikel;
    EXPECT_EQ(venster->Button_Voorraden_Verplaatsen->isEnabled(), g.huidig) << g.werknemer << " " << g.artikel;
    // Asked relative to the window and only after the right: without it the button is hidden,
    // while missing stock rows merely disable it.
    EXPECT_EQ(venster->Button_Voorraden_Verplaatsen->isVisibleTo(venster.get()), g.alle) << g.werknemer;
    EXPECT_EQ(alle->isEnabled(), g.alle) << g.werknemer << " " << g.artikel;
  }
  // Moved to another article: off until that article is loaded.
  brModulesEnRechten().GetUserrights(71);
  ASSERT_TRUE(tabel.Locate("Nummer", {artikelen[2]}));
  venster->ArtikelLaden();
  ASSERT_TRUE(huidig->isEnabled());
  ASSERT_TRUE(tabel.Locate("Nummer", {artikelen[3]}));
  // Lets the window react to the move, after which the command must not keep the state found for
  // the previous article.
  QApplication::processEvents();
  EXPECT_FALSE(huidig->isEnabled()) << "the stock rows found were another article's";
  // Stock rows that come and go are seen at the next load.
  Db().Execute("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal) VALUES (?, 2, 1)", {artikelen[3]});
  venster->ArtikelLaden();
  EXPECT_TRUE(huidig->isEnabled());
  Db().Execute("DELETE FROM artikelvoorraad WHERE artikelnr = ?", {artikelen[3]});
  venster->ArtikelLaden();
  EXPECT_FALSE(huidig->isEnabled());
}

TEST_P(ArtikelenVenster, EscapeAndEnterLeaveTheWindowOpen) {
  for (int toets : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
    QKeyEvent druk(QEvent::KeyPress, toets, Qt::NoModifier);
    // Sent to the window itself, where a QDialog would by default reject on Esc and press its
    // default button on Enter.
    QApplication::sendEvent(venster.get(), &druk);
    QApplication::processEvents();
    EXPECT_TRUE(venster->isVisible()) << toets;
  }
}

TEST_P(ArtikelenVenster, ThePagesFollowTheKindOfArticle) {
  const int moeder = artikelen[1];
  // The shortcut points to moeder through Snelkoppeling and itself has no code or size; these are
  // given to the mother only.
  const int snel = NieuwArtikel(
      "Banaan", {{"Artikelgroep", groep}, {"Snelkoppeling", moeder}, {"IsSnelkoppeling", true}, {"Volgorde", 9}});
  Db().Execute("UPDATE Artikels SET Artikelcode = 'B-1', Maat = '1 kg' WHERE Nummer = ?", {moeder});
  const int variant = NieuwArtikel("Banaan geel", {{"Artikelgroep", kVariantenNode}});
  TMBTable& tabel = *Dm().Artikels_Table;
  // The articles were added and changed in the database directly, so the open table has to read
  // them again before Locate.
  tabel.Refresh();
  // Looks the page up by its title, ampersands doubled, in the tab widget it belongs to; indexOf
  // gives -1 when it is in another one.
  const auto zichtbaar = [&](QTabWidget* tabs, const char* titel) {
    return tabs->isTabVisible(tabs->indexOf(venster->Pagina(QString::fromUtf8(titel))));
  };
  ASSERT_TRUE(tabel.Locate("Nummer", {artikelen[0]}));
  venster->ArtikelLaden();
  EXPECT_EQ(venster->HuidigePagina(), "Algemeen");
  EXPECT_FALSE(zichtbaar(venster->LG_Tabs, "Snelkoppeling"));
  EXPECT_TRUE(zichtbaar(venster->LG_Tabs_Promotion, "Cross-marketing"));

  ASSERT_TRUE(tabel.Locate("Nummer", {snel}));
  venster->ArtikelLaden();
  EXPECT_EQ(venster->HuidigePagina(), "Snelkoppeling");
  EXPECT_FALSE(zichtbaar(venster->LG_Tabs, "Algemeen"));
  // The pages for editing are not all hidden for a shortcut: Transport is still in the tab bar but
  // cannot be chosen.
  EXPECT_FALSE(venster->LG_Tabs->isTabEnabled(venster->LG_Tabs->indexOf(venster->Pagina("Transport"))));
  EXPECT_EQ(venster->Label_SnelkoppelingOmschrijving->text(), "Banaan");
  // Code and size can only have come from the mother article, as the shortcut was made without
  // them.
  EXPECT_EQ(venster->Label_SnelkoppelingArtikelcode->text(), "B-1");
  EXPECT_EQ(venster->Label_SnelkoppelingMaat->text(), "1 kg");

  // A variant (group -4) hides the promotion pages a variant has no use for.
  ASSERT_TRUE(Dm().SelecteerArtikel(variant));
  venster->ArtikelLaden();
  EXPECT_EQ(venster->HuidigePagina(), "Algemeen");
  for (const char* p : {"Cross-marketing", "Zoekmachines", "Reviews", "Artikeltags && badge"})
    EXPECT_FALSE(zichtbaar(venster->LG_Tabs_Promotion, p)) << p;
  EXPECT_TRUE(zichtbaar(venster->LG_Tabs_Promotion, "Artikelcombinaties"));
  // This variant was made without any link to a base article, which leaves the number at 0.
  EXPECT_EQ(venster->VariantBasisArtikel, 0);
}

TEST_P(ArtikelenVenster, AnEmptyListKeepsAlgemeenAndCtrlTabCyclesThePages) {
  GroepKiezen(groep);
  venster->LG_Tabs->setCurrentWidget(venster->Pagina("Algemeen"));
  QKeyEvent volgende(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
  QApplication::sendEvent(venster.get(), &volgende);
  EXPECT_EQ(venster->HuidigePagina(), "Financieel && administratief");
  // Qt reports Tab with Shift held as Key_Backtab, so the backward step needs that key and not
  // Key_Tab.
  QKeyEvent vorige(QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::sendEvent(venster.get(), &vorige);
  EXPECT_EQ(venster->HuidigePagina(), "Algemeen");
  QApplication::sendEvent(venster.get(), &vorige);
  EXPECT_EQ(venster->HuidigePagina(), "Betalingswijzen") << "backwards past the first page: the last one shown";

  venster->LG_Tabs->setCurrentWidget(venster->Pagina("Algemeen"));
  GroepKiezen(leeg);
  ASSERT_TRUE(Dm().Artikels_Table->IsEmpty());
  // Without a current article there is nothing to edit on another page, so the choice is turned
  // back to Algemeen, by code here and by Ctrl+Tab below.
  venster->LG_Tabs->setCurrentWidget(venster->Pagina("Promotie"));
  EXPECT_EQ(venster->HuidigePagina(), "Algemeen");
  QApplication::sendEvent(venster.get(), &volgende);
  EXPECT_EQ(venster->HuidigePagina(), "Algemeen");
}

TEST_P(ArtikelenVenster, TheArchiveSearchAndGroupsPanels) {
  const int oud = NieuwArtikel("Oude appel", {{"Artikelgroep", -2}});
  GroepKiezen(groep);
  // The archived article just made is not among them, as its group is -2 and not this node's.
  EXPECT_EQ(GridRijen().size(), 5);
  // The archive: only archived articles, the tree with every level.
  venster->LG_ArticlegroupsTabs->setCurrentWidget(venster->LG_ArticlegroupsTabs_Archive);
  EXPECT_TRUE(venster->property("ArchiefTabActief").toBool());
  // The archive is not tied to the node chosen in the groups tree; the five articles of that node
  // are gone from the grid.
  EXPECT_EQ(GridRijen(), QList<int>{oud});
  EXPECT_GT(venster->TreeView_Archief->topLevelItemCount(), 0);
  // Searching: the three "Nieuw" commands off, the caret in the search text,
  // the node's range gone; typing narrows after the frame's wait.
  venster->LG_ArticlegroupsTabs->setCurrentWidget(venster->LG_ArticlegroupsTabs_Search);
  QApplication::processEvents();
  EXPECT_FALSE(venster->Actie("Action_Bestand_Nieuw")->isEnabled());
  TArtikelZoekargumentenFrame& zoeken = *venster->ArtikelZoekargumentenFrame;
  EXPECT_EQ(QApplication::focusWidget(), zoeken.Edit_ZoekenOp);
  // Changing the text only starts the frame's timer; the grid is narrowed when it fires, which is
  // why the test waits before looking.
  zoeken.Edit_ZoekenOp->setText("Ba");
  EXPECT_TRUE(zoeken.Timer_Zoeken->isActive());
  Wachten(600);
  // Of the five names only Banaan contains "Ba", so one row shows that the search has run.
  EXPECT_EQ(GridRijen(), QList<int>{artikelen[1]});
  // Back to the groups: the node's articles again, "Nieuw" on.
  venster->LG_ArticlegroupsTabs->setCurrentIndex(0);
  EXPECT_TRUE(venster->Actie("Action_Bestand_Nieuw")->isEnabled());
  // Five rows again: neither the search text nor the archive restriction stays behind in the
  // groups view.
  EXPECT_EQ(GridRijen().size(), 5);
  EXPECT_FALSE(venster->property("ArchiefTabActief").toBool());
}

TEST(ArtikelenVensterRegels, TheTwoNewOrdersOfADrop) {
  // The dragged article takes the target's order. Dragged upwards, the target moves one up to make
  // room: dropping 5 on 2 gives the target 3 and the dragged one 2. Dragged downwards the target
  // keeps its order, so 1 on 3 leaves both at 3.
  struct rGeval {
    int doel, bron, nieuwDoel, nieuwGesleept;
  } gevallen[] = {
      {2, 5, 3, 2},  // up: the target below the dragged article
      {3, 1, 3, 3},  // down: both on the target's order
      {1, 4, 2, 1},
      {0, 3, 1, 0},  // an unreadable order counts as 0
  };
  for (const rGeval& g : gevallen) {
    const auto n = TArtikelenDialoog::NieuweVolgordes(g.doel, g.bron);
    EXPECT_EQ(n.doel, g.nieuwDoel) << g.doel << " " << g.bron;
    EXPECT_EQ(n.gesleept, g.nieuwGesleept) << g.doel << " " << g.bron;
  }
}

TEST(ArtikelenVensterRegels, OnlyWebAddressesOpen) {
  for (const char* ja : {"https://winkel.example/appel-12.html", "http://winkel.example/p?id=1"})
    EXPECT_TRUE(TArtikelenDialoog::IsWebAdres(QString::fromLatin1(ja))) << ja;
  for (const char* nee :
       {"", "file:///etc/passwd", "javascript:alert(1)", "winkel.example/appel", "https://", "/usr/bin/xterm"})
    EXPECT_FALSE(TArtikelenDialoog::IsWebAdres(QString::fromLatin1(nee))) << nee;
}

TEST_P(ArtikelenVenster, AManualOrderByDroppingRenumbersTheNode) {
  GroepKiezen(groep);
  TcxGridDBTableView& view = *venster->Grid_Artikelen2DBTableView1;
  // Volgorde only has meaning inside one group, so the node is chosen first and the sort depends
  // on its range.
  ASSERT_TRUE(view.CanSort("Volgorde")) << "sorting inside the node's range";
  ASSERT_TRUE(view.SortBy("Volgorde", false));
  // Appel 1, Citroen 2, Banaan 3, Eik 4, Dadel 5.
  EXPECT_EQ(GridRijen(), (QList<int>{artikelen[0], artikelen[2], artikelen[1], artikelen[4], artikelen[3]}));
  // Dadel (5) dropped on Citroen (2): Dadel 2 and Citroen 3, then 1..n.
  venster->Grid_Artikelen2DBTableView1StartDrag(4);
  EXPECT_EQ(venster->AKeys, artikelen[3]);
  EXPECT_EQ(venster->ASourceVolgorde, 5);
  // Taken just before the reorder, so that the loads counted afterwards are those of the reorder
  // alone.
  const int voor = venster->AantalLaadbeurten();
  // Dadel gets 2 and Citroen 3, beside Appel 1, Banaan 3 and Eik 4. Sorted that is Appel, Dadel,
  // Banaan, Citroen, Eik, and renumbering closes the row to 1 up to 5.
  venster->VolgordeWijzigen(artikelen[2], 2);
  // Banaan and Citroen both hold 3: the table's own order puts Banaan first.
  EXPECT_EQ(GridRijen(), (QList<int>{artikelen[0], artikelen[3], artikelen[1], artikelen[2], artikelen[4]}));
  // Checked in the database row by row: after the renumbering the order has no gaps and no doubles
  // left.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Volgorde(GridRijen()[i]), i + 1);
  EXPECT_EQ(venster->HuidigArtikelNummer(), artikelen[3]) << "the dragged article stays current";
  // The mark that a reorder is running has to be off again when it ends.
  EXPECT_FALSE(Dm().ArtikelVolgordeAanHetWijzigen);
  Wachten(30);
  EXPECT_EQ(venster->AantalLaadbeurten(), voor + 1) << "one load after the reorder, none per row";

  // Another group's article keeps its order.
  const int elders = NieuwArtikel("Peer", {{"Artikelgroep", leeg}, {"Volgorde", 7}});
  // Not sorted on the order: asked first; "no" changes nothing.
  ASSERT_TRUE(view.SortBy("Omschrijving", false));
  ASSERT_EQ(GridRijen().size(), 5) << "the range stays under another sort";
  // The orders before the drop, in the sequence of artikelen, to compare with after the refusal.
  QList<qint64> orden;
  for (int a : artikelen)
    orden << Volgorde(a);
  venster->Grid_Artikelen2DBTableView1StartDrag(0);
  scope->AnswerButton(kMrNo);
  // The drop handler gets a point and not a row, so the middle of row 2 is used; row 0, Appel, is
  // the one being dragged.
  const QRect vak = view.visualRect(view.model()->index(2, 0));
  venster->Grid_Artikelen2DBTableView1DragDrop(vak.center());
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Dialogs()[0].footer.contains("7080"));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Volgorde(artikelen[i]), orden[i]) << i;
  EXPECT_EQ(Volgorde(elders), 7);
  // A drop on the dragged article itself does nothing and asks nothing.
  venster->Grid_Artikelen2DBTableView1DragDrop(view.visualRect(view.model()->index(0, 0)).center());
  // Still the one dialog of the refused drop, so this second drop opened nothing.
  EXPECT_EQ(scope->Dialogs().size(), 1);
}

TEST_P(ArtikelenVenster, TheSelectionListsTheCurrentArticleFirstWithoutLoadingEachRow) {
  GroepKiezen(groep);
  TcxGridDBTableView& view = *venster->Grid_Artikelen2DBTableView1;
  Wachten(30);
  // The current row is 1 while the selection below is built as 3, 1, 4, so the current article
  // coming first cannot be a result of the order of selecting.
  view.setCurrentIndex(view.model()->index(1, 0));
  const int huidig = GridRijen()[1];
  Wachten(30);
  const int voor = venster->AantalLaadbeurten();
  QItemSelection keuze;
  for (int r : {3, 1, 4})
    keuze.select(view.model()->index(r, 0), view.model()->index(r, 0));
  // Selecting through the selection model leaves the current index where it was, so row 1 stays
  // the current one.
  view.selectionModel()->select(keuze, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  const QList<int> lijst = venster->CreateListOfSelectedArticles();
  ASSERT_EQ(lijst.size(), 3);
  EXPECT_EQ(lijst.first(), huidig);
  // Compared as sets, because only the place of the first article is fixed; the order of the
  // others is left open.
  EXPECT_EQ(QSet<int>(lijst.begin(), lijst.end()), (QSet<int>{GridRijen()[1], GridRijen()[3], GridRijen()[4]}));
  EXPECT_EQ(view.selectionModel()->selectedRows().size(), 3) << "the selection stays";
  // Collecting must not set off the delayed load, or every selected row would cost a load of the
  // editor.
  EXPECT_EQ(venster->AantalLaadbeurten(), voor) << "collecting loads nothing";
}

TEST_P(ArtikelenVenster, NewUndoAndClosingPostTheEdit) {
  GroepKiezen(groep);
  // Starts on another page, so that the jump to Algemeen by the new article can be seen.
  venster->LG_Tabs->setCurrentWidget(venster->Pagina("Media"));
  venster->Actie("Action_Bestand_Nieuw")->trigger();
  EXPECT_EQ(venster->HuidigePagina(), "Algemeen");
  const int nieuw = venster->HuidigArtikelNummer();
  // Found in the database straight away, so the article exists before anything is typed in it.
  EXPECT_EQ(Waarde("SELECT Artikelgroep FROM Artikels WHERE Nummer = ?", {nieuw}).ToInt64(), groep)
      << "the new article is posted in the node";
  EXPECT_EQ(QApplication::focusWidget(), venster->Edit_Omschrijving);
  test::Typen(venster->Edit_Omschrijving, "Framboos");
  EXPECT_TRUE(venster->Actie("Action_Bewerken_OngedaanMaken")->isEnabled());
  // Undo drops the typed change only. The article itself was posted earlier and stays, with an
  // empty description.
  venster->Actie("Action_Bewerken_OngedaanMaken")->trigger();
  EXPECT_EQ(Dm().Artikels_Table->State(), dsBrowse);
  EXPECT_EQ(venster->Edit_Omschrijving->text(), "");
  test::Typen(venster->Edit_Omschrijving, "Framboos");
  // Closing with the edit still open has to post it; the description is then read from the
  // database and not from the window.
  venster->close();
  EXPECT_EQ(Waarde("SELECT Omschrijving FROM Artikels WHERE Nummer = ?", {nieuw}).ToText(), "Framboos");
}

TEST_P(ArtikelenVenster, NotesGoToTheArticleTheyWereLoadedFor) {
  GroepKiezen(groep);
  TMBTable& tabel = *Dm().Artikels_Table;
  ASSERT_TRUE(tabel.Locate("Nummer", {artikelen[0]}));
  venster->ArtikelLaden();
  venster->Memo_Aantekeningen->setPlainText("Koel bewaren");
  // Moves on without saving the notes. The next load first has to write them to the file of the
  // article they were loaded for, and not to that of the article now current.
  ASSERT_TRUE(tabel.Locate("Nummer", {artikelen[1]}));
  venster->ArtikelLaden();
  EXPECT_EQ(venster->Memo_Aantekeningen->toPlainText(), "");
  QFile bestand(NotitiesBestand(artikelen[0]));
  ASSERT_TRUE(bestand.open(QIODevice::ReadOnly));
  EXPECT_EQ(bestand.readAll(), QByteArray("Koel bewaren"));
  bestand.close();
  ASSERT_TRUE(tabel.Locate("Nummer", {artikelen[0]}));
  venster->ArtikelLaden();
  EXPECT_EQ(venster->Memo_Aantekeningen->toPlainText(), "Koel bewaren");
  // Emptied, the file goes.
  venster->Memo_Aantekeningen->clear();
  // Saves without moving to another article; an empty text removes the file instead of leaving an
  // empty one.
  venster->AantekeningenOpslaan();
  EXPECT_FALSE(QFile::exists(NotitiesBestand(artikelen[0])));
}

TEST_P(ArtikelenVenster, TheOptionVariantViewHoldsFourListsAndTheGroupPanelFollowsTheGridsHeight) {
  if (GetParam() != deSQLite)
    return;  // no data of its own
  QListWidget* lijsten = venster->OptiesVarianten->ListView_Optielijsten_Optievarianten;
  // The list numbers as kept in the items' user data, in the order shown, so both a surplus list
  // and a changed order are noticed.
  const auto waarden = [&] {
    QList<int> uit;
    for (int i = 0; i < lijsten->count(); ++i)
      uit << lijsten->item(i)->data(Qt::UserRole).toInt();
    return uit;
  };
  EXPECT_EQ(waarden(), (QList<int>{1, 2, 3, 4}));
  // A fifth list put in goes again, the four stay in their order.
  (new QListWidgetItem(QStringLiteral("Optielijst 5"), lijsten))->setData(Qt::UserRole, 5);
  (new QListWidgetItem(QStringLiteral("Optielijst 6"), lijsten))->setData(Qt::UserRole, 6);
  venster->OptievariantLijstenBeperken();
  EXPECT_EQ(waarden(), (QList<int>{1, 2, 3, 4}));

  // A high window: the group panel above the grid, the ribbon's groups
  // shown; a low one: the panel back at the left, the groups hidden.
  QWidget* paneel = venster->findChild<QWidget*>(QStringLiteral("Panel_Groepen"));
  ASSERT_TRUE(paneel);
  // Tells where the panel is by the name of the splitter that holds it, Splitter_Midden above the
  // grid or Splitter_Artikelen at the left.
  const auto kolom = [&] { return paneel->parentWidget()->objectName(); };
  venster->showNormal();
  // The minimum height is lowered first, otherwise the window could refuse the 330 asked for
  // further down.
  venster->setMinimumSize(800, 200);
  // One resize can lead to another move and layout, so the loop runs five times 20 ms before
  // anything is measured.
  const auto maat = [&](int hoogte) {
    venster->resize(1024, hoogte);
    for (int i = 0; i < 5; ++i)
      Wachten(20);
  };
  maat(900);
  EXPECT_EQ(kolom(), "Splitter_Midden");
  EXPECT_TRUE(venster->Ribbon->TabGroepenZichtbaar());
  EXPECT_GT(venster->Grid_Artikelen2->height(), TArtikelenDialoog::kGridMinHoogte);
  maat(330);
  EXPECT_EQ(kolom(), "Splitter_Artikelen") << "grid " << venster->Grid_Artikelen2->height();
  EXPECT_FALSE(venster->Ribbon->TabGroepenZichtbaar());
  // Once moved, the rule holds still: nothing moves back and forth.
  venster->FormResize();
  Wachten(20);
  EXPECT_EQ(kolom(), "Splitter_Artikelen");
  maat(900);
  EXPECT_EQ(kolom(), "Splitter_Midden");
  EXPECT_GT(venster->Grid_Artikelen2->height(), TArtikelenDialoog::kGridMinHoogte)
      << "the move itself leaves the grid above the limit";
  EXPECT_TRUE(venster->Ribbon->TabGroepenZichtbaar());
  venster->FormResize();
  Wachten(20);
  EXPECT_EQ(kolom(), "Splitter_Midden");
}

TEST_P(ArtikelenVenster, ARestartOpensTheGridInTheLayoutTheWindowStoredOnClosing) {
  if (GetParam() != deSQLite)
    return;  // a second run of the program on its own administration folder
  TcxGridDBTableView* view = venster->Grid_Artikelen2DBTableView1;
  ASSERT_TRUE(view->ColumnVisible("Maat"));
  {
    // Layouts are stored while the program's main window runs.
    THoofdscherm hoofd;
    // Three different changes, a hidden column, a width and a position, so that each part of the
    // stored layout is checked by itself.
    view->SetColumnVisible("Maat", false);
    view->setColumnWidth(view->ColumnOfField("Omschrijving"), 260);
    QHeaderView* kop = view->horizontalHeader();
    // moveSection works with visual positions, so the column's index is translated first; Nummer
    // then stands in front.
    kop->moveSection(kop->visualIndex(view->ColumnOfField("Nummer")), 0);
    venster->close();
    ASSERT_FALSE(venster->isVisible());
    EXPECT_EQ(Waarde("SELECT count(*) FROM settings_gridviews WHERE grid = 'Grid_Artikelen2'").ToInt64(), 1)
        << "closing stored the layout";
  }
  // The window has to be gone before the restart replaces the data module that it reads from.
  ArtikelenDialoog = nullptr;
  venster.reset();

  // The next run: a new data module and main window, the window made anew.
  admin.Herstarten(false);
  ASSERT_TRUE(admin.Verbinden());
  ASSERT_TRUE(Dm().BestandenOpenen(false, false));
  THoofdscherm hoofd;
  // Made while the new main window exists, since layouts depend on one running, as in the first
  // half.
  venster = std::make_unique<TArtikelenDialoog>(nullptr);
  ArtikelenDialoog = venster.get();
  venster->Timer1->setInterval(5);
  venster->show();
  venster->FormShow();
  QApplication::processEvents();
  view = venster->Grid_Artikelen2DBTableView1;
  EXPECT_FALSE(view->ColumnVisible("Maat"));
  EXPECT_EQ(view->columnWidth(view->ColumnOfField("Omschrijving")), 260);
  // Asks which column stands at the first visual place, the counterpart of the move made before
  // closing.
  EXPECT_EQ(view->horizontalHeader()->logicalIndex(0), view->ColumnOfField("Nummer"));
  // And the window works on it: the node's rows, the delayed load. The load
  // that showing starts is awaited first, so the loads counted below are the
  // nodes' own; the empty group comes first because a node that keeps the
  // loaded article current loads nothing.
  const auto rust = [&] {
    // Waits until no load is pending any more, for about a second at most, so that a late one is
    // not counted for the next node.
    for (int i = 0; i < 100 && venster->Timer1->isActive(); ++i)
      Wachten(10);
  };
  WachtOpLaden(0);
  rust();
  ASSERT_GT(venster->AantalLaadbeurten(), 0) << "showing loads the current article";
  int voor = venster->AantalLaadbeurten();
  GroepKiezen(leeg);
  WachtOpLaden(voor);
  rust();
  EXPECT_GT(venster->AantalLaadbeurten(), voor) << "the empty group leaves no article loaded";
  EXPECT_EQ(GridRijen().size(), 0);
  voor = venster->AantalLaadbeurten();
  GroepKiezen(groep);
  WachtOpLaden(voor);
  EXPECT_GT(venster->AantalLaadbeurten(), voor) << "the group's first article is loaded";
  EXPECT_EQ(GridRijen().size(), artikelen.size());
  EXPECT_TRUE(artikelen.contains(venster->HuidigArtikelNummer()));
  // Released here while hoofd still exists; TearDown then finds an empty pointer and has nothing
  // left to destroy.
  ArtikelenDialoog = nullptr;
  venster.reset();
}

TEST_P(ArtikelenVenster, TabWalksTheGridTheEditorPageThenTheGroupPanelAndTheSearch) {
  GroepKiezen(groep);
  venster->activateWindow();
  venster->FormShow();
  QApplication::processEvents();
  QWidget* grid = venster->Grid_Artikelen2DBTableView1;
  ASSERT_EQ(QApplication::focusWidget(), grid);
  // One letter for each stop: e inside the editor pages, p inside the group panel, and a question
  // mark for anything else, which makes the pattern below fail.
  const auto deel = [&](QWidget* w) {
    if (venster->LG_Tabs->isAncestorOf(w))
      return QLatin1Char('e');
    if (venster->LG_ArticlegroupsTabs->isAncestorOf(w))
      return QLatin1Char('p');
    return QLatin1Char('?');
  };
  // One round of Tab (or Shift+Tab) from the grid back to it: the parts in
  // the order passed, and the stops.
  const auto ronde = [&](Qt::KeyboardModifiers mods, QString& spoor, QList<QWidget*>& stops) {
    spoor.clear();
    stops.clear();
    // The limit ends the walk if the focus gets caught somewhere and never returns to the grid;
    // the ASSERT after the call then reports it.
    for (int i = 0; i < 500; ++i) {
      test::Toets(QApplication::focusWidget(), Qt::Key_Tab, mods);
      QApplication::processEvents();
      QWidget* w = QApplication::focusWidget();
      if (w == grid || !w)
        return;
      spoor += deel(w);
      stops << w;
    }
  };
  QString spoor;
  QList<QWidget*> stops;
  ronde(Qt::NoModifier, spoor, stops);
  ASSERT_EQ(QApplication::focusWidget(), grid) << "Tab comes round to the grid: " << spoor.toStdString();
  // A trace such as "eeepp" passes. "epe" does not, because the round may not return to the editor
  // after the group panel.
  EXPECT_TRUE(QRegularExpression("^e+p+$").match(spoor).hasMatch())
      << "grid, the editor, the group panel, nothing else: " << spoor.toStdString();
  // The set drops doubles, so equal sizes mean that no control was passed twice.
  EXPECT_EQ(QSet<QWidget*>(stops.cbegin(), stops.cend()).size(), stops.size()) << "each control once";
  EXPECT_TRUE(stops.contains(venster->Edit_Omschrijving)) << "the page's own controls";
  for (QWidget* w : stops) {
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_FALSE(venster->Ribbon->isAncestorOf(w)) << "the ribbon answers to its Alt letters";
  }
  // The trace and the stops grow together, so a position in one is the same position in the other.
  const int eerstePaneel = static_cast<int>(spoor.indexOf(QLatin1Char('p')));
  ASSERT_GE(eerstePaneel, 0);
  EXPECT_EQ(stops[eerstePaneel], venster->LG_ArticlegroupsTabs->tabBar()) << "the panel's pages, then what they hold";
  EXPECT_TRUE(stops.mid(eerstePaneel).contains(venster->_TreeView_Artikelen));
  EXPECT_FALSE(stops.contains(venster->ArtikelZoekargumentenFrame->Edit_ZoekenOp)) << "the search is not shown";

  // Shift+Tab walks the same round backwards.
  QString terug;
  QList<QWidget*> terugStops;
  ronde(Qt::ShiftModifier, terug, terugStops);
  ASSERT_EQ(QApplication::focusWidget(), grid);
  // Turned round, the backward walk has to give exactly the forward list, stop for stop.
  std::reverse(terugStops.begin(), terugStops.end());
  EXPECT_EQ(terugStops, stops);

  // With "&Zoeken" shown the round passes the search after the panel's pages.
  Sneltoets(Qt::Key_Z, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), venster->ArtikelZoekargumentenFrame->Edit_ZoekenOp);
  // Alt+Z left the caret in the search text, whereas a round is counted from the grid.
  grid->setFocus();
  ronde(Qt::NoModifier, spoor, stops);
  ASSERT_EQ(QApplication::focusWidget(), grid);
  // If the search were not passed, the index would be -1 and the comparison below could not hold.
  const int zoeken = static_cast<int>(stops.indexOf(venster->ArtikelZoekargumentenFrame->Edit_ZoekenOp));
  EXPECT_GT(zoeken, static_cast<int>(stops.indexOf(venster->LG_ArticlegroupsTabs->tabBar())));
  EXPECT_EQ(spoor.mid(zoeken).count(QLatin1Char('e')), 0);
  EXPECT_FALSE(stops.contains(venster->_TreeView_Artikelen));
  Sneltoets(Qt::Key_G, Qt::AltModifier);
}

TEST_P(ArtikelenVenster, CtrlAFromTheMainWindowOpensItWithTheFocusOnTheGridAndEscOrEnterNeverCloseIt) {
  if (GetParam() != deSQLite)
    return;  // the main window once
  // The window the command opens is the one kept alive: hidden here, as
  // after closing.
  venster->hide();
  GroepKiezen(groep);
  // The rights are read before the main window arranges its commands, so that these follow the
  // rights of employee 1.
  brModulesEnRechten().GetUserrights(1);
  THoofdscherm hoofd;
  hoofd.Ribbon->setEnabled(true);
  hoofd.ZichtbaarheidInrichten();
  hoofd.show();
  hoofd.activateWindow();
  Wachten(300);
  // Filled while the article window is open and checked afterwards. The starting values fail the
  // checks, and -1 and -2 differ on purpose: if the callback never ran, the two article numbers
  // would not be equal by accident.
  struct {
    bool gezien = false, actief = false, maximaal = false, naEscOpen = false, naEnterOpen = false, gesloten = false;
    QWidget *focus = nullptr, *naTab = nullptr;
    QSize maat;
    int huidig = -1, rijArtikel = -2;
  } r;
  // The command's form runs its real modal loop; this looks once it shows.
  test::TScriptedPresenterScope scope;
  // The callback runs inside the modal loop of the window that Ctrl+A opens, so all that needs the
  // window open is done in here.
  scope->AnswerForm(0, [&](QDialog&) {
    r.gezien = true;
    // Becoming active can take the window system a while, so this waits up to about two seconds
    // and records the outcome instead of failing here.
    for (int i = 0; i < 100 && !venster->isActiveWindow(); ++i)
      Wachten(20);
    Wachten(100);
    r.actief = venster->isActiveWindow();
    r.maximaal = venster->isMaximized();
    r.maat = venster->size();
    r.focus = QApplication::focusWidget();
    r.huidig = venster->HuidigArtikelNummer();
    if (venster->Grid_Artikelen2DBTableView1->currentIndex().isValid())
      r.rijArtikel =
          static_cast<int>(venster->Grid_Artikelen2DBTableView1->Model()
                               ->RowValue(venster->Grid_Artikelen2DBTableView1->currentIndex().row(), "Nummer")
                               .ToInt64());
    venster->grab().save(test::AfdrukMap() + "/" + QGuiApplication::platformName() + "-artikelen-ctrl-a.png");
    Sneltoets(Qt::Key_Tab, Qt::NoModifier);
    r.naTab = QApplication::focusWidget();
    Sneltoets(Qt::Key_Escape, Qt::NoModifier);
    r.naEscOpen = venster->isVisible();
    Sneltoets(Qt::Key_Return, Qt::NoModifier);
    r.naEnterOpen = venster->isVisible();
    // Its own command closes it, and the command's run ends.
    venster->Actie("Action_Bestand_Sluiten")->trigger();
    // Noted right after the window's own close command, as proof that this command hides it where
    // Esc and Enter did not.
    r.gesloten = !venster->isVisible();
  });
  // The key goes to the focus widget, or to the main window when nothing has the focus. The call
  // returns only after the article window has been closed again.
  QWidget* doel = QApplication::focusWidget() ? QApplication::focusWidget() : &hoofd;
  if (!qt_sendShortcutOverrideEvent(doel, 0, Qt::Key_A, Qt::ControlModifier, QString(), false, 1))
    test::Toets(doel, Qt::Key_A, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_TRUE(r.gezien) << "Ctrl+A opened the article window";
  EXPECT_TRUE(r.actief);
  EXPECT_TRUE(r.maximaal) << "opened maximised again, though the window system forgot it when it closed";
  EXPECT_GE(r.maat.width(), venster->minimumWidth());
  EXPECT_GE(r.maat.height(), venster->minimumHeight());
  EXPECT_EQ(r.focus, venster->Grid_Artikelen2DBTableView1) << "first focus the grid";
  EXPECT_TRUE(r.naTab && venster->LG_Tabs->isAncestorOf(r.naTab)) << "Tab goes on to the editor";
  EXPECT_TRUE(r.naEscOpen);
  EXPECT_TRUE(r.naEnterOpen);
  EXPECT_TRUE(r.gesloten);
  EXPECT_FALSE(venster->isVisible());
  EXPECT_TRUE(artikelen.contains(r.huidig)) << r.huidig;
  EXPECT_EQ(r.rijArtikel, r.huidig) << "the grid's row is the current article";
}

TEST_P(ArtikelenVenster, TheKeyboardWalkAndEachPageAtTheMinimumSize) {
  GroepKiezen(groep);
  venster->activateWindow();
  venster->FormShow();
  QApplication::processEvents();
  // First focus the grid on the current article.
  EXPECT_EQ(QApplication::focusWidget(), venster->Grid_Artikelen2DBTableView1);
  // Alt+Z: the search with the caret in its text; Alt+G back to the groups.
  Sneltoets(Qt::Key_Z, Qt::AltModifier);
  // Page 0 of the panel is the groups and page 1 the search.
  EXPECT_EQ(venster->GroepPaneelPagina(), 1);
  EXPECT_EQ(QApplication::focusWidget(), venster->ArtikelZoekargumentenFrame->Edit_ZoekenOp);
  Sneltoets(Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(venster->GroepPaneelPagina(), 0);
  // Alt+N is "&Nieuw": a new article, with the caret in its description.
  const qint64 voorNieuw = Waarde("SELECT COUNT(*) FROM Artikels").ToInt64();
  Sneltoets(Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), venster->Edit_Omschrijving);
  // The letter has to make exactly one article, so a key handled twice would show here as two.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikels").ToInt64(), voorNieuw + 1);
  // Esc keeps the edit; Enter does not close the window.
  test::Typen(venster->Edit_Omschrijving, "Kiwi");
  Sneltoets(Qt::Key_Escape, Qt::NoModifier);
  Sneltoets(Qt::Key_Return, Qt::NoModifier);
  EXPECT_TRUE(venster->isVisible());
  EXPECT_EQ(venster->Edit_Omschrijving->text(), "Kiwi");
  // Esc neither closed the window nor cancelled the change: the typed text and the open edit are
  // both still there.
  EXPECT_EQ(Dm().Artikels_Table->State(), dsEdit);
  // A default button would be pressed by Enter from any text field, so no button in the window may
  // be one.
  for (QPushButton* knop : venster->findChildren<QPushButton*>())
    EXPECT_FALSE(knop->isDefault()) << knop->objectName().toStdString();
  Dm().Artikels_Table->Post();

  // No two captions of the window answer to one Alt letter: a command's
  // letter that was taken moved to a free letter of its own caption.
  QMap<QChar, QStringList> letters;
  // The letter after a single ampersand is the caption's Alt letter; a doubled one is a plain
  // ampersand, so "Opties && varianten" has none. Lower case makes "&N" and "&n" count as the same
  // letter.
  for (QAction* a : venster->Acties()) {
    const int i = a->text().indexOf(QLatin1Char('&'));
    if (i >= 0 && i + 1 < a->text().size() && a->text()[i + 1] != QLatin1Char('&'))
      letters[a->text()[i + 1].toLower()] << a->text();
  }
  for (QAbstractButton* knop : venster->findChildren<QAbstractButton*>()) {
    const QString tekst = knop->text();
    const int i = tekst.indexOf(QLatin1Char('&'));
    // Buttons inside the ribbon are passed over: their commands are already in the list above and
    // would otherwise clash with themselves.
    if (!venster->Ribbon->isAncestorOf(knop) && i >= 0 && i + 1 < tekst.size() && tekst[i + 1] != QLatin1Char('&'))
      letters[tekst[i + 1].toLower()] << tekst;
  }
  for (QTabWidget* tabs : {venster->LG_ArticlegroupsTabs, venster->LG_Tabs})
    for (int t = 0; t < tabs->count(); ++t) {
      const QString tekst = tabs->tabText(t);
      const int i = tekst.indexOf(QLatin1Char('&'));
      if (i >= 0 && i + 1 < tekst.size() && tekst[i + 1] != QLatin1Char('&'))
        letters[tekst[i + 1].toLower()] << tekst;
    }
  // Each letter may have one caption; the message names all captions that share it, and the list
  // printed shows which letters are taken.
  for (auto i = letters.cbegin(); i != letters.cend(); ++i) {
    EXPECT_EQ(i.value().size(), 1) << "Alt+" << QString(i.key()).toStdString()
                                   << " shared: " << i.value().join(" | ").toStdString();
    std::cout << "Alt+" << QString(i.key()).toStdString() << ": " << i.value().join(" | ").toStdString() << "\n";
  }
  // The moved letters work: "Artikel(en) k&nippen" gave way to "&Nieuw".
  QAction* knippen = venster->Actie("Action_Bewerken_ArtikelKnippen");
  EXPECT_EQ(QString(knippen->text()).remove('&'), "Artikel(en) knippen") << "the caption's words stay";
  EXPECT_NE(knippen->shortcut(), QKeySequence(Qt::ALT | Qt::Key_N));
  // Having lost Alt+N is not enough: the command must have received another key in its place.
  EXPECT_FALSE(knippen->shortcut().isEmpty());

  if (GetParam() != deSQLite)
    return;  // the pictures once
  for (int i = 0; i < venster->LG_Tabs->count(); ++i) {
    // Hidden pages are skipped, as they cannot be shown for the current article.
    if (!venster->LG_Tabs->isTabVisible(i))
      continue;
    venster->LG_Tabs->setCurrentIndex(i);
    QString naam = venster->LG_Tabs->tabText(i).toLower();
    // Makes a picture name from the caption: "Opties && varianten" becomes "opties-en-varianten".
    naam.replace(QStringLiteral("&&"), QStringLiteral("en")).replace(QLatin1Char(' '), QLatin1Char('-'));
    test::Bekijken(*venster, QStringLiteral("artikelen-") + naam);
  }
  venster->LG_ArticlegroupsTabs->setCurrentWidget(venster->LG_ArticlegroupsTabs_Archive);
  test::Bekijken(*venster, QStringLiteral("artikelen-archief"));
  venster->LG_ArticlegroupsTabs->setCurrentIndex(0);
  // The shortcut is added only after the other pictures, because loading one changes which pages
  // are visible.
  const int snel =
      NieuwArtikel("Banaan", {{"Artikelgroep", groep}, {"Snelkoppeling", artikelen[1]}, {"IsSnelkoppeling", true}});
  Dm().Artikels_Table->Refresh();
  ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {snel}));
  venster->ArtikelLaden();
  test::Bekijken(*venster, QStringLiteral("artikelen-snelkoppeling"));
}

// Runs each TEST_P of the fixture on both engines; a test that returns early for one of them still
// counts as passed there.
INSTANTIATE_TEST_SUITE_P(Engines, ArtikelenVenster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
