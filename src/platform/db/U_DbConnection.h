#pragma once
#include <cstdint>
// One connection to an administration's database, on either engine.
//
// SQLite (a file in the administration's database folder, WAL) serves one
// workstation; PostgreSQL (one database per administration on a server)
// serves several. The rest of the program talks to a TDbConnection and never
// learns which engine is behind it: statements are written in the common
// subset of SQL (see U_DbSql.h), schema work goes through the schema
// description (U_DbSchema.h), and every failure is an EDatabaseError with the
// program's codes.
//
// A connection belongs to one thread at a time. Work on a pool thread opens a
// connection of its own (Clone()).
//
// Identities: a column "IDENTITY" (always) or "IDENTITY BY DEFAULT" is
// numbered by the engine when a row leaves it empty; a value written
// explicitly (copies, restores) is kept, and the counter follows it, so that a
// number is never handed out twice. The dataset refuses to write an "always"
// identity (its field is read-only).
//
// Transactions: StartTransaction/Commit/Rollback. A statement whose failure
// the caller handles inside a transaction (a dataset's post, an upgrade's
// tolerant step) runs while a TDbGuardedStatements lives: on PostgreSQL it is
// then under a savepoint, sent in the same round trip, so that the failure
// leaves the transaction usable as it does on SQLite. Every other statement
// runs without one: bulk work (copies, imports) must not pile up
// subtransactions. A failure that the engine answers by abandoning the whole
// transaction (any unguarded failure on PostgreSQL; a full disk or an I/O
// error on SQLite) marks the transaction failed: the connection refuses every
// further statement until the caller rolls back, and Commit rolls back and
// reports it.

#include "platform/db/U_DbError.h"
#include "platform/db/U_DbSchema.h"
#include "platform/db/U_DbSql.h"
#include "platform/db/U_DbValue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brevanto {

class TDbBatch;

struct TDbConnectionParams {
  tDbEngine engine = deSQLite;
  // SQLite: the database file.
  QString file;
  // PostgreSQL: the server and the database.
  QString host = QStringLiteral("127.0.0.1");
  int port = 5432;
  QString database;
  QString user;
  QString password;
  QString sslMode = QStringLiteral("prefer");
  // The certificate (PEM) that the server's must be or be signed by, for
  // sslMode "verify-ca" and "verify-full"; empty: libpq's default.
  QString sslRootCert;
  int connectTimeoutSeconds = 10;
  // How long a statement waits for a lock held by another session before it
  // fails with dbeLocked: a few seconds, as the interface waits for it under
  // the busy cursor; the user can post again.
  int lockTimeoutMs = 3000;
};

struct TDbResultColumn {
  QString name;
  tDbFieldType type = ftUnknown;
  // Of a column read straight from a table: its size and collation.
  int size = 0;
  bool uniCi = false;
};

struct TDbResult {
  QList<TDbResultColumn> columns;
  std::vector<TDbRow> rows;
  qint64 rowsAffected = 0;

  int ColumnIndex(const QString& name) const;  // without regard to case; -1 when missing
  bool IsEmpty() const { return rows.empty(); }
  // The first row's first value (null when there is no row).
  TDbValue Scalar() const { return rows.empty() || rows[0].empty() ? TDbValue() : rows[0][0]; }
};

// Where a column of a table stands in the engine, as the dataset needs it.
class TDbConnection {
 public:
  virtual ~TDbConnection();

  // Opens a connection; throws EDatabaseError (dbeNotFound when the database
  // does not exist, dbeCannotConnect when the server cannot be reached).
  // Opening an existing SQLite database never creates a file.
  static std::unique_ptr<TDbConnection> Open(const TDbConnectionParams& params);
  // Creates the database (an SQLite file, a PostgreSQL database) with the
  // layer's own bookkeeping; dbeAlreadyExists when it is there.
  static void CreateDatabase(const TDbConnectionParams& params);
  static bool DatabaseExists(const TDbConnectionParams& params);
  // Removes the database (for tests and for discarding a failed creation).
  static void DropDatabase(const TDbConnectionParams& params);

  const TDbConnectionParams& Params() const { return params_; }
  tDbEngine Engine() const { return params_.engine; }
  // A second connection to the same database (for a pool thread).
  std::unique_ptr<TDbConnection> Clone() const { return Open(params_); }

