// File and folder helpers on real temporary trees: the administration macro,
// searches ignoring case, copies and purges that stay inside their folders,
// folders zipped and read back.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "foundation/U_System.h"
#include "foundation/U_files.h"
#include "foundation_test_helpers.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestArchief.h"

using namespace brevanto;
using brevanto::test::ReadFile;
using brevanto::test::TAsNobody;
using brevanto::test::TDiskFullAfter;
using brevanto::test::WriteFile;

namespace {

// Takes the list by value, so the caller's own list keeps its order.
QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}

// Every file below a folder, relative, sorted.
QStringList TreeOf(const QString& folder) {
  QStringList files;
  // Without the FollowSymlinks flag the iterator does not walk into linked folders. Hidden files
  // are listed, and System brings in broken links too. Empty folders do not show up in the result,
  // so a test that cares about them has to ask separately.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    files << QDir(folder).relativeFilePath(it.next());
  return Sorted(files);
}

}  // namespace

// Gives each test a temporary tree with one open administration, the folder "Admin One". The space
// in that name runs through the path tests as well. Files placed directly under Path() lie outside
// the administration, which the link and ".." cases depend on.
class FilesTest : public test::TTempFolderTest {
 protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    admin_ = Path(QStringLiteral("Admin One"));
    QDir().mkpath(admin_);
    // From here on [admin_path] stands for this folder; a test that sets another folder changes
    // the meaning of the macro for the rest of its own run.
    module_.SetAdminFolder(admin_);
  }

  TCentralModule module_;
  QString admin_;
};

TEST_F(FilesTest, CentralModuleKeepsBothFormsOfTheFolder) {
  EXPECT_EQ(CentralModule, &module_);
  // A second module may exist beside the first without taking over the global pointer, so code
  // that goes through CentralModule keeps seeing the same administration.
  TCentralModule second;
  EXPECT_EQ(CentralModule, &module_) << "the first module stays the program's";
  // Backslashes are turned and the closing one is dropped. Despite its name, AdminFolder_BSlash
  // ends in a forward slash.
  module_.SetAdminFolder(QStringLiteral("\\srv\\brevanto\\Shop\\"));
  EXPECT_EQ(module_.AdminFolder, QStringLiteral("/srv/brevanto/Shop"));
  EXPECT_EQ(module_.AdminFolder_BSlash, QStringLiteral("/srv/brevanto/Shop/"));
  // With no administration the second form must be empty as well: a lone "/" would make a path
  // built on it start at the root of the file system.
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
  // The macro counts only at the start and in exactly this spelling. Once it is found there, later
  // occurrences are replaced too, whatever their case, and backslashes become slashes. Text
  // without a leading macro comes back untouched, backslashes included.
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

  // Empty input gives "/" here, whereas AddTrailingBackslash and IncludeTrailingSlash leave an
  // empty text empty. A caller that may hold an empty path must choose between them with care.
  EXPECT_EQ(IncludeTrailingBackslashExpanded(QString()), QStringLiteral("/"));
  EXPECT_EQ(IncludeTrailingBackslashExpanded(QStringLiteral("[admin_path]")), admin_ + QStringLiteral("/"));
  EXPECT_EQ(IncludeTrailingBackslashExpanded(QStringLiteral("[admin_path]\\docs\\")),
            admin_ + QStringLiteral("/docs/"));
  EXPECT_EQ(IncludeTrailingBackslashExpanded(QStringLiteral("/a/b")), QStringLiteral("/a/b/"));

  // The way back compares cleaned paths, so docs/../x.pdf becomes x.pdf below the macro. The match
  // has to end at a slash: "Admin Onex/y.pdf" shares the letters but is another folder. The folder
  // itself, without anything below it, is not turned, and a second occurrence deeper in the path
  // stays as it is.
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
  // The refused calls above must not have made a folder literally named [admin_path] in the
  // working directory.
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("[admin_path]")));
}

