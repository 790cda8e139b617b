#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbEngineHook.h"

#include "platform/db/U_DbPostgres.h"
#include "platform/db/U_DbSQLite.h"

#include "platform/files/U_FileLock.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <unistd.h>

namespace brevanto {

namespace {
// Bounds of the per-connection caches: generous for the statements the
// program repeats, small enough that statements with values spelled into
// their text (which should not exist) cannot grow memory without end.
constexpr int kMaxCachedTranslations = 2000;
}  // namespace

int TDbResult::ColumnIndex(const QString& name) const {
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

TDbConnection::~TDbConnection() {
  // A lock file's lock goes with its descriptor; the server drops a
  // session's advisory locks with the session.
  for (const int fd : std::as_const(namedLocks_))
    if (fd >= 0)
      ::close(fd);
}

namespace {

// Generations are unique in the process, so that what was learned of one
// connection's catalogue never holds for a later connection, even one made
// at the same address.
qint64 NextCatalogueGeneration() {
  static std::atomic<qint64> last{0};
  return ++last;
}

}  // namespace

std::unique_ptr<TDbConnection> TDbConnection::Open(const TDbConnectionParams& params) {
  std::unique_ptr<TDbConnection> c =
      params.engine == dePostgreSQL ? OpenPostgresConnection(params) : OpenSQLiteConnection(params);
  c->catalogueGeneration_ = NextCatalogueGeneration();
  return c;
}

void TDbConnection::CreateDatabase(const TDbConnectionParams& params) {
  if (params.engine == dePostgreSQL)
    CreatePostgresDatabase(params);
  else
    CreateSQLiteDatabase(params);
}

bool TDbConnection::DatabaseExists(const TDbConnectionParams& params) {
  return params.engine == dePostgreSQL ? PostgresDatabaseExists(params) : SQLiteDatabaseExists(params);
}

void TDbConnection::DropDatabase(const TDbConnectionParams& params) {
  if (params.engine == dePostgreSQL)
    DropPostgresDatabase(params);
  else
    DropSQLiteDatabase(params);
}

TDbResult TDbConnection::ExecuteTranslated(const QString& sql, const TDbTranslatedSql& translated,
                                           const QList<TDbValue>& values) {
  if (translated.controlsTransaction)
    throw EDatabaseError(
        dbeInvalidState,
        QStringLiteral("transactions are started and ended through the connection, not by SQL: %1").arg(sql.left(80)));
  CheckTransactionUsable(sql);
  if (translated.changesSchema)
    ForgetCatalogue();
  // While the layer holds edit locks in a transaction of its own, a failing
  // statement of a caller outside a transaction fails alone, as it would
  // without the locks.
  std::optional<TDbGuardedStatements> alone;
  if (editTransaction_)
    alone.emplace(*this);
  if (!translated.onlyReads)
    RowsWrittenUnnamed();
  TDbResult result = Run(translated, sql, values);
  ++statementCount_;
  rowsReturned_ += static_cast<qint64>(result.rows.size());
  if (statementHook_)
    statementHook_(sql, result);
  EngineStatementSeen(*this, translated, values);
  if (translated.changesSchema)
    ForgetCatalogue();
  // Outside the caller's transaction a write takes effect at once, also
  // while the layer holds edit locks in a transaction of its own.
  if (editTransaction_ && !posting_ && !renewing_ && (!translated.returnsRows || result.rowsAffected > 0) &&
      !sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
    RenewEditLocks();
  return result;
}

TDbResult TDbConnection::ReadForEdit(TEditHolder* holder, const QString& select, const QList<TDbValue>& params) {
  const QString lock = EditLockClause();
  if (lock.isEmpty())
    return Execute(select, params);
  const bool begun = !InTransaction();
  if (begun) {
    Begin();
    editTransaction_ = true;
  }
  try {
    // The edit's caller handles a lock held elsewhere.
    const TDbGuardedStatements guard(*this);
    TDbResult r = Execute(select + lock, params);
    if (!editHolders_.contains(holder))
      editHolders_ << holder;
    return r;
  } catch (...) {
    if (begun && editHolders_.isEmpty() && InTransaction()) {
      editTransaction_ = false;
      RollbackWork();
    }
    throw;
  }
}

void TDbConnection::EndEdit(TEditHolder* holder) {
  if (!editHolders_.removeAll(holder) || !editTransaction_ || posting_)
    return;
  // The locks' own transaction ends (with whatever was written in it); the
  // other records in edit are taken again at once.
  editTransaction_ = false;
  const bool committed = InTransaction();
  if (committed)
    CommitWork();
  if (!editHolders_.isEmpty())
    RenewEditLocks();
  if (committed)
    NotifyCommitted();
}

void TDbConnection::RenewEditLocks() {
  if (renewing_)
    return;
  renewing_ = true;
  TFinally done{[&] { renewing_ = false; }};
  if (editTransaction_ && InTransaction())
    CommitWork();
  editTransaction_ = false;
  if (editHolders_.isEmpty())
    return;
  Begin();
  editTransaction_ = true;
  const auto holders = editHolders_;
  for (TEditHolder* h : holders)
    h->Relock();
}

void TDbConnection::RunInTransaction(const std::function<void()>& work) {
  ++posting_;
  TFinally done{[&] { --posting_; }};
  if (InTransaction()) {
    // The post's caller handles its failure; the transaction goes on.
    const TDbGuardedStatements guard(*this);
    return work();
  }
  Begin();
  try {
    work();
    CommitWork();
  } catch (...) {
    if (InTransaction())
      RollbackWork();
    // The post's own transaction is gone, and with it what the engine
    // refused in it: the connection takes the next statement.
    transactionFailed_ = false;
    throw;
  }
  NotifyCommitted();
}

const TDbTranslatedSql& TDbConnection::Translated(const QString& sql) {
  auto it = translations_.constFind(sql);
  if (it == translations_.constEnd()) {
    if (translations_.size() >= kMaxCachedTranslations)
      translations_.clear();
    it = translations_.insert(sql, TranslateSql(sql, Engine()));
  }
  return *it;
}

namespace {

// A statement with "?" placeholders gets one value for each, and names none.
void PositionalCheck(const TDbTranslatedSql& t, qsizetype values) {
  if (!t.names.isEmpty())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("parameter :%1 has no value").arg(t.names.first()));
  if (t.positionalCount != values)
    throw EDatabaseError(
        dbeInvalidState,
        QStringLiteral("the statement has %1 parameters, %2 values were given").arg(t.positionalCount).arg(values));
}

}  // namespace

TDbResult TDbConnection::Execute(const QString& sql, const QList<TDbValue>& params) {
  const TDbTranslatedSql& t = Translated(sql);
  PositionalCheck(t, params.size());
  return ExecuteTranslated(sql, t, params);
}

TDbResult TDbConnection::ExecuteNamed(const QString& sql, const QList<QPair<QString, TDbValue>>& params) {
  const TDbTranslatedSql& t = Translated(sql);
  if (t.positionalCount)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("a statement with named parameters uses \"?\""));
  QList<TDbValue> values;
  values.reserve(t.params.size());
  for (const auto& slot : t.params) {
    bool found = false;
    for (const auto& p : params) {
      if (p.first.compare(slot.name, Qt::CaseInsensitive) == 0) {
        values << p.second;
        found = true;
        break;
      }
    }
    if (!found)
      throw EDatabaseError(dbeInvalidState, QStringLiteral("parameter :%1 has no value").arg(slot.name));
  }
  return ExecuteTranslated(sql, t, values);
}

qint64 TDbConnection::ExecuteEach(const QString& sql, const QList<TDbValue>& params, const tRowReader& perRow) {
  const TDbTranslatedSql& t = Translated(sql);
  PositionalCheck(t, params.size());
  // Rows handed on while they are read leave no room for the writes and
  // schema work that Execute follows up.
  if (t.controlsTransaction || t.changesSchema || !t.returnsRows ||
      !sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
    throw EDatabaseError(dbeInvalidState, QStringLiteral("only a SELECT hands its rows on: %1").arg(sql.left(80)));
  CheckTransactionUsable(sql);
  std::optional<TDbGuardedStatements> alone;
  if (editTransaction_)
    alone.emplace(*this);
  TDbResult result;
  result.rowsAffected = RunEach(t, sql, params, result.columns, perRow);
  ++statementCount_;
  rowsReturned_ += result.rowsAffected;
  if (statementHook_)
    statementHook_(sql, result);
  return result.rowsAffected;
}

qint64 TDbConnection::RunEach(const TDbTranslatedSql& sql, const QString& original, const QList<TDbValue>& values,
                              QList<TDbResultColumn>& columns, const tRowReader& perRow) {
  TDbResult r = Run(sql, original, values);
  columns = r.columns;
  for (TDbRow& row : r.rows)
    perRow(row);
  return static_cast<qint64>(r.rows.size());
}

void TDbConnection::ExecuteScript(const QString& script) {
  for (const QString& statement : SplitSqlStatements(script))
    Execute(statement);
}

void TDbConnection::CheckTransactionUsable(const QString& sql) const {
  if (transactionFailed_)
    throw EDatabaseError(dbeInvalidState,
                         QStringLiteral("The transaction failed and must be rolled back before anything else runs: %1")
                             .arg(sql.left(80)));
}

void TDbConnection::StartTransaction() {
  if (editTransaction_ && !transactionFailed_) {
    // The caller's work joins the transaction that holds the edit locks,
    // which becomes the caller's to end.
    editTransaction_ = false;
    return;
  }
  if (transactionFailed_ || InTransaction())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("a transaction is already active"));
  snapshot_ = false;
  Begin();
}

void TDbConnection::StartSnapshot() {
  if (transactionFailed_ || InTransaction())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("a transaction is already active"));
  BeginSnapshot();
  snapshot_ = true;
}

