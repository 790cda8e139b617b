// New sales handlings and their lines: a handling for the current customer
// (the till's reuse of its own empty sale of today), an article appended as
// a line with its options, texts, option rows and, for a composite delivered
// in parts, its component lines; the option and variant questions of an
// article, and the calculated fields of a return row.
#include "catalogue/U_Prijs.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_BTWOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_NieuweVerkoop.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_CurrencyMulDiv.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "till/U_Hoofdcassiere.h"

#include <QCoreApplication>

#include <functional>

namespace brevanto {
namespace {

constexpr quint8 kLogWebOrders = 3;
constexpr quint8 kLogKassa = 4;

QString Titel() {
  return Hoofdscherm ? Hoofdscherm->windowTitle() : QString();
}

// True while a record has unposted changes, whether it is new or existing.
bool InBewerking(const TDataSet& ds) {
  return ds.State() == dsEdit || ds.State() == dsInsert;
}

void KassaLog(const QString& tekst) {
  WriteLogLine(kLogKassa, QStringLiteral("New sales in POS - ") + tekst);
}

void RegelLog(const char* tekst) {
  WriteLogLine(kLogWebOrders, QString::fromLatin1(tekst));
}

// Gives a flag back as it was found, on every path; Bewaren() changes what
// it gives back.
class TVlagTerug {
 public:
  // The old value is copied to terug_ before the body overwrites the flag. The object keeps a
  // reference, so the flag must outlive it.
  TVlagTerug(bool& vlag, bool tijdens) : vlag_(vlag), terug_(vlag) { vlag_ = tijdens; }
  ~TVlagTerug() { vlag_ = terug_; }
  TVlagTerug(const TVlagTerug&) = delete;
  TVlagTerug& operator=(const TVlagTerug&) = delete;
  void Bewaren(bool waarde) { terug_ = waarde; }

