#pragma once
// Choosing and opening an administration. An administration is a folder that
// holds one of the marker files "Orders.ini", "bradmin.ini" or
// "bradmininfo.ini". OpenAdmin is the one road by which every administration
// is opened, created, re-opened for another employee or opened after a
// restore: close the previous one, point the program at the folder, connect
// the database, log the employee in, open the tables, apply the rights.
//
// The window "Administratie selecteren" shows the two most recent
// administrations as large tiles, the full recent list, a folder tree, and
// the tiles for a new administration and a restore. At program start it is
// first the start display while the long-lived modules are made.

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QTreeView;
class QFileSystemModel;

namespace brevanto {

// The marker files of an administration folder.
bool IsAdministratieMap(const QString& folder);
// Writes the marker a new administration gets in its folder, "bradmininfo.ini":
// when, on which computer and by which user it was made.
bool AdminInfoSchrijven(const QString& map);

// The recently opened administrations (at most 15, existing folders outside
// the history work folder): the kiosk administration in kiosk mode, the cloud
// list in cloud mode, otherwise the per-user list. False when there is none.
bool GetRecentAdmins(QStringList& folders);
// Puts the folder first in the per-user list (nothing in cloud mode).
void AddRecentAdmin(const QString& folder);

// Set when the user closed the selection window without opening anything;
// the main window then ends the program.
extern bool BedrijfSelecterenGeannuleerd;

// Set while OpenAdmin leaves nobody logged in: from the moment it lets go of
// the previous administration until its login succeeds, and when its login
// was cancelled or refused. A false result with this flag set leaves no
// administration to work in. Cleared when an opening starts.
extern bool OpenAdminZonderInlog;

class TBedrijfSelecterenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TBedrijfSelecterenDialoog(QWidget* owner = nullptr);

  // Opens (or with cCreateAdmin first creates) the administration in the
  // folder and logs an employee in; true when it is open. cReconnect re-opens
  // the open administration for another employee; cCheckDB runs the
  // automatic database check afterwards; cAutoLogin logs cAutoLoginName in
  // without the login window where possible.
  static bool OpenAdmin(const QString& cAdminFolder, bool cCreateAdmin, bool cReconnect, bool cCheckDB, bool cAutoLogin,
                        const QString& cAutoLoginName);

  // The window's ways into OpenAdmin, under the progress window; success
  // closes the window.
  bool OpenAdminFolder(const QString& folder);
  bool OpenAdminFolderAndCheck(const QString& folder);

  // The start display at program start, and back to normal once the
  // program's modules are made.
  void StartDisplay();
  void RunDisplay();
  void ShowCloseButton();

  // "Nieuwe administratie": asks a name (the input box) and creates "<name>.bradmin" in the
  // folder of new administrations.
  void NieuweAdministratieClick();
  // "Back-up terugzetten".
  void BackupTerugzettenClick();
  void RecenteAdminsOpenen();
  void MapPanelOpenen();
  void MapAccepterenClick();
  void RecentAccepterenClick();

  QString TileRecentAdmin1Folder;
  QString TileRecentAdmin2Folder;

  QWidget* Panel_Header = nullptr;
  QWidget* TileGroup = nullptr;
  QLabel* Label_Versie = nullptr;
  QLabel* Label_TileTitel = nullptr;
  QLabel* Label_Product = nullptr;
  QLabel* ActivityIndicator = nullptr;
  QPushButton* Tile_RecentAdmin1 = nullptr;
  QPushButton* Tile_RecentAdmin2 = nullptr;
  QPushButton* Tile_NieuweAdmin = nullptr;
  QPushButton* Tile_AdminOpenen = nullptr;
  QPushButton* Tile_BackupTerugzetten = nullptr;
  QPushButton* Tile_RecenteAdmins = nullptr;
  QPushButton* Button_Sluiten = nullptr;

  // The panel of recent administrations (columns "Administratie", "Locatie").
  QWidget* Panel_Recent = nullptr;
  QTableWidget* Grid_Recent = nullptr;
  QPushButton* Button_RecentAccepteren = nullptr;
  QPushButton* Button_RecentOpenen = nullptr;
  QPushButton* Button_RecentOpenEnCheck = nullptr;

  // The panel of the computer's folders.
  QWidget* Panel_Map = nullptr;
  QTreeView* Tree_Mappen = nullptr;
  QFileSystemModel* MappenModel = nullptr;
  QLineEdit* Edit_Map = nullptr;
  QPushButton* Button_MapAccepteren = nullptr;

  QTimer* CloudTimer = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void TileClick(QPushButton* tile, const QString& folder);
  bool OpenAdminFolderMet(const QString& folder, bool check);
  QString GeselecteerdeRecenteMap() const;
  void Annuleren();
};

extern TBedrijfSelecterenDialoog* BedrijfSelecterenDialoog;

// The longest folder name the file system takes, in bytes.
inline constexpr int kMaxMapNaamBytes = 255;

// Why a typed name cannot name a new administration: 0 when it can, else the
// message that says why: 31301 (empty, "." or "..", a slash, a control
// character, a character no file name can hold), 30892 (a dot: the name
// shown would differ from the one typed), 30893 (too long for a folder name).
int AdministratieNaamBezwaar(const QString& naam);
bool IsGeldigeAdministratieNaam(const QString& naam);

}  // namespace brevanto
