/*
 * Gives datasets their common behaviour on top of a cursor: fields, navigation, editing, ranges,
 * filters, searches, totals and master-detail. The cursor, the storage and the transaction are
 * reached through calls such as CursorNext, InsertRow and RunPost. state_ decides which row a
 * field reads or writes: the cursor's row, the edit buffer, or the row under calculation or
 * filtering. Changes go out through DataEvent and RecordEvent to the links, and a data source
 * relays them to its own links. A detail listens to its master in the same way and may put off
 * reading its rows until they are first used.
 */
#include "platform/db/U_DataSet.h"

#include <QMutex>

#include <map>

namespace brevanto {

namespace {
// TField::Value returns a reference, so the null it gives for a missing row or index needs an
// object that outlives the call.
const TDbValue& NullValue() {
  static const TDbValue null;
  return null;
}

}  // namespace

// Cuts a list at the semicolons and drops blank parts: "Naam; Datum;;" gives "Naam" and "Datum".
// Used for order, master and search fields alike.
QStringList SplitFieldNames(const QString& fields) {
  QStringList out;
  for (const QString& part : fields.split(u';', Qt::SkipEmptyParts)) {
    const QString name = part.trimmed();
    if (!name.isEmpty())
      out << name;
  }
  return out;
}

// --- TField ---------------------------------------------------------------------

TField::TField(TDataSet* dataSet, const QString& name, tDbFieldType type, int size, tFieldKind kind)
    : dataSet_(dataSet), name_(name), type_(type), size_(size), kind_(kind) {}

// Which row is read depends on the dataset's state, through CurrentRecord. Without a row, or when
// the field has no valid position in it, the answer is null and not an error.
const TDbValue& TField::Value() const {
  // A data field is read as the row stands; a calculated one has its row
  // computed first when that waits.
  const TDbRow* row = dataSet_->CurrentRecord();
  if (kind_ == fkCalculated)
    dataSet_->SettleCalculation(row);
  if (!row || index_ < 0 || index_ >= static_cast<int>(row->size()))
    return NullValue();
  return (*row)[index_];
}

QString TField::AsString() const {
  return Value().ToText();
}

// In an edit this is the value from before the edit, and in an insert it is null because there was
// no earlier row. In other states old and current value are the same.
TDbValue TField::OldValue() const {
  if (dataSet_->state_ == dsEdit && index_ < static_cast<int>(dataSet_->oldRow_.size()))
    return dataSet_->oldRow_[index_];
  if (dataSet_->state_ == dsInsert)
    return {};
  return Value();
}

// Checks run before the value is stored, so a refused value leaves the row as it was. While fields
// are being calculated only calculated fields can be set; a data field then falls through to the
// invalid-state error, as it does in browse and filter state.
void TField::SetValue(const TDbValue& value) {
  TDataSet& ds = *dataSet_;
  TDbRow* row = nullptr;
  if (ds.state_ == dsCalcFields && kind_ == fkCalculated) {
    row = const_cast<TDbRow*>(ds.calcRow_);
  } else if (ds.state_ == dsEdit || ds.state_ == dsInsert) {
    if (readOnly_ && kind_ == fkData)
      throw EDatabaseError(dbeReadOnly, QStringLiteral("Field '%1' cannot be modified").arg(name_));
    row = &ds.editRow_;
  } else {
    throw EDatabaseError(
        dbeInvalidState,
        QStringLiteral("%1: dataset not in edit or insert mode").arg(ds.Name.isEmpty() ? name_ : ds.Name));
  }
  // The length is checked on the converted value, because that is what gets stored. A number given
  // to a text field, for instance, is measured as text.
  TDbValue converted = value.ConvertedTo(type_);
  if (type_ == ftString && size_ > 0 && converted.Kind() == TDbValue::vkText && converted.Text().size() > size_)
    throw EDatabaseError(dbeValueTooLong,
                         QStringLiteral("The value for field '%1' is longer than %2 characters").arg(name_).arg(size_));
  (*row)[index_] = std::move(converted);
  // A calculated value is not user input: it must not mark the record as modified, or merely
  // showing a row would make it worth posting, and it sends no change event.
  if (ds.state_ == dsCalcFields)
    return;
  ds.assigned_[index_] = true;
  ds.modified_ = true;
  // The calculated fields are renewed before OnChange and the links hear of the change, so a
  // handler that reads one sees it in step with the new value.
  if (kind_ == fkData && ds.OnCalcFields)
    ds.CalculateFields(ds.editRow_);
  if (OnChange)
    OnChange(*this);
  ds.DataEvent(TDataSet::deRecord, this);
}

// --- links ------------------------------------------------------------------------

void TDataLink::RecordWritten(TDataSet& ds, const TDbRow&, const TDbRow*) {
  // A link that does not handle single written rows treats the write as a change of all the rows.
  DataSetChanged(ds);
}

TDataLink::~TDataLink() = default;

// The link through which a detail follows its master.
class TMasterLink final : public TDataLink {
 public:
  // Each of the notices below ends in MasterChanged, which compares the master's key and does
  // nothing when it is the same. So it does no harm that one action of the master sends several of
  // them.
  explicit TMasterLink(TDataSet* detail) : detail_(detail) {}
  void ActiveChanged(TDataSet&) override { detail_->MasterChanged(); }
  void DataSetChanged(TDataSet&) override { detail_->MasterChanged(); }
  void DataSetScrolled(TDataSet&) override { detail_->MasterChanged(); }
  void StateChanged(TDataSet&) override { detail_->MasterChanged(); }
  // A closed detail ignores its master.
  bool Listens() const override { return detail_->Active(); }

  // The rows a dataset shows changed (its master's record, its range): read
  // now with their notices, or, when mayWait (nothing would see it), at
  // their first use; the notices then wait for EnableControls when controls
  // are off, as they would have after a read.
  static void RowsMoved(TDataSet& ds, bool mayWait) {
    if (mayWait) {
      ds.masterReadPending_ = true;
      if (ds.controlsDisabled_ > 0)
        ds.changedWhileDisabled_ = true;
      return;
    }
    // The flag is cleared before the read. First goes through CheckBrowseMode and so through
    // SettleMasterRead, which would otherwise still find a read waiting.
    ds.masterReadPending_ = false;
    ds.Reposition();
    ds.DataEvent(TDataSet::deChanged);
    ds.First();
  }

 private:
  TDataSet* detail_;
};

// The one link a data source has in its dataset. It passes each notice to the source's own links
// first and then raises the source's event, so open details have already followed their master
// when OnDataChange runs. That event gets a field when one field changed, and null when the whole
// record may have.
class TDataSource::TRelay final : public TDataLink {
 public:
  explicit TRelay(TDataSource* source) : source_(source) {}
  void ActiveChanged(TDataSet& ds) override {
    Each([&](TDataLink* l) { l->ActiveChanged(ds); });
    Data(nullptr);
  }
  void StateChanged(TDataSet& ds) override {
    Each([&](TDataLink* l) { l->StateChanged(ds); });
    if (source_->enabled_ && source_->OnStateChange)
      source_->OnStateChange(*source_);
  }
  void DataSetChanged(TDataSet& ds) override {
    Each([&](TDataLink* l) { l->DataSetChanged(ds); });
    Data(nullptr);
  }
  void DataSetScrolled(TDataSet& ds) override {
    Each([&](TDataLink* l) { l->DataSetScrolled(ds); });
    Data(nullptr);
  }
  void RecordWritten(TDataSet& ds, const TDbRow& before, const TDbRow* after) override {
    Each([&](TDataLink* l) { l->RecordWritten(ds, before, after); });
    Data(nullptr);
  }
  void RecordChanged(TDataSet& ds, TField* field) override {
    Each([&](TDataLink* l) { l->RecordChanged(ds, field); });
    Data(field);
  }
  void DataSetDestroyed(TDataSet& ds) override {
    Each([&](TDataLink* l) { l->DataSetDestroyed(ds); });
    // Done outside Each, so a disabled source lets go of the destroyed dataset as well.
    source_->dataSet_ = nullptr;
  }
  // A change or scroll reaches the source's links and its change event
  // (a scroll never changes the state).
  bool Listens() const override {
    if (!source_->enabled_)
      return false;
    if (source_->OnDataChange)
      return true;
    for (const TDataLink* l : source_->links_)
      if (l->Listens())
        return true;
    return false;
  }

