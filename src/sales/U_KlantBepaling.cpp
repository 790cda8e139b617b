#include "sales/U_KlantBepaling.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "data/datamodule/U_TabellenTransactie.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_TextHelpers.h"
#include "platform/db/U_DbConnection.h"

#include <exception>
#include <optional>

namespace brevanto {
namespace {

const QString kNummer = QStringLiteral("Nummer");

bool InBewerking(const TDataSet& ds) {
  return ds.State() == dsEdit || ds.State() == dsInsert;
}

void Vastleggen(TDataSet& ds) {
  if (ds.Active() && InBewerking(ds))
    ds.Post();
}

QString Tekst(const TDataSet& ds, const char* veld) {
  return ds.FieldByName(QString::fromLatin1(veld)).AsString();
}

void Zet(TDataSet& ds, const char* veld, const QString& waarde) {
  TDataMod_Ord::SetStringFieldValue(ds, QString::fromLatin1(veld), waarde);
}

// A new contact person's names: its keyword is its last name.
void ContactVullen(TDataSet& c, const QString& voornaam, const QString& achternaam, const QString& aanhef,
                   tBRGender geslacht) {
  Zet(c, "Trefwoord", achternaam);
  Zet(c, "Adresaanhef", aanhef);
  c.FieldByName(QStringLiteral("gender")).SetAsInteger(static_cast<int>(geslacht));
  Zet(c, "Voornaam", voornaam);
  Zet(c, "Achternaam", achternaam);
}

void Log(const char* regel) {
  WriteLogLine(kLogWebOrders, QString::fromLatin1(regel));
}

std::function<void(const char*)>& TestHaak() {
  static std::function<void(const char*)> haak;
  return haak;
}

// The settings the determination reads, held until the settings change.
struct rBepalingInstellingen {
  std::optional<bool> opmaken, negeren;
};

TGehoudenInstellingen<rBepalingInstellingen>& GehoudenInstellingen() {
  static TGehoudenInstellingen<rBepalingInstellingen> gehouden;
  return gehouden;
}

void KlantBepalingTestPunt(const char* punt) {
  if (TestHaak())
    TestHaak()(punt);
}

// Gives a switch of the data module back as it found it, on every path.
class TVlagHerstel {
 public:
  TVlagHerstel(bool& vlag, bool waarde) : vlag_(vlag), vorig_(vlag) { vlag_ = waarde; }
  ~TVlagHerstel() { vlag_ = vorig_; }
  TVlagHerstel(const TVlagHerstel&) = delete;
  TVlagHerstel& operator=(const TVlagHerstel&) = delete;

 private:
  bool& vlag_;
  bool vorig_;
};

// Puts a table back on the row it stood on, on every path: a pending edit
// is given up (a failed post leaves one), then the row located again.
class TRijHerstel {
 public:
  explicit TRijHerstel(TDataSet& ds) : ds_(ds) {
    if (ds_.Active() && !ds_.IsEmpty() && ds_.State() != dsInsert)
      nummer_ = ds_.FieldByName(kNummer).AsInteger();
  }
  ~TRijHerstel() {
    try {
      if (!ds_.Active())
        return;
      if (std::uncaught_exceptions() > uitzonderingen_ && InBewerking(ds_))
        ds_.Cancel();
      if (nummer_ >= 0 && !InBewerking(ds_))
        ds_.Locate(kNummer, {nummer_});
    } catch (...) {
      // The row is gone (the failed determination made it): the table
      // stays where it is.
    }
  }
  TRijHerstel(const TRijHerstel&) = delete;
  TRijHerstel& operator=(const TRijHerstel&) = delete;

