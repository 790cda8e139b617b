#pragma once
// "Artikelgegevens kopiëren naar overige talen": what to copy from the base
// language into the shop's other languages, and the switch that keeps texts
// already filled. It changes nothing until "A&ccepteren", then copies with
// its own progress bar and closes.

#include "catalogue/U_TalenOvernemen.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QProgressBar;
class QPushButton;

namespace brevanto {

class TArtikelgegevensOvernemenInOverigeTalenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TArtikelgegevensOvernemenInOverigeTalenDialoog(QWidget* owner = nullptr);

  QGroupBox* GroupBox_Artikelen = nullptr;
  QCheckBox* CheckBox_Omschrijving = nullptr;
  QCheckBox* CheckBox_Specificatie = nullptr;
  QCheckBox* CheckBox_Mediablokken = nullptr;
  QCheckBox* CheckBox_Prijstekst = nullptr;
  QCheckBox* CheckBox_Opties = nullptr;
  QCheckBox* CheckBox_Crossmarketing = nullptr;
  QCheckBox* CheckBox_Zoekmachines = nullptr;
  QGroupBox* GroupBox_Artikelgroepen = nullptr;
  QCheckBox* CheckBox_GroepOmschrijving = nullptr;
  QCheckBox* CheckBox_GroepBeschrijving = nullptr;
  QGroupBox* GroupBox_Attributen = nullptr;
  QCheckBox* CheckBox_AttribuutOmschrijving = nullptr;
  QCheckBox* CheckBox_AttribuutoptieOmschrijving = nullptr;
  QGroupBox* GroupBox_Artikeltags = nullptr;
  QCheckBox* CheckBox_TagOmschrijving = nullptr;
  QCheckBox* CheckBox_NietOverschrijven = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QPushButton* cxButton1 = nullptr;  // "A&ccepteren"
  QPushButton* cxButton2 = nullptr;  // "A&nnuleren"

  // What the boxes say.
  rTalenOvernemenKeuze Keuze() const;
  // Copies into the shop's other languages under the busy cursor, then
  // closes; "A&nnuleren" meanwhile stops between batches.
  void cxButton1Click();
  // What the last run did (for the caller's log).
  const rTalenOvernemenUitkomst& Uitkomst() const { return uitkomst_; }

 public slots:
  void reject() override;

 private:
  bool bezig_ = false;
  bool stoppen_ = false;
  rTalenOvernemenUitkomst uitkomst_;
};

extern class TArtikelgegevensOvernemenInOverigeTalenDialoog* ArtikelgegevensOvernemenInOverigeTalenDialoog;

}  // namespace brevanto
