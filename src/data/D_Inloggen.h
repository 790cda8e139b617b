#pragma once
// The login window "Inloggen": after an administration's database is
// connected, an employee logs in before any table is opened. Besides name and
// password it logs in by a scanned barcode, by a name the caller hands over
// (an employee switch), by the command line's name and password, and by
// itself for the built-in "Administrator" of a fresh administration. A
// successful login sets the current employee and till and reads the rights.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace brevanto {

// The result of the last login window.
extern bool Ingelogd;
// Set around the re-opening of an employee switch: the window cannot be
// cancelled meanwhile.
extern bool WerknemerWisselBezig;
// Set while a backup is being restored: the login asks for no employee.
extern bool BackupTerugzettenBezig;

// The login name and password of the command line (an unattended start);
// the password is never logged or shown.
void SetCommandLineLogin(const QString& naam, const QString& wachtwoord);
QString CommandLineLoginName();

class TInloggenDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TInloggenDialoog(QWidget* owner = nullptr);
  ~TInloggenDialoog() override;

  void SetAdminFolder(const QString& folder);

  bool AutoLogin = false;
  QString AutoLoginName;
  bool AutoLoginWithoutPasswordCheck = false;

  // Before the window is shown: employees, the built-in Administrator, the till choice
  // and the automatic routes.
  void FormShow();
  // "A&ccepteren": the barcode lookup, then Accept.
  void AccepterenClick();
  // Accepts the name and password in the fields (or without the password
  // check when skip is set).
  void Accept(bool skipPasswordCheck);

  QLineEdit* edtInlognaam = nullptr;
  QLineEdit* edtWachtwoord = nullptr;
  QComboBox* cbKassa = nullptr;
  QCheckBox* chkKoppelen = nullptr;
  QPushButton* btnAccepteren = nullptr;
  QPushButton* btnAnnuleren = nullptr;
  QTimer* Timer1 = nullptr;

 public slots:
  void reject() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Timer1Timer();
  void Sluiten();
  void BeheerderInvullen();
  void KassasVoorbereiden();
  void BeheerderToevoegenOfHerstellen();

  QString adminFolder_;
  bool autoAccepteren_ = false;
};

extern TInloggenDialoog* InloggenDialoog;

// Shows the login window for the administration in folder; true when an
// employee logged in. False at once for an empty or missing folder.
bool ShowLoginDialog(const QString& folder, bool reconnect, bool autoLogin, const QString& autoLoginName);

}  // namespace brevanto
