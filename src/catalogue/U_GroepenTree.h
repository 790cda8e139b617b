#pragma once
// The article-group trees: groups as root nodes, their categories as
// children and the categories' subcategories as grandchildren, each level in
// its order numbers, optionally after three special nodes ("[Snelkassa]",
// "[Losse artikelen]", "[Varianten]"). Every window that lists articles
// fills, copies, reads and follows its tree through these routines.
//
// A node carries its row number (the state index: Artikelgroepnr,
// Categorienr or Subcategorienr; -5, -1 and -4 for the special nodes), its
// kind and its two picture indexes (normal, selected); its level is its depth.
//
//   GroepenTreeVullen(tree, dm.ArtikelgroepenNG_Table, dm.CategorieenNG_Table, dm.SubcategorieenNG_Table,
//                     false, false, dm.Artikels_Table, true, true, false, QString());
//   ArtikelenFilterenOpGroepNode(tree->currentItem(), dm.Artikels_Table, ...);

#include "platform/db/U_DbValue.h"

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace brevanto {

class TDataSet;

// What a node stands for.
enum tGroepNodeSoort : std::uint8_t {
  gnsGroep,
  gnsAdministratieveGroep,  // the group of the payment and delivery articles
  gnsCategorie,
  gnsSubcategorie,
  gnsSnelkassa,
  gnsLosseArtikelen,
  gnsVarianten,
};

// The state indexes of the special nodes.
inline constexpr int kSnelkassaNode = -5;
inline constexpr int kLosseArtikelenNode = -1;
inline constexpr int kVariantenNode = -4;

// A node's level (0 root, 1 category, 2 subcategory), number, kind and
// pictures (indexes into the group tree's picture list).
int GroepNodeNiveau(const QTreeWidgetItem* node);
int GroepNodeNummer(const QTreeWidgetItem* node);
tGroepNodeSoort GroepNodeSoort(const QTreeWidgetItem* node);
int GroepNodeAfbeelding(const QTreeWidgetItem* node);
int GroepNodeAfbeeldingGeselecteerd(const QTreeWidgetItem* node);

// Whether the tree's last fill was a groups-only fill: then its nodes'
// numbers are read as group numbers. Each tree keeps its own (a copy takes
// its source's).
bool GroepenTreeAlleenGroepen(const QTreeWidget* tree);

// (Re)fills the tree. Each level is read once, whole and in its "VolgordeNr"
// order, through its component, and the nodes are placed under their parents
// from those lists; the components are left open on "VolgordeNr" without a
// range. The article dataset keeps its current article; without it the tree
// keeps its nodes. Marking (forces groups-only) gives the groups whose number
// is in the comma-separated list the marked pictures, the others the
// unmarked ones.
void GroepenTreeVullen(QTreeWidget* tree, TDataSet* groepen, TDataSet* categorieen, TDataSet* subcategorieen,
                       bool alleenGroepen, bool volledigUitklappen, TDataSet* artikelen, bool specialeNodes,
                       bool eersteSelecteren, bool markeren, const QString& markeerLijst);
// Fills the main window's article tree (when the main window has it) from the
// data module's tables with all levels and the special nodes, selects the
// first node and runs the tree's selection handler once.
void GroepenTreeVullen();

// The target's nodes become a copy of the source's, in one assignment; no
// selection change reaches either tree's handlers meanwhile.
void GroepenTreeKopieren(QTreeWidget* bron, QTreeWidget* doel);

// Restricts the article table to the articles placed at exactly that node
// (a range on "ArtgrpCatSubcatOms"), keeping its current article.
void ArtikelenFilterenOpGroepNode(const QTreeWidgetItem* node, TDataSet* artikelen, TDataSet* groepen,
                                  TDataSet* categorieen, TDataSet* subcategorieen, QWidget* gridView);

// Selects in the target tree every node of the same level and number as the
// node (the last one is current), keeping the article table's current
// article when the target's selection handler moved it.
void GroepNodeSelecteren(const QTreeWidgetItem* node, QTreeWidget* doel, TDataSet* artikelen);

// The group, category and subcategory numbers a node stands for: null where
// the node has none (the loose-articles node gives three nulls), all three
// null without a node. Categories and subcategories are looked up in the
// given components, which stay on what they found.
void GroepNodeNaarSleutels(const QTreeWidgetItem* node, TDataSet* categorieen, TDataSet* subcategorieen,
                           TDbValue& groep, TDbValue& categorie, TDbValue& subcategorie);
// The same through the data module's second components.
void GroepNodeNaarSleutels(const QTreeWidgetItem* node, TDbValue& groep, TDbValue& categorie, TDbValue& subcategorie);

// A node of a tree filled for marking marked or unmarked (its pictures), and
// whether it is marked.
void GroepNodeMarkeren(QTreeWidgetItem* node, bool aan);
bool GroepNodeGemarkeerd(const QTreeWidgetItem* node);
// Makes the first node of that level with that number the current one;
// nothing when there is none.
void GroepNodeFocussen(QTreeWidget* tree, int nummer, int niveau);
// The group's node in the main window's article tree.
void GroepNodeFocussen(int groep);

// Makes the deepest node the article belongs to the current one: its
// subcategory, else its category, else its group (the loose-articles node
// without one). Nothing for an unknown article.
void ArtikelInGroepenTreeTonen(QTreeWidget* tree, int artikelnummer);

// The node selected in the articles window's tree when that window exists
// and has a selection, else the one selected in the main window's article
// tree; nullptr when there is none.
QTreeWidgetItem* GeselecteerdeGroepNode();

}  // namespace brevanto
