#include "sales/U_VerkoopTotalen.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void VerkoopRegelsEnTotaalUitrekennen() {
  BR_NOT_BUILT_YET("TDataMod_Ord.VerkoopRegelsEnTotaalUitrekennen");
}

void VerkoopTotaalUitrekennen(tTrueFalseUndefined) {
  BR_NOT_BUILT_YET("VerkoopTotaalUitrekennen");
}

void VerkoophandelingDialoogPeriodeHerladen() {
  BR_NOT_BUILT_YET("TVerkoophandelingDialoog.PeriodeHerladen");
}

void VerkoophandelingDialoogVerversen() {
  BR_NOT_BUILT_YET("TVerkoophandelingDialoog.Verversen");
}

QString LaatsteHoofdcassiereCode() {
  BR_NOT_BUILT_YET("TKassa.LaatsteHoofdcassiereCode");
  return {};
}

}  // namespace brevanto