 private:
  bool& vlag_;
  bool terug_;
};

// Gives -1 for a closed or empty dataset, so callers can compare numbers without checking the
// state first.
int Nummer(TDataSet& ds) {
  return ds.Active() && !ds.IsEmpty() ? ds.FieldByName(QStringLiteral("Nummer")).AsInteger() : -1;
}

// A label of an option or text: one leading and one trailing "*" off.
QString LabelZonderSterren(QString label) {
  // "*Kleur*" becomes "Kleur", while "**Kleur**" keeps one star on each side. A lone "*" becomes
  // empty, and the second test then finds nothing to remove.
  if (label.startsWith(QLatin1Char('*')))
    label.remove(0, 1);
  if (label.endsWith(QLatin1Char('*')))
    label.chop(1);
  return label;
}

void Toevoegen(QString& tekst, const QString& regel) {
  tekst += regel + QLatin1Char('\r');
}

// The info text of a line (its options, texts, extra description and
// levies) and the option total.
QString InfoTekst(const TDataMod_Ord::rArtikelAanVerkoop& a, const QString& heffingen, Currency& optieTotaal) {
  // Option names, choices and prices are parallel lists read by the same index. Option "*Kleur*"
  // with choice "Rood" and price 2.50 adds the text line "Kleur Rood" and 2.50 to optieTotaal. The
  // total is added to and not reset here, so the caller must start it at zero.
  QString tekst;
  for (size_t i = 0; i < a.cOptie.size(); ++i) {
    // Only an option with neither a choice nor a price is left out; a price without a choice still
    // counts in the total and gets its text line.
    if (a.cOptieKeus[i].isEmpty() && a.cOptiePrijs[i] == Currency())
      continue;
    optieTotaal += a.cOptiePrijs[i];
    Toevoegen(tekst, LabelZonderSterren(a.cOptie[i]) + QLatin1Char(' ') + a.cOptieKeus[i]);
  }
  for (size_t i = 0; i < a.cTekst.size(); ++i)
    if (!a.cTekstKeus[i].isEmpty())
      Toevoegen(tekst, LabelZonderSterren(a.cTekst[i]) + QLatin1Char(' ') + a.cTekstKeus[i]);
  if (!a.cExtraOmschrijving.isEmpty()) {
    // Lines added by Toevoegen already end in a carriage return, so one more leaves a blank line
    // before the extra description.
    if (!tekst.isEmpty())
      tekst += QLatin1Char('\r');
    tekst += a.cExtraOmschrijving;
  }
  if (a.cExtraheffingenTekstenOpnemen && !heffingen.isEmpty()) {
    if (!tekst.isEmpty())
      tekst += QStringLiteral("\r\r");
    tekst += heffingen;
  }
  return tekst;
}

Currency Percentage(double pct) {
  return Currency::FromDouble(pct);
}

// Runs the work in the caller's transaction under a savepoint (a failure
// takes back only this work), else in a transaction of its own.
void InEenTransactie(TDbConnection& db, const std::function<void()>& werk) {
  // With no transaction open by the caller, the work gets its own, and Commit is reached only when
  // werk returns without an exception.
  if (!db.InCallerTransaction()) {
    TDbTransaction tx(db);
    werk();
    tx.Commit();
    return;
  }
  // One fixed savepoint name is enough, because component lines call RegelToevoegen directly and
  // do not pass through here again.
  static const QString kPunt = QStringLiteral("brv_verkoopregel");
  db.Savepoint(kPunt);
  try {
    werk();
  } catch (...) {
    // The transaction may already be gone, for instance after a lost connection, and the savepoint
    // with it. Rolling back then would raise a second error that hides the first. Rolling back to
    // a savepoint leaves it in place, hence the release after it.
    if (db.InTransaction()) {
      db.RollbackToSavepoint(kPunt);
      db.ReleaseSavepoint(kPunt);
    }
    throw;
  }
  db.ReleaseSavepoint(kPunt);
}

TDbValue Decimaal(Currency c) {
  return TDbValue::Decimal(c.Raw());
}

}  // namespace

// The placeholders are, in order, customer, employee, start date, end date (exclusive) and, with
// withTill, the till number; the caller must bind them in that order. A null amount counts as
// empty just like zero, and of several matches the highest number is taken.
QString KassaLegeVerkoopSql(bool withTill) {
  // Only a sale this till made: on an engine without row locks the edit
  // that reuses it cannot keep another till off it.
  return QStringLiteral(
             "SELECT Nummer FROM Verkoophandelingen WHERE Klantnr = ? AND Werknemersnr = ? AND Datum >= ? AND Datum "
             "< ? AND (Bedrag = 0 OR Bedrag IS NULL)") +
         (withTill ? QStringLiteral(" AND KassaNummer = ?") : QString()) +
         QStringLiteral(" ORDER BY Nummer DESC LIMIT 1");
}

// --- a new handling ---------------------------------------------------------------------------

bool TDataMod_Ord::NieuweVerkoophandeling(tSalesChannelType cSalesChannelType, int cFactuuradres, int cAfleveradres,
                                          int cFactuuradresContactpersson, int cAfleveradresContactpersson,
                                          bool cNieuweVerkoopForceren) {
  // For callers that do not need the numbers; both are dropped after the call.
  int klant = -1;
  int verkoop = -1;
  return NieuweVerkoophandeling(cSalesChannelType, cFactuuradres, cAfleveradres, cFactuuradresContactpersson,
                                cAfleveradresContactpersson, cNieuweVerkoopForceren, klant, verkoop);
}

bool TDataMod_Ord::NieuweVerkoophandeling(tSalesChannelType cSalesChannelType, int cFactuuradres, int cAfleveradres,
                                          int cFactuuradresContactpersson, int cAfleveradresContactpersson,
                                          bool cNieuweVerkoopForceren, int& vCustomerID, int& vSalesID) {
  // Both numbers start at -1 and are filled only when a new handling has been posted. Each return
  // of false therefore leaves them at -1, also when an existing empty sale is reused.
  vCustomerID = -1;
  vSalesID = -1;
  TBusyCursor busy;
  // The guards switch off the calculated fields and the record filter while the tables are moved
  // and filled, and put both flags back on return or exception.
  TVlagTerug berekend(Verkoophandelingen_CalcFields_Enabled, false);
  TVlagTerug filter(Verkoophandelingen_FilterRecord_Enabled, false);
  TVlagTerug kassa(KassaVerkoopAanHetToevoegen, true);
  // Unlike the other two flags, this one ends as false whatever it was on entry.
  kassa.Bewaren(false);
  TMBTable& h = *Verkoophandelingen_Table;
  if (!h.Active()) {
    h.Open();
    Delay(500, true);
    if (!h.Active())
      return false;
  }

  if (cSalesChannelType == sctPOS) {
    KassaLog(QStringLiteral("Ini start select std. customer"));
    if (Hoofdscherm)
      Hoofdscherm->ArtNegComVoorraadMarkeren = GetSales_POS_ArtNegComVoorraadMarkeren();
    KassaLog(QStringLiteral("try to find standard customer"));
    const int standaard = GetPos_StdCustomer();
    bool gevonden = false;
    // Zero means that no standard customer is set. The user gets a message, but the method goes on
    // and tries to append a handling for the customer that is current.
    if (standaard == 0) {
      KassaLog(QStringLiteral("No standard customer set"));
      ShowMessageDialog(Titel(), 30979, QString(), QString(), kMsgInformatie, 30980);
    } else {
      KassaLog(QStringLiteral("Nr. of standard customer: ") + QString::number(standaard));
      // DisableControls and EnableControls must stay in balance, so the controls are enabled again
      // on the exception path as well as on the normal one.
      Klanten_Table->DisableControls();
      try {
        gevonden = Klant_Vinden(standaard);
      } catch (...) {
        Klanten_Table->EnableControls();
        throw;
      }
      Klanten_Table->EnableControls();
      KassaLog(gevonden ? QStringLiteral("Customer found") : QStringLiteral("Customer NOT found"));
      if (!gevonden)
        ShowMessageDialog(Titel(), 30981, QString::number(standaard), QString(), kMsgInformatie, 30982);
    }
    if (gevonden && !cNieuweVerkoopForceren) {
      KassaLog(QStringLiteral("Starting process when std customer found"));
      KassaLog(QStringLiteral("Query for empty customer sales open"));
      // The dates form a half-open range from today up to, but not including, tomorrow, so a sale
      // with a time of day in Datum is found too.
      QList<TDbValue> params{standaard, LoggedInEmployeeNumber, QDate::currentDate(), QDate::currentDate().addDays(1)};
      // The till number is added under the same condition that is passed to KassaLegeVerkoopSql;
      // otherwise the number of values would not match the number of placeholders.
      if (HuidigeKassanummer > 0)
        params << HuidigeKassanummer;
      const TDbValue leeg = OpzoekWaarde(KassaLegeVerkoopSql(HuidigeKassanummer > 0), params);
      if (!leeg.IsNull()) {
        const int nummer = static_cast<int>(leeg.ToInt64());
        // Looks among the rows of the open table first and only then lets Verkoophandeling_Vinden
        // search. After that search the current number is compared, so the edit below cannot land
        // on another handling.
        const bool daar = h.Locate(QStringLiteral("Nummer"), {nummer}) ||
                          (Verkoophandeling_Vinden(nummer, true) && Nummer(h) == nummer);
        if (daar) {
          // Kept in edit: its lock keeps another till off it until this
          // till's first line (or its cancel) lets it go.
          bool vrij = InBewerking(h);
          if (!vrij) {
            // A database error on Edit, such as a record locked elsewhere, only means that this
            // sale cannot be reused, and a new one is made below. A lost connection is passed on,
            // since appending would fail as well.
            try {
              h.Edit();
              vrij = true;
            } catch (const EDatabaseError& e) {
              if (e.IsConnectionLoss())
                throw;
            }
          }
          if (vrij) {
            KassaLog(QStringLiteral("Do not create new sales"));
            KassaLog(QStringLiteral("Old sales located"));
            // False here means that no new handling was made: the empty one found is current and
            // in edit.
            return false;
          }
        }
      }
    }
  }

  // A new handling; the module's insert events fill its defaults and refuse
  // it when there is no customer.
  try {
    // Pending changes in the current handling are saved before Append moves away from it. An
    // EAbort from either step ends the method quietly; other exceptions go to the caller.
    if (InBewerking(h))
      h.Post();
    h.Append();
  } catch (const EAbort&) {
    return false;
  }
  // From here a new record is open. Any failure cancels it before the exception goes on, so no
  // half-filled handling stays in the table's buffer.
  try {
    if (cSalesChannelType == sctPOS) {
      h.FieldByName(QStringLiteral("Type")).SetAsString(QStringLiteral("Bestelling"));
    } else if (cSalesChannelType == sctECom) {
      // The setting is the index into this list: 1 gives "Bestelling". A value outside 0 to 2
      // leaves the type as the insert events filled it.
      static const char* const kTypes[] = {"Prijsofferte", "Bestelling", "Vervallen"};
      const int soort = GetCommon_Sales_WebshopOrderAs();
      if (soort >= 0 && soort <= 2)
        h.FieldByName(QStringLiteral("Type")).SetAsString(QString::fromLatin1(kTypes[soort]));
    }
    const auto nummerZetten = [&](const char* veld, int waarde) {
      // A number of -1 means "not given", so the default from the insert events stays.
      if (waarde != -1)
        h.FieldByName(QString::fromLatin1(veld)).SetAsInteger(waarde);
    };
    nummerZetten("Postadresnr", cFactuuradres);
    nummerZetten("Afleveradresnr", cAfleveradres);
    nummerZetten("Postcontactnr", cFactuuradresContactpersson);
    nummerZetten("Aflevercontactnr", cAfleveradresContactpersson);
    h.FieldByName(QStringLiteral("saleschannel")).SetAsInteger(static_cast<int>(cSalesChannelType));
    h.Post();
  } catch (...) {
    if (InBewerking(h))
      h.Cancel();
    throw;
  }
  vCustomerID = Nummer(*Klanten_Table);
  vSalesID = Nummer(h);
  const int klant = h.FieldByName(QStringLiteral("Klantnr")).AsInteger();
  // The customer table can stand on another customer than the one stored in the handling. Customer
  // and handling are then both looked up again, and the handling's own customer number is
  // returned.
  if (vCustomerID != klant || Nummer(h) != vSalesID) {
    // In this case the filter flag stays false after the method returns, instead of going back to
    // the value it had.
    filter.Bewaren(false);
    VerkoophandelingenFilterToepassen();
    Klant_Vinden(klant);
    Verkoophandeling_Vinden(vSalesID, true);
    vCustomerID = klant;
  }
  // Success leaves the new handling in edit; RegelToevoegen respects that state and posts only a
  // handling still in insert.
  h.Edit();
  return true;
}

// --- a line -------------------------------------------------------------------------------------

bool TDataMod_Ord::ArtikelAanVerkoopToevoegen(const rArtikelAanVerkoop& a) {
  TMBTable& h = *Verkoophandelingen_Table;
  TMBTable& regels = *Verkoop_Table;
  // A line needs a current handling, so closed tables or an empty handling table end the call
  // before anything is asked or looked up.
  if (!h.Active() || !regels.Active() || h.IsEmpty())
    return false;
  // A quantity below 1, such as 0, 0.5 or -2, needs the approval of HoofdcassiereControle. From 1
  // upwards the check is not called at all.
  if (a.cAantal < Currency::FromInteger(1) && !HoofdcassiereControle(hccAantal, false))
    return false;
  if (!ArtikelOpzoeken(a.cArtikelnummer)) {
    // Nothing is booked on an article that is not there (any more).
    ShowMessageDialog(Titel(), 31620, QString::number(a.cArtikelnummer), QString(), kMsgWaarschuwing, 31621);
    return false;
  }
  TBusyCursor busy;
  // The return rows look at the same flag in Verkoopretouren_TableCalcFields, so their calculated
  // fields rest as well while a line is added.
  TVlagTerug berekend(Verkopen_CalcFields_Enabled, false);
  int nieuw = -1;
  try {
    // The line, its option rows and its component lines succeed or fail together, because all are
    // written inside this one call.
    InEenTransactie(OpzoekVerbinding(), [&] { nieuw = RegelToevoegen(a); });
  } catch (...) {
    // An open record must be cancelled before the refresh. The refresh then drops rows that the
    // dataset still shows but the rollback has removed.
    if (InBewerking(regels))
      regels.Cancel();
    regels.Refresh();
    throw;
  }
  regels.Refresh();
  // Component lines are appended after the main line, so the table can stand on the last
  // component. The caller finds the main line current.
  if (Nummer(regels) != nieuw)
    regels.Locate(QStringLiteral("Nummer"), {nieuw});
  return true;
}

// Works out the amount, posts the line, and then adds the option rows and component lines that
// refer to its number, which it returns. The article must have been checked with ArtikelOpzoeken
// and a handling must be current. It opens no transaction itself, so call it inside one. For each
// component it calls itself.
int TDataMod_Ord::RegelToevoegen(const rArtikelAanVerkoop& a) {
  TMBTable& h = *Verkoophandelingen_Table;
  TMBTable& regels = *Verkoop_Table;
  RegelLog("Product - collect sales information");
  const rVerkoopgegevens g = VerkoopgegevensGeselecteerdArtikel(a.cArtikelnummer, a.cVerkoopprijsUitrekenen, false,
                                                                a.cExtraheffingenTekstenOpnemen);
  Currency prijs = a.cVerkoopPrijs;
  if (a.cVerkoopprijsUitrekenen) {
    prijs = g.prijs;
    const Currency grens = Currency::FromDouble(g.kleinAantalGrens);
    // The surcharge applies below the limit only: with a limit of 5, a quantity of 3 gets it and 5
    // does not. It looks at the quantity as passed in, so zero and negative quantities get none.
    if (grens != Currency() && a.cAantal > Currency() && a.cAantal < grens)
      prijs += g.kleinAantalOpslag;
  }
  Currency opties;
  const QString info = InfoTekst(a, g.extraheffingenTeksten, opties);
  Currency aantal = a.cAantal;
  // A quantity of zero becomes 1 unless the caller allows zero; the amount, the commission and the
  // component quantities below all use the corrected value.
  if (aantal == Currency() && !a.cAantalMagNulZijn)
    aantal = Currency::FromInteger(1);

  // The amount on one exact intermediate, rounded once when stored; the
  // customer's price stands for P x Q, the options are discounted like it
  // and the levy for the quantity comes on top, as re-pricing gives it.
  Currency korting = a.vKorting;
  Currency bedrag4;
  const Currency honderd = Currency::FromInteger(100);
  // Without a hand-set price the customer's discount percentage replaces the one passed in.
  // Options of 2.00 at quantity 3 and 10 percent discount add 2.00 x 3 x 90 / 100 = 5.40 to the
  // customer's price, and the levy is added undiscounted. The variable prijs plays no part in this
  // branch.
  if (!a.cPrijsHandmatigGewijzigd) {
    double pct = 0;
    double heffing = 0;
    const Currency klantprijs =
        GeefKlantPrijsVanArtikel(a.cArtikelnummer, Nummer(*Klanten_Table), aantal.ToDouble(), pct, heffing);
    korting = Percentage(pct);
    bedrag4 = klantprijs + MulDiv(opties, aantal * (honderd - korting), honderd, 4) + Currency::FromDouble(heffing);
  } else if (a.cPriceRecalculation) {
    bedrag4 = MulDiv(prijs + opties, aantal * (honderd - korting), honderd, 4);
  }

  const int handeling = Nummer(h);
  const QString btwnaam = GeefArtikelBTWNaam(a.cArtikelnummer);
  const QString iso = GeefLandVanKlant(handeling);
  const double hoogte = GeefBTWGegevens(btwnaam, iso);
  if (a.cPriceRecalculation)
    bedrag4 = BedragNaarBTWTarief(btwnaam, BedragenExBTW, bedrag4, Currency::FromDouble(hoogte));
  // A price set by hand without re-basing: exact, rounded once.
  const Currency bedrag = a.cPrijsHandmatigGewijzigd && !a.cPriceRecalculation
                              ? VerkoopregelBedrag(prijs, opties, aantal, korting)
                              : AfrondenOp2Decimalen(bedrag4);

  RegelLog("Product - Going to append");
  // A handling left in edit stays so (its lock); the line's events post it.
  if (h.State() == dsInsert)
    h.Post();
  regels.Append();
  regels.FieldByName(QStringLiteral("Artikelnr")).SetAsInteger(a.cArtikelnummer);
  if (a.cVerkoopregelcode != -1)
    regels.FieldByName(QStringLiteral("Verkoopregelcode")).SetAsInteger(a.cVerkoopregelcode);
  regels.FieldByName(QStringLiteral("Aantal")).SetAsCurrency(aantal);
  if (a.cGeleverd)
    regels.FieldByName(QStringLiteral("AantalGeleverd")).SetAsCurrency(aantal);
  regels.FieldByName(QStringLiteral("Verleendekorting")).SetAsCurrency(korting);
  // VAT name, country code and rate are stored on the line itself, next to the amount worked out
  // with them.
  SetStringFieldValue(regels, QStringLiteral("btwnaam"), btwnaam);
  SetStringFieldValue(regels, QStringLiteral("btwiso"), iso);
  regels.FieldByName(QStringLiteral("btwhoogte")).SetAsCurrency(Currency::FromDouble(hoogte));
  regels.FieldByName(QStringLiteral("Bedrag")).SetAsCurrency(bedrag);
  // The commission is given per unit: 1.25 at quantity 3 stores 3.75. A zero commission leaves the
  // field untouched.
  if (a.cCommissionPerUnit != Currency())
    regels.FieldByName(QStringLiteral("commission")).SetAsCurrency(AfrondenOp2Decimalen(a.cCommissionPerUnit * aantal));
  SetStringFieldValue(regels, QStringLiteral("Partijcode"), a.cPartijcode);
  if (a.cVerwachteLeverdatum.isValid())
    regels.FieldByName(QStringLiteral("Verwachteleverdatum")).SetAsDate(a.cVerwachteLeverdatum.date());
  regels.FieldByName(QStringLiteral("Bezorgvorm")).SetAsBoolean(a.cBezorgvorm);
  regels.FieldByName(QStringLiteral("Betalingswijze")).SetAsBoolean(a.cBetalingswijze);
  QString extra = info;
  // The separator is added only when both texts are there, so neither text alone gets a stray line
  // break from it.
  if (!extra.isEmpty() && !a.cExtraInfo.isEmpty())
    extra += QLatin1Char('\r');
  extra += a.cExtraInfo;
  regels.FieldByName(QStringLiteral("Extrainfo")).SetAsString(extra);
  SetStringFieldValue(regels, QStringLiteral("locatie"), g.locatie);
  if (a.cCartKey != -1)
    regels.FieldByName(QStringLiteral("cartkey")).SetAsInteger(a.cCartKey);
  // The flag is stored as true for a price set by hand, but also for lines marked by the second
  // field, even when their price was calculated above.
  regels.FieldByName(QStringLiteral("bedraghandmatiggewijzigd"))
      .SetAsBoolean(a.cPrijsHandmatigGewijzigd || a.cToegevoegdViaArtikelselecterenVensterOfOnline);
  RegelLog("Product - Going to post");
  regels.Post();
  RegelLog("Product - Posted");
  // Must be read before component lines are appended, because they move the table to another row
  // while the option rows and components still need this number.
  const int regel = Nummer(regels);

  if (!a.cVerkoopoptiesList.isEmpty()) {
    RegelLog("Sales options - Start appending");
    TDbConnection& db = OpzoekVerbinding();
    // These rows go straight to the database on the connection that carries the transaction, so
    // they are rolled back with the line. Label and value are cut to 100 characters and the
    // external id to 25.
    for (const rVerkoopopties& o : a.cVerkoopoptiesList)
      db.Execute(QStringLiteral("INSERT INTO verkoopopties (verkoopnr, label, value, prijs, stuksprijs, "
                                "eenmaligemeerprijs, optieregels, optieregelnr, externalid) VALUES (?, ?, ?, ?, ?, ?, "
                                "?, ?, ?)"),
                 {regel, o.vLabel.left(100), o.vValue.left(100), Decimaal(o.vPrijs), Decimaal(o.vStuksprijs),
                  Decimaal(o.vEenmaligemeerprijs), o.vOptieregels, o.vOptieregelnr, o.vExternalid.left(25)});
  }

  if (g.samengesteldeDeellevering) {
    RegelLog("Product - Starting processing composit product");
    // The main line is marked with compositiontype 1; its components get 2 and the main line's
    // number in compositionmother.
    regels.Edit();
    regels.FieldByName(QStringLiteral("compositiontype")).SetAsInteger(1);
    regels.Post();
    const TDbResult delen = OpzoekRijen(
        QStringLiteral("SELECT samenartnr, aantal, dagendeellevrng FROM artsmengstlddeellevrng WHERE basisartnr = ? "
                       "ORDER BY samenartnr"),
        {a.cArtikelnummer});
    const TDbValue levering = h.FieldByName(QStringLiteral("leveringsdatum")).Value();
    for (const TDbRow& deel : delen.rows) {
      RegelLog("Product - Adding product of composit");
      const int dagen = deel[2].IsNull() ? 0 : static_cast<int>(deel[2].ToInt64());
      // The base date is the expected date passed in, else the handling's leveringsdatum, else
      // today. The component's own number of days is added to it, and null counts as 0 days.
      QDate basis = QDate::currentDate();
      if (a.cVerwachteLeverdatum.isValid())
        basis = a.cVerwachteLeverdatum.date();
      else if (!levering.IsNull())
        basis = levering.ToDate();
      rArtikelAanVerkoop c;
      c.cArtikelnummer = static_cast<int>(deel[0].ToInt64());
      // The quantity per unit is multiplied by the line's quantity: 2 per unit on a line of 3
      // gives 6. A null quantity counts as 1.
      c.cAantal = (deel[1].IsNull() ? Currency::FromInteger(1) : Currency::FromRaw(deel[1].ToDecimalRaw())) * aantal;
      // These settings make the component skip both the calculated article price and the customer
      // price, and take the branch for a hand-set price with VAT re-basing.
      c.cVerkoopprijsUitrekenen = false;
      c.cPrijsHandmatigGewijzigd = true;
      c.cPriceRecalculation = true;
      c.cExtraheffingenTekstenOpnemen = true;
      c.cPartijcode = a.cPartijcode;
      c.cGeleverd = a.cGeleverd;
      c.cBezorgvorm = a.cBezorgvorm;
      c.cBetalingswijze = a.cBetalingswijze;
      c.cAantalMagNulZijn = a.cAantalMagNulZijn;
      c.cVerwachteLeverdatum = QDateTime(basis.addDays(dagen), QTime(0, 0));
      // Unlike a missing main article, which only gives a message, a missing component throws. The
      // main line and the components already added are then rolled back too.
      if (!ArtikelOpzoeken(c.cArtikelnummer))
        throw EDatabaseError(
            dbeNotFound,
            QStringLiteral("Component %1 of article %2 does not exist").arg(c.cArtikelnummer).arg(a.cArtikelnummer));
      RegelToevoegen(c);
      regels.Edit();
      regels.FieldByName(QStringLiteral("compositiontype")).SetAsInteger(2);
      regels.FieldByName(QStringLiteral("compositionmother")).SetAsInteger(regel);
      regels.Post();
    }
  }
  return regel;
}

// --- options and variants -------------------------------------------------------------------------

bool TDataMod_Ord::ArtikelHeeftOpties(int artikelnr) {
  // With -1 the question is about the current article, answered from the ten open option tables; a
  // closed or absent table counts as having no options.
  if (artikelnr == -1) {
    for (TMBTable* t :
         {Artikeloptieregels1_Table, Artikeloptieregels2_Table, Artikeloptieregels3_Table, Artikeloptieregels4_Table,
          Artikeloptieregels5_Table, Artikeloptieregels6_Table, Artikeloptieregels7_Table, Artikeloptieregels8_Table,
          Artikeloptieregels9_Table, Artikeloptieregels10_Table})
      if (t && t->Active() && !t->IsEmpty())
        return true;
    return false;
  }
  QStringList delen;
  QList<TDbValue> params;
  // For a given number the ten tables are asked in one query. Each part has its own placeholder,
  // so the number is bound ten times, and the first row found is enough.
  for (int i = 1; i <= 10; ++i) {
    delen << QStringLiteral("SELECT 1 FROM Artikeloptieregels%1 WHERE Artikelnr = ?").arg(i);
    params << artikelnr;
  }
  return !OpzoekWaarde(delen.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" LIMIT 1"), params).IsNull();
}

