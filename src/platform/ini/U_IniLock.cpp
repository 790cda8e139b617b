#include "platform/ini/U_IniLock.h"

#include "platform/files/U_OwnFiles.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

namespace brevanto {

TIniLock::TIniLock(const QString& path, int waitMs) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QFileInfo(folder).isDir() && !MakeOwnFolder(folder, &error_))
    return;
  // The lock file is made anew with O_EXCL: a link planted under its name is
  // never followed.
  lock_ = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
  lock_->setStaleLockTime(0);  // only a lock whose program has ended is stale
  // Short, jittered waits: the lock is held for one read and one save, and
  // QLockFile's own waits grow to seconds, which lets many writers starve.
  QElapsedTimer waited;
  waited.start();
  while (!(locked_ = lock_->tryLock(0)) && lock_->error() == QLockFile::LockFailedError && waited.elapsed() < waitMs)
    QThread::msleep(2 + QRandomGenerator::global()->bounded(20));
  if (!locked_) {
    switch (lock_->error()) {
      case QLockFile::LockFailedError:
        error_ = QStringLiteral("%1 is being changed by another program").arg(path);
        break;
      case QLockFile::PermissionError:
        error_ = QStringLiteral("%1 cannot be locked: no permission to make %1.lock").arg(path);
        break;
      default:
        error_ = QStringLiteral("%1 cannot be locked").arg(path);
        break;
    }
  }
}

TIniLock::~TIniLock() {
  if (locked_)
    lock_->unlock();
}

bool TIniLock::Failed(QString* error) const {
  if (error)
    *error = error_;
  return false;
}

}  // namespace brevanto