 private:
  template <typename F>
  void Each(F f) {
    if (!source_->enabled_)
      return;
    // A link may remove itself or another one while it handles a notice. The loop therefore runs
    // over a copy and asks the real list before each call; a link added during the round is first
    // called in the next one.
    const auto links = source_->links_;
    for (TDataLink* l : links)
      if (source_->links_.contains(l))
        f(l);
  }
  void Data(TField* field) {
    // Enabled is asked again here, since a link called just before may have switched the source
    // off.
    if (source_->enabled_ && source_->OnDataChange)
      source_->OnDataChange(*source_, field);
  }
  TDataSource* source_;
};

TDataSource::TDataSource(TDataSet* dataSet) : relay_(std::make_unique<TRelay>(this)) {
  SetDataSet(dataSet);
}

TDataSource::~TDataSource() {
  // The relay leaves the dataset first, so no notice can come in while the links are being told
  // that their source ends.
  SetDataSet(nullptr);
  const QList<TDataLink*> links = links_;
  links_.clear();
  for (TDataLink* link : links)
    link->DataSourceDestroyed(*this);
}

// Only the relay moves from the old dataset to the new one; the links of the source stay
// registered with the source and are not notified here.
void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet_)
    dataSet_->RemoveLink(relay_.get());
  dataSet_ = dataSet;
  if (dataSet_)
    dataSet_->AddLink(relay_.get());
}

void TDataSource::AddLink(TDataLink* link) {
  if (!links_.contains(link))
    links_ << link;
}

void TDataSource::RemoveLink(TDataLink* link) {
  links_.removeAll(link);
}

// --- TDataSet: fields ------------------------------------------------------------------

namespace {
QList<TDataSet*>& LiveDataSets() {
  // Made at the first use, so a dataset that is itself a global object finds the list ready in its
  // constructor, and the list is still there when that object is destroyed.
  static QList<TDataSet*> all;
  return all;
}
}  // namespace

TDataSet::TDataSet() {
  LiveDataSets() << this;
}

TDataSet::~TDataSet() {
  // Leaves the list of live datasets and the master's link list before the links hear of the end,
  // so neither keeps a pointer to this object.
  LiveDataSets().removeAll(this);
  if (masterSource_ && masterLink_)
    masterSource_->RemoveLink(masterLink_.get());
  const auto links = links_;
  for (TDataLink* l : links)
    l->DataSetDestroyed(*this);
}

QList<TDataSet*> TDataSet::AllDataSets() {
  return LiveDataSets();
}

// Ignores case and returns the first match. Data fields stand before calculated ones, so they are
// found first. Null means not found; FieldByName turns that into an error.
TField* TDataSet::FindField(const QString& name) const {
  for (const auto& f : fields_)
    if (f->name_.compare(name, Qt::CaseInsensitive) == 0)
      return f.get();
  return nullptr;
}

TField& TDataSet::FieldByName(const QString& name) const {
  TField* f = FindField(name);
  if (!f)
    throw EDatabaseError(
        dbeNotFound,
        QStringLiteral("%1: field '%2' not found").arg(Name.isEmpty() ? QStringLiteral("Dataset") : Name, name));
  return *f;
}

QStringList TDataSet::FieldNames() const {
  QStringList names;
  for (const auto& f : fields_)
    names << f->name_;
  return names;
}

TField& TDataSet::AddCalculatedField(const QString& name, tDbFieldType type, int size) {
  // The number of fields sets the width of each row buffer, so it must not change while rows are
  // in use. The new field gets its index at the next open, in FieldsMade.
  if (Active())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("Calculated fields are added while the dataset is closed"));
  if (FindField(name))
    throw EDatabaseError(dbeAlreadyExists, QStringLiteral("Field '%1' exists already").arg(name));
  auto f = std::make_unique<TField>(this, name, type, size, fkCalculated);
  TField& ref = *f;
  fields_.push_back(std::move(f));
  return ref;
}

TField& TDataSet::CreateField(const QString& name, tDbFieldType type, int size, bool readOnly, bool required,
                              bool autoInc, bool uniCi) {
  // Data fields come first, in the order made; calculated fields follow.
  std::unique_ptr<TField> field;
  // A data field from an earlier open is taken out and used again under the same name, whatever
  // its case. The TField object itself survives, so pointers to it and its OnChange handler stay
  // good when the dataset is closed and opened again.
  for (auto it = fields_.begin(); it != fields_.end(); ++it) {
    if ((*it)->kind_ == fkData && (*it)->name_.compare(name, Qt::CaseInsensitive) == 0) {
      field = std::move(*it);
      fields_.erase(it);
      break;
    }
  }
  if (!field) {
    field = std::make_unique<TField>(this, name, type, size, fkData);
  } else {
    field->name_ = name;
    field->type_ = type;
    field->size_ = size;
  }
  field->autoInc_ = autoInc;
  field->uniCi_ = uniCi;
  field->required_ = required;
  // The flag is only switched on here, never off, so a field made read-only earlier stays so after
  // a new open.
  if (readOnly)
    field->readOnly_ = true;
  TField& ref = *field;
  // dataFieldCount_ is the place right after the data fields made so far. With two made and one
  // calculated field, the new one goes in at index 2 and the calculated one moves to 3.
  fields_.insert(fields_.begin() + dataFieldCount_, std::move(field));
  ++dataFieldCount_;
  return ref;
}

// --- open and close --------------------------------------------------------------

void TDataSet::FieldsMade() {
  // Fields left over from an earlier open that were not made again go; the
  // calculated ones stay, after the data fields.
  std::vector<std::unique_ptr<TField>> kept;
  for (int i = 0; i < static_cast<int>(fields_.size()); ++i)
    if (i < dataFieldCount_ || fields_[i]->kind_ == fkCalculated)
      kept.push_back(std::move(fields_[i]));
  fields_ = std::move(kept);
  // Indexes are given only now that the order is final. Value and SetValue use them to find the
  // field in a row.
  for (int i = 0; i < static_cast<int>(fields_.size()); ++i)
    fields_[i]->index_ = i;
}

void TDataSet::Open() {
  if (Active())
    return;
  if (BeforeOpen)
    BeforeOpen(*this);
  // Data fields of a previous open that the new one does not make again go.
  dataFieldCount_ = 0;
  masterReadPending_ = false;
  try {
    DoOpen();
    // The order matters: filters are parsed against the finished field list, the master's key must
    // be known before EffectiveRange can bound the rows, and only then are the rows positioned.
    FieldsMade();
    RebuildFilter();
    state_ = dsBrowse;
    if (masterSource_)
      UpdateMasterKey();
    Reposition();
    PositionFirst();
  } catch (...) {
    // A failed open leaves the dataset inactive without a notice to the links. An error from
    // DoClose is swallowed, so the caller gets the one that made the open fail.
    state_ = dsInactive;
    try {
      DoClose();
    } catch (...) {
    }
    throw;
  }
  DataEvent(deActive);
  if (AfterOpen)
    AfterOpen(*this);
  if (AfterScroll)
    AfterScroll(*this);
}

void TDataSet::Close() {
  if (!Active())
    return;
  if (BeforeClose)
    BeforeClose(*this);
  // Only an edit went through BeginRowEdit, so only an edit is ended here. Changes still pending
  // are dropped, not posted; whoever wants them kept posts before closing.
  if (state_ == dsEdit) {
    try {
      EndRowEdit();
    } catch (const EDatabaseError&) {
      // Closing goes on: the lock ends with the connection's transaction.
    }
  }
  state_ = dsInactive;
  modified_ = false;
  onRow_ = false;
  eof_ = bof_ = true;
  lazyCalcRow_ = nullptr;
  masterReadPending_ = false;
  editRow_.clear();
  oldRow_.clear();
  DoClose();
  // This notice gets through even when controls are disabled, so links hear at once that the rows
  // are gone.
  DataEvent(deActive);
  if (AfterClose)
    AfterClose(*this);
}

void TDataSet::CheckActive() const {
  if (!Active())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("%1: cannot perform this operation on a closed dataset")
                                              .arg(Name.isEmpty() ? QStringLiteral("Dataset") : Name));
  // Whatever follows uses the rows.
  SettleMasterRead();
}

// Called before whatever moves the cursor. A changed record is posted and an untouched one
// cancelled, so an insert in which nothing was filled in leaves no row behind.
void TDataSet::CheckBrowseMode() {
  CheckActive();
  if (state_ == dsEdit || state_ == dsInsert) {
    if (modified_) {
      Post();
      // A post that reported its failure itself (and left the record
      // pending) stops the move: the user goes on with the record.
      if (state_ == dsEdit || state_ == dsInsert)
        Abort();
    } else {
      Cancel();
    }
  }
}

void TDataSet::SetState(tDataSetState state) {
  if (state_ == state)
    return;
  state_ = state;
  DataEvent(deState);
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  // The pending record was settled above, because reading the rows again would take the ground
  // from under it. AfterReposition then finds a row the filter accepts.
  RefreshRows();
  AfterReposition();
  DataEvent(deChanged);
}

// After the rows were read again: stand on an accepted row near the cursor.
void TDataSet::WriteTakenBack(const TDbRow& position) {
  // The position is the row stood on before the write. It is empty when there was none, as with an
  // insert into an empty dataset; then, or when that row cannot be found, the rows start again at
  // the first.
  if (position.empty() || !CursorGoto(RowKey(position))) {
    Reposition();
    CursorFirst();
  }
  AfterReposition();
  DataEvent(deChanged);
}

