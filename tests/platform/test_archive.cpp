// Zip and tar archives on real temporary trees: volumes, checks before an
// archive takes its name, unsafe entries refused, all-or-nothing unpacking,
// no padded entries and private modes.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/U_files.h"
#include "platform/archive/U_Archive.h"
#include "support/U_TestAccounts.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_TestArchief.h"

using namespace brevanto;
using brevanto::test::ReadFile;
using brevanto::test::rRauweEntry;
using brevanto::test::SchrijfRauwArchief;
using brevanto::test::TreeOf;
using brevanto::test::TUmask;
using brevanto::test::WriteFile;

namespace {

// The tests build a source tree or a crafted archive in the fixture's temporary folder, pack,
// check or unpack it, and compare the trees, bytes and permission bits on disk with what is
// expected. The failure tests share one shape: record a good state, run an operation that must
// fail, then show that the state is unchanged and that no work file lies beside it. Small helpers
// serve this: one lists leftovers next to a path, one reads a file's mode, and one installs a read
// hook that disturbs packing at a chosen offset. That hook is global to the packing code, so it is
// held by an object that removes it at the end of its block.
class ArchiveTest : public test::TTempFolderTest {};

}  // namespace

// --- archives written and unpacked ---------------------------------------------------

namespace {

// Finds work files by prefix: for target "set.zip" it reports siblings such as "set.zip.x", but
// neither "set.zip" itself nor volumes such as "set.z01". An empty list therefore means that no
// leftover is named after the target plus a dot.
QStringList Naast(const QString& target) {
  QStringList namen;
  for (const QString& naam : QDir(QFileInfo(target).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
    if (naam.startsWith(QFileInfo(target).fileName() + QStringLiteral(".")))
      namen << naam;
  return namen;
}

}  // namespace

TEST_F(ArchiveTest, AnArchiveSplitIntoVolumesUnpacksWhole) {
  const QString src = Path(QStringLiteral("data"));
  // 45 files of 102400 bytes make 4608000 bytes. Random data hardly compresses, so a limit of
  // 2000000 gives two full volumes and a shorter last one; compressible content would fit in
  // fewer. Seeding with i keeps each run the same.
  for (int i = 0; i < 45; ++i) {
    QByteArray bytes(100 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(i);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    WriteFile(src + QStringLiteral("/sub/f%1.bin").arg(i, 2, 10, QLatin1Char('0')), bytes);
  }
  WriteFile(src + QStringLiteral("/top.txt"), "top");
  const QList<rArchiefItem> items = ArchiefItemsVanMap(src, src);
  // The 45 numbered files plus top.txt.
  ASSERT_EQ(items.size(), 46);
  QString fout;
  QList<double> gemeld;
  ASSERT_TRUE(ZipSchrijven(
      Path(QStringLiteral("out/set.zip")), items, 2000000,
      [&](double procent, qsizetype) {
        // Returning true lets the packing go on; false stops it, as a later test shows.
        gemeld << procent;
        return true;
      },
      fout))
      << fout.toStdString();
  EXPECT_EQ(gemeld.last(), 100.0);
  const QStringList volumes = ZipVolumes(Path(QStringLiteral("out/set.zip")));
  // The numbered parts come first and the .zip last. Unpacking gets the list in this same order.
  ASSERT_EQ(volumes, (QStringList{Path(QStringLiteral("out/set.z01")), Path(QStringLiteral("out/set.z02")),
                                  Path(QStringLiteral("out/set.zip"))}));
  EXPECT_EQ(QFileInfo(volumes[0]).size(), 2000000);
  EXPECT_EQ(QFileInfo(volumes[1]).size(), 2000000);
  EXPECT_EQ(TreeOf(Path(QStringLiteral("out"))), (QStringList{"set.z01", "set.z02", "set.zip"})) << "no part is left";

  ASSERT_TRUE(ArchiefUitpakken(volumes, Path(QStringLiteral("back")), tUitpakDoel::udNieuweMap, false, {}, {}, fout))
      << fout.toStdString();
  EXPECT_EQ(TreeOf(Path(QStringLiteral("back"))), TreeOf(src));
  // Equal trees only prove equal names, so the content of one file is compared as well. f44.bin is
  // the last of the numbered files.
  EXPECT_EQ(ReadFile(Path(QStringLiteral("back/sub/f44.bin"))), ReadFile(src + QStringLiteral("/sub/f44.bin")));

  // A single archive of the same name afterwards leaves no stale volume.
  ASSERT_TRUE(ZipSchrijven(Path(QStringLiteral("out/set.zip")), items.mid(45), 0, {}, fout));
  // mid(45) keeps one of the 46 items and the limit 0 writes a single file, so the name that stood
  // for three volumes must now stand for one.
  EXPECT_EQ(ZipVolumes(Path(QStringLiteral("out/set.zip"))), QStringList{Path(QStringLiteral("out/set.zip"))});
}

TEST_F(ArchiveTest, AFailedArchiveKeepsTheOldOne) {
  WriteFile(Path(QStringLiteral("src/a.txt")), "a");
  QString fout;
  ASSERT_TRUE(ZipSchrijven(Path(QStringLiteral("set.zip")), ArchiefItemsVanMap(Path("src"), Path("src")), 0, {}, fout));
  // The bytes are kept, not just the fact that the file exists, so that a half-finished rewrite
  // under the same name would also show.
  const QByteArray voor = ReadFile(Path(QStringLiteral("set.zip")));
  QList<rArchiefItem> items = ArchiefItemsVanMap(Path("src"), Path("src"));
  // This source file is never created, so the item list is valid up to an entry that cannot be
  // read.
  items.append({Path(QStringLiteral("src/missing.txt")), QStringLiteral("missing.txt")});
  EXPECT_FALSE(ZipSchrijven(Path(QStringLiteral("set.zip")), items, 0, {}, fout));
  EXPECT_FALSE(fout.isEmpty());
  EXPECT_FALSE(ZipSchrijven(
      Path(QStringLiteral("set.zip")), ArchiefItemsVanMap(Path("src"), Path("src")), 0,
      [](double, qsizetype) { return false; }, fout))
      << "stopped";
  EXPECT_EQ(ReadFile(Path(QStringLiteral("set.zip"))), voor);
  EXPECT_EQ(Naast(Path(QStringLiteral("set.zip"))), QStringList()) << "no part is left";
}

TEST_F(ArchiveTest, TheCheckSeesTheWholeNewArchiveAndARefusalKeepsTheOldOne) {
  WriteFile(Path(QStringLiteral("src/a.txt")), "a");
  WriteFile(Path(QStringLiteral("src/sub/b.txt")), "b");
  const QList<rArchiefItem> items = ArchiefItemsVanMap(Path("src"), Path("src"));
  QString fout;
  // The old archive holds only the first item. That makes it differ from the two-entry archive
  // written later, so the byte comparisons can tell which of them is on disk.
  ASSERT_TRUE(ZipSchrijven(Path(QStringLiteral("set.zip")), items.mid(0, 1), 0, {}, fout));
  const QByteArray voor = ReadFile(Path(QStringLiteral("set.zip")));
  QStringList gezien;
  // Refuses on both paths but with different reasons. If reading the new archive fails, the reason
  // from ZipControleren comes out; only a fully readable archive reaches the fixed text that the
  // test expects in fout.
  const auto controle = [&](const QStringList& bestanden, QString& reden) {
    EXPECT_FALSE(bestanden.contains(Path(QStringLiteral("set.zip")))) << "still under its work name";
    if (!ZipControleren(bestanden, {}, {}, gezien, reden))
      return false;
    reden = QStringLiteral("refused by the check");
    return false;
  };
  EXPECT_FALSE(ZipSchrijven(Path(QStringLiteral("set.zip")), items, 0, {}, fout, controle));
  EXPECT_EQ(fout, QStringLiteral("refused by the check"));
  // Both names were already readable when the check ran, so it is called after the last entry is
  // written and not while packing is still going on.
  EXPECT_EQ(gezien, (QStringList{"a.txt", "sub/b.txt"}));
  EXPECT_EQ(ReadFile(Path(QStringLiteral("set.zip"))), voor);
  EXPECT_EQ(Naast(Path(QStringLiteral("set.zip"))), QStringList()) << "no part is left";

  // Passed: the new archive takes the name.
  ASSERT_TRUE(ZipSchrijven(Path(QStringLiteral("set.zip")), items, 0, {}, fout,
                           [](const QStringList& bestanden, QString& reden) {
                             QStringList namen;
                             // Here a lambda can accept: it needs a readable archive and both
                             // entries, so a check that ran on an incomplete file would refuse.
                             return ZipControleren(bestanden, {}, {}, namen, reden) && namen.size() == 2;
                           }))
      << fout.toStdString();
  EXPECT_NE(ReadFile(Path(QStringLiteral("set.zip"))), voor);
}

TEST_F(ArchiveTest, TheCheckReadsEveryEntryAndUnpacksOnlyWhatItKeeps) {
  // 262144 bytes filled as 65536 words of 4 bytes, so no byte stays uninitialized. The noise has
  // to be incompressible, because the test later looks for a piece of it literally in the zip.
  QByteArray ruis(256 * 1024, Qt::Uninitialized);
  QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(ruis.data()), ruis.size() / 4);
  WriteFile(Path(QStringLiteral("src/ruis.bin")), ruis);
  WriteFile(Path(QStringLiteral("src/db/data.sqlite")), "database");
  QString fout;
  ASSERT_TRUE(ZipSchrijven(Path(QStringLiteral("set.zip")), ArchiefItemsVanMap(Path("src"), Path("src")), 0, {}, fout));
  QDir().mkpath(Path(QStringLiteral("werk")));
  QStringList namen;
  // The function chooses by entry name what is written to the work folder. The other calls pass
  // neither a function nor a folder and only read.
  ASSERT_TRUE(ZipControleren(
      {Path(QStringLiteral("set.zip"))}, [](const QString& naam) { return naam == QLatin1String("db/data.sqlite"); },
      Path(QStringLiteral("werk")), namen, fout))
      << fout.toStdString();
  // The list of names covers both entries, while the work folder holds only the chosen one.
  EXPECT_EQ(namen, (QStringList{"db/data.sqlite", "ruis.bin"}));
  EXPECT_EQ(TreeOf(Path(QStringLiteral("werk"))), QStringList{"db/data.sqlite"});
  EXPECT_EQ(ReadFile(Path(QStringLiteral("werk/db/data.sqlite"))), QByteArray("database"));

  // Random data is stored as it is inside the deflate stream: a changed byte
  // there only shows in the checksum, also of an entry nothing unpacks.
  QByteArray zip = ReadFile(Path(QStringLiteral("set.zip")));
  // Searches for 32 bytes from the middle of the noise, long enough not to match by chance.
  // indexOf gives -1 when they are not found, so the assertion below must come before zip is
  // indexed.
  const qsizetype plek = zip.indexOf(ruis.mid(100000, 32));
  ASSERT_GT(plek, 0);
  // Flips one bit and leaves the length and all headers as they were, so the archive still opens
  // and lists normally.
  zip[plek] = static_cast<char>(zip[plek] ^ 0x01);
  WriteFile(Path(QStringLiteral("kapot.zip")), zip);
  EXPECT_FALSE(ZipControleren({Path(QStringLiteral("kapot.zip"))}, {}, {}, namen, fout));
  // The message has to name the damaged entry, not just say that the archive is bad.
  EXPECT_TRUE(fout.contains(QLatin1String("ruis.bin"))) << fout.toStdString();
  EXPECT_FALSE(ZipControleren({Path(QStringLiteral("missing.zip"))}, {}, {}, namen, fout));
}

TEST_F(ArchiveTest, UnsafeArchivesAreRefusedWithNothingWritten) {
  const QString buiten = Path(QStringLiteral("outside"));
  QDir().mkpath(buiten);
  struct rGeval {
    const char* wat;
    QList<rRauweEntry> entries;
    // Selects the format for both the writer and the unpacker, so the two cannot disagree within a
    // case.
    bool tar;
  };
  // Each path is chosen to land in a place the test inspects. From target,
  // "sub/../../outside/evil.txt" enters sub, returns to target, climbs to the temporary folder and
  // ends in outside. Cases that start with ok.txt put a harmless entry before the bad one, so
  // unpacking entry by entry would leave ok.txt behind.
  const QList<rGeval> gevallen = {
      {"parent folder", {{"ok.txt", "ok"}, {"../outside/evil.txt", "evil"}}, false},
      {"parent inside a path", {{"sub/../../outside/evil.txt", "evil"}}, false},
      {"backslashes", {{"..\\outside\\evil.txt", "evil"}}, false},
      {"absolute path", {{buiten + "/evil.txt", "evil"}}, false},
      {"drive letter", {{"C:/evil.txt", "evil"}}, false},
      {"symbolic link out", {{"link", {}, AE_IFLNK, buiten}, {"link/evil.txt", "evil"}}, false},
      {"symbolic link alone", {{"passwd", {}, AE_IFLNK, "/etc/passwd"}}, false},
      {"tar symbolic link", {{"link", {}, AE_IFLNK, buiten}, {"link/evil.txt", "evil"}}, true},
      {"tar hard link", {{"ok.txt", "ok"}, {"hard", {}, AE_IFREG, buiten + "/x", true}}, true},
      {"tar parent folder", {{"../outside/evil.txt", "evil"}}, true},
  };
  for (const rGeval& geval : gevallen) {
    const QString archief = Path(QStringLiteral("evil.") + (geval.tar ? "tar" : "zip"));
    // Rounds of the same format reuse one path, so the previous case's archive is removed first.
    QFile::remove(archief);
    SchrijfRauwArchief(archief, geval.entries, geval.tar);
    const QString doel = Path(QStringLiteral("target"));
    WriteFile(doel + QStringLiteral("/keep.txt"), "keep");
    // Both ways of unpacking into an existing folder are tried. udNieuweMap is left out because it
    // refuses an existing target, which would hide the reason under test.
    for (tUitpakDoel soort : {tUitpakDoel::udSamenvoegen, tUitpakDoel::udVervangen}) {
      QString fout;
      EXPECT_FALSE(ArchiefUitpakken({archief}, doel, soort, geval.tar, {}, {}, fout)) << geval.wat;
      EXPECT_FALSE(fout.isEmpty()) << geval.wat;
      EXPECT_EQ(TreeOf(doel), QStringList{"keep.txt"}) << geval.wat;
      EXPECT_EQ(TreeOf(buiten), QStringList()) << geval.wat;
      EXPECT_EQ(Naast(doel), QStringList()) << geval.wat << ": nothing is left beside the target";
    }
  }
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("evil.txt"))));
}

