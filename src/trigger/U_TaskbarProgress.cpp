#include "trigger/U_TaskbarProgress.h"

#include <QDBusMessage>
#include <QVariantMap>

namespace brevanto::trigger {

QString TTaskbarProgress::Interface() {
  return QStringLiteral("com.canonical.Unity.LauncherEntry");
}
QString TTaskbarProgress::Member() {
  return QStringLiteral("Update");
}
QString TTaskbarProgress::ObjectPath() {
  return QStringLiteral("/com/canonical/unity/launcherentry/kassapuls");
}

TTaskbarProgress::TTaskbarProgress(const QString& desktopFileName, QObject* parent)
    : QObject(parent), applicationUri_(QStringLiteral("application://") + desktopFileName) {
  // Only a session that names its bus gets announcements: asking for the
  // session bus otherwise may start a bus of its own for this program alone.
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
    bus_ = QDBusConnection::sessionBus();
  Publish(false);
}

TTaskbarProgress::TTaskbarProgress(const QString& desktopFileName, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), applicationUri_(QStringLiteral("application://") + desktopFileName), bus_(bus) {
  Publish(false);
}

TTaskbarProgress::~TTaskbarProgress() {
  // Leave no bar behind on the button when the program ends.
  Publish(false);
}

void TTaskbarProgress::SetState(TTaskbarProgressState state) {
  if (state == state_)
    return;
  state_ = state;
  // The launcher entry has no moving bar: at rest it shows none, while a
  // trigger is handled a full one.
  Publish(state_ == tbpsNormal);
}

void TTaskbarProgress::Publish(bool progressVisible) {
  if (!Publishing())
    return;
  QDBusMessage signal = QDBusMessage::createSignal(ObjectPath(), Interface(), Member());
  QVariantMap properties;
  properties.insert(QStringLiteral("progress-visible"), progressVisible);
  properties.insert(QStringLiteral("progress"), progressVisible ? 1.0 : 0.0);
  signal << applicationUri_ << properties;
  bus_->send(signal);
}

}  // namespace brevanto::trigger
