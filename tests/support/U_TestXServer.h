#pragma once
// A real X server of the test's own (Xvfb), for what the offscreen platform
// cannot show: Xvfb picks a free display and reports it through a pipe, so
// tests running side by side never share one. A window manager (openbox)
// can run on it, as on a desktop.

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

namespace brevanto::test {

class TTestXServer {
 public:
  TTestXServer() = default;
  ~TTestXServer();
  TTestXServer(const TTestXServer&) = delete;
  TTestXServer& operator=(const TTestXServer&) = delete;

  // Starts Xvfb with one screen of the given size; false with error when it
  // does not come up.
  bool Start(QString& error, const QString& screen = QStringLiteral("800x600x24"));
  // Starts Xvfb with one screen that holds the given monitors side by side,
  // as a till with a second monitor has them: Qt sees a screen per monitor,
  // the first the primary. Xvfb has one output only, so the monitors are
  // made with RandR's monitor list over one frame buffer around them all.
  bool StartWithMonitors(QString& error, const QList<QRect>& monitors);
  // Starts openbox on the display; false with error when it does not run.
  bool StartWindowManager(QString& error);
  QString Display() const { return display_; }
  // The test's environment with DISPLAY set to this server and Qt on xcb.
  QProcessEnvironment Environment() const;

 private:
  bool StartServer(QString& error, const QStringList& screenArguments);
  QProcess server_;
  QProcess windowManager_;
  QString display_;
};

// Runs the tests of this test program that match filter again, on an X
// server of their own with a window manager (1280x1024): the exit code of
// that run (-1 when the server, the window manager or the run did not come
// about), and what it wrote, or why it did not run, in output.
int RunTestsOnXServer(const QString& filter, QString& output);
// The same on a server with the given monitors (StartWithMonitors).
int RunTestsOnXServer(const QString& filter, QString& output, const QList<QRect>& monitors);

// A till's monitor and a customer display's: 1024x768 with 800x600 right of
// it.
QList<QRect> TwoTestMonitors();

}  // namespace brevanto::test
