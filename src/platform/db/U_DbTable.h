#pragma once
// A table of the database as a dataset: a cursor over SQL, never a copy of
// the table.
//
// The table keeps a window of rows around the current record, read a page at
// a time in the order of its index (or fields), and moves by key: the next
// page starts after the key of the last row read (keyset paging). Every order
// ends in a unique tie-breaker (the key's columns; SQLite's rowid for a table
// without a key), so a key position is exact. The condition "after this key" is split into
// parts that each are an exact index range (equal leading columns, one column
// greater, NULLs and descending columns handled by their own part), so a
// page costs an index descent whatever the size of the table and however many
// rows share a value. Opening, moving, locating and walking a range therefore
// cost the same on 100 rows as on 1,000,000. Statements are prepared once per
// connection and reused.
//
// Writes go straight to the engine: Post inserts or updates one row (only
// the fields that were set), Delete deletes it; the window then continues
// from the written row.
//
// A post never overwrites a change it did not see: Edit reads the row again
// (on PostgreSQL it also locks it, without waiting, until the post or
// cancel: another workstation's lock fails with dbeLocked), and Post, in one
// transaction, first reads the row as stored and writes only when every
// column still holds what the edit began from (compared as the layer reads
// them, so a row nobody touched never conflicts); otherwise it fails with
// dbeRecordChanged and the record stays in edit. Inside a write transaction
// that took the row with the edit's own read (PostgreSQL's lock, SQLite's
// writer lock) and still holds it, nobody else can have changed it: the post
// writes without that second read.

#include "platform/db/U_DataSet.h"
#include "platform/db/U_DbConnection.h"

#include <deque>

namespace brevanto {

class TDbDatabase;

class TDbTable : public TDataSet, private TDbConnection::TEditHolder, private TDbConnection::TRowEditor {
 public:
  explicit TDbTable(TDbDatabase* database = nullptr);
  ~TDbTable() override;

  TDbDatabase* Database() const { return database_; }
  void SetDatabase(TDbDatabase* database);
  // Finds the database by name when the table opens.
  void SetDatabaseName(const QString& name);
  QString DatabaseName() const { return databaseName_; }
  QString TableName() const { return tableName_; }
  void SetTableName(const QString& name);
  // The table as the engine holds it (while open).
  const TDbTableDef& TableDef() const { return def_; }

  // The engine's plan for reading the first page of the open table in its
  // order (forward, or backward as Last reads it): shows whether an index
  // serves the order (see TDbConnection::QueryPlan).
  QString PagePlan(bool forward);

  // Rows per page read from the engine.
  static constexpr int kPageSize = 64;
  // Rows read at an end (opening, First, Last).
  static constexpr int kFirstPageSize = 16;
  // Rows kept around the current record.
  static constexpr int kMaxWindow = 4 * kPageSize;
  // The largest page read while a record filter rejects rows.
  static constexpr int kMaxPeekPage = 4096;

  // Reading without moving (see TDataSet): pages by key; a position by
  // fraction found from the values of the leading order field, never by
  // counting; counts stop at their limit.
  TRowBatch PeekRows(const TDbRow* from, bool forward, int count) override;
  TRowBatch PeekRowsAt(qint64 offset, int count) override;
  TRowBatch PeekRowsNear(double fraction, int count) override;
  qint64 CountUpTo(qint64 limit) override;
  qint64 EstimatedRecordCount() override;
  qint64 CountBeyond(const TDbRow& row, bool forward, qint64 limit) override;
  double PositionOf(const TDbRow& row) override;
  // Totals and groups by the engine (aggregates and GROUP BY over the same
  // conditions the rows are read with), groups paged by their key.
  bool CanAggregate() const override { return !HasRecordFilter(); }
  QList<TDbValue> Aggregates(const QList<TAggregate>& aggregates, const QList<TFieldValue>& within = {}) override;
  std::vector<TGroupRow> Groups(int field, bool descending, const QList<TFieldValue>& within, const TDbValue* after,
                                int count, const QList<TAggregate>& aggregates = {}) override;
  TRowBatch PeekGroupRows(const QList<TFieldValue>& within, const TDbRow* from, bool forward, int count) override;

  // The rows the table shows, for one statement over exactly them in their
  // order (a renumbering): " FROM <table> WHERE <range and conditions>" with
  // its values, and the terms of the order with the key last. False while a
  // record filter chooses rows the engine cannot see, or the table is closed.
  bool ShownRows(QString& source, QList<TDbValue>& params, QString& orderTerms) const;

 protected:
  // What the cursor reads from, made when it opens: the table's description
  // (its columns become the fields; its key the tie-breaker) and the text
  // that follows FROM, with the values its parameters take (bound before
  // those of every condition). A table reads itself; a paged query (see
  // U_DbPagedQuery.h) reads a statement of the program.
  struct TSource {
    TDbTableDef def;
    QString from;
    QList<TDbValue> params;
    // SQLite's row id names a row of a table; a statement's rows have none.
    bool rowIds = true;
  };
  virtual TSource ReadSource(TDbConnection& connection);
  // Whether every page read is checked for two rows of one order key (the
  // rows of a statement are unique only by the caller's word; a table's by
  // its key).
  virtual bool CheckUniqueOrder() const { return false; }
  void DoOpen() override;
  void DoClose() override;
  bool CursorFirst() override;
  bool CursorLast() override;
  bool CursorNext() override;
  bool CursorPrior() override;
  TDbRow* CursorRow() override;
  bool CursorSeek(const TCondition& condition, bool afterCurrent) override;
  bool CursorGoto(const TDbRow& key) override;
  TDbRow RowKey(const TDbRow& row) const override;
  qint64 CountRows() override;
  void Reposition() override;
  void RefreshRows() override;
  void InitNewRecord(TDbRow& row, std::vector<bool>& assigned) override;
  void InsertRow(TDbRow& row, const std::vector<bool>& assigned) override;
  void UpdateRow(const TDbRow& oldRow, TDbRow& row, const std::vector<bool>& changed) override;
  void DeleteRow(const TDbRow& row) override;
  void BeginRowEdit(TDbRow& row) override;
  void EndRowEdit() override;
  void RunPost(const std::function<void()>& work) override;
  void OrderChanged() override;
  QList<QPair<int, bool>> ResolveOrder() const override;
  QList<QPair<int, bool>> RowOrder() const override;
  // A detail's page is one statement by key whenever it is wanted.
  bool DefersMasterReads() const override { return true; }

