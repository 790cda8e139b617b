#pragma once
// The program's query class and the plain routines that run SQL on the
// administration's database.
//
// TMBQuery.Open reports failures as TMBTable.Open does and says nothing when
// the database cannot be reached (dbeCannotConnect, the original's 1100);
// ExecSQL passes failures on. Every value goes to the engine as a bound
// parameter, never into the statement's text.

#include "data/datamodule/MBTable.h"
#include "platform/db/U_DbPagedQuery.h"
#include "platform/db/U_DbQuery.h"

namespace brevanto {

class TMBQuery : public TDbQuery {
 public:
  // Without a database the query uses the one named kCompanyDatabaseName.
  explicit TMBQuery(TDbDatabase* database = nullptr);
  void Open();
};

// A window's list: a statement read a page at a time by key (see
// U_DbPagedQuery.h), opened under the same failure policy as TMBQuery: a
// failure is reported to the user (nothing when the database cannot be
// reached) and leaves the list closed, so that callers test Active.
class TMBPagedQuery : public TDbPagedQuery {
 public:
  // Without a database the list uses the one named kCompanyDatabaseName.
  explicit TMBPagedQuery(TDbDatabase* database = nullptr);
  void Open();
};

// Runs one statement on the administration's database under the busy cursor;
// a failure reaches the caller after the query is gone and the cursor back.
void ExecCompanySql(const QString& sql);
// Runs the statement on a pool thread, on a connection of its own, while
// this thread keeps handling events (polling every 500 ms); returns when it
// has ended. A failure is not reported.
void MBQuery_Admin_ExecSQLInThread(const QString& sql);
// A new query on the statement, executed (a SELECT is then open on its rows);
// the caller owns it. Failures reach the caller.
std::unique_ptr<TMBQuery> OpenCompanyQuery(const QString& sql);
// The same with the values of its "?" parameters, in order.
std::unique_ptr<TMBQuery> OpenCompanyQuery(const QString& sql, const QList<TDbValue>& params);
// Whether table has a row whose field equals value (and, when secondField is
// not empty, whose secondField equals secondValue). The table and field names
// come from the program's own code; the values are bound as text or as
// numbers as the flags say.
bool RecordExists(const QString& table, const QString& field, const QString& value, bool valueIsText,
                  const QString& secondField = {}, const QString& secondValue = {}, bool secondIsText = true);
// The resultField (as text) of the first row of table whose keyField equals
// keyValue; empty text when there is none.
QString LookupFieldValue(const QString& table, const QString& resultField, const QString& keyField,
                         const QString& keyValue, bool keyIsText);

}  // namespace brevanto
