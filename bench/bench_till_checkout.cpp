// bench-till-checkout [--work DIR] [--receipts N] [--engine sqlite|postgresql] [--statements]
//
// The till's checkout: an administration made by the benchmark data
// generator (10,000 articles, the till's reference data) and N till sales of
// one to eight lines made beforehand through the data module (not timed).
// Each sale is made current and checked out in cash through the checkout's
// model and completion as the window runs them: the rounded total plus 2.65
// on the cash row, "Zonder kassabon" (the receipt merged from the shipped
// till receipt and archived, not printed), the next sale started. Timed per
// receipt: from "Afrekenen" to the committed receipt (its number, lines,
// payments and stock written) and to the end of the checkout (the document
// archived, the next sale current).
//
// Beside it, the engine's own loop of the same writes: the statements of
// each receipt's transaction as the layer sent them to the engine, recorded
// by the layer's statement hook, replayed on bare twins of the tables with
// SQLite's prepared statements or libpq pipelined, one transaction per
// receipt; the twins must end with the rows the layer wrote.
//
// Prints per engine:
//   till-checkout: N receipts/s over 1,000 receipts; p99 to committed receipt X ms, with document Y ms; P% of
//   the engine's raw loop of the same writes; last hundred to first hundred Q
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"
#include "benchdata/U_BenchRaw.h"
#include "benchdata/U_BenchReplay.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "platform/db/U_DbEngineHook.h"
#include "relations/U_DataMod_Print.h"
#include "sales/U_Factureren.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"
#include "till/U_Afrekenen.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <vector>

using namespace brevanto;

namespace {

// The tables a receipt's transaction touches; each gets a bare twin.
const char* const kTabellen[] = {"Verkoophandelingen", "Verkoop",         "Artikels",          "BTW",
                                 "Factuur",            "Factuurartikel",  "Klanten",           "Docteksten",
                                 "Locatie",            "voorraadqueue",   "artikelvoorraad",   "voorraadmutaties",
                                 "settings",           "emailcampagnelist", "Verkoopbetalingen", "pintransactions"};

struct rVerkoop {
  int klant = 0;
  int verkoop = 0;
};

// N till sales of one to eight lines over the first articles with a price,
// each posted through the data module's components as the till posts them.
std::vector<rVerkoop> VerkopenMaken(TDataMod_Ord& dm, int aantal) {
  TDbConnection& db = dm.EDBDatabase.Connection();
  std::vector<int> artikelen;
  for (const TDbRow& r :
       db.Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE (IsSnelkoppeling IS NULL OR IsSnelkoppeling = "
                                 "FALSE) AND Artikelgroep >= 0 ORDER BY Nummer LIMIT 200"))
           .rows)
    artikelen.push_back(static_cast<int>(r[0].ToInt64()));
  if (artikelen.empty())
    throw std::runtime_error("the administration has no articles");
  std::mt19937 rng(60);
  std::vector<rVerkoop> verkopen;
  for (int i = 0; i < aantal; ++i) {
    int klant = -1;
    int verkoop = -1;
    if (!dm.NieuweVerkoophandeling(sctPOS, -1, -1, -1, -1, true, klant, verkoop))
      throw std::runtime_error("no till sale could be made");
    TMBTable& kop = *dm.Verkoophandelingen_Table;
    if (kop.State() == dsEdit || kop.State() == dsInsert)
      kop.Post();
    const int regels = 1 + static_cast<int>(rng() % 8);
    for (int r = 0; r < regels; ++r) {
      TMBTable& t = *dm.Verkoop_Table;
      const int stuks = 1 + static_cast<int>(rng() % 4);
      t.Append();
      t.FieldByName(QStringLiteral("Artikelnr")).SetAsInteger(artikelen[rng() % artikelen.size()]);
      t.FieldByName(QStringLiteral("Aantal")).SetAsCurrency(Currency::FromInteger(stuks));
      t.FieldByName(QStringLiteral("Bedrag"))
          .SetAsCurrency(Currency::FromRaw(10000 + static_cast<std::int64_t>(rng() % 90000) * 10) * stuks);
      t.Post();
    }
    verkopen.push_back({klant, verkoop});
  }
  return verkopen;
}

