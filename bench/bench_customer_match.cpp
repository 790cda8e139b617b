// bench-customer-match [--work DIR] [--engine sqlite|postgresql] [--parties N] [--statements]
//
// The customer of an imported order determined for N order parties (10,000
// unless told) through the whole determination with automatic determination,
// one transaction each, on administrations of 10,000 and 100,000 customers
// with shop accounts made by the benchmark data generator, on SQLite and,
// moved into the benchmark cluster of tools/testdb, on PostgreSQL. The
// parties: 40 % known by their identifier, 20 % by their account name in
// other case, 10 % known with a new delivery address, 10 % known with a new
// contact person, 20 % new buyers.
//
// Beside it the engine's own road does the same reads and writes for the
// same parties on bare twins of the customers, addresses, contacts and
// countries (same columns, collations and indexes; no triggers, no
// domains), one transaction per party: the buyer looked up by identifier and
// account name, the customer with its addresses and contacts read, the
// e-mail address written, the addresses and contacts that are not there
// added, a new buyer added with its contact and two addresses. SQLite
// through its C API with prepared statements; PostgreSQL through libpq,
// pipelined per transaction. --statements lists what one determination of
// each kind of party executes through our layer.
// Prints per engine:
//   customer-match: N parties/s against 100,000 customers; ratio to 10,000 customers R; P% of the raw statements
//   <engine>
// (R: the time per party at 100,000 over that at 10,000; a walk of the
// customers would make it about 10. P: our parties per second as a share of
// the engine's own at 100,000 customers.)
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"
#include "benchdata/U_BenchRaw.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbSQLite.h"
#include "sales/U_KlantBepaling.h"
#include "shell/services/U_CentralModule.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace brevanto;
using bench::Say;