void TDataSet::AfterReposition() {
  // Tries the cursor's row, then the rows after it, then those before. With rows A to D, the
  // cursor on C and a filter that accepts only A, it rejects C and D and walks back over C and B
  // to A.
  onRow_ = false;
  if (CursorRow()) {
    if (AcceptRow(*CursorRow())) {
      onRow_ = true;
    } else {
      while (CursorNext())
        if (AcceptRow(*CursorRow())) {
          onRow_ = true;
          break;
        }
      if (!onRow_)
        while (CursorPrior())
          if (AcceptRow(*CursorRow())) {
            onRow_ = true;
            break;
          }
    }
  }
  // With no accepted row this sets both eof_ and bof_, which marks the dataset as empty. On a row
  // both must be false.
  if (!onRow_)
    PositionFirst();
  else
    eof_ = bof_ = false;
}

// --- events on rows -------------------------------------------------------------

void TDataSet::CalculateFields(TDbRow& row) {
  // The mark is removed before the handler runs, so reading a calculated field of this row inside
  // the handler does not start the same calculation again.
  if (&row == lazyCalcRow_)
    lazyCalcRow_ = nullptr;
  if (static_cast<int>(row.size()) < FieldCount())
    row.resize(FieldCount());
  // Cleared on each run: a field the handler leaves alone this time must not keep the value of an
  // earlier one.
  for (int i = dataFieldCount_; i < FieldCount(); ++i)
    row[i] = TDbValue();
  if (!OnCalcFields || dataFieldCount_ == FieldCount())
    return;
  // In this state CurrentRecord returns this row and SetValue writes into it, so the handler works
  // on it without the cursor moving. State and row are restored when the handler throws too, and a
  // calculation within another one returns to the outer row.
  const tDataSetState saved = state_;
  const TDbRow* savedRow = calcRow_;
  state_ = dsCalcFields;
  calcRow_ = &row;
  TFinally restore{[&] {
    state_ = saved;
    calcRow_ = savedRow;
  }};
  OnCalcFields(*this);
}

// Clears the calculated fields and remembers the row; the handler runs only when one of them is
// read. Just one row can be remembered, by its address, so a second call replaces the first, and
// the row must stay where it is until it is calculated.
void TDataSet::CalculateFieldsWhenRead(TDbRow& row) {
  if (static_cast<int>(row.size()) < FieldCount())
    row.resize(FieldCount());
  for (int i = dataFieldCount_; i < FieldCount(); ++i)
    row[i] = TDbValue();
  if (OnCalcFields && dataFieldCount_ < FieldCount())
    lazyCalcRow_ = &row;
}

void TDataSet::CalculateLazyRow() {
  TDbRow* row = const_cast<TDbRow*>(lazyCalcRow_);
  lazyCalcRow_ = nullptr;
  if (row)
    CalculateFields(*row);
}

// Asks OnFilterRecord about one row. In dsFilter the fields read that row, wherever the dataset
// stands, and setting a field throws. A handler that leaves its argument alone accepts the row.
bool TDataSet::AcceptRow(TDbRow& row) {
  if (!HasRecordFilter())
    return true;
  const tDataSetState saved = state_;
  const TDbRow* savedRow = calcRow_;
  state_ = dsFilter;
  calcRow_ = &row;
  TFinally restore{[&] {
    state_ = saved;
    calcRow_ = savedRow;
  }};
  bool accept = true;
  OnFilterRecord(*this, accept);
  return accept;
}

// CurrentRecord with the calculated fields made sure of. Use this one when the whole row is read,
// as CurrentRecord may return a row whose calculation still waits.
const TDbRow* TDataSet::ActiveRecord() const {
  const TDbRow* row = CurrentRecord();
  SettleCalculation(row);
  return row;
}

// In edit and insert this is the buffer, so fields show what was entered and not what is stored.
// In browse state a read that was put off for the master or a range is done first.
const TDbRow* TDataSet::CurrentRecord() const {
  switch (state_) {
    case dsCalcFields:
    case dsFilter:
      return calcRow_;
    case dsEdit:
    case dsInsert:
      return &editRow_;
    case dsBrowse:
      SettleMasterRead();
      return onRow_ ? const_cast<TDataSet*>(this)->CursorRow() : nullptr;
    case dsInactive:
      break;
  }
  return nullptr;
}

// --- navigation ---------------------------------------------------------------------

void TDataSet::PositionFirst() {
  onRow_ = false;
  if (CursorFirst()) {
    do {
      if (AcceptRow(*CursorRow())) {
        onRow_ = true;
        break;
      }
    } while (CursorNext());
  }
  // With rows, bof_ is true and eof_ false, so a loop that runs until the end still handles the
  // first row. Without an accepted row both are true.
  bof_ = true;
  eof_ = !onRow_;
}

void TDataSet::PositionLast() {
  onRow_ = false;
  if (CursorLast()) {
    do {
      if (AcceptRow(*CursorRow())) {
        onRow_ = true;
        break;
      }
    } while (CursorPrior());
  }
  // The mirror of PositionFirst: standing on the last row counts as the end here, although
  // stepping onto it with MoveBy does not.
  eof_ = true;
  bof_ = !onRow_;
}

void TDataSet::ClearPosition() {
  onRow_ = false;
  eof_ = bof_ = true;
}

bool TDataSet::StepForward(bool) {
  if (!onRow_)
    return false;
  // Counts the steps the cursor really made. From row 2, with rows 3 and 4 rejected and nothing
  // after them, that is two, and two steps back restore row 2. onRow_ stays true throughout.
  int skipped = 0;
  while (CursorNext()) {
    ++skipped;
    if (AcceptRow(*CursorRow()))
      return true;
  }
  // No accepted row ahead: back over the rejected ones onto the row we stood on.
  for (; skipped > 0; --skipped)
    CursorPrior();
  return false;
}

bool TDataSet::StepBackward(bool) {
  if (!onRow_)
    return false;
  int skipped = 0;
  while (CursorPrior()) {
    ++skipped;
    if (AcceptRow(*CursorRow()))
      return true;
  }
  for (; skipped > 0; --skipped)
    CursorNext();
  return false;
}

void TDataSet::First() {
  // First, Last and MoveBy keep the same order: settle the pending record, BeforeScroll, move,
  // tell the links, AfterScroll. An exception from the first two stops the move while the old row
  // still stands.
  CheckBrowseMode();
  if (BeforeScroll)
    BeforeScroll(*this);
  PositionFirst();
  DataEvent(deScroll);
  if (AfterScroll)
    AfterScroll(*this);
}

void TDataSet::Last() {
  CheckBrowseMode();
  if (BeforeScroll)
    BeforeScroll(*this);
  PositionLast();
  DataEvent(deScroll);
  if (AfterScroll)
    AfterScroll(*this);
}

// Returns the steps made, negative when going back: MoveBy(-2) from the second row gives -1 and
// sets bof_. The end flag is set by the step that fails, so landing on the last row is not yet the
// end. A distance of 0 moves nothing but still raises the scroll events.
int TDataSet::MoveBy(int distance) {
  CheckBrowseMode();
  if (BeforeScroll)
    BeforeScroll(*this);
  int moved = 0;
  if (distance > 0) {
    bof_ = false;
    while (moved < distance) {
      if (!StepForward(false)) {
        eof_ = true;
        break;
      }
      eof_ = false;
      ++moved;
    }
    if (!onRow_)
      eof_ = true;
  } else if (distance < 0) {
    eof_ = false;
    while (moved > distance) {
      if (!StepBackward(false)) {
        bof_ = true;
        break;
      }
      bof_ = false;
      --moved;
    }
    if (!onRow_)
      bof_ = true;
  }
  DataEvent(deScroll);
  if (AfterScroll)
    AfterScroll(*this);
  return moved;
}

void TDataSet::Next() {
  MoveBy(1);
}
void TDataSet::Prior() {
  MoveBy(-1);
}

// Empty means no accepted row to stand on, so a filter that rejects all rows makes a dataset
// empty. A record being inserted counts as a row.
bool TDataSet::IsEmpty() {
  CheckActive();
  if (state_ == dsInsert)
    return false;
  return !onRow_;
}

qint64 TDataSet::RecordCount() {
  CheckActive();
  if (!HasRecordFilter())
    return CountRows();
  // Rows the filter callback decides on must be looked at one by one.
  const TDbRow* current = onRow_ ? CursorRow() : nullptr;
  const TDbRow saved = current ? RowKey(*current) : TDbRow();
  qint64 count = 0;
  if (CursorFirst()) {
    do {
      if (AcceptRow(*CursorRow()))
        ++count;
    } while (CursorNext());
  }
  if (current)
    CursorGoto(saved);
  else
    PositionFirst();
  return count;
}

// --- editing ---------------------------------------------------------------------------

