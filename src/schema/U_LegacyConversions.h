#pragma once
// Conversions of content kept in the original program's own formats (its
// rich-text documents, its stored bitmaps). They need the rich-text layer and
// the picture routines; until those exist the values stay as they are.

#include "platform/db/U_DbConnection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace brevanto {

// Turns the plain and HTML memo texts of the columns into rich-text
// documents, row by row; a memo that cannot be converted keeps its content.
void ConvertMemoColumnsToRichText(TDbConnection& db, const QString& table, const QStringList& columns);

// Writes a picture stored in the database (the original's bitmap stream) as
// a JPEG file of the given quality at its own size.
void GraphicToJpegFile(const QByteArray& graphic, const QString& fileName, int quality);

}  // namespace brevanto
