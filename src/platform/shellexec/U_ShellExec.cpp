/*
 * Finds the program that belongs to a file or URL and runs programs as child processes. A target
 * is turned into a MIME type, the type into a desktop file through the association lists, and that
 * file's Exec value into an argument vector. SpawnChild starts such a vector and hands back a
 * process id, which the caller polls with ChildHasEnded or ends with StopChild. Association and
 * desktop files are read again on each lookup, so changes on disk count at once. A process id is
 * valid only until one of those two functions has reaped the child.
 */
#include "platform/shellexec/U_ShellExec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace brevanto::shellexec {
namespace {

// One group of a desktop entry or mimeapps.list: key -> raw value.
using rGroup = QHash<QString, QString>;

// Reads the groups of a freedesktop key file ("[Group]" lines and
// "key=value" lines; comments and blank lines skipped). Localised keys
// ("Name[nl]") are kept under their full name.
QHash<QString, rGroup> ReadKeyFile(const QString& path) {
  // A file that cannot be opened gives the same empty result as an empty file, so callers can look
  // up groups and keys without checking first. Values stay raw here; UnescapeValue is applied by
  // whoever needs the text.
  QHash<QString, rGroup> groups;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return groups;
  QString current;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
      continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      current = line.mid(1, line.size() - 2);
      continue;
    }
    // Only the first "=" separates, so a value may contain more of them. Lines without a key, or
    // before the first group header, are dropped.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0 || current.isEmpty())
      continue;
    rGroup& group = groups[current];
    const QString key = line.left(equals).trimmed();
    if (!group.contains(key))  // the first of duplicate keys counts
      group.insert(key, line.mid(equals + 1).trimmed());
  }
  return groups;
}

// The escapes of a key file's string values: \s \n \t \r \\.
QString UnescapeValue(const QString& raw) {
  // Exec values carry two layers of escaping and this undoes only the outer one: \\$ becomes \$,
  // which the quoting pass in DesktopExecCommand then turns into $. A backslash at the very end
  // stays as it is.
  QString out;
  out.reserve(raw.size());
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const QChar c = raw.at(i);
    if (c != QLatin1Char('\\') || i + 1 >= raw.size()) {
      out += c;
      continue;
    }
    const QChar next = raw.at(++i);
    switch (next.unicode()) {
      case 's':
        out += QLatin1Char(' ');
        break;
      case 'n':
        out += QLatin1Char('\n');
        break;
      case 't':
        out += QLatin1Char('\t');
        break;
      case 'r':
        out += QLatin1Char('\r');
        break;
      case '\\':
        out += QLatin1Char('\\');
        break;
      default:  // other escapes belong to the Exec quoting; keep them
        out += QLatin1Char('\\');
        out += next;
        break;
    }
  }
  return out;
}

// "a.desktop; ;b.desktop;" gives two items: blank pieces and the usual closing semicolon add
// nothing.
QStringList SplitList(const QString& value) {
  QStringList items;
  for (const QString& item : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString trimmed = item.trimmed();
    if (!trimmed.isEmpty())
      items << trimmed;
  }
  return items;
}

// The fallback serves for an unset or empty variable. Relative folders are dropped, so a variable
// holding only those gives an empty list, not the fallback.
QStringList PathList(const char* variable, const QString& fallback) {
  QString value = qEnvironmentVariable(variable);
  if (value.isEmpty())
    value = fallback;
  QStringList dirs;
  for (const QString& dir : value.split(QLatin1Char(':'), Qt::SkipEmptyParts))
    if (QDir::isAbsolutePath(dir))
      dirs << QDir::cleanPath(dir);
  return dirs;
}

// An absolute path in the variable wins; a relative one is ignored just like an unset one.
QString HomeBased(const char* variable, const QString& belowHome) {
  const QString value = qEnvironmentVariable(variable);
  if (!value.isEmpty() && QDir::isAbsolutePath(value))
    return QDir::cleanPath(value);
  return QDir::homePath() + QLatin1Char('/') + belowHome;
}

