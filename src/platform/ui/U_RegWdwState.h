#pragma once
// A form's remembered position and size. A form that should reopen where the
// user left it carries one of these as a child; the form runner points it at
// the per-user store key of the form ("\Software\brevanto\br6\window\" and
// the form's name). It restores the placement when the form is shown and
// stores it when the form is hidden or closed.

#include <QObject>
#include <QString>

#include "platform/registry/U_UserStore.h"

class QWidget;

namespace brevanto {

// Puts a window in the middle of its owner (the window it belongs to, when
// that is on screen) or else of the screen's free area, kept on screen.
void VensterCentreren(QWidget& window, QWidget* owner = nullptr);

class TPJRegWdwState : public QObject {
  Q_OBJECT

 public:
  // The saver watches the window it is made for.
  explicit TPJRegWdwState(QWidget* window);

  tStoreRoot RootKey = tStoreRoot::srCurrentUser;
  QString SubKey;  // empty: nothing is read or written

  // Restores the stored placement (when there is one; without one the window
  // opens centred) / stores the current one.
  void Restore();
  void Save();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  bool restored_ = false;
};

}  // namespace brevanto
