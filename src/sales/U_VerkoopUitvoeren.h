#pragma once
// Carrying out a sale: the one producer of every sales document. The rules
// live here, without a window, so that the till, the status actions, the
// picklists and the subscriptions make documents in one call; the carry-out
// window shows the same state and runs the same steps.
//
// What is written, and when: every transaction of a run that writes first
// takes the sale's header row (VerkoophandelingVastzetten), so that a second
// workstation carrying out the same sale meanwhile is told the sale is busy
// and makes nothing. A document's counter is raised and read back in a
// small transaction of its own before the document is made, so no number
// lands on two documents; the notes and a delivery note's delivered
// quantities with their stock follow in one transaction after the document
// was made, so a failed document books nothing. No question is asked and no
// message pumped inside a transaction.

#include <QDate>
#include <QString>
#include <QStringList>

#include "foundation/U_Constanten.h"
#include "foundation/U_Currency.h"
#include "platform/db/U_DbValue.h"
#include "sales/U_Factureren.h"
#include "sales/U_LijstVanGoederen.h"

namespace brevanto {

class TDbConnection;

// --- the twelve document kinds ------------------------------------------------------

// The address a kind needs before anything is made.
enum class tAdresControle : std::uint8_t {
  Postadres,     // the sale's Postadresnr (message 7023)
  Afleveradres,  // the sale's Postadresnr, for a delivery note (message 7024)
  Klantadres,    // an address of kind "F" or "P" of the customer (message 7022)
};
// Which rows become the document's lines.
enum class tDocumentRegels : std::uint8_t { Alle, Gekozen, NieuweFactuur, HuidigeFactuur };
// The number handed to the print data module.
enum class tDocumentNummer : std::uint8_t {
  Verkoopcode,     // the sale's Verkoopcode
  MetTeller,       // Verkoopcode "-" the kind's counter
  Voorbeeld,       // "[" the translated word "Voorbeeld" "]"
  Factuurnummer,   // the new invoice's or receipt's number
  HuidigeFactuur,  // the current invoice's number
};

struct rDocumentSoort {
  TVerkoopdocumentType Soort;
  const char* Document;       // the kind's name, as the window's caption and the notes name it
  const char* Sjabloon;       // the setting that holds the template; null: none
  const char* SjabloonIntra;  // the same for an intra-community delivery; null: as Sjabloon
  bool SjabloonGenummerd;     // the template setting is a numbered one
  int Winkelsoort;            // the shop's own template code; 0: none
  int WinkelsoortIntra;
  const char* Klantveld;  // the column of Klanten naming a customer's own template; null: none
  const char* KlantveldIntra;
  const char* Printer;  // the printer setting
  const char* Kopieen;  // the copies setting; null: 1
  tAdresControle Controle;
  tDocumentRegels Regels;
  tDocumentNummer Nummer;
  const char* Teller;  // the header's counter raised for the document; null: none
  const char* Status;  // the status setting after the document; null: none
  // The window's caption (translated); null: "Verkoop uitvoeren", for the
  // kinds only callers without the window make.
  const char* Bijschrift;
};

// The row of a kind (every member of TVerkoopdocumentType has one, in order).
const rDocumentSoort& DocumentSoort(TVerkoopdocumentType soort);
// The kinds that make an invoice or a till receipt (6, 9, 10).
bool MaaktFactuur(TVerkoopdocumentType soort);
// The kinds whose list is the delivery list (2, 3, 5) and the invoice list (6 to 10).
bool HeeftLeverlijst(TVerkoopdocumentType soort);
bool HeeftFactuurlijst(TVerkoopdocumentType soort);

// --- the writes of a run --------------------------------------------------------------

// Inside the caller's write transaction: takes the sale's header row for the
// rest of it (PostgreSQL: without waiting, joining this workstation's own
// edit lock on it; SQLite: the writer lock the transaction holds) and
// returns the sale's Type. Raises dbeLocked when another workstation holds
// it, and dbeNotFound when the sale is gone.
QString VerkoophandelingVastzetten(TDbConnection& db, int verkoophandelingnr);

// Raises the counter of the kind (Orderbevnr, Lijstbestnr or Afleverbonnr)
// by one in a small transaction of its own under the header row and gives
// its new value; -1 for a kind without a counter. Another workstation
// raising it at the same moment is waited for (2 s at most, then dbeLocked);
// no number is given twice. A header this workstation
// holds in edit in the data module is raised there and posted, so its post
// does not find the row changed.
int DocumentVolgnummerOphogen(TDbConnection& db, int verkoophandelingnr, TVerkoopdocumentType soort);

// The text appended to a sale's notes after a picklist or delivery note
// with a comment: the old notes, two CR, 41 "=", CR, the document's
// translated name, " - ", the date, CR, 41 "=", CR and the comment's lines
// joined with CR.
QString AantekeningenMetCommentaar(const QString& oud, TVerkoopdocumentType soort, const QDate& datum,
                                   const QString& commentaar);

// After a picklist, grouped picklist or delivery note was made: in one
// transaction under the header row, the comment appended to the notes
// (kinds 2, 3 and 5, a non-empty comment) and, for a delivery note, the
// list's quantities added to the delivered ones with their stock.
void NaDocumentBoeken(TDbConnection& db, int verkoophandelingnr, TVerkoopdocumentType soort, const QString& commentaar,
                      const TLijstVanGoederen* leverlijst);

// The status after a document (only with Sales_Common_Orders_StateSet): the
// kind's status setting, when above 0, an existing status and not the
// sale's own, is written under the header row. True when it was set.
bool StatusNaDocumentZetten(TDbConnection& db, int verkoophandelingnr, TVerkoopdocumentType soort);

// The address check of a kind: true when the sale (or its customer) has
// the address the kind needs; otherwise the message number (7022, 7023 or
// 7024) in melding.
bool AdresControleren(TDbConnection& db, int verkoophandelingnr, TVerkoopdocumentType soort, int* melding);

// --- the run ------------------------------------------------------------------------

// One carry-out of the current sale: the fields the window shows (and the
// callers without a window fill through GegevensZetten) and the steps that
// make the document.
class TVerkoopUitvoeren {
 public:
  explicit TVerkoopUitvoeren(TDbConnection& db);