TEST_F(FilesTest, TextRoutines) {
  // An empty text stays empty even when a leading slash is asked for. With true the slash is added
  // in front as well as behind, and slashes already present are not doubled.
  EXPECT_EQ(IncludeTrailingSlash(QString(), true), QString());
  EXPECT_EQ(IncludeTrailingSlash(QStringLiteral("shop"), true), QStringLiteral("/shop/"));
  EXPECT_EQ(IncludeTrailingSlash(QStringLiteral("/shop/"), true), QStringLiteral("/shop/"));
  EXPECT_EQ(IncludeTrailingSlash(QStringLiteral("shop"), false), QStringLiteral("shop/"));

  EXPECT_EQ(AddTrailingBackslash(QString()), QString());
  EXPECT_EQ(AddTrailingBackslash(QStringLiteral("/a")), QStringLiteral("/a/"));
  // A closing backslash counts as a separator already present, so nothing is added and it is not
  // turned either.
  EXPECT_EQ(AddTrailingBackslash(QStringLiteral("a\\")), QStringLiteral("a\\"));

  EXPECT_EQ(StripLastPathPart(QStringLiteral("file.txt")), QString());
  EXPECT_EQ(StripLastPathPart(QStringLiteral("a\\b\\c.txt")), QStringLiteral("a\\b"));
  // The last part after a closing slash is empty, so only that slash goes. Stripping twice is
  // needed to get from /a/b/ to /a.
  EXPECT_EQ(StripLastPathPart(QStringLiteral("/a/b/")), QStringLiteral("/a/b"));
  EXPECT_EQ(StripLastPathPart(QStringLiteral("a/b\\c")), QStringLiteral("a/b")) << "\\ wins when present";

  // Only the last extension is cut, and a dot in a folder name does not count: /a.b/readme has no
  // extension. The flag decides whether the folder part is kept.
  EXPECT_EQ(FileNameWithoutExt(QStringLiteral("/a.b/c.tar.gz"), false), QStringLiteral("c.tar"));
  EXPECT_EQ(FileNameWithoutExt(QStringLiteral("/a.b/c.tar.gz"), true), QStringLiteral("/a.b/c.tar"));
  EXPECT_EQ(FileNameWithoutExt(QStringLiteral("/a.b/readme"), true), QStringLiteral("/a.b/readme"));
  EXPECT_EQ(FileNameWithoutExt(QStringLiteral("x\\y.pdf"), false), QStringLiteral("y"));

  EXPECT_EQ(AddExtensionIfMissing(QStringLiteral("export"), QStringLiteral("csv")), QStringLiteral("export.csv"));
  // An extension in other case counts as present. The comparison includes the dot, which is why
  // exportcsv still gets its .csv below, and the extension may be passed with or without one.
  EXPECT_EQ(AddExtensionIfMissing(QStringLiteral("export.CSV"), QStringLiteral("csv")), QStringLiteral("export.CSV"));
  EXPECT_EQ(AddExtensionIfMissing(QStringLiteral("export"), QStringLiteral(".csv")), QStringLiteral("export.csv"));
  EXPECT_EQ(AddExtensionIfMissing(QStringLiteral("exportcsv"), QStringLiteral("csv")), QStringLiteral("exportcsv.csv"));

  // The nine characters that Windows forbids in names and the tab each become one underscore, so
  // the length stays the same. The dot before pdf is left alone.
  EXPECT_EQ(ReplaceCharsOfClass(QStringLiteral("a/b\\c:d*e?f\"g<h>i|j\tk.pdf"), QLatin1Char('_')),
            QStringLiteral("a_b_c_d_e_f_g_h_i_j_k.pdf"));

  EXPECT_EQ(ZeroPad5(7), QStringLiteral("00007"));
  // Five is a minimum width: longer numbers are written in full and not cut.
  EXPECT_EQ(ZeroPad5(123456), QStringLiteral("123456"));
  // This one only turns the separators; the macro stays in the text and still has to be expanded.
  EXPECT_EQ(FromStoredPath(QStringLiteral("[admin_path]\\a\\b")), QStringLiteral("[admin_path]/a/b"));
}

