#include "finance/U_FinancieelVensters.h"

#include "finance/D_BTWPercentage2.h"
#include "finance/D_Grootboeknummers.h"
#include "finance/reports/D_FinancieleOverzichten.h"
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

int TFinancieleOverzichtenDialoog(bool cKassarapport) {
  if (cKassarapport)
    KassarapportModus = true;
  struct rTerug {
    // Also when the window was refused and never closed: the next opening
    // is a normal one.
    ~rTerug() { KassarapportModus = false; }
  } terug;
  return RunDialog(
      FormSlot(FinancieleOverzichtenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TFinancieleOverzichtenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TOmzetuitsplitsing_Dialoog(bool /*cDagModus*/) {
  BR_NOT_BUILT_YET("TOmzetuitsplitsing_Dialoog");
  return 0;
}

void LeverbareBackordersTonen(int cLeverancier) {
  KassarapportModus = false;
  CreateDialogForm(FinancieleOverzichtenDialoog, /*freeAfter=*/true, /*ownedByApplication=*/false);
  if (!FinancieleOverzichtenDialoog || FinancieleOverzichtenDialoog->isVisible())
    return;
  FinancieleOverzichtenDialoog->BackordersMaken(cLeverancier);
  ShowDialogModal(FinancieleOverzichtenDialoog, /*freeAfter=*/true);
}

void KassarapportMakenEnAfdrukken(bool TachtigMm) {
  KassarapportModus = true;
  // A window of its own, never shown, so that an overviews window the back
  // office has open stays as it is; freed and the switch cleared on every
  // path.
  class TFinancieleOverzichtenDialoog* venster = nullptr;
  struct rOpruimen {
    class TFinancieleOverzichtenDialoog*& venster;
    ~rOpruimen() {
      delete venster;
      venster = nullptr;
      KassarapportModus = false;
    }
  } opruimen{venster};
  CreateDialogForm(venster, /*freeAfter=*/true, /*ownedByApplication=*/true);
  if (!venster)
    return;
  venster->OverzichtMaken();
  venster->KassarapportAfdrukken(TachtigMm);
}

}  // namespace brevanto
