#pragma once
// An endless marquee bar: a block that slides back and forth, without text,
// to show that the program is alive and watching.

#include <QTimer>
#include <QWidget>

namespace brevanto::trigger {

class TMarqueeBar : public QWidget {
  Q_OBJECT

 public:
  explicit TMarqueeBar(QWidget* parent = nullptr);

  // Pixels the block moves per animation step.
  int Speed() const { return speed_; }
  void SetSpeed(int speed);

  // Left edge of the block, and whether it is moving to the right.
  int Position() const { return position_; }
  bool MovingForward() const { return forward_; }
  int BlockWidth() const;

  // The animation runs unless paused (the window is minimized or hidden).
  void SetPaused(bool paused);
  bool Animating() const { return timer_.isActive(); }

  // One animation step; the bar's timer calls it.
  void Step();

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void UpdateTimer();

  QTimer timer_;
  int speed_ = 2;
  int position_ = 0;
  bool forward_ = true;
  bool paused_ = false;
};

}  // namespace brevanto::trigger
