#include "publication/U_PublicatieVensters.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

int TExportDialoog() {
  BR_NOT_BUILT_YET("TExportDialoog");
  return 0;
}

int TFTPProfielenDialoog() {
  BR_NOT_BUILT_YET("TFTPProfielenDialoog");
  return 0;
}

int TVergelijkingsites2Dialoog() {
  BR_NOT_BUILT_YET("TVergelijkingsites2Dialoog");
  return 0;
}

int TVergelijkingsitesDefinitiesDialoog(int /*cTag*/) {
  BR_NOT_BUILT_YET("TVergelijkingsitesDefinitiesDialoog");
  return 0;
}

int SiteAanmakenUitvoeren(tPublicatieTypes /*cType*/, tPublicatieOfVoorbeeld /*cPublicatieOfVoorbeeld*/,
                          const QList<int>& /*cArtikelen*/) {
  BR_NOT_BUILT_YET("SiteAanmakenUitvoeren");
  return 0;
}

}  // namespace brevanto
