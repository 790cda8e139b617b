// The article-group tree on a real administration, on both engines: what a
// fill shows and leaves behind, how a node narrows the article table, the
// node routines, the main window's tree that a new article takes its place
// from, and a fill over an administration of real size that reads no
// article rows.
#include "catalogue/U_GroepenTree.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_BusyCursor.h"
#include "platform/db/U_DataSet.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVerwijderen.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// The tree as text: caption and number of each node, children in braces.
QString Boom(const QTreeWidgetItem* node) {
  // Works depth first: a group A numbered 3 holding a category Eerste numbered 7 becomes
  // "A#3{Eerste#7}". A node without children gets no braces, so one string compares captions,
  // numbers, nesting and order at once.
  QString s = node->text(0) + QLatin1Char('#') + QString::number(GroepNodeNummer(node));
  if (node->childCount() > 0) {
    QStringList kinderen;
    for (int i = 0; i < node->childCount(); ++i)
      kinderen << Boom(node->child(i));
    s += QLatin1Char('{') + kinderen.join(QLatin1Char(' ')) + QLatin1Char('}');
  }
  return s;
}

// The top-level nodes joined by spaces in tree order. An empty tree gives an empty string.
QString Boom(const QTreeWidget& tree) {
  QStringList wortels;
  for (int i = 0; i < tree.topLevelItemCount(); ++i)
    wortels << Boom(tree.topLevelItem(i));
  return wortels.join(QLatin1Char(' '));
}

// Finds a node by level and number together, because groups, categories and subcategories are
// numbered in their own tables and the same number can occur at two levels. Level 0 also holds the
// special nodes with their negative numbers. Gives nullptr when there is no such node.
QTreeWidgetItem* Node(QTreeWidget& tree, int niveau, int nummer) {
  for (QTreeWidgetItemIterator it(&tree); *it; ++it)
    if (GroepNodeNiveau(*it) == niveau && GroepNodeNummer(*it) == nummer)
      return *it;
  return nullptr;
}

// Fixture with helpers that insert groups, categories, subcategories and articles straight into
// the database and return their numbers, and helpers that fill the tree, filter through a node and
// read the article table back. Rows inserted this way bypass the open datasets, so a test may need
// a Refresh before it sees them there.
class GroepenTree : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // Each test builds its own classification, without the group a new
    // administration brings.
    for (const char* tabel : {"Subcategorieen", "Categorieen", "Artikelgroepen"})
      Db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabel)));
    // The parent widget owns the tree and deletes it, so no test or tear-down does.
    tree = new QTreeWidget(&ouder);
  }
  // The new number is read back by name, so a test must give each group its own name. The last
  // argument sets BetaalBezorgWijzen, which makes the tree show the group as an administrative
  // one.
  int Groep(const QString& naam, const TDbValue& volgorde, bool administratief = false) {
    Db().Execute("INSERT INTO Artikelgroepen (Omschrijving, Volgorde, BetaalBezorgWijzen) VALUES (?, ?, ?)",
                 {naam, volgorde, administratief});
    return static_cast<int>(
        Waarde("SELECT Artikelgroepnr FROM Artikelgroepen WHERE Omschrijving = ?", {naam}).ToInt64());
  }
  // Read back by group and name, so two groups may each have a category of the same name. The
  // group need not exist; a test uses 9999 to make an orphan.
  int Categorie(int groep, const QString& naam, int volgorde) {
    Db().Execute("INSERT INTO Categorieen (Artikelgroep, Categorie, Volgorde) VALUES (?, ?, ?)",
                 {groep, naam, volgorde});
    return static_cast<int>(
        Waarde("SELECT Categorienr FROM Categorieen WHERE Artikelgroep = ? AND Categorie = ?", {groep, naam})
            .ToInt64());
  }
  // The name must be unique within its group and category, since those three find the number
  // again.
  int Sub(int groep, int categorie, const QString& naam, int volgorde) {
    Db().Execute("INSERT INTO Subcategorieen (Artikelgroep, Categorie, Omschrijving, Volgorde) VALUES (?, ?, ?, ?)",
                 {groep, categorie, naam, volgorde});
    return static_cast<int>(Waarde("SELECT Subcategorienr FROM Subcategorieen WHERE Artikelgroep = ? AND "
                                   "Categorie = ? AND Omschrijving = ?",
                                   {groep, categorie, naam})
                                .ToInt64());
  }
  // A level that is left out is stored as null, and that is what places an article exactly at the
  // group or the category instead of deeper.
  int Artikel(const QString& naam, const TDbValue& g, const TDbValue& c = {}, const TDbValue& s = {}) {
    return NieuwArtikel(naam, {{"Artikelgroep", g}, {"Categorie", c}, {"Subcategorie", s}});
  }
  // By default a full tree with the special nodes and no marking. The fixed false leaves the nodes
  // unexpanded and the fixed true asks for the first node to be selected; a test that needs these
  // otherwise calls GroepenTreeVullen itself.
  void Vullen(bool alleenGroepen = false, bool speciaal = true, bool markeren = false, const QString& lijst = {}) {
    GroepenTreeVullen(tree, Dm().ArtikelgroepenNG_Table, Dm().CategorieenNG_Table, Dm().SubcategorieenNG_Table,
                      alleenGroepen, false, Dm().Artikels_Table, speciaal, true, markeren, lijst);
  }
  void Filteren(const QTreeWidgetItem* node) {
    ArtikelenFilterenOpGroepNode(node, Dm().Artikels_Table, Dm().ArtikelgroepenNG_Table, Dm().CategorieenNG_Table,
                                 Dm().SubcategorieenNG_Table, nullptr);
  }
  // The article numbers the article table lists now, in its order.
  QList<int> Lijst() {
    TDataSet& a = *Dm().Artikels_Table;
    // Walking the table moves its current record, so the place is kept and put back; otherwise a
    // call of Huidig after Lijst would see the end of the list. The bookmark is tested before it
    // is used.
    const TBookmark plek = a.GetBookmark();
    QList<int> nummers;
    for (a.First(); !a.Eof(); a.Next())
      nummers << a.FieldByName("Nummer").AsInteger();
    if (plek.IsValid())
      a.GotoBookmark(plek);
    return nummers;
  }
  void NaarArtikel(int nummer) {
    TDataSet& a = *Dm().Artikels_Table;
    // A range left by an earlier filter could hide the article from Locate, and the Refresh brings
    // in rows that were inserted past the dataset. Both therefore come before the search.
    a.CancelRange();
    a.Refresh();
    ASSERT_TRUE(a.Locate("Nummer", {nummer}));
  }
  int Huidig() { return Dm().Artikels_Table->FieldByName("Nummer").AsInteger(); }

  QWidget ouder;
  QTreeWidget* tree = nullptr;
};