TEST_F(ArchiveTest, ALinkInTheTargetIsNotWrittenThrough) {
  const QString buiten = Path(QStringLiteral("outside"));
  QDir().mkpath(buiten);
  const QString doel = Path(QStringLiteral("target"));
  WriteFile(doel + QStringLiteral("/keep.txt"), "keep");
  // The target now holds a link "out" to the outside folder, so the plain relative name
  // out/evil.txt would leave the target although the name itself contains nothing unusual.
  ASSERT_TRUE(QFile::link(buiten, doel + QStringLiteral("/out")));
  // new.txt comes before the entry that must be refused, so its absence afterwards proves that the
  // earlier entry was not kept.
  SchrijfRauwArchief(Path(QStringLiteral("a.zip")), {{"new.txt", "new"}, {"out/evil.txt", "evil"}});
  QString fout;
  EXPECT_FALSE(
      ArchiefUitpakken({Path(QStringLiteral("a.zip"))}, doel, tUitpakDoel::udSamenvoegen, false, {}, {}, fout));
  EXPECT_EQ(TreeOf(buiten), QStringList());
  EXPECT_FALSE(QFileInfo::exists(doel + QStringLiteral("/new.txt"))) << "all or nothing";

  // A file that is a link in the target is replaced by the unpacked file,
  // never written through.
  WriteFile(buiten + QStringLiteral("/victim.txt"), "victim");
  ASSERT_TRUE(QFile::link(buiten + QStringLiteral("/victim.txt"), doel + QStringLiteral("/victim.txt")));
  SchrijfRauwArchief(Path(QStringLiteral("b.zip")), {{"victim.txt", "new"}});
  // Succeeds although the link "out" is still in the target: a link there only matters to entries
  // whose path runs through it.
  ASSERT_TRUE(ArchiefUitpakken({Path(QStringLiteral("b.zip"))}, doel, tUitpakDoel::udSamenvoegen, false, {}, {}, fout))
      << fout.toStdString();
  EXPECT_EQ(ReadFile(buiten + QStringLiteral("/victim.txt")), QByteArray("victim"));
  // The three checks belong together: the outside file keeps its content, the link is gone, and a
  // regular file with the new content stands in its place.
  EXPECT_FALSE(QFileInfo(doel + QStringLiteral("/victim.txt")).isSymLink());
  EXPECT_EQ(ReadFile(doel + QStringLiteral("/victim.txt")), QByteArray("new"));
}

