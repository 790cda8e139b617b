// The central module's zip, unzip and untar with the skip filter, on real
// folders and archives read back with libarchive.
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_files.h"
#include "shell/services/U_CentralModule.h"
#include "shell/shell_test_helpers.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace brevanto;
using test::ReadFile;
using test::TreeOf;
using test::WriteFile;

namespace {

// The names inside an archive, sorted so that they can be compared with a fixed list whatever
// order they were packed in.
QStringList ZipNames(const QString& file) {
  QStringList names = test::ZipInhoud(file).keys();
  names.sort();
  return names;
}

// The module is declared last, so it is built after the translation and the scripted presenter and
// destroyed before them. Its messages therefore always find a presenter.
class ArchiveHelpers : public test::TTempFolderTest {
 protected:
  test::TVertaling vertaling;
  test::TScriptedPresenterScope scope;
  TCentralModule module;
};

TEST(ArchiveSkipFilter, LeavesOutTheNamedFilesAndFolders) {
  struct rGeval {
    const char* naam;
    bool exclArchive;
    bool overgeslagen;
  };
  // Folder names must match whole, so "previewer/x" stays, and the last part of a path is a file
  // name, so plain "preview" stays too. "sub/Ba0.Log" is skipped for the "a0." in its name, while
  // "a0" lacks the dot. The archive folder counts only when exclArchive is on.
  const rGeval gevallen[] = {
      {"photo.jpg", false, false},
      {"texts/notes.txt", false, false},
      {"data0.txt", false, true},  // "A0." in any case
      {"sub/Ba0.Log", false, true},
      {"a0", false, false},
      {"logs/brevantoftp.log", false, true},
      {"BrevantoFTP.log", false, true},
      {"preview/index.html", false, true},  // a folder at the top counts
      {"tvl/Preview/index.html", false, true},
      {"tvl/preview5/x", false, true},
      {"tvl/publish/x", false, true},
      {"tvl/PUBLISH5/x", false, true},
      {"tvl/previewbase/x", false, true},
      {"deep/down/trash/x.txt", false, true},
      {"previewer/x", false, false},
      {"preview", false, false},  // a file of that name
      {"sub/trash.txt", false, false},
      {"archive/invoice.pdf", false, false},
      {"archive/invoice.pdf", true, true},
      {"docs/Archive/invoice.pdf", true, true},
      {"archives/invoice.pdf", true, false},
      {"C:\\admin\\TRASH\\x.txt", false, true},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(ZipSkipFilterSlaatOver(QString::fromUtf8(g.naam), g.exclArchive), g.overgeslagen)
        << g.naam << " exclArchive=" << g.exclArchive;

  TCentralModule module;
  // The answer has the opposite sense of ZipSkipFilterSlaatOver: true means that the file is
  // processed.
  EXPECT_TRUE(module.ZipForgeConfirmProcessFile("preview/x")) << "only while the tag is 2";
  module.ZipForgeTag = 2;
  EXPECT_FALSE(module.ZipForgeConfirmProcessFile("preview/x"));
  EXPECT_TRUE(module.ZipForgeConfirmProcessFile("archive/x"));
  module.ArchiverExclArchive = true;
  EXPECT_FALSE(module.ZipForgeConfirmProcessFile("archive/x"));
}

// Packs a tree with two skipped folders' worth of files and one skipped name, then unpacks it
// three times: whole, by one name and by a mask.
TEST_F(ArchiveHelpers, ZipPacksEverythingAndUnzipLeavesOutWhatTheFilterSkips) {
  const QString src = Path("site");
  WriteFile(src + "/keep.txt", "keep");
  WriteFile(src + "/Data0.Txt", "skipped on unzip");
  WriteFile(src + "/preview/p.html", "preview");
  WriteFile(src + "/deep/trash/x.txt", "trash");
  WriteFile(src + "/deep/ok.txt", "ok");
  ASSERT_TRUE(module.Zip(Path("site.zip"), src, 0));
  EXPECT_EQ(ZipNames(Path("site.zip")),
            (QStringList{"Data0.Txt", "deep/ok.txt", "deep/trash/x.txt", "keep.txt", "preview/p.html"}))
      << "Zip clears the filter";
  EXPECT_EQ(module.ZipForgeTag, 0);

  // Nobody sets the tag here, so Unzip itself must apply the filter, and it must leave the tag at
  // 0 afterwards.
  ASSERT_TRUE(module.Unzip(Path("site.zip"), Path("out"), false, QString()));
  EXPECT_EQ(TreeOf(Path("out")), (QStringList{"deep/ok.txt", "keep.txt"}));
  EXPECT_EQ(ReadFile(Path("out/deep/ok.txt")), QByteArray("ok"));
  EXPECT_EQ(module.ZipForgeTag, 0);

  // The name is matched without regard to case: "KEEP.txt" finds keep.txt.
  ASSERT_TRUE(module.Unzip(Path("site.zip"), Path("one"), false, "KEEP.txt"));
  EXPECT_EQ(TreeOf(Path("one")), QStringList{"keep.txt"});
  // The mask reaches into subfolders and works together with the filter: deep/trash/x.txt and
  // Data0.Txt are left out although they end in .txt.
  ASSERT_TRUE(module.Unzip(Path("site.zip"), Path("mask"), false, "*.txt"));
  EXPECT_EQ(TreeOf(Path("mask")), (QStringList{"deep/ok.txt", "keep.txt"}));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_F(ArchiveHelpers, ZipSplitsIntoVolumesOfMillionsOfBytes) {
  const QString src = Path("big");
  QByteArray bytes(4500000, Qt::Uninitialized);
  QRandomGenerator generator(7);
  // 4,500,000 is divisible by 4, so the 1,125,000 random numbers fill the whole buffer and no byte
  // stays uninitialised. The fixed seed gives the same data in every run.
  generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);  // does not compress
  WriteFile(src + "/big.bin", bytes);
  ASSERT_TRUE(module.Zip(Path("out/one.zip"), src, -1));
  EXPECT_EQ(ZipVolumes(Path("out/one.zip")), QStringList{Path("out/one.zip")});
  ASSERT_TRUE(module.Zip(Path("out/set.zip"), src, 2));
  const QStringList volumes = ZipVolumes(Path("out/set.zip"));
  ASSERT_GE(volumes.size(), 2);
  // The last volume is left out of the comparison, as it holds only the remainder: 4.5 million
  // bytes fill two volumes of 2,000,000 and leave about half a million.
  for (int i = 0; i + 1 < volumes.size(); ++i)
    EXPECT_EQ(QFileInfo(volumes[i]).size(), 2000000) << volumes[i].toStdString();
  ASSERT_TRUE(module.Unzip(Path("out/set.zip"), Path("back"), false, QString()));
  EXPECT_EQ(ReadFile(Path("back/big.bin")), bytes);
}

TEST_F(ArchiveHelpers, ACorruptZipGivesOneWarningAndFalse) {
  WriteFile(Path("bad.zip"), QByteArray("PK\x03\x04 this is no archive at all", 34));
  // A file that was in the target folder beforehand; it must still be there, alone, after the
  // failed unpacking.
  WriteFile(Path("out/own.txt"), "own");
  scope->AnswerButton(100);
  EXPECT_FALSE(module.Unzip(Path("bad.zip"), Path("out"), true, QString()));
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_FALSE(scope->Dialogs().first().instruction.isEmpty());
  EXPECT_EQ(TreeOf(Path("out")), QStringList{"own.txt"});
  EXPECT_EQ(module.ZipForgeTag, 0);

  // The record is emptied, so the single dialog counted below belongs to the failed Zip.
  scope->Clear();
  scope->AnswerButton(100);
  EXPECT_FALSE(module.Zip(Path("x.zip"), Path("missing"), 0));
  EXPECT_EQ(scope->Dialogs().size(), 1);
}

TEST_F(ArchiveHelpers, UnTarUnpacksACompressedTarAndRaisesOnAnUnsafeOne) {
  WriteFile(Path("src/a.txt"), "a");
  WriteFile(Path("src/sub/b.txt"), "b");
  QProcess tar;
  // The -C option makes the names relative to the source folder, and -z compresses the archive, so
  // UnTar has to handle gzip as well.
  tar.start("tar", {"-czf", Path("set.tar.gz"), "-C", Path("src"), "a.txt", "sub"});
  ASSERT_TRUE(tar.waitForFinished());
  ASSERT_EQ(tar.exitCode(), 0);
  EXPECT_TRUE(module.UnTar(Path("set.tar.gz"), Path("out")));
  EXPECT_EQ(TreeOf(Path("out")), (QStringList{"a.txt", "sub/b.txt"}));

  // tar stores the link itself and not what it points to, so the archive holds an entry that leads
  // out of the target folder.
  ASSERT_TRUE(QFile::link("/etc", Path("src/etc")));
  tar.start("tar", {"-cf", Path("evil.tar"), "-C", Path("src"), "etc"});
  ASSERT_TRUE(tar.waitForFinished());
  EXPECT_THROW(module.UnTar(Path("evil.tar"), Path("evil")), std::runtime_error);
  // The refusal must leave nothing behind, not even the target folder.
  EXPECT_FALSE(QFileInfo::exists(Path("evil")));
  // A missing archive raises too, whereas Unzip reports a bad one with a message and false.
  EXPECT_THROW(module.UnTar(Path("missing.tar"), Path("evil")), std::runtime_error);
}

}  // namespace
