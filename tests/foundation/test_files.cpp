// File and folder helpers on real temporary trees: the administration macro,
// searches ignoring case, copies and purges that stay inside their folders,
// zip archives read back with libarchive.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "foundation/U_System.h"
#include "foundation/U_files.h"
#include "foundation_test_helpers.h"
#include "shell/U_CentralModule.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestArchief.h"

using namespace brevanto;
using brevanto::test::ReadFile;
using brevanto::test::TAsNobody;
using brevanto::test::TDiskFullAfter;
using brevanto::test::WriteFile;

namespace {

QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}

// Every file below a folder, relative, sorted.
QStringList TreeOf(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    files << QDir(folder).relativeFilePath(it.next());
  return Sorted(files);
}

}  // namespace

class FilesTest : public test::TTempFolderTest {
 protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    admin_ = Path(QStringLiteral("Admin One"));
    QDir().mkpath(admin_);
    module_.SetAdminFolder(admin_);
  }

  TCentralModule module_;
  QString admin_;
};

TEST_F(FilesTest, CentralModuleKeepsBothFormsOfTheFolder) {
  EXPECT_EQ(CentralModule, &module_);
  TCentralModule second;
  EXPECT_EQ(CentralModule, &module_) << "the first module stays the program's";
  module_.SetAdminFolder(QStringLiteral("\\srv\\brevanto\\Shop\\"));
  EXPECT_EQ(module_.AdminFolder, QStringLiteral("/srv/brevanto/Shop"));
  EXPECT_EQ(module_.AdminFolder_BSlash, QStringLiteral("/srv/brevanto/Shop/"));
  module_.SetAdminFolder(QString());
  EXPECT_TRUE(module_.AdminFolder.isEmpty());
  EXPECT_TRUE(module_.AdminFolder_BSlash.isEmpty());
  module_.SetAdminFolder(QStringLiteral("/"));
  EXPECT_TRUE(module_.AdminFolder.isEmpty()) << "the root is never an administration";
}

TEST_F(FilesTest, AdministrationMacro) {
  struct rCase {
    QString in;
    QString expanded;
  };
  const QList<rCase> expand{
      {QStringLiteral("[admin_path]"), admin_},
      {QStringLiteral("[admin_path]\\docs\\x.pdf"), admin_ + QStringLiteral("/docs/x.pdf")},
      {QStringLiteral("[admin_path]/docs"), admin_ + QStringLiteral("/docs")},
      {QStringLiteral("[admin_path]/a/[Admin_Path]/b"), admin_ + QStringLiteral("/a/") + admin_ + QStringLiteral("/b")},
      {QStringLiteral("[ADMIN_PATH]/x"), QStringLiteral("[ADMIN_PATH]/x")},
      {QStringLiteral("x/[admin_path]/y"), QStringLiteral("x/[admin_path]/y")},
      {QStringLiteral("plain\\text"), QStringLiteral("plain\\text")},
  };
  for (const rCase& c : expand)
    EXPECT_EQ(ExpandCompanyFolderMacro(c.in), c.expanded) << c.in.toStdString();

  EXPECT_EQ(IncludeTrailingBackslashExpanded(QString()), QStringLiteral("/"));
  EXPECT_EQ(IncludeTrailingBackslashExpanded(QStringLiteral("[admin_path]")), admin_ + QStringLiteral("/"));
  EXPECT_EQ(IncludeTrailingBackslashExpanded(QStringLiteral("[admin_path]\\docs\\")),
            admin_ + QStringLiteral("/docs/"));
  EXPECT_EQ(IncludeTrailingBackslashExpanded(QStringLiteral("/a/b")), QStringLiteral("/a/b/"));

  const QList<rCase> toMacro{
      {admin_ + QStringLiteral("/docs/x.pdf"), QStringLiteral("[admin_path]/docs/x.pdf")},
      {admin_ + QStringLiteral("/docs/../x.pdf"), QStringLiteral("[admin_path]/x.pdf")},
      {QStringLiteral("/elsewhere/x.pdf"), QStringLiteral("/elsewhere/x.pdf")},
      {admin_, admin_},
      {admin_ + QStringLiteral("x/y.pdf"), admin_ + QStringLiteral("x/y.pdf")},
      {admin_ + QStringLiteral("/backup") + admin_ + QStringLiteral("/f"),
       QStringLiteral("[admin_path]/backup") + admin_ + QStringLiteral("/f")},
      {QStringLiteral("[admin_path]/kept"), QStringLiteral("[admin_path]/kept")},
  };
  for (const rCase& c : toMacro)
    EXPECT_EQ(PathToCompanyFolderMacro(c.in), c.expanded) << c.in.toStdString();

  // The folder reached through a link is the same folder.
  ASSERT_TRUE(QFile::link(admin_, Path(QStringLiteral("shortcut"))));
  WriteFile(admin_ + QStringLiteral("/logo.png"), "png");
  EXPECT_EQ(PathToCompanyFolderMacro(Path(QStringLiteral("shortcut/logo.png"))),
            QStringLiteral("[admin_path]/logo.png"));

  // Without an open administration nothing is turned into the macro, and a
  // macro path names no place: the file routines refuse it.
  module_.SetAdminFolder(QString());
  EXPECT_EQ(PathToCompanyFolderMacro(admin_ + QStringLiteral("/x")), admin_ + QStringLiteral("/x"));
  EXPECT_EQ(ExpandCompanyFolderMacro(QStringLiteral("[admin_path]/temp")), QStringLiteral("[admin_path]/temp"));
  EXPECT_FALSE(ForceFolder(QStringLiteral("[admin_path]/temp")));
  EXPECT_FALSE(DirPurge(QStringLiteral("[admin_path]/temp"), false, true));
  EXPECT_FALSE(FolderIsWritable(QStringLiteral("[admin_path]")));
  EXPECT_EQ(ResolvePathIgnoringCase(QStringLiteral("[admin_path]/logo.png")), QString());
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("[admin_path]")));
}