void TDataMod_Ord::ArtikelOptiePrijzen(TDataSet& cArtikelDataSet, TDataSet& cOptieregelsDataSet, Currency& vOptiePrijs,
                                       Currency& vOptiePrijsOnce, Currency& vOptieInkoopPrijs) {
  const int verwerk = cOptieregelsDataSet.FieldByName(QStringLiteral("verwerkartikelnr")).AsInteger();
  // When both article settings are on and the option row names an article, that article supplies
  // the sales and purchase price and there is no one-time surcharge. In other cases all three
  // prices come from the option row.
  if (cArtikelDataSet.FieldByName(QStringLiteral("optiesalsarikelinverkoop")).AsBoolean() &&
      cArtikelDataSet.FieldByName(QStringLiteral("optiesalsarikelinverprijsv")).AsBoolean() && verwerk > 0) {
    vOptiePrijs = GeefArtikelPrijs(verwerk);
    vOptieInkoopPrijs = GeefArtikelInkoopprijs(verwerk);
    vOptiePrijsOnce = {};
    return;
  }
  vOptiePrijs = cOptieregelsDataSet.FieldByName(QStringLiteral("Prijs")).AsCurrency();
  vOptiePrijsOnce = cOptieregelsDataSet.FieldByName(QStringLiteral("eenmaligemeerprijs")).AsCurrency();
  vOptieInkoopPrijs = cOptieregelsDataSet.FieldByName(QStringLiteral("Inkoopprijs")).AsCurrency();
}

