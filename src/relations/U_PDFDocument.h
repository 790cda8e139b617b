#pragma once
// Showing and printing PDF documents in the program's own viewer.

#include <QString>

namespace brevanto {

// Shows the PDF file modally in a fresh viewer, its ribbon hidden when
// asked; false when it could not be opened (a missing file or another type
// silently, a PDF that does not load with message 31960).
bool PDFDocumentTonen(const QString& bestand, bool hideRibbon);

// As PDFDocumentTonen, without a report: false when the file is missing, of
// another type or does not load.
bool PDFDocumentProberen(const QString& bestand, bool hideRibbon);

// Prints the PDF file on the named print queue (empty, or a name no queue
// has: the default queue), one copy, through a fresh viewer that is not
// shown; false with a message naming the file when it was not printed.
bool PDFDocumentAfdrukken(const QString& bestand, const QString& wachtrij);

}  // namespace brevanto
