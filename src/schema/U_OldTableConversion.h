#pragma once
// The conversion of an administration's old table files (versions before
// 2013) into the database, at the start of an upgrade run.

namespace brevanto {

class TUpgradeRun;

// Converts the old table files when the run started below 2013 and such
// files are present; does nothing otherwise.
void ConvertParadoxTables(TUpgradeRun& run);

}  // namespace brevanto