void TDataMod_Ord::ArtikelOptiesAlsArtikelInformatie(int cArtikelnr, bool& OptiesAlsArtikel, bool& BasisNietVerwerken,
                                                     bool& PrijzenGelijk) {
  // All three answers start as false, so an unknown article gives false for each; a null in the
  // database also counts as false.
  OptiesAlsArtikel = BasisNietVerwerken = PrijzenGelijk = false;
  const TDbResult r = OpzoekRijen(
      QStringLiteral("SELECT optiesalsarikelinverkoop, optiesalsarikelinverbasisniet, optiesalsarikelinverprijsv FROM "
                     "Artikels WHERE Nummer = ?"),
      {cArtikelnr});
  if (r.IsEmpty())
    return;
  const auto waar = [](const TDbValue& v) { return !v.IsNull() && v.ToBool(); };
  OptiesAlsArtikel = waar(r.rows[0][0]);
  BasisNietVerwerken = waar(r.rows[0][1]);
  PrijzenGelijk = waar(r.rows[0][2]);
}

bool TDataMod_Ord::ArtikelHeeftVarianten(int artikelnr, TDataSet& deDataset) {
  // Only the values 1 and 2 lead to a search for variants. The value comes from deDataset, while
  // -1 takes the number from Artikels_Table, so with -1 both must stand on the same article.
  const int soort = deDataset.FieldByName(QStringLiteral("optievariant")).AsInteger();
  if (soort != 1 && soort != 2)
    return false;
  if (artikelnr == -1)
    artikelnr = Nummer(*Artikels_Table);
  return !OpzoekWaarde(QStringLiteral("SELECT 1 FROM artikelvarianten WHERE Artikel = ? LIMIT 1"), {artikelnr})
              .IsNull();
}

