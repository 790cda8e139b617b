#pragma once
// "Cadeau-artikelen": one gift article of the current gift step: the price
// at which it is given and, through the picker, the article itself. The
// caller inserts or edits the row and posts or cancels it by the result (1
// for "A&ccepteren").

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brevanto {

class TDataControls;

class TCadeauArtikelenWijzigenDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TCadeauArtikelenWijzigenDialoog(QWidget* owner = nullptr);
  ~TCadeauArtikelenWijzigenDialoog() override;

  // "&Selecteren": the picked article (1 or more) becomes the row's.
  void Selecteren();
  // The article's description and size as the row's calculated fields give
  // them.
  void ArtikelTonen();

  QLineEdit* edtPrijs = nullptr;
  QLabel* lblOmschrijving = nullptr;
  QLabel* lblMaat = nullptr;
  QPushButton* btnSelecteren = nullptr;
  QPushButton* btnAccepteren = nullptr;
  QPushButton* btnAnnuleren = nullptr;

 private:
  std::unique_ptr<TDataControls> velden_;
};

extern class TCadeauArtikelenWijzigenDialoog* CadeauArtikelenWijzigenDialoog;

}  // namespace brevanto
