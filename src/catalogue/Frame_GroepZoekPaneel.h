#pragma once
// The left panel of the windows that list articles: a page "&Groepen" with
// the group tree and a page "&Zoeken" with the search frame. Each window
// names the parts as its own code and the shell read them.
//
//   rGroepZoekPaneel p = GroepZoekPaneelMaken(this, {"PageControl4", "TabSheet_Groepen", "TabSheet_Zoeken",
//                                                   "TreeView_Artikelen"});

#include <QString>

class QTabWidget;
class QTreeWidget;
class QWidget;

namespace brevanto {

class TArtikelZoekargumentenFrame;

struct rGroepZoekNamen {
  QString tabs, groepen, zoeken, boom;
  // The space around the tree and the search frame on their pages.
  int marge = 2;
};

struct rGroepZoekPaneel {
  QTabWidget* tabs = nullptr;
  QWidget* groepen = nullptr;
  QWidget* zoeken = nullptr;
  QTreeWidget* boom = nullptr;
  TArtikelZoekargumentenFrame* zoekFrame = nullptr;
};

// The panel's tab set with its two pages (more pages may follow), in ouder.
rGroepZoekPaneel GroepZoekPaneelMaken(QWidget* ouder, const rGroepZoekNamen& namen);

}  // namespace brevanto
