#pragma once
// Invoices, till invoices and till receipts: their numbers and their
// records.
//
// Invoices and till invoices share one sequence of numbers with every
// workstation of the administration; till receipts count on from the highest
// receipt. A number is never given twice and never skipped: it is drawn as
// the last step of the invoice's own transaction, under one named lock that
// every workstation takes for invoices and receipts alike, so the lock lasts
// only as long as that final step whatever the size of the invoice.
//
// FactuurBoeken writes an invoice whole or not at all: the invoice row, every
// line moved off the sale with its stock, the payments, the campaign mails,
// the settings that apply to a sale left empty and the number, in one
// transaction that first takes the sale's header row. It asks nothing and
// shows nothing; the caller shows what it answers.

#include "foundation/U_Constanten.h"
#include "foundation/U_Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace brevanto {

class TDbConnection;

// The name of the lock under which invoice and receipt numbers are drawn.
QString FactuurnummerSlotNaam();

// --- numbers ----------------------------------------------------------------

// Whether an invoice or receipt carries number n; false while a number is
// forced (the user chose to use a number that exists).
bool FactuurnummerBestaat(TDbConnection& db, qint64 n, bool geforceerd = false);
// How many invoices and receipts carry number n; 0 while a number is forced.
int FactuurnummerAantal(TDbConnection& db, qint64 n, bool geforceerd = false);
// The first number at or above n that no invoice or receipt carries, by one
// query however many numbers it steps past.
qint64 EersteVrijFactuurnummerVanaf(TDbConnection& db, qint64 n);
// The stored last invoice number; 0 when none is stored.
qint64 LaatsteFactuurnummer(TDbConnection& db);
// The next free invoice number: the stored last number + 1, stepped past the
// numbers that exist.
qint64 VolgendVrijFactuurnummer(TDbConnection& db);
// The number the next till receipt starts from: the highest receipt + 1, 1
// when there is none; the stored last invoice number plays no part.
qint64 VolgendKassabonnummer(TDbConnection& db);

// The proposal of the carry-out window: today's date (the user's date
// format) and the next free number, as text; false (and an empty number)
// when no number could be read.
bool FactuurnummerToekennen(TDbConnection& db, QString& datum, QString& nummer);

// Stores n as the last invoice number given out; the next proposal is n + 1.
// False when it could not be stored (the invoice stands regardless: every
// proposal steps past the numbers that exist).
bool LaatsteFactuurnummerZetten(TDbConnection& db, qint64 n);
// The same after a run, telling the user plainly when it failed.
bool LaatsteFactuurnummerOpslaan(TDbConnection& db, qint64 n);

// --- invoice records ------------------------------------------------------

// One line of the list of goods to invoice: the sale line, how much of it
// this invoice covers, and the line's quantities as the list saw them. A line
// that stands otherwise now (changed, invoiced or deleted elsewhere) stops
// the invoice.
struct rTeFacturerenRegel {
  int Verkoopregelnr = 0;  // the sale line's key (Verkoop.Nummer)
  Currency Aantal;         // to invoice now; 0 leaves the line as it is
  Currency VerwachtAantal;
  Currency VerwachtGeleverd;
};

struct rFactuurOpdracht {
  int Verkoophandelingnr = 0;
  TVerkoopdocumentType Soort = otFactuur;  // otFactuur, otKassabon or otKassaFactuur
  QDate Datum;                             // the invoice date; today when empty (always today for a receipt)
  // The number the window proposes (empty: proposed here from the stored
  // last number). An invoice takes the first free number at or above it.
  QString Factuurnummer;
  // A number to use unchanged, also when it exists (the user's yes to that
  // question); empty: the numbering above.
  QString ForceFactuurnummer;
  QList<rTeFacturerenRegel> Regels;
  // The payments of a till sale, one per line: payment form, "=", amount.
  QString Betalingen;
  // The window's comment, lines joined with CR.
  QString Commentaar;
  // Invoice goods not delivered yet: they leave stock with the invoice.
  bool NietGeleverdeArtikelenFactureren = false;
  // The till (0: this workstation's, 1 when it has none) and the employee
  // (-1: the one logged in).
  int Kassanummer = 0;
  int Personeelnummer = -1;
  // The card payment attempts of the sale (pintransactions.nummer) that
  // this receipt books: each gets the invoice's key in factuurnr, in this
  // transaction, and one that another receipt booked meanwhile stops it, so
  // a card payment lands on exactly one receipt.
  QList<int> Pintransacties;
};

struct rFactuurResultaat {
  bool Gemaakt = false;
  int Factuurnr = -1;  // the invoice's key (Factuur.Nummer)
  QString Factuurnummer;
  bool NummerVerschoven = false;  // the number taken lies above the one proposed
  bool VerkoopLeeg = false;       // no line of the sale is left
  QString Fout;                   // why nothing was made
  int FoutCode = 0;               // the database layer's code (300: the sale or the numbering is busy)
  int Regelfout = 0;              // the sale line that stands otherwise than the list says
};

// Writes the invoice, till invoice or till receipt of the order on the
// central data module's connection, in one transaction: nothing of it stays
// when any step fails, and a busy sale or numbering writes nothing. It
// leaves the stored last number alone: the run stores it after the
// document (LaatsteFactuurnummerOpslaan), as the proposal it made, and
// refreshes the data module's tables of the sale.
rFactuurResultaat FactuurBoeken(const rFactuurOpdracht& opdracht);

// For tests of what another workstation or a crash does halfway through an
// invoice: called at its points "verkoop" (the sale's row taken), "regel"
// (after each line moved) and "nummer" (the number written, before the
// commit). An empty function removes it.
void Factureren_SetTestHook(std::function<void(const char*)> hook);

// A payment line "form=amount": the form (0 when it is no number) and the
// amount in the user's or the "." decimal notation (0 when unreadable). A
// line without "=" is an amount of form 0.
void BetalingLezen(const QString& regel, int& vorm, Currency& bedrag);

// The part marker of an invoice of a sale that has n invoices already: empty
// for the first, "b" for the second, up to "z", which stays.
QString DeelfactVoor(int n);

// The amount of g pieces of a line of aantal pieces worth bedrag, to three
// decimals from one exact multiply-then-divide (half away from zero).
Currency DeelBedrag(Currency bedrag, Currency aantal, Currency g);

}  // namespace brevanto
