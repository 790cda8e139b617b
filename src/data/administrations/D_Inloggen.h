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
// Why the login is asked again (a backup's or a restore's re-opening): it
// follows the window's caption. Empty for an ordinary login.
extern QString InlogReden;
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
  // Fills in the built-in Administrator for an automatic login; with
  // wachtwoordBekend the default password is known to be right.
  void BeheerderInvullen(bool wachtwoordBekend);
  void KassasVoorbereiden();
  // Enables the built-in Administrator with the right to change rights,
  // adding it when missing; only a password that cannot be checked is set
  // to the default. True when its password is the default: one it set now,
  // or (checked only with standaardNodig) the one it holds.
  bool BeheerderToevoegenOfHerstellen(bool standaardNodig);
  // The guard when nobody can log in: the Administrator is enabled, and
  // logged in by itself only in an administration of nobody else that still
  // has the default password; otherwise the window asks its password.
  void BeheerderBewaken();
  // The login by the operating-system account linked to an employee; false
  // when no employee is linked to it.
  bool AccountLogin();
  // Links the employee to the current operating-system account.
  void AccountKoppelen(int nummer);

  QString adminFolder_;
  bool autoAccepteren_ = false;
  bool autoZonderControle_ = false;
};

extern TInloggenDialoog* InloggenDialoog;

// The operating-system account this program runs as, in the form the login
// links employees to: a keyed digest (HMAC-SHA256, lower-case hex) of the
// account's user id and user name, never the account itself. The key is
// this machine's /etc/machine-id, or where that cannot be read a random key
// of this installation kept owner-only in the machine-wide folder; a link is
// therefore valid on the machine where it was made. Empty text when the
// account or the key cannot be read.
QString GetWindowsUserSID();
// The digest of an account (a user id and its user name) under this
// machine's key; empty when the key cannot be read.
QString AccountDigest(uint uid, const QString& userName);
// Where the machine's identity is read; empty puts back "/etc/machine-id"
// (tests point it elsewhere).
void SetMachineIdFile(const QString& path);

// The run remembers the stored form of the built-in Administrator's password
// that it made or found to be the default one, so that one start hashes that
// password once; this forgets it (as a new start would).
void BeheerderWachtwoordVergeten();

// Shows the login window for the administration in folder; true when an
// employee logged in. False at once for an empty or missing folder.
bool ShowLoginDialog(const QString& folder, bool reconnect, bool autoLogin, const QString& autoLoginName);

}  // namespace brevanto
