#pragma once
// "Aantal wijzigen": a new quantity for a sale or purchase line within the
// bounds its caller sets; and "Prijs wijzigen", the old and the new price of
// a line, which the caller reads.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace brevanto {

// Shows the minimum check box of every quantity window (the purchase window
// sets it when received goods do not change stock by themselves).
extern bool ControleMinimumAantalTonen;

class TAantalWijzigenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TAantalWijzigenDialoog(QWidget* owner = nullptr);
  // Esc and the cancel buttons end with the modal result Cancel.
  void reject() override;

  QLineEdit* Edit_OorsAantal = nullptr;
  QLineEdit* Edit_NieuwAantal = nullptr;
  QWidget* LI_ControleMinimumAantal = nullptr;
  QCheckBox* CheckBox_ControleMinimumAantal = nullptr;
  QPushButton* Button2 = nullptr;  // "A&ccepteren"
  QPushButton* Button1 = nullptr;  // "A&nnuleren"

  // The bounds, set by the caller after creation. Unticking the minimum
  // check allows down to the ultimate minimum.
  double MinimumAantal = -9000000000.0;
  double UiterstMinimumAantal = -9000000000.0;
  double MaxAantal = 9000000000.0;

  void FormCreate();
  void FormShow();
  // Accept: closes with OK when the new quantity lies within the bounds.
  void Button2Click();

 protected:
  void showEvent(QShowEvent* event) override;
};

class TBedragWijzigenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TBedragWijzigenDialoog(QWidget* owner = nullptr);
  // Esc and the cancel buttons end with the modal result Cancel.
  void reject() override;

  QLineEdit* Edit_OorsBedrag = nullptr;
  QLineEdit* Edit_NieuwBedrag = nullptr;
  QPushButton* Button_Annuleren = nullptr;
  QPushButton* Button_Accepteren = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace brevanto
