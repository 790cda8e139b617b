#pragma once
// The program's query class: a query whose Open reports a failure (nothing
// for a server that cannot be reached) and leaves the query closed.
//
// A first form, enough for the data module; the full triage replaces it.

#include "platform/db/U_DbQuery.h"

namespace brevanto {

class TMBQuery : public TDbQuery {
 public:
  explicit TMBQuery(TDbDatabase* database = nullptr) : TDbQuery(database) {}
  void Open();
};

}  // namespace brevanto
