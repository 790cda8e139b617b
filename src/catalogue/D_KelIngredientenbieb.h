#pragma once
// "Ingredientenbieb": the ingredient library, each ingredient with the
// articles that serve as its portions. Closing leaves the current
// ingredient's number for the window that opened it (-1 when the library is
// empty).

#include <QDialog>
#include <QList>
#include <QPair>

class QLineEdit;
class QPushButton;

namespace brevanto {

class TDataControls;
class TDataSet;
class TMBTable;
class TbrcxGrid;
class TcxGridDBTableView;

extern int kel_IngredientenbiebGekozen;

class Tkel_Ingredientenbieb_Dialoog : public QDialog {
  Q_OBJECT

 public:
  explicit Tkel_Ingredientenbieb_Dialoog(QWidget* owner = nullptr);

  TbrcxGrid* Grid_Ingredienten = nullptr;
  TcxGridDBTableView* View_Ingredienten = nullptr;
  TbrcxGrid* Grid_Porties = nullptr;
  TcxGridDBTableView* View_Porties = nullptr;
  QLineEdit* Edit_Naam = nullptr;
  QLineEdit* Edit_Omschrijving = nullptr;
  QLineEdit* Edit_Eenheden = nullptr;
  QLineEdit* Edit_Eenheid = nullptr;
  QPushButton* btnNieuwIngredient = nullptr;
  QPushButton* btnVerwijderIngredient = nullptr;
  QPushButton* btnNieuwePortie = nullptr;
  QPushButton* btnVerwijderPortie = nullptr;
  QPushButton* btnSluiten = nullptr;

  void NieuwIngredient();
  void VerwijderIngredient();
  void NieuwePortie();
  void VerwijderPortie();
  bool Bewaren();

 public slots:
  void reject() override;

 private:
  TDataControls* ingredientVelden_ = nullptr;
  TDataControls* portieVelden_ = nullptr;
};

extern class Tkel_Ingredientenbieb_Dialoog* kel_Ingredientenbieb_Dialoog;

// Posts the pending edits of the tables in this order; false (the reason
// shown under the title) when one fails and stays in edit.
bool KelTabellenBewaren(const QList<TMBTable*>& tabellen, const QString& titel);

// A read-only grid of the foodservice windows over the data set, showing
// only the fields given, under their captions.
TcxGridDBTableView* KelLijst(TbrcxGrid*& grid, const char* naam, TDataSet* data, QWidget* ouder,
                             const QList<QPair<QString, QString>>& kolommen);

// The number in the key column of the table's current row, -1 when the
// table is empty.
int KelHuidigNummer(TMBTable* tabel, const QString& sleutel);

}  // namespace brevanto
