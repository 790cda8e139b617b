#include "U_BenchReplay.h"

#include "U_BenchData.h"
#include "U_BenchRaw.h"

#include "platform/db/U_DbSQLite.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <stdexcept>
#include <unordered_map>

namespace brevanto::bench {

// SQLite numbers a table's key in a trigger of the layer, which the twins
// lack: the raw loop gives an insert its key itself, as the next of the
// table's counter, and so gives each row the layer's key. Per table (lower
// case): the key column and the counter's value when the twins were made.
tTellers SQLiteTellers(TDbConnection& db) {
  tTellers t;
  if (db.Engine() != deSQLite)
    return t;
  for (const TDbRow& r :
       db.Execute(QStringLiteral("SELECT tbl, col, last_value FROM brv_columns WHERE identity IS NOT NULL")).rows)
    t[r[0].ToText().toLower().toStdString()] = {r[1].ToText().toLower(), r[2].ToInt64()};
  return t;
}

// An insert into a twin whose key the layer's trigger gave: the key column
// first, its value bound by the raw loop.
void SleutelErbij(rOpdracht& o, const tTellers& tellers) {
  static const QRegularExpression insert(
      QStringLiteral(R"re(^\s*INSERT\s+INTO\s+raw_(\w+)\s*\(([^)]*)\)\s*VALUES\s*\()re"),
      QRegularExpression::CaseInsensitiveOption);
  const QString sql = QString::fromUtf8(o.sql);
  const QRegularExpressionMatch m = insert.match(sql);
  if (!m.hasMatch())
    return;
  const auto it = tellers.find(m.captured(1).toLower().toStdString());
  if (it == tellers.end())
    return;
  for (const QString& k : m.captured(2).split(QLatin1Char(',')))
    if (k.trimmed().remove(QLatin1Char('"')).compare(it->second.kolom, Qt::CaseInsensitive) == 0)
      return;  // the key is given by the statement itself
  // Several rows in one insert: each row's values get a key of its own.
  QString rest = sql.mid(m.capturedEnd());
  const qsizetype voor = rest.size();
  rest.replace(QRegularExpression(QStringLiteral(R"(\)\s*,\s*\()")), QStringLiteral("), (?, "));
  o.rijen = 1 + static_cast<int>((rest.size() - voor) / 3);
  o.sql = (sql.left(m.capturedStart(2)) + QLatin1Char('"') + it->second.kolom + QStringLiteral("\", ") +
           sql.mid(m.capturedStart(2), m.capturedEnd() - m.capturedStart(2)) + QStringLiteral("?, ") + rest)
              .toUtf8();
  o.teller = it->first;
}

// The statement on the twins: every table named after FROM, JOIN, INTO or
// UPDATE, and every column qualified by a table's name, moves to its twin.
// A table without a twin stops the benchmark: the raw loop must do the
// layer's statements, all of them.
QByteArray OpTwins(const QString& sql, std::span<const char* const> kTabellen) {
  QSet<QString> tabellen;
  for (const char* n : kTabellen)
    tabellen.insert(QString::fromLatin1(n).toLower());
  static const QRegularExpression plaats(QStringLiteral(R"re(\b(FROM|JOIN|INTO|(?<!FOR )UPDATE)\s+"?(\w+)"?)re"),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression gekwalificeerd(QStringLiteral(R"re((?<![\w."])"?(\w+)"?\.(?=["\w]))re"));
  QString uit;
  qsizetype vorige = 0;
  for (auto it = plaats.globalMatch(sql); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString naam = m.captured(2).toLower();
    if (!tabellen.contains(naam))
      throw std::runtime_error("the transaction touches a table without a twin: " + sql.toStdString());
    uit += sql.mid(vorige, m.capturedStart() - vorige) + m.captured(1) + QStringLiteral(" raw_") + naam;
    vorige = m.capturedEnd();
  }
  uit += sql.mid(vorige);
  QString klaar;
  vorige = 0;
  for (auto it = gekwalificeerd.globalMatch(uit); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString naam = m.captured(1).toLower();
    if (!tabellen.contains(naam))
      continue;  // an alias
    klaar += uit.mid(vorige, m.capturedStart() - vorige) + QStringLiteral("raw_") + naam + QLatin1Char('.');
    vorige = m.capturedEnd();
  }
  klaar += uit.mid(vorige);
  return klaar.toUtf8();
}

bool IsCatalogusLezing(const QByteArray& sql) {
  static const QRegularExpression catalogus(
      QStringLiteral(
          R"(^\s*SELECT\b.*\bFROM\s+"?(sqlite_schema|sqlite_master|pragma_\w+|brv_\w+|pg_\w+|information_schema)\b)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  return catalogus.match(QString::fromUtf8(sql)).hasMatch();
}

// The layer's binding on SQLite: decimals as doubles, booleans as 0 and 1,
// everything else but numbers and blobs as its text.
static void SQLiteBinden(sqlite3_stmt* st, int i, const TDbValue& v) {
  switch (v.Kind()) {
    case TDbValue::vkNull:
      sqlite3_bind_null(st, i);
      break;
    case TDbValue::vkBool:
      sqlite3_bind_int(st, i, v.Bool() ? 1 : 0);
      break;
    case TDbValue::vkInt:
      sqlite3_bind_int64(st, i, v.Int());
      break;
    case TDbValue::vkDecimal:
      sqlite3_bind_double(st, i, static_cast<double>(v.DecimalRaw()) / 10000.0);
      break;
    case TDbValue::vkFloat:
      sqlite3_bind_double(st, i, v.Float());
      break;
    case TDbValue::vkBlob:
      sqlite3_bind_blob64(st, i, v.Blob().constData(), static_cast<sqlite3_uint64>(v.Blob().size()), SQLITE_TRANSIENT);
      break;
    default: {
      const QByteArray u = v.ToText().toUtf8();
      sqlite3_bind_text64(st, i, u.constData(), static_cast<sqlite3_uint64>(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
  }
}

// SQLite's C API: each distinct statement prepared once, each transaction
// begun with the writer lock and committed, every row of a read stepped
// through. Transactions per second.
double RuwSQLite(const QString& file, const std::vector<tTransactie>& transacties, tTellers tellers) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open the database file");
  sqlite3_create_collation_v2(db, "UNI_CI", SQLITE_UTF8, nullptr, &UniCiCollationCallback, nullptr);
  sqlite3_busy_timeout(db, 5000);
  // The layer's durability: a sync at every commit.
  sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  std::unordered_map<std::string, sqlite3_stmt*> voorbereid;
  const auto prep = [&](const QByteArray& sql) {
    auto [it, nieuw] = voorbereid.try_emplace(sql.toStdString(), nullptr);
    if (nieuw && sqlite3_prepare_v3(db, sql.constData(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &it->second, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string(sqlite3_errmsg(db)) + ": " + sql.toStdString());
    return it->second;
  };
  const auto stap = [&](sqlite3_stmt* st) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
      throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_reset(st);
  };
  sqlite3_stmt* begin = prep("BEGIN IMMEDIATE");
  sqlite3_stmt* commit = prep("COMMIT");
  // Prepared before the clock starts, as the layer's statement cache holds
  // them after the first invoices.
  for (const tTransactie& t : transacties)
    for (const rOpdracht& o : t)
      prep(o.sql);
  QElapsedTimer klok;
  klok.start();
  for (const tTransactie& t : transacties) {
    stap(begin);
    for (const rOpdracht& o : t) {
      sqlite3_stmt* st = prep(o.sql);
      if (o.teller.empty()) {
        for (int i = 0; i < o.waarden.size(); ++i)
          SQLiteBinden(st, i + 1, o.waarden[i]);
      } else {
        // Each row: its key, then its values.
        const int perRij = static_cast<int>(o.waarden.size()) / o.rijen;
        int plaats = 1;
        for (int r = 0; r < o.rijen; ++r) {
          sqlite3_bind_int64(st, plaats++, ++tellers[o.teller].waarde);
          for (int i = 0; i < perRij; ++i)
            SQLiteBinden(st, plaats++, o.waarden[r * perRij + i]);
        }
      }
      stap(st);
      sqlite3_clear_bindings(st);
    }
    stap(commit);
  }
  const double tijd = klok.nsecsElapsed() / 1e9;
  for (auto& [sql, st] : voorbereid)
    sqlite3_finalize(st);
  sqlite3_close(db);
  return transacties.size() / tijd;
}

// A value as the text PostgreSQL reads for its parameter; null for NULL.
static QByteArray PgTekst(const TDbValue& v) {
  switch (v.Kind()) {
    case TDbValue::vkNull:
      return {};
    case TDbValue::vkBool:
      return v.Bool() ? QByteArray("true") : QByteArray("false");
    default:
      return v.ToText().toUtf8();
  }
}

// libpq: each distinct statement prepared once; each transaction sent whole
// in pipeline mode (BEGIN, its statements, COMMIT) and collected at one
// sync, as the values are known beforehand. Transactions per second.
double RuwPostgres(const TDbConnectionParams& params, const std::vector<tTransactie>& transacties) {
  PGconn* c = RawPostgresConnection(params);
  std::unordered_map<std::string, std::string> namen;
  for (const tTransactie& t : transacties)
    for (const rOpdracht& o : t) {
      auto [it, nieuw] = namen.try_emplace(o.sql.toStdString(), "");
      if (!nieuw)
        continue;
      it->second = "s" + std::to_string(namen.size());
      PGresult* r = PQprepare(c, it->second.c_str(), o.sql.constData(), 0, nullptr);
      if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        const std::string fout = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(fout + ": " + o.sql.toStdString());
      }
      PQclear(r);
    }
  if (!PQenterPipelineMode(c))
    throw std::runtime_error("no pipeline mode");
  TPgPipeline p(c);
  // The texts of the values are made before the clock starts.
  std::vector<std::vector<std::vector<QByteArray>>> teksten;
  for (const tTransactie& t : transacties) {
    auto& tt = teksten.emplace_back();
    for (const rOpdracht& o : t) {
      auto& w = tt.emplace_back();
      for (const TDbValue& v : o.waarden)
        w.push_back(PgTekst(v));
    }
  }
  QElapsedTimer klok;
  klok.start();
  for (std::size_t i = 0; i < transacties.size(); ++i) {
    p.SendSimple("BEGIN");
    for (std::size_t k = 0; k < transacties[i].size(); ++k)
      p.Send(namen.at(transacties[i][k].sql.toStdString()).c_str(), teksten[i][k]);
    p.SendSimple("COMMIT");
    for (PGresult* r : p.Sync())
      PQclear(r);
  }
  const double tijd = klok.nsecsElapsed() / 1e9;
  PQexitPipelineMode(c);
  PQfinish(c);
  return transacties.size() / tijd;
}


}  // namespace brevanto::bench
