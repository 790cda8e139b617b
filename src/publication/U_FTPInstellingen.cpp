/*
 * Finds the profile a shop publishes to by moving the data module's shared profile table to its
 * row; the fields are then read from that table. WebwinkelHost therefore reads the url only after
 * FTPProfielZoeken has returned true, and the table stays on that row afterwards.
 */
#include "publication/U_FTPInstellingen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

int FTPProfielNrVanShop(const QString& cShop) {
  return InstellingNrOphalenInt(tInstellingNr::FTP_ProfileNr, cShop, -1);
}

void FTPProfielNrVanShopZetten(const QString& cShop, int cNummer) {
  InstellingNrOpslaanInt(tInstellingNr::FTP_ProfileNr, cShop, cNummer);
}

bool FTPProfielZoeken(const QString& cShop, int cNummer) {
  if (!DataMod_Ord || !DataMod_Ord->Ftpprofielen_Table)
    return false;
  TMBTable& t = *DataMod_Ord->Ftpprofielen_Table;
  if (!t.Active())
    t.Open();
  const int nummer = cNummer == -1 ? FTPProfielNrVanShop(cShop) : cNummer;
  // Also reached when the shop has no profile set: its -1 comes back from the setting's default.
  if (nummer < 0)
    return false;
  // The row in hand needs no search.
  if (!t.IsEmpty() && !t.FieldByName(QStringLiteral("nummer")).IsNull() &&
      t.FieldByName(QStringLiteral("nummer")).AsInteger() == nummer)
    return true;
  return t.Locate(QStringLiteral("nummer"), {TDbValue(nummer)});
}

QString WebwinkelHost(const QString& cShop, bool cPreview, int cNummer) {
  // A preview needs no profile and leaves the table alone.
  if (cPreview)
    return QStringLiteral("localhost:") +
           InstellingNrOphalenTekst(tInstellingNr::EOrders_Example_Port, QString(), QStringLiteral("8000"));
  if (!FTPProfielZoeken(cShop, cNummer))
    return {};
  return DataMod_Ord->Ftpprofielen_Table->FieldByName(QStringLiteral("url")).AsString();
}

QString GetShopUrl(const QString& cShop, bool cPreview, int cNummer) {
  (void)cShop;
  (void)cPreview;
  (void)cNummer;
  BR_NOT_BUILT_YET("GetShopUrl");
  return {};
}

}  // namespace brevanto
