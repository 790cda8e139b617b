#include "finance/U_FinancieelVensters.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

bool KassarapportModus = false;
bool Omzetuitsplitsing_DagModus = false;

int TBTWPercentageDialoog2() {
  BR_NOT_BUILT_YET("TBTWPercentageDialoog2");
  return 0;
}

int TExportNaarBoekhoudingDialoog() {
  BR_NOT_BUILT_YET("TExportNaarBoekhoudingDialoog");
  return 0;
}

int TGrootboeknummersDialoog() {
  BR_NOT_BUILT_YET("TGrootboeknummersDialoog");
  return 0;
}

int TFinancieleOverzichtenDialoog(bool /*cKassarapport*/) {
  BR_NOT_BUILT_YET("TFinancieleOverzichtenDialoog");
  return 0;
}

int TOmzetuitsplitsing_Dialoog(bool /*cDagModus*/) {
  BR_NOT_BUILT_YET("TOmzetuitsplitsing_Dialoog");
  return 0;
}

void LeverbareBackordersTonen(int /*cLeverancier*/) {
  BR_NOT_BUILT_YET("LeverbareBackordersTonen");
}

void KassarapportMakenEnAfdrukken(bool /*TachtigMm*/) {
  BR_NOT_BUILT_YET("KassarapportMakenEnAfdrukken");
}

}  // namespace brevanto
