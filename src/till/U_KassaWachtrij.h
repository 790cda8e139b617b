#pragma once
// The touch till's waiting queue: a sale is parked (it stays an open sale in
// the database; the queue only remembers it, in memory) and taken back
// later, also for the cashier of a till where another employee logged in
// meanwhile.

#include "foundation/U_Constanten.h"

#include <QString>

namespace brevanto {

// Parks the current sale (when it has a line) and, by the kind, starts a new
// one or takes a parked sale back: zikwBasic parks it; zikwCurrentInOldOut
// parks it and takes back the queue's current row (the clicked card);
// zikwUserCurrentInOldOut parks it under the previous cashier (number and
// login name given) and takes back the logged-in cashier's first parked
// sale. A parked sale's row leaves the queue only once its sale is current
// again.
void Kassa2_ZetInWachtrijUitvoeren(tZetInKassaWachtrij cZetInWachtrijType, int cOldCashierID,
                                   const QString& cOldCashierName);

// What a card shows as the sale's name: its reference; for the standard till
// customer "Bon: " and the sales code; else the contact and the company name.
QString KassaWachtrijNaam(const QString& referentie, bool standaardKlant, const QString& verkoopcode,
                          const QString& contactpersoon, const QString& bedrijfsnaam);

}  // namespace brevanto
