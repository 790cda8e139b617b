// bench-dataset: the dataset layer on SQLite and PostgreSQL with an
// articles-like table of 1,000 and of 1,000,000 rows.
//
// Figures (medians): open + first; 1,000 x next; locate by an indexed key; a
// range of 100 rows counted and walked; post an edit; a grid over the table
// whose record filter (a condition the engine serves from an index) accepts
// one row in a thousand: its first screen, and one post in it, beside the
// same first screen as the engine's own loop; and, for information,
// appending 10,000 rows in one transaction through the dataset beside plain
// prepared INSERTs one row at a time, and counting the whole table.
//
//   eval "$(tools/testdb start)"; build/bin/bench-dataset [--engine sqlite|postgresql] [--large N]
//
// PostgreSQL runs on the cluster named by BREVANTO_PG_HOST/PORT/USER/PASSWORD
// (tools/testdb start prints them); without it only SQLite runs.

#include "benchdata/U_BenchData.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbTable.h"
#include "platform/db/U_DbText.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

using namespace brevanto;

namespace {

const char* kTable = R"(
TABLE BenchArtikels
  Omschrijving      VARCHAR(100)
  Nummer            INTEGER IDENTITY
  Artikelgroep      INTEGER
  Artikelcode       VARCHAR(20)
  Barcode           VARCHAR(40)
  Prijs             DECIMAL(19,4)
  Voorraad          DECIMAL(19,4)
  OpnemenInWebShop  BOOLEAN DEFAULT TRUE
  KorteOmschrijving VARCHAR(100)
  Memo1             CLOB
  Gewijzigd         TIMESTAMP
  CreatedOn
  KEY Omschrijving, Nummer
  INDEX ArtikelNummer (Nummer)
  INDEX ArtikelgroepOmschrijving (Artikelgroep, Omschrijving)
  INDEX BarcodeIndex (Barcode)
  INDEX DeArtikelCode (Artikelcode)
)";

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

template <typename F>
double MedianOf(int repetitions, F f) {
  std::vector<double> times;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = Clock::now();
    f(i);
    times.push_back(Ms(Clock::now() - start));
  }
  return Median(times);
}

// Fills the table with n rows by one statement per engine: every 50th
// description NULL, descriptions in mixed case, 100 rows per article code.
void Fill(TDbConnection& c, int n) {
  const QString rows = c.Engine() == dePostgreSQL
                           ? QStringLiteral("SELECT g AS n FROM generate_series(1, %1) AS g").arg(n)
                           : QStringLiteral(
                                 "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                                 "SELECT n FROM s")
                                 .arg(n);
  const QString pad = c.Engine() == dePostgreSQL ? QStringLiteral("lpad(n::text, 7, '0')")
                                                 : QStringLiteral("substr('0000000' || n, -7, 7)");
  const QString code = c.Engine() == dePostgreSQL ? QStringLiteral("lpad((n / 100)::text, 6, '0')")
                                                  : QStringLiteral("substr('000000' || (n / 100), -6, 6)");
  c.StartTransaction();
  c.Execute(
      QStringLiteral("INSERT INTO BenchArtikels (Omschrijving, Nummer, Artikelgroep, Artikelcode, Barcode, Prijs, "
                     "Voorraad, KorteOmschrijving, Memo1, Gewijzigd) "
                     "SELECT CASE WHEN n % 50 = 0 THEN NULL WHEN n % 2 = 0 THEN 'ARTIKEL ' || %1 ELSE 'artikel ' "
                     "|| %1 END, n, n % 100, 'C' || %2, '87' || %1, (n % 1000) * 1.25, n % 17, 'kort ' || %1, "
                     "'Een wat langere omschrijving van het artikel', CURRENT_TIMESTAMP FROM (%3) AS src")
          .arg(pad, code, rows));
  c.Commit();
}

struct TFigures {
  std::map<QString, double> ms;
  double appendDataset = 0, appendRaw = 0, countAll = 0;
  double gridScreen = 0;  // the grid's first screen (up to 30 rows)
  double gridRaw = 0;     // the same screen as the engine's own loop
};

// The rows of the grid's first screen, as the grid asks for them: the count
// (up to its limit) and the first rows in its order.
const char* kGridCount = "SELECT count(*) FROM (SELECT 1 FROM BenchArtikels WHERE Prijs = 0 LIMIT 10001) AS c";
const char* kGridRowsSQLite =
    "SELECT * FROM BenchArtikels WHERE Prijs = 0 ORDER BY Prijs, Omschrijving, rowid LIMIT 64";
const char* kGridRowsPostgres =
    "SELECT * FROM benchartikels WHERE prijs = 0 ORDER BY prijs, omschrijving NULLS FIRST, nummer LIMIT 64";

// The first screen through the SQLite C API: prepare, step, read every column.
double RawGridSQLite(const QString& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    std::abort();
  // The database's text columns sort by their collation.
  sqlite3_create_collation_v2(
      db, "UNI_CI", SQLITE_UTF8, nullptr,
      [](void*, int na, const void* a, int nb, const void* b) {
        return CompareUtf8UniCi(static_cast<const unsigned char*>(a), na, static_cast<const unsigned char*>(b), nb);
      },
      nullptr);
  const double ms = MedianOf(51, [&](int) {
    for (const char* sql : {kGridCount, kGridRowsSQLite}) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        std::abort();
      while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i)
          sqlite3_column_text(st, i);
      sqlite3_finalize(st);
    }
  });
  sqlite3_close_v2(db);
  return ms;
}

