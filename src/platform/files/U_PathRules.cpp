#include "platform/files/U_PathRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brevanto::files {
namespace {

// Deepest existing ancestor of a cleaned absolute path, with links resolved;
// empty when the existing part is a dangling link.
QString CanonicalOfExistingPart(const QString& cleaned) {
  QString current = cleaned;
  for (;;) {
    const QFileInfo info(current);
    if (info.exists())
      return info.canonicalFilePath();
    if (info.isSymLink())
      return {};  // a dangling link: where it leads is not known yet
    const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
      return {};
    current = slash == 0 ? QStringLiteral("/") : current.left(slash);
  }
}

bool IsSameOrBelow(const QString& path, const QString& folder) {
  if (folder == QLatin1String("/"))
    return path.startsWith(QLatin1Char('/'));
  return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

QString Absolute(const QString& path) {
  return QDir::cleanPath(QDir::current().absoluteFilePath(FromStoredPath(path)));
}

// Purges one folder's content; returns false when something was left.
bool PurgeContent(const QString& folder, QString& firstError) {
  bool complete = true;
  const auto note = [&](const QString& text) {
    complete = false;
    if (firstError.isEmpty())
      firstError = text;
  };
  QDir dir(folder);
  if (!dir.isReadable()) {
    note(QStringLiteral("cannot read folder %1").arg(folder));
    return false;
  }
  for (const QFileInfo& entry : AllEntries(folder)) {
    const QString path = entry.absoluteFilePath();
    if (entry.isSymLink() || !entry.isDir()) {
      // A link goes, never what it points to.
      if (!QFile::remove(path))
        note(QStringLiteral("cannot delete %1").arg(path));
      continue;
    }
    if (!PurgeContent(path, firstError))
      complete = false;
    if (!QDir().rmdir(path))
      note(QStringLiteral("cannot remove folder %1").arg(path));
  }
  return complete;
}

}  // namespace

QString FromStoredPath(const QString& path) {
  QString local = path;
  local.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return local;
}

QFileInfoList AllEntries(const QString& folder) {
  return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString PathInsideFolder(const QString& root, const QString& relative) {
  if (root.isEmpty())
    return {};
  const QString cleanRoot = Absolute(root);
  const QString local = FromStoredPath(relative);
  const QString combined = QDir::isAbsolutePath(local) ? local : cleanRoot + QLatin1Char('/') + local;
  const QString cleaned = QDir::cleanPath(combined);
  if (!IsSameOrBelow(cleaned, cleanRoot))
    return {};
  // Within the existing part, a link may still lead elsewhere. The existing
  // part may be an ancestor of the root itself only when nothing of the root
  // exists yet.
  const QString canonicalRoot = QFileInfo(cleanRoot).canonicalFilePath();
  if (!canonicalRoot.isEmpty()) {
    const QString canonical = CanonicalOfExistingPart(cleaned);
    if (canonical.isEmpty() || !IsSameOrBelow(canonical, canonicalRoot))
      return {};
  }
  return cleaned;
}

bool IsPathInsideFolder(const QString& folder, const QString& path) {
  // One rule for every guard of the program: that of PathInsideFolder, which
  // refuses a link to an ancestor of the folder as it refuses one elsewhere.
  if (folder.isEmpty() || path.isEmpty())
    return false;
  return !PathInsideFolder(folder, Absolute(path)).isEmpty();
}

bool ForceFolder(const QString& path) {
  if (path.isEmpty())
    return false;
  const QString local = FromStoredPath(path);
  QDir().mkpath(local);
  return QFileInfo(local).isDir();
}

bool DirPurge(const QString& folder, bool removeFolder, QString& error) {
  error.clear();
  if (folder.isEmpty()) {
    error = QStringLiteral("no folder given");
    return false;
  }
  const QString absolute = Absolute(folder);
  const QFileInfo info(absolute);
  const QString canonical = info.canonicalFilePath();
  if (absolute == QLatin1String("/") || canonical == QLatin1String("/") ||
      canonical == QFileInfo(QDir::homePath()).canonicalFilePath()) {
    error = QStringLiteral("refusing to purge %1").arg(absolute);
    return false;
  }
  if (info.isSymLink())  // what the link points to is not ours to purge
    return removeFolder ? QFile::remove(absolute) : true;
  if (!info.exists())
    return true;
  if (!info.isDir()) {
    error = QStringLiteral("%1 is not a folder").arg(absolute);
    return false;
  }
  bool result = PurgeContent(absolute, error);
  if (removeFolder)
    result = QDir().rmdir(absolute);
  return result;
}

}  // namespace brevanto::files