// The rows are inserted in another order than the tree must show: B comes before A, and Tweede
// before Eerste. A fill that followed the numbers instead of Volgorde would give a different text.
TEST_P(GroepenTree, AFillShowsTheLevelsInTheirOrderAfterTheSpecialNodesAndKeepsTheArticle) {
  const int b = Groep("B", 2);
  const int a = Groep("A", 1);
  const int gelijk = Groep("Gelijk", 2);  // same order number as B: after it, by number
  const int admin = Groep("Kosten", 3, true);
  const int c2 = Categorie(a, "Tweede", 2);
  const int c1 = Categorie(a, "Eerste", 1);
  const int cb = Categorie(b, "Onder B", 1);
  Categorie(9999, "Wees", 1);  // its group is missing: never shown
  const int s2 = Sub(a, c1, "Rood", 2);
  const int s1 = Sub(a, c1, "Blauw", 1);
  // Here the group exists but the category does not, so the row has no parent node to hang under
  // and must stay out of the text as well.
  Sub(a, 9999, "Wees", 1);
  const int artikel = Artikel("Getoond", b);
  // Gives the fill a current article that it has to restore; Huidig is compared with it
  // afterwards.
  NaarArtikel(artikel);

  Vullen();
  // The special nodes come first. Then A has order 1, B and Gelijk share order 2 and fall back on
  // their numbers, and Kosten has order 3. Within A, Eerste (1) stands before Tweede (2), and
  // within Eerste, Blauw (1) before Rood (2).
  EXPECT_EQ(Boom(*tree).toStdString(),
            QStringLiteral("[Snelkassa]#-5 [Losse artikelen]#-1 [Varianten]#-4 A#%1{Eerste#%2{Blauw#%3 Rood#%4} "
                           "Tweede#%5} B#%6{Onder B#%7} Gelijk#%8 Kosten#%9")
                .arg(a)
                .arg(c1)
                .arg(s1)
                .arg(s2)
                .arg(c2)
                .arg(b)
                .arg(cb)
                .arg(gelijk)
                .arg(admin)
                .toStdString());
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)) << "the first node is selected";
  EXPECT_FALSE(tree->isHidden());
  EXPECT_TRUE(tree->isEnabled());
  // A count of zero means that each busy cursor the fill set was also taken away again.
  EXPECT_EQ(BusyCursorCount(), 0);
  EXPECT_FALSE(GroepenTreeAlleenGroepen(tree));
  EXPECT_EQ(Huidig(), artikel) << "the article shown stays current";

  // Kinds and pictures (normal, selected) of each kind of node.
  const QList<std::tuple<QTreeWidgetItem*, tGroepNodeSoort, int, int>> soorten{
      {tree->topLevelItem(0), gnsSnelkassa, 16, 16},
      {tree->topLevelItem(1), gnsLosseArtikelen, -1, -1},
      {tree->topLevelItem(2), gnsVarianten, 10, 11},
      {Node(*tree, 0, a), gnsGroep, 0, 3},
      {Node(*tree, 0, admin), gnsAdministratieveGroep, 6, 7},
      {Node(*tree, 1, c1), gnsCategorie, 1, 4},
      {Node(*tree, 2, s1), gnsSubcategorie, 2, 5}};
  // Losse artikelen has -1 for both pictures. An ordinary group and an administrative one differ
  // in kind and in pictures, 0 and 3 against 6 and 7, though both are level 0 nodes from the same
  // table.
  for (const auto& [node, soort, normaal, gekozen] : soorten) {
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(GroepNodeSoort(node), soort) << node->text(0).toStdString();
    EXPECT_EQ(GroepNodeAfbeelding(node), normaal) << node->text(0).toStdString();
    EXPECT_EQ(GroepNodeAfbeeldingGeselecteerd(node), gekozen) << node->text(0).toStdString();
  }

  // The components stay open on their order, without a range.
  for (TDataSet* ds :
       {static_cast<TDataSet*>(Dm().ArtikelgroepenNG_Table), static_cast<TDataSet*>(Dm().CategorieenNG_Table),
        static_cast<TDataSet*>(Dm().SubcategorieenNG_Table)}) {
    // These datasets are shared through the data module. One left closed, on another index or
    // within a range would show other rows to whoever reads it next.
    EXPECT_TRUE(ds->Active());
    EXPECT_EQ(ds->IndexName().toStdString(), "VolgordeNr");
    EXPECT_FALSE(ds->HasRange());
  }

  // Without special nodes, and groups only; a second fill replaces the nodes.
  Vullen(true, false);
  // Exactly four nodes: nothing of the first fill is left, the special nodes are gone, and A has
  // no braces although its categories still exist.
  EXPECT_EQ(Boom(*tree).toStdString(),
            QStringLiteral("A#%1 B#%2 Gelijk#%3 Kosten#%4").arg(a).arg(b).arg(gelijk).arg(admin).toStdString());
  EXPECT_TRUE(GroepenTreeAlleenGroepen(tree));

  // Without an article dataset the tree keeps its nodes.
  GroepenTreeVullen(tree, Dm().ArtikelgroepenNG_Table, Dm().CategorieenNG_Table, Dm().SubcategorieenNG_Table, false,
                    false, nullptr, true, true, false, QString());
  // The call asks for a full tree with special nodes, which would give seven top-level nodes and
  // clear the groups-only mark. Four nodes and a mark that is still set show that it stopped
  // before touching either.
  EXPECT_EQ(tree->topLevelItemCount(), 4);
  EXPECT_TRUE(GroepenTreeAlleenGroepen(tree)) << "a fill that did nothing records nothing";
}

