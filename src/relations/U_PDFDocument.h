#pragma once
// Showing PDF documents in the program's own viewer.

#include <QString>

namespace brevanto {

// Shows the PDF file in a fresh viewer; false when it could not be shown.
bool PDFDocumentTonen(const QString& bestand);

}  // namespace brevanto
