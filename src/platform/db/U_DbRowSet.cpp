/*
 * Keeps all rows in store_ and shows them through view_, a list of store positions that passed the
 * range and filters, in sort order; pos_ is the cursor's place in that list. Each row ends with a
 * hidden id, by which rows are found again after positions shift. AddRow only fills the store: the
 * row becomes visible when Reposition, StandOn or StandOnAdded updates the view. Reposition leaves
 * no current row, so its callers place the cursor afterwards. The Peek methods read the view
 * without moving the cursor.
 */
#include "platform/db/U_DbRowSet.h"

#include "platform/db/U_DbText.h"

#include <algorithm>

namespace brevanto {

TRowSetDataSet::~TRowSetDataSet() = default;

int TRowSetDataSet::RecNo() {
  if (!Active() || !CursorRow() || State() == dsInsert)
    return 0;
  return pos_ + 1;
}

// The id counter runs on, so a key kept from before the clearing cannot match a row added later.
void TRowSetDataSet::ClearRows() {
  store_.clear();
  view_.clear();
  pos_ = -1;
}

qint64 TRowSetDataSet::AddRow(const TDbRow& dataValues) {
  // Values beyond the data fields are ignored and missing ones stay null. The extra last place is
  // for the id, which is set before the calculated fields are worked out.
  TDbRow row(FieldCount() + 1);
  for (int i = 0; i < DataFieldCount() && i < static_cast<int>(dataValues.size()); ++i)
    row[i] = dataValues[i];
  const qint64 id = nextId_++;
  row.back() = TDbValue(static_cast<std::int64_t>(id));
  CalculateFields(row);
  store_.push_back(std::move(row));
  return id;
}

// The pointer leads into store_ and holds only until rows are added, removed or cleared.
TDbRow* TRowSetDataSet::RowById(qint64 id) {
  for (auto& row : store_)
    if (row.back().Int() == id)
      return &row;
  return nullptr;
}

void TRowSetDataSet::RemoveRow(qint64 id) {
  const auto it = std::find_if(store_.begin(), store_.end(), [&](const TDbRow& r) { return r.back().Int() == id; });
  if (it == store_.end())
    return;
  const int removed = static_cast<int>(it - store_.begin());
  store_.erase(it);
  // Keep the cursor on the row that follows the removed one.
  std::vector<int> view;
  int newPos = -1;
  // Positions above the erased one shift down. With view_ {2, 0, 1} and store row 0 removed, the
  // new view is {1, 0} and the cursor gets place 1, the row that followed. Removing the view's
  // last row puts the cursor on the new last one, or on -1 when none is left; a row outside the
  // view leaves no current row.
  for (int i = 0; i < static_cast<int>(view_.size()); ++i) {
    const int p = view_[i];
    if (p == removed) {
      newPos = static_cast<int>(view.size());
      continue;
    }
    view.push_back(p > removed ? p - 1 : p);
  }
  view_ = std::move(view);
  if (newPos >= static_cast<int>(view_.size()))
    newPos = static_cast<int>(view_.size()) - 1;
  pos_ = newPos;
}

namespace {

// Whether a text begins with the prefix, without regard to case by the
// "UNI_CI" rule when asked, as the engines' prefix ranges match.
bool BeginsWith(const QString& text, const QString& prefix, bool ci) {
  return ci ? FoldText(text).startsWith(FoldText(prefix)) : text.startsWith(prefix);
}

}  // namespace

bool TRowSetDataSet::InRange(const TDbRow& row, const QList<QPair<int, bool>>& order, const TRangeBound& range) const {
  // Compares only as many leading order fields as the key has values. The sign is turned for a
  // descending field, so start and end are meant in view order: descending from 10, a row with 7
  // compares as after the start and is inside. Both bounds are inclusive, and an empty key leaves
  // its side open.
  const auto compareKey = [&](const QList<TDbValue>& key) {
    for (int i = 0; i < key.size() && i < order.size(); ++i) {
      const int f = order[i].first;
      int c = CompareDbValues(row[f], key[i], Field(f)->IsUniCi());
      if (order[i].second)
        c = -c;
      if (c != 0)
        return c;
    }
    return 0;
  };
  if (!range.start.isEmpty() && compareKey(range.start) < 0)
    return false;
  if (!range.end.isEmpty() && compareKey(range.end) > 0)
    return false;
  // The prefix concerns the first order field only. A null never matches it, while a value equal
  // to prefixOrEqual is accepted even if its text does not begin with the prefix.
  if (range.prefix && !order.isEmpty()) {
    const TDbValue& v = row[order[0].first];
    const bool ci = Field(order[0].first)->IsUniCi();
    if (v.IsNull())
      return false;
    const bool gelijk = !range.prefixOrEqual.IsNull() && CompareDbValues(v, range.prefixOrEqual, ci) == 0;
    if (!gelijk && !BeginsWith(v.ToText(), range.prefixText, ci))
      return false;
  }
  return true;
}

void TRowSetDataSet::Reposition() {
  view_.clear();
  pos_ = -1;
  const TRangeBound range = EffectiveRange();
  if (range.empty)
    return;
  const QList<QPair<int, bool>> order = ResolveOrder();
  for (int i = 0; i < static_cast<int>(store_.size()); ++i) {
    const TDbRow& row = store_[i];
    if (!InRange(row, order, range))
      continue;
    if (!MatchesFilters(row))
      continue;
    view_.push_back(i);
  }
  if (!order.isEmpty()) {
    // Stable, so rows with equal keys keep the order in which they were stored.
    std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) {
      for (const auto& o : order) {
        int c = CompareDbValues(store_[a][o.first], store_[b][o.first], Field(o.first)->IsUniCi());
        if (o.second)
          c = -c;
        if (c != 0)
          return c < 0;
      }
      return false;
    });
  }
}

