/*
 * Collects the data for merge letters and runs the merge of a template with it. GenerateSjabloon
 * picks one Data_GetAll_ routine by relation kind, which fills the module's datasets from the
 * database, and then hands those datasets to SjabloonSamenvoegen under a progress window.
 * Customers come through TBriefKlantenLezer, which reads them in windows of ascending number and
 * builds one record per customer; the other kinds are read with a single statement each. The small
 * Brief functions compose street lines and names, so that customers and contacts get the same
 * layout. The number format and the record callback are shared engine state, set for one merge and
 * put back afterwards.
 */
#include "relations/U_DataMod_Print_Brieven.h"

#include "foundation/D_Vordering.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DbConnection.h"
#include "platform/rtf/U_RtfMerge.h"
#include "relations/D_VoortgangReportOpbouw.h"
#include "relations/U_DataMod_Print.h"

#include <QApplication>
#include <QLocale>
#include <QScopeGuard>

#include <QDate>
#include <QHash>

#include <limits>

namespace brevanto {

using printdm::Bewerkt;
using printdm::PostIndienBewerkt;

// The table is built once, on the first call, and is indexed by data source type. Only customers
// fill both places; a place that is not assigned keeps its default value, so readers have to test
// Leeg() before using an entry.
const TMergeRecordSoorten& MergeRecordSoorten() {
  static const TMergeRecordSoorten soorten = [] {
    TMergeRecordSoorten t{};
    t[dsKlanten][0] = {QColor(Qt::red), QStringLiteral("Cust"), QStringLiteral("Customer")};
    t[dsKlanten][1] = {QColor(Qt::blue), QStringLiteral("Custcontacts"), QStringLiteral("Customer contacts")};
    t[dsContactPersonen][0] = {QColor(Qt::red), QStringLiteral("Contact"), QStringLiteral("Contact")};
    t[dsLeveranciers][0] = {QColor(Qt::red), QStringLiteral("Supplier"), QStringLiteral("Supplier")};
    t[dsWerknemers][0] = {QColor(Qt::red), QStringLiteral("Employee"), QStringLiteral("Employee")};
    return t;
  }();
  return soorten;
}

// Looks the description up within one relation kind, ignoring case: "customer CONTACTS" under
// dsKlanten gives "Custcontacts". An unknown description gives an empty string.
QString DatasetNaamBijOmschrijving(const QString& omschrijving, TDataSourceType soort) {
  // The cast to an unsigned type turns a negative kind into a very large number, so this single
  // comparison guards both ends of the table.
  if (static_cast<size_t>(soort) >= MergeRecordSoorten().size())
    return {};
  for (const rMergeRecordSoort& s : MergeRecordSoorten()[soort])
    if (!s.Leeg() && s.omschrijving.compare(omschrijving, Qt::CaseInsensitive) == 0)
      return s.dataset;
  return {};
}

// Letters use a decimal comma and a thousands point, whatever the user's locale. GenerateSjabloon
// pairs this with GebruikersGetalNotatie, because the setting stays on the engine.
void BriefGetalNotatie(TRtfMerge& merge) {
  merge.ZetGetalNotatie(QLatin1Char(','), QLatin1Char('.'));
}

void GebruikersGetalNotatie(TRtfMerge& merge) {
  const QLocale locale;
  const QString decimaal = locale.decimalPoint();
  const QString duizendtal = locale.groupSeparator();
  // The engine takes single characters while the locale supplies strings. A separator that is not
  // exactly one character long falls back to a point for decimals and to a null character for
  // thousands.
  merge.ZetGetalNotatie(decimaal.size() == 1 ? decimaal[0] : QLatin1Char('.'),
                        duizendtal.size() == 1 ? duizendtal[0] : QChar());
}

// Cleans each part of outer and repeated white space and joins the parts that remain with one
// space, so an empty part leaves no double space: " Main  Street", "12" and "" become "Main Street
// 12". The name functions below use it for the same reason.
QString BriefStraatRegel(const QString& straat, const QString& huisnummer, const QString& toevoeging) {
  QStringList delen;
  for (const QString& deel : {straat, huisnummer, toevoeging}) {
    const QString d = deel.simplified();
    if (!d.isEmpty())
      delen << d;
  }
  return delen.join(QLatin1Char(' '));
}

// Initials take precedence over the first name, which is used only when the initials are blank:
// "J.", "Jan", "van", "Dijk" gives "J. van Dijk", and without initials "Jan van Dijk".
QString BriefContactNaam(const QString& voorletters, const QString& voornaam, const QString& tussenvoegsel,
                         const QString& achternaam) {
  const QString eerste = voorletters.trimmed().isEmpty() ? voornaam : voorletters;
  return BriefStraatRegel(eerste, tussenvoegsel, achternaam);
}

// Only the first letter of the joined name is raised, as the name opens without a first name here:
// "van der" and "Berg" give "Van der Berg". The empty check must precede the access to the first
// character.
QString BriefAanhefNaam(const QString& tussenvoegsel, const QString& achternaam) {
  QString naam = BriefStraatRegel(tussenvoegsel, achternaam, QString());
  if (!naam.isEmpty())
    naam[0] = naam[0].toUpper();
  return naam;
}

// A window size of zero or less becomes 1000, so the LIMIT and the end test in Volgende always
// work with a positive size. Today's date is formatted once here, which gives every letter of the
// run the same date even when reading continues past midnight.
TBriefKlantenLezer::TBriefKlantenLezer(TDbConnection& db, int nummer, bool mailadresSelectie, int vensterGrootte)
    : db_(db),
      nummer_(nummer),
      mailadresSelectie_(mailadresSelectie),
      vensterGrootte_(vensterGrootte > 0 ? vensterGrootte : 1000),
      vandaag_(FormatDate(UserFormatSettings().ShortDateFormat, QDate::currentDate(), UserFormatSettings())) {
  // Any negative number other than -2 reads every customer, as -1 does.
}

// The customers of the run between two numbers (exclusive, inclusive), on
// the customers table under the alias k: the same condition serves the
// customers and, joined, their addresses and contact persons.
QString TBriefKlantenLezer::Filter() const {
  // The placeholders are positional: the two bounds first, then at most one value for the
  // selection. FilterWaarden must branch on nummer_ in exactly the same way, so change the two
  // together.
  QString f = QStringLiteral("k.Nummer > ? AND k.Nummer <= ?");
  if (nummer_ >= 0)
    f += QStringLiteral(" AND k.Nummer = ?");
  else if (nummer_ == -2)
    f += QStringLiteral(" AND k.Geselecteerd = ?");
  return f;
}

// Supplies the values for Filter() in the order of its placeholders. For nummer_ 25 and bounds 0
// and 500 the list is 0, 500, 25; for -2 the third value is true; for -1 there are only the
// bounds.
QList<TDbValue> TBriefKlantenLezer::FilterWaarden(qint64 vanaf, qint64 tot) const {
  QList<TDbValue> w{TDbValue(static_cast<std::int64_t>(vanaf)), TDbValue(static_cast<std::int64_t>(tot))};
  if (nummer_ >= 0)
    w << TDbValue(static_cast<std::int64_t>(nummer_));
  else if (nummer_ == -2)
    w << TDbValue(true);
  return w;
}

// Counts with the same condition as the windows, so the result can serve as the total for
// progress. The lower bound is exclusive, hence -1 lets number 0 take part.
qint64 TBriefKlantenLezer::Aantal() {
  const qint64 grens = std::numeric_limits<qint32>::max();
  return db_.Execute(QStringLiteral("SELECT COUNT(*) FROM Klanten k WHERE ") + Filter(), FilterWaarden(-1, grens))
      .Scalar()
      .ToInt64();
}

namespace {

// One address row in the form the letter needs, with street, house number and addition already
// joined in straat.
struct rAdres {
  QString type;
  QString straat;
  QString postcode, plaats, land, telefoon, mobiel, fax;
  bool heeftStraatEnPostcode = false;
};

// The targets are passed separately because the same copy serves two sets of fields in the
// customer's data: the main address and the delivery address.
void AdresInvullen(const rAdres& a, QString& straat, QString& postcode, QString& plaats, QString& land,
                   QString& telefoon, QString& mobiel, QString& fax) {
  straat = a.straat;
  postcode = a.postcode;
  plaats = a.plaats;
  land = a.land;
  telefoon = a.telefoon;
  mobiel = a.mobiel;
  fax = a.fax;
}

}  // namespace

// Reads the next window and returns true only when it holds at least one customer. Each call
// continues after the last number read instead of using an offset: if a window ends at number
// 1480, the next one asks for numbers above 1480. This relies on customer numbers being unique,
// since a second row with the boundary number would be passed over.
bool TBriefKlantenLezer::Volgende(QList<rBriefKlant>& venster) {
  venster.clear();
  if (klaar_)
    return false;
  const qint64 grens = std::numeric_limits<qint32>::max();
  const TDbResult klanten = db_.Execute(
      QStringLiteral("SELECT k.Nummer, k.Bedrijfsnaam, k.Trefwoord, k.Barcode, k.BTWnr, k.Contactpersoon, k.EMail, "
                     "k.Rekeningnr, k.GeboorteDatum, k.StraatNummer, k.Postcode, k.Plaats, k.Land, k.Telefoon, "
                     "k.MobieleTelefoon, k.Fax FROM Klanten k WHERE ") +
          Filter() + QStringLiteral(" ORDER BY k.Nummer LIMIT ") + QString::number(vensterGrootte_),
      FilterWaarden(laatste_, grens));
  // Reached when the number of customers is an exact multiple of the window size: the last full
  // window could not show that nothing followed.
  if (klanten.rows.empty()) {
    klaar_ = true;
    return false;
  }
  // A window that is not full must be the last, which spares the next call a query. With size 1000
  // and 1200 customers, the second window holds 200 rows and ends the run.
  if (static_cast<int>(klanten.rows.size()) < vensterGrootte_)
    klaar_ = true;
  // The old position has to be kept before laatste_ moves on. The statements below use the range
  // from vanaf (exclusive) to tot (inclusive) and so cover exactly this window's customers; tot is
  // the highest number because the rows are sorted.
  const qint64 vanaf = laatste_;
  const qint64 tot = klanten.rows.back()[0].ToInt64();
  laatste_ = tot;

  // The window's addresses and first contact persons, each in one joined
  // statement over the same customers.
  QHash<qint64, QList<rAdres>> adressen;
  QHash<qint64, QPair<QString, QString>> aanhef;
  // In the mail address selection the address comes from the customer record itself, so both
  // joined statements are skipped and the salutation fields are not filled.
  if (!mailadresSelectie_) {
    const TDbResult a = db_.Execute(
        QStringLiteral("SELECT a.Relatienummer, a.Adrestype, a.Straat, a.Huisnummer, a.Huisnrtoevoeging, "
                       "a.Postcode, a.Plaats, a.Land, a.Telefoon, a.MobieleTelefoon, a.Fax FROM Adressen a JOIN "
                       "Klanten k ON k.Nummer = a.Relatienummer WHERE a.Relatietype = 'K' AND ") +
            Filter() + QStringLiteral(" ORDER BY a.Relatienummer, a.Volgorde, a.Nummer"),
        FilterWaarden(vanaf, tot));
    for (const TDbRow& r : a.rows) {
      rAdres adres;
      // Normalised so that a stored " f" still matches the type comparisons further down.
      adres.type = r[1].ToText().trimmed().toUpper();
      adres.straat = BriefStraatRegel(r[2].ToText(), r[3].ToText(), r[4].ToText());
      adres.postcode = r[5].ToText();
      adres.plaats = r[6].ToText();
      adres.land = r[7].ToText();
      adres.telefoon = r[8].ToText();
      adres.mobiel = r[9].ToText();
      adres.fax = r[10].ToText();
      // Tests the street column itself and not the joined line, because a row with only a house
      // number has a line that is not empty but is no usable address.
      adres.heeftStraatEnPostcode = !r[2].ToText().trimmed().isEmpty() && !adres.postcode.trimmed().isEmpty();
      adressen[r[0].ToInt64()].append(adres);
    }
    const TDbResult c = db_.Execute(
        QStringLiteral("SELECT c.Relatienummer, c.Aanhef, c.Adresaanhef FROM Contactpersonen c JOIN Klanten k ON "
                       "k.Nummer = c.Relatienummer WHERE c.Relatietype = 'K' AND ") +
            Filter() + QStringLiteral(" ORDER BY c.Relatienummer, c.Volgorde, c.Nummer"),
        FilterWaarden(vanaf, tot));
    for (const TDbRow& r : c.rows) {
      const qint64 k = r[0].ToInt64();
      // The rows arrive in contact order, so the first one per customer is kept and later contacts
      // are ignored.
      if (!aanhef.contains(k))
        aanhef.insert(k, {r[1].ToText(), r[2].ToText()});
    }
  }

  const TFormatSettings fs = UserFormatSettings();
  venster.reserve(static_cast<qsizetype>(klanten.rows.size()));
  for (const TDbRow& r : klanten.rows) {
    rBriefKlant klant;
    klant.nummer = static_cast<int>(r[0].ToInt64());
    rMailinggegevens& g = klant.gegevens;
    g.CustCompanyname = r[1].ToText();
    g.CustCatchname = r[2].ToText();
    g.CustBarcode = r[3].ToText();
    g.CustVatnmber = r[4].ToText();
    g.CustName = r[5].ToText();
    g.CustSalutationName = g.CustName;
    g.CustEmail = r[6].ToText();
    g.CustBankacount = r[7].ToText();
    const QDate geboren = r[8].ToDate();
    // A missing or invalid date of birth becomes an empty text.
    g.CustBirthday = geboren.isValid() ? FormatDate(fs.ShortDateFormat, geboren, fs) : QString();
    g.Datum = vandaag_;
    if (mailadresSelectie_) {
      g.CustStreetNumber = r[9].ToText();
      g.CustZipcode = r[10].ToText();
      g.CustTown = r[11].ToText();
      g.CustCountry = r[12].ToText();
      g.CustPhone = r[13].ToText();
      g.CustMobilephone = r[14].ToText();
      g.CustFax = r[15].ToText();
    } else {
      // The list is held in a local variable because hoofd and aflever point into it; it must
      // outlive their use below.
      const QList<rAdres> eigen = adressen.value(klant.nummer);
      const rAdres* hoofd = nullptr;
      const rAdres* aflever = nullptr;
      // The type is the outer loop, so an F address wins over a P address regardless of row order:
      // with rows P, F the second is chosen. Without either type hoofd stays null and the main
      // address is not filled.
      for (const QString& type : {QStringLiteral("F"), QStringLiteral("P")}) {
        for (const rAdres& a : eigen)
          if (!hoofd && a.type == type)
            hoofd = &a;
      }
      // The first A address is the delivery address. Only when there is none does the next loop
      // take the first address with both street and postcode, which may be the same row as the
      // main address.
      for (const rAdres& a : eigen)
        if (!aflever && a.type == QLatin1String("A"))
          aflever = &a;
      for (const rAdres& a : eigen)
        if (!aflever && a.heeftStraatEnPostcode)
          aflever = &a;
      if (hoofd)
        AdresInvullen(*hoofd, g.CustStreetNumber, g.CustZipcode, g.CustTown, g.CustCountry, g.CustPhone,
                      g.CustMobilephone, g.CustFax);
      if (aflever)
        AdresInvullen(*aflever, g.CustDelivStreetNumber, g.CustDelivZipcode, g.CustDelivTown, g.CustDelivCountry,
                      g.CustDelivPhone, g.CustDelivMobilephone, g.CustDelivFax);
      const auto a = aanhef.constFind(klant.nummer);
      // A customer without contact persons has no entry, and both salutation fields are then left
      // as they are.
      if (a != aanhef.constEnd()) {
        g.CustBeginning = a->first;
        g.CustAddressBeginning = a->second;
      }
    }
    venster.append(std::move(klant));
  }
  return true;
}

// --- the letter routines of the print data module -----------------------------------------

namespace {

// The Data_GetAll_ routines call this before they look for a connection, so their dataset has been
// reopened even when they return early.
void LeegOpenen(TDataSet& ds) {
  ds.Close();
  ds.Open();
}

// Gives null while the order data module does not exist; each caller must test for that before it
// runs a statement.
TDbConnection* Verbinding() {
  return DataMod_Ord ? &DataMod_Ord->EDBDatabase.Connection() : nullptr;
}

void Zet(TDataSet& ds, const char* veld, const QString& waarde) {
  ds.FieldByName(QLatin1String(veld)).SetAsString(waarde);
}

QString KorteDatum(const QDate& d) {
  const TFormatSettings fs = UserFormatSettings();
  return d.isValid() ? FormatDate(fs.ShortDateFormat, d, fs) : QString();
}

}  // namespace

// Copies one customer's values into the current Cust record without posting it. The caller must
// have put Cust in an editing state first, as Data_GetAll_Cust does with Append; otherwise a
// warning is shown and nothing is written.
void TDataMod_Print::MailinggegevensToekennen(const rMailinggegevens& g) {
  if (!Bewerkt(Cust)) {
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1,
                      QStringLiteral("Error in procedure \"MailinggegevensToekennen\""));
    return;
  }
  // Pairs dataset field names with pointers into g, valid for this call only. The names are not
  // always those of the members: "Date" is filled from Datum, and "CustCompanyName" differs in
  // case. A new letter field needs a line here as well as a value in the reader.
  const QList<QPair<const char*, const QString*>> velden = {
      {"CustCompanyName", &g.CustCompanyname},
      {"CustCatchname", &g.CustCatchname},
      {"CustBarCode", &g.CustBarcode},
      {"CustVatnmber", &g.CustVatnmber},
      {"CustName", &g.CustName},
      {"CustStreetNumber", &g.CustStreetNumber},
      {"CustZipcode", &g.CustZipcode},
      {"CustTown", &g.CustTown},
      {"CustCountry", &g.CustCountry},
      {"CustPhone", &g.CustPhone},
      {"CustMobilephone", &g.CustMobilephone},
      {"CustFax", &g.CustFax},
      {"CustEmail", &g.CustEmail},
      {"CustBankacount", &g.CustBankacount},
      {"CustBirthday", &g.CustBirthday},
      {"CustDelivName", &g.CustDelivName},
      {"CustDelivStreetNumber", &g.CustDelivStreetNumber},
      {"CustDelivZipcode", &g.CustDelivZipcode},
      {"CustDelivTown", &g.CustDelivTown},
      {"CustDelivCountry", &g.CustDelivCountry},
      {"CustDelivPhone", &g.CustDelivPhone},
      {"CustDelivMobilephone", &g.CustDelivMobilephone},
      {"CustDelivFax", &g.CustDelivFax},
      {"CustBeginning", &g.CustBeginning},
      {"CustAddressBeginning", &g.CustAddressBeginning},
      {"CustSalutationName", &g.CustSalutationName},
      {"Text", &g.Text},
      {"Date", &g.Datum},
  };
  for (const auto& [veld, waarde] : velden)
    Zet(Cust, veld, *waarde);
}

