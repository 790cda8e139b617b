// An installation holds what the running program names: its desktop entry
// (which the taskbar progress refers to) beside Kassapuls' entry, the program
// and the shipped files where the program looks for them.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/U_TestEnvironment.h"

namespace {

// An unreadable file and one whose first line is not the header both give an empty map, so the
// caller needs a single isEmpty check for either.
QMap<QString, QString> DesktopEntry(const QString& path) {
  QMap<QString, QString> values;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return values;
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  if (lines.value(0) != QLatin1String("[Desktop Entry]"))
    return values;
  for (const QString& line : lines.mid(1)) {
    // The split is at the first equals sign, so a=b=c gives key a with value b=c. Lines without
    // one (index -1) or with nothing before it (index 0) are skipped.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals > 0)
      values.insert(line.left(equals), line.mid(equals + 1));
  }
  return values;
}

}  // namespace

TEST(Install, TheDesktopEntryTheTaskbarNamesIsInstalledBesideKassapuls) {
  // The temporary prefix is removed with all it holds when the test ends.
  QTemporaryDir prefix(brevanto::test::TestRoot() + QStringLiteral("/prefix-XXXXXX"));
  ASSERT_TRUE(prefix.isValid());
  QProcess install;
  install.setProcessChannelMode(QProcess::MergedChannels);
  // The prefix argument overrides the one the build was configured with, so the install stays
  // inside the temporary folder.
  install.start(
      QStringLiteral(BREVANTO_CMAKE_COMMAND),
      {QStringLiteral("--install"), QStringLiteral(BREVANTO_BUILD_DIR), QStringLiteral("--prefix"), prefix.path()});
  // The wait is two minutes at most; a command that cannot be started fails here too.
  ASSERT_TRUE(install.waitForFinished(120000));
  ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

  const QString applications = prefix.path() + QStringLiteral("/share/applications");
  EXPECT_TRUE(QFileInfo::exists(applications + QStringLiteral("/kassapuls.desktop")));
  const auto entry = DesktopEntry(applications + QStringLiteral("/brevanto.desktop"));
  ASSERT_FALSE(entry.isEmpty()) << "brevanto.desktop is missing or not a desktop entry";
  EXPECT_EQ(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
  EXPECT_EQ(entry.value(QStringLiteral("Name")), QStringLiteral("Brevanto"));
  // Exec may carry arguments: from "brevanto %U" only brevanto is kept. It is then looked up under
  // bin, so it has to be a bare program name.
  const QString program = entry.value(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
  const QFileInfo installed(prefix.path() + QStringLiteral("/bin/") + program);
  EXPECT_TRUE(installed.isFile() && installed.isExecutable()) << program.toStdString();

  // The installed program finds its shipped files in share/brevanto.
  EXPECT_TRUE(QFileInfo(prefix.path() + QStringLiteral("/share/brevanto/trans/transmessages.xml")).isFile());
  EXPECT_TRUE(QFileInfo(prefix.path() + QStringLiteral("/share/brevanto/bredbsrvr-base.ini")).isFile());
}
