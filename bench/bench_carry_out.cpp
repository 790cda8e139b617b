// bench-carry-out [--work DIR] [--orders N] [--engine sqlite|postgresql]
//
// Carrying out orders into invoices: an administration made by the benchmark
// data generator with 100,000 articles and 1,000 orders of one to five lines
// (references "ORDER-000001" and on). Each order is made current as the
// windows make it current and carried out through VerkoopdocumentCreeren as
// an invoice without printing: its one transaction (invoice row, lines moved
// with their stock, the number drawn last under the numbering lock), then
// the document filled from the committed invoice, merged from the shipped
// Dutch invoice template and archived. Against it, the merge alone: the same
// invoices filled into the print data module again and merged and archived
// by PrintFact, only PrintFact timed.
// Prints per engine:
//   carry-out: N invoices/s for 1,000 orders with documents; ratio to the merge alone Q
// The share of the invoice transactions in the engine's raw loop is not
// measured yet.
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "relations/U_DataMod_Print.h"
#include "sales/U_VerkoopUitvoeren.h"
#include "sales/U_VerkoopdocumentInhoud.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace brevanto;

namespace {

struct rOrder {
  int klant = 0;
  int verkoop = 0;
};

struct rMeting {
  int facturen = 0;
  double metDocumenten = 0;  // invoices per second, the whole run
  double samenvoegen = 0;    // documents per second, PrintFact alone
};

// With --statements: the time from one statement's end to the next one's
// end, summed per statement text, the largest printed after the run (where
// a run spends its time).
struct TStatementTijden {
  QElapsedTimer klok;
  QHash<QString, std::pair<qint64, int>> tijden;
  void Aan(TDbConnection& db) {
    klok.start();
    db.SetStatementHook([this](const QString& sql, const TDbResult&) {
      auto& t = tijden[sql.left(160)];
      t.first += klok.nsecsElapsed();
      ++t.second;
      klok.restart();
    });
  }
  void Printen() const {
    std::vector<std::pair<qint64, QString>> lijst;
    for (auto i = tijden.cbegin(); i != tijden.cend(); ++i)
      lijst.emplace_back(i.value().first, QStringLiteral("%1x %2").arg(i.value().second).arg(i.key()));
    std::sort(lijst.rbegin(), lijst.rend());
    for (std::size_t i = 0; i < lijst.size() && i < 12; ++i)
      std::printf("  %8.1f ms  %s\n", lijst[i].first / 1e6, qPrintable(lijst[i].second));
  }
};

bool StatementsTonen = false;

rMeting Meten(TDataMod_Ord& dm, const QString& folder, const QString& sjabloon, int aantal) {
  TDbConnection& db = dm.EDBDatabase.Connection();
  TStatementTijden tijden;
  const TDbResult r = db.Execute(
      QStringLiteral("SELECT Klantnr, Nummer FROM Verkoophandelingen WHERE Referentienummer LIKE 'ORDER-%' ORDER BY "
                     "Referentienummer"));
  std::vector<rOrder> orders;
  for (const TDbRow& rij : r.rows)
    if (static_cast<int>(orders.size()) < aantal)
      orders.push_back({static_cast<int>(rij[0].ToInt64()), static_cast<int>(rij[1].ToInt64())});
  if (orders.empty())
    throw std::runtime_error("the administration has no orders");
  InstellingOpslaan(QStringLiteral("Sales_Invoice_BasicFile"), sjabloon);
  SetCom_DocumentFormat(0);
  QDir(folder + QStringLiteral("/archive/sales")).removeRecursively();

  rMeting m;
  std::vector<int> facturen;
  if (StatementsTonen)
    tijden.Aan(db);
  QElapsedTimer klok;
  qint64 totaal = 0;
  for (const rOrder& o : orders) {
    if (!dm.Klant_Vinden(o.klant) || !dm.Verkoophandeling_Vinden(o.klant, o.verkoop))
      throw std::runtime_error(QStringLiteral("order %1 cannot be made current").arg(o.verkoop).toStdString());
    TVerkoopUitvoeren run(db);
    klok.start();
    const bool gemaakt = run.VerkoopdocumentCreeren(otFactuur, false, false, {}, {}, {}, {}, false, {});
    totaal += klok.nsecsElapsed();
    if (gemaakt && run.GemaakteFactuur >= 0)
      facturen.push_back(run.GemaakteFactuur);
  }
  m.facturen = static_cast<int>(facturen.size());
  if (facturen.empty())
    throw std::runtime_error("no invoice was made");
  m.metDocumenten = m.facturen / (totaal / 1e9);
  if (StatementsTonen) {
    db.SetStatementHook({});
    tijden.Printen();
  }

  // The merge alone: the same invoices filled again, only PrintFact timed.
  qint64 samen = 0;
  for (int factuurnr : facturen) {
    const TDbResult f = db.Execute(
        QStringLiteral("SELECT Verkoophandelingnr, Factuurnummer FROM Factuur WHERE Nummer = ?"), {factuurnr});
    rDocumentInhoudOpdracht o;
    o.Soort = otFactuur;
    o.AfdrukType = atNietAfdrukken;
    o.Verkoophandelingnr = static_cast<int>(f.rows[0][0].ToInt64());
    o.Factuurnr = factuurnr;
    o.Documentnummer = QString::number(f.rows[0][1].ToInt64());
    o.Sjabloon = sjabloon;
    QString fout;
    if (!VerkoopdocumentInhoudVullen(o, &fout))
      throw std::runtime_error(fout.toStdString());
    rPrintFact p;
    p.AfdrukType = atNietAfdrukken;
    p.DocType = otFactuur;
    p.Verkoophandelingnr = o.Verkoophandelingnr;
    p.Docnummer = o.Documentnummer;
    klok.start();
    DataMod_Print->PrintFact(p);
    samen += klok.nsecsElapsed();
    DataMod_Print->DeleteFact();
    DataMod_Print->FactBestandenSluiten();
  }
  m.samenvoegen = m.facturen / (samen / 1e9);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-carryout"));
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption workOption(QStringLiteral("work"), QStringLiteral("Work folder."), QStringLiteral("DIR"));
  const QCommandLineOption ordersOption(QStringLiteral("orders"), QStringLiteral("Orders to carry out."),
                                        QStringLiteral("N"), QStringLiteral("1000"));
  const QCommandLineOption engineOption(QStringLiteral("engine"), QStringLiteral("sqlite or postgresql alone."),
                                        QStringLiteral("ENGINE"));
  const QCommandLineOption statementsOption(QStringLiteral("statements"),
                                            QStringLiteral("Print where the run spends its time."));
  parser.addOptions({workOption, ordersOption, engineOption, statementsOption});
  parser.process(app);
  StatementsTonen = parser.isSet(statementsOption);
  bench::InstallProgramIni(work);
  bench::InstallBenchPresenter();
  const int aantal = std::max(1, parser.value(ordersOption).toInt());

  int rc = 0;
  try {
    const QString sjabloon = QCoreApplication::applicationDirPath() + QStringLiteral("/documents/nl/factuur.rtf");
    if (!QFileInfo(sjabloon).isFile())
      throw std::runtime_error(QStringLiteral("the shipped template %1 is missing").arg(sjabloon).toStdString());
    for (const bool postgres : {false, true}) {
      if (!bench::EngineMeten(postgres))
        continue;
      // Each engine carries out the orders of a fresh copy: carried out,
      // they are gone.
      const QString folder = work + QStringLiteral("/admin-%1").arg(postgres ? "pg" : "sqlite");
      QDir(folder).removeRecursively();
      bench::rBenchDataOptions options;
      options.folder = folder;
      options.articles = 100000;
      options.customers = 2000;
      options.orders = aantal;
      bench::MakeBenchAdministration(options, bench::Say);
      WriteDataVersion(VersionsIniFile(folder), cCurrentDataVersion);
      TCentralModule central;
      central.SetAdminFolder(folder);
      bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("carryout"), QStringLiteral("1000"));
      QDir().mkpath(GeefAdminTempMap());
      TDataMod_Mut voorraad;
      TDataMod_Print print;
      const rMeting m = Meten(open.dm, folder, sjabloon, aantal);
      std::printf("carry-out (%s): %.1f invoices/s for %d orders with documents; ratio to the merge alone %.2f\n",
                  postgres ? "PostgreSQL" : "SQLite", m.metDocumenten, m.facturen, m.metDocumenten / m.samenvoegen);
      std::printf("  (the merge alone %.1f documents/s)\n", m.samenvoegen);
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::printf("bench-carry-out: %s\n", e.what());
    rc = 1;
  }
  return rc;
}
