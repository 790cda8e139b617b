// Shortcuts of articles on a real administration, on both engines, through
// the real dialog, the data module's article table with its bound events and
// a real grid whose selected rows are made into shortcuts: the place chosen
// in the tree, the mother's data and mark, a shortcut of a shortcut, and a
// run that fails halfway (a refused insert, a mother another workstation
// holds).
#include "catalogue/D_ArtikelSnelkoppelingAanmaken.h"
#include "catalogue/U_GroepenTree.h"
#include "data/datamodule/MBTable.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DataSet.h"
#include "platform/ui/U_GridTableView.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Presses the real dialog's button on a real administration and then reads the Artikels rows back
// with SQL, apart from the table object the dialog works through. The base fixture stores the
// places in the tree and five mother articles; the grid fixture adds a visible view whose selected
// rows become the input. A test first positions the article table, then shows the dialog and picks
// a node, and last calls the click handler, which works from all of these. The same closing checks
// follow a run that succeeded and one that failed.
Currency C(const char* t) {
  return Currency::FromText(QString::fromLatin1(t));
}
// The value goes through Currency's raw form, so the stored decimal comes straight from the text
// and no double rounds it on the way.
TDbValue D(const char* t) {
  return TDbValue::Decimal(C(t).Raw());
}

// The mothers stand in group g and category c, without a subcategory. The group elders has nothing
// beneath it, so a shortcut placed there must come out without its mother's category.
class Snelkoppelingen : public test::TDataModTest {
 protected:
  // The base fixture has to be set up first, since Db() is used from the next lines on. Group,
  // category and subcategory follow in that order because a lower level stores the numbers of
  // those above it.
  void SetUp() override {
    test::TDataModTest::SetUp();
    g = Groep("Bloemen");
    Db().Execute("INSERT INTO Categorieen (Artikelgroep, Categorie, Volgorde) VALUES (?, 'Rozen', 1)", {g});
    c = static_cast<int>(Waarde("SELECT Categorienr FROM Categorieen WHERE Categorie = 'Rozen'").ToInt64());
    Db().Execute(
        "INSERT INTO Subcategorieen (Artikelgroep, Categorie, Omschrijving, Volgorde) VALUES (?, ?, 'Rood', 1)",
        {g, c});
    s = static_cast<int>(Waarde("SELECT Subcategorienr FROM Subcategorieen WHERE Omschrijving = 'Rood'").ToInt64());
    elders = Groep("Aanbiedingen");
    for (int i = 1; i <= 5; ++i)
      artikelen << Moeder(i);
    Dm().Artikels_Table->Refresh();
  }
  // The new number is found again through the name, so a name must occur once in the table or
  // another group's number could come back.
  int Groep(const QString& naam) {
    Db().Execute("INSERT INTO Artikelgroepen (Omschrijving, Volgorde) VALUES (?, 1)", {naam});
    return static_cast<int>(
        Waarde("SELECT Artikelgroepnr FROM Artikelgroepen WHERE Omschrijving = ?", {naam}).ToInt64());
  }
  // An article with every copied column set to a value of its own.
  int Moeder(int i) {
    const QString n = QString::number(i);
    // The stock figures 17, 4, 6 and 2 all differ, so a copy that swaps two of these columns shows
    // up. Snelkoppeling is not set: an article that is not yet a mother holds null there.
    return NieuwArtikel("Roos " + n, {{"Maat", "st"},
                                      {"Artikelcode", "R" + n},
                                      {"OpnemenInWebShop", true},
                                      {"Prijs", D("2.5")},
                                      {"KorteOmschrijving", "K" + n},
                                      {"Gewicht", D("0.125")},
                                      {"Barcode", "87" + n},
                                      {"Artikelcode2", "X" + n},
                                      {"Locatie", "L" + n},
                                      {"AanbiedingInWebShop", true},
                                      {"AttentieInWebshop", false},
                                      {"Adviesprijs", D("3.1")},
                                      {"Inkoopprijs", D("1.2")},
                                      {"Voorraad", D("17")},
                                      {"Comvoorraad", D("4")},
                                      {"GeplandInkomend", D("6")},
                                      {"GeplandUitgaand", D("2")},
                                      {"Artikelgroep", g},
                                      {"Categorie", c}});
  }
  // A range left on the table would hide articles outside it, so it is lifted before the search.
  // The refresh brings in rows changed by direct SQL. A failed assertion ends this helper but not
  // the test that called it.
  void NaarArtikel(int nummer) {
    Dm().Artikels_Table->CancelRange();
    Dm().Artikels_Table->Refresh();
    ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {nummer}));
  }
  // Sorted by number, so the shortcut made last is the last element; the tests index into the list
  // on that ground.
  QList<int> Snelkoppelingen_Van(int moeder) {
    QList<int> uit;
    for (const TDbRow& r :
         Db().Execute("SELECT Nummer FROM Artikels WHERE IsSnelkoppeling = TRUE AND Snelkoppeling = ? "
                      "ORDER BY Nummer",
                      {moeder})
             .rows)
      uit << static_cast<int>(r[0].ToInt64());
    return uit;
  }
  // A column name cannot be a bound parameter, so it is put into the statement text; the number is
  // bound.
  TDbValue Kolom(int nummer, const QString& kolom) {
    return Waarde(QStringLiteral("SELECT %1 FROM Artikels WHERE Nummer = ?").arg(kolom), {nummer});
  }
  // Null gets a text of its own, so that two nulls compare equal while null and an empty text
  // differ.
  static QString Tekst(const TDbValue& v) { return v.IsNull() ? QStringLiteral("null") : v.ToText(); }
  // The shortcut carries its mother's copied columns, its place, and its link.
  void IsSnelkoppelingVan(int snel, int moeder, const TDbValue& eg, const TDbValue& ec, const TDbValue& es) {
    // Walks the shared list of copied columns, so a column added there is compared at once. Moeder
    // must then fill it too: null on both sides would pass without showing that anything was
    // copied.
    for (const char* veld : kSnelkoppelingKopieVelden)
      EXPECT_EQ(Tekst(Kolom(snel, veld)), Tekst(Kolom(moeder, veld))) << veld;
    EXPECT_TRUE(Kolom(snel, "IsSnelkoppeling").ToBool());
    EXPECT_EQ(Kolom(snel, "Snelkoppeling").ToInt64(), moeder);
    // Snelkoppeling has two uses: in a shortcut it is the mother's number, in a mother it is the
    // mark -1.
    EXPECT_EQ(Kolom(moeder, "Snelkoppeling").ToInt64(), -1);
    EXPECT_EQ(Tekst(Kolom(snel, "Artikelgroep")), Tekst(eg));
    EXPECT_EQ(Tekst(Kolom(snel, "Categorie")), Tekst(ec));
    EXPECT_EQ(Tekst(Kolom(snel, "Subcategorie")), Tekst(es));
  }
  // Level and number are compared together, because groups, categories and subcategories are
  // numbered in tables of their own and the same number can occur on several levels. Level 0 is a
  // group, 1 a category and 2 a subcategory.
  QTreeWidgetItem* Node(QTreeWidget* tree, int niveau, int nummer) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if (GroepNodeNiveau(*it) == niveau && GroepNodeNummer(*it) == nummer)
        return *it;
    return nullptr;
  }
  // The dialog as the command shows it, on that node of its tree.
  void Tonen(TArtikelSnelkoppelingAanmakenDialoog& dlg, int niveau, int nummer) {
    dlg.show();
    QApplication::processEvents();
    QTreeWidgetItem* node = Node(dlg.TreeView_Groepen, niveau, nummer);
    ASSERT_NE(node, nullptr);
    dlg.TreeView_Groepen->setCurrentItem(node);
  }
  // Reads the table object's current record, not the database, so it shows where a run left the
  // cursor.
  int Huidig() { return Dm().Artikels_Table->FieldByName("Nummer").AsInteger(); }
  // Must hold after a failed run as well: a flag, busy cursor or progress window left behind would
  // outlast the dialog and affect the rest of the program.
  void NaRun() {
    EXPECT_FALSE(Dm().ArtikelenAanHetKopieren);
    EXPECT_EQ(BusyCursorCount(), 0);
    EXPECT_EQ(VorderingDialog(), nullptr) << "the progress window is closed";
    EXPECT_EQ(Dm().Artikels_Table->State(), dsBrowse);
  }

  int g = 0, c = 0, s = 0, elders = 0;
  QList<int> artikelen;
};

