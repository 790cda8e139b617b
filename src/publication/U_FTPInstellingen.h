#pragma once
// The connection profiles of the shops: which web server each shop publishes
// to, and the shop's internet address. A shop is named by its number as
// text, empty for the base administration; a profile number of -1 means the
// shop's own profile.

#include <QString>

namespace brevanto {

// The profile number the shop publishes to ("FTP_ProfileNr" with the shop's
// suffix); -1 when none is set.
int FTPProfielNrVanShop(const QString& cShop);
void FTPProfielNrVanShopZetten(const QString& cShop, int cNummer);

// Opens the data module's profile table when it is closed and puts it on the
// profile with that number (-1: the shop's own); false when there is none
// (the table then stays where it was).
bool FTPProfielZoeken(const QString& cShop, int cNummer = -1);

// The host of the shop's address: in a preview "localhost:" and the example
// port ("EOrders_Example_Port", "8000" by default); otherwise the address
// of the profile FTPProfielZoeken finds, empty when there is none.
QString WebwinkelHost(const QString& cShop, bool cPreview, int cNummer = -1);

// The shop's base address ("https://host/", "http://" in a preview or without
// SSL), for the shop and profile number. Empty while it is not built: callers
// then treat the address as unknown and send nothing.
QString GetShopUrl(const QString& cShop, bool cPreview, int cNummer = -1);

}  // namespace brevanto
