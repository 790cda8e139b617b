#include "till/U_KassaWachtrij.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_MemTable.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "till/U_KassaInvoerMeldingen.h"

namespace brevanto {

namespace {

int Huidig(const TDataSet& ds) {
  return ds.Active() && !(ds.Bof() && ds.Eof()) ? ds.FieldByName(QStringLiteral("Nummer")).AsInteger() : -1;
}

QString Tekst(const TDbValue& v) {
  return v.IsNull() ? QString() : v.ToText();
}

// Parks the open sale; false when it has no line (it is never parked).
bool Parkeren(TDataMod_Ord& dm, tZetInKassaWachtrij soort, int oudeKassier, const QString& oudeNaam) {
  TMBTable& h = *dm.Verkoophandelingen_Table;
  const int verkoop = Huidig(h);
  if (verkoop == -1)
    return false;
  const qint64 regels =
      OpzoekRijen(QStringLiteral("SELECT COUNT(*) FROM Verkoop WHERE Verkoophandelingnr = ?"), {verkoop})
          .Scalar()
          .ToInt64();
  if (regels < 1)
    return false;
  if (h.State() == dsEdit || h.State() == dsInsert)
    h.Post();
  const TDbResult kop = OpzoekRijen(
      QStringLiteral("SELECT v.Referentienummer, v.Verkoopcode, v.Klantnr, v.BedragIncBTW, k.Contactpersoon, "
                     "k.Bedrijfsnaam FROM Verkoophandelingen v LEFT JOIN Klanten k ON k.Nummer = v.Klantnr "
                     "WHERE v.Nummer = ?"),
      {verkoop});
  if (kop.IsEmpty())
    return false;
  const TDbRow& rij = kop.rows[0];
  const int klant = rij[2].IsNull() ? -1 : static_cast<int>(rij[2].ToInt64());
  const bool eigenKassier = !(soort == zikwUserCurrentInOldOut && oudeKassier != -1);

  TMemTable& q = *dm.KassaWachtrij_Table;
  if (!q.Active())
    q.Open();
  q.Append();
  q.FieldByName(QStringLiteral("apiid")).SetAsString(GetEOrders_API_Common_ID().left(30));
  q.FieldByName(QStringLiteral("klantnr")).SetAsInteger(klant);
  q.FieldByName(QStringLiteral("verkoophandelingnr")).SetAsInteger(verkoop);
  q.FieldByName(QStringLiteral("naam"))
      .SetAsString(KassaWachtrijNaam(Tekst(rij[0]), klant == GetPos_StdCustomer(), Tekst(rij[1]), Tekst(rij[4]),
                                     Tekst(rij[5]))
                       .left(250));
  q.FieldByName(QStringLiteral("aantal")).SetAsFloat(static_cast<double>(regels));
  // The card shows the amount; the sale itself keeps it exactly.
  q.FieldByName(QStringLiteral("bedrag"))
      .SetAsFloat(rij[3].IsNull() ? 0.0 : Currency::FromRaw(rij[3].ToDecimalRaw()).ToDouble());
  q.FieldByName(QStringLiteral("cashierid")).SetAsInteger(eigenKassier ? LoggedInEmployeeNumber : oudeKassier);
  q.FieldByName(QStringLiteral("cashiername"))
      .SetAsString((QStringLiteral("[") + (eigenKassier ? LoggedInEmployeeName : oudeNaam) + QStringLiteral("]"))
                       .left(50));
  q.Post();
  return true;
}

}  // namespace

QString KassaWachtrijNaam(const QString& referentie, bool standaardKlant, const QString& verkoopcode,
                          const QString& contactpersoon, const QString& bedrijfsnaam) {
  if (!referentie.isEmpty())
    return referentie;
  if (standaardKlant)
    return WoordSnelVertalen(QStringLiteral("Bon")) + QStringLiteral(": ") + verkoopcode;
  if (contactpersoon.isEmpty())
    return bedrijfsnaam;
  return bedrijfsnaam.isEmpty() ? contactpersoon : contactpersoon + QStringLiteral(" - ") + bedrijfsnaam;
}

void Kassa2_ZetInWachtrijUitvoeren(tZetInKassaWachtrij cZetInWachtrijType, int cOldCashierID,
                                   const QString& cOldCashierName) {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  TMemTable& q = *dm->KassaWachtrij_Table;
  if (!q.Active())
    q.Open();
  // 1.
  if (cZetInWachtrijType == zikwUserCurrentInOldOut &&
      (cOldCashierID == -1 || cOldCashierID == LoggedInEmployeeNumber))
    return;
  if (cZetInWachtrijType == zikwCurrentInOldOut && q.IsEmpty())
    return;
  // 2. The parked sale to take back, by its queue row.
  int terug = -1;
  if (cZetInWachtrijType == zikwCurrentInOldOut && !(q.Bof() && q.Eof()))
    terug = q.FieldByName(QStringLiteral("id")).AsInteger();
  else if (cZetInWachtrijType == zikwUserCurrentInOldOut &&
           q.Locate(QStringLiteral("cashierid"), {LoggedInEmployeeNumber}))
    terug = q.FieldByName(QStringLiteral("id")).AsInteger();
  // A sale taken back that is gone (deleted or checked out at another
  // workstation) is told before anything moves: the open sale is then
  // neither parked nor replaced, so it never stands both open and on a card.
  if (terug != -1) {
    const int terugVerkoop = q.FieldByName(QStringLiteral("verkoophandelingnr")).AsInteger();
    if (OpzoekRijen(QStringLiteral("SELECT Nummer FROM Verkoophandelingen WHERE Nummer = ?"), {terugVerkoop})
            .IsEmpty()) {
      ShowMessageDialog(QString(), kMsgWachtrijBonWeg, q.FieldByName(QStringLiteral("naam")).AsString(), QString(),
                        kMsgWaarschuwing);
      return;
    }
  }
  // 3, 4.
  if (Parkeren(*dm, cZetInWachtrijType, cOldCashierID, cOldCashierName)) {
    if (cZetInWachtrijType == zikwBasic || (cZetInWachtrijType == zikwUserCurrentInOldOut && terug == -1))
      dm->NieuweVerkoophandeling(sctPOS, -1, -1, -1, -1, /*cNieuweVerkoopForceren=*/true);
    if (Hoofdscherm)
      Hoofdscherm->KassaBarcodeVeldFocussen();
  }
  // 5.
  q.First();
  if (terug == -1) {
    if (Hoofdscherm)
      Hoofdscherm->KassaVerkoopVerversen();
    return;
  }
  if (!q.Locate(QStringLiteral("id"), {terug}))
    return;
  const int klant = q.FieldByName(QStringLiteral("klantnr")).AsInteger();
  const int verkoop = q.FieldByName(QStringLiteral("verkoophandelingnr")).AsInteger();
  bool gevonden = false;
  try {
    gevonden = dm->Verkoophandeling_Vinden(klant, verkoop);
  } catch (const std::exception&) {
    gevonden = false;
  }
  if (gevonden) {
    if (q.Locate(QStringLiteral("id"), {terug}))
      q.Delete();
  } else {
    // Its card stays; the cashier learns why nothing came back.
    ShowMessageDialog(QString(), kMsgWachtrijBonWeg, q.FieldByName(QStringLiteral("naam")).AsString(), QString(),
                      kMsgWaarschuwing);
  }
  if (Hoofdscherm) {
    Hoofdscherm->KassaVerkoopVerversen();
    Hoofdscherm->KassaBarcodeVeldFocussen();
  }
}

}  // namespace brevanto
