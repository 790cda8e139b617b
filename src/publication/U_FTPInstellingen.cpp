#include "publication/U_FTPInstellingen.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

QString GetShopUrl(const QString& cShop, bool cPreview, int cNummer) {
  (void)cShop;
  (void)cPreview;
  (void)cNummer;
  BR_NOT_BUILT_YET("GetShopUrl");
  return {};
}

}  // namespace brevanto