namespace {

int gPartijen = 10000;
bool gStatements = false;

const char* const kSoortNamen[] = {"identifier",   "identifier",           "identifier",  "identifier", "account name",
                                   "account name", "new delivery address", "new contact", "new",        "new"};

// The known buyers of the administration with their first address (read
// once, not timed).
struct rBekende {
  QString shopCode, uuid, straat, nummer, postcode, plaats;
};

std::vector<rBekende> BekendeKopers(TDbConnection& db, int aantal) {
  const TDbResult r = db.Execute(
      QStringLiteral("SELECT K.ShopCode, K.li_uuid, A.Straat, A.Huisnummer, A.Postcode, A.Plaats FROM Klanten K JOIN "
                     "Adressen A ON A.Relatietype = 'K' AND A.Relatienummer = K.Nummer WHERE K.li_uuid IS NOT NULL "
                     "AND K.ShopCode IS NOT NULL ORDER BY K.Nummer LIMIT ?"),
      {aantal});
  std::vector<rBekende> kopers;
  for (const TDbRow& rij : r.rows)
    kopers.push_back(
        {rij[0].ToText(), rij[1].ToText(), rij[2].ToText(), rij[3].ToText(), rij[4].ToText(), rij[5].ToText()});
  if (kopers.empty())
    throw std::runtime_error("the administration has no shop accounts");
  return kopers;
}

rInkomendeKlant Partij(int i, const std::vector<rBekende>& kopers) {
  rInkomendeKlant k;
  const rBekende& b = kopers[static_cast<size_t>(i) % kopers.size()];
  const int soort = i % 10;  // 0-3 identifier, 4-5 account name, 6 new delivery, 7 new contact, 8-9 new
  k.FirstName = QStringLiteral("Koper");
  k.LastName = QStringLiteral("Bestaand");
  k.FactStreet = b.straat;
  k.FactNumber = b.nummer;
  k.FactZipcode = b.postcode;
  k.FactTown = b.plaats;
  k.FactCountry = QStringLiteral("Nederland");
  k.FactCountryIso = QStringLiteral("NL");
  k.FactEmail = QStringLiteral("koper%1@example.com").arg(i);
  k.DeliveryFirstName = k.FirstName;
  k.DeliveryLastName = k.LastName;
  k.DeliveryStreet = b.straat;
  k.DeliveryNumber = b.nummer;
  k.DeliveryZipcode = b.postcode;
  k.DeliveryTown = b.plaats;
  k.DeliveryCountry = k.FactCountry;
  k.DeliveryCountryIso = k.FactCountryIso;
  if (soort <= 3) {
    k.Username = b.shopCode;
    k.Uuid = b.uuid;
  } else if (soort <= 7) {
    k.Username = b.shopCode.toUpper();
    if (soort == 6)
      k.DeliveryStreet = QStringLiteral("Nieuwe Laan %1").arg(i);
    if (soort == 7)
      k.DeliveryLastName = QStringLiteral("Nieuw%1").arg(i);
  } else {
    k.Username = QStringLiteral("nieuw-%1").arg(i);
    k.Uuid = QStringLiteral("nieuw-uuid-%1").arg(i);
    k.Company = QStringLiteral("Nieuwe koper %1").arg(i);
    k.FactStreet = QStringLiteral("Marktplein");
    k.FactNumber = QString::number(i % 200 + 1);
    k.FactZipcode = QStringLiteral("5611 AA");
    k.FactTown = QStringLiteral("Eindhoven");
    k.DeliveryStreet = k.FactStreet;
    k.DeliveryNumber = k.FactNumber;
    k.DeliveryZipcode = k.FactZipcode;
    k.DeliveryTown = k.FactTown;
  }
  return k;
}

// --- the engine's own statements ----------------------------------------------------------------

const char* const kTabellen[] = {"Klanten", "Adressen", "Contactpersonen", "Valuta"};

// What the raw loop reads of a customer's addresses and contacts.
struct rRuwAdres {
  qint64 nummer = 0;
  QString straat, huisnummer, toevoeging, postcode, plaats, land;
};
struct rRuwContact {
  qint64 nummer = 0;
  QString voornaam, achternaam;
};

// The statements, with "?" for SQLite (PgPlaatshouders gives PostgreSQL's form).
struct rRuweSql {
  const char* opUuid = "SELECT nummer, li_uuid FROM raw_klanten WHERE li_uuid = ? ORDER BY nummer";
  const char* opShopCode = "SELECT nummer FROM raw_klanten WHERE shopcode = ? ORDER BY nummer LIMIT 1";
  const char* klant = "SELECT * FROM raw_klanten WHERE nummer = ?";
  const char* adressen =
      "SELECT nummer, straat, huisnummer, huisnrtoevoeging, postcode, plaats, land, volgorde FROM raw_adressen WHERE "
      "relatietype = 'K' AND relatienummer = ? ORDER BY volgorde, nummer";
  const char* contacten =
      "SELECT nummer, voornaam, achternaam, volgorde FROM raw_contactpersonen WHERE relatietype = 'K' AND "
      "relatienummer = ? ORDER BY volgorde, nummer";
  const char* valuta = "SELECT land, isolandcode FROM raw_valuta WHERE isolandcode = ? ORDER BY land";
  const char* email = "UPDATE raw_klanten SET email = ? WHERE nummer = ?";
  const char* adresLand = "UPDATE raw_adressen SET land = ? WHERE nummer = ?";
  const char* klantErbij =
      "INSERT INTO raw_klanten (nummer, bedrijfsnaam, btwnr, kvk, contactpersoon, email, trefwoord, straatnummer, "
      "postcode, plaats, land) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  const char* adresErbij =
      "INSERT INTO raw_adressen (relatietype, relatienummer, adrestype, volgorde, nummer, omschrijving, voornaam, "
      "achternaam, straat, huisnummer, huisnrtoevoeging, postcode, plaats, land, telefoon, mobieletelefoon, email, "
      "gender) VALUES ('K', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  const char* contactErbij =
      "INSERT INTO raw_contactpersonen (relatietype, relatienummer, volgorde, nummer, trefwoord, adresaanhef, gender, "
      "voornaam, achternaam) VALUES ('K', ?, ?, ?, ?, ?, ?, ?, ?)";
};

QByteArray U8(const QString& s) {
  return s.isNull() ? QByteArray("") : s.toUtf8();
}

// The writes of one party, given what was read: what the determination
// decides, each write handed to the engine's own road. ids: the next
// numbers of customers, addresses and contacts (the twins have no identity
// of the layer's).
class TRuweSchrijver {
 public:
  virtual ~TRuweSchrijver() = default;
  virtual void Schrijf(int statement, const std::vector<QByteArray>& waarden) = 0;
};

enum { rsEmail, rsAdresLand, rsKlantErbij, rsAdresErbij, rsContactErbij, rsAantal };

struct rVolgende {
  qint64 klant = 1, adres = 1, contact = 1;
};

void AdresErbij(TRuweSchrijver& w, rVolgende& v, qint64 klant, int volgorde, bool factuur, const rInkomendeKlant& p,
                const QString& land) {
  const QByteArray nummer = QByteArray::number(v.adres++);
  if (factuur)
    w.Schrijf(rsAdresErbij, {QByteArray::number(klant), "F", QByteArray::number(volgorde), nummer, "Factuuradres",
                             U8(p.FirstName), U8(p.LastName), U8(p.FactStreet), U8(p.FactNumber), U8(p.FactSuffix),
                             U8(p.FactZipcode), U8(p.FactTown), U8(land), U8(p.FactPhone), U8(p.FactMobile),
                             U8(p.FactEmail), QByteArray::number(static_cast<int>(p.Gender))});
  else
    w.Schrijf(rsAdresErbij,
              {QByteArray::number(klant), "A", QByteArray::number(volgorde), nummer, U8(p.DeliveryCompany),
               U8(p.DeliveryFirstName), U8(p.DeliveryLastName), U8(p.DeliveryStreet), U8(p.DeliveryNumber),
               U8(p.DeliverySuffix), U8(p.DeliveryZipcode), U8(p.DeliveryTown), U8(land), U8(p.DeliveryPhone),
               U8(p.DeliveryMobile), U8(p.DeliveryEmail), QByteArray::number(static_cast<int>(p.DeliveryGender))});
}

void ContactErbij(TRuweSchrijver& w, rVolgende& v, qint64 klant, int volgorde, const QString& voornaam,
                  const QString& achternaam, tBRGender gender) {
  w.Schrijf(rsContactErbij, {QByteArray::number(klant), QByteArray::number(volgorde), QByteArray::number(v.contact++),
                             U8(achternaam.left(10)), U8(AanhefVoorGeslacht(gender)),
                             QByteArray::number(static_cast<int>(gender)), U8(voornaam), U8(achternaam)});
}

// A known customer: the e-mail address, the two addresses found (their
// country set when it differs) or added, the two contacts found or added.
void BekendeSchrijven(TRuweSchrijver& w, rVolgende& v, qint64 klant, const rInkomendeKlant& p,
                      const std::vector<rRuwAdres>& adressen, int hoogsteAdres,
                      const std::vector<rRuwContact>& contacten, int hoogsteContact, const QString& land) {
  if (!p.FactEmail.isEmpty())
    w.Schrijf(rsEmail, {U8(p.FactEmail), QByteArray::number(klant)});
  const auto adres = [&](const QString& straat, const QString& nummer, const QString& toevoeging,
                         const QString& postcode, const QString& plaats) -> const rRuwAdres* {
    for (const rRuwAdres& a : adressen)
      if (AdresKomtOvereen(a.straat, a.huisnummer, a.toevoeging, a.postcode, a.plaats, straat, nummer, toevoeging,
                           postcode, plaats))
        return &a;
    return nullptr;
  };
  for (const bool factuur : {true, false}) {
    const rRuwAdres* a =
        factuur ? adres(p.FactStreet, p.FactNumber, p.FactSuffix, p.FactZipcode, p.FactTown)
                : adres(p.DeliveryStreet, p.DeliveryNumber, p.DeliverySuffix, p.DeliveryZipcode, p.DeliveryTown);
    const QString& gegeven = factuur ? p.FactCountry : p.DeliveryCountry;
    if (!a)
      AdresErbij(w, v, klant, ++hoogsteAdres, factuur, p, land);
    else if (a->land != gegeven && !land.isEmpty())
      w.Schrijf(rsAdresLand, {U8(land), QByteArray::number(a->nummer)});
  }
  const auto contact = [&](const QString& voornaam, const QString& achternaam) {
    for (const rRuwContact& c : contacten)
      if (ContactKomtOvereen(c.voornaam, c.achternaam, voornaam, achternaam))
        return true;
    return false;
  };
  const bool factContact = contact(p.FirstName, p.LastName);
  if (!factContact)
    ContactErbij(w, v, klant, ++hoogsteContact, p.FirstName, p.LastName, p.Gender);
  if (p.FirstName.isEmpty() && p.LastName.isEmpty())
    return;
  // The delivery contact is looked for among the rows read; the one just
  // added counts as found when the names are alike.
  if (!contact(p.DeliveryFirstName, p.DeliveryLastName) &&
      !(!factContact && ContactKomtOvereen(p.FirstName, p.LastName, p.DeliveryFirstName, p.DeliveryLastName)))
    ContactErbij(w, v, klant, ++hoogsteContact, p.DeliveryFirstName, p.DeliveryLastName, p.DeliveryGender);
}

// A new customer with its contact (and a delivery contact when another),
// its invoice and delivery address.
void NieuweSchrijven(TRuweSchrijver& w, rVolgende& v, const rInkomendeKlant& p, const QString& land) {
  const qint64 klant = v.klant++;
  const QString contactpersoon = p.FirstName + QLatin1Char(' ') + p.LastName;
  w.Schrijf(
      rsKlantErbij,
      {QByteArray::number(klant), U8(p.Company), U8(p.VatNumber), U8(p.CompanyNumber), U8(contactpersoon),
       U8(p.FactEmail), U8(TrefwoordNieuweKlant(p.Company, p.LastName).left(10)),
       U8(p.FactStreet + QLatin1Char(' ') + p.FactNumber + p.FactSuffix), U8(p.FactZipcode), U8(p.FactTown), U8(land)});
  ContactErbij(w, v, klant, 1, p.FirstName, p.LastName, p.Gender);
  if (p.DeliveryFirstName != p.FirstName || p.DeliveryLastName != p.LastName || p.DeliveryGender != p.Gender)
    ContactErbij(w, v, klant, 2, p.DeliveryFirstName, p.DeliveryLastName, p.DeliveryGender);
  AdresErbij(w, v, klant, 1, true, p, land);
  AdresErbij(w, v, klant, 2, false, p, land);
}

qint64 Hoogste(TDbConnection& db, const char* tabel) {
  const TDbResult r =
      db.Execute(QStringLiteral("SELECT COALESCE(MAX(nummer), 0) FROM %1").arg(QString::fromLatin1(tabel)));
  return r.rows[0][0].ToInt64();
}

rVolgende VolgendeNummers(TDbConnection& db) {
  return {Hoogste(db, "raw_klanten") + 1, Hoogste(db, "raw_adressen") + 1, Hoogste(db, "raw_contactpersonen") + 1};
}

QString Kolom(sqlite3_stmt* st, int c) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
  return t ? QString::fromUtf8(t, sqlite3_column_bytes(st, c)) : QString();
}

