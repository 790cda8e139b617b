/*
 * Prices the current sale's lines again, rebuilds its order discount and applies coupons, working
 * on the shared tables of DataMod_Ord. OpVerkoop is the gate for the work on the current sale: the
 * helpers behind it use the data module without testing it. Discounts and coupons become ordinary
 * sale lines with a negative amount, added by AdministratieveRegelToevoegen. A coupon goes from
 * BonMetCode through a row of checks to one transaction that counts the use and adds the line.
 * Registering a web order's use needs no current sale and touches just the coupon row.
 */
#include "sales/discounts/U_Kortingen.h"

#include "catalogue/U_Prijs.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_BTWOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_InstellingenKortingen.h"
#include "foundation/U_CurrencyMulDiv.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbConnection.h"
#include "sales/U_VerkoopTotalen.h"
#include "shell/mainwindow/U_Hoofdscherm.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace brevanto {

namespace {

// A static inside a function is built at its first use, so the hook does not depend on the
// initialisation order of other files.
std::function<void(const char*)>& TestHook() {
  static std::function<void(const char*)> hook;
  return hook;
}

// Calling an empty std::function throws, hence the test first.
void Punt(const char* naam) {
  if (TestHook())
    TestHook()(naam);
}

const QString kBedrag = QStringLiteral("Bedrag");
const QString kAantal = QStringLiteral("Aantal");
const QString kKorting = QStringLiteral("Verleendekorting");
const QString kHandmatig = QStringLiteral("bedraghandmatiggewijzigd");

Currency Getal(const TDataSet& ds, const QString& veld) {
  return ds.FieldByName(veld).AsCurrency();
}

// Null counts as zero, so a coupon without a minimum order has minimum 0 and an offer without a
// quantity asks for none.
Currency Getal(const TDbValue& v) {
  return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
}

bool InBewerking(const TDataSet& ds) {
  return ds.State() == dsEdit || ds.State() == dsInsert;
}

// DataMod_Ord must exist here: callers test it themselves or through OpVerkoop.
TDbConnection& Db() {
  return DataMod_Ord->EDBDatabase.Connection();
}

// True when there is a current sale and its lines are open; the functions that change the sale
// leave at once otherwise.
bool OpVerkoop() {
  TDataSet* h = DataMod_Ord ? DataMod_Ord->Verkoophandelingen_Table : nullptr;
  return h && h->Active() && !h->IsEmpty() && DataMod_Ord->Verkoop_Table && DataMod_Ord->Verkoop_Table->Active();
}

// Reads the current row, so it has a meaning only after OpVerkoop returned true.
int Verkoophandeling() {
  return static_cast<int>(
      DataMod_Ord->Verkoophandelingen_Table->FieldByName(QStringLiteral("Nummer")).Value().ToInt64());
}

// An amount at the rate of the line's own tariff name, re-based on the
// line's rate.
Currency Herrekend(const TDataSet& regel, Currency bedrag, bool prijzenExBtw) {
  // Without a rate on the line there is nothing to re-base on, and the amount stays as it is.
  const TField& hoogte = regel.FieldByName(QStringLiteral("btwhoogte"));
  if (hoogte.IsNull())
    return bedrag;
  return BedragNaarBTWTarief(regel.FieldByName(QStringLiteral("btwnaam")).AsString(), prijzenExBtw, bedrag,
                             hoogte.AsCurrency());
}

// A line of an administrative article (a discount, a coupon) on the current
// sale, through the one road every sale line takes: quantity 1, its amount
// as given and marked as set by hand, re-based on the rate of the sale's
// country, with the levy texts.
void AdministratieveRegelToevoegen(int artikel, Currency bedrag, const QString& extra, bool bezorgvorm) {
  // The mark for a price set by hand matters later: KortingenToepassenOpVerkopen does not price
  // lines marked that way again, so a discount keeps its amount.
  TDataMod_Ord::rArtikelAanVerkoop a;
  a.cArtikelnummer = artikel;
  a.cVerkoopprijsUitrekenen = false;
  a.cVerkoopPrijs = bedrag;
  a.cPriceRecalculation = true;
  a.cPrijsHandmatigGewijzigd = true;
  a.cExtraheffingenTekstenOpnemen = true;
  a.cBezorgvorm = bezorgvorm;
  a.cExtraOmschrijving = extra;
  DataMod_Ord->ArtikelAanVerkoopToevoegen(a);
}

QString Titel() {
  return Hoofdscherm ? Hoofdscherm->windowTitle() : QString();
}

// Returns false in every case, so that a check can refuse and leave in one statement.
bool Weigeren(int bericht) {
  ShowMessageDialog(Titel(), bericht, QString(), QString(), kMsgInformatie);
  return false;
}

// An offer that applies to this sale: artikel is the combination article that gets the price, not
// the base article that gives the right to it.
struct rCombinatie {
  int artikel = 0;
  Currency prijs;
};

}  // namespace

