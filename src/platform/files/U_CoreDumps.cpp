/*
 * Sets the core size limit to zero; if the system refuses, a soft limit already at zero counts as
 * success.
 */
#include "platform/files/U_CoreDumps.h"

#include <sys/resource.h>

namespace brevanto {

bool SwitchCoreDumpsOff() {
  const rlimit none{0, 0};
  if (::setrlimit(RLIMIT_CORE, &none) == 0)
    return true;
  rlimit current{};
  return ::getrlimit(RLIMIT_CORE, &current) == 0 && current.rlim_cur == 0;
}

}  // namespace brevanto
