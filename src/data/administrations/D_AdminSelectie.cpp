/*
 * Runs the selection window's open without showing that window, and sorts the result into three
 * outcomes with the help of a shared flag.
 */
#include "data/administrations/D_AdminSelectie.h"

#include "data/administrations/D_BedrijfSelecteren.h"
#include "data/administrations/D_Inloggen.h"

#include <QScopeGuard>

namespace brevanto {

tHeropenUitslag AdminSelectieOpenen(const QString& map, const QString& inlogReden) {
  // Reset here too, because a folder that is no administration is refused before OpenAdmin clears
  // the flag.
  OpenAdminZonderInlog = false;
  InlogReden = inlogReden;
  // Clears the reason on every return, so that a later login does not carry it.
  const auto terug = qScopeGuard([] { InlogReden.clear(); });
  TBedrijfSelecterenDialoog dialoog;
  if (dialoog.OpenAdminFolder(map))
    return tHeropenUitslag::huGeopend;
  return OpenAdminZonderInlog ? tHeropenUitslag::huZonderInlog : tHeropenUitslag::huMislukt;
}

}  // namespace brevanto
