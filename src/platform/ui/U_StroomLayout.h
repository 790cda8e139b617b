#pragma once
// A layout that lays its items out in rows, left to right, and starts a new
// row where the next item would pass the right edge: a group of tiles wraps
// to the width it has instead of being cut off.
//
//   auto* rij = new TStroomLayout(4);   // 4 pixels between items and rows
//   rij->addWidget(tegel);

#include <QLayout>
#include <QList>

namespace brevanto {

class TStroomLayout : public QLayout {
 public:
  explicit TStroomLayout(int tussenruimte = 4, QWidget* parent = nullptr);
  ~TStroomLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Lays the items out in rect (only measures when zetten is false); the
  // height used.
  int Plaatsen(const QRect& rect, bool zetten) const;
  QList<QLayoutItem*> items_;
  int tussenruimte_;
};

}  // namespace brevanto
