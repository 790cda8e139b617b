#include "support/U_TestCups.h"

#include "support/U_TestHttpServers.h"
#include "support/U_TestNetwork.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace brevanto::test {

namespace {

constexpr const char* kEigenCupsVariable = "BREVANTO_TEST_OWN_CUPS";

bool Schrijven(const QString& pad, const QString& inhoud) {
  QFile f(pad);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhoud.toUtf8()) == inhoud.toUtf8().size();
}

// The account the scheduler's helpers run as: never root (cupsd refuses it),
// so the print system's own account when the tests run as root.
QString Gebruiker() {
  if (::geteuid() == 0)
    return QStringLiteral("lp");
  const passwd* p = ::getpwuid(::geteuid());
  return p ? QString::fromLocal8Bit(p->pw_name) : QString();
}
QString Groep() {
  if (::geteuid() == 0)
    return QStringLiteral("lp");
  const group* g = ::getgrgid(::getegid());
  return g ? QString::fromLocal8Bit(g->gr_name) : QString();
}
QString SysteemGroep() {
  const group* g = ::getgrgid(::getegid());
  return g ? QString::fromLocal8Bit(g->gr_name) : QStringLiteral("root");
}

}  // namespace

TTestCups::TTestCups() {
  const QString cupsd = FindTool(QStringLiteral("cupsd"));
  if (cupsd.isEmpty() || FindTool(QStringLiteral("lpadmin")).isEmpty()) {
    error_ = QStringLiteral("cupsd and lpadmin (cups-daemon, cups-client) are needed; run tools/deps");
    return;
  }
  const QString map = folder_.path();
  for (const char* sub : {"etc", "spool", "tmp", "cache", "run", "log"})
    QDir(map).mkpath(QString::fromLatin1(sub));
  const QString bestanden = map + QStringLiteral("/etc/cups-files.conf");
  const QString planner = map + QStringLiteral("/etc/cupsd.conf");
  if (!Schrijven(bestanden,
                 QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                                "StateDir %1/run\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                "PageLog %1/log/page_log\nFileDevice Yes\nUser %2\nGroup %3\nSystemGroup %4\n")
                     .arg(map, Gebruiker(), Groep(), SysteemGroep()))) {
    error_ = QStringLiteral("could not write ") + bestanden;
    return;
  }
  process_.setProcessChannelMode(QProcess::MergedChannels);
  // Its own process group, and none of the test's descriptors.
  process_.setChildProcessModifier([] { ::setpgid(0, 0); });
  for (int poging = 0; poging < 5 && !ready_; ++poging) {
    port_ = RefusingPort();
    // Loopback only, and nobody asked for a password: the queues are the
    // test's own.
    if (!Schrijven(planner, QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                           "DefaultAuthType None\n"
                                           "<Location />\n  Order allow,deny\n  Allow 127.0.0.1\n</Location>\n"
                                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                           "</Policy>\n")
                                .arg(port_))) {
      error_ = QStringLiteral("could not write ") + planner;
      return;
    }
    process_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), planner, QStringLiteral("-s"), bestanden});
    ready_ = process_.waitForStarted(5000) &&
             WaitUntil(
                 [&] {
                   if (process_.state() == QProcess::NotRunning)
                     return true;
                   QTcpSocket s;
                   s.connectToHost(QStringLiteral("127.0.0.1"), port_);
                   return s.waitForConnected(100);
                 },
                 10000) &&
             process_.state() == QProcess::Running;
    if (!ready_) {
      QFile log(map + QStringLiteral("/log/error_log"));
      error_ = QString::fromLocal8Bit(process_.readAll()) +
               (log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString());
      StopProcess(process_);
    }
  }
}

TTestCups::~TTestCups() {
  if (process_.state() != QProcess::NotRunning) {
    const pid_t groep = static_cast<pid_t>(process_.processId());
    StopProcess(process_);
    // Helpers the scheduler started end with it.
    if (groep > 0)
      ::kill(-groep, SIGKILL);
  }
}

QString TTestCups::Server() const {
  return QStringLiteral("127.0.0.1:%1").arg(port_);
}

bool TTestCups::WachtrijToevoegen(const QString& naam) {
  if (!ready_)
    return false;
  QString fout;
  // "-E" after the queue's name: enabled and accepting jobs.
  if (!RunTool(FindTool(QStringLiteral("lpadmin")),
               {QStringLiteral("-h"), Server(), QStringLiteral("-p"), naam, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("file:///dev/null")},
               &fout)) {
    error_ = fout;
    return false;
  }
  return true;
}

bool InEigenPrintSysteem(const QStringList& wachtrijen, int timeoutMs) {
  if (qEnvironmentVariable(kEigenCupsVariable) == QLatin1String("1")) {
    if (qEnvironmentVariable("CUPS_SERVER").isEmpty()) {
      ADD_FAILURE() << "the print system's address did not reach the test";
      return false;
    }
    return true;
  }
  TTestCups cups;
  if (!cups.Ready()) {
    ADD_FAILURE() << "cupsd did not start: " << cups.Error().toStdString();
    return false;
  }
  for (const QString& naam : wachtrijen)
    if (!cups.WachtrijToevoegen(naam)) {
      ADD_FAILURE() << "queue " << naam.toStdString() << ": " << cups.Error().toStdString();
      return false;
    }
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString naam = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
  QProcess kind;
  QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
  omgeving.insert(QString::fromLatin1(kEigenCupsVariable), QStringLiteral("1"));
  omgeving.insert(QStringLiteral("CUPS_SERVER"), cups.Server());
  kind.setProcessEnvironment(omgeving);
  kind.setProcessChannelMode(QProcess::MergedChannels);
  kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + naam});
  if (!kind.waitForStarted(10000)) {
    ADD_FAILURE() << "could not start the test again: " << kind.errorString().toStdString();
    return false;
  }
  if (!kind.waitForFinished(timeoutMs)) {
    kind.kill();
    kind.waitForFinished(5000);
    ADD_FAILURE() << naam.toStdString() << " did not finish within " << timeoutMs << " ms:\n"
                  << kind.readAll().toStdString();
    return false;
  }
  const QByteArray uitvoer = kind.readAll();
  EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit) << uitvoer.toStdString();
  EXPECT_EQ(kind.exitCode(), 0) << uitvoer.toStdString();
  // The run must really have been this test, not an empty filter.
  EXPECT_TRUE(uitvoer.contains("[  PASSED  ] 1 test")) << uitvoer.toStdString();
  return false;
}

}  // namespace brevanto::test
