/*
 * Answers questions about the login from the C library, the environment, /proc and logind, and
 * passes power requests on to logind. The functions share no state and keep nothing between calls,
 * so they can be called in any order. What cannot be found out comes back as an empty, false or
 * zero result without an error text.
 */
#include "platform/session/U_Session.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace brevanto::session {

QString LoginName() {
  const struct passwd* entry = ::getpwuid(::getuid());
  if (entry == nullptr || entry->pw_name == nullptr)
    return {};
  return QString::fromLocal8Bit(entry->pw_name);
}

bool IsAdministrator() {
  if (::geteuid() == 0)
    return true;
  gid_t groups[256];
  // These are the groups the process itself carries, so a membership granted after login counts
  // only from the next login. A failed call gives -1 and the loop runs zero times.
  const int count = ::getgroups(256, groups);
  for (int i = 0; i < count; ++i) {
    const struct group* entry = ::getgrgid(groups[i]);
    if (entry == nullptr || entry->gr_name == nullptr)
      continue;
    const QByteArray name(entry->gr_name);
    if (name == "sudo" || name == "wheel" || name == "admin")
      return true;
  }
  return false;
}

bool RequestPowerAction(tPowerAction action, bool interactive) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected())
    return false;
  const QString service = QStringLiteral("org.freedesktop.login1");
  const QString path = QStringLiteral("/org/freedesktop/login1");
  const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
  QDBusMessage call;
  switch (action) {
    case tPowerAction::paPowerOff:
      call = QDBusMessage::createMethodCall(service, path, manager, QStringLiteral("PowerOff"));
      call << interactive;
      break;
    case tPowerAction::paReboot:
      call = QDBusMessage::createMethodCall(service, path, manager, QStringLiteral("Reboot"));
      call << interactive;
      break;
    case tPowerAction::paEndSession: {
      // TerminateSession takes a session id where the other two calls take the interactive flag,
      // so that flag has no effect here.
      const QString session = qEnvironmentVariable("XDG_SESSION_ID");
      if (session.isEmpty())
        return false;
      call = QDBusMessage::createMethodCall(service, path, manager, QStringLiteral("TerminateSession"));
      call << session;
      break;
    }
  }
  // Blocks the calling thread for up to 25 seconds; an error reply or a timeout is no ReplyMessage
  // and gives false.
  const QDBusMessage reply = bus.call(call, QDBus::Block, 25000);
  return reply.type() == QDBusMessage::ReplyMessage;
}

quint32 SessionId() {
  bool ok = false;
  // An id such as "c2" is no number, so toUInt fails and the kernel's session id is tried.
  const quint32 fromLogind = qEnvironmentVariable("XDG_SESSION_ID").toUInt(&ok);
  if (ok)
    return fromLogind;
  QFile audit(QStringLiteral("/proc/self/sessionid"));
  if (audit.open(QIODevice::ReadOnly)) {
    const quint32 id = audit.readAll().trimmed().toUInt(&ok);
    if (ok && id != 0xFFFFFFFFu)  // the kernel's "not set"
      return id;
  }
  return 0;
}

bool IsRemote() {
  if (!qEnvironmentVariableIsEmpty("SSH_CONNECTION") || !qEnvironmentVariableIsEmpty("SSH_CLIENT") ||
      !qEnvironmentVariableIsEmpty("XRDP_SESSION") || !qEnvironmentVariableIsEmpty("VNCDESKTOP"))
    return true;
  // A display on another host ("host:0") is a remote display; ":0" and
  // "unix:0" are local.
  const QString display = qEnvironmentVariable("DISPLAY");
  // "pc12:0.0" gives the host "pc12" and counts as remote; in ":0" the colon is at position 0, so
  // the host check is skipped.
  const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
  if (colon > 0) {
    const QString host = display.left(colon);
    if (host != QLatin1String("unix") && host != QLatin1String("localhost") && !host.startsWith(QLatin1Char('/')))
      return true;
  }
  return false;
}

int CountProcessesNamed(const QString& name) {
  if (name.isEmpty())
    return 0;
  int count = 0;
  const QDir proc(QStringLiteral("/proc"));
  for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool numeric = false;
    entry.toLongLong(&numeric);
    if (!numeric)
      continue;
    // The executable's path when we may read it; otherwise the program name
    // the process was started with.
    QString path = QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).symLinkTarget();
    // The kernel appends these 10 characters when the file was removed or replaced while the
    // program runs; left on, they would keep the process from matching its name.
    if (path.endsWith(QLatin1String(" (deleted)")))
      path.chop(10);
    if (path.isEmpty()) {
      // The arguments are separated by zero bytes, so the first piece is argv[0]. Kernel threads
      // have none and are skipped below.
      QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
      if (cmdline.open(QIODevice::ReadOnly))
        path = QFile::decodeName(cmdline.readAll().split('\0').value(0));
    }
    if (path.isEmpty())
      continue;
    if (path.compare(name, Qt::CaseInsensitive) == 0 ||
        QFileInfo(path).fileName().compare(name, Qt::CaseInsensitive) == 0)
      ++count;
  }
  return count;
}

}  // namespace brevanto::session
