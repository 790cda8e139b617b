#pragma once
// "FTP-profielen": the connection profiles of the shops, edited directly in
// the data module's profile table. The list shows them by description; the
// editors on the right are bound to the current row. The password is never
// shown, only whether one is set; what is typed is stored protected.

#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brevanto {

class TDataSetVolger;

class TDataControls;
class TGeheimEdit;
class TMBTable;
class TRadioGroup;
class TcxGridDBTableView;

class TFTPProfielenDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TFTPProfielenDialoog(QWidget* owner = nullptr);
  ~TFTPProfielenDialoog() override;

  // The rules behind the buttons, without a click.
  void Nieuw();
  void Ongedaan();
  void Verwijderen();
  void Dupliceren();
  void KeysBeheren();
  // The sub-folder check (30782/30783 when the sub-folder is not part of the
  // destination folder); true when nothing was to say.
  bool SubmapControleren();
  // Closing: the check, then pending edits posted; false (window stays) when
  // the post failed.
  bool Sluiten();

  TcxGridDBTableView* Grid = nullptr;
  QLineEdit* edtOmschrijving = nullptr;
  TRadioGroup* rgProtocol = nullptr;
  QLineEdit* edtServer = nullptr;
  TRadioGroup* rgAuthenticatie = nullptr;
  QLineEdit* edtGebruiker = nullptr;
  QLabel* lblWachtwoord = nullptr;
  TGeheimEdit* edtWachtwoord = nullptr;
  QGroupBox* grpPublicKey = nullptr;
  QPlainTextEdit* memPublicKey = nullptr;
  QPushButton* btnKeysBeheren = nullptr;
  QLineEdit* edtPoort = nullptr;
  QCheckBox* chkPassive = nullptr;
  QLineEdit* edtDoelmap = nullptr;
  QLineEdit* edtSubmap = nullptr;
  QLineEdit* edtUrl = nullptr;
  QLabel* lblPadNaarBasis = nullptr;
  QLineEdit* edtPadNaarBasis = nullptr;
  QPushButton* btnNieuw = nullptr;
  QPushButton* btnOngedaan = nullptr;
  QPushButton* btnVerwijderen = nullptr;
  QPushButton* btnDupliceren = nullptr;
  QPushButton* btnSluiten = nullptr;

 public slots:
  // Esc and "&Sluiten": closes after posting (see Sluiten).
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void Bijwerken();
  void ProtocolGekozen(int index);
  bool Posten();

  std::unique_ptr<TDataSetVolger> staat_;
  TMBTable* tabel_ = nullptr;
  TDataControls* velden_ = nullptr;
  bool bijwerken_ = false;
  bool poortTypen_ = false;
};

}  // namespace brevanto