// The same through libpq: both statements in one pipeline.
double RawGridPostgres(const TDbConnectionParams& p) {
  const QByteArray info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5")
                              .arg(p.host)
                              .arg(p.port)
                              .arg(p.database.toLower(), p.user, p.password)
                              .toUtf8();
  PGconn* conn = PQconnectdb(info.constData());
  if (PQstatus(conn) != CONNECTION_OK || PQenterPipelineMode(conn) != 1)
    std::abort();
  const double ms = MedianOf(51, [&](int) {
    for (const char* sql : {kGridCount, kGridRowsPostgres})
      if (PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
        std::abort();
    if (PQpipelineSync(conn) != 1)
      std::abort();
    for (;;) {
      PGresult* r = PQgetResult(conn);
      if (!r)
        continue;
      const ExecStatusType status = PQresultStatus(r);
      if (status == PGRES_TUPLES_OK)
        for (int row = 0; row < PQntuples(r); ++row)
          for (int c = 0; c < PQnfields(r); ++c)
            PQgetvalue(r, row, c);
      PQclear(r);
      if (status == PGRES_PIPELINE_SYNC)
        break;
      if (status != PGRES_TUPLES_OK)
        std::abort();
    }
  });
  PQfinish(conn);
  return ms;
}

// A grid over the table with a record filter that accepts one row in a
// thousand (Prijs 0), written as a condition, which the engine counts and
// pages through an index; its first screen, then one post in it.
void MeasureFilteredGrid(TDbDatabase& db, TFigures& f) {
  db.Connection().CreateIndex(QStringLiteral("BenchArtikels"),
                              {QStringLiteral("PrijsOmschrijving"),
                               {{QStringLiteral("Prijs"), false}, {QStringLiteral("Omschrijving"), false}},
                               false});
  db.Connection().Analyze();
  const auto grid = [&] {
    auto t = std::make_unique<TDbTable>(&db);
    t->SetTableName(QStringLiteral("BenchArtikels"));
    t->SetIndexName(QStringLiteral("PrijsOmschrijving"));
    t->SetFilterCondition(QStringLiteral("Prijs = ?"), {TDbValue::Decimal(0)});
    t->SetFiltered(true);
    t->Open();
    return t;
  };
  const auto screen = [](TDataSetModel& m) {
    const int rows = std::min(m.rowCount(), 30);
    if (rows < 1)
      std::abort();
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < m.columnCount(); ++c)
        m.data(m.index(r, c));
  };
  {
    auto t = grid();
    TDataSetModel m(t.get());
    screen(m);
  }
  // The grid opens and shows its top row: the same work at every size (the
  // small table holds a single accepted row, so a whole screen is only shown
  // by the large one; it is printed apart, for information).
  f.ms[QStringLiteral("grid 1-in-1000: open, top row")] = MedianOf(51, [&](int) {
    auto t = grid();
    TDataSetModel m(t.get());
    if (m.rowCount() < 1)
      std::abort();
    for (int c = 0; c < m.columnCount(); ++c)
      m.data(m.index(0, c));
  });
  f.gridScreen = MedianOf(51, [&](int) {
    auto t = grid();
    TDataSetModel m(t.get());
    screen(m);
  });
  auto t = grid();
  TDataSetModel m(t.get());
  screen(m);
  m.SelectRow(0);
  f.ms[QStringLiteral("grid 1-in-1000: one post")] = MedianOf(51, [&](int i) {
    t->Edit();
    t->FieldByName(QStringLiteral("KorteOmschrijving")).SetAsString(QStringLiteral("gewijzigd %1").arg(i));
    t->Post();
  });
  if (m.rowCount() < 1)
    std::abort();
  f.gridRaw = db.Params().engine == deSQLite ? RawGridSQLite(db.Params().file) : RawGridPostgres(db.Params());
}

