#pragma once
// The program's progress on its taskbar button, where the desktop offers it:
// docks and task managers that follow the launcher-entry signal on the session
// D-Bus (KDE Plasma, Dash to Dock, Plank, ...) show it on the button of the
// program's desktop file. Without a session bus it only keeps its state.

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <optional>

namespace brevanto::trigger {

enum TTaskbarProgressState {
  tbpsIndeterminate,  // at rest: watching, nothing to show
  tbpsNormal,         // a trigger is being handled
};

class TTaskbarProgress : public QObject {
  Q_OBJECT

 public:
  // Publishes on the session bus when the session names one.
  explicit TTaskbarProgress(const QString& desktopFileName, QObject* parent = nullptr);
  // Publishes on the given connection.
  TTaskbarProgress(const QString& desktopFileName, const QDBusConnection& bus, QObject* parent = nullptr);
  ~TTaskbarProgress() override;

  TTaskbarProgressState State() const { return state_; }
  void SetState(TTaskbarProgressState state);

  // Whether the state is announced on a bus.
  bool Publishing() const { return bus_.has_value() && bus_->isConnected(); }

  // The desktop-file address the announcements are made for.
  QString ApplicationUri() const { return applicationUri_; }

  // Interface, member and object path of the announcement.
  static QString Interface();
  static QString Member();
  static QString ObjectPath();

 private:
  void Publish(bool progressVisible);

  QString applicationUri_;
  std::optional<QDBusConnection> bus_;
  TTaskbarProgressState state_ = tbpsIndeterminate;
};

}  // namespace brevanto::trigger