 private:
  TDataSet& ds_;
  int nummer_ = -1;
  int uitzonderingen_ = std::uncaught_exceptions();
};

}  // namespace

// --- the pure rules ---------------------------------------------------------------------------

QString KlantBepalingSleutel(const QString& tekst) {
  QString s;
  s.reserve(tekst.size());
  for (const QChar c : tekst)
    if (!c.isSpace())
      s.append(c);
  return s.toLower();
}

bool AdresKomtOvereen(const QString& straat, const QString& huisnummer, const QString& toevoeging,
                      const QString& postcode, const QString& plaats, const QString& inStraat, const QString& inNummer,
                      const QString& inToevoeging, const QString& inPostcode, const QString& inPlaats) {
  return KlantBepalingSleutel(postcode) == KlantBepalingSleutel(inPostcode) &&
         KlantBepalingSleutel(plaats) == KlantBepalingSleutel(inPlaats) &&
         KlantBepalingSleutel(straat + huisnummer + toevoeging) ==
             KlantBepalingSleutel(inStraat + inNummer + inToevoeging);
}

bool ContactKomtOvereen(const QString& voornaam, const QString& achternaam, const QString& inVoornaam,
                        const QString& inAchternaam) {
  return KlantBepalingSleutel(voornaam) == KlantBepalingSleutel(inVoornaam) &&
         KlantBepalingSleutel(achternaam) == KlantBepalingSleutel(inAchternaam);
}

bool RegistratieControleren(bool automatisch, const QString& username) {
  return automatisch && !username.isEmpty();
}

bool UuidKomtOvereen(const QString& opgeslagen, const QString& uuid) {
  return !uuid.isEmpty() && opgeslagen == uuid;
}

QString AanhefVoorGeslacht(tBRGender gender) {
  switch (gender) {
    case brgMale:
      return WoordSnelVertalen(QStringLiteral("Dhr."));
    case brgFemale:
      return WoordSnelVertalen(QStringLiteral("Mevr."));
    case brgUnspecified:
      break;
  }
  return {};
}

void ContactUitNamen(const QString& voornaam, const QString& achternaam, const QString& volledig, QString& label,
                     QString& vVoornaam, QString& vAchternaam) {
  if (!voornaam.isEmpty() || !achternaam.isEmpty()) {
    label = voornaam + QLatin1Char(' ') + achternaam;
    vVoornaam = voornaam;
    vAchternaam = achternaam;
  } else {
    label = volledig;
    vVoornaam.clear();
    vAchternaam = volledig;
  }
}

void LabelsOpmaken(rKlantBepalingLabels& l, rKlantBepalingNamen& n) {
  for (QString* naam : {&n.Contactpersoon_Firstname, &n.Contactpersoon_LastName, &n.AflContactpersoon_Firstname,
                        &n.AflContactpersoon_LastName})
    *naam = ProperCase(*naam, true);
  l.ContactPersoon = n.Contactpersoon_Firstname + QLatin1Char(' ') + n.Contactpersoon_LastName;
  l.AflContactPersoon = n.AflContactpersoon_Firstname + QLatin1Char(' ') + n.AflContactpersoon_LastName;
  for (QString* tekst : {&l.Straat, &l.Plaats, &l.AflStraat, &l.AflPlaats})
    *tekst = ProperCase(*tekst, true);
  l.Postcode = l.Postcode.toUpper();
  l.AflPostcode = l.AflPostcode.toUpper();
}

QString TrefwoordNieuweKlant(const QString& bedrijf, const QString& achternaam) {
  return (bedrijf.isEmpty() ? achternaam : bedrijf).toUpper();
}

// --- the determination ------------------------------------------------------------------------

void KlantBepaling_SetTestHook(std::function<void(const char*)> hook) {
  TestHaak() = std::move(hook);
}

TKlantBepaling::TKlantBepaling(TDataMod_Ord& dm) : dm_(dm) {}

int TKlantBepaling::KlantNummer() const {
  TMBTable& k = *dm_.Klanten_Table;
  if (!k.Active() || k.IsEmpty())
    return -1;
  return k.FieldByName(kNummer).AsInteger();
}

void TKlantBepaling::Vullen(const rInkomendeKlant& k) {
  Factuuradres = Afleveradres = FactuuradresContactpersson = AfleveradresContactpersson = -1;
  rKlantBepalingLabels& l = Labels;
  l = {};
  Namen = {};
  l.Naam = k.Company;
  l.BTWnummer = k.VatNumber;
  l.KVKnummer = k.CompanyNumber;
  ContactUitNamen(k.FirstName, k.LastName, k.FirstAndLastName, l.ContactPersoon, Namen.Contactpersoon_Firstname,
                  Namen.Contactpersoon_LastName);
  Namen.Contactpersoon_Gender = k.Gender;
  Namen.Contactpersoon_Salutation = AanhefVoorGeslacht(k.Gender);
  l.Geboortedatum = k.BirthDate.isValid() ? k.BirthDate : QDate();
  Username = k.Username;
  Uuid = k.Uuid;
  l.Straat = k.FactStreet;
  l.Nummer = k.FactNumber;
  l.NummerAddition = k.FactSuffix;
  l.Postcode = k.FactZipcode;
  l.Plaats = k.FactTown;
  l.Land = k.FactCountry;
  l.LandISO = k.FactCountryIso;
  l.Telefoon = k.FactPhone;
  l.MobTelefoon = k.FactMobile;
  l.EMail = k.FactEmail;
  l.AflShipmethod = k.DeliveryShipmethodDescription;
  l.AflNaam = k.DeliveryCompany;
  ContactUitNamen(k.DeliveryFirstName, k.DeliveryLastName, k.DeliveryFirstAndLastName, l.AflContactPersoon,
                  Namen.AflContactpersoon_Firstname, Namen.AflContactpersoon_LastName);
  Namen.AflContactpersoon_Gender = k.DeliveryGender;
  Namen.AflContactpersoon_Salutation = AanhefVoorGeslacht(k.DeliveryGender);
  l.AflStraat = k.DeliveryStreet;
  l.AflNummer = k.DeliveryNumber;
  l.AflNummerAddition = k.DeliverySuffix;
  l.AflPostcode = k.DeliveryZipcode;
  l.AflPlaats = k.DeliveryTown;
  l.AflLand = k.DeliveryCountry;
  l.AflLandISO = k.DeliveryCountryIso;
  l.AflTelefoon = k.DeliveryPhone;
  l.AflMobTelefoon = k.DeliveryMobile;
  l.AflEMail = k.DeliveryEmail;
}

void TKlantBepaling::FormatLabels() {
  if (opmaken_ ? *opmaken_ : GetEOrders_FormatAddressOnProcOnlineOrder())
    LabelsOpmaken(Labels, Namen);
}

int TKlantBepaling::GeregistreerdeKlant() const {
  // Through the identifier's own index: the engine compares the column
  // without regard to case, the identifier is taken only when exactly alike.
  if (!Uuid.isEmpty()) {
    const TDbResult r = dm_.EDBDatabase.Connection().Execute(
        QStringLiteral("SELECT Nummer, li_uuid FROM Klanten WHERE li_uuid = ? ORDER BY Nummer"), {Uuid});
    for (const TDbRow& rij : r.rows)
      if (UuidKomtOvereen(rij[1].ToText(), Uuid))
        return static_cast<int>(rij[0].ToInt64());
  }
  if (Username.isEmpty())
    return -1;
  // The account name as the column compares it: without regard to case.
  const TDbResult r = dm_.EDBDatabase.Connection().Execute(
      QStringLiteral("SELECT Nummer FROM Klanten WHERE ShopCode = ? ORDER BY Nummer LIMIT 1"), {Username});
  return r.IsEmpty() ? -1 : static_cast<int>(r.rows[0][0].ToInt64());
}

void TKlantBepaling::InTransactie(const std::function<void()>& werk) {
  const int vorigeKlant = KlantNummer();
  // The addresses and contact persons follow the customer once, not after
  // every post of it: the work writes their rows through the tables that
  // show them. The lookup copies of those rows are read once at the end
  // when rows were added. On failure the transaction's own handling reads
  // everything again.
  const auto opgeschort = [this, &werk] {
    // The customer likewise is posted once, below, not before every row
    // added to it.
    struct TOpschorten {
      TDataMod_Ord& dm;
      explicit TOpschorten(TDataMod_Ord& d) : dm(d) { ++dm.DetailHerlezenOpgeschort, ++dm.KlantPostOpgeschort; }
      ~TOpschorten() { --dm.DetailHerlezenOpgeschort, --dm.KlantPostOpgeschort; }
    };
    rijenToegevoegd_ = false;
    {
      TOpschorten opschorten(dm_);
      werk();
      // What the work left in edit is posted here, in the order the
      // transaction would post it, while the ranges still stand.
      for (TMBTable* t : {dm_.Adressen_Table, dm_.Contactpersonen_Table, dm_.Valuta_Table, dm_.Klanten_Table})
        Vastleggen(*t);
    }
    if (rijenToegevoegd_) {
      TMBTable& a = *dm_.Adressen_TableLookUp;
      if (a.Active())
        a.SetRange({kRelatieKlant, KlantNummer()}, {kRelatieKlant, KlantNummer()});
      TMBTable& c = *dm_.Contactpersonen_TableLookup;
      if (c.Active())
        c.SetRange({kRelatieKlant, KlantNummer()}, {kRelatieKlant, KlantNummer()});
    }
  };
  // Posted in this order before the commit: the customer last, since its
  // post settles its copy of the address.
  TabellenInTransactie(dm_.EDBDatabase.Connection(),
                       {dm_.Adressen_Table, dm_.Contactpersonen_Table, dm_.Valuta_Table, dm_.Klanten_Table}, opgeschort,
                       [this, vorigeKlant] {
                         if (vorigeKlant >= 0 && dm_.Klant_Vinden(vorigeKlant)) {
                           dm_.ZetRangeOpAdressen(true);
                           dm_.ZetRangeOpContactpersonen(true);
                         }
                       });
}

bool TKlantBepaling::KlantToevoegenUpdaten(const rInkomendeKlant& klant, bool cAutomaticDetermination,
                                           int& vFactAddressID, int& vDeliveryAddressID, int& vFactContactPersonID,
                                           int& vDeliveryContactPersonID) {
  Vullen(klant);
  landVanIso_.clear();
  struct TLandenVergeten {
    QHash<QString, QString>& h;
    ~TLandenVergeten() { h.clear(); }
  } landen{landVanIso_};
  // The two settings the rules ask several times are held for every
  // determination until the settings change: an import of many orders asks
  // the engine once.
  struct TInstellingen {
    std::optional<bool>& a;
    std::optional<bool>& b;
    ~TInstellingen() { a.reset(), b.reset(); }
  } instellingen{opmaken_, negeren_};
  rBepalingInstellingen& gehouden = GehoudenInstellingen().Actueel();
  if (!gehouden.opmaken || !gehouden.negeren) {
    gehouden.opmaken = GetEOrders_FormatAddressOnProcOnlineOrder();
    gehouden.negeren = GetEOrders_Order_IgnoreOnlineAccountEdits();
    GehoudenInstellingen().Gelezen();
  }
  opmaken_ = gehouden.opmaken;
  negeren_ = gehouden.negeren;
  const auto uit = [&] {
    vFactAddressID = Factuuradres;
    vDeliveryAddressID = Afleveradres;
    vFactContactPersonID = FactuuradresContactpersson;
    vDeliveryContactPersonID = AfleveradresContactpersson;
  };
  if (cAutomaticDetermination) {
    bool bekend = false;
    InTransactie([&] {
      if (RegistratieControleren(true, Username)) {
        // Two workstations that import an order of the same new buyer at
        // once: the second waits here until the first one's customer is
        // committed, and then finds it instead of adding it again. The
        // account name is compared without regard to case, so is the lock.
        dm_.EDBDatabase.Connection().TransactionLockBeforeNext(QStringLiteral("klantbepaling.") +
                                                               Username.toCaseFolded());
        bekend = GegevensGeregistreerdeKlantBepalen();
      }
      if (!bekend) {
        KlantBepalingTestPunt("nieuw");
        FormatLabels();
        KlantToevoegen(true);
      }
    });
    if (bekend) {
      Log(kKlantBekend);
    } else {
      Log(kKlantOnbekend);
      Log(kKlantAutomatischToegevoegd);
    }
    uit();
    return true;
  }
  Log(kKlantOnbekend);
  FormatLabels();
  const int resultaat = VensterTonen();
  if (resultaat == kKlantBepalingOK) {
    uit();
    Log(kKlantHandmatigGeaccepteerd);
    return true;
  }
  if (resultaat == kKlantBepalingAnnuleren)
    Log(kKlantHandmatigGeannuleerd);
  return false;
}

bool TKlantBepaling::GegevensGeregistreerdeKlantBepalen() {
  TBusyCursor busy;
  const int nummer = GeregistreerdeKlant();
  if (nummer < 0)
    return false;
  dm_.KlantenZoekFilterUitschakelen();
  if (!dm_.Klant_Vinden(nummer))
    return false;
  dm_.ZetRangeOpAdressen(true);
  dm_.ZetRangeOpContactpersonen(true);
  const bool bijwerken = !(negeren_ ? *negeren_ : GetEOrders_Order_IgnoreOnlineAccountEdits());
  if (bijwerken) {
    // Both go with the customer's next post in this transaction (its copy of
    // the address, at the latest before the commit): one write of the
    // customer instead of three.
    TVlagHerstel samen(klantPostUitstellen_, true);
    KlantBTWnrToevoegen();
    KlantEMailToevoegen();
  }
  const rKlantBepalingLabels& l = Labels;
  // The customer's addresses are walked once for both addresses: the first
  // alike, whatever its kind. A delivery address alike the invoice address
  // that had to be added is that new row.
  const auto [gevondenFactuur, gevondenAflever] = AdressenZoeken();
  TMBTable& a = *dm_.Adressen_Table;
  const auto bijwerkenAdres = [&](int nummer, const QString& land, const QString& iso, const QString& telefoon,
                                  const QString& mobiel) {
    if (a.IsEmpty() || a.FieldByName(kNummer).AsInteger() != nummer)
      a.Locate(kNummer, {nummer});
    if (Tekst(a, "Land") != land)
      LandToekennenAandHuidgAdres(iso, land);
    if (bijwerken)
      AdresTelefoonsBijwerken(telefoon, mobiel);
    Vastleggen(a);
  };
  bool factuurNieuw = false;
  if (gevondenFactuur >= 0) {
    bijwerkenAdres(gevondenFactuur, l.Land, l.LandISO, l.Telefoon, l.MobTelefoon);
    Factuuradres = gevondenFactuur;
  } else {
    FormatLabels();
    Factuuradres = FactuuradresToevoegen();
    factuurNieuw = true;
  }
  int aflever = gevondenAflever;
  if (aflever < 0 && factuurNieuw &&
      AdresKomtOvereen(l.Straat, l.Nummer, l.NummerAddition, l.Postcode, l.Plaats, l.AflStraat, l.AflNummer,
                       l.AflNummerAddition, l.AflPostcode, l.AflPlaats))
    aflever = Factuuradres;
  if (aflever >= 0) {
    bijwerkenAdres(aflever, l.AflLand, l.AflLandISO, l.AflTelefoon, QString());
    Afleveradres = aflever;
    AfleverAdresGetoond(Afleveradres);
  } else {
    FormatLabels();
    Afleveradres = AfleveradresToevoegen(false);
  }
  // The data module's addresses stand on the invoice address again.
  if (a.IsEmpty() || a.FieldByName(kNummer).AsInteger() != Factuuradres)
    a.Locate(kNummer, {Factuuradres});
  // The contact persons likewise: walked once for both.
  const auto [contact, gevondenAflContact] = ContactenZoeken();
  bool contactNieuw = false;
  if (contact >= 0) {
    FactuuradresContactpersson = contact;
  } else {
    ContactpersoonToevoegen();
    contactNieuw = true;
  }
  if (Namen.Contactpersoon_Firstname.isEmpty() && Namen.Contactpersoon_LastName.isEmpty()) {
    AfleveradresContactpersson = FactuuradresContactpersson;
    return true;
  }
  int aflContact = gevondenAflContact;
  if (aflContact < 0 && contactNieuw &&
      ContactKomtOvereen(Namen.Contactpersoon_Firstname, Namen.Contactpersoon_LastName,
                         Namen.AflContactpersoon_Firstname, Namen.AflContactpersoon_LastName))
    aflContact = FactuuradresContactpersson;
  if (aflContact >= 0) {
    AfleveradresContactpersson = aflContact;
    AflContactGetoond(aflContact);
  } else {
    AflevercontactToevoegen();
  }
  TMBTable& c = *dm_.Contactpersonen_Table;
  if (c.IsEmpty() || c.FieldByName(kNummer).AsInteger() != FactuuradresContactpersson)
    c.Locate(kNummer, {FactuuradresContactpersson});
  return true;
}

std::pair<int, int> TKlantBepaling::AdressenZoeken() {
  TMBTable& a = *dm_.Adressen_Table;
  if (!a.Active())
    a.Open();
  Vastleggen(a);
  dm_.ZetRangeOpAdressen(true);
  const rKlantBepalingLabels& l = Labels;
  int factuur = -1, aflever = -1;
  // The customer's own rows only: the range holds them. Standing on its
  // first row (just read with the range) the walk starts there; First would
  // read that page again.
  if (!a.Bof())
    a.First();
  for (; !a.Eof() && (factuur < 0 || aflever < 0); a.Next()) {
    const QString straat = Tekst(a, "Straat"), nummer = Tekst(a, "Huisnummer"),
                  toevoeging = Tekst(a, "Huisnrtoevoeging"), postcode = Tekst(a, "Postcode"),
                  plaats = Tekst(a, "Plaats");
    if (factuur < 0 && AdresKomtOvereen(straat, nummer, toevoeging, postcode, plaats, l.Straat, l.Nummer,
                                        l.NummerAddition, l.Postcode, l.Plaats))
      factuur = a.FieldByName(kNummer).AsInteger();
    if (aflever < 0 && AdresKomtOvereen(straat, nummer, toevoeging, postcode, plaats, l.AflStraat, l.AflNummer,
                                        l.AflNummerAddition, l.AflPostcode, l.AflPlaats))
      aflever = a.FieldByName(kNummer).AsInteger();
  }
  return {factuur, aflever};
}

std::pair<int, int> TKlantBepaling::ContactenZoeken() {
  TMBTable& c = *dm_.Contactpersonen_Table;
  if (!c.Active())
    c.Open();
  Vastleggen(c);
  dm_.ZetRangeOpContactpersonen(true);
  const rKlantBepalingNamen& n = Namen;
  int factuur = -1, aflever = -1;
  if (!c.Bof())
    c.First();
  for (; !c.Eof() && (factuur < 0 || aflever < 0); c.Next()) {
    const QString voornaam = Tekst(c, "Voornaam"), achternaam = Tekst(c, "Achternaam");
    if (factuur < 0 && ContactKomtOvereen(voornaam, achternaam, n.Contactpersoon_Firstname, n.Contactpersoon_LastName))
      factuur = c.FieldByName(kNummer).AsInteger();
    if (aflever < 0 &&
        ContactKomtOvereen(voornaam, achternaam, n.AflContactpersoon_Firstname, n.AflContactpersoon_LastName))
      aflever = c.FieldByName(kNummer).AsInteger();
  }
  return {factuur, aflever};
}

void TKlantBepaling::KlantVastleggen() {
  Vastleggen(*dm_.Klanten_Table);
}

void TKlantBepaling::KlantBTWnrToevoegen() {
  if (Labels.BTWnummer.isEmpty() && Labels.KVKnummer.isEmpty())
    return;
  TMBTable& k = *dm_.Klanten_Table;
  if (!InBewerking(k))
    k.Edit();
  if (!Labels.BTWnummer.isEmpty())
    Zet(k, "BTWnr", Labels.BTWnummer);
  if (!Labels.KVKnummer.isEmpty())
    Zet(k, "Kvk", Labels.KVKnummer);
  if (!klantPostUitstellen_)
    k.Post();
}

void TKlantBepaling::KlantEMailToevoegen() {
  if (Labels.EMail.isEmpty())
    return;
  WriteLogLine(kLogWebOrders, QString::fromLatin1(kKlantBekend));
  TMBTable& k = *dm_.Klanten_Table;
  if (!InBewerking(k))
    k.Edit();
  Zet(k, "EMail", Labels.EMail);
  if (!klantPostUitstellen_)
    k.Post();
}

void TKlantBepaling::AdresTelefoonsBijwerken(const QString& telefoon, const QString& mobiel) {
  TMBTable& a = *dm_.Adressen_Table;
  const bool telefoonAnders = !telefoon.isEmpty() && telefoon != Tekst(a, "Telefoon");
  const bool mobielAnders = !mobiel.isEmpty() && mobiel != Tekst(a, "MobieleTelefoon");
  if (!telefoonAnders && !mobielAnders)
    return;
  if (!InBewerking(a))
    a.Edit();
  if (telefoonAnders)
    Zet(a, "Telefoon", telefoon);
  if (mobielAnders)
    Zet(a, "MobieleTelefoon", mobiel);
  a.Post();
}

void TKlantBepaling::LandToekennenAandHuidgAdres(const QString& cISO, const QString& cLand) {
  TDbConnection& db = dm_.EDBDatabase.Connection();
  QString land;
  // The country list is small and read by its values, bound.
  if (!cISO.isEmpty()) {
    const auto gevonden = landVanIso_.constFind(cISO);
    if (gevonden != landVanIso_.constEnd()) {
      land = *gevonden;
    } else {
      const TDbResult r = db.Execute(
          QStringLiteral("SELECT Land, ISOLandcode FROM Valuta WHERE ISOLandcode = ? ORDER BY Land"), {cISO});
      for (const TDbRow& rij : r.rows)
        if (rij[1].ToText() == cISO) {
          land = rij[0].ToText();
          break;
        }
      if (!land.isEmpty())
        landVanIso_.insert(cISO, land);
    }
  }
  if (land.isEmpty() && !cLand.isEmpty()) {
    const TDbResult r =
        db.Execute(QStringLiteral("SELECT Land FROM Valuta WHERE Land = ? ORDER BY Land"), {cLand.left(50)});
    for (const TDbRow& rij : r.rows)
      if (rij[0].ToText() == cLand.left(50)) {
        land = rij[0].ToText();
        break;
      }
    if (land.isEmpty()) {
      TMBTable& v = *dm_.Valuta_Table;
      if (!v.Active())
        v.Open();
      v.Append();
      Zet(v, "Land", cLand);
      Zet(v, "ISOLandcode", cISO);
      v.FieldByName(QStringLiteral("Basisvaluta")).SetAsBoolean(false);
      v.Post();
      land = Tekst(v, "Land");
    }
  }
  if (land.isEmpty())
    return;
  TMBTable& a = *dm_.Adressen_Table;
  if (!InBewerking(a))
    a.Edit();
  Zet(a, "Land", land);
}

void TKlantBepaling::NieuwAdresVullen(TDataSet& a, bool factuur) {
  const rKlantBepalingLabels& l = Labels;
  a.FieldByName(QStringLiteral("Adrestype")).SetAsString(factuur ? QStringLiteral("F") : QStringLiteral("A"));
  Zet(a, "Omschrijving", factuur ? WoordSnelVertalen(QStringLiteral("Factuuradres")) : l.AflNaam);
  Zet(a, "voornaam", factuur ? Namen.Contactpersoon_Firstname : Namen.AflContactpersoon_Firstname);
  Zet(a, "achternaam", factuur ? Namen.Contactpersoon_LastName : Namen.AflContactpersoon_LastName);
  Zet(a, "Straat", factuur ? l.Straat : l.AflStraat);
  Zet(a, "Huisnummer", factuur ? l.Nummer : l.AflNummer);
  Zet(a, "Huisnrtoevoeging", factuur ? l.NummerAddition : l.AflNummerAddition);
  Zet(a, "Postcode", factuur ? l.Postcode : l.AflPostcode);
  Zet(a, "Plaats", factuur ? l.Plaats : l.AflPlaats);
  LandToekennenAandHuidgAdres(factuur ? l.LandISO : l.AflLandISO, factuur ? l.Land : l.AflLand);
  Zet(a, "Telefoon", factuur ? l.Telefoon : l.AflTelefoon);
  Zet(a, "MobieleTelefoon", factuur ? l.MobTelefoon : l.AflMobTelefoon);
  Zet(a, "email", factuur ? l.EMail : l.AflEMail);
  a.FieldByName(QStringLiteral("gender"))
      .SetAsInteger(static_cast<int>(factuur ? Namen.Contactpersoon_Gender : Namen.AflContactpersoon_Gender));
}

int TKlantBepaling::FactuuradresToevoegen() {
  rijenToegevoegd_ = true;
  TMBTable& a = *dm_.Adressen_Table;
  if (!dm_.Valuta_Table->Active())
    dm_.Valuta_Table->Open();
  // Filled before its first post: the row is written once.
  dm_.Adressen_Toevoegen(kRelatieKlant, KlantNummer(), aatInvoice, [this](TDataSet& n) { NieuwAdresVullen(n, true); });
  Factuuradres = a.FieldByName(kNummer).AsInteger();
  return Factuuradres;
}

int TKlantBepaling::AfleveradresToevoegen(bool cAutomatic) {
  rijenToegevoegd_ = true;
  TMBTable& a = *dm_.Adressen_Table;
  if (!dm_.Valuta_Table->Active())
    dm_.Valuta_Table->Open();
  std::optional<TRijHerstel> herstel;
  std::optional<TBusyCursor> busy;
  if (!cAutomatic) {
    herstel.emplace(a);
    busy.emplace();
  }
  dm_.Adressen_Toevoegen(kRelatieKlant, KlantNummer(), aatDelivery,
                         [this](TDataSet& n) { NieuwAdresVullen(n, false); });
  const int nummer = a.FieldByName(kNummer).AsInteger();
  if (!cAutomatic)
    AfleverAdresGetoond(nummer);
  return nummer;
}

void TKlantBepaling::ContactpersoonToevoegen() {
  rijenToegevoegd_ = true;
  FormatLabels();
  TMBTable& c = *dm_.Contactpersonen_Table;
  // Filled before its first post: one write of the row, and the customer
  // takes its name once.
  dm_.Contactpersonen_Toevoegen(kRelatieKlant, KlantNummer(), [this](TDataSet& n) {
    ContactVullen(n, Namen.Contactpersoon_Firstname, Namen.Contactpersoon_LastName, Namen.Contactpersoon_Salutation,
                  Namen.Contactpersoon_Gender);
    if (Labels.Geboortedatum.isValid())
      n.FieldByName(QStringLiteral("Geboortedatum")).SetAsDate(Labels.Geboortedatum);
  });
  FactuuradresContactpersson = c.FieldByName(kNummer).AsInteger();
}

void TKlantBepaling::AflevercontactToevoegen() {
  rijenToegevoegd_ = true;
  TMBTable& c = *dm_.Contactpersonen_Table;
  TRijHerstel herstel(c);
  FormatLabels();
  dm_.Contactpersonen_Toevoegen(kRelatieKlant, KlantNummer(), [this](TDataSet& n) {
    ContactVullen(n, Namen.AflContactpersoon_Firstname, Namen.AflContactpersoon_LastName,
                  Namen.AflContactpersoon_Salutation, Namen.AflContactpersoon_Gender);
  });
  AfleveradresContactpersson = c.FieldByName(kNummer).AsInteger();
  AflContactGetoond(AfleveradresContactpersson);
}

void TKlantBepaling::KlantToevoegen(bool cAutomatic) {
  dm_.KlantenZoekFilterUitschakelen();
  TMBTable& k = *dm_.Klanten_Table;
  if (!k.Active())
    k.Open();
  TBusyCursor busy;
  {
    k.DisableControls();
    struct TWeer {
      TDataSet& ds;
      ~TWeer() { ds.EnableControls(); }
    } weer{k};
    k.Append();
    Zet(k, "Bedrijfsnaam", Labels.Naam);
    Zet(k, "BTWnr", Labels.BTWnummer);
    Zet(k, "Kvk", Labels.KVKnummer);
    Zet(k, "Contactpersoon", Labels.ContactPersoon);
    Zet(k, "EMail", Labels.EMail);
    Zet(k, "Trefwoord", TrefwoordNieuweKlant(Labels.Naam, Namen.Contactpersoon_LastName));
    // The buyer's shop identifiers go with it, in the same transaction: the
    // next order of this buyer (also one another workstation is importing
    // at this moment) finds this customer instead of adding another.
    if (!Username.isEmpty())
      Zet(k, "ShopCode", Username);
    if (!Uuid.isEmpty())
      Zet(k, "li_uuid", Uuid);
    // Inside the determination's transaction the customer is written once,
    // when its rows are added.
    if (dm_.KlantPostOpgeschort == 0)
      k.Post();
  }
  dm_.ZetRangeOpAdressen(true);
  dm_.ZetRangeOpContactpersonen(true);
  ContactpersoonToevoegen();
  const rKlantBepalingNamen& n = Namen;
  const bool aflGegeven = !n.AflContactpersoon_Firstname.isEmpty() || !n.AflContactpersoon_LastName.isEmpty() ||
                          !n.AflContactpersoon_Salutation.isEmpty();
  const bool aflAnders = n.AflContactpersoon_Firstname != n.Contactpersoon_Firstname ||
                         n.AflContactpersoon_LastName != n.Contactpersoon_LastName ||
                         n.AflContactpersoon_Salutation != n.Contactpersoon_Salutation;
  if (aflGegeven && aflAnders)
    AflevercontactToevoegen();
  else
    AfleveradresContactpersson = FactuuradresContactpersson;
  // The customer's copy of its address is refreshed once, after both
  // addresses, also when adding one fails.
  try {
    TVlagHerstel uit(dm_.AdresVanKlantVerversen_Eanbled, false);
    FactuuradresToevoegen();
    Afleveradres = AfleveradresToevoegen(cAutomatic);
  } catch (...) {
    try {
      dm_.AdresVanKlantVerversen();
    } catch (...) {
    }
    throw;
  }
  dm_.AdresVanKlantVerversen();
  KlantVastleggen();
  NaToevoegen();
}

}  // namespace brevanto