TEST_F(ArchiveTest, AStoppedOrDamagedUnpackingLeavesTheTargetAsItWas) {
  WriteFile(Path(QStringLiteral("src/a.txt")), "new a");
  // Several entries are needed so that progress is reported often enough for the stop at the third
  // call below.
  for (int i = 0; i < 5; ++i)
    WriteFile(Path(QStringLiteral("src/d/f%1.txt").arg(i)), QByteArray(50000, char('a' + i)));
  QString fout;
  ASSERT_TRUE(ZipSchrijven(Path(QStringLiteral("set.zip")), ArchiefItemsVanMap(Path("src"), Path("src")), 0, {}, fout));
  const QString doel = Path(QStringLiteral("target"));
  WriteFile(doel + QStringLiteral("/a.txt"), "old a");
  WriteFile(doel + QStringLiteral("/own.txt"), "own");

  for (tUitpakDoel soort : {tUitpakDoel::udSamenvoegen, tUitpakDoel::udVervangen}) {
    int stappen = 0;
    // The callback returns true at calls 1 and 2 and false at call 3. A count of exactly 3 then
    // shows that it is not called again after it asked to stop.
    EXPECT_FALSE(ArchiefUitpakken(
        {Path(QStringLiteral("set.zip"))}, doel, soort, false, {}, [&](double) { return ++stappen < 3; }, fout));
    EXPECT_EQ(stappen, 3);
    EXPECT_EQ(TreeOf(doel), (QStringList{"a.txt", "own.txt"}));
    EXPECT_EQ(ReadFile(doel + QStringLiteral("/a.txt")), QByteArray("old a"));
    EXPECT_EQ(Naast(doel), QStringList());
  }

  // Cut short: the archive cannot be read to its end.
  QByteArray bytes = ReadFile(Path(QStringLiteral("set.zip")));
  // A zip keeps its directory of entries at the end, so the first half has lost it.
  WriteFile(Path(QStringLiteral("cut.zip")), bytes.left(bytes.size() / 2));
  EXPECT_FALSE(
      ArchiefUitpakken({Path(QStringLiteral("cut.zip"))}, doel, tUitpakDoel::udVervangen, false, {}, {}, fout));
  EXPECT_EQ(ReadFile(doel + QStringLiteral("/a.txt")), QByteArray("old a"));
  EXPECT_EQ(Naast(doel), QStringList());

  // A finishing routine that refuses keeps the target too.
  EXPECT_FALSE(ArchiefUitpakken({Path(QStringLiteral("set.zip"))}, doel, tUitpakDoel::udVervangen, false, {}, {}, fout,
                                [](const QString&, QString& reden) {
                                  // The routine's text must come out unchanged in fout, which the
                                  // test compares after the call.
                                  reden = QStringLiteral("no");
                                  return false;
                                }));
  EXPECT_EQ(fout, QStringLiteral("no"));
  EXPECT_EQ(TreeOf(doel), (QStringList{"a.txt", "own.txt"}));

  // Merged: the archive's files replace theirs, the others stay.
  ASSERT_TRUE(
      ArchiefUitpakken({Path(QStringLiteral("set.zip"))}, doel, tUitpakDoel::udSamenvoegen, false, {}, {}, fout));
  // The target held "old a" until here. The calls above all had to leave it that way, or this step
  // would prove nothing about merging.
  EXPECT_EQ(ReadFile(doel + QStringLiteral("/a.txt")), QByteArray("new a"));
  EXPECT_TRUE(QFileInfo::exists(doel + QStringLiteral("/own.txt")));
  // Replaced: only the archive's files remain.
  ASSERT_TRUE(ArchiefUitpakken({Path(QStringLiteral("set.zip"))}, doel, tUitpakDoel::udVervangen, false, {}, {}, fout));
  // own.txt survived the merge and is gone now, which is the difference between the two kinds.
  EXPECT_EQ(TreeOf(doel), TreeOf(Path(QStringLiteral("src"))));
  EXPECT_EQ(Naast(doel), QStringList());
  // A new folder must be new.
  EXPECT_FALSE(
      ArchiefUitpakken({Path(QStringLiteral("set.zip"))}, doel, tUitpakDoel::udNieuweMap, false, {}, {}, fout));
}