void TDbConnection::Commit() {
  if (transactionFailed_) {
    Rollback();
    throw EDatabaseError(dbeInvalidState, QStringLiteral("The transaction failed and was rolled back"));
  }
  if (!InTransaction() || editTransaction_)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("no transaction is active"));
  CommitWork();
  snapshot_ = false;
  // Records still in edit keep their locks.
  if (!editHolders_.isEmpty())
    RenewEditLocks();
  NotifyCommitted();
}

void TDbConnection::Savepoint(const QString& name) {
  CheckTransactionUsable(name);
  if (!InTransaction())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("a savepoint needs a transaction"));
  ControlStatement(QStringLiteral("SAVEPOINT ") + Quote(name));
}

void TDbConnection::RollbackToSavepoint(const QString& name) {
  // The locks taken after the savepoint go with it.
  RowHoldsEnded();
  ControlStatement(QStringLiteral("ROLLBACK TO SAVEPOINT ") + Quote(name));
  // What abandoned the transaction lay after the savepoint.
  transactionFailed_ = false;
  ForgetCatalogue();
}

void TDbConnection::ReleaseSavepoint(const QString& name) {
  CheckTransactionUsable(name);
  ControlStatement(QStringLiteral("RELEASE SAVEPOINT ") + Quote(name));
}

