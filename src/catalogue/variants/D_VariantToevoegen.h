#pragma once
// "Artikelvariant": a new variant article of the current (mother) article,
// with Tag 0 linked as a variant, with Tag 2 as the article of the current
// option-variant row. Accepting makes it whole in one transaction.

#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brevanto {

class TIntegerEdit;

class TVariantToevoegenDialoog : public QDialog {
  Q_OBJECT
 public:
  // moeder -1: the data module's current article; optievariant: the
  // option-variant row's number for Tag 2 (-1: the data module's current row).
  explicit TVariantToevoegenDialoog(QWidget* owner = nullptr, int moeder = -1, int optievariant = -1);

  int Tag = 0;
  // The article made by the last accept, -1 when none.
  int NieuwArtikel = -1;

  QLineEdit* Edit_Basisomschrijving = nullptr;
  QLineEdit* Edit_Variantomschrijving = nullptr;
  QLineEdit* Edit_Artikelcode = nullptr;
  QLineEdit* Edit_Barcode = nullptr;
  QLineEdit* Edit_Verkoopprijs = nullptr;
  QLineEdit* Edit_Inkoopprijs = nullptr;
  QLabel* Image_Afbeelding = nullptr;
  QPushButton* Button_AfbeeldingNieuw = nullptr;
  QPushButton* Button_AfbeeldingVerwijderen = nullptr;
  QLineEdit* Edit_Gewicht = nullptr;
  TIntegerEdit* Edit_Voorraad = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;

  // A picture for the new variant (what "Nieuw" loads).
  void AfbeeldingZetten(const QImage& beeld, const QByteArray& formaat);
  void Button_AfbeeldingNieuwClick();
  void Button_AccepterenClick();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int moeder_;
  int optievariant_;
  QImage beeld_;
  QByteArray formaat_;
};

extern TVariantToevoegenDialoog* VariantToevoegenDialoog;

}  // namespace brevanto
