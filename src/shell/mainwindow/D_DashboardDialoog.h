#pragma once
// "Dashboard instellingen": the employee arranges the day overview in a
// miniature of its 27 cells (each column, row and cell opened or closed by
// its own small button, a clicked cell given a widget from the list) and
// sets the periods of the revenue widgets and the target. "A&ccepteren"
// stores the layout in the employee's record; "A&nnuleren" and Esc leave it.

#include <QDialog>
#include <QList>

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace brevanto {

class TMemTable;

class TDashboardDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TDashboardDialoog(QWidget* owner = nullptr);
  ~TDashboardDialoog() override;

  TMemTable* MemData = nullptr;
  QFrame* PanelA = nullptr;   // column A of the miniature
  QFrame* Panel10 = nullptr;  // column B
  QFrame* Panel27 = nullptr;  // column C
  QFrame* RijPanelen[3][3] = {};
  QFrame* CelPanelen[3][3][3] = {};  // PanelA1X ... PanelC3Z
  QLabel* CelTitels[3][3][3] = {};
  // Action_Close_A ... Action_Close_C3Z: 3 columns, 9 rows, 27 cells.
  QList<QAction*> CloseActies;
  QLabel* Label_Sel_Tegel = nullptr;
  QComboBox* Lookup_Inhoud = nullptr;
  QTabWidget* PageControl_Opties = nullptr;
  QComboBox* ComboBox_Periode = nullptr;
  QButtonGroup* RadioGroup_Extradata = nullptr;
  QSpinBox* SpinEdit_LandMaanden = nullptr;
  QComboBox* ComboBox_TargetScope = nullptr;
  QLineEdit* Edit_Target = nullptr;
  QSpinBox* SpinEdit_HardlopersMaanden = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;

  // The miniature laid out again from the layout in memory.
  void MiniatuurIndelen();
  // A click on a cell panel: the cell becomes the selected one.
  void PanelA1XClick(QFrame* panel);
  // A choice in the list: the selected cell's widget.
  void Lookup_InhoudChange();
  QAction* Actie(const QString& naam) const;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void Bouwen();
  bool laden_ = false;
  QToolButton* knoppen_[39] = {};
};

extern TDashboardDialoog* DashboardDialoog;

}  // namespace brevanto
