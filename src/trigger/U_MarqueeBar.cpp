/*
 * Animates a block that slides back and forth inside a framed bar. A timer drives the steps, which
 * move the position, turn it at the ends and request a repaint; painting only reads it. Showing,
 * hiding and pausing all go through one check that starts or stops the timer.
 */
#include "trigger/U_MarqueeBar.h"

#include <QPainter>

#include <algorithm>

namespace brevanto::trigger {
namespace {
constexpr int kStepIntervalMs = 20;
}

TMarqueeBar::TMarqueeBar(QWidget* parent) : QWidget(parent) {
  timer_.setInterval(kStepIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &TMarqueeBar::Step);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TMarqueeBar::SetSpeed(int speed) {
  // Zero or a negative speed would keep the block from travelling, so 1 is the least.
  speed_ = std::max(1, speed);
}

int TMarqueeBar::BlockWidth() const {
  return std::max(16, width() / 4);
}

void TMarqueeBar::SetPaused(bool paused) {
  paused_ = paused;
  UpdateTimer();
}

void TMarqueeBar::Step() {
  // At width 200 the block is 50 wide and end is 148; in a bar too narrow to slide, end is 0 and
  // the block stays put.
  const int end = std::max(0, width() - 2 - BlockWidth());
  position_ += forward_ ? speed_ : -speed_;
  if (position_ >= end) {
    position_ = end;
    forward_ = false;
  } else if (position_ <= 0) {
    position_ = 0;
    forward_ = true;
  }
  update();
}

QSize TMarqueeBar::sizeHint() const {
  return {200, 18};
}

void TMarqueeBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(frame);
  // The bar may have shrunk since the last step, so the position is limited again here.
  const int left = 1 + std::clamp(position_, 0, std::max(0, width() - 2 - BlockWidth()));
  painter.fillRect(QRect(left, 1, std::min(BlockWidth(), width() - 2), height() - 2),
                   palette().color(QPalette::Highlight));
}

void TMarqueeBar::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  UpdateTimer();
}

void TMarqueeBar::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  UpdateTimer();
}

void TMarqueeBar::UpdateTimer() {
  // A minimized window still counts as visible; the form pauses the bar then,
  // so that an idle program does not wake up fifty times a second.
  if (isVisible() && !paused_)
    timer_.start();
  else
    timer_.stop();
}

}  // namespace brevanto::trigger
