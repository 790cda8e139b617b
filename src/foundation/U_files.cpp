/*
 * Finds, copies, names, zips and measures files and folders, given paths in stored form: with the
 * administration macro, with "\" or as plain local paths. LocalPath turns such a path into a local
 * one, using the folder of the innermost TAdminFolderScope or else that of CentralModule. Copies
 * and zips walk the tree with KindOf, which decides per entry what is taken, and copied files end
 * in FileCopy. The state shared between calls is the scoped administration folder and the
 * mutex-guarded cache of folder names. Long copies and zips process events between files, so other
 * program code can run before they return.
 */
#include "foundation/U_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QProgressBar>
#include <QSaveFile>
#include <QSet>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "foundation/U_BusyCursor.h"
#include "foundation/U_System.h"
#include "foundation/U_TextHelpers.h"
#include "platform/files/U_PathRules.h"
#include "platform/ui/U_Presenter.h"
#include "shell/services/U_CentralModule.h"

namespace brevanto {
namespace {

const QLatin1String kMacro(kAdminPathMacro);

bool EndsWithDelimiter(const QString& path) {
  return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

// A path as the file routines use it: the macro expanded, "\" read as "/".
// A path in the macro form while no administration is open names no place:
// it gives an empty path, which every routine refuses.
QString LocalPath(const QString& path) {
  // ExpandCompanyFolderMacro gives the path back unchanged when no administration folder is known,
  // so a macro still in front after this call is the sign of that case.
  const QString expanded = ExpandCompanyFolderMacro(path);
  if (expanded.startsWith(kMacro))
    return {};
  return FromStoredPath(expanded);
}

// The folder part and the pattern of a search mask. A Windows "*.*" matches
// every name, also names without a dot.
void SplitMask(const QString& mask, QString& folder, QString& pattern) {
  const QString local = LocalPath(mask);
  const qsizetype slash = local.lastIndexOf(QLatin1Char('/'));
  folder = slash >= 0 ? local.left(slash + 1) : QString();
  pattern = slash >= 0 ? local.mid(slash + 1) : local;
  if (pattern == QLatin1String("*.*"))
    pattern = QStringLiteral("*");
}

// An empty folder means the current directory. Callers keep their own prefix empty in that case,
// so the names they return stay relative.
QDir ListingDir(const QString& folder) {
  return QDir(folder.isEmpty() ? QStringLiteral(".") : folder);
}

bool IsLink(const QString& path) {
  return QFileInfo(path).isSymLink();
}

// Entries of a folder, hidden ones included, sorted by name.
QFileInfoList AllEntries(const QString& folder) {
  return files::AllEntries(folder);
}

// What a copy does with an entry that lies in the source: a real file or
// folder is copied; a link only when it points to a file inside the source
// root (its content is copied); links to folders are never followed.
enum class tEntryKind { ekFile, ekFolder, ekSkip };

// The link test has to come first, because isDir and isFile follow links and would report a linked
// folder as a real one. The inside test uses the canonical path, so it judges the place where the
// link really leads.
tEntryKind KindOf(const QFileInfo& entry, const QString& sourceRoot) {
  if (entry.isSymLink()) {
    if (!entry.isFile())
      return tEntryKind::ekSkip;
    return IsPathInsideFolder(sourceRoot, entry.canonicalFilePath()) ? tEntryKind::ekFile : tEntryKind::ekSkip;
  }
  if (entry.isDir())
    return tEntryKind::ekFolder;
  if (entry.isFile())
    return tEntryKind::ekFile;
  return tEntryKind::ekSkip;  // sockets, devices, dangling links
}

// A target path must not be a link: writing through it could leave the
// target folder. A link found there is removed so a real file takes its place.
bool ClearLinkAt(const QString& target) {
  // True means that no link is in the way: the target is absent or a real file or folder. False is
  // returned only when a link could not be removed, and the caller must then not write there.
  if (!IsLink(target))
    return true;
  return QFile::remove(target);
}

void PumpEvents() {
  if (QCoreApplication::instance())
    QCoreApplication::processEvents();
}

// Deepest existing ancestor of a cleaned absolute path, with links resolved;
// empty when the existing part is a dangling link.
QString CanonicalOfExistingPart(const QString& cleaned, QString& rest) {
  // Cuts one part at a time off the end and collects what was cut in rest. With only "/a/b"
  // present, "/a/b/c/d" gives the canonical form of "/a/b" and a rest of "/c/d", so the two
  // together name the full path again.
  QString current = cleaned;
  rest.clear();
  for (;;) {
    const QFileInfo info(current);
    if (info.exists())
      return info.canonicalFilePath();
    if (info.isSymLink())
      return {};  // a dangling link: where it leads is not known yet
    const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
      return {};
    rest = current.mid(slash) + rest;
    current = slash == 0 ? QStringLiteral("/") : current.left(slash);
  }
}

// The slash is added before comparing, so that "/data/ab" does not count as lying below "/data/a".
// The root needs its own case, since adding a slash to it would ask for "//".
bool IsSameOrBelow(const QString& path, const QString& folder) {
  if (folder == QLatin1String("/"))
    return path.startsWith(QLatin1Char('/'));
  return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The case-insensitive lookup keeps, per folder, its names by their case
// folding, so that a picture folder with many files is listed once, not per
// lookup. A name found there is checked to exist still; a name not found
// there is looked for in a fresh listing unless the folder is unchanged since
// a listing made well after its last change (file times advance in coarse
// steps, so a change just after a listing may not show in the folder's time).
struct rFolderNames {
  // The folder's own change time as read before the listing was made; a different time at a later
  // lookup makes the listing stale.
  QDateTime modified;
  QDateTime listedAt;
  // From the case-folded name to the name as it is on disk.
  QHash<QString, QString> byFolded;
};

// Returns the name as it is on disk, or empty when there is none. The lock is held through the
// listing too, so threads that look up names wait for each other here.
QString FindNameIgnoringCase(const QString& folder, const QString& name) {
  static QMutex mutex;
  static QHash<QString, rFolderNames> cache;
  const QFileInfo info(folder);
  if (!info.isDir())
    return {};
  const QDateTime modified = info.lastModified();
  const QString folded = name.toCaseFolded();
  QMutexLocker lock(&mutex);
  const auto list = [&] {
    // The whole cache is dropped once it holds more than 256 folders. This invalidates iterators
    // into it, which is why each caller of this lambda takes over the iterator it returns.
    if (cache.size() > 256)
      cache.clear();
    rFolderNames names;
    names.modified = modified;
    names.listedAt = QDateTime::currentDateTime();
    for (const QString& entry :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
      const QString key = entry.toCaseFolded();
      // When names differ only in case, the first in the sorted listing wins, so the answer does
      // not depend on the order in which the disk gives them.
      if (!names.byFolded.contains(key))
        names.byFolded.insert(key, entry);
    }
    return cache.insert(folder, names);
  };
  auto it = cache.find(folder);
  if (it == cache.end() || it->modified != modified)
    it = list();
  QString found = it->byFolded.value(folded);
  // A folder changed at 10:00:00 and listed at 10:00:01 is not trusted, so a name missing from
  // that listing leads to a new one. Listed at 10:00:03 it is trusted, and the missing name is
  // reported without reading the folder again.
  const bool trusted = it->modified == modified && it->listedAt > modified.addSecs(2);
  if ((found.isEmpty() && !trusted) || (!found.isEmpty() && !QFileInfo::exists(folder + QLatin1Char('/') + found))) {
    it = list();
    found = it->byFolded.value(folded);
  }
  return found;
}

// Walks the parts below an existing folder, each matched exactly when it
// exists, else without regard to case.
QString WalkIgnoringCase(QString current, const QStringList& parts) {
  // An exact match is preferred at each level, so the cached listing is consulted only for parts
  // whose case differs. The first part without any match ends the walk with an empty result. The
  // parts must hold no "..", which the callers ensure by cleaning the path first.
  for (const QString& part : parts) {
    if (part.isEmpty() || part == QLatin1String("."))
      continue;
    // The walk can start at "/", which already ends in a slash; a second one would give "//name".
    const QString base = current.endsWith(QLatin1Char('/')) ? current : current + QLatin1Char('/');
    QString next = base + part;
    if (!QFileInfo(next).exists()) {
      const QString found = FindNameIgnoringCase(current, part);
      if (found.isEmpty())
        return {};
      next = base + found;
    }
    current = next;
  }
  return current;
}

}  // namespace

// --- paths and the administration macro --------------------------------------

QString FromStoredPath(const QString& path) {
  return files::FromStoredPath(path);
}

QString LocalFilePath(const QString& path) {
  return LocalPath(path);
}

namespace {
QString& ScopedAdminFolder() {
  // One value for the whole process, not one per thread: a scope opened anywhere changes how every
  // macro path is expanded while it lives.
  static QString folder;
  return folder;
}
}  // namespace

// The old folder is kept before the new one is set, and the destructor puts it back. Scopes can
// therefore be nested, provided they end in the reverse order of their creation. A scope with an
// empty folder falls back to the folder of CentralModule.
TAdminFolderScope::TAdminFolderScope(const QString& folder) : previous_(ScopedAdminFolder()) {
  ScopedAdminFolder() = folder;
}

TAdminFolderScope::~TAdminFolderScope() {
  ScopedAdminFolder() = previous_;
}

QString AdminFolderExpanded() {
  const QString& scoped = ScopedAdminFolder();
  const QString stored = !scoped.isEmpty() ? scoped : CentralModule ? CentralModule->AdminFolder : QString();
  if (stored.isEmpty())
    return {};
  // A relative stored folder is taken from the current directory, so the result is absolute and
  // cleaned. PathToCompanyFolderMacro relies on that when it compares the beginning of paths.
  const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(FromStoredPath(stored)));
  // The root counts as no administration folder, because every absolute path would lie inside it.
  return folder == QLatin1String("/") ? QString() : folder;
}

QString IncludeTrailingBackslashExpanded(const QString& path) {
  // An empty path becomes "/" here, whereas AddTrailingBackslash leaves it empty. A caller for
  // which an empty folder means the current directory has to test for that first.
  return ExpandCompanyFolderMacro(EndsWithDelimiter(path) ? path : path + QLatin1Char('/'));
}

QString ExpandCompanyFolderMacro(const QString& path) {
  // A path without the macro in front is returned exactly as given, its backslashes included; only
  // an expanded path also goes through FromStoredPath.
  if (!path.startsWith(kMacro))
    return path;
  const QString folder = AdminFolderExpanded();
  if (folder.isEmpty())
    return path;  // no administration open: the path names no place yet
  QString expanded = path;
  expanded.replace(kMacro, folder, Qt::CaseInsensitive);
  return FromStoredPath(expanded);
}

QString PathToCompanyFolderMacro(const QString& path) {
  const QString folder = AdminFolderExpanded();
  if (folder.isEmpty() || path.isEmpty())
    return path;
  // The path is first compared as text: with the folder "/srv/adm", "/srv/adm/docs/a.pdf" becomes
  // the macro followed by "/docs/a.pdf". A path already in macro form is expanded here and comes
  // out in macro form again. The folder itself, with nothing below it, is returned unchanged.
  const QString expanded = QDir::cleanPath(QDir::current().absoluteFilePath(LocalPath(path)));
  // Only the leading folder is replaced: the same text deeper in the path
  // is an ordinary part of it.
  if (expanded.startsWith(folder + QLatin1Char('/')))
    return kMacro + expanded.mid(folder.size());
  // The second attempt serves paths that reach the folder through a link. If the folder is a link
  // to "/srv/adm", the path "/srv/adm/docs/b.pdf" does not match as text. With only "docs"
  // present, the canonical part is "/srv/adm/docs" and the rest "/b.pdf", which together still
  // give the macro form.
  const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
  if (!canonicalFolder.isEmpty()) {
    QString rest;
    const QString canonical = CanonicalOfExistingPart(expanded, rest);
    if (!canonical.isEmpty() && canonical.startsWith(canonicalFolder + QLatin1Char('/')))
      return kMacro + canonical.mid(canonicalFolder.size()) + rest;
  }
  return path;
}

QString AddTrailingBackslash(const QString& path) {
  // An empty path stays empty, since a lone slash would turn it into the root.
  if (path.isEmpty() || EndsWithDelimiter(path))
    return path;
  return path + QLatin1Char('/');
}

QString IncludeTrailingSlash(const QString& text, bool leadingSlash) {
  if (text.isEmpty())
    return text;
  QString result = text;
  if (!result.endsWith(QLatin1Char('/')))
    result += QLatin1Char('/');
  if (leadingSlash && !result.startsWith(QLatin1Char('/')))
    result.prepend(QLatin1Char('/'));
  return result;
}

// A backslash anywhere makes it the only separator, so slashes in the same path are then ordinary
// characters. A trailing separator counts as an empty last part: "a/b/" gives "a/b". Without a
// separator nothing is left and the result is empty.
QString StripLastPathPart(const QString& path) {
  QChar separator;
  if (path.contains(QLatin1Char('\\')))
    separator = QLatin1Char('\\');
  else if (path.contains(QLatin1Char('/')))
    separator = QLatin1Char('/');
  else
    return {};
  QStringList parts = path.split(separator);
  parts.removeLast();
  return parts.join(separator);
}

QString FileNameWithoutExt(const QString& fileName, bool fullPath) {
  // Without a separator both searches give -1, so the folder becomes empty and the name the whole
  // text. The dot is looked for in the name only, which keeps "v1.2/readme" whole. Only the last
  // extension goes: "x.tar.gz" becomes "x.tar".
  const qsizetype slash = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
  const QString folder = fileName.left(slash + 1);
  QString name = fileName.mid(slash + 1);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0)
    name.truncate(dot);
  return fullPath ? folder + name : name;
}

QString AddExtensionIfMissing(const QString& name, const QString& extension) {
  // The extension may be given with or without leading dots. The test ignores case, so
  // "Report.PDF" with "pdf" stays as it is.
  QString bare = extension;
  while (bare.startsWith(QLatin1Char('.')))
    bare.remove(0, 1);
  if (bare.isEmpty())
    return name;
  const QString tail = QLatin1Char('.') + bare;
  if (name.endsWith(tail, Qt::CaseInsensitive))
    return name;
  return name + tail;
}

QString ReplaceCharsOfClass(const QString& text, QChar replacement) {
  static const QString invalid = QStringLiteral("\"*/:<>?\\|");
  QString result = text;
  // Each invalid or control character is replaced one for one, so the length does not change:
  // "a:b?" with "-" becomes "a-b-".
  for (QChar& c : result)
    if (c.unicode() < 32 || invalid.contains(c))
      c = replacement;
  return result;
}

// The sign is not counted in the five digits: 42 gives "00042" and -42 gives "-00042". Longer
// numbers are not cut, so 123456 stays "123456".
QString ZeroPad5(qint64 number) {
  QString digits = QString::number(number < 0 ? -number : number);
  if (digits.size() < 5)
    digits = QString(5 - digits.size(), QLatin1Char('0')) + digits;
  return number < 0 ? QLatin1Char('-') + digits : digits;
}

bool IsPathInsideFolder(const QString& folder, const QString& path) {
  if (folder.isEmpty() || path.isEmpty())
    return false;
  return files::IsPathInsideFolder(LocalPath(folder), LocalPath(path));
}

QString PathInsideFolder(const QString& root, const QString& relative) {
  // A root whose macro cannot be expanded has no inside.
  const QString local = LocalPath(root);
  return local.isEmpty() ? QString() : files::PathInsideFolder(local, relative);
}

QString ResolvePathIgnoringCase(const QString& path) {
  const QString local = LocalPath(path);
  if (local.isEmpty())
    return {};
  // Cleaning takes out "." and ".." before the path is split, so the walk from the root meets only
  // real names. The exact path is tried first and spares the walk in the usual case.
  const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(local));
  if (QFileInfo(absolute).exists())
    return absolute;
  return WalkIgnoringCase(QStringLiteral("/"), absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts));
}

