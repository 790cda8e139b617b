/*
 * Exports the logged-in employee's agenda to an iCalendar file, imports one into it, or does both,
 * as the two boxes say. All work happens in cxButton1Click: it first asks for the paths, then runs
 * the steps on the shared scheduler storage with its signals blocked, rereads that storage after
 * an import, and reports failures last. An empty path stands for a step that was not ticked or
 * whose file dialog was cancelled, and that step is skipped.
 */
#include "relations/D_AgendaSynchroniseren.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_Scheduler.h"
#include "platform/ui/U_SchedulerStorage.h"
#include "relations/U_AgendaNaarICalendar.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace brevanto {

TAgendaSynchroniserenVenster::TAgendaSynchroniserenVenster(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("OutlookSynchroniserenMetAgendaDialoog"));
  setWindowTitle(QStringLiteral("Agenda synchroniseren"));
  CheckBox_Export = new QCheckBox(QStringLiteral("Synchroniseer Microsoft Outlook met de agenda"), this);
  CheckBox_Export->setObjectName(QStringLiteral("CheckBox_Export"));
  Label_Export = new QLabel(QStringLiteral("Afspraken uit de agenda worden gekopieerd naar Microsoft Outlook"), this);
  Label_Export->setObjectName(QStringLiteral("Label_Export"));
  CheckBox_Import = new QCheckBox(QStringLiteral("Synchroniseer de agenda met Microsoft Outlook"), this);
  CheckBox_Import->setObjectName(QStringLiteral("CheckBox_Import"));
  Label_Import = new QLabel(QStringLiteral("Afspraken uit Microsoft Outlook worden gekopieerd naar de agenda"), this);
  Label_Import->setObjectName(QStringLiteral("Label_Import"));
  for (QLabel* l : {Label_Export, Label_Import}) {
    l->setWordWrap(true);
    l->setIndent(20);
  }
  cxButton1 = new QPushButton(QStringLiteral("A&ccepteren"), this);
  cxButton1->setObjectName(QStringLiteral("cxButton1"));
  // Enter accepts, so with both boxes clear it just closes the window.
  cxButton1->setDefault(true);
  cxButton2 = new QPushButton(QStringLiteral("A&nnuleren"), this);
  cxButton2->setObjectName(QStringLiteral("cxButton2"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CheckBox_Export);
  layout->addWidget(Label_Export);
  layout->addSpacing(8);
  layout->addWidget(CheckBox_Import);
  layout->addWidget(Label_Import);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({cxButton1, cxButton2}));
  setMinimumSize(420, 180);
  connect(cxButton1, &QPushButton::clicked, this, &TAgendaSynchroniserenVenster::cxButton1Click);
  connect(cxButton2, &QPushButton::clicked, this, &TAgendaSynchroniserenVenster::reject);
}

void TAgendaSynchroniserenVenster::cxButton1Click() {
  // Without a data module or storage there is nothing to synchronise, and the window closes as if
  // accepted.
  TSchedulerStorage* storage = DataMod_Ord ? DataMod_Ord->SchedulerDBStorage.storage : nullptr;
  if (!storage) {
    accept();
    return;
  }
  // DataMod_Ord needs no test here: a storage was found, so the module exists.
  TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
  const int medewerker = LoggedInEmployeeNumber;
  // The files are asked before the work, so the busy cursor covers only it.
  QString exportPad, importPad;
  if (CheckBox_Export->isChecked()) {
    // The file dialog starts in the download folder, or in the home folder when there is no
    // central module.
    const QString map = CentralModule ? CentralModule->DownloadDir() : QDir::homePath();
    TBRSaveDialog opslaan(map, QStringLiteral("agenda.ics"), ocdtICalendar, windowTitle(), false);
    if (opslaan.Execute() && !opslaan.fFileName.isEmpty())
      exportPad = opslaan.fFileName;
  }
  if (CheckBox_Import->isChecked()) {
    const QString map = CentralModule ? CentralModule->DownloadDir() : QDir::homePath();
    // One file is imported; if the dialog returns more, the first is taken.
    TBROpenDialog openen(map, ocdtICalendar, windowTitle(), false);
    if (openen.Execute(false) && !openen.fFiles.isEmpty())
      importPad = openen.fFiles.first();
  }
  // Both results are looked at only when their path is filled, so a skipped step can't raise a
  // message.
  rAgendaExport uitvoer;
  rAgendaImport invoer;
  {
    // The cursor lives as long as this block and is gone before a message is shown.
    TBusyCursor bezig;
    // The scheduler is drawn once, after both steps.
    QWidget* scherm = Hoofdscherm ? Hoofdscherm->Scheduler : nullptr;
    if (scherm)
      scherm->setUpdatesEnabled(false);
    {
      // Keeps listeners from reacting to the storage during the steps. The blocker ends before
      // Lezen below, so the signals of that reread do get through. The export goes first, so its
      // file holds the agenda as it was before the import.
      const QSignalBlocker stil(storage);
      if (!exportPad.isEmpty())
        uitvoer = AgendaNaarICalendar(*storage, db, medewerker, exportPad);
      if (!importPad.isEmpty())
        invoer = ICalendarNaarAgenda(*storage, db, medewerker, importPad);
    }
    // Rereads the period the storage already covers. Only the path is tested, so this happens
    // after a failed import too.
    if (!importPad.isEmpty())
      storage->Lezen(storage->Van(), storage->Tot());
    if (scherm)
      scherm->setUpdatesEnabled(true);
  }
  // The two steps fail independently, so both messages can appear, one after the other.
  if (!exportPad.isEmpty() && !uitvoer.gelukt)
    ShowMessageDialog(windowTitle(), 32110, exportPad, uitvoer.fout, kMsgWaarschuwing);
  // A file that is no calendar gets message 32190, another import failure 32191.
  if (!importPad.isEmpty() && !invoer.gelukt)
    ShowMessageDialog(windowTitle(), invoer.geenKalender ? 32190 : 32191, importPad, invoer.fout, kMsgWaarschuwing);
  accept();
}

}  // namespace brevanto
