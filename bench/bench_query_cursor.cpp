// bench-query-cursor [--work DIR] [--small N] [--large N] [--lines-per-sale L] [--runs K] [--engine sqlite|postgresql]
//
// The program's two large lists read through the paged query, on two
// administrations made by the benchmark data generator: one of 1,000 sales
// with 10,000 sale lines and 1,000 customers, one of 100,000 sales with
// 1,000,000 sale lines and 100,000 customers; on SQLite and, moved into the
// benchmark cluster of tools/testdb, on PostgreSQL.
//
// - The sales list of the sales window: the sales joined with their
//   customer, status and payment term, with the amounts, the due date and
//   the customer's columns, on the page of all orders since a date, in the
//   order of date and number (key: the sale's number).
// - The sale lines joined with their sale, in the order of sale and line
//   (key: the line's number).
//
// Figures (medians of the runs): opening to the first page (a list opened
// again, and a new list object, whose first open asks for the result's
// columns), moving to the last page, a locate by the key, one page of
// scrolling, whether an index serves the order both ways; and the same first
// page read with the engine's own prepared statement (sqlite3_step, or
// PQexecPrepared; LIMIT 16, the rows a list opens with), the floor of a
// page. Per engine:
//   query-cursor: sales list first page X ms at 100,000 sales; ratio to 1,000 R; lines list ratio 1,000,000 to 10,000 L

#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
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

// The sales window's list: its base selection, with the conditions of the
// page of all orders (since the filter date, with a customer). The sale's
// customer reference is a decimal column: compared as an integer, so that
// the customers' key finds the customer on PostgreSQL too.
QString SalesList(const TDbConnection& c) {
  return QStringLiteral(
             "SELECT v.Referentienummer, v.FactuurNaarBuitenland, v.Klantnr, v.Werknemersnr, v.Datum, v.Tijd, "
             "v.Bedrag, v.Betalingstermijnnr, v.Type, v.Aantekeningen, v.EersteLevering, v.LaatsteLevering, "
             "v.NogBehandelen, v.Levering, v.Levvoorw, v.Afleveradres, v.Bezorgvormnr, v.Bezorgvormvast, "
             "v.Postadresnr, v.Afleveradresnr, v.Postcontactnr, v.Aflevercontactnr, v.Betalingswijzenr, "
             "v.Betalingswijzevast, v.BedragIncBTW, v.Nummer, v.Status, v.Verkoopcode, v.Affiliatecode, "
             "v.FraudeCheck, v.Exporteren, v.Naarpakketdienst, v.pakketdienstverwerkt, v.paymentstatus, "
             "v.paymentstatusprocessed, v.leveringsdatum, v.hassubscription, v.referentieklant, v.Kassanummer, "
             "v.daysequencenumber, CASE WHEN v.Type = 'BESTELLING' THEN TRUE ELSE FALSE END AS Bestelling, "
             "%1 AS Vervaldatum, k.Bedrijfsnaam AS Klantenbedrijfsnaam, k.Contactpersoon AS Klantencontactpersoon, "
             "k.Postcode, k.StraatNummer, k.Plaats, k.Land, k.EMail AS Email, CAST(k.Debiteurnr AS VARCHAR(50)) AS "
             "Debiteurnr, k.Telefoon, k.Fax, s.Omschrijving AS StatusOmschrijving, COALESCE(b.TermijnInDagen, 0) AS "
             "TermijnInDagen, v.integrator_channel_name AS channel, v.integrator_status AS integrator_status "
             "FROM Verkoophandelingen v LEFT JOIN Klanten k ON k.Nummer = CAST(v.Klantnr AS BIGINT) LEFT JOIN Status s "
             "ON s.Nummer = v.Status LEFT JOIN Betalingstermijnen b ON b.Nummer = v.Betalingstermijnnr "
             "WHERE v.Datum >= ? AND v.Klantnr IS NOT NULL")
      .arg(c.AddDays(QStringLiteral("v.Datum"), QStringLiteral("COALESCE(b.TermijnInDagen, 0)")));
}

