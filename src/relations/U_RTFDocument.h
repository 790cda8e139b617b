#pragma once
// Printing RTF documents through the program's own RTF printing.

#include <QString>

namespace brevanto {

// Prints the RTF file on the named print queue (empty: the default queue)
// without showing it; false when it was not printed.
bool RTFDocumentAfdrukken(const QString& bestand, const QString& wachtrij);

}  // namespace brevanto
