#include "publication/U_ThemeMap.h"

#include "data/U_Instellingen.h"
#include "foundation/U_files.h"

namespace brevanto {

QString ThemeMap(const QString& shop, bool maken) {
  const QString admin = AdminFolderExpanded();
  if (admin.isEmpty())
    return {};
  const QString map =
      shop.isEmpty() ? admin + QStringLiteral("/theme") : admin + QStringLiteral("/multishop/theme/") + shop;
  if (maken)
    ForceFolder(map);
  return map;
}

int WebwinkelEngineGeneratie() {
  return InstellingNrOphalenInt(tInstellingNr::WShop_Engine_TVLVersion, QString(), 0) == 1 ? 2 : 1;
}

}  // namespace brevanto
