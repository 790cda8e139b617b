#pragma once
// The window that changes the stored last invoice number ("Factuurnummering
// aanpassen"), opened from the carry-out window's "Nr": the next proposal is
// the number accepted here + 1.
//
// The window reads the stored number when it is shown and writes it in a
// small transaction of its own when it is accepted; it holds no row of the
// database while the user types.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QSpinBox;

namespace brevanto {

class TFactuurNummerAanpassenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TFactuurNummerAanpassenDialoog(QWidget* owner = nullptr);

  // The stored number + 1 after an accept, as the carry-out window shows it
  // (without looking whether it exists: the run steps past it).
  QString VolgendNummer() const { return volgendNummer_; }

  QSpinBox* SpinEdit() const { return SpinEdit1; }
  QPushButton* AccepterenButton() const { return Button2; }
  QPushButton* AnnulerenButton() const { return Button1; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void Button2Click();
  void Button1Click();

  QLabel* Label1;
  QLabel* Label2;
  QSpinBox* SpinEdit1;
  QPushButton* Button2;
  QPushButton* Button1;
  QString volgendNummer_;
};

extern TFactuurNummerAanpassenDialoog* FactuurNummerAanpassenDialoog;

// Shows the window modally through the form runner: true after "A&ccepteren",
// with the carry-out window's new number in volgendNummer.
bool FactuurnummeringAanpassen(QString& volgendNummer);

}  // namespace brevanto