int TDbConnection::AddCommitNotice(std::function<void()> notice) {
  commitNotices_.append({++nextCommitNotice_, std::move(notice)});
  return nextCommitNotice_;
}

void TDbConnection::RemoveCommitNotice(int id) {
  for (qsizetype i = 0; i < commitNotices_.size(); ++i)
    if (commitNotices_[i].first == id) {
      commitNotices_.removeAt(i);
      return;
    }
}

void TDbConnection::NotifyCommitted() {
  if (commitNotices_.isEmpty() || InCallerTransaction() || noticing_)
    return;
  ++noticing_;
  TFinally done{[&] { --noticing_; }};
  const auto notices = commitNotices_;
  for (const auto& n : notices) {
    try {
      n.second();
    } catch (...) {
      // The commit stands; the notice's work reports its own failures.
    }
  }
}

void TDbConnection::NoteRowEditor(TRowEditor* editor) {
  if (!rowEditors_.contains(editor))
    rowEditors_ << editor;
}

void TDbConnection::ForgetRowEditor(TRowEditor* editor) {
  // A row that leaves edit may free work that waited for it.
  if (rowEditors_.removeAll(editor))
    NotifyCommitted();
}

std::optional<qint64> TDbConnection::RowHoldMark() const {
  if (!InTransaction() || snapshot_ || transactionFailed_)
    return std::nullopt;
  return rowHoldEpoch_;
}

