#pragma once
// The DYMO label window: a list of addresses (or an article's text and
// barcode value), then the DYMO label layouts to make, open, delete or print
// with, directly on the layout's queue or through the print dialog. A DYMO
// label printer is an ordinary print queue here; the vendor's own software
// is not used, so its choice stays hidden.

#include "relations/U_RelatieVensters.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace brevanto {

class TLabelBestandenFrame;

class TDymoWizardVenster : public QDialog {
  Q_OBJECT

 public:
  explicit TDymoWizardVenster(QWidget* owner = nullptr);

  tLabelTypes LabelType = ltAddress;

  QStackedWidget* PageControl = nullptr;
  // The address page.
  QListWidget* Grid_Adressen = nullptr;
  QLabel* Label_Aantal = nullptr;
  QCheckBox* CheckBox_DymoSoftware = nullptr;
  QPushButton* Button_Label = nullptr;
  QPushButton* Button_Verwijderen = nullptr;
  QPushButton* Button_Sluiten = nullptr;
  // The layout page.
  TLabelBestandenFrame* Frame_Labels = nullptr;
  QTreeWidget* ShellListView_Labels = nullptr;
  QPushButton* Button_Nieuw = nullptr;
  QPushButton* Button_LabelVerwijderen = nullptr;
  QPushButton* Button_Openen = nullptr;
  QPushButton* Button_DirectAfdrukken = nullptr;
  QPushButton* Button_AfdrukkenKeuze = nullptr;
  QPushButton* Button_Vorige = nullptr;
  QPushButton* Button_Sluiten2 = nullptr;

  // The rows, one text per label with its lines separated by CR; rows
  // without any text are left out (they would print a blank label).
  void AdressenZetten(const QStringList& adressen);
  QStringList Adressen() const { return adressen_; }

  void NaarLabels();
  void NaarAdressen();
  void AdresVerwijderen();
  void LabelsLezen();
  void Nieuw();
  void Openen();
  void LabelVerwijderen();
  void Afdrukken(bool direct);

 private:
  void AantalBijwerken();
  void Inschakelen(bool gekozen);

  QStringList adressen_;
};

}  // namespace brevanto