// Folders holding desktop entries, most important first.
QStringList ApplicationFolders() {
  // The user's own folder comes first, so a desktop file there takes the place of a system-wide
  // one with the same id.
  QStringList folders{HomeBased("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/applications")};
  for (const QString& dir : PathList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
    folders << dir + QStringLiteral("/applications");
  return folders;
}

// The mimeapps.list files, most important first, as freedesktop.org orders them.
QStringList MimeAppsLists() {
  QStringList desktops;
  for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
    desktops << desktop.toLower();
  QStringList configDirs{HomeBased("XDG_CONFIG_HOME", QStringLiteral(".config"))};
  configDirs << PathList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
  QStringList lists;
  // Within one folder the lists of the current desktops go before the general one: "ubuntu:GNOME"
  // gives ubuntu-mimeapps.list, gnome-mimeapps.list, mimeapps.list. The order matters, because
  // DefaultApplicationFor stops at the first usable hit.
  const auto addFrom = [&](const QString& dir) {
    for (const QString& desktop : desktops)
      lists << dir + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
    lists << dir + QStringLiteral("/mimeapps.list");
  };
  for (const QString& dir : configDirs)
    addFrom(dir);
  for (const QString& dir : ApplicationFolders())
    addFrom(dir);
  return lists;
}

// A desktop file id ("org.example-viewer.desktop") names a file below an
// applications folder, where "-" may also stand for a sub folder.
QString DesktopFileForId(const QString& id) {
  if (id.contains(QLatin1Char('/')) || !id.endsWith(QLatin1String(".desktop")))
    return {};
  for (const QString& folder : ApplicationFolders()) {
    QString candidate = id;
    // Tries "kde-foo-bar.desktop", then "kde/foo-bar.desktop", then "kde/foo/bar.desktop" before
    // going on to the next folder. Each round uses up one dash, so the loop ends.
    for (;;) {
      const QString path = folder + QLatin1Char('/') + candidate;
      if (QFileInfo(path).isFile())
        return path;
      const qsizetype dash = candidate.indexOf(QLatin1Char('-'));
      if (dash < 0)
        break;
      candidate[dash] = QLatin1Char('/');
    }
  }
  return {};
}

// A usable application entry: a visible Application with an Exec line whose
// TryExec program (when named) is installed.
bool IsUsableEntry(const QString& desktopFile) {
  const auto groups = ReadKeyFile(desktopFile);
  const rGroup entry = groups.value(QStringLiteral("Desktop Entry"));
  if (entry.value(QStringLiteral("Type"), QStringLiteral("Application")) != QLatin1String("Application"))
    return false;
  // Hidden=true marks an entry as deleted, which lets a user's copy switch off a system-wide one.
  // NoDisplay is not looked at, so an entry kept out of menus can still open files.
  if (entry.value(QStringLiteral("Hidden")) == QLatin1String("true"))
    return false;
  if (entry.value(QStringLiteral("Exec")).isEmpty())
    return false;
  const QString tryExec = UnescapeValue(entry.value(QStringLiteral("TryExec")));
  return tryExec.isEmpty() || !FindProgram(tryExec).isEmpty();
}

// Ordered from exact to general: the name asked for, its canonical name, aliases, then ancestors.
// This is how a text format without a program of its own can reach the editor for text/plain. A
// name the MIME database does not know stays the only candidate.
QStringList MimeCandidates(const QString& mimeType) {
  QStringList candidates{mimeType};
  const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
  if (type.isValid()) {
    if (!candidates.contains(type.name()))
      candidates << type.name();
    for (const QString& alias : type.aliases())
      if (!candidates.contains(alias))
        candidates << alias;
    for (const QString& parent : type.allAncestors())
      if (!candidates.contains(parent))
        candidates << parent;
  }
  return candidates;
}

}  // namespace

// Judges by the form of the text alone; the file system is not consulted.
bool IsUrl(const QString& fileOrUrl) {
  // A scheme of two or more letters: "C:" of an old stored path is no URL.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  return scheme.match(fileOrUrl).hasMatch() && !fileOrUrl.startsWith(QLatin1Char('/'));
}

