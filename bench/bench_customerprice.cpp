// bench-customer-price [--work DIR] [--articles N] [--prices P]
//
// The price of an article for a customer on an administration of 10,000
// articles made by the benchmark data generator with discount schemes,
// quantity tiers, price types, levies and discount categories, for the
// customer with a price type and a discount form, over a fixed mix of
// articles and quantities (returns included), on SQLite and, moved into the
// benchmark cluster of tools/testdb, on PostgreSQL. Beside it the same rows
// read whole by key, one statement at a time, through the engine's own
// prepared statements (the SQLite C API, libpq). Prints per engine:
//   customer-price: N prices/s for 10,000 articles with discount schemes; ratio to reading the same rows Q <engine>
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "catalogue/U_Prijs.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_Mappen.h"
#include "platform/db/U_DbSQLite.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <vector>

using namespace brevanto;
using bench::Mediaan;
using bench::Say;

namespace {

// One price of the mix, with what the reference loop binds (taken from the
// article beforehand, not timed).
struct rPrijsVraag {
  int artikel = 0;
  Currency aantal;
  int schema = 0;
};

struct rMix {
  int klant = 0;
  QString vorm;
  std::vector<rPrijsVraag> vragen;
};

rMix Mix(TDbConnection& db, int prijzen) {
  rMix mix;
  const TDbResult k = db.Execute(
      QStringLiteral("SELECT Nummer, Kortingsvorm FROM Klanten WHERE Prijssoort = 1 ORDER BY Nummer LIMIT 1"));
  if (k.IsEmpty())
    throw std::runtime_error("no customer with a price type");
  mix.klant = static_cast<int>(k.rows[0][0].ToInt64());
  mix.vorm = k.rows[0][1].ToText();
  const TDbResult a = db.Execute(QStringLiteral("SELECT Nummer, Kortingschema FROM Artikels ORDER BY Nummer"));
  std::mt19937 rng(11);
  std::uniform_int_distribution<size_t> kies(0, a.rows.size() - 1);
  static const int kAantallen[] = {1, 3, 6, 12, 30, 60, 150, -2};
  for (int i = 0; i < prijzen; ++i) {
    const TDbRow& r = a.rows[kies(rng)];
    mix.vragen.push_back(
        {static_cast<int>(r[0].ToInt64()), Currency::FromInteger(kAantallen[i % 8]), static_cast<int>(r[1].ToInt64())});
  }
  return mix;
}

// The rows a price reads, whole, by key.
const char* const kSqlSQLite[] = {
    "SELECT * FROM Artikels WHERE Nummer = ?1",
    "SELECT * FROM Klanten WHERE Nummer = ?1",
    "SELECT * FROM Kortingschemaregels WHERE Schemanummer = ?1 ORDER BY Schemanummer, Nummer, Van",
    "SELECT * FROM Artikelprijzen WHERE ArtikelNummer = ?1 AND PrijssoortNummer = 1",
    "SELECT * FROM Kortingsvormen WHERE Naam = ?2",
    "SELECT * FROM ArtEcotaxes WHERE Artnummer = ?1",
};
const char* const kSqlPostgres[] = {
    "SELECT * FROM artikels WHERE nummer = $1",
    "SELECT * FROM klanten WHERE nummer = $1",
    "SELECT * FROM kortingschemaregels WHERE schemanummer = $1 ORDER BY schemanummer, nummer, van",
    "SELECT * FROM artikelprijzen WHERE artikelnummer = $1 AND prijssoortnummer = 1",
    "SELECT * FROM kortingsvormen WHERE naam = $1",
    "SELECT * FROM artecotaxes WHERE artnummer = $1",
};

// The key each statement binds for one price.
QByteArray Sleutel(int statement, const rPrijsVraag& v, const rMix& mix) {
  switch (statement) {
    case 1:
      return QByteArray::number(mix.klant);
    case 2:
      return QByteArray::number(v.schema);
    case 4:
      return mix.vorm.toUtf8();
    default:
      return QByteArray::number(v.artikel);
  }
}

double RawSQLite(const QString& file, const rMix& mix) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open the database file");
  sqlite3_create_collation_v2(db, "UNI_CI", SQLITE_UTF8, nullptr, &UniCiCollationCallback, nullptr);
  std::vector<sqlite3_stmt*> st;
  for (const char* sql : kSqlSQLite) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    st.push_back(s);
  }
  const QByteArray vorm = mix.vorm.toUtf8();
  QElapsedTimer t;
  t.start();
  for (const rPrijsVraag& v : mix.vragen) {
    for (size_t i = 0; i < st.size(); ++i) {
      sqlite3_stmt* s = st[i];
      if (i == 4) {
        sqlite3_bind_text(s, 2, vorm.constData(), static_cast<int>(vorm.size()), SQLITE_STATIC);
      } else {
        sqlite3_bind_int64(s, 1, i == 1 ? mix.klant : i == 2 ? v.schema : v.artikel);
      }
      while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
          sqlite3_column_text(s, c);
      sqlite3_reset(s);
    }
  }
  const double s = t.nsecsElapsed() / 1e9;
  for (sqlite3_stmt* s2 : st)
    sqlite3_finalize(s2);
  sqlite3_close_v2(db);
  return s;
}

