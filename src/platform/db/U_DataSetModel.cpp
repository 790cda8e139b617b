#include "platform/db/U_DataSetModel.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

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
  lazy_ = more_ = growing_ = false;
  marks_.clear();
  if (!dataSet_ || !dataSet_->Active())
    return;
  for (int i = 0; i < dataSet_->FieldCount(); ++i)
    if (dataSet_->Fields(i).Visible()) {
      const TField* plaats = dataSet_->FindField(substitutes_.value(dataSet_->Fields(i).FieldName().toLower()));
      columns_ << (plaats ? plaats->Index() : i);
    }
  if (dataSet_->HasRecordFilter()) {
    // The first screen now, the rest as the view asks for it.
    lazy_ = true;
    TDataSet::TRowBatch b = RowsAfter(-1, kFetch);
    count_ = static_cast<qint64>(b.rows.size());
    more_ = !b.reachedEnd && count_ == kFetch;
    exact_ = !more_;
    Take(std::move(b.rows), 0);
    return;
  }
  if (dataSet_->Filtered() &&
      (!dataSet_->Filter().trimmed().isEmpty() || !dataSet_->FilterCondition().trimmed().isEmpty())) {
    // The engine counts a filter's rows through its indexes, but the count
    // grows with the rows it accepts: a screen's worth now, more as the view
    // scrolls towards the end (fetchMore).
    growing_ = true;
    CountOn(kFetch);
    return;
  }
  // A small set is counted; a large one is not counted to the end.
  const qint64 counted = dataSet_->CountUpTo(kExactLimit + 1);
  if (counted <= kExactLimit) {
    count_ = counted;
    return;
  }
  exact_ = false;
  count_ = std::max(dataSet_->EstimatedRecordCount(), kExactLimit + 1);
}

void TDataSetModel::CountOn(qint64 limit) {
  const qint64 counted = dataSet_->CountUpTo(limit + 1);
  if (counted <= limit) {
    count_ = counted;
    exact_ = true;
    growing_ = false;
  } else if (limit >= kExactLimit) {
    // As many as a large table: numbered by key position from here on.
    count_ = std::max(dataSet_->EstimatedRecordCount(), kExactLimit + 1);
    exact_ = growing_ = false;
  } else {
    count_ = limit;
    exact_ = false;
  }
}

void TDataSetModel::Reset() {
  beginResetModel();
  Recount();
  endResetModel();
}

void TDataSetModel::DataSetChanged(TDataSet& ds) {
  // A record being inserted is not a row yet: the rows are unchanged.
  if (ds.State() == dsInsert)
    return;
  Reset();
}

qint64 TDataSetModel::PlaceOf(const TDbRow& row) const {
  if (rows_.empty())
    return count_ == 0 ? 0 : -1;
  const auto before = [&](const TDbRow& a, const TDbRow& b) { return dataSet_->CompareInOrder(a, b) < 0; };
  const auto it = std::upper_bound(rows_.begin(), rows_.end(), row, before);
  const qint64 at = first_ + (it - rows_.begin());
  // Before the first row of the window only when the window starts the rows;
  // after the last only when it ends them.
  if (it == rows_.begin() && first_ > 0)
    return -1;
  if (it == rows_.end() && (at < count_ || (lazy_ && more_) || growing_))
    return -1;
  return at;
}

void TDataSetModel::RemoveRow(qint64 row) {
  beginRemoveRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
  rows_.erase(rows_.begin() + (row - first_));
  --count_;
  if (lazy_)
    ShiftMarks(row, -1);
  endRemoveRows();
}

void TDataSetModel::InsertRow(qint64 row, const TDbRow& values) {
  beginInsertRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
  rows_.insert(rows_.begin() + (row - first_), values);
  ++count_;
  if (lazy_)
    ShiftMarks(row, 1);
  endInsertRows();
}

void TDataSetModel::RecordWritten(TDataSet& ds, const TDbRow& before, const TDbRow* after) {
  if (!dataSet_ || !ds.Active())
    return;
  if (before.empty() && !after)
    return;  // a cancelled insert
  qint64 at = -1;
  if (!before.empty())
    for (size_t i = 0; i < rows_.size() && at < 0; ++i)
      if (ds.SameRow(rows_[i], before))
        at = first_ + static_cast<qint64>(i);
  if (at >= 0 && after) {
    const qint64 i = at - first_;
    const bool stays = (i == 0 || ds.CompareInOrder(rows_[i - 1], *after) < 0) &&
                       (i + 1 >= static_cast<qint64>(rows_.size()) || ds.CompareInOrder(*after, rows_[i + 1]) < 0);
    if (stays) {
      rows_[i] = *after;
      emit dataChanged(index(static_cast<int>(at), 0), index(static_cast<int>(at), columnCount() - 1));
      return;
    }
  }
  // An estimated count has no exact place for a row: only the window's rows
  // are kept up to date, and the numbering stays as it was.
  const bool numbered = exact_ || lazy_ || growing_;
  if (!before.empty() && at < 0 && numbered) {
    // A row outside the window left or moved: its place is not known.
    Reset();
    return;
  }
  if (at >= 0)
    RemoveRow(at);
  if (!after)
    return;
  const qint64 place = PlaceOf(*after);
  if (place >= 0)
    InsertRow(place, *after);
  else if (numbered)
    Reset();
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

void TDataSetModel::SetColumnCaption(const QString& field, const QString& caption) {
  if (caption.isEmpty())
    captions_.remove(field.toLower());
  else
    captions_.insert(field.toLower(), caption);
  if (!columns_.isEmpty())
    emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(columns_.size()) - 1);
}

