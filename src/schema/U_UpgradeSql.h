#pragma once
// The few expressions of the upgrade steps that the two engines write
// differently. They belong in the database layer's dialect helpers; until the
// layer offers them they live here, next to their only users.

#include "platform/db/U_DbConnection.h"

#include <QString>

namespace brevanto {

// The date part of a time stamp expression, as a DATE value.
QString SqlDateOf(const TDbConnection& db, const QString& expression);
// A number cut towards zero to a whole number (CAST AS INTEGER cuts on
// SQLite but rounds on PostgreSQL).
QString SqlTruncate(const TDbConnection& db, const QString& expression);

}  // namespace brevanto
