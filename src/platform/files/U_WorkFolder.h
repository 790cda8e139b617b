#pragma once
// A work folder in the program's temporary folder for one long job (a
// database copy while a backup packs, an archive read back): removed when the
// job ends, whichever way it ends. A program that is killed cannot remove
// its own, so every work folder holds a lock of its program while it lives,
// and the next start removes the work folders whose program is gone; those
// of a running copy stay.

#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace brevanto {

class TWorkFolder {
 public:
  // A new folder "<prefix>-XXXXXX" in the temporary folder.
  explicit TWorkFolder(const QString& prefix);
  ~TWorkFolder();
  TWorkFolder(const TWorkFolder&) = delete;
  TWorkFolder& operator=(const TWorkFolder&) = delete;

  bool isValid() const { return dir_ && dir_->isValid() && locked_; }
  QString path() const { return dir_ ? dir_->path() : QString(); }
  QString filePath(const QString& name) const { return dir_ ? dir_->filePath(name) : QString(); }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QLockFile> lock_;
  bool locked_ = false;
};

// Removes the work folders "<prefix>-*" in the temporary folder whose
// program is no longer running; returns how many went.
int RemoveAbandonedWorkFolders(const QString& prefix);

}  // namespace brevanto
