#pragma once
// The article-group tree of the main window: groups, categories and
// subcategories with their articles and the special nodes.

namespace brevanto {

// Fills the main window's article tree from the data module's tables (when
// the main window and its tree exist) and selects the first node.
void GroepenTreeVullen();
// Selects the group's node in the main window's article tree.
void GroepNodeFocussen(int groep);

}  // namespace brevanto