QString ResolveInsideFolderIgnoringCase(const QString& root, const QString& relative) {
  // The relative part is tested before the disk is searched, so a path that leaves the root is
  // refused without looking it up.
  const QString lexical = PathInsideFolder(root, relative);
  if (lexical.isEmpty())
    return {};
  const QString cleanRoot = QDir::cleanPath(QDir::current().absoluteFilePath(LocalPath(root)));
  if (!QFileInfo(cleanRoot).isDir())
    return {};
  QString found = lexical;
  // The walk starts at the root, so only the part below it is matched without regard to case.
  // Cutting it off by length relies on lexical starting with the text of cleanRoot.
  if (!QFileInfo(found).exists())
    found = WalkIgnoringCase(cleanRoot, lexical.mid(cleanRoot.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts));
  // The test is repeated on the outcome, because the walk may have chosen other names than the
  // ones tested before.
  if (found.isEmpty() || !IsPathInsideFolder(cleanRoot, found))
    return {};
  return found;
}

// --- folders -------------------------------------------------------------------

bool ForceFolder(const QString& path) {
  return files::ForceFolder(LocalPath(path));
}

bool ForceFolderAndWait(const QString& path) {
  const QString local = LocalPath(path);
  if (!local.isEmpty() && QFileInfo(local).isDir())
    return true;
  // The result tells whether ForceFolder succeeded; the waiting below does not change it. The
  // waiting gives a folder that is not visible at once a short and then a longer time to appear,
  // while events are still handled.
  const bool made = ForceFolder(path);
  if (!local.isEmpty() && !QFileInfo(local).isDir()) {
    PumpEventsFor(200);
    if (!QFileInfo(local).isDir())
      PumpEventsFor(1000);
  }
  return made;
}

