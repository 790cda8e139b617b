#include "platform/notify/U_TaskbarProgress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QVariantMap>

namespace brevanto {
namespace {
tTaskbarProgress gStand = tTaskbarProgress::tpInactive;
}  // namespace

void TaskbarProgressZetten(tTaskbarProgress state, int position) {
  gStand = state;
  // Only a running session bus is used; none is started for this.
  if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
      !QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus")))
    return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected())
    return;
  QDBusMessage signal =
      QDBusMessage::createSignal(QStringLiteral("/com/brevanto/Brevanto"),
                                 QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
  QVariantMap properties;
  // The desktop shows no moving bar: an indeterminate job shows an empty one.
  properties.insert(QStringLiteral("progress-visible"), state != tTaskbarProgress::tpInactive);
  properties.insert(QStringLiteral("progress"),
                    state == tTaskbarProgress::tpNormal ? qBound(0, position, 100) / 100.0 : 0.0);
  signal << QStringLiteral("application://brevanto.desktop") << properties;
  bus.send(signal);
}

tTaskbarProgress TaskbarProgressStand() {
  return gStand;
}

}  // namespace brevanto
