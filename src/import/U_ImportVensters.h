#pragma once
// The windows of this part of the program.

class QDialog;

namespace brevanto {

// --- the windows and routines of imports that are not built yet ---
// Each is called where the finished program calls it, with what the command
// sets before showing; until it is built a window gives 0 (cancelled), a
// check refuses and a routine does nothing.
int TImportBeeldenDialoog();
int TImportKlantenDialoog();
int TImportLeveranciersDialoog();
int TSMIWizardDlg();
int TImportArtikelFeedsDialoog(int cImportArtikelFeedsType);

}  // namespace brevanto
