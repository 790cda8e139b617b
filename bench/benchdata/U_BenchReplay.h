// The replay of recorded transactions on bare twins of the layer's tables
// through the engine's own interface: every statement the layer sent during
// each transaction (SetEngineStatementHook), moved onto the twins and run
// with SQLite's prepared statements or libpq pipelined, one transaction at a
// time, so that a benchmark sets the layer beside the engine's own loop of
// exactly the same statements.
#pragma once

#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbValue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>
#include <span>
#include <string>
#include <vector>

namespace brevanto::bench {

struct rOpdracht {
  QByteArray sql;
  QList<TDbValue> waarden;
  // SQLite: the table whose key the raw loop numbers itself for this
  // insert (the layer's trigger numbers it there); empty: none.
  std::string teller;
  int rijen = 1;  // the rows of the insert, each with its key first
};
using tTransactie = std::vector<rOpdracht>;

struct rTeller {
  QString kolom;
  qint64 waarde = 0;
};
using tTellers = std::map<std::string, rTeller>;

// SQLite's counters of the tables' keys (none on PostgreSQL).
tTellers SQLiteTellers(TDbConnection& db);
// An insert into a twin whose key the layer's trigger gave: the key column
// first, its value bound by the raw loop.
void SleutelErbij(rOpdracht& o, const tTellers& tellers);
// The statement on the twins of the tables; a table without a twin throws.
QByteArray OpTwins(const QString& sql, std::span<const char* const> tabellen);
// The layer's own catalogue reads, which a replay leaves out.
bool IsCatalogusLezing(const QByteArray& sql);

// The raw loops: transactions per second.
double RuwSQLite(const QString& file, const std::vector<tTransactie>& transacties, tTellers tellers);
double RuwPostgres(const TDbConnectionParams& params, const std::vector<tTransactie>& transacties);

}  // namespace brevanto::bench
