#pragma once
// "Combinatieartikel": one combination offer of the data module's current
// article: the article offered with it, from what quantity, at what price.
// Picking the article takes its current sales price; a quantity left at 0
// becomes 1 when the window closes. The article window stores or cancels
// the row by the result.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brevanto {

class TDataControls;

class TCombinatieartikelWijzigenDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TCombinatieartikelWijzigenDialoog(QWidget* owner = nullptr);
  ~TCombinatieartikelWijzigenDialoog() override;

  QLineEdit* edtOmschrijving = nullptr;
  QLineEdit* edtMaat = nullptr;
  QPushButton* btnSelecteren = nullptr;
  QLineEdit* edtBijaantalvan = nullptr;
  QLineEdit* edtPrijs = nullptr;
  QPushButton* btnAccepteren = nullptr;
  QPushButton* btnAnnuleren = nullptr;

  void Selecteren();

 protected:
  void done(int result) override;

 private:
  void ArtikelTonen();
  TDataControls* velden_ = nullptr;
};

extern class TCombinatieartikelWijzigenDialoog* CombinatieartikelWijzigenDialoog;

}  // namespace brevanto
