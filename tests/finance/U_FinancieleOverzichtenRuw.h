#pragma once
// The financial overviews' tests read their own figures through the
// engine's own interface, never through the program's database layer: the
// SQLite C API on the administration's file, libpq on its PostgreSQL
// database. A statement is written in SQL that both engines read as it
// stands, with "?" for the values (numbered for PostgreSQL here), each
// value bound as text; the rows come back as values: whole numbers as
// numbers, amounts (SQLite's reals, PostgreSQL's numerics) as amounts to the
// ten-thousandth, the rest as text.

#include "benchdata/U_BenchData.h"
#include "foundation/U_Currency.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbSQLite.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace brevanto::test {

class TRuweLezer {
 public:
  explicit TRuweLezer(const TDbConnectionParams& p) {
    if (p.engine == deSQLite) {
      if (sqlite3_open_v2(QFile::encodeName(p.file).constData(), &lite_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(lite_));
      sqlite3_create_collation_v2(lite_, "UNI_CI", SQLITE_UTF8, nullptr, &UniCiCollationCallback, nullptr);
    } else {
      pg_ = bench::RawPostgresConnection(p);
    }
  }
  ~TRuweLezer() {
    if (lite_)
      sqlite3_close(lite_);
    if (pg_)
      PQfinish(pg_);
  }
  TRuweLezer(const TRuweLezer&) = delete;
  TRuweLezer& operator=(const TRuweLezer&) = delete;

  std::vector<TDbRow> Rijen(const QString& sql, const QStringList& waarden = {}) {
    std::vector<TDbRow> uit;
    if (lite_) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(lite_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(lite_)) + ": " + sql.toStdString());
      for (int i = 0; i < waarden.size(); ++i) {
        const QByteArray t = waarden[i].toUtf8();
        sqlite3_bind_text(st, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      }
      int rc;
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        TDbRow r;
        for (int c = 0, n = sqlite3_column_count(st); c < n; ++c)
          switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL:
              r.emplace_back();
              break;
            case SQLITE_INTEGER:
              r.emplace_back(static_cast<long long>(sqlite3_column_int64(st, c)));
              break;
            case SQLITE_FLOAT:
              r.push_back(TDbValue::Decimal(std::llround(sqlite3_column_double(st, c) * 10000.0)));
              break;
            default:
              r.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
          }
        uit.push_back(std::move(r));
      }
      sqlite3_finalize(st);
      if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(lite_));
      return uit;
    }
    QString genummerd = sql;
    for (int i = 1; genummerd.contains(u'?'); ++i)
      genummerd.replace(genummerd.indexOf(u'?'), 1, QStringLiteral("$%1").arg(i));
    std::vector<QByteArray> teksten;
    std::vector<const char*> w;
    for (const QString& t : waarden)
      teksten.push_back(t.toUtf8());
    for (const QByteArray& t : teksten)
      w.push_back(t.constData());
    PGresult* r = PQexecParams(pg_, genummerd.toUtf8().constData(), static_cast<int>(w.size()), nullptr, w.data(),
                               nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
      const std::string e = PQerrorMessage(pg_);
      PQclear(r);
      throw std::runtime_error(e + ": " + genummerd.toStdString());
    }
    for (int i = 0; i < PQntuples(r); ++i) {
      TDbRow rij;
      for (int c = 0; c < PQnfields(r); ++c) {
        if (PQgetisnull(r, i, c)) {
          rij.emplace_back();
          continue;
        }
        const QString t = QString::fromUtf8(PQgetvalue(r, i, c));
        switch (PQftype(r, c)) {
          case 20:  // int8
          case 21:  // int2
          case 23:  // int4
            rij.emplace_back(t.toLongLong());
            break;
          case 1700:  // numeric
            rij.push_back(TDbValue::Decimal(Currency::FromText(t).Raw()));
            break;
          default:
            rij.emplace_back(t);
        }
      }
      uit.push_back(std::move(rij));
    }
    PQclear(r);
    return uit;
  }

 private:
  sqlite3* lite_ = nullptr;
  PGconn* pg_ = nullptr;
};

}  // namespace brevanto::test
