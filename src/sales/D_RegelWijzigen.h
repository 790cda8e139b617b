#pragma once
// The small edit dialogs of a sales line (quantity, amount, percentage) and
// the document run of the sales execution dialog, as the line commands call
// them.

#include <QString>

namespace brevanto {

// The quantity dialog: the old value in its first edit and, to start with,
// in its second; the new value may not go below minimum nor, when a maximum
// is given, above it; with the minimum check unticked it may go down to the
// ultimate minimum when one is given. The modal result (1 OK), the new text
// in nieuw.
int TAantalWijzigenDialoog(const QString& oud, double minimum, const double* maximum, QString& nieuw,
                           const double* uiterstMinimum = nullptr);
// The amount and the percentage dialog, the same way.
int TBedragWijzigenDialoog(const QString& oud, QString& nieuw);
int TPercentageWijzigenDialoog(const QString& oud, QString& nieuw);

// The sales execution dialog, made without showing it, producing the
// document of the current sale for the printer: copy invoice (true) or
// invoice reminder (false). False when no document was made.
bool TVerkoophandelingUitvoerenDialoogFaktuurAanmaken(bool kopieFactuur);

}  // namespace brevanto