void TDataSet::InitNewRecord(TDbRow& row, std::vector<bool>& assigned) {
  // A detail's new record belongs to the master's current record.
  if (masterSource_ && masterKeyValid_) {
    const QList<QPair<int, bool>> order = ResolveOrder();
    // The master's values go by position into the leading fields of the order. With the order
    // "Klant;Datum" and one master field, Klant gets the master's value and Datum stays null.
    // Marking them as assigned hands them to InsertRow as values that were set.
    for (int i = 0; i < static_cast<int>(masterKey_.size()) && i < order.size(); ++i) {
      row[order[i].first] = masterKey_[i].ConvertedTo(fields_[order[i].first]->type_);
      assigned[order[i].first] = true;
    }
  }
}

void TDataSet::InternalInsert(bool) {
  CheckBrowseMode();
  if (!CanModify())
    throw EDatabaseError(dbeReadOnly, QStringLiteral("%1: cannot modify a read-only dataset").arg(Name));
  if (BeforeInsert)
    BeforeInsert(*this);
  if (BeforeScroll)
    BeforeScroll(*this);
  // The new record lives only in the buffer. The cursor and onRow_ keep the row stood on before,
  // and Cancel relies on that to return to it.
  editRow_.assign(FieldCount(), TDbValue());
  oldRow_.clear();
  assigned_.assign(FieldCount(), false);
  // The master's key is filled in before OnNewRecord, so the handler can read it or put something
  // else in its place.
  InitNewRecord(editRow_, assigned_);
  SetState(dsInsert);
  if (OnNewRecord)
    OnNewRecord(*this);
  // Needed here because a handler that sets no data field has triggered no calculation. The values
  // it did set stay marked in assigned_, so they are written once the record is posted.
  CalculateFields(editRow_);
  // Values of the new-record event alone do not make the record worth posting.
  modified_ = false;
  eof_ = bof_ = false;
  DataEvent(deChanged);
  if (AfterInsert)
    AfterInsert(*this);
  if (AfterScroll)
    AfterScroll(*this);
}

void TDataSet::Insert() {
  InternalInsert(false);
}
void TDataSet::Append() {
  InternalInsert(true);
}

void TDataSet::Edit() {
  CheckActive();
  if (state_ == dsEdit || state_ == dsInsert)
    return;
  if (!onRow_)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("%1: cannot edit an empty dataset").arg(Name));
  if (!CanModify())
    throw EDatabaseError(dbeReadOnly, QStringLiteral("%1: cannot modify a read-only dataset").arg(Name));
  if (BeforeEdit)
    BeforeEdit(*this);
  // The edit starts from the row as it is stored now, not as it was read.
  SettleCalculation(CursorRow());
  // A copy of the row as shown, with its calculated fields filled so the comparison below is fair.
  // If BeginRowEdit brings in other values, the two differ and the links are told to show the
  // record again.
  const TDbRow read = *CursorRow();
  BeginRowEdit(*CursorRow());
  // Taken after BeginRowEdit, not before: UpdateRow gets this as the row it changes, and OldValue
  // and Cancel fall back on it too.
  oldRow_ = *CursorRow();
  editRow_ = oldRow_;
  assigned_.assign(FieldCount(), false);
  modified_ = false;
  SetState(dsEdit);
  if (oldRow_ != read)
    DataEvent(deRecord);
  if (AfterEdit)
    AfterEdit(*this);
}

void TDataSet::CheckRequired() {
  for (int i = 0; i < dataFieldCount_; ++i) {
    const TField& f = *fields_[i];
    // A self-numbering field may be empty since its value comes with the write. Only null counts
    // as missing; an empty text passes this check. Post calls this after BeforePost, so that
    // handler can still fill in fields.
    if (f.required_ && !f.autoInc_ && editRow_[i].IsNull())
      throw EDatabaseError(dbeNotNull, QStringLiteral("Field '%1' must have a value").arg(f.name_));
  }
}

void TDataSet::Post() {
  CheckActive();
  if (state_ != dsEdit && state_ != dsInsert)
    return;
  // One round is one attempt. It ends by break after a good write or by an exception; only daRetry
  // from OnPostError starts another.
  for (;;) {
    bool inEvent = false;
    // What the write changes (the new row's identity, the rows around it)
    // is put back when AfterWrite fails and the write goes back with it.
    const TDbRow* current = onRow_ ? CursorRow() : nullptr;
    // In an edit the place to return to is the old row, in an insert the row stood on before, or
    // nothing. Without AfterWrite no write is taken back here, so the copies are spared.
    const TDbRow position = !AfterWrite ? TDbRow() : state_ == dsEdit ? oldRow_ : current ? *current : TDbRow();
    // InsertRow and UpdateRow work on editRow_ itself and may change it. After a write that was
    // taken back the user must find what was entered, not those changes.
    const TDbRow entered = AfterWrite ? editRow_ : TDbRow();
    bool written = false;
    try {
      RunPost([&] {
        // A retry after a failed write runs the event again: its writes
        // went back with the failed ones.
        inEvent = true;
        if (BeforePost)
          BeforePost(*this);
        CheckRequired();
        // inEvent tells whose error it is. It is off only around the write itself and the end of
        // the transaction, so those errors reach OnPostError, while a refusal by BeforePost,
        // CheckRequired or AfterWrite goes straight to the caller.
        inEvent = false;
        if (state_ == dsInsert)
          InsertRow(editRow_, assigned_);
        else
          UpdateRow(oldRow_, editRow_, assigned_);
        if (AfterWrite) {
          written = true;
          inEvent = true;
          const bool was = writing_;
          // AfterWrite may touch the master of this dataset. While writing_ is set MasterChanged
          // ignores its notices; otherwise it would find a record still pending and post it again
          // in the middle of its own write. The old value is restored, so nesting works.
          writing_ = true;
          TFinally back{[&] { writing_ = was; }};
          AfterWrite(*this);
          inEvent = false;
        }
      });
      if (state_ == dsEdit)
        EndRowEdit();
      break;
    } catch (const EDatabaseError& e) {
      if (written) {
        editRow_ = entered;
        WriteTakenBack(position);
      }
      // The event's and the required fields' refusals are the caller's;
      // the post-error handler sees what the write and its transaction met.
      if (inEvent)
        throw;
      // Without a handler the action stays daFail and the error goes on to the caller. The state
      // is still edit or insert, so the record stays pending and can be corrected and posted
      // again.
      tDataAction action = daFail;
      if (OnPostError)
        OnPostError(*this, e, action);
      if (action == daRetry)
        continue;
      if (action == daAbort)
        Abort();
      throw;
    } catch (...) {
      if (written) {
        editRow_ = entered;
        WriteTakenBack(position);
      }
      throw;
    }
  }
  const TDbRow before = std::move(oldRow_);
  SettleCalculation(CursorRow());
  // Copied while the cursor is on the written row, before AfterReposition can move it to another
  // one. This is the row as stored, which may hold more than was entered.
  TDbRow written = CursorRow() ? *CursorRow() : TDbRow();
  modified_ = false;
  editRow_.clear();
  oldRow_.clear();
  SetState(dsBrowse);
  AfterReposition();
  // The filter may have turned the written row away.
  const bool shown = !written.empty() && onRow_ && SameRow(*CursorRow(), written);
  // How links read this pair: an empty before is a new row, a null after is a row no longer shown,
  // and two rows are a change in place. After an insert oldRow_ is empty, so before is too.
  RecordEvent(before, shown ? &written : nullptr);
  if (AfterPost)
    AfterPost(*this);
}

void TDataSet::Cancel() {
  CheckActive();
  if (state_ != dsEdit && state_ != dsInsert)
    return;
  if (BeforeCancel)
    BeforeCancel(*this);
  const bool wasInsert = state_ == dsInsert;
  // Kept for the notice below; the links get the old row as both before and after, and so show it
  // again without the dropped changes.
  const TDbRow before = std::move(oldRow_);
  if (!wasInsert)
    EndRowEdit();
  modified_ = false;
  editRow_.clear();
  oldRow_.clear();
  SetState(dsBrowse);
  if (wasInsert) {
    // The cursor did not move for the insert, so the earlier row is current again. Only when there
    // was none does the dataset become empty again.
    eof_ = bof_ = !onRow_;
  }
  RecordEvent(before, wasInsert ? nullptr : &before);
  if (AfterCancel)
    AfterCancel(*this);
}

void TDataSet::Delete() {
  CheckActive();
  // A record not yet stored has nothing to delete, so it is just cancelled, without the delete
  // events.
  if (state_ == dsInsert) {
    Cancel();
    return;
  }
  if (state_ == dsEdit)
    Cancel();
  if (!onRow_)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("%1: cannot delete from an empty dataset").arg(Name));
  if (!CanModify())
    throw EDatabaseError(dbeReadOnly, QStringLiteral("%1: cannot modify a read-only dataset").arg(Name));
  if (BeforeDelete)
    BeforeDelete(*this);
  if (BeforeScroll)
    BeforeScroll(*this);
  SettleCalculation(CursorRow());
  // A copy, because the cursor's row changes with the delete, while the links and a possible
  // return still need the deleted one.
  const TDbRow row = *CursorRow();
  if (AfterWrite) {
    bool written = false;
    try {
      // The delete and AfterWrite run in one transaction, so a failing AfterWrite takes the delete
      // back too. written tells whether the rows were already changed and must be put right; if
      // DeleteRow itself fails, the position still stands.
      RunPost([&] {
        DeleteRow(row);
        written = true;
        const bool was = writing_;
        writing_ = true;
        TFinally back{[&] { writing_ = was; }};
        AfterWrite(*this);
      });
    } catch (...) {
      if (written)
        WriteTakenBack(row);
      throw;
    }
  } else {
    DeleteRow(row);
  }
  // Moves to a neighbour the filter accepts, or marks the dataset as empty when the last one is
  // gone.
  AfterReposition();
  if (onRow_)
    eof_ = bof_ = false;
  RecordEvent(row, nullptr);
  if (AfterDelete)
    AfterDelete(*this);
  if (AfterScroll)
    AfterScroll(*this);
}

