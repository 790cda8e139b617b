#pragma once
// Bank statements against open invoices: the MT940 and CSV readers, the
// open invoices as one grouped query, linking by hand and automatically, and
// booking the links as payments in one transaction with its report. The
// telebanking window shows these lists; everything here runs without it, so
// that the rules can be tested and measured on their own.

#include "platform/base/U_Currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace brevanto {

class TDbConnection;

// One statement line.
struct rTransactie {
  QString Referentienr;    // MT940: the bank's own reference (after "//"); 16
  bool Debit = false;      // the bank booked it as a debit (MT940 only)
  QDate Datum;             // value date
  QString Valuta;          // 3
  Currency Bedrag;         // MT940 amounts are never negative
  QString Transactietype;  // 4
  QString Referentie;      // 34
  QString Omschrijving;    // lines joined by a carriage return
};

// One unpaid invoice. The amounts are kept exact beside the texts the grids
// show; the texts are what the user compares, the amounts what is compared.
struct rOpenFactuur {
  QString Bedrijfsnaam;
  QString Contactpersoon;
  QString StraatNummer;
  QString Plaats;
  QString Referentienummer;
  Currency Factuurnummer;
  QDate Datum;
  int Internfactuurnummer = 0;  // the invoice row's key
  Currency Totaal;              // including VAT, to the cent
  Currency Openstaand;          // Totaal less what was paid, to the cent
  // The invoice number as the matcher compares it: "12" for 12.0000.
  QString FactuurnummerTekst() const;
  QString Bedrag() const;            // amount text of Totaal
  QString Openstaandbedrag() const;  // amount text of Openstaand
};

struct rKoppeling {
  rTransactie Transactie;
  rOpenFactuur Factuur;
};

// A statement line that does not read: its number (from 1) and text.
struct rAfschriftFout {
  int Regel = 0;
  QString Tekst;
};

struct rAfschrift {
  QList<rTransactie> Transacties;
  int Gelezen = 0;                     // statement lines read, before the choice of side
  std::optional<rAfschriftFout> Fout;  // set: nothing of the file is kept
};

// A file's bytes as text: UTF-8 when they are valid UTF-8, else
// Windows-1252; a byte-order mark is dropped.
QString AfschriftTekst(const QByteArray& bytes);
// Text lines ended by CR, LF or CRLF.
QStringList AfschriftRegels(const QString& tekst);

// An MT940 file (one or more statements, with or without the envelope). With
// alleenDebit set only debits remain, else only credits; a date or amount
// that does not read gives the line in Fout and no transactions.
rAfschrift Mt940Lezen(const QByteArray& bytes, bool alleenDebit);

// The CSV layout: the separator (0 ",", 1 ";", 2 tab, 3 space) and the
// column of each field (from 1; 0 not read).
struct rCsvIndeling {
  int Scheidingsteken = 1;
  int Datum = 1;
  int Valuta = 2;
  int Bedrag = 3;
  int Transactietype = 4;
  int Referentie = 5;
  int Omschrijving = 6;
  bool BedragInCenten = false;
  // The day-month order of the workstation's short date format, such as
  // "dd-mm-yyyy" or "m/d/yyyy".
  QString KorteDatumnotatie = QStringLiteral("dd-mm-yyyy");
};
// The layout as the settings hold it, with the workstation's date order.
rCsvIndeling CsvIndelingUitInstellingen();

// The fields of one CSV record: quotes protect separators and doubled
// quotes stand for one; a trailing separator adds no field.
QStringList CsvVelden(const QString& regel, QChar scheidingsteken);
// A CSV file: one transaction per non-empty line, a header line included;
// a date that does not read stays empty, an amount that does not read is 0.
QList<rTransactie> CsvLezen(const QByteArray& bytes, const rCsvIndeling& indeling);
// A CSV date: day, month and year in the workstation's order with "-" or
// "/", else "YYYYMMDD" or "YYMMDD"; invalid when none reads.
QDate CsvDatum(const QString& tekst, const QString& korteDatumnotatie);
// A CSV amount: "." or "," as decimal separator; when both occur the last is
// the decimal separator and the other groups thousands. Empty when it does
// not read.
std::optional<Currency> CsvBedrag(const QString& tekst);

// Every unpaid invoice with its total (from its lines; VAT added per rate
// when the administration stores amounts without VAT), in key order.
QList<rOpenFactuur> OpenFacturenLaden(TDbConnection& db, bool bedragenExclusiefBtw);

// Asked before a link whose amounts differ; true links.
using TKoppelVraag = std::function<bool(const rTransactie&, const rOpenFactuur&)>;
// The question as the window asks it (message 17200, default No).
TKoppelVraag KoppelVraagVenster(const QString& titel);

// Whether a transaction's field holds (exact: is) the invoice's number or
// reference, in the order the matcher tests them.
bool TransactiePastBijFactuur(const rTransactie& t, const rOpenFactuur& f, bool exact);
// Whether the open amount is the transaction's amount, or one cent off.
bool BedragPast(const rTransactie& t, const rOpenFactuur& f);

struct rVerwerkResultaat {
  QStringList VolledigBetaald;      // "nr : name, contact"
  QStringList GedeeltelijkBetaald;  // "... (total - paid = rest)"
  QString Rapport;                  // the report's text
};

// The three lists of the window and what is done with them.
class TTelebankingWerk {
 public:
  QList<rTransactie> Transacties;
  QList<rOpenFactuur> Facturen;
  QList<rKoppeling> Koppelingen;

  // Links transaction t to invoice f (indexes in their lists), after the
  // question when their amounts differ. False when nothing was linked.
  bool Koppelen(int t, int f, const TKoppelVraag& vraag);
  // Moves link k back into both lists (at their ends).
  bool Ontkoppelen(int k);
  // For each invoice in list order the first transaction that matches it
  // (and, with the amount check, whose amount fits) is linked, after the
  // question when the amounts differ. Found through an index of the
  // transactions' texts. The number of links made.
  int AutomatischKoppelen(bool exact, bool bedragControle, const TKoppelVraag& vraag);
  // The same by walking every transaction for every invoice: the measure the
  // indexed search is held to.
  int AutomatischKoppelenDoorlopen(bool exact, bool bedragControle, const TKoppelVraag& vraag);
  // The lists in the order the grids show them and the matcher walks
  // them: transactions by reference, invoices by their sale's reference
  // (ties in the order read).
  void LijstenSorteren();
  // Books every link as a payment in one transaction: the paid amount raised
  // relatively, paid when it reaches the total. An invoice that is gone is
  // left out of the report. The link list is empty afterwards. progress gets
  // 0..100.
  rVerwerkResultaat BetalingenVerwerken(TDbConnection& db, const std::function<void(int)>& voortgang = {});
};

}  // namespace brevanto