// The two categories belong to different groups. Were the master link still active while reading,
// Categorieen_Table would offer just those of one current group, and the other group would come
// out without its child.
TEST_P(GroepenTree, AFillThroughTheDetailComponentsReadsEveryCategory) {
  const int a = Groep("A", 1);
  const int b = Groep("B", 2);
  const int ca = Categorie(a, "Van A", 1);
  const int cb = Categorie(b, "Van B", 1);
  const int sb = Sub(b, cb, "Onder B", 1);
  // The window's components hang on their masters; the fill reads each level whole.
  GroepenTreeVullen(tree, Dm().ArtikelGroepen_Table, Dm().Categorieen_Table, Dm().Subcategorieen_Table, false, true,
                    Dm().Artikels_Table, false, false, false, QString());
  EXPECT_EQ(
      Boom(*tree).toStdString(),
      QStringLiteral("A#%1{Van A#%2} B#%3{Van B#%4{Onder B#%5}}").arg(a).arg(ca).arg(b).arg(cb).arg(sb).toStdString());
  EXPECT_TRUE(Node(*tree, 0, b)->isExpanded()) << "full expand";
  EXPECT_EQ(Dm().Categorieen_Table->MasterSource(), Dm().ArtikelGroepen_DataSource) << "the master link comes back";
  EXPECT_EQ(tree->currentItem(), nullptr) << "no first node asked for";
}