 private:
  // One term of the cursor's order: where its value stands in a row and how
  // the statement names it.
  struct TTerm {
    int position;
    QString sql;
    bool descending;
  };
  // One exact index range of a keyset condition.
  struct TPart {
    QStringList conditions;
    QList<TDbValue> params;
  };

  TDbConnection& Conn() const;
  // The leading order term the range leaves free, and its first and last
  // value in the cursor's order (NULLs aside); false when there is none.
  bool LeadingEnds(int& lead, TDbValue& first, TDbValue& last);
  void BuildOrder();
  void BuildFixedConditions();
  QString SelectList() const;
  // What a new record shows and an insert writes besides the user's values,
  // per data field: a constant default, an identity the engine may let the
  // layer choose, and the field whose value a column's default copies (-1:
  // none). Read from the table once per open.
  struct TInsertColumn {
    bool literalDefault = false;
    TDbValue defaultValue;
    bool identity = false;
    int defaultSource = -1;
  };
  const std::vector<TInsertColumn>& InsertColumns() const;
  const QString& InsertStatement(const std::vector<bool>& set) const;
  TDbRow RowFromResult(TDbRow&& values, int skip = 0) const;
  TDbRow OrderKey(const TDbRow& row) const;
  QList<TPart> KeyParts(const TDbRow& key, bool forward, bool inclusive) const;
  // calculate: the rows' calculated fields now (else the caller sees to them).
  std::vector<TDbRow> Fetch(const QList<TPart>& parts, bool forward, int limit, bool calculate = true);
  // The rows after (or before) a row's order key, as Fetch reads them.
  // Where the order must be unique (a paged query) the page is read from the
  // key itself, so that a second row holding the key, which the page before
  // ended on, is seen and refused as within a page.
  std::vector<TDbRow> FetchBeyond(const TDbRow& key, bool forward, int limit, bool calculate = true);
  QString WhereClause(const TPart& part, QList<TDbValue>& params) const;
  QString OrderBy(bool forward, bool outer) const;
  QString IdentityCondition(const TDbRow& row, QList<TDbValue>& params) const;
  // The conditions of one group, and the totals as the statement names them.
  TPart GroupPart(const QList<TFieldValue>& within) const;
  QStringList AggregateTerms(const QList<TAggregate>& aggregates) const;
  void SetWindow(std::vector<TDbRow> rows, int current, bool atStart, bool atEnd);
  void TrimFront();
  void TrimBack();
  TPart ConditionPart(const TCondition& c) const;
  // The conditions under which a text field begins with the prefix (ci:
  // without regard to case), as a range its index serves where it can.
  void PrefixConditions(const TField& f, const QString& prefix, bool ci, TPart& part) const;
  // The record's row as stored now (and locked where the engine locks rows);
  // empty when it is gone.
  TDbRow ReadForEdit(const TDbRow& key);
  void Relock() override;
  bool EditsRow(const QString& table, const QString& column, const TDbValue& value) override;
  void RowWrittenBehind(const QString& table, const TDbRow& key) override;

  TDbDatabase* database_ = nullptr;
  bool byName_ = false;  // database_ was found by databaseName_ at the open
  QString databaseName_;
  QString tableName_;
  TDbConnection* conn_ = nullptr;
  TDbTableDef def_;
  QString quotedTable_;
  QList<TDbValue> sourceParams_;
  bool rowIds_ = true;
  int rowIdPosition_ = -1;        // SQLite: where the rowid stands in a row
  QList<int> identityPositions_;  // PostgreSQL: the key columns that identify a row
  QList<TTerm> order_;            // the full cursor order, tie-breaker included
  QList<QPair<int, bool>> logicalOrder_;
  QList<bool> pinned_;           // order terms fixed to one value by the range
  QList<bool> nullable_;         // order terms whose column may hold NULL
  QStringList fixedConditions_;  // range and filter
  QList<TDbValue> fixedParams_;
  bool rangeEmpty_ = false;
  std::deque<TDbRow> window_;
  int cur_ = -1;
  bool atStart_ = false;
  bool atEnd_ = false;
  TDbRow editKey_;  // the identity of the record in edit
  // Set when the edit's read took the row for the transaction (see
  // TDbConnection::RowHoldMark): the post then writes without reading it
  // again while the connection says it is still held.
  std::optional<qint64> holdMark_;
  // Built once per open and order (a bulk append posts thousands of rows
  // with the same statement): the select list, the insert columns and the
  // insert statement of each combination of fields written.
  mutable QString selectList_;
  mutable std::vector<TInsertColumn> insertColumns_;
  mutable QHash<QByteArray, QString> insertStatements_;
};

}  // namespace brevanto
