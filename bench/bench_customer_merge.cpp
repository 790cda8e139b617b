// bench-customer-merge [--work DIR] [--engine sqlite|postgresql] [--runs N]
//
// The merge pair of the benchmark data generator (two customers of 10,000
// sales of three lines each, with their addresses, contacts, tasks,
// contracts, free-field values, appointments, contact moments and archive
// folders) in an administration of 100,000 customers and 1,000,000 sale
// lines: the source merged into the target through the program's merge, the
// call the merge window makes, on SQLite and, moved into the benchmark
// cluster of tools/testdb, on PostgreSQL. The transaction is timed apart
// from the folder moves that follow its commit.
//
// Beside it the engine's own road runs the same statements in one
// transaction on bare twins of the tables the merge touches (same columns,
// collations and indexes; no triggers, no domains): SQLite through its C API
// with prepared statements; PostgreSQL through libpq, the locking reads in
// one round trip and the writes with the commit pipelined in a second. Every
// run starts from a fresh copy of the administration (N runs, 3 unless
// told; the medians count); a run whose rows differ between the two roads
// stops the benchmark.
// Prints per engine:
//   customer-merge: 10,000 sales moved in T ms in one transaction, folders F ms; ratio to the raw statements Q <engine>
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"
#include "benchdata/U_BenchRaw.h"

#include "data/administrations/U_Archief.h"
#include "foundation/U_files.h"
#include "relations/U_KlantenSamenvoegen.h"
#include "shell/services/U_CentralModule.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace brevanto;
using bench::Say;