TEST_F(FilesTest, TextRoutines) {
  EXPECT_EQ(IncludeTrailingSlash(QString(), true), QString());
  EXPECT_EQ(IncludeTrailingSlash(QStringLiteral("shop"), true), QStringLiteral("/shop/"));
  EXPECT_EQ(IncludeTrailingSlash(QStringLiteral("/shop/"), true), QStringLiteral("/shop/"));
  EXPECT_EQ(IncludeTrailingSlash(QStringLiteral("shop"), false), QStringLiteral("shop/"));

  EXPECT_EQ(AddTrailingBackslash(QString()), QString());
  EXPECT_EQ(AddTrailingBackslash(QStringLiteral("/a")), QStringLiteral("/a/"));
  EXPECT_EQ(AddTrailingBackslash(QStringLiteral("a\\")), QStringLiteral("a\\"));

  EXPECT_EQ(StripLastPathPart(QStringLiteral("file.txt")), QString());
  EXPECT_EQ(StripLastPathPart(QStringLiteral("a\\b\\c.txt")), QStringLiteral("a\\b"));
  EXPECT_EQ(StripLastPathPart(QStringLiteral("/a/b/")), QStringLiteral("/a/b"));
  EXPECT_EQ(StripLastPathPart(QStringLiteral("a/b\\c")), QStringLiteral("a/b")) << "\\ wins when present";

  EXPECT_EQ(FileNameWithoutExt(QStringLiteral("/a.b/c.tar.gz"), false), QStringLiteral("c.tar"));
  EXPECT_EQ(FileNameWithoutExt(QStringLiteral("/a.b/c.tar.gz"), true), QStringLiteral("/a.b/c.tar"));
  EXPECT_EQ(FileNameWithoutExt(QStringLiteral("/a.b/readme"), true), QStringLiteral("/a.b/readme"));
  EXPECT_EQ(FileNameWithoutExt(QStringLiteral("x\\y.pdf"), false), QStringLiteral("y"));

  EXPECT_EQ(AddExtensionIfMissing(QStringLiteral("export"), QStringLiteral("csv")), QStringLiteral("export.csv"));
  EXPECT_EQ(AddExtensionIfMissing(QStringLiteral("export.CSV"), QStringLiteral("csv")), QStringLiteral("export.CSV"));
  EXPECT_EQ(AddExtensionIfMissing(QStringLiteral("export"), QStringLiteral(".csv")), QStringLiteral("export.csv"));
  EXPECT_EQ(AddExtensionIfMissing(QStringLiteral("exportcsv"), QStringLiteral("csv")), QStringLiteral("exportcsv.csv"));

  EXPECT_EQ(ReplaceCharsOfClass(QStringLiteral("a/b\\c:d*e?f\"g<h>i|j\tk.pdf"), QLatin1Char('_')),
            QStringLiteral("a_b_c_d_e_f_g_h_i_j_k.pdf"));

  EXPECT_EQ(ZeroPad5(7), QStringLiteral("00007"));
  EXPECT_EQ(ZeroPad5(123456), QStringLiteral("123456"));
  EXPECT_EQ(FromStoredPath(QStringLiteral("[admin_path]\\a\\b")), QStringLiteral("[admin_path]/a/b"));
}

TEST_F(FilesTest, ForceFolder) {
  EXPECT_TRUE(ForceFolder(QStringLiteral("[admin_path]\\docs\\2024\\q1")));
  EXPECT_TRUE(QFileInfo(admin_ + QStringLiteral("/docs/2024/q1")).isDir());
  EXPECT_FALSE(ForceFolder(QString()));
  EXPECT_TRUE(ForceFolderAndWait(Path(QStringLiteral("x/y"))));
  EXPECT_TRUE(ForceFolderAndWait(Path(QStringLiteral("x/y"))));
  WriteFile(Path(QStringLiteral("file")), "f");
  EXPECT_FALSE(ForceFolder(Path(QStringLiteral("file/sub"))));
}

TEST_F(FilesTest, PathsStayInsideTheirRoot) {
  const QString root = Path(QStringLiteral("root"));
  QDir().mkpath(root + QStringLiteral("/in"));
  QDir().mkpath(Path(QStringLiteral("outside")));
  QFile::link(Path(QStringLiteral("outside")), root + QStringLiteral("/away"));
  QFile::link(root + QStringLiteral("/in"), root + QStringLiteral("/here"));
  struct rCase {
    QString relative;
    QString expected;  // empty: refused
  };
  const QList<rCase> cases{
      {QStringLiteral("in/new.txt"), root + QStringLiteral("/in/new.txt")},
      {QStringLiteral("in\\deeper\\new.txt"), root + QStringLiteral("/in/deeper/new.txt")},
      {QStringLiteral("in/../x.txt"), root + QStringLiteral("/x.txt")},
      {QStringLiteral("../outside/x.txt"), QString()},
      {QStringLiteral("..\\..\\etc\\passwd"), QString()},
      {QStringLiteral("/etc/passwd"), QString()},
      {root + QStringLiteral("/in/abs.txt"), root + QStringLiteral("/in/abs.txt")},
      {QStringLiteral("away/x.txt"), QString()},
      {QStringLiteral("here/x.txt"), root + QStringLiteral("/here/x.txt")},
  };
  for (const rCase& c : cases)
    EXPECT_EQ(PathInsideFolder(root, c.relative), c.expected) << c.relative.toStdString();
  EXPECT_TRUE(IsPathInsideFolder(root, root));
  EXPECT_FALSE(IsPathInsideFolder(root, root + QStringLiteral("/away")));
  EXPECT_FALSE(IsPathInsideFolder(root, Path(QStringLiteral("rootsibling"))));

  // A link to an ancestor of the folder, or to "/", leads out of it however
  // the path below it goes on: the guard and the resolver say the same.
  QFile::link(QStringLiteral(".."), root + QStringLiteral("/up"));
  QFile::link(QStringLiteral("/"), root + QStringLiteral("/sys"));
  QFile::link(root, root + QStringLiteral("/self"));
  for (const char* relative : {"up", "up/x.txt", "up/outside", "sys", "sys/etc/passwd"}) {
    SCOPED_TRACE(relative);
    EXPECT_FALSE(IsPathInsideFolder(root, root + QLatin1Char('/') + QString::fromLatin1(relative)));
    EXPECT_EQ(PathInsideFolder(root, QString::fromLatin1(relative)), QString());
  }
  EXPECT_TRUE(IsPathInsideFolder(root, root + QStringLiteral("/self/in/x.txt")))
      << "a link to the folder itself stays in";
  EXPECT_TRUE(IsPathInsideFolder(root, root + QStringLiteral("/here/new/deeper")));
}

