/*
 * Runs a test's own SQL directly through the SQLite or PostgreSQL C interface and compares the
 * outcome with what a dataset of the program holds. RuweRijen picks the engine and turns its
 * columns into TDbValue. VergelijkWaarde then writes values from either side in one notation, so
 * that differences between the engines' types do not count as differences in content. The row and
 * total comparisons build sorted text lines from both sides and leave it to Verschil to describe
 * what is missing or extra; an empty text means equal.
 */
#include "U_RuweRijen.h"

#include "benchdata/U_BenchData.h"
#include "foundation/U_Currency.h"
#include "platform/db/U_DataSet.h"

#include <QDate>
#include <QFile>
#include <QMap>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace brevanto::test {

namespace {

// PostgreSQL's type numbers of the columns read here.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

// Goes through Currency, so that floating-point columns come back as the same decimal kind as
// numeric ones.
TDbValue Getal(double d) {
  return TDbValue::Decimal(Currency::FromDouble(d).Raw());
}

// The administration's columns that compare without regard to case name
// a collation of the program's; the test's own connection brings its own,
// Qt's case folding.
int ZonderHoofdletters(void*, int na, const void* a, int nb, const void* b) {
  // SQLite passes the lengths separately and does not promise a closing zero, so both texts are
  // built with their length.
  const QString x = QString::fromUtf8(static_cast<const char*>(a), na);
  const QString y = QString::fromUtf8(static_cast<const char*>(b), nb);
  return x.compare(y, Qt::CaseInsensitive);
}

// Opens the file read-only for this one query and closes it again, also on the paths that throw.
QList<TRuweRij> SqliteRijen(const TDbConnectionParams& params, const QString& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(params.file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // The message belongs to the handle, so it is copied before the close. The handle itself can
    // be null when SQLite could not allocate one.
    const std::string m = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    throw std::runtime_error(m);
  }
  // Registered before the statement is prepared: a query that compares or sorts a UNI_CI column
  // fails on a connection that does not know the collation.
  sqlite3_create_collation(db, "UNI_CI", SQLITE_UTF8, nullptr, ZonderHoofdletters);
  sqlite3_stmt* st = nullptr;
  const QByteArray tekst = sql.toUtf8();
  if (sqlite3_prepare_v2(db, tekst.constData(), -1, &st, nullptr) != SQLITE_OK) {
    const std::string m = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error(m + " in " + tekst.toStdString());
  }
  QList<TRuweRij> rijen;
  // Kept outside the loop, because its last value tells a normal end (SQLITE_DONE) from an error
  // halfway, when the rows read so far must not pass for the whole result.
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    TRuweRij rij;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL:
          rij << TDbValue();
          break;
        case SQLITE_INTEGER:
          rij << TDbValue(static_cast<qint64>(sqlite3_column_int64(st, i)));
          break;
        case SQLITE_FLOAT:
          rij << Getal(sqlite3_column_double(st, i));
          break;
        default:
          rij << TDbValue(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
      }
    }
    rijen << rij;
  }
  // Taken before finalize and close, after which the connection can no longer be asked; it is used
  // only if the loop ended in an error.
  const std::string m = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  sqlite3_close(db);
  if (rc != SQLITE_DONE)
    throw std::runtime_error(m + " in " + tekst.toStdString());
  return rijen;
}

QList<TRuweRij> PostgresRijen(const TDbConnectionParams& params, const QString& sql) {
  // The connection is this function's to close, which it does on both ways out.
  PGconn* conn = bench::RawPostgresConnection(params);
  PGresult* r = PQexec(conn, sql.toUtf8().constData());
  if (PQresultStatus(r) != PGRES_TUPLES_OK) {
    const std::string m = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(conn);
    throw std::runtime_error(m + " in " + sql.toStdString());
  }
  QList<TRuweRij> rijen;
  for (int i = 0; i < PQntuples(r); ++i) {
    TRuweRij rij;
    for (int j = 0; j < PQnfields(r); ++j) {
      if (PQgetisnull(r, i, j)) {
        rij << TDbValue();
        continue;
      }
      const QString tekst = QString::fromUtf8(PQgetvalue(r, i, j));
      // PQexec returns values as text, so the column's type number decides how to read them. Types
      // not named here, such as dates, stay as the text that PostgreSQL gives.
      switch (PQftype(r, j)) {
        case kBool:
          rij << TDbValue(tekst == QLatin1String("t"));
          break;
        case kInt2:
        case kInt4:
        case kInt8:
          rij << TDbValue(tekst.toLongLong());
          break;
        case kNumeric:
          // Read straight from the text, without a double in between that could shift the last
          // decimal.
          rij << TDbValue::Decimal(Currency::FromText(tekst).Raw());
          break;
        case kFloat4:
        case kFloat8:
          rij << Getal(tekst.toDouble());
          break;
        default:
          rij << TDbValue(tekst);
      }
    }
    rijen << rij;
  }
  PQclear(r);
  PQfinish(conn);
  return rijen;
}

}  // namespace

QList<TRuweRij> RuweRijen(const TDbConnectionParams& params, const QString& sql) {
  return params.engine == deSQLite ? SqliteRijen(params, sql) : PostgresRijen(params, sql);
}

