/*
 * Supplies waiting, port, tool lookup and process helpers, and reruns a test inside a private
 * network namespace. InOwnNetwork is entered twice for one test: first in the ordinary run, which
 * starts this same executable under unshare with an environment variable set, then in that child,
 * which sees the variable and prepares loopback. Only the child gets true, so the test's real work
 * happens there while the outer run waits and judges its outcome.
 */
#include "support/U_TestNetwork.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brevanto::test {
namespace {
constexpr const char* kOwnNetworkVariable = "BREVANTO_TEST_IN_OWN_NETWORK";
}  // namespace

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    // The condition is tested before the deadline, so a timeout of 0 still evaluates it. After
    // expiry it is evaluated once more, which means it may run twice in the last round and should
    // tolerate that.
    if (condition())
      return true;
    if (deadline.hasExpired())
      return condition();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
}

void Pause(int ms) {
  // A condition that is never true makes WaitUntil use up the full time.
  WaitUntil([] { return false; }, ms);
}

quint16 RefusingPort() {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The zeroed address leaves the port at 0, which lets the kernel pick a free one; getsockname
  // then tells which. The socket never listens.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  const quint16 port =
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0 ? ntohs(address.sin_port) : 0;
  ::close(socket);
  return port;
}

QString FindTool(const QString& name) {
  const QString found = QStandardPaths::findExecutable(name);
  if (!found.isEmpty())
    return found;
  return QStandardPaths::findExecutable(
      name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

bool InOwnNetwork(int timeoutMs) {
  // The variable marks the child run. Without this test the child would start another child of its
  // own, and so on.
  if (qEnvironmentVariable(kOwnNetworkVariable) == QLatin1String("1")) {
    QProcess ip;
    ip.start(FindTool(QStringLiteral("ip")),
             {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")});
    if (!ip.waitForFinished(10000) || ip.exitCode() != 0) {
      ADD_FAILURE() << "ip link set lo up failed: " << ip.readAllStandardError().toStdString();
      return false;
    }
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
      if (!interface.flags().testFlag(QNetworkInterface::IsLoopBack)) {
        ADD_FAILURE() << "this test needs a network namespace with loopback only, found "
                      << interface.name().toStdString();
        return false;
      }
    }
    return true;
  }

  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite and test name joined by a dot, such as "Suite.Name", form the filter that selects just
  // the calling test in the child.
  const QString name = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
  const QString unshare = FindTool(QStringLiteral("unshare"));
  if (unshare.isEmpty() || FindTool(QStringLiteral("ip")).isEmpty()) {
    ADD_FAILURE() << "unshare (util-linux) and ip (iproute2) are needed; run tools/deps";
    return false;
  }
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(kOwnNetworkVariable), QStringLiteral("1"));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(unshare, {QStringLiteral("--net"), QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                        QStringLiteral("--gtest_filter=") + name});
  if (!child.waitForStarted(10000)) {
    ADD_FAILURE() << "could not start unshare: " << child.errorString().toStdString();
    return false;
  }
  // The timeout covers the child's whole run, start-up included. On expiry its output so far is
  // added to the failure, as it shows where the test hung.
  if (!child.waitForFinished(timeoutMs)) {
    child.kill();
    child.waitForFinished(5000);
    ADD_FAILURE() << name.toStdString() << " did not finish within " << timeoutMs << " ms in its own network:\n"
                  << child.readAll().toStdString();
    return false;
  }
  const QByteArray output = child.readAll();
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  // The run must really have been this test, not an empty filter.
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
  // False even after a passing run: the work was done in the child, and the caller must return
  // without doing it here.
  return false;
}

void StopProcess(QProcess& process) {
  if (process.state() == QProcess::NotRunning)
    return;
  process.terminate();
  if (!process.waitForFinished(3000)) {
    process.kill();
    process.waitForFinished(3000);
  }
}

}  // namespace brevanto::test
