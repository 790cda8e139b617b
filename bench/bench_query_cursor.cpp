// bench-query-cursor: a list's joined query read through the paged query on
// SQLite and PostgreSQL: the sales list (sales joined with customers and a
// status, ordered by date and number) over 1,000 and 100,000 sales, and the
// sale-lines list (lines joined with their sale, ordered by sale and line)
// over 10,000 and 1,000,000 lines.
//
// Figures (medians of 7): opening to the first page, moving to the last page,
// a locate by the key, one page of scrolling; and the same first page read
// with the engine's own prepared statement (LIMIT), the floor of a page.
//
//   eval "$(tools/testdb start)"; build/bin/bench-query-cursor [--engine sqlite|postgresql] [--sales N] [--lines N]

#include "benchdata/U_BenchData.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbPagedQuery.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace brevanto;

namespace {

const char* kSchema = R"(
TABLE BenchKlanten
  Nummer        INTEGER NOT NULL
  Naam          VARCHAR(60)
  Plaats        VARCHAR(40)
  KEY Nummer
TABLE BenchStatussen
  Code          INTEGER NOT NULL
  Omschrijving  VARCHAR(30)
  KEY Code
TABLE BenchVerkopen
  Nummer        INTEGER NOT NULL
  Datum         DATE
  Klant         INTEGER
  Status        INTEGER NOT NULL
  Bedrag        DECIMAL(19,4)
  KEY Nummer
  INDEX DatumIndex (Datum)
TABLE BenchRegels
  Verkoop       INTEGER NOT NULL
  Regel         INTEGER NOT NULL
  Omschrijving  VARCHAR(60)
  Aantal        INTEGER
  Prijs         DECIMAL(19,4)
  KEY Verkoop, Regel
)";

const char* kSalesList =
    "SELECT v.Nummer, v.Datum, v.Bedrag, k.Naam, k.Plaats, s.Omschrijving AS Status FROM BenchVerkopen v LEFT JOIN "
    "BenchKlanten k ON k.Nummer = v.Klant JOIN BenchStatussen s ON s.Code = v.Status WHERE v.Status <> ?";