TEST_P(Snelkoppelingen, TheChosenNodeGivesTheShortcutItsPlaceAndTheMotherItsMark) {
  // Level and number of the node, then the group, category and subcategory expected in the
  // shortcut. Choosing subcategory s must also fill in its parents g and c; choosing category c
  // leaves the subcategory null.
  const QList<std::tuple<int, int, TDbValue, TDbValue, TDbValue>> gevallen{
      {0, elders, elders, {}, {}}, {2, s, g, c, s}, {1, c, g, c, {}}};
  int i = 0;
  for (const auto& [niveau, nummer, eg, ec, es] : gevallen) {
    // A fresh mother for each case, so that exactly one shortcut can be expected every time.
    const int moeder = artikelen[i++];
    NaarArtikel(moeder);
    TArtikelSnelkoppelingAanmakenDialoog dlg;
    Tonen(dlg, niveau, nummer);
    // No grid was handed to the dialog, so it shows the single current article.
    EXPECT_TRUE(dlg.GroupBox_Artikel->isVisible());
    EXPECT_FALSE(dlg.GroupBox_Artikelen->isVisible());
    EXPECT_EQ(dlg.findChild<QLineEdit*>("DBText_Artikelcode")->text(), Kolom(moeder, "Artikelcode").ToText());
    dlg.cxButton1Click();
    EXPECT_EQ(dlg.result(), kMrOk);
    const QList<int> snel = Snelkoppelingen_Van(moeder);
    ASSERT_EQ(snel.size(), 1) << nummer;
    IsSnelkoppelingVan(snel[0], moeder, eg, ec, es);
    EXPECT_EQ(Huidig(), moeder) << "the article that was current is current again";
    NaRun();
  }
}