bool TDbConnection::RowStillHeld(qint64 mark) const {
  return mark == rowHoldEpoch_ && InTransaction() && !snapshot_ && !transactionFailed_;
}

void TDbConnection::RowWritten(TRowEditor* writer, const QString& table, const TDbRow& key) {
  for (TRowEditor* e : rowEditors_)
    if (e != writer)
      e->RowWrittenBehind(table, key);
}

bool TDbConnection::RowInEdit(const QString& table, const QString& column, const TDbValue& value) const {
  for (TRowEditor* e : rowEditors_)
    if (e->EditsRow(table, column, value))
      return true;
  return false;
}

void TDbConnection::Rollback() {
  transactionFailed_ = false;
  snapshot_ = false;
  if (InTransaction() && !editTransaction_)
    RollbackWork();
  // Named locks let go while the transaction refused every statement.
  while (!pendingUnlocks_.isEmpty())
    ReleaseNamedLock(pendingUnlocks_.takeFirst(), -1);
  // A rollback can take back schema changes.
  ForgetCatalogue();
  if (!editHolders_.isEmpty() && !InTransaction())
    RenewEditLocks();
}

void TDbConnection::ForgetCatalogue() {
  catalogueGeneration_ = NextCatalogueGeneration();
  tableNames_.reset();
  tables_.clear();
  SchemaChanged();
}

QStringList TDbConnection::TableNames() {
  if (!tableNames_)
    tableNames_ = ReadTableNames();
  return *tableNames_;
}

bool TDbConnection::TableExists(const QString& table) {
  return TableNames().contains(table, Qt::CaseInsensitive);
}

std::optional<TDbTableDef> TDbConnection::ReadTable(const QString& table) {
  const QString key = table.toLower();
  auto it = tables_.constFind(key);
  if (it != tables_.constEnd())
    return *it;
  std::optional<TDbTableDef> def;
  if (TableExists(table))
    def = ReadTableFromEngine(table);
  tables_.insert(key, def);
  return def;
}

bool TDbConnection::ColumnExists(const QString& table, const QString& column) {
  const auto def = ReadTable(table);
  return def && def->Column(column);
}

bool TDbConnection::IndexExists(const QString& table, const QString& index) {
  const auto def = ReadTable(table);
  if (!def)
    return false;
  if (index.compare(QLatin1String("PK"), Qt::CaseInsensitive) == 0)
    return !def->key.isEmpty();
  return def->Index(index) != nullptr;
}

bool TDbConnection::TriggerExists(const QString& table, const QString& trigger) {
  const auto def = ReadTable(table);
  return def && def->HasTrigger(trigger);
}

TDbTableDef TDbConnection::RequireTable(const QString& table) {
  const auto def = ReadTable(table);
  if (!def)
    throw EDatabaseError(dbeNotFound, QStringLiteral("Table %1 does not exist").arg(table));
  return *def;
}