bool IsExecutableFile(const QString& path) {
  const QFileInfo info(path);
  // Folders usually carry the execute bit too, hence the test for a regular file. access() asks
  // the system about this user's rights and follows symbolic links.
  return info.isFile() && ::access(QFile::encodeName(info.absoluteFilePath()).constData(), X_OK) == 0;
}

QString FindProgram(const QString& program) {
  if (program.isEmpty())
    return {};
  // A name with a slash is taken relative to the current folder and PATH is not searched, as in a
  // shell.
  if (program.contains(QLatin1Char('/')))
    return IsExecutableFile(program) ? QFileInfo(program).absoluteFilePath() : QString();
  return QStandardPaths::findExecutable(program);
}

// Works in two passes, words first and field codes second, so that a target containing spaces or
// quotes stays one argument. The value must already have been through UnescapeValue. For example,
// viewer --title %c %f with the name Viewer and the target /tmp/a b.pdf gives the program viewer
// and the arguments --title, Viewer and /tmp/a b.pdf.
rCommand DesktopExecCommand(const QString& execValue, const QStringList& targets, const QString& name,
                            const QString& desktopFile) {
  // First split into words by the Exec quoting rules, remembering which
  // words were quoted (field codes are only expanded outside quotes).
  struct rWord {
    QString text;
    bool quoted = false;
  };
  QList<rWord> words;
  rWord word;
  // Kept apart from the text, so that a pair of quotes with nothing between them still yields an
  // empty argument.
  bool inWord = false;
  bool inQuotes = false;
  for (qsizetype i = 0; i < execValue.size(); ++i) {
    const QChar c = execValue.at(i);
    if (inQuotes) {
      if (c == QLatin1Char('\\') && i + 1 < execValue.size()) {
        word.text += execValue.at(++i);
      } else if (c == QLatin1Char('"')) {
        // A closing quote does not end the word: a"b c"d becomes the single word ab cd. The quoted
        // mark covers the whole word, so no field code in it is expanded.
        inQuotes = false;
      } else {
        word.text += c;
      }
      continue;
    }
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
      if (inWord)
        words << word;
      word = {};
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == QLatin1Char('"')) {
      inQuotes = true;
      word.quoted = true;
    } else if (c == QLatin1Char('\\') && i + 1 < execValue.size()) {
      word.text += execValue.at(++i);
    } else {
      word.text += c;
    }
  }
  // A quote left open makes the value malformed, and the caller gets an empty command.
  if (inQuotes)
    return {};
  if (inWord)
    words << word;
  if (words.isEmpty())
    return {};

  // Then expand the field codes.
  QStringList argv;
  bool targetsUsed = false;
  for (const rWord& w : words) {
    if (w.quoted) {
      argv << w.text;
      continue;
    }
    // Takes the first target only, while %F and %U below add each target as an argument of its
    // own. Without targets the word disappears.
    if (w.text == QLatin1String("%f") || w.text == QLatin1String("%u")) {
      if (!targets.isEmpty())
        argv << targets.first();
      targetsUsed = true;
      continue;
    }
    if (w.text == QLatin1String("%F") || w.text == QLatin1String("%U")) {
      argv << targets;
      targetsUsed = true;
      continue;
    }
    if (w.text == QLatin1String("%i"))
      continue;
    // Codes inside a longer word are filled in place: --file=%f becomes --file=/tmp/a.pdf and
    // 100%% becomes 100%. A single % at the end is kept.
    QString expanded;
    for (qsizetype i = 0; i < w.text.size(); ++i) {
      const QChar c = w.text.at(i);
      if (c != QLatin1Char('%') || i + 1 >= w.text.size()) {
        expanded += c;
        continue;
      }
      const QChar code = w.text.at(++i);
      if (code == QLatin1Char('%'))
        expanded += QLatin1Char('%');
      else if (code == QLatin1Char('c'))
        expanded += name;
      else if (code == QLatin1Char('k'))
        expanded += desktopFile;
      else if ((code == QLatin1Char('f') || code == QLatin1Char('u')) && !targets.isEmpty()) {
        expanded += targets.first();
        targetsUsed = true;
      }
      // every other code (deprecated ones included) is dropped
    }
    // A word that consisted only of dropped codes is left out, as the program would otherwise
    // receive an empty argument.
    if (!expanded.isEmpty() || w.text.isEmpty())
      argv << expanded;
  }
  // Checked before the targets are appended; otherwise a target could end up first and be taken
  // for the program.
  if (argv.isEmpty())
    return {};
  if (!targetsUsed)
    argv << targets;
  rCommand command;
  command.program = argv.takeFirst();
  command.arguments = argv;
  return command;
}

