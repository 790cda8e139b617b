#include "till/U_KioskModus.h"

#include "data/U_InstellingSleutels.h"
#include "data/U_LokaleInstellingen.h"
#include "foundation/U_NumbersAndDates.h"

namespace brevanto {

bool IsKioskMode() {
  const rLokaleSleutel& sleutel = LokaleSleutelInfo(tLokaleSleutel::KioskMode);
  return StrToBoolean(LokaleInstellingOphalen(QString::fromLatin1(sleutel.tekst)), sleutel.standaard.b);
}

}  // namespace brevanto
