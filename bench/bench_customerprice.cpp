// bench-customer-price [--work DIR] [--articles N] [--prices P]
//
// The price of an article for a customer on an administration of 10,000
// articles made by the benchmark data generator with discount schemes,
// quantity tiers, price types, levies and discount categories, for the
// customer with a price type and a discount form, over a fixed mix of
// articles and quantities (returns included), on SQLite and, moved into the
// benchmark cluster of tools/testdb, on PostgreSQL. Beside it the same rows
// read whole by key, one statement at a time, through the engine's own
// prepared statements (the SQLite C API, libpq). Then, on a copy of the
// administration, the same twenty schemes and the form "BENCH" are made
// again through the discounts window offscreen and edited there (a row
// changed and changed back, one deleted and entered again, a scheme
// renamed), and the same mix priced once more: the schemes as the window
// keeps them must price as fast, and to the ten-thousandth the same. Prints
// per engine:
//   customer-price: N prices/s for 10,000 articles with discount schemes; ratio to reading the same rows Q <engine>
//   customer-price: N prices/s with schemes kept in the discounts window; ratio to the generator's schemes E <engine>
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "catalogue/D_Kortingsschemas.h"
#include "catalogue/U_Prijs.h"
#include "catalogue/options/D_OptieToevoegen.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/db/U_DbSQLite.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>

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
  Currency som;               // the mix's prices summed
};

// The mix priced through the program's customer price: the median of five
// timed passes after a warming one; the seconds of one pass.
double Prijzen(const rMix& mix, Currency& som) {
  std::vector<double> tijden;
  for (int pass = 0; pass < 6; ++pass) {
    som = Currency();
    QElapsedTimer t;
    t.start();
    for (const rPrijsVraag& v : mix.vragen)
      som += KlantPrijsVanArtikel(v.artikel, mix.klant, v.aantal).bedrag;
    if (pass > 0)
      tijden.push_back(t.nsecsElapsed() / 1e9);
  }
  return Mediaan(tijden);
}

// Text typed into a bound field of the window, as a user types it.
void Typen(QLineEdit* e, const QString& tekst) {
  e->setText(tekst);
  Q_EMIT e->textEdited(tekst);
}

// The generator's twenty schemes and form made again through the discounts
// window, as a user makes them: each scheme new (its first row the window's
// own), its three rows typed into the row fields; then a row changed and
// changed back, a row deleted and entered again, a scheme renamed. The
// articles and the customer are pointed at what the window made (setup, not
// timed).
void SchemasInHetVensterMaken(TDataMod_Ord& dm) {
  TDbConnection& db = dm.EDBDatabase.Connection();
  const TDbResult oud =
      db.Execute(QStringLiteral("SELECT HoogteLevendMat, HoogteDoodMat, HoogteBijzMat, catd, cate, catf FROM "
                                "Kortingsvormen WHERE Naam = 'BENCH'"));
  if (oud.IsEmpty())
    throw std::runtime_error("the generator made no form BENCH");
  const TDbRow vorm = oud.rows[0];
  {
    TDbTransaction tx(db);
    db.Execute(QStringLiteral("DELETE FROM Kortingschemaregels"));
    db.Execute(QStringLiteral("DELETE FROM Kortingschema"));
    db.Execute(QStringLiteral("DELETE FROM Kortingsvormen WHERE Naam = 'BENCH'"));
    // Out of the way of the numbers the window hands out.
    db.Execute(
        QStringLiteral("UPDATE Artikels SET Kortingschema = Kortingschema + 100000 WHERE Kortingschema "
                       "BETWEEN 1 AND 20"));
    tx.Commit();
  }
  for (TMBTable* t : {dm.Kortingschema_Table, dm.Kortingschemaregels_Table, dm.Kortingsvormen_Table})
    if (t->Active())
      t->Refresh();
  TKortingschemasDialoog venster(nullptr);
  TMBTable& schemas = *dm.Kortingschema_Table;
  TMBTable& regels = *dm.Kortingschemaregels_Table;
  const auto regel = [&](const char* van, const char* tm, const char* korting) {
    Typen(venster.edtVan, QString::fromLatin1(van));
    Typen(venster.edtTm, QString::fromLatin1(tm));
    Typen(venster.edtKorting, QString::fromLatin1(korting));
  };
  std::vector<int> nummers;
  for (int k = 1; k <= 20; ++k) {
    venster.Action_Bestand_Kortingschema_Nieuw->trigger();
    Typen(venster.edtSchemaNaam, QStringLiteral("Schema %1").arg(k));
    nummers.push_back(schemas.FieldByName(QStringLiteral("Nummer")).AsInteger());
    // The window's first row becomes the first of the three.
    regels.Edit();
    regel("5", "9", "5");
    venster.Action_Kortingsschemas_Kortingen_Nieuw->trigger();
    regel("10", "49", "10");
    venster.Action_Kortingsschemas_Kortingen_Nieuw->trigger();
    regel("50", "1000", "15");
    if (k == 3) {
      // Changed, and changed back.
      regels.Post();
      regels.Edit();
      Typen(venster.edtKorting, QStringLiteral("12"));
      regels.Post();
      regels.Edit();
      Typen(venster.edtKorting, QStringLiteral("15"));
    }
    if (k == 7) {
      // Deleted and entered again.
      regels.Post();
      regels.Delete();
      venster.Action_Kortingsschemas_Kortingen_Nieuw->trigger();
      regel("50", "1000", "15");
    }
    if (!venster.FormCloseQuery())
      throw std::runtime_error("the window refused to store a scheme");
  }
  // A scheme renamed.
  if (!schemas.Locate(QStringLiteral("Nummer"), {nummers[4]}))
    throw std::runtime_error("scheme 5 is gone");
  schemas.Edit();
  Typen(venster.edtSchemaNaam, QStringLiteral("Vijf"));
  // The form as a user types it.
  venster.Action_Kortingsvormen_Nieuw->trigger();
  Typen(venster.edtVormNaam, QStringLiteral("BENCH"));
  for (int c = 0; c < 6; ++c) {
    Typen(venster.edtCategorie[c], BedragTonen(Currency::FromRaw(vorm[c].ToDecimalRaw()).ToText()));
  }
  if (!venster.FormCloseQuery())
    throw std::runtime_error("the window refused to close");
  venster.reject();
  TDbTransaction tx(db);
  for (int k = 1; k <= 20; ++k)
    db.Execute(QStringLiteral("UPDATE Artikels SET Kortingschema = ? WHERE Kortingschema = ?"),
               {nummers[static_cast<size_t>(k - 1)], 100000 + k});
  tx.Commit();
  dm.Artikels_Table->Refresh();
}

