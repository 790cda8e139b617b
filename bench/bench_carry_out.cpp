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
//
// Then the invoice transactions alone (documents off): a second 1,000
// orders, each prepared as the run prepares it and only FactuurBoeken
// timed, against the engine's own loop of the same statements on bare twins
// of the tables (same columns, collations and indexes; no triggers, no
// domains): every statement the layer sent to the engine during each
// transaction, recorded with its values, replayed through SQLite's C API
// with prepared statements or through libpq pipelined per transaction. The
// twins must end with the rows the layer wrote.
// Prints per engine:
//   carry-out: N invoices/s for 1,000 orders with documents; ratio to the merge alone Q; transactions P% of the
//   engine's raw loop
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"
#include "benchdata/U_BenchRaw.h"
#include "benchdata/U_BenchReplay.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "platform/db/U_DbEngineHook.h"
#include "platform/db/U_DbSQLite.h"
#include "relations/U_DataMod_Print.h"
#include "sales/U_VerkoopUitvoeren.h"
#include "sales/U_VerkoopdocumentInhoud.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <unordered_map>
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
  // With --statements: which settings the runs read, and how often.
  QHash<QString, int> instellingen;
  if (StatementsTonen) {
    tijden.Aan(db);
    SetEngineStatementHook(db, [&instellingen](const QString& sql, const QList<TDbValue>& waarden) {
      if (sql.contains(QLatin1String("FROM \"settings\" WHERE \"key\"")) && !waarden.isEmpty())
        ++instellingen[waarden[0].ToText()];
    });
  }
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
    SetEngineStatementHook(db, {});
    tijden.Printen();
    std::printf("  settings read:");
    for (auto i = instellingen.cbegin(); i != instellingen.cend(); ++i)
      std::printf(" %s %d,", qPrintable(i.key()), i.value());
    std::printf("\n");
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

// The orders of the administration from the given place in the reference
// order on.
std::vector<rOrder> OrdersVanaf(TDbConnection& db, int vanaf, int aantal) {
  const TDbResult r = db.Execute(
      QStringLiteral("SELECT Klantnr, Nummer FROM Verkoophandelingen WHERE Referentienummer LIKE 'ORDER-%' ORDER BY "
                     "Referentienummer"));
  std::vector<rOrder> orders;
  for (int i = vanaf; i < static_cast<int>(r.rows.size()) && static_cast<int>(orders.size()) < aantal; ++i)
    orders.push_back({static_cast<int>(r.rows[i][0].ToInt64()), static_cast<int>(r.rows[i][1].ToInt64())});
  return orders;
}

// What the run asks of the invoice transaction for each order, prepared as
// the run prepares it (the order current, the list with the undelivered
// goods, the proposed number); nothing of it is timed.
std::vector<rFactuurOpdracht> Opdrachten(TDataMod_Ord& dm, const std::vector<rOrder>& orders) {
  std::vector<rFactuurOpdracht> uit;
  for (const rOrder& o : orders) {
    if (!dm.Klant_Vinden(o.klant) || !dm.Verkoophandeling_Vinden(o.klant, o.verkoop))
      throw std::runtime_error(QStringLiteral("order %1 cannot be made current").arg(o.verkoop).toStdString());
    TVerkoopUitvoeren run(dm.EDBDatabase.Connection());
    run.OrderType = otFactuur;
    run.GegevensZetten();
    run.NietGeleverdFactureren = true;
    if (!run.MaakLijstVanTeFacturerenGoederen())
      throw std::runtime_error(QStringLiteral("order %1 has no lines").arg(o.verkoop).toStdString());
    uit.push_back(run.FactuurOpdracht({}));
  }
  return uit;
}

// The replay of the recorded transactions (benchdata/U_BenchReplay).
using bench::OpTwins;
using bench::RuwPostgres;
using bench::RuwSQLite;
using bench::rOpdracht;
using bench::SleutelErbij;
using bench::SQLiteTellers;
using bench::tTellers;
using bench::tTransactie;

// The tables the invoice transactions touch; each gets a bare twin.
const char* const kTabellen[] = {"Verkoophandelingen",
                                 "Verkoop",
                                 "Artikels",
                                 "BTW",
                                 "Factuur",
                                 "Factuurartikel",
                                 "Klanten",
                                 "Docteksten",
                                 "Locatie",
                                 "voorraadqueue",
                                 "artikelvoorraad",
                                 "voorraadmutaties",
                                 "settings",
                                 "emailcampagnelist"};