TEST_F(FilesTest, CaseInsensitiveLookup) {
  WriteFile(admin_ + QStringLiteral("/Pictures/Art/LOGO.Png"), "logo");
  WriteFile(admin_ + QStringLiteral("/Pictures/Art/flag.gif"), "lower");
  WriteFile(admin_ + QStringLiteral("/Pictures/Art/FLAG.gif"), "upper");
  const QString logo = admin_ + QStringLiteral("/Pictures/Art/LOGO.Png");
  EXPECT_EQ(ResolvePathIgnoringCase(admin_ + QStringLiteral("/pictures/art/logo.png")), logo);
  EXPECT_EQ(ResolvePathIgnoringCase(QStringLiteral("[admin_path]\\PICTURES\\art\\Logo.PNG")), logo);
  EXPECT_EQ(ResolvePathIgnoringCase(logo), logo);
  EXPECT_EQ(ResolvePathIgnoringCase(admin_ + QStringLiteral("/pictures/art/FLAG.gif")),
            admin_ + QStringLiteral("/Pictures/Art/FLAG.gif"))
      << "an exact match is preferred";
  EXPECT_EQ(ResolvePathIgnoringCase(admin_ + QStringLiteral("/pictures/art/missing.png")), QString());
  EXPECT_EQ(ResolvePathIgnoringCase(QString()), QString());

  // A new file in the folder is found at once (the remembered listing is
  // renewed when the folder changes).
  WriteFile(admin_ + QStringLiteral("/Pictures/Art/New.JPG"), "new");
  EXPECT_EQ(ResolvePathIgnoringCase(admin_ + QStringLiteral("/pictures/art/new.jpg")),
            admin_ + QStringLiteral("/Pictures/Art/New.JPG"));

  // Below a root: the same lookup, never out of it.
  WriteFile(Path(QStringLiteral("Secret.txt")), "s");
  QFile::link(Path(), admin_ + QStringLiteral("/Up"));
  EXPECT_EQ(ResolveInsideFolderIgnoringCase(admin_, QStringLiteral("PICTURES/art/logo.png")), logo);
  EXPECT_EQ(ResolveInsideFolderIgnoringCase(admin_, QStringLiteral("../secret.txt")), QString());
  EXPECT_EQ(ResolveInsideFolderIgnoringCase(admin_, QStringLiteral("up/secret.txt")), QString());
  EXPECT_EQ(ResolveInsideFolderIgnoringCase(admin_, QStringLiteral("Up/Secret.txt")), QString());
}

