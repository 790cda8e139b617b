#pragma once
// The panel of label layouts that every label window shows: the kind's
// folder as a tree of its sub-folders and ".lbl" files, with "Nieuw",
// "Openen" and "Verwijderen". The window it sits in reads the chosen layout
// to print with and hears when the choice changes.

#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "platform/print/U_LabelSoort.h"

#include <QString>
#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace brevanto {

class TLabelBestandenFrame : public QWidget {
  Q_OBJECT

 public:
  // The buttons stand in a row under the tree, or (Qt::Vertical) in a
  // column beside it. The delete button's object name is the window's own.
  TLabelBestandenFrame(tTypeLabel soort, tItemsToDelete verwijderItem, Qt::Orientation knoppen, QWidget* ouder,
                       const char* verwijderNaam = "Button_Verwijderen");

  // The kind whose folder is listed and whose layouts are made, and what a
  // delete asks about; a window whose kind follows its caller sets them
  // before LabelsLezen.
  tTypeLabel Soort;
  tItemsToDelete VerwijderItem;

  QTreeWidget* ShellListView_Labels = nullptr;
  QPushButton* Button_Nieuw = nullptr;
  QPushButton* Button_Openen = nullptr;
  QPushButton* Button_Verwijderen = nullptr;

  // The kind's label folder.
  QString LabelMap() const;
  // The layout chosen (its whole path); empty when none or a folder is.
  QString GekozenBestand() const;
  // Lists the folder again.
  void LabelsLezen();
  // A new layout of the kind in the designer, then the list again.
  void Nieuw();
  // The chosen layout in the designer.
  void Openen();
  // The chosen layout deleted after the delete question.
  void Verwijderen();

 signals:
  // The choice changed (or the list was read again): whether a layout is
  // chosen.
  void KeuzeGewijzigd(bool gekozen);

 private:
  void Inschakelen();
};

}  // namespace brevanto
