#pragma once
// The print data module: the datasets of documents and reports.

#include <QString>
#include <QStringList>

#include "platform/print/U_Print.h"

namespace brevanto {

// Closes every dataset of the print data module.
void DataMod_PrintAlleBestandenSluiten();

// Shows a document file to the user: a leading "[admin_path]" is expanded,
// a file that does not exist is passed over without a message. By the
// extension, in lower case: ".rtf" (only when Alg_RTFOpenPrintVia is 1) to
// the program's RTF viewer, ".pdf" to its PDF viewer, ".xls" to its
// spreadsheet viewer, a picture to the picture window; anything else, and
// what those do not show, to the desktop's program for its kind. A file
// that would run there (executable, a desktop entry, a script, a program by
// its content) is refused with a message instead.
void OpenFile(const QString& cFileName);

// Prints a document file on the printer (print queue) of that name, found
// as PrinterIndexVanNaam finds it; an empty name or one no printer answers
// to prints on the default printer. ".rtf" goes through the program's own
// RTF printing, ".pdf" through its PDF printing when Alg_RTFOpenPrintVia is
// 1; the types the print system prints as they stand (PDF, PostScript, plain
// text, pictures) go to it as a file job. False, with a message naming the
// file, when it was not printed (another type included).
bool PrintFile(const QString& cFileName, const QString& cPrinterName);

// What the print layer answered about the file, told the user in words,
// naming the file.
void PrintFoutMelden(const QString& bestand, const print::rPrintFout& fout);

// Opens a document template in the program's RTF viewer, editable, modally,
// to be edited and saved there. A leading "[admin_path]" is expanded and the file
// is found without regard to case; a template that does not exist is
// reported (message 5002 with the name as given) and nothing opens. A failure
// of the viewer itself ends the edit without a report of its own here.
void OpenSjabloon(const QString& cSjabloon);

// The names of the installed printers (the print system's queues), in the
// print system's order; empty when it does not answer.
QStringList GetPrinterList();

// The index of the printer of that name in GetPrinterList(), or -1: exactly,
// else by the base name before a remote desktop's bracketed suffix
// (print::PrinterIndexVanNaam).
int PrinterIndexVanNaam(const QString& naam);

}  // namespace brevanto
