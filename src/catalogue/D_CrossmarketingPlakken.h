#pragma once
// "Crossmarketing plakken": the cross-marketing list and text copied from one
// article go onto the current article or onto every article selected in the
// article window, each target in one transaction. A failing target ends the
// run with its error; the targets pasted before it stay.
//
//   TCrossmarketingplakkenDailoog d(owner, host);   // reads TePlakkenZijlijst()

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace brevanto {

class TArtikelVensterHost;

class TCrossmarketingplakkenDailoog : public QDialog {
  Q_OBJECT

 public:
  explicit TCrossmarketingplakkenDailoog(QWidget* owner = nullptr, TArtikelVensterHost* host = nullptr);

  QCheckBox* CheckBox_BeschrijvingOvernemen = nullptr;
  QGroupBox* RadioGroup_Artikelen = nullptr;
  QRadioButton* RadioGroup_Artikelen_Items[3] = {};  // "Vervangen", "Invoegen", "Niet plakken"
  QPushButton* cxButton1 = nullptr;                  // "A&ccepteren", the default
  QPushButton* cxButton2 = nullptr;                  // "A&nnuleren"

  // The item chosen in " Crossmarketing artikelen ".
  int ItemIndex() const;
  // The paste onto every target; closes with OK when all went.
  void cxButton1Click();
  // How many targets the last run pasted onto.
  int LaatstGeplakt = 0;

 private:
  TArtikelVensterHost* host_;
};

extern TCrossmarketingplakkenDailoog* CrossmarketingplakkenDailoog;

}  // namespace brevanto
