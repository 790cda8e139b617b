/*
 * Builds a working administration in a folder, with the central module and both data modules
 * around it, and takes it all down again. The constructor prepares the folder, settings and
 * translator, then has Herstarten make the data modules. Verbinden must come before NaarPostgres,
 * which copies through the open local connection. The wanted version and the PostgreSQL parameters
 * are kept, because Verbinden and the destructor act on them later.
 */
#include "support/core/U_TestAdministratie.h"

#include "data/administrations/U_Mappen.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DbCopy.h"
#include "schema/U_DataVersion.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_TestDatabase.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace brevanto::test {

TTestAdministratie::TTestAdministratie(bool clientServer, const QString& folder) {
  // Reachable by the server account of a test server (temporary folders are
  // private to root).
  ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
  folder_ = folder.isEmpty() ? dir_.path() + QStringLiteral("/Winkel") : folder;
  QDir().mkpath(folder_);
  // The program's own message texts, in Dutch.
  InstallShippedFiles();
  LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("N"));
  // A translator that already exists is shared; eigenVertaling_ makes the destructor free only one
  // made here.
  if (!InternationaliseerForm) {
    InternationaliseerderAanmaken();
    eigenVertaling_ = true;
  }
  FormRunnerWaits().beforeCreateMs = 0;
  FormRunnerWaits().afterCreateMs = 0;
  central_ = std::make_unique<TCentralModule>();
  central_->SetAdminFolder(folder_);
  Herstarten(clientServer);
}

TTestAdministratie::~TTestAdministratie() {
  // The sessions must end before the drop below, as PostgreSQL refuses a plain drop of a database
  // in use.
  if (dataMod_ && !pg_.database.isEmpty()) {
    dataMod_->EDBEngine.SetActive(false);
    dataMod_->EDBDatabase.Close();
  }
  dataMut_.reset();
  dataMod_.reset();
  if (!pg_.database.isEmpty())
    TDbConnection::DropDatabase(pg_);
  central_.reset();
  InstellingenCacheWissen();
  if (eigenVertaling_)
    InternationaliseerderVrijgeven();
}

void TTestAdministratie::Herstarten(bool clientServer) {
  dataMut_.reset();
  dataMod_.reset();
  LokaleInstellingOpslaan(QStringLiteral("BRS-m30-c"), clientServer ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
  // Cached settings could hide the mode just written, so they go before the new data module is
  // made.
  InstellingenCacheWissen();
  dataMod_ = std::make_unique<TDataMod_Ord>();
  dataMut_ = std::make_unique<TDataMod_Mut>();
}

bool TTestAdministratie::OpenenOp(tDbEngine engine) {
  VersieActueel();
  if (!Verbinden())
    return false;
  if (engine == dePostgreSQL)
    NaarPostgres();
  return DataMod().BestandenOpenen(false, false);
}

void TTestAdministratie::NaarPostgres() {
  TDataMod_Ord& dm = *dataMod_;
  pg_ = FreshDatabaseParams(dePostgreSQL, dir_.path());
  TDbConnection::CreateDatabase(pg_);
  {
    auto doel = TDbConnection::Open(pg_);
    CopyDatabase(dm.EDBDatabase.Connection(), *doel);
  }
  // The claim is given up while the local database is still open, and taken again once the module
  // is on the copy.
  dm.EDBEngine.Claim.Loslaten();
  dm.EDBDatabase.Close();
  dm.EDBDatabase.SetParams(pg_);
  dm.EDBDatabase.Open();
  dm.EDBEngine.Claim.Nemen(dm.EDBDatabase, GeefDatabaseMap());
}

bool TTestAdministratie::Verbinden() {
  if (!central_->ConnectToDatabase())
    return false;
  // Only a database made by this call gets the remembered version; an existing one keeps its own.
  if (versie_ && central_->DatabaseAangemaakt && dataMod_->EDBDatabase.Connected())
    WriteDatabaseVersion(dataMod_->EDBDatabase.Connection(), *versie_);
  return true;
}

void TTestAdministratie::VersieZetten(double versie) {
  versie_ = versie;
  WriteDataVersion(VersionsIniFile(folder_), versie);
  if (dataMod_ && dataMod_->EDBDatabase.Connected())
    WriteDatabaseVersion(dataMod_->EDBDatabase.Connection(), versie);
}

}  // namespace brevanto::test
