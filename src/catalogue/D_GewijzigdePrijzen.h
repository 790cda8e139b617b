#pragma once
// The articles whose price differs from the price remembered at the last
// check, with the command that makes the current prices the remembered
// ones.

#include <QDialog>

#include <memory>

class QPushButton;

namespace brevanto {

class TbrcxGrid;
class TcxGridDBTableView;
class TMBTable;

class TGewijzigdePrijzenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TGewijzigdePrijzenDialoog(QWidget* owner = nullptr);
  ~TGewijzigdePrijzenDialoog() override;

  std::unique_ptr<TMBTable> Artikels_Table;
  TbrcxGrid* Grid = nullptr;
  TcxGridDBTableView* GridDBTableView1 = nullptr;
  QPushButton* Button_Opschonen = nullptr;
  QPushButton* Button_Sluiten = nullptr;

  // The list read again under its condition.
  void LijstVullen();
  // Every current price becomes the remembered price; the list is refilled.
  void Action_OpschonenExecute();
  void Action_Bestand_SluitenExecute();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern class TGewijzigdePrijzenDialoog* GewijzigdePrijzenDialoog;

}  // namespace brevanto