TEST_F(FilesTest, ForceFolder) {
  // Missing levels are made in one call, and both the macro and backslashes are accepted in the
  // argument.
  EXPECT_TRUE(ForceFolder(QStringLiteral("[admin_path]\\docs\\2024\\q1")));
  EXPECT_TRUE(QFileInfo(admin_ + QStringLiteral("/docs/2024/q1")).isDir());
  EXPECT_FALSE(ForceFolder(QString()));
  EXPECT_TRUE(ForceFolderAndWait(Path(QStringLiteral("x/y"))));
  // The second call finds the folder in place. That is a success, so callers need not test for
  // existence first.
  EXPECT_TRUE(ForceFolderAndWait(Path(QStringLiteral("x/y"))));
  WriteFile(Path(QStringLiteral("file")), "f");
  // A plain file stands where a folder is needed, so the path cannot be made.
  EXPECT_FALSE(ForceFolder(Path(QStringLiteral("file/sub"))));
}

TEST_F(FilesTest, PathsStayInsideTheirRoot) {
  const QString root = Path(QStringLiteral("root"));
  QDir().mkpath(root + QStringLiteral("/in"));
  QDir().mkpath(Path(QStringLiteral("outside")));
  // One link leads out of the root and one stays within it. Judging the text of a path alone would
  // treat both the same way, so the guard has to follow links.
  QFile::link(Path(QStringLiteral("outside")), root + QStringLiteral("/away"));
  QFile::link(root + QStringLiteral("/in"), root + QStringLiteral("/here"));
  struct rCase {
    QString relative;
    QString expected;  // empty: refused
  };
  // Parts that do not exist yet are allowed, since callers ask about files they are about to
  // write. The answer is the cleaned path with its link names kept: here/x.txt is returned under
  // /here although the file would land in /in. An absolute path passes when it lies below the
  // root.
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
  // The root counts as lying inside itself, so code that must not touch the root folder needs its
  // own check.
  EXPECT_TRUE(IsPathInsideFolder(root, root));
  EXPECT_FALSE(IsPathInsideFolder(root, root + QStringLiteral("/away")));
  // A bare comparison of leading text would accept rootsibling, because its name starts with that
  // of the root. The match must end at a separator.
  EXPECT_FALSE(IsPathInsideFolder(root, Path(QStringLiteral("rootsibling"))));

  // A link to an ancestor of the folder, or to "/", leads out of it however
  // the path below it goes on: the guard and the resolver say the same.
  QFile::link(QStringLiteral(".."), root + QStringLiteral("/up"));
  QFile::link(QStringLiteral("/"), root + QStringLiteral("/sys"));
  QFile::link(root, root + QStringLiteral("/self"));
  // For up/outside the path goes through the parent to a folder that really exists there, while
  // sys/etc/passwd starts again from the file system's root. The loop asks both the guard and the
  // resolver, so neither can drift from the other unnoticed.
  for (const char* relative : {"up", "up/x.txt", "up/outside", "sys", "sys/etc/passwd"}) {
    SCOPED_TRACE(relative);
    EXPECT_FALSE(IsPathInsideFolder(root, root + QLatin1Char('/') + QString::fromLatin1(relative)));
    EXPECT_EQ(PathInsideFolder(root, QString::fromLatin1(relative)), QString());
  }
  EXPECT_TRUE(IsPathInsideFolder(root, root + QStringLiteral("/self/in/x.txt")))
      << "a link to the folder itself stays in";
  // The link is followed first and the missing remainder is then judged below its target, which is
  // /in within the root.
  EXPECT_TRUE(IsPathInsideFolder(root, root + QStringLiteral("/here/new/deeper")));
}

