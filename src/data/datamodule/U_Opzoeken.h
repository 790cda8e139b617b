#pragma once
// The one road of the lookups to the open administration's database: a
// statement of the program's own text with every value bound, on the data
// module's connection, read at once. A lookup asks the engine for the few
// rows it needs through an index; it never walks a table itself.

#include "platform/db/U_DbConnection.h"

namespace brevanto {

// The rows of the statement (its values bound in order).
TDbResult OpzoekRijen(const QString& sql, const QList<TDbValue>& params = {});
// The first value of the first row; null when there is none.
TDbValue OpzoekWaarde(const QString& sql, const QList<TDbValue>& params = {});
// The data module's connection (throws when no administration is open).
TDbConnection& OpzoekVerbinding();

}  // namespace brevanto