// Loads the customers window by window, which limits how many are held in the reader's list at one
// time. Nummer selects as in the reader: zero or higher is one customer, -2 the selected ones, any
// other negative number all of them.
void TDataMod_Print::Data_GetAll_Cust(int Nummer, int /*HfdAdresNr*/, int /*AflAdresNr*/, bool MailadresSelectie) {
  TVordering vordering(30938);
  VorderingMeetbaar();
  LeegOpenen(Cust);
  // Opened along with Cust because GenerateSjabloon passes both datasets to the merge for
  // customers.
  LeegOpenen(Custcontacts);
  TDbConnection* db = Verbinding();
  if (!db)
    return;
  TBriefKlantenLezer lezer(*db, Nummer, MailadresSelectie);
  const qint64 totaal = lezer.Aantal();
  const QString klanten = WoordSnelVertalen(QStringLiteral("Klanten"));
  qint64 aantal = 0;
  QList<rBriefKlant> venster;
  while (lezer.Volgende(venster)) {
    for (const rBriefKlant& k : venster) {
      // Posts the previous customer before a new record is appended. The last customer has no
      // successor, which is why the same call follows the loop.
      PostIndienBewerkt(Cust);
      Cust.Append();
      Cust.FieldByName(QStringLiteral("Number")).SetAsInteger(k.nummer);
      MailinggegevensToekennen(k.gegevens);
      // Progress is reported once per 50 customers and reaches 99 when the count equals the total:
      // customer 50 of 200 gives 50 * 99 / 200 = 24. The test on the total prevents a division by
      // zero.
      if (++aantal % 50 == 0 && totaal > 0)
        VorderingZetten(static_cast<int>(aantal * 99 / totaal), QString::number(aantal) + QLatin1Char(' ') + klanten);
    }
  }
  PostIndienBewerkt(Cust);
  Cust.First();
}

