#include "platform/files/U_WorkFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace brevanto {
namespace {

constexpr const char* kHolder = ".held-by-a-running-program";

QString LockPath(const QString& folder) {
  return folder + QLatin1Char('/') + QString::fromLatin1(kHolder);
}

}  // namespace

TWorkFolder::TWorkFolder(const QString& prefix)
    : dir_(std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX"))) {
  if (!dir_->isValid())
    return;
  lock_ = std::make_unique<QLockFile>(LockPath(dir_->path()));
  lock_->setStaleLockTime(0);  // stale only when its program has ended
  locked_ = lock_->tryLock(0);
}

TWorkFolder::~TWorkFolder() {
  if (lock_ && locked_)
    lock_->unlock();
  lock_.reset();
  dir_.reset();  // removes the folder with everything in it
}

int RemoveAbandonedWorkFolders(const QString& prefix) {
  int removed = 0;
  const QDir temp(QDir::tempPath());
  for (const QFileInfo& entry :
       temp.entryInfoList({prefix + QStringLiteral("-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    if (entry.isSymLink() || !entry.isDir())
      continue;
    const QString folder = entry.absoluteFilePath();
    QLockFile lock(LockPath(folder));
    lock.setStaleLockTime(0);
    if (QFileInfo::exists(LockPath(folder))) {
      // Taken only when the holder has ended (its lock is stale).
      if (!lock.tryLock(0))
        continue;
      lock.unlock();
    } else if (entry.birthTime().isValid() ? entry.birthTime().secsTo(QDateTime::currentDateTime()) < 60
                                           : entry.lastModified().secsTo(QDateTime::currentDateTime()) < 60) {
      continue;  // just made: its program may not hold it yet
    }
    if (QDir(folder).removeRecursively())
      ++removed;
  }
  return removed;
}

}  // namespace brevanto
