#pragma once
// The spreadsheet viewer on a delimited file.

#include <QChar>
#include <QString>

namespace brevanto {

// Shows the file modally with that separator and quote character.
void SpreadSheetBestandTonen(const QString& bestand, QChar scheiding, QChar aanhaling);

}  // namespace brevanto
