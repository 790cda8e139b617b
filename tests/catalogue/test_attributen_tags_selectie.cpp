// Tags, attributes and the selection of an article's tags and attribute
// options: the windows over the data module's real tables, the language bar
// they share, and what accepting a selection writes, on both engines.
#include "catalogue/D_Artikelen.h"
#include "catalogue/D_Artikeltags.h"
#include "catalogue/D_Attributen.h"
#include "catalogue/D_Selectie.h"
#include "catalogue/U_CatalogusVensters.h"
#include "catalogue/U_GroepenTree.h"
#include "catalogue/U_TaalBalk.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_NavBar.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVerwijderen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Runs the windows for tags, attributes and an article's selection on a real database, each test
// once on SQLite and once on PostgreSQL. SetUp empties the tag and attribute tables and fills
// Talen; the helpers then insert rows by plain SQL and return the number of the new row. Because
// those inserts bypass the data module's components, a test refreshes the table before it opens a
// window. The windows work on the data module's own tables, so a test moves the current record
// with Locate on Dm() and checks what was written by reading it back with SQL through Rijen and
// Waarde.
class TagsBasis : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    VerwijderUitDB_OrdDialoogMaken();
    // Link and translation rows go before the rows they belong to, and options before attributes,
    // so no delete leaves a child without its parent, even where a foreign key guards the
    // relation.
    for (const char* t : {"artikelartikeltag", "artikeltagtalen", "artikeltag", "artattributen", "attribuutoptiestalen",
                          "attribuutopties", "attributentalen", "attributen"})
      Db().Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    // Only EN and DE reach the language bar, as items 0 and 1: NL is the base language and FR is
    // not selected. The tests below count on these positions.
    Talen({{"NL", true, true}, {"EN", true, false}, {"DE", true, false}, {"FR", false, false}});
    Verversen(Dm().artikeltag_Table);
    Verversen(Dm().attributen_Table);
  }
  // Replaces the whole Talen table, so a test can call it again after SetUp to work with other
  // languages. Each tuple is the code, whether it is selected and whether it is the base language.
  void Talen(const QList<std::tuple<QString, bool, bool>>& rijen) {
    Db().Execute("DELETE FROM Talen");
    for (const auto& [code, geselecteerd, basis] : rijen)
      Db().Execute("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES (?, ?, ?)",
                   {TDbValue(code), TDbValue(geselecteerd), TDbValue(basis)});
    if (Dm().Talen_Table->Active())
      Dm().Talen_Table->Refresh();
  }
  // Rows written past the component are read again when it is open (the
  // windows open it themselves).
  static void Verversen(TDataSet* t) {
    if (t->Active())
      t->Refresh();
  }
  int Tag(const QString& omschrijving) {
    Db().Execute("INSERT INTO artikeltag (omschrijving) VALUES (?)", {omschrijving});
    // The highest number is that of the row just inserted, as long as numbers rise and nothing
    // else inserts in between. Attribuut and Optie depend on the same.
    return static_cast<int>(Waarde("SELECT MAX(nummer) FROM artikeltag").ToInt64());
  }
  // The caller gives the order, so a test can leave gaps in it (4 and 9, say); all three flags are
  // on.
  int Attribuut(const QString& omschrijving, int volgorde) {
    Db().Execute(
        "INSERT INTO attributen (omschrijving, volgorde, filter, geavzoeken, vergelijken) "
        "VALUES (?, ?, TRUE, TRUE, TRUE)",
        {omschrijving, volgorde});
    return static_cast<int>(Waarde("SELECT MAX(nummer) FROM attributen").ToInt64());
  }
  int Optie(int attribuut, const QString& omschrijving, int volgorde) {
    Db().Execute("INSERT INTO attribuutopties (attribuutnr, omschrijving, volgorde) VALUES (?, ?, ?)",
                 {attribuut, omschrijving, volgorde});
    return static_cast<int>(Waarde("SELECT MAX(nummer) FROM attribuutopties").ToInt64());
  }
  // Flattens a result to one string for comparison: fields joined by a colon, rows by a comma, so
  // two rows read as "1:DE,1:EN". An empty field leaves nothing between the separators, and no
  // rows give an empty string. Queries that can return several rows need an ORDER BY, or the two
  // engines may differ.
  QString Rijen(const QString& sql, const QList<TDbValue>& p = {}) {
    QStringList uit;
    for (const TDbRow& r : Db().Execute(sql, p).rows) {
      QStringList velden;
      for (const TDbValue& v : r)
        velden << v.ToText();
      uit << velden.join(':');
    }
    return uit.join(',');
  }
  // Holds the scripted answers to dialogs. GoogleTest builds a new fixture for each test, so no
  // answer carries over to the next one.
  test::TScriptedPresenterScope scope;
};