namespace {

int gRuns = 3;

// Every table the merge reads or writes.
const char* const kTabellen[] = {
    "Klanten",        "Adressen",           "Contactpersonen", "Verkoophandelingen", "Verkoop",
    "Taken",          "klantcontract",      "orderpattern",    "subscription",       "Agenda",
    "lijsten",        "klantaccountlinks",  "Bestanden",       "KlantenVrijevelden", "kortingsboncust",
    "klantenlimshop", "kel_klant_menutype", "Klantcriteria"};

// A statement's value: a number or a text (the raw roads bind them as such).
struct rWaarde {
  bool tekst = false;
  qint64 getal = 0;
  QByteArray t;
};
rWaarde G(qint64 n) {
  return {false, n, QByteArray::number(n)};
}
rWaarde T(const QByteArray& t) {
  return {true, 0, t};
}

struct rStatement {
  std::string sql;  // "?" placeholders, on the twins
  std::vector<rWaarde> waarden;
};

// The merge's writes of one source into its target, on the twins, in the
// order the program runs them; the credit only when the source has one
// (tegoed: its stored text, empty for none).
std::vector<rStatement> Schrijfstatements(qint64 bron, qint64 doel, const QByteArray& tegoed) {
  std::vector<rStatement> s;
  s.push_back({"DELETE FROM raw_adressen WHERE relatietype = ? AND relatienummer = ? AND adrestype = ?",
               {T("K"), G(bron), T("F")}});
  s.push_back(
      {"UPDATE raw_adressen SET relatienummer = ?, volgorde = volgorde + ?, omschrijving = "
       "SUBSTR(COALESCE(omschrijving, '') || CAST(? AS VARCHAR(20)), 1, 75) WHERE relatietype = ? AND "
       "relatienummer = ?",
       {G(doel), G(100), T(" " + QByteArray::number(bron)), T("K"), G(bron)}});
  s.push_back(
      {"UPDATE raw_contactpersonen SET relatienummer = ?, volgorde = volgorde + ? WHERE relatietype = ? AND "
       "relatienummer = ?",
       {G(doel), G(100), T("K"), G(bron)}});
  s.push_back({"UPDATE raw_verkoophandelingen SET klantnr = ? WHERE klantnr = ?", {G(doel), G(bron)}});
  s.push_back({"UPDATE raw_verkoop SET klantnr = ? WHERE klantnr = ?", {G(doel), G(bron)}});
  const std::pair<const char*, const char*> verwijzingen[] = {
      {"taken", "klantnummer"},        {"klantcontract", "klantnr"}, {"orderpattern", "customer"},
      {"subscription", "klantnr"},     {"agenda", "contactnummer"},  {"lijsten", "klantnummer"},
      {"klantaccountlinks", "klantnr"}};
  for (const auto& [tabel, kolom] : verwijzingen)
    s.push_back(
        {std::string("UPDATE raw_") + tabel + " SET " + kolom + " = ? WHERE " + kolom + " = ?", {G(doel), G(bron)}});
  s.push_back({"UPDATE raw_bestanden SET code = ? WHERE datasource = 1 AND code = ?",
               {T(QByteArray::number(doel)), T(QByteArray::number(bron))}});
  const std::tuple<const char*, const char*, const char*> sleutels[] = {{"klantenvrijevelden", "klantnr", "vrijveldnr"},
                                                                        {"kortingsboncust", "klantnr", "bonnr"},
                                                                        {"klantenlimshop", "klantnr", "mshop"},
                                                                        {"kel_klant_menutype", "klantnr", "menutype"}};
  for (const auto& [tabel, klant, sleutel] : sleutels) {
    const std::string t = std::string("raw_") + tabel;
    s.push_back({"DELETE FROM " + t + " WHERE " + klant + " = ? AND " + sleutel + " IN (SELECT d." + sleutel +
                     " FROM " + t + " d WHERE d." + klant + " = ?)",
                 {G(bron), G(doel)}});
    s.push_back({"UPDATE " + t + " SET " + klant + " = ? WHERE " + klant + " = ?", {G(doel), G(bron)}});
  }
  if (!tegoed.isEmpty())
    s.push_back({"UPDATE raw_klanten SET declaratietegoed = COALESCE(declaratietegoed, 0) + ? WHERE nummer = ?",
                 {T(tegoed), G(doel)}});
  s.push_back({"DELETE FROM raw_klantcriteria WHERE klantnummer = ?", {G(bron)}});
  s.push_back({"DELETE FROM raw_klanten WHERE nummer = ?", {G(bron)}});
  return s;
}

// The place of a write among those prepared (by its text: without a credit
// its statement is left out).
size_t Voorbereid(const std::vector<rStatement>& voorbereid, const rStatement& s) {
  for (size_t i = 0; i < voorbereid.size(); ++i)
    if (voorbereid[i].sql == s.sql)
      return i;
  throw std::logic_error("a write that was not prepared");
}

std::string Vergrendeld(const char* sql, bool postgres) {
  return std::string(sql) + (postgres ? " FOR UPDATE NOWAIT" : "");
}
const char* const kKlantenLezen = "SELECT nummer, declaratietegoed FROM raw_klanten WHERE nummer IN (?, ?)";
const char* const kVerkopenLezen = "SELECT nummer FROM raw_verkoophandelingen WHERE klantnr = ?";

// SQLite through its C API: the locking reads, then the writes, in one
// transaction (ms).
double RuwSQLite(const QString& file, qint64 bron, qint64 doel) {
  bench::TRawSQLite raw(file);
  const auto prep = [&](const std::string& sql) { return raw.Prepare(sql.c_str()); };
  const auto binden = [](sqlite3_stmt* st, const std::vector<rWaarde>& w) {
    for (size_t i = 0; i < w.size(); ++i) {
      const int n = static_cast<int>(i + 1);
      if (w[i].tekst)
        sqlite3_bind_text(st, n, w[i].t.constData(), static_cast<int>(w[i].t.size()), SQLITE_TRANSIENT);
      else
        sqlite3_bind_int64(st, n, w[i].getal);
    }
  };
  const auto klaar = [&](sqlite3_stmt* st) { raw.Klaar(st); };
  sqlite3_stmt* begin = prep("BEGIN IMMEDIATE");
  sqlite3_stmt* commit = prep("COMMIT");
  sqlite3_stmt* klanten = prep(kKlantenLezen);
  sqlite3_stmt* verkopen = prep(kVerkopenLezen);
  // The writes as they stand with a credit (the pair has one), prepared
  // before the clock runs; the credit is bound as the engine stores it.
  const std::vector<rStatement> schrijven = Schrijfstatements(bron, doel, "0");
  std::vector<sqlite3_stmt*> geschreven;
  for (const rStatement& s : schrijven)
    geschreven.push_back(prep(s.sql));
  QElapsedTimer klok;
  klok.start();
  klaar(begin);
  sqlite3_bind_int64(klanten, 1, bron);
  sqlite3_bind_int64(klanten, 2, doel);
  QByteArray tegoed;
  bool bronGevonden = false;
  while (sqlite3_step(klanten) == SQLITE_ROW)
    if (sqlite3_column_int64(klanten, 0) == bron) {
      bronGevonden = true;
      if (sqlite3_column_type(klanten, 1) != SQLITE_NULL)
        tegoed = reinterpret_cast<const char*>(sqlite3_column_text(klanten, 1));
    }
  sqlite3_reset(klanten);
  if (!bronGevonden)
    throw std::runtime_error("the raw road did not find the source");
  std::vector<qint64> verkoopNummers;
  sqlite3_bind_int64(verkopen, 1, bron);
  while (sqlite3_step(verkopen) == SQLITE_ROW)
    verkoopNummers.push_back(sqlite3_column_int64(verkopen, 0));
  sqlite3_reset(verkopen);
  const bool metTegoed = !tegoed.isEmpty() && tegoed.toDouble() != 0;
  for (const rStatement& s : Schrijfstatements(bron, doel, metTegoed ? tegoed : QByteArray())) {
    sqlite3_stmt* st = geschreven[Voorbereid(schrijven, s)];
    binden(st, s.waarden);
    klaar(st);
  }
  klaar(commit);
  const double ms = klok.nsecsElapsed() / 1e6;
  if (verkoopNummers.size() != static_cast<size_t>(bench::kMergePairSales))
    throw std::runtime_error("the raw road read another number of sales");
  return ms;
}

// PostgreSQL through libpq: the locking reads in one round trip, the writes
// and the commit pipelined in the second (ms).
double RuwPostgres(const TDbConnectionParams& params, qint64 bron, qint64 doel) {
  PGconn* c = bench::RawPostgresConnection(params);
  struct TSluiten {
    PGconn* c;
    ~TSluiten() { PQfinish(c); }
  } sluiten{c};
  const auto voorbereiden = [&](const char* naam, const std::string& sql) {
    bench::PgVoorbereiden(c, naam, sql.c_str());
  };
  voorbereiden("klanten", Vergrendeld(kKlantenLezen, true));
  voorbereiden("verkopen", Vergrendeld(kVerkopenLezen, true));
  // The writes as they stand with a credit (the one the pair has); their
  // values are sent with them.
  const std::vector<rStatement> schrijven = Schrijfstatements(bron, doel, "0");
  for (size_t i = 0; i < schrijven.size(); ++i)
    voorbereiden(("s" + std::to_string(i)).c_str(), schrijven[i].sql);
  if (!PQenterPipelineMode(c))
    throw std::runtime_error("no pipeline mode");
  bench::TPgPipeline pipe(c);
  const auto wissen = [](std::vector<PGresult*>& rs) {
    for (PGresult* r : rs)
      PQclear(r);
  };
  QElapsedTimer klok;
  klok.start();
  pipe.SendSimple("BEGIN");
  pipe.Send("klanten", {QByteArray::number(bron), QByteArray::number(doel)});
  pipe.Send("verkopen", {QByteArray::number(bron)});
  std::vector<PGresult*> rs = pipe.Sync();
  QByteArray tegoed;
  bool bronGevonden = false;
  for (int i = 0; i < PQntuples(rs[1]); ++i)
    if (QByteArray(PQgetvalue(rs[1], i, 0)).toLongLong() == bron) {
      bronGevonden = true;
      if (!PQgetisnull(rs[1], i, 1))
        tegoed = PQgetvalue(rs[1], i, 1);
    }
  std::vector<qint64> verkoopNummers;
  for (int i = 0; i < PQntuples(rs[2]); ++i)
    verkoopNummers.push_back(QByteArray(PQgetvalue(rs[2], i, 0)).toLongLong());
  wissen(rs);
  if (!bronGevonden)
    throw std::runtime_error("the raw road did not find the source");
  const bool metTegoed = !tegoed.isEmpty() && tegoed.toDouble() != 0;
  const std::vector<rStatement> nu = Schrijfstatements(bron, doel, metTegoed ? tegoed : QByteArray());
  for (const rStatement& s : nu) {
    std::vector<QByteArray> waarden;
    for (const rWaarde& w : s.waarden)
      waarden.push_back(w.t);
    pipe.Send(("s" + std::to_string(Voorbereid(schrijven, s))).c_str(), waarden);
  }
  pipe.SendSimple("COMMIT");
  rs = pipe.Sync();
  wissen(rs);
  const double ms = klok.nsecsElapsed() / 1e6;
  PQexitPipelineMode(c);
  if (verkoopNummers.size() != static_cast<size_t>(bench::kMergePairSales))
    throw std::runtime_error("the raw road read another number of sales");
  return ms;
}

// What each road left of the pair, table by table, as text: the rows that
// point at the source or the target, with the columns the merge sets.
QString Rijen(TDbConnection& db, const QString& voor, qint64 bron, qint64 doel) {
  struct rBlik {
    const char* tabel;
    const char* kolommen;
    const char* waar;
    bool tekst;  // the customer as text
  };
  static const rBlik kBlikken[] = {
      {"klanten", "nummer, declaratietegoed", "nummer IN (?, ?)", false},
      {"adressen", "nummer, relatienummer, adrestype, volgorde, omschrijving",
       "relatietype = 'K' AND relatienummer IN (?, ?)", false},
      {"contactpersonen", "nummer, relatienummer, volgorde", "relatietype = 'K' AND relatienummer IN (?, ?)", false},
      {"verkoophandelingen", "klantnr, COUNT(*), SUM(nummer)", "klantnr IN (?, ?) GROUP BY klantnr", false},
      {"verkoop", "klantnr, COUNT(*), SUM(nummer), SUM(verkoophandelingnr)", "klantnr IN (?, ?) GROUP BY klantnr",
       false},
      {"taken", "klantnummer, COUNT(*), SUM(nummer)", "klantnummer IN (?, ?) GROUP BY klantnummer", false},
      {"klantcontract", "nummer, klantnr", "klantnr IN (?, ?)", false},
      {"orderpattern", "customer, COUNT(*)", "customer IN (?, ?) GROUP BY customer", false},
      {"subscription", "klantnr, COUNT(*)", "klantnr IN (?, ?) GROUP BY klantnr", false},
      {"agenda", "contactnummer, COUNT(*), SUM(id)", "contactnummer IN (?, ?) GROUP BY contactnummer", false},
      {"lijsten", "nummer, klantnummer", "klantnummer IN (?, ?)", false},
      {"klantaccountlinks", "klantnr, COUNT(*)", "klantnr IN (?, ?) GROUP BY klantnr", false},
      {"bestanden", "code, nummer, filename", "datasource = 1 AND code IN (?, ?)", true},
      {"klantenvrijevelden", "klantnr, vrijveldnr, tekst", "klantnr IN (?, ?)", false},
      {"kortingsboncust", "klantnr, bonnr", "klantnr IN (?, ?)", false},
      {"klantenlimshop", "klantnr, mshop", "klantnr IN (?, ?)", false},
      {"kel_klant_menutype", "klantnr, menutype", "klantnr IN (?, ?)", false},
      {"klantcriteria", "klantnummer, omschrijving", "klantnummer IN (?, ?)", false}};
  QString uit;
  for (const rBlik& b : kBlikken) {
    const QList<TDbValue> w =
        b.tekst ? QList<TDbValue>{QString::number(bron), QString::number(doel)} : QList<TDbValue>{bron, doel};
    const TDbResult r =
        db.Execute(QStringLiteral("SELECT %1 FROM %2%3 WHERE %4 ORDER BY 1, 2")
                       .arg(QLatin1String(b.kolommen), voor, QLatin1String(b.tabel), QLatin1String(b.waar)),
                   w);
    uit += QLatin1String(b.tabel) + QStringLiteral(":\n");
    for (const TDbRow& rij : r.rows) {
      QStringList velden;
      for (const TDbValue& v : rij)
        velden << (v.IsNull() ? QStringLiteral("-") : v.ToText());
      uit += QStringLiteral("  ") + velden.join(QStringLiteral(" | ")) + QLatin1Char('\n');
    }
  }
  return uit;
}

// The files under a folder.
int Bestanden(const QString& map) {
  return QFileInfo(map).isDir() ? CountFilesRecursive(map) : 0;
}

struct rRun {
  double ms = 0, mappenMs = 0, ruwMs = 0;
};

rRun EenRun(TCentralModule& central, bool postgres, int run) {
  // A fresh copy of the administration, folders and all: the merge changes
  // both.
  const QString bron = central.AdminFolder;
  QTemporaryDir kopie(bron + QStringLiteral("-run-XXXXXX"));
  if (!kopie.isValid() || !CopyFolderTree(bron, kopie.path(), true))
    throw std::runtime_error("the administration could not be copied");
  struct TTerug {
    TCentralModule& central;
    QString map;
    ~TTerug() { central.SetAdminFolder(map); }
  } terug{central, bron};
  central.SetAdminFolder(kopie.path());
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("customermerge"), QString::number(run));
  TDbConnection& db = open.dm.EDBDatabase.Connection();
  const bench::rMergePair pair = bench::MergePair(db);
  bench::RawTwinsMaken(db, kTabellen);
  db.Execute(QStringLiteral("ANALYZE"));

