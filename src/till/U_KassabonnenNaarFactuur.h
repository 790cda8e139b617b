#pragma once
// A customer's till receipts of a period turned into one invoice, without a
// window.
//
// The receipts and their lines are read first (with the progress window and
// its cancel when there are many); then one transaction writes everything:
// the new sale turned into an order, the invoice row, its lines (a receipt
// line that equals one already on the invoice in every compared field and
// on the same day adds to it, any other is copied), every receipt marked as
// taken by the invoice, and as the last step the invoice number from the
// invoice sequence under its lock with the stored last number. A receipt
// that another workstation put on an invoice meanwhile is found by the
// conditional mark and undoes the whole run; a failure anywhere leaves no
// row and no number spent.

#include <QDate>
#include <QString>

#include <functional>

namespace brevanto {

// The whole previous calendar month of a day.
void VorigeKalendermaand(const QDate& vandaag, QDate& van, QDate& tm);

struct rKassabonnenNaarFactuur {
  bool Gemaakt = false;
  int Factuurnr = -1;  // the invoice row's key (Factuur.Nummer)
  qint64 Factuurnummer = 0;
  int Verkoophandelingnr = -1;
  int Kassabonnen = 0;       // receipts taken
  int Factuurregels = 0;     // lines of the invoice
  bool Geannuleerd = false;  // the user stopped the reading
  // The receipt (its number) another workstation took meanwhile; 0: none.
  qint64 GenomenKassabon = 0;
  QString Fout;  // why nothing was made (empty also when there was nothing to do)
};

// Called with the receipts read so far and their total while the receipts
// are read; false stops the run before anything is written.
using tKassabonVoortgang = std::function<bool(int gelezen, int totaal)>;

// Turns the receipts of customer klantnr dated van to tm (both included)
// that are not on an invoice yet into one invoice, through the data
// module's connection and its sales table (which stands on the new sale
// afterwards). Nothing happens when there are none. Shows no message.
rKassabonnenNaarFactuur KassabonnenNaarFactuurOmzetten(int klantnr, const QDate& van, const QDate& tm,
                                                       const tKassabonVoortgang& voortgang = {});

// How many receipts the run reads before it shows the progress window.
constexpr int kKassabonnenMetVoortgang = 200;

// For tests of what another workstation or a failure does halfway: called
// at the points "gelezen" (the receipts read, nothing written yet),
// "verkoop" (the new sale made), "bon" (after each receipt
// marked) and "nummer" (the number written, before the commit). An empty
// function removes it.
void KassabonnenNaarFactuur_SetTestHook(std::function<void(const char*)> hook);

}  // namespace brevanto
