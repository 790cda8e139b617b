/*
 * Keeps the backups of the connected database in three numbered generations and puts one back on
 * request. A new backup is written under a ".part" name first; after that the older files move
 * along and the finished file takes number 1. A restore obtains exclusive access and checks the
 * file, then closes the tables, replaces the database, moves the claim to the session that now
 * exists and reopens the tables. Both directions work through the shared DataMod_Ord and need its
 * database connected.
 */
#include "data/maintenance/U_DatabaseBackups.h"

#include "data/administrations/U_Archief.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>

namespace brevanto {

void BackupGeneratiesDoorschuiven(tElevateDBBackupTypes kind) {
  const QString een = GeefBackupNaam(kind, 1);
  const QString twee = GeefBackupNaam(kind, 2);
  const QString drie = GeefBackupNaam(kind, 3);
  // Works from the oldest file to the newest, because QFile::rename does not overwrite and needs a
  // free target. With 1 and 3 present but not 2, file 3 stays and 1 becomes 2.
  if (QFile::exists(drie) && QFile::exists(twee))
    QFile::remove(drie);
  if (QFile::exists(twee))
    QFile::rename(twee, drie);
  if (QFile::exists(een))
    QFile::rename(een, twee);
}

void ClearTempOfAdmin() {
  const QString map = GeefDatabaseTempMap();
  if (!map.isEmpty() && QFileInfo(map).isDir())
    DirPurge(map, false, false);
}

void MaakElevateDBBackup(tElevateDBBackupTypes kind) {
  TBusyCursor busy;
  ClearTempOfAdmin();
  if (!DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("No administration is open"));
  TDbDatabase& database = DataMod_Ord->EDBDatabase;
  const QString doel = GeefBackupNaam(kind, 1);
  ForceFolder(QFileInfo(doel).absolutePath());
  // Written beside its place and checked first: a backup that fails leaves
  // every generation as it was.
  const QString deel = doel + QStringLiteral(".part");
  try {
    DatabaseBackupSchrijven(database.Params(), deel, database.Connection().TableNames());
  } catch (...) {
    QFile::remove(deel);
    throw;
  }
  BackupGeneratiesDoorschuiven(kind);
  if (std::rename(QFile::encodeName(deel).constData(), QFile::encodeName(doel).constData()) != 0) {
    QFile::remove(deel);
    throw EDatabaseError(dbeIoError, QStringLiteral("Cannot write the backup %1").arg(doel));
  }
}

bool RestoreElevateDBBackup(const QString& naam) {
  if (!DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected())
    return false;
  TDataMod_Ord& dm = *DataMod_Ord;
  TExclusieveToegang toegang;
  if (!toegang.Verkregen())
    return false;
  TBusyCursor busy;
  const QString bestand = GeefBackupBestandsnaam(naam);
  if (!QFileInfo(bestand).isFile())
    return false;
  TDbDatabase& database = dm.EDBDatabase;
  // Checked while the tables are still open, so that a damaged file throws before anything is
  // closed.
  DatabaseBackupControleren(database.Engine(), bestand, {});
  dm.BestandenSluiten(true);
  try {
    DatabaseBackupTerugzetten(database, bestand);
    // A server restore replaces the session: the new one holds the claim as
    // the old one did, exclusively until the outermost scope ends.
    dm.EDBEngine.Claim.Verhuizen(database);
  } catch (...) {
    // The connection may be gone after a failed restore, and the claim and the tables both need
    // one.
    if (!database.Connected())
      database.Open();
    dm.EDBEngine.Claim.Verhuizen(database);
    dm.BestandenOpenen(false, false);
    throw;
  }
  dm.BestandenOpenen(false, false);
  return true;
}

}  // namespace brevanto
