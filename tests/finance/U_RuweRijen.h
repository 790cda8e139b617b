#pragma once
// The figures of an overview computed again without the program: a
// statement run through the engine's own interface (the SQLite C API on the
// administration's file, libpq on its PostgreSQL database), its values
// typed as the engine gave them, and the rows of a result table in a form
// that compares to the cent.

#include "foundation/U_Currency.h"
#include "platform/db/U_DbConnection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

namespace brevanto {
class TDataSet;
}

// Texts and lists of texts as readable text in the tests' messages.
inline void PrintTo(const QString& tekst, std::ostream* os) {
  *os << '"' << tekst.toStdString() << '"';
}
inline void PrintTo(const QStringList& lijst, std::ostream* os) {
  *os << "{\n";
  for (const QString& r : lijst)
    *os << "  " << r.toStdString() << "\n";
  *os << "}";
}

namespace brevanto::test {

using TRuweRij = QList<TDbValue>;

// Every row, in the engine's order: NULL, whole numbers as integers, other
// numbers as amounts rounded to the ten-thousandth, booleans, texts (dates
// as their ISO text). Throws std::runtime_error with the engine's message.
QList<TRuweRij> RuweRijen(const TDbConnectionParams& params, const QString& sql);

// A value in the form that compares to the cent: every number (and a
// boolean) with two decimals ("230.00", "1.00"), NULL as "<null>", dates in
// ISO form, texts as they are.
QString VergelijkWaarde(const TDbValue& waarde);
// The rows of a dataset, these fields in this order, each row joined by "|",
// sorted.
QStringList TabelRijen(TDataSet& tabel, const QStringList& velden);
// Raw rows in that form, joined by "|", sorted.
QStringList Gesorteerd(const QList<TRuweRij>& rijen);
// Empty when both sorted lists of rows are alike; else which rows of wat
// are missing and which are extra.
QString Verschil(const QString& wat, const QStringList& verwacht, const QStringList& gevonden);

// The test's own statement against a result table: its rows (columns in
// the order of velden) against the table's rows of those fields.
QString RijenVerschil(TDbConnection& db, TDataSet& tabel, const QStringList& velden, const QString& eigenSql);
// Totals per group: the statement gives the group's values (the fields
// groepVelden) and then the sums of somVelden; the table's rows are summed
// per group of those fields. Empty groepVelden: the grid's footer.
QString TotalenVerschil(TDbConnection& db, TDataSet& tabel, const QStringList& groepVelden,
                        const QStringList& somVelden, const QString& eigenSql);

// An amount of a raw row (NULL: 0).
Currency Bedrag(const TDbValue& waarde);

// An ISO date as a literal the engines read in a test's own statement.
QString DatumLiteraal(const QDate& d);

}  // namespace brevanto::test