TEST_F(FilesTest, SearchesMatchMasksIgnoringCase) {
  const QString dir = Path(QStringLiteral("search"));
  for (const char* name :
       {"b.JPG", "a.jpg", "c.png", "README", ".hidden.jpg", "sub/d.jpg", "sub/e.png", "sub/deep/f.JPG", ".cache/g.jpg"})
    WriteFile(dir + QLatin1Char('/') + QLatin1String(name), "x");

  EXPECT_EQ(FileListOfMask(dir + QStringLiteral("/*.jpg"), faAnyFile & ~faHidden & ~faDirectory, false, true),
            (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.JPG")}));
  EXPECT_EQ(FileListOfMask(dir + QStringLiteral("/*.jpg"), faAnyFile & ~faDirectory, false, true),
            (QStringList{QStringLiteral(".hidden.jpg"), QStringLiteral("a.jpg"), QStringLiteral("b.JPG")}));
  EXPECT_EQ(FileListOfMask(dir + QStringLiteral("/*.*"), faArchive, false, true),
            (QStringList{QStringLiteral("README"), QStringLiteral("a.jpg"), QStringLiteral("b.JPG"),
                         QStringLiteral("c.png")}));
  EXPECT_EQ(FileListOfMask(dir + QStringLiteral("/*"), faDirectory, false, false),
            (QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("README"), QStringLiteral("a.jpg"),
                         QStringLiteral("b.JPG"), QStringLiteral("c.png"), QStringLiteral("sub")}));
  EXPECT_EQ(FileListOfMask(dir + QStringLiteral("\\c.*"), 0, true, true), QStringList{dir + QStringLiteral("/c.png")});
  EXPECT_TRUE(FileListOfMask(Path(QStringLiteral("missing/*.*")), faAnyFile, false, true).isEmpty());

  QStringList found;
  FindFiles(dir + QStringLiteral("/*.jpg"), faAnyFile, true, found, false);
  EXPECT_EQ(Sorted(found), Sorted({dir + QStringLiteral("/a.jpg"), dir + QStringLiteral("/b.JPG"),
                                   dir + QStringLiteral("/sub/d.jpg"), dir + QStringLiteral("/sub/deep/f.JPG")}));
  found.clear();
  FindFiles(dir + QStringLiteral("/*.*"), faAnyFile, false, found, true);
  EXPECT_TRUE(found.contains(dir + QStringLiteral("/sub")));
  EXPECT_FALSE(found.contains(dir + QStringLiteral("/.cache")));

  EXPECT_EQ(FindFileAnyExtension(dir + QStringLiteral("/c")), dir + QStringLiteral("/c.png"));
  EXPECT_EQ(FindFileAnyExtension(dir + QStringLiteral("/c.gif")), dir + QStringLiteral("/c.png"));
  EXPECT_EQ(FindFileAnyExtension(dir + QStringLiteral("/zz")), QString());

  QStringList folders;
  FindFilesToStrings(dir, true, folders);
  EXPECT_EQ(folders, (QStringList{dir + QStringLiteral("/sub"), dir + QStringLiteral("/sub/deep")}));
  EXPECT_EQ(FolderFileCount(dir), 9);
  EXPECT_EQ(CountFilesRecursive(dir), 9);
  EXPECT_EQ(CountFilesRecursive(Path(QStringLiteral("missing"))), 0);
}

TEST_F(FilesTest, FileFacts) {
  WriteFile(Path(QStringLiteral("f.bin")), QByteArray(1234, 'x'));
  EXPECT_EQ(FileSize64(Path(QStringLiteral("f.bin"))), 1234);
  EXPECT_EQ(FileSize64(Path(QStringLiteral("missing"))), -1);
  EXPECT_EQ(FileSize64(QString()), -1);
  const QDateTime stamp = FileDateTimeLocal(Path(QStringLiteral("f.bin")));
  ASSERT_TRUE(stamp.isValid());
  EXPECT_EQ(stamp.timeSpec(), Qt::LocalTime);
  EXPECT_LT(std::abs(stamp.secsTo(QDateTime::currentDateTime())), 60);
  EXPECT_FALSE(FileDateTimeLocal(Path(QStringLiteral("missing"))).isValid());
  EXPECT_TRUE(IsFolderEntry(QFileInfo(Path())));
  EXPECT_FALSE(IsFolderEntry(QFileInfo(Path(QStringLiteral("f.bin")))));
}

TEST_F(FilesTest, SafeAndUniqueFileNames) {
  EXPECT_EQ(SafeFileName(QStringLiteral("Crème brûlée/30%.pdf"), QLatin1Char('-')),
            QStringLiteral("Creme-brulee-30-.pdf"));
  EXPECT_EQ(SafeFileName(QStringLiteral("A/B c"), QLatin1Char('_'), true, false, true, false, true),
            QStringLiteral("a/b_c"));

  const QString docs = admin_ + QStringLiteral("/docs");
  WriteFile(docs + QStringLiteral("/Offerte12.pdf"), "1");
  WriteFile(docs + QStringLiteral("/Offerte12_00001.pdf"), "2");
  EXPECT_EQ(UniqueFileName(docs, QStringLiteral("Offerte12"), QStringLiteral(".pdf")),
            docs + QStringLiteral("/Offerte12_00002.pdf"));
  EXPECT_EQ(UniqueFileName(QStringLiteral("[admin_path]\\docs"), QStringLiteral("Offerte12"), QStringLiteral("pdf")),
            docs + QStringLiteral("/Offerte12_00002.pdf"));
  // A name that can be freed is used again.
  EXPECT_EQ(UniqueFileName(docs, QStringLiteral("Offerte12"), QStringLiteral(".pdf"), true),
            docs + QStringLiteral("/Offerte12.pdf"));
  EXPECT_FALSE(QFileInfo::exists(docs + QStringLiteral("/Offerte12.pdf")));
  // A candidate is taken too when it exists with one of the other extensions
  // after it (a picture number without its own extension).
  WriteFile(docs + QStringLiteral("/scan.jpg"), "j");
  EXPECT_EQ(
      UniqueFileName(docs, QStringLiteral("scan"), QString(), false, {QStringLiteral("png"), QStringLiteral("jpg")}),
      docs + QStringLiteral("/scan_00001"));
  EXPECT_EQ(UniqueFileName(docs, QStringLiteral("scan"), QString()), docs + QStringLiteral("/scan"));
  // A name from free text cannot lead out of the folder.
  EXPECT_EQ(UniqueFileName(docs, QStringLiteral("../../etc/passwd"), QString()),
            docs + QStringLiteral("/..-..-etc-passwd"));
  EXPECT_EQ(UniqueFileName(docs, QStringLiteral(".."), QStringLiteral("pdf")), QString());
  EXPECT_EQ(UniqueFileName(docs, QString(), QStringLiteral("pdf")), QString());
}

TEST_F(FilesTest, UniqueFileNameNumbered) {
  WriteFile(admin_ + QStringLiteral("/docs/offer.pdf"), "1");
  EXPECT_EQ(
      UniqueFileNameNumbered(QStringLiteral("[admin_path]\\docs"), QStringLiteral("offer"), QStringLiteral(".pdf")),
      admin_ + QStringLiteral("/docs/offer(1).pdf"));
  WriteFile(admin_ + QStringLiteral("/docs/offer(1).pdf"), "2");
  EXPECT_EQ(UniqueFileNameNumbered(admin_ + QStringLiteral("/docs"), QStringLiteral("offer"), QStringLiteral("pdf")),
            admin_ + QStringLiteral("/docs/offer(2).pdf"));
  EXPECT_EQ(UniqueFileNameNumbered(admin_ + QStringLiteral("/docs"), QStringLiteral("new"), QString()),
            admin_ + QStringLiteral("/docs/new"));
  EXPECT_EQ(
      UniqueFileNameNumbered(admin_ + QStringLiteral("/docs"), QStringLiteral("../../evil"), QStringLiteral("pdf")),
      QString());
  EXPECT_EQ(UniqueFileNameNumbered(admin_, QStringLiteral("a/b"), QStringLiteral("pdf")), QString());
}

TEST_F(FilesTest, FileCopyReplacesWholeAndKeepsTheTime) {
  const QString source = Path(QStringLiteral("src.txt"));
  const QString target = Path(QStringLiteral("out/dst.txt"));
  WriteFile(source, "new content");
  QFile(source).open(QIODevice::ReadWrite);
  {
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime(QDate(2020, 5, 4), QTime(3, 2, 1)), QFileDevice::FileModificationTime);
  }
  WriteFile(target, "old");
  EXPECT_TRUE(FileCopy(source, target));
  EXPECT_EQ(ReadFile(target), QByteArray("new content"));
  EXPECT_EQ(QFileInfo(target).lastModified(), QDateTime(QDate(2020, 5, 4), QTime(3, 2, 1)));
  EXPECT_FALSE(FileCopy(Path(QStringLiteral("missing")), target));
  EXPECT_EQ(ReadFile(target), QByteArray("new content"));
  EXPECT_FALSE(FileCopy(Path(), target)) << "a folder is no file";

  // A copy that fails half-way (the disk fills up) leaves the old target.
  WriteFile(source, QByteArray(64 * 1024, 'z'));
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 8192;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool copied = FileCopy(source, target);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(copied);
  EXPECT_EQ(ReadFile(target), QByteArray("new content"));
  EXPECT_EQ(QDir(Path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{"dst.txt"});
}

TEST_F(FilesTest, CopyFilesByMask) {
  const QString src = Path(QStringLiteral("src"));
  for (const char* name : {"a.jpg", "B.JPG", "c.png", "sub/d.png", "sub/deeper/e.txt"})
    WriteFile(src + QLatin1Char('/') + QLatin1String(name), name);
  WriteFile(Path(QStringLiteral("secret.jpg")), "secret");
  QFile::link(Path(QStringLiteral("secret.jpg")), src + QStringLiteral("/leak.jpg"));
  QFile::link(src + QStringLiteral("/a.jpg"), src + QStringLiteral("/alias.jpg"));
  QFile::link(Path(), src + QStringLiteral("/sub/up"));

  // Only the matching files, into a new folder.
  EXPECT_TRUE(CopyFiles(src + QStringLiteral("/*.jpg"), Path(QStringLiteral("t1/")), false, false));
  EXPECT_EQ(TreeOf(Path(QStringLiteral("t1"))),
            (QStringList{QStringLiteral("B.JPG"), QStringLiteral("a.jpg"), QStringLiteral("alias.jpg")}));
  EXPECT_EQ(ReadFile(Path(QStringLiteral("t1/alias.jpg"))), QByteArray("a.jpg"));

  // Recursive: subfolders with all their files; links out of the source are
  // not followed.
  int counter = 0;
  QLabel label;
  EXPECT_TRUE(CopyFilesWithProgress(src + QStringLiteral("/*.*"), Path(QStringLiteral("t2")), counter, true, &label,
                                    QStringLiteral("Copying"), 2, false));
  EXPECT_EQ(TreeOf(Path(QStringLiteral("t2"))),
            (QStringList{QStringLiteral("B.JPG"), QStringLiteral("a.jpg"), QStringLiteral("alias.jpg"),
                         QStringLiteral("c.png"), QStringLiteral("sub/d.png"), QStringLiteral("sub/deeper/e.txt")}));
  EXPECT_EQ(counter, 6);
  EXPECT_EQ(label.text(), QStringLiteral("Copying : 6"));

  // A link in the target is replaced, never written through.
  WriteFile(Path(QStringLiteral("victim.png")), "victim");
  QDir().mkpath(Path(QStringLiteral("t3")));
  QFile::link(Path(QStringLiteral("victim.png")), Path(QStringLiteral("t3/c.png")));
  EXPECT_TRUE(CopyFiles(src + QStringLiteral("/c.png"), Path(QStringLiteral("t3/")), false, false));
  EXPECT_EQ(ReadFile(Path(QStringLiteral("victim.png"))), QByteArray("victim"));
  EXPECT_FALSE(QFileInfo(Path(QStringLiteral("t3/c.png"))).isSymLink());

  // Moving: the top level is moved, without replacing.
  WriteFile(Path(QStringLiteral("t4/c.png")), "already there");
  EXPECT_FALSE(CopyFiles(src + QStringLiteral("/*.png"), Path(QStringLiteral("t4/")), false, true));
  EXPECT_EQ(ReadFile(Path(QStringLiteral("t4/c.png"))), QByteArray("already there"));
  EXPECT_TRUE(QFileInfo::exists(src + QStringLiteral("/c.png")));
  EXPECT_TRUE(CopyFiles(src + QStringLiteral("/*.jpg"), Path(QStringLiteral("t5/")), false, true));
  EXPECT_FALSE(QFileInfo::exists(src + QStringLiteral("/a.jpg")));
  EXPECT_EQ(ReadFile(Path(QStringLiteral("t5/a.jpg"))), QByteArray("a.jpg"));

  // A recursive copy into its own subfolder would never end: refused.
  EXPECT_FALSE(CopyFiles(src + QStringLiteral("/*.*"), src + QStringLiteral("/sub/"), true, false));
}

TEST_F(FilesTest, CopyFolderTree) {
  const QString src = Path(QStringLiteral("tree"));
  for (const char* name : {"a.txt", "one/b.txt", "one/two/c.txt", ".hidden"})
    WriteFile(src + QLatin1Char('/') + QLatin1String(name), name);
  QDir().mkpath(src + QStringLiteral("/empty"));
  WriteFile(Path(QStringLiteral("outside/o.txt")), "outside");
  QFile::link(Path(QStringLiteral("outside")), src + QStringLiteral("/linked"));

  const QString dst = Path(QStringLiteral("copy"));
  WriteFile(dst + QStringLiteral("/a.txt"), "kept");
  EXPECT_TRUE(CopyFolderTree(src, dst, false));
  EXPECT_EQ(TreeOf(dst), (QStringList{QStringLiteral(".hidden"), QStringLiteral("a.txt"), QStringLiteral("one/b.txt"),
                                      QStringLiteral("one/two/c.txt")}));
  EXPECT_TRUE(QFileInfo(dst + QStringLiteral("/empty")).isDir());
  EXPECT_EQ(ReadFile(dst + QStringLiteral("/a.txt")), QByteArray("kept"));
  EXPECT_TRUE(CopyFolderTree(QStringLiteral("[admin_path]/../tree"), dst, true));
  EXPECT_EQ(ReadFile(dst + QStringLiteral("/a.txt")), QByteArray("a.txt"));

  EXPECT_FALSE(CopyFolderTree(Path(QStringLiteral("missing")), dst, true));
  EXPECT_FALSE(CopyFolderTree(src, src + QStringLiteral("/one/inner"), true));
  EXPECT_FALSE(QFileInfo::exists(src + QStringLiteral("/one/inner")));
}

TEST_F(FilesTest, ShellCopyFolderRenamesOnCollision) {
  const QString src = Path(QStringLiteral("media"));
  WriteFile(src + QStringLiteral("/block.html"), "new");
  WriteFile(src + QStringLiteral("/img/pic.png"), "pic");
  const QString dst = Path(QStringLiteral("published"));
  WriteFile(dst + QStringLiteral("/block.html"), "old");
  WriteFile(dst + QStringLiteral("/img/pic.png"), "oldpic");
  EXPECT_TRUE(ShellCopyFolder(src, dst, false));
  EXPECT_EQ(ReadFile(dst + QStringLiteral("/block.html")), QByteArray("old"));
  EXPECT_EQ(ReadFile(dst + QStringLiteral("/block(1).html")), QByteArray("new"));
  EXPECT_EQ(ReadFile(dst + QStringLiteral("/img/pic(1).png")), QByteArray("pic"));
}

TEST_F(FilesTest, DirPurgeStaysInsideItsFolder) {
  const QString dir = Path(QStringLiteral("purge"));
  for (const char* name : {"a.txt", ".hidden", "sub/b.txt", "sub/deep/c.txt"})
    WriteFile(dir + QLatin1Char('/') + QLatin1String(name), "x");
  WriteFile(Path(QStringLiteral("keep/precious.txt")), "precious");
  QFile::link(Path(QStringLiteral("keep")), dir + QStringLiteral("/sub/link-to-folder"));
  QFile::link(Path(QStringLiteral("keep/precious.txt")), dir + QStringLiteral("/link-to-file"));

  EXPECT_TRUE(DirPurge(dir, false, false));
  EXPECT_TRUE(QFileInfo(dir).isDir());
  EXPECT_TRUE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
  EXPECT_EQ(ReadFile(Path(QStringLiteral("keep/precious.txt"))), QByteArray("precious"));

  WriteFile(dir + QStringLiteral("/again.txt"), "x");
  EXPECT_TRUE(DirPurge(QStringLiteral("[admin_path]/../purge"), false, true));
  EXPECT_FALSE(QFileInfo::exists(dir));
  EXPECT_TRUE(DirPurge(Path(QStringLiteral("missing")), false, true));

  // A folder given as a link: the link goes, not what it points to.
  QFile::link(Path(QStringLiteral("keep")), Path(QStringLiteral("keep-link")));
  EXPECT_TRUE(DirPurge(Path(QStringLiteral("keep-link")), false, false));
  EXPECT_EQ(ReadFile(Path(QStringLiteral("keep/precious.txt"))), QByteArray("precious"));

  EXPECT_FALSE(DirPurge(QStringLiteral("/"), false, false));
  EXPECT_FALSE(DirPurge(QString(), false, false));
  EXPECT_FALSE(DirPurge(QDir::homePath(), false, false));

  // Asked to, the purge shows why it failed.
  test::TScriptedPresenterScope presenter;
  presenter->AnswerButton(kDialogButtonClose);
  EXPECT_FALSE(DirPurge(QStringLiteral("/"), true, false));
  ASSERT_EQ(presenter->Dialogs().size(), 1);
  EXPECT_TRUE(presenter->Dialogs().first().content.startsWith(QStringLiteral("(DirPurge) Exception: ")));
}

TEST_F(FilesTest, DirPurgeReportsWhatItCouldNotDelete) {
  // A shared folder (everyone may write) with a subfolder only root may
  // change: as another user the purge takes what it can and says so.
  QTemporaryDir shared(QStringLiteral("/tmp/brevanto-purge-XXXXXX"));
  ASSERT_TRUE(shared.isValid());
  const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                   QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  QFile::setPermissions(shared.path(), all);
  WriteFile(shared.path() + QStringLiteral("/mine.txt"), "x");
  WriteFile(shared.path() + QStringLiteral("/locked/root.txt"), "root");
  QFile::setPermissions(shared.path() + QStringLiteral("/locked"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  bool result = true;
  {
    TAsNobody nobody;
    ASSERT_TRUE(nobody.ok());
    result = DirPurge(shared.path(), false, false);
  }
  EXPECT_FALSE(result);
  EXPECT_FALSE(QFileInfo::exists(shared.path() + QStringLiteral("/mine.txt")));
  EXPECT_TRUE(QFileInfo::exists(shared.path() + QStringLiteral("/locked/root.txt")));
}

TEST_F(FilesTest, ZipFolder) {
  const QString src = Path(QStringLiteral("site"));
  WriteFile(src + QStringLiteral("/index.html"), "<html>");
  WriteFile(src + QStringLiteral("/.htaccess"), "deny");
  WriteFile(src + QStringLiteral("/css/site.css"), "body{}");
  WriteFile(src + QStringLiteral("/img/logo.png"), "png");
  WriteFile(src + QStringLiteral("/img/en/index.html"), "<en>");
  WriteFile(Path(QStringLiteral("private/key")), "secret");
  QFile::link(Path(QStringLiteral("private")), src + QStringLiteral("/img/private"));
  QFile::link(Path(QStringLiteral("private/key")), src + QStringLiteral("/key"));

  QStringList produced{QStringLiteral("stale")};
  QProgressBar bar;
  ASSERT_TRUE(ZipFolder(src + QStringLiteral("/"), Path(QStringLiteral("out")), QStringLiteral("site"), produced, -1,
                        &bar, QString(), QString()));
  ASSERT_EQ(produced, QStringList{Path(QStringLiteral("out/site.zip"))}) << "the target folder is made when missing";
  const auto entries = test::ZipInhoud(produced.first());
  EXPECT_EQ(entries.keys(), (QStringList{QStringLiteral(".htaccess"), QStringLiteral("css/site.css"),
                                         QStringLiteral("img/en/index.html"), QStringLiteral("img/logo.png"),
                                         QStringLiteral("index.html")}));
  EXPECT_EQ(entries.value(QStringLiteral("css/site.css")), QByteArray("body{}"));
  EXPECT_EQ(bar.maximum(), 6);
  EXPECT_EQ(bar.value(), 5);

  ASSERT_TRUE(ZipFolder(src, Path(QStringLiteral("out")), QStringLiteral("img"), produced, -1, nullptr,
                        QStringLiteral("IMG"), QString()));
  EXPECT_EQ(test::ZipInhoud(produced.first()).keys(),
            (QStringList{QStringLiteral(".htaccess"), QStringLiteral("img/en/index.html"),
                         QStringLiteral("img/logo.png"), QStringLiteral("index.html")}));
  ASSERT_TRUE(ZipFolder(src, Path(QStringLiteral("out")), QStringLiteral("pages"), produced, -1, nullptr, QString(),
                        QStringLiteral("INDEX.html")));
  EXPECT_EQ(test::ZipInhoud(produced.first()).keys(),
            (QStringList{QStringLiteral("img/en/index.html"), QStringLiteral("index.html")}));

  EXPECT_FALSE(ZipFolder(Path(QStringLiteral("missing")), Path(QStringLiteral("out")), QStringLiteral("x"), produced,
                         -1, nullptr, QString(), QString()));
}

TEST_F(FilesTest, ZipFolderSplitsIntoNumberedParts) {
  const QString src = Path(QStringLiteral("big"));
  // 45 files of 100 KB that do not compress: 4.5 MB in all.
  for (int i = 0; i < 45; ++i) {
    QByteArray bytes(100 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(i);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    WriteFile(src + QStringLiteral("/f%1.bin").arg(i, 2, 10, QLatin1Char('0')), bytes);
  }
  QStringList produced;
  ASSERT_TRUE(ZipFolder(src, Path(QStringLiteral("parts")), QStringLiteral("backup"), produced, 1, nullptr, QString(),
                        QString()));
  // A new part is begun only before every twentieth file: parts of 20, 20
  // and 5 files, each over the split size by the files added before the check.
  ASSERT_EQ(produced, (QStringList{Path(QStringLiteral("parts/backup1.zip")), Path(QStringLiteral("parts/backup2.zip")),
                                   Path(QStringLiteral("parts/backup3.zip"))}));
  int total = 0;
  QList<int> sizes;
  for (const QString& part : produced) {
    sizes << static_cast<int>(test::ZipInhoud(part).size());
    total += sizes.last();
  }
  EXPECT_EQ(sizes, (QList<int>{20, 20, 5}));
  EXPECT_EQ(total, 45);
  EXPECT_GT(QFileInfo(produced.first()).size(), 1000000);
}

TEST_F(FilesTest, DeleteToRecycleBin) {
  const QString file = Path(QStringLiteral("old.txt"));
  WriteFile(file, "x");
  EXPECT_TRUE(DeleteToRecycleBin(file));
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_FALSE(DeleteToRecycleBin(file));
}

// --- archives written and unpacked ---------------------------------------------------

namespace {

struct rRauweEntry {
  rRauweEntry(QString n, QByteArray i, mode_t s = AE_IFREG, QString l = {}, bool h = false)
      : naam(std::move(n)), inhoud(std::move(i)), soort(s), link(std::move(l)), hard(h) {}
  QString naam;
  QByteArray inhoud;
  mode_t soort = AE_IFREG;
  QString link;  // symbolic or hard link target
  bool hard = false;
};

// A zip (or tar) with exactly the entries given, also ones the program
// would never write.
void SchrijfRauwArchief(const QString& file, const QList<rRauweEntry>& entries, bool tar = false) {
  archive* writer = archive_write_new();
  if (tar)
    archive_write_set_format_pax_restricted(writer);
  else
    archive_write_set_format_zip(writer);
  ASSERT_EQ(archive_write_open_filename(writer, QFile::encodeName(file).constData()), ARCHIVE_OK);
  for (const rRauweEntry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.naam.toUtf8().constData());
    archive_entry_set_filetype(entry, e.soort);
    archive_entry_set_perm(entry, 0644);
    if (e.hard)
      archive_entry_set_hardlink(entry, e.link.toUtf8().constData());
    else if (!e.link.isEmpty())
      archive_entry_set_symlink(entry, e.link.toUtf8().constData());
    archive_entry_set_size(entry, e.soort == AE_IFREG && !e.hard ? e.inhoud.size() : 0);
    archive_write_header(writer, entry);
    if (e.soort == AE_IFREG && !e.hard)
      archive_write_data(writer, e.inhoud.constData(), e.inhoud.size());
    archive_entry_free(entry);
  }
  archive_write_close(writer);
  archive_write_free(writer);
}

QStringList Naast(const QString& target) {
  QStringList namen;
  for (const QString& naam : QDir(QFileInfo(target).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
    if (naam.startsWith(QFileInfo(target).fileName() + QStringLiteral(".")))
      namen << naam;
  return namen;
}

}  // namespace

TEST_F(FilesTest, AnArchiveSplitIntoVolumesUnpacksWhole) {
  const QString src = Path(QStringLiteral("data"));
  for (int i = 0; i < 45; ++i) {
    QByteArray bytes(100 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(i);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    WriteFile(src + QStringLiteral("/sub/f%1.bin").arg(i, 2, 10, QLatin1Char('0')), bytes);
  }
  WriteFile(src + QStringLiteral("/top.txt"), "top");
  const QList<rArchiefItem> items = ArchiefItemsVanMap(src, src);
  ASSERT_EQ(items.size(), 46);
  QString fout;
  QList<double> gemeld;
  ASSERT_TRUE(ZipSchrijven(
      Path(QStringLiteral("out/set.zip")), items, 2000000,
      [&](double procent, qsizetype) {
        gemeld << procent;
        return true;
      },
      fout))
      << fout.toStdString();
  EXPECT_EQ(gemeld.last(), 100.0);
  const QStringList volumes = ZipVolumes(Path(QStringLiteral("out/set.zip")));
  ASSERT_EQ(volumes, (QStringList{Path(QStringLiteral("out/set.z01")), Path(QStringLiteral("out/set.z02")),
                                  Path(QStringLiteral("out/set.zip"))}));
  EXPECT_EQ(QFileInfo(volumes[0]).size(), 2000000);
  EXPECT_EQ(QFileInfo(volumes[1]).size(), 2000000);
  EXPECT_EQ(TreeOf(Path(QStringLiteral("out"))), (QStringList{"set.z01", "set.z02", "set.zip"})) << "no part is left";

  ASSERT_TRUE(ArchiefUitpakken(volumes, Path(QStringLiteral("back")), tUitpakDoel::udNieuweMap, false, {}, {}, fout))
      << fout.toStdString();
  EXPECT_EQ(TreeOf(Path(QStringLiteral("back"))), TreeOf(src));
  EXPECT_EQ(ReadFile(Path(QStringLiteral("back/sub/f44.bin"))), ReadFile(src + QStringLiteral("/sub/f44.bin")));

  // A single archive of the same name afterwards leaves no stale volume.
  ASSERT_TRUE(ZipSchrijven(Path(QStringLiteral("out/set.zip")), items.mid(45), 0, {}, fout));
  EXPECT_EQ(ZipVolumes(Path(QStringLiteral("out/set.zip"))), QStringList{Path(QStringLiteral("out/set.zip"))});
}

TEST_F(FilesTest, AFailedArchiveKeepsTheOldOne) {
  WriteFile(Path(QStringLiteral("src/a.txt")), "a");
  QString fout;
  ASSERT_TRUE(ZipSchrijven(Path(QStringLiteral("set.zip")), ArchiefItemsVanMap(Path("src"), Path("src")), 0, {}, fout));
  const QByteArray voor = ReadFile(Path(QStringLiteral("set.zip")));
  QList<rArchiefItem> items = ArchiefItemsVanMap(Path("src"), Path("src"));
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

TEST_F(FilesTest, TheCheckSeesTheWholeNewArchiveAndARefusalKeepsTheOldOne) {
  WriteFile(Path(QStringLiteral("src/a.txt")), "a");
  WriteFile(Path(QStringLiteral("src/sub/b.txt")), "b");
  const QList<rArchiefItem> items = ArchiefItemsVanMap(Path("src"), Path("src"));
  QString fout;
  ASSERT_TRUE(ZipSchrijven(Path(QStringLiteral("set.zip")), items.mid(0, 1), 0, {}, fout));
  const QByteArray voor = ReadFile(Path(QStringLiteral("set.zip")));
  QStringList gezien;
  const auto controle = [&](const QStringList& bestanden, QString& reden) {
    EXPECT_FALSE(bestanden.contains(Path(QStringLiteral("set.zip")))) << "still under its work name";
    if (!ZipControleren(bestanden, {}, {}, gezien, reden))
      return false;
    reden = QStringLiteral("refused by the check");
    return false;
  };
  EXPECT_FALSE(ZipSchrijven(Path(QStringLiteral("set.zip")), items, 0, {}, fout, controle));
  EXPECT_EQ(fout, QStringLiteral("refused by the check"));
  EXPECT_EQ(gezien, (QStringList{"a.txt", "sub/b.txt"}));
  EXPECT_EQ(ReadFile(Path(QStringLiteral("set.zip"))), voor);
  EXPECT_EQ(Naast(Path(QStringLiteral("set.zip"))), QStringList()) << "no part is left";

  // Passed: the new archive takes the name.
  ASSERT_TRUE(ZipSchrijven(Path(QStringLiteral("set.zip")), items, 0, {}, fout,
                           [](const QStringList& bestanden, QString& reden) {
                             QStringList namen;
                             return ZipControleren(bestanden, {}, {}, namen, reden) && namen.size() == 2;
                           }))
      << fout.toStdString();
  EXPECT_NE(ReadFile(Path(QStringLiteral("set.zip"))), voor);
}

TEST_F(FilesTest, TheCheckReadsEveryEntryAndUnpacksOnlyWhatItKeeps) {
  QByteArray ruis(256 * 1024, Qt::Uninitialized);
  QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(ruis.data()), ruis.size() / 4);
  WriteFile(Path(QStringLiteral("src/ruis.bin")), ruis);
  WriteFile(Path(QStringLiteral("src/db/data.sqlite")), "database");
  QString fout;
  ASSERT_TRUE(ZipSchrijven(Path(QStringLiteral("set.zip")), ArchiefItemsVanMap(Path("src"), Path("src")), 0, {}, fout));
  QDir().mkpath(Path(QStringLiteral("werk")));
  QStringList namen;
  ASSERT_TRUE(ZipControleren(
      {Path(QStringLiteral("set.zip"))}, [](const QString& naam) { return naam == QLatin1String("db/data.sqlite"); },
      Path(QStringLiteral("werk")), namen, fout))
      << fout.toStdString();
  EXPECT_EQ(namen, (QStringList{"db/data.sqlite", "ruis.bin"}));
  EXPECT_EQ(TreeOf(Path(QStringLiteral("werk"))), QStringList{"db/data.sqlite"});
  EXPECT_EQ(ReadFile(Path(QStringLiteral("werk/db/data.sqlite"))), QByteArray("database"));

  // Random data is stored as it is inside the deflate stream: a changed byte
  // there only shows in the checksum, also of an entry nothing unpacks.
  QByteArray zip = ReadFile(Path(QStringLiteral("set.zip")));
  const qsizetype plek = zip.indexOf(ruis.mid(100000, 32));
  ASSERT_GT(plek, 0);
  zip[plek] = static_cast<char>(zip[plek] ^ 0x01);
  WriteFile(Path(QStringLiteral("kapot.zip")), zip);
  EXPECT_FALSE(ZipControleren({Path(QStringLiteral("kapot.zip"))}, {}, {}, namen, fout));
  EXPECT_TRUE(fout.contains(QLatin1String("ruis.bin"))) << fout.toStdString();
  EXPECT_FALSE(ZipControleren({Path(QStringLiteral("missing.zip"))}, {}, {}, namen, fout));
}

TEST_F(FilesTest, UnsafeArchivesAreRefusedWithNothingWritten) {
  const QString buiten = Path(QStringLiteral("outside"));
  QDir().mkpath(buiten);
  struct rGeval {
    const char* wat;
    QList<rRauweEntry> entries;
    bool tar;
  };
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
    QFile::remove(archief);
    SchrijfRauwArchief(archief, geval.entries, geval.tar);
    const QString doel = Path(QStringLiteral("target"));
    WriteFile(doel + QStringLiteral("/keep.txt"), "keep");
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

TEST_F(FilesTest, ALinkInTheTargetIsNotWrittenThrough) {
  const QString buiten = Path(QStringLiteral("outside"));
  QDir().mkpath(buiten);
  const QString doel = Path(QStringLiteral("target"));
  WriteFile(doel + QStringLiteral("/keep.txt"), "keep");
  ASSERT_TRUE(QFile::link(buiten, doel + QStringLiteral("/out")));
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
  ASSERT_TRUE(ArchiefUitpakken({Path(QStringLiteral("b.zip"))}, doel, tUitpakDoel::udSamenvoegen, false, {}, {}, fout))
      << fout.toStdString();
  EXPECT_EQ(ReadFile(buiten + QStringLiteral("/victim.txt")), QByteArray("victim"));
  EXPECT_FALSE(QFileInfo(doel + QStringLiteral("/victim.txt")).isSymLink());
  EXPECT_EQ(ReadFile(doel + QStringLiteral("/victim.txt")), QByteArray("new"));
}

TEST_F(FilesTest, AStoppedOrDamagedUnpackingLeavesTheTargetAsItWas) {
  WriteFile(Path(QStringLiteral("src/a.txt")), "new a");
  for (int i = 0; i < 5; ++i)
    WriteFile(Path(QStringLiteral("src/d/f%1.txt").arg(i)), QByteArray(50000, char('a' + i)));
  QString fout;
  ASSERT_TRUE(ZipSchrijven(Path(QStringLiteral("set.zip")), ArchiefItemsVanMap(Path("src"), Path("src")), 0, {}, fout));
  const QString doel = Path(QStringLiteral("target"));
  WriteFile(doel + QStringLiteral("/a.txt"), "old a");
  WriteFile(doel + QStringLiteral("/own.txt"), "own");

  for (tUitpakDoel soort : {tUitpakDoel::udSamenvoegen, tUitpakDoel::udVervangen}) {
    int stappen = 0;
    EXPECT_FALSE(ArchiefUitpakken(
        {Path(QStringLiteral("set.zip"))}, doel, soort, false, {}, [&](double) { return ++stappen < 3; }, fout));
    EXPECT_EQ(stappen, 3);
    EXPECT_EQ(TreeOf(doel), (QStringList{"a.txt", "own.txt"}));
    EXPECT_EQ(ReadFile(doel + QStringLiteral("/a.txt")), QByteArray("old a"));
    EXPECT_EQ(Naast(doel), QStringList());
  }

  // Cut short: the archive cannot be read to its end.
  QByteArray bytes = ReadFile(Path(QStringLiteral("set.zip")));
  WriteFile(Path(QStringLiteral("cut.zip")), bytes.left(bytes.size() / 2));
  EXPECT_FALSE(
      ArchiefUitpakken({Path(QStringLiteral("cut.zip"))}, doel, tUitpakDoel::udVervangen, false, {}, {}, fout));
  EXPECT_EQ(ReadFile(doel + QStringLiteral("/a.txt")), QByteArray("old a"));
  EXPECT_EQ(Naast(doel), QStringList());

  // A finishing routine that refuses keeps the target too.
  EXPECT_FALSE(ArchiefUitpakken({Path(QStringLiteral("set.zip"))}, doel, tUitpakDoel::udVervangen, false, {}, {}, fout,
                                [](const QString&, QString& reden) {
                                  reden = QStringLiteral("no");
                                  return false;
                                }));
  EXPECT_EQ(fout, QStringLiteral("no"));
  EXPECT_EQ(TreeOf(doel), (QStringList{"a.txt", "own.txt"}));

  // Merged: the archive's files replace theirs, the others stay.
  ASSERT_TRUE(
      ArchiefUitpakken({Path(QStringLiteral("set.zip"))}, doel, tUitpakDoel::udSamenvoegen, false, {}, {}, fout));
  EXPECT_EQ(ReadFile(doel + QStringLiteral("/a.txt")), QByteArray("new a"));
  EXPECT_TRUE(QFileInfo::exists(doel + QStringLiteral("/own.txt")));
  // Replaced: only the archive's files remain.
  ASSERT_TRUE(ArchiefUitpakken({Path(QStringLiteral("set.zip"))}, doel, tUitpakDoel::udVervangen, false, {}, {}, fout));
  EXPECT_EQ(TreeOf(doel), TreeOf(Path(QStringLiteral("src"))));
  EXPECT_EQ(Naast(doel), QStringList());
  // A new folder must be new.
  EXPECT_FALSE(
      ArchiefUitpakken({Path(QStringLiteral("set.zip"))}, doel, tUitpakDoel::udNieuweMap, false, {}, {}, fout));
}