// --- return rows ----------------------------------------------------------------------------------

void TDataMod_Ord::Verkoopretouren_TableCalcFields(TDataSet& ds) {
  if (!Verkopen_CalcFields_Enabled)
    return;
  // ArtikelOpzoeken must succeed before ArtikelNG is read below. If the article is not found, none
  // of the fields are filled, the status description and credited included.
  if (!ArtikelOpzoeken(ds.FieldByName(QStringLiteral("artikelnr")).AsInteger()))
    return;
  TMBTable& art = ArtikelNG();
  for (const auto& [veld, bron] : {std::pair{"omschrijving", "Omschrijving"}, std::pair{"maat", "Maat"},
                                   std::pair{"artikelcode", "Artikelcode"}, std::pair{"artikelcode2", "Artikelcode2"}})
    ds.FieldByName(QString::fromLatin1(veld)).SetAsString(art.FieldByName(QString::fromLatin1(bron)).AsString());
  ds.FieldByName(QStringLiteral("statusomschrijving"))
      .SetAsString(GeefRetourStatusNaam(ds.FieldByName(QStringLiteral("status")).AsInteger()));
  // A return counts as credited once credit_verkoopnr holds a number above zero.
  ds.FieldByName(QStringLiteral("credited"))
      .SetAsBoolean(ds.FieldByName(QStringLiteral("credit_verkoopnr")).AsInteger() > 0);
}

}  // namespace brevanto