  // The documents the source has before: they must all be the target's after.
  int bronMappen = 0;
  for (int soort = otPrijsofferte; soort <= otExtraDocument; ++soort)
    bronMappen += Bestanden(GeefArchiefMap(static_cast<TVerkoopdocumentType>(soort), pair.source, -1));
  const int bronDocs = Bestanden(GeefArchiefMapContactdocs(1, pair.source));
  const auto allesVanDoel = [&] {
    int n = 0;
    for (int soort = otPrijsofferte; soort <= otExtraDocument; ++soort)
      n += Bestanden(GeefArchiefMap(static_cast<TVerkoopdocumentType>(soort), pair.target, -1));
    return n + Bestanden(GeefArchiefMapContactdocs(1, pair.target));
  };
  const int doelVoor = allesVanDoel();
  if (bronMappen == 0 || bronDocs == 0)
    throw std::runtime_error("the merge pair has no documents");

  rRun uit;
  QElapsedTimer klok;
  qint64 gecommit = -1;
  KlantenSamenvoegen_SetTestHook([&](const char* punt) {
    if (QByteArray(punt) == "mappen") {
      gecommit = klok.nsecsElapsed();
      bench::PerfMeten(false);
    }
  });
  bench::PerfMeten(true);
  klok.start();
  const rSamenvoegUitkomst u = KlantenSamenvoegen(db, {pair.source}, pair.target);
  const qint64 einde = klok.nsecsElapsed();
  bench::PerfMeten(false);
  KlantenSamenvoegen_SetTestHook({});
  if (!u.Gelukt() || u.samengevoegd != QList<int>{pair.source} || gecommit < 0)
    throw std::runtime_error(QStringLiteral("the merge failed: %1").arg(u.fout).toStdString());
  if (!u.nietVerplaatst.isEmpty())
    throw std::runtime_error(
        QStringLiteral("folders were not moved: %1").arg(u.nietVerplaatst.join(QStringLiteral(", "))).toStdString());
  if (allesVanDoel() != doelVoor + bronMappen + bronDocs)
    throw std::runtime_error("the source's documents did not all arrive at the target");
  uit.ms = gecommit / 1e6;
  uit.mappenMs = (einde - gecommit) / 1e6;