void TRowSetDataSet::RefreshRows() {
  const TDbRow* row = CursorRow();
  // The id is read before Reposition resets the cursor. Ids start at 1, which leaves -1 free for
  // "no row"; if the row no longer passes the filters, there is no current row afterwards.
  const qint64 id = row ? row->back().Int() : -1;
  Reposition();
  if (id >= 0)
    CursorGoto({TDbValue(static_cast<std::int64_t>(id))});
}

void TRowSetDataSet::StandOn(qint64 id) {
  Reposition();
  CursorGoto({TDbValue(static_cast<std::int64_t>(id))});
}

void TRowSetDataSet::StandOnAdded(qint64 id) {
  // The short way needs a view that lacks just the new row: with 5 rows stored and 4 in view,
  // position 4 is appended. If the view lags further behind, the sizes differ and it is rebuilt.
  if (Filtered() || HasRange() || !ResolveOrder().isEmpty() || store_.empty() || store_.back().back().Int() != id ||
      view_.size() + 1 != store_.size()) {
    StandOn(id);
    return;
  }
  view_.push_back(static_cast<int>(store_.size()) - 1);
  pos_ = static_cast<int>(view_.size()) - 1;
}

bool TRowSetDataSet::CursorFirst() {
  pos_ = view_.empty() ? -1 : 0;
  return pos_ >= 0;
}

bool TRowSetDataSet::CursorLast() {
  pos_ = static_cast<int>(view_.size()) - 1;
  return pos_ >= 0;
}

bool TRowSetDataSet::CursorNext() {
  if (pos_ < 0 || pos_ + 1 >= static_cast<int>(view_.size()))
    return false;
  ++pos_;
  return true;
}

bool TRowSetDataSet::CursorPrior() {
  if (pos_ <= 0)
    return false;
  --pos_;
  return true;
}

TDbRow* TRowSetDataSet::CursorRow() {
  return pos_ >= 0 && pos_ < static_cast<int>(view_.size()) ? &store_[view_[pos_]] : nullptr;
}

bool TRowSetDataSet::Matches(const TDbRow& row, const TCondition& c) const {
  // Nearest accepts the first row at or after the key, the first differing field deciding. For the
  // key (5, "b"), (5, "c") matches and (4, "z") does not. The condition's fields are paired with
  // the sort order by position, and a descending one turns the comparison.
  if (c.nearest) {
    for (int i = 0; i < c.fields.size(); ++i) {
      const int f = c.fields[i];
      int cmp = CompareDbValues(row[f], c.values[i].ConvertedTo(Field(f)->DataType()), Field(f)->IsUniCi());
      const QList<QPair<int, bool>> order = ResolveOrder();
      if (i < order.size() && order[i].second)
        cmp = -cmp;
      if (cmp != 0)
        return cmp > 0;
    }
    return true;
  }
  for (int i = 0; i < c.fields.size(); ++i) {
    const TField* f = Field(c.fields[i]);
    const TDbValue& v = row[c.fields[i]];
    const TDbValue& want = c.values[i];
    // Here null equals null and nothing else, also for a partial key.
    if (want.IsNull() || v.IsNull()) {
      if (want.IsNull() != v.IsNull())
        return false;
      continue;
    }
    const bool text = IsTextType(f->DataType());
    const bool ci = text && ((c.options & loCaseInsensitive) || f->IsUniCi());
    if (text && (c.options & loPartialKey)) {
      if (!BeginsWith(v.ToText(), want.ToText(), ci))
        return false;
      continue;
    }
    // For fields other than text the wanted value is first converted to the field's type, so a
    // number given as text can match.
    if (CompareDbValues(v, text ? want : want.ConvertedTo(f->DataType()), ci) != 0)
      return false;
  }
  return true;
}

