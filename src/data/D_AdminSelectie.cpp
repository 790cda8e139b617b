/*
 * Passes the folder to a selection dialog that lives only for this call.
 */
#include "data/D_AdminSelectie.h"

#include "data/D_BedrijfSelecteren.h"

namespace brevanto {

void AdminSelectieOpenen(const QString& map) {
  TBedrijfSelecterenDialoog dialoog;
  dialoog.OpenAdminFolder(map);
}

}  // namespace brevanto
