#pragma once
// Alerts of work that ran without the user watching: a freedesktop
// notification over the session bus when a notification service answers,
// otherwise a toast window of our own at the right edge of the screen.

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPropertyAnimation;
class QTimer;
class QToolButton;

namespace brevanto {

// Sends a notification to the desktop's notification service (the bus named
// by DBUS_SESSION_BUS_ADDRESS, looked up at every call); false when there is
// no bus or no service took it.
bool DesktopNotify(const QString& title, const QString& body, bool warning, int expireMs);

// The program's two 44-pixel pictures of alerts: 0 information, 1 warning.
const QList<QPixmap>& ImageList_BrevantoIcoon();

// One toast: caption bar (#2B579A, pin and close), picture, title and text.
// It never takes the focus and hides itself after its display time unless
// pinned.
class TAlertWindow : public QWidget {
  Q_OBJECT

 public:
  TAlertWindow(const QString& title, const QString& body, int pictureIndex, int displayMs);

  QLabel* Caption = nullptr;
  QLabel* Picture = nullptr;
  QLabel* Text = nullptr;
  QToolButton* PinButton = nullptr;
  QToolButton* CloseButton = nullptr;
  QTimer* DisplayTimer = nullptr;
  bool Pinned() const;

  // Slides out (100 ms) and deletes itself.
  void HideAnimated();

 signals:
  void Hidden(TAlertWindow* window);

 private:
  bool hiding_ = false;
};

// Stacks the toasts at the right edge of the screen, newest at the bottom;
// when one goes, the ones above it move down into its slot.
class TAlertWindowManager : public QObject {
  Q_OBJECT

 public:
  static TAlertWindowManager& Instance();

  static constexpr int kWidth = 350;
  static constexpr int kMinWidth = 100;
  static constexpr int kHideMs = 100;

  TAlertWindow* Show(const QString& title, const QString& body, int pictureIndex, int displayMs);
  QList<TAlertWindow*> Windows() const;
  // Closes every toast at once (tests, shut-down).
  void CloseAll();

 private:
  void Arrange(bool animate);
  QList<QPointer<TAlertWindow>> windows_;
};

}  // namespace brevanto
