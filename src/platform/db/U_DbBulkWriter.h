#pragma once
// Many rows into one table at the engine's speed: the road for the program's
// own bulk work (scratch tables of reports, imports), where a dataset's
// Append/Post, made for the one row a user edits, would pay a round trip and
// a savepoint per row.
//
//   TDbBulkWriter w(connection, "Omzetsplitsing", {"Datum", "Grootboek", "Bedrag"});
//   for (...) w.Add({datum, grootboek, bedrag});
//   w.Finish();
//
// Rows go to the engine in batches through its bulk path (PostgreSQL COPY,
// SQLite one prepared insert stepped per row), all in one transaction: the
// caller's when one is open, otherwise one of the writer's own that Finish
// commits. The layer's rules hold as for any insert: a column left out gets
// its default (a constant, a time stamp, the value of the column it copies);
// an identity left out is numbered from the table's counter, drawn for a
// whole batch at once, and never handed out again; an identity written
// explicitly is kept and the counter follows it; "UNI_CI" text compares
// without case. A row that fails (a duplicate key, a text too long, a
// required value missing) fails the whole write with an error that names it
// (its number from 1 in the order of Add), and everything the writer wrote
// is rolled back: its own transaction, or the caller's, which is then failed
// and must be rolled back.

#include "platform/db/U_DbConnection.h"

#include <QStringList>

#include <vector>

namespace brevanto {

class TDbBulkWriter {
 public:
  // Rows per batch sent to the engine.
  static constexpr int kBatchRows = 8192;

  // columns: the columns each row gives, in that order (names as the schema
  // has them, without regard to case); dbeNotFound for a table or column
  // that does not exist.
  TDbBulkWriter(TDbConnection& connection, const QString& table, const QStringList& columns);
  // Rolls back what Finish did not commit.
  ~TDbBulkWriter();
  TDbBulkWriter(const TDbBulkWriter&) = delete;
  TDbBulkWriter& operator=(const TDbBulkWriter&) = delete;

  // One row: a value per column given (dbeInvalidState for another count).
  void Add(const TDbRow& row);
  // Writes what is left and ends the writer's own transaction; the rows
  // written. The writer takes no rows after it.
  qint64 Finish();
  // Takes back everything written (rolls back the writer's own transaction,
  // or the caller's whole transaction).
  void Cancel();

  qint64 RowsAdded() const { return added_; }
  // The identity values the writer numbered rows with, in the order of Add,
  // for the identity column left out (empty when there is none, or the
  // engine numbers the rows itself).
  const std::vector<qint64>& Identities() const { return identities_; }

 private:
  void Flush();
  [[noreturn]] void Fail(const EDatabaseError& e, qint64 firstRow);

  TDbConnection& connection_;
  TDbTableDef target_;       // the table with only the columns written
  QList<int> sourceOf_;      // per column of target_: where its value stands in a row given
  int identityColumn_ = -1;  // in target_: the identity the writer numbers (-1: none)
  QString identityName_;
  std::vector<TDbRow> batch_;
  std::vector<qint64> identities_;
  qint64 added_ = 0;
  qint64 flushed_ = 0;
  bool ownTransaction_ = false;
  bool done_ = false;
};

}  // namespace brevanto