// An empty function removes the hook again.
void Kortingsbon_SetTestHook(std::function<void(const char*)> hook) {
  TestHook() = std::move(hook);
}

// Works in two passes. The first prices the lines and collects the offers their articles give; the
// second applies those offers. They cannot be one pass, because a base article may stand on a
// later line than the article it makes cheaper.
void KortingenToepassenOpVerkopen() {
  if (!OpVerkoop())
    return;
  TMBTable& r = *DataMod_Ord->Verkoop_Table;
  // A line still being edited is written first, so that its quantity counts and moving through the
  // table starts from a settled row.
  if (InBewerking(r))
    r.Post();
  const bool exBtw = GetCommon_Money_ExTax();
  // Asked once beforehand: without any offers the loop saves a query for each line.
  const bool combinaties = !Db().Execute(QStringLiteral("SELECT 1 FROM Artcomb LIMIT 1")).IsEmpty();
  const int klant =
      static_cast<int>(DataMod_Ord->Verkoophandelingen_Table->FieldByName(QStringLiteral("Klantnr")).Value().ToInt64());
  std::vector<rCombinatie> paren;
  for (r.First(); !r.Eof(); r.Next()) {
    const int artikel = r.FieldByName(QStringLiteral("Artikelnr")).AsInteger();
    const Currency aantal = Getal(r, kAantal);
    // A line priced by hand keeps its amount, but its article can still serve as base article for
    // an offer below.
    if (!r.FieldByName(kHandmatig).AsBoolean()) {
      const rKlantPrijs prijs = KlantPrijsVanArtikel(artikel, klant, aantal);
      // Bedrag holds the amount of the whole line, not of one piece. The levy is added after the
      // re-basing and so is not re-based; rounding comes last.
      const Currency bedrag = (Herrekend(r, prijs.bedrag, exBtw) + prijs.heffing).RoundedTo(2);
      const Currency korting = Currency::FromDouble(prijs.kortingspercentage);
      // Unchanged lines are not edited, so they cause no post.
      if (bedrag != Getal(r, kBedrag) || korting != Getal(r, kKorting)) {
        r.Edit();
        r.FieldByName(kBedrag).SetAsCurrency(bedrag);
        r.FieldByName(kKorting).SetAsCurrency(korting);
        r.Post();
      }
    }
    if (combinaties) {
      const TDbResult aanbiedingen = Db().Execute(
          QStringLiteral("SELECT Combinatieartikelnr, Prijs, Bijaantalvan FROM Artcomb WHERE Basisartikelnr = ? "
                         "ORDER BY Combinatieartikelnr"),
          {artikel});
      // The quantity of this one line must reach Bijaantalvan; lines of the same article are not
      // added together. Two lines of 1 do not earn an offer that asks for 2.
      for (const TDbRow& a : aanbiedingen.rows)
        if (Getal(a[2]) <= aantal)
          paren.push_back({static_cast<int>(a[0].ToInt64()), Getal(a[1])});
    }
  }
  if (paren.empty())
    return;
  for (r.First(); !r.Eof(); r.Next()) {
    if (r.FieldByName(kHandmatig).AsBoolean())
      continue;
    const int artikel = r.FieldByName(QStringLiteral("Artikelnr")).AsInteger();
    std::optional<Currency> laagste;
    // Several base articles, or several lines of one, can bring offers for the same article; the
    // lowest price wins.
    for (const rCombinatie& p : paren)
      if (p.artikel == artikel && (!laagste || p.prijs < *laagste))
        laagste = p.prijs;
    // A line with quantity zero has no unit price to compare.
    const Currency aantal = Getal(r, kAantal);
    if (!laagste || aantal == Currency())
      continue;
    // Re-based before the comparison, so that both sides stand at the line's own rate.
    const Currency prijs = Herrekend(r, *laagste, exBtw);
    // The unit price Bedrag / Aantal against the offer, without dividing:
    // Bedrag against Aantal x price, the sense turned for a negative
    // quantity.
    const __int128 links = static_cast<__int128>(Getal(r, kBedrag).Raw()) * Currency::kScale;
    // Both products carry the scale twice, so they compare exactly, and 128 bits hold products
    // that can outgrow 64. A line of 2 for 25.00 against an offer of 12.00 compares 25 with 24:
    // the offer is lower and the line becomes 24.00.
    const __int128 rechts = static_cast<__int128>(prijs.Raw()) * aantal.Raw();
    // For quantity -2 and amount -25.00 the test is -25 < -24, which again means that the present
    // unit price is the higher one.
    const bool hoger = aantal > Currency() ? links > rechts : links < rechts;
    if (!hoger)
      continue;
    r.Edit();
    r.FieldByName(kBedrag).SetAsCurrency(MulDiv(aantal, prijs, Currency::FromInteger(1), 2));
    // The percentage from the first pass belonged to the customer's price and no longer describes
    // this amount.
    r.FieldByName(kKorting).SetAsCurrency({});
    r.Post();
  }
}

