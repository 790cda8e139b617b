#pragma once
// What the data module asks of the main window's sales page.

#include <QDate>

namespace brevanto {

// Puts the first day of the period into the sales date field and runs the
// command that searches the sales again.
void HoofdschermVerkopenVanafDatum(const QDate& datum);

}  // namespace brevanto
