#pragma once
// "Extra heffingen": one extra levy of the data module's current article,
// its kind and amount per unit. The article window stores or cancels the
// row by the result.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace brevanto {

class TDataControls;
class TLookupCombo;

class TExtraheffingenWijzigenDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TExtraheffingenWijzigenDialoog(QWidget* owner = nullptr);
  ~TExtraheffingenWijzigenDialoog() override;

  TLookupCombo* cbEcotaxes = nullptr;
  QLineEdit* edtHeffing = nullptr;
  QPushButton* btnAccepteren = nullptr;
  QPushButton* btnAnnuleren = nullptr;

 private:
  TDataControls* velden_ = nullptr;
};

extern class TExtraheffingenWijzigenDialoog* ExtraheffingenWijzigenDialoog;

}  // namespace brevanto
