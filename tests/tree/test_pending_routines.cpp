// Lists the routines that are still empty: every BR_NOT_BUILT_YET marker in
// the source tree, with where it stands. The list is printed on every run so
// that it is visible in the test output; the test fails on a malformed marker
// or on a routine marked twice, since then the list no longer says what is
// left to build.
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

#include <iostream>

#include "support/U_TestEnvironment.h"

TEST(PendingRoutines, ListsEveryEmptyRoutineOnce) {
  const QString src = brevanto::test::SourcePath(QStringLiteral("src"));
  const QRegularExpression marker(QStringLiteral(R"(BR_NOT_BUILT_YET(?:_FAIL)?\(([^)]*)\))"));
  const QRegularExpression wellFormed(QStringLiteral(R"(^"[A-Za-z_][A-Za-z0-9_.:]*"$)"));

  QMap<QString, QStringList> places;  // routine -> file:line
  QStringList malformed;
  QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith(QLatin1String("U_NotBuiltYet.h")))
      continue;  // the marker's own definition and example
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    int lineNumber = 0;
    while (!file.atEnd()) {
      const QString line = QString::fromUtf8(file.readLine());
      ++lineNumber;
      auto matches = marker.globalMatch(line);
      while (matches.hasNext()) {
        const auto match = matches.next();
        const QString argument = match.captured(1).trimmed();
        const QString where = QDir(src).relativeFilePath(path) + QLatin1Char(':') + QString::number(lineNumber);
        if (!wellFormed.match(argument).hasMatch()) {
          malformed << where;
          continue;
        }
        places[argument.mid(1, argument.size() - 2)] << where;
      }
    }
  }

  std::cout << "Routines still empty: " << places.size() << "\n";
  for (auto i = places.cbegin(); i != places.cend(); ++i)
    std::cout << "  " << i.key().toStdString() << "  (" << i.value().join(QStringLiteral(", ")).toStdString()
              << ")\n";

  EXPECT_TRUE(malformed.isEmpty()) << "markers without a routine name: " << malformed.join(", ").toStdString();
  for (auto i = places.cbegin(); i != places.cend(); ++i)
    EXPECT_EQ(i.value().size(), 1) << i.key().toStdString() << " is marked more than once";
}
