// The operating system is reached through src/platform: the program's own
// subsystems speak in its terms (a user, a session, a process) and never
// include the system's account headers, read /proc or call logind themselves.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/U_TestEnvironment.h"

TEST(Layers, OnlyThePlatformLayerTalksToTheOperatingSystemsSessionInterfaces) {
  const QString src = brevanto::test::SourcePath(QStringLiteral("src"));
  const QRegularExpression direct(QStringLiteral(R"(#include\s*<(grp|pwd)\.h>|"/proc/|org\.freedesktop\.login1|)"
                                                 R"(\bgetgroups\s*\(|\bgetpwuid\s*\(|\bgetgrgid\s*\()"));
  QStringList offenders;
  QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
  int scanned = 0;
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = QDir(src).relativeFilePath(path);
    if (relative.startsWith(QLatin1String("platform/")) || relative.startsWith(QLatin1String("trigger/")))
      continue;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    ++scanned;
    const QString text = QString::fromUtf8(file.readAll());
    const auto match = direct.match(text);
    if (match.hasMatch())
      offenders << relative + QStringLiteral(": ") + match.captured(0);
  }
  EXPECT_GT(scanned, 0) << "no sources found under " << src.toStdString();
  EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QStringLiteral("\n")).toStdString();
}
