// The engine's own road for the benchmarks that compare our layer with the
// same statements on bare twins of the layer's tables.
#pragma once

#include <libpq-fe.h>

#include <QByteArray>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class QString;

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

// An administration's database file through SQLite's C API, with the
// layer's collation, for the engine's own loops. Throws std::runtime_error.
sqlite3* RawSQLiteOpen(const QString& file);
// A statement prepared to be run many times; finalize it before closing.
// Throws std::runtime_error.
sqlite3_stmt* RawSQLitePrepare(sqlite3* db, const char* sql);
// A statement with "?" placeholders prepared under a name on a plain libpq
// connection. Throws std::runtime_error.
void RawPgPrepare(PGconn* c, const char* naam, const char* sql);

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