namespace {
// A plain message with one button, as the purge shows its failure.
void ShowPurgeError(const QString& text) {
  rMessageDialogRequest request;
  request.title =
      QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Brevanto") : QCoreApplication::applicationName();
  request.content = text;
  request.buttons = {{kDialogButtonClose, QStringLiteral("OK")}};
  request.defaultButton = kDialogButtonClose;
  Presenter().ShowMessageDialog(request);
}
}  // namespace

bool DirPurge(const QString& folder, bool showErrors, bool removeFolder) {
  QString error;
  // The outcome is returned whether or not a message is shown. A failure without an error text
  // stays silent even with showErrors.
  const bool result = files::DirPurge(LocalPath(folder), removeFolder, error);
  if (!result && showErrors && !error.isEmpty())
    ShowPurgeError(QStringLiteral("(DirPurge) Exception: ") + error);
  return result;
}

int CountFilesRecursive(const QString& folder) {
  const QString local = LocalPath(folder);
  if (local.isEmpty() || !QFileInfo(local).isDir())
    return 0;
  int count = 0;
  for (const QFileInfo& entry : AllEntries(local)) {
    // A link to a folder fails this test and is no file either, so it is neither entered nor
    // counted. A link to an existing file does count, wherever it points.
    if (entry.isDir() && !entry.isSymLink())
      count += CountFilesRecursive(entry.absoluteFilePath());
    else if (entry.isFile())
      ++count;
  }
  return count;
}