// --- modes ---------------------------------------------------------------------------

namespace {

// Returns the permission bits together with the set-id and sticky bits. When stat fails it gives
// 0xFFFF, which is larger than 07777 and so never equals a real mode.
unsigned ModeOf(const QString& file) {
  struct stat st {};
  return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : 0xFFFF;
}

}  // namespace

TEST_F(ArchiveTest, FilesKeepTheirModesAndArchivesArePrivate) {
  // A fixed umask makes the expected modes independent of the account that runs the tests.
  TUmask umask(022);
  const QString src = Path(QStringLiteral("admin"));
  WriteFile(src + QStringLiteral("/secrets.key"), "key");
  WriteFile(src + QStringLiteral("/shared.txt"), "shared");
  WriteFile(src + QStringLiteral("/run.sh"), "#!/bin/sh");
  // Three distinct modes, 0600, 0640 and 0750, are set explicitly, since files created under the
  // umask would not differ in this way.
  ASSERT_TRUE(QFile::setPermissions(src + QStringLiteral("/secrets.key"), QFile::ReadOwner | QFile::WriteOwner));
  ::chmod(QFile::encodeName(src + QStringLiteral("/shared.txt")).constData(), 0640);
  ::chmod(QFile::encodeName(src + QStringLiteral("/run.sh")).constData(), 0750);

  QString fout;
  const QString zip = Path(QStringLiteral("out/admin.zip"));
  ASSERT_TRUE(ZipSchrijven(zip, ArchiefItemsVanMap(src, src), 0, {}, fout)) << fout.toStdString();
  // Under umask 022 an ordinary new file would usually be 0644, so 0600 has to come from the
  // writer itself.
  EXPECT_EQ(ModeOf(zip), 0600u) << "an archive of an administration is the owner's alone";
  // Split archives are private in every volume.
  ASSERT_TRUE(ZipSchrijven(Path(QStringLiteral("out/split.zip")), ArchiefItemsVanMap(src, src), 40, {}, fout));
  // The limit of 40 bytes is far below the size of the archive, so that there are several volumes
  // to inspect.
  for (const QString& volume : ZipVolumes(Path(QStringLiteral("out/split.zip"))))
    EXPECT_EQ(ModeOf(volume), 0600u) << volume.toStdString();

  const QString back = Path(QStringLiteral("back"));
  ASSERT_TRUE(ArchiefUitpakken({zip}, back, tUitpakDoel::udNieuweMap, false, {}, {}, fout)) << fout.toStdString();
  EXPECT_EQ(ModeOf(back + QStringLiteral("/secrets.key")), 0600u);
  // The umask 022 takes nothing from 0640 or 0750, because neither has write permission for group
  // or others.
  EXPECT_EQ(ModeOf(back + QStringLiteral("/shared.txt")), 0640u);
  EXPECT_EQ(ModeOf(back + QStringLiteral("/run.sh")), 0750u);

  // A stricter umask narrows what the archive says.
  TUmask strict(077);
  ASSERT_TRUE(ArchiefUitpakken({zip}, Path(QStringLiteral("strict")), tUitpakDoel::udNieuweMap, false, {}, {}, fout));
  // 0640 without the bits of 077 is 0600, and 0750 becomes 0700 in the same way.
  EXPECT_EQ(ModeOf(Path(QStringLiteral("strict/shared.txt"))), 0600u);
  EXPECT_EQ(ModeOf(Path(QStringLiteral("strict/run.sh"))), 0700u);
}

