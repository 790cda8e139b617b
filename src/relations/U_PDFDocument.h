#pragma once
// Showing PDF documents in the program's own viewer.

#include <QString>

namespace brevanto {

// Shows the PDF file in a fresh viewer; false when it could not be shown.
bool PDFDocumentTonen(const QString& bestand);

// Prints the PDF file on the named print queue (empty: the default queue)
// through the program's own PDF printing, one copy, without showing it;
// false when it was not printed.
bool PDFDocumentAfdrukken(const QString& bestand, const QString& wachtrij);

}  // namespace brevanto