// SQLite through its C API: prepared statements, one transaction a party (ms).
double RuwSQLite(const QString& file, const std::vector<rInkomendeKlant>& partijen, rVolgende v) {
  bench::TRawSQLite raw(file);
  const rRuweSql s;
  const auto prep = [&](const char* sql) { return raw.Prepare(sql); };
  sqlite3_stmt* opUuid = prep(s.opUuid);
  sqlite3_stmt* opShopCode = prep(s.opShopCode);
  sqlite3_stmt* klantRij = prep(s.klant);
  sqlite3_stmt* adressen = prep(s.adressen);
  sqlite3_stmt* contacten = prep(s.contacten);
  sqlite3_stmt* valuta = prep(s.valuta);
  sqlite3_stmt* schrijf[rsAantal] = {prep(s.email), prep(s.adresLand), prep(s.klantErbij), prep(s.adresErbij),
                                     prep(s.contactErbij)};
  sqlite3_stmt* begin = prep("BEGIN IMMEDIATE");
  sqlite3_stmt* commit = prep("COMMIT");
  const auto klaar = [&](sqlite3_stmt* st) { raw.Klaar(st); };
  const auto tekst = [&](sqlite3_stmt* st, int i, const QByteArray& w) { raw.Tekst(st, i, w); };
  struct TSchrijver : TRuweSchrijver {
    sqlite3_stmt** st;
    std::function<void(sqlite3_stmt*)> klaar;
    void Schrijf(int statement, const std::vector<QByteArray>& waarden) override {
      sqlite3_stmt* s = st[statement];
      for (size_t i = 0; i < waarden.size(); ++i)
        sqlite3_bind_text(s, static_cast<int>(i + 1), waarden[i].constData(), static_cast<int>(waarden[i].size()),
                          SQLITE_TRANSIENT);
      klaar(s);
    }
  } schrijver;
  schrijver.st = schrijf;
  schrijver.klaar = klaar;
  std::vector<rRuwAdres> adresRijen;
  std::vector<rRuwContact> contactRijen;
  QElapsedTimer klok;
  klok.start();
  for (const rInkomendeKlant& p : partijen) {
    qint64 klant = -1;
    if (!p.Uuid.isEmpty()) {
      tekst(opUuid, 1, U8(p.Uuid));
      while (klant < 0 && sqlite3_step(opUuid) == SQLITE_ROW)
        if (UuidKomtOvereen(Kolom(opUuid, 1), p.Uuid))
          klant = sqlite3_column_int64(opUuid, 0);
      sqlite3_reset(opUuid);
    }
    if (klant < 0 && !p.Username.isEmpty()) {
      tekst(opShopCode, 1, U8(p.Username));
      if (sqlite3_step(opShopCode) == SQLITE_ROW)
        klant = sqlite3_column_int64(opShopCode, 0);
      sqlite3_reset(opShopCode);
    }
    klaar(begin);
    QString land;
    tekst(valuta, 1, U8(p.FactCountryIso));
    while (sqlite3_step(valuta) == SQLITE_ROW)
      if (Kolom(valuta, 1) == p.FactCountryIso) {
        land = Kolom(valuta, 0);
        break;
      }
    sqlite3_reset(valuta);
    if (klant >= 0) {
      sqlite3_bind_int64(klantRij, 1, klant);
      while (sqlite3_step(klantRij) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(klantRij); ++c)
          sqlite3_column_text(klantRij, c);
      sqlite3_reset(klantRij);
      adresRijen.clear();
      int hoogsteAdres = 0;
      sqlite3_bind_int64(adressen, 1, klant);
      while (sqlite3_step(adressen) == SQLITE_ROW) {
        adresRijen.push_back({sqlite3_column_int64(adressen, 0), Kolom(adressen, 1), Kolom(adressen, 2),
                              Kolom(adressen, 3), Kolom(adressen, 4), Kolom(adressen, 5), Kolom(adressen, 6)});
        hoogsteAdres = std::max(hoogsteAdres, sqlite3_column_int(adressen, 7));
      }
      sqlite3_reset(adressen);
      contactRijen.clear();
      int hoogsteContact = 0;
      sqlite3_bind_int64(contacten, 1, klant);
      while (sqlite3_step(contacten) == SQLITE_ROW) {
        contactRijen.push_back({sqlite3_column_int64(contacten, 0), Kolom(contacten, 1), Kolom(contacten, 2)});
        hoogsteContact = std::max(hoogsteContact, sqlite3_column_int(contacten, 3));
      }
      sqlite3_reset(contacten);
      BekendeSchrijven(schrijver, v, klant, p, adresRijen, hoogsteAdres, contactRijen, hoogsteContact, land);
    } else {
      NieuweSchrijven(schrijver, v, p, land);
    }
    klaar(commit);
  }
  return klok.nsecsElapsed() / 1e6;
}

