#include "shopconfig/D_CatalogusWizard.h"

#include "data/administrations/D_BedrijfSelecteren.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

bool CatalogusWizardNieuweAdministratieTonen() {
  // The wizard that sets up a shop has no pages of its own yet.
  BR_NOT_BUILT_YET("TCatalogusWizard.NieuweAdministratieTonen");
  return false;
}

bool CatalogusWizardTerugzetten(const QString& voorstelNaam, const QString& voorstelRoot, QString& naam,
                                QString& root) {
  // Until the wizard sets up a shop, restoring asks only the name the
  // administration gets among the others; the proposed root stays.
  const QString titel = WoordSnelVertalen(QStringLiteral("Back-up terugzetten"));
  for (;;) {
    QString antwoord;
    InputBoxWithFormatShort(titel, QString(), WoordSnelVertalen(QStringLiteral("Naam van de administratie")),
                            voorstelNaam, ifAnyText, false, false, QString(), antwoord);
    antwoord = antwoord.trimmed();
    // An empty answer is a cancelled question.
    if (antwoord.isEmpty())
      return false;
    if (IsGeldigeAdministratieNaam(antwoord)) {
      naam = antwoord;
      root = voorstelRoot;
      return true;
    }
    ShowMessageDialog(titel, 31300, antwoord, QString(), kMsgWaarschuwing, 31301);
  }
}

}  // namespace brevanto