const char* kLinesList =
    "SELECT r.Verkoop, r.Regel, r.Omschrijving, r.Aantal, r.Prijs, v.Datum FROM BenchRegels r JOIN BenchVerkopen v ON "
    "v.Nummer = r.Verkoop WHERE r.Aantal > ?";

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double MedianOf(int n, const std::function<void()>& f) {
  std::vector<double> t;
  for (int i = 0; i < n; ++i) {
    const auto start = Clock::now();
    f();
    t.push_back(Ms(Clock::now() - start));
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

QString Series(TDbConnection& c, int n) {
  return c.Engine() == dePostgreSQL
             ? QStringLiteral("SELECT g AS n FROM generate_series(1, %1) AS g").arg(n)
             : QStringLiteral(
                   "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) SELECT n "
                   "FROM s")
                   .arg(n);
}

void Fill(TDbConnection& c, int sales, int lines) {
  const TDbSchema schema = TDbSchema::Parse(QString::fromUtf8(kSchema));
  for (const auto& t : schema.Tables())
    c.CreateTable(t);
  c.StartTransaction();
  c.Execute(QStringLiteral("INSERT INTO BenchStatussen (Code, Omschrijving) SELECT n, 'status ' || n FROM (%1) AS s")
                .arg(Series(c, 6)));
  c.Execute(QStringLiteral("INSERT INTO BenchKlanten (Nummer, Naam, Plaats) SELECT n, 'Klant ' || n, 'Plaats ' || (n "
                           "% 300) FROM (%1) AS s")
                .arg(Series(c, std::max(1000, sales))));
  // Dates over ten years with many sales a day; one sale in fifty without a
  // customer.
  c.Execute(QStringLiteral("INSERT INTO BenchVerkopen (Nummer, Datum, Klant, Status, Bedrag) SELECT n, %1, CASE WHEN "
                           "n % 50 = 0 THEN NULL ELSE 1 + (n * 7) % %2 END, 1 + n % 6, (n % 997) * 1.5 FROM (%3) AS s")
                .arg(c.AddDays(QStringLiteral("'2016-01-01'"), QStringLiteral("(n * 3653) / %1").arg(sales)))
                .arg(std::max(1000, sales))
                .arg(Series(c, sales)));
  const int perSale = std::max(1, lines / sales);
  c.Execute(QStringLiteral("INSERT INTO BenchRegels (Verkoop, Regel, Omschrijving, Aantal, Prijs) SELECT 1 + (n - 1) / "
                           "%1, 1 + (n - 1) % %1, 'Artikel ' || (n % 5000), 1 + n % 9, (n % 500) * 0.75 FROM (%2) AS s")
                .arg(perSale)
                .arg(Series(c, sales * perSale)));
  c.Commit();
  c.Analyze();
}

struct TFigures {
  double open = 0, last = 0, locate = 0, scroll = 0, raw = 0;
};

TFigures Measure(TDbDatabase& db, const char* sql, const QStringList& key, const QString& order,
                 const QList<TDbValue>& locateKey, const QString& rawSql) {
  TFigures f;
  TDbPagedQuery q(&db);
  q.SetStatement(QString::fromUtf8(sql), {0});
  q.SetKeyFields(key);
  q.SetIndexFieldNames(order);
  f.open = MedianOf(7, [&] {
    q.Close();
    q.Open();
    q.PeekRows(nullptr, true, 30);
  });
  f.last = MedianOf(7, [&] {
    q.First();
    q.Last();
    q.PeekRows(nullptr, false, 30);
  });
  f.locate = MedianOf(7, [&] { q.Locate(key.join(u';'), locateKey); });
  f.scroll = MedianOf(7, [&] {
    q.First();
    for (int i = 0; i < TDbTable::kPageSize; ++i)
      q.Next();
  });
  f.raw = MedianOf(7, [&] { db.Connection().Execute(rawSql, {0}); });
  return f;
}

void RunEngine(tDbEngine engine, int sales, int lines) {
  const char* name = engine == deSQLite ? "SQLite" : "PostgreSQL";
  QTemporaryDir dir;
  std::vector<TFigures> salesFigures, lineFigures;
  for (const auto& [s, l] : {std::pair{1000, 10000}, std::pair{sales, lines}}) {
    TDbConnectionParams p;
    p.engine = engine;
    if (engine == deSQLite)
      p.file = dir.path() + QStringLiteral("/bench-%1.sqlite").arg(s);
    else
      p = bench::BenchPostgresParams(QStringLiteral("brvcursor"), QString::number(s));
    if (TDbConnection::DatabaseExists(p))
      TDbConnection::DropDatabase(p);
    TDbConnection::CreateDatabase(p);
    {
      TDbDatabase db(QStringLiteral("cursorbench"));
      db.SetParams(p);
      db.Open();
      const auto start = Clock::now();
      Fill(db.Connection(), s, l);
      std::printf("%s: %d sales, %d lines made in %.0f ms\n", name, s, l, Ms(Clock::now() - start));
      std::fflush(stdout);
      TDbConnection& c = db.Connection();
      const QString rawSales = QString::fromUtf8(kSalesList) + QStringLiteral(" ORDER BY ") +
                               c.OrderTerm(QStringLiteral("v.Datum"), false) + QStringLiteral(", v.Nummer LIMIT 16");
      const QString rawLines = QString::fromUtf8(kLinesList) + QStringLiteral(" ORDER BY r.Verkoop, r.Regel LIMIT 16");
      salesFigures.push_back(Measure(db, kSalesList, {QStringLiteral("Nummer")}, QStringLiteral("Datum;Nummer"),
                                     {TDbValue(s / 3)}, rawSales));
      lineFigures.push_back(Measure(db, kLinesList, {QStringLiteral("Verkoop"), QStringLiteral("Regel")},
                                    QStringLiteral("Verkoop;Regel"), {TDbValue(s / 3), TDbValue(1)}, rawLines));
    }
    TDbConnection::DropDatabase(p);
  }
  const auto show = [&](const char* list, const std::vector<TFigures>& f, int small, int large) {
    std::printf("  %s           %10d   %10d\n", list, small, large);
    std::printf("    open, first page   %8.2f ms  %8.2f ms\n", f[0].open, f[1].open);
    std::printf("    last page          %8.2f ms  %8.2f ms\n", f[0].last, f[1].last);
    std::printf("    locate             %8.2f ms  %8.2f ms\n", f[0].locate, f[1].locate);
    std::printf("    a page scrolled    %8.2f ms  %8.2f ms\n", f[0].scroll, f[1].scroll);
    std::printf("    engine's own page  %8.2f ms  %8.2f ms\n", f[0].raw, f[1].raw);
  };
  show("sales list", salesFigures, 1000, sales);
  show("lines list", lineFigures, 10000, lines);
  const double worst = [&] {
    double w = 0;
    for (const auto* f : {&salesFigures, &lineFigures})
      for (double a : {(*f)[1].open / (*f)[0].open, (*f)[1].last / (*f)[0].last, (*f)[1].locate / (*f)[0].locate,
                       (*f)[1].scroll / (*f)[0].scroll})
        w = std::max(w, a);
    return w;
  }();
  std::printf(
      "%s query-cursor: sales list first page %.2f ms at %d sales; ratio to 1,000 %.2f; lines list ratio %d to "
      "10,000 %.2f; first page to the engine's own %.2f (worst ratio of any figure %.2f)\n\n",
      name, salesFigures[1].open, sales, salesFigures[1].open / salesFigures[0].open, lines,
      lineFigures[1].open / lineFigures[0].open, salesFigures[1].open / salesFigures[1].raw, worst);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString only;
  int sales = 100000, lines = 1000000;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--engine"))
      only = args[i + 1].toLower();
    else if (args[i] == QLatin1String("--sales"))
      sales = args[i + 1].toInt();
    else if (args[i] == QLatin1String("--lines"))
      lines = args[i + 1].toInt();
  }
  try {
    if (only.isEmpty() || only == QLatin1String("sqlite"))
      RunEngine(deSQLite, sales, lines);
    if ((only.isEmpty() && !qEnvironmentVariableIsEmpty("BREVANTO_PG_HOST")) || only == QLatin1String("postgresql"))
      RunEngine(dePostgreSQL, sales, lines);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-query-cursor: %s\n", e.what());
    return 1;
  }
  return 0;
}
