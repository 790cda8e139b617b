#pragma once
// "Kassabonnen naar factuur": a period and a customer; the customer's till
// receipts of the period that are on no invoice yet become one invoice,
// printed when asked.

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace brevanto {

// The form while it is shown (the form runner's slot).
extern QDialog* KassabonnenNaarFactuurDialoog;

class TKassabonnenNaarFactuurDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TKassabonnenNaarFactuurDialoog(QWidget* owner = nullptr);

  QGroupBox* GroupBox_Periode = nullptr;
  QDateEdit* DateEdit_PeriodeVan = nullptr;
  QDateEdit* DateEdit_PeriodeTM = nullptr;
  QGroupBox* GroupBox_Klant = nullptr;
  QLineEdit* DBEdit_Bedrijfsnaam = nullptr;
  QLineEdit* DBEdit_Contactpersoon = nullptr;
  QPushButton* Button4 = nullptr;
  QGroupBox* GroupBox_Afdrukken = nullptr;
  QCheckBox* CheckBox_Factuurafdrukken = nullptr;
  QPushButton* cxButton1 = nullptr;
  QPushButton* cxButton2 = nullptr;

  // The default period: the whole previous calendar month of today.
  void FormCreate();
  // The standard till customer becomes the current customer.
  void FormShow();
  // "&Selecteren...": the customers window; the customer current when it
  // closes is the dialog's.
  void Button4Click();
  // "A&ccepteren": the conversion, printing, and the dialog closes.
  void cxButton1Click();

  // The data module's current customer (its number; -1: none).
  int Klantnummer() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void KlantTonen();
  bool getoond_ = false;
};

}  // namespace brevanto
