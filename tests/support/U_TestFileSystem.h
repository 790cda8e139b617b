#pragma once
// A small file system of its own for the tests of a full disk: a tmpfs of the
// given size mounted on a new folder, unmounted and removed afterwards.

#include <QString>

#include <sys/types.h>

namespace brevanto::test {

class TSmallFileSystem {
 public:
  explicit TSmallFileSystem(qint64 bytes);
  ~TSmallFileSystem();
  TSmallFileSystem(const TSmallFileSystem&) = delete;
  TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;
  bool ok() const { return mounted_; }
  const QString& Path() const { return path_; }
  QString Path(const QString& relative) const { return path_ + QLatin1Char('/') + relative; }
  // Bytes still free.
  qint64 Free() const;
  // Writes a file that leaves only this many bytes free.
  bool FillLeaving(qint64 bytes);

 private:
  QString path_;
  bool mounted_ = false;
};

}  // namespace brevanto::test