  TDbConnection& Db() const { return db_; }

  // Set by the caller before the preparation.
  TVerkoopdocumentType OrderType = otFactuur;
  QString CommentaarTekst;
  // The extra documents collected during a run, until its document is printed.
  QStringList ExtraDocumenten;
  // The number in Factuurnummer is used although it exists (the user's yes
  // to 30808); false after each preparation.
  bool globForceInvoiceNr = false;
  // The second currency's exchange rate; 0 when none.
  Currency globKoersBijVerkoop;
  bool ClosingForm = false;
  // The card payment attempts the run's receipt books.
  QList<int> PinTransacties;

  // --- what the window shows ----------------------------------------------------------
  int Verkoophandelingnr = -1;
  int Factuurnr = -1;  // the current invoice (copies and reminders); -1: none
  QString Bijschrift;
  QString Sjabloon;
  QString Printer;
  QString Kopieen;
  QString Datum;
  QString Factuurnummer;
  QString Commentaar;
  bool NietGeleverdFactureren = false;
  bool NietGeleverdZichtbaar = false;
  bool FactuurTab = false;
  bool DeelleveringTab = false;
  bool KnoppenZichtbaar = false;  // preview and the three mail buttons
  bool MailMogelijk = false;
  // The start check waits for its first tick (only a shown window runs it).
  bool StartcontroleGewapend = false;
  TLijstVanGoederen Lijst;

  // After a run: the invoice made (its key, -1: none), and whether the
  // window must stay open (no number could be given).
  int GemaakteFactuur = -1;
  bool BlijftOpen = false;

  // --- the steps ----------------------------------------------------------------------
  // Prepares the fields for OrderType and the data module's current sale
  // (and current invoice).
  void GegevensZetten();
  // The invoice list (kinds 6 to 10); false when the sale has no lines.
  bool MaakLijstVanTeFacturerenGoederen();
  // Today and the next free invoice number in the fields: tried once and,
  // while it fails, up to 20 more times 400 ms apart.
  bool FactuurnummerToekennen();
  // The copies field as a number; 1 when it is not one.
  int KopieAantal() const;
  // The document of OrderType for the sale. True when the sale passed the
  // address check.
  bool FaktuurAanmaken(TAfdrukType afdrukType, const QStringList& lijstBetaalwijzen, const QString& betalingsvormen,
                       Currency totaal, Currency resterend, bool cLastSalesOfDocument, bool cMultiFacts,
                       const QString& cVarFieldName1, const QString& cVarFieldValue1,
                       const QString& cPayterminalTicket);
  // One document of the kind without a window: prepared, the invoice list
  // built with the undelivered goods, made. False when there is no list.
  // cPinTransacties: the card payment attempts the receipt books (see
  // rFactuurOpdracht::Pintransacties).
  bool VerkoopdocumentCreeren(TVerkoopdocumentType cOrderType, bool cPrinten, bool cMailen,
                              const QStringList& cLijstBetaalwijzen, const QString& cBetalingsvormen, Currency cTotaal,
                              Currency cResterend, bool cZetIndex, const QString& cPayterminalTicket,
                              const QList<int>& cPinTransacties = {});
  // The start check: messages 7025 and 7026; false when the window must
  // close with Cancel.
  bool Startcontrole();
  // Closing: a pending change of the stored last number is dropped.
  void Sluiten();

  // What the run's invoice transaction is asked to write: the sale, the
  // date and number of the fields, the list's quantities and the payments.
  rFactuurOpdracht FactuurOpdracht(const QStringList& lijstBetaalwijzen) const;

  // The number the print data module gets for the kind: counter the
  // raised counter (kinds 1, 2 and 5).
  QString DocumentNummer(int teller) const;

 private:
  bool FactuurMaken(TAfdrukType afdrukType, const QStringList& lijstBetaalwijzen, QString& nummer);
  // The sale's language, shop and customer (Nummer, geenautoreview, EMail),
  // for the print data module; nulls when the sale is gone.
  TDbRow KopRij() const;
  // The document collected so far merged, archived and printed as the kind
  // and afdrukType say, then let go. True when it was made.
  bool DocumentAfdrukken(TAfdrukType afdrukType, const QString& nummer, bool cMultiFacts, const TDbRow& kop);
  TDbConnection& db_;
};

}  // namespace brevanto