  // --- statements -------------------------------------------------------
  // Runs one statement with "?" placeholders bound to params in order (and
  // ":Name" placeholders bound through the names, see ExecuteNamed). Rows of
  // a SELECT (or RETURNING) come back in the result; rowsAffected counts the
  // rows an INSERT, UPDATE or DELETE touched. Statements are prepared once per
  // connection and kept.
  TDbResult Execute(const QString& sql, const QList<TDbValue>& params = {});
  // The same with named parameters (":Name"), names without regard to case.
  TDbResult ExecuteNamed(const QString& sql, const QList<QPair<QString, TDbValue>>& params);
  // Runs a SELECT and hands its rows to perRow one at a time, in the order
  // the engine gives them, without collecting them into a result: for reads
  // of many rows straight into the caller's own structures. The row lives
  // only for the call (the reader may move its values out) and runs no
  // statement on this connection, whose engine is still reading. The number of
  // rows. The statement hook sees the columns and the count (rowsAffected),
  // not the rows.
  using tRowReader = std::function<void(TDbRow& row)>;
  qint64 ExecuteEach(const QString& sql, const QList<TDbValue>& params, const tRowReader& perRow);
  // Runs a script of several statements one by one (schema work).
  void ExecuteScript(const QString& script);

  // --- transactions ---------------------------------------------------
  void StartTransaction();
  // A read of one moment: until Commit or Rollback every statement sees the
  // database as it stood at the first one, whatever other connections commit
  // meanwhile (PostgreSQL: REPEATABLE READ READ ONLY; SQLite: a deferred
  // read transaction, which holds no write lock).
  void StartSnapshot();
  void Commit();
  void Rollback();
  virtual bool InTransaction() const = 0;
  // A transaction a caller started is open; the one the layer holds for the
  // locks of records in edit does not count (a caller's StartTransaction
  // joins that one).
  bool InCallerTransaction() const { return InTransaction() && !editTransaction_; }

  // --- records in edit -----------------------------------------------------
  // A dataset with a record in edit. On an engine with row locks the layer
  // holds the locks of every holder of the connection in a transaction of
  // its own; whenever that transaction has to end (a post, a write outside
  // the caller's transaction, the caller's commit or rollback) it takes the
  // remaining holders' rows again at once through Relock.
  class TEditHolder {
   public:
    virtual ~TEditHolder() = default;
    // Takes the row again (ReadForEdit); a failure is kept by the holder,
    // whose post then finds what changed.
    virtual void Relock() = 0;
  };
  // Reads the row of a record that is about to be edited (select: a SELECT of
  // that one row by its identity). Where the engine locks rows (PostgreSQL)
  // the row is locked without waiting, until EndEdit; another session's lock
  // fails with dbeLocked.
  TDbResult ReadForEdit(TEditHolder* holder, const QString& select, const QList<TDbValue>& params);
  // The holder's record is no longer in edit (posted, cancelled, closed).
  void EndEdit(TEditHolder* holder);
  // Runs work (a post) in one transaction: the caller's, the one that holds
  // the edit locks, or one of its own.
  void RunInTransaction(const std::function<void()>& work);

  // A dataset's post runs (RunInTransaction): what it calls joins the post's
  // transaction, whichever that is.
  bool InPost() const { return posting_ > 0; }

  // True after a failure that abandoned the transaction (see above).
  bool TransactionFailed() const { return transactionFailed_; }

  // --- points inside the caller's transaction ------------------------------
  // A named point to come back to inside the caller's transaction: rolling
  // back to it undoes only what followed and leaves the transaction usable,
  // also after a failed statement that made the engine abandon it; the
  // transaction goes on either way. Names are the program's own identifiers.
  void Savepoint(const QString& name);
  void RollbackToSavepoint(const QString& name);
  void ReleaseSavepoint(const QString& name);

  // What a SELECT adds to take its rows for the rest of the transaction:
  // without waiting (another session's lock fails with dbeLocked), or
  // leaving out the rows another session holds. Empty where the engine locks
  // no rows (one writer holds the whole file for the transaction).
  QString LockRowsNowaitClause() const { return EditLockClause(); }
  QString LockRowsSkipLockedClause() const { return SkipLockedClause(); }

