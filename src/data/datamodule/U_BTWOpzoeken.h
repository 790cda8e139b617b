#pragma once
// VAT questions of the open administration: a tariff's percentage, number,
// name or description, the base tariff, an article's tariff, the percentage
// for a delivery country, the ledger number and accounting code of a
// tariff, conversions between prices with and without VAT, and finding or
// making a tariff for a percentage. Each is one indexed query; a missing row
// gives the routine's fixed empty value, never an error.
//
// The base tariff is the row marked Basistarief; when no row is marked, the
// first row by name stands in for it.

#include "foundation/U_Currency.h"
#include "platform/db/U_DbValue.h"

#include <QString>

namespace brevanto {

// The stored percentage when it is not empty (read tolerantly; a beep when
// it reads 0), else the tariff's Hoogte; 0 when neither gives one.
double GeefBTWHoogteVanNaam(const TDbValue& opgeslagen, const QString& naam);
// The tariff's Nummer; with terugvalOpBasis the base tariff's for an unknown
// name, else -1.
int GeefBTWNummerVanNaam(const QString& naam, bool terugvalOpBasis);
// The Naam of the tariff with that Nummer, else the base tariff's.
QString GeefBTWNaamVanNummer(int nummer);
QString GeefBTWOmschrijvingVanNaam(const QString& naam);
QString GeefBTWNaamVanOmschrijving(const QString& omschrijving, bool terugvalOpBasis);
int GeefBasisBTWNummer();
QString GeefBasisBTWNaam();
// The same; empty text when the table is empty.
QString GeefBasisBTWNaam2();
double GeefBasisBTWHoogte();
// The Nummer of the first tariff marked as base; -1 when none is.
int GeefBasisBTWNummerSQL();

// Per article: its tariff name (the base tariff's when the article does not
// exist), the percentage (0 without a tariff), the number, and the
// percentage for the delivery country of the current sale.
QString GeefArtikelBTWNaam(int artikelnummer);
double GeefArtikelBTWPercentage(int artikelnummer);
int GeefArtikelBTWNummer(int artikelnummer);
double GeefArtikelBTWPercentageVoorLand(int artikelnummer);

// The percentage of a tariff in a country (the tariff's own without a
// country or without a country row); 0 for an unknown tariff.
double GeefBTWGegevens(const QString& naam, const QString& iso);
double GeefBTWGegevensVanNummer(int nummer, const QString& iso);
QString GeefBTWGrootboeknummer(const QString& naam, const QString& iso);
QString GeefBTWBoekhoudcodeVerkoop(const QString& naam, const QString& iso);

// 1 + p/100 of the article that ArtikelOpzoeken positioned, when stored
// prices exclude VAT; else 1.
double GeefArtikelBTWFactor();
// The factor from the stored price basis to the wanted one.
double GeefBTWOmrekenFactor(const QString& naam, bool naarInclusief);
// The amount times that factor, written with two decimals.
QString BerekenBTWBedrag(const QString& naam, bool naarInclusief, Currency bedrag);
// The amount brought to the stored price basis by the article's tariff.
Currency GeefArtikelBTWHoogte(int artikelnummer, bool bedragInclusief, Currency bedrag);

// The Naam of a tariff of that percentage (rounded to four decimals); with
// maken a new tariff when there is none (named after the percentage, with
// "*" appended while that name is taken).
QString GeefBTWNaamVanHoogte(bool maken, double hoogte);

}  // namespace brevanto
