#pragma once
// The program's layout control: a column of captioned items and groups with
// the skin's offsets, so that the windows built on it line up the same way.
// An item is a control with its caption beside it; hiding the item hides the
// caption with it, and a group shows its caption only when it has one.
//
//   auto* lc = new TdxLayoutControlBrevanto(this);
//   TdxLayoutItem* naam = lc->AddItem(QStringLiteral("Naam:"), edtNaam);
//   naam->SetVisible(false);   // caption and field disappear together

#include <QGroupBox>
#include <QList>
#include <QString>
#include <QWidget>

class QFormLayout;
class QLabel;
class QVBoxLayout;

namespace brevanto {

class TdxLayoutGroup;

class TdxLayoutItem {
 public:
  TdxLayoutItem(QFormLayout* layout, const QString& caption, QWidget* control);
  QWidget* Control() const { return control_; }
  QLabel* CaptionLabel() const { return caption_; }
  QString Caption() const;
  void SetCaption(const QString& caption);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

 private:
  QFormLayout* layout_;
  QLabel* caption_;
  QWidget* control_;
  bool visible_ = true;
};

class TdxLayoutGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit TdxLayoutGroup(const QString& caption, QWidget* parent = nullptr);
  TdxLayoutItem* AddItem(const QString& caption, QWidget* control);
  // A control across the whole width, without a caption.
  void AddWidget(QWidget* control);
  const QList<TdxLayoutItem*>& Items() const { return items_; }
  ~TdxLayoutGroup() override;

 private:
  QFormLayout* form_;
  QList<TdxLayoutItem*> items_;
};

class TdxLayoutControlBrevanto : public QWidget {
  Q_OBJECT

 public:
  explicit TdxLayoutControlBrevanto(QWidget* parent = nullptr);

  // The skin's offsets: around the control and between its items.
  static constexpr int kMarge = 8;
  static constexpr int kAfstand = 6;

  // The control's own (captionless) group holds the items added here.
  TdxLayoutItem* AddItem(const QString& caption, QWidget* control);
  void AddWidget(QWidget* control);
  TdxLayoutGroup* AddGroup(const QString& caption);
  void AddSpace(int height);
  // The item of a control, or nullptr.
  TdxLayoutItem* ItemOf(const QWidget* control) const;

 private:
  QVBoxLayout* column_;
  TdxLayoutGroup* root_;
  QList<TdxLayoutGroup*> groups_;
};

}  // namespace brevanto
