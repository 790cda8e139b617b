#include "shopconfig/D_CatalogusWizard.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

bool CatalogusWizardTerugzetten(const QString&, const QString&, QString&, QString&) {
  BR_NOT_BUILT_YET("TCatalogusWizard.Terugzetten");
  return false;
}

}  // namespace brevanto
