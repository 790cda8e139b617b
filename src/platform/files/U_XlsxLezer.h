#pragma once
// Reading spreadsheet files into memory for showing: ".xlsx" (a zip of XML
// parts, read here with libarchive and QXmlStreamReader), ".xls" (the older
// binary workbook, through freexl) and delimited text. Cells are kept
// sparsely: a sheet that names a far cell costs nothing for the empty ones.
// Formulas are not recalculated: a formula cell holds the result the
// writing program stored with it.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace brevanto {

struct rSpreadsheetBlad {
  QString naam;
  int rijen = 0;     // one past the last row that holds a cell
  int kolommen = 0;  // one past the last column that holds a cell
  // By row * kMaxKolommen + column: a double for a number, a QString for a
  // text (booleans as "TRUE"/"FALSE", errors as their text).
  QHash<qint64, QVariant> cellen;

  static constexpr int kMaxRijen = 1048576;
  static constexpr int kMaxKolommen = 16384;
  QVariant Cel(int rij, int kolom) const;
  void ZetCel(int rij, int kolom, const QVariant& waarde);
};

struct rSpreadsheet {
  QList<rSpreadsheetBlad> bladen;
  int actiefBlad = 0;  // the sheet the file opens on
};

// The workbook; false with the reason in *fout when the file is no workbook
// of that kind or is damaged.
bool XlsxLezen(const QString& bestand, rSpreadsheet& uit, QString* fout);
bool XlsLezen(const QString& bestand, rSpreadsheet& uit, QString* fout);
// Delimited text: fields split at the separator, a field in the quote
// character may hold separators, line breaks and the quote doubled. UTF-8
// (with or without byte-order mark), else Windows-1252. A field that reads
// wholly as a number (with "." or "," as the decimal sign) is a number.
bool CsvLezen(const QString& bestand, QChar scheiding, QChar aanhaling, rSpreadsheet& uit, QString* fout);

// A cell reference in A1 notation: the characters before the first digit
// are the column letters (any case, base 26: A = 1 ... Z = 26, AA = 27), the
// rest the row number (1 when it is no number). False when there are no
// letters, a character before the first digit is not a letter, or the column
// lies past the last a sheet can have.
bool CelVerwijzingLezen(const QString& verwijzing, int& kolom, int& rij);

}  // namespace brevanto
