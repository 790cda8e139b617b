// SQLite engine: one file per administration, WAL, the "UNI_CI" collation and
// Unicode lower/upper/like of our own, identities through a counter table and
// an insert trigger, time stamps in local time.
#include "platform/db/U_DbSQLite.h"

#include "platform/db/U_DbText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>
#include <sys/vfs.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace brevanto {
namespace {

// The layer's own bookkeeping table: identity counters and "default from
// another column" per column (names lower case).
constexpr const char* kBookkeeping =
    "CREATE TABLE IF NOT EXISTS brv_columns (tbl TEXT NOT NULL, col TEXT NOT NULL, identity TEXT, "
    "last_value INTEGER NOT NULL DEFAULT 0, default_column TEXT, PRIMARY KEY (tbl, col)) WITHOUT ROWID";

constexpr int kMaxCachedStatements = 400;
const QString kDuplicateMarker = QStringLiteral("brv-duplicate-key");

// --- text comparison -----------------------------------------------------------

int UniCiCollation(void*, int na, const void* a, int nb, const void* b) {
  return CompareUtf8UniCi(static_cast<const unsigned char*>(a), na, static_cast<const unsigned char*>(b), nb);
}

// --- functions ---------------------------------------------------------------

QString ArgText(sqlite3_value* v) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return t ? QString::fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

void ResultText(sqlite3_context* ctx, const QString& s) {
  const QByteArray u = s.toUtf8();
  sqlite3_result_text64(ctx, u.constData(), static_cast<sqlite3_uint64>(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void LowerFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  ResultText(ctx, FoldText(ArgText(argv[0])));
}

void UpperFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  ResultText(ctx, UpperText(ArgText(argv[0])));
}

// The mark that a LIKE reads a "UNI_CI" column (see MarkUniCiLikes): the
// value itself, with a subtype the LIKE below recognises.
constexpr unsigned int kUniCiSubtype = 'U';

void UniCiMarkFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_value(ctx, argv[0]);
  if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
    sqlite3_result_subtype(ctx, kUniCiSubtype);
}

// brv_next_identity(table, column): the identity counter's next value, taken
// (the counter moves) at every call, so that each row of a statement gets a
// number of its own. The statement is kept with the call site for the rows
// that follow.
void NextIdentityFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3* db = sqlite3_context_db_handle(ctx);
  auto* st = static_cast<sqlite3_stmt*>(sqlite3_get_auxdata(ctx, 0));
  const bool fresh = st == nullptr;
  if (fresh && sqlite3_prepare_v2(db,
                                  "UPDATE brv_columns SET last_value = last_value + 1 WHERE tbl = ?1 AND col = ?2 AND "
                                  "identity IS NOT NULL RETURNING last_value",
                                  -1, &st, nullptr) != SQLITE_OK)
    return sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
  sqlite3_bind_value(st, 1, argv[0]);
  sqlite3_bind_value(st, 2, argv[1]);
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW)
    sqlite3_result_int64(ctx, sqlite3_column_int64(st, 0));
  else if (rc == SQLITE_DONE)
    sqlite3_result_error(ctx, "no identity column", -1);
  else
    sqlite3_result_error_code(ctx, rc);
  sqlite3_reset(st);
  if (fresh)
    sqlite3_set_auxdata(ctx, 0, st, [](void* p) { sqlite3_finalize(static_cast<sqlite3_stmt*>(p)); });
}

// The patterns of one LIKE of a statement, made once for its rows: the
// pattern is a constant or a bound value, which SQLite keeps with the call
// (auxiliary data) while the statement runs.
struct TLikeCache {
  QByteArray escape;  // the ESCAPE argument's bytes
  std::unique_ptr<TLikePattern> exact, folded;
};

void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // like(pattern, text[, escape]) implements "text LIKE pattern": without
  // regard to case for a "UNI_CI" column, exact otherwise.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  QByteArray escapeBytes;
  if (argc == 3) {
    const auto* e = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
    escapeBytes = QByteArray::fromRawData(e, sqlite3_value_bytes(argv[2]));
  }
  auto* cache = static_cast<TLikeCache*>(sqlite3_get_auxdata(ctx, 0));
  if (!cache || cache->escape != escapeBytes) {
    char32_t escape = 0;
    if (argc == 3) {
      const QList<uint> e = ArgText(argv[2]).toUcs4();
      if (e.size() != 1)
        return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
      escape = e[0];
    }
    auto fresh = std::make_unique<TLikeCache>();
    fresh->escape = QByteArray(escapeBytes.constData(), escapeBytes.size());
    const QString pattern = ArgText(argv[0]);
    fresh->exact = std::make_unique<TLikePattern>(pattern, false, escape);
    fresh->folded = std::make_unique<TLikePattern>(pattern, true, escape);
    cache = fresh.release();
    sqlite3_set_auxdata(ctx, 0, cache, [](void* p) { delete static_cast<TLikeCache*>(p); });
    // SQLite may free it at once when the pattern is not constant.
    cache = static_cast<TLikeCache*>(sqlite3_get_auxdata(ctx, 0));
    if (!cache)
      return sqlite3_result_int(
          ctx, LikeMatches(ArgText(argv[1]), pattern, sqlite3_value_subtype(argv[1]) == kUniCiSubtype, escape));
  }
  const bool uniCi = sqlite3_value_subtype(argv[1]) == kUniCiSubtype;
  const TLikePattern& p = uniCi ? *cache->folded : *cache->exact;
  const auto* text = sqlite3_value_text(argv[1]);
  sqlite3_result_int(ctx, p.MatchesUtf8(text, sqlite3_value_bytes(argv[1])));
}

// --- errors ---------------------------------------------------------------------

int MapCode(int extended, const QString& message) {
  const int primary = extended & 0xFF;
  switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      return dbeDuplicateKey;
    case SQLITE_CONSTRAINT_NOTNULL:
      return dbeNotNull;
    case SQLITE_CONSTRAINT_CHECK:
      return message.contains(QLatin1String("brv_size")) ? dbeValueTooLong : dbeInvalidValue;
    case SQLITE_CONSTRAINT_TRIGGER:
      return message.contains(kDuplicateMarker) ? dbeDuplicateKey : dbeGeneral;
    default:
      break;
  }
  switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return dbeLocked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return dbeDamaged;
    case SQLITE_FULL:
      return dbeDiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return dbeReadOnly;
    case SQLITE_IOERR:
      return dbeIoError;
    case SQLITE_CANTOPEN:
      return dbeCannotConnect;
    case SQLITE_TOOBIG:
      return dbeValueTooLong;
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
      return dbeInvalidValue;
    case SQLITE_INTERRUPT:
      return dbeTimeout;
    case SQLITE_CONSTRAINT:
      return dbeInvalidValue;
    case SQLITE_ERROR:
      if (message.contains(QLatin1String("already exists")))
        return dbeAlreadyExists;
      if (message.contains(QLatin1String("no such")) || message.contains(QLatin1String("syntax error")) ||
          message.contains(QLatin1String("has no column")) || message.contains(QLatin1String("ambiguous")) ||
          message.contains(QLatin1String("misuse")) || message.contains(QLatin1String("incomplete input")))
        return dbeSyntax;
      return dbeGeneral;
    default:
      return dbeGeneral;
  }
}

[[noreturn]] void ThrowSqlite(sqlite3* db, int rc, const QString& context = {}) {
  const int extended = db ? sqlite3_extended_errcode(db) : rc;
  QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  const int code = MapCode(extended, message);
  if (code == dbeDuplicateKey) {
    const qsizetype at = message.indexOf(kDuplicateMarker);
    if (at >= 0)
      message = QStringLiteral("Duplicate key in table ") + message.mid(at + kDuplicateMarker.size() + 2);
    else
      message = QStringLiteral("Duplicate key: ") + message;
  }
  if (!context.isEmpty())
    message += QStringLiteral(" [") + context.left(200) + QLatin1Char(']');
  throw EDatabaseError(code, message,
                       QString::fromUtf8(sqlite3_errstr(extended)) + QStringLiteral(" (%1)").arg(extended));
}

// --- types ---------------------------------------------------------------------

// The declared type the layer writes for each schema type. DECIMAL carries
// "REAL" so that SQLite gives the column REAL affinity: 21 stays 21.0 and
// the program's divisions do not turn into integer divisions.
QString DeclaredType(const TDbColumnDef& c) {
  switch (c.type) {
    case ftString:
      return QStringLiteral("VARCHAR(%1)").arg(c.size);
    case ftDecimal:
      return QStringLiteral("DECIMAL_REAL(19,4)");
    case ftFloat:
      return QStringLiteral("DOUBLE");
    case ftUnknown:
      return QStringLiteral("BLOB");
    default:
      return FieldTypeName(c.type);
  }
}