TEST_F(ArchiveTest, CraftedModesLoseWorldWriteAndSetIdBits) {
  TUmask umask(0);  // even with no umask at all
  struct rGeval {
    mode_t perm;
    unsigned verwacht;
  };
  // The pairs follow one pattern: keep the bits of 0775, then make sure the owner can read and
  // write. So 04755 loses its set-id bit and becomes 0755, 0666 becomes 0664, and 0000 is raised
  // to 0600. With umask 0, a missing bit can only have been removed by the unpacking.
  const QList<rGeval> gevallen{{0777, 0775}, {04755, 0755}, {02777, 0775}, {01777, 0775}, {0000, 0600}, {0666, 0664}};
  QList<rRauweEntry> entries;
  for (qsizetype i = 0; i < gevallen.size(); ++i) {
    // The index in the name ties the unpacked file f2 back to gevallen[2] when the modes are
    // compared.
    entries.append({QStringLiteral("f%1").arg(i), "x"});
    entries.last().perm = gevallen[i].perm;
  }
  for (bool tar : {false, true}) {
    const QString archief = Path(tar ? QStringLiteral("modes.tar") : QStringLiteral("modes.zip"));
    SchrijfRauwArchief(archief, entries, tar);
    // Each format gets its own folder, because udNieuweMap refuses one that already exists.
    const QString doel = Path(tar ? QStringLiteral("tar") : QStringLiteral("zip"));
    QString fout;
    ASSERT_TRUE(ArchiefUitpakken({archief}, doel, tUitpakDoel::udNieuweMap, tar, {}, {}, fout)) << fout.toStdString();
    for (qsizetype i = 0; i < gevallen.size(); ++i)
      EXPECT_EQ(ModeOf(doel + QStringLiteral("/f%1").arg(i)), gevallen[i].verwacht)
          << "entry mode " << std::oct << gevallen[i].perm << (tar ? " in a tar" : " in a zip");
  }
}

