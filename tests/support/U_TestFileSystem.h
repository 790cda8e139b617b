#pragma once
// A small file system of its own for the tests of a full disk: a tmpfs of the
// given size mounted on a new folder, unmounted and removed afterwards; and
// a folder whose contents nobody, root included, can remove for a while.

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

// A folder made immutable (chattr +i) while this lives: nothing in it can be
// removed or added, also by root. Ok() is false where the file system or
// the account does not allow it.
class TVastgezetteMap {
 public:
  explicit TVastgezetteMap(const QString& map);
  ~TVastgezetteMap();
  TVastgezetteMap(const TVastgezetteMap&) = delete;
  TVastgezetteMap& operator=(const TVastgezetteMap&) = delete;
  bool Ok() const { return gelukt_; }

 private:
  QString map_;
  bool gelukt_ = false;
};

}  // namespace brevanto::test
