#pragma once
// Printing RTF documents and making PDF files of them without showing them.

#include <QString>

namespace brevanto {

// Prints the RTF file on the named print queue (empty: the default queue)
// without showing it; false when it was not printed.
bool RTFDocumentAfdrukken(const QString& bestand, const QString& wachtrij);

// Writes the RTF file as a PDF file, through a fresh viewer that is not
// shown; false when the RTF did not open or the PDF was not written.
bool RTFDocumentNaarPDF(const QString& rtf, const QString& pdf);

}  // namespace brevanto
