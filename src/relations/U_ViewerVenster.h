#pragma once
// What the program's document viewers have in common as windows: named and
// captioned as the form runner and translations know them, maximised over a
// minimum, and the printer list fresh (a viewer prints on what it lists).

#include <QDialog>

#include "shell/services/U_CentralModule.h"

namespace brevanto {

inline void ViewerVensterInrichten(QDialog& venster, const QString& naam, const QString& titel) {
  venster.setObjectName(naam);
  venster.setWindowTitle(titel);
  venster.setMinimumSize(640, 480);
  venster.setWindowState(venster.windowState() | Qt::WindowMaximized);
  if (CentralModule)
    CentralModule->RefreshPrinters(false);
}

}  // namespace brevanto