tDbFieldType TypeFromDeclared(const QString& declared, int* size = nullptr) {
  const QString t = declared.trimmed().toUpper();
  if (size)
    *size = 0;
  if (t.startsWith(QLatin1String("VARCHAR")) || t.startsWith(QLatin1String("CHAR"))) {
    if (size) {
      const qsizetype open = t.indexOf(u'(');
      *size = open < 0 ? 0 : t.mid(open + 1, t.indexOf(u')') - open - 1).toInt();
    }
    return ftString;
  }
  if (t == QLatin1String("CLOB") || t == QLatin1String("TEXT"))
    return ftMemo;
  if (t == QLatin1String("BLOB"))
    return ftBlob;
  if (t == QLatin1String("SMALLINT"))
    return ftSmallint;
  if (t == QLatin1String("INTEGER") || t == QLatin1String("INT"))
    return ftInteger;
  if (t == QLatin1String("BIGINT"))
    return ftLargeint;
  if (t == QLatin1String("BOOLEAN"))
    return ftBoolean;
  if (t.startsWith(QLatin1String("DECIMAL")) || t.startsWith(QLatin1String("NUMERIC")))
    return ftDecimal;
  if (t == QLatin1String("DOUBLE") || t == QLatin1String("REAL") || t == QLatin1String("FLOAT"))
    return ftFloat;
  if (t == QLatin1String("DATE"))
    return ftDate;
  if (t == QLatin1String("TIME"))
    return ftTime;
  if (t == QLatin1String("TIMESTAMP") || t == QLatin1String("DATETIME"))
    return ftDateTime;
  return ftUnknown;
}

QString DefaultSql(const TDbColumnDef& c) {
  static const rDefaultSpelling spelling{
      QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("(datetime('now','localtime'))"),
      QStringLiteral("(date('now','localtime'))"), QStringLiteral("(time('now','localtime'))")};
  return ColumnDefaultSql(c, spelling);
}

