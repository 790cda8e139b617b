/*
 * Reads and switches the kiosk setting of this workstation. Reading and writing share one key, and
 * a switch ends by reading the setting again, so the caller gets the state that is in force and
 * not the one that was asked for.
 */
#include "till/U_KioskModus.h"

#include "data/settings/U_InstellingSleutels.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_System.h"

namespace brevanto {

namespace {
QString KioskSleutel() {
  return QString::fromLatin1(LokaleSleutelInfo(tLokaleSleutel::KioskMode).tekst);
}
}  // namespace

bool IsKioskMode() {
  return StrToBoolean(LokaleInstellingOphalen(KioskSleutel()),
                      LokaleSleutelInfo(tLokaleSleutel::KioskMode).standaard.b);
}

bool SetKioskMode(bool aanzetten) {
  bool aan = false;
  if (aanzetten) {
    // An administrator can undo kiosk mode on the computer itself; anyone
    // else is warned that only an administrator can.
    const quint16 antwoord = IsUserAdmin()
                                 ? ShowMessageDialog(QString(), 31048, QString(), QString(), kMsgJaNee, 31049)
                                 : ShowMessageDialog(QString(), 31050, QString(), QString(), kMsgJaNee, 31051);
    aan = antwoord == kMrYes;
  }
  // A write happens only when the wanted state differs from the current one. Switching off stores
  // an empty text, not a false value.
  const bool nu = IsKioskMode();
  if (aan && !nu)
    LokaleInstellingOpslaan(KioskSleutel(), BooleanToStr(true));
  else if (!aan && nu)
    LokaleInstellingOpslaan(KioskSleutel(), QString());
  return IsKioskMode();
}

}  // namespace brevanto
