#pragma once
// The dataset classes: a cursor over rows with fields, states and record
// events, as the program's tables, queries and in-memory datasets share it.
//
//   TDbTable t(database);                 // a table of the administration
//   t.SetTableName("Artikels");
//   t.SetIndexName("ArtikelNummer");      // or SetIndexFieldNames("Artikelgroep;Omschrijving")
//   t.Open();
//   for (t.First(); !t.Eof(); t.Next())
//     total += t.FieldByName("Prijs").AsCurrency();
//   if (t.Locate("Barcode", {"8712345678901"})) {
//     t.Edit();
//     t.FieldByName("Prijs").SetAsCurrency(price);
//     t.Post();
//   }
//
// States: dsInactive (closed), dsBrowse, dsEdit, dsInsert, and while an
// event computes or filters a row dsCalcFields / dsFilter.
//
// Navigation: First, Last, Next, Prior, MoveBy; Eof is true after Next on the
// last row (or on an empty dataset), Bof after Prior on the first row and
// right after First. Moving while a record is being edited posts it first
// when it was modified, and cancels it otherwise.
//
// Record events are std::function members; a handler that wants to stop the
// operation silently calls Abort() (the user has already been told). Their
// order is the classic one: Insert runs BeforeInsert, BeforeScroll,
// OnNewRecord, AfterInsert, AfterScroll; Post runs BeforePost, then the write
// (OnPostError sees a failure first and may ask for a retry, an abort or the
// failure), then AfterPost; Delete runs BeforeDelete, BeforeScroll, the
// delete, AfterDelete, AfterScroll. AfterWrite runs right after the row is
// written or deleted, inside the same transaction and before the dataset
// leaves its state: what it writes stands or falls with the row, and when it
// fails the row is taken back and the dataset keeps the user's values.
//
// Observers (grids, data sources, detail datasets) attach as TDataLink; while
// controls are disabled (DisableControls) they hear nothing, and one change
// notice follows EnableControls.

#include "platform/base/U_Currency.h"
#include "platform/db/U_DbError.h"
#include "platform/db/U_DbFilter.h"
#include "platform/db/U_DbValue.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace brevanto {

class TDataSet;
class TDataSource;

enum tDataSetState : std::uint8_t { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields, dsFilter };
enum tFieldKind : std::uint8_t { fkData, fkCalculated };
enum tDataAction : std::uint8_t { daFail, daAbort, daRetry };

// Locate options.
enum tLocateOption : int { loCaseInsensitive = 1, loPartialKey = 2 };
// Filter options.
enum tFilterOption : int { foCaseInsensitive = 1, foNoPartialCompare = 2 };

// One field of a dataset: reads and writes the value of the current record.
class TField {
 public:
  TField(TDataSet* dataSet, const QString& name, tDbFieldType type, int size, tFieldKind kind);

  TDataSet* DataSet() const { return dataSet_; }
  const QString& FieldName() const { return name_; }
  tDbFieldType DataType() const { return type_; }
  int Size() const { return size_; }
  int Index() const { return index_; }
  tFieldKind FieldKind() const { return kind_; }
  bool IsCalculated() const { return kind_ == fkCalculated; }