  const TDbConnectionParams params = open.dm.EDBDatabase.Params();
  uit.ruwMs =
      postgres ? RuwPostgres(params, pair.source, pair.target) : RuwSQLite(params.file, pair.source, pair.target);
  const QString ons = Rijen(db, QString(), pair.source, pair.target);
  const QString ruw = Rijen(db, QStringLiteral("raw_"), pair.source, pair.target);
  bench::RawTwinsWeg(db, kTabellen);
  if (ons != ruw) {
    std::fprintf(stderr, "our road:\n%s\nthe raw statements:\n%s\n", qPrintable(ons), qPrintable(ruw));
    throw std::runtime_error("our road and the raw statements left different rows");
  }
  Say(QStringLiteral("run %1: transaction %2 ms, folders %3 ms, raw statements %4 ms")
          .arg(run)
          .arg(uit.ms, 0, 'f', 1)
          .arg(uit.mappenMs, 0, 'f', 1)
          .arg(uit.ruwMs, 0, 'f', 1));
  return uit;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (QByteArray(argv[i]) == "--runs")
      gRuns = std::max(1, QByteArray(argv[i + 1]).toInt());
  return bench::SizeBenchLoop(
      argc, argv, "bench-customer-merge", QStringLiteral("/tmp/brevanto-bench-customermerge"),
      [](bench::rBenchDataOptions& options, int klanten) {
        options.articles = 1000;
        options.customers = klanten;
        options.salesLines = klanten * 10;
        options.customerExtras = true;
        options.mergePair = true;
      },
      [](TCentralModule& central, bool postgres, const QString&, const QString& groot) {
        central.SetAdminFolder(groot);
        std::vector<double> ms, mappen, ruw;
        for (int run = 1; run <= gRuns; ++run) {
          const rRun r = EenRun(central, postgres, run);
          ms.push_back(r.ms);
          mappen.push_back(r.mappenMs);
          ruw.push_back(r.ruwMs);
        }
        const double t = bench::Mediaan(ms);
        std::printf(
            "customer-merge: 10,000 sales moved in %.0f ms in one transaction, folders %.0f ms; ratio to the "
            "raw statements %.2f %s\n",
            t, bench::Mediaan(mappen), t / std::max(1e-9, bench::Mediaan(ruw)), postgres ? "postgresql" : "sqlite");
      },
      100000);
}
