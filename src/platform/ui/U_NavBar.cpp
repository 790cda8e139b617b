/*
 * Shows a column of checkable buttons, one checked at a time, and emits LinkClicked with the one
 * clicked. Each item is entered in the layout, the exclusive button group and items_, and
 * ClearItems undoes all three.
 */
#include "platform/ui/U_NavBar.h"

#include <QButtonGroup>
#include <QVBoxLayout>

namespace brevanto {

TNavBarItem::TNavBarItem(const QString& caption, const QString& hint, int smallImageIndex, QWidget* parent)
    : QToolButton(parent), smallImageIndex_(smallImageIndex) {
  setText(caption);
  setToolTip(hint);
  setCheckable(true);
  setAutoRaise(true);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

TNavBar::TNavBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("NavBar"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(1);
  layout_->addStretch();
  groep_ = new QButtonGroup(this);
  groep_->setExclusive(true);
}

TNavBarItem* TNavBar::AddItem(const QString& caption, const QString& hint, int smallImageIndex) {
  auto* item = new TNavBarItem(caption, hint, smallImageIndex, this);
  if (Images)
    item->setIcon(Images(smallImageIndex));
  // The constructor's stretch must stay last to keep the items at the top: with two items the
  // count is 3, so the new one goes in at index 2.
  layout_->insertWidget(layout_->count() - 1, item);
  groep_->addButton(item);
  connect(item, &QToolButton::clicked, this, [this, item] { emit LinkClicked(item); });
  items_.append(item);
  return item;
}

void TNavBar::ClearItems() {
  for (TNavBarItem* item : std::as_const(items_)) {
    groep_->removeButton(item);
    // Deleting the widget also takes it out of the layout; the stretch remains.
    delete item;
  }
  items_.clear();
}

void TNavBar::Click(TNavBarItem* item) {
  // Ignores null and items that are not in this bar; click() leads to LinkClicked as a mouse click
  // does.
  if (item != nullptr && items_.contains(item))
    item->click();
}

}  // namespace brevanto
