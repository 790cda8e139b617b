// The main block of Brevanto.
#include <QApplication>

#include "foundation/D_Webbrowser.h"
#include "platform/files/U_CoreDumps.h"
#include "platform/files/U_OwnFiles.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "shell/startup/U_Opstart.h"

int main(int argc, char* argv[]) {
  brevanto::SwitchCoreDumpsOff();
  brevanto::UseFolderModes(QString());
  brevanto::WebEngineVoorbereiden();
  brevanto::TBrevantoApplication app(argc, argv);
  brevanto::WebEngineNaApplicatie();
  QApplication::setApplicationVersion(QStringLiteral(BREVANTO_VERSION));
  // The installed desktop entry, which the taskbar progress names too.
  QGuiApplication::setDesktopFileName(QStringLiteral("brevanto"));
  return brevanto::BrevantoStarten(app);
}
