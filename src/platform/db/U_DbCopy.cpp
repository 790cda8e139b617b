#include "platform/db/U_DbCopy.h"

#include <algorithm>
#include <limits>

namespace brevanto {
namespace {

constexpr int kRowsPerStatement = 200;
constexpr int kRowsPerPage = 2000;

QString InsertSql(TDbConnection& target, const TDbTableDef& def, int rows) {
  QStringList columns;
  bool always = false;
  for (const auto& c : def.columns) {
    columns << target.Quote(c.name);
    always = always || c.identity == ikAlways;
  }
  const QString one =
      QLatin1Char('(') + QStringList(def.columns.size(), QStringLiteral("?")).join(u',') + QLatin1Char(')');
  // Identities "always" refuse explicit values unless told (PostgreSQL).
  const QString overriding =
      always && target.Engine() == dePostgreSQL ? QStringLiteral(" OVERRIDING SYSTEM VALUE") : QString();
  return QStringLiteral("INSERT INTO %1 (%2)%3 VALUES %4")
      .arg(target.Quote(def.name), columns.join(u','), overriding, QStringList(rows, one).join(u','));
}

void InsertRows(TDbConnection& target, const TDbTableDef& def, const std::vector<TDbRow>& rows, int from, int count,
                int offset) {
  QList<TDbValue> params;
  params.reserve(count * def.columns.size());
  for (int i = from; i < from + count; ++i)
    for (int c = 0; c < def.columns.size(); ++c)
      params << rows[i][c + offset];
  target.Execute(InsertSql(target, def, count), params);
}

void CopyRows(TDbConnection& source, TDbConnection& target, const TDbTableDef& def) {
  QStringList columns;
  for (const auto& c : def.columns)
    columns << source.Quote(c.name);
  const QString rowId = source.RowIdColumn();
  auto insertAll = [&](const std::vector<TDbRow>& rows, int offset) {
    const int n = static_cast<int>(rows.size());
    int i = 0;
    for (; i + kRowsPerStatement <= n; i += kRowsPerStatement)
      InsertRows(target, def, rows, i, kRowsPerStatement, offset);
    if (i < n)
      InsertRows(target, def, rows, i, n - i, offset);
  };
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
    r = connection.Execute(
        QStringLiteral("SELECT CASE WHEN s.last_value IS NULL THEN 0 ELSE s.last_value END FROM pg_sequences s "
                       "WHERE s.schemaname || '.' || s.sequencename = pg_get_serial_sequence(?, ?)"),
        {connection.Quote(table), column.toLower()});
  }
  return r.IsEmpty() || r.Scalar().IsNull() ? 0 : r.Scalar().ToInt64();
}

void CopyDatabase(TDbConnection& source, TDbConnection& target,
                  const std::function<void(const QString& table, int done, int total)>& progress) {
  const QStringList tables = source.TableNames();
  TDbTransaction transaction(target);
  int done = 0;
  for (const QString& table : tables) {
    if (progress)
      progress(table, done, static_cast<int>(tables.size()));
    const auto def = source.ReadTable(table);
    if (!def)
      continue;
    target.CreateTable(*def);
    CopyRows(source, target, *def);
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
  if (progress)
    progress(QString(), done, static_cast<int>(tables.size()));
}

}  // namespace brevanto
