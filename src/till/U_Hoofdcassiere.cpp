#include "till/U_Hoofdcassiere.h"

#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_InstellingGeheim.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"

#include <QMessageAuthenticationCode>
#include <QRegularExpression>

namespace brevanto {
namespace {

// The purpose the key of the codes is derived for: never to be changed, or
// every stored code stops matching.
constexpr char kCodeDoel[] = "kassahoofdcassieres.code";
constexpr int kHexCijfers = 19;

int gHuidigeHoofdcassiere = 0;

}  // namespace

QString HoofdcassiereToestemmingNaam(int soort) {
  switch (soort) {
    case hccPrijs:
      return QStringLiteral("PriceModification");
    case hccAantal:
      return QStringLiteral("NumberModification");
    case hccPinAccepteren:
      return QStringLiteral("PINTransactionAccept");
    default:
      return QStringLiteral("Unknown");
  }
}

QString BeschermdeHoofdcassiereCode(const QString& adminFolder, const QString& code) {
  const QByteArray key = GeheimAfgeleideSleutel(adminFolder, QLatin1String(kCodeDoel));
  const QByteArray mac =
      QMessageAuthenticationCode::hash(code.toUpper().toUtf8(), key, QCryptographicHash::Sha256).toHex();
  return QLatin1Char('#') + QString::fromLatin1(mac.left(kHexCijfers));
}

bool IsBeschermdeHoofdcassiereCode(const QString& opgeslagen) {
  return opgeslagen.startsWith(QLatin1Char('#'));
}

int HuidigeHoofdcassiere() {
  return gHuidigeHoofdcassiere;
}

void ForgetHuidigeHoofdcassiere() {
  gHuidigeHoofdcassiere = 0;
}

bool HoofdcassiereControle(tHoofdcassiereControle, bool forceren) {
  // Only a forced check, or an employee limited to the till, needs consent.
  if (!forceren && !brModulesEnRechten().ur_OnlyPOS())
    return true;
  // Without a head cashier (the list hides deleted ones) nobody can consent,
  // and nobody is asked.
  if (DataMod_Ord && DataMod_Ord->KassaHoofdcassieres_Table) {
    TMBTable& hoofdcassieres = *DataMod_Ord->KassaHoofdcassieres_Table;
    if (!hoofdcassieres.Active())
      hoofdcassieres.Open();
    if (hoofdcassieres.IsEmpty())
      return true;
  }
  // Asking and checking the code comes with the till's head cashiers; until
  // then the change is refused with the reason, never passed silently.
  BR_NOT_BUILT_YET_FAIL("HoofdcassiereControle.CodeVragen");
}

}  // namespace brevanto
