#pragma once
// Reading a zip archive back in tests, independently of the program's own
// archive helpers.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace brevanto::test {

// Entry name -> content of a zip archive; empty when it cannot be read.
QMap<QString, QByteArray> ZipInhoud(const QString& file);

}  // namespace brevanto::test