// One article is placed at each depth of the same branch, so a node that also took in deeper
// articles would list too many. The article in group 9998 belongs to no node and may not turn up
// anywhere.
TEST_P(GroepenTree, ANodeListsOnlyTheArticlesPlacedAtExactlyThatLevel) {
  const int g = Groep("G", 1);
  const int c = Categorie(g, "C", 1);
  const int s = Sub(g, c, "S", 1);
  const int inGroep = Artikel("In groep", g);
  const int inCategorie = Artikel("In categorie", g, c);
  const int inSub = Artikel("In sub", g, c, s);
  const int los = Artikel("Los", TDbValue());
  const int variant = Artikel("Variant", -4);
  Artikel("Elders", 9998);
  NaarArtikel(inSub);
  Vullen();

  // Losse artikelen lists the article whose group is null, while Varianten lists the one whose
  // stored group is really -4. No article here has the number of Snelkassa as its group, so that
  // node gives an empty list.
  const QList<std::pair<QTreeWidgetItem*, QList<int>>> gevallen{
      {Node(*tree, 0, g), {inGroep}},
      {Node(*tree, 1, c), {inCategorie}},
      {Node(*tree, 2, s), {inSub}},
      {Node(*tree, 0, kLosseArtikelenNode), {los}},
      {Node(*tree, 0, kVariantenNode), {variant}},
      {Node(*tree, 0, kSnelkassaNode), {}},
  };
  for (const auto& [node, verwacht] : gevallen) {
    ASSERT_NE(node, nullptr);
    Filteren(node);
    EXPECT_EQ(Lijst(), verwacht) << node->text(0).toStdString();
    // Special nodes and ordinary ones alike leave the article table on this one index.
    EXPECT_EQ(Dm().Artikels_Table->IndexName().toStdString(), "ArtgrpCatSubcatOms");
  }
  // The article that was current stays when it is listed.
  Filteren(Node(*tree, 2, s));
  EXPECT_EQ(Huidig(), inSub);

  // A groups-only fill of another window's tree leaves this tree's reading.
  QWidget ander;
  auto* groepenBoom = new QTreeWidget(&ander);
  GroepenTreeVullen(groepenBoom, Dm().ArtikelgroepenNG_Table, Dm().CategorieenNG_Table, Dm().SubcategorieenNG_Table,
                    true, false, Dm().Artikels_Table, false, false, false, QString());
  EXPECT_TRUE(GroepenTreeAlleenGroepen(groepenBoom));
  // Whether a tree was filled with groups only is kept for each tree apart. Were it shared, the
  // fill of the other tree would make the next filter read the category number as a group number.
  EXPECT_FALSE(GroepenTreeAlleenGroepen(tree));
  Filteren(Node(*tree, 1, c));
  EXPECT_EQ(Lijst(), QList<int>{inCategorie});

  // A category the table no longer has leaves the range as it was.
  Filteren(Node(*tree, 0, g));
  // The tree is not filled again, so it still has the node while the dataset, after its Refresh,
  // no longer has the row. The expected list is the one that the group node set just before.
  Db().Execute("DELETE FROM Categorieen WHERE Categorienr = ?", {c});
  Dm().CategorieenNG_Table->Refresh();
  Filteren(Node(*tree, 1, c));
  EXPECT_EQ(Lijst(), QList<int>{inGroep});

  // After a groups-only fill a node's number is read as a group.
  Vullen(true, false);
  Filteren(Node(*tree, 0, g));
  // With groups only, the range rests on the group alone and takes in articles at all three
  // depths. The index puts the one without a category first and the one with a subcategory last.
  EXPECT_EQ(Lijst(), (QList<int>{inGroep, inCategorie, inSub}));
  Filteren(nullptr);
  // The group is -1 as a plain number here. The loose article has a null group, not -1, so it is
  // not in the list either.
  EXPECT_EQ(Lijst(), QList<int>{}) << "no node: group -1";
}

// In a tree without groups a filter has no effect. The same Losse artikelen node that narrows the
// list in the test above must here leave both articles visible, including the one in group 5,
// which does not exist.
TEST_P(GroepenTree, WithoutGroupsOnlyTheSpecialNodesShowAndFilteringChangesNothing) {
  const int een = Artikel("Een", TDbValue());
  const int twee = Artikel("Twee", 5);
  NaarArtikel(twee);
  Vullen();
  EXPECT_EQ(Boom(*tree).toStdString(), "[Snelkassa]#-5 [Losse artikelen]#-1 [Varianten]#-4");
  // Taken after the fill and before the filter, so the comparison further on is about the filter
  // alone.
  const QList<int> voor = Lijst();
  EXPECT_TRUE(voor.contains(een) && voor.contains(twee));
  Filteren(Node(*tree, 0, kLosseArtikelenNode));
  EXPECT_EQ(Lijst(), voor);
  EXPECT_EQ(Huidig(), twee);
}

