/*
 * Builds the widget tree in one pass and hands back plain pointers; Qt's parent links under ouder
 * own the widgets, while signals, tree items and the frame's DeView are left to the caller.
 */
#include "catalogue/Frame_GroepZoekPaneel.h"

#include "catalogue/Frame_ArtikelZoekargumenten.h"

#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brevanto {

rGroepZoekPaneel GroepZoekPaneelMaken(QWidget* ouder, const rGroepZoekNamen& namen) {
  rGroepZoekPaneel p;
  p.tabs = new QTabWidget(ouder);
  p.tabs->setObjectName(namen.tabs);

  p.groepen = new QWidget(p.tabs);
  p.groepen->setObjectName(namen.groepen);
  auto* groepen = new QVBoxLayout(p.groepen);
  groepen->setContentsMargins(namen.marge, namen.marge, namen.marge, namen.marge);
  p.boom = new QTreeWidget(p.groepen);
  p.boom->setObjectName(namen.boom);
  p.boom->setHeaderHidden(true);
  p.boom->setEditTriggers(QAbstractItemView::NoEditTriggers);
  p.boom->setSelectionMode(QAbstractItemView::SingleSelection);
  groepen->addWidget(p.boom);

  p.zoeken = new QWidget(p.tabs);
  p.zoeken->setObjectName(namen.zoeken);
  auto* zoeken = new QVBoxLayout(p.zoeken);
  zoeken->setContentsMargins(namen.marge, namen.marge, namen.marge, namen.marge);
  p.zoekFrame = new TArtikelZoekargumentenFrame(p.zoeken);
  // Fixed, unlike the names taken from namen, so the frame is found under the same name in each
  // window.
  p.zoekFrame->setObjectName(QStringLiteral("ArtikelZoekargumentenFrame"));
  zoeken->addWidget(p.zoekFrame);
  // Takes the spare height, keeping the frame at the top of its page.
  zoeken->addStretch(1);

  // Adding order sets the indexes: groups 0, search 1; the first page added becomes current.
  p.tabs->addTab(p.groepen, QStringLiteral("&Groepen"));
  p.tabs->addTab(p.zoeken, QStringLiteral("&Zoeken"));
  return p;
}

}  // namespace brevanto
