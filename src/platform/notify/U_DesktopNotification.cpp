/*
 * Reaches the user through the desktop's notification service or through toast windows drawn by
 * the program itself. The two routes are independent: the bus call only reports success or
 * failure, and turning to a toast is up to the caller. A toast is built hidden, entered in the
 * manager's list, placed by Arrange, slid in and timed. When it goes, its signals lead back to the
 * manager, which drops it and lays out the rest.
 */
#include "platform/notify/U_DesktopNotification.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {

bool DesktopNotify(const QString& title, const QString& body, bool warning, int expireMs) {
  const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  if (address.isEmpty())
    return false;
  // One connection per bus address, so that a changed session (tests start
  // their own) is followed.
  QDBusConnection bus =
      QDBusConnection::connectToBus(address, QStringLiteral("brevanto-notify-") + QString::number(qHash(address)));
  if (!bus.isConnected())
    return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  // The arguments must come in this order and with these types. The 0u goes out as an unsigned
  // integer and asks for a new notification instead of replacing one; the action list and the
  // hints stay empty.
  call << QStringLiteral("Brevanto") << 0u
       << (warning ? QStringLiteral("dialog-warning") : QStringLiteral("dialog-information")) << title << body
       << QStringList() << QVariantMap() << expireMs;
  // This blocks the calling thread for up to 3000 ms. A timeout or a missing service comes back as
  // an error message, not as a reply, and so gives false.
  const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
  return reply.type() == QDBusMessage::ReplyMessage;
}

// The pictures are made on the first call, which needs a running QApplication for the style and
// the pixmaps. The order of the loop fixes the indexes 0 and 1.
const QList<QPixmap>& ImageList_BrevantoIcoon() {
  static const QList<QPixmap> pictures = [] {
    QList<QPixmap> list;
    const QStyle* style = QApplication::style();
    for (const auto kind : {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning}) {
      QPixmap picture = style ? style->standardIcon(kind).pixmap(44, 44) : QPixmap();
      if (picture.isNull() || picture.width() != 44) {
        // Fallback: a plain round mark in the caption's colour.
        picture = QPixmap(44, 44);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(kind == QStyle::SP_MessageBoxWarning ? QColor(0xE8, 0xA0, 0x00) : QColor(0x2B, 0x57, 0x9A));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(2, 2, 40, 40);
      }
      list << picture;
    }
    return list;
  }();
  return pictures;
}

// Builds the toast without showing it or starting its timer; Show does both after placing it. With
// no parent, the window is freed by its own close through WA_DeleteOnClose.
TAlertWindow::TAlertWindow(const QString& title, const QString& body, int pictureIndex, int displayMs)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("AlertWindow"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::NoFocus);
  setMinimumWidth(TAlertWindowManager::kMinWidth);
  setFixedWidth(TAlertWindowManager::kWidth);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("AlertCaptionBar"));
  bar->setAutoFillBackground(true);
  QPalette barPalette = bar->palette();
  barPalette.setColor(QPalette::Window, QColor(0x2B, 0x57, 0x9A));
  barPalette.setColor(QPalette::WindowText, Qt::white);
  barPalette.setColor(QPalette::ButtonText, Qt::white);
  bar->setPalette(barPalette);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(8, 4, 4, 4);
  Caption = new QLabel(title, bar);
  QFont captionFont(QStringLiteral("Tahoma"));
  captionFont.setPixelSize(13);
  captionFont.setBold(true);
  Caption->setFont(captionFont);
  Caption->setWordWrap(true);
  barLayout->addWidget(Caption, 1);
  PinButton = new QToolButton(bar);
  PinButton->setObjectName(QStringLiteral("PinButton"));
  PinButton->setCheckable(true);
  PinButton->setText(QStringLiteral("\U0001F4CC"));
  PinButton->setToolTip(tr("Pin"));
  PinButton->setFocusPolicy(Qt::NoFocus);
  PinButton->setAutoRaise(true);
  CloseButton = new QToolButton(bar);
  CloseButton->setObjectName(QStringLiteral("CloseButton"));
  CloseButton->setText(QStringLiteral("\u2715"));
  CloseButton->setToolTip(tr("Close"));
  CloseButton->setFocusPolicy(Qt::NoFocus);
  CloseButton->setAutoRaise(true);
  barLayout->addWidget(PinButton);
  barLayout->addWidget(CloseButton);
  outer->addWidget(bar);

  auto* content = new QWidget(this);
  auto* contentLayout = new QHBoxLayout(content);
  contentLayout->setContentsMargins(10, 10, 10, 10);
  contentLayout->setSpacing(10);
  Picture = new QLabel(content);
  const auto& pictures = ImageList_BrevantoIcoon();
  Picture->setPixmap(pictures.value(pictureIndex == 1 ? 1 : 0));
  Picture->setFixedSize(44, 44);
  contentLayout->addWidget(Picture, 0, Qt::AlignTop);
  Text = new QLabel(body, content);
  QFont textFont(QStringLiteral("Tahoma"));
  textFont.setPixelSize(11);
  Text->setFont(textFont);
  Text->setWordWrap(true);
  // Plain text keeps characters such as < in the body from being read as markup.
  Text->setTextFormat(Qt::PlainText);
  contentLayout->addWidget(Text, 1);
  outer->addWidget(content);
  // Fitted to the text at the fixed width.
  setFixedHeight(heightForWidth(TAlertWindowManager::kWidth) > 0 ? heightForWidth(TAlertWindowManager::kWidth)
                                                                 : sizeHint().height());
  setProperty("pictureIndex", pictureIndex == 1 ? 1 : 0);

  DisplayTimer = new QTimer(this);
  DisplayTimer->setSingleShot(true);
  DisplayTimer->setInterval(displayMs);
  connect(DisplayTimer, &QTimer::timeout, this, [this] {
    if (!Pinned())
      HideAnimated();
  });
  // Unpinning starts the whole display time again, not the rest: with 5000 ms, a toast pinned
  // after 4000 ms stays another 5000 ms once released.
  connect(PinButton, &QToolButton::toggled, this, [this](bool pinned) {
    if (pinned)
      DisplayTimer->stop();
    else
      DisplayTimer->start();
  });
  connect(CloseButton, &QToolButton::clicked, this, &TAlertWindow::HideAnimated);
}

