#include "platform/paths/U_Locations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace brevanto::locations {
namespace {

QString FromEnvironment(const char* name) {
  const QString value = qEnvironmentVariable(name);
  return value.isEmpty() ? QString() : QDir::cleanPath(value);
}

QString XdgFolder(const char* variable, const QString& fallbackBelowHome) {
  QString base = qEnvironmentVariable(variable);
  if (base.isEmpty() || !QDir::isAbsolutePath(base))
    base = QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
  return QDir::cleanPath(base) + QStringLiteral("/brevanto");
}

QString ExecutableFolder() {
  if (QCoreApplication::instance())
    return QCoreApplication::applicationDirPath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

bool IsPrivateFolderOfMine(const QString& folder) {
  struct stat info {};
  const QByteArray path = QFile::encodeName(folder);
  if (::lstat(path.constData(), &info) != 0)
    return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

}  // namespace

bool IsWritableFolder(const QString& folder) {
  if (folder.isEmpty())
    return false;
  const QByteArray path = QFile::encodeName(folder);
  struct stat info {};
  return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(path.constData(), W_OK | X_OK) == 0;
}

QString ProgramFolder() {
  const QString overridden = FromEnvironment("BREVANTO_PROGRAM_DIR");
  if (!overridden.isEmpty())
    return overridden;
  const QString exeFolder = ExecutableFolder();
  if (QFileInfo(exeFolder).fileName() == QLatin1String("bin")) {
    const QString shared = QDir::cleanPath(exeFolder + QStringLiteral("/../share/brevanto"));
    if (QFileInfo(shared).isDir())
      return shared;
  }
  return exeFolder;
}

QString MachineFolder() {
  const QString overridden = FromEnvironment("BREVANTO_MACHINE_DIR");
  if (!overridden.isEmpty())
    return overridden;
  const QString system = QStringLiteral("/var/lib/brevanto");
  if (IsWritableFolder(system))
    return system;
  const QString program = ProgramFolder();
  if (IsWritableFolder(program))
    return program;
  return UserConfigFolder();
}

QString PublicDocumentsFolder() {
  const QString overridden = FromEnvironment("BREVANTO_PUBLIC_DIR");
  if (!overridden.isEmpty())
    return overridden;
  const QString system = QStringLiteral("/srv/brevanto");
  if (IsWritableFolder(system))
    return system;
  return UserDataFolder();
}

QString UserDataFolder() {
  return XdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString UserConfigFolder() {
  return XdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString UserStateFolder() {
  return XdgFolder("XDG_STATE_HOME", QStringLiteral(".local/state"));
}

QString TempFolder() {
  // Chosen once per system temporary folder: a test or a child that points
  // TMPDIR elsewhere gets a private folder there, never the old one.
  static QString chosenBase;
  static QString chosen;
  // Qt gives an empty path for a TMPDIR that does not exist; that must not
  // become a folder at the root.
  const QString base = QDir::tempPath();
  if (base.isEmpty() || !QFileInfo(base).isDir())
    throw ETempFolderError(
        QStringLiteral("No private temporary folder can be made: the system temporary folder %1 does not exist")
            .arg(qEnvironmentVariable("TMPDIR"))
            .toStdString());
  if (!chosen.isEmpty() && chosenBase == base && IsPrivateFolderOfMine(chosen))
    return chosen;

  const QString wanted = base + QStringLiteral("/brevanto-") + QString::number(::getuid());
  const QByteArray path = QFile::encodeName(wanted);
  if ((::mkdir(path.constData(), 0700) == 0 || errno == EEXIST) && IsPrivateFolderOfMine(wanted)) {
    chosenBase = base;
    chosen = wanted;
    return chosen;
  }
  // The expected name is taken by someone else or is not private: never write
  // there. A fresh private folder with an unguessable name serves instead.
  QByteArray pattern = QFile::encodeName(base + QStringLiteral("/brevanto-XXXXXX"));
  if (::mkdtemp(pattern.data()) != nullptr) {
    chosenBase = base;
    chosen = QFile::decodeName(pattern);
    return chosen;
  }
  // The shared temporary folder itself is no place for the program's files:
  // others could read or replace them.
  const int reason = errno;
  throw ETempFolderError(QStringLiteral("No private temporary folder can be made in %1: %2")
                             .arg(base, QString::fromLocal8Bit(std::strerror(reason)))
                             .toStdString());
}

}  // namespace brevanto::locations
