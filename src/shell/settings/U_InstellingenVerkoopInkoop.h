#pragma once
// The rules of the settings window's sales and purchase pages that are more
// than a binding: the lookup lists of statuses and payment terms, and giving
// the empty-sales status to the handlings that exist already.

#include <QList>
#include <QString>

namespace brevanto {

class TDbDatabase;
class TLookupCombo;

// One row of a lookup list: its key and the text it shows.
struct rLookupRij {
  int sleutel = 0;
  QString tekst;
};

// The sales statuses (Nummer, Omschrijving) in the order of their text, and
// the payment terms in the order of their number: one bound query over the
// small table itself.
QList<rLookupRij> StatusRijen(TDbDatabase& db);
QList<rLookupRij> BetalingstermijnRijen(TDbDatabase& db);

// Fills a lookup list with the rows. The key the list holds stays chosen, a
// stored key whose row is gone included (it shows no item, and saving the
// untouched list keeps it).
void LookupVullen(TLookupCombo& lijst, const QList<rLookupRij>& rijen);

// "Toekennen aan bestaande handelingen": every sales handling without lines
// whose status is below 1 (none counts as 0) gets the stored empty-sales
// status, dated today, in one statement and one transaction, under the busy
// cursor and the progress window (message 7035). The stored rule counts, not
// what the page shows: nothing happens unless
// Sales_Common_AutomaticStateOnEmptySales is stored true and
// Sales_Common_StateOnEmptySales holds a status (not -1). Returns the number
// of handlings changed; a failure rolls back and reaches the caller.
qint64 LegeVerkoophandelingenStatusToekennen(TDbDatabase& db);

}  // namespace brevanto
