#include "shell/startup/U_Opstart.h"

#include "shell/services/U_Reservekopie.h"

#include "data/administrations/D_BedrijfSelecteren.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_System.h"
#include "platform/skin/U_Skin.h"
#include "platform/ui/U_StandaardKnop.h"
#include "relations/D_AfspraakEditor.h"
#include "relations/D_DocumentSamenvoegen.h"
#include "relations/U_DataMod_Print.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "shopconfig/U_MultiShop.h"

#include <QApplication>

#include <memory>

namespace brevanto {

int BrevantoStarten(TBrevantoApplication& app) {
  skin::ApplySkin(app);
  // Enter presses only the button a window makes its default.
  GeenAutoStandaardKnoppen();
  QApplication::setApplicationName(QStringLiteral("Brevanto"));
  RechtencontroleInstalleren();
  // Every appointment the agenda opens shows its customer.
  AfspraakEditorRegistreren();
  // What a killed backup left in the temporary folder goes now.
  VerlatenWerkmappenOpruimen();
  // The shop list exists before any window that fills shop tabs from it.
  TMultiShopEigenaar multiShop;

  // The start display: the selection window without its tiles.
  BedrijfSelecterenDialoog = new TBedrijfSelecterenDialoog(nullptr);
  BedrijfSelecterenDialoog->StartDisplay();
  BedrijfSelecterenDialoog->show();

  std::unique_ptr<TCentralModule> centralModule;
  std::unique_ptr<THoofdscherm> hoofdscherm;
  std::unique_ptr<TDataMod_Ord> dataModOrd;
  std::unique_ptr<TDataMod_Mut> dataModMut;
  std::unique_ptr<TDataMod_Print> dataModPrint;
  std::unique_ptr<TdlgDocumentSamenvoegen> documentSamenvoegen;
  try {
    PrescribedWait(10);
    centralModule = std::make_unique<TCentralModule>();
    hoofdscherm = std::make_unique<THoofdscherm>();
    // The idle handler, the activation guard and the key filter look after it.
    ApplicationHandlersInstalleren();
    // The settings window lives for the whole run from its first opening,
    // hidden between uses; built at start it would cost every start its
    // forty pages. The checked delete dialog, too, is made by its first
    // delete.
    dataModOrd = std::make_unique<TDataMod_Ord>();
    // The stock module follows the data module whose connection it books on.
    dataModMut = std::make_unique<TDataMod_Mut>();
    // The print module's documents read both.
    dataModPrint = std::make_unique<TDataMod_Print>();
    // The recipients window keeps its state between the mailings of a run.
    documentSamenvoegen = std::make_unique<TdlgDocumentSamenvoegen>();
    PrescribedWait(1500);
  } catch (...) {
    if (BedrijfSelecterenDialoog)
      BedrijfSelecterenDialoog->RunDisplay();
    throw;
  }
  if (BedrijfSelecterenDialoog)
    BedrijfSelecterenDialoog->RunDisplay();

  // The administration is opened before the main window is mapped; a start
  // that stopped ends here, quietly.
  const int result = HoofdschermDraaien(*hoofdscherm);
  FreeAndNilSafe(BedrijfSelecterenDialoog);
  FreeAndNilSafe(VerwijderUitDB_OrdDialoog);
  documentSamenvoegen.reset();
  hoofdscherm.reset();
  dataModPrint.reset();
  dataModMut.reset();
  dataModOrd.reset();
  centralModule.reset();
  InternationaliseerderVrijgeven();
  return result;
}

}  // namespace brevanto
