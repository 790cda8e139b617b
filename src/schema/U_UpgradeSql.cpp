/*
 * Writes the cut to a whole number in the connected engine's dialect: CAST on SQLite, otherwise
 * TRUNC.
 */
#include "schema/U_UpgradeSql.h"

namespace brevanto {

QString SqlTruncate(const TDbConnection& db, const QString& expression) {
  return db.Engine() == deSQLite ? QStringLiteral("CAST(%1 AS INTEGER)").arg(expression)
                                 : QStringLiteral("TRUNC(%1)").arg(expression);
}

}  // namespace brevanto