  // --- after the outermost commit --------------------------------------
  // Called after every commit that leaves no transaction of a caller open
  // (the caller's own, a post's, the one that held records in edit), and
  // when a record of this connection leaves edit, for work that must never
  // run inside a caller's transaction or that waited for the record. The commit
  // stands whatever a notice does: a failure it lets escape is dropped.
  int AddCommitNotice(std::function<void()> notice);
  void RemoveCommitNotice(int id);

  // --- rows this connection's datasets hold in edit ---------------------
  // Work that changes a row behind a dataset of this same workstation (whose
  // post would then find the row changed) asks first, on every engine.
  class TRowEditor {
   public:
    virtual ~TRowEditor() = default;
    virtual bool EditsRow(const QString& table, const QString& column, const TDbValue& value) = 0;
    // Another dataset of this connection wrote the row of table with this
    // key (its identity), or deleted it.
    virtual void RowWrittenBehind(const QString& table, const TDbRow& key) { (void)table, (void)key; }
  };
  void NoteRowEditor(TRowEditor* editor);
  void ForgetRowEditor(TRowEditor* editor);
  bool RowInEdit(const QString& table, const QString& column, const TDbValue& value) const;

  // --- rows this transaction holds ----------------------------------------
  // A row read inside a write transaction for an edit stays this
  // transaction's until it ends: PostgreSQL locked it (FOR UPDATE), and an
  // SQLite write transaction holds the writer lock from its start. A post
  // then need not read the row again to see whether another workstation
  // changed it. RowHoldMark gives a mark for a row read now (empty where the
  // read takes no hold: outside a write transaction). RowStillHeld answers
  // whether a row read at that mark can have changed since: not while the
  // transaction goes on, no savepoint was rolled back (which lets go of the
  // locks taken after it) and no statement of this connection wrote rows it
  // did not name (a caller's SQL, a table with triggers, a bulk write).
  // Datasets of this connection report their own row writes (TOwnRowWrite
  // around them, then RowWritten), so only a dataset in edit on that very
  // row reads it again.
  std::optional<qint64> RowHoldMark() const;
  bool RowStillHeld(qint64 mark) const;
  class TOwnRowWrite {
   public:
    explicit TOwnRowWrite(TDbConnection& connection) : connection_(connection) { ++connection_.ownRowWrites_; }
    ~TOwnRowWrite() { --connection_.ownRowWrites_; }
    TOwnRowWrite(const TOwnRowWrite&) = delete;
    TOwnRowWrite& operator=(const TOwnRowWrite&) = delete;

   private:
    TDbConnection& connection_;
  };
  void RowWritten(TRowEditor* writer, const QString& table, const TDbRow& key);

  // --- bulk -------------------------------------------------------------------
  // Adds rows to a table through the engine's bulk path (COPY on
  // PostgreSQL, one prepared insert on SQLite), with every value as it
  // stands, identities included: row[firstValue + i] is the value of the
  // table's column i. No savepoints; inside the caller's transaction when
  // there is one.
  virtual void AppendRows(const TDbTableDef& table, const std::vector<TDbRow>& rows, int firstValue = 0);

  // --- identities -----------------------------------------------------------
  // Makes the identity counters of a table follow its highest values (after
  // rows were copied in with explicit identity values by plain SQL).
  virtual void SyncIdentities(const QString& table) = 0;
  // The next value handed out by an identity column becomes lastValue + 1.
  virtual void RestartIdentity(const QString& table, const QString& column, qint64 lastValue) = 0;
  // Before a row is added through a dataset: the identity value it gets, when
  // the engine lets the layer choose it; empty when the engine assigns it on
  // insert (and the dataset reads it back).
  virtual std::optional<qint64> ReserveIdentity(const QString& table, const QString& column) = 0;
  // Draws count values of an identity column at once (for rows written in
  // bulk with their numbers): each is handed out only here, in ascending
  // order.
  virtual std::vector<qint64> ReserveIdentities(const QString& table, const QString& column, qint64 count) = 0;
  // Runs the statements of one change so that they take effect together:
  // inside the caller's transaction, or in one of their own where the engine
  // needs it.
  virtual void RunAtomically(const std::function<void()>& work) = 0;

