#pragma once
// An expression of the upgrade steps that the two engines write differently.
// It belongs with the database layer's dialect helpers; until the layer
// offers it, it lives here, next to its only user.

#include "platform/db/U_DbConnection.h"

#include <QString>

namespace brevanto {

// A number cut towards zero to a whole number (CAST AS INTEGER cuts on
// SQLite but rounds on PostgreSQL).
QString SqlTruncate(const TDbConnection& db, const QString& expression);

}  // namespace brevanto
