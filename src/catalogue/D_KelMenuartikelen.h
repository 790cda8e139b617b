#pragma once
// "Menuartikelen": the dishes, the part labels each carries and the
// ingredients behind each label. Closing leaves the current dish's number
// for the window that opened it (-1 when there is none).

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace brevanto {

class TDataControls;
class TLookupCombo;
class TbrcxGrid;
class TcxGridDBTableView;
class TMBTable;

extern int kel_MenuartikelenGekozen;

// Deletes the current row of a foodservice table through its delete checks;
// a delete the user or a check refuses leaves the row where it is, quietly.
void KelRijVerwijderen(TMBTable* t);

class Tkel_menuartikelen_Dialoog : public QDialog {
  Q_OBJECT

 public:
  explicit Tkel_menuartikelen_Dialoog(QWidget* owner = nullptr);

  TbrcxGrid* Grid_Menuartikelen = nullptr;
  TcxGridDBTableView* View_Menuartikelen = nullptr;
  TbrcxGrid* Grid_Labels = nullptr;
  TcxGridDBTableView* View_Labels = nullptr;
  TbrcxGrid* Grid_Ingredienten = nullptr;
  TcxGridDBTableView* View_Ingredienten = nullptr;
  QLineEdit* Edit_Naam = nullptr;
  TLookupCombo* Combo_Onderdeellabel = nullptr;
  QLineEdit* Edit_Ingredient = nullptr;
  QLineEdit* Edit_Eenheden = nullptr;
  TLookupCombo* Combo_Alternatievelabel = nullptr;
  QPushButton* btnNieuwArtikel = nullptr;
  QPushButton* btnVerwijderArtikel = nullptr;
  QPushButton* btnNieuwLabel = nullptr;
  QPushButton* btnVerwijderLabel = nullptr;
  QPushButton* btnNieuwIngredient = nullptr;
  QPushButton* btnVerwijderIngredient = nullptr;
  QPushButton* btnAlternatiefLegen = nullptr;
  QPushButton* btnSluiten = nullptr;

  void NieuwArtikel();
  void NieuwLabel();
  void NieuwIngredient();
  void AlternatiefLegen();
  bool Bewaren();

 public slots:
  void reject() override;

 private:
  TDataControls* artikelVelden_ = nullptr;
  TDataControls* labelVelden_ = nullptr;
  TDataControls* ingredientVelden_ = nullptr;
};

extern class Tkel_menuartikelen_Dialoog* kel_menuartikelen_Dialoog;

}  // namespace brevanto
