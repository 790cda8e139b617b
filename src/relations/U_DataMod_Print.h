#pragma once
// The print data module: the datasets of documents and reports.

#include <QString>
#include <QStringList>

namespace brevanto {

// Closes every dataset of the print data module.
void DataMod_PrintAlleBestandenSluiten();

// Shows a document file to the user: a leading "[admin_path]" is expanded,
// a file that does not exist is passed over without a message. The
// program's own viewers (RTF, PDF, spreadsheet, pictures) are not there yet;
// every file opens in the desktop's program for its kind.
void OpenFile(const QString& cFileName);


// Prints a document file on the named printer; false when it was not printed.
bool PrintFile(const QString& cFileName, const QString& cPrinterName);

// Opens a document template in the program's RTF editor, modally, to be
// edited and saved there. A leading "[admin_path]" is expanded and the file
// is found without regard to case; a template that does not exist is
// reported (message 5002 with the name as given) and nothing opens. A failure
// of the editor itself ends the edit without a report of its own here.
void OpenSjabloon(const QString& cSjabloon);

// The names of the installed printers (the print system's queues, through
// CUPS), in the print system's order.
QStringList GetPrinterList();

}  // namespace brevanto
