#pragma once
// Small questions the customers window's files ask of a table component.

#include "platform/db/U_DataSet.h"

namespace brevanto::klanten {

// Open and being edited or inserted.
inline bool InBewerking(const TDataSet* ds) {
  return ds && ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert);
}

// Open with at least one row.
inline bool HeeftRijen(TDataSet* ds) {
  return ds && ds->Active() && !ds->IsEmpty();
}

}  // namespace brevanto::klanten
