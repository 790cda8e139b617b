// The program itself, started as a user starts it: with "/admin=" naming a
// fresh administration folder it makes the database, brings it up to date,
// logs the built-in Administrator in and opens it (the opening records it
// first in the recent list); naming a missing folder it ends quietly and
// makes nothing.
#include "data/administrations/U_DbVerbinding.h"
#include "platform/registry/U_UserStore.h"
#include "schema/U_DataVersion.h"
#include "support/U_TestEnvironment.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace brevanto;

namespace {

const QString kProgramma = QStringLiteral(BREVANTO_BUILD_BIN_DIR "/brevanto");

QString EersteRecente() {
  return TUserStore::Root(tStoreRoot::srCurrentUser)
      .ReadText(QStringLiteral("\\Software\\brevanto\\br6\\admin\\file-mru"), QStringLiteral("item01"))
      .value_or(QString());
}

TEST(Programma, AMissingAdministrationOnTheCommandLineEndsTheProgramQuietly) {
  test::InstallShippedFiles();
  QTemporaryDir dir;
  const QString map = dir.path() + "/Weg.bradmin";
  QProcess programma;
  programma.start(kProgramma, {"/admin=" + map});
  ASSERT_TRUE(programma.waitForFinished(60000)) << "the program did not end";
  EXPECT_EQ(programma.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(programma.exitCode(), 0) << programma.readAllStandardError().toStdString();
  EXPECT_FALSE(QFileInfo::exists(map));
}

TEST(Programma, AFreshAdministrationOnTheCommandLineIsMadeUpgradedAndOpened) {
  test::InstallShippedFiles();
  QTemporaryDir dir;
  const QString map = dir.path() + "/Eerste.bradmin";
  test::WriteFile(map + "/bradmininfo.ini", "AdminCreated=\r\n");
  QProcess programma;
  // Started with core dumps allowed, as "ulimit -c unlimited" would start it:
  // the program switches them off itself.
  programma.setChildProcessModifier([] {
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_CORE, &unlimited);
  });
  programma.start(kProgramma, {"/admin=" + map});
  ASSERT_TRUE(programma.waitForStarted());
  QElapsedTimer klok;
  klok.start();
  while (EersteRecente() != map && programma.state() == QProcess::Running && klok.elapsed() < 120000)
    QThread::msleep(200);
  EXPECT_EQ(EersteRecente(), map) << "the opening did not finish: " << programma.readAllStandardError().toStdString();
  EXPECT_EQ(programma.state(), QProcess::Running) << "the program runs on with its main window";
  EXPECT_TRUE(QFileInfo::exists(LokaalDatabaseBestand(map + "/db")));
  EXPECT_FALSE(IsOldDataVersion(DataVersionFromText(ReadDataVersionText(VersionsIniFile(map)))))
      << "the new database was brought up to date";
  QString kern;
  for (const QByteArray& regel :
       test::ReadFile(QStringLiteral("/proc/%1/limits").arg(programma.processId())).split('\n'))
    if (regel.startsWith("Max core file size"))
      kern = QString::fromLatin1(regel).simplified();
  EXPECT_EQ(kern, "Max core file size 0 0 bytes") << "the running program holds secrets: no core dumps";
  programma.terminate();
  if (!programma.waitForFinished(20000))
    programma.kill();
}

}  // namespace
