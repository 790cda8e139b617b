#pragma once
// The print data module: the datasets of documents and reports.

#include <QString>

namespace brevanto {

// Closes every dataset of the print data module.
void DataMod_PrintAlleBestandenSluiten();

// Prints a document file on the named printer; false when it was not printed.
bool PrintFile(const QString& cFileName, const QString& cPrinterName);

}  // namespace brevanto
