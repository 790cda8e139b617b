#pragma once
// The SQLite engine of the database layer (used only through TDbConnection).

#include "platform/db/U_DbConnection.h"

namespace brevanto {

std::unique_ptr<TDbConnection> OpenSQLiteConnection(const TDbConnectionParams& params);
void CreateSQLiteDatabase(const TDbConnectionParams& params);
bool SQLiteDatabaseExists(const TDbConnectionParams& params);
void DropSQLiteDatabase(const TDbConnectionParams& params);

// SQLite's "UNI_CI" collation callback (UTF-8 texts, see U_DbText.h) (UTF-8 texts), for a benchmark's
// raw engine loop on the layer's tables.
int UniCiCollationCallback(void*, int na, const void* a, int nb, const void* b);

}  // namespace brevanto
