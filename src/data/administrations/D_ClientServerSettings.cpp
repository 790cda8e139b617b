/*
 * Builds a small modal form in code and turns its three fields into a registration on the database
 * server plus a stored address and port. The constructor fills the fields once, so the global ID
 * has to be set beforehand. Accepting registers first and stores second, and an error raised by
 * the registration keeps the dialog open for another try. The result code tells the caller how it
 * ended.
 */
#include "data/administrations/D_ClientServerSettings.h"

#include "data/administrations/U_DbVerbinding.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_System.h"
#include "platform/dbserver/U_DbCluster.h"
#include "platform/ui/U_KnoppenRij.h"
#include "shell/services/U_CentralModule.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace brevanto {

TClientServerSettingsDialoog* ClientServerSettingsDialoog = nullptr;
QString ClientServerSettingsAdminID;

TClientServerSettingsDialoog::TClientServerSettingsDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ClientServerSettingsDialoog"));
  setWindowTitle(QStringLiteral("Databaseserver instellingen"));
  auto* layout = new QVBoxLayout(this);
  Label_Uitleg =
      new QLabel(QStringLiteral("Voer deze instellingen uit op de server zelf, als gebruiker met beheerdersrechten. "
                                "Werkt u niet op de server, kies dan Annuleren."),
                 this);
  Label_Uitleg->setObjectName(QStringLiteral("Label_Uitleg"));
  Label_Uitleg->setWordWrap(true);
  layout->addWidget(Label_Uitleg);

  auto* form = new QFormLayout;
  Edit_AdminID = new QLineEdit(this);
  Edit_AdminID->setObjectName(QStringLiteral("Edit_AdminID"));
  Edit_AdminID->setReadOnly(true);
  Edit_AdminID->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), Edit_AdminID));
  Edit_RemoteAddress = new QLineEdit(this);
  Edit_RemoteAddress->setObjectName(QStringLiteral("Edit_RemoteAddress"));
  Edit_RemotePort = new QLineEdit(this);
  Edit_RemotePort->setObjectName(QStringLiteral("Edit_RemotePort"));
  Edit_RemotePort->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), Edit_RemotePort));
  form->addRow(QStringLiteral("Administratie ID:"), Edit_AdminID);
  form->addRow(QStringLiteral("Remote Address:"), Edit_RemoteAddress);
  form->addRow(QStringLiteral("Remote Port:"), Edit_RemotePort);
  layout->addLayout(form);
  Label_Fout = new QLabel(this);
  Label_Fout->setObjectName(QStringLiteral("Label_Fout"));
  Label_Fout->setWordWrap(true);
  layout->addWidget(Label_Fout);

  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  Button_Accepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  // Enter in a field presses the cancel button, so registering takes a deliberate choice.
  Button_Annuleren->setDefault(true);
  layout->addLayout(KnoppenRij({Button_Annuleren, Button_Accepteren}));
  // The button ends with 2, while Escape goes through QDialog's own reject and gives 0; only 1
  // means accepted.
  connect(Button_Annuleren, &QPushButton::clicked, this, [this] { done(2); });
  connect(Button_Accepteren, &QPushButton::clicked, this, [this] { Button_AccepterenClick(); });

  Edit_AdminID->setText(ClientServerSettingsAdminID);
  QString host, address, error;
  // Without a local address the field stays empty and the reason appears below it; the user can
  // still type an address and accept.
  if (GetLocalIPAddress(host, address, error)) {
    Edit_RemoteAddress->setText(address);
    Label_Fout->hide();
  } else {
    Edit_RemoteAddress->clear();
    Label_Fout->setText(error);
    Label_Fout->show();
  }
  Edit_RemotePort->setText(QString::number(VoorgesteldeServerPoort()));
}

void TClientServerSettingsDialoog::Button_AccepterenClick() {
  const QString adminFolder = CentralModule ? CentralModule->AdminFolder : QString();
  bool blok = false;
  {
    // The inner block ends the busy object's life before the warning below can open.
    TBusyCursor busy;
    try {
      blok = DbServerBlokRegistreren(Edit_AdminID->text(), Edit_RemoteAddress->text(), Edit_RemotePort->text(),
                                     adminFolder);
    } catch (const EDbServerError& e) {
      // Nothing has been stored at this point: the typed values remain and the user can correct
      // them and accept again. Exceptions of other types leave this method.
      Label_Fout->setText(QString::fromStdString(e.what()));
      Label_Fout->show();
      return;
    }
  }
  // A false result only warns; the address and port are still stored and the dialog still closes
  // with 1.
  if (!blok)
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1,
                      QStringLiteral("No Basesettings for db server."));
  // Stored after the registration, so that one that throws leaves the previous address and port in
  // place.
  SetAdminRemoteAddress(Edit_RemoteAddress->text());
  SetAdminRemotePort(Edit_RemotePort->text());
  done(1);
}

}  // namespace brevanto
