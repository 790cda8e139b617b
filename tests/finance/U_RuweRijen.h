#pragma once
// The figures of an overview computed again without the program: a
// statement run through the engine's own interface (the SQLite C API on the
// administration's file, libpq on its PostgreSQL database), its values as
// comparable texts, and the rows of a result table in the same form.

#include "platform/db/U_DbConnection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brevanto {
class TDataSet;
}

namespace brevanto::test {

// Every value of every row, in the engine's order. A number comes back
// rounded to the cent with two decimals ("230.00"; booleans "1.00" and
// "0.00"), a NULL as "<null>", anything else as the engine's text. Throws
// std::runtime_error with the engine's message.
QList<QStringList> RuweRijen(const TDbConnectionParams& params, const QString& sql);

// A value of a result table in that form.
QString VergelijkWaarde(const TDbValue& waarde);
// The rows of a dataset, these fields in this order, each row joined by "|",
// sorted.
QStringList TabelRijen(TDataSet& tabel, const QStringList& velden);
// Rows joined by "|", sorted.
QStringList Gesorteerd(const QList<QStringList>& rijen);

// An ISO date as a literal the engines read in a test's own statement.
QString DatumLiteraal(const QDate& d);

}  // namespace brevanto::test