// Levels are tried by number, not by height of threshold. With 5% from 100 on level 1 and 10% from
// 250 on level 2, a base of 300 gives 30.00, 150 gives 7.50 and 50 gives 0. With the two levels
// swapped, 300 would give 15.00.
Currency OrderkortingVan(Currency basis) {
  std::optional<Currency> korting;
  const bool bedrag = GetDiscount_OnTotalAmount_PercentualOrAmount() == 1;
  for (int niveau = 1; niveau <= 8; ++niveau) {
    const Currency vanaf = GetDiscount_OnTotalAmount_FromBedrag(niveau);
    const Currency waarde = GetDiscount_OnTotalAmount_DiscountBedrag(niveau);
    // A threshold of zero or less marks a level that is not in use; a base equal to the threshold
    // does reach it.
    if (vanaf <= Currency() || vanaf > basis)
      continue;
    // A later level that counts overrules an earlier one.
    korting = bedrag ? waarde : MulDiv(waarde, basis, Currency::FromInteger(100), 2);
  }
  return korting.value_or(Currency());
}

// The order of steps matters: remove the old lines, take the totals, then add the new line. This
// way the totals are taken from a sale without the earlier discount.
void OrderkortingToepassen() {
  if (!GetDiscount_OnTotalAmount_Apply() || !OpVerkoop())
    return;
  QString omschrijving, maat;
  // The article number is what identifies old discount lines, so without one nothing can be
  // removed or added.
  const int artikel = GeefAdministratiefArtikelVoorBTW(omschrijving, maat, -1, QString(), -1);
  if (artikel == -1)
    return;
  TMBTable& r = *DataMod_Ord->Verkoop_Table;
  if (InBewerking(r))
    r.Post();
  // The old discount lines go without asking: they are rebuilt at once.
  {
    // The delete switches are shared by the program, so their values are kept here and put back
    // when the block ends.
    const bool modus = DeleteBatchMode;
    const bool bevestigd = DeleteBatchConfirmed;
    const bool toestemming = VerwijderUitDB_OrdDialoog && VerwijderUitDB_OrdDialoog->PermissionToDelete;
    DeleteBatchMode = true;
    DeleteBatchConfirmed = true;
    if (VerwijderUitDB_OrdDialoog)
      VerwijderUitDB_OrdDialoog->PermissionToDelete = true;
    // The destructor puts the switches back on an exception too, so that later deletes elsewhere
    // ask their question again. The dialog is tested once more because it is a global pointer.
    struct TTerug {
      bool m, b, t;
      ~TTerug() {
        DeleteBatchMode = m;
        DeleteBatchConfirmed = b;
        if (VerwijderUitDB_OrdDialoog)
          VerwijderUitDB_OrdDialoog->PermissionToDelete = t;
      }
    } terug{modus, bevestigd, toestemming};
    // The numbers are read before the first delete, so deleting does not disturb the walk. Every
    // line of the article goes, also when there are several.
    const TDbResult oud = Db().Execute(
        QStringLiteral("SELECT Nummer FROM Verkoop WHERE Verkoophandelingnr = ? AND Artikelnr = ? ORDER BY Nummer"),
        {Verkoophandeling(), artikel});
    for (const TDbRow& rij : oud.rows)
      if (r.Locate(QStringLiteral("Nummer"), {rij[0]}))
        r.Delete();
  }
  const rVerkoopTotaalBedragen totalen = VerkoopTotaalBedragen();
  const Currency basis = totalen.TotaalbedragExGeenprockortingsbonArtikelen;
  // A sale with a zero or negative base, such as a return, ends without a discount line; the old
  // ones are already gone.
  if (basis <= Currency())
    return;
  const Currency korting = OrderkortingVan(basis);
  if (korting <= Currency())
    return;
  // One line more; the totals follow when the caller's switch is on.
  TDataMod_Ord& dm = *DataMod_Ord;
  // The automatic total is off while the line is added, so that it is worked out once afterwards.
  // The old value also returns when adding fails, and the exception goes on to the caller.
  const bool aan = dm.HetVerkoopTotaalUitrekenen;
  dm.HetVerkoopTotaalUitrekenen = false;
  try {
    AdministratieveRegelToevoegen(artikel, -korting, QString(), true);
  } catch (...) {
    dm.HetVerkoopTotaalUitrekenen = aan;
    throw;
  }
  dm.HetVerkoopTotaalUitrekenen = aan;
  if (aan)
    VerkoopTotaalUitrekennen(tfuUndefined);
}