// One suite per window, over the same tables.
class TaalBalk : public TagsBasis {};
class Artikeltags : public TagsBasis {};
class Attributen : public TagsBasis {};
class Selectie : public TagsBasis {};

// --- the language bar ----------------------------------------------------

TEST_P(TaalBalk, MakesTheLanguageRowOnFirstChoiceAndRemembersTheLanguage) {
  const int a = Tag(QStringLiteral("Nieuw binnen"));
  const int b = Tag(QStringLiteral("Aanbieding"));
  Verversen(Dm().artikeltag_Table);
  // The class keyword makes the name mean the type, even where a function of the same name is in
  // scope.
  class TArtikeltagsDialoog d;
  d.show();
  ASSERT_TRUE(Dm().artikeltag_Table->Locate("nummer", {a}));
  EXPECT_EQ(Rijen("SELECT nummer FROM artikeltagtalen"), "") << "no row before the page shows";
  // Showing this page is what makes the first language row: the query before it finds none, the
  // one after it finds EN for the current tag.
  d.PageControl->setCurrentWidget(d.TabSheet_Talen);
  ASSERT_EQ(d.NavBar_Talen->Items().size(), 2) << "EN and DE: the base and unselected languages are left out";
  EXPECT_TRUE(d.Panel_Taal->isVisibleTo(&d));
  EXPECT_EQ(d.TaalBalk->Taalcode(), "EN") << "the first language is chosen";
  EXPECT_EQ(Rijen("SELECT nummer, taal FROM artikeltagtalen"), QStringLiteral("%1:EN").arg(a))
      << "chosen once, stored at once";
  EXPECT_EQ(QApplication::focusWidget(), d.Edit_TaalOmschrijving);

  d.NavBar_Talen->Click(d.NavBar_Talen->Items()[1]);
  // GroupTag holds the index of the chosen item, here 1 for DE.
  EXPECT_EQ(d.NavBar_Talen->GroupTag, 1);
  EXPECT_EQ(d.Label_Taal->text(), d.NavBar_Talen->Items()[1]->toolTip()) << "the caption names the language";
  d.Edit_TaalOmschrijving->setText(QStringLiteral("Neu"));
  // Qt emits textEdited only for typing by the user, not for setText, so the test emits it itself
  // to have the text treated as typed.
  emit d.Edit_TaalOmschrijving->textEdited(QStringLiteral("Neu"));
  // Another tag: the remembered language is chosen for it (the typed text
  // posted first).
  ASSERT_TRUE(Dm().artikeltag_Table->Locate("nummer", {b}));
  // Pending events are handled first, so that the bar has followed the move to the other tag
  // before it is checked.
  QApplication::processEvents();
  EXPECT_EQ(d.TaalBalk->Taalcode(), "DE");
  // Tag a has DE with the typed text and EN from the first showing, still empty. Tag b has only
  // DE: the remembered language was used at once, without passing through EN.
  EXPECT_EQ(Rijen("SELECT nummer, taal, omschrijving FROM artikeltagtalen ORDER BY nummer, taal"),
            QStringLiteral("%1:DE:Neu,%1:EN:,%2:DE:").arg(a).arg(b));
  d.reject();
}