TEST_F(FilesTest, CaseInsensitiveLookup) {
  WriteFile(admin_ + QStringLiteral("/Pictures/Art/LOGO.Png"), "logo");
  // Two names that differ only in case need a file system that tells case apart, as is usual on
  // Linux.
  WriteFile(admin_ + QStringLiteral("/Pictures/Art/flag.gif"), "lower");
  WriteFile(admin_ + QStringLiteral("/Pictures/Art/FLAG.gif"), "upper");
  const QString logo = admin_ + QStringLiteral("/Pictures/Art/LOGO.Png");
  EXPECT_EQ(ResolvePathIgnoringCase(admin_ + QStringLiteral("/pictures/art/logo.png")), logo);
  EXPECT_EQ(ResolvePathIgnoringCase(QStringLiteral("[admin_path]\\PICTURES\\art\\Logo.PNG")), logo);
  EXPECT_EQ(ResolvePathIgnoringCase(logo), logo);
  // The folders differ in case and the file name is exact, so the preference works for each path
  // part by itself. Without it, the answer would depend on the order in which the folder lists
  // flag.gif and FLAG.gif.
  EXPECT_EQ(ResolvePathIgnoringCase(admin_ + QStringLiteral("/pictures/art/FLAG.gif")),
            admin_ + QStringLiteral("/Pictures/Art/FLAG.gif"))
      << "an exact match is preferred";
  EXPECT_EQ(ResolvePathIgnoringCase(admin_ + QStringLiteral("/pictures/art/missing.png")), QString());
  EXPECT_EQ(ResolvePathIgnoringCase(QString()), QString());

  // A new file in the folder is found at once (the remembered listing is
  // renewed when the folder changes).
  WriteFile(admin_ + QStringLiteral("/Pictures/Art/New.JPG"), "new");
  // The lookups above have already read this folder, so a listing kept without a check would give
  // an empty answer here.
  EXPECT_EQ(ResolvePathIgnoringCase(admin_ + QStringLiteral("/pictures/art/new.jpg")),
            admin_ + QStringLiteral("/Pictures/Art/New.JPG"));

  // Below a root: the same lookup, never out of it.
  WriteFile(Path(QStringLiteral("Secret.txt")), "s");
  // The link leads to the temporary folder above the administration, where Secret.txt lies. The
  // three refusals below therefore all name a file that exists when case is ignored; they fail
  // because of where it is and not because it is missing.
  QFile::link(Path(), admin_ + QStringLiteral("/Up"));
  EXPECT_EQ(ResolveInsideFolderIgnoringCase(admin_, QStringLiteral("PICTURES/art/logo.png")), logo);
  EXPECT_EQ(ResolveInsideFolderIgnoringCase(admin_, QStringLiteral("../secret.txt")), QString());
  EXPECT_EQ(ResolveInsideFolderIgnoringCase(admin_, QStringLiteral("up/secret.txt")), QString());
  // With the case exactly right the link is still refused, which rules out that the line before
  // failed merely on spelling.
  EXPECT_EQ(ResolveInsideFolderIgnoringCase(admin_, QStringLiteral("Up/Secret.txt")), QString());
}

