/*
 * Opens a lock file and puts a lock on its open description, without ever waiting. The descriptor
 * from OpenLockFile goes to LockFile and must stay open as long as the lock is needed, since
 * closing it gives the lock up.
 */
#include "platform/files/U_FileLock.h"

#include "platform/files/U_OwnFiles.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace brevanto {

int OpenLockFile(const QString& path) {
  const QFileInfo info(path);
  const int map = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (map < 0)
    return -1;
  const mode_t mode = FolderModes(info.absolutePath()).file;
  const int fd =
      ::openat(map, QFile::encodeName(info.fileName()).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode);
  // Kept before close, which may overwrite errno.
  const int fout = errno;
  ::close(map);
  if (fd < 0) {
    errno = fout;  // the caller tells a planted link (ELOOP) from a lock held
    return -1;
  }
  // Whatever the umask of the one who made it.
  struct stat st {};
  // A umask of 022 cuts 0660 to 0640, which would keep the group from opening the file for
  // writing. Only the file's owner corrects it, and a failure is ignored.
  if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 07777) != mode)
    (void)::fchmod(fd, mode);
  return fd;
}

bool LockFile(int fd, bool exclusive) {
  // Zeroed as a whole because F_OFD_SETLK requires l_pid to be 0.
  struct flock fl = {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  // Length 0 reaches to the end of the file however long it is, so an empty file can be locked
  // too.
  fl.l_len = 0;
  while (::fcntl(fd, F_OFD_SETLK, &fl) == -1) {
    if (errno != EINTR)
      return false;
  }
  return true;
}

}  // namespace brevanto
