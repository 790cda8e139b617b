#pragma once
// The dialog "Databaseserver instellingen": registers the open administration
// on the database server of this machine. It shows the administration's ID
// on the server, proposes this machine's address and a free port, and on
// "A&ccepteren" writes the administration's block into the server's ini and
// the address and port into "dbserver.ini". It is meant to be used on the
// server itself; elsewhere the user cancels it.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brevanto {

class TClientServerSettingsDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TClientServerSettingsDialoog(QWidget* owner = nullptr);

  QLabel* Label_Uitleg = nullptr;
  QLineEdit* Edit_AdminID = nullptr;
  QLineEdit* Edit_RemoteAddress = nullptr;
  QLineEdit* Edit_RemotePort = nullptr;
  QLabel* Label_Fout = nullptr;
  QPushButton* Button_Annuleren = nullptr;
  QPushButton* Button_Accepteren = nullptr;

  // "A&ccepteren": the block and "dbserver.ini"; the dialog closes with 1.
  void Button_AccepterenClick();
};

// The dialog while it exists, else nullptr.
extern TClientServerSettingsDialoog* ClientServerSettingsDialoog;
// The AdminID the dialog shows; set before it is made.
extern QString ClientServerSettingsAdminID;

}  // namespace brevanto