TEST_F(FilesTest, SearchesMatchMasksIgnoringCase) {
  const QString dir = Path(QStringLiteral("search"));
  for (const char* name :
       {"b.JPG", "a.jpg", "c.png", "README", ".hidden.jpg", "sub/d.jpg", "sub/e.png", "sub/deep/f.JPG", ".cache/g.jpg"})
    WriteFile(dir + QLatin1Char('/') + QLatin1String(name), "x");

  // Hidden files leave the result when the faHidden bit is off. The sorted flag orders by
  // character code, so in the lists below README comes before a.jpg.
  EXPECT_EQ(FileListOfMask(dir + QStringLiteral("/*.jpg"), faAnyFile & ~faHidden & ~faDirectory, false, true),
            (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.JPG")}));
  EXPECT_EQ(FileListOfMask(dir + QStringLiteral("/*.jpg"), faAnyFile & ~faDirectory, false, true),
            (QStringList{QStringLiteral(".hidden.jpg"), QStringLiteral("a.jpg"), QStringLiteral("b.JPG")}));
  // The mask *.* also matches README, which has no dot, as under DOS. With faArchive alone the
  // hidden file and the folder sub stay out.
  EXPECT_EQ(FileListOfMask(dir + QStringLiteral("/*.*"), faArchive, false, true),
            (QStringList{QStringLiteral("README"), QStringLiteral("a.jpg"), QStringLiteral("b.JPG"),
                         QStringLiteral("c.png")}));
  // faDirectory adds folders to the files and does not restrict the list to them. The entries "."
  // and ".." come along in this call, so code that walks down from such a list has to skip them.
  EXPECT_EQ(FileListOfMask(dir + QStringLiteral("/*"), faDirectory, false, false),
            (QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("README"), QStringLiteral("a.jpg"),
                         QStringLiteral("b.JPG"), QStringLiteral("c.png"), QStringLiteral("sub")}));
  // Plain files are found even with attribute 0. The third argument puts the folder in front of
  // each name, and a backslash before the mask works as a separator.
  EXPECT_EQ(FileListOfMask(dir + QStringLiteral("\\c.*"), 0, true, true), QStringList{dir + QStringLiteral("/c.png")});
  EXPECT_TRUE(FileListOfMask(Path(QStringLiteral("missing/*.*")), faAnyFile, false, true).isEmpty());

  QStringList found;
  // Hidden files and hidden folders are left out here even though faAnyFile is passed, unlike in
  // FileListOfMask. That is why .hidden.jpg and .cache/g.jpg are missing from the result. The
  // result is compared after sorting, so its order is not part of the check.
  FindFiles(dir + QStringLiteral("/*.jpg"), faAnyFile, true, found, false);
  EXPECT_EQ(Sorted(found), Sorted({dir + QStringLiteral("/a.jpg"), dir + QStringLiteral("/b.JPG"),
                                   dir + QStringLiteral("/sub/d.jpg"), dir + QStringLiteral("/sub/deep/f.JPG")}));
  found.clear();
  // The last argument set to true puts folders in the list as well, but hidden ones such as .cache
  // still stay out.
  FindFiles(dir + QStringLiteral("/*.*"), faAnyFile, false, found, true);
  EXPECT_TRUE(found.contains(dir + QStringLiteral("/sub")));
  EXPECT_FALSE(found.contains(dir + QStringLiteral("/.cache")));

  EXPECT_EQ(FindFileAnyExtension(dir + QStringLiteral("/c")), dir + QStringLiteral("/c.png"));
  // The extension given is dropped before the search, so c.gif finds c.png. A caller must look at
  // the extension of the answer and not assume its own.
  EXPECT_EQ(FindFileAnyExtension(dir + QStringLiteral("/c.gif")), dir + QStringLiteral("/c.png"));
  EXPECT_EQ(FindFileAnyExtension(dir + QStringLiteral("/zz")), QString());

  QStringList folders;
  FindFilesToStrings(dir, true, folders);
  EXPECT_EQ(folders, (QStringList{dir + QStringLiteral("/sub"), dir + QStringLiteral("/sub/deep")}));
  // The counts take in hidden files and the one in .cache: five at the top, two in sub, one in
  // sub/deep and one in .cache make 9. The searches above would report fewer.
  EXPECT_EQ(FolderFileCount(dir), 9);
  EXPECT_EQ(CountFilesRecursive(dir), 9);
  EXPECT_EQ(CountFilesRecursive(Path(QStringLiteral("missing"))), 0);
}

TEST_F(FilesTest, FileFacts) {
  WriteFile(Path(QStringLiteral("f.bin")), QByteArray(1234, 'x'));
  EXPECT_EQ(FileSize64(Path(QStringLiteral("f.bin"))), 1234);
  // Minus one tells a missing file from an empty one, whose size would be 0. Adding sizes up
  // without this check would make the total too small.
  EXPECT_EQ(FileSize64(Path(QStringLiteral("missing"))), -1);
  EXPECT_EQ(FileSize64(QString()), -1);
  const QDateTime stamp = FileDateTimeLocal(Path(QStringLiteral("f.bin")));
  ASSERT_TRUE(stamp.isValid());
  EXPECT_EQ(stamp.timeSpec(), Qt::LocalTime);
  // A minute of leeway absorbs a slow machine, yet would still catch a time given in UTC and
  // labelled as local wherever the zones differ.
  EXPECT_LT(std::abs(stamp.secsTo(QDateTime::currentDateTime())), 60);
  EXPECT_FALSE(FileDateTimeLocal(Path(QStringLiteral("missing"))).isValid());
  EXPECT_TRUE(IsFolderEntry(QFileInfo(Path())));
  EXPECT_FALSE(IsFolderEntry(QFileInfo(Path(QStringLiteral("f.bin")))));
}

TEST_F(FilesTest, SafeAndUniqueFileNames) {
  // Accented letters lose their accent, while the space, the slash and the percent sign each
  // become the replacement. The dot stays, so the extension survives.
  EXPECT_EQ(SafeFileName(QStringLiteral("Crème brûlée/30%.pdf"), QLatin1Char('-')),
            QStringLiteral("Creme-brulee-30-.pdf"));
  // With these flags the slash is kept and the letters become small, so the result can be a
  // relative path and not just a single name.
  EXPECT_EQ(SafeFileName(QStringLiteral("A/B c"), QLatin1Char('_'), true, false, true, false, true),
            QStringLiteral("a/b_c"));

  const QString docs = admin_ + QStringLiteral("/docs");
  WriteFile(docs + QStringLiteral("/Offerte12.pdf"), "1");
  WriteFile(docs + QStringLiteral("/Offerte12_00001.pdf"), "2");
  // Numbering starts at _00001 and takes the first free number, here _00002. The next call gets
  // the same answer, so the name is not reserved: it is free until the caller writes the file.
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
  // Only scan.jpg exists, so the bare name scan is taken just because jpg is in the list. The call
  // after it passes no list and gets the bare name.
  EXPECT_EQ(
      UniqueFileName(docs, QStringLiteral("scan"), QString(), false, {QStringLiteral("png"), QStringLiteral("jpg")}),
      docs + QStringLiteral("/scan_00001"));
  EXPECT_EQ(UniqueFileName(docs, QStringLiteral("scan"), QString()), docs + QStringLiteral("/scan"));
  // A name from free text cannot lead out of the folder.
  EXPECT_EQ(UniqueFileName(docs, QStringLiteral("../../etc/passwd"), QString()),
            docs + QStringLiteral("/..-..-etc-passwd"));
  // A name of two dots or no name at all gives an empty answer, which the caller must check before
  // opening a file.
  EXPECT_EQ(UniqueFileName(docs, QStringLiteral(".."), QStringLiteral("pdf")), QString());
  EXPECT_EQ(UniqueFileName(docs, QString(), QStringLiteral("pdf")), QString());
}

TEST_F(FilesTest, UniqueFileNameNumbered) {
  WriteFile(admin_ + QStringLiteral("/docs/offer.pdf"), "1");
  // This variant counts in brackets, from (1), without leading zeros. An empty extension adds no
  // dot.
  EXPECT_EQ(
      UniqueFileNameNumbered(QStringLiteral("[admin_path]\\docs"), QStringLiteral("offer"), QStringLiteral(".pdf")),
      admin_ + QStringLiteral("/docs/offer(1).pdf"));
  WriteFile(admin_ + QStringLiteral("/docs/offer(1).pdf"), "2");
  EXPECT_EQ(UniqueFileNameNumbered(admin_ + QStringLiteral("/docs"), QStringLiteral("offer"), QStringLiteral("pdf")),
            admin_ + QStringLiteral("/docs/offer(2).pdf"));
  EXPECT_EQ(UniqueFileNameNumbered(admin_ + QStringLiteral("/docs"), QStringLiteral("new"), QString()),
            admin_ + QStringLiteral("/docs/new"));
  // A separator in the name is refused here, where UniqueFileName replaces it. That holds for a
  // harmless looking a/b too, not just for names with two dots.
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
    // Setting the time needs an open file. The block closes it again before FileCopy reads the
    // source, so the stamp is settled by then.
    f.setFileTime(QDateTime(QDate(2020, 5, 4), QTime(3, 2, 1)), QFileDevice::FileModificationTime);
  }
  WriteFile(target, "old");
  EXPECT_TRUE(FileCopy(source, target));
  EXPECT_EQ(ReadFile(target), QByteArray("new content"));
  EXPECT_EQ(QFileInfo(target).lastModified(), QDateTime(QDate(2020, 5, 4), QTime(3, 2, 1)));
  // A missing source must be noticed before the target is touched; the old contents are still
  // there afterwards.
  EXPECT_FALSE(FileCopy(Path(QStringLiteral("missing")), target));
  EXPECT_EQ(ReadFile(target), QByteArray("new content"));
  EXPECT_FALSE(FileCopy(Path(), target)) << "a folder is no file";

  // A copy that fails half-way (the disk fills up) leaves the old target.
  WriteFile(source, QByteArray(64 * 1024, 'z'));
  // The process limit on file size stands in for a full disk: the source holds 65536 bytes, and
  // writing past 8192 fails. The source is therefore written before the limit is set.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // By default this signal ends the process. When it is ignored, the write returns an error that
  // FileCopy can handle.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 8192;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // The result is stored and checked later, after the limit is lifted, because the test's own
  // output could also run into it.
  const bool copied = FileCopy(source, target);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(copied);
  EXPECT_EQ(ReadFile(target), QByteArray("new content"));
  // Hidden files are listed too, so a temporary file left by the failed copy would show up even if
  // its name began with a dot.
  EXPECT_EQ(QDir(Path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{"dst.txt"});
}

TEST_F(FilesTest, CopyFilesByMask) {
  const QString src = Path(QStringLiteral("src"));
  // Each file holds its own name as contents, so a copy can be traced back to its source:
  // t1/alias.jpg must read a.jpg.
  for (const char* name : {"a.jpg", "B.JPG", "c.png", "sub/d.png", "sub/deeper/e.txt"})
    WriteFile(src + QLatin1Char('/') + QLatin1String(name), name);
  WriteFile(Path(QStringLiteral("secret.jpg")), "secret");
  // Three links for three cases: leak.jpg points to a file outside the source, alias.jpg to one
  // within it, and sub/up to the folder above, which would lead a recursive copy back into the
  // source.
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
  // Four files at the top plus sub/d.png and sub/deeper/e.txt. Folders and skipped links do not
  // count.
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
  // A move gives up on a name that is taken and reports it, while the source stays where it was.
  // Nothing is lost on either side, so the caller can try again under another name.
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
  // An empty folder leaves no trace in a list of files, hence the separate check on it further
  // down.
  QDir().mkpath(src + QStringLiteral("/empty"));
  WriteFile(Path(QStringLiteral("outside/o.txt")), "outside");
  QFile::link(Path(QStringLiteral("outside")), src + QStringLiteral("/linked"));

  const QString dst = Path(QStringLiteral("copy"));
  WriteFile(dst + QStringLiteral("/a.txt"), "kept");
  // With false an existing target file is kept, and that does not make the call fail. The linked
  // folder is not copied as contents.
  EXPECT_TRUE(CopyFolderTree(src, dst, false));
  EXPECT_EQ(TreeOf(dst), (QStringList{QStringLiteral(".hidden"), QStringLiteral("a.txt"), QStringLiteral("one/b.txt"),
                                      QStringLiteral("one/two/c.txt")}));
  EXPECT_TRUE(QFileInfo(dst + QStringLiteral("/empty")).isDir());
  EXPECT_EQ(ReadFile(dst + QStringLiteral("/a.txt")), QByteArray("kept"));
  // The macro followed by /../tree leads to the same source, since the administration lies right
  // beside it. With true the kept file is now replaced.
  EXPECT_TRUE(CopyFolderTree(QStringLiteral("[admin_path]/../tree"), dst, true));
  EXPECT_EQ(ReadFile(dst + QStringLiteral("/a.txt")), QByteArray("a.txt"));

  EXPECT_FALSE(CopyFolderTree(Path(QStringLiteral("missing")), dst, true));
  // A target below the source would be copied into itself again and again. The refusal comes
  // before the folder is made, as the next check shows.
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
  // Folders of the same name are merged, and only files that collide get a number. So img stays
  // img, and the new picture becomes img/pic(1).png beside the old one.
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
  // One link sits in a subfolder and points to a folder, the other at the top points to a file.
  // The purge must remove the links themselves and leave precious.txt alone.
  QFile::link(Path(QStringLiteral("keep")), dir + QStringLiteral("/sub/link-to-folder"));
  QFile::link(Path(QStringLiteral("keep/precious.txt")), dir + QStringLiteral("/link-to-file"));

  // The last argument decides whether the emptied folder goes too: false keeps it, true removes
  // it.
  EXPECT_TRUE(DirPurge(dir, false, false));
  EXPECT_TRUE(QFileInfo(dir).isDir());
  // The System filter lists broken links as well, so a link left behind cannot hide from this
  // check.
  EXPECT_TRUE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
  EXPECT_EQ(ReadFile(Path(QStringLiteral("keep/precious.txt"))), QByteArray("precious"));

  WriteFile(dir + QStringLiteral("/again.txt"), "x");
  EXPECT_TRUE(DirPurge(QStringLiteral("[admin_path]/../purge"), false, true));
  EXPECT_FALSE(QFileInfo::exists(dir));
  // A folder that does not exist counts as purged, so a cleanup can be run twice.
  EXPECT_TRUE(DirPurge(Path(QStringLiteral("missing")), false, true));

  // A folder given as a link: the link goes, not what it points to.
  QFile::link(Path(QStringLiteral("keep")), Path(QStringLiteral("keep-link")));
  EXPECT_TRUE(DirPurge(Path(QStringLiteral("keep-link")), false, false));
  EXPECT_EQ(ReadFile(Path(QStringLiteral("keep/precious.txt"))), QByteArray("precious"));

  // These calls name the real root and the real home folder of whoever runs the test. The refusal
  // has to come before the first delete, so take care when trying out changes to DirPurge.
  EXPECT_FALSE(DirPurge(QStringLiteral("/"), false, false));
  EXPECT_FALSE(DirPurge(QString(), false, false));
  EXPECT_FALSE(DirPurge(QDir::homePath(), false, false));

  // Asked to, the purge shows why it failed.
  test::TScriptedPresenterScope presenter;
  // The answer is set before the purge, because the dialog opens and closes inside the call.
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
  // QTemporaryDir makes a folder for its owner alone, so it is opened up for the other user.
  // Deleting a file depends on the rights to its folder, not to the file: mine.txt can go, while
  // locked grants others only reading and entering.
  QFile::setPermissions(shared.path(), all);
  WriteFile(shared.path() + QStringLiteral("/mine.txt"), "x");
  WriteFile(shared.path() + QStringLiteral("/locked/root.txt"), "root");
  QFile::setPermissions(shared.path() + QStringLiteral("/locked"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  bool result = true;
  {
    // The block limits the change of user to the purge; the checks come after it.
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
  // Both links point outside the source, one to a folder and one to a file. Neither may show up in
  // the archive, or the contents of private would be packed along.
  QFile::link(Path(QStringLiteral("private")), src + QStringLiteral("/img/private"));
  QFile::link(Path(QStringLiteral("private/key")), src + QStringLiteral("/key"));

  // The old entry must disappear: the list holds just the archives of this call.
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
  // Five files were packed and the maximum is 6, so a finished archive does not fill the bar. Code
  // that waits for the maximum would wait in vain.
  EXPECT_EQ(bar.value(), 5);

  // The folder filter ignores case and takes img with its subfolders, while css drops out. Files
  // directly in the source folder are kept regardless, hence .htaccess and index.html.
  ASSERT_TRUE(ZipFolder(src, Path(QStringLiteral("out")), QStringLiteral("img"), produced, -1, nullptr,
                        QStringLiteral("IMG"), QString()));
  EXPECT_EQ(test::ZipInhoud(produced.first()).keys(),
            (QStringList{QStringLiteral(".htaccess"), QStringLiteral("img/en/index.html"),
                         QStringLiteral("img/logo.png"), QStringLiteral("index.html")}));
  // The file filter also ignores case, and it looks at the bare name, so index.html is found at
  // both levels.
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
    // Seeding with the file number gives the same bytes in each run, and random bytes hardly
    // shrink, so the size of the archives can be foretold. The buffer of 102400 bytes is filled as
    // 25600 whole numbers of four bytes.
    QRandomGenerator generator(i);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    // Two digits with a leading zero, from f00.bin to f44.bin, make the order by name equal to the
    // order by number.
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
  // Twenty files of 102400 bytes come to 2048000 bytes, so a part can be about twice the size
  // asked for. The split size is a threshold, not an upper limit.
  EXPECT_GT(QFileInfo(produced.first()).size(), 1000000);
}

TEST_F(FilesTest, DeleteToRecycleBin) {
  const QString file = Path(QStringLiteral("old.txt"));
  WriteFile(file, "x");
  EXPECT_TRUE(DeleteToRecycleBin(file));
  EXPECT_FALSE(QFileInfo::exists(file));
  // The file is already gone, so the second call reports failure, unlike DirPurge, which accepts a
  // missing folder.
  EXPECT_FALSE(DeleteToRecycleBin(file));
}
