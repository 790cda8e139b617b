#include "platform/db/U_DbCopy.h"

#include <algorithm>
#include <limits>

namespace brevanto {
namespace {

constexpr int kRowsPerPage = 5000;

void CopyRows(TDbConnection& source, TDbConnection& target, const TDbTableDef& def) {
  QStringList columns;
  for (const auto& c : def.columns)
    columns << source.Quote(c.name);
  const QString rowId = source.RowIdColumn();
  // The target's bulk path: COPY on a server, one prepared insert on SQLite.
  auto insertAll = [&](const std::vector<TDbRow>& rows, int offset) { target.AppendRows(def, rows, offset); };
  if (!rowId.isEmpty()) {
    // Pages by the engine's row id: each page costs an index descent.
    const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 > ? ORDER BY %1 LIMIT %4")
                            .arg(rowId, columns.join(u','), source.Quote(def.name))
                            .arg(kRowsPerPage);
    std::int64_t last = std::numeric_limits<std::int64_t>::min();
    for (;;) {
      const TDbResult page = source.Execute(sql, {last});
      if (page.rows.empty())
        break;
      insertAll(page.rows, 1);
      last = page.rows.back()[0].ToInt64();
      if (static_cast<int>(page.rows.size()) < kRowsPerPage)
        break;
    }
    return;
  }
  QStringList key;
  for (const QString& k : def.key)
    key << source.Quote(k);
  const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT %4 OFFSET ?")
                          .arg(columns.join(u','), source.Quote(def.name), key.join(u','))
                          .arg(kRowsPerPage);
  for (std::int64_t offset = 0;; offset += kRowsPerPage) {
    const TDbResult page = source.Execute(sql, {offset});
    insertAll(page.rows, 0);
    if (static_cast<int>(page.rows.size()) < kRowsPerPage)
      break;
  }
}

}  // namespace

qint64 IdentityCounter(TDbConnection& connection, const QString& table, const QString& column) {
  TDbResult r;
  if (connection.Engine() == deSQLite) {
    r = connection.Execute(QStringLiteral("SELECT last_value FROM brv_columns WHERE tbl = ? AND col = ?"),
                           {table.toLower(), column.toLower()});
  } else {
    // A sequence restarted at n has not handed out n yet.
    const TDbResult name = connection.Execute(QStringLiteral("SELECT pg_get_serial_sequence(?, ?)"),
                                              {connection.Quote(table), column.toLower()});
    if (name.IsEmpty() || name.Scalar().IsNull())
      return 0;
    r = connection.Execute(QStringLiteral("SELECT CASE WHEN is_called THEN last_value ELSE last_value - 1 END FROM %1")
                               .arg(name.Scalar().ToText()));
  }
  return r.IsEmpty() || r.Scalar().IsNull() ? 0 : r.Scalar().ToInt64();
}

QList<TFoldCollision> FoldCollisions(TDbConnection& source, int limit) {
  QList<TFoldCollision> found;
  for (const QString& table : source.TableNames()) {
    const auto def = source.ReadTable(table);
    if (!def)
      continue;
    // The key (NULLs count as equal in it) and the unique indexes (where a
    // NULL never equals another).
    QList<QPair<QStringList, bool>> keys{{def->key, true}};
    for (const auto& ix : def->indexes)
      if (ix.unique)
        keys.append({ix.ColumnNames(), false});
    for (const auto& [columns, nullsEqual] : keys) {
      QStringList folded, plain, nonNull;
      bool text = false;
      for (const QString& name : columns) {
        const TDbColumnDef* c = def->Column(name);
        if (!c)
          continue;
        const QString q = source.Quote(c->name);
        const bool uniCi = c->uniCi && IsTextType(c->type);
        text = text || uniCi;
        folded << (uniCi ? QStringLiteral("lower(%1)").arg(q) : q);
        plain << q;
        nonNull << q + QStringLiteral(" IS NOT NULL");
      }
      if (!text || folded.isEmpty())
        continue;
      const QString from = source.Quote(def->name) +
                           (nullsEqual ? QString() : QStringLiteral(" WHERE ") + nonNull.join(QStringLiteral(" AND ")));
      const TDbResult groups =
          source.Execute(QStringLiteral("SELECT %1 FROM %2 GROUP BY %1 HAVING count(*) > 1 LIMIT %3")
                             .arg(folded.join(u','), from)
                             .arg(limit - found.size()));
      for (const TDbRow& group : groups.rows) {
        QStringList match;
        QList<TDbValue> params;
        for (int i = 0; i < folded.size(); ++i) {
          if (group[i].IsNull()) {
            match << folded[i] + QStringLiteral(" IS NULL");
          } else {
            match << folded[i] + QStringLiteral(" = ?");
            params << group[i];
          }
        }
        TFoldCollision collision{def->name, {}};
        for (const TDbRow& row :
             source
                 .Execute(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                              .arg(plain.join(u','), source.Quote(def->name), match.join(QStringLiteral(" AND "))),
                          params)
                 .rows) {
          QStringList spelling;
          for (const TDbValue& v : row)
            spelling << v.ToText();
          collision.values << spelling.join(QStringLiteral(", "));
        }
        found << collision;
      }
      if (found.size() >= limit)
        return found;
    }
  }
  return found;
}

void CopyDatabase(TDbConnection& source, TDbConnection& target,
                  const std::function<void(const QString& table, int done, int total)>& progress) {
  // The source is read as one moment: rows that other workstations commit
  // while the copy runs are either wholly in it or not at all, also when they
  // span tables copied far apart.
  const bool snapshot = !source.InTransaction();
  if (snapshot)
    source.StartSnapshot();
  try {
    const QStringList tables = source.TableNames();
    TDbTransaction transaction(target);
    int done = 0;
    for (const QString& table : tables) {
      if (progress)
        progress(table, done, static_cast<int>(tables.size()));
      const auto def = source.ReadTable(table);
      if (!def)
        continue;
      // The table's own triggers (a random colour, the next sale code) would
      // overwrite the copied values: they come after the rows.
      TDbTableDef bare = *def;
      bare.triggers.clear();
      target.CreateTable(bare);
      CopyRows(source, target, *def);
      for (const QString& trigger : def->triggers)
        target.CreateTrigger(def->name, trigger);
      for (const auto& c : def->columns)
        if (c.identity != ikNone) {
          target.SyncIdentities(def->name);
          const qint64 counter =
              std::max(IdentityCounter(source, def->name, c.name), IdentityCounter(target, def->name, c.name));
          if (counter > 0)
            target.RestartIdentity(def->name, c.name, counter);
        }
      ++done;
    }
    transaction.Commit();
    if (snapshot)
      source.Commit();
    // Without statistics the planner guesses a hundred rows per key in
    // every table of the copy until the server's own analysis comes by.
    target.Analyze();
    if (progress)
      progress(QString(), done, static_cast<int>(tables.size()));
  } catch (...) {
    if (snapshot && source.InTransaction()) {
      try {
        source.Rollback();
      } catch (...) {
      }
    }
    throw;
  }
}

}  // namespace brevanto
