#pragma once
// The list of label layouts of a kind's folder that the label windows show:
// its sub-folders and the files whose extension is exactly ".lbl" (a file
// "Adres.LBL" is not one), by name, folders first.

#include <QString>

class QTreeWidget;

namespace brevanto {

// Fills the tree with the folder's layouts; the folder is the tree's root.
void LabelBestandenVullen(QTreeWidget* lijst, const QString& map);
// The layout file chosen in the tree (its whole path); empty when none or a
// folder is chosen.
QString GekozenLabelBestand(const QTreeWidget* lijst);

}  // namespace brevanto