bool TRowSetDataSet::CursorSeek(const TCondition& c, bool afterCurrent) {
  // Without a current row pos_ is -1, so a search after it starts at the first row. When nothing
  // matches, the cursor stays where it was.
  const int from = afterCurrent ? pos_ + 1 : 0;
  for (int i = std::max(from, 0); i < static_cast<int>(view_.size()); ++i) {
    if (Matches(store_[view_[i]], c)) {
      pos_ = i;
      return true;
    }
  }
  return false;
}

bool TRowSetDataSet::CursorGoto(const TDbRow& key) {
  if (key.empty())
    return false;
  const qint64 id = key[0].ToInt64();
  for (int i = 0; i < static_cast<int>(view_.size()); ++i) {
    if (store_[view_[i]].back().Int() == id) {
      pos_ = i;
      return true;
    }
  }
  return false;
}

TDbRow TRowSetDataSet::RowKey(const TDbRow& row) const {
  // The id alone is the key, so rows with identical values remain distinct.
  return {row.back()};
}

int TRowSetDataSet::ViewPosition(const TDbRow& row) const {
  const std::int64_t id = row.back().Int();
  for (int i = 0; i < static_cast<int>(view_.size()); ++i)
    if (store_[view_[i]].back().Int() == id)
      return i;
  return -1;
}

TDataSet::TRowBatch TRowSetDataSet::PeekRows(const TDbRow* from, bool forward, int count) {
  TRowBatch batch;
  // Without a starting row the walk begins just outside the view: at -1 going forward, one past
  // the last row going back.
  int i = from ? ViewPosition(*from) : (forward ? -1 : static_cast<int>(view_.size()));
  if (from && i < 0)
    return batch;
  const int step = forward ? 1 : -1;
  for (i += step; i >= 0 && i < static_cast<int>(view_.size()); i += step) {
    TDbRow& row = store_[view_[i]];
    if (!AcceptRow(row))
      continue;
    // Only one more acceptable row beyond count proves that the end was not reached: with count 3,
    // a fourth row returns here, while exactly three fall through to reachedEnd. Backward batches
    // are collected nearest first and reversed into view order.
    if (static_cast<int>(batch.rows.size()) == count) {
      if (!forward)
        std::reverse(batch.rows.begin(), batch.rows.end());
      return batch;
    }
    batch.rows.push_back(row);
  }
  batch.reachedEnd = true;
  if (!forward)
    std::reverse(batch.rows.begin(), batch.rows.end());
  return batch;
}

TDataSet::TRowBatch TRowSetDataSet::PeekRowsAt(qint64 offset, int count) {
  // A record filter is not applied to view_, so positions and sizes there would include rows it
  // rejects; the base class handles that case.
  if (HasRecordFilter())
    return TDataSet::PeekRowsAt(offset, count);
  TRowBatch batch;
  for (qint64 i = offset; i < static_cast<qint64>(view_.size()) && static_cast<int>(batch.rows.size()) < count; ++i)
    batch.rows.push_back(store_[view_[i]]);
  batch.reachedEnd = offset + count >= static_cast<qint64>(view_.size());
  return batch;
}

TDataSet::TRowBatch TRowSetDataSet::PeekRowsNear(double fraction, int count) {
  const qint64 size = static_cast<qint64>(view_.size());
  // The offset is capped so that the last page is full: with 100 rows and count 20, fraction 0.5
  // gives 50 and 1.0 gives 80 instead of 100. Fewer rows than count start at 0.
  return PeekRowsAt(std::clamp<qint64>(static_cast<qint64>(fraction * size), 0, std::max<qint64>(size - count, 0)),
                    count);
}

qint64 TRowSetDataSet::CountUpTo(qint64 limit) {
  if (HasRecordFilter())
    return TDataSet::CountUpTo(limit);
  return std::min<qint64>(static_cast<qint64>(view_.size()), limit);
}

}  // namespace brevanto