int FolderFileCount(const QString& folder) {
  return CountFilesRecursive(folder);
}

void FindFilesToStrings(const QString& folder, bool recursive, QStringList& strings) {
  const QString local = LocalPath(folder);
  if (local.isEmpty())
    return;
  // Folders are collected here, not files. Each one is added before its own subfolders, and a
  // folder whose name starts with a dot is left out with everything below it. The list is appended
  // to, never cleared.
  for (const QFileInfo& entry :
       QDir(local).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name)) {
    if (entry.fileName().startsWith(QLatin1Char('.')))
      continue;
    strings << entry.absoluteFilePath();
    if (recursive)
      FindFilesToStrings(entry.absoluteFilePath(), true, strings);
  }
}

bool DeleteToRecycleBin(const QString& path) {
  const QString local = LocalPath(path);
  // The separate link test is needed because exists() follows links and says no to a dangling one,
  // which can still be moved to the bin.
  if (local.isEmpty() || (!QFileInfo::exists(local) && !IsLink(local)))
    return false;
  return QFile::moveToTrash(local);
}

// --- searches ---------------------------------------------------------------------

QStringList FileListOfMask(const QString& mask, int attributes, bool fullPaths, bool skipDots) {
  QString folder, pattern;
  SplitMask(mask, folder, pattern);
  QStringList result;
  if (pattern.isEmpty())
    return result;
  // Files are always listed; the attributes only add folders and hidden entries to them.
  QDir::Filters filters = QDir::Files | QDir::System | QDir::NoDotAndDotDot;
  if (attributes & faDirectory)
    filters |= QDir::Dirs;
  if (attributes & faHidden)
    filters |= QDir::Hidden;
  const QDir dir = ListingDir(folder);
  if (!dir.exists())
    return result;
  QStringList names;
  // QDir is told to leave out "." and "..", so they are added by hand, and only when folders are
  // wanted and the pattern matches every name.
  if ((attributes & faDirectory) && !skipDots && pattern == QLatin1String("*"))
    names << QStringLiteral(".") << QStringLiteral("..");
  names << dir.entryList({pattern}, filters, QDir::Name);
  // For a mask without a folder the prefix must stay empty, as IncludeTrailingBackslashExpanded
  // would turn it into "/".
  const QString prefix = folder.isEmpty() ? QString() : IncludeTrailingBackslashExpanded(folder);
  for (const QString& name : names)
    result << (fullPaths ? prefix + name : name);
  return result;
}

