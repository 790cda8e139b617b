// The data module's sales and purchase routines: the remembered period of
// the sales lists, finding a handling by number, reference, code or
// marketplace id, marking it paid, turning a quotation into an order (and
// back) with its stock, moving a handling to another customer, the selling
// data of an article for a sales line and the line's quantity and price
// changes, and the purchase lines' receipts, corrections, stock and totals.
#include "catalogue/U_Prijs.h"
#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/Regist.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_CurrencyMulDiv.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "sales/U_VerkoopTotalen.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "shell/mainwindow/U_HoofdschermVerkopen.h"
#include "shell/services/U_CentralModule.h"

#include <QCoreApplication>
#include <QLocale>
#include <functional>

namespace brevanto {
namespace {

// True while a dataset holds an edit or insert that is not yet posted; callers test it so that
// they do not open an edit twice or cancel one that is not there.
bool InBewerking(const TDataSet& ds) {
  return ds.State() == dsEdit || ds.State() == dsInsert;
}

const QString kSectie = QStringLiteral("Main");
const QString kMaand = QStringLiteral("SalesFilterMonth");
const QString kJaar = QStringLiteral("SalesFilterYear");

// The default period: two months before the current one, the year wrapping
// (10 February gives December of the year before).
QDate StandaardPeriode() {
  return QDate::currentDate().addMonths(-2);
}

// The stored type is compared in capitals, so "Bestelling" counts as well; a handling of another
// type gives false and its lines leave the stock alone in the before-post step of the purchase
// lines.
bool IsBestelling(TDataSet& handeling) {
  return handeling.FieldByName(QStringLiteral("Type")).AsString().toUpper() == QLatin1String("BESTELLING");
}

Currency Getal(TDataSet& ds, const char* veld) {
  return ds.FieldByName(QString::fromLatin1(veld)).AsCurrency();
}

}  // namespace

// --- the remembered period --------------------------------------------------------------

void TDataMod_Ord::VerkoophandelingZoekFilterOpslaan(int VanafMaand, int VanafJaar) {
  // Month and year are stored as given, without a check; the two getters below decide on reading
  // whether the pair is usable.
  ProgramRegistry().WriteInteger(kSectie, kMaand, VanafMaand);
  ProgramRegistry().WriteInteger(kSectie, kJaar, VanafJaar);
}

// Gives a month from 1 to 12 in every case: the stored one, or that of the default period when
// nothing usable is stored.
int TDataMod_Ord::VerkoophandelingZoekFilterGezetteMaand() {
  const qint64 maand = ProgramRegistry().ReadInteger(kSectie, kMaand, -1);
  // A stored month outside 1 to 12 counts as unset.
  if (maand >= 1 && maand <= 12)
    return static_cast<int>(maand);
  return StandaardPeriode().month();
}

int TDataMod_Ord::VerkoophandelingZoekFilterGezetteJaar() {
  const qint64 maand = ProgramRegistry().ReadInteger(kSectie, kMaand, -1);
  const qint64 jaar = ProgramRegistry().ReadInteger(kSectie, kJaar, -1);
  // The year is taken from the registry only when the month beside it is valid, so an unset month
  // sends both getters to the default period. Stored month 0 with year 2015, for instance, gives
  // the default year and not 2015.
  if (maand >= 1 && maand <= 12 && jaar != -1)
    return static_cast<int>(jaar);
  return StandaardPeriode().year();
}

// Stores the requested period, turns it into the date limit that the filter conditions use,
// applies it and goes to the last row. A month of 0 or a negative year asks for the widest period,
// which is stored as January 2000. Errors after the first store are swallowed, with the dataset's
// own filter text cleared.
void TDataMod_Ord::VerkoophandelingZoekFilter(TDataSet& cDataSet, int VanafMaand, int VanafJaar, bool) {
  VerkoophandelingZoekFilterOpslaan(VanafMaand, VanafJaar);
  TBusyCursor busy;
  try {
    if (VanafMaand != 0 && VanafJaar >= 0) {
      VerkoophandelingZoekFilterOpslaan(VanafMaand, VanafJaar);
      if (!cDataSet.Filter().isEmpty())
        cDataSet.SetFilter(QString());
      cDataSet.SetFiltered(true);
    } else {
      if (!cDataSet.Filter().isEmpty()) {
        cDataSet.SetFilter(QString());
        cDataSet.SetFiltered(false);
      }
      // Replaces the 0 or negative value stored at the top, so that the getters below return
      // January 2000 and not the default of two months ago.
      VerkoophandelingZoekFilterOpslaan(1, 2000);
    }
    // The period is read back through the getters, not taken from the arguments, so a month of 13
    // ends up as the default period. A year of 0 passes the getter but makes no valid QDate, and
    // then the limit becomes 1 January 2000.
    const QDate vanaf(VerkoophandelingZoekFilterGezetteJaar(), VerkoophandelingZoekFilterGezetteMaand(), 1);
    VerkoophandelingenFilterInTDateTime = vanaf.isValid() ? vanaf : QDate(2000, 1, 1);
    VerkoophandelingenFilterToepassen();
    QCoreApplication::processEvents();
    if (cDataSet.Active())
      cDataSet.Last();
  } catch (const std::exception&) {
    if (!cDataSet.Filter().isEmpty()) {
      cDataSet.SetFiltered(false);
      cDataSet.SetFilter(QString());
    }
  }
}

// Must run after each change of VerkoophandelingenFilterInTDateTime or of the flags read here;
// until then the tables keep their earlier condition.
void TDataMod_Ord::VerkoophandelingenFilterToepassen() {
  // The period as a condition: the handlings list pages by its customer's
  // index with the date tested by the engine.
  const QDate vanaf =
      KassaVerkoopAanHetToevoegen ? QDate::currentDate().addDays(-1) : VerkoophandelingenFilterInTDateTime;
  // While a till sale is being added the limit is yesterday, so on 10 March the rows from 9 March
  // on are in the list, whatever period is remembered. With the filter disabled the condition is
  // emptied and all dates pass.
  if (Verkoophandelingen_FilterRecord_Enabled)
    Verkoophandelingen_Table->SetFilterCondition(QStringLiteral("Datum >= ?"), {vanaf});
  else
    Verkoophandelingen_Table->SetFilterCondition(QString());
  // The head table follows the remembered period alone; neither the till sale nor the enabled flag
  // changes its condition.
  VerkoophandelingenHoofd_Table->SetFilterCondition(QStringLiteral("Datum >= ?"),
                                                    {VerkoophandelingenFilterInTDateTime});
}

// The same test as the condition set on Verkoophandelingen_Table, done row by row; a change to one
// of the two needs the same change in the other.
void TDataMod_Ord::Verkoophandelingen_TableFilterRecord(TDataSet& ds, bool& accept) {
  accept = true;
  if (!Verkoophandelingen_FilterRecord_Enabled)
    return;
  try {
    const QDate datum = ds.FieldByName(QStringLiteral("Datum")).AsDate();
    accept = KassaVerkoopAanHetToevoegen ? datum >= QDate::currentDate().addDays(-1)
                                         : datum >= VerkoophandelingenFilterInTDateTime;
  } catch (const std::exception&) {
    // A row whose date cannot be read stays visible, so that an error does not hide a sale.
    accept = true;
  }
}

void TDataMod_Ord::VerkoophandelingenHoofd_TableFilterRecord(TDataSet& ds, bool& accept) {
  accept = ds.FieldByName(QStringLiteral("Datum")).AsDate() >= VerkoophandelingenFilterInTDateTime;
}

// Keeps a row once its payment term has run out, to the minute: a date of 1 March 10:00 with a
// term of 14 days is accepted after 15 March 10:00. Without a term field the term is 0 days.
void TDataMod_Ord::Query_AchterstalligeBetalingenFilterRecord(TDataSet& ds, bool& accept) {
  const QDateTime datum = ds.FieldByName(QStringLiteral("Datum")).AsDateTime();
  const TField* termijn = ds.FindField(QStringLiteral("TermijnInDagen"));
  accept = QDateTime::currentDateTime() > datum.addDays(termijn ? termijn->AsInteger() : 0);
}

// Moves the start of the period back far enough to show the given date, and does not move it
// forward. With a period from March 2024, 5 March changes nothing, while 15 January 2024 makes it
// start on 1 January 2024.
void TDataMod_Ord::VerkoophandelingenFilterMoetDatumAccepteren(const QDate& DeDatum) {
  int maand = VerkoophandelingZoekFilterGezetteMaand();
  int jaar = VerkoophandelingZoekFilterGezetteJaar();
  // A stored year of 0 beside a valid month comes through the getter as it stands; the period then
  // starts again at January of last year before the date is compared.
  if (maand == 0 || jaar == 0) {
    maand = 1;
    jaar = QDate::currentDate().year() - 1;
    VerkoophandelingZoekFilterOpslaan(maand, jaar);
  }
  if (QDate(jaar, maand, 1) <= DeDatum)
    return;
  // The period is stored and the limit set before the conditions are applied, because
  // VerkoophandelingenFilterToepassen reads the limit; the dialog and the main screen are told
  // last, when the tables already show the new period.
  VerkoophandelingZoekFilterOpslaan(DeDatum.month(), DeDatum.year());
  VerkoophandelingenFilterInTDateTime = QDate(DeDatum.year(), DeDatum.month(), 1);
  VerkoophandelingenFilterToepassen();
  VerkoophandelingDialoogPeriodeHerladen();
  HoofdschermVerkopenVanafDatum(VerkoophandelingenFilterInTDateTime);
}

// --- finding a handling --------------------------------------------------------------------

bool TDataMod_Ord::Verkoophandeling_Vinden(int cVerkoophandelingnr, bool cLimitToCurrentCustomer) {
  // The search goes from cheap to costly: the current row, the rows now in the table, then the
  // handling's own customer, and at last the whole period. It stops at the first hit.
  TBusyCursor busy;
  QCoreApplication::processEvents();
  TMBTable& v = *Verkoophandelingen_Table;
  if (!v.Active())
    v.Open();
  // During an insert the number on the row is not that of a stored handling, so the shortcut is
  // skipped and the table is searched.
  if (!v.IsEmpty() && v.State() != dsInsert &&
      v.FieldByName(QStringLiteral("Nummer")).AsInteger() == cVerkoophandelingnr)
    return true;
  if (v.Locate(QStringLiteral("Nummer"), {cVerkoophandelingnr}))
    return true;
  if (!cLimitToCurrentCustomer) {
    // The customer is looked up in the database itself, because the table may be showing another
    // customer's handlings. An unknown number gives null and the current customer stays selected.
    const TDbValue klant =
        OpzoekWaarde(QStringLiteral("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = ?"), {cVerkoophandelingnr});
    if (!klant.IsNull())
      Klant_Vinden(static_cast<int>(klant.ToInt64()));
  }
  // Month and year 0 widen the period to January 2000, in case the date filter hid the handling.
  // This also overwrites the remembered period, so the lists stay wide after the search, even when
  // nothing is found.
  VerkoophandelingZoekFilter(v, 0, 0, false);
  const bool gevonden = v.Locate(QStringLiteral("Nummer"), {cVerkoophandelingnr});
  QCoreApplication::processEvents();
  return gevonden;
}

// Selects the customer first and then searches among that customer's handlings; an unknown
// customer ends the search with false.
bool TDataMod_Ord::Verkoophandeling_Vinden(int cKlantnr, int cVerkoophandelingnr) {
  TBusyCursor busy;
  if (!Klant_Vinden(cKlantnr))
    return false;
  // The customer's ranges at once, not behind the timer.
  Klanten_TimerEnabled = true;
  Klanten_TimerTimer();
  // The customer is already the one asked for, so the search is limited to it and does not look up
  // the handling's owner.
  return Verkoophandeling_Vinden(cVerkoophandelingnr, true);
}

// Searches in the NG table and, on request, places the ordinary table on the same handling too. In
// that case the result tells whether the second search succeeded, not the first.
bool TDataMod_Ord::Verkoophandelingen_ZoekenOp(tVerkoopZoektype ZoekType, const QString& Zoekopdracht,
                                               bool cWarningSound, bool cLocateNonNGTableAlso) {
  bool gevonden = false;
  TMBTable& ng = *VerkoophandelingenNG_Table;
  try {
    if (!ng.Active())
      ng.Open();
    // The marketplace searches expect a name and an id with a bar between them: "shop|123" gives
    // "shop" and "123". Without a bar the whole text is the name and the id is empty.
    const QString naam = Zoekopdracht.section(QLatin1Char('|'), 0, 0);
    const QString id =
        Zoekopdracht.contains(QLatin1Char('|')) ? Zoekopdracht.section(QLatin1Char('|'), 1, 1) : QString();
    switch (ZoekType) {
      case vztReferentienr:
        gevonden = ng.Locate(QStringLiteral("Referentienummer"), {Zoekopdracht});
        break;
      case vztVerkoopcode: {
        bool ok = false;
        const int code = Zoekopdracht.toInt(&ok);
        // Text that is not a whole number leaves ok false, so the table is not searched for the 0
        // that toInt returns on failure.
        gevonden = ok && ng.Locate(QStringLiteral("Verkoopcode"), {code});
        break;
      }
      case vztIntegratorID:
        gevonden = ng.Locate(QStringLiteral("integrator_name;integrator_id"), {naam, id});
        break;
      case vztIntegratorChannelID:
        gevonden = ng.Locate(QStringLiteral("integrator_name;integrator_channel_id"), {naam, id});
        break;
    }
  } catch (const std::exception&) {
    // An error while opening or searching counts as not found, so the caller gets false and, if
    // asked for, the warning sound.
    gevonden = false;
  }
  if (gevonden && cLocateNonNGTableAlso)
    gevonden = Verkoophandeling_Vinden(ng.FieldByName(QStringLiteral("Klantnr")).AsInteger(),
                                       ng.FieldByName(QStringLiteral("Nummer")).AsInteger());
  if (!gevonden && cWarningSound)
    PlaySystemSound(0);
  return gevonden;
}

bool TDataMod_Ord::Verkoophandelingen_BezorgvormVastgelegd() {
  TMBTable& v = *Verkoophandelingen_Table;
  // Without a delivery method there is nothing that could still be replaced, so an empty number
  // counts as fixed; otherwise the row's own flag decides.
  if (v.FieldByName(QStringLiteral("Bezorgvormnr")).IsNull())
    return true;
  return v.FieldByName(QStringLiteral("Bezorgvormvast")).AsBoolean();
}

bool TDataMod_Ord::Verkoophandelingen_BetalingswijzeVastgelegd() {
  TMBTable& v = *Verkoophandelingen_Table;
  // The same rule as for the delivery method: an empty payment method counts as fixed.
  if (v.FieldByName(QStringLiteral("Betalingswijzenr")).IsNull())
    return true;
  return v.FieldByName(QStringLiteral("Betalingswijzevast")).AsBoolean();
}

// Fills the payment fields of the current sale but does not post them; the caller must post, or
// the change is lost with a cancel. With a closed or empty table nothing happens.
void TDataMod_Ord::Verkoophandelingen_Paymentstatus_FullyPayed() {
  TMBTable& v = *Verkoophandelingen_Table;
  if (!v.Active() || v.IsEmpty())
    return;
  if (!InBewerking(v))
    v.Edit();
  // The translated name and the code are taken at the same index, 2, so that text and code
  // describe the same status.
  v.FieldByName(QStringLiteral("paymentstatus")).SetAsString(WoordSnelVertalen(PaymentStatusNamen[2]));
  v.FieldByName(QStringLiteral("paymentstatuscode")).SetAsInteger(PaymentStatusCodes[2]);
  v.FieldByName(QStringLiteral("paymentstatusprocessed")).SetAsBoolean(true);
}

void TDataMod_Ord::LijstVanNietVerborgenVerkoopStatussenMaken() {
  TBusyCursor busy;
  LijstVanNietVerborgenVerkoopStatussen = std::make_unique<QStringList>();
  // A status whose hidden flag was never filled in counts as visible, hence the test on NULL
  // beside FALSE. The numbers are kept as text, in the order of the descriptions.
  const TDbResult r =
      OpzoekRijen(QStringLiteral("SELECT Nummer FROM Status WHERE Verbergen IS NULL OR Verbergen = FALSE ORDER BY "
                                 "Omschrijving, Nummer"));
  for (const TDbRow& rij : r.rows)
    *LijstVanNietVerborgenVerkoopStatussen << rij[0].ToText();
  if (Status_Table->Active() && !Status_Table->IsEmpty())
    Status_Table->First();
  if (Verkoophandelingen_Table->Active())
    Verkoophandelingen_Table->Refresh();
}

// --- quotation to order ------------------------------------------------------------------------

namespace {

// The stock action of a type change: an order turned back releases its
// lines, a quotation turned into an order reserves them.
bool VoorraadActie(int nieuw, int oud, tVerhogingOfVerlaging& actie) {
  // From 1 to 0 or 2 lowers the stock reservation, from another type to 1 raises it. A change such
  // as 0 to 2, or 1 to 1, gives false and leaves actie untouched.
  if (oud == 1 && (nieuw == 0 || nieuw == 2)) {
    actie = vovVerlaging;
    return true;
  }
  if (oud != 1 && nieuw == 1) {
    actie = vovVerhoging;
    return true;
  }
  return false;
}

// Writes the type text for 1 and 2; another number, such as 0, leaves the text as it stands,
// although the stock step may still run for it.
void TypeZetten(TDataSet& handeling, int nieuw) {
  const QString type = nieuw == 1 ? QStringLiteral("BESTELLING") : QStringLiteral("VERVALLEN");
  if (nieuw != 1 && nieuw != 2)
    return;
  // A handling that already has the type is not edited or posted again.
  if (handeling.FieldByName(QStringLiteral("Type")).AsString().toUpper() == type)
    return;
  handeling.Edit();
  handeling.FieldByName(QStringLiteral("Type")).SetAsString(type);
  handeling.Post();
}

// Walks a handling's lines with their controls still, giving each line's
// location and best-before date; the lines stand on their first row again
// afterwards, whatever the step threw.
void RegelsDoorlopen(TMBTable& regels, const std::function<void(TMBTable&, int, const QDateTime&)>& stap) {
  regels.DisableControls();
  struct TTerug {
    TMBTable& t;
    ~TTerug() {
      // An exception that leaves a destructor during unwinding ends the program, so a failing
      // First is dropped here; the controls are enabled again either way.
      try {
        t.First();
      } catch (...) {
      }
      t.EnableControls();
    }
  } terug{regels};
  for (regels.First(); !regels.Eof(); regels.Next()) {
    int locatie = -1;
    QDateTime tht;
    GeefLocatieEnTHTVanRegel(regels, locatie, tht);
    stap(regels, locatie, tht);
  }
}

}  // namespace

namespace {

// A handling's type change and the stock of its lines, when the change
// moves stock, stand or fall together; whether stock moved.
bool TypeOmzetten(TMBTable& handeling, TMBTable& regels, int nieuw, int oud,
                  const std::function<void(TMBTable&, tVerhogingOfVerlaging, int, const QDateTime&)>& mutatie) {
  // The starting value has no meaning of its own: actie is used only when VoorraadActie returned
  // true and has set it.
  tVerhogingOfVerlaging actie = vovVerhoging;
  const bool metVoorraad = VoorraadActie(nieuw, oud, actie);
  const auto werk = [&] {
    TypeZetten(handeling, nieuw);
    if (metVoorraad)
      RegelsDoorlopen(regels, [&](TMBTable& r, int locatie, const QDateTime& tht) { mutatie(r, actie, locatie, tht); });
  };
  // Inside a caller's transaction (a conversion that makes the sale and
  // more in one) the change joins it and stands or falls with it.
  TDbConnection& db = OpzoekVerbinding();
  if (db.InCallerTransaction()) {
    werk();
    return metVoorraad;
  }
  // Without an outer transaction the change opens its own; an exception from the type or from a
  // line's stock step skips the Commit.
  TDbTransaction tx(db);
  werk();
  tx.Commit();
  return metVoorraad;
}

}  // namespace

// Converts the current sale and its lines; both tables must already stand on the handling meant,
// since no number is passed. The refreshes come after the conversion, so the screen shows the
// stock and lines as stored.
void TDataMod_Ord::Verkoophandelingen_OfferteOmzettenNaarBestelling(int HetNieuweType, int HetOudeType) {
  TBusyCursor busy;
  const bool metVoorraad = TypeOmzetten(
      *Verkoophandelingen_Table, *Verkoop_Table, HetNieuweType, HetOudeType,
      [](TMBTable& regels, tVerhogingOfVerlaging actie, int locatie, const QDateTime& tht) {
        // The open and the delivered part go to the stock separately: a line of 10 with 4
        // delivered passes 6 and 4, under the same action.
        Mutatie_WijzigingVerkoopAantal(regels.FieldByName(QStringLiteral("Artikelnr")).AsInteger(), actie,
                                       Getal(regels, "Aantal") - Getal(regels, "AantalGeleverd"),
                                       Getal(regels, "AantalGeleverd"), nullptr, locatie, tht, true, false);
      });
  if (metVoorraad)
    VerkoopTotaalUitrekennen(tfuUndefined);
  ArtikelBestandNG_Table->Refresh();
  Verkoop_Table->Refresh();
}

void TDataMod_Ord::Inkoophandelingen_OfferteOmzettenNaarBestelling(int HetNieuweType, int HetOudeType) {
  TBusyCursor busy;
  TypeOmzetten(*Inkoophandelingen_Table, *Inkoop_Table, HetNieuweType, HetOudeType,
               [](TMBTable& regels, tVerhogingOfVerlaging actie, int locatie, const QDateTime& tht) {
                 // As with sales, but with ordered and received quantities: 10 ordered and 4
                 // received pass 6 as still expected and 4 as received.
                 Mutatie_WijzigingInkoopAantal(regels.FieldByName(QStringLiteral("Artikelnr")).AsInteger(), actie,
                                               Getal(regels, "AantalIngekocht") - Getal(regels, "AantalOntvangen"),
                                               Getal(regels, "AantalOntvangen"), nullptr, locatie, tht, false);
                 // No field changes between Edit and Post. Where the line handlers below run, the
                 // quantities remembered at the edit equal those at the post, so the stock is not
                 // moved a second time.
                 regels.Edit();
                 regels.Post();
               });
  ArtikelBestandNG_Table->Refresh();
  Inkoop_Table->Refresh();
}

void TDataMod_Ord::VerkoophandelingOverzettenNaarAndereKlant(int NieuweKlantNummer, int OorsprKlantNummer,
                                                             int Verkoophandelingnr, int Levering) {
  TBusyCursor busy;
  if (NieuweKlantNummer == OorsprKlantNummer)
    return;
  {
    // The handling, its lines and its invoices move as one.
    TDbConnection& db = OpzoekVerbinding();
    TDbTransaction tx(db);
    // The address and contact numbers were chosen under the old customer, so they are emptied
    // instead of being carried to the new one.
    db.Execute(QStringLiteral("UPDATE Verkoophandelingen SET Klantnr = ?, Postadresnr = NULL, Afleveradresnr = NULL, "
                              "Postcontactnr = NULL, Aflevercontactnr = NULL, Levering = ? WHERE Nummer = ?"),
               {NieuweKlantNummer, Levering, Verkoophandelingnr});
    db.Execute(QStringLiteral("UPDATE Verkoop SET Klantnr = ? WHERE Verkoophandelingnr = ?"),
               {NieuweKlantNummer, Verkoophandelingnr});
    // The invoices get the same Levering value as the handling, so that the two stay in step.
    db.Execute(QStringLiteral("UPDATE Factuur SET Levering = ? WHERE Verkoophandelingnr = ?"),
               {Levering, Verkoophandelingnr});
    tx.Commit();
  }
  // The archived documents follow after the commit.
  ArchiefMappenVerplaatsen(OorsprKlantNummer, NieuweKlantNummer, Verkoophandelingnr);
  // The updates went straight to the database, past the open tables, which would go on showing the
  // old customer until they are refreshed.
  for (TMBTable* t : {Verkoophandelingen_Table, Verkoop_Table, Verkoopopties_Table, Factuur_Table})
    if (t->Active())
      t->Refresh();
  VerkoophandelingDialoogVerversen();
  Delay(500, true);
  Verkoophandeling_Vinden(NieuweKlantNummer, Verkoophandelingnr);
}

// --- purchase handlings ---------------------------------------------------------------------------

void TDataMod_Ord::Inkoop_LeveringRegistreren(int Inkoophandelingnr, int Inkoopnr, double AantalGeleverd,
                                              TLeveringRegistratieType LeveringRegistratieType, double) {
  // Adds a receipt to what the line already holds. For lrtBestelling, 5 pieces raise
  // AantalGeleverd by 5 and, unless the automatic stock change is switched off, AantalOntvangen
  // too; for another type only AantalOntvangen rises. An unknown handling or line changes nothing.
  TMBTable& h = *Inkoophandelingen_Table;
  TMBTable& r = *Inkoop_Table;
  const auto plaatsen = [&] {
    return h.Locate(QStringLiteral("Nummer"), {Inkoophandelingnr}) && r.Locate(QStringLiteral("Nummer"), {Inkoopnr});
  };
  const auto optellen = [&](const char* veld) {
    r.Edit();
    TField& f = r.FieldByName(QString::fromLatin1(veld));
    f.SetAsFloat(f.AsFloat() + AantalGeleverd);
    r.Post();
  };
  if (!plaatsen())
    return;
  if (LeveringRegistratieType == lrtBestelling) {
    optellen("AantalGeleverd");
    // The line is looked up again because the first post may have moved the cursor; without this
    // the second addition could land on another line.
    if (!GetPurchase_DisableAutoChangeStock() && r.Locate(QStringLiteral("Nummer"), {Inkoopnr}))
      optellen("AantalOntvangen");
  } else {
    optellen("AantalOntvangen");
  }
}

// Sets the delivered quantity instead of adding to it: a line with 8 delivered and a correction of
// 5 ends at 5. AantalOntvangen is left as it is.
void TDataMod_Ord::Inkoop_CorrectieRegistreren(int Inkoophandelingnr, int Inkoopnr, double AantalGeleverd) {
  TMBTable& h = *Inkoophandelingen_Table;
  TMBTable& r = *Inkoop_Table;
  // When the table already stands on the handling the search for it is skipped, and the header row
  // stays where it is.
  const bool daar = !h.IsEmpty() && h.FieldByName(QStringLiteral("Nummer")).AsInteger() == Inkoophandelingnr;
  if (!daar && !h.Locate(QStringLiteral("Nummer"), {Inkoophandelingnr}))
    return;
  if (!r.Locate(QStringLiteral("Nummer"), {Inkoopnr}))
    return;
  r.Edit();
  r.FieldByName(QStringLiteral("AantalGeleverd")).SetAsFloat(AantalGeleverd);
  r.Post();
}

bool TDataMod_Ord::Inkoophandelingen_Vinden(int Leveranciernr, int Inkoophandelingnr) {
  TBusyCursor busy;
  if (!Leverancier_Vinden(Leveranciernr))
    return false;
  return Inkoophandelingen_Table->Locate(QStringLiteral("Nummer"), {Inkoophandelingnr});
}

// Remembers the quantities at the start of an edit, so that the before-post step can work out what
// the user changed.
void TDataMod_Ord::Inkoop_TableAfterEdit(TDataSet& ds) {
  OldAantalIngekocht = Getal(ds, "AantalIngekocht");
  OldAantalOntvangen = Getal(ds, "AantalOntvangen");
}

void TDataMod_Ord::Inkoop_TableBeforePost(TDataSet& ds) {
  // The line's description, where the table has one, is its sort text.
  if (const TField* omschrijving = ds.FindField(QStringLiteral("Omschrijving")))
    SetStringFieldValue(ds, QStringLiteral("Artikelindexering"), omschrijving->AsString());
  const QString code = Inkoophandelingen_Table->FieldByName(QStringLiteral("Inkoopcode")).AsString() +
                       QLatin1Char('-') + ds.FieldByName(QStringLiteral("Inkoopregelcode")).AsString();
  SetStringFieldValue(ds, QStringLiteral("Partijcode"), code);
  // An ordered line's change goes to the stock with the line's post; a
  // change the stock cannot take stops the post before anything is written.
  if (ds.State() == dsInsert) {
    // A new line has no earlier quantities; starting from zero makes its full quantity count as
    // the change, instead of a difference from the line edited before it.
    OldAantalIngekocht = {};
    OldAantalOntvangen = {};
  }
  // Example: ordered goes from 10 to 12 and received from 4 to 7, which gives 2 and 3. The stock
  // call then gets -1 for what is still expected, from 6 to 5, and 3 for what came in.
  const Currency besteld = Getal(ds, "AantalIngekocht") - OldAantalIngekocht;
  const Currency ontvangen = Getal(ds, "AantalOntvangen") - OldAantalOntvangen;
  if ((besteld != Currency() || ontvangen != Currency()) && IsBestelling(*Inkoophandelingen_Table)) {
    int locatie = -1;
    QDateTime tht;
    GeefLocatieEnTHTVanRegel(ds, locatie, tht);
    // The action is vovVerhoging for decreases too; the direction lies in the sign of the two
    // differences.
    Mutatie_WijzigingInkoopAantal(ds.FieldByName(QStringLiteral("Artikelnr")).AsInteger(), vovVerhoging,
                                  besteld - ontvangen, ontvangen, nullptr, locatie, tht, false);
  }
}

void TDataMod_Ord::Inkoop_TableAfterPost(TDataSet& ds) {
  // The posted values become the new starting point, so a further post without other quantities
  // finds no difference and moves no stock.
  OldAantalIngekocht = Getal(ds, "AantalIngekocht");
  OldAantalOntvangen = Getal(ds, "AantalOntvangen");
  InkoophandelingTotalenBijwerken();
}

// Works out the header's total and its two flags from the stored lines of the current purchase.
// The lines come from a query and not from Inkoop_Table, so the row the user stands on does not
// move.
void TDataMod_Ord::InkoophandelingTotalenBijwerken() {
  TBusyCursor busy;
  TMBTable& h = *Inkoophandelingen_Table;
  if (!h.Active() || h.IsEmpty() || h.FieldByName(QStringLiteral("Nummer")).IsNull())
    return;
  const TDbResult r = OpzoekRijen(
      QStringLiteral("SELECT AantalIngekocht, Inkoopprijsperstuk, AantalGeleverd, AantalOntvangen FROM Inkoop WHERE "
                     "Inkoophandelingnr = ?"),
      {h.FieldByName(QStringLiteral("Nummer")).Value()});
  Currency totaal;
  bool besteld = true;
  bool ontvangen = true;
  for (const TDbRow& rij : r.rows) {
    // Each line's amount becomes a Currency before it is added, so the total is the sum of the
    // line amounts: 3 at 2.50 and 2 at 1.00 give 9.50.
    totaal = totaal + Currency::FromDouble(rij[0].ToDouble() * Currency::FromRaw(rij[1].ToDecimalRaw()).ToDouble());
    // One line with more ordered than delivered, such as 10 against 8, makes Besteld false; one
    // with more delivered than received does the same for Ontvangen. A purchase without lines
    // keeps both true, with a total of 0.
    besteld = besteld && !(rij[0].ToDouble() > rij[2].ToDouble());
    ontvangen = ontvangen && !(rij[2].ToDouble() > rij[3].ToDouble());
  }
  // When the header is already being edited the fields join that edit and the post is left to
  // whoever began it; otherwise the edit is opened and posted here.
  const bool zelf = !InBewerking(h);
  if (zelf)
    h.Edit();
  h.FieldByName(QStringLiteral("Totaalbedrag")).SetAsCurrency(totaal);
  h.FieldByName(QStringLiteral("Besteld")).SetAsBoolean(besteld);
  h.FieldByName(QStringLiteral("Ontvangen")).SetAsBoolean(ontvangen);
  if (zelf)
    h.Post();
}

void TDataMod_Ord::Inkoophandelingen_DataSourceStateChange(TDataSource& source) {
  if (source.State() == dsInsert)
    source.DataSet()->FieldByName(QStringLiteral("Datum")).SetAsDate(QDate::currentDate());
}

// The purchase prices show as "******" to an employee without the right to
// see them, in grids and exports alike; bound when the table opens (its
// fields exist then).
namespace {

void InkoopPrijsTonen(TDataSet& ds, const char* veld) {
  TField* f = ds.FindField(QString::fromLatin1(veld));
  if (!f)
    return;
  // Display text only: the field's value stays the real price, so calculations are not affected.
  // InkoopPrijsGetText clears weergave when it supplies the text itself; otherwise the price shows
  // with two decimals in the user's locale, and null as empty.
  f->OnGetText = [](const TField& field, const TDbValue& waarde) {
    QString tekst;
    bool weergave = true;
    InkoopPrijsGetText(const_cast<TField*>(&field), tekst, weergave);
    if (!weergave)
      return tekst;
    return waarde.IsNull() ? QString() : QLocale().toString(waarde.ToDouble(), 'f', 2);
  };
}

}  // namespace

void TDataMod_Ord::Inkoop_TableAfterOpen(TDataSet& ds) {
  InkoopPrijsTonen(ds, "InkoopPrijsPerStuk");
}

void TDataMod_Ord::Artikels_TableAfterOpen(TDataSet& ds) {
  InkoopPrijsTonen(ds, "Inkoopprijs");
}

// --- sales lines ---------------------------------------------------------------------------------

TDataMod_Ord::rVerkoopgegevens TDataMod_Ord::VerkoopgegevensGeselecteerdArtikel(int cArtikelnummer,
                                                                                bool cPrijsUitrekenen,
                                                                                bool cKortingspercentageUitrekenen,
                                                                                bool cExtraheffingenUitzoeken) {
  rVerkoopgegevens g;
  // A range left on the article table could keep the wanted article out of reach, so it is
  // cancelled before the search and not put back. If the article is not found, the result goes
  // back with its initial values.
  TMBTable& art = ArtikelNG();
  if (art.Active() && art.HasRange())
    art.CancelRange();
  if (!ArtikelOpzoeken(cArtikelnummer))
    return g;
  g.omschrijving = art.FieldByName(QStringLiteral("Omschrijving")).AsString();
  g.locatie = art.FieldByName(QStringLiteral("Locatie")).AsString();
  g.kleinAantalGrens = art.FieldByName(QStringLiteral("Kleinaantalgrens")).AsFloat();
  g.kleinAantalOpslag = art.FieldByName(QStringLiteral("Kleinaantalopslag")).AsCurrency();
  // The query comes last, so it runs only when both the setting and the article's own flag allow
  // partial delivery; at least one component row must then exist.
  g.samengesteldeDeellevering =
      GetEOrders_CompPartialDelivery() && art.FieldByName(QStringLiteral("smengstlddeellevrng")).AsBoolean() &&
      !OpzoekRijen(QStringLiteral("SELECT basisartnr FROM artsmengstlddeellevrng WHERE basisartnr = ? LIMIT 1"),
                   {cArtikelnummer})
           .IsEmpty();
  if (cExtraheffingenUitzoeken) {
    const TDbResult heffingen =
        OpzoekRijen(QStringLiteral("SELECT A.Heffing, E.Naam FROM ArtEcotaxes A LEFT JOIN Ecotaxes E ON E.Nummer = "
                                   "A.Ecotaxesnummer WHERE A.Artnummer = ? ORDER BY A.Ecotaxesnummer"),
                    {cArtikelnummer});
    for (const TDbRow& h : heffingen.rows) {
      const Currency bedrag = Currency::FromRaw(h[0].ToDecimalRaw());
      g.extraheffingenBedrag = g.extraheffingenBedrag + bedrag;
      // The left join keeps a levy whose name is missing, so its amount still counts in the sum.
      // Each text ends in a carriage return, the last one too.
      g.extraheffingenTeksten += h[1].ToText() + QStringLiteral(" (") + BedragNaarTekstInBasistaal(bedrag) +
                                 QStringLiteral(")") + QLatin1Char('\r');
    }
  }
  TMBTable& klant = *Klanten_Table;
  const bool metKlant = klant.Active() && !klant.IsEmpty();
  if (cPrijsUitrekenen) {
    // The article's own price is the fallback: a customer with a price kind gets that kind's
    // price, but if no row exists for this article the own price stays.
    g.prijs = art.FieldByName(QStringLiteral("Prijs")).AsCurrency();
    const int prijssoort = metKlant ? klant.FieldByName(QStringLiteral("Prijssoort")).AsInteger() : 0;
    if (prijssoort != 0) {
      const TDbResult p = OpzoekRijen(
          QStringLiteral("SELECT Prijs FROM Artikelprijzen WHERE ArtikelNummer = ? AND PrijssoortNummer = ?"),
          {cArtikelnummer, prijssoort});
      if (!p.IsEmpty())
        g.prijs = Currency::FromRaw(p.rows[0][0].ToDecimalRaw());
    }
    // The levies are part of the price only when they were looked up above: 10.00 with levies of
    // 0.50 and 0.25 gives 10.75, and without cExtraheffingenUitzoeken 10.00.
    g.prijs = g.prijs + g.extraheffingenBedrag;
  }
  const QString vorm = metKlant ? klant.FieldByName(QStringLiteral("Kortingsvorm")).AsString() : QString();
  // A discount needs an article that allows one and a customer with a discount form; otherwise the
  // percentage keeps its initial value.
  if (cKortingspercentageUitrekenen && !art.FieldByName(QStringLiteral("GeenKorting")).AsBoolean() && !vorm.isEmpty()) {
    const TDbResult k = OpzoekRijen(
        QStringLiteral("SELECT HoogteLevendMat, HoogteDoodMat, HoogteBijzMat, catd, cate, catf FROM Kortingsvormen "
                       "WHERE Naam = ?"),
        {vorm});
    if (!k.IsEmpty()) {
      // The order of these names must match the columns of the query, as the index is used for
      // both: "Dood" has index 1 and takes HoogteDoodMat. An article kind outside the list gives
      // no discount.
      static const QStringList soorten{"Levend", "Dood", "Bijzonder", "D", "E", "F"};
      const int i = soorten.indexOf(art.FieldByName(QStringLiteral("LevendDoodOfBijzMat")).AsString());
      if (i >= 0)
        g.kortingspercentage = Currency::FromRaw(k.rows[0][i].ToDecimalRaw()).ToDouble();
    }
  }
  return g;
}

namespace {

// The unit price of a line: its own column where the table has one, else
// what its amount, quantity and discount give.
Currency GebruiktePrijs(TDataSet& r) {
  if (const TField* prijs = r.FindField(QStringLiteral("GebruiktePrijs")))
    return prijs->AsCurrency();
  const Currency aantal = r.FieldByName(QStringLiteral("Aantal")).AsCurrency();
  const Currency rest = Currency::FromInteger(100) - r.FieldByName(QStringLiteral("VerleendeKorting")).AsCurrency();
  // A quantity of 0 or a discount of 100 would make the divisor zero; the price is then given as
  // 0.
  if (aantal == Currency() || rest == Currency())
    return {};
  // Undoes the discount and the quantity: an amount of 90 for 2 pieces at 10 percent discount
  // gives 90 * 100 / (90 * 2) = 50 each.
  return MulDiv(r.FieldByName(QStringLiteral("Bedrag")).AsCurrency(), Currency::FromInteger(100), rest * aantal);
}

// A change of the current sale line, posted, after which the sale's totals
// are worked out again; also when the change or its post fails, with the edit
// cancelled, so that the header shows what the stored lines give.
void RegelWijzigenEnTotaal(TMBTable& r, const std::function<void()>& wijziging) {
  try {
    wijziging();
    r.Post();
  } catch (...) {
    // The change may fail before its edit began, so the cancel depends on the state. The exception
    // goes on to the caller after the totals are worked out.
    if (InBewerking(r))
      r.Cancel();
    VerkoopTotaalUitrekennen(tfuUndefined);
    throw;
  }
  VerkoopTotaalUitrekennen(tfuUndefined);
}

}  // namespace

// Changes the quantity of the current sale line and its amount with it, at the same unit price. A
// quantity of 0 is ignored unless cMagNulZijn allows it, and with Geleverd the delivered quantity
// follows.
void TDataMod_Ord::Verkoop_AantalVeranderen(double, double NieuwAantal, bool Geleverd, bool cMagNulZijn) {
  if (!cMagNulZijn && NieuwAantal == 0)
    return;
  TMBTable& r = *Verkoop_Table;
  RegelWijzigenEnTotaal(r, [&] {
    // The price must be read before the fields change, as it may be derived from them. With 90 for
    // 2 pieces at 10 percent discount it is 50; read after Aantal became 3 it would be 33.33.
    const Currency prijs = GebruiktePrijs(r);
    r.Edit();
    r.FieldByName(QStringLiteral("Bedrag"))
        .SetAsCurrency(VerkoopregelBedrag(prijs, {}, Currency::FromDouble(NieuwAantal),
                                          r.FieldByName(QStringLiteral("VerleendeKorting")).AsCurrency()));
    r.FieldByName(QStringLiteral("Aantal")).SetAsFloat(NieuwAantal);
    if (Geleverd)
      r.FieldByName(QStringLiteral("AantalGeleverd")).SetAsFloat(NieuwAantal);
  });
}

// Changes only what has been delivered; the amount is worked out from Aantal, so the line's amount
// and the sale's totals are not recalculated.
void TDataMod_Ord::Verkoop_AantalGeleverdVeranderen(double, double NieuwAantal) {
  TMBTable& r = *Verkoop_Table;
  r.Edit();
  r.FieldByName(QStringLiteral("AantalGeleverd")).SetAsFloat(NieuwAantal);
  r.Post();
}

void TDataMod_Ord::Verkoop_PrijsHandmatigVeranderen(Currency NieuwePrijs) {
  TMBTable& r = *Verkoop_Table;
  RegelWijzigenEnTotaal(r, [&] {
    r.Edit();
    // Where the table has no price column, the new price lives on in the amount alone, and
    // GebruiktePrijs derives it from there later.
    if (TField* prijs = r.FindField(QStringLiteral("GebruiktePrijs")))
      prijs->SetAsCurrency(NieuwePrijs);
    r.FieldByName(QStringLiteral("Bedrag"))
        .SetAsCurrency(VerkoopregelBedrag(NieuwePrijs, {}, r.FieldByName(QStringLiteral("Aantal")).AsCurrency(),
                                          r.FieldByName(QStringLiteral("VerleendeKorting")).AsCurrency()));
    if (brModulesEnRechten().ur_OnlyPOS())
      SetStringFieldValue(r, QStringLiteral("hoofdcassierecode"), LaatsteHoofdcassiereCode());
    // Marks the amount as set by hand; the flag goes into the same post as the new price and
    // amount, so a failed post leaves none of them behind.
    r.FieldByName(QStringLiteral("bedraghandmatiggewijzigd")).SetAsBoolean(true);
  });
}

}  // namespace brevanto
