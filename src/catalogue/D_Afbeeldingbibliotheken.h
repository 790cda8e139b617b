#pragma once
// The window "Afbeeldingbibliotheken": the picture libraries with, for the
// current one, its description and, in the group "Afbeeldingen", its
// pictures in their order, each with a description, a surcharge, the
// picture file itself (scaled into the picture-library folder, named by the
// picture's number) and its description per extra shop language.
//
// The small window "Afbeeldingen" edits one library choice of an article:
// its caption, the library and whether the customer must choose.

#include "data/referencelists/D_Referentielijst.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace brevanto {

class TDataControls;
class TDataSetVolger;
class TLookupCombo;
class TNavBar;
class TTaalBalk;

class TAfbeeldingbiblithekenDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TAfbeeldingbiblithekenDialoog(QWidget* owner = nullptr);
  ~TAfbeeldingbiblithekenDialoog() override;

  void BeeldNieuw();
  void BeeldVerwijderen();
  void BeeldVerplaatsen(int richting);
  // Asks for a file and stores it as the current picture's file.
  void AfbeeldingNieuw();
  // The current picture's file removed.
  void AfbeeldingVerwijderen();
  // The current picture's file shown (or the picture pages hidden when the
  // library has no pictures).
  void AfbeeldingTonen();
  // The stored file of the current picture, "" when none.
  QString AfbeeldingsBestand() const;

  QLineEdit* Edit_Omschrijving = nullptr;
  QGroupBox* GroupBox_Afbeeldingen = nullptr;
  TbrcxGrid* Grid_Beelden = nullptr;
  TcxGridDBTableView* View_Beelden = nullptr;
  QAction* Action_Bibliotheekafbeelding_Nieuw = nullptr;
  QAction* Action_Bibliotheekafbeelding_Verwijderen = nullptr;
  QAction* Action_Bibliotheekafbeelding_Omhoog = nullptr;
  QAction* Action_Bibliotheekafbeelding_Omlaag = nullptr;
  QAction* Action_Afbeelding_Nieuw = nullptr;
  QAction* Action_Afbeelding_Verwijderen = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* TabSheet_Algemeen = nullptr;
  QWidget* TabSheet_Talen = nullptr;
  QLineEdit* Edit_BeeldOmschrijving = nullptr;
  QLineEdit* Edit_Prijs = nullptr;
  QLabel* Image_Afbeelding = nullptr;
  TNavBar* NavBar_Talen = nullptr;
  QWidget* Panel_Taal = nullptr;
  QLabel* Label_Taal = nullptr;
  QLineEdit* Edit_TaalOmschrijving = nullptr;
  TTaalBalk* TaalBalk = nullptr;

 protected:
  bool NieuweRij() override;
  bool HeeftOngedaanMaken() const override { return false; }
  void Bijwerken() override;
  void done(int r) override;

 private:
  void BeeldenBijwerken();
  TDataControls* beeldVelden_ = nullptr;
  std::unique_ptr<TDataSetVolger> beeldVolger_;
  QString vorigeBeeldVolgorde_;
  int getoondBeeld_ = -1;
};

extern class TAfbeeldingbiblithekenDialoog* AfbeeldingbiblithekenDialoog;

class TOptieAfbeeldingenToevoegenDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TOptieAfbeeldingenToevoegenDialoog(QWidget* owner = nullptr);

  QLineEdit* Edit_Omschrijving = nullptr;
  TLookupCombo* Combo_Bibliotheek = nullptr;
  QCheckBox* CheckBox_Verplicht = nullptr;
  QPushButton* btnAccepteren = nullptr;
  QPushButton* btnAnnuleren = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int r) override;

 private:
  TDataControls* velden_ = nullptr;
};

extern class TOptieAfbeeldingenToevoegenDialoog* OptieAfbeeldingenToevoegenDialoog;

}  // namespace brevanto