void FindFiles(const QString& mask, int attributes, bool recursive, QStringList& list, bool includeFolders) {
  QString folder, pattern;
  SplitMask(mask, folder, pattern);
  const QString local = LocalPath(mask);
  if (local.size() >= 2 && local.at(local.size() - 2) == QLatin1Char('*'))
    pattern = QStringLiteral("*");
  if (pattern.isEmpty())
    return;
  const QDir dir = ListingDir(folder);
  if (!dir.exists())
    return;
  const QString prefix = folder.isEmpty() ? QString() : IncludeTrailingBackslashExpanded(folder);
  QDir::Filters filters = QDir::Files | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden;
  if (includeFolders && (attributes & faDirectory))
    filters |= QDir::Dirs;
  for (const QString& name : dir.entryList({pattern}, filters, QDir::Name)) {
    // Names that start with a dot are skipped here even though the filter lets hidden entries
    // through.
    if (name.startsWith(QLatin1Char('.')))
      continue;
    list << prefix + name;
  }
  if (!recursive)
    return;
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
    if (sub.startsWith(QLatin1Char('.')))
      continue;
    // Folder names are asked for at the top level only; below it the list receives files alone.
    FindFiles(prefix + sub + QLatin1Char('/') + pattern, attributes, true, list, false);
  }
}

QString FindFileAnyExtension(const QString& fileName) {
  const QString local = LocalPath(fileName);
  if (local.isEmpty())
    return {};
  const QString withoutExt = FileNameWithoutExt(local, true);
  // For "/f/12.jpg" the mask is "/f/12.*", and the first match in name order is returned. The
  // given extension has no priority, and a name such as "12.a.png" matches as well.
  const QStringList found = FileListOfMask(withoutExt + QStringLiteral(".*"), faAnyFile & ~faDirectory, true, true);
  return found.isEmpty() ? QString() : found.first();
}

QString SafeFileName(const QString& text, QChar replacement, bool lowerCase, bool replacePlus, bool replaceDot,
                     bool collapseDashes, bool allowSlash) {
  return MakeSafeName(text, replacement, 1, lowerCase, replacePlus, replaceDot, collapseDashes, allowSlash);
}

QString UniqueFileName(const QString& folder, const QString& name, const QString& extension, bool tryDeleteExisting,
                       const QStringList& otherExtensions) {
  // The name is cleaned before use, so the returned file name can differ from the one asked for
  // even when nothing was in the way.
  const QString clean = SafeFileName(name, QLatin1Char('-'));
  // "." and ".." survive the clean-up; as names they would leave the folder.
  if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String(".."))
    return {};
  const QString base = AddTrailingBackslash(LocalPath(folder));
  QString ext = extension;
  if (ext.startsWith(QLatin1Char('.')))
    ext.remove(0, 1);
  const QString extPart = ext.isEmpty() ? QString() : QLatin1Char('.') + ext;
  // With tryDeleteExisting a file in the way is removed, which normally frees the first name. A
  // link is never removed here and counts as taken, even a dangling one.
  const auto taken = [&](const QString& candidate) {
    if (tryDeleteExisting && !IsLink(candidate))
      QFile::remove(candidate);
    if (QFileInfo::exists(candidate) || IsLink(candidate))
      return true;
    for (const QString& other : otherExtensions) {
      QString bare = other;
      if (bare.startsWith(QLatin1Char('.')))
        bare.remove(0, 1);
      // The other extension comes behind the full candidate, not in place of its own: for "a.pdf"
      // and "xml" the file tested is "a.pdf.xml".
      if (QFileInfo::exists(candidate + QLatin1Char('.') + bare))
        return true;
    }
    return false;
  };
  QString candidate = base + clean + extPart;
  // The plain name is tried first, then "a_00001.pdf", "a_00002.pdf" and so on. No file is created
  // here; the caller gets a name that was free when tested.
  for (qint64 n = 1; taken(candidate); ++n)
    candidate = base + clean + QLatin1Char('_') + ZeroPad5(n) + extPart;
  return candidate;
}

QString UniqueFileNameNumbered(const QString& folder, const QString& name, const QString& extension) {
  const QString base = IncludeTrailingBackslashExpanded(folder);
  QString ext = extension;
  if (ext.startsWith(QLatin1Char('.')))
    ext.remove(0, 1);
  const QString extPart = ext.isEmpty() ? QString() : QLatin1Char('.') + ext;
  QString candidate = base + name + extPart;
  // The name is not cleaned but refused when it is empty, holds a separator or leads outside the
  // folder. One test is enough, since the numbered names differ only by "(1)", "(2)" and so on in
  // front of the extension.
  if (PathInsideFolder(base, name + extPart).isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')) ||
      name.contains(QLatin1Char('\\')))
    return {};
  for (int n = 1; QFileInfo::exists(candidate) || IsLink(candidate); ++n)
    candidate = base + name + QLatin1Char('(') + QString::number(n) + QLatin1Char(')') + extPart;
  return candidate;
}

// --- copies ---------------------------------------------------------------------

