#include "schema/U_UpgradeSql.h"

namespace brevanto {

QString SqlDateOf(const TDbConnection& db, const QString& expression) {
  // SQLite keeps time stamps as text; its CAST AS DATE would give a number.
  return db.Engine() == deSQLite ? QStringLiteral("date(%1)").arg(expression)
                                 : QStringLiteral("CAST(%1 AS DATE)").arg(expression);
}

QString SqlTruncate(const TDbConnection& db, const QString& expression) {
  return db.Engine() == deSQLite ? QStringLiteral("CAST(%1 AS INTEGER)").arg(expression)
                                 : QStringLiteral("TRUNC(%1)").arg(expression);
}

}  // namespace brevanto