QString TDbConnection::OrderTerm(const QString& quotedColumn, bool descending) const {
  // SQLite sorts NULL first ascending and last descending by itself; a
  // PostgreSQL index is made with the same order so that it serves the ORDER BY.
  if (Engine() == dePostgreSQL)
    return quotedColumn + (descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST"));
  return descending ? quotedColumn + QStringLiteral(" DESC") : quotedColumn;
}

QString TDbConnection::CaseFolded(const QString& expression) const {
  // Both engines' lower() fold beyond ASCII (SQLite's is replaced by the layer).
  return QStringLiteral("lower(%1)").arg(expression);
}

// SQLite keeps dates as ISO texts; its date functions read and write those.
QString TDbConnection::AddDays(const QString& date, const QString& days) const {
  if (Engine() == dePostgreSQL)
    return QStringLiteral("(CAST(%1 AS date) + CAST(%2 AS integer))").arg(date, days);
  return QStringLiteral("date(%1, (CAST(%2 AS INTEGER)) || ' days')").arg(date, days);
}

QString TDbConnection::DaysBetween(const QString& from, const QString& to) const {
  if (Engine() == dePostgreSQL)
    return QStringLiteral("(CAST(%2 AS date) - CAST(%1 AS date))").arg(from, to);
  return QStringLiteral("CAST(round(julianday(date(%2)) - julianday(date(%1))) AS INTEGER)").arg(from, to);
}

QString TDbConnection::YearOf(const QString& date) const {
  if (Engine() == dePostgreSQL)
    return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS integer)").arg(date);
  return QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(date);
}

QString TDbConnection::MonthOf(const QString& date) const {
  if (Engine() == dePostgreSQL)
    return QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS integer)").arg(date);
  return QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(date);
}

QString TDbConnection::DayOf(const QString& date) const {
  if (Engine() == dePostgreSQL)
    return QStringLiteral("CAST(EXTRACT(DAY FROM %1) AS integer)").arg(date);
  return QStringLiteral("CAST(strftime('%d', %1) AS INTEGER)").arg(date);
}

QString TDbConnection::DateOf(const QString& timestamp) const {
  if (Engine() == dePostgreSQL)
    return QStringLiteral("CAST(%1 AS date)").arg(timestamp);
  return QStringLiteral("date(%1)").arg(timestamp);
}

QString TDbConnection::ListAggregate(const QString& textExpression, const QString& separator) const {
  if (Engine() == dePostgreSQL)
    return QStringLiteral("string_agg(%1, %2)").arg(textExpression, QuoteText(separator));
  return QStringLiteral("group_concat(%1, %2)").arg(textExpression, QuoteText(separator));
}

void TDbConnection::AppendRows(const TDbTableDef& table, const std::vector<TDbRow>& rows, int firstValue) {
  if (rows.empty())
    return;
  // The table's triggers may write other rows.
  RowsWrittenUnnamed();
  QStringList columns;
  for (const auto& c : table.columns)
    columns << Quote(c.name);
  const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(Quote(table.name), columns.join(u','),
                               QStringList(table.columns.size(), QStringLiteral("?")).join(u','));
  const TDbTranslatedSql translated = TranslateSql(sql, Engine());
  QList<TDbValue> values;
  const int n = static_cast<int>(table.columns.size());
  values.resize(n);
  RunAtomically([&] {
    qint64 at = 0;
    for (const TDbRow& row : rows) {
      for (int c = 0; c < n; ++c)
        values[c] = row[firstValue + c];
      try {
        ExecuteTranslated(sql, translated, values);
      } catch (EDatabaseError& e) {
        e.SetFailedRow(at);
        throw;
      }
      ++at;
    }
  });
}

void TDbConnection::ForgetTable(const QString& table) {
  // A statement over this table (a list's join) learned its columns under
  // the old generation: it must ask again.
  catalogueGeneration_ = NextCatalogueGeneration();
  tableNames_.reset();
  tables_.remove(table.toLower());
  SchemaChanged();
}