namespace {

// One row of Kortingsbonnen. A null vanaf or tot leaves that side of the period open; bedrag is an
// amount for type 0 and a percentage for other types.
struct rKortingsbon {
  TDbValue nummer;
  bool beschikbaar = false;
  bool perAccount = false;
  Currency minimum;
  TDbValue vanaf, tot;
  bool artikelspecifiek = false;
  int type = 0;
  Currency bedrag;
};

std::optional<rKortingsbon> BonMetCode(const QString& code) {
  // A blank code finds nothing, even if a coupon row has an empty code.
  if (code.trimmed().isEmpty())
    return std::nullopt;
  // When several coupons share a code, the one with the lowest Nummer is used.
  const TDbResult r = Db().Execute(
      QStringLiteral("SELECT Nummer, Beschikbaar, limituseaccount, minimumorder, availablefrom, availableto, "
                     "artikelspecifiek, Type, Kortingsbedrag FROM Kortingsbonnen WHERE Boncode = ? "
                     "ORDER BY Nummer LIMIT 1"),
      {code});
  if (r.IsEmpty())
    return std::nullopt;
  const TDbRow& v = r.rows[0];
  rKortingsbon bon;
  bon.nummer = v[0];
  bon.beschikbaar = v[1].ToBool();
  bon.perAccount = v[2].ToBool();
  bon.minimum = Getal(v[3]);
  bon.vanaf = v[4];
  bon.tot = v[5];
  bon.artikelspecifiek = v[6].ToBool();
  bon.type = static_cast<int>(v[7].ToInt64());
  bon.bedrag = Getal(v[8]);
  return bon;
}

// One use of a coupon with limited uses, counted only while one is left:
// false when none is (another till may have spent the last one a moment
// ago). The use that leaves none makes the coupon unavailable.
bool GebruikTellen(const TDbValue& nummer) {
  // Test and decrease are one statement, so two tills cannot both take the last use. The CASE sees
  // the count from before the update: 1 becomes 0 and the coupon unavailable, 2 becomes 1 and the
  // availability stays.
  const TDbResult r = Db().Execute(
      QStringLiteral("UPDATE Kortingsbonnen SET limittotalusetimes = limittotalusetimes - 1, Beschikbaar = CASE "
                     "WHEN limittotalusetimes <= 1 THEN FALSE ELSE Beschikbaar END "
                     "WHERE Nummer = ? AND limittotaluse = TRUE AND limittotalusetimes > 0"),
      {nummer});
  // No changed row means either a limited coupon without uses left or an unlimited one; the query
  // below tells them apart.
  if (r.rowsAffected > 0)
    return true;
  // Unlimited coupons are not counted.
  return Db()
      .Execute(QStringLiteral("SELECT 1 FROM Kortingsbonnen WHERE Nummer = ? AND limittotaluse = TRUE"), {nummer})
      .IsEmpty();
}

}  // namespace

