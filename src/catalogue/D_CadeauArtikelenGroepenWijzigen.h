#pragma once
// "Totaalbedrag bestelling": one gift step of the data module's table, the
// order total from which it applies and, with a multishop, its one shop.
// The caller inserts or edits the row and posts or cancels it by the
// result (1 for "A&ccepteren").

#include <QDialog>

#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace brevanto {

class TDataControls;
class TMultishopKeuze;

class TCadeauArtikelenGroepenWijzigenDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TCadeauArtikelenGroepenWijzigenDialoog(QWidget* owner = nullptr);
  ~TCadeauArtikelenGroepenWijzigenDialoog() override;

  QLineEdit* edtBedrag = nullptr;
  QGroupBox* grpMultishop = nullptr;
  QComboBox* cmbMultishop = nullptr;
  QToolButton* btnMultishopLegen = nullptr;
  QPushButton* btnAccepteren = nullptr;
  QPushButton* btnAnnuleren = nullptr;

 private:
  std::unique_ptr<TDataControls> velden_;
  std::unique_ptr<TMultishopKeuze> shopKeuze_;
};

extern class TCadeauArtikelenGroepenWijzigenDialoog* CadeauArtikelenGroepenWijzigenDialoog;

}  // namespace brevanto
