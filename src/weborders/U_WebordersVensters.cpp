/*
 * Holds the one shared window pointer, which starts out null, and four entry points that each
 * report themselves as not built and then return 0, the cancelled result.
 */
#include "weborders/U_WebordersVensters.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

QDialog* BestellingenVerwerken5Dialoog = nullptr;

int TAutoTasksDialoog() {
  BR_NOT_BUILT_YET("TAutoTasksDialoog");
  return 0;
}

int TBestellingenVerwerken5Dialoog() {
  BR_NOT_BUILT_YET("TBestellingenVerwerken5Dialoog");
  return 0;
}

int TPostedForms_Dialoog() {
  BR_NOT_BUILT_YET("TPostedForms_Dialoog");
  return 0;
}

int TAPIKoppelingMetExterneERP_Dialoog(int /*cTag*/) {
  BR_NOT_BUILT_YET("TAPIKoppelingMetExterneERP_Dialoog");
  return 0;
}

}  // namespace brevanto