// PostgreSQL through libpq, pipelined per transaction: one round trip for
// the lookup, one for what the writes depend on (the transaction begun),
// one for the writes and the commit (ms).
double RuwPostgres(const TDbConnectionParams& params, const std::vector<rInkomendeKlant>& partijen, rVolgende v) {
  PGconn* c = bench::RawPostgresConnection(params);
  struct TSluiten {
    PGconn* c;
    ~TSluiten() { PQfinish(c); }
  } sluiten{c};
  const rRuweSql s;
  const char* namen[] = {"email", "adresland", "klanterbij", "adreserbij", "contacterbij"};
  const std::pair<const char*, const char*> statements[] = {{"opuuid", s.opUuid},
                                                            {"opshopcode", s.opShopCode},
                                                            {"klant", s.klant},
                                                            {"adressen", s.adressen},
                                                            {"contacten", s.contacten},
                                                            {"valuta", s.valuta},
                                                            {namen[rsEmail], s.email},
                                                            {namen[rsAdresLand], s.adresLand},
                                                            {namen[rsKlantErbij], s.klantErbij},
                                                            {namen[rsAdresErbij], s.adresErbij},
                                                            {namen[rsContactErbij], s.contactErbij}};
  for (const auto& [naam, sql] : statements)
    bench::PgVoorbereiden(c, naam, sql);
  if (!PQenterPipelineMode(c))
    throw std::runtime_error("no pipeline mode");
  bench::TPgPipeline pipe(c);
  struct TSchrijver : TRuweSchrijver {
    bench::TPgPipeline* pipe;
    const char* const* namen;
    void Schrijf(int statement, const std::vector<QByteArray>& waarden) override {
      pipe->Send(namen[statement], waarden);
    }
  } schrijver;
  schrijver.pipe = &pipe;
  schrijver.namen = namen;
  const auto tekst = [](PGresult* r, int rij, int kolom) {
    return PQgetisnull(r, rij, kolom) ? QString()
                                      : QString::fromUtf8(PQgetvalue(r, rij, kolom), PQgetlength(r, rij, kolom));
  };
  const auto wissen = [](std::vector<PGresult*>& rs) {
    for (PGresult* r : rs)
      PQclear(r);
  };
  std::vector<rRuwAdres> adresRijen;
  std::vector<rRuwContact> contactRijen;
  QElapsedTimer klok;
  klok.start();
  for (const rInkomendeKlant& p : partijen) {
    // The identifier and the account name in one round trip.
    const bool metUuid = !p.Uuid.isEmpty();
    if (metUuid)
      pipe.Send("opuuid", {U8(p.Uuid)});
    if (!p.Username.isEmpty())
      pipe.Send("opshopcode", {U8(p.Username)});
    std::vector<PGresult*> rs = pipe.Sync();
    qint64 klant = -1;
    size_t volgende = 0;
    if (metUuid) {
      PGresult* r = rs[volgende++];
      for (int i = 0; klant < 0 && i < PQntuples(r); ++i)
        if (UuidKomtOvereen(tekst(r, i, 1), p.Uuid))
          klant = QByteArray(PQgetvalue(r, i, 0)).toLongLong();
    }
    if (klant < 0 && volgende < rs.size() && PQntuples(rs[volgende]) > 0)
      klant = QByteArray(PQgetvalue(rs[volgende], 0, 0)).toLongLong();
    wissen(rs);
    const QByteArray nr = QByteArray::number(klant);
    pipe.SendSimple("BEGIN");
    pipe.Send("valuta", {U8(p.FactCountryIso)});
    if (klant >= 0) {
      pipe.Send("klant", {nr});
      pipe.Send("adressen", {nr});
      pipe.Send("contacten", {nr});
    }
    rs = pipe.Sync();
    QString land;
    for (int i = 0; i < PQntuples(rs[1]); ++i)
      if (tekst(rs[1], i, 1) == p.FactCountryIso) {
        land = tekst(rs[1], i, 0);
        break;
      }
    if (klant >= 0) {
      PGresult* k = rs[2];
      for (int i = 0; i < PQntuples(k); ++i)
        for (int kolom = 0; kolom < PQnfields(k); ++kolom)
          PQgetvalue(k, i, kolom);
      adresRijen.clear();
      int hoogsteAdres = 0;
      PGresult* a = rs[3];
      for (int i = 0; i < PQntuples(a); ++i) {
        adresRijen.push_back({QByteArray(PQgetvalue(a, i, 0)).toLongLong(), tekst(a, i, 1), tekst(a, i, 2),
                              tekst(a, i, 3), tekst(a, i, 4), tekst(a, i, 5), tekst(a, i, 6)});
        hoogsteAdres = std::max(hoogsteAdres, QByteArray(PQgetvalue(a, i, 7)).toInt());
      }
      contactRijen.clear();
      int hoogsteContact = 0;
      PGresult* cp = rs[4];
      for (int i = 0; i < PQntuples(cp); ++i) {
        contactRijen.push_back({QByteArray(PQgetvalue(cp, i, 0)).toLongLong(), tekst(cp, i, 1), tekst(cp, i, 2)});
        hoogsteContact = std::max(hoogsteContact, QByteArray(PQgetvalue(cp, i, 3)).toInt());
      }
      wissen(rs);
      BekendeSchrijven(schrijver, v, klant, p, adresRijen, hoogsteAdres, contactRijen, hoogsteContact, land);
    } else {
      wissen(rs);
      NieuweSchrijven(schrijver, v, p, land);
    }
    pipe.SendSimple("COMMIT");
    rs = pipe.Sync();
    wissen(rs);
  }
  const double ms = klok.nsecsElapsed() / 1e6;
  PQexitPipelineMode(c);
  return ms;
}

