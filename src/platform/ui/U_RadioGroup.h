#pragma once
// A captioned group of radio buttons that stands for one number: the index
// of the checked item, -1 when none is checked. The settings windows show
// most of their choices this way.
//
//   auto* rg = new TRadioGroup(QStringLiteral("Formaat"), {"RTF", "PDF"}, this);
//   rg->SetItemIndex(1);

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace brevanto {

class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

  int Count() const { return static_cast<int>(buttons_.size()); }
  QRadioButton* Button(int index) const;
  // The checked item, -1 for none.
  int ItemIndex() const;
  // Checks the item; an index outside the items checks none.
  void SetItemIndex(int index);

 signals:
  // The user or the program checked another item (or none).
  void ItemIndexChanged(int index);

 private:
  QButtonGroup* group_;
  QVBoxLayout* column_;
  QList<QRadioButton*> buttons_;
};

}  // namespace brevanto
