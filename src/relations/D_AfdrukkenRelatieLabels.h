#pragma once
// The relation labels window: the customers or employees with a tick for
// those whose label is printed (the table's own Geselecteerd column), all or
// none ticked at once, and the label layouts of the kind's folder to make,
// open, delete or print with.

#include "relations/U_RelatieVensters.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace brevanto {

class TDataSet;
class TLabelBestandenFrame;
class TcxGridDBTableView;

class TAfdrukkenRelatieLabelsVenster : public QDialog {
  Q_OBJECT

 public:
  explicit TAfdrukkenRelatieLabelsVenster(QWidget* owner = nullptr);
  ~TAfdrukkenRelatieLabelsVenster() override;

  tAfdrukRelatieType AfdrukRelatieType = artCustomers;

  TcxGridDBTableView* Grid_Relaties = nullptr;
  QPushButton* Button_SelecteerAlles = nullptr;
  QPushButton* Button_VerwijderSelectie = nullptr;
  TLabelBestandenFrame* Frame_Labels = nullptr;
  QTreeWidget* ShellListView_Labels = nullptr;
  QPushButton* Button_Nieuw = nullptr;
  QPushButton* Button_Openen = nullptr;
  QPushButton* Button_Verwijderen = nullptr;
  QPushButton* Button_Afdrukken = nullptr;
  QPushButton* Button_Sluiten = nullptr;

  // The customers' or employees' table, and the kind's label folder.
  TDataSet* Relaties() const;
  QString LabelMap() const;
  void LabelsLezen();

  void SelecteerAlles();
  void VerwijderSelectie();
  void Nieuw();
  void Openen();
  void Verwijderen();
  void Afdrukken();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Markeren(bool aan);
  void SoortZetten();
};

}  // namespace brevanto