// Loads one contact person, or all of them for -1, with the address already resolved. Nummer is
// the contact's own number, not that of the relation it belongs to.
void TDataMod_Print::Data_GetAll_Contact(int Nummer) {
  LeegOpenen(Contact);
  TDbConnection* db = Verbinding();
  if (!db)
    return;
  // The contact's own address is the relation's address row of the same
  // order; a customer without address rows lends its record's address.
  QString sql = QStringLiteral(
      "SELECT c.Relatietype, c.Relatienummer, c.Nummer, c.Volgorde, c.Trefwoord, c.Functie, c.Afdeling, "
      "c.Telefoon, c.MobieleTelefoon, c.Fax, c.EMail, c.Geboortedatum, c.Aanhef, c.Adresaanhef, c.Voorletters, "
      "c.Voornaam, c.Tussenvoegsel, c.Achternaam, "
      "(SELECT COUNT(*) FROM Adressen x WHERE x.Relatietype = c.Relatietype AND x.Relatienummer = "
      "c.Relatienummer) AS adressen, "
      "a.Straat, a.Huisnummer, a.Huisnrtoevoeging, a.Postcode, a.Plaats, a.Land, "
      "k.StraatNummer, k.Postcode, k.Plaats, k.Land "
      "FROM Contactpersonen c "
      "LEFT JOIN Adressen a ON a.Relatietype = c.Relatietype AND a.Relatienummer = c.Relatienummer AND "
      "a.Volgorde = c.Volgorde "
      "LEFT JOIN Klanten k ON c.Relatietype = 'K' AND k.Nummer = c.Relatienummer");
  QList<TDbValue> waarden;
  if (Nummer != -1) {
    sql += QStringLiteral(" WHERE c.Nummer = ?");
    waarden << TDbValue(static_cast<std::int64_t>(Nummer));
  }
  // Sorting on the contact number puts double rows next to each other, which the comparison with
  // vorige depends on; the address number then decides that the lowest numbered address is the one
  // kept.
  sql += QStringLiteral(" ORDER BY c.Nummer, a.Nummer");
  const TDbResult r = db->Execute(sql, waarden);
  qint64 vorige = -1;
  // Columns are read by position: 0 to 17 are the contact, 18 the number of addresses of its
  // relation, 19 to 24 the matching address and 25 to 28 the customer record. Inserting a column
  // in the statement shifts all later indexes.
  for (const TDbRow& rij : r.rows) {
    // Two address rows of one order join twice: the first one counts.
    if (rij[2].ToInt64() == vorige)
      continue;
    vorige = rij[2].ToInt64();
    Contact.Append();
    Zet(Contact, "Relatietype", rij[0].ToText());
    Contact.FieldByName(QStringLiteral("RelatieNummer")).SetAsInteger(rij[1].ToInt64());
    Contact.FieldByName(QStringLiteral("Number")).SetAsString(rij[2].ToText());
    Contact.FieldByName(QStringLiteral("ContactOrder")).SetAsInteger(rij[3].ToInt64());
    Zet(Contact, "ContactCatchname", rij[4].ToText());
    Zet(Contact, "ContactFunction", rij[5].ToText());
    Zet(Contact, "ContactDepartment", rij[6].ToText());
    Zet(Contact, "ContactPhone", rij[7].ToText());
    Zet(Contact, "ContactMobilephone", rij[8].ToText());
    Zet(Contact, "ContactFax", rij[9].ToText());
    Zet(Contact, "ContactEmail", rij[10].ToText());
    // An invalid date is not written, so the field keeps the value it has in a fresh record.
    if (rij[11].ToDate().isValid())
      Contact.FieldByName(QStringLiteral("ContactBirthday")).SetAsDate(rij[11].ToDate());
    Zet(Contact, "ContactBeginning", rij[12].ToText());
    Zet(Contact, "ContactAddressBeginning", rij[13].ToText());
    Zet(Contact, "ContactName",
        BriefContactNaam(rij[14].ToText(), rij[15].ToText(), rij[16].ToText(), rij[17].ToText()));
    Zet(Contact, "ContactSalutationName", BriefAanhefNaam(rij[16].ToText(), rij[17].ToText()));
    // The count tells two cases apart that both give empty address columns. A relation that has
    // addresses, but none with this contact's order, leaves the contact's address blank; only a
    // relation without any address rows may fall back on the customer record.
    if (rij[18].ToInt64() > 0) {
      // The outer join returns nulls when no address matches, so a street or a postcode that is
      // not null shows that there is a row to copy.
      if (!rij[19].IsNull() || !rij[22].IsNull()) {
        Zet(Contact, "ContactStreetNumber", BriefStraatRegel(rij[19].ToText(), rij[20].ToText(), rij[21].ToText()));
        Zet(Contact, "ContactZipCode", rij[22].ToText());
        Zet(Contact, "ContactTown", rij[23].ToText());
        Zet(Contact, "ContactCountry", rij[24].ToText());
      }
    } else if (rij[0].ToText() == QLatin1String("K")) {
      Zet(Contact, "ContactStreetNumber", rij[25].ToText());
      Zet(Contact, "ContactZipCode", rij[26].ToText());
      Zet(Contact, "ContactTown", rij[27].ToText());
      Zet(Contact, "ContactCountry", rij[28].ToText());
    }
    Contact.Post();
  }
  Contact.First();
}

