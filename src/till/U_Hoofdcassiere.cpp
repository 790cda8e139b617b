#include "till/U_Hoofdcassiere.h"

#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_InstellingGeheim.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"
#include "sales/U_VerkoopTotalen.h"

#include <QMessageAuthenticationCode>
#include <QRegularExpression>

namespace brevanto {
namespace {

// The purpose the key of the codes is derived for: never to be changed, or
// every stored code stops matching.
constexpr char kCodeDoel[] = "kassahoofdcassieres.code";
constexpr int kHexCijfers = 19;
constexpr quint8 kLogHoofdcassiere = 16;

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

bool HoofdcassiereControle(tHoofdcassiereControle soort, bool forceren) {
  // Only a forced check, or an employee limited to the till, needs consent.
  if (!forceren && !brModulesEnRechten().ur_OnlyPOS())
    return true;
  // Without a head cashier (the list hides deleted ones) nobody can consent,
  // and nobody is asked.
  if (!DataMod_Ord || !DataMod_Ord->KassaHoofdcassieres_Table)
    return true;
  TMBTable& hoofdcassieres = *DataMod_Ord->KassaHoofdcassieres_Table;
  if (!hoofdcassieres.Active())
    hoofdcassieres.Open();
  if (hoofdcassieres.IsEmpty())
    return true;

  const QString titel = WoordSnelVertalen(QStringLiteral("Caissière code"));
  QString code;
  InputBoxWithFormatShort(titel, QString(), titel, QString(), ifLettersAndDigits, /*password=*/true,
                          /*keepOnCancel=*/false, QString(), code);
  // A cancelled box, or anything but letters and digits, consents to nothing.
  code = code.trimmed();
  if (code.isEmpty() || !QRegularExpression(QStringLiteral("^[a-zA-Z0-9]{1,20}$")).match(code).hasMatch())
    return false;

  QString beschermd;
  try {
    beschermd = BeschermdeHoofdcassiereCode(AdminFolderExpanded(), code);
  } catch (const EGeheimFout&) {
    return false;  // without the administration's key no code can match
  }
  // One bound query on the protected form, among the rows not deleted.
  const TDbResult r = DataMod_Ord->EDBDatabase.Connection().Execute(
      QStringLiteral("SELECT nummer FROM kassahoofdcassieres WHERE code = ? AND (verwijderd IS NULL OR verwijderd = "
                     "FALSE)"),
      {beschermd});
  if (r.IsEmpty() || r.rows[0][0].IsNull())
    return false;
  gHuidigeHoofdcassiere = static_cast<int>(r.rows[0][0].ToInt64());
  // The code itself never goes into the log: the head cashier's number does.
  WriteLogLine(kLogHoofdcassiere, QStringLiteral("Used cashiercode: %1 - Permission type: %2")
                                      .arg(gHuidigeHoofdcassiere)
                                      .arg(HoofdcassiereToestemmingNaam(soort)));
  return true;
}

// The sale line records who consented to a manual price: the head cashier's
// number as text, empty when nobody did.
QString LaatsteHoofdcassiereCode() {
  return gHuidigeHoofdcassiere > 0 ? QString::number(gHuidigeHoofdcassiere) : QString();
}

}  // namespace brevanto
