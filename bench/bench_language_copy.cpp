// bench-language-copy [--work DIR] [--articles N] [--engine sqlite|postgresql]
//
// Copying the base-language texts into the shop's other languages through
// the text copy (TalenOvernemen: the language rows inserted set-based per
// batch of articles, their texts set, the option and date lines rewritten,
// the articles marked changed, a transaction per batch) on an administration
// of 10,000 articles made by the generator with option lines, date lines and
// 18 selected languages (17 targets): every article item ticked but the
// media blocks, "do not overwrite" off. On SQLite and, moved into the
// benchmark cluster of tools/testdb, on PostgreSQL.
//
// Beside it the engine's own loop inserts the same language rows with their
// texts (the article rows, the option-line rows and the date-line rows of
// every target language) into bare twins of the three kinds of language
// table, one prepared INSERT per row in one transaction: SQLite through its
// C API, PostgreSQL through libpq in pipeline mode. The source rows are read
// before its clock starts, so it times the inserts alone. Both start from no
// rows in the target languages; afterwards their rows are compared. Prints
// per engine (medians of three runs)
//   language-copy: N article-languages/s for 10,000 articles into 17 languages; ratio to the engine's own insert loop R
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"
#include "benchdata/U_BenchRaw.h"

#include "catalogue/U_TalenOvernemen.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "shell/services/U_CentralModule.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace brevanto;
using bench::Say;

