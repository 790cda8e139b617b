/*
 * Queues SQL statements and transaction steps in the order they are added, then carries them out
 * together when Run is called. Run first checks the whole queue and the connection's transaction
 * state, so a refusal there leaves nothing executed. It then offers the queue to the connection as
 * one round trip and, if that is declined, performs each step through the connection's ordinary
 * operations. Results are stored per queued item, while callers address them by statement number.
 * Clear empties the batch and allows another run.
 */
#include "platform/db/U_DbBatch.h"
#include "platform/db/U_DbEngineHook.h"

#include <algorithm>

namespace brevanto {

// Returns the number among statements, not the place in the queue. After Begin, Add, Savepoint,
// Add the statements sit at items 1 and 3, yet the two calls return 0 and 1.
int TDbBatch::Add(const QString& sql, const QList<TDbValue>& params) {
  rItem item;
  item.sql = sql;
  item.params = params;
  items_.push_back(std::move(item));
  statementItems_ << static_cast<int>(items_.size()) - 1;
  return static_cast<int>(statementItems_.size()) - 1;
}

void TDbBatch::Begin() {
  if (!items_.empty())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("a batch begins its transaction before anything else"));
  items_.push_back({bkBegin, {}, {}, {}});
}

void TDbBatch::Commit() {
  items_.push_back({bkCommit, {}, {}, {}});
}

void TDbBatch::Savepoint(const QString& name) {
  items_.push_back({bkSavepoint, name, {}, {}});
}

void TDbBatch::RollbackToSavepoint(const QString& name) {
  items_.push_back({bkRollbackTo, name, {}, {}});
}

void TDbBatch::ReleaseSavepoint(const QString& name) {
  items_.push_back({bkRelease, name, {}, {}});
}

void TDbBatch::Clear() {
  items_.clear();
  results_.clear();
  statementItems_.clear();
  failedAt_ = -1;
  ran_ = false;
}

// A number without a result, as before Run, gives a shared empty result instead of an error. The
// reference otherwise points into results_, so it does not outlive Clear.
const TDbResult& TDbBatch::Result(int index) const {
  static const TDbResult none;
  const int item = ItemOf(index);
  return item < 0 || item >= static_cast<int>(results_.size()) ? none : results_[static_cast<size_t>(item)];
}

