/*
 * Checks the numbered log files by writing through WriteLogLine and reading the bytes back from
 * disk. It covers how a number becomes a name and a path, what one call adds, which logs depend on
 * a setting, and what happens when a log outgrows its limit or cannot be written. The fixture
 * makes an administration folder in a temporary folder and points the module at it, so paths
 * resolve there unless a test sets another folder.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <gtest/gtest.h>

#include "data/administrations/U_Inlogstatus.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_System.h"
#include "platform/paths/U_Locations.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;

namespace {
class LogFiles : public test::TTempFolderTest {
 protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    // The folder has to exist before anything is logged: a write does not create it, and without
    // it the lines would be lost.
    ASSERT_TRUE(QDir().mkpath(Path("admin")));
    module_.SetAdminFolder(Path("admin"));
  }
  // One test sets the global employee name, and that login state must not reach the lines of a
  // later test.
  void TearDown() override { InlogstatusWissen(); }
  TCentralModule module_;
};
}  // namespace

TEST_F(LogFiles, NamesAreThoseOfTheNumbers) {
  // 0 and 18 lie just outside the range 1 to 17. They give an empty name, and LogFilePath then
  // gives an empty path too.
  EXPECT_EQ(LogName(0), QString());
  EXPECT_EQ(LogName(18), QString());
  EXPECT_EQ(LogName(1), QStringLiteral("log-general"));
  EXPECT_EQ(LogName(8), QStringLiteral("log-MedoriqPackshotsProcessed"));
  EXPECT_EQ(LogName(17), QStringLiteral("log-POSForcedTransaction"));
  EXPECT_EQ(LogFileName(QStringLiteral("log-general")), Path("admin/log-general.log"));
  EXPECT_EQ(OldLogFileName(QStringLiteral("log-general")), Path("admin/log-general.log~old"));
  EXPECT_EQ(LogFilePath(11), Path("admin/log-test.log"));
  EXPECT_EQ(LogFilePath(0), QString());
}

TEST_F(LogFiles, HeaderThenOneLinePerCallWithEmployeeAndComputer) {
  WriteLogLine(11, QStringLiteral("eerste"));
  LoggedInEmployeeName = QStringLiteral("Jörg");
  WriteLogLine(11, QStringLiteral("tweede €"));
  // Splitting at the line feed alone leaves the carriage return on the parts, so the comparisons
  // also check the CR LF endings. Six breaks give seven parts, the last one empty.
  const QList<QByteArray> lines = test::ReadFile(LogFilePath(11)).split('\n');
  ASSERT_EQ(lines.size(), 7);  // header of four lines, two entries, nothing after the last break
  EXPECT_EQ(lines.at(0), "//" + QByteArray(76, '-') + "//\r");
  EXPECT_TRUE(lines.at(1).startsWith("This Logfile was created on "));
  EXPECT_EQ(lines.at(2), lines.at(0));
  EXPECT_EQ(lines.at(3), "\r");
  const QByteArray computer = GetComputerNameText().toUtf8();
  EXPECT_TRUE(lines.at(4).endsWith(" -  - " + computer + ": eerste\r")) << "no employee before login";
  EXPECT_TRUE(lines.at(5).endsWith(" - Jörg - " + computer + ": tweede €\r")) << "UTF-8 text";
  EXPECT_FALSE(lines.at(4).startsWith(" - ")) << "the line starts with the date and time";
}

TEST_F(LogFiles, Log8HoldsTheTextAlone) {
  WriteLogLine(8, QStringLiteral("packshot 12"));
  // The match begins in the header's closing rule and runs over the blank line, so a date,
  // employee or computer name before the text would fail it.
  EXPECT_TRUE(test::ReadFile(LogFilePath(8)).endsWith("//\r\n\r\npackshot 12\r\n"));
}

TEST_F(LogFiles, GatedLogsWithTheirSettingOffAndUnknownNumbersWriteNothing) {
  // No settings table is open, so every log switch reads off.
  for (int log : {1, 2, 3, 4, 5, 7, 14}) {
    EXPECT_FALSE(LogActief(log)) << log;
    WriteLogLine(quint8(log), QStringLiteral("x"));
    EXPECT_FALSE(QFile::exists(LogFilePath(log))) << log;
  }
  for (int log : {6, 8, 9, 10, 11, 12, 13, 15, 16, 17})
    EXPECT_TRUE(LogActief(log)) << log;
  WriteLogLine(0, QStringLiteral("x"));
  WriteLogLine(18, QStringLiteral("x"));
  // The empty listing shows that not even a header was written, under whatever name.
  EXPECT_EQ(QDir(Path("admin")).entryList(QDir::Files), QStringList());
}

TEST_F(LogFiles, ALogMovesAsideOnlyAboveTheLimit) {
  const QString path = LogFilePath(6);
  const QString old = OldLogFileName(LogName(6));
  test::WriteFile(old, "previous generation");
  // 2,999,995 letters and the five bytes of the ending make exactly 3,000,000, the largest size
  // that stays in place.
  test::WriteFile(path, QByteArray(int(kLogMaxBytes - 5), 'a') + "end\r\n");
  ASSERT_EQ(QFile(path).size(), kLogMaxBytes);
  WriteLogLine(6, QStringLiteral("at the limit"));
  EXPECT_TRUE(test::ReadFile(path).endsWith(": at the limit\r\n")) << "exactly 3,000,000 bytes stays";
  EXPECT_EQ(test::ReadFile(old), "previous generation");

  // The previous line took the file past the limit. The size is looked at before writing, so it is
  // this call that moves the log aside, over the previous older generation, and starts a new file.
  WriteLogLine(6, QStringLiteral("over the limit"));
  const QByteArray fresh = test::ReadFile(path);
  EXPECT_TRUE(fresh.startsWith("//---")) << "a fresh file with its header";
  EXPECT_TRUE(fresh.endsWith(": over the limit\r\n"));
  EXPECT_LT(fresh.size(), 400);
  EXPECT_TRUE(test::ReadFile(old).endsWith(": at the limit\r\n")) << "the full log became the older generation";
}

TEST_F(LogFiles, AFullLogWhoseOlderGenerationCannotGoKeepsItsContent) {
  const QString path = LogFilePath(9);
  // A folder with another folder in it takes the older generation's name, so the full log cannot
  // be renamed to it. The line is then added to the oversized file instead of being dropped.
  ASSERT_TRUE(QDir().mkpath(OldLogFileName(LogName(9)) + QStringLiteral("/locked")));
  test::WriteFile(path, QByteArray(int(kLogMaxBytes + 10), 'b'));
  WriteLogLine(9, QStringLiteral("still here"));
  const QByteArray content = test::ReadFile(path);
  EXPECT_TRUE(content.startsWith(QByteArray(100, 'b')));
  EXPECT_TRUE(content.endsWith(": still here\r\n"));
}

TEST_F(LogFiles, WithoutAnAdministrationTheLogsGoToTheUsersStateFolder) {
  module_.SetAdminFolder(QString());
  const QString path = LogFilePath(11);
  EXPECT_EQ(path, locations::UserStateFolder() + QStringLiteral("/log-test.log"));
  // This path is not in the fixture's administration folder, so a file from an earlier run may
  // still be there.
  QFile::remove(path);
  WriteLogLine(11, QStringLiteral("before opening"));
  EXPECT_TRUE(test::ReadFile(path).endsWith(": before opening\r\n"));
}

TEST_F(LogFiles, AMissingAdministrationFolderLosesTheLineQuietly) {
  module_.SetAdminFolder(Path("gone"));
  WriteLogLine(11, QStringLiteral("lost"));
  EXPECT_FALSE(QFile::exists(Path("gone/log-test.log")));
  EXPECT_FALSE(QDir(Path("gone")).exists()) << "the log creates no administration folder";
}

TEST_F(LogFiles, ALogIsNeverAppendedThroughALinkAtItsName) {
  // Root writing the log of an administration whose folder another account
  // owns: a link that account put under the log's name is not followed.
  test::WriteFile(Path("precious"), "root's own\n");
  ASSERT_EQ(::symlink(QFile::encodeName(Path("precious")).constData(), QFile::encodeName(LogFilePath(11)).constData()),
            0);
  WriteLogLine(11, QStringLiteral("lost"));
  EXPECT_EQ(test::ReadFile(Path("precious")), "root's own\n");
  EXPECT_TRUE(QFileInfo(LogFilePath(11)).isSymLink()) << "the link is left as it is";
}