// The sale lines with their sale.
const char* kLinesList =
    "SELECT r.Nummer, r.Verkoophandelingnr, r.Artikelnr, r.Artikelindexering, r.Extraomschrijving, r.Aantal, "
    "r.AantalGeleverd, r.Bedrag, r.Verleendekorting, r.btwnaam, r.btwhoogte, r.locatie, v.Datum, "
    "v.Referentienummer, v.Klantnr, v.Type FROM Verkoop r JOIN Verkoophandelingen v ON v.Nummer = "
    "r.Verkoophandelingnr";

// The date before every sale of the generator's administrations.
const QDate kFilterDate(2000, 1, 1);

double MedianOf(int runs, const std::function<void()>& f) {
  std::vector<double> t;
  f();  // warms the caches and prepares the statements
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    f();
    t.push_back(timer.nsecsElapsed() / 1e6);
  }
  return Mediaan(t);
}

// The engine's own loop: one statement prepared once, then run and its rows
// read, as a program of the engine's own would.
class TRawPage {
 public:
  TRawPage(const TDbConnectionParams& p, const QString& sql, const QList<TDbValue>& params) : params_(params) {
    if (p.engine == deSQLite) {
      if (sqlite3_open_v2(QFile::encodeName(p.file).constData(), &lite_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(lite_));
      sqlite3_create_collation_v2(lite_, "UNI_CI", SQLITE_UTF8, nullptr, &UniCiCollationCallback, nullptr);
      if (sqlite3_prepare_v2(lite_, sql.toUtf8().constData(), -1, &stmt_, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(lite_));
    } else {
      pg_ = bench::RawPostgresConnection(p);
      QString numbered = sql;
      for (int i = 1; numbered.contains(u'?'); ++i)
        numbered.replace(numbered.indexOf(u'?'), 1, QStringLiteral("$%1").arg(i));
      PGresult* r = PQprepare(pg_, "page", numbered.toUtf8().constData(), 0, nullptr);
      const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
      PQclear(r);
      if (!ok)
        throw std::runtime_error(PQerrorMessage(pg_));
      for (const TDbValue& v : params_)
        texts_.push_back(v.ToText().toUtf8());
    }
  }
  ~TRawPage() {
    if (stmt_)
      sqlite3_finalize(stmt_);
    if (lite_)
      sqlite3_close(lite_);
    if (pg_)
      PQfinish(pg_);
  }
  TRawPage(const TRawPage&) = delete;
  TRawPage& operator=(const TRawPage&) = delete;

  // Runs the statement and reads every column of its rows; the rows read.
  int Read() {
    int rows = 0;
    if (stmt_) {
      sqlite3_reset(stmt_);
      for (int i = 0; i < params_.size(); ++i) {
        const QByteArray t = params_[i].ToText().toUtf8();
        sqlite3_bind_text(stmt_, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      }
      // Each value read in the type the engine holds it in.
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
            case SQLITE_BLOB:
              sink_ += sqlite3_column_bytes(stmt_, c);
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
    for (const QByteArray& t : texts_)
      values.push_back(t.constData());
    PGresult* r = PQexecPrepared(pg_, "page", static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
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
  QList<TDbValue> params_;
  std::vector<QByteArray> texts_;
  sqlite3* lite_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  PGconn* pg_ = nullptr;
  qint64 sink_ = 0;
};

struct rFigures {
  double open = 0, fresh = 0, last = 0, locate = 0, scroll = 0, raw = 0;
  QString plan;
  bool served = false;  // forward and backward without a sort
};

bool Sorts(const TDbConnection& c, const QString& plan) {
  return plan.contains(c.Engine() == deSQLite ? QLatin1String("TEMP B-TREE") : QLatin1String("Sort"));
}

rFigures Measure(TDbDatabase& db, const QString& sql, const QList<TDbValue>& params, const QStringList& key,
                 const QString& order, const QList<TDbValue>& locateKey, const QString& rawSql, int runs) {
  rFigures f;
  TMBPagedQuery q(&db);
  q.Name = QStringLiteral("BenchList");
  q.SetStatement(sql, params);
  q.SetKeyFields(key);
  q.SetIndexFieldNames(order);
  f.open = MedianOf(runs, [&] {
    q.Close();
    q.Open();
    if (!q.Active())
      throw std::runtime_error("the list does not open");
    q.PeekRows(nullptr, true, TDbTable::kFirstPageSize);
  });
  f.plan = q.PagePlan(true).simplified();
  f.served = !Sorts(db.Connection(), f.plan) && !Sorts(db.Connection(), q.PagePlan(false));
  // The first open of a list in a session: a query object of its own.
  f.fresh = MedianOf(runs, [&] {
    TMBPagedQuery fresh(&db);
    fresh.Name = QStringLiteral("BenchList");
    fresh.SetStatement(sql, params);
    fresh.SetKeyFields(key);
    fresh.SetIndexFieldNames(order);
    fresh.Open();
    if (!fresh.Active())
      throw std::runtime_error("the list does not open");
    fresh.PeekRows(nullptr, true, TDbTable::kFirstPageSize);
  });
  f.last = MedianOf(runs, [&] {
    q.First();
    q.Last();
    q.PeekRows(nullptr, false, TDbTable::kFirstPageSize);
  });
  f.locate = MedianOf(runs, [&] {
    if (!q.Locate(key.join(u';'), locateKey))
      throw std::runtime_error("the locate found nothing");
  });
  f.scroll = MedianOf(runs, [&] {
    q.First();
    for (int i = 0; i < TDbTable::kPageSize; ++i)
      q.Next();
  });
  TRawPage raw(db.Params(), rawSql, params);
  if (raw.Read() != TDbTable::kFirstPageSize)
    throw std::runtime_error("the engine's own page is not full");
  f.raw = MedianOf(runs, [&] { raw.Read(); });
  return f;
}

// The order and limit of the engine's own page: the order the list opens
// in, with the NULL order the layer's indexes are made with.
QString RawOrder(const TDbConnection& c, std::initializer_list<const char*> columns) {
  QStringList terms;
  for (const char* column : columns)
    terms << c.OrderTerm(QLatin1String(column), false);
  return QStringLiteral(" ORDER BY %1 LIMIT %2").arg(terms.join(QStringLiteral(", "))).arg(TDbTable::kFirstPageSize);
}

struct rRun {
  QString engine;
  int sales = 0;
  qint64 lines = 0;
  rFigures salesList, linesList;
};

rRun MeasureAdmin(TCentralModule& central, bool postgres, int sales, int linesPerSale, int runs) {
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("querycursor"), QString::number(sales));
  TDbDatabase& db = open.dm.EDBDatabase;
  TDbConnection& c = db.Connection();
  rRun run;
  run.engine = postgres ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
  run.sales = sales;
  run.lines = static_cast<qint64>(sales) * linesPerSale;
  const qint64 someSale =
      c.Execute(QStringLiteral("SELECT MIN(Nummer) FROM Verkoophandelingen")).Scalar().ToInt64() + sales / 3;
  const qint64 someLine = c.Execute(QStringLiteral("SELECT MIN(Nummer) FROM Verkoop")).Scalar().ToInt64() +
                          static_cast<qint64>(sales) * linesPerSale / 3;
  const QString salesSql = SalesList(c);
  run.salesList =
      Measure(db, salesSql, {TDbValue(kFilterDate)}, {QStringLiteral("Nummer")}, QStringLiteral("Datum;Nummer"),
              {TDbValue(someSale)}, salesSql + RawOrder(c, {"v.Datum", "v.Nummer"}), runs);
  const QString linesSql = QString::fromUtf8(kLinesList);
  run.linesList = Measure(db, linesSql, {}, {QStringLiteral("Nummer")}, QStringLiteral("Verkoophandelingnr;Nummer"),
                          {TDbValue(someLine)}, linesSql + RawOrder(c, {"r.Verkoophandelingnr", "r.Nummer"}), runs);
  return run;
}

void Show(const std::vector<rRun>& runs) {
  const QLocale en(QLocale::English);
  for (size_t i = 0; i + 1 < runs.size(); i += 2) {
    const rRun& small = runs[i];
    const rRun& large = runs[i + 1];
    std::printf("%s\n", qPrintable(small.engine));
    const auto show = [&](const char* list, const rFigures& a, const rFigures& b, qint64 na, qint64 nb) {
      std::printf("  %-18s %12s %12s\n", list, qPrintable(en.toString(na)), qPrintable(en.toString(nb)));
      std::printf("    open, first page %9.3f ms %9.3f ms\n", a.open, b.open);
      std::printf("    the same, new list%9.3f ms %9.3f ms\n", a.fresh, b.fresh);
      std::printf("    last page        %9.3f ms %9.3f ms\n", a.last, b.last);
      std::printf("    locate           %9.3f ms %9.3f ms\n", a.locate, b.locate);
      std::printf("    a page scrolled  %9.3f ms %9.3f ms\n", a.scroll, b.scroll);
      std::printf("    engine's own page%9.3f ms %9.3f ms\n", a.raw, b.raw);
      std::printf("    served by an index both ways: %s and %s\n", a.served ? "yes" : "NO", b.served ? "yes" : "NO");
      std::printf("    plan at %s: %s\n", qPrintable(en.toString(nb)), qPrintable(b.plan.left(400)));
    };
    const qint64 linesSmall = small.lines, linesLarge = large.lines;
    show("sales list", small.salesList, large.salesList, small.sales, large.sales);
    show("lines list", small.linesList, large.linesList, linesSmall, linesLarge);
    std::printf(
        "query-cursor: sales list first page %.2f ms at %s sales; ratio to %s %.2f; lines list ratio %s to %s %.2f; "
        "first page to the engine's own %.2f (lines %.2f) %s\n",
        large.salesList.open, qPrintable(en.toString(large.sales)), qPrintable(en.toString(small.sales)),
        large.salesList.open / std::max(0.001, small.salesList.open), qPrintable(en.toString(linesLarge)),
        qPrintable(en.toString(linesSmall)), large.linesList.open / std::max(0.001, small.linesList.open),
        large.salesList.open / std::max(0.001, large.salesList.raw),
        large.linesList.open / std::max(0.001, large.linesList.raw), qPrintable(small.engine));
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-query-cursor"));
  QApplication app(argc, argv);

  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption workOption(QStringLiteral("work"), QStringLiteral("Work folder."), QStringLiteral("DIR"));
  const QCommandLineOption small(QStringLiteral("small"), QStringLiteral("Sales of the small administration."),
                                 QStringLiteral("N"), QStringLiteral("1000"));
  const QCommandLineOption large(QStringLiteral("large"), QStringLiteral("Sales of the large administration."),
                                 QStringLiteral("N"), QStringLiteral("100000"));
  const QCommandLineOption perSale(QStringLiteral("lines-per-sale"), QStringLiteral("Sale lines a sale."),
                                   QStringLiteral("L"), QStringLiteral("10"));
  const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs of each figure."),
                                      QStringLiteral("K"), QStringLiteral("15"));
  const QCommandLineOption engineOption(QStringLiteral("engine"), QStringLiteral("Only sqlite or postgresql."),
                                        QStringLiteral("E"));
  parser.addOptions({workOption, small, large, perSale, runsOption, engineOption});
  parser.process(app);
  bench::InstallBenchPresenter();
  const int runs = std::max(1, parser.value(runsOption).toInt());
  const int linesPerSale = std::max(1, parser.value(perSale).toInt());
  const QString only = parser.value(engineOption).toLower();

  TCentralModule central;
  std::vector<rRun> results;
  int rc = 0;
  try {
    for (const bool postgres : {false, true}) {
      if (!only.isEmpty() && only != (postgres ? QLatin1String("postgresql") : QLatin1String("sqlite")))
        continue;
      for (const int sales : {parser.value(small).toInt(), parser.value(large).toInt()}) {
        const QString folder = work + QStringLiteral("/admin-%1x%2").arg(sales).arg(linesPerSale);
        if (!QFile::exists(folder + QStringLiteral("/Versions.ini"))) {
          std::printf("making %s\n", qPrintable(folder));
          QDir(folder).removeRecursively();
          bench::rBenchDataOptions options;
          options.folder = folder;
          options.sales = sales;
          options.salesLines = sales * linesPerSale;
          options.customers = sales;
          options.articles = 10000;
          bench::MakeBenchAdministration(options, Say);
          WriteDataVersion(VersionsIniFile(folder), cCurrentDataVersion);
        }
        central.SetAdminFolder(folder);
        results.push_back(MeasureAdmin(central, postgres, sales, linesPerSale, runs));
        std::printf("%s, %d sales: measured\n", qPrintable(results.back().engine), sales);
        std::fflush(stdout);
      }
    }
    Show(results);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-query-cursor: %s\n", e.what());
    rc = 1;
  }
  central.SetAdminFolder(QString());
  return rc;
}
