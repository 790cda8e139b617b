#pragma once
// Filtering an article list on the node of an article-group tree.

class QTreeWidgetItem;

namespace brevanto {

class TDataSet;
class TcxGridDBTableView;

// Filters the articles on the node's group, category or subcategory (the
// list's columns Artikelgroep, Categorie and Subcategorie), looked up in the
// group, category and subcategory tables.
void ArtikelenFilterenOpGroepNode(QTreeWidgetItem* node, TDataSet& artikelen, TDataSet* groepen, TDataSet* categorieen,
                                  TDataSet* subcategorieen, TcxGridDBTableView* lijst);

}  // namespace brevanto