TDbValue ValueOfColumn(sqlite3_stmt* st, int i, tDbFieldType declared) {
  const int type = sqlite3_column_type(st, i);
  if (type == SQLITE_NULL)
    return {};
  const auto text = [&]() {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
  };
  switch (declared) {
    case ftBoolean:
      if (type == SQLITE_INTEGER)
        return TDbValue(sqlite3_column_int64(st, i) != 0);
      break;
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
      if (type == SQLITE_INTEGER)
        return TDbValue(static_cast<std::int64_t>(sqlite3_column_int64(st, i)));
      break;
    case ftDecimal:
      if (type == SQLITE_INTEGER)
        return TDbValue::Decimal(sqlite3_column_int64(st, i) * 10000);
      if (type == SQLITE_FLOAT) {
        std::int64_t raw = 0;
        if (DecimalFromDouble(sqlite3_column_double(st, i), raw))
          return TDbValue::Decimal(raw);
        return TDbValue(sqlite3_column_double(st, i));
      }
      break;
    case ftDate:
      if (type == SQLITE_TEXT) {
        const QString t = text();
        const QDate d = DateFromDbText(t);
        return d.isValid() ? TDbValue(d) : TDbValue(t);
      }
      break;
    case ftTime:
      if (type == SQLITE_TEXT) {
        const QString t = text();
        const QTime tm = TimeFromDbText(t);
        return tm.isValid() ? TDbValue(tm) : TDbValue(t);
      }
      break;
    case ftDateTime:
      if (type == SQLITE_TEXT) {
        const QString t = text();
        const TDbDateTime dt = StampFromDbText(t);
        return dt.IsValid() ? TDbValue(dt) : TDbValue(t);
      }
      break;
    default:
      break;
  }
  switch (type) {
    case SQLITE_INTEGER:
      return TDbValue(static_cast<std::int64_t>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
      return TDbValue(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
      return TDbValue(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default:
      return TDbValue(text());
  }
}

void Bind(sqlite3* db, sqlite3_stmt* st, int i, const TDbValue& v) {
  int rc = SQLITE_OK;
  switch (v.Kind()) {
    case TDbValue::vkNull:
      rc = sqlite3_bind_null(st, i);
      break;
    case TDbValue::vkBool:
      rc = sqlite3_bind_int(st, i, v.Bool() ? 1 : 0);
      break;
    case TDbValue::vkInt:
      rc = sqlite3_bind_int64(st, i, v.Int());
      break;
    case TDbValue::vkDecimal:
      rc = sqlite3_bind_double(st, i, static_cast<double>(v.DecimalRaw()) / 10000.0);
      break;
    case TDbValue::vkFloat:
      rc = sqlite3_bind_double(st, i, v.Float());
      break;
    case TDbValue::vkBlob:
      rc = sqlite3_bind_blob64(st, i, v.Blob().constData(), static_cast<sqlite3_uint64>(v.Blob().size()),
                               SQLITE_TRANSIENT);
      break;
    default: {
      const QByteArray u = v.ToText().toUtf8();
      rc = sqlite3_bind_text64(st, i, u.constData(), static_cast<sqlite3_uint64>(u.size()), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
    }
  }
  if (rc != SQLITE_OK)
    ThrowSqlite(db, rc);
}

QString Lower(const QString& s) {
  return s.toLower();
}

// --- the connection --------------------------------------------------------------

class TSQLiteConnection final : public TDbConnection {
 public:
  TSQLiteConnection(const TDbConnectionParams& params, sqlite3* db) : TDbConnection(params), db_(db) {}
  ~TSQLiteConnection() override {
    for (auto& c : statements_)
      sqlite3_finalize(c.stmt);
    sqlite3_close_v2(db_);
  }

  bool InTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }
  QString RowIdColumn() const override { return QStringLiteral("rowid"); }
  void ControlStatement(const QString& sql) override { Exec(sql.toUtf8().constData()); }

  void SyncIdentities(const QString& table) override {
    const auto def = ReadTable(table);
    if (!def)
      throw EDatabaseError(dbeNotFound, QStringLiteral("Table %1 does not exist").arg(table));
    for (const auto& c : def->columns) {
      if (c.identity == ikNone)
        continue;
      Execute(
          QStringLiteral("UPDATE brv_columns SET last_value = max(last_value, coalesce((SELECT max(%1) FROM %2), 0)) "
                         "WHERE tbl = ? AND col = ?")
              .arg(Quote(c.name), Quote(def->name)),
          {Lower(def->name), Lower(c.name)});
    }
  }

  void RestartIdentity(const QString& table, const QString& column, qint64 lastValue) override {
    const TDbResult r = Execute(QStringLiteral("UPDATE brv_columns SET last_value = ? WHERE tbl = ? AND col = ? AND "
                                               "identity IS NOT NULL"),
                                {static_cast<std::int64_t>(lastValue), Lower(table), Lower(column)});
    if (r.rowsAffected != 1)
      throw EDatabaseError(dbeNotFound, QStringLiteral("%1.%2 is no identity column").arg(table, column));
  }

  qint64 EstimatedRowCount(const QString& table) override {
    // After ANALYZE the statistics hold the row count; before, the highest
    // rowid is a close guess as long as few rows were deleted. Both cost a
    // lookup, never a count.
    try {
      const TDbResult stat =
          Execute(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE tbl = ? COLLATE NOCASE LIMIT 1"), {table});
      if (!stat.IsEmpty())
        return stat.Scalar().ToText().section(u' ', 0, 0).toLongLong();
    } catch (const EDatabaseError&) {
      // no statistics table yet
    }
    const TDbResult r = Execute(QStringLiteral("SELECT max(rowid) FROM %1").arg(Quote(table)));
    return r.Scalar().IsNull() ? 0 : r.Scalar().ToInt64();
  }

  std::optional<qint64> ReserveIdentity(const QString& table, const QString& column) override {
    const TDbResult r = Execute(QStringLiteral("UPDATE brv_columns SET last_value = last_value + 1 WHERE tbl = ? AND "
                                               "col = ? AND identity IS NOT NULL RETURNING last_value"),
                                {Lower(table), Lower(column)});
    if (r.IsEmpty())
      throw EDatabaseError(dbeNotFound, QStringLiteral("%1.%2 is no identity column").arg(table, column));
    return r.Scalar().ToInt64();
  }

  std::vector<qint64> ReserveIdentities(const QString& table, const QString& column, qint64 count) override {
    std::vector<qint64> out;
    if (count <= 0)
      return out;
    // One counter update for the whole block.
    const TDbResult r = Execute(QStringLiteral("UPDATE brv_columns SET last_value = last_value + ? WHERE tbl = ? AND "
                                               "col = ? AND identity IS NOT NULL RETURNING last_value"),
                                {static_cast<std::int64_t>(count), Lower(table), Lower(column)});
    if (r.IsEmpty())
      throw EDatabaseError(dbeNotFound, QStringLiteral("%1.%2 is no identity column").arg(table, column));
    const qint64 last = r.Scalar().ToInt64();
    out.reserve(static_cast<size_t>(count));
    for (qint64 v = last - count + 1; v <= last; ++v)
      out.push_back(v);
    return out;
  }

  // Several statements of one change in one transaction: one sync to disk
  // instead of one per statement, and nothing half done.
  void RunAtomically(const std::function<void()>& work) override {
    if (InTransaction())
      return work();
    Begin();
    try {
      work();
      CommitWork();
    } catch (...) {
      Rollback();
      throw;
    }
  }

  QString QueryPlan(const QString& sql, const QList<TDbValue>& params) override {
    QStringList lines;
    for (const auto& row : Execute(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params).rows)
      lines << row.back().ToText();
    return lines.join(u'\n');
  }

  // Statistics for the planner, and the write-ahead log folded back into the
  // database file so that the next commits start from a short log.
  void SetIdleTransactionLimit(int) override {}
  void SetFreshDatabaseWrites(bool fresh) override {
    Exec(fresh ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");
  }

  void Analyze() override {
    Exec("ANALYZE");
    if (!InTransaction())
      Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }

  // --- statements ---------------------------------------------------------------
  // Binds the values, steps through the statement and hands each row to
  // onRow(statement, cached); the cached statement, reset when this returns.
  template <typename F>
  auto& Stepped(const TDbTranslatedSql& sql, const QString& original, const QList<TDbValue>& values, F&& onRow) {
    TCached& c = Prepare(sql.changesSchema ? sql.text : IdentityFilled(sql.text), original);
    sqlite3_stmt* st = c.stmt;
    struct TReset {
      sqlite3_stmt* st;
      ~TReset() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
      }
    } reset{st};
    for (int i = 0; i < values.size(); ++i)
      Bind(db_, st, i + 1, values[i]);
    // The columns are known only after the first step: a statement that
    // another connection's schema change made SQLite prepare again may have
    // other columns than when it was cached.
    int rc = sqlite3_step(st);
    const int reprepared = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (reprepared != c.reprepared) {
      ReadColumns(c);
      c.reprepared = reprepared;
    }
    for (;; rc = sqlite3_step(st)) {
      if (rc == SQLITE_ROW) {
        onRow(st, c);
        continue;
      }
      if (rc == SQLITE_DONE)
        break;
      // A full disk or an I/O error can make SQLite roll the whole
      // transaction back: the caller must not go on as if its earlier
      // statements were still there.
      if (transactionOpen_ && sqlite3_get_autocommit(db_)) {
        transactionOpen_ = false;
        MarkTransactionFailed();
      }
      ThrowSqlite(db_, rc, original);
    }
    return c;
  }

  TDbResult Run(const TDbTranslatedSql& sql, const QString& original, const QList<TDbValue>& values) override {
    TDbResult result;
    TCached& c = Stepped(sql, original, values, [&](sqlite3_stmt* st, const TCached& cached) {
      const int n = sqlite3_column_count(st);
      TDbRow row;
      row.reserve(n);
      for (int i = 0; i < n; ++i)
        row.push_back(ValueOfColumn(st, i, cached.declared[i]));
      result.rows.push_back(std::move(row));
    });
    sqlite3_stmt* st = c.stmt;
    const int n = sqlite3_column_count(st);
    // Shared with the cached statement: a read of a wide row makes no names.
    result.columns = c.columns;
    // Columns of expressions take the type of their first value.
    for (int i = 0; i < n; ++i) {
      // Read without writing: the columns stay shared with the statement's.
      if (result.columns.at(i).type != ftUnknown)
        continue;
      for (const auto& row : result.rows) {
        switch (row[i].Kind()) {
          case TDbValue::vkNull:
            continue;
          case TDbValue::vkInt:
            result.columns[i].type = ftLargeint;
            break;
          case TDbValue::vkFloat:
            result.columns[i].type = ftFloat;
            break;
          case TDbValue::vkBlob:
            result.columns[i].type = ftBlob;
            break;
          default:
            result.columns[i].type = ftMemo;
        }
        break;
      }
      if (result.columns[i].type == ftUnknown)
        result.columns[i].type = ftMemo;
    }
    result.rowsAffected =
        n == 0 || !sqlite3_stmt_readonly(st) ? sqlite3_changes64(db_) : static_cast<qint64>(result.rows.size());
    return result;
  }

  // The rows stepped one at a time into one row that is filled again for
  // each: nothing of the result is kept.
  qint64 RunEach(const TDbTranslatedSql& sql, const QString& original, const QList<TDbValue>& values,
                 QList<TDbResultColumn>& columns, const tRowReader& perRow) override {
    qint64 rows = 0;
    TDbRow row;
    TCached& c = Stepped(sql, original, values, [&](sqlite3_stmt* st, const TCached& cached) {
      // Sized again: the reader may have moved the row itself out.
      row.resize(static_cast<size_t>(sqlite3_column_count(st)));
      for (size_t i = 0; i < row.size(); ++i)
        row[i] = ValueOfColumn(st, static_cast<int>(i), cached.declared[i]);
      ++rows;
      perRow(row);
    });
    columns = c.columns;
    return rows;
  }

  void Begin() override {
    RowHoldsEnded();
    Exec("BEGIN IMMEDIATE");
    transactionOpen_ = true;
  }
  void BeginSnapshot() override {
    // Deferred: the first read fixes the moment (WAL keeps it for this
    // connection) without keeping writers out.
    RowHoldsEnded();
    Exec("BEGIN");
    transactionOpen_ = true;
  }
  void CommitWork() override {
    Exec("COMMIT");
    transactionOpen_ = false;
  }
  void RollbackWork() override {
    transactionOpen_ = false;
    Exec("ROLLBACK");
  }

  // --- catalogue ------------------------------------------------------------------
  QStringList ReadTableNames() override {
    QStringList names;
    const TDbResult r = Execute(QStringLiteral(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' COLLATE NOCASE "
        "AND substr(name, 1, 4) <> 'brv_' COLLATE NOCASE ORDER BY name"));
    for (const auto& row : r.rows)
      names << row[0].ToText();
    return names;
  }

  std::optional<TDbTableDef> ReadTableFromEngine(const QString& table) override;
  QStringList CreateTableSql(const TDbTableDef& t) override;
  // An index that is not unique ends with the key's columns it does not hold,
  // in the direction of its last column, as the cursor's tie-breaker: the
  // index then serves the cursor's whole order. A comment in the statement
  // (kept in the schema) says how many columns are the index's own.
  QStringList CreateIndexSql(const TDbTableDef& t, const TDbIndexDef& ix) override {
    if (ix.contains)
      return ContainsIndexSql(t, ix);
    QStringList cols, names;
    for (const auto& c : ix.columns) {
      cols << Quote(c.name) + (c.descending ? QStringLiteral(" DESC") : QString());
      names << c.name.toLower();
    }
    const bool tieDescending = !ix.columns.isEmpty() && ix.columns.back().descending;
    if (!ix.unique) {
      bool any = false;
      for (const auto& k : t.key)
        if (!names.contains(k.toLower())) {
          cols << Quote(k) + (tieDescending ? QStringLiteral(" DESC") : QString());
          any = true;
        }
      if (any)
        cols.last() += QStringLiteral(" /*brv width %1*/").arg(ix.columns.size());
    }
    return {QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), Quote(IndexName(t.name, ix.name)),
                     Quote(t.name), cols.join(QStringLiteral(", ")))};
  }
  QStringList DropIndexSql(const TDbTableDef& t, const QString& index) override {
    const TDbIndexDef* ix = t.Index(index);
    if (ix->contains)
      return DropContainsIndexSql(t, *ix);
    return {QStringLiteral("DROP INDEX %1").arg(Quote(IndexName(t.name, ix->name)))};
  }

  // A contains index is a full-text table of the engine with the trigram
  // tokenizer over the column's folded text (folded by the layer's own rule,
  // so that the engine compares it as it stands). It only narrows the rows:
  // the condition itself is checked as well. Three triggers keep it, also
  // for a statement the program writes itself.
  static QString ContainsTable(const QString& table, const QString& index) {
    return QStringLiteral("brv_contains_") + Lower(table) + QStringLiteral("__") + index;
  }
  QStringList ContainsIndexSql(const TDbTableDef& t, const TDbIndexDef& ix) const {
    const QString fts = Quote(ContainsTable(t.name, ix.name));
    const QString col = Quote(ix.columns[0].name);
    QStringList s{
        QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, tokenize = 'trigram case_sensitive 1', detail = none)")
            .arg(fts, col),
        QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, lower(%2) FROM %3 WHERE %2 IS NOT NULL")
            .arg(fts, col, Quote(t.name))};
    s << ContainsTriggersSql(t.name, ix.name, ix.columns[0].name);
    return s;
  }
  QStringList ContainsTriggersSql(const QString& tableName, const QString& index, const QString& column) const {
    const QString fts = Quote(ContainsTable(tableName, index));
    const QString table = Quote(tableName);
    const QString col = Quote(column);
    const auto trigger = [&](const char* end) { return ContainsTrigger(tableName, index, end); };
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN NEW.%3 IS NOT "
                           "NULL BEGIN INSERT INTO %4 (rowid, %3) VALUES (NEW.rowid, lower(NEW.%3)); END")
                .arg(trigger("_i"), table, col, fts),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %3 ON %2 FOR EACH ROW BEGIN "
                           "DELETE FROM %4 WHERE rowid = OLD.rowid; "
                           "INSERT INTO %4 (rowid, %3) SELECT NEW.rowid, lower(NEW.%3) WHERE NEW.%3 IS NOT NULL; END")
                .arg(trigger("_u"), table, col, fts),
            QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 FOR EACH ROW BEGIN "
                           "DELETE FROM %3 WHERE rowid = OLD.rowid; END")
                .arg(trigger("_d"), table, fts)};
  }
  QString ContainsTrigger(const QString& table, const QString& index, const char* end) const {
    return Quote(table + QStringLiteral("__brv_contains_") + index + QLatin1String(end));
  }
  QStringList DropContainsIndexSql(const TDbTableDef& t, const TDbIndexDef& ix) const {
    QStringList s;
    for (const char* end : {"_i", "_u", "_d"})
      s << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(ContainsTrigger(t.name, ix.name, end));
    s << QStringLiteral("DROP TABLE IF EXISTS %1").arg(Quote(ContainsTable(t.name, ix.name)));
    return s;
  }
  // The rows whose folded text holds every trigram of the pattern's literal
  // pieces, from the full-text table, and among them those that match the
  // pattern itself.
  QString ContainsLikeSql(const TDbTableDef& t, const TDbIndexDef& index, const QString& pattern,
                          QList<TDbValue>& params) override {
    // Each trigram is a term of its own (the table keeps no positions); a
    // row must hold them all.
    QStringList phrases;
    for (const QString& trigram : LikeTrigrams(pattern))
      phrases << u'"' + QString(trigram).replace(u'"', QStringLiteral("\"\"")) + u'"';
    if (phrases.isEmpty())
      return {};
    // A row without text is not in the table: it stays unknown, as the
    // plain condition leaves it (under a NOT as well).
    const QString fts = Quote(ContainsTable(t.name, index.name));
    const QString col = Quote(index.columns[0].name);
    const QString terms = phrases.join(u' ');
    // Few rows hold the pieces: the engine reads just those and sorts them.
    // Many do: it walks the list's own order and takes the rows that are
    // among them, so that a screen is filled after a few of its rows (the
    // "+" keeps the row id from driving the walk).
    const bool few = Execute(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE %1 MATCH ? LIMIT %2)")
                                 .arg(fts)
                                 .arg(kFewContainsRows),
                             {TDbValue(terms)})
                         .Scalar()
                         .ToInt64() < kFewContainsRows;
    params << TDbValue(terms) << TDbValue(pattern);
    return QStringLiteral(
               "((%1rowid IN (SELECT rowid FROM %2 WHERE %2 MATCH ?) OR %3 IS NULL) AND %3 LIKE ? ESCAPE '\\')")
        .arg(few ? QString() : QStringLiteral("+"), fts, col);
  }
  QStringList AddColumnSql(const TDbTableDef& t, const TDbColumnDef& c) override {
    if (c.defaultKind == dkCurrentTimestamp || c.defaultKind == dkCurrentDate || c.defaultKind == dkCurrentTime) {
      // SQLite adds a column whose default reads the clock only to an empty
      // table. Elsewhere the column comes without it, the rows present get
      // the moment of the change (as on PostgreSQL), and the table is
      // rebuilt with the default.
      // (t is the table with the column.)
      TDbColumnDef plain = c;
      plain.defaultKind = dkNone;
      plain.notNull = false;
      TDbTableDef between = t;
      between.columns[between.ColumnIndex(c.name)] = plain;
      QStringList s = AddColumnSql(between, plain);
      s << QStringLiteral("UPDATE %1 SET %2 = %3").arg(Quote(t.name), Quote(c.name), DefaultSql(c));
      s << AlterColumnSql(between, t, c.name);
      return s;
    }
    QStringList s = DropInternalTriggersSql(t);
    s << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Quote(t.name), ColumnSql(c));
    if (c.identity != ikNone) {
      // Existing rows receive their numbers in the order they were written.
      s << QStringLiteral(
               "UPDATE %1 SET %2 = n.rn FROM (SELECT rowid AS r, row_number() OVER (ORDER BY rowid) AS rn "
               "FROM %1) AS n WHERE %1.rowid = n.r")
               .arg(Quote(t.name), Quote(c.name));
    }
    s << BookkeepingSql(t, c);
    s << InternalTriggersSql(t);
    return s;
  }
  QStringList DropColumnSql(const TDbTableDef& t, const QString& column) override {
    QStringList s = DropInternalTriggersSql(t);
    for (const auto& ix : t.indexes)
      if (ix.ColumnNames().contains(column, Qt::CaseInsensitive))
        s << DropIndexSql(t, ix.name);
    for (const auto& tr : t.triggers)
      s << DropTriggerSql(t, tr);
    s << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(Quote(t.name), Quote(column));
    s << QStringLiteral("DELETE FROM brv_columns WHERE tbl = %1 AND col = %2")
             .arg(QuoteText(Lower(t.name)), QuoteText(Lower(column)));
    TDbTableDef after = t;
    after.columns.removeAt(after.ColumnIndex(column));
    after.indexes.removeIf(
        [&](const TDbIndexDef& ix) { return ix.ColumnNames().contains(column, Qt::CaseInsensitive); });
    for (auto& c : after.columns)
      if (c.defaultKind == dkColumn && c.defaultColumn.compare(column, Qt::CaseInsensitive) == 0)
        c.defaultKind = dkNone;
    s << InternalTriggersSql(after);
    for (const auto& tr : t.triggers)
      s << CreateTriggerSql(after, tr);
    return s;
  }
  QStringList DropTableSql(const TDbTableDef& t) override {
    QStringList s;
    for (const auto& ix : t.indexes)
      if (ix.contains)
        s << DropContainsIndexSql(t, ix);
    s << QStringLiteral("DROP TABLE %1").arg(Quote(t.name))
      << QStringLiteral("DELETE FROM brv_columns WHERE tbl = %1").arg(QuoteText(Lower(t.name)));
    return s;
  }
  QStringList CreateTriggerSql(const TDbTableDef& t, const QString& trigger) override;
  QStringList DropTriggerSql(const TDbTableDef& t, const QString& trigger) override {
    QStringList s{QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(Quote(t.name + QStringLiteral("__") + trigger))};
    if (TriggerKindOf(trigger) == tgSaleCode)
      s << QStringLiteral("DROP INDEX IF EXISTS %1").arg(Quote(t.name + QStringLiteral("__brv_salecode")));
    return s;
  }
  QStringList AlterColumnSql(const TDbTableDef& before, const TDbTableDef& after, const QString& column) override;
  QStringList SetKeySql(const TDbTableDef& before, const TDbTableDef& after) override;

 private:
  QString TableStatement(const TDbTableDef& t, const QString& name) const;
  QString KeyIndexSql(const TDbTableDef& t) const;
  struct TCached {
    sqlite3_stmt* stmt = nullptr;
    std::vector<tDbFieldType> declared;
    // The result's columns as every run of the statement gives them.
    QList<TDbResultColumn> columns;
    qint64 lastUse = 0;
    int reprepared = 0;  // SQLite's count of new preparations when the columns were read
  };

  TCached& Prepare(const QString& text, const QString& original) {
    auto it = statements_.find(text);
    if (it != statements_.end()) {
      it->lastUse = ++useCounter_;
      return *it;
    }
    if (statements_.size() >= kMaxCachedStatements)
      EvictStatements();
    const QByteArray u = MarkUniCiLikes(text).toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v3(db_, u.constData(), static_cast<int>(u.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
    if (rc != SQLITE_OK)
      ThrowSqlite(db_, rc, original);
    if (!st)
      throw EDatabaseError(dbeSyntax, QStringLiteral("Empty statement"));
    if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
      sqlite3_finalize(st);
      throw EDatabaseError(dbeSyntax, QStringLiteral("Only one statement at a time: %1").arg(original.left(200)));
    }
    ++prepareCount_;
    TCached c;
    c.stmt = st;
    ReadColumns(c);
    c.lastUse = ++useCounter_;
    return *statements_.insert(text, c);
  }

  // LIKE compares without regard to case only on "UNI_CI" columns, as on
  // PostgreSQL (citext): a LIKE whose left side names such a column of a
  // table the statement reads gets that column marked for the LIKE function.
  QString MarkUniCiLikes(const QString& sql) {
    if (markingLikes_ || !sql.contains(QLatin1String("LIKE"), Qt::CaseInsensitive))
      return sql;
    markingLikes_ = true;
    TFinally done{[&] { markingLikes_ = false; }};
    static const QRegularExpression tables(QStringLiteral(R"re(\b(?:FROM|JOIN|UPDATE|INTO)\s+(?:"([^"]+)"|(\w+)))re"),
                                           QRegularExpression::CaseInsensitiveOption);
    QSet<QString> uniCi;
    for (auto it = tables.globalMatch(sql); it.hasNext();) {
      const auto m = it.next();
      const QString table = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
      if (table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
          table.startsWith(QLatin1String("brv_"), Qt::CaseInsensitive) ||
          table.startsWith(QLatin1String("pragma_"), Qt::CaseInsensitive))
        continue;
      if (const auto def = ReadTable(table))
        for (const auto& c : def->columns)
          if (c.uniCi)
            uniCi.insert(c.name.toLower());
    }
    if (uniCi.isEmpty())
      return sql;
    // "[qualifier.]column [NOT] LIKE", outside text literals.
    static const QRegularExpression like(
        QStringLiteral(R"re(((?:(?:"[^"]+"|\w+)\.)?(?:"([^"]+)"|(\w+)))(\s+NOT)?\s+LIKE\b)re"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    for (auto it = like.globalMatch(sql); it.hasNext();) {
      const auto m = it.next();
      if (sql.left(m.capturedStart()).count(u'\'') % 2 != 0)
        continue;  // inside a text
      const QString column = (m.captured(2).isEmpty() ? m.captured(3) : m.captured(2)).toLower();
      if (!uniCi.contains(column))
        continue;
      out += sql.mid(from, m.capturedStart(1) - from);
      out += QStringLiteral("brv_uni_ci(%1)").arg(m.captured(1));
      from = m.capturedEnd(1);
    }
    return out + sql.mid(from);
  }

  // The declared type, size and collation of the statement's columns.
  void ReadColumns(TCached& c) {
    sqlite3_stmt* st = c.stmt;
    c.declared.clear();
    c.columns.clear();
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
      const char* decl = sqlite3_column_decltype(st, i);
      int size = 0;
      c.declared.push_back(decl ? TypeFromDeclared(QString::fromUtf8(decl), &size) : ftUnknown);
      // A column read straight from a table keeps the table column's collation.
      const char* table = sqlite3_column_table_name(st, i);
      const char* origin = sqlite3_column_origin_name(st, i);
      const char* collation = nullptr;
      if (table && origin)
        sqlite3_table_column_metadata(db_, sqlite3_column_database_name(st, i), table, origin, nullptr, &collation,
                                      nullptr, nullptr, nullptr);
      c.columns.append({QString::fromUtf8(sqlite3_column_name(st, i)), c.declared.back(), size,
                        collation && qstricmp(collation, "UNI_CI") == 0});
    }
  }

  // A schema change through this connection: every cached statement and what
  // it knew of its columns goes.
  void SchemaChanged() override {
    identityFilled_.clear();
    for (auto& c : statements_)
      sqlite3_finalize(c.stmt);
    statements_.clear();
  }

  void EvictStatements() {
    // Drop the older half.
    std::vector<qint64> uses;
    for (const auto& c : statements_)
      uses.push_back(c.lastUse);
    std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
    const qint64 cut = uses[uses.size() / 2];
    for (auto it = statements_.begin(); it != statements_.end();) {
      if (it->lastUse <= cut) {
        sqlite3_finalize(it->stmt);
        it = statements_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void Exec(const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK)
      ThrowSqlite(db_, rc, QString::fromUtf8(sql));
  }

  static QString IndexName(const QString& table, const QString& index) { return table + QStringLiteral("__") + index; }

  // An "INSERT INTO t (columns) VALUES (...), ..." or "... SELECT ..." that
  // leaves an identity column out gets the column, each row with the
  // counter's next value (brv_next_identity), so that every row is written
  // once with its number (no rewrite by the insert trigger, which then only
  // sees that the counter is past it) and RETURNING sees it. Other
  // statements (no column list, an upsert) stay as they are: the trigger
  // numbers their rows.
  QString IdentityFilled(const QString& text) {
    auto it = identityFilled_.constFind(text);
    if (it == identityFilled_.constEnd()) {
      QString filled = FillIdentity(text);
      if (identityFilled_.size() >= kMaxCachedStatements)
        identityFilled_.clear();
      it = identityFilled_.insert(text, filled);
    }
    return it->isEmpty() ? text : *it;
  }

  // Where the parenthesis opened at open closes (outside quotes), or -1.
  static qsizetype CloseOf(const QString& text, qsizetype open) {
    int depth = 0;
    QChar quote;
    for (qsizetype at = open; at < text.size(); ++at) {
      const QChar ch = text[at];
      if (!quote.isNull()) {
        if (ch == quote)
          quote = QChar();
      } else if (ch == u'\'' || ch == u'"') {
        quote = ch;
      } else if (ch == u'(') {
        ++depth;
      } else if (ch == u')' && --depth == 0) {
        return at;
      }
    }
    return -1;
  }

  // Where the word stands first outside quotes and parentheses from from on,
  // or -1.
  static qsizetype TopLevelWord(const QString& text, qsizetype from, QLatin1String word) {
    int depth = 0;
    QChar quote;
    const auto wordChar = [&](qsizetype i) {
      return i >= 0 && i < text.size() && (text[i].isLetterOrNumber() || text[i] == u'_');
    };
    for (qsizetype at = from; at < text.size(); ++at) {
      const QChar ch = text[at];
      if (!quote.isNull()) {
        if (ch == quote)
          quote = QChar();
      } else if (ch == u'\'' || ch == u'"') {
        quote = ch;
      } else if (ch == u'(') {
        ++depth;
      } else if (ch == u')') {
        --depth;
      } else if (depth == 0 && !wordChar(at - 1) && QStringView(text).mid(at).startsWith(word, Qt::CaseInsensitive) &&
                 !wordChar(at + word.size())) {
        return at;
      }
    }
    return -1;
  }

  QString FillIdentity(const QString& text) {
    static const QRegularExpression head(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)\\s*\\(([^()]*)\\)\\s*(VALUES\\s*\\(|"
                       "(SELECT|WITH)\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression upsert(QStringLiteral("\\bON\\s+CONFLICT\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(text);
    if (!m.hasMatch() || text.contains(upsert))
      return {};
    QString table = m.captured(1);
    if (table.startsWith(u'"'))
      table = table.mid(1, table.size() - 2);
    if (table.startsWith(QLatin1String("brv_"), Qt::CaseInsensitive))
      return {};
    const auto def = ReadTable(table);
    if (!def)
      return {};
    QStringList listed;
    for (QString c : m.captured(2).split(u',')) {
      c = c.trimmed();
      if (c.startsWith(u'"'))
        c = c.mid(1, c.size() - 2);
      listed << c.toLower();
    }
    QString columns, values;
    for (const auto& c : def->columns) {
      if (c.identity == ikNone || listed.contains(c.name.toLower()))
        continue;
      columns += QStringLiteral(", ") + Quote(c.name);
      values +=
          QStringLiteral(", brv_next_identity(%1, %2)").arg(QuoteText(Lower(def->name)), QuoteText(Lower(c.name)));
    }
    if (columns.isEmpty())
      return {};
    const auto endsWell = [&](qsizetype at) {
      const QString rest = text.mid(at).trimmed();
      return rest.isEmpty() || rest == u';' || rest.startsWith(QLatin1String("RETURNING"), Qt::CaseInsensitive);
    };
    QString out = text;
    if (m.captured(4).isEmpty()) {
      // Rows of values: the numbers go at the end of each row.
      QList<qsizetype> closes;
      qsizetype at = m.capturedEnd(0) - 1;
      for (;;) {
        const qsizetype close = CloseOf(text, at);
        if (close < 0)
          return {};
        closes << close;
        at = close + 1;
        while (at < text.size() && text[at].isSpace())
          ++at;
        if (at >= text.size() || text[at] != u',')
          break;
        ++at;
        while (at < text.size() && text[at].isSpace())
          ++at;
        if (at >= text.size() || text[at] != u'(')
          return {};
      }
      if (!endsWell(closes.last() + 1))
        return {};
      for (auto it = closes.crbegin(); it != closes.crend(); ++it)
        out.insert(*it, values);
    } else {
      // A query: its rows, each with its numbers.
      const qsizetype from = m.capturedStart(4);
      qsizetype end = TopLevelWord(text, from, QLatin1String("RETURNING"));
      if (end < 0)
        end = text.size();
      QString query = text.mid(from, end - from).trimmed();
      if (query.endsWith(u';')) {
        if (end != text.size())
          return {};
        query.chop(1);
      }
      out = text.left(from) + QStringLiteral("SELECT *%1 FROM (%2) AS brv_rows").arg(values, query) +
            (end < text.size() ? QStringLiteral(" ") + text.mid(end) : QString());
    }
    out.insert(m.capturedEnd(2), columns);
    return out;
  }

  QString ColumnSql(const TDbColumnDef& c) const {
    QString s = Quote(c.name) + QLatin1Char(' ') + DeclaredType(c);
    if (IsTextType(c.type) && c.uniCi)
      s += QStringLiteral(" COLLATE UNI_CI");
    if (c.notNull)
      s += QStringLiteral(" NOT NULL");
    const QString def = DefaultSql(c);
    if (!def.isEmpty())
      s += QStringLiteral(" DEFAULT ") + def;
    if (c.type == ftString)
      s += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
               .arg(Quote(QStringLiteral("brv_size_") + c.name), Quote(c.name))
               .arg(c.size);
    return s;
  }

  QStringList BookkeepingSql(const TDbTableDef& t, const TDbColumnDef& c) const {
    if (c.identity == ikNone && c.defaultKind != dkColumn)
      return {};
    const QString identity = c.identity == ikAlways      ? QStringLiteral("'always'")
                             : c.identity == ikByDefault ? QStringLiteral("'bydefault'")
                                                         : QStringLiteral("NULL");
    const QString last =
        c.identity == ikNone
            ? QStringLiteral("0")
            : QStringLiteral("coalesce((SELECT max(%1) FROM %2), 0)").arg(Quote(c.name), Quote(t.name));
    return {QStringLiteral("INSERT OR REPLACE INTO brv_columns (tbl, col, identity, last_value, default_column) "
                           "VALUES (%1, %2, %3, %4, %5)")
                .arg(QuoteText(Lower(t.name)), QuoteText(Lower(c.name)), identity, last,
                     c.defaultKind == dkColumn ? QuoteText(Lower(c.defaultColumn)) : QStringLiteral("NULL"))};
  }

  QStringList DropInternalTriggersSql(const TDbTableDef& t) const {
    return {QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(Quote(t.name + QStringLiteral("__brv_insert"))),
            QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(Quote(t.name + QStringLiteral("__brv_nullkey_insert"))),
            QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(Quote(t.name + QStringLiteral("__brv_nullkey_update")))};
  }

  // The insert trigger that fills identities and defaults taken from another
  // column, and the triggers that make keys with a null duplicates of each
  // other (SQLite's unique indexes let nulls differ).
  QStringList InternalTriggersSql(const TDbTableDef& t) const {
    QStringList s;
    QStringList body;
    const QString table = Quote(t.name);
    for (const auto& c : t.columns) {
      if (c.identity == ikNone)
        continue;
      const QString where =
          QStringLiteral("tbl = %1 AND col = %2").arg(QuoteText(Lower(t.name)), QuoteText(Lower(c.name)));
      const QString col = Quote(c.name);
      body << QStringLiteral("UPDATE brv_columns SET last_value = last_value + 1 WHERE %1 AND NEW.%2 IS NULL;")
                  .arg(where, col);
      body << QStringLiteral(
                  "UPDATE %1 SET %2 = (SELECT last_value FROM brv_columns WHERE %3) WHERE rowid = NEW.rowid "
                  "AND NEW.%2 IS NULL;")
                  .arg(table, col, where);
      body << QStringLiteral("UPDATE brv_columns SET last_value = NEW.%1 WHERE %2 AND NEW.%1 > last_value;")
                  .arg(col, where);
    }
    for (const auto& c : t.columns) {
      if (c.defaultKind != dkColumn)
        continue;
      body << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE rowid = NEW.rowid AND NEW.%2 IS NULL;")
                  .arg(table, Quote(c.name), Quote(c.defaultColumn));
    }
    // Only a row that leaves a column to the layer, or that writes an
    // identity beyond its counter, runs the body: a row numbered by the
    // layer beforehand (the insert statement's own numbering, a bulk
    // write's block) costs one lookup, not three updates.
    QStringList when;
    for (const auto& c : t.columns) {
      if (c.identity != ikNone)
        when << QStringLiteral(
                    "NEW.%1 IS NULL OR NEW.%1 > (SELECT last_value FROM brv_columns WHERE tbl = %2 AND col "
                    "= %3)")
                    .arg(Quote(c.name), QuoteText(Lower(t.name)), QuoteText(Lower(c.name)));
      else if (c.defaultKind == dkColumn)
        when << QStringLiteral("NEW.%1 IS NULL").arg(Quote(c.name));
    }
    if (!body.isEmpty())
      s << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN %4 BEGIN\n  %3\nEND")
               .arg(Quote(t.name + QStringLiteral("__brv_insert")), table, body.join(QStringLiteral("\n  ")),
                    when.join(QStringLiteral(" OR ")));
    bool keyHasIdentity = false;
    QStringList nullable;
    for (const auto& k : t.key) {
      const TDbColumnDef* c = t.Column(k);
      keyHasIdentity = keyHasIdentity || c->identity != ikNone;
      if (!c->notNull)
        nullable << k;
    }
    if (!keyHasIdentity && !nullable.isEmpty()) {
      QStringList anyNull, same, keyCols;
      for (const auto& k : nullable)
        anyNull << QStringLiteral("NEW.%1 IS NULL").arg(Quote(k));
      for (const auto& k : t.key) {
        same << QStringLiteral("%1 IS NEW.%1").arg(Quote(k));
        keyCols << Quote(k);
      }
      const QString raise = QStringLiteral("SELECT RAISE(ABORT, %1) WHERE EXISTS (SELECT 1 FROM %2 WHERE %3%4);")
                                .arg(QuoteText(kDuplicateMarker + QStringLiteral(": ") + t.name), table,
                                     same.join(QStringLiteral(" AND ")));
      s << QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW WHEN %3 BEGIN %4 END")
               .arg(Quote(t.name + QStringLiteral("__brv_nullkey_insert")), table, anyNull.join(QStringLiteral(" OR ")),
                    raise.arg(QString()));
      s << QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 FOR EACH ROW WHEN %4 BEGIN %5 END")
               .arg(Quote(t.name + QStringLiteral("__brv_nullkey_update")), keyCols.join(QStringLiteral(", ")), table,
                    anyNull.join(QStringLiteral(" OR ")), raise.arg(QStringLiteral(" AND rowid <> NEW.rowid")));
    }
    return s;
  }

  sqlite3* db_;
  // Inserts with their identities filled in, by statement (empty: as it stands).
  QHash<QString, QString> identityFilled_;
  // A transaction begun by the layer and not yet ended by it.
  bool transactionOpen_ = false;
  QHash<QString, TCached> statements_;
  bool markingLikes_ = false;
  qint64 useCounter_ = 0;
};

QString TSQLiteConnection::TableStatement(const TDbTableDef& t, const QString& name) const {
  QStringList cols;
  for (const auto& c : t.columns)
    cols << QStringLiteral("  ") + ColumnSql(c);
  return QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(Quote(name), cols.join(QStringLiteral(",\n")));
}

QString TSQLiteConnection::KeyIndexSql(const TDbTableDef& t) const {
  QStringList key;
  for (const auto& k : t.key)
    key << Quote(k);
  return QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
      .arg(Quote(IndexName(t.name, QStringLiteral("PK"))), Quote(t.name), key.join(QStringLiteral(", ")));
}

QStringList TSQLiteConnection::CreateTableSql(const TDbTableDef& t) {
  QStringList s;
  s << TableStatement(t, t.name);
  s << KeyIndexSql(t);
  for (const auto& ix : t.indexes)
    s << CreateIndexSql(t, ix);
  for (const auto& c : t.columns)
    s << BookkeepingSql(t, c);
  s << InternalTriggersSql(t);
  for (const auto& tr : t.triggers)
    s << CreateTriggerSql(t, tr);
  return s;
}

// SQLite changes a column's type, size, collation or default only by
// rebuilding the table: its indexes and triggers are dropped, the rows (with
// their row ids) are set aside in a temporary table, the table is dropped and
// made again in the new layout, the rows go back (before any trigger exists
// again, so that no insert trigger touches them) and the indexes and
// triggers follow. The cost is that of copying the table's rows; no other
// table's definition is read again, as a rename would. The identities'
// counters and the other bookkeeping are kept by table and column name and so
// stay as they were. It all runs in the one transaction of the schema change.
QStringList TSQLiteConnection::AlterColumnSql(const TDbTableDef& before, const TDbTableDef& after,
                                              const QString& column) {
  QStringList s = DropInternalTriggersSql(before);
  for (const auto& tr : before.triggers)
    s << DropTriggerSql(before, tr);
  s << QStringLiteral("DROP INDEX IF EXISTS %1").arg(Quote(IndexName(before.name, QStringLiteral("PK"))));
  for (const auto& ix : before.indexes)
    s << DropIndexSql(before, ix.name);
  // The rows wait in a temporary table while the table is made again under
  // its own name. A rename would make SQLite parse and check every table's
  // definition again; dropping and creating one table touches only its own.
  const QString work = QStringLiteral("temp.") + Quote(QStringLiteral("brv_rebuild_") + Lower(before.name));
  QStringList cols;
  for (const auto& c : after.columns)
    cols << Quote(c.name);
  const QString kolommen = cols.join(QStringLiteral(", "));
  s << QStringLiteral("DROP TABLE IF EXISTS %1").arg(work);
  s << QStringLiteral("CREATE TABLE %1 AS SELECT rowid AS brv_rowid, %2 FROM %3")
           .arg(work, kolommen, Quote(before.name));
  s << QStringLiteral("DROP TABLE %1").arg(Quote(before.name));
  s << TableStatement(after, after.name);
  s << QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT brv_rowid, %2 FROM %3 ORDER BY brv_rowid")
           .arg(Quote(after.name), kolommen, work);
  s << QStringLiteral("DROP TABLE %1").arg(work);
  s << KeyIndexSql(after);
  for (const auto& ix : after.indexes)
    s << CreateIndexSql(after, ix);
  const TDbColumnDef* c = after.Column(column);
  if (c->identity == ikNone) {
    s << QStringLiteral("DELETE FROM brv_columns WHERE tbl = %1 AND col = %2")
             .arg(QuoteText(Lower(after.name)), QuoteText(Lower(c->name)));
    s << BookkeepingSql(after, *c);
  }
  s << InternalTriggersSql(after);
  for (const auto& tr : after.triggers)
    s << CreateTriggerSql(after, tr);
  return s;
}

QStringList TSQLiteConnection::SetKeySql(const TDbTableDef& before, const TDbTableDef& after) {
  QStringList s = DropInternalTriggersSql(before);
  s << QStringLiteral("DROP INDEX IF EXISTS %1").arg(Quote(IndexName(before.name, QStringLiteral("PK"))));
  s << KeyIndexSql(after);
  // The other indexes end with the key's columns (see CreateIndexSql).
  for (const auto& ix : after.indexes) {
    s << DropIndexSql(before, ix.name);
    s << CreateIndexSql(after, ix);
  }
  s << InternalTriggersSql(after);
  return s;
}

QStringList TSQLiteConnection::CreateTriggerSql(const TDbTableDef& t, const QString& trigger) {
  const QString table = Quote(t.name);
  const QString name = Quote(t.name + QStringLiteral("__") + trigger);
  switch (TriggerKindOf(trigger)) {
    case tgPosColor:
      return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW BEGIN UPDATE %2 SET %3 = "
                             "abs(random() % 10) WHERE rowid = NEW.rowid; END")
                  .arg(name, table, Quote(QStringLiteral("poscolor")))};
    case tgSaleCode: {
      // The index keeps the highest code a lookup instead of a scan of all sales.
      const QString code = Quote(t.Column(QStringLiteral("Verkoopcode"))->name);
      return {QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                  .arg(Quote(t.name + QStringLiteral("__brv_salecode")), table, code),
              QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW BEGIN UPDATE %2 SET %3 = "
                             "coalesce((SELECT %3 FROM %2 WHERE rowid <> NEW.rowid AND %3 IS NOT NULL ORDER BY %3 DESC "
                             "LIMIT 1), 0) + 1 WHERE rowid = NEW.rowid; END")
                  .arg(name, table, code)};
    }
    case tgUnknown:
      break;
  }
  throw EDatabaseError(dbeNotFound, QStringLiteral("Unknown trigger %1").arg(trigger));
}

std::optional<TDbTableDef> TSQLiteConnection::ReadTableFromEngine(const QString& table) {
  TDbTableDef t;
  // The table's own spelling from the list of tables the connection keeps
  // (the schema is not scanned once more for one name).
  const QStringList names = TableNames();
  const auto found = std::find_if(names.begin(), names.end(),
                                  [&](const QString& n) { return n.compare(table, Qt::CaseInsensitive) == 0; });
  if (found == names.end())
    return std::nullopt;
  t.name = *found;
  const QByteArray tableUtf8 = t.name.toUtf8();
  const TDbResult info = Execute(QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_xinfo(?) "
                                                "WHERE hidden = 0 ORDER BY cid"),
                                 {t.name});
  QHash<QString, QPair<QString, QString>> bookkeeping;  // col -> identity, default column
  for (const auto& row :
       Execute(QStringLiteral("SELECT col, identity, default_column FROM brv_columns WHERE tbl = ?"), {Lower(t.name)})
           .rows)
    bookkeeping.insert(row[0].ToText(), {row[1].ToText(), row[2].ToText()});
  for (const auto& row : info.rows) {
    TDbColumnDef c;
    c.name = row[0].ToText();
    c.type = TypeFromDeclared(row[1].ToText(), &c.size);
    c.notNull = row[2].ToInt64() != 0;
    const char* collation = nullptr;
    sqlite3_table_column_metadata(db_, nullptr, tableUtf8.constData(), c.name.toUtf8().constData(), nullptr, &collation,
                                  nullptr, nullptr, nullptr);
    c.uniCi = IsTextType(c.type) && collation && qstricmp(collation, "UNI_CI") == 0;
    const QString dflt = row[3].ToText().trimmed();
    if (!row[3].IsNull()) {
      if (dflt.contains(QLatin1String("datetime(")))
        c.defaultKind = dkCurrentTimestamp;
      else if (dflt.contains(QLatin1String("date(")))
        c.defaultKind = dkCurrentDate;
      else if (dflt.contains(QLatin1String("time(")))
        c.defaultKind = dkCurrentTime;
      else {
        QString literal = dflt;
        if (literal.startsWith(u'\'') && literal.endsWith(u'\'') && literal.size() >= 2)
          literal = literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        c.defaultKind = dkLiteral;
        try {
          c.defaultValue = TDbValue(literal).ConvertedTo(c.type);
        } catch (const EDatabaseError&) {
          c.defaultValue = TDbValue(literal);
        }
      }
    }
    const auto bk = bookkeeping.value(Lower(c.name));
    if (bk.first == QLatin1String("always"))
      c.identity = ikAlways;
    else if (bk.first == QLatin1String("bydefault"))
      c.identity = ikByDefault;
    if (!bk.second.isEmpty()) {
      c.defaultKind = dkColumn;
      c.defaultColumn = bk.second;
    }
    t.columns << c;
  }
  for (auto& c : t.columns)
    if (c.defaultKind == dkColumn)
      if (const TDbColumnDef* source = t.Column(c.defaultColumn))
        c.defaultColumn = source->name;
  const QString prefix = Lower(t.name) + QStringLiteral("__");
  // The contains indexes are full-text tables of their own (see
  // ContainsIndexSql), named after the table and index, holding the column.
  const QString containsPrefix = QStringLiteral("brv_contains_") + prefix;
  // One pass over the schema finds the table's indexes (with their text),
  // triggers and full-text tables in the order they were made; the names
  // compare as plain text, so no row's statement is matched as a pattern.
  struct rEntry {
    QString type, name, sql;
  };
  QList<rEntry> entries;
  for (const auto& row :
       Execute(QStringLiteral("SELECT type, name, sql FROM sqlite_schema WHERE tbl_name = ? COLLATE NOCASE OR "
                              "(type = 'table' AND substr(name, 1, ?) = ? COLLATE NOCASE) ORDER BY rowid"),
               {t.name, TDbValue(static_cast<qint64>(containsPrefix.size())), TDbValue(containsPrefix)})
           .rows)
    entries.append({row[0].ToText(), row[1].ToText(), row[2].ToText()});
  QHash<QString, QString> indexSql;  // physical name (lower case) -> statement
  for (const rEntry& e : entries)
    if (e.type == QLatin1String("index"))
      indexSql.insert(e.name.toLower(), e.sql);
  const TDbResult indexes =
      Execute(QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?) ORDER BY seq DESC"), {t.name});
  for (const auto& row : indexes.rows) {
    const QString physical = row[0].ToText();
    if (!physical.toLower().startsWith(prefix))
      continue;
    const QString logical = physical.mid(prefix.size());
    if (logical.startsWith(QLatin1String("brv_"), Qt::CaseInsensitive))
      continue;
    const TDbResult cols = Execute(
        QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?) WHERE key = 1 AND cid >= 0 ORDER BY seqno"),
        {physical});
    if (logical.compare(QLatin1String("PK"), Qt::CaseInsensitive) == 0) {
      for (const auto& c : cols.rows)
        t.key << t.Column(c[0].ToText())->name;
      continue;
    }
    TDbIndexDef ix;
    ix.name = logical;
    ix.unique = row[1].ToInt64() != 0;
    // Columns the layer added for the cursor's tie-breaker are not the index's own.
    static const QRegularExpression widthMark(QStringLiteral("/\\*brv width (\\d+)\\*/"));
    const QRegularExpressionMatch width = widthMark.match(indexSql.value(physical.toLower()));
    const qsizetype own = width.hasMatch() ? width.captured(1).toInt() : cols.rows.size();
    for (qsizetype i = 0; i < own && i < static_cast<qsizetype>(cols.rows.size()); ++i)
      ix.columns << TDbIndexColumn{t.Column(cols.rows[i][0].ToText())->name, cols.rows[i][1].ToInt64() != 0};
    t.indexes << ix;
  }
  for (const rEntry& e : entries) {
    if (e.type != QLatin1String("table") || !e.name.toLower().startsWith(containsPrefix) ||
        !e.sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
      continue;
    const TDbResult cols = Execute(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {e.name});
    const TDbColumnDef* c = cols.IsEmpty() ? nullptr : t.Column(cols.rows[0][0].ToText());
    if (!c)
      continue;
    TDbIndexDef ix;
    ix.name = e.name.mid(containsPrefix.size());
    ix.contains = true;
    ix.columns << TDbIndexColumn{c->name, false};
    t.indexes << ix;
  }
  // pragma_index_list lists the newest first; keep the order of creation.
  QList<TDbIndexDef> sorted;
  for (const rEntry& e : entries) {
    const bool table = e.type == QLatin1String("table");
    if (!table && e.type != QLatin1String("index"))
      continue;
    if (!e.name.toLower().startsWith(table ? containsPrefix : prefix))
      continue;
    if (const TDbIndexDef* ix = t.Index(e.name.mid((table ? containsPrefix : prefix).size())))
      sorted << *ix;
  }
  t.indexes = sorted;
  for (const rEntry& e : entries) {
    if (e.type != QLatin1String("trigger") || !e.name.toLower().startsWith(prefix))
      continue;
    const QString logical = e.name.mid(prefix.size());
    if (!logical.startsWith(QLatin1String("brv_"), Qt::CaseInsensitive))
      t.triggers << logical;
  }
  return t;
}