// With thirteen groups one number may be part of another, as 3 is of 13, so the list has to be
// matched on whole numbers and not on pieces of text.
TEST_P(GroepenTree, MarkingMarksExactlyTheListedGroupsAndFillsGroupsOnly) {
  QList<int> groepen;
  for (int i = 1; i <= 13; ++i)
    groepen << Groep(QStringLiteral("Groep %1").arg(i), i);
  Categorie(groepen[0], "Niet getoond", 1);
  // Collects the groups with picture 12, the marked ones, in tree order. For the others it also
  // checks that they have picture 14, so a group with neither picture fails the test.
  const auto gemarkeerd = [&] {
    QList<int> uit;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (GroepNodeAfbeelding(tree->topLevelItem(i)) == 12)
        uit << GroepNodeNummer(tree->topLevelItem(i));
      else
        EXPECT_EQ(GroepNodeAfbeelding(tree->topLevelItem(i)), 14);
    return uit;
  };
  const int g3 = groepen[2], g12 = groepen[11], g13 = groepen[12], g1 = groepen[0];
  // An empty entry between two commas is skipped, and text that is not a number marks nothing. An
  // empty list still fills the tree, with all groups unmarked.
  const QList<std::pair<QString, QList<int>>> gevallen{
      {QStringLiteral("%1,%2").arg(g3).arg(g12), {g3, g12}},  {QString::number(g13), {g13}}, {QString(), {}},
      {QStringLiteral("%1,,%2").arg(g3).arg(g12), {g3, g12}}, {QStringLiteral("abc"), {}},
  };
  for (const auto& [lijst, verwacht] : gevallen) {
    // The first argument asks for a full tree, but marking overrules it. The category under the
    // first group is there to show this: its node must have no child.
    Vullen(false, false, true, lijst);
    EXPECT_EQ(gemarkeerd(), verwacht) << lijst.toStdString();
    EXPECT_EQ(tree->topLevelItemCount(), 13);
    EXPECT_EQ(Node(*tree, 0, g1)->childCount(), 0) << "marking fills groups only";
    EXPECT_TRUE(GroepenTreeAlleenGroepen(tree));
    // The selected picture follows the mark: 12 goes with 13 and 14 with 15. In the first case the
    // third group is listed and has 13; in the case of the thirteenth group alone it has 15.
    EXPECT_EQ(GroepNodeAfbeeldingGeselecteerd(Node(*tree, 0, g3)), verwacht.contains(g3) ? 13 : 15);
  }
}

TEST_P(GroepenTree, NodesGiveTheirKeysAndAreFoundAgain) {
  const int g = Groep("G", 1);
  const int c = Categorie(g, "C", 1);
  const int s = Sub(g, c, "S", 1);
  Vullen();
  // Writes the three keys as text with "null" spelled out, so that a key that was left empty
  // cannot pass for a zero.
  const auto sleutels = [&](const QTreeWidgetItem* node) {
    TDbValue a, b, d;
    GroepNodeNaarSleutels(node, Dm().CategorieenNG_Table, Dm().SubcategorieenNG_Table, a, b, d);
    return QStringList{a.IsNull() ? "null" : QString::number(a.ToInt64()),
                       b.IsNull() ? "null" : QString::number(b.ToInt64()),
                       d.IsNull() ? "null" : QString::number(d.ToInt64())}
        .join(',');
  };
  const QString gs = QString::number(g), cs = QString::number(c), ss = QString::number(s);
  EXPECT_EQ(sleutels(Node(*tree, 0, g)), gs + ",null,null");
  EXPECT_EQ(sleutels(Node(*tree, 1, c)), gs + "," + cs + ",null");
  EXPECT_EQ(sleutels(Node(*tree, 2, s)), gs + "," + cs + "," + ss);
  // The two special nodes differ: loose articles are stored with a null group, so the node's -1
  // becomes null, while variants are stored under -4 and keep that number.
  EXPECT_EQ(sleutels(Node(*tree, 0, kLosseArtikelenNode)), "null,null,null");
  EXPECT_EQ(sleutels(Node(*tree, 0, kVariantenNode)), "-4,null,null");
  EXPECT_EQ(sleutels(nullptr), "null,null,null");

  // Focusing: the first node of that level and number; nothing otherwise.
  GroepNodeFocussen(tree, c, 1);
  EXPECT_EQ(tree->currentItem(), Node(*tree, 1, c));
  // No node has this number, and the selection made just before must then survive instead of being
  // cleared.
  GroepNodeFocussen(tree, s + 1000, 2);
  EXPECT_EQ(tree->currentItem(), Node(*tree, 1, c)) << "no subcategory has that number";

  // Following an article to its deepest node.
  const int inSub = Artikel("In sub", g, c, s);
  const int inCat = Artikel("In cat", g, c);
  const int los = Artikel("Los", TDbValue());
  ArtikelInGroepenTreeTonen(tree, inSub);
  EXPECT_EQ(tree->currentItem(), Node(*tree, 2, s));
  ArtikelInGroepenTreeTonen(tree, inCat);
  EXPECT_EQ(tree->currentItem(), Node(*tree, 1, c));
  ArtikelInGroepenTreeTonen(tree, los);
  EXPECT_EQ(tree->currentItem(), Node(*tree, 0, kLosseArtikelenNode));
  ArtikelInGroepenTreeTonen(tree, 987654);
  EXPECT_EQ(tree->currentItem(), Node(*tree, 0, kLosseArtikelenNode)) << "an unknown article moves nothing";
  // In a groups-only tree an article with a category finds no node.
  Vullen(true, false);
  // Cleared first, so that a node selected earlier cannot pass for a result. The article's
  // category has no node in this tree, and the search does not fall back on the group, although
  // that node is there.
  tree->setCurrentItem(nullptr);
  ArtikelInGroepenTreeTonen(tree, inCat);
  EXPECT_EQ(tree->currentItem(), nullptr);
  EXPECT_EQ(sleutels(Node(*tree, 0, g)), gs + ",null,null");
}

