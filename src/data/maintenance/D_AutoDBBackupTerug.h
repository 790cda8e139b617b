#pragma once
// The window "Automatische database back-up terug zetten": lists the database
// backups that the program made by itself, one row per occasion with a radio
// button per generation that exists, and restores the chosen one over the
// current database, after a backup of the current state when the box is
// ticked.

#include "foundation/U_Constanten.h"

#include <QDialog>
#include <QList>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace brevanto {

class TAutoDBBackupTerug_Dialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TAutoDBBackupTerug_Dialoog(QWidget* owner = nullptr);

  QLabel* Label_Waarschuwing = nullptr;
  QButtonGroup* Groep = nullptr;
  // Per row (standard, check, upgrade, restore) its generations 1 to 3; the
  // last row has no third one.
  QList<QList<QRadioButton*>> Rijen;
  QCheckBox* CheckBox_BackupMaken = nullptr;
  QPushButton* Button_Terugzetten = nullptr;
  QPushButton* Button_Sluiten = nullptr;

  // "Back-up terug zetten".
  void Button_TerugzettenClick();

 private:
  // Shows the button when its backup exists, with its time stamp and size.
  void KnopVullen(QRadioButton* knop, tElevateDBBackupTypes soort, int generatie);
};

// The kinds of the rows, top to bottom.
inline constexpr tElevateDBBackupTypes kAutoDBBackupRijen[] = {edbtStandaad, edbtDBCheck, edbtUpdate,
                                                               edbtRestoreDBBackup};

// The name (without folder and extension) of a generation of a kind.
QString BackupNaamVan(tElevateDBBackupTypes soort, int generatie);

}  // namespace brevanto