bool FileCopy(const QString& sourceFile, const QString& targetFile) {
  const QString source = LocalPath(sourceFile);
  const QString target = LocalPath(targetFile);
  if (source.isEmpty() || target.isEmpty())
    return false;
  QFile in(source);
  if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
    return false;
  // QSaveFile writes to a temporary file and puts it in place at commit. An existing target
  // therefore keeps its old content until the copy is complete, and after a failure as well.
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly))
    return false;
  QByteArray buffer(1 << 20, Qt::Uninitialized);
  for (;;) {
    const qint64 got = in.read(buffer.data(), buffer.size());
    // A negative count is a read error and zero is the end of the file. They must be kept apart,
    // or a half-read source would be committed as a complete copy.
    if (got < 0) {
      out.cancelWriting();
      return false;
    }
    if (got == 0)
      break;
    if (out.write(buffer.constData(), got) != got) {
      out.cancelWriting();
      return false;
    }
  }
  if (!out.commit())
    return false;
  // Permissions and file time are set after the commit, when the target exists under its own name.
  // A failure here does not change the result, because the content has already been copied.
  QFile copied(target);
  copied.setPermissions(QFileInfo(source).permissions());
  if (copied.open(QIODevice::ReadWrite))
    copied.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
  return true;
}

bool CopyFiles(const QString& sourceMask, const QString& target, bool recursive, bool move) {
  int counter = 0;
  return CopyFilesWithProgress(sourceMask, target, counter, recursive, nullptr, QString(), 100, move);
}

namespace {

void ShowCounter(QLabel* label, const QString& caption, int counter) {
  if (label == nullptr)
    return;
  label->setText(caption + QStringLiteral(" : ") + QString::number(counter));
  label->repaint();
}

bool CopyMaskInto(const QString& sourceRoot, const QString& sourceFolder, const QString& pattern,
                  const QString& targetFolder, int& counter, bool recursive, QLabel* label, const QString& caption,
                  int step, bool move) {
  // The target folder is made when it is missing, at each level of the recursion, so even a source
  // folder without matching files appears in the target.
  if (!QFileInfo(targetFolder).isDir() && !ForceFolder(targetFolder))
    return false;
  if (IsLink(targetFolder) && !IsPathInsideFolder(targetFolder, targetFolder))
    return false;
  bool ok = true;
  const QDir dir(sourceFolder);
  for (const QFileInfo& entry :
       dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
    if (KindOf(entry, sourceRoot) != tEntryKind::ekFile)
      continue;
    const QString target = targetFolder + QLatin1Char('/') + entry.fileName();
    bool done = ClearLinkAt(target);
    // QFile::rename does not replace an existing file, so a move onto a name in use fails, while
    // FileCopy replaces the target.
    if (done)
      done = move ? QFile::rename(entry.absoluteFilePath(), target) : FileCopy(entry.absoluteFilePath(), target);
    ok = ok && done;
    // Failed files are counted too: the counter shows how many were handled, not how many
    // succeeded. A step of zero or less turns off the display and the event handling.
    ++counter;
    if (step > 0 && counter % step == 0) {
      ShowCounter(label, caption, counter);
      PumpEvents();
    }
  }
  if (recursive) {
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
      if (KindOf(sub, sourceRoot) != tEntryKind::ekFolder)
        continue;
      const QString subTarget = targetFolder + QLatin1Char('/') + sub.fileName();
      if (IsLink(subTarget)) {
        ok = false;  // never copy into a linked folder of the target
        continue;
      }
      ok = CopyMaskInto(sourceRoot, sub.absoluteFilePath(), QStringLiteral("*"), subTarget, counter, true, label,
                        caption, step, false) &&
           ok;
    }
  }
  return ok;
}

}  // namespace

bool CopyFilesWithProgress(const QString& sourceMask, const QString& target, int& counter, bool recursive,
                           QLabel* progressLabel, const QString& caption, int step, bool move) {
  QString folder, pattern;
  SplitMask(sourceMask, folder, pattern);
  if (pattern.isEmpty())
    return false;
  // Both folders are made absolute and cleaned, so that the comparison of the two below does not
  // depend on how they were written.
  const QString sourceFolder = QDir::cleanPath(QDir::current().absoluteFilePath(folder.isEmpty() ? "." : folder));
  QString targetFolder = LocalPath(target);
  if (targetFolder.isEmpty())
    return false;
  targetFolder = QDir::cleanPath(QDir::current().absoluteFilePath(targetFolder));
  if (!QFileInfo(sourceFolder).isDir())
    return false;
  if (recursive && IsPathInsideFolder(sourceFolder, targetFolder) && targetFolder != sourceFolder)
    return false;  // a copy into itself would never end
  const bool ok = CopyMaskInto(sourceFolder, sourceFolder, pattern, targetFolder, counter, recursive, progressLabel,
                               caption, step, move);
  // During the copy only multiples of step are shown. With 250 files and a step of 100 the label
  // shows 100 and 200, and this call sets it to 250. The counter continues from the caller's
  // value, so several copies can share one count.
  ShowCounter(progressLabel, caption, counter);
  return ok;
}

