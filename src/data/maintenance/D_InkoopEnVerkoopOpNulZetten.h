#pragma once
// The window "Historie bestand aanmaken": saves the administration as a
// history archive and then, each after its own question, sets all stock to
// zero, deletes all purchases and deletes the sales up to a date. Nothing is
// zeroed when the history archive was asked for and could not be made whole
// (the archive is written and checked as any administration backup).

#include <QDate>
#include <QDialog>
#include <QString>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace brevanto {

// The proposed name of a history archive of the administration folder: its
// own name without extension, " (", the date in the short date format with
// "-" between its parts, ").brhz".
QString HistorieBestandsnaamVoorstel(const QString& adminMap, QDate datum);

class TInkoopEnVerkoopOpNulZettenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TInkoopEnVerkoopOpNulZettenDialoog(QWidget* owner = nullptr);

  QCheckBox* CheckBox_Historie = nullptr;
  QCheckBox* CheckBox_Voorraad = nullptr;
  QCheckBox* CheckBox_Inkoop = nullptr;
  QCheckBox* CheckBox_Verkoop = nullptr;
  QGroupBox* GroupBox_Verkoop = nullptr;
  QRadioButton* Radio_Datum = nullptr;
  QRadioButton* Radio_Leveringsdatum = nullptr;
  QDateEdit* DateEdit_Datum = nullptr;
  QCheckBox* CheckBox_OpenBehouden = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;

  // "A&ccepteren": false when it stopped before zeroing anything (the cloud
  // question answered no, or the history archive failed).
  bool Button_AccepterenClick();

 private:
  bool Uitvoeren();
};

}  // namespace brevanto
