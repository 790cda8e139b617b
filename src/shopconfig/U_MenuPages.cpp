#include "shopconfig/U_MenuPages.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void MenuPaginasZichtbaarMaken(TDbConnection& db, bool footerMenu) {
  (void)db;
  (void)footerMenu;
  BR_NOT_BUILT_YET("MenuPaginasZichtbaarMaken");
}

}  // namespace brevanto
