#pragma once
// The small window "Wachtwoord wijzigen": changes a password field of any
// table. The caller hands over the stored (protected) password, the table and
// the name of the field before it runs the window. The window checks the
// current password against the stored one, and on a new password that was
// typed twice the same puts the table in edit state and gives the field the
// protected form of the new password. Posting is the caller's.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brevanto {

class TDataSet;

class TWachtwoordWijzigenDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TWachtwoordWijzigenDialoog(QWidget* owner = nullptr);

  // Handed over by the caller before the window is shown.
  QString OpgeslagenWachtwoord;
  TDataSet* Tabel = nullptr;
  QString Veldnaam;

  QLabel* lblHuidig = nullptr;
  QLineEdit* edtHuidig = nullptr;
  QLineEdit* edtNieuw = nullptr;
  QLineEdit* edtBevestiging = nullptr;
  QPushButton* btnAnnuleren = nullptr;
  QPushButton* btnAccepteren = nullptr;

  // "A&ccepteren": closes with result 1 after storing the new password;
  // otherwise nothing happens and the window stays open.
  void AccepterenClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TWachtwoordWijzigenDialoog* WachtwoordWijzigenDialoog;

}  // namespace brevanto
