#pragma once
// Names of single files inside the folder layout of U_Mappen: the archive of
// produced documents per relation and sale, the database backups, the rich
// text notes of records, the shop's stock pictures, the rich text of an
// article's media blocks, and the version of the web framework the program
// carries for the shop. Like the folder getters they report no failures and
// give an empty text while no administration is open.

#include <QString>

#include "foundation/U_Constanten.h"

namespace brevanto {

class TDataSource;

// --- the document archive ------------------------------------------------------------
// The sale's folder of a kind of sales document, ending in "/"; the
// customer's folder when the sale number is -1. Nothing is created.
QString GeefArchiefMap(TVerkoopdocumentType soort, int klantnummer, int verkoopnummer);
// The files in that folder and its subfolders; 0 when it does not exist.
int ArchiefMapBestandenTellen(TVerkoopdocumentType soort, int klantnummer, int verkoopnummer);
QString GeefArchiefMapInkoop(TInkoopdocumentType soort, int leveranciernummer, int inkoopnummer);
// Relation kinds: 1 customer, 2 contact, 3 supplier. Ends in "/".
QString GeefArchiefMapContactdocs(int relatiesoort, int relatienummer);
// The file of a newly archived sales document: document number, " - ",
// today in the short date format with "-", " - ", the time in the long time
// format with "_", ".rtf"; in the sale's folder (made) or in the
// administration's temporary folder.
QString GeefArchiefBestandsnaam(TVerkoopdocumentType soort, int klantnummer, int verkoopnummer, bool naarTemp,
                                const QString& documentnummer);
QString GeefArchiefBestandsnaamInkoop(TInkoopdocumentType soort, int leveranciernummer, int inkoopnummer,
                                      int documentnummer);
QString GeefArchiefBestandsnaamContact(int relatiesoort, int relatienummer, int bestandsnummer,
                                       const QString& bestandsnaam);
// Moves the archive of one sale to another customer (after the sale moved):
// every kind's whole folder, subfolders included. The old folder is removed
// only after every file arrived; a kind whose copy fails is left and the
// next one is moved.
void ArchiefMappenVerplaatsen(int oudeKlantnummer, int nieuweKlantnummer, int verkoopnummer);
// Moves one folder with everything below it to another place (made when
// missing, files of the same name replaced); the original goes only after
// every file arrived. False when something stayed behind; a missing source
// is nothing to move.
bool ArchiefMapVerplaatsen(const QString& bron, const QString& doel);

// --- database backups ---------------------------------------------------------------
// Generation 1 (newest), 2 or 3; any other generation gives the first name.
QString GeefBackupNaam(tElevateDBBackupTypes soort, int generatie);
QString GeefBackupBestandsnaam(const QString& naam);

// --- rich-text notes of records ---------------------------------------------------------
// The administration's texts folder + table_field_key + ".rvf" (kind 0),
// ".tx" (kind 1) or nothing; the name in lower case.
QString GeefTekstbestandNaam(const QString& tabel, const QString& veld, const QString& sleutel, int soort);
// The note file of the data source's current record: the key is the text of
// the key field, followed by "_" and the second key field's text when one is
// named. An empty key gives ">>>>>>>>" (a name that never exists). Without a
// data source, note field or key field the user is told so and the result is
// empty.
QString GeefTekstbestandVanVeld(TDataSource* bron, const QString& veld, const QString& sleutelveld, int soort,
                                const QString& tweedeSleutelveld = QString());

// --- the shop's stock pictures -------------------------------------------------------
QString GeefVoorraadAfbeelding123(int nummer, bool bestandZoeken);
QString GeefVoorraadAfbeelding4(bool bestandZoeken);
// Copies the picture into the target folder as "stock_" + its name and
// gives the image tag for the shop's templates; empty when it is missing.
QString GeefVoorraadAfbeeldingHtml(const QString& doelmap, int nummer, const QString& adresVoorvoegsel);

// --- an article's media block as rich text ------------------------------------------
// The RTF of the article's media block (large or small), or empty; only when
// numbered setting Sales_Common_GenerateMediablocks is 1, or 0 and forced.
QString GeefMediastructuurBestand(bool groot, int artikelnummer, bool forceren);

// --- the web framework ---------------------------------------------------------------
// The version of the framework the program carries for the shop; "0" when it
// cannot be read. Generation 0 means the one of the setting.
QString GeefFrameworkVersie(int generatie = 0);
QString GeefFrameworkVersieGecached();
// Whether the cached version is newer than 10.1.99999999 (0), 10.4.99999999
// (1) or 0.0.0 (any other).
bool FrameworkVersieNieuwerDan(int welke);
// Forgets the cached version (the folder cache does this when switched on).
void FrameworkVersieCacheWissen();

}  // namespace brevanto
