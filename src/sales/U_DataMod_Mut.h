#pragma once
// The stock data module: stock mutations and locations.

#include <QDateTime>

namespace brevanto {

class TMBTable;

enum tVerhogingOfVerlaging : unsigned char { vovVerhoging, vovVerlaging };

// The only way stock changes: a change of a sale's quantities (planned and
// already outgoing) or of a purchase's (planned incoming and received) of
// an article, at a location (-1: not given) and best-before date. Until the
// stock module is built they raise ENotBuiltYet, so that the post or
// conversion they belong to fails instead of losing the difference.
bool Mutatie_WijzigingVerkoopAantal(int artikelnr, tVerhogingOfVerlaging actie, double geplandUitgaand,
                                    double reedsUitgaand, TMBTable* deTable, int locatie, const QDateTime& tht,
                                    bool geenLocatieCorrectie, bool viaVoorraadQueue);
bool Mutatie_WijzigingInkoopAantal(int artikelnr, tVerhogingOfVerlaging actie, double geplandInkomend,
                                   double reedsIngekomen, TMBTable* deTable, int locatie, const QDateTime& tht,
                                   bool viaVoorraadQueue);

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