// --- order, ranges, filters --------------------------------------------------------------

QList<int> TDataSet::FieldIndexes(const QString& fields) const {
  QList<int> out;
  for (const QString& name : SplitFieldNames(fields))
    out << FieldByName(name).index_;
  return out;
}

// Turns the order text into field indexes with a direction: "Naam;Datum DESC" gives Naam ascending
// and Datum descending. The 5 and 4 chopped off are the lengths of " DESC" and " ASC" with their
// space. An unknown field throws; an empty text gives an empty order.
QList<QPair<int, bool>> TDataSet::ResolveOrder() const {
  QList<QPair<int, bool>> order;
  for (const QString& part : SplitFieldNames(indexFieldNames_)) {
    QString name = part;
    bool desc = false;
    if (name.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
      name = name.chopped(5).trimmed();
      desc = true;
    } else if (name.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
      name = name.chopped(4).trimmed();
    }
    order << qMakePair(FieldByName(name).index_, desc);
  }
  return order;
}

QStringList TDataSet::OrderFields() const {
  QStringList names;
  if (!Active())
    return names;
  for (const auto& o : ResolveOrder())
    names << fields_[o.first]->name_;
  return names;
}

// A new order on an open dataset: stay on the same record when it is still
// there, else go to the first one.
void TDataSet::ReorderKeepingPosition() {
  // The key is copied before the order changes, since the cursor's row does not last through a new
  // read. Links get one change notice, but BeforeScroll and AfterScroll are not raised.
  const TDbRow* row = onRow_ ? CursorRow() : nullptr;
  const TDbRow key = row ? RowKey(*row) : TDbRow();
  OrderChanged();
  Reposition();
  if (!key.empty() && CursorGoto(key))
    AfterReposition();
  else
    PositionFirst();
  DataEvent(deChanged);
}

void TDataSet::SetIndexName(const QString& name) {
  if (Active())
    CheckBrowseMode();
  // An order is set either by index name or by field names, and setting one clears the other. The
  // range is dropped only for a real change, so setting the same order again keeps it.
  if (name.compare(indexName_, Qt::CaseInsensitive) != 0 || !indexFieldNames_.isEmpty())
    DropRangeOfOrder();
  indexName_ = name;
  indexFieldNames_.clear();
  if (Active())
    ReorderKeepingPosition();
}

void TDataSet::SetIndexFieldNames(const QString& fields) {
  if (Active())
    CheckBrowseMode();
  if (fields.compare(indexFieldNames_, Qt::CaseInsensitive) != 0 || !indexName_.isEmpty())
    DropRangeOfOrder();
  indexFieldNames_ = fields;
  indexName_.clear();
  if (Active())
    ReorderKeepingPosition();
}

// A range holds values for the fields of the order it was set on: under
// another order they would bound other fields (or more fields than the order
// has), so a new order starts without one, as a new window would set it.
void TDataSet::DropRangeOfOrder() {
  rangeStart_.clear();
  rangeEnd_.clear();
  prefixRange_ = false;
  prefixText_.clear();
  prefixOrEqual_ = TDbValue();
}

void TDataSet::SetRange(const QList<TDbValue>& startKey, const QList<TDbValue>& endKey) {
  // Rows not read yet for an earlier range are not read for it now.
  if (Active() && (masterSource_ || !masterReadPending_ || state_ != dsBrowse))
    CheckBrowseMode();
  rangeStart_ = startKey;
  rangeEnd_ = endKey;
  prefixRange_ = false;
  prefixText_.clear();
  prefixOrEqual_ = TDbValue();
  if (!Active())
    return;
  // A table that nothing watches reads the range's rows at their first use,
  // as a detail does (see MasterChanged): work that sets a range on a
  // table several times (a lookup copy following each customer it meets)
  // then reads only the range that is used.
  TMasterLink::RowsMoved(*this, !masterSource_ && MasterReadMayWait());
}

void TDataSet::SetPrefixRange(const QString& prefix, const TDbValue& orEqual) {
  if (Active())
    CheckBrowseMode();
  rangeStart_.clear();
  rangeEnd_.clear();
  prefixRange_ = true;
  prefixText_ = prefix;
  prefixOrEqual_ = orEqual;
  if (Active()) {
    Reposition();
    DataEvent(deChanged);
    First();
  }
}

void TDataSet::CancelRange() {
  // Without a range nothing happens: no pending record is posted and no rows are read again.
  // SetRange with empty lists clears a prefix range as well.
  if (!HasRange())
    return;
  SetRange({}, {});
}

// What the cursor must keep to. A detail takes its master's key as both start and end, so key 42
// shows just the rows with 42, and its own range is left aside. While the master has no usable
// record the range is empty and the detail shows no rows.
TDataSet::TRangeBound TDataSet::EffectiveRange() const {
  TRangeBound r;
  if (masterSource_) {
    if (!masterKeyValid_) {
      r.empty = true;
      return r;
    }
    r.start = QList<TDbValue>(masterKey_.begin(), masterKey_.end());
    r.end = r.start;
    return r;
  }
  r.start = rangeStart_;
  r.end = rangeEnd_;
  r.prefix = prefixRange_;
  r.prefixText = prefixText_;
  r.prefixOrEqual = prefixOrEqual_;
  return r;
}

QList<TFilterField> TDataSet::FilterFields() const {
  QList<TFilterField> out;
  for (const auto& f : fields_)
    out << TFilterField{f->name_, f->type_, f->uniCi_};
  return out;
}

void TDataSet::RebuildFilter() {
  // Three filters apply together. The first two count only while filtered_ is on, the view
  // condition always. Only the first follows filterOptions_; the condition is case-sensitive, the
  // view condition is not, and neither compares partially. Parse can throw on a wrong text, so the
  // setters keep the old one at hand.
  if (filtered_ && !filterText_.trimmed().isEmpty())
    activeFilter_ = TDbFilter::Parse(filterText_, FilterFields(), filterOptions_ & foCaseInsensitive,
                                     !(filterOptions_ & foNoPartialCompare));
  else
    activeFilter_ = TDbFilter();
  if (filtered_ && !conditionText_.trimmed().isEmpty())
    activeCondition_ = TDbFilter::Parse(conditionText_, FilterFields(), false, false, conditionValues_);
  else
    activeCondition_ = TDbFilter();
  if (!viewConditionText_.trimmed().isEmpty())
    activeViewCondition_ = TDbFilter::Parse(viewConditionText_, FilterFields(), true, false, viewConditionValues_);
  else
    activeViewCondition_ = TDbFilter();
}

void TDataSet::SetFilterCondition(const QString& condition, const QList<TDbValue>& values) {
  if (Active())
    CheckBrowseMode();
  const QString oldText = conditionText_;
  const QList<TDbValue> oldValues = conditionValues_;
  conditionText_ = condition;
  conditionValues_ = values;
  // While closed or not filtered the text is only stored; a mistake in it then shows at the next
  // Open or SetFiltered. Otherwise a text that does not parse is replaced by the old one before
  // the error goes on, so filter and rows stay in step.
  if (Active() && filtered_) {
    try {
      RebuildFilter();
    } catch (...) {
      conditionText_ = oldText;
      conditionValues_ = oldValues;
      RebuildFilter();
      throw;
    }
    Reposition();
    DataEvent(deChanged);
    First();
  }
}

void TDataSet::SetFilter(const QString& filter) {
  if (Active())
    CheckBrowseMode();
  const QString old = filterText_;
  filterText_ = filter;
  if (Active() && filtered_) {
    try {
      RebuildFilter();
    } catch (...) {
      filterText_ = old;
      RebuildFilter();
      throw;
    }
    Reposition();
    DataEvent(deChanged);
    First();
  }
}

void TDataSet::SetFiltered(bool filtered) {
  if (Active())
    CheckBrowseMode();
  if (filtered_ == filtered)
    return;
  filtered_ = filtered;
  if (Active()) {
    try {
      RebuildFilter();
    } catch (...) {
      // Filtering may be switched on with a text that was never parsed before. If that fails the
      // switch goes back, and the rebuild restores the filters that were in force.
      filtered_ = !filtered;
      RebuildFilter();
      throw;
    }
    Reposition();
    DataEvent(deChanged);
    First();
  }
}

