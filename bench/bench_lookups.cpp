// bench-lookups [--work DIR] [--small N] [--large N] [--rounds R]
//
// The till's per-scan lookups on administrations of 1,000 and 300,000
// articles made by the benchmark data generator (with extra barcodes,
// shortcuts and archived articles), on SQLite and, moved into the benchmark
// cluster of tools/testdb, on PostgreSQL: a fixed mix of scans (a main barcode, one with a
// check character, an extra barcode, an article code, a second article
// code, a miss), each as the till does it (ArticleByBarcodeOrArticlecode)
// followed by the article's VAT and its VAT for the delivery country. Prints
// the median and the 99th percentile per kind and, per engine:
//   lookups: barcode lookup at 300k articles X us median, P us p99; ratio to 1k articles R <engine>
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_BTWOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_InstellingSleutels.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "platform/db/U_DbCopy.h"
#include "platform/ui/U_Presenter.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

using namespace brevanto;
using bench::Mediaan;
using bench::Say;

namespace {

struct rScan {
  const char* kind;
  QString code;
  bool found;
};

// The scans of the mix, sampled from the administration (not timed).
std::vector<rScan> Mix(TDbConnection& db, int rounds) {
  std::mt19937 rng(7);
  const qint64 hoogste = db.Execute(QStringLiteral("SELECT MAX(Nummer) FROM Artikels")).Scalar().ToInt64();
  std::uniform_int_distribution<qint64> nummer(1, std::max<qint64>(1, hoogste));
  const auto eerste = [&](const QString& sql) {
    for (int poging = 0; poging < 100; ++poging) {
      const TDbResult r = db.Execute(sql, {nummer(rng)});
      if (!r.IsEmpty() && !r.rows[0][0].ToText().isEmpty())
        return r.rows[0][0].ToText();
    }
    throw std::runtime_error("no sample found");
  };
  const QString normaal = QStringLiteral(
      " FROM Artikels WHERE Nummer >= ? AND (IsSnelkoppeling IS NULL OR IsSnelkoppeling = FALSE) AND Artikelgroep <> "
      "-2 "
      "ORDER BY Nummer LIMIT 1");
  std::vector<rScan> mix;
  for (int r = 0; r < rounds; ++r) {
    const QString barcode = eerste(QStringLiteral("SELECT Barcode") + normaal);
    mix.push_back({"barcode", barcode, true});
    mix.push_back({"barcode+check", eerste(QStringLiteral("SELECT Barcode") + normaal) + QLatin1Char('7'), true});
    mix.push_back({"extra barcode",
                   eerste(QStringLiteral("SELECT Barcode FROM Artikelbarcodes WHERE Artikelnr >= ? ORDER BY Artikelnr "
                                         "LIMIT 1")),
                   true});
    mix.push_back({"code", eerste(QStringLiteral("SELECT Artikelcode") + normaal), true});
    mix.push_back({"code 2", eerste(QStringLiteral("SELECT Artikelcode2") + normaal), true});
    mix.push_back({"miss", QStringLiteral("99%1").arg(r, 11, 10, QLatin1Char('0')), false});
  }
  return mix;
}

// The value below which that share of the times lies (nearest rank).
double Percentiel(std::vector<double> v, double deel) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  const size_t rang = static_cast<size_t>(std::ceil(deel * static_cast<double>(v.size())));
  return v[std::clamp<size_t>(rang, 1, v.size()) - 1];
}

struct rUitkomst {
  double mediaan = 0;
  double p99 = 0;
  std::map<std::string, std::pair<double, double>> perSoort;  // median, p99
};