  // Attributes for grids and exports; they stay when the dataset is closed
  // and opened again.
  QString DisplayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
  void SetDisplayLabel(const QString& label) { displayLabel_ = label; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  // A read-only field refuses values (an identity the engine fills is one).
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool Required() const { return required_; }
  void SetRequired(bool required) { required_ = required; }
  bool IsAutoInc() const { return autoInc_; }
  bool IsUniCi() const { return uniCi_; }

  // --- the value of the current record ----------------------------------------
  const TDbValue& Value() const;
  bool IsNull() const { return Value().IsNull(); }
  QString AsString() const;  // numbers with "." decimals, dates as the database text ("2024-12-31")
  int AsInteger() const { return static_cast<int>(Value().ToInt64()); }
  qint64 AsLargeInt() const { return Value().ToInt64(); }
  double AsFloat() const { return Value().ToDouble(); }
  bool AsBoolean() const { return Value().ToBool(); }
  QDate AsDate() const { return Value().ToDate(); }
  QTime AsTime() const { return Value().ToTime(); }
  QDateTime AsDateTime() const { return Value().ToDateTime(); }
  QByteArray AsBytes() const { return Value().ToBytes(); }
  // An amount (DECIMAL(19,4)); other numbers and number texts convert.
  Currency AsCurrency() const { return Currency::FromRaw(Value().ToDecimalRaw()); }
  // The same in ten-thousandths.
  std::int64_t AsDecimalRaw() const { return Value().ToDecimalRaw(); }
  QVariant AsVariant() const { return Value().ToVariant(); }
  // The value before the current edit began (the stored one); null while inserting.
  TDbValue OldValue() const;

  // Setting a value needs the dataset in edit or insert state (or, for a
  // calculated field, in its calculation); the value is converted to the
  // field's type and a text longer than the field's size is refused
  // (dbeValueTooLong).
  void SetValue(const TDbValue& value);
  void SetAsString(const QString& v) { SetValue(v); }
  void SetAsInteger(qint64 v) { SetValue(TDbValue(static_cast<std::int64_t>(v))); }
  void SetAsLargeInt(qint64 v) { SetValue(TDbValue(static_cast<std::int64_t>(v))); }
  void SetAsFloat(double v) { SetValue(TDbValue(v)); }
  void SetAsBoolean(bool v) { SetValue(TDbValue(v)); }
  void SetAsDate(const QDate& v) { SetValue(TDbValue(v)); }
  void SetAsTime(const QTime& v) { SetValue(TDbValue(v)); }
  void SetAsDateTime(const QDateTime& v) { SetValue(TDbValue(v)); }
  void SetAsBytes(const QByteArray& v) { SetValue(TDbValue(v)); }
  void SetAsDecimalRaw(std::int64_t tenThousandths) { SetValue(TDbValue::Decimal(tenThousandths)); }
  void SetAsCurrency(Currency amount) { SetValue(TDbValue::Decimal(amount.Raw())); }
  void SetAsVariant(const QVariant& v) { SetValue(TDbValue::FromVariant(v)); }
  void Clear() { SetValue(TDbValue()); }

  // Called after the field's value changed.
  std::function<void(TField&)> OnChange;
  // The text grids and exports show for a value of this field (a row's, not
  // only the current record's); without it they show the value as it is.
  std::function<QString(const TField&, const TDbValue&)> OnGetText;
  // The current record's value as grids and exports show it.
  QString DisplayText() const { return OnGetText ? OnGetText(*this, Value()) : AsString(); }

 private:
  friend class TDataSet;
  TDataSet* dataSet_;
  QString name_;
  tDbFieldType type_;
  int size_;
  tFieldKind kind_;
  int index_ = -1;
  QString displayLabel_;
  bool visible_ = true;
  bool readOnly_ = false;
  bool required_ = false;
  bool autoInc_ = false;
  bool uniCi_ = false;
};

// An observer of a dataset.
class TDataLink {
 public:
  virtual ~TDataLink();
  virtual void ActiveChanged(TDataSet&) {}
  virtual void StateChanged(TDataSet&) {}
  // The rows changed as a whole (opened, refreshed, filtered, a record posted).
  virtual void DataSetChanged(TDataSet&) {}
  // One record was posted, deleted or left by a cancel; the other rows are
  // as they were. before: its row as it was read (empty for a new record);
  // after: its row now, or nullptr when the rows no longer hold it (deleted,
  // rejected by the filter, a cancelled insert). Links that keep no rows of
  // their own need not tell this from DataSetChanged.
  virtual void RecordWritten(TDataSet& ds, const TDbRow& before, const TDbRow* after);
  // The dataset moved to another record.
  virtual void DataSetScrolled(TDataSet&) {}
  // A field of the current record changed (nullptr: several).
  virtual void RecordChanged(TDataSet&, TField*) {}
  // The dataset is being destroyed; the link must forget it.
  virtual void DataSetDestroyed(TDataSet&) {}
  // A data source the link was added to is being destroyed (a window's
  // source may go before the windows that follow it); the link must forget it.
  virtual void DataSourceDestroyed(TDataSource&) {}
  // Whether a change or scroll notice does anything here: a data source
  // nobody watches, or the link of a closed detail, does nothing with it.
  virtual bool Listens() const { return true; }
};

// A position to come back to (GetBookmark / GotoBookmark).
struct TBookmark {
  TDbRow key;
  bool IsValid() const { return !key.empty(); }
};

class TDataSet {
 public:
  TDataSet();
  virtual ~TDataSet();
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  QString Name;  // the component's name, for messages
  int Tag = 0;
  // The form or module the dataset belongs to (CloseAllDataSets and
  // RefreshAllDataSets walk the datasets of an owner and of its children).
  QObject* Owner() const { return owner_; }
  void SetOwner(QObject* owner) { owner_ = owner; }
  // Every dataset that exists, in order of creation.
  static QList<TDataSet*> AllDataSets();

