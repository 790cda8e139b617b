/*
 * Places windows on screen and keeps their placement in the user store. The event filter drives
 * it: the first show after a hide calls Restore(), a hide or close calls Save(), and restored_
 * keeps the two in step. SubKey must be set before the window is shown, because with an empty one
 * neither reads or writes anything. Without usable stored values Restore() falls back on
 * VensterCentreren().
 */
#include "platform/ui/U_RegWdwState.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace brevanto {
namespace {
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kState = QStringLiteral("State");  // 0 normal, 1 minimised, 2 maximised
}  // namespace

void VensterCentreren(QWidget& window, QWidget* owner) {
  if (!owner && window.parentWidget())
    owner = window.parentWidget()->window();
  if (owner == &window || (owner && !owner->isVisible()))
    owner = nullptr;
  // A window that has not been sized by anyone takes its own size first.
  if (!window.testAttribute(Qt::WA_Resized))
    window.adjustSize();
  QScreen* screen = owner ? owner->screen() : window.screen();
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  const QRect vrij = screen->availableGeometry();
  const QRect midden = owner ? owner->frameGeometry() : vrij;
  QRect frame(QPoint(), window.size());
  frame.moveCenter(midden.center());
  // On screen: the title bar never above or left of the free area.
  frame.moveLeft(qBound(vrij.left(), frame.left(), qMax(vrij.left(), vrij.right() - frame.width() + 1)));
  // With a free area from 0 to 1039 and a window 600 high, the lowest place for its top is 1039 -
  // 600 + 1 = 440. The qMax keeps that limit from dropping below the area's top, so a window
  // taller than the area starts at the top.
  frame.moveTop(qBound(vrij.top(), frame.top(), qMax(vrij.top(), vrij.bottom() - frame.height() + 1)));
  window.move(frame.topLeft());
}

TPJRegWdwState::TPJRegWdwState(QWidget* window) : QObject(window), window_(window) {
  setObjectName(QStringLiteral("RegWdwState"));
  window_->installEventFilter(this);
}

void TPJRegWdwState::Restore() {
  if (SubKey.isEmpty())
    return;
  TUserStore& store = TUserStore::Root(RootKey);
  const auto left = store.ReadInteger(SubKey, kLeft);
  const auto top = store.ReadInteger(SubKey, kTop);
  const auto width = store.ReadInteger(SubKey, kWidth);
  const auto height = store.ReadInteger(SubKey, kHeight);
  // A placement counts only when all four numbers are there and the size is positive.
  if (!left || !top || !width || !height || *width <= 0 || *height <= 0) {
    VensterCentreren(*window_);
    return;
  }
  QRect frame{static_cast<int>(*left), static_cast<int>(*top), static_cast<int>(*width), static_cast<int>(*height)};
  // A placement on a screen that is gone is pulled back onto the nearest one.
  if (QScreen* screen = QGuiApplication::screenAt(frame.center()); screen == nullptr) {
    // Only the centre was tested. The primary screen takes the lost window, cut to its free area
    // first so that it fits from the top left corner.
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
      const QRect available = primary->availableGeometry();
      frame.setSize(frame.size().boundedTo(available.size()));
      frame.moveTopLeft(available.topLeft());
    }
  }
  window_->resize(frame.size());
  window_->move(frame.topLeft());
  const qint64 state = store.ReadInteger(SubKey, kState).value_or(0);
  // Set after the size and position, which remain the placement to return to. A stored 1 is not
  // acted on: the window opens normal.
  if (state == 2)
    window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
}

void TPJRegWdwState::Save() {
  if (SubKey.isEmpty())
    return;
  TUserStore& store = TUserStore::Root(RootKey);
  const bool maximised = window_->isMaximized();
  const bool minimised = window_->isMinimized();
  // A maximised window keeps the placement it returns to.
  const QRect normal = window_->normalGeometry().isValid() && (maximised || minimised)
                           ? window_->normalGeometry()
                           : QRect(window_->pos(), window_->size());
  // The five values in one save of the store.
  TUserStoreBatch batch;
  batch.WriteInteger(SubKey, kLeft, normal.left());
  batch.WriteInteger(SubKey, kTop, normal.top());
  batch.WriteInteger(SubKey, kWidth, normal.width());
  batch.WriteInteger(SubKey, kHeight, normal.height());
  batch.WriteInteger(SubKey, kState, maximised ? 2 : (minimised ? 1 : 0));
  store.Write(batch);
}

bool TPJRegWdwState::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    switch (event->type()) {
      case QEvent::Show:
        if (!restored_) {
          restored_ = true;
          Restore();
        }
        break;
      case QEvent::Hide:
      case QEvent::Close:
        // Events from the window system itself are not stored. When such a close is accepted, Qt
        // then hides the window itself, and that hide is stored.
        if (restored_ && !event->spontaneous())
          Save();
        // A close can still be refused and leave the window open, so only a hide rearms the
        // restore.
        if (event->type() == QEvent::Hide)
          restored_ = false;  // the next show restores again
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace brevanto
