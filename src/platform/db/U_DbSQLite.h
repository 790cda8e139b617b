#pragma once
// The SQLite engine of the database layer (used only through TDbConnection).

#include "platform/db/U_DbConnection.h"

namespace brevanto {

std::unique_ptr<TDbConnection> OpenSQLiteConnection(const TDbConnectionParams& params);
void CreateSQLiteDatabase(const TDbConnectionParams& params);
bool SQLiteDatabaseExists(const TDbConnectionParams& params);
void DropSQLiteDatabase(const TDbConnectionParams& params);

}  // namespace brevanto
