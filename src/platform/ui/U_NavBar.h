#pragma once
// A small navigation bar: a column of flat, checkable items, each with a
// caption, a hint and the index of its picture in the bar's picture list. A
// click chooses the item (one at a time) and reports it; windows use it for
// one item per shop language and the like.

#include <QList>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QVBoxLayout;

namespace brevanto {

class TNavBarItem : public QToolButton {
  Q_OBJECT

 public:
  TNavBarItem(const QString& caption, const QString& hint, int smallImageIndex, QWidget* parent);
  int SmallImageIndex() const { return smallImageIndex_; }

 private:
  int smallImageIndex_;
};

class TNavBar : public QWidget {
  Q_OBJECT

 public:
  explicit TNavBar(QWidget* parent = nullptr);

  // The picture of an index (the window's own picture list); items made
  // before it is set keep none.
  std::function<QIcon(int)> Images;
  // What the window remembers in the bar's group (the item chosen last).
  int GroupTag = 0;

  TNavBarItem* AddItem(const QString& caption, const QString& hint, int smallImageIndex);
  void ClearItems();
  const QList<TNavBarItem*>& Items() const { return items_; }
  // Chooses the item as a click would.
  void Click(TNavBarItem* item);

 signals:
  void LinkClicked(TNavBarItem* link);

 private:
  QVBoxLayout* layout_ = nullptr;
  QButtonGroup* groep_ = nullptr;
  QList<TNavBarItem*> items_;
};

}  // namespace brevanto
