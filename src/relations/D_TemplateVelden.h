#pragma once
// "Sjabloon velden": the merge fields a letter template of one relation kind
// may use, floating beside the template being edited. A group chosen lists
// its fields by description; "&Kopiëren" puts the chosen field's merge code
// on the clipboard to paste into the template. The window keeps a print
// data module of its own, so that listing fields never touches the datasets
// of documents being made meanwhile.

#include "data/datamodule/U_DataMod_Ord.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace brevanto {

class TDataMod_Print;
struct rPrintVeld;

class TTemplateVeldenVenster : public QDialog {
  Q_OBJECT

 public:
  explicit TTemplateVeldenVenster(QWidget* owner = nullptr);
  ~TTemplateVeldenVenster() override;

  // The relation kind whose fields are shown; set before showing. dsNone
  // shows no page.
  TDataSourceType DataSourceNr = dsNone;
  // The text of the chosen group and the name of its dataset (empty for
  // "Common").
  QString DeNodeText;
  QString TableNaam;
  std::unique_ptr<TDataMod_Print> dmGenereerDocumenten2;

  // One page per relation kind (dsKlanten ... dsWerknemers), tabs hidden.
  QStackedWidget* pcSoortTemplate = nullptr;
  QTreeWidget* Tree_Klanten = nullptr;
  QTreeWidget* Tree_Contactpersonen = nullptr;
  QTreeWidget* Tree_Leveranciers = nullptr;
  QTreeWidget* Tree_Werknemers = nullptr;
  QListWidget* ListBoxVelden = nullptr;
  QLabel* Label_Naam = nullptr;
  QLabel* Label_Type = nullptr;
  QLabel* Label_Lengte = nullptr;
  QLabel* Label_Veld = nullptr;
  QAction* Action_Kopieren = nullptr;
  QPushButton* Button_Kopieren = nullptr;
  QPushButton* Button_Sluiten = nullptr;

  // The tree of the page shown; null for dsNone.
  QTreeWidget* HuidigeBoom() const;
  // Fills the list with the group of that node's text.
  void GroepKiezen(const QString& nodeTekst);
  // Shows the chosen field's details.
  void VeldGekozen();
  // The chosen field's merge code on the clipboard.
  void Kopieren();
  // The merge code of the chosen field; empty when none is chosen.
  QString GekozenCode() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void GroepGewisseld(QTreeWidget* boom, QTreeWidgetItem* item);
  void Plaatsen();
  const rPrintVeld* GekozenVeld() const;
  void DetailsTonen(const rPrintVeld* veld);

  bool getoond_ = false;
  QElapsedTimer plaatsenSinds_;
};

// Makes a field list of the kind, owned by owner (it floats above it and
// goes with it), and shows it without waiting; it frees itself when closed.
TTemplateVeldenVenster* TemplateVeldenTonen(TDataSourceType soort, QWidget* owner);

}  // namespace brevanto
