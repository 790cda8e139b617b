#pragma once
// "Opties plakken": which parts of the copied options go onto the current
// article or every selected one. Each target is pasted in one transaction;
// a failing target ends the run with its error, earlier ones stay.

#include <QDialog>

#include "catalogue/options/U_OptiesPlakken.h"

class QCheckBox;
class QPushButton;

namespace brevanto {

class TArtikelVensterHost;

// The options copied last ("Opties kopiëren"); empty until then.
TOptiesKopie& TePlakkenOpties();

class TOptiesPlakkenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TOptiesPlakkenDialoog(QWidget* owner = nullptr, TArtikelVensterHost* host = nullptr);

  QCheckBox* CheckBoxOptie[kOptielijsten] = {};
  QCheckBox* CheckBoxTekst = nullptr;
  QCheckBox* CheckBoxDatumtijd = nullptr;
  QCheckBox* CheckBoxAfbeeldingen = nullptr;
  QCheckBox* CheckBoxInformatieAfbeeldingen = nullptr;
  QCheckBox* CheckBoxUitsluitingen = nullptr;
  QCheckBox* CheckBox_VoorafOpschonen = nullptr;
  QCheckBox* CheckBox_OptiesAlsArtikelen = nullptr;
  QCheckBox* CheckBox_BasisartikelNietVerwerken = nullptr;
  QCheckBox* CheckBox_PrijzenOptiesGelijkaanVerwerkenAlsArtikel = nullptr;
  QPushButton* cxButton1 = nullptr;  // "A&ccepteren"
  QPushButton* cxButton2 = nullptr;  // "A&nnuleren"

  void FormCreate();
  void cxButton1Click();
  // The paste without showing the dialog (the article copy's last step).
  // False when a target failed (the error was shown).
  bool Plakken(bool Opschonen, bool IsZekerEenNieuwArtikel, int cDoelArtikelNummer, bool Meertalig);

  rPlakKeuzes Keuzes() const;
  // What the last run did, summed over its targets.
  rPlakUitkomst LaatsteUitkomst;

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TArtikelVensterHost* host_;
};

extern TOptiesPlakkenDialoog* OptiesPlakkenDialoog;

}  // namespace brevanto
