/*
 * Reads, writes and makes files and folders whose access rights follow from the folder they lie
 * in. ModesOf turns a folder's group-write bit into the modes for what is inside it. The functions
 * hold the folder open and reach the name relative to that descriptor, refusing to open a symbolic
 * link there. A write fills a temporary file beside the target, gives it owner and mode, and
 * renames it last, so readers see the old content or the new, never a part.
 */
#include "platform/files/U_OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/rand.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brevanto {
namespace {

// A descriptor closed when it goes out of scope.
class TFd {
 public:
  explicit TFd(int fd = -1) : fd_(fd) {}
  ~TFd() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int get() const { return fd_; }
  // Hands the descriptor to the caller, who must close it; the destructor then finds -1 and does
  // nothing.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

bool Fail(QString* error, const QString& text) {
  if (error)
    *error = text;
  return false;
}

QString LinkRefused(const QString& path) {
  return QStringLiteral("%1 is a symbolic link: the program does not write or read its own files through a link")
      .arg(path);
}

// The group-write bit alone decides. A folder of mode 0775 is shared and gives 02770, 0660 and
// 0640; one of 0755 gives 0750, 0640 and 0600. The setgid bit in 02770 makes new entries take the
// folder's group.
rFolderModes ModesOf(const struct stat& folder) {
  rFolderModes m;
  m.shared = (folder.st_mode & S_IWGRP) != 0;
  m.folder = m.shared ? (02770) : 0750;
  m.file = m.shared ? 0660 : 0640;
  m.secret = m.shared ? 0640 : 0600;
  m.group = folder.st_gid;
  m.owner = folder.st_uid;
  return m;
}

// Public files are readable by everyone whatever the folder says; the other kinds follow the
// folder.
mode_t ModeOf(const rFolderModes& m, tOwnFileKind kind) {
  switch (kind) {
    case tOwnFileKind::ofkSecret:
      return m.secret;
    case tOwnFileKind::ofkPublic:
      return 0644;
    case tOwnFileKind::ofkData:
      break;
  }
  return m.file;
}

// Opens the folder of a path; the name inside it goes to name.
int OpenFolderOf(const QString& path, QByteArray& name, QString* error) {
  const QFileInfo info(path);
  name = QFile::encodeName(info.fileName());
  // A path ending in a slash has an empty file name and is refused here.
  if (name.isEmpty() || name == "." || name == "..") {
    Fail(error, QStringLiteral("%1 names no file").arg(path));
    return -1;
  }
  // The open descriptor keeps later steps in this same folder, even if its path is renamed
  // meanwhile.
  const int fd = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    Fail(error, QStringLiteral("%1: %2").arg(info.absolutePath(), SystemReason(errno)));
  return fd;
}

// Opens the folder of a path and reads its decision; -1 with the reason.
int OpenFolderWithModes(const QString& path, QByteArray& name, rFolderModes& modes, QString* error) {
  TFd dir(OpenFolderOf(path, name, error));
  if (dir.get() < 0)
    return -1;
  struct stat folderStat {};
  // Asks the descriptor and not the path, so the modes belong to the very folder that was opened.
  if (::fstat(dir.get(), &folderStat) != 0) {
    Fail(error, QStringLiteral("%1: %2").arg(QFileInfo(path).absolutePath(), SystemReason(errno)));
    return -1;
  }
  modes = ModesOf(folderStat);
  return dir.release();
}

// Gives a file the program made as root the folder's owner (and the group the
// decision names), so that it is the administration's like its other files.
void GiveToFolderOwner(int fd, const rFolderModes& m) {
  // Only root gives files away here; for another account the file simply stays its own.
  if (::geteuid() != 0)
    return;
  if (m.owner != static_cast<uid_t>(-1))
    (void)::fchown(fd, m.owner, m.group);
}

// One write may take fewer bytes than asked, so the loop goes on from where it stopped. On false,
// errno still holds the reason for the caller.
bool WriteAll(int fd, const QByteArray& bytes) {
  const char* at = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    at += n;
    left -= n;
  }
  return true;
}

// "dbserver.pwd" becomes ".dbserver.pwd.", twelve hex digits and ".tmp": hidden, and in the
// target's folder, since a rename cannot cross file systems.
QByteArray TempName(const QByteArray& name) {
  unsigned char random[6];
  if (RAND_bytes(random, sizeof random) != 1)
    for (unsigned char& r : random)
      r = static_cast<unsigned char>(std::rand());
  return "." + name + "." + QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex() + ".tmp";
}

}  // namespace

