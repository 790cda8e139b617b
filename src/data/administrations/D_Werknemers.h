#pragma once
// The employees window "Werknemers": the program's users with their personal
// data, login name and password, barcode, rights, scan-app access and
// signature, and the tasks signalled to each. It works directly on the data
// module's employees and tasks tables; the data module's record rules (never
// losing the last employee who may log in and change rights, the confirmed
// delete) apply to everything done here.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;

namespace brevanto {

class TDataControls;
class TDataSetModel;
class TMBTable;

class TWerknemersDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TWerknemersDialoog(QWidget* owner = nullptr);
  ~TWerknemersDialoog() override;

  // Set by the caller before showing: open on the signature tab.
  bool OpenSigantureTab = false;

  // The commands.
  void NieuwClick();
  void VerwijderenClick();
  void OngedaanMakenClick();
  void SluitenClick();
  void BarcodeVerwijderenClick();
  void BarcodesGenererenClick();
  void EmailOpstellenClick();
  void TakenClick();
  void InlognaamWijzigenClick();
  void WachtwoordWijzigenClick();

  QTableView* Grid = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* TabAlgemeen = nullptr;
  QWidget* TabTaken = nullptr;
  QWidget* TabInloggen = nullptr;
  QWidget* TabHandtekening = nullptr;
  QTabWidget* PageControlInloggen = nullptr;
  QWidget* TabAccount = nullptr;

  QLineEdit* edtTrefwoord = nullptr;
  QLineEdit* edtNaam = nullptr;
  QLineEdit* edtBarcode = nullptr;
  QLineEdit* edtEmail = nullptr;
  QCheckBox* chkInloggen = nullptr;
  QLineEdit* edtInlognaam = nullptr;
  QLineEdit* edtInlogww = nullptr;
  QCheckBox* chkSidAutologin = nullptr;
  QCheckBox* chkBarcodeLogin = nullptr;
  QGroupBox* grpScanApp = nullptr;
  QCheckBox* chkInlogScanApp = nullptr;
  QLineEdit* edtScanAppWachtwoord = nullptr;
  QPushButton* btnScanAppTonen = nullptr;
  QGroupBox* grpCalcForms = nullptr;
  // One box per right, in the order of the kinds.
  QList<QCheckBox*> chkRechten;
  QPlainTextEdit* memHandtekening = nullptr;
  QTableView* GridTaken = nullptr;

  QPushButton* btnNieuw = nullptr;
  QPushButton* btnVerwijderen = nullptr;
  QPushButton* btnOngedaanMaken = nullptr;
  QPushButton* btnSluiten = nullptr;
  QPushButton* btnBarcodesGenereren = nullptr;
  QPushButton* btnBarcodeVerwijderen = nullptr;
  QPushButton* btnEmailOpstellen = nullptr;
  QPushButton* btnTaken = nullptr;
  QPushButton* btnInlognaamWijzigen = nullptr;
  QPushButton* btnWachtwoordWijzigen = nullptr;
  QTimer* TimerTaken = nullptr;

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Enables and shows the controls that follow others and the commands.
  void Bijwerken();
  // Limits the tasks to the current employee.
  void TakenBeperken();
  // Posts a pending edit; false when the data module refused it.
  bool Bewaren();
  QString AdminMapVoorGeheim() const;

  TMBTable* werknemers_ = nullptr;
  TMBTable* taken_ = nullptr;
  TDataControls* velden_ = nullptr;
  TDataSetModel* model_ = nullptr;
  TDataSetModel* takenModel_ = nullptr;
  int takenVan_ = -2;
};

extern TWerknemersDialoog* WerknemersDialoog;

}  // namespace brevanto