// Covers two ways in which one tree passes its state to another: a copy of all nodes, which must
// raise no selection events, and selecting the matching node, which must raise them and still keep
// the current article.
TEST_P(GroepenTree, CopyingAndSelectingBetweenTreesKeepsTheHandlersAndTheArticle) {
  const int g = Groep("G", 1);
  const int c = Categorie(g, "C", 1);
  const int inCat = Artikel("In cat", g, c);
  const int inCat2 = Artikel("In cat 2", g, c);
  Vullen();
  QWidget ander;
  auto* doel = new QTreeWidget(&ander);
  // The target starts with a selected node of its own. Removing that node during the copy would
  // normally raise currentItemChanged, which is what the counter on the target watches for.
  doel->addTopLevelItem(new QTreeWidgetItem(QStringList{"oud"}));
  doel->setCurrentItem(doel->topLevelItem(0));
  int bronSignalen = 0, doelSignalen = 0;
  const auto b = QObject::connect(tree, &QTreeWidget::currentItemChanged, [&] { ++bronSignalen; });
  const auto d = QObject::connect(doel, &QTreeWidget::currentItemChanged, [&] { ++doelSignalen; });
  GroepenTreeKopieren(tree, doel);
  // The counters are for the copy alone; the selections further on change the current node on
  // purpose.
  QObject::disconnect(b);
  QObject::disconnect(d);
  EXPECT_EQ(Boom(*doel), Boom(*tree));
  EXPECT_EQ(bronSignalen, 0);
  EXPECT_EQ(doelSignalen, 0) << "no selection event during the copy";
  EXPECT_TRUE(doel->isEnabled());

  // The target's handler filters the article table and moves it; the
  // article that was current comes back.
  QObject::connect(doel, &QTreeWidget::currentItemChanged, [&] {
    Filteren(doel->currentItem());
    // Moves the table off the article by intent: Last lands on the second article of the category.
    // Finding the first one current afterwards proves that it was located again.
    Dm().Artikels_Table->Last();
  });
  NaarArtikel(inCat);
  // The node passed in belongs to the source tree. The target has its own copy, and that copy is
  // what must become current.
  GroepNodeSelecteren(Node(*tree, 1, c), doel, Dm().Artikels_Table);
  EXPECT_EQ(doel->currentItem(), Node(*doel, 1, c));
  EXPECT_EQ(Lijst(), (QList<int>{inCat, inCat2}));
  EXPECT_EQ(Huidig(), inCat) << "remembered and located again";
  GroepNodeSelecteren(nullptr, doel, Dm().Artikels_Table);
  EXPECT_EQ(doel->currentItem(), Node(*doel, 1, c)) << "no node: nothing changes";
}

