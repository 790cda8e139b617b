#pragma once
// The program's scroll box: both scroll bars step 20 pixels and follow the
// thumb while it is dragged, and a wheel turn always moves the content at
// least one step before the box's own wheel scrolling runs, so a box whose
// content barely overflows still answers the wheel.

#include <QScrollArea>

namespace brevanto {

class TbrcxScrollBox : public QScrollArea {
  Q_OBJECT

 public:
  explicit TbrcxScrollBox(QWidget* parent = nullptr);

  static constexpr int kStap = 20;

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace brevanto