QString SystemReason(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

// For a folder not made yet, climbs to the nearest one that exists, whose rights MakeOwnFolder
// would pass down. The default modes come back when not even the root can be read.
rFolderModes FolderModes(const QString& folder) {
  QString at = QDir::cleanPath(QDir(folder).absolutePath());
  struct stat st {};
  while (::stat(QFile::encodeName(at).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    const QString parent = QFileInfo(at).path();
    if (parent == at)
      return {};
    at = parent;
  }
  return ModesOf(st);
}

// The umask holds for the whole process. With 007 a file asked for as 0666 becomes 0660, with 027
// it becomes 0640. An empty folder name counts as not shared.
void UseFolderModes(const QString& folder) {
  const bool shared = !folder.isEmpty() && FolderModes(folder).shared;
  ::umask(shared ? 007 : 027);
}

namespace {

// Writes the new file from the bytes, or from the source descriptor when it
// is not -1.
bool WriteOwnFileFrom(const QString& path, const QByteArray& bytes, int source, const rOwnFileOptions& options,
                      QString* error) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QFileInfo(folder).isDir() && !MakeOwnFolder(folder, error))
    return false;
  QByteArray name;
  rFolderModes modes;
  TFd dir(OpenFolderWithModes(path, name, modes, error));
  if (dir.get() < 0)
    return false;
  // Rights are settled in three layers, later ones winning: the folder's decision, then the
  // existing file's when keepExisting is set, then whatever the options name outright.
  mode_t mode = ModeOf(modes, options.kind);
  uid_t owner = modes.owner;
  gid_t group = modes.group;
  struct stat existing {};
  // A link under the name is not followed and is no regular file, so its target's rights are not
  // taken over.
  if (options.keepExisting && ::fstatat(dir.get(), name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(existing.st_mode)) {
    mode = existing.st_mode & 07777;
    owner = existing.st_uid;
    group = existing.st_gid;
  }
  if (options.mode)
    mode = *options.mode;
  if (options.owner)
    owner = *options.owner;
  if (options.group)
    group = *options.group;
  QByteArray temp;
  int fd = -1;
  for (int attempt = 0; attempt < 10 && fd < 0; ++attempt) {
    temp = TempName(name);
    // O_EXCL never takes over a file that is already there; a name in use leads to another try,
    // other errors end the loop. Mode 0600 keeps the file closed to others until its owner is set.
    fd = ::openat(dir.get(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST)
      break;
  }
  if (fd < 0)
    return Fail(error, QStringLiteral("%1 cannot be written: %2").arg(path, SystemReason(errno)));
  TFd file(fd);
  bool ok = true;
  int reason = 0;
  // As root a failed change of owner ends the write, because the file would otherwise end up with
  // the wrong owner.
  if (::geteuid() == 0 && owner != static_cast<uid_t>(-1) && ::fchown(fd, owner, group) != 0) {
    ok = false;
    reason = errno;
  } else if (::geteuid() != 0 && modes.shared) {
    (void)::fchown(fd, static_cast<uid_t>(-1), group);  // the folder's group, where the account may
  }
  // Comes after the change of owner, which may clear setuid and setgid bits, and sets the mode
  // exactly, whatever the umask.
  if (ok && ::fchmod(fd, mode) != 0) {
    ok = false;
    reason = errno;
  }
  if (ok && source < 0 && !WriteAll(fd, bytes)) {
    ok = false;
    reason = errno;
  }
  if (ok && source >= 0) {
    // Copies in pieces of 65536 bytes, so a large source is never held in memory whole.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
      const ssize_t n = ::read(source, buffer.data(), static_cast<size_t>(buffer.size()));
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0 || (n > 0 && !WriteAll(fd, buffer.left(n)))) {
        ok = false;
        reason = errno;
        break;
      }
      if (n == 0)
        break;
    }
  }
  // The content must be on disk before the rename, or a crash could leave the new name with
  // missing data.
  if (ok && options.sync && ::fsync(fd) != 0) {
    ok = false;
    reason = errno;
  }
  // Some file systems report a failed write only on close, so the result counts. The release keeps
  // the destructor from closing the same number again.
  if (ok && ::close(file.release()) != 0) {
    ok = false;
    reason = errno;
  }
  // The rename replaces whatever the name is (a link too), never its target.
  if (ok && ::renameat(dir.get(), temp.constData(), dir.get(), name.constData()) != 0) {
    ok = false;
    reason = errno;
  }
  // The target is still the old file here; only the temporary one is removed. The reason was saved
  // earlier because unlinkat may change errno.
  if (!ok) {
    ::unlinkat(dir.get(), temp.constData(), 0);
    return Fail(error, QStringLiteral("%1 cannot be written: %2").arg(path, SystemReason(reason)));
  }
  return true;
}

}  // namespace

bool WriteOwnFile(const QString& path, const QByteArray& bytes, const rOwnFileOptions& options, QString* error) {
  return WriteOwnFileFrom(path, bytes, -1, options, error);
}

