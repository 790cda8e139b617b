// The main of every test executable.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/ui/U_GuardedApplication.h"

#include <cstdlib>

#include <unistd.h>

namespace brevanto::test {
void SetTestRoot(const QString& root);
}

int main(int argc, char** argv) {
  // Everything the program may write goes below one private folder per test
  // process, set up before Qt reads any of these variables.
  QTemporaryDir root(QDir::tempPath() + QStringLiteral("/brevanto-test-XXXXXX"));
  if (!root.isValid())
    return 2;
  const QString base = root.path();
  const auto place = [&](const char* variable, const QString& relative) {
    const QString path = base + QLatin1Char('/') + relative;
    QDir().mkpath(path);
    qputenv(variable, QFile::encodeName(path));
  };
  place("HOME", QStringLiteral("home"));
  place("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
  place("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
  place("XDG_STATE_HOME", QStringLiteral("home/.local/state"));
  place("XDG_CACHE_HOME", QStringLiteral("home/.cache"));
  place("TMPDIR", QStringLiteral("tmp"));
  place("BREVANTO_PROGRAM_DIR", QStringLiteral("program"));
  place("BREVANTO_MACHINE_DIR", QStringLiteral("machine"));
  place("BREVANTO_PUBLIC_DIR", QStringLiteral("public"));
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(base + QStringLiteral("/runtime")));
  QDir().mkpath(base + QStringLiteral("/runtime"));
  QFile::setPermissions(base + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  brevanto::test::SetTestRoot(base);
  // The embedded browser shares OpenGL contexts, set before the application
  // object as the program does; the tests run as root, where Chromium's
  // sandbox refuses to start, so only there it is switched off.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

  ::testing::InitGoogleTest(&argc, argv);
  // As in the program, no error leaves an event handler through Qt's loop.
  brevanto::TGuardedApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
