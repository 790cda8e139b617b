#pragma once
// The program's table class: a table of the database whose Open never lets
// an ordinary failure escape (it reports it and leaves the table closed) and
// whose Post reports a duplicate key instead of raising.
//
// A first form, enough for the data module; the full triage of the open and
// post failures replaces it.

#include "platform/db/U_DbTable.h"

namespace brevanto {

class TMBTable : public TDbTable {
 public:
  explicit TMBTable(TDbDatabase* database = nullptr) : TDbTable(database) {}

  // When true, Post passes every failure to the caller.
  bool NoPostError = false;

  // Hides TDataSet::Open: reports a failure and leaves the table closed.
  void Open();
  void Post();
  bool Locate(const QString& fields, const QList<TDbValue>& values, int options = 0) override;
};

}  // namespace brevanto