tFileSystemTypeQuery& FileSystemTypeQuery() {
  static tFileSystemTypeQuery query;
  return query;
}

qint64 RealFileSystemType(const QString& path) {
  struct statfs info {};
  if (statfs(QFile::encodeName(path).constData(), &info) != 0)
    return 0;
  return static_cast<qint64>(info.f_type);
}

// Refuses a database file on a network share before anything is made there.
void RefuseNetworkShare(const QString& file) {
  QFileInfo at(QFileInfo(file).absolutePath());
  while (!at.exists() && !at.isRoot() && at.absoluteFilePath() != at.absolutePath())
    at = QFileInfo(at.absolutePath());
  const QString folder = at.absoluteFilePath();
  const qint64 type = FileSystemTypeQuery() ? FileSystemTypeQuery()(folder) : RealFileSystemType(folder);
  if (IsNetworkFileSystemType(type))
    throw EDatabaseError(
        dbeCannotConnect,
        QStringLiteral("The database %1 lies on a network share. A local administration must be on a disk of this "
                       "computer; to share an administration between workstations, use client/server mode.")
            .arg(file));
}

sqlite3* OpenHandle(const TDbConnectionParams& params, bool create) {
  if (!create && !QFileInfo::exists(params.file))
    throw EDatabaseError(dbeNotFound, QStringLiteral("The database %1 does not exist").arg(params.file));
  RefuseNetworkShare(params.file);
  sqlite3* db = nullptr;
  // A database is never opened through a link planted under its name.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOFOLLOW;
  if (create)
    flags |= SQLITE_OPEN_CREATE;
  const int rc = sqlite3_open_v2(QFile::encodeName(params.file).constData(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    throw EDatabaseError(rc == SQLITE_CANTOPEN ? dbeCannotConnect : MapCode(rc, message),
                         QStringLiteral("The database %1 cannot be opened: %2").arg(params.file, message));
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, params.lockTimeoutMs);
  const auto fail = [&](int code) {
    try {
      ThrowSqlite(db, code, params.file);
    } catch (...) {
      sqlite3_close_v2(db);
      throw;
    }
  };
  const int textFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  if (int r = sqlite3_create_collation_v2(db, "UNI_CI", SQLITE_UTF8, nullptr, UniCiCollation, nullptr); r != SQLITE_OK)
    fail(r);
  if (int r = sqlite3_create_function_v2(db, "lower", 1, textFlags, nullptr, LowerFunction, nullptr, nullptr, nullptr);
      r != SQLITE_OK)
    fail(r);
  if (int r = sqlite3_create_function_v2(db, "upper", 1, textFlags, nullptr, UpperFunction, nullptr, nullptr, nullptr);
      r != SQLITE_OK)
    fail(r);
  for (int args : {2, 3})
    if (int r = sqlite3_create_function_v2(db, "like", args, textFlags | SQLITE_SUBTYPE, nullptr, LikeFunction, nullptr,
                                           nullptr, nullptr);
        r != SQLITE_OK)
      fail(r);
  if (int r = sqlite3_create_function_v2(db, "brv_uni_ci", 1, textFlags, nullptr, UniCiMarkFunction, nullptr, nullptr,
                                         nullptr);
      r != SQLITE_OK)
    fail(r);
  if (int r = sqlite3_create_function_v2(db, "brv_next_identity", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                         NextIdentityFunction, nullptr, nullptr, nullptr);
      r != SQLITE_OK)
    fail(r);
  // The schema stored in the file may use what the layer gives it: the
  // triggers of a contains index write its full-text table, which the
  // engine allows only under a trusted schema. The one function of the
  // layer with an effect beyond its result (brv_next_identity) is marked
  // for direct use only and so stays out of any stored trigger or view
  // either way; no extension is loaded.
  // Durability: WAL with a sync at every commit, so that a posted invoice
  // survives a power cut, not only a crash of the program. The page cache
  // and the memory map keep a seek in a large table in memory.
  const char* pragmas =
      "PRAGMA journal_mode = WAL;"
      "PRAGMA synchronous = FULL;"
      "PRAGMA foreign_keys = OFF;"
      "PRAGMA cache_size = -65536;"
      "PRAGMA mmap_size = 268435456;"
      "PRAGMA temp_store = MEMORY;"
      "PRAGMA trusted_schema = ON;";
  if (int r = sqlite3_exec(db, pragmas, nullptr, nullptr, nullptr); r != SQLITE_OK)
    fail(r);
  // Reading the schema checks that the file is an SQLite database at all.
  if (int r = sqlite3_exec(db, kBookkeeping, nullptr, nullptr, nullptr); r != SQLITE_OK)
    fail(r);
  return db;
}

}  // namespace

