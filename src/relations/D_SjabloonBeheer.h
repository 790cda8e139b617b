#pragma once
// "Sjabloonbeheer": the letter templates of customers and of suppliers, each
// kind's folder listed, with a new template, editing one beside the field
// list, deleting one and the field list on its own.

#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_Constanten.h"

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;
class QTreeWidget;

namespace brevanto {

class TTemplateVeldenVenster;

class TSjabloonBeheerVenster : public QDialog {
  Q_OBJECT

 public:
  explicit TSjabloonBeheerVenster(QWidget* owner = nullptr);

  QTreeWidget* Tree_Soort = nullptr;  // "Klanten", "Leveranciers"
  QListWidget* ShellListView = nullptr;
  QPushButton* Button_Nieuw = nullptr;
  QPushButton* Button_Bewerken = nullptr;
  QPushButton* Button_Verwijderen = nullptr;
  QPushButton* Button_Velden = nullptr;
  QPushButton* Button_Sluiten = nullptr;

  // The kind of the chosen node, its relation kind and its folder.
  tMailSjablonen Soort() const;
  TDataSourceType DataSource() const;
  QString Map() const;
  // The chosen template (its whole path); empty when none is chosen.
  QString GekozenBestand() const;
  // Lists the chosen kind's folder again.
  void MapLezen();

  void Action_NieuwExecute();
  void Action_BewerkenExecute();
  void Action_VerwijderenExecute();
  // The field list of the chosen kind, shown without waiting.
  TTemplateVeldenVenster* Action_VeldenExecute();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Inschakelen();
};

}  // namespace brevanto
