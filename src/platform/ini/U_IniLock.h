#pragma once
// The lock of a shared file's load–change–save: a lock file beside it (the
// file's name and ".lock"), held while one program reads the file, changes it
// and saves it, so that two programs writing at once keep each other's keys.
// A lock left by a program that ended is taken over; one held by a running
// program is waited for (ten seconds by default).

#include <QLockFile>
#include <QString>

#include <memory>

namespace brevanto {

class TIniLock {
 public:
  explicit TIniLock(const QString& path, int waitMs = 10000);
  ~TIniLock();
  TIniLock(const TIniLock&) = delete;
  TIniLock& operator=(const TIniLock&) = delete;

  bool Locked() const { return locked_; }
  // Why the lock was not taken.
  const QString& Error() const { return error_; }
  // Sets error to the reason and returns false (for callers that report so).
  bool Failed(QString* error) const;

 private:
  std::unique_ptr<QLockFile> lock_;
  bool locked_ = false;
  QString error_;
};

}  // namespace brevanto
