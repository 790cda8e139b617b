#include "platform/ui/U_ActivityIndicator.h"

#include <QPainter>

#include <cmath>

namespace brevanto {
namespace {
constexpr int kDots = 5;
constexpr int kFrameMs = 40;
}  // namespace

TActivityIndicator::TActivityIndicator(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMinimumHeight(8);
  frames_.setInterval(kFrameMs);
  connect(&frames_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void TActivityIndicator::SetAnimate(bool animate) {
  if (animate == animate_)
    return;
  animate_ = animate;
  if (animate_) {
    clock_.start();
    frames_.start();
  } else {
    frames_.stop();
  }
  update();
}

void TActivityIndicator::paintEvent(QPaintEvent*) {
  if (!animate_)
    return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color_);
  const double d = std::min(height(), 8);
  const double phase = std::fmod(static_cast<double>(clock_.elapsed()), cycleMs_) / cycleMs_;
  // Each dot follows the one before it a little later; they slow down in the
  // middle of the control, as a group that gathers and spreads again.
  for (int i = 0; i < kDots; ++i) {
    double t = phase - i * 0.04;
    if (t < 0 || t > 1)
      continue;
    const double eased = t < 0.5 ? 0.5 * std::pow(2 * t, 0.6) : 1 - 0.5 * std::pow(2 * (1 - t), 0.6);
    const double x = -d + eased * (width() + d);
    p.drawEllipse(QRectF(x, (height() - d) / 2, d, d));
  }
}

}  // namespace brevanto
