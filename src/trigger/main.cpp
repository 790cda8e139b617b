// Kassapuls: wakes the payment terminal when the till, running on a hosted
// desktop, leaves its trigger text on the clipboard that the remote desktop
// connection shares with this computer.
#include <QApplication>

#include <cstdio>

#include "platform/skin/U_Skin.h"
#include "trigger/U_TriggerForm.h"

int main(int argc, char* argv[]) {
  // Only X11 hands the clipboard to a window that is not focused (Wayland
  // gives it to the focused window alone), so Kassapuls runs on X11 or
  // XWayland unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "xcb");

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kassapuls"));
  QGuiApplication::setDesktopFileName(QStringLiteral("kassapuls"));
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    std::fprintf(stderr,
                 "kassapuls: running on the \"%s\" platform; only X11 (QT_QPA_PLATFORM=xcb) lets a minimized "
                 "window read the clipboard.\n",
                 qPrintable(QGuiApplication::platformName()));
  brevanto::skin::ApplySkin(app);

  brevanto::trigger::TForm1 form;
  form.show();
  return app.exec();
}
