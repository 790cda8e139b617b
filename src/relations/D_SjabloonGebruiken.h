#pragma once
// The template-use window: the user picks a letter template of the relation
// kind's template folder, may archive the letter as a contact moment with a
// description, and accepts. One letter (an empty selection list) opens when
// made; a series, one letter per customer of the list, is printed on the
// default printer.

#include <QDialog>
#include <QStringList>

#include "foundation/U_Constanten.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace brevanto {

class TSjabloonGebruikenVenster : public QDialog {
  Q_OBJECT

 public:
  explicit TSjabloonGebruikenVenster(QWidget* owner = nullptr);

  tMailSjablonen TypeSjabloon = msKlanten;
  // Customer numbers of a series; empty for one letter to the current
  // relation.
  QStringList SelectieLijst;

  QListWidget* FileList = nullptr;
  QLineEdit* Edit_Bestand = nullptr;
  QGroupBox* GroupBox_Archiveren = nullptr;
  QCheckBox* CheckBox_Archiveren = nullptr;
  QLabel* Label_Omschrijving = nullptr;
  QLineEdit* Edit_Omschrijving = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;

  // The kind's template folder, ending in "/".
  QString SjabloonMap() const;
  // Fills the list with the folder's files (no folders), by name.
  void MapLezen();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BestandGekozen();
  void ArchiverenGewisseld();
  void Accepteren();
  // Makes the letter for the relation the data module stands on and opens it
  // (one letter) or prints it (a series); false when it was not made.
  bool BriefMaken(const QString& sjabloon, bool afdrukken);

  bool gelezen_ = false;
};

}  // namespace brevanto
