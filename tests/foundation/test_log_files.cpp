#include <QFile>

#include <gtest/gtest.h>

#include "foundation/U_LogFiles.h"
#include "platform/paths/U_Locations.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;

TEST(LogFiles, WritesHeaderThenOneLinePerCall) {
  const QString path = LogFilePath(11);
  QFile::remove(path);
  EXPECT_TRUE(path.startsWith(locations::UserStateFolder() + QStringLiteral("/log-test.log")));
  WriteLogLine(11, QStringLiteral("eerste"));
  WriteLogLine(11, QStringLiteral("tweede"));
  const QList<QByteArray> lines = test::ReadFile(path).split('\n');
  ASSERT_EQ(lines.size(), 7);  // header of four lines, two entries, nothing after the last break
  EXPECT_EQ(lines.at(0), "//" + QByteArray(76, '-') + "//\r");
  EXPECT_TRUE(lines.at(1).startsWith("This Logfile was created on "));
  EXPECT_EQ(lines.at(3), "\r");
  EXPECT_TRUE(lines.at(4).endsWith(": eerste\r"));
  EXPECT_TRUE(lines.at(4).contains(" -  - ")) << "no employee before login";
  EXPECT_TRUE(lines.at(5).endsWith(": tweede\r"));
}

TEST(LogFiles, Log8HoldsTheTextAloneAndUnknownNumbersWriteNothing) {
  QFile::remove(LogFilePath(8));
  WriteLogLine(8, QStringLiteral("packshot 12"));
  EXPECT_TRUE(test::ReadFile(LogFilePath(8)).endsWith("\r\n\r\npackshot 12\r\n"));
  EXPECT_EQ(LogName(0), QString());
  EXPECT_EQ(LogName(18), QString());
  EXPECT_EQ(LogName(1), QStringLiteral("log-general"));
  EXPECT_EQ(LogName(17), QStringLiteral("log-POSForcedTransaction"));
  WriteLogLine(0, QStringLiteral("x"));
  WriteLogLine(18, QStringLiteral("x"));
  EXPECT_FALSE(QFile::exists(locations::UserStateFolder() + QStringLiteral("/.log")));
}
