// bench-dataset: the dataset layer on SQLite and PostgreSQL with an
// articles-like table of 1,000 and of 1,000,000 rows.
//
// Figures (medians): open + first; 1,000 x next; locate by an indexed key; a
// range of 100 rows counted and walked; post an edit (each one changing its
// row); a grid over the table whose record filter (a condition the engine
// serves from an index) accepts the same 100 rows, spread over the table, at
// every size: opened with its top row shown, and one post in it (its whole
// first screen beside the engine's own loop for the same screen, and the
// same grid with a callback accepting one row in a thousand, for
// information); appending 10,000 rows in one transaction through the
// dataset (numbers given by the program, and left to the identity) beside
// the engine's own loop writing the same rows (SQLite's C API; libpq
// pipelined with a sync per 1,000 rows); and, for information, counting the
// whole table.
//
//   eval "$(tools/testdb start)"; build/bin/bench-dataset [--engine sqlite|postgresql] [--large N] [--rounds N]
//
// The two sizes are measured in turns (--rounds, 2 by default) and each
// figure keeps its best round, so that the load of a shared machine weighs
// less in the ratios.
//
// PostgreSQL runs on the cluster named by BREVANTO_PG_HOST/PORT/USER/PASSWORD
// (tools/testdb start prints them); without it only SQLite runs.

#include "benchdata/U_BenchData.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbSQLite.h"
#include "platform/db/U_DbTable.h"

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
#include <stdexcept>
#include <type_traits>
#include <vector>

using namespace brevanto;

