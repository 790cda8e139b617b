/*
 * Carries out the file moves of a template import so that a stop halfway can be finished or
 * dropped at a later opening. New files are prepared in a locked work folder inside the
 * administration folder, and a journal lists the moves together with a token. The import's
 * database rows bring the same token into the settings table, so the journal has to be on disk
 * before those rows are committed, and the moves may start only afterwards. TemplateImportAfmaken
 * compares the two tokens to choose between finishing and dropping, then clears leftover work
 * folders. The locks of this process are shared through Sloten.
 */
#include "shell/services/U_TemplateJournaal.h"

#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbSql.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <cstdio>
#include <memory>
#include <optional>

namespace brevanto {

namespace {

constexpr const char* kJournaalNaam = "template-import.journal";
// The prefix is used to make work folders, to check the one a journal names and to find leftovers.
// After a change, folders made under the old prefix are no longer recognised.
constexpr const char* kWerkPrefix = "tpldef-import-";
constexpr const char* kSlot = ".held-by-a-running-program";

// The locks of this process's work folders.
QHash<QString, std::shared_ptr<QLockFile>>& Sloten() {
  // The locks are held by shared_ptr because a QLockFile cannot be copied into the table. Removing
  // an entry destroys its QLockFile, which releases the lock.
  static QHash<QString, std::shared_ptr<QLockFile>> sloten;
  return sloten;
}

// Flushes one file or folder to disk as far as possible: a path that cannot be opened is passed
// over, and no result is reported. O_CLOEXEC keeps the descriptor out of programs started
// meanwhile.
void Syncen(const QString& pad, bool map) {
  const int fd = ::open(QFile::encodeName(pad).constData(), (map ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0)
    return;
  ::fsync(fd);
  ::close(fd);
}

// A new, renamed or removed name is recorded in the folder that holds it, so that folder must be
// flushed for the change to survive a power failure.
void OuderSyncen(const QString& pad) {
  Syncen(QFileInfo(pad).absolutePath(), true);
}

bool Bestaat(const QString& pad) {
  const QFileInfo info(pad);
  // exists() follows a link and is false when its target is gone; the second test makes such a
  // dangling link count as present.
  return info.exists() || info.isSymLink();
}

void Weghalen(const QString& pad) {
  const QFileInfo info(pad);
  // A link to a folder is removed as a link, so the contents of the folder it points to stay.
  if (info.isDir() && !info.isSymLink())
    QDir(pad).removeRecursively();
  else if (Bestaat(pad))
    QFile::remove(pad);
}

// Whether the path lies inside the folder (both cleaned, no way out).
bool Binnen(const QString& pad, const QString& map) {
  if (pad.isEmpty() || map.isEmpty() || !QDir::isAbsolutePath(pad))
    return false;
  const QString schoon = QDir::cleanPath(pad);
  // The added "/" keeps neighbours with a longer name out: for map "/a/b", "/a/b/x" lies inside
  // but "/a/bc/x" does not. "/a/b/../c" is cleaned to "/a/c" first and fails too. The folder
  // itself does not count as inside.
  return schoon != map && schoon.startsWith(map + QLatin1Char('/'));
}

QString AdminMap() {
  return AdminFolderExpanded();
}

// Without an open administration this gives an empty path, not "/" + relatief, which would point
// at the root of the disk.
QString AdminSubMap(const QString& relatief) {
  const QString admin = AdminMap();
  return admin.isEmpty() ? QString() : admin + QLatin1Char('/') + relatief;
}

// A journal whose every path is where an import puts things: the targets in
// the administration folder, the prepared and old ones in its work folder,
// itself a work folder of the administration.
bool Geldig(const rTemplateJournaal& j, const QString& admin) {
  // The work folder must be a direct child of the administration folder and carry the prefix,
  // because it is later removed with everything in it. An empty token is refused since an empty
  // settings value would match it.
  if (j.token.isEmpty() || !Binnen(j.werkMap, admin) || QFileInfo(j.werkMap).absolutePath() != admin ||
      !QFileInfo(j.werkMap).fileName().startsWith(QLatin1String(kWerkPrefix)))
    return false;
  for (const rTemplateVerplaatsing& s : j.stappen) {
    // A target inside the work folder would vanish with it after the moves. The old path is
    // checked for folders only, as a file is replaced by a single rename and keeps no old copy.
    if (!Binnen(s.doel, admin) || Binnen(s.doel, j.werkMap) || !Binnen(s.nieuw, j.werkMap) ||
        (s.map && !Binnen(s.oud, j.werkMap)))
      return false;
    if (QDir::cleanPath(s.doel) == QDir::cleanPath(TemplateJournaalPad()))
      return false;
  }
  return true;
}

// Missing keys are no error here: they become empty texts, an empty list or false, and Geldig
// judges the result. Only an unreadable file or broken JSON gives nullopt with a reason in fout.
std::optional<rTemplateJournaal> JournaalLezen(QString& fout) {
  QFile in(TemplateJournaalPad());
  if (!in.open(QIODevice::ReadOnly)) {
    fout = QStringLiteral("the journal cannot be read");
    return std::nullopt;
  }
  QJsonParseError fouten;
  // At most 4 MiB (1 << 22 bytes) is read; a longer journal is cut off and then reported as
  // damaged.
  const QJsonDocument doc = QJsonDocument::fromJson(in.read(1 << 22), &fouten);
  if (fouten.error != QJsonParseError::NoError || !doc.isObject()) {
    fout = QStringLiteral("the journal is damaged");
    return std::nullopt;
  }
  const QJsonObject o = doc.object();
  rTemplateJournaal j;
  j.token = o.value(QStringLiteral("token")).toString();
  j.werkMap = o.value(QStringLiteral("work")).toString();
  for (const QJsonValue& v : o.value(QStringLiteral("steps")).toArray()) {
    const QJsonObject s = v.toObject();
    j.stappen.append({s.value(QStringLiteral("folder")).toBool(), s.value(QStringLiteral("target")).toString(),
                      s.value(QStringLiteral("new")).toString(), s.value(QStringLiteral("old")).toString()});
  }
  return j;
}

void JournaalWeg() {
  QFile::remove(TemplateJournaalPad());
  OuderSyncen(TemplateJournaalPad());
}

// Whether a work folder's process still holds it.
bool InGebruik(const QString& map) {
  // A folder locked by this very process is answered from the table, without trying its lock file.
  if (Sloten().contains(map))
    return true;
  const QString slot = map + QLatin1Char('/') + QLatin1String(kSlot);
  if (!QFileInfo::exists(slot))
    return false;
  QLockFile lock(slot);
  // With 0 a lock never goes stale through age alone, so a long import keeps its folder. A lock
  // whose process has died can still be taken over.
  lock.setStaleLockTime(0);
  if (!lock.tryLock(0))
    return true;
  // Getting the lock shows that no running program holds it. This was only a probe, so it is given
  // back at once, which also removes the lock file.
  lock.unlock();
  return false;
}

// Whether the process whose id the work folder's name carries still runs.
bool ProcesLoopt(const QString& naam) {
  bool ok = false;
  // For "tpldef-import-4321-a8Kq2Z" the prefix is cut off and the part before the next "-" gives
  // 4321.
  const qint64 pid =
      naam.mid(static_cast<qsizetype>(qstrlen(kWerkPrefix))).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
  if (!ok || pid <= 0)
    return true;  // not ours to judge
  // Signal 0 sends nothing and only tests whether the process exists. EPERM means it exists but
  // belongs to another user, so it counts as running.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

QString TemplateJournaalPad() {
  const QString admin = AdminMap();
  return admin.isEmpty() ? QString() : admin + QLatin1Char('/') + QLatin1String(kJournaalNaam);
}

QString TemplateWerkMapMaken(QString& fout) {
  const QString admin = AdminMap();
  if (admin.isEmpty()) {
    fout = QStringLiteral("No administration is open");
    return {};
  }
  // The work folder lies inside the administration folder because a rename cannot cross file
  // systems. The process id in the name lets ProcesLoopt judge a folder that has no lock file yet.
  QTemporaryDir map(admin + QLatin1Char('/') + QLatin1String(kWerkPrefix) +
                    QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX"));
  if (!map.isValid()) {
    fout = QStringLiteral("Cannot create a work folder in %1").arg(admin);
    return {};
  }
  auto lock = std::make_shared<QLockFile>(map.path() + QLatin1Char('/') + QLatin1String(kSlot));
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) {
    fout = QStringLiteral("Cannot create a work folder in %1").arg(admin);
    return {};
  }
  // Until here a failure lets QTemporaryDir delete the folder again. From now on it outlives this
  // function, and the lock must go into Sloten, or it would be released on return.
  map.setAutoRemove(false);
  Sloten().insert(map.path(), lock);
  return map.path();
}

void TemplateWerkMapVrijgeven(const QString& map, bool weghalen) {
  if (map.isEmpty())
    return;
  // The lock is released before the folder goes, because its lock file lies inside that folder.
  Sloten().remove(map);
  if (weghalen)
    QDir(map).removeRecursively();
}

// A rename can reach the disk ahead of the data it moves, so a prepared tree has to be flushed
// before a journal's moves rely on it. Links are skipped, since opening one would flush its target
// instead.
void MapSyncen(const QString& pad) {
  if (!QFileInfo(pad).isDir()) {
    Syncen(pad, false);
    return;
  }
  QDirIterator it(pad, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    if (!info.isSymLink())
      Syncen(info.absoluteFilePath(), info.isDir());
  }
  Syncen(pad, true);
}

bool TemplateJournaalSchrijven(const rTemplateJournaal& journaal, QString& fout) {
  QJsonArray stappen;
  for (const rTemplateVerplaatsing& s : journaal.stappen)
    stappen.append(QJsonObject{{QStringLiteral("folder"), s.map},
                               {QStringLiteral("target"), s.doel},
                               {QStringLiteral("new"), s.nieuw},
                               {QStringLiteral("old"), s.oud}});
  const QJsonObject o{{QStringLiteral("token"), journaal.token},
                      {QStringLiteral("work"), journaal.werkMap},
                      {QStringLiteral("steps"), stappen}};
  // QSaveFile writes beside the journal and renames on commit, so a stop leaves either the earlier
  // state or a whole journal, never half of one.
  QSaveFile uit(TemplateJournaalPad());
  if (!uit.open(QIODevice::WriteOnly) || uit.write(QJsonDocument(o).toJson()) < 0 || !uit.commit()) {
    fout = QStringLiteral("Cannot write %1").arg(TemplateJournaalPad());
    return false;
  }
  OuderSyncen(TemplateJournaalPad());
  return true;
}

// A failed step does not hold up the others; the errors are gathered and the journal stays as long
// as one remains. Running it again is harmless for finished steps, because a step whose new file
// or folder is gone counts as done.
bool TemplateJournaalUitvoeren(const rTemplateJournaal& journaal, QString& fout) {
  QStringList fouten;
  for (const rTemplateVerplaatsing& s : journaal.stappen) {
    if (!s.map) {
      // A file: one rename replaces it.
      if (Bestaat(s.nieuw)) {
        ForceFolder(QFileInfo(s.doel).absolutePath());
        // The system's rename replaces an existing target in one go, whereas QFile::rename refuses
        // when the target exists.
        if (::rename(QFile::encodeName(s.nieuw).constData(), QFile::encodeName(s.doel).constData()) != 0)
          fouten << QStringLiteral("Cannot replace %1").arg(s.doel);
        OuderSyncen(s.doel);
      }
      continue;
    }
    // A folder: the old one aside, the new one in. What is done already is
    // seen from what exists, so a second run after a stop goes on where the
    // first one stopped.
    if (Bestaat(s.nieuw)) {
      ForceFolder(QFileInfo(s.doel).absolutePath());
      // New and target both present means nothing has moved yet. If only the new one exists, a
      // stop fell between the two renames: the old folder is already aside and must be kept, so
      // this block is skipped.
      if (Bestaat(s.doel)) {
        ForceFolder(QFileInfo(s.oud).absolutePath());
        // While the target still stands, anything at the old path is a leftover, and it would make
        // the rename below fail.
        Weghalen(s.oud);
        if (!QDir().rename(s.doel, s.oud)) {
          fouten << QStringLiteral("Cannot replace the folder %1").arg(s.doel);
          continue;
        }
        TemplateImportStap("between-renames");
      }
      if (!QDir().rename(s.nieuw, s.doel)) {
        fouten << QStringLiteral("Cannot replace the folder %1").arg(s.doel);
        continue;
      }
      OuderSyncen(s.doel);
    }
  }
  if (!fouten.isEmpty()) {
    fout = fouten.join(QLatin1Char('\n'));
    return false;  // the journal stays: the next opening tries again
  }
  // The journal goes before the work folder. A stop between the two then leaves only a work folder
  // that no journal names, which a later TemplateImportAfmaken clears.
  JournaalWeg();
  TemplateWerkMapVrijgeven(journaal.werkMap);
  return true;
}

// Returns a report for the log or user, empty when no administration is open or no journal was
// found. Leftovers are cleared in either case once an administration is open.
QString TemplateImportAfmaken(TDbConnection& db) {
  const QString admin = AdminMap();
  if (admin.isEmpty())
    return {};
  QString verslag;
  if (QFileInfo::exists(TemplateJournaalPad())) {
    QString fout;
    const std::optional<rTemplateJournaal> j = JournaalLezen(fout);
    if (!j || !Geldig(*j, admin)) {
      // Nothing it names is touched; its work folder goes as a leftover.
      verslag = QStringLiteral("Template import journal ignored: %1")
                    .arg(fout.isEmpty() ? QStringLiteral("it names a place outside the administration") : fout);
      JournaalWeg();
    } else if (InGebruik(j->werkMap)) {
      verslag = QStringLiteral("Template import under way elsewhere: its journal stays");
    } else {
      // The column name is quoted for the engine in use, because "key" is a reserved word in some
      // databases.
      const TDbResult r = db.Execute(
          QStringLiteral("SELECT value FROM settings WHERE %1 = ?").arg(QuoteName(QStringLiteral("key"), db.Engine())),
          {TDbValue(QString::fromLatin1(kTemplateImportTokenSleutel))});
      // No row, or another import's token, means that this import's rows were never committed.
      const bool binnen = !r.IsEmpty() && r.Scalar().ToText() == j->token;
      if (binnen) {
        verslag = TemplateJournaalUitvoeren(*j, fout) ? QStringLiteral("Template import finished")
                                                      : QStringLiteral("Template import not finished: %1").arg(fout);
      } else {
        // The rows never came in: nothing was put in place yet.
        JournaalWeg();
        TemplateWerkMapVrijgeven(j->werkMap);
        verslag = QStringLiteral("Template import undone");
      }
    }
  }
  // Work folders of processes that no longer run, unless a journal that
  // stays names them.
  QString bewaard;
  // Looked up afresh, since the steps above may have removed the journal. It is still there when
  // another program is importing or when a move failed, and the next attempt needs its work
  // folder.
  if (QFileInfo::exists(TemplateJournaalPad())) {
    QString fout;
    if (const std::optional<rTemplateJournaal> j = JournaalLezen(fout))
      bewaard = j->werkMap;
  }
  for (const QFileInfo& info : QDir(admin).entryInfoList({QLatin1String(kWerkPrefix) + QStringLiteral("*")},
                                                         QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    const QString map = info.absoluteFilePath();
    if (info.isSymLink() || map == bewaard)
      continue;
    if (QFileInfo::exists(map + QLatin1Char('/') + QLatin1String(kSlot))) {
      if (InGebruik(map))
        continue;
    } else if (Sloten().contains(map) || ProcesLoopt(info.fileName())) {
      continue;  // its lock not made yet, or a process of that id runs
    }
    QDir(map).removeRecursively();
  }
  // Copies an earlier version of the import left beside the picture and
  // media-block folders when it was stopped ("slider.new-XXXXXX",
  // "slider.old-XXXXXX"); they carry no process id, so only old ones go.
  const QRegularExpression oudeKopie(QStringLiteral("^[^/]+\\.(new|old)-[A-Za-z0-9]{6}$"));
  const QStringList plaatsen = {AdminSubMap(QStringLiteral("pictures")),
                                AdminSubMap(QStringLiteral("mediablocks/extrapages"))};
  for (const QString& plaats : plaatsen) {
    for (const QFileInfo& info : QDir(plaats).entryInfoList({QStringLiteral("*.new-*"), QStringLiteral("*.old-*")},
                                                            QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
      if (!info.isSymLink() && oudeKopie.match(info.fileName()).hasMatch() &&
          info.lastModified().secsTo(QDateTime::currentDateTime()) > 3600)
        QDir(info.absoluteFilePath()).removeRecursively();
    }
  }
  return verslag;
}

// Returned by reference so that a caller can install a function to be told of each step.
std::function<void(const char* stap)>& TemplateImportStapHook() {
  static std::function<void(const char*)> hook;
  return hook;
}

void TemplateImportStap(const char* stap) {
  // Calling an empty std::function throws, so without a hook the step passes silently.
  if (TemplateImportStapHook())
    TemplateImportStapHook()(stap);
}

}  // namespace brevanto
