// bench-financial-overviews [--work DIR] [--lines N] [--runs K] [--engine sqlite|postgresql]
//
// The builders of the financial overviews on an administration made by the
// benchmark data generator with --finance and N invoice lines (1,000,000
// unless told), every one of them in the current year, so the default
// one-year period holds them all: sold articles, VAT to pay (both grids),
// the VAT listing ("BE"), the customers of 100 ticked articles and the till
// report of every till and cashier, each from
// its selection to its memory tables filled and shown in grids grouped and
// footed (offscreen), beside the same aggregate statements as the builder
// binds them run through the engine's own interface (the SQLite C API
// stepping every result row and reading every column; libpq), on SQLite
// and, moved into the benchmark cluster of tools/testdb, on PostgreSQL.
// Prints the median of the runs and, per overview and engine:
//   financial-overview: VAT to pay over 1,000,000 sale lines X s; ratio to the raw statement R <engine>
// and the engines' plans of the VAT statement.
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "finance/reports/U_FinancieleOverzichten.h"
#include "finance/reports/U_Kassarapport.h"
#include "platform/db/U_DbSQLite.h"
#include "platform/db/U_DbSql.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace brevanto;
using bench::Mediaan;
using bench::Say;

namespace {

// One statement as the builder binds it, run by the engine's own loop: the
// layer's translation of the text for the engine (the same text the layer
// sends), prepared once, then run with its values and every column of every
// row read.
class TRawStatement {
 public:
  TRawStatement(const TDbConnectionParams& p, const rOverzichtStatement& st) : waarden_(st.waarden) {
    const TDbTranslatedSql t = TranslateSql(st.sql, p.engine);
    if (p.engine == deSQLite) {
      if (sqlite3_open_v2(QFile::encodeName(p.file).constData(), &lite_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(lite_));
      sqlite3_create_collation_v2(lite_, "UNI_CI", SQLITE_UTF8, nullptr, &UniCiCollationCallback, nullptr);
      if (sqlite3_prepare_v2(lite_, t.text.toUtf8().constData(), -1, &stmt_, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(lite_)) + ": " + t.text.toStdString());
    } else {
      pg_ = bench::RawPostgresConnection(p);
      PGresult* r = PQprepare(pg_, "overzicht", t.text.toUtf8().constData(), 0, nullptr);
      const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
      PQclear(r);
      if (!ok)
        throw std::runtime_error(std::string(PQerrorMessage(pg_)) + ": " + t.text.toStdString());
      for (const TDbValue& v : waarden_)
        teksten_.push_back(v.ToText().toUtf8());
    }
  }
  ~TRawStatement() {
    if (stmt_)
      sqlite3_finalize(stmt_);
    if (lite_)
      sqlite3_close(lite_);
    if (pg_)
      PQfinish(pg_);
  }
  TRawStatement(const TRawStatement&) = delete;
  TRawStatement& operator=(const TRawStatement&) = delete;

  // Runs the statement and reads every column of its rows; the rows read.
  int Lezen() {
    int rows = 0;
    if (stmt_) {
      sqlite3_reset(stmt_);
      for (int i = 0; i < waarden_.size(); ++i) {
        const TDbValue& v = waarden_[i];
        switch (v.Kind()) {
          case TDbValue::vkNull:
            sqlite3_bind_null(stmt_, i + 1);
            break;
          case TDbValue::vkBool:
            sqlite3_bind_int(stmt_, i + 1, v.Bool() ? 1 : 0);
            break;
          case TDbValue::vkInt:
            sqlite3_bind_int64(stmt_, i + 1, v.Int());
            break;
          case TDbValue::vkDecimal:
            sqlite3_bind_double(stmt_, i + 1, static_cast<double>(v.DecimalRaw()) / 10000.0);
            break;
          default: {
            const QByteArray t = v.ToText().toUtf8();
            sqlite3_bind_text(stmt_, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
          }
        }
      }
      while (sqlite3_step(stmt_) == SQLITE_ROW) {
        for (int c = 0, n = sqlite3_column_count(stmt_); c < n; ++c) {
          switch (sqlite3_column_type(stmt_, c)) {
            case SQLITE_INTEGER:
              sink_ += sqlite3_column_int64(stmt_, c);
              break;
            case SQLITE_FLOAT:
              sink_ += static_cast<qint64>(sqlite3_column_double(stmt_, c));
              break;
            case SQLITE_TEXT:
              sink_ += *sqlite3_column_text(stmt_, c) + sqlite3_column_bytes(stmt_, c);
              break;
            default:
              break;
          }
        }
        ++rows;
      }
      return rows;
    }
    std::vector<const char*> values;
    for (const QByteArray& t : teksten_)
      values.push_back(t.constData());
    PGresult* r = PQexecPrepared(pg_, "overzicht", static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
      const std::string e = PQerrorMessage(pg_);
      PQclear(r);
      throw std::runtime_error(e);
    }
    rows = PQntuples(r);
    for (int i = 0; i < rows; ++i)
      for (int c = 0, n = PQnfields(r); c < n; ++c)
        sink_ += PQgetlength(r, i, c);
    PQclear(r);
    return rows;
  }

 private:
  QList<TDbValue> waarden_;
  std::vector<QByteArray> teksten_;
  sqlite3* lite_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  PGconn* pg_ = nullptr;
  qint64 sink_ = 0;
};

// A result grid as the overviews window shows one: grouped on its levels,
// its amounts summed in the group rows, the group footers and the footer.
struct rGrid {
  QList<TcxGridDBTableView::TGroupLevel> groepen;
  QStringList sommen;
};

struct rOverzicht {
  QString naam;
  // Builds into the tables; the statements it ran, as it bound them.
  std::function<QList<rOverzichtStatement>(TDbConnection&, const rFinancieelOverzichtSelectie&,
                                           std::vector<TMemTable*>&)>
      bouw;
  std::vector<rGrid> grids;
};

// A builder of this unit with the statements it runs.
template <class B, class S>
auto Bouwer(B bouw, S statements) {
  return [bouw, statements](TDbConnection& db, const rFinancieelOverzichtSelectie& s, std::vector<TMemTable*>& t) {
    const rOverzichtUitkomst u = bouw(db, s, t);
    if (!u.Gebouwd())
      throw std::runtime_error(QStringLiteral("a build stopped with message %1").arg(u.melding).toStdString());
    return statements(s);
  };
}

std::vector<rOverzicht> Overzichten() {
  return {
      {QStringLiteral("sold articles"),
       Bouwer([](TDbConnection& db, const rFinancieelOverzichtSelectie& s,
                 std::vector<TMemTable*>& t) { return VerkochteArtikelenBouwen(db, s, *t[0]); },
              VerkochteArtikelenStatements),
       {{{{QStringLiteral("Artikelgroepnaam")}, {QStringLiteral("Categorienaam")}},
         {QStringLiteral("SUM OF Aantal"), QStringLiteral("Bedrag")}}}},
      {QStringLiteral("VAT to pay"),
       Bouwer([](TDbConnection& db, const rFinancieelOverzichtSelectie& s,
                 std::vector<TMemTable*>& t) { return AfTeDragenBTWBouwen(db, s, *t[0], *t[1]); },
              AfTeDragenBTWStatements),
       {{{{QStringLiteral("BTWI")}, {QStringLiteral("BTWOmschrijving")}},
         {QStringLiteral("SUM OF Aantal"), QStringLiteral("Bedrag"), QStringLiteral("BTWHoogte"),
          QStringLiteral("BTWBedrag")}},
        {{}, {QStringLiteral("Bedrag")}}}},
      {QStringLiteral("VAT listing"),
       Bouwer([](TDbConnection& db, const rFinancieelOverzichtSelectie& s,
                 std::vector<TMemTable*>& t) { return BTWListingBouwen(db, s, *t[0]); },
              BTWListingStatements),
       {{{}, {QStringLiteral("Zakencijfer"), QStringLiteral("BTW")}}}},
      {QStringLiteral("customers"),
       Bouwer([](TDbConnection& db, const rFinancieelOverzichtSelectie& s,
                 std::vector<TMemTable*>& t) { return KlantenBouwen(db, s, *t[0]); },
              KlantenStatements),
       {{{}, {}}}},
      // All tills and cashiers over the period, as the window builds it.
      {QStringLiteral("till report"),
       [](TDbConnection& db, const rFinancieelOverzichtSelectie& s, std::vector<TMemTable*>& t) {
         return QList<rOverzichtStatement>{KassarapportVoorBenchmark(db, s.van, s.tot, *t[0])};
       },
       {{{{QStringLiteral("Type"), true}, {QStringLiteral("Kassa")}}, {QStringLiteral("Bedrag")}}}},
  };
}

struct rMeting {
  QString naam;
  double bouwen = 0, ruw = 0, laag = 0;
  qint64 rijen = 0;
};

std::vector<rMeting> Meten(TCentralModule& central, bool postgres, int lines, int runs) {
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("finoverviews"), QString::number(lines));
  TDataMod_Ord& dm = open.dm;
  TDbConnection& db = dm.EDBDatabase.Connection();
  db.Analyze();
  rFinancieelOverzichtSelectie s = StandaardOverzichtSelectie(QDate::currentDate(), false);
  // The customers of 100 articles that sold.
  for (const TDbRow& r : db.Execute(QStringLiteral("SELECT DISTINCT Artikelnr FROM Factuurartikel WHERE Artikelnr IS "
                                                   "NOT NULL AND Nummer < 5000 ORDER BY Artikelnr"))
                             .rows) {
    if (s.aangevinkt.size() == 100)
      break;
    s.aangevinkt << r[0].ToInt64();
  }
  const QString plan = db.QueryPlan(AfTeDragenBTWStatements(s)[0].sql, AfTeDragenBTWStatements(s)[0].waarden);
  std::printf("%s plan of the VAT statement:\n%s\n", postgres ? "postgresql" : "sqlite", qPrintable(plan));

  QWidget venster;
  venster.resize(1400, 900);
  std::vector<rMeting> uit;
  for (const rOverzicht& o : Overzichten()) {
    std::vector<std::unique_ptr<TMemTable>> tabellen;
    std::vector<TMemTable*> t;
    std::vector<std::unique_ptr<TcxGridDBTableView>> views;
    for (size_t g = 0; g < o.grids.size(); ++g) {
      tabellen.push_back(std::make_unique<TMemTable>());
      t.push_back(tabellen.back().get());
      views.push_back(std::make_unique<TcxGridDBTableView>(QStringLiteral("Grid%1").arg(g), &venster));
      views.back()->ShowFooter = true;
      views.back()->ShowGroupFooters = true;
    }
    venster.show();
    rMeting m;
    m.naam = o.naam;
    std::vector<double> bouwen, ruw, laag;
    QList<rOverzichtStatement> statements;
    std::vector<std::unique_ptr<TRawStatement>> raw;
    // The three are measured in turn within each run, so that what else the
    // machine does meets them alike; run 0 warms the caches.
    for (int run = 0; run <= runs; ++run) {
      for (size_t g = 0; g < views.size(); ++g)
        views[g]->SetDataSet(nullptr);
      QElapsedTimer timer;
      timer.start();
      statements = o.bouw(db, s, t);
      qint64 rijen = 0;
      for (size_t g = 0; g < views.size(); ++g) {
        TcxGridDBTableView& v = *views[g];
        // A grid groups on fields it has columns of.
        for (const auto& l : o.grids[g].groepen)
          t[g]->FieldByName(l.field).SetVisible(true);
        v.SetDataSet(t[g]);
        if (!o.grids[g].groepen.isEmpty() && !v.GroupBy(o.grids[g].groepen))
          throw std::runtime_error(QStringLiteral("%1 does not group").arg(o.naam).toStdString());
        // Every group open, as the window shows a result.
        v.ExpandAll();
        for (const QString& f : o.grids[g].sommen) {
          v.SetSummary(f, TDataSet::agSum);
          v.SetGroupSummary(f, TDataSet::agSum);
        }
        v.RecalcFooter();
        rijen += t[g]->RecordCount();
      }
      QApplication::processEvents();
      double ms = timer.nsecsElapsed() / 1e6;
      if (rijen == 0)
        throw std::runtime_error(QStringLiteral("%1 stayed empty").arg(o.naam).toStdString());
      if (run > 0)
        bouwen.push_back(ms);
      m.rijen = rijen;

      // The same statements as the build bound them, by the engine's own loop.
      if (raw.empty())
        for (const rOverzichtStatement& x : statements)
          raw.push_back(std::make_unique<TRawStatement>(db.Params(), x));
      timer.restart();
      qint64 ruweRijen = 0;
      for (auto& r : raw)
        ruweRijen += r->Lezen();
      ms = timer.nsecsElapsed() / 1e6;
      if (ruweRijen == 0)
        throw std::runtime_error(QStringLiteral("%1: the raw statement gave nothing").arg(o.naam).toStdString());
      if (run > 0)
        ruw.push_back(ms);

      // Through the program's database layer, the rows read and dropped:
      // what the builder adds beyond the layer.
      timer.restart();
      for (const rOverzichtStatement& x : statements)
        db.ExecuteEach(x.sql, x.waarden, [](TDbRow&) {});
      if (run > 0)
        laag.push_back(timer.nsecsElapsed() / 1e6);
    }
    m.laag = Mediaan(laag);
    m.bouwen = Mediaan(bouwen);
    m.ruw = Mediaan(ruw);
    std::printf("%s, %s: build %.1f ms, raw %.1f ms, through the layer %.1f ms, %lld result rows (medians of %d)\n",
                postgres ? "postgresql" : "sqlite", qPrintable(o.naam), m.bouwen, m.ruw, m.laag,
                static_cast<long long>(m.rijen), runs);
    std::fflush(stdout);
    for (auto& v : views)
      v->SetDataSet(nullptr);
    uit.push_back(m);
  }
  return uit;
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-financial-overviews"));
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption workOption(QStringLiteral("work"), QStringLiteral("Work folder."), QStringLiteral("DIR"));
  const QCommandLineOption linesOption(QStringLiteral("lines"), QStringLiteral("Invoice lines."), QStringLiteral("N"),
                                       QStringLiteral("1000000"));
  const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs."), QStringLiteral("K"),
                                      QStringLiteral("5"));
  const QCommandLineOption engineOption(QStringLiteral("engine"), QStringLiteral("Only this engine."),
                                        QStringLiteral("ENGINE"));
  parser.addOptions({workOption, linesOption, runsOption, engineOption});
  parser.process(app);
  bench::InstallProgramIni(work);
  bench::InstallBenchPresenter();
  const int runs = std::max(1, parser.value(runsOption).toInt());
  const int lines = std::max(1000, parser.value(linesOption).toInt());
  const QString folder = work + QStringLiteral("/admin-") + QString::number(lines);

