/*
 * Lays items out in rows that wrap to the width available. Plaatsen holds the wrapping rule and
 * serves two callers: heightForWidth uses it only to measure, setGeometry also to place the items,
 * so the height reported and the rows shown agree. The items in items_ belong to the layout until
 * takeAt hands one out.
 */
#include "platform/ui/U_StroomLayout.h"

#include <QWidget>

namespace brevanto {

TStroomLayout::TStroomLayout(int tussenruimte, QWidget* parent) : QLayout(parent), tussenruimte_(tussenruimte) {
  setContentsMargins(0, 0, 0, 0);
}

// takeAt gives nullptr once the list is empty, which ends the loop; an item taken out is the
// caller's to delete.
TStroomLayout::~TStroomLayout() {
  while (QLayoutItem* item = takeAt(0))
    delete item;
}

void TStroomLayout::addItem(QLayoutItem* item) {
  items_.append(item);
}

int TStroomLayout::count() const {
  return static_cast<int>(items_.size());
}

// value() gives nullptr outside the list, the sign on which Qt's loops over a layout stop.
QLayoutItem* TStroomLayout::itemAt(int index) const {
  return items_.value(index);
}

QLayoutItem* TStroomLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations TStroomLayout::expandingDirections() const {
  return {};
}

bool TStroomLayout::hasHeightForWidth() const {
  return true;
}

int TStroomLayout::heightForWidth(int width) const {
  return Plaatsen(QRect(0, 0, width, 0), false);
}

QSize TStroomLayout::minimumSize() const {
  // As narrow as the widest item: everything else wraps.
  QSize maat;
  for (const QLayoutItem* item : items_)
    if (!item->isEmpty())
      maat = maat.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return maat + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TStroomLayout::sizeHint() const {
  // Everything on one row when there is room for it.
  int breedte = 0, hoogte = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty())
      continue;
    const QSize s = item->sizeHint();
    breedte += (breedte > 0 ? tussenruimte_ : 0) + s.width();
    hoogte = qMax(hoogte, s.height());
  }
  const QMargins m = contentsMargins();
  return {breedte + m.left() + m.right(), hoogte + m.top() + m.bottom()};
}

void TStroomLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Plaatsen(rect, true);
}

int TStroomLayout::Plaatsen(const QRect& rect, bool zetten) const {
  const QRect vlak = rect.marginsRemoved(contentsMargins());
  int x = vlak.x(), y = vlak.y(), rijHoogte = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty())
      continue;
    const QSize s = item->sizeHint().expandedTo(item->minimumSize());
    // QRect's right() is x + width - 1, hence the + 1: in 100 pixels with spacing 4, two items of
    // 48 just fit (52 + 48 = 100). The first item of a row never wraps, so one that is too wide
    // leaves no empty row above it.
    if (x > vlak.x() && x + s.width() > vlak.right() + 1) {
      x = vlak.x();
      y += rijHoogte + tussenruimte_;
      rijHoogte = 0;
    }
    if (zetten)
      item->setGeometry(QRect(QPoint(x, y), s));
    x += s.width() + tussenruimte_;
    rijHoogte = qMax(rijHoogte, s.height());
  }
  const QMargins m = contentsMargins();
  return y + rijHoogte - rect.y() + m.bottom();
}

}  // namespace brevanto
