#pragma once
// "Agenda synchroniseren": the agenda of the logged-in employee to a
// calendar file that every calendar program imports, and a calendar file
// into the agenda. When both boxes are ticked the export runs first. The
// work runs under the busy cursor with the scheduler's updates held; the
// window closes after it, also when a step could not run (its message said
// why).

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace brevanto {

class TAgendaSynchroniserenVenster : public QDialog {
  Q_OBJECT

 public:
  explicit TAgendaSynchroniserenVenster(QWidget* owner = nullptr);

  QCheckBox* CheckBox_Export = nullptr;  // Synchroniseer Microsoft Outlook met de agenda
  QLabel* Label_Export = nullptr;
  QCheckBox* CheckBox_Import = nullptr;  // Synchroniseer de agenda met Microsoft Outlook
  QLabel* Label_Import = nullptr;
  QPushButton* cxButton1 = nullptr;  // A&ccepteren
  QPushButton* cxButton2 = nullptr;  // A&nnuleren

  // "A&ccepteren": runs the chosen steps and closes the window.
  void cxButton1Click();
};

}  // namespace brevanto