void SetFileSystemTypeQuery(tFileSystemTypeQuery query) {
  FileSystemTypeQuery() = std::move(query);
}

bool IsNetworkFileSystemType(qint64 type) {
  switch (static_cast<quint32>(type)) {
    case 0x6969u:      // NFS
    case 0x517Bu:      // SMB
    case 0xFF534D42u:  // CIFS
    case 0xFE534D42u:  // SMB2
    case 0x564Cu:      // NCP
    case 0x73757245u:  // Coda
    case 0x5346414Fu:  // AFS
    case 0x6B414653u:  // kAFS
    case 0x01021997u:  // 9P
    case 0x00C36400u:  // Ceph
    case 0x0BD00BD0u:  // Lustre
      return true;
    default:
      return false;
  }
}

int UniCiCollationCallback(void* context, int na, const void* a, int nb, const void* b) {
  return UniCiCollation(context, na, a, nb, b);
}

std::unique_ptr<TDbConnection> OpenSQLiteConnection(const TDbConnectionParams& params) {
  return std::make_unique<TSQLiteConnection>(params, OpenHandle(params, false));
}

bool SQLiteDatabaseExists(const TDbConnectionParams& params) {
  return QFileInfo(params.file).isFile();
}

void CreateSQLiteDatabase(const TDbConnectionParams& params) {
  if (QFileInfo::exists(params.file))
    throw EDatabaseError(dbeAlreadyExists, QStringLiteral("The database %1 exists already").arg(params.file));
  RefuseNetworkShare(params.file);
  QDir().mkpath(QFileInfo(params.file).absolutePath());
  sqlite3* db = OpenHandle(params, true);
  sqlite3_close_v2(db);
}

void DropSQLiteDatabase(const TDbConnectionParams& params) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    QFile::remove(params.file + QLatin1String(suffix));
}

}  // namespace brevanto