TFigures Measure(TDbDatabase& db, int n) {
  TDbConnection& c = db.Connection();
  TFigures f;
  QRandomGenerator random(42);
  const auto table = [&] {
    auto t = std::make_unique<TDbTable>(&db);
    t->SetTableName(QStringLiteral("BenchArtikels"));
    return t;
  };
  // Warm the statement cache and the engine's cache once.
  {
    auto t = table();
    t->Open();
    for (int i = 0; i < 200; ++i)
      t->Next();
  }
  f.ms[QStringLiteral("open + first")] = MedianOf(51, [&](int) {
    auto t = table();
    t->Open();
    t->First();
    if (t->Eof())
      std::abort();
  });
  {
    auto t = table();
    t->Open();
    f.ms[QStringLiteral("1,000 x next")] = MedianOf(11, [&](int) {
      t->First();
      for (int i = 0; i < 1000 && !t->Eof(); ++i)
        t->Next();
    });
    f.ms[QStringLiteral("locate by indexed key")] = MedianOf(101, [&](int) {
      const int k = 1 + static_cast<int>(random.bounded(n));
      if (!t->Locate(QStringLiteral("Barcode"), {QStringLiteral("87%1").arg(k, 7, 10, QChar(u'0'))}))
        std::abort();
    });
  }
  {
    auto t = table();
    t->SetIndexName(QStringLiteral("DeArtikelCode"));
    t->Open();
    f.ms[QStringLiteral("range of 100: count + walk")] = MedianOf(51, [&](int) {
      const int g = 1 + static_cast<int>(random.bounded(n / 100 - 1));
      const QString code = QStringLiteral("C%1").arg(g, 6, 10, QChar(u'0'));
      t->SetRange({code}, {code});
      int walked = 0;
      const qint64 count = t->RecordCount();
      for (t->First(); !t->Eof(); t->Next())
        ++walked;
      if (count != 100 || walked != 100)
        std::abort();
    });
  }
  {
    auto t = table();
    t->SetIndexName(QStringLiteral("ArtikelNummer"));
    t->Open();
    f.ms[QStringLiteral("post an edit")] = MedianOf(51, [&](int i) {
      t->Edit();
      t->FieldByName(QStringLiteral("Prijs")).SetAsDecimalRaw(10000 + i);
      t->Post();
      t->Next();
    });
  }
  // For information: 10,000 appended rows in one transaction, through the
  // dataset and as plain prepared INSERTs, into the same table at its size.
  const int append = 10000;
  {
    auto t = table();
    t->Open();
    f.appendDataset = MedianOf(3, [&](int rep) {
      c.StartTransaction();
      for (int i = 0; i < append; ++i) {
        t->Append();
        t->FieldByName(QStringLiteral("Omschrijving")).SetAsString(QStringLiteral("nieuw %1 %2").arg(rep).arg(i));
        t->FieldByName(QStringLiteral("Artikelgroep")).SetAsInteger(i % 100);
        t->FieldByName(QStringLiteral("Artikelcode")).SetAsString(QStringLiteral("N%1").arg(i / 100));
        t->FieldByName(QStringLiteral("Barcode")).SetAsString(QStringLiteral("99%1%2").arg(rep).arg(i));
        t->FieldByName(QStringLiteral("Prijs")).SetAsDecimalRaw(12500);
        t->Post();
      }
      c.Commit();
    });
  }
  c.Execute(QStringLiteral("DELETE FROM BenchArtikels WHERE Omschrijving LIKE 'nieuw %'"));
  f.appendRaw = MedianOf(3, [&](int rep) {
    c.StartTransaction();
    for (int i = 0; i < append; ++i)
      c.Execute(QStringLiteral("INSERT INTO BenchArtikels (Omschrijving, Artikelgroep, Artikelcode, Barcode, Prijs) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {QStringLiteral("nieuw %1 %2").arg(rep).arg(i), i % 100, QStringLiteral("N%1").arg(i / 100),
                 QStringLiteral("98%1%2").arg(rep).arg(i), TDbValue::Decimal(12500)});
    c.Commit();
  });
  c.Execute(QStringLiteral("DELETE FROM BenchArtikels WHERE Omschrijving LIKE 'nieuw %'"));
  f.countAll = MedianOf(5, [&](int) { c.Execute(QStringLiteral("SELECT count(*) FROM BenchArtikels")); });
  MeasureFilteredGrid(db, f);
  return f;
}

