#pragma once
// For benchmarks that set the layer beside the engine's own interface: the
// statements one connection runs, as the engine gets them, with the values
// bound to their parameters in the engine's order, so that the benchmark's
// raw loop does exactly the same statements. One connection at a time is
// watched; nothing is recorded while no hook is set.

#include "platform/db/U_DbSql.h"
#include "platform/db/U_DbValue.h"

#include <QList>
#include <QString>

#include <functional>

namespace brevanto {

class TDbConnection;

using tEngineStatementHook = std::function<void(const QString& engineSql, const QList<TDbValue>& values)>;

// Watches db from now on (another connection watched before is let go); an
// empty function stops watching.
void SetEngineStatementHook(const TDbConnection& db, tEngineStatementHook hook);

// Called by the connection after each statement it ran: the translated
// statement and the values as the caller gave them ("?" order, or the
// slots' order for named parameters).
void EngineStatementSeen(const TDbConnection& db, const TDbTranslatedSql& translated, const QList<TDbValue>& values);

}  // namespace brevanto
