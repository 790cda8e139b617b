#pragma once
// "Afbeeldingen toevoegen": makes the four sizes of an article's picture
// from one chosen file. The sizes to make are checked, each with its largest
// dimension; the dimensions come from the settings when the window opens
// and go back to them whenever it closes, so that what the user leaves
// becomes the next default (also on cancel).

#include <QDialog>

#include <array>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace brevanto {

class TFotosToekennenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TFotosToekennenDialoog(QWidget* owner = nullptr);

  // The article the pictures are for (the current article when shown).
  int ArtikelNummer = 0;

  QGroupBox* GroupBox_ToevoegenAan = nullptr;
  QLabel* Label_MaximaleAfm = nullptr;
  // Mini, Klein, Groot, Zoom.
  std::array<QCheckBox*, 4> CheckBox_Maat{};
  std::array<QSpinBox*, 4> Spin_Maat{};
  QAction* Action_SelecterenEnToevoegen = nullptr;
  QPushButton* Button_SelecterenEnToevoegen = nullptr;
  QPushButton* Button_Annuleren = nullptr;

  void Action_SelecterenEnToevoegenExecute();

 public slots:
  void done(int result) override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFotosToekennenDialoog* FotosToekennenDialoog;

}  // namespace brevanto
