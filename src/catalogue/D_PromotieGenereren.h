#pragma once
// "Promotieartikelen genereren": the best sellers of a period made the
// shop's offer or attention articles, cross-marketing lists filled from the
// invoices (or at random) with their reference texts per language, and the
// two clean-ups. The work itself is in U_Promotie; this window gathers the
// choices and shows the progress.

#include <QDialog>

#include <memory>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace brevanto {

class EDatabaseError;
class TMemTable;
class TcxGridDBTableView;

class TPromotieGenererenDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TPromotieGenererenDialoog(QWidget* owner = nullptr);
  ~TPromotieGenererenDialoog() override;

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet_Aanbieding = nullptr;
  QWidget* TabSheet_Crossmarketing = nullptr;
  QWidget* TabSheet_Opschonen = nullptr;
  // "Aanbiedings- en attentieartikelen"
  QRadioButton* Radio_Aanbiedingsartikelen = nullptr;
  QRadioButton* Radio_Attentieartikelen = nullptr;
  QRadioButton* Radio_Periode[5] = {};
  QLineEdit* Edit_AantalArtikelen = nullptr;
  QProgressBar* ProgressBar_Aanbieding = nullptr;
  QPushButton* Button_ToepassenAanbieding = nullptr;
  // "Crossmarketing"
  QRadioButton* Radio_Basis[3] = {};
  QLineEdit* Edit_AantalCrossmarketing = nullptr;
  QLineEdit* Edit_Beschrijving = nullptr;
  QWidget* GroupBox_Talen = nullptr;
  TcxGridDBTableView* Grid_TalenDBTableView1 = nullptr;
  QCheckBox* CheckBox_Overschrijven = nullptr;
  QRadioButton* Radio_AlleArtikelgroepen = nullptr;
  QRadioButton* Radio_GeselecteerdeArtikelgroep = nullptr;
  QTreeWidget* TreeView_Groepen = nullptr;
  QProgressBar* ProgressBar_Crossmarketing = nullptr;
  QPushButton* Button_ToepassenCrossmarketing = nullptr;
  // "Opschonen"
  QPushButton* Button_AanbiedingOpschonen = nullptr;
  QPushButton* Button_AttentieOpschonen = nullptr;

  TMemTable* Talen() const { return talen_.get(); }

  void AanbiedingToepassen();
  void CrossmarketingToepassen();
  void Opschonen(bool aanbieding);

 private:
  // A write the database refused: nothing of it was kept.
  void DatabaseFoutMelden(const EDatabaseError& e);

  std::unique_ptr<TMemTable> talen_;
};

extern class TPromotieGenererenDialoog* PromotieGenererenDialoog;

}  // namespace brevanto