void TDbConnection::RunSchemaWork(const QStringList& statements, const QString& table) {
  CheckTransactionUsable(statements.value(0));
  // The other tables' definitions stay as they were read: schema work of
  // the layer changes one table (with its indexes, triggers and full-text
  // tables), so only that table is read again when next asked for.
  const auto forget = [&] {
    if (table.isEmpty())
      ForgetCatalogue();
    else
      ForgetTable(table);
  };
  forget();
  // Schema work is not held back by records in edit.
  if (editTransaction_) {
    editTransaction_ = false;
    CommitWork();
  }
  TFinally relock{[&] {
    try {
      if (!editHolders_.isEmpty() && !InTransaction())
        RenewEditLocks();
    } catch (const EDatabaseError&) {
      // The records' posts find out what they lost.
    }
  }};
  const bool own = !InTransaction();
  if (own)
    Begin();
  try {
    for (const QString& s : statements) {
      const TDbTranslatedSql t = TranslateSql(s, Engine());
      Run(t, s, {});
    }
    if (own)
      CommitWork();
  } catch (...) {
    if (own)
      Rollback();
    ForgetCatalogue();
    throw;
  }
  forget();
}

void TDbConnection::CreateTable(const TDbTableDef& table) {
  TDbSchema::Validate(table);
  if (TableExists(table.name))
    throw EDatabaseError(dbeAlreadyExists, QStringLiteral("Table %1 exists already").arg(table.name));
  std::optional<QStringList> names = tableNames_;
  RunSchemaWork(CreateTableSql(table), table.name);
  // The list of tables gains the one name, in the engine's order (by name),
  // rather than being read again for the next table of a schema.
  if (names) {
    // The name as the statement spelled it (PostgreSQL keeps it in lower case).
    QString stored = Quote(table.name);
    stored = stored.mid(1, stored.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    names->insert(std::lower_bound(names->begin(), names->end(), stored), stored);
    tableNames_ = std::move(names);
  }
}

void TDbConnection::DropTable(const QString& table) {
  RunSchemaWork(DropTableSql(RequireTable(table)), table);
}

void TDbConnection::CreateIndex(const QString& table, const TDbIndexDef& index) {
  TDbTableDef def = RequireTable(table);
  if (def.Index(index.name))
    throw EDatabaseError(dbeAlreadyExists, QStringLiteral("Index %1 of %2 exists already").arg(index.name, table));
  def.indexes << index;
  TDbSchema::Validate(def);
  RunSchemaWork(CreateIndexSql(def, index), table);
}

void TDbConnection::DropIndex(const QString& table, const QString& index) {
  const TDbTableDef def = RequireTable(table);
  if (!def.Index(index))
    throw EDatabaseError(dbeNotFound, QStringLiteral("Index %1 of %2 does not exist").arg(index, table));
  RunSchemaWork(DropIndexSql(def, index), table);
}

void TDbConnection::AddColumn(const QString& table, const TDbColumnDef& column) {
  TDbTableDef def = RequireTable(table);
  if (def.Column(column.name))
    throw EDatabaseError(dbeAlreadyExists, QStringLiteral("Column %1 of %2 exists already").arg(column.name, table));
  def.columns << column;
  TDbSchema::Validate(def);
  RunSchemaWork(AddColumnSql(def, column), table);
}

void TDbConnection::DropColumn(const QString& table, const QString& column) {
  const TDbTableDef def = RequireTable(table);
  if (!def.Column(column))
    throw EDatabaseError(dbeNotFound, QStringLiteral("Column %1 of %2 does not exist").arg(column, table));
  if (def.IsKeyColumn(column))
    throw EDatabaseError(dbeInUse, QStringLiteral("Column %1 is part of the key of %2").arg(column, table));
  RunSchemaWork(DropColumnSql(def, column), table);
}

void TDbConnection::CreateTrigger(const QString& table, const QString& trigger) {
  TDbTableDef def = RequireTable(table);
  if (def.HasTrigger(trigger))
    throw EDatabaseError(dbeAlreadyExists, QStringLiteral("Trigger %1 of %2 exists already").arg(trigger, table));
  def.triggers << trigger;
  TDbSchema::Validate(def);
  RunSchemaWork(CreateTriggerSql(def, trigger), table);
}

void TDbConnection::DropTrigger(const QString& table, const QString& trigger) {
  const TDbTableDef def = RequireTable(table);
  if (!def.HasTrigger(trigger))
    throw EDatabaseError(dbeNotFound, QStringLiteral("Trigger %1 of %2 does not exist").arg(trigger, table));
  RunSchemaWork(DropTriggerSql(def, trigger), table);
}

void TDbConnection::AlterColumn(const QString& table, const TDbColumnDef& column) {
  const TDbTableDef before = RequireTable(table);
  const int i = before.ColumnIndex(column.name);
  if (i < 0)
    throw EDatabaseError(dbeNotFound, QStringLiteral("Column %1 of %2 does not exist").arg(column.name, table));
  TDbColumnDef c = column;
  c.name = before.columns[i].name;
  if (c.identity != before.columns[i].identity)
    throw EDatabaseError(dbeInvalidState,
                         QStringLiteral("The identity of column %1 of %2 cannot be changed").arg(c.name, table));
  TDbTableDef after = before;
  after.columns[i] = c;
  TDbSchema::Validate(after);
  RunSchemaWork(AlterColumnSql(before, after, c.name), table);
}

void TDbConnection::SetKey(const QString& table, const QStringList& key) {
  const TDbTableDef before = RequireTable(table);
  TDbTableDef after = before;
  after.key.clear();
  for (const QString& k : key) {
    const TDbColumnDef* c = before.Column(k);
    if (!c)
      throw EDatabaseError(dbeNotFound, QStringLiteral("Column %1 of %2 does not exist").arg(k, table));
    after.key << c->name;
  }
  TDbSchema::Validate(after);
  RunSchemaWork(SetKeySql(before, after), table);
}

TDbTransaction::TDbTransaction(TDbConnection& connection) : connection_(connection) {
  connection_.StartTransaction();
}

TDbTransaction::~TDbTransaction() {
  if (!done_) {
    try {
      connection_.Rollback();
    } catch (...) {
    }
  }
}

void TDbTransaction::Commit() {
  connection_.Commit();
  done_ = true;
}

namespace {

// The advisory lock's key: the program's own class and object id, so that it
// never meets a lock of another application on the same server. Advisory
// locks belong to one database, so one key serves every administration.
constexpr int kSessionLockClass = 0x42524556;  // "BREV"
constexpr int kSessionLockObject = 1;

}  // namespace

bool TDbConnection::HasSessionLocks() const {
  return Engine() == dePostgreSQL;
}

bool TDbConnection::TrySessionLock(bool exclusive) {
  if (!HasSessionLocks())
    return false;
  const QString sql = exclusive ? QStringLiteral("SELECT pg_try_advisory_lock(?, ?)")
                                : QStringLiteral("SELECT pg_try_advisory_lock_shared(?, ?)");
  return Execute(sql, {kSessionLockClass, kSessionLockObject}).Scalar().ToBool();
}

void TDbConnection::SessionUnlock(bool exclusive) {
  if (!HasSessionLocks())
    return;
  const QString sql = exclusive ? QStringLiteral("SELECT pg_advisory_unlock(?, ?)")
                                : QStringLiteral("SELECT pg_advisory_unlock_shared(?, ?)");
  Execute(sql, {kSessionLockClass, kSessionLockObject});
}

std::int64_t TDbConnection::SessionId() {
  if (!HasSessionLocks())
    return 0;
  return Execute(QStringLiteral("SELECT pg_backend_pid()")).Scalar().ToInt64();
}

namespace {

// Keys of the named locks, the one-number form of the server's advisory
// locks: a key space apart from the session lock's two-number form.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// The time a session waits between two tries for a named lock.
constexpr int kNamedLockRetryMs = 20;

}  // namespace

std::int64_t TDbConnection::NamedLockKey(const QString& name) {
  // FNV-1a over the name's UTF-8: the same number in every process and
  // every version of the program (a hash of Qt's could change).
  std::uint64_t h = kFnvOffset;
  for (const char c : name.toUtf8()) {
    h ^= static_cast<unsigned char>(c);
    h *= kFnvPrime;
  }
  return static_cast<std::int64_t>(h);
}

namespace {

// Whether a transaction lock is needed on this engine; refuses a lock outside
// the caller's write transaction.
bool TransactionLockNeeded(const QString& name, bool callerTransaction, tDbEngine engine) {
  if (name.isEmpty())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("a named lock needs a name"));
  if (!callerTransaction)
    throw EDatabaseError(dbeInvalidState,
                         QStringLiteral("the lock \"%1\" is taken inside a write transaction only").arg(name));
  // SQLite: the transaction began with the writer lock (BEGIN IMMEDIATE),
  // which keeps every other connection's writes out until it ends.
  return engine == dePostgreSQL;
}

}  // namespace

