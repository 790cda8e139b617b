/*
 * Runs the export of the customers table to a contacts file from a small dialog, on the same
 * thread as the window. Button1Click asks for the file, posts a pending edit and calls
 * RelatiesNaarVCard, whose progress callback moves the bar and now and then lets waiting events
 * through. Those events can reach reject, which during an export only sets stoppen_; the callback
 * passes that on as its return value, and bezig_ tells both methods that an export is under way.
 */
#include "relations/D_RelatiesExporteren.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "platform/ui/U_KnoppenRij.h"
#include "relations/U_RelatiesNaarVCard.h"
#include "shell/services/U_CentralModule.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

TRelatiesExporterenVenster::TRelatiesExporterenVenster(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("RelatiesExporterenNaarOutlook"));
  setWindowTitle(QStringLiteral("Relaties exporteren naar Outlook"));
  Label1 = new QLabel(QStringLiteral("Klanten:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  // A range of 0 to 0 would make the bar show an endless busy animation, so it starts as an empty
  // bar of one step until the export reports its total.
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);
  Label1->setBuddy(ProgressBar1);
  Button1 = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(ProgressBar1);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({Button1, Button2}));
  setMinimumSize(360, 130);
  resize(420, 140);
  connect(Button1, &QPushButton::clicked, this, &TRelatiesExporterenVenster::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TRelatiesExporterenVenster::reject);
}

void TRelatiesExporterenVenster::reject() {
  // While the export runs, Esc and "A&nnuleren" stop it; the window closes
  // when the export has let go.
  if (bezig_) {
    stoppen_ = true;
    return;
  }
  QDialog::reject();
}

void TRelatiesExporterenVenster::Button1Click() {
  // Events are handled during the export, so a second call could arrive while the first is still
  // running; bezig_ turns it away.
  if (bezig_ || !DataMod_Ord || !DataMod_Ord->Klanten_Table)
    return;
  const QString map = CentralModule ? CentralModule->DownloadDir() : QDir::homePath();
  TBRSaveDialog opslaan(map, QStringLiteral("relations.vcf"), ocdtVCard, windowTitle(), false);
  if (!opslaan.Execute() || opslaan.fFileName.isEmpty())
    return;
  TDataSet& klanten = *DataMod_Ord->Klanten_Table;
  // A customer still being edited is posted first, so the export does not run over a half-finished
  // row.
  if (klanten.Active() && (klanten.State() == dsEdit || klanten.State() == dsInsert))
    klanten.Post();
  bezig_ = true;
  stoppen_ = false;
  Button1->setEnabled(false);
  rVCardExport r;
  {
    TBusyCursor bezig;
    // For 120 customers events are handled at 50, 100 and 120. A stop heard there sets stoppen_
    // before the return, so the same call already answers false.
    r = RelatiesNaarVCard(klanten, opslaan.fFileName, QDateTime::currentDateTime(), [this](int gedaan, int totaal) {
      if (ProgressBar1->maximum() != totaal)
        ProgressBar1->setRange(0, totaal);
      ProgressBar1->setValue(gedaan);
      // Drawn and Esc heard now and then, not per customer.
      if (gedaan % 50 == 0 || gedaan == totaal)
        QApplication::processEvents();
      return !stoppen_;
    });
  }
  // Cleared before the outcome is handled, so from here on Esc closes the window again instead of
  // asking for a stop.
  bezig_ = false;
  Button1->setEnabled(true);
  if (r.gestopt) {
    QDialog::reject();
    return;
  }
  if (!r.gelukt) {
    // The window stays open after a failure, so the user can try again with another file.
    ShowMessageDialog(windowTitle(), 32110, opslaan.fFileName, r.fout, kMsgWaarschuwing);
    return;
  }
  accept();
}

}  // namespace brevanto
