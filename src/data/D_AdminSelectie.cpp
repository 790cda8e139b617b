#include "data/D_AdminSelectie.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void AdminSelectieOpenen(const QString&) {
  BR_NOT_BUILT_YET("TAdminSelectie.AdminOpenen");
}

}  // namespace brevanto