namespace {

constexpr int kTalen = 18;

// The language tables the copy writes with the chosen items, and their twins.
const char* const kTaalTabellen[] = {"ArtikelenTalen",           "Artikeloptieregels1Talen", "Artikeloptieregels2Talen",
                                     "Artikeloptieregels3Talen", "Artikeloptieregels4Talen", "Artikeloptieregels5Talen",
                                     "ArtikeldatumtijdTalen"};

// A value of a source row, ready to bind.
struct rWaarde {
  bool isNull = false;
  bool isGetal = false;
  qint64 getal = 0;
  QByteArray tekst;
};

// One language table's rows: the source columns, then the language code and
// the creation moment.
struct rSoort {
  QByteArray invoegen;  // the twin's INSERT
  std::vector<std::vector<rWaarde>> rijen;
};

const char* const kArtikelKolommen =
    "Omschrijving, KorteOmschrijving, Prijstekst, Optie1, Optie2, Optie3, Optie4, Optie5, Tekst1omschrijving, "
    "Tekst2omschrijving, Tekst3omschrijving, Tekst4omschrijving, Tekst5omschrijving, CrossmarketingText, "
    "SearchKeywords, SearchDescription, SearchTitle";

std::vector<rSoort> Bronnen(TDbConnection& db) {
  struct rBron {
    QString lezen;
    QString twin;
    QString kolommen;  // of the twin, before Taalcode and CreatedOn
    int getallen;      // the first that many columns are whole numbers
  };
  std::vector<rBron> bronnen{
      {QStringLiteral("SELECT Nummer, %1 FROM Artikels ORDER BY Nummer").arg(QLatin1String(kArtikelKolommen)),
       QStringLiteral("raw_artikelentalen"), QStringLiteral("Artikelnummer, ") + QLatin1String(kArtikelKolommen), 1}};
  for (int o = 1; o <= 5; ++o)
    bronnen.push_back(
        {QStringLiteral("SELECT Artikelnr, Volgorde, Nummer, Optie FROM Artikeloptieregels%1 ORDER BY Artikelnr, "
                        "Nummer")
             .arg(o),
         QStringLiteral("raw_artikeloptieregels%1talen").arg(o), QStringLiteral("Artikelnr, Volgorde, Nummer, Optie"),
         3});
  bronnen.push_back({QStringLiteral("SELECT Artikelnr, Nummer, Omschrijving FROM Artikeldatumtijd ORDER BY "
                                    "Artikelnr, Nummer"),
                     QStringLiteral("raw_artikeldatumtijdtalen"), QStringLiteral("Artikelnr, Nummer, Omschrijving"),
                     2});
  std::vector<rSoort> uit;
  for (const rBron& b : bronnen) {
    rSoort s;
    const int n = int(b.kolommen.count(QLatin1Char(',')) + 1);
    s.invoegen = QStringLiteral("INSERT INTO %1 (%2, Taalcode, CreatedOn) VALUES (%3)")
                     .arg(b.twin, b.kolommen, QStringList(n + 2, QStringLiteral("?")).join(QLatin1Char(',')))
                     .toUtf8();
    db.ExecuteEach(b.lezen, {}, [&](const TDbRow& r) {
      std::vector<rWaarde> rij(static_cast<size_t>(n));
      for (int k = 0; k < n; ++k) {
        rWaarde& w = rij[size_t(k)];
        w.isNull = r[k].IsNull();
        w.isGetal = k < b.getallen;
        if (w.isGetal)
          w.getal = r[k].ToInt64();
        w.tekst = r[k].ToText().toUtf8();
      }
      s.rijen.push_back(std::move(rij));
      return true;
    });
    uit.push_back(std::move(s));
  }
  return uit;
}

QByteArray Moment() {
  return TDbValue(QDateTime::currentDateTime()).ToText().toUtf8();
}

// --- the engine's own loops -----------------------------------------------------------------

double RuwSQLite(const QString& file, const std::vector<rSoort>& soorten, const QStringList& talen) {
  bench::TRawSQLite raw(file);
  std::vector<sqlite3_stmt*> invoegen;
  for (const rSoort& s : soorten)
    invoegen.push_back(raw.Prepare(s.invoegen.constData()));
  sqlite3_stmt* begin = raw.Prepare("BEGIN IMMEDIATE");
  sqlite3_stmt* commit = raw.Prepare("COMMIT");
  std::vector<QByteArray> codes;
  for (const QString& t : talen)
    codes.push_back(t.toUtf8());
  const QByteArray nu = Moment();

  QElapsedTimer t;
  t.start();
  raw.Klaar(begin);
  for (const QByteArray& code : codes)
    for (size_t k = 0; k < soorten.size(); ++k) {
      sqlite3_stmt* st = invoegen[k];
      for (const std::vector<rWaarde>& rij : soorten[k].rijen) {
        int i = 1;
        for (const rWaarde& w : rij) {
          if (w.isNull)
            sqlite3_bind_null(st, i);
          else if (w.isGetal)
            sqlite3_bind_int64(st, i, w.getal);
          else
            sqlite3_bind_text(st, i, w.tekst.constData(), int(w.tekst.size()), SQLITE_STATIC);
          ++i;
        }
        sqlite3_bind_text(st, i, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, i + 1, nu.constData(), int(nu.size()), SQLITE_STATIC);
        raw.Klaar(st);
      }
    }
  raw.Klaar(commit);
  return t.nsecsElapsed() / 1e6;
}

double RuwPostgres(const TDbConnectionParams& params, const std::vector<rSoort>& soorten, const QStringList& talen) {
  PGconn* c = bench::RawPostgresConnection(params);
  std::vector<std::string> namen;
  for (size_t k = 0; k < soorten.size(); ++k) {
    namen.push_back("invoegen" + std::to_string(k));
    bench::PgVoorbereiden(c, namen.back().c_str(), soorten[k].invoegen.constData());
  }
  if (!PQenterPipelineMode(c))
    throw std::runtime_error("no pipeline mode");
  bench::TPgPipeline p(c);
  const QByteArray nu = Moment();
  // Results collected now and then, so the client's memory stays small.
  int inPijp = 0;
  const auto verzamel = [&](bool altijd) {
    if (!altijd && ++inPijp < 5000)
      return;
    for (PGresult* r : p.Sync())
      PQclear(r);
    inPijp = 0;
  };

  QElapsedTimer t;
  t.start();
  p.SendSimple("BEGIN");
  std::vector<QByteArray> waarden;
  for (const QString& taal : talen) {
    const QByteArray code = taal.toUtf8();
    for (size_t k = 0; k < soorten.size(); ++k)
      for (const std::vector<rWaarde>& rij : soorten[k].rijen) {
        waarden.clear();
        for (const rWaarde& w : rij)
          waarden.push_back(w.isNull ? QByteArray() : w.tekst);
        waarden.push_back(code);
        waarden.push_back(nu);
        p.Send(namen[k].c_str(), waarden);
        verzamel(false);
      }
  }
  p.SendSimple("COMMIT");
  verzamel(true);
  const double ms = t.nsecsElapsed() / 1e6;
  PQexitPipelineMode(c);
  PQfinish(c);
  return ms;
}

// --- preparing and comparing ----------------------------------------------------------------

QString InLijst(const QStringList& talen) {
  QStringList q;
  for (const QString& t : talen)
    q << QLatin1Char('\'') + t + QLatin1Char('\'');
  return q.join(QLatin1Char(','));
}

// No rows of the target languages, in the tables or in their twins, and
// every article published, as before each run.
void Leegmaken(TDbConnection& db, const QStringList& talen, const QString& voorvoegsel) {
  for (const char* tabel : kTaalTabellen)
    db.Execute(QStringLiteral("DELETE FROM %1%2 WHERE Taalcode IN (%3)")
                   .arg(voorvoegsel, QString::fromLatin1(tabel).toLower(), InLijst(talen)));
  if (voorvoegsel.isEmpty())
    db.Execute(QStringLiteral("UPDATE Artikels SET Publicatiestatus = 2"));
}

// The rows of the target languages in the tables or their twins: counts and
// the lengths of their texts, per table.
QString Uitkomst(TDbConnection& db, const QStringList& talen, const QString& voorvoegsel) {
  QStringList uit;
  for (const char* t : kTaalTabellen) {
    const QString tabel = QString::fromLatin1(t).toLower();
    const QString tekst = tabel == QLatin1String("artikelentalen")
                              ? QStringLiteral(
                                    "COALESCE(Omschrijving, '') || COALESCE(KorteOmschrijving, '') || "
                                    "COALESCE(Prijstekst, '') || COALESCE(Optie1, '') || "
                                    "COALESCE(Tekst5omschrijving, '') || COALESCE(SearchTitle, '') || "
                                    "COALESCE(CrossmarketingText, '')")
                          : tabel == QLatin1String("artikeldatumtijdtalen")
                              ? QStringLiteral("COALESCE(Omschrijving, '')")
                              : QStringLiteral("COALESCE(Optie, '')");
    const TDbResult r =
        db.Execute(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(LENGTH(%1)), 0) FROM %2%3 WHERE Taalcode IN (%4)")
                       .arg(tekst, voorvoegsel, tabel, InLijst(talen)));
    uit << QStringLiteral("%1 %2/%3").arg(tabel).arg(r.rows[0][0].ToInt64()).arg(r.rows[0][1].ToInt64());
  }
  return uit.join(QStringLiteral(", "));
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-language-copy"));
  int artikelen = 10000;
  for (int i = 1; i + 1 < argc; ++i)
    if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--articles"))
      artikelen = std::max(1, QString::fromLocal8Bit(argv[i + 1]).toInt());
  QApplication app(argc, argv);
  bench::InstallProgramIni(work);
  bench::InstallBenchPresenter();

