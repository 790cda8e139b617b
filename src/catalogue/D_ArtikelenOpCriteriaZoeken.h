#pragma once
// "Artikelen op criteria zoeken": the standard criteria as a check list; a
// search lists the articles that carry every ticked criterion ("En") or any
// of them ("Of"), and accepting makes the chosen one the current article of
// the data module's article table.
//
//   RunDialog(ArtikelenOpCriteriaZoekenDialoog, true, 0);   // OK: Artikels_Table on the article
//
// No button is the default: Enter in the result grid accepts, Esc cancels.

#include <QDialog>

#include <memory>

class QGroupBox;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace brevanto {

class TMBPagedQuery;
class TbrcxGrid;
class TcxGridDBTableView;

class TArtikelenOpCriteriaZoekenDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TArtikelenOpCriteriaZoekenDialoog(QWidget* owner = nullptr);
  ~TArtikelenOpCriteriaZoekenDialoog() override;

  QGroupBox* GroupBox_ZoekenNaar = nullptr;
  QListWidget* CheckListBox1 = nullptr;
  QGroupBox* RadioGroup_ZoekCriteria = nullptr;
  QRadioButton* RadioEn = nullptr;  // item 0
  QRadioButton* RadioOf = nullptr;  // item 1
  QPushButton* Button2 = nullptr;   // "&Zoeken"
  QPushButton* Button5 = nullptr;   // "A&ccepteren"
  QPushButton* Button4 = nullptr;   // "A&nnuleren"
  QProgressBar* LI_ProgressBar = nullptr;
  QGroupBox* GroupBox_Resultaat = nullptr;
  TbrcxGrid* Grid_Resultaat = nullptr;
  TcxGridDBTableView* View_Resultaat = nullptr;
  std::unique_ptr<TMBPagedQuery> Query1;

  // The search: closes the result, then, with anything ticked, opens it on
  // the ticked criteria and focuses the grid.
  void Button2Click();
  // Accepts: the current result's article made current in Artikels_Table
  // (nothing positioned for an empty result), and closes with OK.
  void Button5Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // FormShow: the standard criteria as unticked items.
  void CriteriaLaden();
};

extern TArtikelenOpCriteriaZoekenDialoog* ArtikelenOpCriteriaZoekenDialoog;

}  // namespace brevanto
