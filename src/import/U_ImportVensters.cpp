/*
 * Stands in for five import windows: each function hands its own name to BR_NOT_BUILT_YET and
 * returns 0, the header's value for a cancelled window, whatever argument it gets.
 */
#include "import/U_ImportVensters.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

int TImportBeeldenDialoog() {
  BR_NOT_BUILT_YET("TImportBeeldenDialoog");
  return 0;
}

int TImportKlantenDialoog() {
  BR_NOT_BUILT_YET("TImportKlantenDialoog");
  return 0;
}

int TImportLeveranciersDialoog() {
  BR_NOT_BUILT_YET("TImportLeveranciersDialoog");
  return 0;
}

int TSMIWizardDlg() {
  BR_NOT_BUILT_YET("TSMIWizardDlg");
  return 0;
}

int TImportArtikelFeedsDialoog(int /*cImportArtikelFeedsType*/) {
  BR_NOT_BUILT_YET("TImportArtikelFeedsDialoog");
  return 0;
}

}  // namespace brevanto