QString TDataSetModel::ColumnCaption(int column) const {
  const TField* veld = FieldOfColumn(column);
  if (!veld)
    return {};
  return captions_.value(veld->FieldName().toLower(), veld->DisplayLabel());
}

bool TDataSetModel::SubstituteField(const QString& field, const QString& by) {
  if (!dataSet_ || !dataSet_->FindField(by))
    return false;
  // The column keeps its caption, whichever field it shows.
  const TField* veld = dataSet_->FindField(field);
  const QString bijschrift = captions_.value(field.toLower(), veld ? veld->DisplayLabel() : field);
  substitutes_.insert(field.toLower(), by);
  captions_.insert(by.toLower(), bijschrift);
  if (dataSet_->Active())
    Reset();
  return true;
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

void TDataSetModel::Remember(qint64 first, const std::vector<TDbRow>& rows) const {
  // Every block's last row, and the last row read: enough to reach any
  // counted row by reading at most a block.
  for (size_t i = 0; i < rows.size(); ++i) {
    const qint64 at = first + static_cast<qint64>(i);
    if ((at + 1) % kBlock == 0 || i + 1 == rows.size())
      marks_[at] = rows[i];
  }
}

void TDataSetModel::ShiftMarks(qint64 from, qint64 by) {
  std::map<qint64, TDbRow> shifted;
  for (auto& [at, row] : marks_) {
    if (at < from)
      shifted.emplace(at, std::move(row));
    else if (by > 0 || at > from)
      shifted.emplace(at + by, std::move(row));
  }
  marks_ = std::move(shifted);
}

TDataSet::TRowBatch TDataSetModel::RowsAfter(qint64 index, int count) const {
  auto it = marks_.upper_bound(index);
  const TDbRow* from = nullptr;
  qint64 at = -1;
  if (it != marks_.begin()) {
    --it;
    at = it->first;
    from = &it->second;
  }
  const int skip = static_cast<int>(index - at);
  TDataSet::TRowBatch b = dataSet_->PeekRows(from, true, skip + count);
  rowsRead_ += static_cast<qint64>(b.rows.size());
  Remember(at + 1, b.rows);
  b.rows.erase(b.rows.begin(), b.rows.begin() + std::min<qint64>(skip, static_cast<qint64>(b.rows.size())));
  return b;
}

bool TDataSetModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && dataSet_ && ((lazy_ && more_) || growing_);
}

void TDataSetModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent))
    return;
  if (growing_) {
    // Counted again from the start, a few times as far each time: the counts
    // together cost about as much as the last one.
    const qint64 before = count_;
    CountOn(std::min(count_ * 8, kExactLimit));
    if (count_ > before) {
      beginInsertRows(QModelIndex(), static_cast<int>(before), static_cast<int>(count_ - 1));
      endInsertRows();
    } else if (count_ < before) {
      // Rows went away since they were counted.
      Reset();
    }
    return;
  }
  TDataSet::TRowBatch b = RowsAfter(count_ - 1, kFetch);
  const qint64 n = static_cast<qint64>(b.rows.size());
  more_ = !b.reachedEnd && n == kFetch;
  exact_ = !more_;
  if (n == 0)
    return;
  beginInsertRows(QModelIndex(), static_cast<int>(count_), static_cast<int>(count_ + n - 1));
  if (first_ + static_cast<qint64>(rows_.size()) == count_) {
    for (auto& r : b.rows)
      rows_.push_back(std::move(r));
    while (static_cast<int>(rows_.size()) > kMaxWindow) {
      rows_.pop_front();
      ++first_;
    }
  }
  count_ += n;
  endInsertRows();
}