// Gives equal values equal text whatever their type: whole number 7 and decimal 7.0000 both become
// "7.00". Booleans become 1.00 or 0.00 because SQLite returns them as integers. Null has a mark of
// its own, so it differs from an empty text and from zero.
QString VergelijkWaarde(const TDbValue& waarde) {
  switch (waarde.Kind()) {
    case TDbValue::vkNull:
      return QStringLiteral("<null>");
    case TDbValue::vkBool:
      return waarde.Bool() ? QStringLiteral("1.00") : QStringLiteral("0.00");
    case TDbValue::vkInt:
      return Currency::FromInteger(waarde.Int()).ToText(2);
    case TDbValue::vkDecimal:
      return Currency::FromRaw(waarde.DecimalRaw()).RoundedTo(2).ToText(2);
    case TDbValue::vkFloat:
      return Currency::FromDouble(waarde.Float()).RoundedTo(2).ToText(2);
    default:
      return waarde.ToText();
  }
}

// Walks the dataset from the first row and leaves it at the end, so a caller that relies on the
// current row must move it back.
QStringList TabelRijen(TDataSet& tabel, const QStringList& velden) {
  QStringList uit;
  for (tabel.First(); !tabel.Eof(); tabel.Next()) {
    QStringList rij;
    for (const QString& v : velden)
      rij << VergelijkWaarde(tabel.FieldByName(v).Value());
    uit << rij.join(QLatin1Char('|'));
  }
  std::sort(uit.begin(), uit.end());
  return uit;
}

// Makes the same kind of lines as TabelRijen, but by column position: the query must select its
// columns in the order of the field list used there.
QStringList Gesorteerd(const QList<TRuweRij>& rijen) {
  QStringList uit;
  for (const TRuweRij& r : rijen) {
    QStringList rij;
    for (const TDbValue& v : r)
      rij << VergelijkWaarde(v);
    uit << rij.join(QLatin1Char('|'));
  }
  std::sort(uit.begin(), uit.end());
  return uit;
}

// Compares the sorted lists as a whole, so a row that occurs twice on one side and once on the
// other also counts as a difference. Such a row is not listed below; the numbers in the heading
// show it.
QString Verschil(const QString& wat, const QStringList& verwacht, const QStringList& gevonden) {
  if (verwacht == gevonden)
    return QString();
  QString uit = wat + QStringLiteral(" differ (%1 expected, %2 found):\n").arg(verwacht.size()).arg(gevonden.size());
  int getoond = 0;
  for (const QString& r : verwacht)
    if (!gevonden.contains(r) && ++getoond <= 20)
      uit += QStringLiteral("  missing  ") + r + u'\n';
  for (const QString& r : gevonden)
    if (!verwacht.contains(r) && ++getoond <= 40)
      uit += QStringLiteral("  extra    ") + r + u'\n';
  return uit;
}

QString RijenVerschil(TDbConnection& db, TDataSet& tabel, const QStringList& velden, const QString& eigenSql) {
  return Verschil(QStringLiteral("rows"), Gesorteerd(RuweRijen(db.Params(), eigenSql)), TabelRijen(tabel, velden));
}

// The program's side is added up here from the dataset's rows, the expected side by the caller's
// SQL. That query must give the group columns first and then the sums, in the order of both field
// lists: with two group fields, the first sum is column 2.
QString TotalenVerschil(TDbConnection& db, TDataSet& tabel, const QStringList& groepVelden,
                        const QStringList& somVelden, const QString& eigenSql) {
  QMap<QString, QList<Currency>> sommen;
  // The footer shows its sums over no rows too.
  if (groepVelden.isEmpty())
    sommen[QString()].resize(somVelden.size());
  for (tabel.First(); !tabel.Eof(); tabel.Next()) {
    QStringList groep;
    for (const QString& g : groepVelden)
      groep << VergelijkWaarde(tabel.FieldByName(g).Value());
    QList<Currency>& s = sommen[groep.join(u'|')];
    // A group met for the first time gets its zeros here; for a known group the size is already
    // right and nothing changes.
    s.resize(somVelden.size());
    for (int i = 0; i < somVelden.size(); ++i)
      s[i] += Bedrag(tabel.FieldByName(somVelden[i]).Value());
  }
  QStringList gevonden;
  for (auto it = sommen.cbegin(); it != sommen.cend(); ++it) {
    QStringList rij{it.key()};
    // Rounded once, on the finished sum. Rounding per row would let small parts add up to another
    // cent.
    for (const Currency& c : it.value())
      rij << c.RoundedTo(2).ToText(2);
    gevonden << rij.join(u'|');
  }
  std::sort(gevonden.begin(), gevonden.end());
  QStringList verwacht;
  for (const TRuweRij& r : RuweRijen(db.Params(), eigenSql)) {
    QStringList groep, rij;
    for (int i = 0; i < groepVelden.size(); ++i)
      groep << VergelijkWaarde(r.value(i));
    rij << groep.join(u'|');
    for (int i = 0; i < somVelden.size(); ++i)
      rij << Bedrag(r.value(groepVelden.size() + i)).RoundedTo(2).ToText(2);
    verwacht << rij.join(u'|');
  }
  std::sort(verwacht.begin(), verwacht.end());
  return Verschil(QStringLiteral("totals"), verwacht, gevonden);
}

// Null counts as zero, which also covers a SUM over no rows, as SQL returns null for that.
Currency Bedrag(const TDbValue& waarde) {
  return waarde.IsNull() ? Currency() : Currency::FromRaw(waarde.ToDecimalRaw());
}

// Gives for example '2026-05-20'. PostgreSQL reads that as a date, and as text in SQLite it sorts
// in the order of the calendar, so the same comparison works on both engines.
QString DatumLiteraal(const QDate& d) {
  return QStringLiteral("'%1'").arg(d.toString(Qt::ISODate));
}

}  // namespace brevanto::test
