// The remembered host keys are shared by the workstations of an
// administration: two processes that store the first-seen keys of two
// servers into one administration folder at the same moment keep both, and
// the file is never half written.

#include "foundation/U_files.h"
#include "publication/transport/D_FTP.h"
#include "publication/transport/U_SecureFTPObject.h"
#include "support/U_TestFileServers.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestVertaling.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// The half run in each of the two processes: wait for the common moment,
// connect, answer yes to the host key.
TEST(KnownHostsKind, ConnectsAndStoresTheKey) {
  const QByteArray poort = qgetenv("BRV_KH_PORT");
  if (poort.isEmpty())
    GTEST_SKIP() << "runs only as the second process of KnownHosts";
  TAdminFolderScope map(QString::fromLocal8Bit(qgetenv("BRV_KH_ADMIN")));
  // The question is asked in the program's words.
  test::TVertaling vertaling;
  test::TScriptedPresenterScope scope;
  FTPTestHook().pauzeFactor = 0;
  rConnectionSettings s;
  s.Host = "127.0.0.1";
  s.Port = poort.toInt();
  s.UserName = QString::fromLocal8Bit(qgetenv("BRV_KH_USER"));
  s.Password = QString::fromLocal8Bit(qgetenv("BRV_KH_PASSWORD"));
  s.Secure = true;
  s.TypeVerbinding = tftpvSecureFTP;
  scope->AnswerButton(100);
  const qint64 start = qgetenv("BRV_KH_START").toLongLong();
  while (QDateTime::currentMSecsSinceEpoch() < start)
    QThread::usleep(200);
  TFTPDialoog d;
  EXPECT_TRUE(d.LegVerbinding(s));
}

TEST(KnownHosts, TwoProcessesStoreTheirFirstSeenKeysAtOnce) {
  test::TTestAdministratie admin;
  for (int ronde = 0; ronde < 3; ++ronde) {
    SCOPED_TRACE(ronde);
    test::TTestSftpServer a;
    test::TTestSftpServer b;
    ASSERT_TRUE(a.Ready() && b.Ready());
    QFile::remove(admin.Folder() + "/sftp_known_hosts");
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 1500;
    QList<std::shared_ptr<QProcess>> processen;
    for (test::TTestSftpServer* server : {&a, &b}) {
      auto p = std::make_shared<QProcess>();
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("BRV_KH_PORT", QString::number(server->Port()));
      env.insert("BRV_KH_USER", server->User());
      env.insert("BRV_KH_PASSWORD", server->Password());
      env.insert("BRV_KH_ADMIN", admin.Folder());
      env.insert("BRV_KH_START", QString::number(start));
      p->setProcessEnvironment(env);
      p->setProcessChannelMode(QProcess::MergedChannels);
      p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KnownHostsKind.*"});
      processen << p;
    }
    for (const auto& p : processen) {
      ASSERT_TRUE(p->waitForFinished(120000));
      EXPECT_EQ(p->exitCode(), 0) << p->readAll().right(3000).constData();
    }
    const QByteArray bekend = [&] {
      QFile f(admin.Folder() + "/sftp_known_hosts");
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (test::TTestSftpServer* server : {&a, &b}) {
      QProcess keygen;
      keygen.start("ssh-keygen", {"-F", QStringLiteral("[127.0.0.1]:%1").arg(server->Port()), "-f",
                                  admin.Folder() + "/sftp_known_hosts"});
      ASSERT_TRUE(keygen.waitForFinished(20000));
      EXPECT_EQ(keygen.exitCode(), 0) << "key of port " << server->Port() << " kept:\n" << bekend.constData();
    }
    EXPECT_EQ(bekend.count('\n'), 2) << bekend.constData();
  }
}

}  // namespace
}  // namespace brevanto
