#pragma once
// The address, contact person, e-mail address, name or country of a
// customer or of a sale, composed in one fixed way so that every document
// prints a customer the same way. Missing rows give false, -1 or empty texts,
// never an error.

#include "platform/db/U_DbValue.h"

#include <QString>

namespace brevanto {

class TDataSet;

// Relation types and address kinds.
inline const QString kRelatieKlant = QStringLiteral("K");
inline const QString kRelatieLeverancier = QStringLiteral("L");

// The first part (or the alternative when it is empty) and each further
// part that is not empty, joined with single spaces.
QString RegelsSamenvoegen(const QString& eerste, const QString& alternatief, const QString& deel2, const QString& deel3,
                          const QString& deel4);
// Part 1 and a space when not empty, part 2, then a space and part 3 when not
// empty; the first character upper-cased.
QString NaamSamenstellen(const QString& deel1, const QString& deel2, const QString& deel3);
// Street, number and addition with single spaces (one pass over double spaces).
QString AdresRegelSamenstellen(const QString& straat, const QString& huisnummer, const QString& toevoeging);

// The ISO code of a country name (the Valuta rows); the default code, else
// the base country's, when none is found. euAlleen: only EU countries count.
QString GeefISOLandcode(const QString& land, const QString& standaard, bool euAlleen);
QString GeefLandVanISOLandcode(const QString& iso);
void GeefBasisLand(QString& land, QString& iso);
// The ISO code of a sale's delivery country (-1: the current sale), empty
// when the EU VAT countries setting is off, nothing is found, or it is the
// base country.
QString GeefLandVanKlant(int verkoophandeling);

QString GeefRelatieNaam(int klantnummer);
// The supplier's language code; the interface's source language for a
// supplier number that does not exist.
QString GeefLeverancierTaalcode(int leverancier);
// True when the customer has an invoice ("F") or postal ("P") address.
bool GeefAdrestypeVanRelatie(int klantnummer);
// The translated name of an address kind letter; empty for others.
QString AdrestypeNaam(const QString& adrestype);
QString GeefAdrestypeOmschrijving(TDataSet& adressen);
int GeefHoogsteAdresVolgorde(const QString& relatietype, int relatienummer);
int GeefHoogsteContactVolgorde(const QString& relatietype, int relatienummer);
QString GeefAdresRegelVanNummer(int adresnummer);

// The first contact person of a customer (-1: none): the full name, the
// surname followed by the infix, and the first name; empty when none.
void GeefContactpersoonVolledigeNaam(int klantnummer, QString& volledigeNaam, QString& achternaam, QString& voornaam);

// The customer's first address (postal when it has street and postcode,
// else the first): the street line, postcode, place, country, phones; false
// when the customer has none.
struct rRelatieAdres {
  QString straatEnNummer, postcode, plaats, land, telefoon, mobiel, fax;
};
bool GeefRelatieAdressen(TDataSet& klant, rRelatieAdres& adres);
// The columns of Adressen that choice reads, in order; and the choice among
// one customer's address rows of those columns in Volgorde order (false
// when there are none).
inline constexpr const char* kRelatieAdresKolommen =
    "Adrestype, Straat, Huisnummer, Huisnrtoevoeging, Postcode, Plaats, Land, Telefoon, MobieleTelefoon, Fax";
bool RelatieAdresKiezen(const TDbRow* const* rijen, qsizetype aantal, rRelatieAdres& adres);
// The customer's address label: its company name and contact person when
// filled, the street line of its first address when filled, always the
// postcode and place, then the country when filled, joined by CR.
QString KlantAdresLabelTekst(TDataSet& klant);

// The customer's e-mail address (for invoices its invoice address when it
// has one) and a name for it; empty when there is no address.
void GeefRelatieEmail(TDataSet& klant, bool voorFacturen, QString& email, QString& naam);
// True when the customer has a web-shop account.
bool GeefShopCode(TDataSet& klant);

// An address of a customer as documents print it.
struct rAdresTekst {
  QString omschrijving, straatEnNummer, straat, huisnummer, toevoeging, postcode, plaats, land, iso, telefoon, mobiel,
      fax, adresaanhef, voornaam, achternaam, email;
  int gender = 2;
};
// The invoice address ("F"), else the postal one ("P"); false when the
// customer has neither or no number.
bool GeefAdresTekst(TDataSet& klant, rAdresTekst& adres);
// The number of the customer's address to use for a kind: the first of
// that kind with street and postcode (or the last one after it), the first
// address when it has none of that kind; -1 without addresses.
int GeefAdresGegevens(const QString& adrestype, TDataSet& klant);
// The delivery address chosen that way, with all its fields.
bool GeefAdresOmschrijving(TDataSet& klant, rAdresTekst& adres);

// The post and delivery address of a sale (remembered per sale in the data
// module); true when the customer has addresses.
bool GeefFactuuradres(TDataSet& verkoop, rAdresTekst& adres);
bool GeefAfleveradres(TDataSet& verkoop, bool bedrijfsnaamEerst, bool verversen, rAdresTekst& adres);

// The first contact person of a customer as salutations use it.
struct rContactTekst {
  QString aanhef, adresAanhef, naam, volledigeNaam, voornaam, tussenvoegsel, achternaam, geboortedatum;
};
bool GeefContactpersoonAanhef(TDataSet& klant, rContactTekst& contact);
// The post contact of a sale: a customer without contact persons but with a
// free-text contact gets it as its first contact person.
bool GeefContactpersoonVoorVerkoop(TDataSet& verkoop, rContactTekst& contact);
// The delivery contact of a sale, the same way.
bool GeefContactpersonenVanKlant(TDataSet& verkoop, rContactTekst& contact);

}  // namespace brevanto
