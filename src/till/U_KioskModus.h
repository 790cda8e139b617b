#pragma once
// Kiosk mode: a till computer that runs this program as its only application.
// The program then opens the workstation's kiosk administration at once and
// powers the computer off when it closes. Linux has no per-user logon shell
// to compare with, so the workstation says it in its ini: "KioskMode=TRUE"
// (off by default).

namespace brevanto {

bool IsKioskMode();

}  // namespace brevanto