bool TAlertWindow::Pinned() const {
  return PinButton->isChecked();
}

// The flag lets only the first call through, since the timer and the close button can both get
// here; a second slide would emit Hidden twice.
void TAlertWindow::HideAnimated() {
  if (hiding_)
    return;
  hiding_ = true;
  DisplayTimer->stop();
  auto* slide = new QPropertyAnimation(this, "pos", this);
  slide->setDuration(TAlertWindowManager::kHideMs);
  slide->setStartValue(pos());
  slide->setEndValue(pos() + QPoint(width(), 0));
  connect(slide, &QPropertyAnimation::finished, this, [this] {
    // Hidden goes out before close, while the pointer it carries is still valid, so the manager
    // can drop the toast and move the others.
    emit Hidden(this);
    close();
  });
  slide->start(QAbstractAnimation::DeleteWhenStopped);
}

TAlertWindowManager& TAlertWindowManager::Instance() {
  static auto* manager = new TAlertWindowManager;
  return *manager;
}

TAlertWindow* TAlertWindowManager::Show(const QString& title, const QString& body, int pictureIndex, int displayMs) {
  auto* window = new TAlertWindow(title, body, pictureIndex, displayMs);
  windows_ << window;
  connect(window, &TAlertWindow::Hidden, this, [this](TAlertWindow* gone) {
    windows_.removeAll(gone);
    Arrange(true);
  });
  // This catches a toast that closed without sliding out. Its QPointer already reads null when
  // destroyed arrives, so the null entries are removed instead of a given window.
  connect(window, &QObject::destroyed, this, [this] {
    windows_.removeAll(nullptr);
    Arrange(false);
  });
  // The new toast must be in the list by now: this puts it at its final place, which the slide
  // then takes as its target.
  Arrange(false);
  // Slides in from the screen edge towards the left.
  const QPoint target = window->pos();
  window->move(target + QPoint(window->width(), 0));
  window->show();
  auto* slide = new QPropertyAnimation(window, "pos", window);
  slide->setDuration(200);
  slide->setStartValue(window->pos());
  slide->setEndValue(target);
  slide->start(QAbstractAnimation::DeleteWhenStopped);
  window->DisplayTimer->start();
  // The pointer dangles once the toast has closed and been deleted; callers that keep it need a
  // QPointer.
  return window;
}

QList<TAlertWindow*> TAlertWindowManager::Windows() const {
  QList<TAlertWindow*> list;
  for (const auto& w : windows_)
    if (w)
      list << w.data();
  return list;
}

void TAlertWindowManager::CloseAll() {
  for (TAlertWindow* w : Windows())
    w->close();
  windows_.clear();
}

void TAlertWindowManager::Arrange(bool animate) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  int bottom = area.bottom() - 8;
  // The newest sits lowest; empty slots collapse as windows go.
  const QList<TAlertWindow*> list = Windows();
  for (auto it = list.crbegin(); it != list.crend(); ++it) {
    TAlertWindow* w = *it;
    // With the 1024 by 768 fallback, bottom starts at 759. A toast 100 high gets y = 660 and x =
    // 665, and the next one up ends at 651, which leaves a gap of 8 pixels.
    const QPoint target(area.right() - w->width() - 8, bottom - w->height() + 1);
    bottom -= w->height() + 8;
    // A toast not yet shown is placed at once; Show runs its own slide.
    if (animate && w->isVisible()) {
      auto* move = new QPropertyAnimation(w, "pos", w);
      move->setDuration(TAlertWindowManager::kHideMs);
      move->setStartValue(w->pos());
      move->setEndValue(target);
      move->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
      w->move(target);
    }
  }
}

}  // namespace brevanto