struct rMeting {
  double msPerPartij = 0;
  double ruwMsPerPartij = 0;
};

rMeting Meten(TCentralModule& central, bool postgres, int klanten) {
  // Every run on a fresh copy: the parties add customers, and a second run
  // must meet the administration the generator made.
  bench::TBenchAdminKopie open(central, postgres, QStringLiteral("customermatch"), QString::number(klanten));
  TDataMod_Ord& dm = open.dm();
  for (TMBTable* t : {dm.Klanten_Table, dm.Adressen_Table, dm.Contactpersonen_Table, dm.Valuta_Table})
    if (!t->Active())
      t->Open();
  const std::vector<rBekende> kopers = BekendeKopers(dm.EDBDatabase.Connection(), 2000);
  std::vector<rInkomendeKlant> partijen;
  for (int i = 0; i < gPartijen; ++i)
    partijen.push_back(Partij(i, kopers));
  // The bare twins, made from the tables as the generator left them.
  TDbConnection& twinDb = dm.EDBDatabase.Connection();
  bench::RawTwinsMaken(twinDb, kTabellen);
  const rVolgende volgende = VolgendeNummers(twinDb);
  TKlantBepaling bepaling(dm);
  // The first hundred warm the caches.
  int fa = 0, aa = 0, fc = 0, ac = 0;
  // With --statements the first of each kind lists what it executes.
  TDbConnection& db = dm.EDBDatabase.Connection();
  QStringList uitgevoerd;
  for (int i = 0; i < 100; ++i) {
    const bool tonen = gStatements && i < 10;
    // Each statement with the time since the one before ended: its round
    // trip and the work of ours that led to it.
    QElapsedTimer sinds;
    sinds.start();
    if (tonen)
      db.SetStatementHook([&uitgevoerd, &sinds](const QString& sql, const TDbResult& r) {
        uitgevoerd << sql + QStringLiteral("  -> %1 rows, +%2 us").arg(r.rows.size()).arg(sinds.nsecsElapsed() / 1000);
        sinds.restart();
      });
    // Beside the statements, what each costs in waits for the server: the
    // round trips (savepoints and transaction control included).
    const qint64 ritten = db.RoundTrips(), savepoints = db.SavepointCount();
    bepaling.KlantToevoegenUpdaten(Partij(gPartijen + i, kopers), true, fa, aa, fc, ac);
    if (tonen) {
      db.SetStatementHook({});
      Say(QStringLiteral("party known by %1 (%2 statements, %3 round trips, %4 savepoints):")
              .arg(QString::fromLatin1(kSoortNamen[i % 10]))
              .arg(uitgevoerd.size())
              .arg(db.RoundTrips() - ritten)
              .arg(db.SavepointCount() - savepoints));
      for (const QString& sql : uitgevoerd)
        Say(QStringLiteral("    ") + sql);
      uitgevoerd.clear();
    }
  }
  bench::PerfMeten(true);
  QElapsedTimer klok;
  klok.start();
  int bepaald = 0;
  for (const rInkomendeKlant& p : partijen) {
    if (bepaling.KlantToevoegenUpdaten(p, true, fa, aa, fc, ac) && fa > 0 && aa > 0 && fc > 0 && ac > 0)
      ++bepaald;
    QCoreApplication::processEvents();
  }
  const double ms = klok.nsecsElapsed() / 1e6;
  bench::PerfMeten(false);
  if (bepaald != gPartijen)
    throw std::runtime_error(QStringLiteral("%1 of %2 parties determined").arg(bepaald).arg(gPartijen).toStdString());
  // The engine's own road on the twins: the same parties, once warm.
  const TDbConnectionParams params = dm.EDBDatabase.Params();
  const std::vector<rInkomendeKlant> warm(partijen.begin(), partijen.begin() + std::min<size_t>(100, partijen.size()));
  const auto ruw = [&](const std::vector<rInkomendeKlant>& lijst, const rVolgende& v) {
    return postgres ? RuwPostgres(params, lijst, v) : RuwSQLite(params.file, lijst, v);
  };
  ruw(warm, volgende);
  const double ruwMs = ruw(partijen, VolgendeNummers(twinDb));
  bench::RawTwinsWeg(twinDb, kTabellen);
  Say(QStringLiteral("%1 customers: %2 parties in %3 ms; the raw statements in %4 ms")
          .arg(klanten)
          .arg(gPartijen)
          .arg(ms, 0, 'f', 0)
          .arg(ruwMs, 0, 'f', 0));
  return {ms / gPartijen, ruwMs / gPartijen};
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (QByteArray(argv[i]) == "--parties")
      gPartijen = std::max(1, QByteArray(argv[i + 1]).toInt());
  for (int i = 1; i < argc; ++i)
    if (QByteArray(argv[i]) == "--statements")
      gStatements = true;
  return bench::SizeBenchMain<rMeting>(
      argc, argv, "bench-customer-match", QStringLiteral("/tmp/brevanto-bench-customermatch"),
      [](bench::rBenchDataOptions& options, int klanten) {
        options.articles = 100;
        options.customers = klanten;
        options.shopAccounts = true;
      },
      Meten,
      [](const rMeting& k, const rMeting& g, bool postgres) {
        std::printf(
            "customer-match: %.0f parties/s against 100,000 customers; ratio to 10,000 customers %.2f; %.0f%% of the "
            "raw statements %s\n",
            1000.0 / std::max(1e-9, g.msPerPartij), g.msPerPartij / std::max(1e-9, k.msPerPartij),
            100.0 * g.ruwMsPerPartij / std::max(1e-9, g.msPerPartij), postgres ? "postgresql" : "sqlite");
        std::printf("  (10,000 customers: %.3f ms a party, raw %.3f; 100,000 customers: %.3f ms a party, raw %.3f)\n",
                    k.msPerPartij, k.ruwMsPerPartij, g.msPerPartij, g.ruwMsPerPartij);
      },
      10000);
}
