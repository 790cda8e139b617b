// bench-stock-queue [--work DIR] [--mutations N] [--trace]
//
// Stock changes through the stock module on an administration of 100,000
// articles with stock rows made by the benchmark data generator, on SQLite
// and, moved into the benchmark cluster of tools/testdb, on PostgreSQL. A
// fixed mix, one transaction each, a quarter of each kind on articles of
// its own: order lines (planned outgoing), deliveries that take three dated
// rows first-expiring-first, dated receipts and returns, all through
// Mutatie_WijzigingVerkoopAantal / Mutatie_WijzigingInkoopAantal on the open
// data module.
//
// Beside it the engine's own loop does the same writes for the same mix on
// bare twins of the four tables (same columns, collations and indexes; no
// triggers, no domains), one transaction per change: the queue row in, the
// article row taken and its figures updated in one relative statement, the
// stock rows read and written, a log line per booked quantity, the queue row
// out. SQLite through its C API with prepared statements; PostgreSQL through
// libpq, pipelined per transaction (one round trip to read what the writes
// depend on, one for the writes and the commit). Prints per engine
//   stock-queue: N mutations/s through the queue; P% of the engine's raw loop of the same writes <engine>
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"
#include "benchdata/U_BenchRaw.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/db/U_DbSQLite.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace brevanto;
using bench::Say;