// The checks run in a fixed order and the first that fails decides the message. Nothing is written
// before all of them have passed.
bool Kortingsbon_ToepassenOpActieveVerkoop(const QString& cCouponCode) {
  if (!OpVerkoop())
    return false;
  const std::optional<rKortingsbon> bon = BonMetCode(cCouponCode);
  if (!bon)
    return Weigeren(30951);
  // A coupon limited per account is refused here with the same message as one that is not
  // available.
  if (!bon->beschikbaar || bon->perAccount)
    return Weigeren(30950);
  TMBTable& kop = *DataMod_Ord->Verkoophandelingen_Table;
  // The whole amount of the sale counts for the minimum, and an amount equal to it is enough.
  if (bon->minimum > kop.FieldByName(kBedrag).AsCurrency())
    return Weigeren(30949);
  // One reading of the clock serves both limits, and both moments themselves still belong to the
  // period.
  const QDateTime nu = QDateTime::currentDateTime();
  if ((!bon->vanaf.IsNull() && nu < bon->vanaf.ToDateTime()) || (!bon->tot.IsNull() && nu > bon->tot.ToDateTime()))
    return Weigeren(30948);
  const int handeling = Verkoophandeling();
  // One row is enough: the question is whether the coupon has articles listed at all.
  const TDbResult bonArtikelen =
      Db().Execute(QStringLiteral("SELECT artikelnr FROM Kortingsbonart WHERE bonnr = ? LIMIT 1"), {bon->nummer});
  // At least one line of the sale must hold a listed article; how many do so makes no difference
  // here.
  if (bon->artikelspecifiek && !bonArtikelen.IsEmpty() &&
      Db().Execute(QStringLiteral("SELECT 1 FROM Verkoop WHERE Verkoophandelingnr = ? AND Artikelnr IN "
                                  "(SELECT artikelnr FROM Kortingsbonart WHERE bonnr = ?) LIMIT 1"),
                   {handeling, bon->nummer})
          .IsEmpty())
    return Weigeren(30947);
  Currency korting;
  // Type 0 is a fixed amount; the other types are a percentage, of the coupon's own articles or of
  // the sale's base.
  if (bon->type == 0) {
    korting = bon->bedrag;
  } else if (bon->artikelspecifiek) {
    // Only lines with the coupon's articles count: 10% over lines of 30.00 and 20.00 gives 5.00.
    Currency som;
    for (const TDbRow& v : Db().Execute(QStringLiteral("SELECT Bedrag FROM Verkoop WHERE Verkoophandelingnr = ? AND "
                                                       "Artikelnr IN (SELECT artikelnr FROM Kortingsbonart WHERE "
                                                       "bonnr = ?)"),
                                        {handeling, bon->nummer})
                               .rows)
      som += Getal(v[0]);
    korting = MulDiv(bon->bedrag, som, Currency::FromInteger(100), 2);
  } else {
    // A base of zero or less gives no discount, so a percentage cannot turn into a surcharge on a
    // return.
    const Currency basis = kop.FieldByName(QStringLiteral("bedragexgeenprockbart")).AsCurrency();
    korting = basis > Currency() ? MulDiv(bon->bedrag, basis, Currency::FromInteger(100), 2) : Currency();
  }
  // Looked up before the transaction, so that a missing article refuses the coupon while its uses
  // are still untouched.
  const int artikel = GeefKortingsbonGegevens(cCouponCode, GeefBasisBTWNummer(), QString(), GeefBasisBTWHoogte());
  if (artikel == -1)
    return Weigeren(30951);
  // The use and the line stand or fall together; the use is counted first,
  // so that a coupon without a use left adds no line.
  bool geteld = true;
  // A return inside the lambda leaves just the lambda, so geteld carries the refusal outside. The
  // message then appears after the transaction has ended and no lock waits for the user.
  InVerkoopTransactie([&] {
    if (!GebruikTellen(bon->nummer)) {
      geteld = false;
      return;
    }
    Punt("geteld");
    AdministratieveRegelToevoegen(artikel, -korting, cCouponCode, false);
  });
  if (!geteld)
    return Weigeren(30950);
  return true;
}

// Unlike GebruikTellen, the update here does not ask for a use to be left: 3 becomes 2, while 1
// and 0 both end at 0 and make the coupon unavailable.
void Kortingsbon_GebruikRegistreren(const QString& cBoncode) {
  if (!DataMod_Ord)
    return;
  // A blank code and an unknown code both end here without a message.
  const std::optional<rKortingsbon> bon = BonMetCode(cBoncode);
  if (!bon)
    return;
  // The use happened online: it is counted whatever is left, never below 0.
  Db().Execute(QStringLiteral("UPDATE Kortingsbonnen SET Beschikbaar = CASE WHEN limittotalusetimes <= 1 THEN FALSE "
                              "ELSE Beschikbaar END, limittotalusetimes = CASE WHEN limittotalusetimes > 0 THEN "
                              "limittotalusetimes - 1 ELSE 0 END WHERE Nummer = ? AND limittotaluse = TRUE"),
               {bon->nummer});
}

}  // namespace brevanto
