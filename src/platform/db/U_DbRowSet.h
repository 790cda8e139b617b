#pragma once
// A dataset whose rows are all in memory: the result of a query and the
// in-memory datasets. Order, ranges and filters work on the rows here, with
// the same rules as the engines (NULL first, "UNI_CI" fields without case).

#include "platform/db/U_DataSet.h"

namespace brevanto {

class TRowSetDataSet : public TDataSet {
 public:
  ~TRowSetDataSet() override;

  // The row number of the current record in the current view (1-based); 0 when none.
  int RecNo();

  TRowBatch PeekRows(const TDbRow* from, bool forward, int count) override;
  TRowBatch PeekRowsAt(qint64 offset, int count) override;
  TRowBatch PeekRowsNear(double fraction, int count) override;
  qint64 CountUpTo(qint64 limit) override;

 protected:
  bool CursorFirst() override;
  bool CursorLast() override;
  bool CursorNext() override;
  bool CursorPrior() override;
  TDbRow* CursorRow() override;
  bool CursorSeek(const TCondition& condition, bool afterCurrent) override;
  bool CursorGoto(const TDbRow& key) override;
  TDbRow RowKey(const TDbRow& row) const override;
  qint64 CountRows() override { return static_cast<qint64>(view_.size()); }
  void Reposition() override;
  void RefreshRows() override;
  void OrderChanged() override {}

  // The rows: [data fields][calculated fields][row id].
  void ClearRows();
  // Adds a row of data values; returns its row id.
  qint64 AddRow(const TDbRow& dataValues);
  TDbRow* RowById(qint64 id);
  void RemoveRow(qint64 id);
  // After a write: the view is rebuilt and the cursor stands on that row.
  void StandOn(qint64 id);
  // After adding the store's last row: the same, without rebuilding the view
  // when it holds every row in the store's order (no order, filter or
  // range), so that filling a large dataset row by row stays linear.
  void StandOnAdded(qint64 id);
  int RowCount() const { return static_cast<int>(store_.size()); }

 private:
  bool Matches(const TDbRow& row, const TCondition& c) const;
  int ViewPosition(const TDbRow& row) const;
  bool InRange(const TDbRow& row, const QList<QPair<int, bool>>& order, const TRangeBound& range) const;

  std::vector<TDbRow> store_;
  std::vector<int> view_;  // positions in store_, filtered and in order
  int pos_ = -1;           // position in view_
  qint64 nextId_ = 1;
};

}  // namespace brevanto
