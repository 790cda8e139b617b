/*
 * Starts Xvfb and, on request, openbox as child processes, and reruns this test program on that
 * display. Both start methods go through StartServer, which learns the display number from a pipe;
 * Environment passes it on to the programs that follow, so the server must be up before the window
 * manager or a test run. The RunTestsOnXServer functions keep the server in a local variable, so
 * both processes are stopped when the run returns.
 */
#include "support/U_TestXServer.h"

#include "support/U_TestNetwork.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace brevanto::test {

TTestXServer::~TTestXServer() {
  // The window manager is a client of the server, so it goes first; otherwise it would lose its
  // display while running.
  StopProcess(windowManager_);
  StopProcess(server_);
}

bool TTestXServer::Start(QString& error, const QString& screen) {
  return StartServer(error, {QStringLiteral("-screen"), QStringLiteral("0"), screen});
}

bool TTestXServer::StartWithMonitors(QString& error, const QList<QRect>& monitors) {
  // The union of all monitors becomes the size of the one screen: 1024x768 at 0,0 and 800x600 at
  // 1024,0 give 1824x768.
  QRect frame;
  for (const QRect& m : monitors)
    frame |= m;
  if (monitors.isEmpty() || frame.topLeft() != QPoint(0, 0)) {
    error = QStringLiteral("the monitors must start at 0,0");
    return false;
  }
  // -noreset: Xvfb resets when its last client leaves, and a reset forgets
  // the monitors each xrandr below leaves behind as it quits.
  if (!StartServer(error, {QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"),
                           QStringLiteral("%1x%2x24").arg(frame.width()).arg(frame.height())}))
    return false;
  for (qsizetype i = 0; i < monitors.size(); ++i) {
    // The geometry is pixels/millimetres per direction, then the offset. A width of 1024 gives
    // 1024 * 254 / 960 = 270 mm and a height of 768 gives 203 mm, so the first test monitor reads
    // 1024/270x768/203+0+0.
    const QRect& m = monitors[i];
    // At 96 dpi. The first takes Xvfb's one output, so the output's own
    // monitor over the whole frame buffer goes; the others have none.
    const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                 .arg(m.width())
                                 .arg(m.width() * 254 / 960)
                                 .arg(m.height())
                                 .arg(m.height() * 254 / 960)
                                 .arg(m.x())
                                 .arg(m.y());
    QProcess xrandr;
    xrandr.setProcessEnvironment(Environment());
    xrandr.setProcessChannelMode(QProcess::MergedChannels);
    xrandr.start(FindTool(QStringLiteral("xrandr")),
                 {QStringLiteral("--setmonitor"), QStringLiteral("monitor-%1").arg(i + 1), geometry,
                  i == 0 ? QStringLiteral("screen") : QStringLiteral("none")});
    if (!xrandr.waitForFinished(10000) || xrandr.exitStatus() != QProcess::NormalExit || xrandr.exitCode() != 0) {
      error = QStringLiteral("xrandr --setmonitor failed (tools/deps installs x11-xserver-utils): ") +
              QString::fromLocal8Bit(xrandr.readAll());
      return false;
    }
  }
  return true;
}

bool TTestXServer::StartServer(QString& error, const QStringList& screenArguments) {
  int ends[2];
  // Both ends are closed on exec, so other programs started meanwhile do not inherit them. The
  // child modifier below runs in the forked child and clears the flag there for the writer alone.
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    error = QStringLiteral("pipe failed");
    return false;
  }
  const int reader = ends[0];
  const int writer = ends[1];
  // Only Xvfb gets the writing end.
  server_.setChildProcessModifier([writer] { ::fcntl(writer, F_SETFD, 0); });
  server_.setProcessChannelMode(QProcess::MergedChannels);
  server_.start(FindTool(QStringLiteral("Xvfb")), QStringList{QStringLiteral("-displayfd"), QString::number(writer),
                                                              QStringLiteral("-nolisten"), QStringLiteral("tcp")} +
                                                      screenArguments);
  ::close(writer);
  // The parent's copy of the writing end is closed by now. That matters for the read below: if
  // Xvfb quits without writing, the pipe reports its end instead of leaving the poll to run out.
  const bool started = server_.waitForStarted(10000);
  QByteArray number;
  if (started) {
    pollfd waiting{reader, POLLIN, 0};
    // Xvfb writes the number followed by a newline, possibly in parts. The 15 seconds apply to
    // each wait, not to the whole loop.
    while (!number.endsWith('\n') && ::poll(&waiting, 1, 15000) > 0) {
      char buffer[16];
      const ssize_t got = ::read(reader, buffer, sizeof buffer);
      if (got <= 0)
        break;
      number.append(buffer, got);
    }
  }
  ::close(reader);
  // The number 7 with its newline becomes ":7", the form DISPLAY takes.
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
  // Finishing within a second counts as failure here: a window manager that works keeps running,
  // so the wait has to time out. Each successful start therefore takes that second.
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

namespace {

int RunOn(TTestXServer& x, const QString& filter, QString& output) {
  if (!x.StartWindowManager(output))
    return -1;
  QProcess run;
  QProcessEnvironment environment = x.Environment();
  // A scale factor inherited from the caller's environment would change the sizes the tests see on
  // this screen.
  environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
  run.setProcessEnvironment(environment);
  run.setProcessChannelMode(QProcess::MergedChannels);
  // The program starts itself with a filter. That filter must not match the calling test, or each
  // run would start another.
  run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
  const bool finished = run.waitForFinished(240000);
  output = QString::fromLocal8Bit(run.readAll());
  if (!finished) {
    // The output is read before the kill, so what the run wrote up to the time limit is kept, with
    // the note added after it.
    run.kill();
    run.waitForFinished(5000);
    output += QStringLiteral("\n(the run did not finish in time)");
    return -1;
  }
  return run.exitCode();
}

}  // namespace

int RunTestsOnXServer(const QString& filter, QString& output) {
  TTestXServer x;
  if (!x.Start(output, QStringLiteral("1280x1024x24")))
    return -1;
  return RunOn(x, filter, output);
}

int RunTestsOnXServer(const QString& filter, QString& output, const QList<QRect>& monitors) {
  TTestXServer x;
  if (!x.StartWithMonitors(output, monitors))
    return -1;
  return RunOn(x, filter, output);
}

QList<QRect> TwoTestMonitors() {
  return {QRect(0, 0, 1024, 768), QRect(1024, 0, 800, 600)};
}

}  // namespace brevanto::test
