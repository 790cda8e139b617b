#pragma once
// The workstation's client/server switch of the maintenance page of the
// settings window: the per-workstation ini key "BRS-m30-c", read once when
// the program starts (a change takes effect at the next start).

#include <QString>

namespace brevanto {

// "true", "t" and "-1" (any case) are on; anything else, a missing key
// included, is off.
bool ClientServerModusLezen();
// Writes "TRUE" or "FALSE"; false with the reason when the ini could not be
// saved.
bool ClientServerModusOpslaan(bool aan, QString* fout = nullptr);

}  // namespace brevanto