  TCentralModule central;
  int rc = 0;
  try {
    if (IsOldDataVersion(DataVersionFromText(ReadDataVersionText(VersionsIniFile(folder))))) {
      std::printf("making %s\n", qPrintable(folder));
      QDir(folder).removeRecursively();
      bench::rBenchDataOptions options;
      options.folder = folder;
      options.articles = 20000;
      options.customers = 10000;
      options.till = true;
      options.finance = true;
      options.financeLines = lines;
      options.financeOlderPercent = 0;
      bench::MakeBenchAdministration(options, Say);
      WriteDataVersion(VersionsIniFile(folder), cCurrentDataVersion);
    }
    central.SetAdminFolder(folder);
    const QLocale en(QLocale::English);
    for (const bool postgres : {false, true}) {
      if (!bench::EngineMeten(postgres))
        continue;
      const std::vector<rMeting> m = Meten(central, postgres, lines, runs);
      for (const rMeting& x : m)
        std::printf("financial-overview: %s over %s sale lines %.2f s; ratio to the raw statement %.2f %s\n",
                    qPrintable(x.naam), qPrintable(en.toString(lines)), x.bouwen / 1000.0,
                    x.bouwen / std::max(0.001, x.ruw), postgres ? "postgresql" : "sqlite");
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-financial-overviews: %s\n", e.what());
    rc = 1;
  }
  central.SetAdminFolder(QString());
  return rc;
}
