#pragma once
// Kiosk mode: a till computer that runs this program as its only application.
// The program then opens the workstation's kiosk administration at once and
// powers the computer off when it closes. Linux has no per-user logon shell
// to compare with, so the workstation says it in its ini: "KioskMode=TRUE"
// (off by default).

namespace brevanto {

bool IsKioskMode();

// Switches kiosk mode on (after the user confirmed: an administrator of the
// computer is asked 31048/31049, anyone else 31050/31051) or off (asking
// nothing); a question not answered with yes switches it off. Returns
// whether kiosk mode is on afterwards: a switch that could not be written
// leaves it as it was.
bool SetKioskMode(bool aanzetten);

}  // namespace brevanto