// Goes through the main window: the selected node decides the group, category and subcategory that
// a new article is stored with.
TEST_P(GroepenTree, TheMainWindowsTreeGivesANewArticleItsPlace) {
  const int g = Groep("G", 1);
  const int c = Categorie(g, "C", 1);
  const int s = Sub(g, c, "S", 1);
  THoofdscherm hoofd;
  ASSERT_NE(hoofd.TreeView_Artikelen, nullptr);
  // The fill without arguments works on the main window's tree, so the window has to be made
  // first.
  GroepenTreeVullen();
  EXPECT_EQ(GroepNodeNummer(hoofd.TreeView_Artikelen->currentItem()), kSnelkassaNode) << "first node selected";
  EXPECT_EQ(Node(*hoofd.TreeView_Artikelen, 2, s)->text(0), "S");

  // Each row gives the level and number of the node to select, then the group, category and
  // subcategory expected in the new article. Losse artikelen expects null in all three.
  const QList<std::tuple<int, int, TDbValue, TDbValue, TDbValue>> gevallen{
      {2, s, g, c, s}, {1, c, g, c, {}}, {0, g, g, {}, {}}, {0, kLosseArtikelenNode, {}, {}, {}}};
  for (const auto& [niveau, nummer, eg, ec, es] : gevallen) {
    GroepNodeFocussen(hoofd.TreeView_Artikelen, nummer, niveau);
    ASSERT_EQ(GeselecteerdeGroepNode(), Node(*hoofd.TreeView_Artikelen, niveau, nummer));
    // The article table's own insert event takes the node's place and stores the row.
    TDataSet& a = *Dm().Artikels_Table;
    a.Append();
    EXPECT_EQ(a.State(), dsBrowse) << "stored at once";
    const int nieuw = a.FieldByName("Nummer").AsInteger();
    // Read from the database and not from the dataset, so that the check is on the stored row.
    const TDbResult r =
        Db().Execute("SELECT Artikelgroep, Categorie, Subcategorie FROM Artikels WHERE Nummer = ?", {nieuw});
    ASSERT_EQ(r.rows.size(), 1u);
    // Null becomes -99 on both sides. No key in this test has that value, so a null matches only a
    // null.
    EXPECT_EQ(r.rows[0][0].IsNull() ? -99 : r.rows[0][0].ToInt64(), eg.IsNull() ? -99 : eg.ToInt64()) << nummer;
    EXPECT_EQ(r.rows[0][1].IsNull() ? -99 : r.rows[0][1].ToInt64(), ec.IsNull() ? -99 : ec.ToInt64()) << nummer;
    EXPECT_EQ(r.rows[0][2].IsNull() ? -99 : r.rows[0][2].ToInt64(), es.IsNull() ? -99 : es.ToInt64()) << nummer;
  }

  // The window's handler narrows the article list to the node.
  const int inCat = Artikel("In cat", g, c);
  Dm().Artikels_Table->Refresh();
  GroepNodeFocussen(hoofd.TreeView_Artikelen, c, 1);
  // The handler is called directly, so the list is certain to be narrowed before it is read.
  hoofd.TreeView_ArtikelenSelectionChanged();
  const QList<int> lijst = Lijst();
  // The list is not compared as a whole, because the loop above also placed an article in this
  // category. The check is that the new one is present and that each listed article has the right
  // category.
  EXPECT_TRUE(lijst.contains(inCat));
  for (int n : lijst)
    EXPECT_EQ(Waarde("SELECT Categorie FROM Artikels WHERE Nummer = ?", {n}).ToInt64(), c);
  // The group focus of the administrative articles reaches the main window's tree.
  GroepNodeFocussen(g);
  EXPECT_EQ(hoofd.TreeView_Artikelen->currentItem(), Node(*hoofd.TreeView_Artikelen, 0, g));
}

// The category with a subcategory must be refused with message 7001 and stay; the one without must
// go, with no message at all.
TEST_P(GroepenTree, ACategoryWithSubcategoriesIsNotDeleted) {
  const int g = Groep("G", 1);
  const int met = Categorie(g, "Met", 1);
  const int zonder = Categorie(g, "Zonder", 2);
  Sub(g, met, "S", 1);
  TDataSet& groepen = Component("ArtikelGroepen_Table");
  // Categorieen_Table hangs on this table as its master, so the group has to be current before its
  // categories can be located.
  ASSERT_TRUE(groepen.Locate("Artikelgroepnr", {g}));
  TDataSet& cats = Component("Categorieen_Table");
  const auto weg = [&](int nummer) {
    cats.Refresh();
    EXPECT_TRUE(cats.Locate("Categorienr", {nummer}));
    test::VerwijderVraagBeantwoorden(*scope, true);
    // Only the refused category brings up message 7001, so only that one gets an extra answer
    // prepared.
    if (nummer == met)
      scope->AnswerButton(100);  // 7001
    // A refused delete may end in an EAbort. It is caught here because the messages and the row
    // count afterwards decide whether the test passes.
    try {
      cats.Delete();
    } catch (const EAbort&) {
    }
  };
  weg(met);
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"7001"});
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Categorieen WHERE Categorienr = ?", {met}).ToInt64(), 1);
  // Without this the 7001 of the first delete would still be in the list that is checked after the
  // second.
  scope->Clear();
  weg(zonder);
  EXPECT_EQ(scope->MessageNumbers(), QStringList{});
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Categorieen WHERE Categorienr = ?", {zonder}).ToInt64(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, GroepenTree, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// A fill over an administration of real size reads the three levels and no
// article row, and a node then narrows the article list.
class GroepenTreeGroot : public ::testing::TestWithParam<tDbEngine> {
 protected:
  test::TScriptedPresenterScope scope;
};

