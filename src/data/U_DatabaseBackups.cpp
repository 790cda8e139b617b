/*
 * Defines the one entry point, which takes the backup's occasion.
 */
#include "data/U_DatabaseBackups.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void MaakElevateDBBackup(tElevateDBBackupTypes kind) {
  (void)kind;
  BR_NOT_BUILT_YET("MaakElevateDBBackup");
}

}  // namespace brevanto