// The type is the outer loop, so any hit for the exact type, even one from mimeinfo.cache, beats a
// default set for a parent type. Within one type the order is Default Applications over all lists,
// then Added Associations over all lists, then the caches.
QString DefaultApplicationFor(const QString& mimeType) {
  if (mimeType.isEmpty())
    return {};
  const QStringList candidates = MimeCandidates(mimeType);
  const QStringList lists = MimeAppsLists();

  // Each list is parsed once, because the searches below go through all of them for every
  // candidate type. A missing list has no entry here and reads as empty.
  QHash<QString, QHash<QString, rGroup>> parsed;
  for (const QString& list : lists)
    if (QFileInfo(list).isFile())
      parsed.insert(list, ReadKeyFile(list));

  // Collects removals from all lists together, so a removal counts against every list, whatever
  // its rank.
  const auto removedFor = [&](const QString& type) {
    QStringList removed;
    for (const QString& list : lists)
      removed << SplitList(parsed.value(list).value(QStringLiteral("Removed Associations")).value(type));
    return removed;
  };
  const auto firstUsable = [&](const QStringList& ids, const QStringList& removed) -> QString {
    for (const QString& id : ids) {
      if (removed.contains(id))
        continue;
      // An id whose desktop file is gone or unusable is passed over, and the search goes on with
      // the next one.
      const QString file = DesktopFileForId(id);
      if (!file.isEmpty() && IsUsableEntry(file))
        return file;
    }
    return {};
  };

  for (const QString& type : candidates) {
    const QStringList removed = removedFor(type);
    for (const QString& section : {QStringLiteral("Default Applications"), QStringLiteral("Added Associations")}) {
      for (const QString& list : lists) {
        // The letter D picks out "Default Applications", where removals are not applied; an
        // explicit default stands even if the same id was removed as an association.
        const QString found = firstUsable(SplitList(parsed.value(list).value(section).value(type)),
                                          section.startsWith(QLatin1Char('D')) ? QStringList() : removed);
        if (!found.isEmpty())
          return found;
      }
    }
    for (const QString& folder : ApplicationFolders()) {
      const auto cache = ReadKeyFile(folder + QStringLiteral("/mimeinfo.cache"));
      const QString found = firstUsable(SplitList(cache.value(QStringLiteral("MIME Cache")).value(type)), removed);
      if (!found.isEmpty())
        return found;
    }
  }
  return {};
}

// Reads the plain Name key; translations such as Name[nl] are separate keys and are not consulted.
QString DesktopEntryName(const QString& desktopFile) {
  if (desktopFile.isEmpty())
    return {};
  return UnescapeValue(ReadKeyFile(desktopFile).value(QStringLiteral("Desktop Entry")).value(QStringLiteral("Name")));
}

QString MimeTypeOfTarget(const QString& fileOrUrl) {
  if (IsUrl(fileOrUrl)) {
    const QUrl url(fileOrUrl);
    // A file: URL is typed by the file it points to; other URLs go by scheme, so "mailto:a" gives
    // x-scheme-handler/mailto.
    if (url.isLocalFile())
      return QMimeDatabase().mimeTypeForFile(url.toLocalFile()).name();
    return QStringLiteral("x-scheme-handler/") + url.scheme().toLower();
  }
  return QMimeDatabase().mimeTypeForFile(fileOrUrl).name();
}