double RawPostgres(const TDbConnectionParams& p, const rMix& mix) {
  PGconn* conn = bench::RawPostgresConnection(p);
  for (size_t i = 0; i < std::size(kSqlPostgres); ++i)
    PQclear(PQprepare(conn, ("p" + std::to_string(i)).c_str(), kSqlPostgres[i], 1, nullptr));
  QElapsedTimer t;
  t.start();
  for (const rPrijsVraag& v : mix.vragen) {
    for (size_t i = 0; i < std::size(kSqlPostgres); ++i) {
      const QByteArray sleutel = Sleutel(static_cast<int>(i), v, mix);
      const char* waarden[] = {sleutel.constData()};
      PGresult* r = PQexecPrepared(conn, ("p" + std::to_string(i)).c_str(), 1, waarden, nullptr, nullptr, 0);
      if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const std::string fout = PQresultErrorMessage(r);
        PQclear(r);
        PQfinish(conn);
        throw std::runtime_error(fout);
      }
      for (int row = 0; row < PQntuples(r); ++row)
        for (int c = 0; c < PQnfields(r); ++c)
          PQgetvalue(r, row, c);
      PQclear(r);
    }
  }
  const double s = t.nsecsElapsed() / 1e9;
  PQfinish(conn);
  return s;
}

struct rUitkomst {
  double prijzenPerSeconde = 0;
  double verhouding = 0;
  double kernVerhouding = 0;  // the rule alone, without positioning the data module's tables
};

rUitkomst Meten(TCentralModule& central, bool postgres, int artikels, int prijzen) {
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("customerprice"), QString::number(artikels));
  TDataMod_Ord& dm = open.dm;
  TDbConnection& db = dm.EDBDatabase.Connection();
  const rMix mix = Mix(db, prijzen);

  // One pass to warm the caches, then the timed one.
  double seconden = 0;
  Currency som;
  for (int pass = 0; pass < 2; ++pass) {
    QElapsedTimer t;
    t.start();
    for (const rPrijsVraag& v : mix.vragen)
      som += KlantPrijsVanArtikel(v.artikel, mix.klant, v.aantal).bedrag;
    seconden = t.nsecsElapsed() / 1e9;
  }
  if (som.IsZero())
    throw std::runtime_error("every price came out 0");
  // The same prices on the core alone: what the rule costs without moving
  // Artikels_Table and the tables that follow it.
  TKlantPrijsKern kern(db);
  const rPrijsInstellingen instellingen = PrijsInstellingenLezen();
  double kernSeconden = 0;
  for (int pass = 0; pass < 2; ++pass) {
    QElapsedTimer t;
    t.start();
    for (const rPrijsVraag& v : mix.vragen)
      kern.KlantPrijsVanArtikel(v.artikel, mix.klant, v.aantal, 0, QDate::currentDate(), instellingen);
    kernSeconden = t.nsecsElapsed() / 1e9;
  }
  const TDbConnectionParams params = dm.EDBDatabase.Params();
  double ruw = 0;
  for (int pass = 0; pass < 2; ++pass)
    ruw = postgres ? RawPostgres(params, mix) : RawSQLite(params.file, mix);
  return {mix.vragen.size() / std::max(1e-9, seconden), seconden / std::max(1e-9, ruw),
          kernSeconden / std::max(1e-9, ruw)};
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-customerprice"));
  QApplication app(argc, argv);
  QFile::remove(work + QStringLiteral("/program/bredbsrvr-base.ini"));
  QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/bredbsrvr-base.ini"),
              work + QStringLiteral("/program/bredbsrvr-base.ini"));

  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption workOption(QStringLiteral("work"), QStringLiteral("Work folder."), QStringLiteral("DIR"));
  const QCommandLineOption articlesOption(QStringLiteral("articles"), QStringLiteral("Articles of the administration."),
                                          QStringLiteral("N"), QStringLiteral("10000"));
  const QCommandLineOption pricesOption(QStringLiteral("prices"), QStringLiteral("Prices of the mix."),
                                        QStringLiteral("P"), QStringLiteral("20000"));
  parser.addOptions({workOption, articlesOption, pricesOption});
  parser.process(app);
  bench::InstallBenchPresenter();
  const int articles = std::max(10, parser.value(articlesOption).toInt());
  const int prices = std::max(8, parser.value(pricesOption).toInt());
  const QString folder = work + QStringLiteral("/admin-") + QString::number(articles);

  TCentralModule central;
  int rc = 0;
  try {
    if (!QFile::exists(folder + QStringLiteral("/Versions.ini"))) {
      std::printf("making %s\n", qPrintable(folder));
      QDir(folder).removeRecursively();
      bench::rBenchDataOptions options;
      options.folder = folder;
      options.articles = articles;
      options.customers = 100;
      options.priceExtras = true;
      bench::MakeBenchAdministration(options, Say);
      WriteDataVersion(VersionsIniFile(folder), cCurrentDataVersion);
    }
    central.SetAdminFolder(folder);
    for (const bool postgres : {false, true}) {
      const rUitkomst u = Meten(central, postgres, articles, prices);
      std::printf(
          "customer-price: %.0f prices/s for %s articles with discount schemes; ratio to reading the same rows %.2f "
          "%s (the rule alone, tables not positioned: %.2f)\n",
          u.prijzenPerSeconde, qPrintable(QLocale(QLocale::English).toString(articles)), u.verhouding,
          postgres ? "postgresql" : "sqlite", u.kernVerhouding);
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-customer-price: %s\n", e.what());
    rc = 1;
  }
  central.SetAdminFolder(QString());
  return rc;
}