namespace {

// What happens to a file whose name is in use in the target: it is replaced, it stays and the
// source file is skipped, or it stays and the source file gets a numbered name.
enum class tCollision { cOverwrite, cKeep, cRename };

bool CopyTree(const QString& sourceRoot, const QString& source, const QString& target, tCollision collision) {
  if (IsLink(target))
    return false;  // never copy into a linked folder of the target
  if (!QFileInfo(target).isDir() && !QDir().mkpath(target))
    return false;
  bool ok = true;
  for (const QFileInfo& entry : AllEntries(source)) {
    PumpEvents();
    const QString to = target + QLatin1Char('/') + entry.fileName();
    switch (KindOf(entry, sourceRoot)) {
      case tEntryKind::ekSkip:
        break;
      case tEntryKind::ekFolder:
        // The recursion comes before "&& ok", so one failed folder does not stop the others from
        // being copied.
        ok = CopyTree(sourceRoot, entry.absoluteFilePath(), to, collision) && ok;
        break;
      case tEntryKind::ekFile: {
        QString destination = to;
        // What is kept is kept under any case of its name: a file named on a
        // system that ignores case is found under that name by its readers.
        const bool taken = QFileInfo::exists(to) || IsLink(to) ||
                           (collision == tCollision::cKeep && !ResolvePathIgnoringCase(to).isEmpty());
        if (taken && collision == tCollision::cKeep)
          break;
        // The name is split at its last dot: if "a.tar.gz" is taken, the copy becomes
        // "a.tar(1).gz". An empty name from UniqueFileNameNumbered counts below as a failed file.
        if (taken && collision == tCollision::cRename)
          destination = UniqueFileNameNumbered(target, entry.completeBaseName(), entry.suffix());
        if (destination.isEmpty() || !ClearLinkAt(destination) || !FileCopy(entry.absoluteFilePath(), destination))
          ok = false;
        break;
      }
    }
  }
  return ok;
}

bool CopyFolderContent(const QString& sourceFolder, const QString& targetFolder, tCollision collision) {
  const QString source = QDir::cleanPath(QDir::current().absoluteFilePath(LocalPath(sourceFolder)));
  const QString target = QDir::cleanPath(QDir::current().absoluteFilePath(LocalPath(targetFolder)));
  if (sourceFolder.isEmpty() || targetFolder.isEmpty() || !QFileInfo(source).isDir())
    return false;
  if (IsPathInsideFolder(source, target))
    return false;  // a copy into itself would never end
  return CopyTree(source, source, target, collision);
}

}  // namespace

bool CopyFolderTree(const QString& sourceFolder, const QString& targetFolder, bool overwrite) {
  // Without overwrite a file that exists already is passed over and does not make the result
  // false.
  return CopyFolderContent(sourceFolder, targetFolder, overwrite ? tCollision::cOverwrite : tCollision::cKeep);
}

bool ShellCopyFolder(const QString& sourceFolder, const QString& targetFolder, bool showProgress) {
  // The optional keeps the busy cursor alive until the function returns, on every path, and
  // creates none when no progress is wanted.
  std::optional<TBusyCursor> busy;
  if (showProgress)
    busy.emplace();
  return CopyFolderContent(sourceFolder, targetFolder, tCollision::cRename);
}

// --- zipping --------------------------------------------------------------------

namespace {

void ListZipFiles(const QString& root, const QString& folder, const QString& onlySubfolder, QStringList& files) {
  for (const QFileInfo& entry : AllEntries(folder)) {
    switch (KindOf(entry, root)) {
      case tEntryKind::ekFile:
        files << entry.absoluteFilePath();
        break;
      case tEntryKind::ekFolder:
        // The subfolder name limits the top level only: the recursion passes an empty name, so
        // everything below the chosen folder is taken. Files directly in the root are listed
        // whatever subfolder was chosen.
        if (onlySubfolder.isEmpty() || entry.fileName().compare(onlySubfolder, Qt::CaseInsensitive) == 0)
          ListZipFiles(root, entry.absoluteFilePath(), QString(), files);
        break;
      case tEntryKind::ekSkip:
        break;
    }
  }
}

void ShowZipProgress(QProgressBar* bar, int done) {
  if (bar == nullptr)
    return;
  bar->setValue(done);
  bar->setFormat(QString::number(done));
}

void ListArchiefItems(const QString& root, const QString& folder, const QString& prefix, const TArchiefFilter& filter,
                      QList<rArchiefItem>& items) {
  for (const QFileInfo& entry : AllEntries(folder)) {
    // The name is the path below the prefix: with "/data" as prefix, "/data/doc/a.pdf" is cut
    // after 5 + 1 characters and gives "doc/a.pdf". This needs a prefix without a trailing slash
    // that really stands in front of the path.
    const QString naam = entry.absoluteFilePath().mid(prefix.size() + 1);
    switch (KindOf(entry, root)) {
      case tEntryKind::ekFile:
        // An empty filter lets every file through; otherwise it decides by the name in the
        // archive, not by the path on disk.
        if (!filter || filter(naam))
          items.append({entry.absoluteFilePath(), naam});
        break;
      case tEntryKind::ekFolder:
        ListArchiefItems(root, entry.absoluteFilePath(), prefix, filter, items);
        break;
      case tEntryKind::ekSkip:
        break;
    }
  }
}

QString CleanFolder(const QString& folder) {
  QString local = LocalPath(folder);
  // Trailing separators go, but a lone "/" stays, as it would otherwise become empty. An empty
  // path gives an empty result instead of the current directory, so the caller can refuse it.
  while (local.size() > 1 && EndsWithDelimiter(local))
    local.chop(1);
  return local.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(local));
}

}  // namespace