TEST_P(TaalBalk, WithoutExtraLanguagesShowsAnEmptyBarAndMakesNothing) {
  // Both languages drop out, each for its own reason: NL is the base and EN is not selected.
  Talen({{"NL", true, true}, {"EN", false, false}});
  Tag(QStringLiteral("Nieuw"));
  Verversen(Dm().artikeltag_Table);
  class TArtikeltagsDialoog d;
  d.show();
  d.PageControl->setCurrentWidget(d.TabSheet_Talen);
  EXPECT_TRUE(d.NavBar_Talen->Items().isEmpty());
  EXPECT_FALSE(d.Panel_Taal->isVisibleTo(&d)) << "no description panel without a language";
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikeltagtalen").ToInt64(), 0);
  d.reject();
}

TEST_P(TaalBalk, OfTheOptionsKeepsItsOwnLanguage) {
  const int kleur = Attribuut(QStringLiteral("Kleur"), 1);
  const int rood = Optie(kleur, QStringLiteral("Rood"), 1);
  Verversen(Dm().attributen_Table);
  class TAttributenDialoog d;
  d.show();
  d.PageControl->setCurrentWidget(d.TabSheet_Talen);
  // Showing the options' page makes the EN row for the option, just as the outer page did for the
  // attribute. The click on DE below adds a second row, which is why the option ends with two rows
  // and the attribute with one.
  d.PageControl_Optie->setCurrentWidget(d.TabSheet_OptieTalen);
  d.NavBar_OptieTalen->Click(d.NavBar_OptieTalen->Items()[1]);
  EXPECT_EQ(d.OptieTaalBalk->Taalcode(), "DE");
  EXPECT_EQ(d.NavBar_OptieTalen->GroupTag, 1);
  EXPECT_EQ(d.TaalBalk->Taalcode(), "EN") << "the attribute's bar keeps its own choice";
  EXPECT_EQ(d.NavBar_Talen->GroupTag, 0);
  EXPECT_EQ(Rijen("SELECT attribuutnr, taalcode FROM attributentalen"), QStringLiteral("%1:EN").arg(kleur));
  EXPECT_EQ(Rijen("SELECT attribuutoptienr, taalcode FROM attribuutoptiestalen ORDER BY taalcode"),
            QStringLiteral("%1:DE,%1:EN").arg(rood));
  d.reject();
}

// --- the two master-data windows ---------------------------------------

TEST_P(Artikeltags, NewTagIsStoredAtOnceAndGoesThroughTheDeleteChecks) {
  class TArtikeltagsDialoog d;
  d.show();
  // SetUp left the table empty, so there is no current tag to edit.
  EXPECT_FALSE(d.PageControl->isEnabled()) << "no tag, no pages";
  d.actNieuw->trigger();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikeltag").ToInt64(), 1) << "stored before anything is typed";
  EXPECT_EQ(QApplication::focusWidget(), d.Edit_Omschrijving);
  EXPECT_TRUE(d.PageControl->isEnabled());
  d.Edit_Omschrijving->setText(QStringLiteral("Duurzaam"));
  emit d.Edit_Omschrijving->textEdited(QStringLiteral("Duurzaam"));
  ASSERT_TRUE(d.Bewaren());
  EXPECT_EQ(Rijen("SELECT omschrijving FROM artikeltag"), "Duurzaam");
  EXPECT_FALSE(d.actOngedaanMaken->isVisible());

  // The answer is set up before the trigger, because the question is asked while the action runs.
  // The refusal comes first, so the same tag is still there for the second, confirmed delete.
  test::VerwijderVraagBeantwoorden(*scope, false);
  d.actVerwijderen->trigger();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikeltag").ToInt64(), 1) << "refused at the question: kept";
  test::VerwijderVraagBeantwoorden(*scope, true);
  d.actVerwijderen->trigger();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikeltag").ToInt64(), 0);
  d.reject();
}

