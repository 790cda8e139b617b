/*
 * Rows live in process memory, while the inherited row-set code does the storing, ordering and
 * cursor work. Declared fields collect in defs_ and are turned into real fields on each open,
 * which also starts with no rows and numbering at 1. The last value of a row is its id, by which
 * updates and deletes find the stored copy.
 */
#include "platform/db/U_MemTable.h"

namespace brevanto {

TMemTable::~TMemTable() {
  try {
    Close();
  } catch (...) {
  }
}

void TMemTable::AddField(const QString& name, tDbFieldType type, int size, bool uniCi) {
  if (Active())
    throw EDatabaseError(dbeInvalidState,
                         QStringLiteral("%1: fields are declared while the table is closed").arg(Name));
  defs_.append({name, type, type == ftString ? size : 0, false, uniCi && IsTextType(type)});
}

void TMemTable::AddAutoIncField(const QString& name) {
  if (Active())
    throw EDatabaseError(dbeInvalidState,
                         QStringLiteral("%1: fields are declared while the table is closed").arg(Name));
  defs_.append({name, ftInteger, 0, true});
}

void TMemTable::RemoveFieldDefs() {
  if (Active())
    throw EDatabaseError(dbeInvalidState,
                         QStringLiteral("%1: fields are declared while the table is closed").arg(Name));
  defs_.clear();
}

void TMemTable::DoOpen() {
  for (const auto& d : defs_)
    CreateField(d.name, d.type, d.size, d.autoInc, false, d.autoInc, d.uniCi);
  ClearRows();
  autoIncNext_ = 1;
}

void TMemTable::DoClose() {
  ClearRows();
}

// Numbering goes on after this: only DoOpen sets autoIncNext_ back to 1.
void TMemTable::EmptyTable() {
  if (!Active()) {
    ClearRows();
    return;
  }
  Cancel();
  ClearRows();
  Refresh();
}

void TMemTable::InsertRow(TDbRow& row, const std::vector<bool>&) {
  // Only a null is numbered, and the number goes into the caller's row before AddRow stores it.
  for (int i = 0; i < DataFieldCount(); ++i)
    if (Field(i)->IsAutoInc() && row[i].IsNull())
      row[i] = TDbValue(static_cast<std::int64_t>(autoIncNext_++));
  const qint64 id = AddRow(row);
  StandOnAdded(id);
}

void TMemTable::UpdateRow(const TDbRow& oldRow, TDbRow& row, const std::vector<bool>&) {
  const qint64 id = oldRow.back().Int();
  TDbRow* stored = RowById(id);
  if (!stored)
    throw EDatabaseError(dbeRecordChanged, QStringLiteral("%1: record not found").arg(Name));
  // The id behind the data fields stays untouched, and calculated fields are worked out again from
  // the new values.
  for (int i = 0; i < DataFieldCount(); ++i)
    (*stored)[i] = row[i];
  CalculateFields(*stored);
  StandOn(id);
}

void TMemTable::DeleteRow(const TDbRow& row) {
  RemoveRow(row.back().Int());
}

}  // namespace brevanto
