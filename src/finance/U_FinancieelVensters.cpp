#include "finance/U_FinancieelVensters.h"

#include "finance/D_BTWPercentage2.h"
#include "finance/D_Grootboeknummers.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

bool KassarapportModus = false;
bool Omzetuitsplitsing_DagModus = false;
QDialog* GrootboeknummersDialoog = nullptr;
QDialog* BTWPercentageDialoog2 = nullptr;

int TBTWPercentageDialoog2() {
  return RunDialog(
      FormSlot(BTWPercentageDialoog2), [](QWidget* owner) -> QDialog* { return new class TBTWPercentageDialoog2(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TExportNaarBoekhoudingDialoog() {
  BR_NOT_BUILT_YET("TExportNaarBoekhoudingDialoog");
  return 0;
}

int TGrootboeknummersDialoog() {
  return RunDialog(
      FormSlot(GrootboeknummersDialoog),
      [](QWidget* owner) -> QDialog* { return new class TGrootboeknummersDialoog(owner); }, /*freeAfter=*/true,
      /*tag=*/0);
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
