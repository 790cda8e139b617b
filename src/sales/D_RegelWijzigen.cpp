// The small edit dialogs of a sales line are made with the sales windows.
#include "sales/D_RegelWijzigen.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

int TAantalWijzigenDialoog(const QString&, double, const double*, QString&) {
  BR_NOT_BUILT_YET("TAantalWijzigenDialoog");
  return 0;
}

int TBedragWijzigenDialoog(const QString&, QString&) {
  BR_NOT_BUILT_YET("TBedragWijzigenDialoog");
  return 0;
}

int TPercentageWijzigenDialoog(const QString&, QString&) {
  BR_NOT_BUILT_YET("TPercentageWijzigenDialoog");
  return 0;
}

bool TVerkoophandelingUitvoerenDialoogFaktuurAanmaken(bool) {
  BR_NOT_BUILT_YET("TVerkoophandelingUitvoerenDialoog.FaktuurAanmaken");
  return false;
}

}  // namespace brevanto