  // --- open and close --------------------------------------------------------
  void Open();
  void Close();
  bool Active() const { return state_ != dsInactive; }
  void SetActive(bool active) { active ? Open() : Close(); }
  tDataSetState State() const { return state_; }
  // Reads the rows again around the current record.
  void Refresh();

  // --- fields -----------------------------------------------------------------
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField& Fields(int i) const { return *fields_[i]; }
  TField* FindField(const QString& name) const;
  // Throws EDatabaseError (dbeNotFound) naming the dataset and the field.
  TField& FieldByName(const QString& name) const;
  QStringList FieldNames() const;
  // A calculated field, filled by OnCalcFields; added while the dataset is closed.
  TField& AddCalculatedField(const QString& name, tDbFieldType type, int size = 0);

  // --- navigation -----------------------------------------------------------
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int distance);
  bool Eof() const {
    SettleMasterRead();
    return eof_;
  }
  bool Bof() const {
    SettleMasterRead();
    return bof_;
  }
  bool IsEmpty();
  // The number of records in the current range and filter. Counting a whole
  // large table costs time: do not call it to learn whether there are rows
  // (IsEmpty) or to draw a scroll bar.
  qint64 RecordCount();

  // --- editing ----------------------------------------------------------------
  void Edit();
  void Insert();
  void Append();
  // Posting is virtual: a class that reports failures its own way (TMBTable)
  // does so also when a move posts a pending record.
  virtual void Post();
  void Cancel();
  // Virtual: a class that wraps a delete in work of its own (TMBTable).
  virtual void Delete();
  bool Modified() const { return modified_; }
  bool CanModify() const { return !readOnly_ && CanModifyRows(); }
  bool ReadOnlyDataSet() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

  // --- order, ranges, filters, searching ------------------------------------
  QString IndexName() const { return indexName_; }
  void SetIndexName(const QString& name);
  QString IndexFieldNames() const { return indexFieldNames_; }
  // Fields separated by ";" ("Relatietype;Relatienummer"); a field may end in
  // " DESC" for a descending order.
  void SetIndexFieldNames(const QString& fields);
  // The fields of the current order (without the tie-breaker).
  QStringList OrderFields() const;

  // Limits the rows to those whose leading order fields lie between the two
  // keys (inclusive, compared as keys). A shorter key covers the leading
  // fields only; a null value matches null.
  void SetRange(const QList<TDbValue>& startKey, const QList<TDbValue>& endKey);
  // Limits the rows to those whose first order field begins with the text,
  // by the field's rule (without regard to case for "UNI_CI" text), as
  // Locate with loPartialKey matches it: a range on the order's index that
  // the engine serves. orEqual (when not null): rows whose first order field
  // equals it (by the same rule) are held too. It takes the place of a range
  // of SetRange and the other way round; CancelRange ends either.
  void SetPrefixRange(const QString& prefix, const TDbValue& orEqual = TDbValue());
  bool HasPrefixRange() const { return prefixRange_; }
  QString PrefixRangeText() const { return prefixText_; }
  void CancelRange();
  bool HasRange() const { return !rangeStart_.isEmpty() || !rangeEnd_.isEmpty() || prefixRange_; }
  // The key values of a range set by SetRange (empty for a prefix range).
  const QList<TDbValue>& RangeStart() const { return rangeStart_; }
  const QList<TDbValue>& RangeEnd() const { return rangeEnd_; }

