/*
 * Holds one process-wide pair of watched connection and hook, and hands that connection's
 * statements to the hook with their values in the engine's parameter order.
 */
#include "platform/db/U_DbEngineHook.h"

namespace brevanto {

namespace {

struct rWacht {
  const TDbConnection* db = nullptr;
  tEngineStatementHook hook;
};

rWacht& Wacht() {
  static rWacht w;
  return w;
}

}  // namespace

void SetEngineStatementHook(const TDbConnection& db, tEngineStatementHook hook) {
  Wacht().db = hook ? &db : nullptr;
  Wacht().hook = std::move(hook);
}

void EngineStatementSeen(const TDbConnection& db, const TDbTranslatedSql& translated, const QList<TDbValue>& values) {
  const rWacht& w = Wacht();
  if (w.db != &db || !w.hook)
    return;
  // Positional values stand in "?" order; named ones come in slot order.
  QList<TDbValue> waarden;
  waarden.reserve(translated.params.size());
  for (qsizetype i = 0; i < translated.params.size(); ++i) {
    // With values a, b and positions 1, 0 the hook gets b, a; a position of -1 takes the value at
    // index i.
    const int p = translated.params[i].position;
    waarden << (p >= 0 && p < values.size() ? values[p] : values.value(i));
  }
  w.hook(translated.text, waarden);
}

}  // namespace brevanto
