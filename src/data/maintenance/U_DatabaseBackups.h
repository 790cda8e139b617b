#pragma once
// Database backups of an administration, kept in three generations per
// occasion in the folder "backups" of its database folder, and their restore.
//
// Local mode: the engine's online backup of the SQLite file, taken while the
// program works on. Server mode: pg_dump's custom format, the password handed
// over in an owner-only password file and the server's pinned certificate
// checked. A backup counts only after it opened and its tables read back:
// until then the generations stay as they were. A restore replaces the
// current database only once the backup is complete and readable, under the
// exclusive access of U_ExclusieveToegang.

#include "foundation/U_Constanten.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbMaintenance.h"

#include <QString>
#include <QStringList>

namespace brevanto {

// Makes a backup of the open administration's database of that kind.
// Throws EDatabaseError when the backup cannot be made or does not read back;
// the older generations are then untouched.
void MaakElevateDBBackup(tElevateDBBackupTypes kind);

// Restores the open administration's database from the backup of that name
// (without extension) in the backup folder, closing and reopening the tables.
// False and nothing changed when another workstation has the administration
// open (message 30810/30811) or when there is no such backup. Throws when the
// backup is damaged or the restore fails; the database is then as it was.
bool RestoreElevateDBBackup(const QString& naam);

// Empties the engine's temporary-tables folder of the administration, keeping
// the folder and showing nothing.
void ClearTempOfAdmin();

// Pushes the generations of a kind one down: 2 becomes 3 and 1 becomes 2
// (3 is dropped only when 2 is there to take its place).
void BackupGeneratiesDoorschuiven(tElevateDBBackupTypes kind);

}  // namespace brevanto