struct rMeting {
  std::vector<double> naarBon;  // ms to the committed receipt
  std::vector<double> geheel;   // ms to the end of the checkout
  double laagTransacties = 0;   // ms in the receipts' transactions, summed
  double totaal = 0;            // s over all checkouts
  std::vector<bench::tTransactie> opgenomen;
};

using bench::Mediaan;
using bench::P99;

double Gemiddeld(const std::vector<double>& v, std::size_t van, std::size_t tot) {
  double s = 0;
  for (std::size_t i = van; i < tot; ++i)
    s += v[i];
  return tot > van ? s / static_cast<double>(tot - van) : 0;
}

bool StatementsTonen = false;

rMeting Meten(TDataMod_Ord& dm, const std::vector<rVerkoop>& verkopen, const bench::tTellers& tellers) {
  TDbConnection& db = dm.EDBDatabase.Connection();
  rMeting m;
  QElapsedTimer klok;
  // Per checkout: every statement the engine got, the moment it ended, and
  // where the receipt's transaction began (its first statement takes the
  // sale's row) and ended (the number's last step, then the commit).
  struct rStap {
    bench::rOpdracht o;
    qint64 eind = 0;
  };
  std::vector<rStap> stappen;
  qint64 begin = 0;
  int start = -1;
  int nummer = -1;
  SetEngineStatementHook(db, [&](const QString& sql, const QList<TDbValue>& waarden) {
    stappen.push_back({{sql.toUtf8(), waarden}, klok.nsecsElapsed()});
  });
  Factureren_SetTestHook([&](const char* punt) {
    if (QByteArray(punt) == "verkoop")
      start = static_cast<int>(stappen.size()) - 1;
    else if (QByteArray(punt) == "nummer")
      nummer = static_cast<int>(stappen.size());
  });
  qint64 alles = 0;
  bool eerste = StatementsTonen;
  QHash<QString, std::pair<qint64, int>> tijden;
  qint64 voorTransactie = 0;
  for (const rVerkoop& v : verkopen) {
    if (!dm.Klant_Vinden(v.klant) || !dm.Verkoophandeling_Vinden(v.klant, v.verkoop))
      throw std::runtime_error(QStringLiteral("sale %1 cannot be made current").arg(v.verkoop).toStdString());
    // Filled as the window fills on show: before "Afrekenen".
    TAfrekenModel model;
    if (!model.BetaalwijzenVullen() || model.Rijen.isEmpty())
      throw std::runtime_error("the checkout could not be filled");
    model.Bonkeuze = 1;
    if (!model.BedragZetten(0, AfrekenBedragTekst(model.BedragIncBTWAfgerond + Currency::FromText(u"2.65"))))
      throw std::runtime_error("the cash amount was refused");
    stappen.clear();
    start = nummer = -1;
    klok.start();
    begin = klok.nsecsElapsed();
    const bool klaar = Afrekenen(model, false);
    const qint64 eind = klok.nsecsElapsed();
    if (!klaar || start < 0 || nummer < 0)
      throw std::runtime_error(QStringLiteral("sale %1 was not checked out").arg(v.verkoop).toStdString());
    alles += eind - begin;
    // The receipt is committed when the statement after its number's last
    // step has run (the commit lies between).
    const qint64 gecommit = nummer < static_cast<int>(stappen.size()) ? stappen[nummer].eind : eind;
    m.naarBon.push_back((gecommit - begin) / 1e6);
    m.geheel.push_back((eind - begin) / 1e6);
    const qint64 txBegin = start > 0 ? stappen[start - 1].eind : begin;
    m.laagTransacties += (gecommit - txBegin) / 1e6;
    voorTransactie += txBegin - begin;
    bench::tTransactie t;
    for (int i = start; i < nummer; ++i)
      if (!bench::IsCatalogusLezing(stappen[i].o.sql))
        t.push_back(stappen[i].o);
    for (bench::rOpdracht& o : t) {
      o.sql = bench::OpTwins(QString::fromUtf8(o.sql), kTabellen);
      bench::SleutelErbij(o, tellers);
    }
    if (StatementsTonen) {
      // Where the road to the committed receipt spends its time: from one
      // statement's end to the next one's, per statement text.
      qint64 vorige = begin;
      for (int i = 0; i < static_cast<int>(stappen.size()) && i <= nummer; ++i) {
        auto& t = tijden[QString::fromUtf8(stappen[i].o.sql.left(110))];
        t.first += stappen[i].eind - vorige;
        ++t.second;
        vorige = stappen[i].eind;
      }
    }
    if (eerste) {
      std::printf("  one receipt: %lld statements in the checkout, %lld in its transaction\n",
                  static_cast<long long>(stappen.size()), static_cast<long long>(t.size()));
      for (const rStap& s : stappen)
        std::printf("    %s\n", s.o.sql.left(150).constData());
      eerste = false;
    }
    m.opgenomen.push_back(std::move(t));
  }
  SetEngineStatementHook(db, {});
  Factureren_SetTestHook({});
  m.totaal = alles / 1e9;
  if (StatementsTonen) {
    std::vector<std::pair<qint64, QString>> lijst;
    for (auto i = tijden.cbegin(); i != tijden.cend(); ++i)
      lijst.emplace_back(i.value().first, QStringLiteral("%1x %2").arg(i.value().second).arg(i.key()));
    std::sort(lijst.rbegin(), lijst.rend());
    std::printf("  per receipt: %.2f ms before its transaction, %.2f ms in it\n",
                voorTransactie / 1e6 / static_cast<double>(verkopen.size()),
                m.laagTransacties / static_cast<double>(verkopen.size()));
    for (std::size_t i = 0; i < lijst.size() && i < 15; ++i)
      std::printf("  %8.1f ms  %s\n", lijst[i].first / 1e6, qPrintable(lijst[i].second));
  }
  return m;
}