// --- files that change while packed ------------------------------------------------

namespace {

// Installs the test read hook for the life of a block.
class TLeesHaak {
 public:
  // The hook gets the source path and the offset being read, and returning false acts as a read
  // error. There is one hook at a time, so do not nest these objects: the inner destructor clears
  // the hook instead of putting the outer one back.
  explicit TLeesHaak(std::function<bool(const QString&, qint64)> haak) { ZipLeesHaakVoorTest(std::move(haak)); }
  ~TLeesHaak() { ZipLeesHaakVoorTest({}); }
};

// The same size and seed give the same bytes, so a test can rebuild the expected content instead
// of keeping a copy. Pass a multiple of 4: the buffer is filled in whole words and a remainder
// would stay uninitialized.
QByteArray Bytes(int size, int seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  QRandomGenerator generator(seed);
  generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
  return bytes;
}

}  // namespace

TEST_F(ArchiveTest, AFileThatShrinksOrFailsWhilePackedFailsTheArchive) {
  const QString src = Path(QStringLiteral("admin"));
  WriteFile(src + QStringLiteral("/a.txt"), "a");
  WriteFile(src + QStringLiteral("/db/data.sqlite"), Bytes(300 * 1024, 1));
  WriteFile(src + QStringLiteral("/z.txt"), "z");
  const QString zip = Path(QStringLiteral("out/admin.zip"));
  QString fout;
  ASSERT_TRUE(ZipSchrijven(zip, ArchiefItemsVanMap(src, src), 0, {}, fout));
  const QByteArray goed = ReadFile(zip);

  struct rGeval {
    const char* wat;
    std::function<bool(const QString&, qint64)> haak;
  };
  const QString groot = src + QStringLiteral("/db/data.sqlite");
  const QList<rGeval> gevallen{
      {"truncated while read",
       [&](const QString& bron, qint64 offset) {
         // Offset 0 is let through, so the file is opened and read at its full 307200 bytes before
         // it shrinks to 102400. Cutting it earlier would simply pack a smaller file.
         if (bron == groot && offset > 0)
           QFile::resize(bron, 100 * 1024);
         return true;
       }},
      {"read error", [&](const QString& bron, qint64 offset) { return !(bron == groot && offset >= 128 * 1024); }},
  };
  for (const rGeval& geval : gevallen) {
    // The first case leaves the file truncated, so it is restored to full size before each round,
    // and before the hook is installed.
    WriteFile(groot, Bytes(300 * 1024, 1));
    TLeesHaak haak(geval.haak);
    fout.clear();
    EXPECT_FALSE(ZipSchrijven(zip, ArchiefItemsVanMap(src, src), 0, {}, fout)) << geval.wat;
    EXPECT_TRUE(fout.contains(QStringLiteral("data.sqlite"))) << geval.wat << ": " << fout.toStdString();
    EXPECT_EQ(ReadFile(zip), goed) << geval.wat << ": the earlier archive stays as it was";
    // The whole output folder is listed, so a work file under any ordinary name would show and not
    // only one named after the archive.
    EXPECT_EQ(TreeOf(Path(QStringLiteral("out"))), QStringList{"admin.zip"}) << geval.wat << ": no work file is left";
  }
}

