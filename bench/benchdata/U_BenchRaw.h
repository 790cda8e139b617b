// The engine's own road for the benchmarks that compare our layer with the
// same statements on bare twins of the layer's tables.
#pragma once

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QString>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace brevanto {
class TDbConnection;
}

namespace brevanto::bench {

// Bare twins "raw_<table>" of the tables (lower case), filled with their
// rows: same columns, collations and indexes; on PostgreSQL domains by their
// base types, identities kept, no defaults and no triggers. Twins left by an
// earlier run are dropped first.
void RawTwinsMaken(TDbConnection& db, std::span<const char* const> tabellen);
void RawTwinsWeg(TDbConnection& db, std::span<const char* const> tabellen);
// The twins' counters where the tables' own stand, so that a row the twin
// numbers itself gets the number the layer's table gives its next row: a
// raw loop that replays the layer's statements then finds the rows they
// name. Tables without a counter are left alone.
void RawTellersGelijkZetten(TDbConnection& db, std::span<const char* const> tabellen);

// A statement with "?" placeholders in PostgreSQL's $n form.
QByteArray PgPlaatshouders(const char* sql);

// Prepares a statement with "?" placeholders under a name on a libpq
// connection. Throws std::runtime_error with the server's message.
void PgVoorbereiden(PGconn* c, const char* naam, const char* sql);

// A database file opened through SQLite's own API as the raw loops use it:
// with the layer's collation, waiting for another writer, its statements
// prepared once and finalized with it. Throws std::runtime_error.
class TRawSQLite {
 public:
  explicit TRawSQLite(const QString& file, int wachtMs = 10000);
  ~TRawSQLite();
  TRawSQLite(const TRawSQLite&) = delete;
  TRawSQLite& operator=(const TRawSQLite&) = delete;

  sqlite3* Db() const { return db_; }
  sqlite3_stmt* Prepare(const char* sql);
  // Steps once (to the first row or the end), then resets; throws on an
  // error.
  void Klaar(sqlite3_stmt* st);
  void Tekst(sqlite3_stmt* st, int i, const QByteArray& w) {
    sqlite3_bind_text(st, i, w.constData(), static_cast<int>(w.size()), SQLITE_TRANSIENT);
  }
  // The highest "nummer" of a table, 0 when it has none: the twins have no
  // identity of the layer's, so the loops number their rows from it.
  sqlite3_int64 Hoogste(const char* tabel);

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> alle_;
};

// Statements sent in libpq's pipeline mode (the connection in it already),
// collected at a sync.
class TPgPipeline {
 public:
  explicit TPgPipeline(PGconn* c) : c_(c) {}
  // Sends a prepared statement with text values (empty: NULL).
  void Send(const char* naam, const std::vector<QByteArray>& waarden) {
    std::vector<const char*> p;
    for (const QByteArray& w : waarden)
      p.push_back(w.isNull() ? nullptr : w.constData());
    if (!PQsendQueryPrepared(c_, naam, static_cast<int>(p.size()), p.data(), nullptr, nullptr, 0))
      throw std::runtime_error(PQerrorMessage(c_));
    ++verwacht_;
  }
  void SendSimple(const char* sql) {
    if (!PQsendQueryParams(c_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0))
      throw std::runtime_error(PQerrorMessage(c_));
    ++verwacht_;
  }
  // Syncs and collects the results in order.
  std::vector<PGresult*> Sync() {
    PQpipelineSync(c_);
    std::vector<PGresult*> uit;
    for (;;) {
      PGresult* r = PQgetResult(c_);
      if (!r)
        continue;
      const ExecStatusType status = PQresultStatus(r);
      if (status == PGRES_PIPELINE_SYNC) {
        PQclear(r);
        break;
      }
      if (status == PGRES_FATAL_ERROR || status == PGRES_PIPELINE_ABORTED) {
        const std::string fout = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(fout);
      }
      uit.push_back(r);
    }
    verwacht_ = 0;
    return uit;
  }

 private:
  PGconn* c_;
  int verwacht_ = 0;
};

}  // namespace brevanto::bench