  // --- catalogue --------------------------------------------------------
  QStringList TableNames();
  bool TableExists(const QString& table);
  bool ColumnExists(const QString& table, const QString& column);
  bool IndexExists(const QString& table, const QString& index);
  bool TriggerExists(const QString& table, const QString& trigger);
  // The table as the engine holds it now, read back into the schema
  // description's form (logical names of indexes, identity kinds, sizes,
  // collations, defaults, key); empty when the table does not exist.
  // Answers come from a cache that the layer's own schema changes, and any
  // CREATE, ALTER or DROP run through Execute, refresh.
  std::optional<TDbTableDef> ReadTable(const QString& table);
  // Grows whenever that cache is dropped: what a caller learned of the
  // catalogue (the columns of a statement's result) holds while it stays.
  qint64 CatalogueGeneration() const { return catalogueGeneration_; }
  // "column LIKE pattern ESCAPE '\\'" on the column of a table's contains
  // index, written so that the engine's index serves it, with the same rows
  // as the plain condition; its values are appended to params. Empty when
  // the engine serves it no better than the plain condition.
  virtual QString ContainsLikeSql(const TDbTableDef& table, const TDbIndexDef& index, const QString& pattern,
                                  QList<TDbValue>& params) {
    (void)table, (void)index, (void)pattern, (void)params;
    return {};
  }
  // Rows holding a pattern's trigrams below which the engine is best asked
  // to read just those rows and sort them, rather than to walk the list's
  // order until a screen is filled.
  static constexpr int kFewContainsRows = 2000;
  // A quick estimate of a table's rows from the engine's statistics (never a
  // count of the table); -1 when the engine has none yet.
  virtual qint64 EstimatedRowCount(const QString& table) = 0;
  // The engine's plan of a query, one line per step (SQLite's EXPLAIN QUERY
  // PLAN, PostgreSQL's EXPLAIN priced as on a table of real size: sequential
  // scans ruled out where an index can serve). For tests and diagnostics.
  virtual QString QueryPlan(const QString& sql, const QList<TDbValue>& params = {}) = 0;
  // Lets the engine gather statistics for its planner (and for estimates)
  // and tidy its log; for maintenance moments, not for every change.
  virtual void Analyze() = 0;
  // How long a transaction of this session may stand idle (no statement
  // from the client) before the engine ends the session and with it its
  // locks; 0: as the server is set up. For work whose transactions never wait on
  // a user (an upgrade), so that a program that hangs halfway cannot keep
  // the tables it holds from the other workstations. Without row locks of
  // other sessions to hold (SQLite) it changes nothing.
  virtual void SetIdleTransactionLimit(int seconds) = 0;
  // For writes that a power cut may take back without loss (the upgrade of
  // a database this opening has just made, which holds nothing yet; a
  // rebuild of indexes, which changes no row): commits need not reach the
  // disk one by one (SQLite's synchronous NORMAL in WAL: a power cut loses
  // at most the last commits, never the file, and the next synced commit
  // takes them along), which saves a sync per commit. Switched off again
  // before anything else is written, so that a booking stays durable.
  // Engines that sync per commit anyway ignore it.
  virtual void SetFreshDatabaseWrites(bool /*fresh*/) {}

  // --- the administration's session lock ------------------------------
  // Whether the engine holds locks for the life of a session (a database
  // server). Without them a workstation's claim on an administration lies in
  // a lock file beside the database instead.
  bool HasSessionLocks() const;
  // The program's lock on this database for the life of the session: shared
  // by every workstation that has it open, exclusive for work that nobody
  // else may see. Try* answer false at once when another session's lock
  // stands in the way; an exclusive lock comes on top of the session's own
  // shared one and goes again on its own.
  bool TrySessionLock(bool exclusive);
  void SessionUnlock(bool exclusive);
  // The engine's number of this session (to see whether a lock still belongs
  // to it); 0 on engines without session locks.
  std::int64_t SessionId();

