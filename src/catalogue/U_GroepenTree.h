#pragma once
// The article-group tree of the main window: groups, categories and
// subcategories with their articles and the special nodes.

#include "platform/db/U_DbValue.h"

class QTreeWidgetItem;

namespace brevanto {

// Fills the main window's article tree from the data module's tables (when
// the main window and its tree exist) and selects the first node.
void GroepenTreeVullen();
// Selects the group's node in the main window's article tree.
void GroepNodeFocussen(int groep);
// The node selected in the articles window's tree when that window exists
// and has a selection, else the one selected in the main window's article
// tree; nullptr when there is none.
QTreeWidgetItem* GeselecteerdeGroepNode();
// The group, category and subcategory numbers a node of an article tree
// stands for: null where the node has none, all three null without a node.
void GroepNodeNaarSleutels(const QTreeWidgetItem* node, TDbValue& groep, TDbValue& categorie, TDbValue& subcategorie);

}  // namespace brevanto
