#include "U_RuweRijen.h"

#include "benchdata/U_BenchData.h"
#include "foundation/U_Currency.h"
#include "platform/db/U_DataSet.h"

#include <QDate>
#include <QFile>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace brevanto::test {

namespace {

QString Genormaliseerd(const QString& tekst) {
  if (tekst == QLatin1String("t"))
    return QStringLiteral("1.00");
  if (tekst == QLatin1String("f"))
    return QStringLiteral("0.00");
  bool ok = false;
  const double d = tekst.toDouble(&ok);
  if (!ok)
    return tekst;
  // A decimal's text reads exactly; a float's (SQLite's sums) to its nearest
  // ten-thousandth first.
  const auto exact = Currency::TryFromText(tekst);
  const Currency c = exact ? *exact : Currency::FromDouble(d);
  return c.RoundedTo(2).ToText(2);
}

}  // namespace

QList<QStringList> RuweRijen(const TDbConnectionParams& params, const QString& sql) {
  QList<QStringList> rijen;
  if (params.engine == deSQLite) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(params.file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      const std::string m = db ? sqlite3_errmsg(db) : "cannot open";
      sqlite3_close(db);
      throw std::runtime_error(m);
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray tekst = sql.toUtf8();
    if (sqlite3_prepare_v2(db, tekst.constData(), -1, &st, nullptr) != SQLITE_OK) {
      const std::string m = sqlite3_errmsg(db);
      sqlite3_close(db);
      throw std::runtime_error(m + " in " + tekst.toStdString());
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      QStringList rij;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        switch (sqlite3_column_type(st, i)) {
          case SQLITE_NULL:
            rij << QStringLiteral("<null>");
            break;
          case SQLITE_INTEGER:
          case SQLITE_FLOAT:
            rij << Genormaliseerd(QString::number(sqlite3_column_double(st, i), 'f', 6));
            break;
          default:
            rij << Genormaliseerd(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
        }
      }
      rijen << rij;
    }
    const std::string m = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (rc != SQLITE_DONE)
      throw std::runtime_error(m);
    return rijen;
  }
  PGconn* conn = bench::RawPostgresConnection(params);
  PGresult* r = PQexec(conn, sql.toUtf8().constData());
  if (PQresultStatus(r) != PGRES_TUPLES_OK) {
    const std::string m = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(conn);
    throw std::runtime_error(m + " in " + sql.toStdString());
  }
  for (int i = 0; i < PQntuples(r); ++i) {
    QStringList rij;
    for (int j = 0; j < PQnfields(r); ++j)
      rij << (PQgetisnull(r, i, j) ? QStringLiteral("<null>") : Genormaliseerd(QString::fromUtf8(PQgetvalue(r, i, j))));
    rijen << rij;
  }
  PQclear(r);
  PQfinish(conn);
  return rijen;
}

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
      return Genormaliseerd(waarde.ToText());
  }
}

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

QStringList Gesorteerd(const QList<QStringList>& rijen) {
  QStringList uit;
  for (const QStringList& r : rijen)
    uit << r.join(QLatin1Char('|'));
  std::sort(uit.begin(), uit.end());
  return uit;
}

QString DatumLiteraal(const QDate& d) {
  return QStringLiteral("'%1'").arg(d.toString(Qt::ISODate));
}

}  // namespace brevanto::test
