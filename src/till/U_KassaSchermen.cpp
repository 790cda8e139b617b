#include "till/U_KassaSchermen.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void Kassa2_KnoppenGridsLosmaken() {
  BR_NOT_BUILT_YET("THoofdscherm.Kassa2_KnoppenGridsLosmaken");
}

void Kassa2_KnoppenGridsKoppelen() {
  BR_NOT_BUILT_YET("THoofdscherm.Kassa2_KnoppenGridsKoppelen");
}

void Kassa2_ZetInWachtrij(tZetInKassaWachtrij, int, const QString&) {
  BR_NOT_BUILT_YET("THoofdscherm.Kassa2_ZetInWachtrij");
}

void KassaLabelsVullen() {
  BR_NOT_BUILT_YET("THoofdscherm.KassaLabelsVullen");
}

void Kassa2_GridScrollen(const QString&, bool) {
  BR_NOT_BUILT_YET("THoofdscherm.Kassa2_GridScrollen");
}

void Kassa2_AfrekenPaneelVerversen() {
  BR_NOT_BUILT_YET("THoofdscherm.Kassa2_AfrekenPaneelVerversen");
}

void Action_Kassa2_GroepenGrid_Home() {
  BR_NOT_BUILT_YET("THoofdscherm.Action_Kassa2_GroepenGrid_Home");
}

void KassaTegelsInrichten(const rKassaTegelIndeling& /*indeling*/) {
  BR_NOT_BUILT_YET("THoofdscherm.KassaTegelsInrichten");
}

}  // namespace brevanto