  // --- named locks ------------------------------------------------------
  // For the rules that must never hand a thing out twice (a number drawn, a
  // booking made) and for work that must run at one workstation at a time.
  // A name stands for the same lock on every workstation of the
  // administration; it never meets the administration's session lock.
  //
  // Takes the named lock until the caller's transaction ends (committed or
  // rolled back), waiting for another session that holds it as long as a
  // locked row is waited for; dbeLocked when that time passes, dbeInvalidState
  // outside a write transaction. PostgreSQL: an advisory lock of the
  // transaction; SQLite: the writer lock the transaction already holds.
  void TransactionLock(const QString& name);
  // The same lock for a caller whose next statement reads what the lock
  // guards: on PostgreSQL it goes in front of the transaction's next
  // statement, in that statement's round trip, and is taken before that
  // statement runs. A lock that waits too long makes that next statement
  // fail with dbeLocked (and the transaction with it). Where the caller must
  // know at once that it holds the lock, TransactionLock.
  void TransactionLockBeforeNext(const QString& name);
  // Takes the named lock for this session, waiting at most timeoutMs for
  // another session (or another holder on this one) to let it go; false when
  // it stays taken. Held until NamedUnlock or the end of the session (also a
  // crash), whatever transactions do meanwhile. PostgreSQL: an advisory lock
  // of the session; SQLite: a lock file beside the database.
  bool TryNamedLock(const QString& name, int timeoutMs = 0);
  // Lets a lock taken by TryNamedLock go; nothing when it is not held.
  void NamedUnlock(const QString& name);
  bool HoldsNamedLock(const QString& name) const { return namedLocks_.contains(NamedLockKey(name)); }
  // The stable 64-bit number the engine knows a named lock by.
  static std::int64_t NamedLockKey(const QString& name);

  // --- schema changes ------------------------------------------------
  // A table with its key, indexes, triggers and identity machinery, in one
  // transaction (no half-made table is left behind).
  void CreateTable(const TDbTableDef& table);
  void DropTable(const QString& table);
  void CreateIndex(const QString& table, const TDbIndexDef& index);
  void DropIndex(const QString& table, const QString& index);
  void AddColumn(const QString& table, const TDbColumnDef& column);
  void DropColumn(const QString& table, const QString& column);
  void CreateTrigger(const QString& table, const QString& trigger);
  void DropTrigger(const QString& table, const QString& trigger);
  // Redefines a column (type, size, collation, default, not-null) while the
  // table keeps its rows, key, indexes and triggers; rows whose value does not
  // fit the new definition make it fail and leave the table as it was. An
  // identity stays as it is. Where the engine cannot change a column in
  // place (SQLite) the table is rebuilt in one transaction.
  void AlterColumn(const QString& table, const TDbColumnDef& column);
  // Makes these columns the table's key; rows that the new key would make
  // duplicates make it fail and leave the key as it was.
  void SetKey(const QString& table, const QStringList& key);

  // --- names in statements ------------------------------------------------
  QString Quote(const QString& name) const { return QuoteName(name, Engine()); }
  // The hidden column that identifies a row to the cursor when the key does
  // not (SQLite's rowid); empty on engines that identify rows by their key.
  virtual QString RowIdColumn() const = 0;
  // The ORDER BY term of a column: NULLs sort first ascending and last
  // descending on both engines.
  QString OrderTerm(const QString& quotedColumn, bool descending) const;
  // An expression that compares a text column without regard to case also
  // when the column is not "UNI_CI".
  QString CaseFolded(const QString& expression) const;
  // --- expressions that are not common to both engines ------------------
  // For the few statements that cannot be written in the common subset;
  // each returns an SQL expression over the given expressions.
  // A DATE plus a number of days (a DATE).
  QString AddDays(const QString& date, const QString& days) const;
  // The days from the first DATE to the second (an integer).
  QString DaysBetween(const QString& from, const QString& to) const;
  // Year, month or day of a DATE or TIMESTAMP (integers).
  QString YearOf(const QString& date) const;
  QString MonthOf(const QString& date) const;
  QString DayOf(const QString& date) const;
  // The date part of a TIMESTAMP (a DATE).
  QString DateOf(const QString& timestamp) const;
  // The aggregate that joins a text expression's values of a group with the
  // separator (NULL values left out; NULL for a group without values).
  QString ListAggregate(const QString& textExpression, const QString& separator) const;

  // The table's physical name in statements (quoted).
  QString QuotedTable(const QString& table) const { return Quote(table); }

  // The number of statements prepared on this connection so far (for tests
  // that check that statements are reused).
  qint64 PrepareCount() const { return prepareCount_; }
  qint64 RoundTrips() const { return roundTrips_; }
  // The savepoints sent on this connection so far.
  qint64 SavepointCount() const { return savepointCount_; }
  // The statements run through Execute on this connection so far, and the
  // rows they returned (for tests and benchmarks of what a task reads).
  qint64 StatementCount() const { return statementCount_; }
  qint64 RowsReturned() const { return rowsReturned_; }
  // Called after every statement run through Execute, with the statement as
  // the caller wrote it and what it gave back: tests see which tables a task
  // reads and how many rows. An empty function removes it.
  using tStatementHook = std::function<void(const QString& sql, const TDbResult& result)>;
  void SetStatementHook(tStatementHook hook) { statementHook_ = std::move(hook); }

