#include "till/U_KassaVensters.h"

#include "foundation/U_FormRunner.h"
#include "foundation/U_NotBuiltYet.h"
#include "till/D_Afrekenen.h"
#include "till/D_KassaReferenties.h"
#include "till/D_KassabonnenNaarFactuur.h"
#include "till/D_Kassadagverslag.h"

namespace brevanto {

QDialog* KassaHoofdcassieresDialoog = nullptr;
QDialog* KassasDialoog = nullptr;
QDialog* KassabetalingenDialoog = nullptr;
QDialog* StandaardcoupuresDialoog = nullptr;

namespace {

template <class TVenster>
int ReferentielijstTonen(QDialog*& slot) {
  return RunDialog(
      FormSlot(slot), [](QWidget* owner) -> QDialog* { return new TVenster(owner); }, /*freeAfter=*/true,
      /*tag=*/0);
}

}  // namespace

int TAfrekenenDialoog() {
  return RunDialog(
      FormSlot(AfrekenenDialoog), [](QWidget* owner) -> QDialog* { return new class TAfrekenenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TKassaHoofdcassieresDialoog() {
  return ReferentielijstTonen<class TKassaHoofdcassieresDialoog>(KassaHoofdcassieresDialoog);
}

int TKassabetalingenDialoog() {
  return ReferentielijstTonen<class TKassabetalingenDialoog>(KassabetalingenDialoog);
}

int TKassabonnenNaarFactuurDialoog() {
  return RunDialog(
      FormSlot(KassabonnenNaarFactuurDialoog),
      [](QWidget* owner) -> QDialog* { return new class TKassabonnenNaarFactuurDialoog(owner); }, /*freeAfter=*/true,
      /*tag=*/0);
}

int TKassadagverslagDialoog() {
  return RunDialog(
      FormSlot(KassadagverslagDialoog),
      [](QWidget* owner) -> QDialog* { return new class TKassadagverslagDialoog(owner); }, /*freeAfter=*/true,
      /*tag=*/0);
}

int TKassasDialoog() {
  return ReferentielijstTonen<class TKassasDialoog>(KassasDialoog);
}

int TStandaardcoupuresDialoog() {
  return ReferentielijstTonen<class TStandaardcoupuresDialoog>(StandaardcoupuresDialoog);
}

int TVerkoophandelingPrijzenAanpassenDialoog() {
  BR_NOT_BUILT_YET("TVerkoophandelingPrijzenAanpassenDialoog");
  return 0;
}

}  // namespace brevanto
