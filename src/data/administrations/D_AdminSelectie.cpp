#include "data/administrations/D_AdminSelectie.h"

#include "data/administrations/D_BedrijfSelecteren.h"

namespace brevanto {

void AdminSelectieOpenen(const QString& map) {
  TBedrijfSelecterenDialoog dialoog;
  dialoog.OpenAdminFolder(map);
}

}  // namespace brevanto
