#pragma once
// Statements that go to the engine together: on PostgreSQL in one round
// trip (a pipeline with one sync), on SQLite one after another as Execute
// runs them. For a change made of several statements whose values the
// program knows before it sends them, so that it pays one round trip where
// it would pay one per statement.
//
//   TDbBatch b(connection);
//   b.Begin();                                   // optional: starts the transaction
//   b.Savepoint("brv_change");
//   const int lock = b.Add("SELECT ... FOR UPDATE NOWAIT", {nr});
//   const int queue = b.Add("INSERT ... RETURNING nummer", {...});
//   b.Run();                                     // throws at the first failure
//   b.Result(queue).Scalar();
//
// The statements run in the order added and the first that fails ends the
// batch: none after it runs. Run throws its failure (EDatabaseError) and
// FailedAt() says which it was. Inside a transaction the failure leaves it
// as an unguarded statement's failure would: on PostgreSQL the transaction
// is failed until it is rolled back, or rolled back to a savepoint made
// before the failure (by this batch or earlier), which a following batch
// may begin with.
//
// A batch runs inside a transaction: the caller's (a post's included), or
// the one its Begin starts (Begin first: it starts the transaction as
// StartTransaction does, and joins the one that holds records in edit).
// Commit (last) commits it as Commit does, records in edit locked again and
// the commit notices called. Statements that change the schema or control
// the transaction by SQL are refused; savepoints go through Savepoint,
// RollbackToSavepoint and ReleaseSavepoint.
//
// A batch is run once; Clear empties it for the next.

#include "platform/db/U_DbConnection.h"

#include <QList>
#include <QString>

#include <vector>

namespace brevanto {

class TDbBatch {
 public:
  explicit TDbBatch(TDbConnection& connection) : connection_(connection) {}
  TDbBatch(const TDbBatch&) = delete;
  TDbBatch& operator=(const TDbBatch&) = delete;

  enum tKind : unsigned char { bkStatement, bkBegin, bkCommit, bkSavepoint, bkRollbackTo, bkRelease };
  struct rItem {
    tKind kind = bkStatement;
    // The statement as the caller wrote it ("?" placeholders), or the
    // savepoint's name.
    QString sql;
    QList<TDbValue> params;
    // The statement for the engine (filled by Run).
    TDbTranslatedSql translated;
  };

  // A statement with "?" placeholders bound to params in order; the index
  // of its result.
  int Add(const QString& sql, const QList<TDbValue>& params = {});
  void Begin();
  void Commit();
  void Savepoint(const QString& name);
  void RollbackToSavepoint(const QString& name);
  void ReleaseSavepoint(const QString& name);

  bool IsEmpty() const { return items_.empty(); }
  bool Begins() const { return !items_.empty() && items_.front().kind == bkBegin; }
  bool Commits() const { return !items_.empty() && items_.back().kind == bkCommit; }

  // Sends the batch and waits for its results.
  void Run();
  // What a statement (by the index Add gave) returned; empty for one that
  // did not run.
  const TDbResult& Result(int index) const;
  // The index of the item that failed (statements and savepoints counted
  // alike, from 0); -1 when none did.
  int FailedAt() const { return failedAt_; }
  // The index of the item that Add gave index to.
  int ItemOf(int index) const { return statementItems_.value(index, -1); }

  void Clear();

  // For the engine's run: the items in order, and where their results go.
  const std::vector<rItem>& Items() const { return items_; }
  std::vector<TDbResult>& Results() { return results_; }
  void SetFailedAt(int item) { failedAt_ = item; }

 private:
  TDbConnection& connection_;
  std::vector<rItem> items_;
  // Per item, its result (statements; empty for the others).
  std::vector<TDbResult> results_;
  // Per statement index, its item.
  QList<int> statementItems_;
  int failedAt_ = -1;
  bool ran_ = false;
};

}  // namespace brevanto