// Brings the row into the window: by key from the window's edge when it is
// near, else by a jump (an offset in a small set, a key position in a large one).
void TDataSetModel::Load(int row) const {
  if (lazy_) {
    const qint64 start = std::max<qint64>(0, row - kBlock / 2);
    TDataSet::TRowBatch b = RowsAfter(start - 1, kBlock);
    rows_.assign(std::make_move_iterator(b.rows.begin()), std::make_move_iterator(b.rows.end()));
    first_ = start;
    return;
  }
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
    if (b.reachedEnd && !exact_ && !growing_) {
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
  if (rows_.empty() && row < kFirstRows) {
    // The top of a grid that has shown nothing yet: a few rows, which a
    // table has just read for its first record, so that opening a grid
    // reads its first rows once.
    Take(dataSet_->PeekRows(nullptr, true, kFirstRows).rows, 0);
    return;
  }
  if (exact_ || growing_) {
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

TDbValue TDataSetModel::RowValue(int row, const QString& field) const {
  const TField* f = dataSet_ ? dataSet_->FindField(field) : nullptr;
  const TDbRow* r = f ? Row(row) : nullptr;
  if (!r || f->Index() < 0 || f->Index() >= static_cast<int>(r->size()))
    return {};
  return (*r)[f->Index()];
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= columns_.size())
    return {};
  const TField* f = dataSet_->Field(columns_[index.column()]);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Alignment(*f));
  if (role != Qt::DisplayRole && role != Qt::EditRole)
    return {};
  const TDbRow* row = Row(index.row());
  if (!row)
    return {};
  const TDbValue& v = (*row)[columns_[index.column()]];
  if (role == Qt::EditRole)
    return v.ToVariant();
  return DisplayText(*f, v);
}

Qt::Alignment TDataSetModel::Alignment(const TField& field) {
  return IsNumericType(field.DataType()) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
}

QString TDataSetModel::DisplayText(const TField& field, const TDbValue& v) {
  if (field.OnGetText)
    return field.OnGetText(field, v);
  switch (v.Kind()) {
    case TDbValue::vkNull:
      return QString();
    case TDbValue::vkDecimal:
    case TDbValue::vkFloat:
      return QLocale().toString(v.ToDouble(), 'f', field.DataType() == ftDecimal ? 2 : 4);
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
  return ColumnCaption(section);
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

int TDataSetModel::PlaceCurrent() {
  const int shown = CurrentRow();
  if (shown >= 0 || !dataSet_ || !dataSet_->Active() || dataSet_->State() != dsBrowse)
    return shown;
  const TDbRow* current = dataSet_->ActiveRecord();
  if (!current)
    return -1;
  const TDbRow row = *current;
  if (lazy_) {
    // Rows a callback decides on are numbered as they are read: read on to
    // it, as far as a counted set goes.
    const qint64 at = dataSet_->CountBeyond(row, false, kExactLimit + 1);
    while (count_ <= at && at <= kExactLimit && canFetchMore({}))
      fetchMore({});
    const TDbRow* found = at < count_ ? Row(static_cast<int>(at)) : nullptr;
    return found && dataSet_->SameRow(*found, row) ? static_cast<int>(at) : -1;
  }
  qint64 count = count_;
  bool reset = false;
  qint64 at = dataSet_->CountBeyond(row, false, kExactLimit + 1);
  if (at > kExactLimit) {
    // Deep in a large set: exact from the end when near it, else where its
    // key lies.
    const qint64 after = dataSet_->CountBeyond(row, true, kExactLimit + 1);
    if (exact_ || growing_) {
      // Counted so far as fewer: numbered by key position from here on.
      exact_ = growing_ = false;
      reset = true;
      count = std::max(count_, dataSet_->EstimatedRecordCount());
    }
    // At least as many as counted on both sides (an estimate can be short).
    count = std::max(count, at + 1 + after);
    if (after <= kExactLimit) {
      at = std::max(count - 1 - after, kExactLimit + 1);
    } else {
      const double position = dataSet_->PositionOf(row);
      at = static_cast<qint64>(std::llround((position < 0 ? 0.5 : position) * static_cast<double>(count - 1)));
      at = std::clamp(at, kExactLimit + 1, std::max(kExactLimit + 1, count - kExactLimit - 2));
    }
  }
  // The rows around it, read by key.
  TDataSet::TRowBatch before = dataSet_->PeekRows(&row, false, kBlock / 2);
  TDataSet::TRowBatch after = dataSet_->PeekRows(&row, true, kBlock);
  rowsRead_ += static_cast<qint64>(before.rows.size() + after.rows.size()) + 1;
  if (before.reachedEnd)
    at = static_cast<qint64>(before.rows.size());
  if (after.reachedEnd) {
    count = at + 1 + static_cast<qint64>(after.rows.size());  // the end is known now
    if (growing_) {
      exact_ = true;
      growing_ = false;
    }
  } else if (at + static_cast<qint64>(after.rows.size()) >= count) {
    count = at + 1 + static_cast<qint64>(after.rows.size());  // more than counted so far
  }
  reset = reset || count != count_;
  if (reset)
    beginResetModel();
  count_ = count;
  rows_.clear();
  for (auto& r : before.rows)
    rows_.push_back(std::move(r));
  rows_.push_back(row);
  for (auto& r : after.rows)
    rows_.push_back(std::move(r));
  first_ = at - static_cast<qint64>(before.rows.size());
  if (reset)
    endResetModel();
  else
    emit dataChanged(
        index(static_cast<int>(first_), 0),
        index(static_cast<int>(std::min(count_, first_ + static_cast<qint64>(rows_.size())) - 1), columnCount() - 1));
  return static_cast<int>(at);
}

void TDataSetModel::SelectRow(int row) {
  const TDbRow* r = dataSet_ ? Row(row) : nullptr;
  if (r)
    dataSet_->GotoRow(*r);
}

}  // namespace brevanto