namespace {

const char* const kTabellen[] = {"Artikels", "artikelvoorraad", "voorraadqueue", "voorraadmutaties"};

enum tSoort { skOrder, skLevering, skOntvangst, skRetour };

struct rMutatie {
  tSoort soort;
  int artikel;
  int locatie;
};

// The articles of each kind: non-perishable articles with a standard
// location, a quarter of the mix each.
std::vector<rMutatie> Mix(TDbConnection& db, int n) {
  const TDbResult r = db.Execute(
      QStringLiteral("SELECT a.Nummer, l.Locatienr FROM Artikels a JOIN Locatie l ON l.Omschrijving = a.Locatie "
                     "WHERE (a.articletype IS NULL OR a.articletype <> 1) AND (a.IsSnelkoppeling IS NULL OR "
                     "a.IsSnelkoppeling = FALSE) ORDER BY a.Nummer LIMIT ?"),
      {n});
  if (static_cast<int>(r.rows.size()) < n)
    throw std::runtime_error("not enough articles with a standard location");
  std::vector<rMutatie> mix;
  for (int i = 0; i < n; ++i)
    mix.push_back({static_cast<tSoort>(i % 4), static_cast<int>(r.rows[static_cast<size_t>(i)][0].ToInt64()),
                   static_cast<int>(r.rows[static_cast<size_t>(i)][1].ToInt64())});
  return mix;
}

QDateTime Datum(int dagen) {
  return QDateTime(QDate(2031, 1, 1).addDays(dagen), QTime(0, 0));
}

// Before each run: the delivering articles hold three dated rows of 1 at
// their standard location, the returning ones one undated row; the queue is
// empty. The same on the twins.
void Voorbereiden(TDbConnection& db, const std::vector<rMutatie>& mix, const QString& voorvoegsel) {
  TDbTransaction tx(db);
  const QString stock = voorvoegsel + QStringLiteral("artikelvoorraad");
  db.Execute(QStringLiteral("DELETE FROM %1voorraadqueue").arg(voorvoegsel));
  for (const rMutatie& m : mix) {
    if (m.soort != skLevering && m.soort != skRetour && m.soort != skOntvangst)
      continue;
    db.Execute(QStringLiteral("DELETE FROM %1 WHERE artikelnr = ?").arg(stock), {m.artikel});
    // The SQLite twin has no identity of the layer's: its numbers are given.
    const QString ins =
        voorvoegsel.isEmpty() || db.Engine() != deSQLite
            ? QStringLiteral("INSERT INTO %1 (artikelnr, locatie, aantal, tht) VALUES (?, ?, ?, ?)").arg(stock)
            : QStringLiteral(
                  "INSERT INTO %1 (nummer, artikelnr, locatie, aantal, tht) VALUES ((SELECT "
                  "COALESCE(MAX(nummer), 0) + 1 FROM %1), ?, ?, ?, ?)")
                  .arg(stock);
    if (m.soort == skLevering)
      for (int d = 0; d < 3; ++d)
        db.Execute(ins, {m.artikel, m.locatie, TDbValue::Decimal(10000), Datum(d)});
    else
      db.Execute(ins, {m.artikel, m.locatie, TDbValue::Decimal(50000), TDbValue()});
  }
  tx.Commit();
}

double DoorDeModule(TDataMod_Mut& mut, const std::vector<rMutatie>& mix) {
  QElapsedTimer t;
  t.start();
  for (const rMutatie& m : mix) {
    bool ok = false;
    switch (m.soort) {
      case skOrder:
        ok = mut.Mutatie_WijzigingVerkoopAantal(m.artikel, vovVerhoging, Currency::FromRaw(20000), {}, nullptr, -1, {},
                                                false, false);
        break;
      case skLevering:
        ok = mut.Mutatie_WijzigingVerkoopAantal(m.artikel, vovVerhoging, {}, Currency::FromRaw(30000), nullptr, -1, {},
                                                false, false);
        break;
      case skOntvangst:
        ok = mut.Mutatie_WijzigingInkoopAantal(m.artikel, vovVerhoging, {}, Currency::FromRaw(50000), nullptr,
                                               m.locatie, Datum(10), false);
        break;
      case skRetour:
        ok = mut.Mutatie_WijzigingVerkoopAantal(m.artikel, vovVerlaging, {}, Currency::FromRaw(10000), nullptr, -1, {},
                                                false, false);
        break;
    }
    if (!ok)
      throw std::runtime_error("a change was not applied at once");
  }
  return t.nsecsElapsed() / 1e6;
}

// --- the twins ------------------------------------------------------------------------------

// The statements of the raw loop, with "?" for SQLite and $n for PostgreSQL.
struct rSql {
  const char* queue =
      "INSERT INTO raw_voorraadqueue (typewijziging, artikelnr, verhoverla, gepland, reeds, tablename, locatie, tht, "
      "geenlocatiecorrectie, inlogwerknemernr) VALUES (?, ?, ?, ?, ?, 'raw', ?, ?, ?, 1) RETURNING nummer";
  const char* lock = "SELECT nummer FROM raw_artikels WHERE nummer = ?";
  const char* verkoop =
      "UPDATE raw_artikels SET comvoorraad = COALESCE(comvoorraad, 0) - ?, geplanduitgaand = "
      "COALESCE(geplanduitgaand, 0) + ?, voorraad = COALESCE(voorraad, 0) - ?, netstock = (COALESCE(voorraad, 0) - ?) "
      "- (COALESCE(geplanduitgaand, 0) + ?), publicatiestatus = CASE WHEN publicatiestatus IN (1, 3) THEN "
      "publicatiestatus ELSE 3 END WHERE nummer = ?";
  const char* inkoop =
      "UPDATE raw_artikels SET comvoorraad = COALESCE(comvoorraad, 0) + ?, geplandinkomend = "
      "COALESCE(geplandinkomend, 0) + ?, voorraad = COALESCE(voorraad, 0) + ?, netstock = (COALESCE(voorraad, 0) + ?) "
      "- COALESCE(geplanduitgaand, 0), publicatiestatus = CASE WHEN publicatiestatus IN (1, 3) THEN "
      "publicatiestatus ELSE 3 END WHERE nummer = ?";
  const char* fefo =
      "SELECT nummer, aantal, tht FROM raw_artikelvoorraad WHERE artikelnr = ? AND locatie = ? ORDER BY tht, nummer";
  const char* metDatum =
      "SELECT nummer, aantal, tht FROM raw_artikelvoorraad WHERE artikelnr = ? AND locatie = ? AND tht = ? ORDER BY "
      "nummer LIMIT 1";
  const char* rijBijwerken =
      "UPDATE raw_artikelvoorraad SET aantal = ?, chanchedon = ? WHERE artikelnr = ? AND nummer = ?";
  const char* rijWeg = "DELETE FROM raw_artikelvoorraad WHERE artikelnr = ? AND nummer = ?";
  const char* rijErbij =
      "INSERT INTO raw_artikelvoorraad (artikelnr, locatie, aantal, tht, chanchedon) VALUES (?, ?, ?, ?, ?)";
  const char* log =
      "INSERT INTO raw_voorraadmutaties (artikelnr, mutatie, locatienr, tht, inlogwerknemernr) VALUES (?, ?, ?, ?, 1)";
  const char* queueWeg = "DELETE FROM raw_voorraadqueue WHERE nummer = ?";
};

// A change as the raw loop books it: what it reads decides what it writes.
struct rRuw {
  int typewijziging, verhoverla;
  double gepland, reeds;
};

rRuw Ruw(const rMutatie& m) {
  switch (m.soort) {
    case skOrder:
      return {0, 0, 2, 0};
    case skLevering:
      return {0, 0, 0, 3};
    case skOntvangst:
      return {1, 0, 0, 5};
    case skRetour:
      break;
  }
  return {0, 1, 0, -1};
}

QByteArray Tekst(const QDateTime& d) {
  return TDbValue(d).ToText().toUtf8();
}

// --- SQLite ---------------------------------------------------------------------------------

double RuwSQLite(const QString& file, const std::vector<rMutatie>& mix) {
  bench::TRawSQLite raw(file);
  const rSql s;
  const auto prep = [&](const char* sql) { return raw.Prepare(sql); };
  // The twins have no identity of the layer's: the loop numbers its rows
  // itself, from the highest number there.
  sqlite3_int64 volgendeQueue = raw.Hoogste("raw_voorraadqueue") + 1;
  sqlite3_int64 volgendeRij = raw.Hoogste("raw_artikelvoorraad") + 1;
  sqlite3_int64 volgendeLog = raw.Hoogste("raw_voorraadmutaties") + 1;
  sqlite3_stmt* queue = prep(
      "INSERT INTO raw_voorraadqueue (typewijziging, artikelnr, verhoverla, gepland, reeds, tablename, locatie, tht, "
      "geenlocatiecorrectie, inlogwerknemernr, nummer) VALUES (?, ?, ?, ?, ?, 'raw', ?, ?, ?, 1, ?)");
  sqlite3_stmt* lock = prep(s.lock);
  sqlite3_stmt* verkoop = prep(s.verkoop);
  sqlite3_stmt* inkoop = prep(s.inkoop);
  sqlite3_stmt* fefo = prep(s.fefo);
  sqlite3_stmt* metDatum = prep(s.metDatum);
  sqlite3_stmt* bijwerken = prep(s.rijBijwerken);
  sqlite3_stmt* weg = prep(s.rijWeg);
  sqlite3_stmt* erbij = prep(
      "INSERT INTO raw_artikelvoorraad (artikelnr, locatie, aantal, tht, chanchedon, nummer) VALUES (?, ?, ?, ?, ?, "
      "?)");
  sqlite3_stmt* log = prep(
      "INSERT INTO raw_voorraadmutaties (artikelnr, mutatie, locatienr, tht, inlogwerknemernr, nummer) VALUES (?, ?, "
      "?, ?, 1, ?)");
  sqlite3_stmt* queueWeg = prep(s.queueWeg);
  sqlite3_stmt* begin = prep("BEGIN IMMEDIATE");
  sqlite3_stmt* commit = prep("COMMIT");
  const auto klaar = [&](sqlite3_stmt* st) { raw.Klaar(st); };
  const QByteArray nu = Tekst(QDateTime::currentDateTime());
  const QByteArray datum = Tekst(Datum(10));

  QElapsedTimer t;
  t.start();
  for (const rMutatie& m : mix) {
    const rRuw r = Ruw(m);
    klaar(begin);
    sqlite3_bind_int(queue, 1, r.typewijziging);
    sqlite3_bind_int(queue, 2, m.artikel);
    sqlite3_bind_int(queue, 3, r.verhoverla);
    sqlite3_bind_double(queue, 4, r.gepland);
    sqlite3_bind_double(queue, 5, r.reeds);
    sqlite3_bind_int(queue, 6, m.soort == skOntvangst ? m.locatie : -1);
    if (m.soort == skOntvangst)
      sqlite3_bind_text(queue, 7, datum.constData(), static_cast<int>(datum.size()), SQLITE_STATIC);
    else
      sqlite3_bind_null(queue, 7);
    sqlite3_bind_int(queue, 8, 0);
    const sqlite3_int64 queueNr = volgendeQueue++;
    sqlite3_bind_int64(queue, 9, queueNr);
    klaar(queue);
    sqlite3_bind_int(lock, 1, m.artikel);
    klaar(lock);
    const double reeds = r.verhoverla == 1 ? -1.0 : r.reeds;
    if (r.typewijziging == 0) {
      const double samen = r.gepland + reeds;
      sqlite3_bind_double(verkoop, 1, samen);
      sqlite3_bind_double(verkoop, 2, r.gepland);
      sqlite3_bind_double(verkoop, 3, reeds);
      sqlite3_bind_double(verkoop, 4, reeds);
      sqlite3_bind_double(verkoop, 5, r.gepland);
      sqlite3_bind_int(verkoop, 6, m.artikel);
      klaar(verkoop);
    } else {
      sqlite3_bind_double(inkoop, 1, reeds);
      sqlite3_bind_double(inkoop, 2, 0);
      sqlite3_bind_double(inkoop, 3, reeds);
      sqlite3_bind_double(inkoop, 4, reeds);
      sqlite3_bind_int(inkoop, 5, m.artikel);
      klaar(inkoop);
    }
    const auto logRegel = [&](double mutatie, const QByteArray& tht) {
      sqlite3_bind_int(log, 1, m.artikel);
      sqlite3_bind_double(log, 2, mutatie);
      sqlite3_bind_int(log, 3, m.locatie);
      if (tht.isEmpty())
        sqlite3_bind_null(log, 4);
      else
        sqlite3_bind_text(log, 4, tht.constData(), static_cast<int>(tht.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(log, 5, volgendeLog++);
      klaar(log);
    };
    if (m.soort == skLevering || m.soort == skRetour) {
      // Out: the earliest date first, row after row; back: onto the first row.
      sqlite3_bind_int(fefo, 1, m.artikel);
      sqlite3_bind_int(fefo, 2, m.locatie);
      struct rRij {
        sqlite3_int64 nummer;
        double aantal;
        QByteArray tht;
      };
      std::vector<rRij> rijen;
      while (sqlite3_step(fefo) == SQLITE_ROW) {
        const auto* tht = reinterpret_cast<const char*>(sqlite3_column_text(fefo, 2));
        rijen.push_back({sqlite3_column_int64(fefo, 0), sqlite3_column_double(fefo, 1), tht ? QByteArray(tht) : ""});
        if (m.soort == skRetour)
          break;
      }
      sqlite3_reset(fefo);
      double rest = m.soort == skRetour ? -1.0 : reeds;
      for (const rRij& rij : rijen) {
        const double deel = m.soort == skRetour ? rest : std::min(rij.aantal, rest);
        if (rij.aantal - deel == 0) {
          sqlite3_bind_int(weg, 1, m.artikel);
          sqlite3_bind_int64(weg, 2, rij.nummer);
          klaar(weg);
        } else {
          sqlite3_bind_double(bijwerken, 1, rij.aantal - deel);
          sqlite3_bind_text(bijwerken, 2, nu.constData(), static_cast<int>(nu.size()), SQLITE_STATIC);
          sqlite3_bind_int(bijwerken, 3, m.artikel);
          sqlite3_bind_int64(bijwerken, 4, rij.nummer);
          klaar(bijwerken);
        }
        logRegel(-deel, rij.tht);
        rest -= deel;
        if (rest == 0)
          break;
      }
    } else if (m.soort == skOntvangst) {
      sqlite3_bind_int(metDatum, 1, m.artikel);
      sqlite3_bind_int(metDatum, 2, m.locatie);
      sqlite3_bind_text(metDatum, 3, datum.constData(), static_cast<int>(datum.size()), SQLITE_STATIC);
      if (sqlite3_step(metDatum) == SQLITE_ROW) {
        const sqlite3_int64 nummer = sqlite3_column_int64(metDatum, 0);
        const double aantal = sqlite3_column_double(metDatum, 1);
        sqlite3_reset(metDatum);
        sqlite3_bind_double(bijwerken, 1, aantal + reeds);
        sqlite3_bind_text(bijwerken, 2, nu.constData(), static_cast<int>(nu.size()), SQLITE_STATIC);
        sqlite3_bind_int(bijwerken, 3, m.artikel);
        sqlite3_bind_int64(bijwerken, 4, nummer);
        klaar(bijwerken);
      } else {
        sqlite3_reset(metDatum);
        sqlite3_bind_int(erbij, 1, m.artikel);
        sqlite3_bind_int(erbij, 2, m.locatie);
        sqlite3_bind_double(erbij, 3, reeds);
        sqlite3_bind_text(erbij, 4, datum.constData(), static_cast<int>(datum.size()), SQLITE_STATIC);
        sqlite3_bind_text(erbij, 5, nu.constData(), static_cast<int>(nu.size()), SQLITE_STATIC);
        sqlite3_bind_int64(erbij, 6, volgendeRij++);
        klaar(erbij);
      }
      logRegel(reeds, datum);
    }
    sqlite3_bind_int64(queueWeg, 1, queueNr);
    klaar(queueWeg);
    klaar(commit);
  }
  return t.nsecsElapsed() / 1e6;
}

// --- PostgreSQL -----------------------------------------------------------------------------

double RuwPostgres(const TDbConnectionParams& params, const std::vector<rMutatie>& mix) {
  PGconn* c = bench::RawPostgresConnection(params);
  const rSql s;
  const auto prep = [&](const char* naam, const char* sql) { bench::PgVoorbereiden(c, naam, sql); };
  prep("queue", s.queue);
  prep("lock", (std::string(s.lock) + " FOR UPDATE NOWAIT").c_str());
  prep("verkoop", s.verkoop);
  prep("inkoop", s.inkoop);
  prep("fefo", (std::string(s.fefo) + "").c_str());
  prep("metdatum", s.metDatum);
  prep("bijwerken", s.rijBijwerken);
  prep("weg", s.rijWeg);
  prep("erbij", s.rijErbij);
  prep("log", s.log);
  prep("queueweg", s.queueWeg);
  if (!PQenterPipelineMode(c))
    throw std::runtime_error("no pipeline mode");
  bench::TPgPipeline p(c);
  const QByteArray nu = Tekst(QDateTime::currentDateTime());
  const QByteArray datum = Tekst(Datum(10));
  const auto num = [](double d) { return QByteArray::number(d, 'f', 4); };

  QElapsedTimer t;
  t.start();
  for (const rMutatie& m : mix) {
    const rRuw r = Ruw(m);
    const QByteArray art = QByteArray::number(m.artikel);
    const QByteArray loc = QByteArray::number(m.locatie);
    const double reeds = r.verhoverla == 1 ? -1.0 : r.reeds;
    // Round trip 1: the queue row in, the article taken and updated, the
    // stock rows read.
    p.SendSimple("BEGIN");
    p.Send("queue", {QByteArray::number(r.typewijziging), art, QByteArray::number(r.verhoverla), num(r.gepland),
                     num(r.reeds), m.soort == skOntvangst ? loc : QByteArray("-1"),
                     m.soort == skOntvangst ? datum : QByteArray(), QByteArray("false")});
    p.Send("lock", {art});
    if (r.typewijziging == 0)
      p.Send("verkoop", {num(r.gepland + reeds), num(r.gepland), num(reeds), num(reeds), num(r.gepland), art});
    else
      p.Send("inkoop", {num(reeds), num(0), num(reeds), num(reeds), art});
    const bool leest = m.soort != skOrder;
    if (m.soort == skOntvangst)
      p.Send("metdatum", {art, loc, datum});
    else if (leest)
      p.Send("fefo", {art, loc});
    std::vector<PGresult*> eerste = p.Sync();
    const QByteArray queueNr = PQgetvalue(eerste[1], 0, 0);
    // Round trip 2: the writes the rows ask for, the queue row out, commit.
    if (m.soort == skLevering || m.soort == skRetour) {
      PGresult* rijen = eerste.back();
      double rest = m.soort == skRetour ? -1.0 : reeds;
      const int n = m.soort == skRetour ? std::min(1, PQntuples(rijen)) : PQntuples(rijen);
      for (int i = 0; i < n && rest != 0; ++i) {
        const QByteArray nummer = PQgetvalue(rijen, i, 0);
        const double aantal = std::atof(PQgetvalue(rijen, i, 1));
        const QByteArray tht = PQgetisnull(rijen, i, 2) ? QByteArray() : QByteArray(PQgetvalue(rijen, i, 2));
        const double deel = m.soort == skRetour ? rest : std::min(aantal, rest);
        if (aantal - deel == 0)
          p.Send("weg", {art, nummer});
        else
          p.Send("bijwerken", {num(aantal - deel), nu, art, nummer});
        p.Send("log", {art, num(-deel), loc, tht});
        rest -= deel;
      }
    } else if (m.soort == skOntvangst) {
      PGresult* rij = eerste.back();
      if (PQntuples(rij) > 0)
        p.Send("bijwerken", {num(std::atof(PQgetvalue(rij, 0, 1)) + reeds), nu, art, PQgetvalue(rij, 0, 0)});
      else
        p.Send("erbij", {art, loc, num(reeds), datum, nu});
      p.Send("log", {art, num(reeds), loc, datum});
    }
    for (PGresult* res : eerste)
      PQclear(res);
    p.Send("queueweg", {queueNr});
    p.SendSimple("COMMIT");
    for (PGresult* res : p.Sync())
      PQclear(res);
  }
  const double ms = t.nsecsElapsed() / 1e6;
  PQexitPipelineMode(c);
  PQfinish(c);
  return ms;
}

// The article figures and stock rows of the mix after a run, as text, to
// check that the module and the raw loop did the same.
QString Uitkomst(TDbConnection& db, const std::vector<rMutatie>& mix, const QString& voorvoegsel) {
  QStringList uit;
  for (size_t i = 0; i < mix.size(); i += 97) {
    const TDbValue som =
        db.Execute(QStringLiteral("SELECT SUM(aantal) FROM %1artikelvoorraad WHERE artikelnr = ?").arg(voorvoegsel),
                   {mix[i].artikel})
            .Scalar();
    uit << (som.IsNull() ? QStringLiteral("-") : Currency::FromRaw(som.ToDecimalRaw()).ToText());
  }
  return uit.join(QLatin1Char(' '));
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-stock-queue"));
  int n = 4000;
  bool trace = false;
  for (int i = 1; i < argc; ++i) {
    if (i + 1 < argc && QString::fromLocal8Bit(argv[i]) == QLatin1String("--mutations"))
      n = std::max(4, QString::fromLocal8Bit(argv[i + 1]).toInt());
    // --trace: also lists the statements of one change of each kind, and
    // counts its round trips to the server.
    if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--trace"))
      trace = true;
  }
  QApplication app(argc, argv);
  QFile::remove(work + QStringLiteral("/program/bredbsrvr-base.ini"));
  QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/bredbsrvr-base.ini"),
              work + QStringLiteral("/program/bredbsrvr-base.ini"));
  bench::InstallBenchPresenter();

  const QString folder = work + QStringLiteral("/admin-100000-stock");
  if (!QFile::exists(folder + QStringLiteral("/Versions.ini"))) {
    std::printf("making %s\n", qPrintable(folder));
    QDir(folder).removeRecursively();
    bench::rBenchDataOptions options;
    options.folder = folder;
    options.articles = 100000;
    options.customers = 100;
    options.stock = true;
    bench::MakeBenchAdministration(options, Say);
    WriteDataVersion(VersionsIniFile(folder), cCurrentDataVersion);
  }
  TCentralModule central;
  central.SetAdminFolder(folder);
  try {
    for (const bool postgres : {false, true}) {
      bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("stockqueue"), QStringLiteral("100000"));
      TDataMod_Ord& dm = open.dm;
      TDbConnection& db = dm.EDBDatabase.Connection();
      TDataMod_Mut mut;
      const std::vector<rMutatie> mix = Mix(db, n);
      if (trace) {
        // The statements the module runs for one change of each kind.
        Voorbereiden(db, mix, QString());
        for (size_t k = 0; k < 4 && k < mix.size(); ++k) {
          // Its statements prepared first by a change of the same kind on
          // another article: the count is that of every later change.
          if (k + 4 < mix.size())
            DoorDeModule(mut, {mix[k + 4]});
          QStringList sqls;
          db.SetStatementHook([&](const QString& sql, const TDbResult&) { sqls << sql.left(110); });
          const qint64 rondes = db.RoundTrips();
          DoorDeModule(mut, {mix[k]});
          db.SetStatementHook({});
          Say(QStringLiteral("kind %1: %2 statements, %3 round trips")
                  .arg(k)
                  .arg(sqls.size())
                  .arg(db.RoundTrips() - rondes));
          for (const QString& q : sqls)
            Say(QStringLiteral("    ") + q);
        }
      }
      Say(QStringLiteral("making the twins"));
      bench::RawTwinsMaken(db, kTabellen);
      double module = 1e300, ruw = 1e300;
      QString viaModule, viaRuw;
      for (int pass = 0; pass < 3; ++pass) {
        Voorbereiden(db, mix, QString());
        module = std::min(module, DoorDeModule(mut, mix));
        viaModule = Uitkomst(db, mix, QString());
        Voorbereiden(db, mix, QStringLiteral("raw_"));
        const TDbConnectionParams params = dm.EDBDatabase.Params();
        ruw = std::min(ruw, postgres ? RuwPostgres(params, mix) : RuwSQLite(params.file, mix));
        viaRuw = Uitkomst(db, mix, QStringLiteral("raw_"));
        Say(QStringLiteral("pass %1: module %2 ms, raw %3 ms")
                .arg(pass + 1)
                .arg(module, 0, 'f', 0)
                .arg(ruw, 0, 'f', 0));
      }
      if (viaModule != viaRuw)
        throw std::runtime_error("the raw loop booked other stock rows than the module: " + viaModule.toStdString() +
                                 " / " + viaRuw.toStdString());
      if (db.Execute(QStringLiteral("SELECT COUNT(*) FROM voorraadqueue")).Scalar().ToInt64() != 0)
        throw std::runtime_error("changes were left in the queue");
      bench::RawTwinsWeg(db, kTabellen);
      std::printf(
          "stock-queue: %.0f mutations/s through the queue; %.0f%% of the engine's raw loop of the same writes "
          "%s\n",
          n / (module / 1000.0), 100.0 * ruw / module, postgres ? "postgresql" : "sqlite");
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-stock-queue: %s\n", e.what());
    return 1;
  }
  return 0;
}
