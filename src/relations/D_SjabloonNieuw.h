#pragma once
// "Nieuw sjabloon": asks the name of a new letter template, writes the
// kind's starter template under that name in the kind's folder, and opens it
// beside the field list for the user to shape.

#include "foundation/U_Constanten.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace brevanto {

class TSjabloonNieuwVenster : public QDialog {
  Q_OBJECT

 public:
  // The owner (the template management window) gets the field list.
  explicit TSjabloonNieuwVenster(QWidget* owner = nullptr);

  tMailSjablonen TypeSjabloon = msKlanten;

  QLineEdit* Edit_Naam = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;

  // The template written by the last accept; empty before.
  QString Bestand;

  // Writes the template and opens it; the dialog stays open when the name
  // is empty or refused, an existing file is not to be replaced or writing
  // failed.
  void Accepteren();
};

}  // namespace brevanto