void TDbBatch::Run() {
  TDbConnection& c = connection_;
  if (ran_)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("a batch runs once"));
  // Set before the checks, so a batch they refuse also needs Clear before it can run again.
  ran_ = true;
  failedAt_ = -1;
  // One slot per item, transaction steps included, so items_ and results_ share their indexes; the
  // slots of those steps stay empty.
  results_.assign(items_.size(), TDbResult());
  if (items_.empty())
    return;
  for (size_t i = 0; i < items_.size(); ++i) {
    rItem& item = items_[i];
    if (item.kind == bkCommit && i + 1 != items_.size())
      throw EDatabaseError(dbeInvalidState, QStringLiteral("a batch commits its transaction after everything else"));
    if (item.kind != bkStatement)
      continue;
    // Kept with the item because the bookkeeping after the checks needs it again.
    item.translated = c.Translated(item.sql);
    const TDbTranslatedSql& t = item.translated;
    if (t.controlsTransaction || t.changesSchema)
      throw EDatabaseError(dbeInvalidState,
                           QStringLiteral("a batch neither controls its transaction by SQL nor changes the schema: %1")
                               .arg(item.sql.left(80)));
    if (!t.names.isEmpty() || t.positionalCount != item.params.size())
      throw EDatabaseError(dbeInvalidState, QStringLiteral("the statement has %1 parameters, %2 values were given")
                                                .arg(t.positionalCount)
                                                .arg(item.params.size()));
  }
  const bool begins = Begins();
  if (begins) {
    // An open edit transaction does not stand in the way of a Begin: the batch takes it over.
    if (c.transactionFailed_ || (c.InTransaction() && !c.editTransaction_))
      throw EDatabaseError(dbeInvalidState, QStringLiteral("a transaction is already active"));
  } else if (!c.InTransaction() || (c.editTransaction_ && c.posting_ == 0)) {
    // Without a Begin of its own, the batch accepts an edit transaction only while a post is under
    // way (posting_ is not 0).
    throw EDatabaseError(dbeInvalidState, QStringLiteral("a batch runs inside a transaction"));
  } else if (c.transactionFailed_ && items_.front().kind != bkRollbackTo) {
    c.CheckTransactionUsable(items_.front().sql);
  }

  // One by one, through the connection's own operations.
  const auto oneByOne = [&] {
    for (size_t i = 0; i < items_.size(); ++i) {
      const rItem& item = items_[i];
      try {
        switch (item.kind) {
          case bkStatement:
            results_[i] = c.Execute(item.sql, item.params);
            break;
          case bkBegin:
            c.StartTransaction();
            break;
          case bkCommit:
            c.Commit();
            break;
          case bkSavepoint:
            c.Savepoint(item.sql);
            break;
          case bkRollbackTo:
            c.RollbackToSavepoint(item.sql);
            break;
          case bkRelease:
            c.ReleaseSavepoint(item.sql);
            break;
        }
      } catch (...) {
        // An index into the queue, not a statement number.
        failedAt_ = static_cast<int>(i);
        throw;
      }
    }
  };

  // In one round trip: the connection's bookkeeping as its operations keep
  // it. A rollback to a savepoint takes back a failure before it; one after
  // it marks the transaction failed again (the engine's run does).
  const bool joinsEdit = begins && c.editTransaction_;
  const bool rollsBack =
      std::any_of(items_.begin(), items_.end(), [](const rItem& i) { return i.kind == bkRollbackTo; });
  const bool failedBefore = c.transactionFailed_;
  // The end is exclusive: when item 3 fails, only statements among items 0 to 2 are counted and
  // reported.
  const auto countStatements = [&](size_t end) {
    for (size_t i = 0; i < end; ++i)
      if (items_[i].kind == bkStatement) {
        ++c.statementCount_;
        c.rowsReturned_ += static_cast<qint64>(results_[i].rows.size());
        if (c.statementHook_)
          c.statementHook_(items_[i].sql, results_[i]);
        EngineStatementSeen(c, items_[i].translated, items_[i].params);
      }
  };
  // The transaction that holds the edit locks becomes the caller's as its
  // BEGIN would have started one.
  if (joinsEdit)
    c.editTransaction_ = false;
  if (rollsBack)
    c.transactionFailed_ = false;
  // Sent past the connection's own operations: their bookkeeping of the
  // rows this transaction holds as those would keep it.
  if (begins || rollsBack)
    c.RowHoldsEnded();
  if (std::any_of(items_.begin(), items_.end(),
                  [](const rItem& i) { return i.kind == bkStatement && !i.translated.onlyReads; }))
    c.RowsWrittenUnnamed();
  bool sent = false;
  try {
    sent = c.RunBatchInOneTrip(*this);
  } catch (...) {
    // No item was named as the one that failed, so a failure from before the batch is put back and
    // no statement is counted.
    if (failedAt_ < 0)
      c.transactionFailed_ = c.transactionFailed_ || failedBefore;
    else
      countStatements(static_cast<size_t>(failedAt_));
    throw;
  }
  if (!sent) {
    // Both flags return to their earlier values first, since the connection's own operations must
    // find the state as it was before the attempt.
    c.editTransaction_ = c.editTransaction_ || joinsEdit;
    c.transactionFailed_ = failedBefore;
    oneByOne();
    return;
  }
  if (begins)
    c.snapshot_ = false;
  if (rollsBack)
    c.ForgetCatalogue();
  // Comes before the commit handling, so the statement hook has seen each statement by the time
  // the commit is announced.
  countStatements(items_.size());
  if (Commits()) {
    c.snapshot_ = false;
    // Records still in edit keep their locks.
    if (!c.editHolders_.isEmpty())
      c.RenewEditLocks();
    c.NotifyCommitted();
  }
}

}  // namespace brevanto
