#pragma once
// The PostgreSQL engine of the database layer (used only through TDbConnection).

#include "platform/db/U_DbConnection.h"

namespace brevanto {

std::unique_ptr<TDbConnection> OpenPostgresConnection(const TDbConnectionParams& params);
void CreatePostgresDatabase(const TDbConnectionParams& params);
bool PostgresDatabaseExists(const TDbConnectionParams& params);
void DropPostgresDatabase(const TDbConnectionParams& params);

}  // namespace brevanto