namespace {

const char* kTable = R"(
TABLE BenchArtikels
  Omschrijving      VARCHAR(100)
  Nummer            INTEGER IDENTITY BY DEFAULT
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

// The median time of f; an f that returns its own time in ms (work around
// the timed part left out) is taken at its word.
template <typename F>
double MedianOf(int repetitions, F f) {
  std::vector<double> times;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = Clock::now();
    if constexpr (std::is_same_v<decltype(f(i)), double>) {
      times.push_back(f(i));
    } else {
      f(i);
      times.push_back(Ms(Clock::now() - start));
    }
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

// The engine's own loop appending n rows with their numbers in one
// transaction, on its own connection: SQLite's C API (one prepared INSERT,
// bind, step, reset), libpq in pipeline mode with a sync per 1,000 rows.
// The time of the loop in ms (connecting is left out).
double RawAppend(const TDbConnectionParams& p, int n, int rep, qint64 firstNumber) {
  const QByteArray sql =
      "INSERT INTO benchartikels (omschrijving, nummer, artikelgroep, artikelcode, barcode, prijs) "
      "VALUES ($1, $2, $3, $4, $5, $6)";
  const auto text = [&](int i, int column) -> QByteArray {
    switch (column) {
      case 0:
        return QStringLiteral("nieuw %1 %2").arg(rep).arg(i).toUtf8();
      case 1:
        return QByteArray::number(firstNumber + 1 + i);
      case 2:
        return QByteArray::number(i % 100);
      case 3:
        return QStringLiteral("N%1").arg(i / 100).toUtf8();
      case 4:
        return QStringLiteral("98%1%2").arg(rep).arg(i).toUtf8();
      default:
        return QByteArrayLiteral("1.25");
    }
  };
  if (p.engine == deSQLite) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(p.file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      throw std::runtime_error("raw SQLite open failed");
    // The table's text columns compare by the layer's collation.
    sqlite3_create_collation_v2(db, "UNI_CI", SQLITE_UTF8, nullptr, &UniCiCollationCallback, nullptr);
    sqlite3_busy_timeout(db, 10000);
    sqlite3_exec(db, "PRAGMA synchronous = FULL; PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    const QByteArray lite = QByteArray(sql).replace('$', '?');
    if (sqlite3_prepare_v2(db, lite.constData(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    const auto start = Clock::now();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < n; ++i) {
      for (int c : {0, 3, 4}) {
        const QByteArray v = text(i, c);
        sqlite3_bind_text(st, c + 1, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
      }
      sqlite3_bind_int64(st, 2, firstNumber + 1 + i);
      sqlite3_bind_int(st, 3, i % 100);
      sqlite3_bind_double(st, 6, 1.25);
      if (sqlite3_step(st) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
      sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = Ms(Clock::now() - start);
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return ms;
  }
  PGconn* conn = bench::RawPostgresConnection(p);
  PQclear(PQprepare(conn, "raw_append", sql.constData(), 6, nullptr));
  const auto start = Clock::now();
  PQclear(PQexec(conn, "BEGIN"));
  PQenterPipelineMode(conn);
  const auto drain = [&] {
    PQpipelineSync(conn);
    for (;;) {
      PGresult* r = PQgetResult(conn);
      if (!r) {
        if (PQstatus(conn) != CONNECTION_OK)
          throw std::runtime_error(PQerrorMessage(conn));
        continue;
      }
      const ExecStatusType status = PQresultStatus(r);
      if (status == PGRES_FATAL_ERROR)
        throw std::runtime_error(PQresultErrorMessage(r));
      PQclear(r);
      if (status == PGRES_PIPELINE_SYNC)
        break;
    }
  };
  for (int i = 0; i < n; ++i) {
    QByteArray values[6];
    const char* pointers[6];
    for (int c = 0; c < 6; ++c) {
      values[c] = text(i, c);
      pointers[c] = values[c].constData();
    }
    PQsendQueryPrepared(conn, "raw_append", 6, pointers, nullptr, nullptr, 0);
    if ((i + 1) % 1000 == 0 || i + 1 == n)
      drain();
  }
  PQexitPipelineMode(conn);
  PQclear(PQexec(conn, "COMMIT"));
  const double ms = Ms(Clock::now() - start);
  PQfinish(conn);
  return ms;
}

struct TFigures {
  std::map<QString, double> ms;
  double appendDataset = 0, appendIdentity = 0, appendRaw = 0, countAll = 0;
  double gridScreen = 0;    // the grid's first screen (up to 30 rows)
  double gridRaw = 0;       // the same screen as the engine's own loop
  double gridCallback = 0;  // the same first screen with the filter as a callback
};

// The rows of the grid's first screen, as the grid asks for them: the count
// (up to its limit) and the first rows in its order.
const char* kGridCount = "SELECT count(*) FROM (SELECT 1 FROM BenchArtikels WHERE Artikelgroep = 999 LIMIT 10001) AS c";
const char* kGridRowsSQLite =
    "SELECT * FROM BenchArtikels WHERE Artikelgroep = 999 ORDER BY Artikelgroep, Omschrijving, Nummer LIMIT 64";
const char* kGridRowsPostgres =
    "SELECT * FROM benchartikels WHERE artikelgroep = 999 ORDER BY artikelgroep, omschrijving NULLS FIRST, nummer "
    "LIMIT "
    "64";

// The rows the grid accepts: the same number at every size, spread evenly
// over the table, so that the grid counts and shows the same rows whether the
// table holds a thousand rows or a million.
constexpr int kGridAccepted = 100;

// The first screen through the SQLite C API: prepare, step, read every column.
double RawGridSQLite(const QString& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    std::abort();
  // The database's text columns sort by their collation.
  sqlite3_create_collation_v2(db, "UNI_CI", SQLITE_UTF8, nullptr, &UniCiCollationCallback, nullptr);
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
  PGconn* conn = bench::RawPostgresConnection(p);
  if (PQenterPipelineMode(conn) != 1)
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

// A grid over the table with a record filter that accepts kGridAccepted rows
// (Artikelgroep 999, marked for the grid), written as a condition, which the
// engine counts and pages through an index; its first screen, then one post
// in it.
void MeasureFilteredGrid(TDbDatabase& db, int n, TFigures& f) {
  // Marked for the grid, in the group the table's own index leads with, and
  // put back again, so that every round measures the same table.
  TDbConnection& c = db.Connection();
  const int step = std::max(1, n / kGridAccepted);
  c.Execute(QStringLiteral("UPDATE BenchArtikels SET Artikelgroep = 999 WHERE Nummer <= ? AND Nummer % ? = 0"),
            {step * kGridAccepted, step});
  const qint64 marked =
      c.Execute(QStringLiteral("SELECT count(*) FROM BenchArtikels WHERE Artikelgroep = 999")).Scalar().ToInt64();
  if (marked != kGridAccepted) {
    std::fprintf(stderr, "marked %lld of %d rows\n", static_cast<long long>(marked), n);
    std::abort();
  }
  c.Analyze();
  struct TPutBack {
    TDbConnection& c;
    ~TPutBack() {
      c.Execute(QStringLiteral("UPDATE BenchArtikels SET Artikelgroep = Nummer % 100 WHERE Artikelgroep = 999"));
    }
  } putBack{c};
  const auto grid = [&] {
    auto t = std::make_unique<TDbTable>(&db);
    t->SetTableName(QStringLiteral("BenchArtikels"));
    t->SetIndexName(QStringLiteral("ArtikelgroepOmschrijving"));
    t->SetFilterCondition(QStringLiteral("Artikelgroep = ?"), {TDbValue(999)});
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
  f.gridRaw = db.Params().engine == deSQLite ? RawGridSQLite(db.Params().file) : RawGridPostgres(db.Params());
  // The grid opens and shows its top row, and its whole first screen: the
  // same rows counted and read at every size.
  f.ms[QStringLiteral("grid 100 accepted: open, top row")] = MedianOf(51, [&](int) {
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
  f.ms[QStringLiteral("grid 100 accepted: one post")] = MedianOf(51, [&](int i) {
    t->Edit();
    t->FieldByName(QStringLiteral("KorteOmschrijving")).SetAsString(QStringLiteral("gewijzigd %1").arg(i));
    t->Post();
  });
  if (m.rowCount() < 1)
    std::abort();
  // A filter as a callback the engine cannot see, accepting one row in a
  // thousand: the grid shows the callback only the rows up to its first
  // screen, which means a walk of a thousand rows per row shown.
  f.gridCallback = MedianOf(5, [&](int) {
    auto c = std::make_unique<TDbTable>(&db);
    c->SetTableName(QStringLiteral("BenchArtikels"));
    c->SetIndexName(QStringLiteral("ArtikelNummer"));
    c->Open();
    const int nummer = c->FieldByName(QStringLiteral("Nummer")).Index();
    c->OnFilterRecord = [nummer](TDataSet& ds, bool& accept) { accept = ds.Fields(nummer).AsInteger() % 1000 == 0; };
    c->SetFiltered(true);
    TDataSetModel m(c.get());
    screen(m);
  });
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
    // Every timed post changes its row (a value it never held before, in
    // every round), so that no post is one that sends nothing.
    f.ms[QStringLiteral("post an edit")] = MedianOf(51, [&](int) {
      t->Edit();
      TField& prijs = t->FieldByName(QStringLiteral("Prijs"));
      prijs.SetAsDecimalRaw(prijs.AsDecimalRaw() + 1);
      if (!t->Modified())
        std::abort();
      t->Post();
      t->Next();
    });
  }
  // Bulk append: 10,000 rows in one transaction through the dataset, with
  // the number given by the program and left to the identity, beside the
  // engine's own loop writing the same rows (see RawAppend).
  const int append = 10000;
  qint64 nextNumber = 10000000;
  const auto appendThroughDataset = [&](bool giveNumber) {
    return MedianOf(3, [&](int rep) {
      auto t = table();
      t->Open();
      const auto start = Clock::now();
      c.StartTransaction();
      for (int i = 0; i < append; ++i) {
        t->Append();
        if (giveNumber)
          t->FieldByName(QStringLiteral("Nummer")).SetAsInteger(++nextNumber);
        t->FieldByName(QStringLiteral("Omschrijving")).SetAsString(QStringLiteral("nieuw %1 %2").arg(rep).arg(i));
        t->FieldByName(QStringLiteral("Artikelgroep")).SetAsInteger(i % 100);
        t->FieldByName(QStringLiteral("Artikelcode")).SetAsString(QStringLiteral("N%1").arg(i / 100));
        t->FieldByName(QStringLiteral("Barcode")).SetAsString(QStringLiteral("99%1%2").arg(rep).arg(i));
        t->FieldByName(QStringLiteral("Prijs")).SetAsDecimalRaw(12500);
        t->Post();
      }
      c.Commit();
      const double ms = Ms(Clock::now() - start);
      c.Execute(QStringLiteral("DELETE FROM BenchArtikels WHERE Omschrijving LIKE 'nieuw %'"));
      return ms;
    });
  };
  f.appendDataset = appendThroughDataset(true);
  f.appendIdentity = appendThroughDataset(false);
  f.appendRaw = MedianOf(3, [&](int rep) {
    const double ms = RawAppend(c.Params(), append, rep, nextNumber);
    nextNumber += append;
    c.Execute(QStringLiteral("DELETE FROM BenchArtikels WHERE Omschrijving LIKE 'nieuw %'"));
    return ms;
  });
  f.countAll = MedianOf(5, [&](int) { c.Execute(QStringLiteral("SELECT count(*) FROM BenchArtikels")); });
  MeasureFilteredGrid(db, n, f);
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

// The better of two measurements of each figure (the lower time, the higher
// rate): a figure that met a burst of the machine's other work once counts
// its undisturbed run.
void KeepBest(TFigures& best, const TFigures& f, bool first) {
  if (first) {
    best = f;
    return;
  }
  for (const auto& [label, ms] : f.ms)
    best.ms[label] = std::min(best.ms[label], ms);
  for (auto member : {&TFigures::appendDataset, &TFigures::appendIdentity, &TFigures::appendRaw, &TFigures::countAll,
                      &TFigures::gridScreen, &TFigures::gridRaw, &TFigures::gridCallback})
    best.*member = std::min(best.*member, f.*member);
}

void RunEngine(tDbEngine engine, int large, int rounds) {
  const char* name = engine == deSQLite ? "SQLite" : "PostgreSQL";
  QTemporaryDir dir;
  std::map<int, TFigures> figures;
  std::map<int, std::unique_ptr<TDbDatabase>> databases;
  for (int n : {1000, large}) {
    const TDbConnectionParams p = Params(engine, dir.path(), n);
    if (TDbConnection::DatabaseExists(p))
      TDbConnection::DropDatabase(p);
    TDbConnection::CreateDatabase(p);
    auto db = std::make_unique<TDbDatabase>(QStringLiteral("bench%1").arg(n));
    db->SetParams(p);
    db->Open();
    // The indexes are made after the rows, as a restore would: far quicker
    // than keeping them up to date row by row.
    const TDbTableDef def = TDbSchema::Parse(QString::fromUtf8(kTable)).Tables().first();
    TDbTableDef bare = def;
    bare.indexes.clear();
    db->Connection().CreateTable(bare);
    const auto start = Clock::now();
    Fill(db->Connection(), n);
    for (const auto& ix : def.indexes)
      db->Connection().CreateIndex(def.name, ix);
    db->Connection().Analyze();
    std::printf("%s: filled %d rows in %.0f ms\n", name, n, Ms(Clock::now() - start));
    std::fflush(stdout);
    databases[n] = std::move(db);
  }
  // The two sizes are measured in turns, so that a change in the machine's
  // load meets both alike; each figure keeps its best round.
  for (int round = 0; round < rounds; ++round)
    for (int n : {1000, large})
      KeepBest(figures[n], Measure(*databases[n], n), round == 0);
  for (auto& [n, db] : databases) {
    const TDbConnectionParams p = db->Params();
    db.reset();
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
  std::printf("  %-32s %9.0f /s  %9.0f /s\n", "append 10,000: dataset, identity", rate(small.appendIdentity),
              rate(big.appendIdentity));
  std::printf("  %-32s %9.0f /s  %9.0f /s\n", "append 10,000: raw engine loop", rate(small.appendRaw),
              rate(big.appendRaw));
  std::printf("  %-32s %9.3f ms %9.3f ms\n", "count the whole table", small.countAll, big.countAll);
  std::printf("  %-32s %9.3f ms %9.3f ms\n", "grid 100 accepted: whole screen", small.gridScreen, big.gridScreen);
  std::printf("  %-32s %9.3f ms %9.3f ms\n", "  the same screen: raw engine", small.gridRaw, big.gridRaw);
  std::printf("  %-32s %9.3f ms %9.3f ms\n", "  1-in-1000 by a filter callback", small.gridCallback, big.gridCallback);
  const double percent = 100.0 * rate(big.appendDataset) / rate(big.appendRaw);
  const double identity = 100.0 * rate(big.appendIdentity) / rate(big.appendRaw);
  std::printf(
      "%s dataset-scale: worst ratio %.2f (1M rows vs 1k rows); bulk append %.0f%% of raw engine insert (%.0f%% "
      "with identity)\n\n",
      name, worst, percent, identity);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString only;
  int large = 1000000;
  int rounds = 2;
  for (int i = 1; i + 1 < argc; ++i) {
    if (QByteArray(argv[i]) == "--engine")
      only = QString::fromLocal8Bit(argv[++i]).toLower();
    else if (QByteArray(argv[i]) == "--large")
      large = std::atoi(argv[++i]);
    else if (QByteArray(argv[i]) == "--rounds")
      rounds = std::max(1, std::atoi(argv[++i]));
  }
  try {
    if (only.isEmpty() || only == QLatin1String("sqlite"))
      RunEngine(deSQLite, large, rounds);
    if (only.isEmpty() || only == QLatin1String("postgresql")) {
      if (qEnvironmentVariableIsEmpty("BREVANTO_PG_HOST"))
        std::printf("PostgreSQL: skipped (BREVANTO_PG_HOST not set; eval \"$(tools/testdb start)\")\n");
      else
        RunEngine(dePostgreSQL, large, rounds);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-dataset: %s\n", e.what());
    return 1;
  }
  return 0;
}
