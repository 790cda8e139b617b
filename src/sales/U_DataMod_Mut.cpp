/*
 * Gives the stock module's functions a body that does no stock work: each passes its own name to a
 * not-built-yet macro and touches no table. The two quantity changes use the failing variant,
 * since they have a result to return.
 */
#include "sales/U_DataMod_Mut.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void DataMod_MutBestandenSluiten() {
  BR_NOT_BUILT_YET("TDataMod_Mut.BestandenSluiten");
}

void DataMod_MutLocaties_CheckOpBestaanOnbepaaldeLocatie() {
  BR_NOT_BUILT_YET("TDataMod_Mut.Locaties_CheckOpBestaanOnbepaaldeLocatie");
}

void DataMod_MutLocaties_ForceLocatieBijArtikelen() {
  BR_NOT_BUILT_YET("TDataMod_Mut.Locaties_ForceLocatieBijArtikelen");
}

void DataMod_MutLocaties_VerwijderTHTUitVoorradenNietTHTArtikelen() {
  BR_NOT_BUILT_YET("TDataMod_Mut.Locaties_VerwijderTHTUitVoorradenNietTHTArtikelen");
}

void DataMod_MutLocaties_StandaardArtikelLocatieToekennenAanVoorradenZonder() {
  BR_NOT_BUILT_YET("TDataMod_Mut.Locaties_StandaardArtikelLocatieToekennenAanVoorradenZonder");
}

void DataMod_MutLocaties_ArtikelVoorraadOntdubbelen() {
  BR_NOT_BUILT_YET("TDataMod_Mut.Locaties_ArtikelVoorraadOntdubbelen");
}

// FactuurBoeken reaches this inside its transaction, before the commit, so a raised exception
// leaves the invoice unbooked rather than booked without its stock change.
bool Mutatie_WijzigingVerkoopAantal(int, tVerhogingOfVerlaging, double, double, TMBTable*, int, const QDateTime&, bool,
                                    bool) {
  BR_NOT_BUILT_YET_FAIL("TDataMod_Mut.Mutatie_WijzigingVerkoopAantal");
}

bool Mutatie_WijzigingInkoopAantal(int, tVerhogingOfVerlaging, double, double, TMBTable*, int, const QDateTime&, bool) {
  BR_NOT_BUILT_YET_FAIL("TDataMod_Mut.Mutatie_WijzigingInkoopAantal");
}

}  // namespace brevanto