void TDbConnection::TransactionLock(const QString& name) {
  if (!TransactionLockNeeded(name, InCallerTransaction() && !(snapshot_ && InTransaction()), Engine()))
    return;
  // Waits as long as the session's lock time-out lets a row lock wait.
  Execute(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {NamedLockKey(name)});
}

void TDbConnection::TransactionLockBeforeNext(const QString& name) {
  if (!TransactionLockNeeded(name, InCallerTransaction() && !(snapshot_ && InTransaction()), Engine()))
    return;
  // The key is the layer's own number, never the caller's text.
  StatementBeforeNext(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(NamedLockKey(name)));
}

bool TDbConnection::TryNamedLock(const QString& name, int timeoutMs) {
  if (name.isEmpty())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("a named lock needs a name"));
  const std::int64_t key = NamedLockKey(name);
  // One holder at a time, also on one connection: the server's advisory
  // locks would stack for the same session.
  if (namedLocks_.contains(key))
    return false;
  pendingUnlocks_.removeAll(key);
  int fd = -1;
  if (Engine() != dePostgreSQL) {
    const QFileInfo db(params_.file);
    const QString path = db.absolutePath() + u'/' + db.fileName() +
                         QStringLiteral("-lock-%1").arg(static_cast<std::uint64_t>(key), 16, 16, QChar(u'0'));
    fd = OpenLockFile(path);
    if (fd < 0)
      throw EDatabaseError(dbeReadOnly, QStringLiteral("The lock file %1 cannot be opened").arg(path));
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  for (;;) {
    bool taken = false;
    try {
      taken = fd >= 0 ? LockFile(fd, true)
                      : Execute(QStringLiteral("SELECT pg_try_advisory_lock(?)"), {key}).Scalar().ToBool();
    } catch (...) {
      if (fd >= 0)
        ::close(fd);
      throw;
    }
    if (taken) {
      namedLocks_.insert(key, fd);
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kNamedLockRetryMs));
  }
  if (fd >= 0)
    ::close(fd);
  return false;
}

