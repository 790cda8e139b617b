#pragma once
// The figures of the financial overviews of sold articles, VAT to pay (with
// the intra-community turnover), the VAT listing and the customers of chosen
// articles: a selection in, memory tables out, without any window, so that
// the overviews window shows what the tests compute again.
//
// Every grid comes from one aggregate statement: the engine sums the sale
// lines' Bedrag and Aantal, grouped as the overview needs and, wherever an
// amount is converted, also by the line's VAT rate; the program reads only
// the result rows. A converted amount (without VAT, the VAT, with VAT) is
// derived once per sum and rate by one multiply-then-divide rounded once to
// cents; a row kept per customer or group over several rates adds those
// parts. Lookups (group and category names, article codes, the address) are
// joins of the same statement.
//
// A line's rate is its stored BTWHoogte, else the rate of the tariff its
// BTWOmschrijving names (by Naam, else by Omschrijving), else 0.

#include "foundation/U_Currency.h"
#include "platform/db/U_DbValue.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace brevanto {

class TDbConnection;
class TMemTable;

// What the selection pages hold. A condition that is ticked without a
// chosen row (klant or artikel empty) stops the build with its message.
struct rFinancieelOverzichtSelectie {
  bool periode = true;  // the period condition ticked
  QDate van, tot;       // both inclusive
  bool klantVoorwaarde = false;
  std::optional<qint64> klant;  // the Nummer of the chosen customer
  bool artikelVoorwaarde = false;
  std::optional<qint64> artikel;            // the Nummer of the chosen article
  bool verdelingPerKlant = false;           // sold articles per customer
  QString landcode = QStringLiteral("BE");  // VAT listing: the start of the VAT number
  QList<qint64> aangevinkt;                 // customers overview: the ticked article numbers
  bool exBtw = false;                       // "Common_Money_ExTax": stored line amounts exclude VAT
};

// The messages a build can stop with (nothing is built then).
constexpr int kMeldingGeenKlantGekozen = 32750;    // customer condition ticked, no customer chosen
constexpr int kMeldingGeenArtikelGekozen = 32751;  // article condition ticked, no article chosen
constexpr int kMeldingTeveelArtikelen = 32752;     // more ticked articles than one statement takes
// The most ticked articles one statement binds. SQLite takes 32,766 values;
// the PostgreSQL client library refuses to describe a prepared statement
// of more than about 7,490 (its message of the parameters' types outgrows
// what it accepts), so 7,000 of them, with the period's two dates, fit on
// both engines.
constexpr int kMaxAangevinkteArtikelen = 7000;

// The outcome of a build: 0 when the tables are filled, else the message
// number to show (warning) and the tables are left closed and empty.
struct rOverzichtUitkomst {
  int melding = 0;
  bool Gebouwd() const { return melding == 0; }
};

// The default selection of the four overviews on a day: the whole calendar
// year, the period ticked, "BE".
rFinancieelOverzichtSelectie StandaardOverzichtSelectie(const QDate& vandaag, bool exBtw);

// Sold articles: one row per article, VAT rate and delivery kind (and
// customer with verdelingPerKlant). Fields: [Klantnummer, BNaam,]
// Omschrijving, Maat, Nummer, Artikelgroep, Categorie, Levering,
// "SUM OF Aantal" (caption "Aantal"), "SUM OF Bedrag", BTWH, Bedrijfsnaam,
// Artikelcode, Barcode, Artikelgroepnaam, Categorienaam, Bedrag.
rOverzichtUitkomst VerkochteArtikelenBouwen(TDbConnection& db, const rFinancieelOverzichtSelectie& s, TMemTable& uit);

// VAT to pay: the main grid (fields Artikelgroep, categorie, Omschrijving,
// Maat, Nummer, BTWH, BTWO, BTWI (caption "ISO"), Levering, "SUM OF Aantal",
// "SUM OF Bedrag", BTWHoogte, BTWOmschrijving, Bedrag, BTWBedrag (caption
// "BTW-bedrag")) and the intra-community turnover per VAT number (BTWnr,
// caption "BTW-nummer", and Bedrag).
rOverzichtUitkomst AfTeDragenBTWBouwen(TDbConnection& db, const rFinancieelOverzichtSelectie& s, TMemTable& btw,
                                       TMemTable& intracommunautair);

// The VAT listing: one row per customer whose VAT number starts with the
// country code (taken literally, without regard to case). Fields Nummer,
// Bedrijfsnaam, BTWnr (caption "BTW nummer"), Contactpersoon, StraatNummer,
// Postcode, Plaats, Land, Zakencijfer, BTW, Adres.
rOverzichtUitkomst BTWListingBouwen(TDbConnection& db, const rFinancieelOverzichtSelectie& s, TMemTable& uit);

// The customers who bought one of the ticked articles: Nummer,
// Bedrijfsnaam, Contactpersoon, StraatNummer (caption "Adres"), Postcode,
// Plaats, Land, Email (caption "E-mail"). Nothing ticked: an empty table.
rOverzichtUitkomst KlantenBouwen(TDbConnection& db, const rFinancieelOverzichtSelectie& s, TMemTable& uit);

// The statements as the builders bind them (for the benchmark's raw run):
// the SQL and its values, in the builders' order of grids.
struct rOverzichtStatement {
  QString sql;
  QList<TDbValue> waarden;
};
QList<rOverzichtStatement> VerkochteArtikelenStatements(const rFinancieelOverzichtSelectie& s);
QList<rOverzichtStatement> AfTeDragenBTWStatements(const rFinancieelOverzichtSelectie& s);
QList<rOverzichtStatement> BTWListingStatements(const rFinancieelOverzichtSelectie& s);
QList<rOverzichtStatement> KlantenStatements(const rFinancieelOverzichtSelectie& s);

}  // namespace brevanto
