/*
 * Mounts a tmpfs of a given size that a test can fill up, and makes a folder immutable with
 * chattr; both are undone in the destructors, and only if they had succeeded.
 */
#include "support/U_TestFileSystem.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace brevanto::test {

TSmallFileSystem::TSmallFileSystem(qint64 bytes) {
  QByteArray pattern = "/tmp/brvsmallfs-XXXXXX";
  if (!::mkdtemp(pattern.data()))
    return;
  path_ = QString::fromLocal8Bit(pattern);
  const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
  mounted_ = ::mount("tmpfs", pattern.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

TSmallFileSystem::~TSmallFileSystem() {
  // MNT_DETACH unmounts even while a file is still open there, so that the folder can be removed.
  if (mounted_)
    ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
  if (!path_.isEmpty())
    QDir().rmdir(path_);
}

qint64 TSmallFileSystem::Free() const {
  struct statvfs st {};
  if (::statvfs(QFile::encodeName(path_).constData(), &st) != 0)
    return -1;
  // f_bavail counts blocks of f_frsize bytes, and leaves out those reserved for root.
  return static_cast<qint64>(st.f_bavail) * static_cast<qint64>(st.f_frsize);
}

bool TSmallFileSystem::FillLeaving(qint64 bytes) {
  QFile fill(Path(QStringLiteral("filler-%1").arg(QDateTime::currentMSecsSinceEpoch())));
  if (!fill.open(QIODevice::WriteOnly))
    return false;
  const QByteArray block(64 * 1024, 'x');
  // Each flush makes the written block count in Free(). With 200704 bytes free and 65536 to leave,
  // two blocks bring it to 69632 and the rest of 4096 follows below.
  while (Free() > bytes + block.size())
    if (fill.write(block) != block.size() || !fill.flush())
      return false;
  const qint64 rest = Free() - bytes;
  if (rest > 0)
    fill.write(QByteArray(rest, 'x'));
  return fill.flush();
}

TVastgezetteMap::TVastgezetteMap(const QString& map) : map_(map) {
  gelukt_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), map_}) == 0;
}

TVastgezetteMap::~TVastgezetteMap() {
  // Without this the owner of the folder could not remove it.
  if (gelukt_)
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), map_});
}

}  // namespace brevanto::test