// Starts from the orders 4 and 9, so the new attribute must get 10, which neither a row count nor
// a fixed start would give.
TEST_P(Attributen, NewRowsTakeTheNextOrderAndMovesSwapNeighbours) {
  const int maat = Attribuut(QStringLiteral("Maat"), 4);
  const int stof = Attribuut(QStringLiteral("Stof"), 9);
  Optie(stof, QStringLiteral("Katoen"), 41);  // the highest option order is another attribute's
  Verversen(Dm().attributen_Table);
  class TAttributenDialoog d;
  d.show();
  d.actNieuw->trigger();
  EXPECT_EQ(Rijen("SELECT volgorde, filter, geavzoeken, vergelijken FROM attributen WHERE nummer > ?", {stof}),
            "10:True:True:True")
      << "one above the highest, every flag on";
  EXPECT_FALSE(d.CheckBox_Geavzoeken->isVisibleTo(&d));
  EXPECT_TRUE(d.CheckBox_Filter->isVisibleTo(&d));
  const int nieuw = static_cast<int>(Waarde("SELECT MAX(nummer) FROM attributen").ToInt64());
  // The new attribute is still the current record, so the option is added to it. Its order is 42
  // because the highest order, 41, is taken over the options of all attributes.
  d.OptieNieuw();
  EXPECT_EQ(Rijen("SELECT attribuutnr, volgorde FROM attribuutopties WHERE attribuutnr = ?", {nieuw}),
            QStringLiteral("%1:42").arg(nieuw))
      << "one above the highest of all options";

  ASSERT_TRUE(Dm().attributen_Table->Locate("nummer", {maat}));
  EXPECT_FALSE(d.Action_Attributen_Omhoog->isEnabled()) << "the first cannot go up";
  EXPECT_TRUE(d.Action_Attributen_Omlaag->isEnabled());
  d.Action_Attributen_Omlaag->trigger();
  // The text ends in a comma because the third row is the new attribute, whose description is
  // still empty.
  EXPECT_EQ(Rijen("SELECT omschrijving FROM attributen ORDER BY volgorde, nummer"), "Stof,Maat,");
  ASSERT_TRUE(Dm().attributen_Table->Locate("nummer", {nieuw}));
  EXPECT_FALSE(d.Action_Attributen_Omlaag->isEnabled()) << "the last cannot go down";
  d.reject();
}

// The option orders are Rood 1, S 2 and Blauw 3, with S under the other attribute. Moving Blauw up
// must therefore pass over S and change places with Rood.
TEST_P(Attributen, OptionMovesStayWithinTheirAttribute) {
  const int kleur = Attribuut(QStringLiteral("Kleur"), 1);
  const int ander = Attribuut(QStringLiteral("Maat"), 2);
  const int rood = Optie(kleur, QStringLiteral("Rood"), 1);
  Optie(ander, QStringLiteral("S"), 2);
  const int blauw = Optie(kleur, QStringLiteral("Blauw"), 3);
  Verversen(Dm().attributen_Table);
  class TAttributenDialoog d;
  d.show();
  ASSERT_TRUE(Dm().attributen_Table->Locate("nummer", {kleur}));
  ASSERT_TRUE(Dm().attribuutopties_Table->Locate("nummer", {blauw}));
  QApplication::processEvents();
  EXPECT_TRUE(d.Action_Attribuutopties_Omhoog->isEnabled());
  EXPECT_FALSE(d.Action_Attribuutopties_Omlaag->isEnabled()) << "the other attribute's option is no neighbour";
  d.Action_Attribuutopties_Omhoog->trigger();
  EXPECT_EQ(Rijen("SELECT nummer FROM attribuutopties WHERE attribuutnr = ? ORDER BY volgorde, nummer", {kleur}),
            QStringLiteral("%1,%2").arg(blauw).arg(rood));
  // The option that lies between the two by order keeps its own value of 2.
  EXPECT_EQ(Waarde("SELECT volgorde FROM attribuutopties WHERE attribuutnr = ?", {ander}).ToInt64(), 2);
  d.reject();
}

// --- the selection -------------------------------------------------------

