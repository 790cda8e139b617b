// bench-bulk-price-change [--work DIR] [--articles N] [--passes P] [--engine sqlite|postgresql]
//
// The bulk price change on an administration of 100,000 articles made by the
// benchmark data generator (three tiers on one in three, option lines,
// purchase prices, margins on every level), on SQLite and, moved into the
// benchmark cluster of tools/testdb, on PostgreSQL:
//   standard: +10 % with tiers and options over every group node with its
//             subgroups, one run per group, progress callback live;
//   margin:   the prices from the purchase price and the deepest level's
//             margin over all groups, rounded to one decimal.
// Beside each, the same change done by the engine's own UPDATE statements in
// one transaction (the SQLite C API, libpq). Then a margin run cancelled
// halfway, and the time from the cancel to the run's return. Prints per
// engine and page:
//   bulk-price-change: N articles/s over 100,000 articles (standard|margin); ratio to the engine's own UPDATE R
//   bulk-price-change: cancel halfway answered in X ms, prices unchanged
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "catalogue/U_PrijzenWijzigen.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/db/U_DbSQLite.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace brevanto;
using bench::Mediaan;
using bench::Say;

namespace {

// The same change as the program's road, as set-based statements: the
// rounding is the engine's ROUND, the publication mark as the program sets
// it. "?1" is the group; the option lines of the first five lists.
QString Tiers() {
  QStringList sets{QStringLiteral("Prijs = CASE WHEN Prijs <> 0 THEN ROUND(Prijs * 1.1, 2) ELSE Prijs END")};
  sets << QStringLiteral(
      "GrootafnamePrijs = CASE WHEN GrootafnamePrijs <> 0 THEN ROUND(GrootafnamePrijs * 1.1, 2) ELSE "
      "GrootafnamePrijs END");
  for (int i = 2; i <= 10; ++i)
    sets << QStringLiteral(
                "GrootafnamePrijs%1 = CASE WHEN GrootafnamePrijs%1 <> 0 THEN ROUND(GrootafnamePrijs%1 * "
                "1.1, 2) ELSE GrootafnamePrijs%1 END")
                .arg(i);
  return sets.join(QStringLiteral(", "));
}

std::vector<std::string> StandaardSql(bool postgres) {
  const QString groep = postgres ? QStringLiteral("$1") : QStringLiteral("?1");
  std::vector<std::string> s;
  s.push_back((QStringLiteral("UPDATE Artikels SET ") + Tiers() +
               QStringLiteral(", Publicatiestatus = CASE WHEN Publicatiestatus = 1 THEN 1 ELSE 3 END, editedon = "
                              "CURRENT_TIMESTAMP WHERE Artikelgroep = ") +
               groep)
                  .toStdString());
  for (int lijst = 1; lijst <= 5; ++lijst)
    s.push_back(QStringLiteral("UPDATE Artikeloptieregels%1 SET Prijs = ROUND(Prijs * 1.1, 2) WHERE Prijs <> 0 AND "
                               "Artikelnr IN (SELECT Nummer FROM Artikels WHERE Artikelgroep = %2)")
                    .arg(lijst)
                    .arg(groep)
                    .toStdString());
  return s;
}

std::string MargeSql() {
  const QString m = QStringLiteral(
      "(CASE WHEN Subcategorie IS NOT NULL THEN (SELECT S.Marge FROM Subcategorieen S WHERE S.Subcategorienr = "
      "Artikels.Subcategorie) WHEN Categorie IS NOT NULL THEN (SELECT C.Marge FROM Categorieen C WHERE "
      "C.Categorienr = Artikels.Categorie) ELSE (SELECT G.Marge FROM Artikelgroepen G WHERE G.Artikelgroepnr = "
      "Artikels.Artikelgroep) END)");
  return (QStringLiteral("UPDATE Artikels SET Prijs = ROUND(ROUND(Inkoopprijs * (100 + %1) / 100, 1), 2), "
                         "Publicatiestatus = CASE WHEN Publicatiestatus = 1 THEN 1 ELSE 3 END, editedon = "
                         "CURRENT_TIMESTAMP WHERE Inkoopprijs <> 0 AND %1 <> 0")
              .arg(m))
      .toStdString();
}

// The engine's own loop: one transaction with the statements, per group for
// the standard page.
double RuwSQLite(const QString& file, const std::vector<qint64>& groepen, bool marge) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open the database file");
  sqlite3_create_collation_v2(db, "UNI_CI", SQLITE_UTF8, nullptr, &UniCiCollationCallback, nullptr);
  sqlite3_busy_timeout(db, 10000);
  const std::vector<std::string> sql = marge ? std::vector<std::string>{MargeSql()} : StandaardSql(false);
  std::vector<sqlite3_stmt*> st;
  for (const std::string& s : sql) {
    sqlite3_stmt* p = nullptr;
    if (sqlite3_prepare_v2(db, s.c_str(), -1, &p, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    st.push_back(p);
  }
  QElapsedTimer t;
  t.start();
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  const auto stap = [&](sqlite3_stmt* p) {
    if (sqlite3_step(p) != SQLITE_DONE)
      throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_reset(p);
  };
  if (marge) {
    stap(st[0]);
  } else {
    for (const qint64 g : groepen)
      for (sqlite3_stmt* p : st) {
        sqlite3_bind_int64(p, 1, g);
        stap(p);
      }
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const double s = t.nsecsElapsed() / 1e9;
  for (sqlite3_stmt* p : st)
    sqlite3_finalize(p);
  sqlite3_close_v2(db);
  return s;
}

double RuwPostgres(const TDbConnectionParams& params, const std::vector<qint64>& groepen, bool marge) {
  PGconn* c = bench::RawPostgresConnection(params);
  const std::vector<std::string> sql = marge ? std::vector<std::string>{MargeSql()} : StandaardSql(true);
  for (size_t i = 0; i < sql.size(); ++i)
    PQclear(PQprepare(c, ("s" + std::to_string(i)).c_str(), sql[i].c_str(), marge ? 0 : 1, nullptr));
  const auto uit = [&](PGresult* r) {
    const ExecStatusType status = PQresultStatus(r);
    const std::string fout = PQresultErrorMessage(r);
    PQclear(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      PQfinish(c);
      throw std::runtime_error(fout);
    }
  };
  QElapsedTimer t;
  t.start();
  uit(PQexec(c, "BEGIN"));
  if (marge) {
    uit(PQexecPrepared(c, "s0", 0, nullptr, nullptr, nullptr, 0));
  } else {
    for (const qint64 g : groepen) {
      const std::string waarde = std::to_string(g);
      const char* w[] = {waarde.c_str()};
      for (size_t i = 0; i < sql.size(); ++i)
        uit(PQexecPrepared(c, ("s" + std::to_string(i)).c_str(), 1, w, nullptr, nullptr, 0));
    }
  }
  uit(PQexec(c, "COMMIT"));
  const double s = t.nsecsElapsed() / 1e9;
  PQfinish(c);
  return s;
}

struct rPagina {
  double artikelenPerSeconde = 0;
  double verhouding = 0;
};

struct rUitkomst {
  rPagina standaard, marge;
  double annuleerMs = 0;
  bool ongewijzigd = false;
  qint64 artikelen = 0;
};

rUitkomst Meten(TCentralModule& central, bool postgres, int passes) {
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("bulkprice"), QStringLiteral("100000"));
  TDataMod_Ord& dm = open.dm;
  TDbConnection& db = dm.EDBDatabase.Connection();
  std::vector<qint64> groepen;
  for (const TDbRow& r : db.Execute(QStringLiteral("SELECT Artikelgroepnr FROM Artikelgroepen ORDER BY "
                                                   "Artikelgroepnr"))
                             .rows)
    groepen.push_back(r[0].ToInt64());
  rUitkomst u;
  u.artikelen = db.Execute(QStringLiteral("SELECT COUNT(*) FROM Artikels")).Scalar().ToInt64();
  const TDbConnectionParams params = dm.EDBDatabase.Params();
  const auto ruw = [&](bool marge) {
    return postgres ? RuwPostgres(params, groepen, marge) : RuwSQLite(params.file, groepen, marge);
  };

  // standard: every group node with its subgroups.
  std::vector<double> ons, engine;
  qint64 roepen = 0, gewijzigd = 0;
  for (int pass = 0; pass < passes; ++pass) {
    engine.push_back(ruw(false));
    rStandaardPrijsOpties o;
    o.opslag = Currency::FromInteger(10);
    QElapsedTimer t;
    t.start();
    gewijzigd = 0;
    for (const qint64 g : groepen) {
      const rPrijsWijzigingUitkomst r =
          PrijzenWijzigenStandaard(db, {TDbValue(g), TDbValue(), TDbValue()}, o, [&](int) {
            ++roepen;
            return true;
          });
      if (r.status != rPrijsWijzigingUitkomst::Gedaan)
        throw std::runtime_error("standard run failed: " + r.melding.toStdString());
      gewijzigd += r.artikelen;
    }
    ons.push_back(t.nsecsElapsed() / 1e9);
    Say(QStringLiteral("standard pass %1: ours %2 s (%3 articles, %4 progress calls), engine %5 s")
            .arg(pass + 1)
            .arg(ons.back(), 0, 'f', 2)
            .arg(gewijzigd)
            .arg(roepen)
            .arg(engine.back(), 0, 'f', 2));
  }
  u.standaard = {u.artikelen / Mediaan(ons), Mediaan(engine) / Mediaan(ons)};

  // margin: all groups, rounded to one decimal.
  ons.clear();
  engine.clear();
  for (int pass = 0; pass < passes; ++pass) {
    engine.push_back(ruw(true));
    // The engine's statement left the prices where ours finds them equal:
    // raise them first so that ours writes every price again, as the
    // engine's statement did.
    db.Execute(QStringLiteral("UPDATE Artikels SET Prijs = Prijs + 1"));
    rMargePrijsOpties o;
    o.bereik = tMargeBereik::AlleGroepen;
    QElapsedTimer t;
    t.start();
    const rPrijsWijzigingUitkomst r =
        PrijzenWijzigenMarge(db, {TDbValue(groepen.front()), TDbValue(), TDbValue()}, o, [&](int) { return true; });
    ons.push_back(t.nsecsElapsed() / 1e9);
    if (r.status != rPrijsWijzigingUitkomst::Gedaan)
      throw std::runtime_error("margin run failed: " + r.melding.toStdString());
    Say(QStringLiteral("margin pass %1: ours %2 s (%3 articles), engine %4 s")
            .arg(pass + 1)
            .arg(ons.back(), 0, 'f', 2)
            .arg(r.artikelen)
            .arg(engine.back(), 0, 'f', 2));
  }
  u.marge = {u.artikelen / Mediaan(ons), Mediaan(engine) / Mediaan(ons)};

  // A margin run over everything, cancelled once half of it is written.
  db.Execute(QStringLiteral("UPDATE Artikels SET Prijs = Prijs + 1"));
  const QString som = QStringLiteral("SELECT SUM(Prijs) FROM Artikels");
  const qint64 voor = db.Execute(som).Scalar().ToDecimalRaw();
  std::vector<double> annuleren;
  for (int pass = 0; pass < passes; ++pass) {
    QElapsedTimer sinds;
    rMargePrijsOpties o;
    o.bereik = tMargeBereik::AlleGroepen;
    const rPrijsWijzigingUitkomst r =
        PrijzenWijzigenMarge(db, {TDbValue(groepen.front()), TDbValue(), TDbValue()}, o, [&](int procent) {
          if (procent < 50)
            return true;
          sinds.start();
          return false;
        });
    annuleren.push_back(sinds.nsecsElapsed() / 1e6);
    if (r.status != rPrijsWijzigingUitkomst::Geannuleerd)
      throw std::runtime_error("the cancelled run did not stop");
  }
  u.annuleerMs = Mediaan(annuleren);
  u.ongewijzigd = db.Execute(som).Scalar().ToDecimalRaw() == voor;
  return u;
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-bulkprice"));
  QApplication app(argc, argv);
  bench::InstallProgramIni(work);

  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption workOption = bench::WorkOption();
  const QCommandLineOption articlesOption = bench::ArticlesOption(QStringLiteral("100000"));
  const QCommandLineOption passesOption(QStringLiteral("passes"), QStringLiteral("Timed passes (the median counts)."),
                                        QStringLiteral("P"), QStringLiteral("3"));
  const QCommandLineOption engineOption(QStringLiteral("engine"), QStringLiteral("Only this engine."),
                                        QStringLiteral("ENGINE"));
  parser.addOptions({workOption, articlesOption, passesOption, engineOption});
  parser.process(app);
  bench::InstallBenchPresenter();
  const int articles = std::max(100, parser.value(articlesOption).toInt());
  const int passes = std::max(1, parser.value(passesOption).toInt());

  TCentralModule central;
  int rc = 0;
  try {
    const QString folder = bench::BenchAdministratie(work, articles, [](bench::rBenchDataOptions& options, int n) {
      bench::PriceAdministrationOptions(options, n);
      options.catalogueExtras = true;
    });
    const QString aantal = QLocale(QLocale::English).toString(articles);
    for (const bool postgres : {false, true}) {
      if (!bench::EngineMeten(postgres))
        continue;
      // Each engine starts from the generator's prices.
      const QString kopie = work + QStringLiteral("/run-") + (postgres ? QStringLiteral("pg") : QStringLiteral("lite"));
      QDir(kopie).removeRecursively();
      if (std::system(qPrintable(QStringLiteral("cp -a '%1' '%2'").arg(folder, kopie))) != 0)
        throw std::runtime_error("cannot copy the administration");
      central.SetAdminFolder(kopie);
      const rUitkomst u = Meten(central, postgres, passes);
      central.SetAdminFolder(QString());
      QDir(kopie).removeRecursively();
      const char* engine = postgres ? "postgresql" : "sqlite";
      std::printf(
          "bulk-price-change: %.0f articles/s over %s articles (standard); ratio to the engine's own UPDATE "
          "%.2f %s\n",
          u.standaard.artikelenPerSeconde, qPrintable(aantal), u.standaard.verhouding, engine);
      std::printf(
          "bulk-price-change: %.0f articles/s over %s articles (margin); ratio to the engine's own UPDATE "
          "%.2f %s\n",
          u.marge.artikelenPerSeconde, qPrintable(aantal), u.marge.verhouding, engine);
      std::printf("bulk-price-change: cancel halfway answered in %.0f ms, prices %s %s\n", u.annuleerMs,
                  u.ongewijzigd ? "unchanged" : "CHANGED", engine);
      std::fflush(stdout);
      if (!u.ongewijzigd)
        rc = 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-bulk-price-change: %s\n", e.what());
    rc = 1;
  }
  central.SetAdminFolder(QString());
  return rc;
}
