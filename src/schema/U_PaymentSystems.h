#pragma once
// The payment-service-provider definitions the program ships: 21 payment
// systems with their parameter rows. Each definition creates its system when
// missing and refreshes every system of its group (duplicates included):
// the code blocks and the columns it owns are rewritten, missing parameters
// are added with their defaults, and the retailer's values stay (apart from
// the few special cases a definition names).

#include "platform/db/U_DbConnection.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace brevanto {

// Runs the 21 definitions in their fixed order. A duplicate key on an insert
// (a number used under another name, a position used by another tag) is
// reported through duplicateKey (message 30753/30754) and the definition
// goes on; any other error passes on.
void UpdatePaymentSystems(TDbConnection& db, const std::function<void()>& duplicateKey = {});

// The names of the 21 groups, in the order in which they run.
QStringList PaymentSystemGroups();

// The gateway choices of MultiSafepay, one per line, lines separated by a
// carriage return alone.
QString MultiSafepayGateways();

}  // namespace brevanto
