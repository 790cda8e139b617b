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

}  // namespace brevanto
