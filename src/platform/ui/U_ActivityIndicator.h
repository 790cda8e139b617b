#pragma once
// A busy indicator without a measure: a row of dots that run across the
// control, over and over, while Animate is on.

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace brevanto {

class TActivityIndicator : public QWidget {
  Q_OBJECT

 public:
  explicit TActivityIndicator(QWidget* parent = nullptr);

  bool Animate() const { return animate_; }
  void SetAnimate(bool animate);
  // One run of the dots across the control.
  int CycleMs() const { return cycleMs_; }
  void SetCycleMs(int ms) { cycleMs_ = ms > 0 ? ms : 1; }
  QColor DotColor() const { return color_; }
  void SetDotColor(const QColor& color) {
    color_ = color;
    update();
  }

  QSize sizeHint() const override { return {240, 12}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool animate_ = false;
  int cycleMs_ = 6000;
  QColor color_ = QColor(0x80, 0x80, 0x80);
  QElapsedTimer clock_;
  QTimer frames_;
};

}  // namespace brevanto
