#pragma once
// The window "Administratie checken & opschonen": the options of the database
// check on two pages (check, clean-up), its progress, the current step and
// table, and a log of every step; "&Checken" runs the check (U_DBCheck).

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace brevanto {

struct rDBCheckOpties;

class TDBCheckDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TDBCheckDialoog(QWidget* owner = nullptr);
  ~TDBCheckDialoog() override;

  QTabWidget* Paginas = nullptr;
  QCheckBox* CheckBox_Herstellen = nullptr;
  QCheckBox* CheckBox_Optimaliseren = nullptr;
  QCheckBox* CheckBox_Snelkoppelingen = nullptr;
  QCheckBox* CheckBox_Artikelgroepen = nullptr;
  QCheckBox* CheckBox_Btw = nullptr;
  QCheckBox* CheckBox_Locaties = nullptr;
  QCheckBox* CheckBox_WeesVarianten = nullptr;
  QCheckBox* CheckBox_WeesSnelkoppelingen = nullptr;
  QCheckBox* CheckBox_OudeMappen = nullptr;
  QCheckBox* CheckBox_VerwijderdeArtikelen = nullptr;
  QCheckBox* CheckBox_Orderbestanden = nullptr;
  QCheckBox* CheckBox_Abonnementen = nullptr;
  QCheckBox* CheckBox_Archiefbestanden = nullptr;
  QSpinBox* SpinEdit_ArchiefJaren = nullptr;
  QCheckBox* CheckBox_Mediablokken = nullptr;
  QCheckBox* CheckBox_AfbeeldingenSchalen = nullptr;
  QPushButton* Button_AfbeeldingInstellingen = nullptr;  // "Instellen": the picture settings
  QPushButton* Button_Prullenbak = nullptr;
  QProgressBar* Voortgang = nullptr;
  QLabel* Label_Stap = nullptr;
  QLabel* Label_Tabel = nullptr;
  QPlainTextEdit* Memo_Log = nullptr;
  QPushButton* Button_Checken = nullptr;
  QPushButton* Button_Sluiten = nullptr;

  // The options as ticked.
  rDBCheckOpties Opties() const;
  // "&Checken": runs the check; false when it was refused.
  bool Button_CheckenClick();
  // The automatic run: the check without a backup, then the window closes.
  void AutomatischUitvoeren();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool automatischGestart_ = false;
};

// The window while it exists, else nullptr.
extern TDBCheckDialoog* DBCheckDialoog;
// Set while the check runs in its automatic mode.
extern bool DBCheckAutomatisch;
// Set while the window runs from the backup command: it opens on its
// clean-up page.
extern bool DBCheckNaBackup;

// The check in its automatic mode, run after an upgrade before any table
// opens: the window runs the check by itself and closes.
void DBCheckAutomatischStarten();
// The window from the backup command, on its clean-up page.
void DBCheckNaBackupStarten();

}  // namespace brevanto
