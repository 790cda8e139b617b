/*
 * Exercises the local settings store from outside: where its ini file is found, how values are
 * read and saved, and when the file is loaded again. The tests write raw bytes to the real files,
 * call the read and save functions, then compare the returned values and the bytes left on disk.
 * The loaded lines are shared state that outlives a single call, so the fixture clears them along
 * with the files. Several tests depend on the order of read, outside write and save, because a
 * read may answer from older lines while a save picks up the current file.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "data/settings/U_LokaleInstellingen.h"
#include "platform/paths/U_Locations.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;

namespace {
// Cleaning both before and after a test means leftovers of an aborted run cannot influence the
// first test, and the last test leaves no ini files behind.
class LokaleInstellingen : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    // A file that does not exist is no problem here, since the result of the removal is ignored.
    for (const QString& file : {Program("server.ini"), Program("brevanto.ini"), Machine("brevanto.ini")})
      QFile::remove(file);
    // Deleting the files is not enough: lines loaded by an earlier test would still answer reads.
    LokaleIniCacheWissen();
  }
  static QString Program(const char* name) { return locations::ProgramFolder() + QLatin1Char('/') + name; }
  static QString Machine(const char* name) { return locations::MachineFolder() + QLatin1Char('/') + name; }
};
}  // namespace

TEST_F(LokaleInstellingen, LivesInTheMachineFolderByDefault) {
  EXPECT_EQ(LokaleIniPad(), Machine("brevanto.ini"));
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("LanguageCode"), QStringLiteral("N")), QStringLiteral("N"));
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("E")));
  EXPECT_EQ(test::ReadFile(Machine("brevanto.ini")), QByteArray("LanguageCode=E\n"));
  // Keys match without regard to case, while the file keeps the spelling of the first save.
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("languagecode"), QStringLiteral("N")), QStringLiteral("E"));
  // Saving an empty value removes the key, so the next read falls back to the caller's default N.
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LANGUAGECODE"), QString()));
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("LanguageCode"), QStringLiteral("N")), QStringLiteral("N"));
}

TEST_F(LokaleInstellingen, ServerIniRedirects) {
  struct rCase {
    QByteArray serverIni;
    QString expected;
  };
  const QString elsewhere = test::TestRoot() + QStringLiteral("/elsewhere/brevanto.ini");
  // The key is matched in any case, but its value is not: [ROOT] gives the program folder, [root]
  // is taken literally as a path. An empty value or a missing key falls back to the machine
  // folder.
  const QList<rCase> cases = {
      {"brevanto-ini=[ROOT]\r\n", Program("brevanto.ini")},
      {"BREVANTO-INI=" + QFile::encodeName(elsewhere) + "\r\n", elsewhere},
      {"brevanto-ini=[root]\r\n", QStringLiteral("[root]")},  // only the exact word means the program folder
      {"brevanto-ini=\r\n", Machine("brevanto.ini")},
      {"other=1\r\n", Machine("brevanto.ini")},
  };
  for (const rCase& c : cases) {
    test::WriteFile(Program("server.ini"), c.serverIni);
    // Needed in each round, so that what was kept for the previous server.ini cannot answer for
    // this one.
    LokaleIniCacheWissen();
    EXPECT_EQ(LokaleIniPad(), c.expected) << c.serverIni.toStdString();
  }
}

TEST_F(LokaleInstellingen, AnOlderFileInTheProgramFolderIsCopiedOnce) {
  // With one shared folder the two file checks at the end would contradict each other, as F and D
  // would have to be in the same file.
  ASSERT_NE(locations::MachineFolder(), locations::ProgramFolder());
  test::WriteFile(Program("brevanto.ini"), QByteArray("LanguageCode=D\r\n"));
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("LanguageCode")), QStringLiteral("D"));
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("F")));
  // The CRLF of the copied file survives the save, whereas a newly created file gets a bare LF.
  EXPECT_EQ(test::ReadFile(Machine("brevanto.ini")), QByteArray("LanguageCode=F\r\n"));
  EXPECT_EQ(test::ReadFile(Program("brevanto.ini")), QByteArray("LanguageCode=D\r\n")) << "the old file is left";
}

TEST_F(LokaleInstellingen, AWriteKeepsWhatAnotherCopyWroteMeanwhile) {
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("A"), QStringLiteral("1")));
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("A")), QStringLiteral("1"));
  // Another running copy adds a key.
  test::WriteFile(Machine("brevanto.ini"), QByteArray("A=1\nB=2\n"));
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("B")), QString()) << "reads use the lines loaded once";
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("C"), QStringLiteral("3")));
  // The save merges into the file as it is now: B=2, unknown to the loaded lines, stays and C=3 is
  // appended. Writing out the loaded lines instead would have lost B.
  EXPECT_EQ(test::ReadFile(Machine("brevanto.ini")), QByteArray("A=1\nB=2\nC=3\n"));
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("B")), QStringLiteral("2"));
}

TEST_F(LokaleInstellingen, TheFileIsLoadedOnFirstReadAndAgainByEveryWrite) {
  test::WriteFile(Machine("brevanto.ini"), QByteArray("x=1\n"));
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("x")), QStringLiteral("1")) << "the first read loads";
  test::WriteFile(Machine("brevanto.ini"), QByteArray("x=2\ny=3\n"));
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("x")), QStringLiteral("1")) << "later reads do not";
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("y")), QString());
  // Saving the unrelated key z is what makes x go from 1 to 2 and y from empty to 3.
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("z"), QStringLiteral("4")));
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("x")), QStringLiteral("2")) << "a write loads the file again";
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("y")), QStringLiteral("3"));
}

TEST_F(LokaleInstellingen, AValueTheFileAlreadyHoldsIsNotSavedAgainButStillReloadsIt) {
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("E")));
  // Another copy adds a key; the same value written again leaves the file
  // as that copy wrote it (no new file under the name) and sees its key.
  test::WriteFile(Machine("brevanto.ini"), QByteArray("LanguageCode=E\r\nB=2\r\n"));
  struct stat voor {};
  ASSERT_EQ(::stat(QFile::encodeName(Machine("brevanto.ini")).constData(), &voor), 0);
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("languagecode"), QStringLiteral("E")));
  struct stat na {};
  ASSERT_EQ(::stat(QFile::encodeName(Machine("brevanto.ini")).constData(), &na), 0);
  // An equal inode number shows that no new file was put in place of the old one, which a
  // comparison of contents alone could not tell.
  EXPECT_EQ(na.st_ino, voor.st_ino);
  EXPECT_EQ(test::ReadFile(Machine("brevanto.ini")), QByteArray("LanguageCode=E\r\nB=2\r\n"));
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("B")), QStringLiteral("2"));
  // Another value is written, and an empty one still takes its key away.
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("N")));
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("B"), QString()));
  const QByteArray inhoud = test::ReadFile(Machine("brevanto.ini"));
  EXPECT_TRUE(inhoud.startsWith("LanguageCode=N")) << inhoud.toStdString();
  EXPECT_FALSE(inhoud.contains("B=")) << inhoud.toStdString();
}

TEST_F(LokaleInstellingen, ASaveThatFailsTwiceIsReported) {
  // A directory with something in it occupies the file's name, so the save cannot put a file
  // there.
  QDir().mkpath(Machine("brevanto.ini") + QStringLiteral("/blocked"));
  QString error;
  EXPECT_FALSE(LokaleInstellingOpslaan(QStringLiteral("A"), QStringLiteral("1"), &error));
  EXPECT_FALSE(error.isEmpty());
  // The fixture's file removal does not delete a directory, so it has to go here. The checks above
  // are EXPECT, not ASSERT, so this line is reached even when one fails.
  QDir(Machine("brevanto.ini")).removeRecursively();
}