 protected:
  explicit TDbConnection(const TDbConnectionParams& params) : params_(params) {}

  // One statement already translated for the engine, with its parameter
  // values in order.
  virtual TDbResult Run(const TDbTranslatedSql& sql, const QString& original, const QList<TDbValue>& values) = 0;
  // The same for ExecuteEach: the rows handed to perRow as they are read,
  // the columns in columns. By default from Run's result.
  virtual qint64 RunEach(const TDbTranslatedSql& sql, const QString& original, const QList<TDbValue>& values,
                         QList<TDbResultColumn>& columns, const tRowReader& perRow);
  virtual void Begin() = 0;
  virtual void BeginSnapshot() = 0;
  virtual void CommitWork() = 0;
  virtual void RollbackWork() = 0;
  // Catalogue and DDL per engine.
  virtual QStringList ReadTableNames() = 0;
  virtual std::optional<TDbTableDef> ReadTableFromEngine(const QString& table) = 0;
  virtual QStringList CreateTableSql(const TDbTableDef& table) = 0;
  virtual QStringList CreateIndexSql(const TDbTableDef& table, const TDbIndexDef& index) = 0;
  virtual QStringList DropIndexSql(const TDbTableDef& table, const QString& index) = 0;
  virtual QStringList AddColumnSql(const TDbTableDef& table, const TDbColumnDef& column) = 0;
  virtual QStringList DropColumnSql(const TDbTableDef& table, const QString& column) = 0;
  virtual QStringList DropTableSql(const TDbTableDef& table) = 0;
  virtual QStringList CreateTriggerSql(const TDbTableDef& table, const QString& trigger) = 0;
  virtual QStringList DropTriggerSql(const TDbTableDef& table, const QString& trigger) = 0;
  virtual QStringList AlterColumnSql(const TDbTableDef& before, const TDbTableDef& after, const QString& column) = 0;
  virtual QStringList SetKeySql(const TDbTableDef& before, const TDbTableDef& after) = 0;

  // Statements of the caller run under a savepoint (see TDbGuardedStatements).
  bool StatementsGuarded() const { return guardDepth_ > 0; }
  // The engine abandoned the caller's transaction.
  void MarkTransactionFailed() { transactionFailed_ = true; }
  // Rows read so far may no longer be this transaction's alone (see
  // RowStillHeld): a transaction began, a savepoint was rolled back, or
  // rows were written that no dataset named.
  void RowHoldsEnded() { ++rowHoldEpoch_; }
  // A write of rows: ends the holds unless a dataset names its row.
  void RowsWrittenUnnamed() {
    if (ownRowWrites_ == 0)
      ++rowHoldEpoch_;
  }

  void ForgetCatalogue();
  // The same for one table whose definition changed.
  void ForgetTable(const QString& table);
  // Engine caches that depend on the schema are dropped here.
  virtual void SchemaChanged() {}
  // What a SELECT of one row adds to lock it for an edit without waiting
  // (empty: the engine locks no rows, and a post compares instead).
  virtual QString EditLockClause() const { return {}; }
  // The same for taking the first free rows of a work queue.
  virtual QString SkipLockedClause() const { return {}; }
  // Runs one transaction-control statement as it stands (a savepoint).
  virtual void ControlStatement(const QString& sql) = 0;
  // A statement without parameters whose only answer is success or failure,
  // sent where the engine can in front of the next statement (in its round
  // trip); its failure then fails that statement. By default it runs now.
  virtual void StatementBeforeNext(const QString& sql) { Execute(sql); }
  // Sends a batch's items (see TDbBatch) in one round trip and fills its
  // results; false when the engine does not (then, or when it cannot now,
  // the batch runs its items one by one).
  virtual bool RunBatchInOneTrip(TDbBatch& batch) {
    (void)batch;
    return false;
  }
  // Runs schema statements in one transaction of their own (or inside the
  // caller's) and refreshes the catalogue: what is known of the one table
  // they change (every table when none is named) and the list of tables.
  void RunSchemaWork(const QStringList& statements, const QString& table = QString());
  TDbTableDef RequireTable(const QString& table);

