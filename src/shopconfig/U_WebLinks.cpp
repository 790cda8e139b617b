#include "shopconfig/U_WebLinks.h"

namespace brevanto {

const char* const kShopTaalCodes[kShopTaalAantal] = {"NL", "EN", "DE", "FR", "ES", "IT", "HR", "PT", "ET", "PL", "RU"};

QString TaalcodeNaarISO(const QString& taalcode) {
  // Program codes paired with the shop's codes; the two-letter program codes
  // are the shop's own, so they pass unchanged.
  static const char* const programCodes[kShopTaalAantal] = {"N",  "E",  "D",  "F",  "ES", "IT",
                                                            "HR", "PT", "ET", "PL", "RU"};
  if (taalcode.size() == 2)
    return taalcode;
  for (int i = 0; i < kShopTaalAantal; ++i)
    if (taalcode == QLatin1String(programCodes[i]))
      return QString::fromLatin1(kShopTaalCodes[i]);
  return QStringLiteral("NL");
}

}  // namespace brevanto
