// The engines and the archive library are reached through their layers:
// only src/platform/db speaks to SQLite's C API and the PostgreSQL client
// programs, and only src/platform/archive to libarchive, so that the rest of
// the program never branches on how a database or an archive works.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/U_TestEnvironment.h"

namespace {

// The sources outside the given layer folder that match the pattern.
QStringList Overtreders(const QString& laag, const QRegularExpression& patroon, int& gelezen) {
  const QString src = brevanto::test::SourcePath(QStringLiteral("src"));
  QStringList overtreders;
  QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString pad = it.next();
    const QString relatief = QDir(src).relativeFilePath(pad);
    if (relatief.startsWith(laag))
      continue;
    QFile bestand(pad);
    if (!bestand.open(QIODevice::ReadOnly)) {
      overtreders << relatief + QStringLiteral(": unreadable");
      continue;
    }
    ++gelezen;
    const auto match = patroon.match(QString::fromUtf8(bestand.readAll()));
    if (match.hasMatch())
      overtreders << relatief + QStringLiteral(": ") + match.captured(0);
  }
  return overtreders;
}

}  // namespace

TEST(EngineLayers, OnlyTheDatabaseLayerSpeaksToTheEnginesTools) {
  int gelezen = 0;
  const QStringList overtreders =
      Overtreders(QStringLiteral("platform/db/"),
                  QRegularExpression(QStringLiteral(R"re(#include\s*<sqlite3\.h>|\bsqlite3_\w+\s*\(|)re"
                                                    R"re("(pg_dump|pg_restore|psql|pg_dumpall)")re")),
                  gelezen);
  EXPECT_GT(gelezen, 0);
  EXPECT_TRUE(overtreders.isEmpty()) << overtreders.join(QStringLiteral("\n")).toStdString();
}

TEST(EngineLayers, OnlyTheArchiveLayerSpeaksToLibarchive) {
  int gelezen = 0;
  const QStringList overtreders = Overtreders(
      QStringLiteral("platform/archive/"),
      QRegularExpression(QStringLiteral(R"(#include\s*<archive(_entry)?\.h>|\barchive_(read|write|entry)_\w+\s*\()")),
      gelezen);
  EXPECT_GT(gelezen, 0);
  EXPECT_TRUE(overtreders.isEmpty()) << overtreders.join(QStringLiteral("\n")).toStdString();
}

TEST(EngineLayers, OnlyThePlatformTakesTheAdministrationsLocks) {
  // The claim on an administration decides with these locks, not with the
  // engine: the server's session locks stay in the database layer and the
  // file locks in the platform's file unit.
  int gelezen = 0;
  QStringList overtreders = Overtreders(QStringLiteral("platform/db/"),
                                        QRegularExpression(QStringLiteral(R"(\bpg_(try_)?advisory_\w+)")), gelezen);
  overtreders << Overtreders(QStringLiteral("platform/"), QRegularExpression(QStringLiteral(R"(\bF_OFD_SETLKW?\b)")),
                             gelezen);
  EXPECT_GT(gelezen, 0);
  EXPECT_TRUE(overtreders.isEmpty()) << overtreders.join(QStringLiteral("\n")).toStdString();
}

TEST(EngineLayers, ThePlatformIncludesNothingAboveIt) {
  // The layers run one way: the platform uses Qt and the system only, so
  // that it can be tested and reused without the program on top of it.
  const QString src = brevanto::test::SourcePath(QStringLiteral("src"));
  const QRegularExpression hoger(QStringLiteral(R"(#include\s*"(foundation|data|schema|shell|catalogue|relations|)"
                                                R"(sales|publication|shopconfig|weborders|till|finance|import|)"
                                                R"(trigger|dbserver)/[^"]*")"));
  QStringList overtreders;
  int gelezen = 0;
  QDirIterator it(src + QStringLiteral("/platform"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString pad = it.next();
    QFile bestand(pad);
    ASSERT_TRUE(bestand.open(QIODevice::ReadOnly)) << pad.toStdString();
    ++gelezen;
    auto treffers = hoger.globalMatch(QString::fromUtf8(bestand.readAll()));
    while (treffers.hasNext())
      overtreders << QDir(src).relativeFilePath(pad) + QStringLiteral(": ") + treffers.next().captured(0);
  }
  EXPECT_GT(gelezen, 0);
  EXPECT_TRUE(overtreders.isEmpty()) << overtreders.join(QStringLiteral("\n")).toStdString();
}
