#pragma once
// A Qt item model over a dataset, for grids.
//
// The model shows the dataset's rows (its order, range and filters) and its
// visible fields as columns, and holds only a bounded window of rows around
// what the view asks for. It reads them without moving the dataset's
// cursor; selecting a row moves the dataset there (SelectRow).
//
// The row count of a range up to kExactLimit rows is counted; a larger table
// gets the engine's estimate (PostgreSQL's statistics, SQLite's after
// ANALYZE), and a jump far away seeks by key position (a value of the
// leading order field that lies about that far through the rows) instead of
// counting or reading the rows before it. Near the window it reads on by key.
// Rows far into a large table are therefore numbered approximately; the
// numbering is exact within a window and at both ends.
//
// Rows that OnFilterRecord decides on cannot be counted without showing each
// one to the callback, so such a model counts lazily: it holds the rows read
// so far, a screen more at a time as the view scrolls towards the end
// (canFetchMore/fetchMore), and reaches a row it has numbered before from the
// nearest row it remembers by key. A filter the engine applies (a filter text
// or SetFilterCondition) is counted by the engine, a screen's worth at first
// and further as the view scrolls towards the end, so that opening a grid
// costs the same however many rows the filter accepts.
//
// A posted, cancelled or deleted record changes its own row (or moves it)
// without reading the other rows again.

#include "platform/db/U_DataSet.h"

#include <QAbstractTableModel>
#include <QHash>

#include <deque>
#include <map>

namespace brevanto {

class TDataSetModel : public QAbstractTableModel, private TDataLink {
  Q_OBJECT

 public:
  explicit TDataSetModel(TDataSet* dataSet, QObject* parent = nullptr);
  ~TDataSetModel() override;

  static constexpr qint64 kExactLimit = 10000;  // counted up to this many rows
  static constexpr int kBlock = 64;             // rows read at a time
  static constexpr int kMaxWindow = 512;        // rows kept
  static constexpr int kFetch = 32;             // rows added at a time by a lazy count
  static constexpr int kFirstRows = 16;         // rows read for the top of a grid that shows none yet

  TDataSet* DataSet() const { return dataSet_; }
  // The field shown in a column.
  TField* FieldOfColumn(int column) const;
  // A column's caption of its own (by the field it shows); an empty caption
  // gives the field's display label back.
  void SetColumnCaption(const QString& field, const QString& caption);
  QString ColumnCaption(int column) const;
  // The column of a field shows another field of the dataset in its place
  // (the same place, the caption going with it); false when the dataset has
  // no such field.
  bool SubstituteField(const QString& field, const QString& by);
  // Whether the row count is exact (else an estimate of a large table, or
  // the rows found so far of a lazy count).
  bool ExactCount() const { return exact_; }
  // Whether the count grows as rows are read (a record filter callback).
  bool LazyCount() const { return lazy_; }
  // Whether the count grows as the view scrolls towards its end, counted
  // by the engine (a filter the engine applies).
  bool GrowingCount() const { return growing_; }
  // The model row of the dataset's current record when it lies in the
  // window; -1 otherwise.
  int CurrentRow() const;
  // Moves the dataset onto the record of that row.
  void SelectRow(int row);
  // The model row of the dataset's current record (one it moved to by
  // itself: a locate, a posted record), brought into the window when it
  // lies outside: numbered exactly when few rows lie before it (or, in a
  // large table, after it), counted by the engine by key, else by where its
  // key lies between the first and the last (as a far jump numbers rows).
  // -1 when the dataset stands on no record.
  int PlaceCurrent();
  // A field's value in a model row, read as the grid reads its cells (the
  // dataset does not move); null when the row is not there.
  TDbValue RowValue(int row, const QString& field) const;
  // Rows read from the dataset since the model was made (for tests).
  qint64 RowsRead() const { return rowsRead_; }

  // A value of a field as the grid shows it: the field's own text, else
  // numbers, dates and times in the user's locale.
  static QString DisplayText(const TField& field, const TDbValue& value);
  // Where a field's values stand in a cell: numbers right, the rest left.
  static Qt::Alignment Alignment(const TField& field);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  void ActiveChanged(TDataSet&) override { Reset(); }
  void DataSetChanged(TDataSet& ds) override;
  void RecordChanged(TDataSet&, TField*) override;
  void RecordWritten(TDataSet& ds, const TDbRow& before, const TDbRow* after) override;
  void DataSetDestroyed(TDataSet&) override;
  void Reset();
  void Recount();
  // Counts up to limit rows: exact when there are no more, a lower bound
  // that can grow otherwise, an estimate past kExactLimit.
  void CountOn(qint64 limit);
  const TDbRow* Row(int row) const;
  void Load(int row) const;
  void Take(std::vector<TDbRow>&& rows, qint64 first) const;
  // Lazy count: the count rows after model row index (-1: from the start),
  // read on from the nearest remembered row at or before it.
  TDataSet::TRowBatch RowsAfter(qint64 index, int count) const;
  void Remember(qint64 first, const std::vector<TDbRow>& rows) const;
  void ShiftMarks(qint64 from, qint64 by);
  // Where a row belongs in the window (model row), or -1 when that is not
  // known without reading.
  qint64 PlaceOf(const TDbRow& row) const;
  void RemoveRow(qint64 row);
  void InsertRow(qint64 row, const TDbRow& values);

  TDataSet* dataSet_;
  QList<int> columns_;                   // field numbers of the visible fields
  QHash<QString, QString> captions_;     // by field name in lower case
  QHash<QString, QString> substitutes_;  // shown in place of a field, by its name in lower case
  qint64 count_ = 0;
  bool exact_ = true;
  // The window: rows_[0] is model row first_.
  mutable std::deque<TDbRow> rows_;
  mutable qint64 first_ = 0;
  mutable qint64 rowsRead_ = 0;
  bool lazy_ = false;
  bool more_ = false;  // lazy: rows may follow the counted ones
  // Counted by the engine so far: the rows below count_ exist, more may follow.
  bool growing_ = false;
  // Lazy: rows remembered by model row, to read on from by key.
  mutable std::map<qint64, TDbRow> marks_;
};

}  // namespace brevanto
