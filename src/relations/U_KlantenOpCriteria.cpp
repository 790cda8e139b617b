/*
 * Builds the SQL text and the bound values for finding customers, or their contact persons, by
 * criteria, country, postcode, sales and newsletter flags. The helpers return pieces of SQL and
 * append their values to one shared list. The placeholders are positional, so the helpers must run
 * in the order in which their pieces stand in the statement: the criteria join first, then the
 * WHERE conditions. The ordered list and the list of numbers both build on the plain customer
 * statement, so they select the same customers.
 */
#include "relations/U_KlantenOpCriteria.h"

#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbText.h"

namespace brevanto {

namespace {

// The order must stay equal to KlantenOpCriteriaKolommen, which adds CNummer at the end. The c.
// columns are NULL for a customer without a contact person.
const QString kKlantKolommen = QStringLiteral(
    "k.Bedrijfsnaam, k.Nummer, k.Trefwoord, k.BTWnr, k.Contactpersoon, k.StraatNummer, k.Postcode, k.Plaats, "
    "k.Land, k.Telefoon, k.MobieleTelefoon, k.Fax, k.EMail, k.Barcode, k.Rekeningnr, c.Aanhef, c.Adresaanhef, "
    "c.Titel, c.Voorletters, c.Voornaam, c.Tussenvoegsel, c.Achternaam, c.Achtervoegsel, c.Functie, c.Afdeling, "
    "k.ShopCode");

// The Cp aliases keep the contact's fields apart: k.Trefwoord and c.Trefwoord would otherwise both
// be called Trefwoord.
const QString kContactKolommen = QStringLiteral(
    "k.Bedrijfsnaam, k.Trefwoord, k.BTWnr, k.StraatNummer, k.Postcode, k.Plaats, k.Land, c.Trefwoord AS "
    "CpTrefwoord, c.Aanhef, c.Adresaanhef, c.Titel, c.Voorletters, c.Voornaam, c.Tussenvoegsel, c.Achternaam, "
    "c.Achtervoegsel, c.Functie, c.Afdeling, c.Telefoon AS CpTelefoon, c.MobieleTelefoon AS CpMobieleTelefoon, "
    "c.Fax AS CpFax, c.EMail AS CpEMail, c.Geboortedatum");

// The customers that have the ticked criteria, with how many of them each
// has; "En" keeps only those that have them all. Empty without criteria.
QString CriteriaJoin(const rKlantCriteriaVraag& vraag, QList<TDbValue>& waarden) {
  if (vraag.criteria.isEmpty())
    return {};
  QStringList vragen;
  for (const QString& c : vraag.criteria) {
    vragen << QStringLiteral("?");
    waarden << c;
  }
  QString sql = QStringLiteral(
                    " JOIN (SELECT KlantNummer, COUNT(*) AS CNummer FROM Klantcriteria WHERE Omschrijving IN (%1) "
                    "GROUP BY KlantNummer")
                    .arg(vragen.join(QStringLiteral(", ")));
  // Without "En" a single matching row is enough. With it, ticking "Zakelijk", "zakelijk" and
  // "Vaste klant" binds three texts for IN but 2 for the count, because repeating a text in IN
  // doesn't make a row count twice.
  if (vraag.en) {
    sql += QStringLiteral(" HAVING COUNT(*) = ?");
    // The texts a customer can hold once each: a text ticked twice counts
    // once.
    QStringList verschillend;
    for (const QString& c : vraag.criteria)
      if (!verschillend.contains(c, Qt::CaseInsensitive))
        verschillend << c;
    waarden << TDbValue(static_cast<int>(verschillend.size()));
  }
  // The subquery gives one row per customer, so this join filters customers without multiplying
  // them.
  return sql + QStringLiteral(") kc ON kc.KlantNummer = k.Nummer");
}

// The conditions both queries share: country, postcode range and sales.
QStringList GedeeldeVoorwaarden(const rKlantCriteriaVraag& vraag, bool metShop, QList<TDbValue>& waarden) {
  QStringList voorwaarden;
  // A ticked country without a name sets no condition.
  if (vraag.land && !vraag.landNaam.isEmpty()) {
    voorwaarden << QStringLiteral("k.Land = ?");
    waarden << vraag.landNaam;
  }
  if (vraag.postcode) {
    // The column compares without regard to case in both engines, and so
    // does LIKE on it; the "to" text is matched literally as a prefix.
    voorwaarden << QStringLiteral("k.Postcode >= ? AND (k.Postcode <= ? OR k.Postcode LIKE ? ESCAPE '\\')");
    // One value for each placeholder, in order. With "tot" 1099, the text "1099 AB" sorts after
    // "1099" and fails the <= test, but matches LIKE '1099%'. An empty "tot" gives '%', which
    // matches any postcode except NULL.
    waarden << vraag.postcodeVan << vraag.postcodeTot << EscapeLike(vraag.postcodeTot) + QLatin1Char('%');
  }
  // EXISTS keeps a customer with several sales to one row, where a join would repeat it. The shop
  // condition has to go inside the subquery, so its closing bracket is added last; without
  // alleenMetVerkoop the shop has no effect.
  if (vraag.alleenMetVerkoop) {
    QString bestaat = QStringLiteral("EXISTS (SELECT 1 FROM Verkoophandelingen v WHERE v.Klantnr = k.Nummer");
    if (metShop && vraag.multishop) {
      bestaat += QStringLiteral(" AND v.multishopnr = ?");
      waarden << vraag.multishopnr;
    }
    voorwaarden << bestaat + QLatin1Char(')');
  }
  return voorwaarden;
}

// The conditions are joined with AND, so one that contains OR must bring its own brackets.
QString Waar(const QStringList& voorwaarden) {
  return voorwaarden.isEmpty() ? QString() : QStringLiteral(" WHERE ") + voorwaarden.join(QStringLiteral(" AND "));
}

// The first contact: one row at most (two contacts can share an order), so
// a customer is listed once and its number stays the list's key.
const QString kEersteContact = QStringLiteral(
    " LEFT JOIN Contactpersonen c ON c.Nummer = (SELECT y.Nummer FROM Contactpersonen y WHERE y.Relatietype = 'K' "
    "AND y.Relatienummer = k.Nummer AND y.Volgorde < 2 ORDER BY y.Volgorde, y.Nummer LIMIT 1)");

}  // namespace

rKlantCriteriaSql KlantenOpCriteriaSql(const rKlantCriteriaVraag& vraag) {
  rKlantCriteriaSql q;
  const QString criteria = CriteriaJoin(vraag, q.waarden);
  QStringList voorwaarden = GedeeldeVoorwaarden(vraag, /*metShop=*/true, q.waarden);
  if (vraag.nieuwsbrief) {
    voorwaarden << QStringLiteral("k.Nieuwsbrief = ?");
    q.waarden << TDbValue(true);
  }
  // In SQL a comparison with NULL is never true, so a flag that was never set needs its own IS
  // NULL test.
  if (vraag.nietAfgemeld) {
    voorwaarden << QStringLiteral("(k.nieuwsbriefafgemeld IS NULL OR k.nieuwsbriefafgemeld = ?)");
    q.waarden << TDbValue(false);
  }
  // The alias kc exists only when the criteria join is there. The constant 0 keeps the column in
  // place without it.
  const QString telling = criteria.isEmpty() ? QStringLiteral("0") : QStringLiteral("kc.CNummer");
  q.sql = QStringLiteral("SELECT %1, %2 AS CNummer FROM Klanten k%3%4%5")
              .arg(kKlantKolommen, telling, criteria, kEersteContact, Waar(voorwaarden));
  return q;
}

rKlantCriteriaSql KlantenOpCriteriaGeordend(const rKlantCriteriaVraag& vraag) {
  rKlantCriteriaSql q = KlantenOpCriteriaSql(vraag);
  q.sql += QStringLiteral(" ORDER BY k.Nummer");
  return q;
}

// Selects the same columns in the same order as the search, so its row can be read the same way;
// CNummer is 0 because no criteria are counted.
rKlantCriteriaSql HuidigeKlantSql(int klantnummer) {
  rKlantCriteriaSql q;
  q.sql =
      QStringLiteral("SELECT %1, 0 AS CNummer FROM Klanten k%2 WHERE k.Nummer = ?").arg(kKlantKolommen, kEersteContact);
  q.waarden << TDbValue(klantnummer);
  return q;
}

// The inner join on contacts drops customers that have none. A customer with three contacts gives
// three rows, each with the same CNummer.
rKlantCriteriaSql ContactpersonenOpCriteriaSql(const rKlantCriteriaVraag& vraag) {
  rKlantCriteriaSql q;
  const QString criteria = CriteriaJoin(vraag, q.waarden);
  const QStringList voorwaarden = GedeeldeVoorwaarden(vraag, /*metShop=*/false, q.waarden);
  const QString telling = criteria.isEmpty() ? QStringLiteral("0") : QStringLiteral("kc.CNummer");
  q.sql = QStringLiteral(
              "SELECT %1, %2 AS CNummer FROM Klanten k%3 JOIN Contactpersonen c ON c.Relatietype = 'K' AND "
              "c.Relatienummer = k.Nummer%4 ORDER BY k.Nummer, c.Volgorde, c.Nummer")
              .arg(kContactKolommen, telling, criteria, Waar(voorwaarden));
  return q;
}

// Built once, on the first call; the returned reference stays valid afterwards. A change to
// kKlantKolommen must be made here too.
const QStringList& KlantenOpCriteriaKolommen() {
  static const QStringList kolommen = {
      "Bedrijfsnaam", "Nummer",   "Trefwoord",     "BTWnr",      "Contactpersoon",  "StraatNummer",
      "Postcode",     "Plaats",   "Land",          "Telefoon",   "MobieleTelefoon", "Fax",
      "EMail",        "Barcode",  "Rekeningnr",    "Aanhef",     "Adresaanhef",     "Titel",
      "Voorletters",  "Voornaam", "Tussenvoegsel", "Achternaam", "Achtervoegsel",   "Functie",
      "Afdeling",     "ShopCode", "CNummer"};
  return kolommen;
}

// Follows kContactKolommen by position, with the Cp aliases as names and CNummer last.
const QStringList& ContactpersonenOpCriteriaKolommen() {
  static const QStringList kolommen = {
      "Bedrijfsnaam", "Trefwoord",         "BTWnr",      "StraatNummer",  "Postcode",      "Plaats",
      "Land",         "CpTrefwoord",       "Aanhef",     "Adresaanhef",   "Titel",         "Voorletters",
      "Voornaam",     "Tussenvoegsel",     "Achternaam", "Achtervoegsel", "Functie",       "Afdeling",
      "CpTelefoon",   "CpMobieleTelefoon", "CpFax",      "CpEMail",       "Geboortedatum", "CNummer"};
  return kolommen;
}

// The wrapping SELECT adds no placeholders, so the values of the inner statement are passed on
// unchanged. The numbers come back in ascending order, and the list is empty when nothing matches.
QList<int> KlantenOpCriteriaNummers(TDbConnection& db, const rKlantCriteriaVraag& vraag) {
  const rKlantCriteriaSql q = KlantenOpCriteriaSql(vraag);
  // Only the numbers: the same statement as the list, its columns unread.
  const TDbResult r = db.Execute(QStringLiteral("SELECT Nummer FROM (%1) x ORDER BY Nummer").arg(q.sql), q.waarden);
  QList<int> nummers;
  nummers.reserve(static_cast<qsizetype>(r.rows.size()));
  for (const auto& rij : r.rows)
    nummers << static_cast<int>(rij[0].ToInt64());
  return nummers;
}

}  // namespace brevanto
