#pragma once
// The customer of an imported order: the buyer's texts of a web or
// marketplace order tied to a customer of the administration and to four
// rows (invoice address, delivery address, invoice contact, delivery
// contact). A registered shop customer is recognised by the shop's
// identifiers, its own addresses and contacts are matched and what is missing
// is added; an unknown buyer is added at once (automatic) or left to the user
// in the window "Klant selecteren", which drives this same state.
//
// Every determination writes in one transaction (the caller's, when an
// import runs one: then under a savepoint of its own), so a failure leaves
// nothing of it; the data module's current rows, its address-copy switch and
// the remembered rows are given back on every path.

#include "foundation/U_Constanten.h"
#include "foundation/U_MessageDialog.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace brevanto {

class TDataMod_Ord;
class TDataSet;

// What an order tells of its buyer, one member per input of the whole
// determination, so that a caller cannot swap two of its texts.
struct rInkomendeKlant {
  QString Company, VatNumber, CompanyNumber;
  QString FirstName, LastName, FirstAndLastName;
  tBRGender Gender = brgUnspecified;
  QDate BirthDate;  // invalid: unknown
  QString Username, Uuid;
  QString FactStreet, FactNumber, FactSuffix, FactZipcode, FactTown, FactCountry, FactCountryIso, FactPhone, FactMobile,
      FactEmail;
  QString DeliveryShipmethodDescription, DeliveryCompany;
  QString DeliveryFirstName, DeliveryLastName, DeliveryFirstAndLastName;
  tBRGender DeliveryGender = brgUnspecified;
  QString DeliveryStreet, DeliveryNumber, DeliverySuffix, DeliveryZipcode, DeliveryTown, DeliveryCountry,
      DeliveryCountryIso, DeliveryPhone, DeliveryMobile, DeliveryEmail;
};

// The incoming texts as the window shows them; the operations read these.
struct rKlantBepalingLabels {
  QString Naam, BTWnummer, KVKnummer, ContactPersoon;
  QDate Geboortedatum;  // invalid: unknown
  QString Straat, Nummer, NummerAddition, Postcode, Plaats, Land, LandISO, Telefoon, MobTelefoon, EMail;
  QString AflShipmethod, AflNaam, AflContactPersoon;
  QString AflStraat, AflNummer, AflNummerAddition, AflPostcode, AflPlaats, AflLand, AflLandISO, AflTelefoon,
      AflMobTelefoon, AflEMail;
  bool operator==(const rKlantBepalingLabels&) const = default;
};

// The contacts' names of the state (first name, last name, salutation,
// gender) beside the labels.
struct rKlantBepalingNamen {
  QString Contactpersoon_Salutation, Contactpersoon_Firstname, Contactpersoon_LastName;
  QString AflContactpersoon_Salutation, AflContactpersoon_Firstname, AflContactpersoon_LastName;
  tBRGender Contactpersoon_Gender = brgUnspecified;
  tBRGender AflContactpersoon_Gender = brgUnspecified;
  bool operator==(const rKlantBepalingNamen&) const = default;
};

// The outcome lines written to the web-order log.
inline constexpr const char* kKlantBekend = "Known customer";
inline constexpr const char* kKlantOnbekend = "Unknown customer";
inline constexpr const char* kKlantAutomatischToegevoegd = "Auto added customer";
inline constexpr const char* kKlantHandmatigGeaccepteerd = "Accepted manual addition/selection of customer";
inline constexpr const char* kKlantHandmatigGeannuleerd = "Cancelled manual addition of customer";
// The web-order processing log.
inline constexpr quint8 kLogWebOrders = 3;

// Modal results of the window.
inline constexpr int kKlantBepalingOK = kMrOk;
inline constexpr int kKlantBepalingAnnuleren = kMrCancel;

// --- the pure rules ------------------------------------------------------------------------
// A text compared without its spaces and without regard to case.
QString KlantBepalingSleutel(const QString& tekst);
// Whether a stored address is the incoming one: postcode, town and street
// with number and suffix (joined) alike after KlantBepalingSleutel.
bool AdresKomtOvereen(const QString& straat, const QString& huisnummer, const QString& toevoeging,
                      const QString& postcode, const QString& plaats, const QString& inStraat, const QString& inNummer,
                      const QString& inToevoeging, const QString& inPostcode, const QString& inPlaats);
// Whether a stored contact person is the incoming one: first and last name
// alike after KlantBepalingSleutel.
bool ContactKomtOvereen(const QString& voornaam, const QString& achternaam, const QString& inVoornaam,
                        const QString& inAchternaam);
