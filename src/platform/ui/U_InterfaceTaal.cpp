/*
 * Holds one program-wide locale; until SetInterfaceLocale is called, readers get Qt's default
 * locale.
 */
#include "platform/ui/U_InterfaceTaal.h"

#include <optional>

namespace brevanto {

namespace {
std::optional<QLocale>& Gezet() {
  static std::optional<QLocale> locale;
  return locale;
}
}  // namespace

QLocale InterfaceLocale() {
  return Gezet().value_or(QLocale());
}

void SetInterfaceLocale(const QLocale& locale) {
  Gezet() = locale;
}

}  // namespace brevanto
