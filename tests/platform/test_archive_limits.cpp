// Unpacking never fills the disk: the sizes an archive declares are weighed
// against the free space first, no entry grows beyond the size it declares,
// and a name that appears twice refuses the archive.
#include "platform/archive/U_Archive.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestFileSystem.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevanto;
using namespace brevanto::test;

namespace {

// Three kinds of archive are unpacked here: one that declares more than the volume can hold, one
// that declares less than it contains, and one with a repeated name. The first two use a small
// file system of known size, so the tests can compare its free space before and after the refusal.
// The normal writer makes the first and last archives, while the second needs headers written by
// hand. All three must fail with a message that gives the cause and without leaving the target
// folder.
constexpr qint64 kMiB = 1024 * 1024;

// A zip archive of one stored entry whose headers declare another size than
// the data it holds (as a crafted archive would).
void WriteLyingZip(const QString& path, const QByteArray& name, const QByteArray& data, quint32 declared) {
  QFile file(path);
  // ASSERT_TRUE leaves only this helper, not the test that called it, and it needs a function that
  // returns void.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  QDataStream out(&file);
  // Zip fields are little-endian, while QDataStream writes big-endian by default.
  out.setByteOrder(QDataStream::LittleEndian);
  const auto local = [&] {
    out << quint32(0x04034b50) << quint16(20) << quint16(0) << quint16(0) << quint16(0) << quint16(0x21) << quint32(0)
        << quint32(data.size()) << declared << quint16(name.size()) << quint16(0);
    // The << operator would put a length before the byte array, which has no place in this format,
    // so names and data are written raw.
    out.writeRawData(name.constData(), static_cast<int>(name.size()));
  };
  local();
  out.writeRawData(data.constData(), static_cast<int>(data.size()));
  // The closing record needs the start and length of the central directory, so both positions are
  // taken while writing. With a 28-character name and 32 MiB of data it starts at 30 + 28 +
  // 33554432 = 33554490 and is 46 + 28 = 74 bytes long.
  const qint64 central = file.pos();
  out << quint32(0x02014b50) << quint16(20) << quint16(20) << quint16(0) << quint16(0) << quint16(0) << quint16(0x21)
      << quint32(0) << quint32(data.size()) << declared << quint16(name.size()) << quint16(0) << quint16(0)
      << quint16(0) << quint16(0) << quint32(0) << quint32(0);
  out.writeRawData(name.constData(), static_cast<int>(name.size()));
  const qint64 end = file.pos();
  out << quint32(0x06054b50) << quint16(0) << quint16(0) << quint16(1) << quint16(1) << quint32(end - central)
      << quint32(central) << quint16(0);
}

}  // namespace

TEST(ArchiveLimits, AnArchiveDeclaringMoreThanTheFreeSpaceIsRefusedBeforeAnythingIsWritten) {
  // A small archive that unpacks to 64 MiB, onto 24 MiB.
  TSmallFileSystem small(24 * kMiB);
  ASSERT_TRUE(small.ok());
  QTemporaryDir dir;
  const QString big = dir.filePath("nullen.bin");
  {
    // The inner block closes the file, and so flushes it, before it is packed.
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray block(kMiB, '\0');
    for (int i = 0; i < 64; ++i)
      ASSERT_EQ(f.write(block), block.size());
  }
  QString fout;
  ASSERT_TRUE(ZipSchrijven(dir.filePath("klein.zip"), {{big, "db/nullen.bin"}}, 0, {}, fout)) << fout.toStdString();
  // Guards the setup: the archive itself would easily fit on the small volume, so only the
  // declared 64 MiB can lead to the refusal.
  ASSERT_LT(QFileInfo(dir.filePath("klein.zip")).size(), 1 * kMiB);
  const qint64 free = small.Free();
  EXPECT_FALSE(ArchiefUitpakken({dir.filePath("klein.zip")}, small.Path("Winkel"), tUitpakDoel::udNieuweMap, false, {},
                                {}, fout));
  EXPECT_TRUE(fout.contains("No space left")) << fout.toStdString();
  EXPECT_EQ(small.Free(), free) << "nothing was written";
  EXPECT_FALSE(QFileInfo::exists(small.Path("Winkel")));
  // With room enough it unpacks.
  QTemporaryDir roomy;
  // The same archive succeeds elsewhere, so the refusal came from the lack of space and not from
  // the archive.
  EXPECT_TRUE(ArchiefUitpakken({dir.filePath("klein.zip")}, roomy.filePath("Winkel"), tUitpakDoel::udNieuweMap, false,
                               {}, {}, fout))
      << fout.toStdString();
  EXPECT_EQ(QFileInfo(roomy.filePath("Winkel/db/nullen.bin")).size(), 64 * kMiB);
}

TEST(ArchiveLimits, AnEntryLongerThanItDeclaresIsStoppedBeforeTheDiskFills) {
  TSmallFileSystem small(16 * kMiB);
  ASSERT_TRUE(small.ok());
  QTemporaryDir dir;
  // The declared 1000 bytes pass the comparison with the free space, so only a limit applied while
  // writing can stop the 32 MiB from filling a 16 MiB volume.
  WriteLyingZip(dir.filePath("liegt.zip"), "db/Brevanto_Comp_XXXX.sqlite", QByteArray(32 * kMiB, 'a'), 1000);
  const qint64 free = small.Free();
  QString fout;
  EXPECT_FALSE(ArchiefUitpakken({dir.filePath("liegt.zip")}, small.Path("Winkel"), tUitpakDoel::udNieuweMap, false, {},
                                {}, fout));
  EXPECT_TRUE(fout.contains("1000 bytes")) << fout.toStdString();
  EXPECT_TRUE(fout.contains("space")) << fout.toStdString();
  // Allows for less than 1 MiB of lasting difference instead of demanding equality, since some
  // writing has begun before the excess is noticed.
  EXPECT_GT(small.Free(), free - kMiB) << "stopped long before the disk filled";
  EXPECT_FALSE(QFileInfo::exists(small.Path("Winkel")));
}

TEST(ArchiveLimits, AnArchiveHoldingANameTwiceIsRefused) {
  QTemporaryDir dir;
  WriteFile(dir.filePath("een"), "first");
  WriteFile(dir.filePath("twee"), "second");
  QString fout;
  // The writer accepts the repeated name, so the refusal below comes from unpacking. The two
  // sources differ in content, so keeping either one would silently drop the other.
  ASSERT_TRUE(ZipSchrijven(
      dir.filePath("dubbel.zip"),
      {{dir.filePath("een"), "db/Brevanto_Comp_XXXX.sqlite"}, {dir.filePath("twee"), "db/Brevanto_Comp_XXXX.sqlite"}},
      0, {}, fout))
      << fout.toStdString();
  EXPECT_FALSE(ArchiefUitpakken({dir.filePath("dubbel.zip")}, dir.filePath("Winkel"), tUitpakDoel::udNieuweMap, false,
                                {}, {}, fout));
  EXPECT_TRUE(fout.contains("db/Brevanto_Comp_XXXX.sqlite twice")) << fout.toStdString();
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("Winkel")));
}
