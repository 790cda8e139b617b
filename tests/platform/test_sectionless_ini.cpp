/*
 * Pins down how a flat file of key=value lines is looked up, edited and written back. The first
 * test works on lines held in memory; the others use real files, either through Load, SetValue and
 * Save on one object or through the static ReadValue and WriteValue, which take a path per call.
 * Written files are compared byte for byte, so a changed encoding, byte order mark or line end
 * counts as a failure.
 */
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "platform/ini/U_SectionlessIni.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;

TEST(SectionlessIni, KeyRules) {
  // Six lines, with the two spellings of LanguageCode at index 1 and 2; the checks on Lines()
  // further down depend on those positions.
  TSectionlessIni ini(QStringList{QStringLiteral("; a comment"), QStringLiteral("LanguageCode=E"),
                                  QStringLiteral("languagecode=F"), QStringLiteral("Url=http://x/?a=b"),
                                  QStringLiteral(" Spaced =1"), QStringLiteral("Empty=")});
  EXPECT_EQ(ini.Value(QStringLiteral("LANGUAGECODE")), QStringLiteral("E")) << "first line wins, case ignored";
  EXPECT_EQ(ini.Value(QStringLiteral("url")), QStringLiteral("http://x/?a=b")) << "the first = splits";
  EXPECT_EQ(ini.Value(QStringLiteral("Spaced")), QString()) << "keys are not trimmed";
  EXPECT_EQ(ini.Value(QStringLiteral(" Spaced ")), QStringLiteral("1"));
  EXPECT_EQ(ini.Value(QStringLiteral("; a comment")), QString());
  // Value gives an empty string both for a key without a value and for a missing key; Contains
  // tells them apart.
  EXPECT_TRUE(ini.Contains(QStringLiteral("empty")));
  EXPECT_EQ(ini.Value(QStringLiteral("missing")), QString());

  // The replaced line takes the caller's spelling of the key, and the duplicate below it stays
  // untouched.
  ini.SetValue(QStringLiteral("LANGUAGECODE"), QStringLiteral("D"));
  EXPECT_EQ(ini.Lines().at(1), QStringLiteral("LANGUAGECODE=D")) << "replaced in place";
  EXPECT_EQ(ini.Lines().at(2), QStringLiteral("languagecode=F"));
  ini.SetValue(QStringLiteral("New"), QStringLiteral("v"));
  EXPECT_EQ(ini.Lines().last(), QStringLiteral("New=v"));
  // Removing the first match uncovers the duplicate, so the key now reads F instead of
  // disappearing.
  ini.SetValue(QStringLiteral("languageCode"), QString());
  EXPECT_EQ(ini.Value(QStringLiteral("LanguageCode")), QStringLiteral("F")) << "an empty value removes one line";
  ini.SetValue(QStringLiteral("absent"), QString());
  // Six lines plus New minus the removed one makes six; removing an absent key changed nothing.
  EXPECT_EQ(ini.Lines().size(), 6);
  // Written as it stands, the line break in this value would start a second line that reads as a
  // key of its own.
  ini.SetValue(QStringLiteral("Inject"), QStringLiteral("a\r\nForceLanguageCode=E"));
  EXPECT_FALSE(ini.Contains(QStringLiteral("ForceLanguageCode"))) << "a value stays on one line";
}

class SectionlessIniFile : public test::TTempFolderTest {};

TEST_F(SectionlessIniFile, KeepsEncodingAndLineEndsOfAWindowsFile) {
  const QString path = Path(QStringLiteral("brevanto.ini"));
  // The file starts with a UTF-8 byte order mark and has CRLF line ends. A hex escape swallows
  // every hex digit that follows it, so text placed directly after one must not start with a digit
  // or a letter from A to F.
  test::WriteFile(path, QByteArray("\xEF\xBB\xBFLanguageCode=N\r\nKiosk_admin=C:\\Admins\\\xC3\xA9\xC3\xA9n\r\n"));
  TSectionlessIni ini;
  ASSERT_TRUE(ini.Load(path));
  EXPECT_EQ(ini.Value(QStringLiteral("kiosk_admin")), QStringLiteral("C:\\Admins\\één"));
  ini.SetValue(QStringLiteral("LanguageCode"), QStringLiteral("E"));
  ASSERT_TRUE(ini.Save(path));
  EXPECT_EQ(test::ReadFile(path),
            QByteArray("\xEF\xBB\xBFLanguageCode=E\r\nKiosk_admin=C:\\Admins\\\xC3\xA9\xC3\xA9n\r\n"));
}

TEST_F(SectionlessIniFile, ReadsAnsiFilesAndWritesNewFilesAsUtf8) {
  const QString ansi = Path(QStringLiteral("old.ini"));
  // E9 followed by 80 is not valid UTF-8, so the line has to be read as Windows-1252, where these
  // bytes are é and €.
  test::WriteFile(ansi, QByteArray("AdminID=Caf\xE9\x80\n"));
  EXPECT_EQ(TSectionlessIni::ReadValue(ansi, QStringLiteral("adminid")), QStringLiteral("Café€"));

  // The test does not create the folder sub; the write has to do that. A new file gets no byte
  // order mark and plain LF line ends.
  const QString fresh = Path(QStringLiteral("sub/dbserver.ini"));
  ASSERT_TRUE(TSectionlessIni::WriteValue(fresh, QStringLiteral("AdminRemoteAddress"), QStringLiteral("één")));
  EXPECT_EQ(test::ReadFile(fresh), QByteArray("AdminRemoteAddress=\xC3\xA9\xC3\xA9n\n"));
  EXPECT_EQ(TSectionlessIni::ReadValue(Path(QStringLiteral("missing.ini")), QStringLiteral("x")), QString());
}

TEST_F(SectionlessIniFile, WriteValueRereadsTheFileFirst) {
  const QString path = Path(QStringLiteral("shared.ini"));
  TSectionlessIni mine;
  // Loading a file that does not exist yet succeeds.
  ASSERT_TRUE(mine.Load(path));
  ASSERT_TRUE(TSectionlessIni::WriteValue(path, QStringLiteral("A"), QStringLiteral("1")));  // another program
  // This write has to start from the file as it is now; one that started from an empty list would
  // lose A.
  ASSERT_TRUE(TSectionlessIni::WriteValue(path, QStringLiteral("B"), QStringLiteral("2")));
  EXPECT_EQ(test::ReadFile(path), QByteArray("A=1\nB=2\n"));
  ASSERT_TRUE(TSectionlessIni::WriteValue(path, QStringLiteral("a"), QString()));
  EXPECT_EQ(test::ReadFile(path), QByteArray("B=2\n"));
}

TEST_F(SectionlessIniFile, AFailedSaveIsReported) {
  // A folder standing where the file should go cannot be replaced.
  const QString blocked = Path(QStringLiteral("blocked.ini"));
  // A folder with something in it cannot be replaced by renaming a file over it, so the save fails
  // whichever user runs the test.
  QDir().mkpath(blocked + QStringLiteral("/inside"));
  QString error;
  EXPECT_FALSE(TSectionlessIni::WriteValue(blocked, QStringLiteral("A"), QStringLiteral("2"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/inside")).isDir());
}
