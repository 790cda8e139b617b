#include "sales/U_VerkoopTotalen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_CurrencyMulDiv.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/db/U_DbConnection.h"
#include "sales/discounts/U_Kortingen.h"

#include <map>

namespace brevanto {

namespace {

using i128 = __int128;

// Exact sums are kept in units of 10^-12 (ten-thousandths times 10^8): a
// line amount times a VAT factor, and a quantity times a weight, fit there
// without rounding.
constexpr i128 kFijn = 100000000;                  // ten-thousandths to the fine unit
constexpr std::int64_t kHonderdProcent = 1000000;  // 100 % in ten-thousandths

// The quotient rounded by the program's rule: a half goes up, towards plus
// infinity (floor of q + 1/2).
i128 GedeeldAfgerond(i128 teller, i128 noemer) {
  if (noemer < 0) {
    teller = -teller;
    noemer = -noemer;
  }
  const i128 twee = 2 * teller + noemer;
  i128 q = twee / (2 * noemer);
  if (twee % (2 * noemer) != 0 && twee < 0)
    --q;
  return q;
}

i128 Omlaag(i128 teller, i128 noemer) {
  i128 q = teller / noemer;
  if (teller % noemer != 0 && (teller < 0) != (noemer < 0))
    --q;
  return q;
}

Currency UitFijn(i128 fijn, int decimalen) {
  i128 stap = kFijn;
  for (int d = 4; d > decimalen; --d)
    stap *= 10;
  i128 raw = GedeeldAfgerond(fijn, stap) * (stap / kFijn);
  if (raw > INT64_MAX || raw < INT64_MIN)
    throw ECurrencyOverflow("sale total out of range");
  return Currency::FromRaw(static_cast<std::int64_t>(raw));
}

// A whole number, halves to the even one (the parcel weight).
qint64 HeelBankiers(i128 fijn) {
  const i128 een = kFijn * 10000;
  const i128 onder = Omlaag(fijn, een);
  const i128 rest = fijn - onder * een;
  if (2 * rest > een || (2 * rest == een && (onder % 2 != 0)))
    return static_cast<qint64>(onder + 1);
  return static_cast<qint64>(onder);
}

std::int64_t Raw(const TDbValue& v) {
  return v.IsNull() ? 0 : v.ToDecimalRaw();
}

Currency Bedrag(const TDbValue& v) {
  return Currency::FromRaw(Raw(v));
}

TDbValue Decimaal(Currency c) {
  return TDbValue::Decimal(c.Raw());
}

// The cost of the tier with the greatest Van not above the key, ties as a
// walk back from the table's end meets them (the highest Nummer); 0 when
// every tier starts above the key. A missing Van counts as 0.
Currency TierKosten(TDbConnection& db, const QString& tabel, const TDbValue& vorm, Currency sleutel) {
  const TDbResult r = db.Execute(
      QStringLiteral("SELECT Kosten FROM %1 WHERE VormID = ? AND COALESCE(Van, 0) <= ? "
                     "ORDER BY %2, %3 LIMIT 1")
          .arg(tabel, db.OrderTerm(QStringLiteral("Van"), true), db.OrderTerm(QStringLiteral("Nummer"), true)),
      {vorm, Decimaal(sleutel)});
  return r.IsEmpty() ? Currency() : Bedrag(r.rows[0][0]);
}

}  // namespace

rVerkoopTotaalBedragen VerkoopTotaalBedragenVan(TDbConnection& db, const rVerkoopKop& kop, bool prijzenExBtw,
                                                int tierSoort) {
  rVerkoopTotaalBedragen t;
  // The lines with their article (a shortcut's mother) and the rate of the
  // article's tariff: a line whose article is gone counts for nothing.
  const TDbResult regels = db.Execute(
      QStringLiteral("SELECT v.Bedrag, v.Aantal, v.btwhoogte, v.Bezorgvorm, v.Betalingswijze, a.geenprockortingsbon, "
                     "a.Gewicht, a.TransportKosten, (SELECT b.Hoogte FROM BTW b WHERE b.Naam = a.BTWTarief "
                     "ORDER BY b.Nummer LIMIT 1) "
                     "FROM Verkoop v JOIN Artikels s ON s.Nummer = v.Artikelnr "
                     "JOIN Artikels a ON a.Nummer = CASE WHEN s.IsSnelkoppeling = TRUE THEN s.Snelkoppeling "
                     "ELSE s.Nummer END "
                     "WHERE v.Verkoophandelingnr = ?"),
      {kop.verkoophandeling});
  std::map<std::int64_t, i128> perTarief;  // rate -> sum of amounts
  i128 totaal = 0, bon = 0, gewicht = 0, transport = 0;
  for (const TDbRow& r : regels.rows) {
    const std::int64_t bedrag = Raw(r[0]);
    const std::int64_t aantal = Raw(r[1]);
    const std::int64_t tarief = r[2].IsNull() ? Raw(r[8]) : Raw(r[2]);
    totaal += bedrag;
    perTarief[tarief] += bedrag;
    if (!r[5].ToBool() && !r[3].ToBool() && !r[4].ToBool())
      bon += bedrag;
    // Ten-thousandths times ten-thousandths: 10^-8, times 10^4 to the fine unit.
    gewicht += static_cast<i128>(aantal) * Raw(r[6]) * 10000;
    transport += static_cast<i128>(aantal) * Raw(r[7]) * 10000;
  }
  i128 inc = 0, ex = 0;
  for (const auto& [tarief, som] : perTarief) {
    const i128 factor = kHonderdProcent + static_cast<i128>(tarief);
    if (prijzenExBtw) {
      inc += som * factor * (kFijn / kHonderdProcent);
    } else {
      // A rate of -100 % has no price without it: the amount stands.
      ex += factor == 0 ? som * kFijn : GedeeldAfgerond(som * kFijn * kHonderdProcent, factor);
    }
  }
  if (prijzenExBtw)
    ex = totaal * kFijn;
  else
    inc = totaal * kFijn;
  t.Totaalbedrag = UitFijn(totaal * kFijn, 4);
  t.TotaalbedragIncBTW = UitFijn(inc, 4);
  t.TotaalbedragExBTW = UitFijn(ex, 4);
  t.IncBTWOpCenten = UitFijn(inc, 2);
  t.ExBTWOpCenten = UitFijn(ex, 2);
  t.TotaalbedragExGeenprockortingsbonArtikelen = UitFijn(bon * kFijn, 4);
  t.Gewicht = UitFijn(gewicht, 4);
  t.PakketGewicht = HeelBankiers(gewicht);

  Currency totaalMetBezorging = t.Totaalbedrag;
  if (!kop.bezorgvormVast && !kop.bezorgvorm.IsNull()) {
    const TDbResult vorm = db.Execute(
        QStringLiteral("SELECT Prijs, ordertoesltot1, ordertoesl1, ordertoesltot2, ordertoesl2, ordertoesltot3, "
                       "ordertoesl3, ordertoesltot4, ordertoesl4, ordertoesltot5, ordertoesl5 FROM Bezorgvormen "
                       "WHERE VormID = ?"),
        {kop.bezorgvorm});
    if (!vorm.IsEmpty()) {
      const TDbRow& v = vorm.rows[0];
      Currency toeslag;
      for (int i = 0; i < 5; ++i)
        if (Bedrag(v[1 + 2 * i]) >= t.Totaalbedrag) {
          toeslag = Bedrag(v[2 + 2 * i]);
          break;
        }
      // Tiers by weight unless amount tiers start at or below the order
      // amount; the weight is the key as far as a tier's start can tell.
      const Currency gewichtSleutel = Currency::FromRaw(static_cast<std::int64_t>(Omlaag(gewicht, kFijn)));
      QString tabel = QStringLiteral("Bezorgvormenregels");
      Currency sleutel = t.Totaalbedrag;
      if (tierSoort == 0) {
        const TDbValue laagste = db.Execute(QStringLiteral("SELECT MIN(COALESCE(Van, 0)) FROM Bezorgvormenregels2 "
                                                           "WHERE VormID = ?"),
                                            {kop.bezorgvorm})
                                     .Scalar();
        const Currency eerste = laagste.IsNull() ? Currency::FromInteger(1999999999) : Bedrag(laagste);
        if (eerste > t.Totaalbedrag)
          sleutel = gewichtSleutel;
        else
          tabel = QStringLiteral("Bezorgvormenregels2");
      }
      const Currency tier = TierKosten(db, tabel, kop.bezorgvorm, sleutel);
      t.Bezorgkosten = UitFijn(transport, 4) + Bedrag(v[0]) + toeslag + tier;
      totaalMetBezorging = t.Totaalbedrag + t.Bezorgkosten;
    }
  }
  if (!kop.betalingswijzeVast && !kop.betalingswijze.IsNull()) {
    const TDbResult wijze =
        db.Execute(QStringLiteral("SELECT Prijs, Toeslag FROM Betalingswijzen WHERE Nummer = ?"), {kop.betalingswijze});
    if (!wijze.IsEmpty())
      t.Betalingskosten = Bedrag(wijze.rows[0][0]) +
                          MulDiv(Bedrag(wijze.rows[0][1]), totaalMetBezorging, Currency::FromInteger(100), 4);
  }
  return t;
}

namespace {

bool Huidig(TDataSet* kop) {
  return kop && kop->Active() && (!kop->IsEmpty() || kop->State() == dsInsert);
}

rVerkoopKop KopVan(TDataSet& h) {
  rVerkoopKop kop;
  kop.verkoophandeling = static_cast<int>(h.FieldByName(QStringLiteral("Nummer")).Value().ToInt64());
  kop.bezorgvormVast = h.FieldByName(QStringLiteral("Bezorgvormvast")).Value().ToBool();
  kop.bezorgvorm = h.FieldByName(QStringLiteral("Bezorgvormnr")).Value();
  kop.betalingswijzeVast = h.FieldByName(QStringLiteral("Betalingswijzevast")).Value().ToBool();
  kop.betalingswijze = h.FieldByName(QStringLiteral("Betalingswijzenr")).Value();
  return kop;
}

}  // namespace

rVerkoopTotaalBedragen VerkoopTotaalBedragen() {
  if (!DataMod_Ord || !Huidig(DataMod_Ord->Verkoophandelingen_Table))
    return {};
  TMBTable& h = *DataMod_Ord->Verkoophandelingen_Table;
  return VerkoopTotaalBedragenVan(DataMod_Ord->EDBDatabase.Connection(), KopVan(h), DataMod_Ord->BedragenExBTW,
                                  GetEOrders_ShipWeightPrices_Pro());
}

void VerkoopTotaalBedragen(Currency& Bezorgkosten, Currency& Betalingskosten, Currency& Totaalbedrag,
                           Currency& TotaalbedragIncBTW, Currency& TotaalbedragExBTW, Currency& Gewicht,
                           Currency& TotaalbedragExGeenprockortingsbonArtikelen) {
  const rVerkoopTotaalBedragen t = VerkoopTotaalBedragen();
  Bezorgkosten = t.Bezorgkosten;
  Betalingskosten = t.Betalingskosten;
  Totaalbedrag = t.Totaalbedrag;
  TotaalbedragIncBTW = t.TotaalbedragIncBTW;
  TotaalbedragExBTW = t.TotaalbedragExBTW;
  Gewicht = t.Gewicht;
  TotaalbedragExGeenprockortingsbonArtikelen = t.TotaalbedragExGeenprockortingsbonArtikelen;
}

void VerkoopTotaalUitrekennen(tTrueFalseUndefined cSetState) {
  if (!DataMod_Ord)
    return;
  TDataMod_Ord& dm = *DataMod_Ord;
  if (cSetState == tfuTrue)
    dm.HetVerkoopTotaalUitrekenen = true;
  else if (cSetState == tfuFalse)
    dm.HetVerkoopTotaalUitrekenen = false;
  if (!dm.HetVerkoopTotaalUitrekenen || !Huidig(dm.Verkoophandelingen_Table))
    return;
  TMBTable& h = *dm.Verkoophandelingen_Table;
  const rVerkoopTotaalBedragen t = VerkoopTotaalBedragen();
  // The header's own record events must not compute again while it is
  // written; the switch is on again afterwards, also when the write fails.
  dm.HetVerkoopTotaalUitrekenen = false;
  struct TAan {
    bool& s;
    ~TAan() { s = true; }
  } aan{dm.HetVerkoopTotaalUitrekenen};
  const bool zelfBewerkt = h.State() == dsBrowse;
  const bool inRegel = dm.EDBDatabase.Connection().InPost();
  try {
    if (zelfBewerkt)
      h.Edit();
    h.FieldByName(QStringLiteral("Bedrag")).SetAsCurrency(t.Totaalbedrag.RoundedTo(2));
    const bool zonderBtw = h.FieldByName(QStringLiteral("Levering")).Value().ToInt64() != 0;
    h.FieldByName(QStringLiteral("BedragIncBTW")).SetAsCurrency(zonderBtw ? t.ExBTWOpCenten : t.IncBTWOpCenten);
    h.FieldByName(QStringLiteral("totaalgewicht")).SetAsCurrency(t.Gewicht);
    h.FieldByName(QStringLiteral("parcel_weight")).SetAsInteger(t.PakketGewicht);
    h.FieldByName(QStringLiteral("bedragexgeenprockbart"))
        .SetAsCurrency(t.TotaalbedragExGeenprockortingsbonArtikelen.RoundedTo(2));
    h.Post();
  } catch (...) {
    // Inside a line's write the line goes back too: an edit begun here is
    // not left with totals of a line that was never stored.
    if (zelfBewerkt && inRegel && (h.State() == dsEdit || h.State() == dsInsert))
      h.Cancel();
    throw;
  }
}

void VerkoopRegelsEnTotaalUitrekennen() {
  if (!DataMod_Ord || !DataMod_Ord->Verkoop_Table)
    return;
  TDataMod_Ord& dm = *DataMod_Ord;
  TMBTable& regels = *dm.Verkoop_Table;
  const TBusyCursor busy;
  // The grids of the lines stay still while every line may change.
  regels.DisableControls();
  const TDbValue onthouden =
      regels.Active() && !regels.IsEmpty() ? regels.FieldByName(QStringLiteral("Nummer")).Value() : TDbValue();
  struct TTerug {
    TMBTable& regels;
    const TDbValue& nummer;
    ~TTerug() {
      try {
        if (!nummer.IsNull() && regels.Active() && regels.State() == dsBrowse &&
            (regels.IsEmpty() || regels.FieldByName(QStringLiteral("Nummer")).Value() != nummer))
          regels.Locate(QStringLiteral("Nummer"), {nummer});
      } catch (...) {
      }
      regels.EnableControls();
    }
  } terug{regels, onthouden};
  const auto werk = [&] {
    // Lines change one by one; the totals follow once, at the end.
    const bool was = dm.HetVerkoopTotaalUitrekenen;
    dm.HetVerkoopTotaalUitrekenen = false;
    try {
      KortingenToepassenOpVerkopen();
      OrderkortingToepassen();
    } catch (...) {
      dm.HetVerkoopTotaalUitrekenen = was;
      throw;
    }
    dm.HetVerkoopTotaalUitrekenen = was;
    VerkoopTotaalUitrekennen(tfuUndefined);
  };
  TDbConnection& db = dm.EDBDatabase.Connection();
  const bool eigen = !db.InCallerTransaction() && !db.InPost();
  try {
    InVerkoopTransactie(werk);
  } catch (...) {
    // The lines' changes went back with the transaction: the lines and the
    // header show what is stored again.
    if (eigen) {
      try {
        if (dm.Verkoophandelingen_Table->State() == dsBrowse)
          dm.Verkoophandelingen_Table->Refresh();
        if (regels.State() == dsBrowse)
          regels.Refresh();
      } catch (...) {
      }
    }
    throw;
  }
}

void InVerkoopTransactie(const std::function<void()>& werk) {
  TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
  if (db.InCallerTransaction() || db.InPost()) {
    werk();
    return;
  }
  TDbTransaction tx(db);
  werk();
  tx.Commit();
}

void VerkoophandelingDialoogPeriodeHerladen() {
  BR_NOT_BUILT_YET("TVerkoophandelingDialoog.PeriodeHerladen");
}

void VerkoophandelingDialoogVerversen() {
  BR_NOT_BUILT_YET("TVerkoophandelingDialoog.Verversen");
}

}  // namespace brevanto
