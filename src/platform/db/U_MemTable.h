#pragma once
// An in-memory dataset: the data module's memory tables (chart figures, the
// till queue, the barcode queue). The same dataset class as the database's
// tables, over rows kept in the process; fields are declared before the
// first open, an auto-increment field numbers new rows, orders may be
// descending (SetIndexFieldNames("Omzet DESC")). Closing empties it.

#include "platform/db/U_DbRowSet.h"

namespace brevanto {

class TMemTable : public TRowSetDataSet {
 public:
  TMemTable() = default;
  ~TMemTable() override;

  // Declares a field (while closed); a "UNI_CI" text compares, sorts and
  // matches without regard to case as such a column of a table does.
  void AddField(const QString& name, tDbFieldType type, int size = 0, bool uniCi = false);
  // An integer field that numbers new rows 1, 2, 3, ... (read-only).
  void AddAutoIncField(const QString& name);
  // Removes every declared field (while closed): a dataset whose fields are
  // made per use declares them again.
  void RemoveFieldDefs();
  // Removes every row (open or not).
  void EmptyTable();

 protected:
  void DoOpen() override;
  void DoClose() override;
  void InsertRow(TDbRow& row, const std::vector<bool>& assigned) override;
  void UpdateRow(const TDbRow& oldRow, TDbRow& row, const std::vector<bool>& changed) override;
  void DeleteRow(const TDbRow& row) override;

 private:
  struct TDef {
    QString name;
    tDbFieldType type;
    int size;
    bool autoInc;
    bool uniCi = false;
  };
  QList<TDef> defs_;
  qint64 autoIncNext_ = 1;
};

}  // namespace brevanto
