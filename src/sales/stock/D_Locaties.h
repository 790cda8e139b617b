#pragma once
// "Locaties" and "Hoofdlocaties": the reference lists of the stock's
// locations and of the main locations that group them.
//
// Articles name their standard location by its description, stock rows by
// its number; so a location's description is given once, when it is made,
// and no two locations share one. The locations window also offers the
// main-locations window, the location barcodes and labels of the main
// window, and the removal of the locations nothing uses.

#include "data/referencelists/D_Referentielijst.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brevanto {

class TDbConnection;

// Deletes every location that no article names as its standard location,
// that holds no stock row and that is not the undetermined location; the
// number deleted.
qint64 OngebruikteLocatiesVerwijderen(TDbConnection& db);

class TLocatieDialoog2 : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TLocatieDialoog2(QWidget* owner = nullptr);
  ~TLocatieDialoog2() override;

  // "Verwijder niet gebruikte locaties": after the question (30819/30820).
  void VerwijderNietGebruikteLocaties();
  // Fills the main-location list anew (after the main-locations window).
  void HoofdlocatiesVullen();

  QLineEdit* edtOmschrijving = nullptr;
  QLineEdit* edtCode = nullptr;
  QPlainTextEdit* memBijzonderheden = nullptr;
  QComboBox* cbHoofdlocatie = nullptr;
  QLineEdit* edtBarcode = nullptr;
  QPushButton* btnHoofdlocaties = nullptr;
  QAction* actVerwijderNietGebruikteLocaties = nullptr;

 protected:
  QWidget* EersteEditor() const override;
  bool OngemoeideRij() const override;
  bool VoorBewaren() override;
  void Bijwerken() override;

 private:
  bool vullen_ = false;
};

class THoofdlocatieDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit THoofdlocatieDialoog(QWidget* owner = nullptr);

  QLineEdit* edtOmschrijving = nullptr;
  QLineEdit* edtCode = nullptr;
  QPlainTextEdit* memBijzonderheden = nullptr;

 protected:
  QWidget* EersteEditor() const override;
  bool OngemoeideRij() const override;
};

}  // namespace brevanto
