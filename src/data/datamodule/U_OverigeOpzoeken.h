#pragma once
// The remaining one-value lookups of the open administration: the logged-in
// employee's signature, this workstation's till, payment and delivery terms,
// stock locations and stock per location, the base language and currency,
// return statuses, a sale's footnote and invoice number, the file names of
// catalogue pages and the number of a manufacturer. Each is one indexed
// query; a missing row gives the routine's empty value, never an error.

#include <QDateTime>
#include <QString>

namespace brevanto {

class TDataSet;

QString GeefWerknemerHandtekening();
// The code itself, or the interface's source language when it is empty.
QString GeefTekstOfStandaard(const QString& taalcode);
// The till chosen at login when above 0, else the default.
int GeefKassaNummer(int standaard);
QString GeefKassaPinLogin(int kassa);
QString GeefKassaPinSid(int kassa);

int GeefBetalingstermijnDagenVanNummer(int nummer);
// The customer's own payment term when above 0, else the standard one.
int GeefKlantBetalingstermijn(TDataSet* klant);
int GeefBetalingstermijnDagen(int bezorgtermijn);
QString GeefBezorgvormOmschrijving(int vorm);
void GeefBezorgvormParcel(int vorm, QString& omschrijving, bool& parcel);
QString GeefBezorgvormShipsystem(int vorm);
QString GeefBetalingswijzeOmschrijving(int nummer);

// The number of the undetermined stock location (the location of articles
// without one); -1 when the administration has none.
int GeefOnbepaaldeLocatie();
// The number of the location with that description; an empty description
// means the article's own location, the undetermined one when it has none.
// -1 when no location has the description.
int GeefLocatieOmschrijvingVanArtikel(const QString& omschrijving, int artikelnummer);
QString GeefLocatieOmschrijvingVanCode(const QString& omschrijving);
// The location of a sales or purchase line (by its "locatie" and
// "Artikelnr") and its best-before date (null when empty).
void GeefLocatieEnTHTVanRegel(TDataSet& regel, int& locatie, QDateTime& tht);
QString GeefLocatieCode(int locatie);
QString GeefLocatieOmschrijving(int locatie);
QString GeefHoofdlocatieCode(int locatie);
double GeefVoorraadOpLocatie(int artikelnummer, int locatie);

// "N" gives "NL", "E" "EN", "D" "DE", "F" "FR"; any other code unchanged.
QString GeefTaalcodeVanTaal(const QString& code);
// The base language's two-letter code; without a marked base language the
// row of the interface language is marked and used; empty when there is none.
QString GeefBasisTaalCode();
QString GeefBasisTaalCodeKlein();
// The base currency's code; alsTeken gives "€" for EUR (and when there is no
// base currency at all).
QString GeefBasisValuta(bool alsTeken);

QString GeefFactuurnummerTekst();
QString GeefVerkoopdocVoetnoot(TDataSet& verkoop);
QString GeefRetourStatusNaam(int status);
QString GeefRetourStatusCode(int status);
// The text of an article's media block for feeds, on one line.
QString GeefDocumentTekst(int artikelnummer, bool groot, TDataSet* record, bool aanhalingstekens);

QString GeefCataloguspaginaNamen(const QString& naam, const QString& nummerTekst, bool metVoorvoegsel,
                                 QChar vervanging);
QString GeefCataloguspaginaNamenBehalve(const QString& veiligeNaam, const QString& nummerTekst, QChar vervanging);
// The manufacturer's number, made when there is none of that name.
int GeefNummerVanNaam(const QString& fabrikant);

}  // namespace brevanto