bool ZipFolder(const QString& sourceFolder, const QString& targetFolder, const QString& zipName,
               QStringList& producedArchives, int splitSizeMB, QProgressBar* progressBar, const QString& onlySubfolder,
               const QString& onlyFileName) {
  producedArchives.clear();
  QString source = LocalPath(sourceFolder);
  // The source must end without a separator, because the entry names are cut from the paths at its
  // length plus one.
  while (source.size() > 1 && EndsWithDelimiter(source))
    source.chop(1);
  source = QDir::cleanPath(QDir::current().absoluteFilePath(source));
  if (sourceFolder.isEmpty() || !QFileInfo(source).isDir() || zipName.isEmpty())
    return false;
  const QString target = IncludeTrailingBackslashExpanded(targetFolder.isEmpty() ? QStringLiteral(".") : targetFolder);
  if (!ForceFolder(target))
    return false;

  // The list is complete before the first archive is opened, so an archive newly made inside the
  // source folder does not end up in itself.
  QStringList files;
  ListZipFiles(source, source, onlySubfolder, files);

  if (progressBar != nullptr) {
    progressBar->setValue(0);
    progressBar->setTextVisible(true);
    progressBar->setMaximum(static_cast<int>(files.size()) + 1);
  }

  // A size of -1 means one archive, "name.zip". Any other size numbers the parts from the first
  // one on, "name1.zip" and "name2.zip", even when a single part is enough.
  const bool splitting = splitSizeMB != -1;
  int part = 1;
  const auto archiveName = [&] {
    return target + zipName + (splitting ? QString::number(part) : QString()) + QStringLiteral(".zip");
  };
  QString currentName = archiveName();
  auto writer = std::make_unique<TZipSchrijver>(currentName);
  if (!writer->Open())
    return false;
  // A file that fails while read leaves a broken entry: the part is begun
  // again from its first file, the file tried once more after a pause and,
  // failing again, left out. Nothing is ever padded.
  QSet<qsizetype> failedOnce;
  QSet<qsizetype> leftOut;
  // The index of the first file of the current part: the place to go back to when the part has to
  // be begun again.
  qsizetype partStart = 0;

  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString& file = files.at(i);
    if (leftOut.contains(i))
      continue;
    if (!onlyFileName.isEmpty() && QFileInfo(file).fileName().compare(onlyFileName, Qt::CaseInsensitive) != 0)
      continue;
    // The size is looked at only before every twentieth file, so a part can grow beyond the limit.
    // With a limit of 10 and 12,000,000 bytes written at file 20, the part is closed and file 20
    // opens the next. The test on partStart keeps a part from being closed before it has had its
    // first file.
    if (splitting && i % 20 == 0 && i > partStart && writer->BytesWritten() > qint64(splitSizeMB) * 1000000) {
      if (!writer->Close())
        return false;
      // A part is reported only after it was closed successfully, so after a failure the list
      // holds just the finished parts.
      producedArchives << currentName;
      ++part;
      currentName = archiveName();
      writer = std::make_unique<TZipSchrijver>(currentName);
      if (!writer->Open())
        return false;
      partStart = i;
    }
    const QString entryName = file.mid(source.size() + 1);
    tZipToevoegen result = writer->Add(file, entryName);
    // A file that cannot be opened is tried once more after a pause and then skipped, without the
    // part being begun again and without making the result false.
    if (result == tZipToevoegen::ztNietGeopend) {
      PumpEventsFor(1000);
      result = writer->Add(file, entryName);
      if (result == tZipToevoegen::ztNietGeopend)
        continue;  // a second failure leaves the file out
    }
    if (result == tZipToevoegen::ztOnvolledig) {
      // The first failure marks the file and repeats the part; the second one has it skipped in
      // the next pass. A file can thus cause at most two restarts, which keeps the loop finite.
      if (failedOnce.contains(i))
        leftOut.insert(i);
      else
        failedOnce.insert(i);
      PumpEventsFor(1000);
      writer = std::make_unique<TZipSchrijver>(currentName);
      if (!writer->Open())
        return false;
      // The loop's own increment brings i to partStart. For the first part i becomes -1 here, so
      // the index must be a signed type.
      i = partStart - 1;
      continue;
    }
    if (result == tZipToevoegen::ztArchiefFout)
      return false;
    if (i == 0 || i % 17 == 0 || i == files.size() - 1)
      ShowZipProgress(progressBar, static_cast<int>(i + 1));
    PumpEvents();
  }
  if (!writer->Close())
    return false;
  producedArchives << currentName;
  return true;
}

QList<rArchiefItem> ArchiefItemsVanMap(const QString& folder, const QString& prefixFolder,
                                       const TArchiefFilter& filter) {
  QList<rArchiefItem> items;
  const QString map = CleanFolder(folder);
  const QString prefix = CleanFolder(prefixFolder);
  // The prefix must be the folder itself or lie above it, since the archive names are cut from the
  // paths at the prefix's length.
  if (map.isEmpty() || prefix.isEmpty() || !QFileInfo(map).isDir() || !IsSameOrBelow(map, prefix))
    return items;
  // The folder, not the prefix, is the root for the link rule: a link to a file above the folder
  // is skipped even when that file lies below the prefix.
  ListArchiefItems(map, map, prefix, filter, items);
  return items;
}

// --- file facts -------------------------------------------------------------------

qint64 FileSize64(const QString& fileName) {
  const QFileInfo info(LocalPath(fileName));
  // A missing file gives -1, so that it differs from an empty file, whose size is 0.
  if (fileName.isEmpty() || !info.exists())
    return -1;
  return info.size();
}

QDateTime FileDateTimeLocal(const QString& fileName) {
  const QFileInfo info(LocalPath(fileName));
  // A missing file gives an invalid QDateTime, which the caller can recognise with isValid().
  if (fileName.isEmpty() || !info.exists())
    return {};
  return info.lastModified().toLocalTime();
}

bool IsFolderEntry(const QFileInfo& entry) {
  // This follows links, so a link to a folder counts as a folder here, unlike in the walks that
  // copy or count.
  return entry.isDir();
}

}  // namespace brevanto
