/*
 * Shows a list of captions as radio buttons, with the list index as the button group's id, so the
 * checked id is the item index.
 */
#include "platform/ui/U_RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brevanto {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)), column_(new QVBoxLayout(this)) {
  group_->setExclusive(true);
  for (int i = 0; i < items.size(); ++i) {
    auto* knop = new QRadioButton(items[i], this);
    group_->addButton(knop, i);
    column_->addWidget(knop);
    buttons_.append(knop);
  }
  // A change toggles two buttons, the old one off and the new one on; passing on only the second
  // tells listeners once.
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (checked)
      emit ItemIndexChanged(id);
  });
}

QRadioButton* TRadioGroup::Button(int index) const {
  return index >= 0 && index < buttons_.size() ? buttons_[index] : nullptr;
}

int TRadioGroup::ItemIndex() const {
  return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
  if (index == ItemIndex())
    return;
  if (QRadioButton* knop = Button(index)) {
    knop->setChecked(true);
    return;
  }
  // An exclusive group never unchecks its last button by itself.
  group_->setExclusive(false);
  for (QRadioButton* knop : buttons_)
    knop->setChecked(false);
  group_->setExclusive(true);
  // The connection above drops unchecking, so the change to none is announced here.
  emit ItemIndexChanged(-1);
}

}  // namespace brevanto
