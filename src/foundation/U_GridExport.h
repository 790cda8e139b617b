#pragma once
// The export of a grid view: its visible columns in the order shown, with
// their captions, and every row of its dataset (the window's range, master
// link and filters, in the view's order; grouped, every group opened with
// its caption on a row before its rows), read a page at a time by key so that
// a large table is never held in memory. Two forms: a spreadsheet (".xlsx",
// texts always as text cells, never formulas) and an HTML table (every value
// escaped).

#include <QString>

namespace brevanto {

class TcxGridDBTableView;

// The rows of one sheet: a view with more rows is refused before a file is
// left behind half written.
inline constexpr qint64 kGridExportMaxRows = 1048575;  // one row holds the captions

// Writes the view to the file; false with the reason in error.
bool GridViewNaarXlsx(TcxGridDBTableView& view, const QString& file, QString* error);
bool GridViewNaarHtml(TcxGridDBTableView& view, const QString& file, QString* error);

// The export file "GridExport~n" + extension in the folder: an old file of
// that name is deleted and its name used again; one that cannot be deleted
// (still open elsewhere) moves the export on to the next n.
QString GridExportBestand(const QString& folder, const QString& extension);

}  // namespace brevanto
