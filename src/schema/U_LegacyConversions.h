#pragma once
// Conversions of content that the oldest administrations kept in forms of
// their own: memo columns of plain or HTML text, memos moved out into text
// files, pictures stored in the database.

#include "platform/db/U_DbConnection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace brevanto {

// Turns the memo texts of the columns into rich-text documents (RTF), row by
// row: each memo's text, its line ends (CR LF) as "<BR>", is read as HTML
// (nothing is fetched) and written back as RTF. A memo that is RTF already
// stays; one that cannot be converted keeps its content.
void ConvertMemoColumnsToRichText(TDbConnection& db, const QString& table, const QStringList& columns);

// What a memo becomes as a text file of the program (".rvf", which holds
// RTF): RTF as it is, plain text as an RTF document of that text. Anything
// else (a stream of the former editor, which nothing here reads) is kept as
// it is; *converted then says false.
QByteArray MemoAsRichTextFile(const QByteArray& memo, bool* converted = nullptr);

// Writes a picture stored in the database as a JPEG file of the given
// quality at its own size. A picture not wider than 1 pixel is skipped; a
// value no image reader knows is skipped and logged. True when the file was
// written.
bool GraphicToJpegFile(const QByteArray& graphic, const QString& fileName, int quality);

}  // namespace brevanto
