#pragma once
// Three overviews of the financial-overviews window, built into memory
// tables without any window: the open order lines that can be delivered or
// are due ("Leverbare backorders"), a month's Intrastat sales and purchases,
// and the cash counts of the till day reports. Every row, condition, lookup
// and computed column comes from one statement per grid, every value bound.

#include "finance/reports/U_OverzichtWeergave.h"
#include "platform/base/U_FormatSettings.h"

#include <QDate>

#include <optional>

namespace brevanto {

class TDbConnection;
class TMemTable;

// The messages a build of these overviews can stop with (nothing is built
// then, the tables are left closed). A back-order date box that holds no
// date is not among them: that build throws EConvertError with the date
// conversion's message.
constexpr int kMeldingOngeldigJaar = 32760;          // Intrastat: the year is no year from 1 to 9999
constexpr int kMeldingGeenWerknemerGekozen = 32761;  // day reports: employee condition ticked, none chosen
constexpr int kMeldingGeenKassaGekozen = 32762;      // day reports: till condition ticked, none chosen
// The outcome of a back-order build with neither choice: nothing is built,
// the result page is not shown, and there is nothing to say.
constexpr int kNietsGebouwd = -1;

// --- back orders --------------------------------------------------------------

enum tBackorderKeuze {
  bkGeen,       // neither choice: nothing is built
  bkLeverbaar,  // deliverable from the stock, due by today
  bkLeverdatum  // due between the two dates, whatever the stock
};

struct rBackorderSelectie {
  tBackorderKeuze keuze = bkLeverbaar;
  // The texts of the date boxes "van" and "t/m" of the second choice, read
  // in the workstation's date format.
  QString datumVan;
  QString datumTm;
  TFormatSettings datumFormaat = UserFormatSettings();
  // A supplier's Nummer, or -1 for all suppliers.
  int leverancier = -1;
  QDate vandaag = QDate::currentDate();
};

// The statement of the choice (empty with neither choice). A date box of
// the second choice that holds no date throws EConvertError.
rOverzichtStatement BackordersStatement(const rBackorderSelectie& selectie);

// The open lines of orders still to be processed, one row each: Nummer,
// Bedrijfsnaam, Contactpersoon, Verkoopcode, Datum, NogBehandelen,
// Referentienummer, OorsprAantal, Aantalgeleverd, Omschrijving, Maat,
// Verwachteleverdatum, Partijcode, Artikelnummer, Verkoophandelingnr,
// Klantnummer, Aantal (the open quantity), Voorraad (the article's stock)
// and Leverbaar (the stock covers the open quantity). The table is made
// empty first; without a choice nothing is built (kNietsGebouwd, the table
// closed); a date box that holds no date throws EConvertError (the table
// closed).
rOverzichtUitkomst BackordersBouwen(TDbConnection& db, const rBackorderSelectie& selectie, TMemTable& tabel);
// Grouped by Verkoopcode, sorted by Omschrijving.
rOverzichtWeergave BackordersWeergave();

// --- Intrastat --------------------------------------------------------------------

struct rIntrastatSelectie {
  QString maand = QStringLiteral("1");  // "1" to "12"; anything else is January
  QString jaar;                         // a year from 1 to 9999
};

// The month of the selection: its first and last day; false when the year
// is no year from 1 to 9999.
bool IntrastatPeriode(const rIntrastatSelectie& selectie, QDate& van, QDate& tm);

rOverzichtStatement IntrastatVerkopenStatement(const QDate& van, const QDate& tm);
rOverzichtStatement IntrastatInkopenStatement(const QDate& van, const QDate& tm);

// The invoice lines of the month to customers that take part in Intrastat,
// of articles with a statistical number (verkopen: Nummer, Datum,
// Artikelcode, Omschrijving, Maat, Extraomschrijving, IntrastatCode, Prijs =
// price x quantity, IntrastatGewicht, Intrastatland, Aantal, TotaalGewicht),
// and the delivered purchase lines of the month from such suppliers
// (inkopen: Nummer, Verwachteleverdatum, Datum, DeDatum = the expected date
// when set, else the handling's, inside the month, Artikelcode,
// Omschrijving, Maat, ExtraOmschrijving, IntrastatCode, Bedrag,
// AantalGeleverd, Gewicht, IntrastatLand). Both tables are made empty first;
// a year that is no year stops with kMeldingOngeldigJaar.
rOverzichtUitkomst IntrastatBouwen(TDbConnection& db, const rIntrastatSelectie& selectie, TMemTable& verkopen,
                                   TMemTable& inkopen);
rOverzichtWeergave IntrastatVerkopenWeergave();
rOverzichtWeergave IntrastatInkopenWeergave();

// --- till day reports --------------------------------------------------------------

struct rDagverslagenSelectie {
  // Each condition only when its box is ticked.
  // A ticked condition without a chosen row stops the build with its
  // message.
  bool opWerknemer = false;
  std::optional<qint64> werknemer;  // the Nummer of the chosen employee
  bool opKassa = false;
  std::optional<qint64> kassa;  // the Nummer of the chosen till
  bool opPeriode = true;
  QDate van;
  QDate tm;
};

rOverzichtStatement DagverslagenStatement(const rDagverslagenSelectie& selectie);
// The count lines with their report, denomination, employee and till:
// Naam, Inlognaam, Omschrijving (the till's), Nummer (the till's), datum,
// opmerkingen, munt, bedrag, aantalbegindag, aantaleinddag, bedragbegindag,
// bedrageinddag and vnummer. The table is made empty first; a ticked
// condition without its row stops with kMeldingGeenWerknemerGekozen or
// kMeldingGeenKassaGekozen.
rOverzichtUitkomst DagverslagenBouwen(TDbConnection& db, const rDagverslagenSelectie& selectie, TMemTable& tabel);
// Grouped by till description, employee name, date and munt; sorted by
// bedrag; the counts and amounts summed in the group footers and the footer.
rOverzichtWeergave DagverslagenWeergave();

}  // namespace brevanto
