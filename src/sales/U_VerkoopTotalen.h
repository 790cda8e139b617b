#pragma once
// The totals of a sale: what its lines, delivery method and payment method
// come to, and the header that carries them.
//
// A total never depends on how many lines make it or in which order they
// come: the amounts are summed exactly per VAT rate, each rate's sum is
// divided or multiplied once, and the result is rounded once, to two
// decimals, when it is stored.

#include "foundation/U_Constanten.h"
#include "foundation/U_Currency.h"
#include "platform/db/U_DbValue.h"

#include <QString>

#include <functional>

namespace brevanto {

class TDbConnection;

// The figures of one sale. The three totals and the coupon base cover the
// lines only; delivery and payment cost come apart. Each is the exact sum
// rounded once to four decimals; the header's two-decimal figures and the
// whole parcel weight are rounded once from the exact sums too.
struct rVerkoopTotaalBedragen {
  Currency Bezorgkosten;
  Currency Betalingskosten;
  Currency Totaalbedrag;
  Currency TotaalbedragIncBTW;
  Currency TotaalbedragExBTW;
  Currency Gewicht;
  Currency TotaalbedragExGeenprockortingsbonArtikelen;
  // As the header stores them.
  Currency IncBTWOpCenten;
  Currency ExBTWOpCenten;
  qint64 PakketGewicht = 0;  // the weight to a whole number, halves to the even one
};

// What a sale's header gives the computation besides its lines.
struct rVerkoopKop {
  int verkoophandeling = 0;
  bool bezorgvormVast = false;
  TDbValue bezorgvorm;  // null: none
  bool betalingswijzeVast = false;
  TDbValue betalingswijze;  // null: none
};

// The figures of that sale on that connection: its lines with their
// (mother) articles and rates in one statement, the delivery tier, the
// surcharge and the payment method each by key. prijzenExBtw: amounts are
// stored without VAT; tierOpBedrag: the setting that tiers delivery prices
// by order amount instead of weight. Writes nothing.
rVerkoopTotaalBedragen VerkoopTotaalBedragenVan(TDbConnection& db, const rVerkoopKop& kop, bool prijzenExBtw,
                                                int tierSoort);

// The figures of the current sale (the current row of the sales handlings);
// all 0 when there is none.
rVerkoopTotaalBedragen VerkoopTotaalBedragen();
void VerkoopTotaalBedragen(Currency& Bezorgkosten, Currency& Betalingskosten, Currency& Totaalbedrag,
                           Currency& TotaalbedragIncBTW, Currency& TotaalbedragExBTW, Currency& Gewicht,
                           Currency& TotaalbedragExGeenprockortingsbonArtikelen);

// tfuTrue switches the computation on, tfuFalse off, tfuUndefined leaves
// it; when it is on, the current sale's totals are worked out and written
// into its header. Inside a line's write the header joins that write: a
// header another workstation holds fails the line's post (locked).
void VerkoopTotaalUitrekennen(tTrueFalseUndefined cSetState);

// The lines priced again, the order discount rebuilt and the totals
// stored, in one transaction, with the totals computed once at the end;
// the current line stays current.
void VerkoopRegelsEnTotaalUitrekennen();

// Runs work in the transaction of the caller (or of the post it is part
// of), else in one of its own that it commits.
void InVerkoopTransactie(const std::function<void()>& werk);

// The sales handling dialog, when it exists: reloads its period fields, its
// list of handlings and its list of orders.
void VerkoophandelingDialoogPeriodeHerladen();
void VerkoophandelingDialoogVerversen();
// The head cashier who last consented at the till, by number as text (never
// the code); empty when none did. Written to the sale line whose price was
// changed by hand.
QString LaatsteHoofdcassiereCode();

}  // namespace brevanto
