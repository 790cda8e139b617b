#include "shopconfig/U_LinkTagKiezen.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

bool ArtikelLinkTagKiezen(QString& nummer, QString& omschrijving) {
  Q_UNUSED(nummer);
  Q_UNUSED(omschrijving);
  BR_NOT_BUILT_YET("ArtikelLinkTagKiezen");
  return false;
}

bool GroepLinkTagKiezen(QString& groepId, QString& naam) {
  Q_UNUSED(groepId);
  Q_UNUSED(naam);
  BR_NOT_BUILT_YET("GroepLinkTagKiezen");
  return false;
}

bool ContentLinkTagKiezen(QString& nummer, QString& naam) {
  Q_UNUSED(nummer);
  Q_UNUSED(naam);
  BR_NOT_BUILT_YET("ContentLinkTagKiezen");
  return false;
}

}  // namespace brevanto