TEST_P(Snelkoppelingen, TwiceGivesTwoAndAShortcutOfAShortcutFollowsItsMother) {
  const int moeder = artikelen[0];
  for (int keer = 0; keer < 2; ++keer) {
    NaarArtikel(moeder);
    TArtikelSnelkoppelingAanmakenDialoog dlg;
    Tonen(dlg, 0, elders);
    dlg.cxButton1Click();
  }
  const QList<int> snel = Snelkoppelingen_Van(moeder);
  ASSERT_EQ(snel.size(), 2);
  // The second run finds the mark already set and must leave it at -1.
  EXPECT_EQ(Kolom(moeder, "Snelkoppeling").ToInt64(), -1);

  // The stock figures as they were when it was made.
  Db().Execute("UPDATE Artikels SET Voorraad = ? WHERE Nummer = ?", {D("99"), moeder});
  // Makes the first shortcut the current article, after the direct update of its mother, so the
  // dialog starts from a shortcut whose own stock is still 17.
  NaarArtikel(snel[0]);
  TArtikelSnelkoppelingAanmakenDialoog dlg;
  Tonen(dlg, 2, s);
  dlg.cxButton1Click();
  const QList<int> nu = Snelkoppelingen_Van(moeder);
  ASSERT_EQ(nu.size(), 3) << "a shortcut of a shortcut links to the mother";
  IsSnelkoppelingVan(nu[2], moeder, g, c, s);
  EXPECT_EQ(Kolom(snel[0], "Snelkoppeling").ToInt64(), moeder) << "the first shortcut still points to its mother";
  EXPECT_TRUE(Kolom(snel[0], "IsSnelkoppeling").ToBool());
  // The mother now has 99 in stock and the chosen shortcut 17; finding 99 proves that the copy was
  // taken from the mother.
  EXPECT_EQ(Kolom(nu[2], "Voorraad").ToDecimalRaw(), C("99").Raw());
  EXPECT_EQ(Snelkoppelingen_Van(snel[0]), QList<int>{});
  EXPECT_EQ(Huidig(), snel[0]);
  NaRun();
}