// Loads one supplier, or all of them for -1, in order of number.
void TDataMod_Print::Data_GetAll_Supplier(int Nummer) {
  LeegOpenen(Supplier);
  TDbConnection* db = Verbinding();
  if (!db)
    return;
  QString sql = QStringLiteral(
      "SELECT Nummer, Bedrijfsnaam, Trefwoord, BTWnr, Contactpersoon, StraatNummer, Postcode, Plaats, Land, "
      "Telefoon, MobieleTelefoon, Fax, EMail, Rekeningnr1 FROM Leveranciers");
  QList<TDbValue> waarden;
  if (Nummer != -1) {
    sql += QStringLiteral(" WHERE Nummer = ?");
    waarden << TDbValue(static_cast<std::int64_t>(Nummer));
  }
  sql += QStringLiteral(" ORDER BY Nummer");
  // The names follow the selected columns in order, starting after Nummer: velden[0] takes column
  // 1 and velden[12] column 13. Statement, list and loop limit have to change together.
  static const char* const velden[] = {"SupCompanyName", "SupCatchname", "SupVatnmber",  "SupName",  "SupStreetNumber",
                                       "SupZipcode",     "SupTown",      "SupCountry",   "SupPhone", "SupMobilephone",
                                       "SupFax",         "SupEmail",     "SupBankacount"};
  for (const TDbRow& rij : db->Execute(sql, waarden).rows) {
    Supplier.Append();
    Supplier.FieldByName(QStringLiteral("Number")).SetAsString(rij[0].ToText());
    for (int i = 0; i < 13; ++i)
      Zet(Supplier, velden[i], rij[i + 1].ToText());
    Supplier.Post();
  }
  Supplier.First();
}

