#pragma once
// Three overviews of the financial-overviews window, built into memory
// tables without any window: the open order lines that can be delivered or
// are due ("Leverbare backorders"), a month's Intrastat sales and purchases,
// and the cash counts of the till day reports. Every row, condition, lookup
// and computed column comes from one statement per grid, every value bound.

#include "finance/reports/U_OverzichtWeergave.h"
#include "platform/base/U_FormatSettings.h"

#include <QDate>

namespace brevanto {

class TDbConnection;
class TMemTable;

// What a build did: built, or stopped before any statement ran with the
// message the window shows (empty when nothing was to be built).
struct rOverzichtUitkomst {
  bool gebouwd = false;
  QString melding;
};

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

// Reads the date boxes of the second choice: false with the date
// conversion's message when one of them holds no date.
bool BackorderDatumsLezen(const rBackorderSelectie& selectie, QDate& van, QDate& tm, QString& melding);

// The statement of the choice; empty when there is nothing to build or a
// date box holds no date (uitkomst says which).
rOverzichtStatement BackordersStatement(const rBackorderSelectie& selectie, rOverzichtUitkomst& uitkomst);

// The open lines of orders still to be processed, one row each: Nummer,
// Bedrijfsnaam, Contactpersoon, Verkoopcode, Datum, NogBehandelen,
// Referentienummer, OorsprAantal, Aantalgeleverd, Omschrijving, Maat,
// Verwachteleverdatum, Partijcode, Artikelnummer, Verkoophandelingnr,
// Klantnummer, Aantal (the open quantity), Voorraad (the article's stock)
// and Leverbaar (the stock covers the open quantity). The table is made
// empty first; nothing is built (and the table stays empty) without a choice
// or with a date box that holds no date.
rOverzichtUitkomst BackordersBouwen(TDbConnection& db, const rBackorderSelectie& selectie, TMemTable& tabel);
// Grouped by Verkoopcode, sorted by Omschrijving.
rOverzichtWeergave BackordersWeergave();

// --- Intrastat --------------------------------------------------------------------

struct rIntrastatSelectie {
  QString maand = QStringLiteral("1");  // "1" to "12"; anything else is January
  QString jaar;                         // a year from 1 to 9999
};

// The month of the selection: its first and last day; false with the
// message when the year is no year.
bool IntrastatPeriode(const rIntrastatSelectie& selectie, QDate& van, QDate& tm, QString& melding);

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
// AantalGeleverd, Gewicht, IntrastatLand). Both tables are made empty first.
rOverzichtUitkomst IntrastatBouwen(TDbConnection& db, const rIntrastatSelectie& selectie, TMemTable& verkopen,
                                   TMemTable& inkopen);
rOverzichtWeergave IntrastatVerkopenWeergave();
rOverzichtWeergave IntrastatInkopenWeergave();

// --- till day reports --------------------------------------------------------------

struct rDagverslagenSelectie {
  // Each condition only when its box is ticked.
  bool opWerknemer = false;
  int werknemer = 0;
  bool opKassa = false;
  int kassa = 0;
  bool opPeriode = true;
  QDate van;
  QDate tm;
};

rOverzichtStatement DagverslagenStatement(const rDagverslagenSelectie& selectie);
// The count lines with their report, denomination, employee and till:
// Naam, Inlognaam, Omschrijving (the till's), Nummer (the till's), datum,
// opmerkingen, munt, bedrag, aantalbegindag, aantaleinddag, bedragbegindag,
// bedrageinddag and vnummer. The table is made empty first.
rOverzichtUitkomst DagverslagenBouwen(TDbConnection& db, const rDagverslagenSelectie& selectie, TMemTable& tabel);
// Grouped by till description, employee name, date and munt; sorted by
// bedrag; the counts and amounts summed in the group footers and the footer.
rOverzichtWeergave DagverslagenWeergave();

}  // namespace brevanto
