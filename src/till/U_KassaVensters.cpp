#include "till/U_KassaVensters.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

int TAfrekenenDialoog() {
  BR_NOT_BUILT_YET("TAfrekenenDialoog");
  return 0;
}

int TKassaHoofdcassieresDialoog() {
  BR_NOT_BUILT_YET("TKassaHoofdcassieresDialoog");
  return 0;
}

int TKassabetalingenDialoog() {
  BR_NOT_BUILT_YET("TKassabetalingenDialoog");
  return 0;
}

int TKassabonnenNaarFactuurDialoog() {
  BR_NOT_BUILT_YET("TKassabonnenNaarFactuurDialoog");
  return 0;
}

int TKassadagverslagDialoog() {
  BR_NOT_BUILT_YET("TKassadagverslagDialoog");
  return 0;
}

int TKassasDialoog() {
  BR_NOT_BUILT_YET("TKassasDialoog");
  return 0;
}

int TStandaardcoupuresDialoog() {
  BR_NOT_BUILT_YET("TStandaardcoupuresDialoog");
  return 0;
}

int TVerkoophandelingPrijzenAanpassenDialoog() {
  BR_NOT_BUILT_YET("TVerkoophandelingPrijzenAanpassenDialoog");
  return 0;
}

}  // namespace brevanto
