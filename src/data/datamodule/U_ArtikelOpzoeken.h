#pragma once
// One value of an article, an article group, an availability or a supplier
// of the open administration, and the few administrative articles and the
// administrative group that cost, discount and coupon lines are booked on.
// The per-article values position the data module's second article table
// (ArtikelBestandNG_Table, by "ArtikelNummer"), which no screen shows, so a
// lookup never moves what the user looks at. A missing row gives the
// routine's fixed empty value, never an error.

#include "foundation/U_Currency.h"

#include <QString>

namespace brevanto {

class TDataSet;
class TDbConnection;
class TMBTable;

// The data module's second article table.
TMBTable& ArtikelNG();
// True when the article exists; ArtikelNG then stands on it. A key search
// only when it does not already stand there.
bool ArtikelOpzoeken(int artikelnummer);

QString GeefArtikelMaat(int artikelnummer);  // "?" for a missing article
Currency GeefArtikelPrijs(int artikelnummer);
Currency GeefArtikelInkoopprijs(int artikelnummer);
double GeefArtikelMinimaleAfname(int artikelnummer);
double GeefArtikelGeplandUitgaand(int artikelnummer);
double GeefArtikelGeplandInkomend(int artikelnummer);
double GeefArtikelVoorraad(int artikelnummer);
int GeefArtikelPoscolor(int artikelnummer);
QString GeefArtikelcode(int artikelnummer);
QString GeefArtikelcode2(int artikelnummer);
// Any field as text / as a boolean; the empty value also for a field that
// does not exist or is not boolean.
QString GeefArtikelVeldTekst(int artikelnummer, const QString& veld);
bool GeefArtikelVeldBool(int artikelnummer, const QString& veld);
// The mother's number for a shortcut, else the number given.
int GeefSnelkoppelingVanArtikel(int artikelnummer);
QString GeefArtikelArtikelgroep(int artikelnummer);
// The shop's id of the article's deepest catalogue level; "0" when missing.
QString GeefArtikelGroepPad(int artikelnummer);
// The base currency's code, a space and the price with VAT (two decimals).
QString GeefArtikelPrijsInValuta(int artikelnummer);

// The article's text in a language (the base language: its own); "?" when
// the article or the language's row is missing.
bool ArtikelTaalOpzoeken(int artikelnummer, const QString& taalcode);
QString GeefArtikelOmschrijving(int artikelnummer, const QString& taalcode);

// The order step of an article row: 1 on a closed dataset, MinimaleAfname
// when not 0, else orderstep.
double GeefArtikelBestelstap(TDataSet* artikel);
QString GeefOmschrijvingVanNummer(int beschikbaarheid);
QString GeefLeverancierBedrijfsnaam(int leverancier);
QString GeefArtikelgroepOmschrijving(int groep);
// The description of a group; for a variant (-4 with a variant number and an
// articles dataset) the group of the variant's article.
QString GeefArtikelSoort(int groep, int variant, TDataSet* artikelen);
// The number of the group with exactly that description, made when missing
// (an empty description: "Artikelgroep 1"); -1 when it cannot be made.
int GeefArtikelgroepenLijst(const QString& omschrijving);

// The customer price calculation, passed through.
Currency GeefKlantPrijsVanArtikel(int artikelnummer, int klantnummer, double aantal, double& kortingspercentage,
                                  double& heffing);

// The number of the group of administrative articles, made when missing.
int MaakAdministratieveArtikelgroep();
int MaakAdministratieveArtikelgroep(TDbConnection& db);
// The article a coupon line is booked on; -1 when no coupon has that code.
int GeefKortingsbonGegevens(const QString& boncode, int btwNummer, const QString& iso, double btwHoogte);
// The article a discount on the total amount is booked on, with its
// description and size; -1 and empty texts when none can be found or made.
int GeefAdministratiefArtikelVoorBTW(QString& omschrijving, QString& maat, int btwNummer, const QString& iso,
                                     double btwHoogte);

// The Dutch names of the administrative kinds 0 to 6.
QString AdministratiefSoortNaam(int soort);

}  // namespace brevanto
