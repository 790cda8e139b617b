#pragma once
// Copies a whole database into an empty one on another (or the same) engine:
// every table as the source's own catalogue holds it (columns, key, indexes,
// triggers), all rows, and the identity counters (so that a number handed
// out before is not handed out again, also when its row was deleted). The
// copy runs in one transaction on the target: it is there completely or not
// at all.
//
// It serves the move of an administration's local database to its server.

#include "platform/db/U_DbConnection.h"

#include <functional>

namespace brevanto {

// progress(table, tables done, tables in all) before each table; it may
// throw EAbort to stop (nothing is left in the target then).
void CopyDatabase(TDbConnection& source, TDbConnection& target,
                  const std::function<void(const QString& table, int done, int total)>& progress = {});

// Values of a unique key or index that the target would take for one row:
// texts of "UNI_CI" columns that differ only where the layer's text rule
// folds them together. A database made under an older rule can hold them;
// a copy would fail on them halfway, so they are found before it starts.
struct TFoldCollision {
  QString table;
  QStringList values;  // the spellings, each as the key's values joined by ", "
};
// At most limit collisions, in the order of the tables.
QList<TFoldCollision> FoldCollisions(TDbConnection& source, int limit = 20);

// The value an identity column handed out last (0 when none yet).
qint64 IdentityCounter(TDbConnection& connection, const QString& table, const QString& column);

}  // namespace brevanto
