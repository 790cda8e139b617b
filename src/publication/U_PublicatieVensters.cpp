#include "publication/U_PublicatieVensters.h"

#include "foundation/U_FormRunner.h"
#include "foundation/U_NotBuiltYet.h"
#include "publication/transport/D_FTPProfielen.h"

namespace brevanto {

int TExportDialoog() {
  BR_NOT_BUILT_YET("TExportDialoog");
  return 0;
}

// The window's one instance (its class shares the runner's name).
class TFTPProfielenDialoog* FTPProfielenDialoog = nullptr;

int TFTPProfielenDialoog() {
  return RunDialog(FTPProfielenDialoog, /*freeAfter=*/true, /*tag=*/0);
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
