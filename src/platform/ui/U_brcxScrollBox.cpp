/*
 * Adds a fixed step on the vertical bar to QScrollArea's own wheel scrolling; setValue keeps it
 * within the bar's range.
 */
#include "platform/ui/U_brcxScrollBox.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace brevanto {

TbrcxScrollBox::TbrcxScrollBox(QWidget* parent) : QScrollArea(parent) {
  for (QScrollBar* balk : {horizontalScrollBar(), verticalScrollBar()}) {
    balk->setValue(0);
    balk->setSingleStep(kStap);
    balk->setTracking(true);
  }
}

void TbrcxScrollBox::wheelEvent(QWheelEvent* event) {
  // Towards the user (a negative turn) is down.
  const int draai = event->angleDelta().y();
  if (draai != 0) {
    QScrollBar* balk = verticalScrollBar();
    balk->setValue(balk->value() + (draai < 0 ? kStap : -kStap));
  }
  QScrollArea::wheelEvent(event);
  // Accepted even at the end of the range, so the turn does not scroll an enclosing box.
  event->accept();
}

}  // namespace brevanto