void TDataSet::SetFilterOptions(int options) {
  filterOptions_ = options;
  if (Active() && filtered_) {
    CheckBrowseMode();
    RebuildFilter();
    Reposition();
    DataEvent(deChanged);
    First();
  }
}

// --- searching ------------------------------------------------------------------------

bool TDataSet::SeekAccepted(const TCondition& c) {
  if (!CursorSeek(c, false))
    return false;
  // The cursor's search does not know OnFilterRecord, so a match the handler rejects is passed
  // over and the search goes on behind it. Returns false when the matches run out; the cursor is
  // then no longer where it was, and the caller must put it back.
  while (!AcceptRow(*CursorRow()))
    if (!CursorSeek(c, true))
      return false;
  return true;
}

bool TDataSet::Locate(const QString& fields, const QList<TDbValue>& values, int options) {
  CheckBrowseMode();
  TCondition c;
  c.fields = FieldIndexes(fields);
  c.values = values;
  c.options = options;
  if (c.fields.size() != values.size())
    throw EDatabaseError(dbeInvalidState,
                         QStringLiteral("Locate on %1 fields with %2 values").arg(c.fields.size()).arg(values.size()));
  if (BeforeScroll)
    BeforeScroll(*this);
  // The search moves the real cursor, so the key of the current row is kept for the way back.
  // After a failed search the caller stands where it stood, and AfterScroll is not raised although
  // BeforeScroll was.
  const TDbRow* row = onRow_ ? CursorRow() : nullptr;
  const TDbRow saved = row ? RowKey(*row) : TDbRow();
  if (!SeekAccepted(c)) {
    // Back where we were.
    if (!saved.empty())
      CursorGoto(saved);
    else
      PositionFirst();
    return false;
  }
  onRow_ = true;
  eof_ = bof_ = false;
  DataEvent(deScroll);
  if (AfterScroll)
    AfterScroll(*this);
  return true;
}

QList<TDbValue> TDataSet::Lookup(const QString& keyFields, const QList<TDbValue>& keyValues,
                                 const QString& resultFields) {
  CheckBrowseMode();
  TCondition c;
  c.fields = FieldIndexes(keyFields);
  c.values = keyValues;
  const QList<int> results = FieldIndexes(resultFields);
  const TDbRow* row = onRow_ ? CursorRow() : nullptr;
  const TDbRow saved = row ? RowKey(*row) : TDbRow();
  QList<TDbValue> out;
  // The values are copied out before the cursor returns, and calculated result fields are computed
  // first. No match gives an empty list, which differs from a match with null values. No scroll
  // events are raised, but a pending record was posted above.
  if (SeekAccepted(c)) {
    SettleCalculation(CursorRow());
    const TDbRow& found = *CursorRow();
    for (int i : results)
      out << found[i];
  }
  if (!saved.empty())
    CursorGoto(saved);
  else
    PositionFirst();
  return out;
}

bool TDataSet::FindKey(const QList<TDbValue>& values) {
  CheckBrowseMode();
  const auto order = ResolveOrder();
  // Fewer values than order fields are allowed: with the order "Klant;Datum" and one value, only
  // Klant is compared and the first row of that customer is found.
  if (values.isEmpty() || values.size() > order.size())
    throw EDatabaseError(
        dbeInvalidState,
        QStringLiteral("FindKey with %1 values on an order of %2 fields").arg(values.size()).arg(order.size()));
  QStringList names;
  for (int i = 0; i < values.size(); ++i)
    names << fields_[order[i].first]->name_;
  // Not through an override of Locate: what a class adds to a locate (the
  // program's table marks it) is not a key search.
  return TDataSet::Locate(names.join(u';'), values, 0);
}

void TDataSet::FindNearest(const QList<TDbValue>& values) {
  CheckBrowseMode();
  const auto order = ResolveOrder();
  TCondition c;
  // Values beyond the order's fields are ignored, and FindNearest does not fail as FindKey does.
  // When no row qualifies, the dataset goes to its last one.
  for (int i = 0; i < values.size() && i < order.size(); ++i)
    c.fields << order[i].first;
  c.values = values.mid(0, c.fields.size());
  c.nearest = true;
  if (BeforeScroll)
    BeforeScroll(*this);
  if (SeekAccepted(c)) {
    onRow_ = true;
    eof_ = bof_ = false;
  } else {
    PositionLast();
  }
  DataEvent(deScroll);
  if (AfterScroll)
    AfterScroll(*this);
}

TBookmark TDataSet::GetBookmark() const {
  if (!Active())
    return {};
  // A waiting read is done first; otherwise the bookmark would hold a row from before the master
  // or the range changed.
  SettleMasterRead();
  if (!onRow_)
    return {};
  return TBookmark{RowKey(*const_cast<TDataSet*>(this)->CursorRow())};
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  CheckBrowseMode();
  if (!bookmark.IsValid())
    throw EDatabaseError(dbeRecordChanged, QStringLiteral("%1: record not found").arg(Name));
  if (BeforeScroll)
    BeforeScroll(*this);
  // The dataset is put on a valid row and the events are raised even when the bookmark's row is
  // gone. Only after that does the error come, so a caller that catches it can go on.
  const bool found = CursorGoto(bookmark.key);
  AfterReposition();
  DataEvent(deScroll);
  if (AfterScroll)
    AfterScroll(*this);
  if (!found)
    throw EDatabaseError(dbeRecordChanged, QStringLiteral("%1: record not found").arg(Name));
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) {
  if (!Active() || !bookmark.IsValid())
    return false;
  CheckBrowseMode();
  const TDbRow* row = onRow_ ? CursorRow() : nullptr;
  const TDbRow saved = row ? RowKey(*row) : TDbRow();
  // Tested by going there and back, without notices. OnFilterRecord is not asked, so a row it
  // would reject still counts as found.
  const bool found = CursorGoto(bookmark.key);
  if (!saved.empty())
    CursorGoto(saved);
  else
    PositionFirst();
  return found;
}

// --- reading rows without moving ----------------------------------------------------------

TDataSet::TRowBatch TDataSet::PeekRowsAt(qint64 offset, int count) {
  TRowBatch batch;
  const TDbRow* from = nullptr;
  TRowBatch step;
  // Walk forward page by page, keeping only what lies from the offset on.
  qint64 skipped = 0;
  TDbRow last;
  // With offset 300 and count 50, the first page of 256 rows is skipped whole, 44 rows of the
  // second are skipped and the next 50 kept.
  for (;;) {
    step = PeekRows(from, true, 256);
    for (auto& row : step.rows) {
      if (skipped < offset) {
        ++skipped;
        continue;
      }
      if (static_cast<int>(batch.rows.size()) < count)
        batch.rows.push_back(row);
    }
    if (step.rows.empty() || step.reachedEnd || static_cast<int>(batch.rows.size()) >= count) {
      // The end is reported only when fewer rows than asked were found. A full batch that happens
      // to finish on the last row says false, and the next read then finds out.
      batch.reachedEnd = step.reachedEnd && static_cast<int>(batch.rows.size()) < count;
      return batch;
    }
    // A copy, as step is overwritten by the next read while from must still point to a living row.
    last = step.rows.back();
    from = &last;
  }
}

TDataSet::TRowBatch TDataSet::PeekRowsNear(double fraction, int count) {
  // Only the two ends are known here, so the fraction just picks one: from 1.0 on the rows are
  // read from the end, and any smaller value starts at the beginning.
  if (fraction >= 1.0)
    return PeekRows(nullptr, false, count);
  return PeekRows(nullptr, true, count);
}

namespace {
// Counts the rows after (or before) a row, or from an end, by reading them.
qint64 RijenTellen(TDataSet& ds, const TDbRow* from, bool forward, qint64 limit) {
  qint64 n = 0;
  TDbRow last;
  while (n < limit) {
    const TDataSet::TRowBatch step = ds.PeekRows(from, forward, 256);
    n += static_cast<qint64>(step.rows.size());
    if (step.reachedEnd || step.rows.empty())
      break;
    last = forward ? step.rows.back() : step.rows.front();
    from = &last;
  }
  // Pages can overshoot the limit: with a limit of 300 on 1000 rows, 512 are read and 300
  // returned. A result equal to the limit therefore means at least that many.
  return std::min(n, limit);
}
}  // namespace

qint64 TDataSet::CountUpTo(qint64 limit) {
  return RijenTellen(*this, nullptr, true, limit);
}

qint64 TDataSet::CountBeyond(const TDbRow& row, bool forward, qint64 limit) {
  return RijenTellen(*this, &row, forward, limit);
}

// --- observers -------------------------------------------------------------------------

void TDataSet::DisableControls() {
  ++controlsDisabled_;
}

void TDataSet::EnableControls() {
  if (controlsDisabled_ == 0)
    return;
  // Calls nest, and only the last one lets notices through again. Whatever happened in between
  // arrives as a single change notice, and not at all when nothing happened; a call too many is
  // ignored.
  if (--controlsDisabled_ == 0 && changedWhileDisabled_) {
    changedWhileDisabled_ = false;
    DataEvent(deChanged);
  }
}

