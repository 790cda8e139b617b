#include "shopconfig/U_LinkTagKiezen.h"

#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/D_ArtikelgroepSelecteren.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "shopconfig/U_WebwinkelGroepID.h"

namespace brevanto {

bool ArtikelLinkTagKiezen(QString& nummer, QString& omschrijving) {
  // A shortcut links to its mother's page, under the picked row's text.
  const rArtikelKeuze keuze = ArtikelKiezen();
  if (!keuze.Gekozen())
    return false;
  nummer = QString::number(keuze.artikelnr);
  omschrijving = keuze.omschrijving;
  return true;
}

bool GroepLinkTagKiezen(QString& groepId, QString& naam) {
  // Accepting without a node reads as no choice.
  GekozenNiveau = GekozenNummer = -1;
  GekozenNaam.clear();
  if (RunDialog(ArtikelgroepSelecterenDialoog) != kMrOk || GekozenNummer == -1)
    return false;
  groepId = WebwinkelGroepID(GekozenNiveau, GekozenNummer);
  naam = GekozenNaam;
  return true;
}

bool ContentLinkTagKiezen(QString& nummer, QString& naam) {
  Q_UNUSED(nummer);
  Q_UNUSED(naam);
  BR_NOT_BUILT_YET("ContentLinkTagKiezen");
  return false;
}

}  // namespace brevanto