// Only the content is copied: owner and mode come from the target's folder and the options, not
// from the source. The source is opened first, so a missing one leaves the target alone.
bool CopyToOwnFile(const QString& from, const QString& to, const rOwnFileOptions& options, QString* error) {
  TFd source(::open(QFile::encodeName(from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (source.get() < 0)
    return Fail(error, QStringLiteral("%1: %2").arg(from, SystemReason(errno)));
  return WriteOwnFileFrom(to, {}, source.get(), options, error);
}

// A missing file gives nullopt with an empty error, a failed read gives nullopt with a text, and
// an empty file gives an empty array. Callers must tell these apart.
std::optional<QByteArray> ReadOwnFile(const QString& path, QString* error) {
  if (error)
    error->clear();
  QByteArray name;
  TFd dir(OpenFolderOf(path, name, error));
  if (dir.get() < 0) {
    if (errno == ENOENT && error)
      error->clear();  // no folder, no file
    return std::nullopt;
  }
  TFd fd(::openat(dir.get(), name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) {
    const int reason = errno;
    if (reason == ENOENT)
      return std::nullopt;
    Fail(error, reason == ELOOP ? LinkRefused(path) : QStringLiteral("%1: %2").arg(path, SystemReason(reason)));
    return std::nullopt;
  }
  QByteArray content;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0)
      break;
    if (n < 0) {
      if (errno == EINTR)
        continue;
      Fail(error, QStringLiteral("%1: %2").arg(path, SystemReason(errno)));
      return std::nullopt;
    }
    content.append(buffer, n);
  }
  return content;
}

// The caller owns the descriptor and must close it. O_APPEND puts each write at the current end,
// also when several programs write. The folder must exist; it is not made here.
int OpenOwnFileForAppend(const QString& path, QString* error) {
  QByteArray name;
  rFolderModes modes;
  TFd dir(OpenFolderWithModes(path, name, modes, error));
  if (dir.get() < 0)
    return -1;
  const int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC;
  // Creating with O_EXCL first tells a new file from an old one: only a new one gets owner and
  // mode, an old one keeps what it has.
  int fd = ::openat(dir.get(), name.constData(), flags | O_CREAT | O_EXCL, 0600);
  if (fd >= 0) {
    GiveToFolderOwner(fd, modes);
    (void)::fchmod(fd, modes.file);
    return fd;
  }
  if (errno == EEXIST)
    fd = ::openat(dir.get(), name.constData(), flags);
  if (fd < 0) {
    const int reason = errno;
    Fail(error, reason == ELOOP ? LinkRefused(path) : QStringLiteral("%1: %2").arg(path, SystemReason(reason)));
    return -1;
  }
  struct stat st {};
  // The name may also be a device or a pipe, which O_NOFOLLOW lets through.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(error, QStringLiteral("%1 is no plain file").arg(path));
    return -1;
  }
  return fd;
}

// Calls itself for the parent until it meets a folder that exists, then makes the levels
// downwards. Each takes its modes from the one above, so below a shared folder every new level
// becomes 02770.
bool MakeOwnFolder(const QString& folder, QString* error) {
  const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
  if (QFileInfo(clean).isDir())
    return true;
  const QString parent = QFileInfo(clean).path();
  if (parent != clean && !MakeOwnFolder(parent, error))
    return false;
  TFd parentFd(::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat parentStat {};
  if (parentFd.get() < 0 || ::fstat(parentFd.get(), &parentStat) != 0)
    return Fail(error, QStringLiteral("%1: %2").arg(parent, SystemReason(errno)));
  const rFolderModes modes = ModesOf(parentStat);
  const QByteArray name = QFile::encodeName(QFileInfo(clean).fileName());
  // Starts at 0700, so that nobody else gets in before owner and final mode are set.
  if (::mkdirat(parentFd.get(), name.constData(), 0700) != 0) {
    if (errno == EEXIST && QFileInfo(clean).isDir())
      return true;  // made meanwhile by another program
    return Fail(error, QStringLiteral("The folder %1 cannot be made: %2").arg(clean, SystemReason(errno)));
  }
  TFd fd(::openat(parentFd.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0)
    return Fail(error, QStringLiteral("The folder %1 cannot be made: %2").arg(clean, SystemReason(errno)));
  GiveToFolderOwner(fd.get(), modes);
  if (::fchmod(fd.get(), modes.folder) != 0)
    return Fail(error, QStringLiteral("The folder %1 cannot be made: %2").arg(clean, SystemReason(errno)));
  return true;
}

// True only when the mode was really changed; a folder of another user, an unreadable one and one
// already right all give false. A folder of this user with mode 0770 becomes 02770, one with 0755
// becomes 0750.
bool AdoptFolderMode(const QString& folder) {
  const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
  TFd fd(::open(QFile::encodeName(clean).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid())
    return false;
  const mode_t mode = ModesOf(st).folder;
  if ((st.st_mode & 07777) == mode)
    return false;
  return ::fchmod(fd.get(), mode) == 0;
}

}  // namespace brevanto
