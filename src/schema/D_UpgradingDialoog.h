#pragma once
// The upgrade dialog: shown when an administration's data version is older
// than the program's, it runs the whole upgrade by itself once it is on
// screen (from its timer), shows the progress in one line and closes with 1
// (every step that ran succeeded) or 2 (a step failed). The user cannot end
// the run: the window has no close box and ignores Escape.
//
// Without being shown the same class carries the schema operations that other
// parts of the program need outside an upgrade: the base-schema creation for
// a new database and the login columns of Werknemers for the login.

#include "schema/U_SchemaChanges.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <memory>

namespace brevanto {

class TActivityIndicator;
class TUpgradeRun;

class TUpgradingDialoog : public QDialog, public TSchemaChanges {
  Q_OBJECT

 public:
  // Modal results.
  static constexpr int mrGeslaagd = 1;
  static constexpr int mrMislukt = 2;

  explicit TUpgradingDialoog(QWidget* parent = nullptr);
  ~TUpgradingDialoog() override;

  // The administration whose version file the dialog works on (its database:
  // SetDatabase).
  void SetAdminFolder(const QString& folder);
  QString AdminFolder() const { return adminFolder_; }

  // --- fields of the run --------------------------------------------------
  double NieuweVersie = 0;   // the step being considered or applied
  QString DataVersion;       // the version text as read from the version file
  double VanVersie = 0;      // the data version at the start; 99999999 after a failed step
  bool ClosingForm = false;  // true once the dialog has started to close
  bool UpgradeGeslaagd = true;

  // Set by OldDatabases when the administration's version could not be told
  // (message 31310 was shown): the opening stops.
  bool VersionUnknown = false;

  // --- the version --------------------------------------------------------
  // True when the administration's data version is below the current one.
  // With a database the version is the one ResolveDataVersion decides (the
  // database's, else the file's, which the database then keeps); without
  // one only the file is read, where a missing or garbled file counts as old.
  bool OldDatabases();

  // --- schema operations: those of TSchemaChanges, and ---------------------
  // makes sure Werknemers has the three columns of the sign-on login.
  void CheckBasicsForLogin();

  // --- the run --------------------------------------------------------------
  // The whole upgrade run and the payment-system definitions.
  void RunUpgrade();
  void UpdatePaymentSystems();
  // Asks the dialog to close. During the run this only marks it: the result
  // is settled when the run has ended.
  void Sluiten();

  // Components.
  QLabel* lblDescription = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label_State = nullptr;
  QLabel* Label2 = nullptr;
  TActivityIndicator* ActivityIndicator = nullptr;
  QTimer* Timer1 = nullptr;

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void Timer1Timer();

 private:
  void FormClose();

  QString adminFolder_;
  // The run of the timer event (U_UpgradeRun.h); kept for the payment
  // systems that follow it.
  std::unique_ptr<TUpgradeRun> run_;
  bool running_ = false;
  bool closeRequested_ = false;
  bool closing_ = false;
};

// The dialog while it exists (the form runner keeps it), else nullptr.
extern TUpgradingDialoog* UpgradingDialoog;

}  // namespace brevanto
