#include "support/U_TestXServer.h"

#include "support/U_TestNetwork.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace brevanto::test {

TTestXServer::~TTestXServer() {
  StopProcess(windowManager_);
  StopProcess(server_);
}

bool TTestXServer::Start(QString& error, const QString& screen) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    error = QStringLiteral("pipe failed");
    return false;
  }
  const int reader = ends[0];
  const int writer = ends[1];
  // Only Xvfb gets the writing end.
  server_.setChildProcessModifier([writer] { ::fcntl(writer, F_SETFD, 0); });
  server_.setProcessChannelMode(QProcess::MergedChannels);
  server_.start(FindTool(QStringLiteral("Xvfb")),
                {QStringLiteral("-displayfd"), QString::number(writer), QStringLiteral("-nolisten"),
                 QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), screen});
  ::close(writer);
  const bool started = server_.waitForStarted(10000);
  QByteArray number;
  if (started) {
    pollfd waiting{reader, POLLIN, 0};
    while (!number.endsWith('\n') && ::poll(&waiting, 1, 15000) > 0) {
      char buffer[16];
      const ssize_t got = ::read(reader, buffer, sizeof buffer);
      if (got <= 0)
        break;
      number.append(buffer, got);
    }
  }
  ::close(reader);
  display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
  if (!started || number.trimmed().isEmpty()) {
    error = QStringLiteral("Xvfb did not start (tools/deps installs it): ") + QString::fromLocal8Bit(server_.readAll());
    return false;
  }
  return true;
}

bool TTestXServer::StartWindowManager(QString& error) {
  windowManager_.setProcessEnvironment(Environment());
  windowManager_.setProcessChannelMode(QProcess::MergedChannels);
  windowManager_.start(FindTool(QStringLiteral("openbox")), {QStringLiteral("--sm-disable")});
  if (!windowManager_.waitForStarted(10000) || windowManager_.waitForFinished(1000)) {
    error = QStringLiteral("openbox did not run (tools/deps installs it): ") +
            QString::fromLocal8Bit(windowManager_.readAll());
    return false;
  }
  return true;
}

QProcessEnvironment TTestXServer::Environment() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), display_);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  return environment;
}

int RunTestsOnXServer(const QString& filter, QString& output) {
  TTestXServer x;
  if (!x.Start(output, QStringLiteral("1280x1024x24")) || !x.StartWindowManager(output))
    return -1;
  QProcess run;
  QProcessEnvironment environment = x.Environment();
  environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
  run.setProcessEnvironment(environment);
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
  const bool finished = run.waitForFinished(240000);
  output = QString::fromLocal8Bit(run.readAll());
  if (!finished) {
    run.kill();
    run.waitForFinished(5000);
    output += QStringLiteral("\n(the run did not finish in time)");
    return -1;
  }
  return run.exitCode();
}

}  // namespace brevanto::test