QString Uitkomst(TDbConnection& db, const QString& voorvoegsel, int vanaf) {
  const auto getal = [&](const QString& sql, const QList<TDbValue>& waarden) {
    return db.Execute(sql.arg(voorvoegsel), waarden).Scalar().ToInt64();
  };
  return QStringLiteral("%1 receipts numbered, %2 receipt lines, %3 payments, %4 stock log lines")
      .arg(getal(QStringLiteral("SELECT COUNT(*) FROM %1factuur WHERE Nummer > ? AND Factuurnummer IS NOT NULL"),
                 {vanaf}))
      .arg(getal(QStringLiteral("SELECT COUNT(*) FROM %1factuurartikel WHERE FactuurReferentieNummer > ?"), {vanaf}))
      .arg(getal(QStringLiteral("SELECT COUNT(*) FROM %1verkoopbetalingen"), {}))
      .arg(getal(QStringLiteral("SELECT COUNT(*) FROM %1voorraadmutaties"), {}));
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-tillcheckout"));
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption workOption = bench::WorkOption();
  const QCommandLineOption receiptsOption(QStringLiteral("receipts"), QStringLiteral("Till sales to check out."),
                                          QStringLiteral("N"), QStringLiteral("1000"));
  const QCommandLineOption engineOption = bench::EngineOption();
  const QCommandLineOption statementsOption(QStringLiteral("statements"),
                                            QStringLiteral("Print the statements of one checkout."));
  parser.addOptions({workOption, receiptsOption, engineOption, statementsOption});
  parser.process(app);
  StatementsTonen = parser.isSet(statementsOption);
  bench::InstallProgramIni(work);
  bench::InstallBenchPresenter();
  const int aantal = std::max(1, parser.value(receiptsOption).toInt());
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));

  int rc = 0;
  try {
    const QString sjabloon = QCoreApplication::applicationDirPath() + QStringLiteral("/documents/nl/kassabon.rtf");
    if (!QFileInfo(sjabloon).isFile())
      throw std::runtime_error(QStringLiteral("the shipped template %1 is missing").arg(sjabloon).toStdString());
    for (const bool postgres : {false, true}) {
      if (!bench::EngineMeten(postgres))
        continue;
      const QString folder = work + QStringLiteral("/admin-%1").arg(postgres ? "pg" : "sqlite");
      QDir(folder).removeRecursively();
      bench::rBenchDataOptions options;
      options.folder = folder;
      options.articles = 10000;
      options.customers = 200;
      options.till = true;
      bench::MakeBenchAdministration(options, bench::Say);
      WriteDataVersion(VersionsIniFile(folder), cCurrentDataVersion);
      TCentralModule central;
      central.SetAdminFolder(folder);
      bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("tillcheckout"), QStringLiteral("1000"));
      QDir().mkpath(GeefAdminTempMap());
      TDataMod_Mut voorraad;
      TDataMod_Print print;
      TDbConnection& db = open.dm.EDBDatabase.Connection();
      HuidigeKassanummer = static_cast<int>(db.Execute(QStringLiteral("SELECT MIN(Nummer) FROM Kassas")).Scalar().ToInt64());
      InstellingOpslaan(QStringLiteral("Sales_POSInvoice_BasicFile"), sjabloon);
      InstellingNrOpslaanInt(tInstellingNr::POS_RoundingTotal, QString(), 1);
      SetSales_POS_ShowChangeWindow(false);
      SetCom_DocumentFormat(0);
      const int klant = GetPos_StdCustomer();
      if (db.Execute(QStringLiteral("SELECT COUNT(*) FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ? AND "
                                    "Adrestype IN ('F', 'P')"),
                     {klant})
              .Scalar()
              .ToInt64() == 0)
        db.Execute(QStringLiteral("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Straat) "
                                  "VALUES ('K', ?, 'F', 1, 'Marktplein 1')"),
                   {klant});
      bench::Say(QStringLiteral("making %1 till sales").arg(aantal));
      const std::vector<rVerkoop> verkopen = VerkopenMaken(open.dm, aantal);
      for (int n = voorraad.VoorraadQueueVerwerken(); n > 0; n = voorraad.VoorraadQueueVerwerken()) {
      }
      bench::Say(QStringLiteral("making the twins"));
      bench::RawTwinsMaken(db, kTabellen);
      bench::RawTellersGelijkZetten(db, kTabellen);
      if (postgres)
        for (const char* t : kTabellen)
          db.Execute(QStringLiteral("ANALYZE raw_%1").arg(QString::fromLatin1(t).toLower()));
      const int vanaf = static_cast<int>(
          db.Execute(QStringLiteral("SELECT COALESCE(MAX(Nummer), 0) FROM Factuur")).Scalar().ToInt64());
      const bench::tTellers tellers = bench::SQLiteTellers(db);
      bench::Say(QStringLiteral("checking out"));
      const rMeting m = Meten(open.dm, verkopen, tellers);
      const TDbConnectionParams params = open.dm.EDBDatabase.Params();
      const double ruw =
          postgres ? bench::RuwPostgres(params, m.opgenomen) : bench::RuwSQLite(params.file, m.opgenomen, tellers);
      const QString viaLaag = Uitkomst(db, QString(), vanaf);
      const QString viaRuw = Uitkomst(db, QStringLiteral("raw_"), vanaf);
      bench::RawTwinsWeg(db, kTabellen);
      bench::Say(QStringLiteral("the layer wrote %1; the raw loop %2").arg(viaLaag, viaRuw));
      const int n = static_cast<int>(m.geheel.size());
      const double laagPerSeconde = n / (m.laagTransacties / 1000.0);
      const std::size_t honderd = std::min<std::size_t>(100, m.geheel.size() / 2);
      const double q = Gemiddeld(m.geheel, m.geheel.size() - honderd, m.geheel.size()) /
                       Gemiddeld(m.geheel, 0, honderd);
      std::printf("  (the receipts' transactions %.1f receipts/s through the layer, the engine's raw loop %.1f; median "
                  "to committed receipt %.1f ms, with document %.1f ms)\n",
                  laagPerSeconde, ruw, Mediaan(m.naarBon), Mediaan(m.geheel));
      std::printf(
          "till-checkout: %.1f receipts/s over %s receipts; p99 to committed receipt %.1f ms, with document %.1f ms; "
          "%.0f%% of the engine's raw loop of the same writes; last hundred to first hundred %.2f (%s)\n",
          n / m.totaal, qPrintable(QLocale(QLocale::English).toString(n)), P99(m.naarBon), P99(m.geheel),
          100.0 * laagPerSeconde / ruw, q, postgres ? "PostgreSQL" : "SQLite");
      std::fflush(stdout);
      HuidigeKassanummer = 0;
    }
  } catch (const std::exception& e) {
    std::printf("bench-till-checkout: %s\n", e.what());
    rc = 1;
  }
  return rc;
}
