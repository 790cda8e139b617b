/*
 * Stacks captioned controls in a column: the layout control holds a vertical layout of groups, and
 * each group puts its items in a form layout. Items added to the control itself go to root_, the
 * captionless group at the top. A TdxLayoutItem ties a control to its caption label and is owned
 * by its group, so a pointer to it is valid only as long as that group lives.
 */
#include "platform/ui/U_LayoutControl.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brevanto {

TdxLayoutItem::TdxLayoutItem(QFormLayout* layout, const QString& caption, QWidget* control)
    : layout_(layout), caption_(new QLabel(caption)), control_(control) {
  // An "&" in the caption then makes a shortcut that moves the focus to the control.
  caption_->setBuddy(control);
  layout_->addRow(caption_, control);
  // Comes after addRow, which gives the label its parent; a label shown without one would open as
  // a window.
  caption_->setVisible(!caption.isEmpty());
}

QString TdxLayoutItem::Caption() const {
  return caption_->text();
}

void TdxLayoutItem::SetCaption(const QString& caption) {
  caption_->setText(caption);
  // While the row is hidden only the text changes, or the caption would appear without its
  // control. SetVisible(true) catches up later.
  if (visible_)
    caption_->setVisible(!caption.isEmpty());
}

void TdxLayoutItem::SetVisible(bool visible) {
  visible_ = visible;
  // This shows or hides label and control together, so after showing, an empty caption must be
  // hidden again.
  layout_->setRowVisible(control_, visible);
  if (visible)
    caption_->setVisible(!caption_->text().isEmpty());
}

TdxLayoutGroup::TdxLayoutGroup(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
  form_ = new QFormLayout(this);
  // Without a caption the group adds no margin, so the items of root_ keep just the 8 pixels of
  // the control's column.
  form_->setContentsMargins(caption.isEmpty() ? 0 : TdxLayoutControlBrevanto::kMarge,
                            caption.isEmpty() ? 0 : TdxLayoutControlBrevanto::kMarge,
                            caption.isEmpty() ? 0 : TdxLayoutControlBrevanto::kMarge,
                            caption.isEmpty() ? 0 : TdxLayoutControlBrevanto::kMarge);
  form_->setHorizontalSpacing(TdxLayoutControlBrevanto::kAfstand * 2);
  form_->setVerticalSpacing(TdxLayoutControlBrevanto::kAfstand);
  form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form_->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setFlat(caption.isEmpty());
  if (caption.isEmpty())
    setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
}

TdxLayoutGroup::~TdxLayoutGroup() {
  // The items are no QObjects, so no parent frees them; the labels and controls are left to Qt's
  // widget tree.
  qDeleteAll(items_);
}

TdxLayoutItem* TdxLayoutGroup::AddItem(const QString& caption, QWidget* control) {
  auto* item = new TdxLayoutItem(form_, caption, control);
  items_.append(item);
  return item;
}

void TdxLayoutGroup::AddWidget(QWidget* control) {
  // Makes no TdxLayoutItem, so ItemOf gives nullptr for this control.
  form_->addRow(control);
}

TdxLayoutControlBrevanto::TdxLayoutControlBrevanto(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("LayoutControl"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(kMarge, kMarge, kMarge, kMarge);
  column_->setSpacing(kAfstand);
  root_ = new TdxLayoutGroup(QString(), this);
  column_->addWidget(root_);
  groups_.append(root_);
}

TdxLayoutItem* TdxLayoutControlBrevanto::AddItem(const QString& caption, QWidget* control) {
  return root_->AddItem(caption, control);
}

void TdxLayoutControlBrevanto::AddWidget(QWidget* control) {
  root_->AddWidget(control);
}

TdxLayoutGroup* TdxLayoutControlBrevanto::AddGroup(const QString& caption) {
  auto* groep = new TdxLayoutGroup(caption, this);
  column_->addWidget(groep);
  groups_.append(groep);
  return groep;
}

void TdxLayoutControlBrevanto::AddSpace(int height) {
  // The space lands below the last group so far; items added to the control afterwards still go
  // into root_, above it.
  column_->addSpacing(height);
}

TdxLayoutItem* TdxLayoutControlBrevanto::ItemOf(const QWidget* control) const {
  for (const TdxLayoutGroup* g : groups_)
    for (TdxLayoutItem* item : g->Items())
      if (item->Control() == control)
        return item;
  return nullptr;
}

}  // namespace brevanto
