#include "foundation/U_NotBuiltYet.h"

#include <QHash>
#include <QString>

namespace brevanto {
namespace {
QHash<QString, int>& Calls() {
  static QHash<QString, int> calls;
  return calls;
}
}  // namespace

void NotBuiltYet(const char* routine) noexcept {
  try {
    ++Calls()[QString::fromLatin1(routine)];
  } catch (...) {
  }
}

int NotBuiltYetCalls(const char* routine) noexcept {
  return Calls().value(QString::fromLatin1(routine));
}

}  // namespace brevanto