rCommand DefaultApplicationCommand(const QString& fileOrUrl) {
  const QString desktopFile = DefaultApplicationFor(MimeTypeOfTarget(fileOrUrl));
  if (desktopFile.isEmpty())
    return {};
  const rGroup entry = ReadKeyFile(desktopFile).value(QStringLiteral("Desktop Entry"));
  QString target = fileOrUrl;
  // Made absolute because SpawnChild can start the program in another folder, where a relative
  // path would name a different file.
  if (!IsUrl(target))
    target = QFileInfo(target).absoluteFilePath();
  return DesktopExecCommand(UnescapeValue(entry.value(QStringLiteral("Exec"))), {target},
                            UnescapeValue(entry.value(QStringLiteral("Name"))), desktopFile);
}

// On success the caller owns the child and has to reap it through ChildHasEnded or StopChild, or
// it stays behind as a zombie once it ends. The error text is written only on failure.
qint64 SpawnChild(const rCommand& command, const QString& folder, QString* errorText) {
  const auto fail = [&](const QString& text) -> qint64 {
    if (errorText)
      *errorText = text;
    return 0;
  };
  // Resolved to a full path before anything else, so the change of folder in the child does not
  // affect which file is started.
  const QString program = FindProgram(command.program);
  if (program.isEmpty())
    return fail(QStringLiteral("Program not found: %1").arg(command.program));

  std::vector<QByteArray> words;
  words.reserve(command.arguments.size() + 1);
  words.push_back(QFile::encodeName(program));
  for (const QString& argument : command.arguments)
    words.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  // The pointers lead into the buffers held by words, so that list must stay alive and unchanged
  // until posix_spawn has returned. The null pointer added last marks the end of the vector.
  for (QByteArray& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const QByteArray workingFolder = QFile::encodeName(folder);
  // The change of folder happens in the child; this process keeps its own working folder.
  if (!folder.isEmpty())
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.constData());

  // The child starts with default signal handling and nothing blocked,
  // whatever this program set up for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  // Ignored signals stay ignored across an exec, so those that should work normally in the child
  // are named here.
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Without these flags posix_spawn would disregard both signal sets.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  // posix_spawn returns the error number itself, which is why the message is built from result and
  // not from errno.
  const int result = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0)
    return fail(
        QStringLiteral("%1 could not be started: %2").arg(program, QString::fromLocal8Bit(std::strerror(result))));
  return pid;
}

// Never blocks, so it can be called repeatedly. The call that finds the child ended also reaps it,
// which makes the exit code available just once: a later call returns true with -1.
bool ChildHasEnded(qint64 pid, int* exitCode) {
  int status = 0;
  const pid_t result = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
  if (result == 0)
    return false;
  if (result < 0) {
    // Not our child (any more): nothing left to wait for.
    if (exitCode)
      *exitCode = -1;
    return true;
  }
  // An exit with status 3 gives 3; a child ended by a signal gives -1, the same value as for a
  // process that is not our child.
  if (exitCode)
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

// Needs the id of a child not yet reaped. Do not pass the 0 that SpawnChild returns on failure:
// kill() takes 0 as the whole process group of this program.
void StopChild(qint64 pid) {
  ::kill(static_cast<pid_t>(pid), SIGTERM);
  // 200 rounds of 10 ms make up the two seconds. The calling thread is held meanwhile, but returns
  // within about one round of the child's end, already reaped by ChildHasEnded.
  for (int i = 0; i < 200; ++i) {
    if (ChildHasEnded(pid))
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(static_cast<pid_t>(pid), SIGKILL);
  // SIGKILL cannot be caught or ignored, so this wait without WNOHANG is for the system to end the
  // child, and it leaves no zombie.
  int status = 0;
  ::waitpid(static_cast<pid_t>(pid), &status, 0);
}

}  // namespace brevanto::shellexec
