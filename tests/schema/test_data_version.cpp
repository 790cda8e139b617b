// The data version in Versions.ini: its locale rule, the comparison with the
// current version and the file form.
#include <gtest/gtest.h>

#include "platform/ini/U_IniFile.h"
#include "schema/U_DataVersion.h"
#include "support/U_TestEnvironment.h"

#include <QLocale>

using namespace brevanto;
using namespace brevanto::test;

namespace {

// Sets the user's locale for one test and restores it.
class TLocaleScope {
 public:
  // The member is set before the body runs, so it holds the default from before the change. The
  // default locale is process-wide, which is why it must be put back.
  explicit TLocaleScope(QLocale::Language language, QLocale::Territory territory) : saved_(QLocale()) {
    QLocale::setDefault(QLocale(language, territory));
  }
  // Runs as well when a failed ASSERT leaves the test early, so later tests do not inherit the
  // locale.
  ~TLocaleScope() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

// Version texts depend on the default locale, so most tests fix one with TLocaleScope, write
// Versions.ini as raw bytes, and check the text and the number read from it, or let
// WriteDataVersion write it and compare the bytes.
class DataVersion : public TTempFolderTest {
 protected:
  QString Ini() const { return VersionsIniFile(Path("admin")); }
  void WriteRaw(const QByteArray& bytes) { WriteFile(Ini(), bytes); }
};

}  // namespace

TEST_F(DataVersion, FileLiesInTheAdministrationFolder) {
  EXPECT_EQ(Ini(), Path("admin") + "/Versions.ini");
  EXPECT_TRUE(VersionsIniFile("relative/admin").startsWith('/'));
}

TEST_F(DataVersion, MissingFileSectionOrKeyIsVersionZero) {
  TLocaleScope english(QLocale::English, QLocale::UnitedStates);
  // Three ways of having no version follow: no file, a file with only another section, and the
  // right section without the key.
  EXPECT_EQ(ReadDataVersionText(Ini()), "0");
  WriteRaw("[Other]\r\nDataVersion=2019.014\r\n");
  EXPECT_EQ(ReadDataVersionText(Ini()), "0");
  WriteRaw("[Brevanto]\r\nSomething=1\r\n");
  EXPECT_EQ(ReadDataVersionText(Ini()), "0");
  // Version zero counts as old, so such an administration is upgraded.
  EXPECT_TRUE(IsOldDataVersion(DataVersionFromText(ReadDataVersionText(Ini()))));
}

TEST_F(DataVersion, ReadsEitherSeparatorUnderEitherLocale) {
  // Section and key are in lower case, with blanks around the equals sign and a decimal comma, and
  // must still be found.
  WriteRaw("[brevanto]\r\ndataversion = 2019,014\r\n");
  {
    TLocaleScope english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(ReadDataVersionText(Ini()), "2019.014");
    // The text is parsed under the same locale that formed it. Both calls have to stay inside one
    // scope, or the separators may not match.
    EXPECT_DOUBLE_EQ(DataVersionFromText(ReadDataVersionText(Ini())), 2019.014);
  }
  WriteRaw("[Brevanto]\r\nDataVersion=2019.014\r\n");
  {
    TLocaleScope dutch(QLocale::Dutch, QLocale::Netherlands);
    EXPECT_EQ(ReadDataVersionText(Ini()), "2019,014");
    EXPECT_DOUBLE_EQ(DataVersionFromText(ReadDataVersionText(Ini())), 2019.014);
  }
}

TEST_F(DataVersion, TextThatIsNoNumberReadsAsZero) {
  TLocaleScope english(QLocale::English, QLocale::UnitedStates);
  // The last text begins like a number; it must give 0 and not 2019.01.
  for (const char* text : {"abc", "", "2019.01.4x"})
    EXPECT_EQ(DataVersionFromText(QString::fromLatin1(text)), 0) << text;
}

TEST(DataVersionCompare, TruncatesThousandths) {
  // Digits past the thousandths are cut off, not rounded: 2023.0819 counts as 2023.081 and is old,
  // while 2023.0821 counts as 2023.082 and is not.
  struct {
    double version;
    bool old;
  } cases[] = {{2023.082, false},  {2023.081, true},  {2023.08, true},         {2023.0819, true},
               {2023.0821, false}, {2024.001, false}, {2006.05, true},         {0, true},
               {-1, true},         {99999999, false}, {2023.0820000001, false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsOldDataVersion(c.version), c.old) << c.version;
  // If the current version counted as old, an administration would be upgraded again at each
  // opening.
  EXPECT_FALSE(IsOldDataVersion(cCurrentDataVersion));
}

TEST_F(DataVersion, WritesTheShortestFormInTheUsersFormat) {
  {
    TLocaleScope english(QLocale::English, QLocale::UnitedStates);
    // As a number 2015.010 equals 2015.01, so the trailing zero is not written.
    WriteDataVersion(Ini(), 2015.010);
    EXPECT_EQ(ReadFile(Ini()), QByteArray("[Brevanto]\r\nDataVersion=2015.01\r\n"));
    WriteDataVersion(Ini(), 2023.081);
    EXPECT_EQ(ReadFile(Ini()), QByteArray("[Brevanto]\r\nDataVersion=2023.081\r\n"));
  }
  {
    TLocaleScope dutch(QLocale::Dutch, QLocale::Netherlands);
    WriteDataVersion(Ini(), 2023.082);
    EXPECT_EQ(ReadFile(Ini()), QByteArray("[Brevanto]\r\nDataVersion=2023,082\r\n"));
    EXPECT_FALSE(IsOldDataVersion(DataVersionFromText(ReadDataVersionText(Ini()))));
  }
}

TEST_F(DataVersion, WritingKeepsTheRestOfTheFile) {
  // The key is replaced in its own place and takes the standard spelling, while the section keeps
  // its capitals and the file its bare line feeds.
  WriteRaw("; notes\n[Other]\nA=1\n[BREVANTO]\nX=2\nDATAVERSION=2003.16\n\n[Last]\nB=3\n");
  TLocaleScope english(QLocale::English, QLocale::UnitedStates);
  WriteDataVersion(Ini(), 2004.045);
  EXPECT_EQ(ReadFile(Ini()),
            QByteArray("; notes\n[Other]\nA=1\n[BREVANTO]\nX=2\nDataVersion=2004.045\n\n[Last]\nB=3\n"));
  // Without the key, the new line goes after the section's last entry, before the blank line, and
  // with the file's own line endings.
  WriteRaw("[Brevanto]\r\nX=2\r\n\r\n[Last]\r\n");
  WriteDataVersion(Ini(), 2004.045);
  EXPECT_EQ(ReadFile(Ini()), QByteArray("[Brevanto]\r\nX=2\r\nDataVersion=2004.045\r\n\r\n[Last]\r\n"));
}

TEST_F(DataVersion, AFailedWriteIsReported) {
  // A plain file where the folder belongs makes the write impossible whatever rights the user has.
  WriteFile(Path("admin"), "a file where the folder should be");
  EXPECT_THROW(WriteDataVersion(Path("admin") + "/Versions.ini", 2004.045), EIniWriteError);
}