void TDbConnection::NamedUnlock(const QString& name) {
  const std::int64_t key = NamedLockKey(name);
  const auto it = namedLocks_.constFind(key);
  if (it == namedLocks_.constEnd())
    return;
  const int fd = *it;
  namedLocks_.erase(it);
  ReleaseNamedLock(key, fd);
}

void TDbConnection::ReleaseNamedLock(std::int64_t key, int fd) {
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  if (Engine() != dePostgreSQL)
    return;
  // A failed transaction refuses every statement until its rollback, which
  // then lets the lock go.
  if (transactionFailed_) {
    pendingUnlocks_ << key;
    return;
  }
  Execute(QStringLiteral("SELECT pg_advisory_unlock(?)"), {key});
}

TDbNamedLock::TDbNamedLock(TDbConnection& connection, const QString& name, int timeoutMs)
    : connection_(connection), name_(name) {
  held_ = connection_.TryNamedLock(name, timeoutMs);
}

TDbNamedLock::~TDbNamedLock() {
  try {
    Release();
  } catch (const EDatabaseError&) {
    // A lost session has let its locks go already.
  }
}

void TDbNamedLock::Release() {
  if (!held_)
    return;
  held_ = false;
  connection_.NamedUnlock(name_);
}

}  // namespace brevanto