// The number is ignored: the employees marked as selected are the ones loaded.
void TDataMod_Print::Data_GetAll_Employee(int /*Nummer*/) {
  TVordering vordering(30938);
  VorderingMeetbaar();
  LeegOpenen(Employee);
  TDbConnection* db = Verbinding();
  if (!db)
    return;
  const TDbResult r =
      db->Execute(QStringLiteral("SELECT Trefwoord, Voorletters, Naam, Functie, EMail, Barcode FROM Werknemers WHERE "
                                 "Geselecteerd = ? ORDER BY Nummer"),
                  {TDbValue(true)});
  // Same order as the selected columns, here without an offset because the number is not selected.
  static const char* const velden[] = {"EmpCatchname", "EmpInitials", "EmpName",
                                       "EmpFunction",  "EmpEmail",    "EmpBarcode"};
  const int aantal = static_cast<int>(r.rows.size());
  int positie = 0;
  for (const TDbRow& rij : r.rows) {
    Employee.Append();
    for (int i = 0; i < 6; ++i)
      Zet(Employee, velden[i], rij[i].ToText());
    Employee.Post();
    // Dividing by aantal is possible because this runs only when there are rows. Three employees
    // give 33, 66 and 100.
    VorderingZetten(100 * ++positie / aantal, QString());
  }
  Employee.First();
}