TEST_P(Selectie, AcceptingTheTagsWithTwoRemovedDeletesBoth) {
  // The article starts with publication status 2, so the change to 3 at the end can only come from
  // accepting the selection.
  const int artikel = NieuwArtikel(QStringLiteral("Appel"), {{"Publicatiestatus", 2}});
  const int t1 = Tag(QStringLiteral("A"));
  const int t2 = Tag(QStringLiteral("B"));
  const int t3 = Tag(QStringLiteral("C"));
  for (int t : {t1, t2, t3})
    Db().Execute("INSERT INTO artikelartikeltag (artnr, tagnr) VALUES (?, ?)", {artikel, t});
  Dm().Artikels_Table->Refresh();
  // The dialog reads and writes the tags of the data module's current article, so that article is
  // chosen before VulData.
  ASSERT_TRUE(Dm().SelecteerArtikel(artikel));
  class TSelectieDialoog d;
  // The type decides which lists VulData loads, so it is set first.
  d.SelectieType = sdtArtikeltags;
  d.VulData();
  // The available list also holds the tags already selected; choosing a tag does not take it out.
  EXPECT_EQ(d.Ids(*d.MemData_Beschikbaar), (QList<int>{t1, t2, t3}));
  ASSERT_EQ(d.Ids(*d.MemData_Geselecteerd), (QList<int>{t1, t2, t3}));
  for (int i = 0; i < 2; ++i) {
    // Going back to the first row each time removes t1 and then t2, which leaves t3.
    d.MemData_Geselecteerd->First();
    d.Verwijderen();
  }
  EXPECT_EQ(d.MemData_Beschikbaar->FieldByName("id").AsInteger(), t2) << "the available list follows the removal";
  ASSERT_TRUE(d.AccepteerData());
  EXPECT_EQ(Rijen("SELECT tagnr FROM artikelartikeltag WHERE artnr = ?", {artikel}), QString::number(t3));
  EXPECT_EQ(Waarde("SELECT Publicatiestatus FROM Artikels WHERE Nummer = ?", {artikel}).ToInt64(), 3)
      << "the published article waits for the next publication";
}

// Kleur has order 1 and Maat 2, and within Kleur Rood has 3 and Blauw 5. The expected list is thus
// rood, blauw, m, although the rows were inserted in the order m, blauw, rood.
TEST_P(Selectie, ListsOptionsByAttributeOrderAndAddsOnlyOnce) {
  const int artikel = NieuwArtikel(QStringLiteral("Shirt"));
  const int maat = Attribuut(QStringLiteral("Maat"), 2);
  const int kleur = Attribuut(QStringLiteral("Kleur"), 1);
  const int m = Optie(maat, QStringLiteral("M"), 1);
  const int blauw = Optie(kleur, QStringLiteral("Blauw"), 5);
  const int rood = Optie(kleur, QStringLiteral("Rood"), 3);
  // Despite its name, attrnr holds the number of an option, not that of an attribute.
  Db().Execute("INSERT INTO artattributen (artnr, attrnr) VALUES (?, ?)", {artikel, m});
  Dm().Artikels_Table->Refresh();
  ASSERT_TRUE(Dm().SelecteerArtikel(artikel));
  class TSelectieDialoog d;
  d.SelectieType = sdtArtikelattributen;
  d.VulData();
  EXPECT_EQ(d.windowTitle(), "Attributen");
  EXPECT_EQ(d.Ids(*d.MemData_Beschikbaar), (QList<int>{rood, blauw, m}));
  EXPECT_EQ(d.MemData_Beschikbaar->FieldByName("omschrijving").AsString(), "Kleur: Rood");
  EXPECT_EQ(d.Ids(*d.MemData_Geselecteerd), (QList<int>{m}));
  // After VulData the available list stands on its first row, rood, and both calls add that same
  // row.
  d.Toevoegen();
  d.Toevoegen();
  EXPECT_EQ(d.Ids(*d.MemData_Geselecteerd), (QList<int>{m, rood})) << "twice added, once listed";
  ASSERT_TRUE(d.AccepteerData());
  EXPECT_EQ(Rijen("SELECT attrnr FROM artattributen WHERE artnr = ? ORDER BY attrnr", {artikel}),
            QStringLiteral("%1,%2").arg(std::min(m, rood)).arg(std::max(m, rood)));
}

