#pragma once
// What a sales document holds: its lines, its VAT summary and its header,
// handed to the print data module (Fact, Factlines, Factvat), ready for
// PrintFact.
//
// Lines and header are read by queries in the document's line order: from
// the committed invoice for invoices, copies, reminders and till documents,
// from the sale for every other kind and for previews. Every amount is
// computed from the line's stored amount, quantity, discount and rate in one
// multiply-then-divide and rounded once, to the two decimals of its text, so
// that the lines of a document add up to its totals to the cent.

#include "foundation/U_Constanten.h"
#include "foundation/U_Currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace brevanto {

// One row of the list of goods: the sale line (its Nummer) and the quantity
// this document covers.
struct rDocumentRegelAantal {
  int Verkoopregelnr = -1;
  Currency Aantal;
};

// Which parts of a composite article appear on the document, and with which
// prefix in front of their description.
struct rSamenstelling {
  bool MoederOpnemen = true;
  QString MoederPrefix;
  bool KindOpnemen = true;
  QString KindPrefix;
};

// The composition settings of a kind: read only when partial delivery of
// composite articles is on (EOrders_CompPartialDelivery); otherwise, and
// always for kinds 4 and 11, both parts without prefixes.
rSamenstelling SamenstellingBepalen(TVerkoopdocumentType soort);

struct rDocumentInhoudOpdracht {
  TVerkoopdocumentType Soort = otFactuur;
  TAfdrukType AfdrukType = atNietAfdrukken;  // a preview reads the sale, not an invoice
  int Verkoophandelingnr = -1;
  int Factuurnr = -1;  // the invoice's key; -1 for kinds without an invoice and for previews
  QString Documentnummer;
  QString Sjabloon;  // the template as chosen (a leading "[admin_path]" kept)
  int Kopieen = 1;
  QString Taal;  // the sale's language code (taaliso); for the caller's PrintFact
  // The list of goods, for picklists, delivery notes and previews of
  // invoices; the other runs take every line with its whole quantity.
  QList<rDocumentRegelAantal> Lijst;
  rSamenstelling Samenstelling;
  QString Commentaar;          // the window's comment, for kinds without an invoice
  Currency Koers;              // the second currency's rate (Valuta.KoersBijVerkoop); 0: none
  QString Betaalomschrijving;  // the run's payment description
  Currency Ontvangen;          // the amount received
  Currency Wisselgeld;         // the change
  QString TerminalTicket;      // the payment terminal's receipt
  QString VarNaam, VarWaarde;  // one extra merge variable; empty name: none
  QString VensterTitel;        // the caption of the discount-form question
  // The line order as index names of the sale lines and the invoice lines;
  // empty: the kind's order by the settings.
  QString VerkoopIndex, FactuurartikelIndex;
};

// Fills the print data module with the document: FactBestandenOpenen,
// NieuweFact, the lines (rest-group articles after the others, behind one
// empty line), the VAT rows, the header and, with extra documents on, the
// articles' extra documents. The discount form of a bought article is given
// to the customer on the way (asked first when it replaces another form; its
// write is a small transaction of its own); a preview, a copy and a reminder
// write nothing, so they give none. False, with the reason in fout,
// when the document could not be made: the unfinished document is dropped
// (AnnuleerFact).
bool VerkoopdocumentInhoudVullen(const rDocumentInhoudOpdracht& o, QString* fout);

// --- the pieces, for the run and its tests ----------------------------------------------

// The four gross and net amounts of q pieces of a line, exact, each rounded
// once to two decimals; the two unit prices rounded once to two decimals.
struct rRegelBedragen {
  Currency Priceexvat, Priceincvat;
  Currency Amountexvat, Amountincvat, AmountExdiscExvat, AmountExdiscIncvat;
};
// bedrag, aantal: the line's stored amount and quantity; korting d in
// percent; tarief S in percent; q the document quantity; artikelPrijs the
// article's price (a line at 100 % discount shows it as its gross price);
// exBtw: amounts are stored without VAT.
rRegelBedragen RegelBedragen(Currency bedrag, Currency aantal, Currency korting, Currency tarief, Currency q,
                             Currency artikelPrijs, bool exBtw);

// The whole part and the cents of a total: "L" carries the sign, "R" two
// digits of the amount rounded to cents (-0.50 gives "-0" and "50").
void TotaalLinksRechts(Currency totaal, QString* L, QString* R);

}  // namespace brevanto