// The article window's grid over the article table, with rows selected.
class SnelkoppelingenGrid : public Snelkoppelingen {
 protected:
  void SetUp() override {
    Snelkoppelingen::SetUp();
    // The window owns the view and the layout through Qt's parent relation, so view is a plain
    // pointer that ends with venster.
    venster = std::make_unique<QWidget>();
    view = new TcxGridDBTableView(QStringLiteral("Grid_Artikelen2DBTableView1"), venster.get());
    auto* layout = new QVBoxLayout(venster.get());
    layout->addWidget(view);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The article window's list: the group of the mothers.
    Dm().Artikels_Table->SetIndexName("ArtgrpCatSubcatOms");
    // The mothers have no subcategory, so they fall within this range, while a shortcut placed in
    // elders falls outside it and does not appear in the view.
    Dm().Artikels_Table->SetRange({g, c, TDbValue()}, {g, c, TDbValue()});
    view->SetDataSet(Dm().Artikels_Table);
    venster->resize(700, 400);
    venster->show();
    QApplication::processEvents();
  }
  // The window goes first, so that the view is gone before the base fixture takes down what it
  // reads from.
  void TearDown() override {
    venster.reset();
    Snelkoppelingen::TearDown();
  }
  // Selects the view rows of those articles; the last one before stays current.
  void Selecteren(const QList<int>& nummers, int huidig) {
    Dm().Artikels_Table->Refresh();
    ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {huidig}));
    // Lets the view follow the table to the new current row before the selection is built, as a
    // late move could alter the selection.
    QApplication::processEvents();
    QItemSelectionModel* sel = view->selectionModel();
    // Clears the selection and leaves the current index in place; clear() would reset both.
    sel->clearSelection();
    const int kolom = view->ColumnOfField("Nummer");
    for (int r = 0; r < view->model()->rowCount(); ++r)
      if (nummers.contains(view->model()->index(r, kolom).data().toInt()))
        sel->select(view->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // An article outside the table's range has no row to select, and this stops the helper when
    // one is missing.
    ASSERT_EQ(sel->selectedRows().size(), nummers.size());
  }

  std::unique_ptr<QWidget> venster;
  TcxGridDBTableView* view = nullptr;
};

TEST_P(SnelkoppelingenGrid, FourSelectedArticlesGetFourShortcutsFollowingTheirMothers) {
  // The third article is left out and made current, which keeps the current row apart from the
  // selected ones.
  const QList<int> gekozen{artikelen[0], artikelen[1], artikelen[3], artikelen[4]};
  Selecteren(gekozen, artikelen[2]);
  TArtikelSnelkoppelingAanmakenDialoog dlg;
  dlg.ArtikelenGrid = view;
  Tonen(dlg, 0, elders);
  EXPECT_FALSE(dlg.GroupBox_Artikel->isVisible());
  EXPECT_TRUE(dlg.GroupBox_Artikelen->isVisible());
  EXPECT_EQ(dlg.Label_Aantal->text(), "4");

  // The progress the run reports, on the shared window it opens.
  VorderingTonen(-1);
  QList<int> voortgang;
  // The window is opened before the run so that there is a progress bar to connect to. The slot
  // writes to a local list, so the window has to be closed before the test returns.
  QObject::connect(VorderingDialog()->ProgressBar1, &QProgressBar::valueChanged, [&](int v) { voortgang << v; });
  VorderingZetten(0, QString());
  dlg.cxButton1Click();
  VorderingStoppen();
  // Four articles in two steps each make eight steps of 12.5 percent, with halves rounded up: 12.5
  // gives 13, 37.5 gives 38 and 87.5 gives 88.
  EXPECT_EQ(voortgang, (QList<int>{13, 25, 38, 50, 63, 75, 88}));

  for (int moeder : gekozen) {
    const QList<int> snel = Snelkoppelingen_Van(moeder);
    ASSERT_EQ(snel.size(), 1) << moeder;
    IsSnelkoppelingVan(snel[0], moeder, elders, {}, {});
  }
  EXPECT_EQ(Snelkoppelingen_Van(artikelen[2]), QList<int>{}) << "the current row was not selected";
  EXPECT_EQ(Huidig(), artikelen[2]);
  EXPECT_EQ(dlg.result(), kMrOk);
  NaRun();
}

