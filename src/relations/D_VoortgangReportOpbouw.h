#pragma once
// The small window a letter run shows while the merge walks the letters'
// relations: a fixed text and a bar that moves one step per relation. It
// stays on top of the program and has no buttons; Esc or closing it asks the
// run to stop after the relation it is merging.

#include <QDialog>

class QLabel;
class QProgressBar;

namespace brevanto {

class TdlgVoortgangReportOpbouw : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgVoortgangReportOpbouw(QWidget* owner = nullptr);

  QLabel* Label1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

  // The first relation of the run: the bar's maximum becomes the number of
  // relations, its position 0, and the window is shown.
  void Starten(int aantal);
  // One relation further; pumps the message loop so the bar is drawn.
  void Stap();
  bool Gestart() const { return gestart_; }
  // The user asked to stop the run.
  bool Gestopt() const { return gestopt_; }

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool gestart_ = false;
  bool gestopt_ = false;
};

}  // namespace brevanto