void TDataSet::AddLink(TDataLink* link) {
  if (!links_.contains(link))
    links_ << link;
}

void TDataSet::RemoveLink(TDataLink* link) {
  links_.removeAll(link);
}

void TDataSet::RecordEvent(const TDbRow& before, const TDbRow* after) {
  // With controls disabled the two rows are not kept; the links later get a general change notice
  // and must read again.
  if (controlsDisabled_ > 0) {
    changedWhileDisabled_ = true;
    return;
  }
  const auto links = links_;
  for (TDataLink* l : links)
    if (links_.contains(l))
      l->RecordWritten(*this, before, after);
}

// Compares two rows by the current order: negative when a comes first, 0 when they agree on all
// order fields. RowOrder may name a position beyond the fields, hence the test before a field is
// looked up.
int TDataSet::CompareInOrder(const TDbRow& a, const TDbRow& b) const {
  for (const auto& [position, descending] : RowOrder()) {
    const bool uniCi = position < FieldCount() && fields_[position]->uniCi_;
    const int c = CompareDbValues(a[position], b[position], uniCi);
    if (c != 0)
      return descending ? -c : c;
  }
  return 0;
}

void TDataSet::DataEvent(int kind, TField* field) {
  // Opening and closing cannot wait, since links must not hold on to rows that are gone. State,
  // scroll and record notices are merged into the change notice EnableControls sends.
  if (controlsDisabled_ > 0 && kind != deActive) {
    changedWhileDisabled_ = true;
    return;
  }
  const auto links = links_;
  for (TDataLink* l : links) {
    if (!links_.contains(l))
      continue;
    switch (kind) {
      case deScroll:
        l->DataSetScrolled(*this);
        break;
      case deChanged:
        l->DataSetChanged(*this);
        break;
      case deRecord:
        l->RecordChanged(*this, field);
        break;
      case deState:
        l->StateChanged(*this);
        break;
      case deActive:
        l->ActiveChanged(*this);
        break;
    }
  }
}

// --- master and detail --------------------------------------------------------------

void TDataSet::SetMasterSource(TDataSource* source) {
  // The old source drops the link before the new one gets it. The same link object serves each
  // master in turn.
  if (masterSource_ && masterLink_)
    masterSource_->RemoveLink(masterLink_.get());
  masterSource_ = source;
  if (source) {
    if (!masterLink_)
      masterLink_ = std::make_unique<TMasterLink>(this);
    source->AddLink(masterLink_.get());
  }
  // Makes a valid key of the new source count as changed, even when its values equal the old
  // master's.
  masterKeyValid_ = false;
  if (!Active())
    return;
  if (source) {
    MasterChanged();
    return;
  }
  // Let go of its master: the rows are read again without the master's range.
  CheckBrowseMode();
  masterKey_.clear();
  Reposition();
  DataEvent(deChanged);
  First();
}

void TDataSet::SetMasterFields(const QString& fields) {
  masterFields_ = fields;
  masterKeyValid_ = false;
  if (Active() && masterSource_)
    MasterChanged();
}

// Reads the key from the master's current record and returns whether it changed, so edits to the
// master's other fields cost the detail nothing. An inserting or empty master gives no valid key.
// IsEmpty first makes the master do its own waiting read, so a chain of details settles from the
// top down.
bool TDataSet::UpdateMasterKey() {
  TDataSet* master = masterSource_ ? masterSource_->DataSet() : nullptr;
  TDbRow key;
  bool valid = false;
  if (master && master->Active() && master->State() != dsInsert && !master->IsEmpty() &&
      !masterFields_.trimmed().isEmpty()) {
    valid = true;
    for (const QString& name : SplitFieldNames(masterFields_))
      key.push_back(master->FieldByName(name).Value());
  }
  if (valid == masterKeyValid_ && key == masterKey_)
    return false;
  masterKey_ = key;
  masterKeyValid_ = valid;
  return true;
}

void TDataSet::MasterChanged() {
  if (!Active() || !masterSource_ || writing_)
    return;
  if (state_ == dsEdit || state_ == dsInsert) {
    // A new master record: the detail's pending record is its own business;
    // it follows once the master moves on.
    TDataSet* master = masterSource_->DataSet();
    if (master && master->State() == dsInsert)
      return;
    // The master moved on, so the detail's pending record is posted or cancelled while the old key
    // still bounds the rows.
    CheckBrowseMode();
  }
  if (!UpdateMasterKey())
    return;
  TMasterLink::RowsMoved(*this, MasterReadMayWait());
}

bool TDataSet::MasterReadMayWait() const {
  // Calculated fields do not hold a detail back: its rows are read, and
  // their fields computed, when they are first used.
  if (!DefersMasterReads() || state_ != dsBrowse || BeforeScroll || AfterScroll || HasRecordFilter())
    return false;
  // A link counts only when it would pass something on: a source without OnDataChange whose
  // details are all closed does not force a read.
  for (const TDataLink* l : links_)
    if (l->Listens())
      return false;
  return true;
}

// What MasterChanged leaves out when nothing watches: no notice or event
// would have reached anyone.
void TDataSet::ReadForMaster() {
  // Cleared first, so nothing called during the read starts it a second time.
  masterReadPending_ = false;
  Reposition();
  PositionFirst();
}

// --- a grid view's own filter, totals and groups ---------------------------------------

void TDataSet::SetViewCondition(const QString& condition, const QList<TDbValue>& values) {
  if (Active())
    CheckBrowseMode();
  const QString oldText = viewConditionText_;
  const QList<TDbValue> oldValues = viewConditionValues_;
  viewConditionText_ = condition;
  viewConditionValues_ = values;
  if (!Active())
    return;
  // Unlike the other filters this one does not look at filtered_, because RebuildFilter applies it
  // either way. A condition that does not parse gives way to the old one.
  try {
    RebuildFilter();
  } catch (...) {
    viewConditionText_ = oldText;
    viewConditionValues_ = oldValues;
    RebuildFilter();
    throw;
  }
  Reposition();
  DataEvent(deChanged);
  First();
}

bool TDataSet::MatchesFilters(const TDbRow& row) const {
  // The filters ask for values by field index, straight from the given row, so any row can be
  // tested without the cursor. OnFilterRecord is not part of this; AcceptRow handles it.
  const auto value = [&](int f) -> const TDbValue& { return row[f]; };
  return activeFilter_.Matches(value) && activeCondition_.Matches(value) && activeViewCondition_.Matches(value);
}

// Counting needs no field; the other kinds need a stored one. Sums and averages take numbers only,
// while the smallest and largest value also exist for text, dates and times.
bool TDataSet::AggregateAllowed(tAggregate kind, const TField* field) {
  if (kind == agNone || kind == agCount)
    return field == nullptr || !field->IsCalculated();
  if (field == nullptr || field->IsCalculated())
    return false;
  const tDbFieldType t = field->DataType();
  switch (kind) {
    case agSum:
    case agAverage:
      return IsNumericType(t);
    case agMin:
    case agMax:
      return IsNumericType(t) || t == ftString || t == ftDate || t == ftTime || t == ftDateTime;
    default:
      return false;
  }
}

void TDataSet::CheckAggregates(const QList<TAggregate>& aggregates, const QList<TFieldValue>& within) const {
  CheckActive();
  const auto veld = [&](int f) -> const TField* {
    if (f < 0 || f >= FieldCount())
      return nullptr;
    return fields_[f].get();
  };
  for (const TAggregate& a : aggregates) {
    const TField* f = veld(a.field);
    // A negative index means no field, which is right for a count of rows and refused for a sum.
    // An index past the last field is always refused.
    if ((a.field >= 0 && f == nullptr) || !AggregateAllowed(a.kind, f))
      throw EDatabaseError(dbeInvalidValue, QStringLiteral("%1: no total of kind %2 of field %3")
                                                .arg(Name)
                                                .arg(a.kind)
                                                .arg(f ? f->FieldName() : QString::number(a.field)));
  }
  for (const TFieldValue& w : within) {
    const int g = w.field;
    const TField* f = veld(g);
    if (f == nullptr || f->IsCalculated() || f->DataType() == ftBlob || f->DataType() == ftMemo)
      throw EDatabaseError(
          dbeInvalidValue,
          QStringLiteral("%1: no groups of field %2").arg(Name).arg(f ? f->FieldName() : QString::number(g)));
  }
}