TEST_P(GroepenTreeGroot, AFillOverAHundredThousandArticlesReadsNoArticleRows) {
  QTemporaryDir map;
  QString fout;
  auto admin = test::BenchAdministratieOpenen({100000, 10, 10}, map.filePath("Winkel"), GetParam(), fout);
  ASSERT_TRUE(admin) << fout.toStdString();
  TDataMod_Ord& dm = admin->DataMod();
  ASSERT_TRUE(dm.BestandenOpenen(false, false));
  TDataSet& artikelen = *dm.Artikels_Table;
  ASSERT_TRUE(artikelen.Active());
  // Stands on the last article, so a fill that left the table at its beginning would be noticed.
  artikelen.Last();
  const int huidig = artikelen.FieldByName("Nummer").AsInteger();

  TDbConnection& db = dm.EDBDatabase.Connection();
  qint64 artikelRijen = 0;
  QStringList artikelVragen;
  db.SetStatementHook([&](const QString& sql, const TDbResult& r) {
    // Counts a statement that names Artikels in any case of letters, unless it also names
    // Artikelgroepen. The name Artikelgroepen does not contain "artikels" itself, so the second
    // test matters for a statement that has both.
    if (sql.contains(QLatin1String("artikels"), Qt::CaseInsensitive) &&
        !sql.contains(QLatin1String("artikelgroepen"), Qt::CaseInsensitive)) {
      // Rows are counted and not statements: a query on the articles that returns nothing is
      // allowed.
      artikelRijen += static_cast<qint64>(r.rows.size());
      artikelVragen << sql.left(120);
    }
  });
  QWidget ouder;
  auto* tree = new QTreeWidget(&ouder);
  GroepenTreeVullen(tree, dm.ArtikelgroepenNG_Table, dm.CategorieenNG_Table, dm.SubcategorieenNG_Table, false, false,
                    &artikelen, true, true, false, QString());
  // The hook comes off before the counting queries below, so they stay out of the figures. It also
  // refers to local variables of this test.
  db.SetStatementHook({});
  EXPECT_EQ(artikelRijen, 0) << artikelVragen.join("\n").toStdString();
  EXPECT_GT(db.StatementCount(), 0);
  EXPECT_EQ(artikelen.FieldByName("Nummer").AsInteger(), huidig);
  const int groepen = static_cast<int>(db.Execute("SELECT COUNT(*) FROM Artikelgroepen").Scalar().ToInt64());
  const int categorieen = static_cast<int>(db.Execute("SELECT COUNT(*) FROM Categorieen").Scalar().ToInt64());
  const int subs = static_cast<int>(db.Execute("SELECT COUNT(*) FROM Subcategorieen").Scalar().ToInt64());
  EXPECT_EQ(tree->topLevelItemCount(), 3 + groepen);
  int nodes = 0;
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    ++nodes;
  // The three special nodes and one node for each row of the three tables. A row that was skipped
  // or shown twice would change the total.
  EXPECT_EQ(nodes, 3 + groepen + categorieen + subs);

  // A subcategory node narrows the list to that subcategory's articles.
  QTreeWidgetItem* sub = nullptr;
  for (QTreeWidgetItemIterator it(tree); *it && !sub; ++it)
    if (GroepNodeNiveau(*it) == 2)
      sub = *it;
  ASSERT_NE(sub, nullptr);
  // The same count sees the rows a node's list reads: a window, not the table.
  db.SetStatementHook([&](const QString& sql, const TDbResult& r) {
    if (sql.contains(QLatin1String("artikels"), Qt::CaseInsensitive) &&
        !sql.contains(QLatin1String("artikelgroepen"), Qt::CaseInsensitive))
      artikelRijen += static_cast<qint64>(r.rows.size());
  });
  ArtikelenFilterenOpGroepNode(sub, &artikelen, dm.ArtikelgroepenNG_Table, dm.CategorieenNG_Table,
                               dm.SubcategorieenNG_Table, nullptr);
  db.SetStatementHook({});
  EXPECT_GT(artikelRijen, 0);
  // Well under the hundred thousand articles in the table, so reading the whole table to show one
  // node would fail here.
  EXPECT_LT(artikelRijen, 2000);
  artikelen.First();
  ASSERT_FALSE(artikelen.Eof());
  int getoond = 0;
  // Fifty rows at most are looked at, which keeps the check short however many articles the
  // subcategory has.
  for (; !artikelen.Eof() && getoond < 50; artikelen.Next(), ++getoond)
    EXPECT_EQ(artikelen.FieldByName("Subcategorie").AsInteger(), GroepNodeNummer(sub));
  EXPECT_GT(getoond, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, GroepenTreeGroot, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
