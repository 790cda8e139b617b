#pragma once
// "Relaties exporteren naar Outlook": the customers of the customers table as
// a contacts file that Outlook and every other contacts program imports. The
// user chooses where the file goes; the bar moves per customer and
// "A&nnuleren" stops the export, keeping the file that was there.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace brevanto {

class TRelatiesExporterenVenster : public QDialog {
  Q_OBJECT

 public:
  explicit TRelatiesExporterenVenster(QWidget* owner = nullptr);

  QLabel* Label1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Button1 = nullptr;  // A&ccepteren
  QPushButton* Button2 = nullptr;  // A&nnuleren

  // "A&ccepteren": asks the file, writes it, closes when written.
  void Button1Click();
  bool Bezig() const { return bezig_; }

  void reject() override;

 private:
  bool bezig_ = false;
  bool stoppen_ = false;
};

}  // namespace brevanto
