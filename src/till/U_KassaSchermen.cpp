/*
 * Passes each request on to the object that KassaPaginas() returns and does nothing when that is
 * null, so a caller need not check whether the till pages exist. Parking a sale is the exception:
 * it goes to the waiting queue's own function. Nothing is kept here between calls.
 */
#include "till/U_KassaSchermen.h"
#include "till/U_KassaWachtrij.h"

#include "foundation/U_NotBuiltYet.h"
#include "till/F_Kassa.h"

namespace brevanto {

void Kassa2_KnoppenGridsLosmaken() {
  if (TKassaPaginas* p = KassaPaginas())
    p->Kassa2_KnoppenGridsLosmaken();
}

void Kassa2_KnoppenGridsKoppelen() {
  if (TKassaPaginas* p = KassaPaginas())
    p->Kassa2_KnoppenGridsKoppelen();
}

// Does not ask KassaPaginas() first, so the request goes through even while there are no pages.
void Kassa2_ZetInWachtrij(tZetInKassaWachtrij modus, int medewerkerNummer, const QString& medewerkerNaam) {
  Kassa2_ZetInWachtrijUitvoeren(modus, medewerkerNummer, medewerkerNaam);
}

void KassaLabelsVullen() {
  if (TKassaPaginas* p = KassaPaginas())
    p->KassaLabelsVullen();
}

void Kassa2_GridScrollen(const QString& grid, bool omhoog) {
  if (TKassaPaginas* p = KassaPaginas())
    p->Kassa2_GridScrollen(grid, omhoog);
}

void Kassa2_AfrekenPaneelVerversen() {
  if (TKassaPaginas* p = KassaPaginas())
    p->Kassa2_AfrekenPaneelVerversen();
}

void Action_Kassa2_GroepenGrid_Home() {
  if (TKassaPaginas* p = KassaPaginas())
    p->Kassa2GroepenNavigeren(false, true);
}

void KassaTegelsInrichten(const rKassaTegelIndeling& indeling) {
  if (TKassaPaginas* p = KassaPaginas())
    p->KassaTegelsInrichten(indeling);
}

}  // namespace brevanto
