#pragma once
// "Verkoopprijzen wijzigen": raises or lowers the prices of a part of the
// group tree on three pages (the sales prices with tiers and options, the
// prices from the purchase price and the group margins, the prices of one
// price type). "A&ccepteren" runs the page shown under the progress window,
// whose close box cancels; a cancelled run changes nothing and leaves the
// window open.

#include "catalogue/U_PrijzenWijzigen.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace brevanto {

class TPrijzenWijzigenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TPrijzenWijzigenDialoog(QWidget* owner = nullptr);

  QTreeWidget* TreeView_Groepen = nullptr;
  QTabWidget* PageControl = nullptr;
  // "Standaard"
  QLineEdit* Edit_Opslag = nullptr;
  QCheckBox* CheckBox_Onderliggend = nullptr;
  QCheckBox* CheckBox_NulPrijzen = nullptr;
  QRadioButton* Radio_HuidigePrijs = nullptr;
  QRadioButton* Radio_Inkoopprijs = nullptr;
  QRadioButton* Radio_Procentueel = nullptr;
  QRadioButton* Radio_Bedrag = nullptr;
  QCheckBox* CheckBox_Optieprijzen = nullptr;
  QCheckBox* CheckBox_Staffelprijzen = nullptr;
  // "Marge"
  QCheckBox* CheckBox_Afronden = nullptr;
  QRadioButton* Radio_GeselecteerdeGroep = nullptr;
  QRadioButton* Radio_GroepEnSubgroepen = nullptr;
  QRadioButton* Radio_AlleGroepen = nullptr;
  // "Speciale prijzen"
  QLineEdit* Edit_OpslagSpeciaal = nullptr;
  QComboBox* Combo_Prijssoort = nullptr;
  QCheckBox* CheckBox_OnderliggendSpeciaal = nullptr;
  QCheckBox* CheckBox_NulPrijzenSpeciaal = nullptr;
  QRadioButton* Radio_ProcentueelSpeciaal = nullptr;
  QRadioButton* Radio_BedragSpeciaal = nullptr;

  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;

  // The node chosen in the tree as group, category and subcategory.
  rPrijsGroep GekozenGroep() const;
  // Runs the page shown; closes with OK when it ran to its end.
  void Button_AccepterenClick();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void GroepGekozen(QTreeWidgetItem* node);
  // The surcharge of the field, or a message at the field.
  bool OpslagVan(QLineEdit* veld, Currency& opslag);
  bool gevuld_ = false;
};

extern class TPrijzenWijzigenDialoog* PrijzenWijzigenDialoog;

}  // namespace brevanto