// Loads the data for the relation kind and merges it into the template. On failure it returns
// false, puts the reason in fout if that is not null, and leaves vOutFileName unchanged.
bool TDataMod_Print::GenerateSjabloon(TDataSourceType cWhich, const QString& cTemplateFileName, QString& vOutFileName,
                                      int cNummer, QString* fout) {
  DatasourceType = cWhich;
  const QString sjabloon = ExpandCompanyFolderMacro(cTemplateFileName);
  QList<TPrintDataset*> datasets;
  QString soortNaam;
  switch (cWhich) {
    case dsKlanten:
      Data_GetAll_Cust(cNummer, -1, -1, false);
      datasets = {&Cust, &Custcontacts};
      // Must equal the dataset name the merge reports for the main records, apart from case,
      // because the callback below moves the bar only for that name.
      soortNaam = QStringLiteral("Cust");
      break;
    case dsContactPersonen:
      Data_GetAll_Contact(cNummer);
      datasets = {&Contact, &Cust};
      soortNaam = QStringLiteral("Contact");
      break;
    case dsLeveranciers:
      Data_GetAll_Supplier(cNummer);
      datasets = {&Supplier};
      soortNaam = QStringLiteral("Supplier");
      break;
    case dsWerknemers:
      Data_GetAll_Employee(cNummer);
      datasets = {&Employee};
      soortNaam = QStringLiteral("Employee");
      break;
    default:
      if (fout)
        *fout = QStringLiteral("no relation kind");
      return false;
  }
  CreateVars();
  // The window, the record callback and the letter's number format live for
  // this merge only, on every path.
  auto voortgang = std::make_unique<TdlgVoortgangReportOpbouw>(QApplication::activeWindow());
  TdlgVoortgangReportOpbouw* venster = voortgang.get();
  TRtfMerge& engine = Engine();
  // Declared after voortgang, so when the function is left by an exception the callback is cleared
  // before the window it points to is destroyed.
  const auto herstel = qScopeGuard([this, &engine] {
    OpRecord = {};
    GebruikersGetalNotatie(engine);
  });
  // Set only after the guard exists, so that no path can leave the letter notation on the engine.
  BriefGetalNotatie(engine);
  OpRecord = [venster, soortNaam](const QString& dataset, int, int aantal) {
    // Scans of other datasets do not move the bar.
    if (dataset.compare(soortNaam, Qt::CaseInsensitive) == 0) {
      // The number of records is first known when the callback runs, so the bar is started at the
      // first main record and not before the merge.
      if (!venster->Gestart())
        venster->Starten(aantal);
      venster->Stap();
    }
    // Answers false once the window reports that it was stopped; this is how the window's state
    // reaches the merge.
    return !venster->Gestopt();
  };
  // The merge works on a copy of the name, which is handed back to the caller and remembered in
  // laatsteUitvoer_ only after success.
  QString uitvoer = vOutFileName;
  QString reden;
  const bool gelukt = SjabloonSamenvoegen(datasets, sjabloon, uitvoer, &reden);
  // Removes the window as soon as the merge returns, before the result is handled. The callback
  // still holds its pointer until the guard runs, so no merge may be started between here and the
  // return.
  voortgang.reset();
  if (!gelukt) {
    if (fout)
      *fout = reden;
    return false;
  }
  vOutFileName = uitvoer;
  laatsteUitvoer_ = uitvoer;
  return true;
}

}  // namespace brevanto