TEST_P(Selectie, BulkAddsToTheFiveSelectedArticlesAndRemovesNothing) {
  Db().Execute("INSERT INTO Artikelgroepen (Omschrijving, Volgorde, BetaalBezorgWijzen) VALUES ('Kleding', 1, FALSE)");
  const int groep =
      static_cast<int>(Waarde("SELECT Artikelgroepnr FROM Artikelgroepen WHERE Omschrijving = 'Kleding'").ToInt64());
  QList<int> artikelen;
  // Six articles are made and five selected, so the sixth shows whether the bulk write stays
  // within the selection.
  for (int i = 0; i < 6; ++i)
    artikelen << NieuwArtikel(QStringLiteral("Shirt %1").arg(i), {{"Artikelgroep", groep}, {"Volgorde", i + 1}});
  const int kleur = Attribuut(QStringLiteral("Kleur"), 1);
  const int rood = Optie(kleur, QStringLiteral("Rood"), 1);
  const int blauw = Optie(kleur, QStringLiteral("Blauw"), 2);
  // One article already has another option, to show at the end that a bulk accept leaves existing
  // links alone.
  Db().Execute("INSERT INTO artattributen (artnr, attrnr) VALUES (?, ?)", {artikelen[0], blauw});
  Dm().Artikels_Table->Refresh();

  auto venster = std::make_unique<class TArtikelenDialoog>(nullptr);
  // The bulk selection finds its articles through this global pointer. The test owns the window,
  // so the pointer is cleared again at the end, before the window is destroyed.
  ArtikelenDialoog = venster.get();
  venster->show();
  GroepNodeFocussen(venster->_TreeView_Artikelen, groep, 0);
  // Gives the grid time to load the group's articles: at most 20 rounds of about 10 ms each.
  for (int i = 0; i < 20; ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  TcxGridDBTableView& view = *venster->Grid_Artikelen2DBTableView1;
  ASSERT_EQ(view.model()->rowCount(), 6);
  QItemSelection keuze;
  // Picks one cell in each of the first five rows; the Rows flag below widens that to whole rows.
  for (int r = 0; r < 5; ++r)
    keuze.select(view.model()->index(r, 0), view.model()->index(r, 0));
  view.selectionModel()->select(keuze, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // The window itself tells which articles are selected, so the checks below don't depend on how
  // the grid sorts them.
  const QList<int> gekozen = venster->CreateListOfSelectedArticles();
  ASSERT_EQ(gekozen.size(), 5);

  class TSelectieDialoog d;
  d.SelectieType = sdtArtikelattributenBulk;
  d.VulData();
  EXPECT_TRUE(d.MemData_Geselecteerd->IsEmpty()) << "bulk starts with nothing chosen";
  // Toevoegen takes the current row of the available list, so the list is first placed on rood.
  ASSERT_TRUE(d.MemData_Beschikbaar->Locate("id", {rood}));
  d.Toevoegen();
  ASSERT_TRUE(d.AccepteerData());
  for (int artikel : artikelen) {
    const bool inKeuze = gekozen.contains(artikel);
    EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artattributen WHERE artnr = ? AND attrnr = ?", {artikel, rood}).ToInt64(),
              inKeuze ? 1 : 0)
        << artikel;
  }
  EXPECT_EQ(
      Waarde("SELECT COUNT(*) FROM artattributen WHERE artnr = ? AND attrnr = ?", {artikelen[0], blauw}).ToInt64(), 1)
      << "bulk removes nothing";
  ArtikelenDialoog = nullptr;
}

// An article is current in the data module all the same, so the count of zero also shows that the
// bulk type does not fall back on that article. Accepting still succeeds.
TEST_P(Selectie, BulkWithoutTheArticlesWindowWritesNothing) {
  const int artikel = NieuwArtikel(QStringLiteral("Shirt"));
  const int rood = Optie(Attribuut(QStringLiteral("Kleur"), 1), QStringLiteral("Rood"), 1);
  Dm().Artikels_Table->Refresh();
  ASSERT_TRUE(Dm().SelecteerArtikel(artikel));
  ArtikelenDialoog = nullptr;
  class TSelectieDialoog d;
  d.SelectieType = sdtArtikelattributenBulk;
  d.VulData();
  ASSERT_TRUE(d.MemData_Beschikbaar->Locate("id", {rood}));
  d.Toevoegen();
  EXPECT_TRUE(d.AccepteerData());
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artattributen").ToInt64(), 0);
}

// A TEST_P runs only for the engines listed here, so a new suite needs its own line. EngineName
// makes the name of the engine part of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, TaalBalk, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, Artikeltags, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, Attributen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, Selectie, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
