/*
 * Gathers rows for one table and passes them to the connection's AppendRows a batch at a time, all
 * within one transaction. The constructor fixes the column layout; Add puts each row into that
 * layout and flushes a full batch, and Finish flushes the rest and commits if the writer began the
 * transaction. An engine error during a flush goes through Fail, which undoes the work and
 * rethrows. After Finish, Fail or Cancel, done_ refuses further rows.
 */
#include "platform/db/U_DbBulkWriter.h"

namespace brevanto {

TDbBulkWriter::TDbBulkWriter(TDbConnection& connection, const QString& table, const QStringList& columns)
    : connection_(connection) {
  const auto def = connection_.ReadTable(table);
  if (!def)
    throw EDatabaseError(dbeNotFound, QStringLiteral("Table %1 does not exist").arg(table));
  if (columns.isEmpty())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("A bulk write into %1 names no column").arg(table));
  target_.name = def->name;
  for (int i = 0; i < columns.size(); ++i) {
    const TDbColumnDef* c = def->Column(columns[i]);
    if (!c)
      throw EDatabaseError(dbeNotFound, QStringLiteral("Column %1 of %2 does not exist").arg(columns[i], table));
    for (const auto& known : std::as_const(target_.columns))
      if (known.name.compare(c->name, Qt::CaseInsensitive) == 0)
        throw EDatabaseError(dbeInvalidState, QStringLiteral("Column %1 of %2 is named twice").arg(c->name, table));
    target_.columns << *c;
    sourceOf_ << i;
  }
  // An identity the rows leave out is numbered by the writer, a block per
  // batch, so that the engine's own per-row numbering does not run.
  for (const auto& c : def->columns) {
    if (c.identity == ikNone || target_.Column(c.name))
      continue;
    if (identityColumn_ >= 0)
      break;  // a second identity is numbered by the engine
    // With three columns given, the identity gets position 3 and a source of -1. Add leaves a null
    // there, which Flush replaces with the reserved number.
    identityColumn_ = static_cast<int>(target_.columns.size());
    identityName_ = c.name;
    target_.columns << c;
    sourceOf_ << -1;
  }
  batch_.reserve(kBatchRows);
}

TDbBulkWriter::~TDbBulkWriter() {
  if (done_)
    return;
  try {
    Cancel();
  } catch (const EDatabaseError&) {
    // A lost connection has taken the transaction with it.
  }
}

void TDbBulkWriter::Add(const TDbRow& row) {
  if (done_)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("The bulk write into %1 has ended").arg(target_.name));
  // The identity the writer numbers has an entry in sourceOf_ but no value in the row: four
  // entries then ask for three values.
  const int given = static_cast<int>(sourceOf_.size()) - (identityColumn_ >= 0 ? 1 : 0);
  if (static_cast<int>(row.size()) != given)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("Row %1 for %2 has %3 values for %4 columns")
                                              .arg(added_ + 1)
                                              .arg(target_.name)
                                              .arg(row.size())
                                              .arg(given));
  TDbRow out;
  out.reserve(target_.columns.size());
  for (int i = 0; i < sourceOf_.size(); ++i)
    out.push_back(sourceOf_[i] >= 0 ? row[sourceOf_[i]] : TDbValue());
  batch_.push_back(std::move(out));
  ++added_;
  if (static_cast<int>(batch_.size()) >= kBatchRows)
    Flush();
}

void TDbBulkWriter::Flush() {
  if (batch_.empty())
    return;
  // The transaction starts at the first batch that holds rows, so a writer that gets none never
  // opens one.
  if (!ownTransaction_ && !connection_.InCallerTransaction()) {
    connection_.StartTransaction();
    ownTransaction_ = true;
  }
  // The batch's first row, counted from 0 over the whole write, since flushed_ grows only after a
  // batch succeeds: 16384 for the third batch.
  const qint64 first = flushed_;
  try {
    if (identityColumn_ >= 0) {
      const std::vector<qint64> ids =
          connection_.ReserveIdentities(target_.name, identityName_, static_cast<qint64>(batch_.size()));
      // The loop below indexes ids by row, so a shorter list would be read past its end.
      if (ids.size() != batch_.size())
        throw EDatabaseError(dbeGeneral, QStringLiteral("%1.%2 handed out %3 numbers for %4 rows")
                                             .arg(target_.name, identityName_)
                                             .arg(ids.size())
                                             .arg(batch_.size()));
      for (size_t r = 0; r < batch_.size(); ++r) {
        batch_[r][identityColumn_] = TDbValue(static_cast<std::int64_t>(ids[r]));
        identities_.push_back(ids[r]);
      }
    }
    connection_.AppendRows(target_, batch_);
  } catch (const EDatabaseError& e) {
    // Fail always throws, so the clearing at the end of Flush is not reached.
    batch_.clear();
    Fail(e, first);
  }
  flushed_ += static_cast<qint64>(batch_.size());
  batch_.clear();
}

void TDbBulkWriter::Fail(const EDatabaseError& e, qint64 firstRow) {
  done_ = true;
  identities_.clear();
  EDatabaseError failure = e;
  // FailedRow counts within the batch. Row 5 of the second batch becomes 8192 + 5 = 8197, and the
  // message, counting from 1, says 8198.
  if (e.FailedRow() >= 0 && !e.IsConnectionLoss()) {
    const qint64 row = firstRow + e.FailedRow();
    failure = EDatabaseError(
        e.ErrorCode(),
        QStringLiteral("Row %1 for %2 could not be written: %3").arg(row + 1).arg(target_.name, e.Message()),
        e.NativeCode());
    failure.SetFailedRow(row);
  }
  // Nothing of the write may stay: the writer's own transaction goes; the
  // caller's is failed, as the engine fails it on a bulk path that cannot
  // take back a part.
  try {
    if (ownTransaction_) {
      // Cleared before the rollback, so that no later Cancel tries it again if it throws.
      ownTransaction_ = false;
      connection_.Rollback();
    } else if (connection_.InTransaction()) {
      connection_.MarkTransactionFailed();
    }
  } catch (const EDatabaseError&) {
    // The failure that counts is the row's.
  }
  throw failure;
}

qint64 TDbBulkWriter::Finish() {
  if (done_)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("The bulk write into %1 has ended").arg(target_.name));
  Flush();
  done_ = true;
  // In the caller's transaction nothing is committed here; the rows last only once the caller
  // commits.
  if (ownTransaction_) {
    ownTransaction_ = false;
    try {
      connection_.Commit();
    } catch (const EDatabaseError&) {
      identities_.clear();
      throw;
    }
  }
  return flushed_;
}

void TDbBulkWriter::Cancel() {
  // Does nothing after Finish or Fail, as both have cleared ownTransaction_ by then.
  if (done_ && !ownTransaction_)
    return;
  done_ = true;
  batch_.clear();
  identities_.clear();
  if (ownTransaction_) {
    ownTransaction_ = false;
    // Rows still waiting in batch_ never reached the engine, so the caller's transaction is failed
    // only once a batch was written: cancelling after 100 rows leaves it usable, after 8192 it
    // does not.
    connection_.Rollback();
  } else if (flushed_ > 0 && connection_.InTransaction()) {
    connection_.MarkTransactionFailed();
  }
}

}  // namespace brevanto
