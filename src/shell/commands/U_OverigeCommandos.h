#pragma once
// Commands with logic of their own: newsletter unsubscriptions from a file,
// DYMO labels of a customer and an article, the shipment update of a sale
// that came from Channable, the publication of the content pages, the
// customer report and the jump from a shortcut to its base article.

#include <QString>
#include <QStringList>

namespace brevanto {

void Action_Klanten_AfmeldingenNieuwsbriefImportExecute();
void Action_Klanten_DymolabelAfdrukkenExecute();
void Action_Artikelen_DymolabelAfdrukkenExecute();
void Action_Verkopen_ChannableShipmentUpdateExecute();
void Action_Extra_ExtraPaginaPublicerenExecute();
void Action_Klanten_KlantrapportExecute();
void Action_Artikelen_BasisartikelExecute();

// The tokens of an unsubscription file's text: quotes removed, split at
// line breaks, ";", ",", "|" and TAB, blanks around each token dropped.
QStringList AfmeldingTokens(const QString& tekst);
// Unsubscribes every customer whose e-mail address is a valid token of the
// list (one bound update per address); the number of valid addresses.
int NieuwsbriefAfmeldingenVerwerken(const QStringList& tokens);

// The label texts (lines separated by a carriage return): the current
// customer's address, and the current article's description and price
// followed, when it has one, by its barcode.
QString KlantDymolabelTekst();
QStringList ArtikelDymolabelTeksten();

// The project ids of the Channable setting as the platform's delimited-text
// rules read them with ";" as delimiter (blanks also separate, double quotes
// group).
QStringList ChannableProjectIDs(const QString& instelling);

// Fills the central module's report table with the current customer's
// report.
void KlantrapportOpbouwen();
// Writes the report table into a new file of the emptied "customerreport"
// folder of the administration's temporary folder; the file's path.
QString KlantrapportBestandSchrijven();

}  // namespace brevanto
