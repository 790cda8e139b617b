#pragma once
// Database backups of an administration, kept in three generations per
// occasion.

#include <cstdint>

namespace brevanto {

// The occasion of a database backup; each keeps its own generations.
enum tElevateDBBackupTypes : std::uint8_t { edbtStandaad, edbtUpdate, edbtDBCheck, edbtRestoreDBBackup };

// Makes a backup of the open administration's database of that kind.
void MaakElevateDBBackup(tElevateDBBackupTypes kind);

}  // namespace brevanto