  // The work folder is this benchmark's own: its "admin-<n>" has the languages.
  const QString folder = bench::BenchAdministratie(work, artikelen, [](bench::rBenchDataOptions& o, int n) {
    o.articles = n;
    o.customers = 10;
    o.catalogueExtras = true;
    o.languages = kTalen;
  });
  rTalenOvernemenKeuze keuze;
  keuze.mediablokken = false;
  keuze.groepOmschrijving = keuze.groepBeschrijving = false;
  keuze.attribuutOmschrijving = keuze.attribuutoptieOmschrijving = keuze.tagOmschrijving = false;
  keuze.nietOverschrijven = false;

  TCentralModule central;
  central.SetAdminFolder(folder);
  try {
    for (const bool postgres : {false, true}) {
      if (!bench::EngineMeten(postgres))
        continue;
      const char* engine = postgres ? "postgresql" : "sqlite";
      bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("langcopy"), QString::number(artikelen));
      TDbConnection& db = open.dm.EDBDatabase.Connection();
      QStringList talen;
      for (const TDbRow& r :
           db.Execute(QStringLiteral("SELECT Code FROM Talen WHERE Geselecteerd = ? AND Basis = ? ORDER BY Code"),
                      {true, false})
               .rows)
        talen << r[0].ToText();
      if (talen.size() != kTalen - 1)
        throw std::runtime_error(
            QStringLiteral("%1 target languages, not %2").arg(talen.size()).arg(kTalen - 1).toStdString());
      const qint64 aantal = db.Execute(QStringLiteral("SELECT COUNT(*) FROM Artikels")).Scalar().ToInt64();
      Leegmaken(db, talen, QString());
      // The variant articles of the mothers are copied too; the rate counts every row written.
      Say(QStringLiteral("%1: %2 articles with the variants, making the twins").arg(QLatin1String(engine)).arg(aantal));
      bench::RawTwinsMaken(db, kTaalTabellen);
      const std::vector<rSoort> bronnen = Bronnen(db);
      std::vector<double> weg, ruw;
      QString viaWeg, viaRuw;
      for (int pass = 0; pass < 3; ++pass) {
        Leegmaken(db, talen, QString());
        bench::PerfMeten(true);
        QElapsedTimer t;
        t.start();
        const rTalenOvernemenUitkomst u = TalenOvernemen(db, talen, keuze);
        weg.push_back(t.nsecsElapsed() / 1e6);
        bench::PerfMeten(false);
        if (u.artikelTalen != aantal * talen.size() || u.artikelTalenMislukt != 0 || u.afgebroken)
          throw std::runtime_error(QStringLiteral("the copy wrote %1 article languages, %2 failed")
                                       .arg(u.artikelTalen)
                                       .arg(u.artikelTalenMislukt)
                                       .toStdString());
        viaWeg = Uitkomst(db, talen, QString());
        Leegmaken(db, talen, QStringLiteral("raw_"));
        const TDbConnectionParams params = open.dm.EDBDatabase.Params();
        ruw.push_back(postgres ? RuwPostgres(params, bronnen, talen) : RuwSQLite(params.file, bronnen, talen));
        viaRuw = Uitkomst(db, talen, QStringLiteral("raw_"));
        Say(QStringLiteral("pass %1: copy %2 ms, raw %3 ms")
                .arg(pass + 1)
                .arg(weg.back(), 0, 'f', 0)
                .arg(ruw.back(), 0, 'f', 0));
      }
      if (viaWeg != viaRuw)
        throw std::runtime_error("the raw loop wrote other rows than the copy: " + viaWeg.toStdString() + " / " +
                                 viaRuw.toStdString());
      Say(viaWeg);
      bench::RawTwinsWeg(db, kTaalTabellen);
      const double mWeg = bench::Mediaan(weg), mRuw = bench::Mediaan(ruw);
      Say(QLatin1String(engine));
      std::printf(
          "language-copy: %s article-languages/s for %s articles into %lld languages; ratio to the engine's own "
          "insert loop %.2f\n",
          qPrintable(QLocale(QLocale::English).toString(qint64(double(aantal * talen.size()) / (mWeg / 1000.0)))),
          qPrintable(QLocale(QLocale::English).toString(artikelen)), static_cast<long long>(talen.size()), mRuw / mWeg);
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-language-copy: %s\n", e.what());
    return 1;
  }
  return 0;
}