  TDbConnectionParams params_;
  qint64 prepareCount_ = 0;
  qint64 catalogueGeneration_ = 0;
  qint64 roundTrips_ = 0;
  qint64 statementCount_ = 0;
  qint64 rowsReturned_ = 0;
  qint64 savepointCount_ = 0;
  tStatementHook statementHook_;

 private:
  friend class TDbGuardedStatements;
  friend class TDbBulkWriter;
  friend class TDbBatch;
  // The statement translated for the engine, from the connection's cache.
  const TDbTranslatedSql& Translated(const QString& sql);
  void CheckTransactionUsable(const QString& sql) const;
  int guardDepth_ = 0;
  bool transactionFailed_ = false;
  TDbResult ExecuteTranslated(const QString& sql, const TDbTranslatedSql& translated, const QList<TDbValue>& values);
  void RenewEditLocks();
  QList<TEditHolder*> editHolders_;
  QList<TRowEditor*> rowEditors_;
  QList<QPair<int, std::function<void()>>> commitNotices_;
  int nextCommitNotice_ = 0;
  int noticing_ = 0;
  void NotifyCommitted();
  // The transaction that holds the edit locks is the layer's own (not the
  // caller's): a write outside the caller's transaction commits it.
  bool editTransaction_ = false;
  bool renewing_ = false;
  int posting_ = 0;
  void ReleaseNamedLock(std::int64_t key, int fd);
  // Session-scoped named locks held: their key and (SQLite) the lock
  // file's descriptor; unlocks that had to wait for a rollback.
  QHash<std::int64_t, int> namedLocks_;
  QList<std::int64_t> pendingUnlocks_;
  bool snapshot_ = false;
  qint64 rowHoldEpoch_ = 0;
  int ownRowWrites_ = 0;
  std::optional<QStringList> tableNames_;
  QHash<QString, std::optional<TDbTableDef>> tables_;
  QHash<QString, TDbTranslatedSql> translations_;
};

// While it lives, each statement of the connection inside a transaction runs
// under a savepoint of its own, so that a failure the caller handles (a
// duplicate key on a post, an upgrade step that may find its column there
// already) leaves the transaction usable on every engine. Only where a
// caller catches the statement's failure; never around bulk work.
class TDbGuardedStatements {
 public:
  explicit TDbGuardedStatements(TDbConnection& connection) : connection_(connection) { ++connection_.guardDepth_; }
  ~TDbGuardedStatements() { --connection_.guardDepth_; }
  TDbGuardedStatements(const TDbGuardedStatements&) = delete;
  TDbGuardedStatements& operator=(const TDbGuardedStatements&) = delete;

 private:
  TDbConnection& connection_;
};

// The type of the file system that holds a path (statfs's f_type, the
// nearest existing folder counts for a path not made yet). Local mode
// refuses a database on a network file system, where SQLite's write-ahead
// log cannot keep workstations apart. Tests replace the query to stand for a
// share; an empty function restores the real one.
using tFileSystemTypeQuery = std::function<qint64(const QString& path)>;
void SetFileSystemTypeQuery(tFileSystemTypeQuery query);
// True for the file-system types of network shares (NFS, CIFS/SMB, AFS, ...).
bool IsNetworkFileSystemType(qint64 type);

// A session-scoped named lock held for a scope: taken (waiting at most
// timeoutMs) when it is made, let go when it ends on every path.
//
//   TDbNamedLock lock(connection, "accounting export", 0);
//   if (!lock.Held()) { ... "already running elsewhere" ...; return; }
class TDbNamedLock {
 public:
  TDbNamedLock(TDbConnection& connection, const QString& name, int timeoutMs = 0);
  ~TDbNamedLock();
  TDbNamedLock(const TDbNamedLock&) = delete;
  TDbNamedLock& operator=(const TDbNamedLock&) = delete;
  bool Held() const { return held_; }
  void Release();

 private:
  TDbConnection& connection_;
  QString name_;
  bool held_ = false;
};

// Starts a transaction and rolls it back on destruction unless committed.
class TDbTransaction {
 public:
  explicit TDbTransaction(TDbConnection& connection);
  ~TDbTransaction();
  void Commit();

 private:
  TDbConnection& connection_;
  bool done_ = false;
};

}  // namespace brevanto
