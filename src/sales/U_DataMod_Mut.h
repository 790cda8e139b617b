#pragma once
// The stock data module: stock mutations and locations.

namespace brevanto {

// Closes the tables of the stock data module.
void DataMod_MutBestandenSluiten();
// The location repairs of the database check, run in this order: the
// undetermined location exists, every article has a location, no best-before
// dates on stock of articles without them, stock without a location gets the
// article's default one, duplicate stock rows are merged.
void DataMod_MutLocaties_CheckOpBestaanOnbepaaldeLocatie();
void DataMod_MutLocaties_ForceLocatieBijArtikelen();
void DataMod_MutLocaties_VerwijderTHTUitVoorradenNietTHTArtikelen();
void DataMod_MutLocaties_StandaardArtikelLocatieToekennenAanVoorradenZonder();
void DataMod_MutLocaties_ArtikelVoorraadOntdubbelen();

}  // namespace brevanto