// The mix priced on the generator's schemes and on the window's: prices
// per second on the latter and the ratio of the two rates.
struct rVensterUitkomst {
  double prijzenPerSeconde = 0;
  double verhouding = 0;
};

rVensterUitkomst VensterMeten(TCentralModule& central, bool postgres, int artikels, int prijzen, const QString& kopie,
                              Currency verwacht, double generatorSeconden) {
  const QString vorige = central.AdminFolder;
  central.SetAdminFolder(kopie);
  rVensterUitkomst u;
  {
    bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("customerpricewindow"), QString::number(artikels));
    TDataMod_Ord& dm = open.dm;
    const rMix mix = Mix(dm.EDBDatabase.Connection(), prijzen);
    SchemasInHetVensterMaken(dm);
    Currency som;
    const double seconden = Prijzen(mix, som);
    if (som != verwacht)
      throw std::runtime_error(QStringLiteral("the window's schemes price %1, the generator's %2")
                                   .arg(som.ToText(), verwacht.ToText())
                                   .toStdString());
    u.prijzenPerSeconde = mix.vragen.size() / std::max(1e-9, seconden);
    u.verhouding = generatorSeconden / std::max(1e-9, seconden);
  }
  central.SetAdminFolder(vorige);
  return u;
}

rUitkomst Meten(TCentralModule& central, bool postgres, int artikels, int prijzen) {
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("customerprice"), QString::number(artikels));
  TDataMod_Ord& dm = open.dm;
  TDbConnection& db = dm.EDBDatabase.Connection();
  const rMix mix = Mix(db, prijzen);

  Currency som;
  const double seconden = Prijzen(mix, som);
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
          kernSeconden / std::max(1e-9, ruw), som};
}

// A folder copied whole, sub-folders included.
void KopieerMap(const QString& van, const QString& naar) {
  QDir().mkpath(naar);
  const QDir bron(van);
  for (const QFileInfo& f : bron.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    const QString doel = naar + QLatin1Char('/') + f.fileName();
    if (f.isDir())
      KopieerMap(f.filePath(), doel);
    else if (!QFile::copy(f.filePath(), doel))
      throw std::runtime_error(QStringLiteral("cannot copy %1").arg(f.filePath()).toStdString());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-customerprice"));
  QApplication app(argc, argv);
  bench::InstallProgramIni(work);

  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption workOption = bench::WorkOption();
  const QCommandLineOption articlesOption = bench::ArticlesOption(QStringLiteral("10000"));
  const QCommandLineOption pricesOption(QStringLiteral("prices"), QStringLiteral("Prices of the mix."),
                                        QStringLiteral("P"), QStringLiteral("20000"));
  parser.addOptions({workOption, articlesOption, pricesOption});
  parser.process(app);
  bench::InstallBenchPresenter();
  const int articles = std::max(10, parser.value(articlesOption).toInt());
  const int prices = std::max(8, parser.value(pricesOption).toInt());

  TCentralModule central;
  int rc = 0;
  try {
    const QString folder = bench::BenchAdministratie(work, articles, bench::PriceAdministrationOptions);
    central.SetAdminFolder(folder);
    for (const bool postgres : {false, true}) {
      const rUitkomst u = Meten(central, postgres, articles, prices);
      std::printf(
          "customer-price: %.0f prices/s for %s articles with discount schemes; ratio to reading the same rows %.2f "
          "%s (the rule alone, tables not positioned: %.2f)\n",
          u.prijzenPerSeconde, qPrintable(QLocale(QLocale::English).toString(articles)), u.verhouding,
          postgres ? "postgresql" : "sqlite", u.kernVerhouding);
      std::fflush(stdout);
      // A fresh copy each time: the window changes what it edits.
      const QString kopie = folder + QStringLiteral("-venster");
      QDir(kopie).removeRecursively();
      KopieerMap(folder, kopie);
      const rVensterUitkomst v =
          VensterMeten(central, postgres, articles, prices, kopie, u.som, prices / std::max(1e-9, u.prijzenPerSeconde));
      std::printf(
          "customer-price: %.0f prices/s with schemes kept in the discounts window; ratio to the generator's schemes "
          "%.2f %s (summed amounts equal: %s)\n",
          v.prijzenPerSeconde, v.verhouding, postgres ? "postgresql" : "sqlite", qPrintable(u.som.ToText()));
      std::fflush(stdout);
      QDir(kopie).removeRecursively();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-customer-price: %s\n", e.what());
    rc = 1;
  }
  central.SetAdminFolder(QString());
  return rc;
}