// The invoice transactions alone, one FactuurBoeken per order: invoices per
// second. The statements of each are recorded, on the twins, for the raw
// loop; with --statements those of the first are listed.
double TransactiesMeten(TDataMod_Ord& dm, const std::vector<rFactuurOpdracht>& opdrachten, const tTellers& tellers,
                        std::vector<tTransactie>& opgenomen) {
  TDbConnection& db = dm.EDBDatabase.Connection();
  QElapsedTimer klok;
  qint64 totaal = 0;
  bool eerste = StatementsTonen;
  for (const rFactuurOpdracht& op : opdrachten) {
    tTransactie t;
    SetEngineStatementHook(db, [&t](const QString& sql, const QList<TDbValue>& waarden) {
      t.push_back({sql.toUtf8(), waarden});
    });
    klok.start();
    const rFactuurResultaat r = FactuurBoeken(op);
    totaal += klok.nsecsElapsed();
    SetEngineStatementHook(db, {});
    if (!r.Gemaakt)
      throw std::runtime_error(QStringLiteral("no invoice: %1").arg(r.Fout).toStdString());
    // What followed the commit (the stock worker's look at its queue) is
    // not the transaction's: the recording ends at the number's last check.
    while (!t.empty() && !t.back().sql.contains("Factuurnummer"))
      t.pop_back();
    // The layer's reads of the catalogue (once per table after the twins
    // were made) are its bookkeeping, not the invoice's: the raw loop
    // leaves them out.
    static const QRegularExpression catalogus(
        QStringLiteral(
            R"(^\s*SELECT\b.*\bFROM\s+"?(sqlite_schema|sqlite_master|pragma_\w+|brv_\w+|pg_\w+|information_schema)\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    std::erase_if(t, [](const rOpdracht& o) { return catalogus.match(QString::fromUtf8(o.sql)).hasMatch(); });
    for (rOpdracht& o : t) {
      o.sql = OpTwins(QString::fromUtf8(o.sql), kTabellen);
      SleutelErbij(o, tellers);
    }
    if (eerste) {
      std::printf("  one invoice of %lld lines: %lld statements\n", static_cast<long long>(op.Regels.size()),
                  static_cast<long long>(t.size()));
      for (const rOpdracht& o : t)
        std::printf("    %s\n", o.sql.left(150).constData());
      eerste = false;
    }
    opgenomen.push_back(std::move(t));
  }
  return opdrachten.size() / (totaal / 1e9);
}

// The rows the invoices gave in a table and its twin, for the check that
// the raw loop wrote what the layer wrote.
QString Uitkomst(TDbConnection& db, const QString& voorvoegsel, int vanafFactuur) {
  const auto getal = [&](const QString& sql, const QList<TDbValue>& waarden) {
    return db.Execute(sql.arg(voorvoegsel), waarden).Scalar().ToInt64();
  };
  return QStringLiteral("%1 invoices numbered, %2 invoice lines, %3 stock log lines, %4 queued changes")
      .arg(getal(QStringLiteral("SELECT COUNT(*) FROM %1factuur WHERE Nummer > ? AND Factuurnummer IS NOT NULL"),
                 {vanafFactuur}))
      .arg(getal(QStringLiteral("SELECT COUNT(*) FROM %1factuurartikel WHERE FactuurReferentieNummer > ?"),
                 {vanafFactuur}))
      .arg(getal(QStringLiteral("SELECT COUNT(*) FROM %1voorraadmutaties"), {}))
      .arg(getal(QStringLiteral("SELECT COUNT(*) FROM %1voorraadqueue"), {}));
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
      // The first half is carried out with documents, the second half by
      // the invoice transactions alone and by the engine's raw loop.
      options.orders = 2 * aantal;
      bench::MakeBenchAdministration(options, bench::Say);
      WriteDataVersion(VersionsIniFile(folder), cCurrentDataVersion);
      TCentralModule central;
      central.SetAdminFolder(folder);
      bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("carryout"), QStringLiteral("1000"));
      QDir().mkpath(GeefAdminTempMap());
      TDataMod_Mut voorraad;
      TDataMod_Print print;
      const rMeting m = Meten(open.dm, folder, sjabloon, aantal);
      TDbConnection& db = open.dm.EDBDatabase.Connection();
      const std::vector<rFactuurOpdracht> opdrachten = Opdrachten(open.dm, OrdersVanaf(db, aantal, aantal));
      bench::Say(QStringLiteral("making the twins"));
      bench::RawTwinsMaken(db, kTabellen);
      bench::RawTellersGelijkZetten(db, kTabellen);
      // PostgreSQL plans the tables' own statements from the statistics its
      // autovacuum keeps; the fresh twins get theirs now. (SQLite keeps no
      // statistics of the administration's tables: the twins get none.)
      if (postgres)
        for (const char* t : kTabellen)
          db.Execute(QStringLiteral("ANALYZE raw_%1").arg(QString::fromLatin1(t).toLower()));
      const int vanaf = static_cast<int>(
          db.Execute(QStringLiteral("SELECT COALESCE(MAX(Nummer), 0) FROM Factuur")).Scalar().ToInt64());
      const qint64 logVoor = db.Execute(QStringLiteral("SELECT COUNT(*) FROM voorraadmutaties")).Scalar().ToInt64();
      const tTellers tellers = SQLiteTellers(db);
      std::vector<tTransactie> opgenomen;
      const double laag = TransactiesMeten(open.dm, opdrachten, tellers, opgenomen);
      const TDbConnectionParams params = open.dm.EDBDatabase.Params();
      const double ruw = postgres ? RuwPostgres(params, opgenomen) : RuwSQLite(params.file, opgenomen, tellers);
      const QString viaLaag = Uitkomst(db, QString(), vanaf);
      const QString viaRuw = Uitkomst(db, QStringLiteral("raw_"), vanaf);
      bench::RawTwinsWeg(db, kTabellen);
      if (viaLaag != viaRuw)
        throw std::runtime_error("the raw loop wrote other rows than the layer: " + viaLaag.toStdString() + " / " +
                                 viaRuw.toStdString());
      bench::Say(QStringLiteral("both wrote %1 (the log had %2 lines before)").arg(viaLaag).arg(logVoor));
      std::printf("  (the invoice transactions alone %.1f invoices/s, the engine's raw loop %.1f)\n", laag, ruw);
      std::printf(
          "carry-out (%s): %.1f invoices/s for %s orders with documents; ratio to the merge alone %.2f; transactions "
          "%.0f%% of the engine's raw loop\n",
          postgres ? "PostgreSQL" : "SQLite", m.metDocumenten,
          qPrintable(QLocale(QLocale::English).toString(m.facturen)), m.metDocumenten / m.samenvoegen,
          100.0 * laag / ruw);
      std::printf("  (the merge alone %.1f documents/s)\n", m.samenvoegen);
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::printf("bench-carry-out: %s\n", e.what());
    rc = 1;
  }
  return rc;
}
