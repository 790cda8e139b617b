// A bank statement matched to open invoices: an MT940 file of 10,000
// transactions read, the 100,000 open invoices loaded and linked
// automatically ("Credit", amount check on, "Exacte match" off, every
// question answered by the benchmark's presenter), and the same at 1,000
// transactions against 10,000 invoices; the ratio shows how the work grows.
// At the small size the links are checked against the plain walk over every
// pair.
//
//   bench-telebanking [--work DIR] [--engine sqlite|postgresql] [--runs R]

#include "benchdata/U_BenchAfschrift.h"
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "platform/db/U_DbConnection.h"
#include "sales/U_Telebanking.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <stdexcept>

using namespace brevanto;

namespace {

QString Administratie(const QString& work, int facturen) {
  const QString folder = work + QStringLiteral("/admin-%1-invoices").arg(facturen);
  if (!QFile::exists(folder + QStringLiteral("/Versions.ini"))) {
    std::printf("making %s\n", qPrintable(folder));
    std::fflush(stdout);
    QDir(folder).removeRecursively();
    bench::rBenchDataOptions options;
    options.folder = folder;
    options.articles = 2000;
    options.customers = std::max(100, facturen / 20);
    // One to five lines a sale, three on average: one invoice each.
    options.salesLines = facturen * 3;
    options.invoices = true;
    bench::MakeBenchAdministration(options, bench::Say);
    WriteDataVersion(VersionsIniFile(folder), cCurrentDataVersion);
  }
  return folder;
}

// The sales' references and the invoices open, as an administration's
// orders have them. (The generator leaves both out; this goes once the
// generator writes orders with their references and open invoices.)
void OpenFacturenZetten(TDbConnection& db) {
  TDbTransaction tx(db);
  db.Execute(
      QStringLiteral("UPDATE Verkoophandelingen SET Referentienummer = 'ORD-' || CAST(Nummer AS VARCHAR(12)) "
                     "WHERE Referentienummer IS NULL AND MOD(Nummer, 3) = 0"));
  db.Execute(QStringLiteral("UPDATE Factuur SET Betaald = FALSE, BedragBetaald = 0"));
  tx.Commit();
}

struct rMeting {
  double seconden = 0;
  int transacties = 0;
  int facturen = 0;
  int koppelingen = 0;
};

rMeting Meten(TDbConnection& db, const QString& bestand, bool vergelijken) {
  rMeting m;
  QElapsedTimer klok;
  bench::PerfMeten(true);
  klok.start();
  QFile f(bestand);
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error("the statement cannot be read");
  TTelebankingWerk werk;
  rAfschrift afschrift = Mt940Lezen(f.readAll(), /*alleenDebit=*/false);
  if (afschrift.Fout)
    throw std::runtime_error(
        ("the statement does not read at line " + QString::number(afschrift.Fout->Regel)).toStdString());
  werk.Transacties = std::move(afschrift.Transacties);
  werk.Facturen = OpenFacturenLaden(db, GetCommon_Money_ExTax());
  werk.LijstenSorteren();
  m.transacties = static_cast<int>(werk.Transacties.size());
  m.facturen = static_cast<int>(werk.Facturen.size());
  // The copy for the check is not part of the time.
  const qint64 gelezen = klok.elapsed();
  TTelebankingWerk kopie;
  if (vergelijken)
    kopie = werk;
  const TKoppelVraag vraag = KoppelVraagVenster(QStringLiteral("Telebanking"));
  klok.restart();
  m.koppelingen = werk.AutomatischKoppelen(/*exact=*/false, /*bedragControle=*/true, vraag);
  m.seconden = (gelezen + klok.elapsed()) / 1000.0;
  bench::PerfMeten(false);
  if (vergelijken) {
    kopie.AutomatischKoppelenDoorlopen(false, true, vraag);
    if (kopie.Koppelingen.size() != werk.Koppelingen.size())
      throw std::runtime_error("the indexed search links other pairs than the plain walk");
    for (qsizetype i = 0; i < werk.Koppelingen.size(); ++i)
      if (kopie.Koppelingen[i].Factuur.Internfactuurnummer != werk.Koppelingen[i].Factuur.Internfactuurnummer ||
          kopie.Koppelingen[i].Transactie.Referentienr != werk.Koppelingen[i].Transactie.Referentienr)
        throw std::runtime_error("the indexed search links other pairs than the plain walk");
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-telebanking"));
  int runs = 3;
  for (int i = 1; i + 1 < argc; ++i)
    if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--runs"))
      runs = std::max(1, QString::fromLocal8Bit(argv[i + 1]).toInt());
  QApplication app(argc, argv);
  bench::InstallProgramIni(work);
  bench::InstallBenchPresenter();
  const QString klein = Administratie(work, 10000);
  const QString groot = Administratie(work, 100000);
  TCentralModule central;
  int rc = 0;
  try {
    for (const bool postgres : {false, true}) {
      if (!bench::EngineMeten(postgres))
        continue;
      double tijd[2] = {0, 0};
      for (int grootte = 0; grootte < 2; ++grootte) {
        central.SetAdminFolder(grootte == 0 ? klein : groot);
        bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("telebanking"),
                                    QString::number(grootte == 0 ? 10000 : 100000));
        TDbConnection& db = open.dm.EDBDatabase.Connection();
        OpenFacturenZetten(db);
        // The statement pays a sample of the open invoices.
        std::vector<bench::rAfschriftFactuur> facturen;
        for (const rOpenFactuur& f : OpenFacturenLaden(db, GetCommon_Money_ExTax()))
          facturen.push_back({f.FactuurnummerTekst(), f.Referentienummer, f.Openstaand});
        const int n = grootte == 0 ? 1000 : 10000;
        const bench::rBenchAfschrift afschrift = bench::SchrijfAfschrift(facturen, n, 7);
        const QString bestand = work + QStringLiteral("/afschrift-%1.sta").arg(n);
        QFile uit(bestand);
        if (!uit.open(QIODevice::WriteOnly) || uit.write(afschrift.mt940) != afschrift.mt940.size())
          throw std::runtime_error("the statement cannot be written");
        uit.close();
        std::vector<double> tijden;
        rMeting m;
        Meten(db, bestand, false);  // warms the engine's and the system's caches
        for (int r = 0; r < runs; ++r) {
          m = Meten(db, bestand, grootte == 0 && r == 0);
          tijden.push_back(m.seconden);
        }
        tijd[grootte] = bench::Mediaan(tijden);
        bench::Say(QStringLiteral("%1 transactions (%2 credits) against %3 open invoices: %4 links, %5 s "
                                  "(median of %6)")
                       .arg(n)
                       .arg(m.transacties)
                       .arg(m.facturen)
                       .arg(m.koppelingen)
                       .arg(tijd[grootte], 0, 'f', 3)
                       .arg(runs));
      }
      std::printf(
          "telebanking: 10,000 transactions against 100,000 open invoices %.2f s; ratio to 1,000 against "
          "10,000 %.1f %s\n",
          tijd[1], tijd[0] > 0 ? tijd[1] / tijd[0] : 0.0, postgres ? "postgresql" : "sqlite");
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-telebanking: %s\n", e.what());
    rc = 1;
  }
  central.SetAdminFolder(QString());
  return rc;
}
