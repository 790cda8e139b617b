#pragma once
// The spreadsheet viewer on a file.

#include <QChar>
#include <QString>

namespace brevanto {

// Shows the file modally in the spreadsheet viewer (made when there is none,
// freed afterwards), delimited text read with that separator (none: ";")
// and quote character, the columns fitted. A file the viewer cannot read is
// reported (message 31962 with the reason) and nothing is shown. With a cell
// reference, *celWaarde gets that cell's number when the window is closed
// (0 when it has none). The modal result, 0 when nothing was shown.
int SpreadSheetBestandTonen(const QString& bestand, QChar scheiding, QChar aanhaling, const QString& cel = QString(),
                            double* celWaarde = nullptr);

// As SpreadSheetBestandTonen, without a report: false (nothing shown, the
// reason in *fout) when the viewer cannot read the file; *resultaat the
// modal result.
bool SpreadSheetBestandProberen(const QString& bestand, QChar scheiding, QChar aanhaling, const QString& cel,
                                double* celWaarde, int* resultaat, QString* fout);

// The viewer made when needed, shown modally (empty, or as it was left) and
// kept hidden afterwards; the modal result.
int SpreadSheetTonen();

}  // namespace brevanto
