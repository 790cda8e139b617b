// The main block of Brevanto.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "data/U_Modules.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/paths/U_Locations.h"
#include "platform/skin/U_Skin.h"
#include "shell/U_ApplicationEvents.h"

int main(int argc, char* argv[]) {
  brevanto::TBrevantoApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Brevanto"));
  QApplication::setApplicationVersion(QStringLiteral(BREVANTO_VERSION));
  brevanto::skin::ApplySkin(app);
  brevanto::InternationaliseerderAanmaken();
  brevanto::RechtencontroleInstalleren();

  // Until the start-up order exists, the window shows where the program keeps
  // its files on this machine.
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Brevanto"));
  auto* label = new QLabel(&window);
  namespace loc = brevanto::locations;
  label->setText(QStringLiteral("Brevanto %1\n\nProgram folder: %2\nMachine folder: %3\nPublic documents: %4")
                     .arg(QApplication::applicationVersion(), loc::ProgramFolder(), loc::MachineFolder(),
                          loc::PublicDocumentsFolder()));
  label->setMargin(24);
  window.setCentralWidget(label);
  window.resize(640, 240);
  window.show();
  brevanto::InternationaliseerForm->OpstartVertalen();
  const int result = app.exec();
  brevanto::InternationaliseerderVrijgeven();
  return result;
}