  QString Filter() const { return filterText_; }
  // A record filter written as a condition in the filter language, with "?"
  // for values bound in order ("apiid = ?", {id}). Like OnFilterRecord it
  // applies while Filtered is on, together with the filter text; unlike the
  // callback a table hands it to the engine, which counts and pages with it
  // through its indexes instead of showing every row to a function.
  void SetFilterCondition(const QString& condition, const QList<TDbValue>& values = {});
  QString FilterCondition() const { return conditionText_; }
  void SetFilter(const QString& filter);
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool filtered);
  int FilterOptions() const { return filterOptions_; }
  void SetFilterOptions(int options);

  // Moves to the first record (in the current order) whose fields ("a;b")
  // hold the values; false and no move when there is none.
  virtual bool Locate(const QString& fields, const QList<TDbValue>& values, int options = 0);
  // The values of resultFields ("a;b") of the first record matching, without
  // moving; empty when there is none.
  QList<TDbValue> Lookup(const QString& keyFields, const QList<TDbValue>& keyValues, const QString& resultFields);
  // Moves to the first record whose leading order fields equal the values.
  bool FindKey(const QList<TDbValue>& values);
  // Moves to the first record whose leading order fields are at or after the
  // values (the last record when there is none).
  void FindNearest(const QList<TDbValue>& values);

  TBookmark GetBookmark() const;
  void GotoBookmark(const TBookmark& bookmark);
  bool BookmarkValid(const TBookmark& bookmark);

  // --- observers ------------------------------------------------------------
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return controlsDisabled_ > 0; }
  void AddLink(TDataLink* link);
  void RemoveLink(TDataLink* link);

  // --- master and detail ---------------------------------------------------
  // The dataset shows only the rows whose leading order fields equal the
  // master's fields (";"-separated, in order); none while the master is closed
  // or empty.
  //
  // A detail follows its master at once, with its change and scroll notices
  // and scroll events, while anything would see it: a grid or control, a
  // data source's change event, a detail of its own, a scroll event or a
  // record filter. A detail that nothing watches (a kind that reads its rows
  // by key, see DefersMasterReads) only takes the master's key and reads its
  // rows, with their calculated fields, at their first use, whatever that
  // use is: a master that moves over many records (a till scan, a price
  // list) then does not read every detail of every record it passes.
  void SetMasterSource(TDataSource* source);
  TDataSource* MasterSource() const { return masterSource_; }
  void SetMasterFields(const QString& fields);
  QString MasterFields() const { return masterFields_; }

  // --- record events ----------------------------------------------------------
  using TDataSetEvent = std::function<void(TDataSet&)>;
  TDataSetEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetEvent BeforeInsert, AfterInsert, OnNewRecord;
  TDataSetEvent BeforeEdit, AfterEdit;
  TDataSetEvent BeforePost, AfterPost;
  TDataSetEvent BeforeCancel, AfterCancel;
  TDataSetEvent BeforeDelete, AfterDelete;
  TDataSetEvent AfterWrite;
  TDataSetEvent BeforeScroll, AfterScroll;
  TDataSetEvent OnCalcFields;
  std::function<void(TDataSet&, bool& accept)> OnFilterRecord;
  // Whether rows are decided on one by one by OnFilterRecord (then nothing
  // can count them short of reading them).
  bool HasRecordFilter() const { return filtered_ && OnFilterRecord != nullptr; }
  std::function<void(TDataSet&, const EDatabaseError& error, tDataAction& action)> OnPostError;

  // --- reading rows without moving (grids) ------------------------------------
  // Rows of the current order, range and filters (OnFilterRecord included),
  // with their calculated fields, read without moving the cursor. A batch
  // continues after (or before) a row of an earlier batch; without one it
  // starts at the first (or last) row. reachedEnd: no rows lie beyond.
  struct TRowBatch {
    std::vector<TDbRow> rows;
    bool reachedEnd = false;
  };
  virtual TRowBatch PeekRows(const TDbRow* from, bool forward, int count) = 0;
  // count rows from the offset-th (0-based); costs a walk over offset rows,
  // for small sets.
  virtual TRowBatch PeekRowsAt(qint64 offset, int count);
  // count rows from about fraction (0..1) of the way through the rows, found
  // by key (never by counting): for large sets.
  virtual TRowBatch PeekRowsNear(double fraction, int count);
  // The number of rows, counted up to limit (a larger number is not exact).
  virtual qint64 CountUpTo(qint64 limit);
  // A quick estimate of the rows from the engine's statistics; -1 when none.
  virtual qint64 EstimatedRecordCount() { return -1; }
  // The number of rows before (forward: after) a row read by PeekRows, in
  // the current order, range and filters, counted up to limit (a larger
  // number is not exact): a table counts them in the engine by key.
  virtual qint64 CountBeyond(const TDbRow& row, bool forward, qint64 limit);
  // About how far (0..1) through the rows a row lies, by the value of the
  // leading order field, as PeekRowsNear finds rows: for large sets. -1 when
  // not known.
  virtual double PositionOf(const TDbRow&) { return -1; }
  // Whether two rows read are the same record.
  bool SameRow(const TDbRow& a, const TDbRow& b) const { return RowKey(a) == RowKey(b); }
  // Where two rows stand in the dataset's order (order fields, then the
  // record's identity): <0 when a comes first.
  int CompareInOrder(const TDbRow& a, const TDbRow& b) const;
  // Moves the cursor onto a row read by PeekRows (with the scroll events).
  void GotoRow(const TDbRow& row) { GotoBookmark(TBookmark{RowKey(row)}); }

  // For the item model and the fields: the record fields read from now, its
  // calculated fields computed.
  const TDbRow* ActiveRecord() const;
  TField* Field(int i) const { return fields_[i].get(); }

  // --- a grid view's own filter, totals and groups ----------------------------
  // A condition a grid view puts on the rows (its search panel, filter row
  // and filter builder), in the filter language with "?" for values bound in
  // order. It applies on top of the range, master link and filters the
  // program set, whether Filtered is on or not, and never changes them; a
  // table hands it to the engine. Texts compare without regard to case, as a
  // user searching a grid expects. Throws EDatabaseError for a condition
  // that does not read (the old one stays).
  void SetViewCondition(const QString& condition, const QList<TDbValue>& values = {});
  QString ViewCondition() const { return viewConditionText_; }
  QList<TDbValue> ViewConditionValues() const { return viewConditionValues_; }

  enum tAggregate : std::uint8_t { agNone, agSum, agMin, agMax, agCount, agAverage };
  struct TAggregate {
    tAggregate kind = agNone;
    int field = -1;  // agCount counts rows and needs no field; over a yes/no field it counts the yes rows
  };
  // A field and the value it holds in the rows of one group (NULL: no value).
  struct TFieldValue {
    int field = -1;
    TDbValue value;
  };
  struct TGroupRow {
    TDbValue key;
    qint64 count = 0;
    QList<TDbValue> values;  // one per aggregate asked for
  };
  // Whether a total of that kind can be made of the field: Sum and Average of
  // numbers, Min and Max of numbers, texts and times, Count always; never of
  // a field the program computes.
  static bool AggregateAllowed(tAggregate kind, const TField* field);
  // An engine's total as Aggregates gives it (see there).
  static TDbValue AggregateValue(tAggregate kind, const TField* field, const TDbValue& raw);
  // Whether totals and groups can be had without showing every row to
  // OnFilterRecord (a table with a record filter callback cannot).
  virtual bool CanAggregate() const { return true; }
  // Totals over the rows (range, master link, filters and view condition),
  // within one group when given: one value per aggregate (null for agNone
  // and for totals of no rows; a count of no rows is 0). Sum and Min/Max keep
  // the field's kind of value (sums of whole numbers are 64-bit), Average is
  // a float, or an amount for amounts. Throws EDatabaseError (dbeInvalidValue)
  // for a total AggregateAllowed refuses; empty when !CanAggregate().
  virtual QList<TDbValue> Aggregates(const QList<TAggregate>& aggregates, const QList<TFieldValue>& within = {});
  // The groups of the rows on a field, within a group of other fields, in
  // the field's order (NULL first; descending: reversed) with their number of
  // rows and totals: count groups after the group after (nullptr: from the
  // first). Empty when !CanAggregate().
  virtual std::vector<TGroupRow> Groups(int field, bool descending, const QList<TFieldValue>& within,
                                        const TDbValue* after, int count, const QList<TAggregate>& aggregates = {});
  // The rows of one group in the dataset's order, as PeekRows reads them.
  virtual TRowBatch PeekGroupRows(const QList<TFieldValue>& within, const TDbRow* from, bool forward, int count);

 protected:
  // --- what a kind of dataset provides ------------------------------------
  // Opening: make the fields (CreateField) and get ready to read.
  virtual void DoOpen() = 0;
  virtual void DoClose() = 0;
  // The rows are read through a cursor over raw rows (before OnFilterRecord):
  // each call leaves the cursor on a row and returns false when there is none
  // in that direction (the cursor then stays where it was).
  virtual bool CursorFirst() = 0;
  virtual bool CursorLast() = 0;
  virtual bool CursorNext() = 0;
  virtual bool CursorPrior() = 0;
  virtual TDbRow* CursorRow() = 0;  // nullptr when the cursor stands on no row
  // Moves the cursor to the first row (in order) matching the condition,
  // starting after the current one when from is true; false when none.
  struct TCondition {
    QList<int> fields;
    QList<TDbValue> values;
    int options = 0;
    // Leading order fields compared as a key (FindNearest): at or after.
    bool nearest = false;
  };
  virtual bool CursorSeek(const TCondition& condition, bool afterCurrent) = 0;
  // The cursor back on a row it stood on before (by its key); false when the
  // row is gone (the cursor then stands on the next row, or the last).
  virtual bool CursorGoto(const TDbRow& row) = 0;
  virtual TDbRow RowKey(const TDbRow& row) const = 0;
  virtual qint64 CountRows() = 0;  // rows of the range and SQL filter, without OnFilterRecord
  // Re-reads the rows after a change of order, range or filter (the cursor
  // stands on no row afterwards).
  virtual void Reposition() = 0;
  virtual void RefreshRows() = 0;
  // Writes.
  virtual bool CanModifyRows() const { return true; }
  virtual void InitNewRecord(TDbRow& row, std::vector<bool>& assigned);
  virtual void InsertRow(TDbRow& row,
                         const std::vector<bool>& assigned) = 0;  // row: filled in with what the engine set
  virtual void UpdateRow(const TDbRow& oldRow, TDbRow& row, const std::vector<bool>& changed) = 0;
  virtual void DeleteRow(const TDbRow& row) = 0;
  // An edit begins on the row: a kind that shares its rows with other
  // sessions reads it again (and may lock it) and fails when another holds
  // it or it is gone.
  virtual void BeginRowEdit(TDbRow&) {}
  // The edit ended: posted, cancelled or closed.
  virtual void EndRowEdit() {}
  // Runs a post's before-post event and its write together: a dataset on a
  // database runs both in one transaction, so that what the event writes
  // (a stock change, a counter) stands or falls with the row.
  virtual void RunPost(const std::function<void()>& work) { work(); }
  // A write whose AfterWrite failed went back with its transaction: the
  // rows read around it are read again, on the row the cursor stood on.
  void WriteTakenBack(const TDbRow& position);
  // The order changed (index name or fields); called while open.
  virtual void OrderChanged() = 0;
  void ReorderKeepingPosition();
  // Resolves the current order into fields with their direction.
  virtual QList<QPair<int, bool>> ResolveOrder() const;
  // The order rows are read in, down to the term that makes it exact (the
  // tie-breaker): positions in a row with their direction.
  virtual QList<QPair<int, bool>> RowOrder() const { return ResolveOrder(); }

  // For DoOpen: fields in order. An existing field of that name keeps its attributes.
  TField& CreateField(const QString& name, tDbFieldType type, int size, bool readOnly, bool required, bool autoInc,
                      bool uniCi);
  // For DoOpen of kinds that read their rows while opening: the fields are
  // all made (those of an earlier open that were not made again are gone),
  // so that rows can be laid out and their calculated fields computed.
  // Open settles them itself after DoOpen.
  void FieldsMade();
  // For DoClose of kinds that drop their fields.
  int DataFieldCount() const { return dataFieldCount_; }
  // The calculated fields and the filter callback on a row fresh from the engine.
  void CalculateFields(TDbRow& row);
  // For a row the cursor moved onto by a search: its calculated fields are
  // computed when one of them is first read (or the row is handed out
  // whole), not on the move itself, which is all most searches need. Kinds
  // forget it (ForgetLazyCalculation) before the row leaves their store.
  void CalculateFieldsWhenRead(TDbRow& row);
  void ForgetLazyCalculation(const TDbRow* row) {
    if (row == lazyCalcRow_)
      lazyCalcRow_ = nullptr;
  }
  void ForgetLazyCalculation() { lazyCalcRow_ = nullptr; }
  // Computes the waiting row's calculated fields now (before its store moves
  // the rows it holds).
  void SettleLazyCalculation() {
    if (lazyCalcRow_)
      CalculateLazyRow();
  }
  // The row's calculated fields, when they still wait to be computed.
  void SettleCalculation(const TDbRow* row) const {
    if (row != nullptr && row == lazyCalcRow_)
      const_cast<TDataSet*>(this)->CalculateLazyRow();
  }
  bool AcceptRow(TDbRow& row);
  // The SQL-able filter of the filter text (empty when off).
  const TDbFilter& ActiveFilter() const { return activeFilter_; }
  // The record filter written as a condition (empty when off).
  const TDbFilter& ActiveCondition() const { return activeCondition_; }
  // A grid view's condition (empty when none).
  const TDbFilter& ActiveViewCondition() const { return activeViewCondition_; }
  // Whether a row read from the engine passes the view's condition (kinds
  // that filter rows themselves).
  bool MatchesFilters(const TDbRow& row) const;
  QList<TFilterField> FilterFields() const;
  // Checks the totals and the group fields asked for; throws EDatabaseError
  // (dbeInvalidValue).
  void CheckAggregates(const QList<TAggregate>& aggregates, const QList<TFieldValue>& within) const;
  // Range values on the leading order fields (master range first).
  struct TRangeBound {
    QList<TDbValue> start;
    QList<TDbValue> end;
    bool empty = false;  // a master without rows: no row can match
    // SetPrefixRange: the first order field begins with prefixText.
    bool prefix = false;
    QString prefixText;
    TDbValue prefixOrEqual;
  };
  TRangeBound EffectiveRange() const;
  QList<int> FieldIndexes(const QString& fields) const;

  void DataEvent(int kind, TField* field = nullptr);
  void RecordEvent(const TDbRow& before, const TDbRow* after);
  enum { deScroll, deChanged, deRecord, deState, deActive };
  void MasterChanged();
  bool UpdateMasterKey();
  // A detail that took its master's key without reading: its rows now. Every
  // use of the rows, the cursor or the position passes here first.
  void SettleMasterRead() const {
    if (masterReadPending_)
      const_cast<TDataSet*>(this)->ReadForMaster();
  }
  // Whether the kind may leave a detail's rows unread until they are used.
  virtual bool DefersMasterReads() const { return false; }

 private:
  friend class TField;
  friend class TMasterLink;
  void CheckActive() const;
  void CheckBrowseMode();
  void SetState(tDataSetState state);
  bool StepForward(bool fromStart);
  bool StepBackward(bool fromEnd);
  // Onto the first (last) row the filter accepts, or off every row.
  void PositionFirst();
  void PositionLast();
  void InternalInsert(bool append);
  void RebuildFilter();
  void ClearPosition();
  bool SeekAccepted(const TCondition& c);
  void CheckRequired();
  void AfterReposition();
  // Whether nothing would see the detail follow its master now.
  bool MasterReadMayWait() const;
  void ReadForMaster();
  void CalculateLazyRow();
  // The record fields read from now, calculated fields as they stand.
  const TDbRow* CurrentRecord() const;

  tDataSetState state_ = dsInactive;
  QObject* owner_ = nullptr;
  std::vector<std::unique_ptr<TField>> fields_;
  int dataFieldCount_ = 0;
  bool eof_ = true;
  bool bof_ = true;
  bool onRow_ = false;  // the cursor stands on an accepted row
  bool modified_ = false;
  bool readOnly_ = false;
  TDbRow editRow_;
  TDbRow oldRow_;
  std::vector<bool> assigned_;
  const TDbRow* calcRow_ = nullptr;  // the row of dsCalcFields / dsFilter
  tDataSetState savedState_ = dsInactive;
  QString indexName_, indexFieldNames_;
  void DropRangeOfOrder();
  QList<TDbValue> rangeStart_, rangeEnd_;
  bool prefixRange_ = false;
  QString prefixText_;
  TDbValue prefixOrEqual_;
  QString filterText_;
  bool filtered_ = false;
  int filterOptions_ = 0;
  TDbFilter activeFilter_;
  QString conditionText_;
  QList<TDbValue> conditionValues_;
  TDbFilter activeCondition_;
  QString viewConditionText_;
  QList<TDbValue> viewConditionValues_;
  TDbFilter activeViewCondition_;
  int controlsDisabled_ = 0;
  bool changedWhileDisabled_ = false;
  QList<TDataLink*> links_;
  TDataSource* masterSource_ = nullptr;
  QString masterFields_;
  std::unique_ptr<TDataLink> masterLink_;
  TDbRow masterKey_;
  bool masterKeyValid_ = false;
  // The master's key is taken; the rows still are those of the one before.
  bool masterReadPending_ = false;
  // While its own write runs (AfterWrite), a change of the master is the
  // detail's own doing and no reason to post or re-read it.
  bool writing_ = false;
  // The row whose calculated fields are still to be computed.
  const TDbRow* lazyCalcRow_ = nullptr;
};

// Ties a dataset to controls and data-aware code: DataSet, change events.
class TDataSource {
 public:
  explicit TDataSource(TDataSet* dataSet = nullptr);
  ~TDataSource();
  TDataSource(const TDataSource&) = delete;
  TDataSource& operator=(const TDataSource&) = delete;

  QString Name;
  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  tDataSetState State() const { return dataSet_ ? dataSet_->State() : dsInactive; }

  // The current record or a field of it changed (field nullptr: the record or the rows).
  std::function<void(TDataSource&, TField*)> OnDataChange;
  std::function<void(TDataSource&)> OnStateChange;

  void AddLink(TDataLink* link);
  void RemoveLink(TDataLink* link);

 private:
  class TRelay;
  TDataSet* dataSet_ = nullptr;
  bool enabled_ = true;
  std::unique_ptr<TRelay> relay_;
  QList<TDataLink*> links_;
};

// Splits "a;b; c" into trimmed field names.
QStringList SplitFieldNames(const QString& fields);

}  // namespace brevanto
