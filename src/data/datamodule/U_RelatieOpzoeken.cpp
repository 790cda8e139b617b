/*
 * Turns country, address and contact rows into names, address lines, ISO codes and filled records.
 * The queries return columns in a fixed order and the filling routines read them by position, so a
 * column list and its readers have to change together. For a sale, the address or contact number
 * stored on it picks the row among those of its customer, with a fallback when it matches none.
 * The invoice and delivery address of the last sale are remembered in DataMod_Ord under customer
 * and address number, and a repeated request is answered from there. Asking for a sale's contact
 * can also insert one.
 */
#include "data/datamodule/U_RelatieOpzoeken.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/settings/U_InstellingSleutels.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_TextHelpers.h"
#include "platform/db/U_DataSet.h"

namespace brevanto {

// The second argument counts only when the first is empty: with "J." and "Jan" the text starts
// with "J." and "Jan" is dropped. Empty later parts are skipped, so they add no spaces.
QString RegelsSamenvoegen(const QString& eerste, const QString& alternatief, const QString& deel2, const QString& deel3,
                          const QString& deel4) {
  QString tekst = eerste.isEmpty() ? alternatief : eerste;
  for (const QString* deel : {&deel2, &deel3, &deel4})
    if (!deel->isEmpty())
      AppendWithSpace(tekst, *deel);
  return tekst;
}

// Joins prefix, name and suffix and capitalises only the very first letter: "de", "Vries" and
// "jr." give "De Vries jr.", while "Vries" on its own stays as it is.
QString NaamSamenstellen(const QString& deel1, const QString& deel2, const QString& deel3) {
  QString tekst = deel1.isEmpty() ? QString() : deel1 + QLatin1Char(' ');
  tekst += deel2;
  if (!deel3.isEmpty())
    tekst += QLatin1Char(' ') + deel3;
  // The test is needed because an empty text has no first character to change.
  if (!tekst.isEmpty())
    tekst[0] = tekst[0].toUpper();
  return tekst;
}

QString AdresRegelSamenstellen(const QString& straat, const QString& huisnummer, const QString& toevoeging) {
  // The parts are joined with fixed spaces, so an empty house number leaves two in a row;
  // "Dorpsstraat", "" and "A" become "Dorpsstraat A" after the replacement.
  QString regel = straat + QLatin1Char(' ') + huisnummer + QLatin1Char(' ') + toevoeging;
  regel.replace(QStringLiteral("  "), QStringLiteral(" "));
  return regel;
}

// Tries the country's own code, then standaard, then the base ISO code; "NL" serves only when
// there is no data module. The result is therefore filled even for an unknown country, provided
// BasisISO is.
QString GeefISOLandcode(const QString& land, const QString& standaard, bool euAlleen) {
  const TDbResult r = OpzoekRijen(
      QStringLiteral("SELECT ISOLandcode, EUland FROM Valuta WHERE Land = ? AND ISOLandcode IS NOT NULL AND "
                     "ISOLandcode <> '' ORDER BY Valuta LIMIT 1"),
      {land});
  // With euAlleen a country outside the EU is handled as if it were not found. Only the first row
  // by currency is looked at, so a later row for the same country is not tried.
  if (!r.IsEmpty() && (!euAlleen || r.rows[0][1].ToBool()))
    return r.rows[0][0].ToText();
  if (!standaard.isEmpty())
    return standaard;
  return DataMod_Ord ? DataMod_Ord->BasisISO : QStringLiteral("NL");
}

// An unknown code yields the country of the base currency, so a filled result does not prove that
// the code exists.
QString GeefLandVanISOLandcode(const QString& iso) {
  const TDbValue v =
      OpzoekWaarde(QStringLiteral("SELECT Land FROM Valuta WHERE ISOLandcode = ? ORDER BY Valuta LIMIT 1"), {iso});
  if (!v.IsNull())
    return v.ToText();
  return OpzoekWaarde(QStringLiteral("SELECT Land FROM Valuta WHERE Basisvaluta = TRUE ORDER BY Valuta LIMIT 1"))
      .ToText();
}

void GeefBasisLand(QString& land, QString& iso) {
  const TDbResult r = OpzoekRijen(
      QStringLiteral("SELECT Land, ISOLandcode FROM Valuta WHERE Basisvaluta = TRUE ORDER BY Valuta LIMIT 1"));
  land = r.IsEmpty() ? QString() : r.rows[0][0].ToText();
  iso = r.IsEmpty() ? QString() : r.rows[0][1].ToText();
}

QString GeefLandVanKlant(int verkoophandeling) {
  // While this setting is off the answer is empty and no sale or address is read.
  if (!InstellingNrOphalen(tInstellingNr::AlgAdmin_VATCountriesEU, QString(), false))
    return {};
  QList<TDbValue> adressen;
  // -1 stands for the current row of the open sales table; other numbers are read from the
  // database. Either way the delivery address is listed before the post address.
  if (verkoophandeling == -1) {
    TDataSet* v = DataMod_Ord ? DataMod_Ord->Verkoophandelingen_Table : nullptr;
    if (!v || !v->Active() || v->IsEmpty())
      return {};
    adressen << v->FieldByName(QStringLiteral("Afleveradresnr")).Value()
             << v->FieldByName(QStringLiteral("Postadresnr")).Value();
  } else {
    const TDbResult r =
        OpzoekRijen(QStringLiteral("SELECT Afleveradresnr, Postadresnr FROM Verkoophandelingen WHERE Nummer = ?"),
                    {verkoophandeling});
    if (r.IsEmpty())
      return {};
    adressen << r.rows[0][0] << r.rows[0][1];
  }
  // The first address that has a row decides. The post address is reached only when the delivery
  // number is null or its row is gone.
  for (const TDbValue& adres : adressen) {
    if (adres.IsNull())
      continue;
    const TDbResult land = OpzoekRijen(QStringLiteral("SELECT Land FROM Adressen WHERE Nummer = ?"), {adres});
    if (land.IsEmpty())
      continue;
    const QString iso = GeefISOLandcode(land.rows[0][0].ToText(), QString(), false);
    // The administration's own country is reported as empty, so an empty result covers a domestic
    // sale as well as one without a usable address.
    return DataMod_Ord && iso == DataMod_Ord->BasisISO ? QString() : iso;
  }
  return {};
}

QString GeefRelatieNaam(int klantnummer) {
  const TDbResult r =
      OpzoekRijen(QStringLiteral("SELECT Bedrijfsnaam, Contactpersoon FROM Klanten WHERE Nummer = ?"), {klantnummer});
  if (r.IsEmpty())
    return {};
  QString naam = r.rows[0][0].ToText();
  AppendWithSeparator(naam, QStringLiteral(" - "), r.rows[0][1].ToText());
  return naam;
}

QString GeefLeverancierTaalcode(int leverancier) {
  const TDbResult r = OpzoekRijen(QStringLiteral("SELECT Taalcode FROM Leveranciers WHERE Nummer = ?"), {leverancier});
  // BronTaal stands in only for a supplier that does not exist; one whose language code is empty
  // returns that empty text.
  return r.IsEmpty() ? BronTaal : r.rows[0][0].ToText();
}

// Tells whether the customer has an invoice or post address, not which of the two. One row is
// enough to know that, hence the limit.
bool GeefAdrestypeVanRelatie(int klantnummer) {
  return !OpzoekRijen(QStringLiteral("SELECT Nummer FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ? AND "
                                     "Adrestype IN ('F', 'P') LIMIT 1"),
                      {klantnummer})
              .IsEmpty();
}

// Upper-casing first makes "p" and "P" equal. The Dutch word is translated on return, and an
// unknown letter gives an empty text.
QString AdrestypeNaam(const QString& adrestype) {
  const QString t = adrestype.toUpper();
  if (t == QLatin1String("P"))
    return WoordSnelVertalen(QStringLiteral("Postadres"));
  if (t == QLatin1String("F"))
    return WoordSnelVertalen(QStringLiteral("Factuuradres"));
  if (t == QLatin1String("A"))
    return WoordSnelVertalen(QStringLiteral("Afleveradres"));
  if (t == QLatin1String("V"))
    return WoordSnelVertalen(QStringLiteral("Vestigingsadres"));
  return {};
}

QString GeefAdrestypeOmschrijving(TDataSet& adressen) {
  return AdrestypeNaam(adressen.FieldByName(QStringLiteral("Adrestype")).AsString());
}

// The relation type belongs in the filter, as a relation number alone does not tell whose
// addresses are meant.
int GeefHoogsteAdresVolgorde(const QString& relatietype, int relatienummer) {
  return static_cast<int>(
      OpzoekWaarde(QStringLiteral("SELECT MAX(Volgorde) FROM Adressen WHERE Relatietype = ? AND Relatienummer = ?"),
                   {relatietype, relatienummer})
          .ToInt64());
}

int GeefHoogsteContactVolgorde(const QString& relatietype, int relatienummer) {
  return static_cast<int>(
      OpzoekWaarde(
          QStringLiteral("SELECT MAX(Volgorde) FROM Contactpersonen WHERE Relatietype = ? AND Relatienummer = ?"),
          {relatietype, relatienummer})
          .ToInt64());
}

QString GeefAdresRegelVanNummer(int adresnummer) {
  const TDbResult r = OpzoekRijen(
      QStringLiteral(
          "SELECT Straat, Huisnummer, Huisnrtoevoeging, Postcode, Plaats, Land FROM Adressen WHERE Nummer = ?"),
      {adresnummer});
  if (r.IsEmpty())
    return {};
  const TDbRow& a = r.rows[0];
  QString regel = AdresRegelSamenstellen(a[0].ToText(), a[1].ToText(), a[2].ToText());
  // Columns 3 to 5 are postcode, place and country, in the order of the SELECT; 0 to 2 have
  // already gone into the street line.
  for (int i = 3; i <= 5; ++i)
    AppendWithSeparator(regel, QStringLiteral(" - "), a[i].ToText());
  return regel;
}

void GeefContactpersoonVolledigeNaam(int klantnummer, QString& volledigeNaam, QString& achternaam, QString& voornaam) {
  // Cleared before the query, so a customer without contacts leaves three empty texts instead of
  // those of an earlier call.
  volledigeNaam.clear();
  achternaam.clear();
  voornaam.clear();
  const TDbResult r = OpzoekRijen(
      QStringLiteral("SELECT Voorletters, Voornaam, Tussenvoegsel, Achternaam, Achtervoegsel FROM Contactpersonen "
                     "WHERE Relatietype = 'K' AND Relatienummer = ? ORDER BY Relatietype, Relatienummer, Volgorde, "
                     "Nummer LIMIT 1"),
      {klantnummer});
  if (r.IsEmpty())
    return;
  const TDbRow& c = r.rows[0];
  // Initials come before the first name here: with both filled, the first name is left out of the
  // full name and is found only in voornaam.
  volledigeNaam = RegelsSamenvoegen(c[0].ToText(), c[1].ToText(), c[2].ToText(), c[3].ToText(), c[4].ToText());
  // The prefix goes behind the surname, so "Berg" with "van den" still begins with "Berg".
  achternaam = c[3].ToText();
  if (!c[2].ToText().isEmpty())
    AppendWithSpace(achternaam, c[2].ToText());
  voornaam = c[1].ToText();
}

// Takes the first post address that has both street and postcode, else the first row, so the
// caller's ordering settles the fallback. Given a delivery address, a post address without
// postcode and a complete post address, the third is chosen. Each row must have its columns in the
// order of kRelatieAdresKolommen.
bool RelatieAdresKiezen(const TDbRow* const* rijen, qsizetype aantal, rRelatieAdres& adres) {
  adres = {};
  if (aantal == 0)
    return false;
  const TDbRow* gekozen = rijen[0];
  for (qsizetype i = 0; i < aantal; ++i) {
    const TDbRow& a = *rijen[i];
    if (a[0].ToText().toUpper() == QLatin1String("P") && !a[1].ToText().isEmpty() && !a[4].ToText().isEmpty()) {
      gekozen = &a;
      break;
    }
  }
  const TDbRow& a = *gekozen;
  adres.straatEnNummer = AdresRegelSamenstellen(a[1].ToText(), a[2].ToText(), a[3].ToText());
  adres.postcode = a[4].ToText();
  adres.plaats = a[5].ToText();
  adres.land = a[6].ToText();
  adres.telefoon = a[7].ToText();
  adres.mobiel = a[8].ToText();
  adres.fax = a[9].ToText();
  return true;
}

bool GeefRelatieAdressen(TDataSet& klant, rRelatieAdres& adres) {
  const TDbResult r = OpzoekRijen(QStringLiteral("SELECT ") + kRelatieAdresKolommen +
                                      QStringLiteral(" FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ? "
                                                     "ORDER BY Volgorde, Nummer"),
                                  {klant.FieldByName(QStringLiteral("Nummer")).Value()});
  // These pointers refer to rows inside r, which must stay alive and unchanged until the choice
  // has been made.
  std::vector<const TDbRow*> rijen;
  for (const TDbRow& rij : r.rows)
    rijen.push_back(&rij);
  return RelatieAdresKiezen(rijen.data(), static_cast<qsizetype>(rijen.size()), adres);
}

QString KlantAdresLabelTekst(TDataSet& klant) {
  rRelatieAdres adres;
  // The result can be ignored: without addresses the record is left empty, and the street and
  // country lines are then skipped.
  GeefRelatieAdressen(klant, adres);
  QStringList regels;
  for (const char* veld : {"Bedrijfsnaam", "Contactpersoon"})
    if (const QString tekst = klant.FieldByName(QLatin1String(veld)).AsString(); !tekst.isEmpty())
      regels << tekst;
  if (!adres.straatEnNummer.isEmpty())
    regels << adres.straatEnNummer;
  regels << adres.postcode + QLatin1Char(' ') + adres.plaats;
  if (!adres.land.isEmpty())
    regels << adres.land;
  // The lines are separated by a carriage return alone, so code that splits this text must not
  // look for a line feed.
  return regels.join(QLatin1Char('\r'));
}

namespace {

// Vullen reads these by position, for instance 6 for Postcode and 16 for gender, and the searches
// below use 0 for Nummer and 1 for Adrestype. Adding a column anywhere but at the end shifts those
// indexes.
const QString kAdresKolommen = QStringLiteral(
    "Nummer, Adrestype, Omschrijving, Straat, Huisnummer, Huisnrtoevoeging, Postcode, Plaats, Land, Telefoon, "
    "MobieleTelefoon, Fax, adresaanhef, voornaam, achternaam, email, gender");

// Sorts by address type before Volgorde, so the first row, used as a fallback for sales, belongs
// to the type that sorts first, not to the address with the lowest Volgorde.
TDbResult KlantAdressen(const TDbValue& klant) {
  return OpzoekRijen(QStringLiteral("SELECT ") + kAdresKolommen +
                         QStringLiteral(" FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ? ORDER BY "
                                        "Relatietype, Relatienummer, Adrestype, Volgorde, Nummer"),
                     {klant});
}

// The same columns as KlantAdressen, but ordered by Volgorde across all types, which is what
// GeefAdresGegevens means by the first address.
TDbResult KlantAdressenOpVolgorde(const TDbValue& klant) {
  return OpzoekRijen(QStringLiteral("SELECT ") + kAdresKolommen +
                         QStringLiteral(" FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ? ORDER BY "
                                        "Volgorde, Nummer"),
                     {klant});
}

void Vullen(const TDbRow& a, rAdresTekst& adres) {
  adres.omschrijving = a[2].ToText();
  adres.straat = a[3].ToText();
  adres.huisnummer = a[4].ToText();
  adres.toevoeging = a[5].ToText();
  adres.straatEnNummer = adres.straat;
  for (const QString* deel : {&adres.huisnummer, &adres.toevoeging})
    if (!deel->isEmpty())
      AppendWithSpace(adres.straatEnNummer, *deel);
  adres.postcode = a[6].ToText();
  adres.plaats = a[7].ToText();
  adres.land = a[8].ToText();
  // The address row holds only a country name, so each fill runs one more query; a name without a
  // code gets the base ISO code.
  adres.iso = GeefISOLandcode(adres.land, QString(), false);
  adres.telefoon = a[9].ToText();
  adres.mobiel = a[10].ToText();
  adres.fax = a[11].ToText();
  adres.adresaanhef = a[12].ToText();
  adres.voornaam = a[13].ToText();
  adres.achternaam = a[14].ToText();
  adres.email = a[15].ToText();
  // A null gender becomes 2, so it can no longer be told apart from a stored 2.
  adres.gender = a[16].IsNull() ? 2 : static_cast<int>(a[16].ToInt64());
}

TDbValue Nummer(TDataSet& ds, const char* veld) {
  return ds.FieldByName(QString::fromLatin1(veld)).Value();
}

void Onthouden(tOnthoudenAdresGegevens& o, const rAdresTekst& a) {
  o.Omschrijving = a.omschrijving;
  o.StraatEnNummer = a.straatEnNummer;
  o.Straat = a.straat;
  o.AdrNummer = a.huisnummer;
  // Keeps number and addition together as one text as well: "12" and "A" give "12 A", and "12"
  // without an addition stays "12".
  o.AdrNummerEnToevoeging = a.huisnummer;
  if (!a.toevoeging.isEmpty())
    o.AdrNummerEnToevoeging += QLatin1Char(' ') + a.toevoeging;
  o.AdrNummerToevoeging = a.toevoeging;
  o.Postcode = a.postcode;
  o.Plaats = a.plaats;
  o.Land = a.land;
  o.Telefoon = a.telefoon;
  o.Mobieletelefoon = a.mobiel;
  o.Fax = a.fax;
  o.LandISO = a.iso;
}

void Teruggeven(const tOnthoudenAdresGegevens& o, rAdresTekst& a) {
  a = {};
  a.omschrijving = o.Omschrijving;
  a.straatEnNummer = o.StraatEnNummer;
  a.straat = o.Straat;
  a.huisnummer = o.AdrNummer;
  a.toevoeging = o.AdrNummerToevoeging;
  a.postcode = o.Postcode;
  a.plaats = o.Plaats;
  a.land = o.Land;
  a.telefoon = o.Telefoon;
  a.mobiel = o.Mobieletelefoon;
  a.fax = o.Fax;
  a.iso = o.LandISO;
}

// All three parts must match, so another customer or another address number on the sale leads to a
// new lookup.
bool ZelfdeSleutel(const tOnthoudenAdresGegevens& o, int klant, int adres) {
  return o.Relatietype == kRelatieKlant && o.Relatienummer == klant && o.Adresnummer == adres;
}

// The result points into r, so r has to outlive it. Null covers both an empty number and one that
// is not among the rows; callers choose their own fallback.
const TDbRow* RijMetNummer(const TDbResult& r, const TDbValue& nummer) {
  if (nummer.IsNull())
    return nullptr;
  for (const TDbRow& a : r.rows)
    if (a[0].ToInt64() == nummer.ToInt64())
      return &a;
  return nullptr;
}

}  // namespace

void GeefRelatieEmail(TDataSet& klant, bool voorFacturen, QString& email, QString& naam) {
  email = klant.FieldByName(QStringLiteral("EMail")).AsString();
  // The separate invoice address replaces the general one only when it is filled in.
  if (voorFacturen) {
    const QString factuur = klant.FieldByName(QStringLiteral("emailvoorfactuur")).AsString();
    if (!factuur.isEmpty())
      email = factuur;
  }
  naam.clear();
  // Without an e-mail address the name stays empty too. With one, the name is the company, else
  // the contact, else the address itself, so it is never empty.
  if (email.isEmpty())
    return;
  naam = klant.FieldByName(QStringLiteral("Bedrijfsnaam")).AsString();
  if (naam.isEmpty())
    naam = klant.FieldByName(QStringLiteral("Contactpersoon")).AsString();
  if (naam.isEmpty())
    naam = email;
}

bool GeefShopCode(TDataSet& klant) {
  return !klant.FieldByName(QStringLiteral("ShopCode")).AsString().isEmpty();
}

bool GeefAdresTekst(TDataSet& klant, rAdresTekst& adres) {
  adres = {};
  const TDbValue nummer = Nummer(klant, "Nummer");
  if (nummer.IsNull())
    return false;
  const TDbResult r = KlantAdressen(nummer);
  // The outer loop runs over the types, so an invoice address wins from a post address whatever
  // their Volgorde; within a type the lowest Volgorde wins. A customer with only other types gets
  // false.
  for (const char* soort : {"F", "P"})
    for (const TDbRow& a : r.rows)
      if (a[1].ToText().toUpper() == QLatin1String(soort)) {
        Vullen(a, adres);
        return true;
      }
  return false;
}

int GeefAdresGegevens(const QString& adrestype, TDataSet& klant) {
  const TDbResult r = KlantAdressenOpVolgorde(Nummer(klant, "Nummer"));
  if (r.IsEmpty())
    return -1;
  size_t i = 0;
  while (i < r.rows.size() && r.rows[i][1].ToText().toUpper() != adrestype.toUpper())
    ++i;
  // No row has the requested type: the first address by Volgorde is used. -1 is kept for a
  // customer without addresses.
  if (i == r.rows.size())
    return static_cast<int>(r.rows[0][0].ToInt64());
  for (; i < r.rows.size(); ++i)
    if (!r.rows[i][3].ToText().isEmpty() && !r.rows[i][6].ToText().isEmpty())
      return static_cast<int>(r.rows[i][0].ToInt64());
  return static_cast<int>(r.rows.back()[0].ToInt64());
}

// Asks for the delivery address, but through the fallback in GeefAdresGegevens the record can hold
// an address of another type.
bool GeefAdresOmschrijving(TDataSet& klant, rAdresTekst& adres) {
  adres = {};
  const int nummer = GeefAdresGegevens(QStringLiteral("A"), klant);
  if (nummer == -1)
    return false;
  const TDbResult r = OpzoekRijen(
      QStringLiteral("SELECT ") + kAdresKolommen + QStringLiteral(" FROM Adressen WHERE Nummer = ?"), {nummer});
  if (r.IsEmpty())
    return false;
  Vullen(r.rows[0], adres);
  return true;
}

bool GeefFactuuradres(TDataSet& verkoop, rAdresTekst& adres) {
  tOnthoudenAdresGegevens& o = DataMod_Ord->OnthoudenPostadres;
  const int klant = verkoop.FieldByName(QStringLiteral("Klantnr")).AsInteger();
  const int postadres = verkoop.FieldByName(QStringLiteral("Postadresnr")).AsInteger();
  if (ZelfdeSleutel(o, klant, postadres)) {
    Teruggeven(o, adres);
    return true;
  }
  o = {};
  o.Relatietype = kRelatieKlant;
  o.Relatienummer = klant;
  o.Adresnummer = postadres;
  adres = {};
  const TDbResult r = KlantAdressen(klant);
  if (r.IsEmpty())
    return false;
  // The number is sought only among this customer's own addresses; one that is null or belongs to
  // someone else leads to the first row.
  const TDbRow* rij = RijMetNummer(r, Nummer(verkoop, "Postadresnr"));
  Vullen(rij ? *rij : r.rows[0], adres);
  // Copies only address data and leaves the key set above untouched, which the next call compares
  // with its own sale.
  Onthouden(o, adres);
  return true;
}

bool GeefAfleveradres(TDataSet& verkoop, bool bedrijfsnaamEerst, bool verversen, rAdresTekst& adres) {
  tOnthoudenAdresGegevens& o = DataMod_Ord->OnthoudenAfleveradres;
  const int klant = verkoop.FieldByName(QStringLiteral("Klantnr")).AsInteger();
  const int aflever = verkoop.FieldByName(QStringLiteral("Afleveradresnr")).AsInteger();
  // The key does not notice a changed address row under the same number; verversen forces a new
  // read in that case.
  if (!verversen && ZelfdeSleutel(o, klant, aflever)) {
    Teruggeven(o, adres);
    return true;
  }
  o = {};
  o.Relatietype = kRelatieKlant;
  o.Relatienummer = klant;
  o.Adresnummer = aflever;
  adres = {};
  const TDbResult r = KlantAdressen(klant);
  if (r.IsEmpty())
    return false;
  const TDbValue afleverNr = Nummer(verkoop, "Afleveradresnr");
  const TDbValue postNr = Nummer(verkoop, "Postadresnr");
  // A separate delivery address only when it differs from the post address.
  const bool zelfde = !postNr.IsNull() && !afleverNr.IsNull() && afleverNr.ToInt64() == postNr.ToInt64();
  // With delivery number 7 and post number 7 there is no separate address, and the post address is
  // used below. With 7 and 9, row 7 is used and keeps its own description.
  const TDbRow* apart = zelfde ? nullptr : RijMetNummer(r, afleverNr);
  if (apart) {
    Vullen(*apart, adres);
  } else {
    const TDbRow* post = RijMetNummer(r, postNr);
    Vullen(post ? *post : r.rows[0], adres);
    const TField* bedrijfsnaam = verkoop.FindField(QStringLiteral("Klantenbedrijfsnaam"));
    const QString bedrijf = bedrijfsnaam ? bedrijfsnaam->AsString() : QString();
    // The company name replaces the description, even when it is empty. Only with
    // bedrijfsnaamEerst set and no company name does the address keep its own description.
    if (!(bedrijfsnaamEerst && bedrijf.isEmpty()))
      adres.omschrijving = bedrijf;
  }
  Onthouden(o, adres);
  return true;
}

namespace {

// ContactVullen reads these by position, and RijMetNummer expects Nummer in front.
const QString kContactKolommen = QStringLiteral(
    "Nummer, Aanhef, AdresAanhef, Tussenvoegsel, Achternaam, Achtervoegsel, Voorletters, Voornaam, GeboorteDatum");

TDbResult KlantContacten(const TDbValue& klant) {
  return OpzoekRijen(QStringLiteral("SELECT ") + kContactKolommen +
                         QStringLiteral(" FROM Contactpersonen WHERE Relatietype = 'K' AND Relatienummer = ? ORDER BY "
                                        "Relatietype, Relatienummer, Volgorde, Nummer"),
                     {klant});
}

void ContactVullen(const TDbRow& c, rContactTekst& contact) {
  contact.aanhef = c[1].ToText();
  contact.adresAanhef = c[2].ToText();
  contact.tussenvoegsel = c[3].ToText();
  contact.achternaam = c[4].ToText();
  contact.naam = NaamSamenstellen(c[3].ToText(), c[4].ToText(), c[5].ToText());
  contact.volledigeNaam = RegelsSamenvoegen(c[6].ToText(), c[7].ToText(), c[3].ToText(), c[4].ToText(), c[5].ToText());
  // Prefers the first name and falls back on the initials, the reverse of volledigeNaam: "J." and
  // "Jan" give "Jan" here, while the full name begins with "J.".
  contact.voornaam = c[7].ToText().isEmpty() ? c[6].ToText() : c[7].ToText();
  contact.geboortedatum = c[8].IsNull() ? QString() : c[8].ToDate().toString(Qt::ISODate);
}

// The contacts of the sale's customer; a customer without them but with a
// free-text contact gets it as its first contact person (values bound).
TDbResult ContactenVanVerkoop(TDataSet& verkoop) {
  const TDbValue klant = Nummer(verkoop, "Klantnr");
  TDbResult r = KlantContacten(klant);
  // A sale without a customer stops here, before the insert, so no contact is made that belongs to
  // nobody.
  if (!r.IsEmpty() || klant.IsNull())
    return r;
  QString vrij;
  TDataSet* k = DataMod_Ord->Klanten_Table;
  // The open customer table serves only when it stands on this very customer; otherwise the text
  // is read from the database.
  if (k->Active() && !k->IsEmpty() && k->FieldByName(QStringLiteral("Nummer")).AsInteger() == klant.ToInt64())
    vrij = k->FieldByName(QStringLiteral("Contactpersoon")).AsString();
  else
    vrij = OpzoekWaarde(QStringLiteral("SELECT Contactpersoon FROM Klanten WHERE Nummer = ?"), {klant}).ToText();
  if (vrij.isEmpty())
    return r;
  // The whole free text goes into the surname, cut to 60 characters; the other name columns are
  // not set.
  OpzoekVerbinding().Execute(
      QStringLiteral(
          "INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Achternaam) VALUES ('K', ?, 1, ?)"),
      {klant, vrij.left(60)});
  // Read again, so that the caller gets the new row with its number and in the column order it
  // expects.
  return KlantContacten(klant);
}

bool ContactVanVerkoop(TDataSet& verkoop, const char* veld, rContactTekst& contact) {
  contact = {};
  const TDbResult r = ContactenVanVerkoop(verkoop);
  if (r.IsEmpty())
    return false;
  // veld names the contact number field of the sale; a number that is empty or not among this
  // customer's contacts gives the first contact.
  const TDbRow* rij = RijMetNummer(r, Nummer(verkoop, veld));
  ContactVullen(rij ? *rij : r.rows[0], contact);
  return true;
}

}  // namespace

bool GeefContactpersoonAanhef(TDataSet& klant, rContactTekst& contact) {
  contact = {};
  const TDbResult r = KlantContacten(Nummer(klant, "Nummer"));
  if (r.IsEmpty())
    return false;
  ContactVullen(r.rows[0], contact);
  // Replaces the bare surname set by ContactVullen with one followed by the prefix, so achternaam
  // differs here from what the two sale routines return.
  contact.achternaam = r.rows[0][4].ToText();
  if (!r.rows[0][3].ToText().isEmpty())
    AppendWithSpace(contact.achternaam, r.rows[0][3].ToText());
  return true;
}

bool GeefContactpersoonVoorVerkoop(TDataSet& verkoop, rContactTekst& contact) {
  return ContactVanVerkoop(verkoop, "Postcontactnr", contact);
}

// Expects a sale, not a customer row, and returns one contact: the one under the sale's delivery
// contact number.
bool GeefContactpersonenVanKlant(TDataSet& verkoop, rContactTekst& contact) {
  return ContactVanVerkoop(verkoop, "Aflevercontactnr", contact);
}

}  // namespace brevanto