TEST_F(ArchiveTest, ZipFolderRetriesAFileOnceThenLeavesItOut) {
  const QString src = Path(QStringLiteral("site"));
  WriteFile(src + QStringLiteral("/a.txt"), "a");
  WriteFile(src + QStringLiteral("/big.bin"), Bytes(300 * 1024, 2));
  WriteFile(src + QStringLiteral("/z.txt"), "z");
  const QString groot = src + QStringLiteral("/big.bin");
  QStringList produced;

  // Truncated once while read: the second try packs the file as it now is.
  {
    // Lives outside the hook so that the truncation happens once. The second attempt then meets a
    // file that no longer changes.
    bool gedaan = false;
    TLeesHaak haak([&](const QString& bron, qint64 offset) {
      if (bron == groot && offset > 0 && !gedaan) {
        gedaan = true;
        QFile::resize(bron, 100 * 1024);
      }
      return true;
    });
    ASSERT_TRUE(ZipFolder(src, Path(QStringLiteral("out")), QStringLiteral("once"), produced, -1, nullptr, QString(),
                          QString()));
  }
  auto inhoud = test::ZipInhoud(produced.first());
  EXPECT_EQ(inhoud.keys(), (QStringList{"a.txt", "big.bin", "z.txt"}));
  // resize keeps the front of the file, so the expected entry is the first 102400 bytes of the
  // original. An entry still using the size seen at the first try would be 307200 bytes long.
  EXPECT_EQ(inhoud.value(QStringLiteral("big.bin")), Bytes(300 * 1024, 2).left(100 * 1024)) << "never padded";

  // Failing every time: left out, the rest is packed.
  {
    // Fails at each offset past the start, on the retry as well, yet ZipFolder still returns true.
    // This is where it differs from ZipSchrijven, which gives up the whole archive.
    TLeesHaak haak([&](const QString& bron, qint64 offset) { return !(bron == groot && offset > 0); });
    ASSERT_TRUE(ZipFolder(src, Path(QStringLiteral("out")), QStringLiteral("never"), produced, -1, nullptr, QString(),
                          QString()));
  }
  // produced is reused from the first run, so first() must now be the archive of this run; the
  // missing big.bin confirms it.
  inhoud = test::ZipInhoud(produced.first());
  EXPECT_EQ(inhoud.keys(), (QStringList{"a.txt", "z.txt"}));
}