TDbConnectionParams Params(tDbEngine engine, const QString& folder, int n) {
  TDbConnectionParams p;
  p.engine = engine;
  if (engine == deSQLite) {
    p.file = folder + QStringLiteral("/bench-%1.sqlite").arg(n);
  } else {
    p = bench::BenchPostgresParams(QStringLiteral("brvbench"), QString::number(n));
  }
  return p;
}

void RunEngine(tDbEngine engine, int large) {
  const char* name = engine == deSQLite ? "SQLite" : "PostgreSQL";
  QTemporaryDir dir;
  std::map<int, TFigures> figures;
  for (int n : {1000, large}) {
    const TDbConnectionParams p = Params(engine, dir.path(), n);
    if (TDbConnection::DatabaseExists(p))
      TDbConnection::DropDatabase(p);
    TDbConnection::CreateDatabase(p);
    {
      TDbDatabase db(QStringLiteral("bench"));
      db.SetParams(p);
      db.Open();
      // The indexes are made after the rows, as a restore would: far quicker
      // than keeping them up to date row by row.
      const TDbTableDef def = TDbSchema::Parse(QString::fromUtf8(kTable)).Tables().first();
      TDbTableDef bare = def;
      bare.indexes.clear();
      db.Connection().CreateTable(bare);
      const auto start = Clock::now();
      Fill(db.Connection(), n);
      for (const auto& ix : def.indexes)
        db.Connection().CreateIndex(def.name, ix);
      db.Connection().Analyze();
      std::printf("%s: filled %d rows in %.0f ms\n", name, n, Ms(Clock::now() - start));
      std::fflush(stdout);
      figures[n] = Measure(db, n);
    }
    TDbConnection::DropDatabase(p);
  }
  const TFigures& small = figures[1000];
  const TFigures& big = figures[large];
  std::printf("\n%s                          %12s %12s %8s\n", name, "1,000 rows",
              QStringLiteral("%1 rows").arg(large).toUtf8().constData(), "ratio");
  double worst = 0;
  for (const auto& [label, ms] : small.ms) {
    const double ratio = big.ms.at(label) / std::max(ms, 1e-6);
    worst = std::max(worst, ratio);
    std::printf("  %-32s %9.3f ms %9.3f ms %7.2fx\n", label.toUtf8().constData(), ms, big.ms.at(label), ratio);
  }
  const auto rate = [](double ms) { return 10000.0 / (ms / 1000.0); };
  std::printf("  %-32s %9.0f /s  %9.0f /s\n", "append 10,000: dataset", rate(small.appendDataset),
              rate(big.appendDataset));
  std::printf("  %-32s %9.0f /s  %9.0f /s\n", "append 10,000: plain INSERT", rate(small.appendRaw),
              rate(big.appendRaw));
  std::printf("  %-32s %9.3f ms %9.3f ms\n", "count the whole table", small.countAll, big.countAll);
  std::printf("  %-32s %9.3f ms %9.3f ms\n", "grid 1-in-1000: whole screen", small.gridScreen, big.gridScreen);
  std::printf("  %-32s %9.3f ms %9.3f ms\n", "  the same screen: raw engine", small.gridRaw, big.gridRaw);
  const double percent = 100.0 * rate(big.appendDataset) / rate(big.appendRaw);
  std::printf("%s dataset-scale: worst ratio %.2f (1M rows vs 1k rows); bulk append %.0f%% of raw insert\n\n", name,
              worst, percent);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString only;
  int large = 1000000;
  for (int i = 1; i + 1 < argc; ++i) {
    if (QByteArray(argv[i]) == "--engine")
      only = QString::fromLocal8Bit(argv[++i]).toLower();
    else if (QByteArray(argv[i]) == "--large")
      large = std::atoi(argv[++i]);
  }
  try {
    if (only.isEmpty() || only == QLatin1String("sqlite"))
      RunEngine(deSQLite, large);
    if (only.isEmpty() || only == QLatin1String("postgresql")) {
      if (qEnvironmentVariableIsEmpty("BREVANTO_PG_HOST"))
        std::printf("PostgreSQL: skipped (BREVANTO_PG_HOST not set; eval \"$(tools/testdb start)\")\n");
      else
        RunEngine(dePostgreSQL, large);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-dataset: %s\n", e.what());
    return 1;
  }
  return 0;
}