// Opens the administration (on PostgreSQL: its data moved into a fresh
// database of the benchmark cluster first) and times the mix.
rUitkomst Meten(TCentralModule& central, bool postgres, int articles, int rounds) {
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("lookups"), QString::number(articles));
  TDataMod_Ord& dm = open.dm;
  TDbConnection& db = dm.EDBDatabase.Connection();
  if (db.Execute(QStringLiteral("SELECT Naam FROM BTW WHERE Naam = 'Hoog'")).IsEmpty())
    db.Execute(QStringLiteral("INSERT INTO BTW (Naam, Hoogte, Basistarief) VALUES ('Hoog', 21, TRUE)"));
  InstellingNrOpslaanBool(tInstellingNr::AlgAdmin_VATCountriesEU, QString(), true);
  const std::vector<rScan> mix = Mix(db, rounds);

  // One pass to warm the engine's and the system's caches, then the timed one.
  std::vector<double> alle;
  std::map<std::string, std::vector<double>> perSoort;
  for (int pass = 0; pass < 2; ++pass) {
    for (const rScan& s : mix) {
      QElapsedTimer t;
      t.start();
      const int artikel = dm.ArticleByBarcodeOrArticlecode(s.code);
      double btw = 0;
      if (artikel != -1)
        btw = GeefArtikelBTWPercentage(artikel) + GeefArtikelBTWPercentageVoorLand(artikel);
      const double us = t.nsecsElapsed() / 1e3;
      if ((artikel != -1) != s.found)
        throw std::runtime_error(
            QStringLiteral("scan %1 (%2) gave %3").arg(s.code, QString::fromLatin1(s.kind)).arg(artikel).toStdString());
      if (artikel != -1 && btw <= 0)
        throw std::runtime_error("an article without its VAT");
      if (pass == 1) {
        alle.push_back(us);
        perSoort[s.kind].push_back(us);
      }
    }
  }
  rUitkomst u;
  u.mediaan = Mediaan(alle);
  u.p99 = Percentiel(alle, 0.99);
  for (auto& [soort, tijden] : perSoort)
    u.perSoort[soort] = {Mediaan(tijden), Percentiel(tijden, 0.99)};
  return u;
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-lookups"));
  QApplication app(argc, argv);
  QFile::remove(work + QStringLiteral("/program/bredbsrvr-base.ini"));
  QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/bredbsrvr-base.ini"),
              work + QStringLiteral("/program/bredbsrvr-base.ini"));

  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption workOption(QStringLiteral("work"), QStringLiteral("Work folder."), QStringLiteral("DIR"));
  const QCommandLineOption small(QStringLiteral("small"), QStringLiteral("Articles of the small administration."),
                                 QStringLiteral("N"), QStringLiteral("1000"));
  const QCommandLineOption large(QStringLiteral("large"), QStringLiteral("Articles of the large administration."),
                                 QStringLiteral("N"), QStringLiteral("300000"));
  const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Rounds of the scan mix."),
                                        QStringLiteral("R"), QStringLiteral("200"));
  parser.addOptions({workOption, small, large, roundsOption});
  parser.process(app);
  bench::InstallBenchPresenter();
  const int rounds = std::max(1, parser.value(roundsOption).toInt());

  struct rAdmin {
    QString engine;
    bool postgres;
    int articles;
    QString folder;
    rUitkomst uitkomst;
  };
  // The PostgreSQL runs read the same administrations, moved into the
  // benchmark cluster (tools/testdb start gives its address).
  std::vector<rAdmin> admins;
  for (const bool postgres : {false, true})
    for (const int n : {parser.value(small).toInt(), parser.value(large).toInt()})
      admins.push_back({postgres ? QStringLiteral("postgresql") : QStringLiteral("sqlite"),
                        postgres,
                        n,
                        work + QStringLiteral("/admin-") + QString::number(n),
                        {}});
  TCentralModule central;
  int rc = 0;
  try {
    for (rAdmin& a : admins) {
      bench::rBenchDataOptions options;
      options.folder = a.folder;
      options.articles = a.articles;
      options.customers = std::max(10, a.articles / 10);
      options.lookupExtras = true;
      if (!QFile::exists(a.folder + QStringLiteral("/Versions.ini"))) {
        std::printf("making %s\n", qPrintable(a.folder));
        QDir(a.folder).removeRecursively();
        bench::MakeBenchAdministration(options, Say);
        WriteDataVersion(VersionsIniFile(a.folder), cCurrentDataVersion);
      }
      central.SetAdminFolder(a.folder);
      a.uitkomst = Meten(central, a.postgres, a.articles, rounds);
      std::printf("%s, %d articles: %.1f us median, %.1f us p99 per scan;", qPrintable(a.engine), a.articles,
                  a.uitkomst.mediaan, a.uitkomst.p99);
      for (const auto& [soort, us] : a.uitkomst.perSoort)
        std::printf(" %s %.1f / %.1f us;", soort.c_str(), us.first, us.second);
      std::printf("\n");
      std::fflush(stdout);
    }
    for (size_t i = 0; i + 1 < admins.size(); i += 2)
      std::printf(
          "lookups: barcode lookup at %dk articles %.1f us median, %.1f us p99; ratio to %dk articles %.2f %s\n",
          admins[i + 1].articles / 1000, admins[i + 1].uitkomst.mediaan, admins[i + 1].uitkomst.p99,
          admins[i].articles / 1000, admins[i + 1].uitkomst.mediaan / std::max(0.001, admins[i].uitkomst.mediaan),
          qPrintable(admins[i].engine));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-lookups: %s\n", e.what());
    rc = 1;
  }
  central.SetAdminFolder(QString());
  return rc;
}
