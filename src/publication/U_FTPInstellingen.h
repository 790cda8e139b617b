#pragma once
// The connection profiles of the shops: which web server each shop publishes
// to, and the shop's internet address.

#include <QString>

namespace brevanto {

// The shop's base address ("https://host/", "http://" in a preview or without
// SSL), for the shop (empty for the base administration) and profile number
// (-1: the shop's own). Empty while the profiles are not available: callers
// then treat the address as unknown and send nothing.
QString GetShopUrl(const QString& cShop, bool cPreview, int cNummer = -1);

}  // namespace brevanto
