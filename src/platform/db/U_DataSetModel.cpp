#include "platform/db/U_DataSetModel.h"

#include <QLocale>

namespace brevanto {

TDataSetModel::TDataSetModel(TDataSet* dataSet, QObject* parent) : QAbstractTableModel(parent), dataSet_(dataSet) {
  dataSet_->AddLink(this);
  Recount();
}

TDataSetModel::~TDataSetModel() {
  if (dataSet_)
    dataSet_->RemoveLink(this);
}

void TDataSetModel::DataSetDestroyed(TDataSet&) {
  beginResetModel();
  dataSet_ = nullptr;
  rows_.clear();
  columns_.clear();
  count_ = 0;
  endResetModel();
}

void TDataSetModel::Recount() {
  rows_.clear();
  first_ = 0;
  columns_.clear();
  count_ = 0;
  exact_ = true;
  if (!dataSet_ || !dataSet_->Active())
    return;
  for (int i = 0; i < dataSet_->FieldCount(); ++i)
    if (dataSet_->Fields(i).Visible())
      columns_ << i;
  // A small set is counted; a large one is not counted to the end.
  const qint64 counted = dataSet_->CountUpTo(kExactLimit + 1);
  if (counted <= kExactLimit) {
    count_ = counted;
    return;
  }
  exact_ = false;
  count_ = std::max(dataSet_->EstimatedRecordCount(), kExactLimit + 1);
}

void TDataSetModel::Reset() {
  beginResetModel();
  Recount();
  endResetModel();
}

void TDataSetModel::RecordChanged(TDataSet& ds, TField*) {
  const TDbRow* current = ds.ActiveRecord();
  if (!current || ds.State() == dsInsert)
    return;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (ds.SameRow(rows_[i], *current)) {
      rows_[i] = *current;
      const int row = static_cast<int>(first_ + static_cast<qint64>(i));
      emit dataChanged(index(row, 0), index(row, columnCount() - 1));
      return;
    }
  }
}

TField* TDataSetModel::FieldOfColumn(int column) const {
  return column >= 0 && column < columns_.size() ? dataSet_->Field(columns_[column]) : nullptr;
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(count_);
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

void TDataSetModel::Take(std::vector<TDbRow>&& rows, qint64 first) const {
  rowsRead_ += static_cast<qint64>(rows.size());
  rows_.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  first_ = first;
}

// Brings the row into the window: by key from the window's edge when it is
// near, else by a jump (an offset in a small set, a key position in a large one).
void TDataSetModel::Load(int row) const {
  const qint64 last = first_ + static_cast<qint64>(rows_.size());
  if (!rows_.empty() && row >= last && row < last + 2 * kBlock) {
    const int need = static_cast<int>(row - last) + 1;
    TDataSet::TRowBatch b = dataSet_->PeekRows(&rows_.back(), true, std::max(kBlock, need + kBlock / 2));
    rowsRead_ += static_cast<qint64>(b.rows.size());
    for (auto& r : b.rows)
      rows_.push_back(std::move(r));
    while (static_cast<int>(rows_.size()) > kMaxWindow) {
      rows_.pop_front();
      ++first_;
    }
    if (b.reachedEnd && !exact_) {
      // The estimate was too large: the end is known now.
      const_cast<TDataSetModel*>(this)->count_ = first_ + static_cast<qint64>(rows_.size());
    }
    return;
  }
  if (!rows_.empty() && row < first_ && row >= first_ - 2 * kBlock) {
    const int need = static_cast<int>(first_ - row);
    TDataSet::TRowBatch b = dataSet_->PeekRows(&rows_.front(), false, std::max(kBlock, need + kBlock / 2));
    rowsRead_ += static_cast<qint64>(b.rows.size());
    for (auto it = b.rows.rbegin(); it != b.rows.rend(); ++it) {
      rows_.push_front(std::move(*it));
      --first_;
    }
    while (static_cast<int>(rows_.size()) > kMaxWindow)
      rows_.pop_back();
    if (b.reachedEnd && first_ != 0) {
      // The rows before are fewer than the numbering assumed: start again at 0.
      first_ = 0;
    }
    return;
  }
  const qint64 start = std::max<qint64>(0, row - kBlock / 2);
  if (exact_) {
    Take(dataSet_->PeekRowsAt(start, kBlock).rows, start);
    return;
  }
  if (row >= count_ - kBlock) {
    TDataSet::TRowBatch b = dataSet_->PeekRows(nullptr, false, kBlock);
    const qint64 first = count_ - static_cast<qint64>(b.rows.size());
    Take(std::move(b.rows), first);
    return;
  }
  if (row < kBlock) {
    Take(dataSet_->PeekRows(nullptr, true, kBlock).rows, 0);
    return;
  }
  Take(dataSet_->PeekRowsNear(static_cast<double>(start) / static_cast<double>(count_), kBlock).rows, start);
}

const TDbRow* TDataSetModel::Row(int row) const {
  if (!dataSet_ || row < 0 || row >= count_)
    return nullptr;
  if (row < first_ || row >= first_ + static_cast<qint64>(rows_.size()))
    Load(row);
  const qint64 i = row - first_;
  if (i < 0 || i >= static_cast<qint64>(rows_.size()))
    return nullptr;
  return &rows_[static_cast<size_t>(i)];
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= columns_.size())
    return {};
  const TField* f = dataSet_->Field(columns_[index.column()]);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(IsNumericType(f->DataType()) ? Qt::AlignRight | Qt::AlignVCenter
                                                                          : Qt::AlignLeft | Qt::AlignVCenter));
  if (role != Qt::DisplayRole && role != Qt::EditRole)
    return {};
  const TDbRow* row = Row(index.row());
  if (!row)
    return {};
  const TDbValue& v = (*row)[columns_[index.column()]];
  if (role == Qt::EditRole)
    return v.ToVariant();
  switch (v.Kind()) {
    case TDbValue::vkNull:
      return QString();
    case TDbValue::vkDecimal:
    case TDbValue::vkFloat:
      return QLocale().toString(v.ToDouble(), 'f', f->DataType() == ftDecimal ? 2 : 4);
    case TDbValue::vkDate:
      return QLocale().toString(v.Date(), QLocale::ShortFormat);
    case TDbValue::vkDateTime:
      return QLocale().toString(v.ToDateTime(), QLocale::ShortFormat);
    case TDbValue::vkBlob:
      return QStringLiteral("(BLOB)");
    default:
      return v.ToText();
  }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns_.size())
    return QAbstractTableModel::headerData(section, orientation, role);
  return dataSet_->Field(columns_[section])->DisplayLabel();
}

int TDataSetModel::CurrentRow() const {
  if (!dataSet_)
    return -1;
  const TDbRow* current = dataSet_->Active() && dataSet_->State() == dsBrowse ? dataSet_->ActiveRecord() : nullptr;
  if (!current)
    return -1;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (dataSet_->SameRow(rows_[i], *current))
      return static_cast<int>(first_ + static_cast<qint64>(i));
  return -1;
}

void TDataSetModel::SelectRow(int row) {
  const TDbRow* r = dataSet_ ? Row(row) : nullptr;
  if (r)
    dataSet_->GotoRow(*r);
}

}  // namespace brevanto