// Gives a raw total the type callers expect for the field. A count is always a whole number, and a
// total without values stays null.
TDbValue TDataSet::AggregateValue(tAggregate kind, const TField* field, const TDbValue& raw) {
  if (kind == agCount)
    return TDbValue(static_cast<std::int64_t>(raw.ToInt64()));
  if (raw.IsNull() || kind == agNone || field == nullptr)
    return {};
  const tDbFieldType t = field->DataType();
  switch (kind) {
    case agSum:
      if (IsIntegerType(t))
        return TDbValue(static_cast<std::int64_t>(raw.ToInt64()));
      return raw.ConvertedTo(t == ftDecimal ? ftDecimal : ftFloat);
    case agAverage: {
      const double d = raw.ToDouble();
      std::int64_t dec = 0;
      // An average of amounts stays an amount when it fits, otherwise it becomes a float. For
      // whole numbers it is always a float: 1 and 2 give 1.5.
      if (t == ftDecimal && DecimalFromDouble(d, dec))
        return TDbValue::Decimal(dec);
      return TDbValue(d);
    }
    default:
      return raw.ConvertedTo(t);
  }
}

namespace {

// A null matches only null, so the rows without a value form a group of their own. Text is
// compared by the field's own case rule, and an empty list matches each row.
bool InGroup(const TDbRow& row, const QList<TDataSet::TFieldValue>& within, const TDataSet& ds) {
  for (const auto& w : within) {
    const TDbValue& v = row[w.field];
    if (v.IsNull() != w.value.IsNull())
      return false;
    if (!v.IsNull() && CompareDbValues(v, w.value, ds.Fields(w.field).IsUniCi()) != 0)
      return false;
  }
  return true;
}

// The running totals of one set of rows, as a kind without an engine makes them.
struct TTotals {
  // The lists below run parallel to this one: entry i of each belongs to aggregate i.
  QList<TDataSet::TAggregate> aggregates;
  qint64 rows = 0;
  QList<TDbValue> best;       // Min / Max
  QList<std::int64_t> whole;  // sums of whole numbers and of amounts (raw)
  QList<double> real;         // sums of floats
  // Also tells a sum of zero from a sum without values, and holds the number of yes rows for a
  // count over a field.
  QList<qint64> filled;       // values counted for Average

  explicit TTotals(const QList<TDataSet::TAggregate>& a)
      : aggregates(a), best(a.size()), whole(a.size(), 0), real(a.size(), 0.0), filled(a.size(), 0) {}

  void Add(const TDbRow& row, const TDataSet& ds) {
    ++rows;
    for (int i = 0; i < aggregates.size(); ++i) {
      const auto& a = aggregates[i];
      // A count over a yes/no field counts the rows that say yes.
      if (a.kind == TDataSet::agCount && a.field >= 0 && !row[a.field].IsNull() && row[a.field].ToBool())
        ++filled[i];
      if (a.field < 0 || a.kind == TDataSet::agCount || a.kind == TDataSet::agNone)
        continue;
      const TDbValue& v = row[a.field];
      if (v.IsNull())
        continue;
      const TField& f = ds.Fields(a.field);
      switch (a.kind) {
        case TDataSet::agMin:
        case TDataSet::agMax: {
          // The first value is taken as it is; later ones replace it only when strictly smaller or
          // larger, so among equals the first stays.
          const int c = best[i].IsNull() ? 0 : CompareDbValues(v, best[i], f.IsUniCi());
          if (best[i].IsNull() || (a.kind == TDataSet::agMin ? c < 0 : c > 0))
            best[i] = v;
          break;
        }
        default:
          ++filled[i];
          if (IsIntegerType(f.DataType()))
            whole[i] += v.ToInt64();
          else if (f.DataType() == ftDecimal)
            whole[i] += v.ToDecimalRaw();
          else
            real[i] += v.ToDouble();
      }
    }
  }

  QList<TDbValue> Values(const TDataSet& ds) const {
    QList<TDbValue> out;
    for (int i = 0; i < aggregates.size(); ++i) {
      const auto& a = aggregates[i];
      const TField* f = a.field >= 0 ? &ds.Fields(a.field) : nullptr;
      TDbValue raw;
      switch (a.kind) {
        case TDataSet::agCount:
          raw = TDbValue(static_cast<std::int64_t>(a.field >= 0 ? filled[i] : rows));
          break;
        case TDataSet::agMin:
        case TDataSet::agMax:
          raw = best[i];
          break;
        case TDataSet::agSum:
        case TDataSet::agAverage: {
          // Without values the result stays null, not 0, for a sum as for an average.
          if (filled[i] == 0)
            break;
          // Amounts are summed as whole numbers in units of 1/10000, so no rounding creeps in.
          // 10.00 and 2.50 add up to 125000, which goes out unchanged as a sum; the average
          // divides by 10000 and by 2 and gives 6.25.
          const bool amount = f->DataType() == ftDecimal;
          const double sum = IsIntegerType(f->DataType()) ? static_cast<double>(whole[i])
                             : amount                     ? static_cast<double>(whole[i]) / 10000.0
                                                          : real[i];
          if (a.kind == TDataSet::agAverage)
            raw = TDbValue(sum / static_cast<double>(filled[i]));
          else if (IsIntegerType(f->DataType()))
            raw = TDbValue(whole[i]);
          else if (amount)
            raw = TDbValue::Decimal(whole[i]);
          else
            raw = TDbValue(sum);
          break;
        }
        default:
          break;
      }
      out << TDataSet::AggregateValue(a.kind, f, raw);
    }
    return out;
  }
};

}  // namespace

TDataSet::TRowBatch TDataSet::PeekGroupRows(const QList<TFieldValue>& within, const TDbRow* from, bool forward,
                                            int count) {
  // Kinds without an engine hold their rows: read on until enough match.
  TRowBatch batch;
  TDbRow last;
  for (;;) {
    TRowBatch step = PeekRows(from, forward, 256);
    // When the last page holds more matching rows than fit in the batch, the end of the rows is
    // not the end of the group. Without this flag the caller would stop too early.
    bool left = false;  // rows of the group beyond the batch
    for (auto& row : step.rows) {
      if (!InGroup(row, within, *this))
        continue;
      if (static_cast<int>(batch.rows.size()) < count)
        batch.rows.push_back(row);
      else
        left = true;
    }
    if (step.rows.empty() || step.reachedEnd || static_cast<int>(batch.rows.size()) >= count) {
      batch.reachedEnd = (step.reachedEnd || step.rows.empty()) && !left;
      return batch;
    }
    last = step.rows.back();
    from = &last;
  }
}

QList<TDbValue> TDataSet::Aggregates(const QList<TAggregate>& aggregates, const QList<TFieldValue>& within) {
  // Checked before any row is read, because Add and InGroup use the field indexes without testing
  // them.
  CheckAggregates(aggregates, within);
  TTotals totals(aggregates);
  const TDbRow* from = nullptr;
  TDbRow last;
  for (;;) {
    const TRowBatch step = PeekRows(from, true, 256);
    // Reads all the rows in pages of 256, and only those of the group are added. With no rows a
    // count gives 0 and the other kinds null.
    for (const auto& row : step.rows)
      if (InGroup(row, within, *this))
        totals.Add(row, *this);
    if (step.rows.empty() || step.reachedEnd)
      return totals.Values(*this);
    last = step.rows.back();
    from = &last;
  }
}

std::vector<TDataSet::TGroupRow> TDataSet::Groups(int field, bool descending, const QList<TFieldValue>& within,
                                                  const TDbValue* after, int count,
                                                  const QList<TAggregate>& aggregates) {
  // The group field goes through the same check by being added to the list with a dummy value;
  // only its index is looked at.
  CheckAggregates(aggregates, within + QList<TFieldValue>{{field, TDbValue()}});
  const bool uniCi = Fields(field).IsUniCi();
  // key -> totals, in the field's order (NULL first)
  struct TLess {
    bool uniCi;
    bool operator()(const TDbValue& a, const TDbValue& b) const { return CompareDbValues(a, b, uniCi) < 0; }
  };
  // Keys the field's case rule calls equal share one group, which shows the spelling met first.
  std::map<TDbValue, TTotals, TLess> groups(TLess{uniCi});
  const TDbRow* from = nullptr;
  TDbRow last;
  for (;;) {
    const TRowBatch step = PeekRows(from, true, 256);
    for (const auto& row : step.rows) {
      if (!InGroup(row, within, *this))
        continue;
      // Totals are made only when the key is new; otherwise the row is added to those already
      // there.
      auto it = groups.try_emplace(row[field], aggregates).first;
      it->second.Add(row, *this);
    }
    if (step.rows.empty() || step.reachedEnd)
      break;
    last = step.rows.back();
    from = &last;
  }
  std::vector<TGroupRow> out;
  const auto take = [&](const TDbValue& key, const TTotals& t) {
    // after is the last key of the previous page and is itself left out. Ascending, after 5 comes
    // the first key above 5; descending, the first one below it.
    if (after) {
      const int c = CompareDbValues(key, *after, uniCi);
      if (descending ? c >= 0 : c <= 0)
        return;
    }
    // The limit applies to the groups given out, not to the reading: each page of groups costs a
    // full pass over the rows.
    if (static_cast<int>(out.size()) < count)
      out.push_back(TGroupRow{key, t.rows, t.Values(*this)});
  };
  if (descending)
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
      take(it->first, it->second);
  else
    for (const auto& [key, t] : groups)
      take(key, t);
  return out;
}

}  // namespace brevanto