TEST_P(SnelkoppelingenGrid, AnInsertRefusedHalfwayLeavesTheFlagClearAndTheMarkUndone) {
  const int geweigerd = artikelen[2];
  // A rule of this test only: the engine refuses a shortcut of that article.
  if (GetParam() == deSQLite)
    Db().Execute(QStringLiteral("CREATE TRIGGER test_weigeren BEFORE INSERT ON Artikels WHEN NEW.Snelkoppeling = %1 "
                                "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END")
                     .arg(geweigerd));
  else
    Db().Execute(QStringLiteral("ALTER TABLE Artikels ADD CONSTRAINT test_weigeren CHECK (Snelkoppeling IS NULL OR "
                                "Snelkoppeling <> %1)")
                     .arg(geweigerd));
  // The refused article has two selected ones before it and one after it, so both the work already
  // done and the work not reached can be checked.
  Selecteren({artikelen[0], artikelen[1], geweigerd, artikelen[3]}, artikelen[4]);
  TArtikelSnelkoppelingAanmakenDialoog dlg;
  dlg.ArtikelenGrid = view;
  // Category c is also the range the view shows, so the new shortcuts land in the very list whose
  // selected rows are being worked through.
  Tonen(dlg, 1, c);
  // The handler lets the error out to its caller, yet the cleanup that NaRun checks must have
  // taken place.
  EXPECT_THROW(dlg.cxButton1Click(), std::exception);
  EXPECT_NE(dlg.result(), kMrOk) << "the dialog stays open";

  EXPECT_EQ(Snelkoppelingen_Van(artikelen[0]).size(), 1) << "shortcuts made before stay";
  EXPECT_EQ(Snelkoppelingen_Van(artikelen[1]).size(), 1);
  EXPECT_EQ(Snelkoppelingen_Van(geweigerd), QList<int>{});
  EXPECT_TRUE(Kolom(geweigerd, "Snelkoppeling").IsNull()) << "the mark went with the refused insert";
  EXPECT_EQ(Snelkoppelingen_Van(artikelen[3]), QList<int>{}) << "the run ended";
  EXPECT_EQ(Huidig(), artikelen[4]);
  NaRun();
  ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {geweigerd}));
  EXPECT_TRUE(Dm().Artikels_Table->FieldByName("Snelkoppeling").IsNull()) << "the table shows what is stored";
  EXPECT_FALSE(Db().InTransaction());
}

INSTANTIATE_TEST_SUITE_P(Engines, Snelkoppelingen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, SnelkoppelingenGrid, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// Another workstation holds a mother: the run ends with the conflict report,
// and the shortcuts made before it stay.
class SnelkoppelingenServer : public SnelkoppelingenGrid {};

// Needs row locks taken with FOR UPDATE, which SQLite does not have. The fixture of its own lets
// this test be instantiated for PostgreSQL alone.
TEST_P(SnelkoppelingenServer, AMotherHeldElsewhereEndsTheRunWithTheConflictReport) {
  const int vast = artikelen[1];
  auto ander = Db().Clone();
  ander->StartTransaction();
  // The lock lasts as long as this second connection's transaction, so that stays open during the
  // whole run. Plain reads do not wait for it, which lets the selection below be made as usual.
  ander->Execute("SELECT Nummer FROM Artikels WHERE Nummer = ? FOR UPDATE", {vast});

  Selecteren({artikelen[0], vast, artikelen[3]}, artikelen[4]);
  TArtikelSnelkoppelingAanmakenDialoog dlg;
  dlg.ArtikelenGrid = view;
  Tonen(dlg, 0, elders);
  std::exception_ptr fout;
  // The exception is kept and handed to the application's handler below, so that the message a
  // user would get can be checked.
  try {
    dlg.cxButton1Click();
  } catch (...) {
    fout = std::current_exception();
  }
  ASSERT_TRUE(fout);
  // The answer must be ready before the handler is called, because the message dialog comes up
  // inside that call.
  scope->AnswerButton(100);
  ApplicationException(fout);
  // The program's own message, not the server's text with its statement.
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"31591"});
  EXPECT_FALSE(scope->Dialogs()[0].instruction.contains("SELECT", Qt::CaseInsensitive) ||
               scope->Dialogs()[0].content.contains("SELECT", Qt::CaseInsensitive));
  ander->Rollback();

  EXPECT_EQ(Snelkoppelingen_Van(artikelen[0]).size(), 1);
  EXPECT_EQ(Snelkoppelingen_Van(vast), QList<int>{});
  EXPECT_TRUE(Kolom(vast, "Snelkoppeling").IsNull());
  EXPECT_EQ(Snelkoppelingen_Van(artikelen[3]), QList<int>{});
  EXPECT_EQ(Huidig(), artikelen[4]);
  NaRun();
}

INSTANTIATE_TEST_SUITE_P(Engines, SnelkoppelingenServer, ::testing::Values(dePostgreSQL), test::EngineName);

}  // namespace
