#pragma once
// The totals of a sale: its lines' amounts and the sale's totals worked out
// again (after a change of lines, prices or customer).

#include "foundation/U_Constanten.h"

#include <QString>

namespace brevanto {

void VerkoopRegelsEnTotaalUitrekennen();
// The totals of the current sale, computed again from its lines.
void VerkoopTotaalUitrekennen(tTrueFalseUndefined factuur);
// The sales handling dialog, when it exists: reloads its period fields, its
// list of handlings and its list of orders.
void VerkoophandelingDialoogPeriodeHerladen();
void VerkoophandelingDialoogVerversen();
// The head-cashier code last confirmed at the till; empty when none was.
QString LaatsteHoofdcassiereCode();

}  // namespace brevanto
