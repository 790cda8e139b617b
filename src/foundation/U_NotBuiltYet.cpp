/*
 * Keeps a running total and a count per routine name; the total goes up first, outside the try, so
 * it counts even when the table throws.
 */
#include "foundation/U_NotBuiltYet.h"

#include <QHash>
#include <QString>

namespace brevanto {
namespace {
int total = 0;
QHash<QString, int>& Calls() {
  static QHash<QString, int> calls;
  return calls;
}
}  // namespace

void NotBuiltYet(const char* routine) noexcept {
  ++total;
  try {
    ++Calls()[QString::fromLatin1(routine)];
  } catch (...) {
  }
}

int NotBuiltYetTotal() noexcept {
  return total;
}

int NotBuiltYetCalls(const char* routine) noexcept {
  return Calls().value(QString::fromLatin1(routine));
}

}  // namespace brevanto