// Whether the whole determination looks for a registered customer at all:
// only when automatic and with an account name.
bool RegistratieControleren(bool automatisch, const QString& username);
// Whether a customer's stored identifier is the order's: exact, and never
// for an empty identifier.
bool UuidKomtOvereen(const QString& opgeslagen, const QString& uuid);
// The salutation of a gender: "Dhr.", "Mevr." (translated) or empty.
QString AanhefVoorGeslacht(tBRGender gender);
// The contact label and the first and last name of an order's contact: the
// given names, or the whole name as the last name when neither is given.
void ContactUitNamen(const QString& voornaam, const QString& achternaam, const QString& volledig, QString& label,
                     QString& vVoornaam, QString& vAchternaam);
// The tidied texts: names, streets and towns in proper case, the contact
// labels rebuilt, postcodes upper-cased; running it twice changes nothing
// further.
void LabelsOpmaken(rKlantBepalingLabels& labels, rKlantBepalingNamen& namen);
// The keyword of a new customer: the company upper-cased, else the last
// name upper-cased (the column cuts it).
QString TrefwoordNieuweKlant(const QString& bedrijf, const QString& achternaam);

// For tests of two workstations determining at once: called at the point
// "nieuw" (the buyer found unknown inside the determination's transaction,
// before its customer is written). An empty function removes it.
void KlantBepaling_SetTestHook(std::function<void(const char*)> hook);

// --- the determination ------------------------------------------------------------------
class TKlantBepaling {
 public:
  explicit TKlantBepaling(TDataMod_Ord& dm);
  virtual ~TKlantBepaling() = default;

  // The state: the four numbers (-1: none yet), the names and the labels.
  int Factuuradres = -1;
  int Afleveradres = -1;
  int FactuuradresContactpersson = -1;
  int AfleveradresContactpersson = -1;
  rKlantBepalingNamen Namen;
  rKlantBepalingLabels Labels;
  QString Username;
  QString Uuid;

  // The whole determination. True when a customer was determined: the data
  // module's customers stand on it and the four out-parameters hold its
  // rows; false (cancelled) leaves them untouched.
  bool KlantToevoegenUpdaten(const rInkomendeKlant& klant, bool cAutomaticDetermination, int& vFactAddressID,
                             int& vDeliveryAddressID, int& vFactContactPersonID, int& vDeliveryContactPersonID);
  // Sets the four numbers to -1 and fills the labels and names from an order.
  void Vullen(const rInkomendeKlant& klant);
  // The registered customer made current, its data matched and completed;
  // false when no customer carries the identifiers (nothing changed).
  bool GegevensGeregistreerdeKlantBepalen();
  // A new customer from the incoming data, the four numbers set.
  void KlantToevoegen(bool cAutomatic);
  void FormatLabels();

  // The number of the customer the identifiers name, without moving the
  // customers table; -1 when none does.
  int GeregistreerdeKlant() const;

  // The steps on the current rows (inside a determination's transaction
  // when a determination runs them).
  void KlantBTWnrToevoegen();
  void KlantEMailToevoegen();
  void AdresTelefoonsBijwerken(const QString& telefoon, const QString& mobiel);
  void LandToekennenAandHuidgAdres(const QString& cISO, const QString& cLand);
  int FactuuradresToevoegen();
  int AfleveradresToevoegen(bool cAutomatic);
  void ContactpersoonToevoegen();
  void AflevercontactToevoegen();

  // Runs work as one transaction of the determination: on failure nothing of
  // it stays, the data module's tables are read again and stand on the
  // customer that was current, and the error goes on to the caller.
  void InTransactie(const std::function<void()>& werk);

 protected:
  // What the window does around the rules; the rules alone show nothing.
  // The window shown modally: its result.
  virtual int VensterTonen() { return 0; }
  // The window's delivery views put on a new row.
  virtual void AfleverAdresGetoond(int /*nummer*/) {}
  virtual void AflContactGetoond(int /*nummer*/) {}
  // After an automatic or manual addition: marks hidden, indicator green,
  // "A&ccepteren" enabled.
  virtual void NaToevoegen() {}

  TDataMod_Ord& dm_;

 private:
  int KlantNummer() const;
  // The first address of the current customer alike the invoice address
  // and the first alike the delivery address (-1 where none is), in one walk
  // of its range; likewise the contact persons alike the invoice and the
  // delivery contact.
  std::pair<int, int> AdressenZoeken();
  std::pair<int, int> ContactenZoeken();
  void NieuwAdresVullen(TDataSet& a, bool factuur);
  void KlantVastleggen();

  // The settings as a determination read them at its start (empty outside
  // one: read when asked).
  std::optional<bool> opmaken_, negeren_;
  // While set, the customer's own edits stay pending for its next post.
  bool klantPostUitstellen_ = false;
  // Whether the transaction's work added an address or contact person.
  bool rijenToegevoegd_ = false;
  // The country names one determination found by ISO code: its invoice and
  // delivery address mostly name the same country, and asking the engine
  // once is enough within one piece of work.
  QHash<QString, QString> landVanIso_;
};

}  // namespace brevanto
