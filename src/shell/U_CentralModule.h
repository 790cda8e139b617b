#pragma once
// The central module: the program-wide state and commands of the running
// program. For now it holds the open administration's folder, which the file
// helpers, the logs and the folder getters are placed relative to; the
// start-up completes it.

#include "shell/U_OpstartParams.h"

#include <QObject>
#include <QString>

namespace brevanto {

class TCentralModule : public QObject {
  Q_OBJECT
 public:
  // The first module made becomes the program's CentralModule until it is
  // destroyed.
  explicit TCentralModule(QObject* parent = nullptr);
  ~TCentralModule() override;

  // The open administration's folder without and with a trailing delimiter;
  // both empty while no administration is open. Set both through
  // SetAdminFolder so that they agree.
  QString AdminFolder;
  QString AdminFolder_BSlash;

  // Sets both fields from a folder (stored "\" separators read as "/", a
  // trailing delimiter dropped); an empty text closes the administration's
  // folder.
  void SetAdminFolder(const QString& folder);

  // The command line of this run, read once by VerwerkParameters (from the
  // program's arguments) before the first administration is opened; the
  // login name and password go on to the login window.
  tOpstartParams OpstartParams;
  void VerwerkParameters();
  // The arguments VerwerkParameters reads: the program's own, without its
  // path (a test gives its own).
  QStringList Argumenten;

  // The open administration's display name and the random stamp of this
  // opening (it names the opening's temporary folder); both set when an
  // administration is opened.
  QString AdministratieNaam;
  QString AdministratieTempStamp;

  // Set at every opening: the articles window and the goods-receipt window
  // rebuild their group trees when they are next shown.
  bool ArtikelgroepStructuurOpnieuwAanmaken_ArtikelenVenster = false;
  bool ArtikelgroepStructuurOpnieuwAanmaken_InkomendegoederenRegistrerenVenster = false;

  // Points the data module's engine at the administration's database and
  // connects it: creates the database with its base tables when the store
  // answers that there is none, copies a local administration's data to its
  // server when it is registered there. False when no administration folder
  // is set, when the server dialog was cancelled, and when the database may
  // not or cannot be opened (the user has been told why).
  bool ConnectToDatabase();

  // Whether the last ConnectToDatabase made the database (a new, empty one).
  bool DatabaseAangemaakt = false;

  // The local web server of a shop preview; 0 when none runs.
  qint64 WebServerProcess = 0;
  // A backup restore is running.
  bool BackupAanHetTerugzetten = false;
  // The product version of this program (its version text).
  QString ProductVersion;

  // Deletes this opening's temporary folder of the administration with
  // everything in it; nothing before an administration was opened.
  void OpschonenHuidigeTijdelijkeMap();
  // Shows and hides the commands as the logged-in employee's rights allow.
  void ModuleEnRechtenZetten();
  // Refreshes the printer lists once per run, or again when cFirstPrint.
  void RefreshPrinters(bool cFirstPrint);
  bool RefreshPrinters_PrintersRefreshed = false;
  // "Administratie back-up terugzetten": restores an administration backup.
  void Action_Bestand_ReserveKopie_TerugzettenExecute();

  // The administration's "texts" folder, created when missing, as an
  // absolute path; empty while no administration is open.
  QString TextsDir() const;
};

// The program's central module, or nullptr before start-up made it.
extern TCentralModule* CentralModule;

}  // namespace brevanto
