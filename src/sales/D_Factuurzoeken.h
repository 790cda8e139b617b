#pragma once
// "Factuur zoeken": invoices found by (part of) their number, and the sale of
// the one chosen made current and opened in the sales window.

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;

namespace brevanto {

class TDataSetModel;
class TMBPagedQuery;

class TFactuurzoekenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TFactuurzoekenDialoog(QWidget* owner = nullptr);
  ~TFactuurzoekenDialoog() override;
  // Esc and "A&nnuleren" end with the modal result Cancel.
  void reject() override;

  QLineEdit* IntegerEdit1 = nullptr;
  QTableView* Grid_FactuurnummerZoeken = nullptr;
  QPushButton* Button1 = nullptr;  // "&Zoeken"
  QPushButton* Button_Annuleren = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  std::unique_ptr<TMBPagedQuery> Query1;

  // The invoices whose number, written as a whole number, holds the digits
  // typed, by number and key.
  void Button1Click();
  // The chosen invoice's customer and sale made current, the sales window
  // opened on its invoices; the window closes.
  void Button_AccepterenClick();
  void Grid_FactuurnummerZoekenDBTableView1DblClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TDataSetModel* model_ = nullptr;
};

}  // namespace brevanto
