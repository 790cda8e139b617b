#pragma once
// The closing notice: a short countdown ring before the program closes
// ("Nu &afsluiten" closes at once, "A&nnuleren" keeps it running). With
// tag 1 it announces that a kiosk computer is switched off, and counts down
// three times slower.

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace brevanto {

// The ring that shrinks from a full circle to nothing.
class TAfsluitenRing : public QWidget {
  Q_OBJECT
 public:
  explicit TAfsluitenRing(QWidget* parent = nullptr);
  int EindHoek = 361;  // the arc's end angle in degrees; it starts at 360

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TAfsluitenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TAfsluitenDialoog(QWidget* owner = nullptr);

  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;
  TAfsluitenRing* GaugeControl = nullptr;
  QLabel* Label1 = nullptr;
  QTimer* Timer1 = nullptr;

  void Timer1Timer();

 public slots:
  // Esc: as "A&nnuleren".
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TAfsluitenDialoog* AfsluitenDialoog;

}  // namespace brevanto
