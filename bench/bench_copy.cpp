// bench-copy [--work DIR] [--articles N] [--customers N] [--sales-lines N] [--runs R]
//
// Moves an administration made by the benchmark data generator from its
// local database to a database on the PostgreSQL cluster (CopyDatabase: the
// tables, every row, the identity counters) and compares the rows per second
// with the engine's own bulk path: libpq sending the same rows as COPY text
// (taken from the copied database beforehand) into the same tables, in one
// transaction. Prints the median of the runs:
//   copy-to-server: N rows/s, P% of raw COPY
//
//   eval "$(tools/testdb start)"; build/bin/bench-copy
#include "benchdata/U_BenchData.h"
#include "platform/db/U_DbCopy.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace brevanto;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Takes the vector by value, so sorting leaves the caller's run order alone. An even count gives
// the upper of the two middle values: with 4 runs it is index 2, the third smallest. The vector
// must not be empty, which main ensures by doing at least one run.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Accepts commands with and without rows. The error text belongs to the connection, not to the
// result, so it can still be read after PQclear.
void RawExec(PGconn* conn, const QByteArray& sql) {
  PGresult* r = PQexec(conn, sql.constData());
  const ExecStatusType s = PQresultStatus(r);
  PQclear(r);
  if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
    throw std::runtime_error(std::string(PQerrorMessage(conn)) + " [" + sql.left(100).toStdString() + "]");
}

struct rTableText {
  QByteArray table;  // quoted
  QByteArray text;   // COPY text of every row
};

// The rows of every table of a database as COPY text.
std::vector<rTableText> ExportAll(const TDbConnectionParams& p, const QStringList& tables) {
  PGconn* conn = bench::RawPostgresConnection(p);
  std::vector<rTableText> out;
  for (const QString& t : tables) {
    rTableText tt;
    // Quoted once here, because both COPY statements paste the name straight into their SQL.
    tt.table = QuoteName(t, dePostgreSQL).toUtf8();
    PGresult* r = PQexec(conn, "COPY " + tt.table + " TO STDOUT");
    if (PQresultStatus(r) != PGRES_COPY_OUT)
      throw std::runtime_error(PQerrorMessage(conn));
    PQclear(r);
    char* line = nullptr;
    int n = 0;
    // With 0 as last argument the call waits for a whole row and returns its length. libpq
    // allocates a new buffer for each row, which has to go back through PQfreemem.
    while ((n = PQgetCopyData(conn, &line, 0)) > 0) {
      tt.text.append(line, n);
      PQfreemem(line);
    }
    // Reading until null finishes the COPY command and leaves the connection idle for the next
    // table.
    while (PGresult* rest = PQgetResult(conn))
      PQclear(rest);
    out.push_back(std::move(tt));
  }
  PQfinish(conn);
  return out;
}

// The engine's own bulk path: COPY of prepared text, one transaction.
double RawCopy(const TDbConnectionParams& p, const std::vector<rTableText>& data) {
  PGconn* conn = bench::RawPostgresConnection(p);
  // The clock starts once the connection stands and stops after COMMIT, so connecting is not
  // counted but making the rows durable is.
  const auto start = Clock::now();
  RawExec(conn, "BEGIN");
  for (const auto& tt : data) {
    PGresult* r = PQexec(conn, "COPY " + tt.table + " FROM STDIN");
    if (PQresultStatus(r) != PGRES_COPY_IN)
      throw std::runtime_error(PQerrorMessage(conn));
    PQclear(r);
    // PQputCopyData takes its length as an int, so the text goes in pieces of 1 MiB. A text of
    // 2,500,000 bytes is sent as 1,048,576, 1,048,576 and 402,848 bytes; an empty table sends no
    // piece and its COPY just ends with no rows.
    constexpr qsizetype kChunk = 1 << 20;
    for (qsizetype at = 0; at < tt.text.size(); at += kChunk)
      PQputCopyData(conn, tt.text.constData() + at, static_cast<int>(std::min(kChunk, tt.text.size() - at)));
    // A null message ends the COPY normally; a text here would make the server fail it. Whether
    // the rows were accepted shows only in the result fetched next.
    PQputCopyEnd(conn, nullptr);
    PGresult* end = PQgetResult(conn);
    if (PQresultStatus(end) != PGRES_COMMAND_OK)
      throw std::runtime_error(PQerrorMessage(conn));
    PQclear(end);
    while (PGresult* rest = PQgetResult(conn))
      PQclear(rest);
  }
  RawExec(conn, "COMMIT");
  const double s = Seconds(Clock::now() - start);
  PQfinish(conn);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  const QCommandLineOption work(QStringLiteral("work"), QStringLiteral("Folder for the administration."),
                                QStringLiteral("DIR"));
  const QCommandLineOption articles(QStringLiteral("articles"), QStringLiteral("Articles."), QStringLiteral("N"),
                                    QStringLiteral("20000"));
  const QCommandLineOption customers(QStringLiteral("customers"), QStringLiteral("Customers."), QStringLiteral("N"),
                                     QStringLiteral("20000"));
  const QCommandLineOption salesLines(QStringLiteral("sales-lines"), QStringLiteral("Sales lines."),
                                      QStringLiteral("N"), QStringLiteral("200000"));
  const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs."), QStringLiteral("R"),
                                QStringLiteral("3"));
  parser.addHelpOption();
  parser.addOptions({work, articles, customers, salesLines, runs});
  // Handles --help and unknown options by leaving the program, so the help also works without a
  // cluster.
  parser.process(app);
  if (qEnvironmentVariable("BREVANTO_PG_HOST").isEmpty()) {
    std::fprintf(stderr, "bench-copy: no PostgreSQL cluster (eval \"$(tools/testdb start)\" first)\n");
    return 2;
  }
  try {
    // Removed with its contents when the try block ends, so only an administration under --work is
    // there for a later start.
    QTemporaryDir temp;
    const QString folder = parser.isSet(work) ? parser.value(work) : temp.path();
    bench::rBenchDataOptions options;
    // The sizes are part of the folder name, such as copy-admin-20000-20000-200000, so a run with
    // other sizes does not pick up this administration.
    options.folder = folder + QStringLiteral("/copy-admin-%1-%2-%3")
                                  .arg(parser.value(articles), parser.value(customers), parser.value(salesLines));
    options.articles = parser.value(articles).toInt();
    options.customers = parser.value(customers).toInt();
    options.salesLines = parser.value(salesLines).toInt();
    if (!QFileInfo::exists(bench::LocalDatabaseParams(options.folder).file))
      bench::MakeBenchAdministration(options);
    auto source = TDbConnection::Open(bench::LocalDatabaseParams(options.folder));
    const QStringList tables = source->TableNames();
    // Counted on the source before any timing; both rates divide this same total.
    qint64 rows = 0;
    for (const QString& t : tables)
      rows += source->Execute(QStringLiteral("SELECT count(*) FROM %1").arg(source->Quote(t))).Scalar().ToInt64();

    std::vector<double> layer, raw;
    // Zero, a negative number or text that is no number still gives one run, which Median needs.
    const int n = std::max(1, parser.value(runs).toInt());
    for (int run = 0; run < n; ++run) {
      const TDbConnectionParams target = bench::BenchPostgresParams(QStringLiteral("bench_copy"), QString::number(run));
      TDbConnection::CreateDatabase(target);
      {
        // The block ends this connection before the database is dropped below; PostgreSQL refuses
        // to drop a database that still has sessions.
        auto db = TDbConnection::Open(target);
        const auto start = Clock::now();
        CopyDatabase(*source, *db);
        layer.push_back(Seconds(Clock::now() - start));
      }
      // The same rows into the same (empty) tables by the engine's own path.
      const std::vector<rTableText> data = ExportAll(target, tables);
      const TDbConnectionParams rawTarget =
          bench::BenchPostgresParams(QStringLiteral("bench_copy_raw"), QString::number(run));
      TDbConnection::CreateDatabase(rawTarget);
      {
        auto db = TDbConnection::Open(rawTarget);
        for (const QString& t : tables) {
          TDbTableDef def = *source->ReadTable(t);
          // COPY FROM fires insert triggers, so they are left out of the raw tables. Only this
          // copy of the definition changes.
          def.triggers.clear();
          db->CreateTable(def);
        }
      }
      // The tables were made before this call, so the raw time covers only the rows and their
      // transaction, while the time of CopyDatabase includes making the tables.
      raw.push_back(RawCopy(rawTarget, data));
      TDbConnection::DropDatabase(target);
      TDbConnection::DropDatabase(rawTarget);
    }
    // Rates come from the median times: 1,000,000 rows in 4 s against 2 s raw gives 250,000 and
    // 500,000 rows/s, printed as 50%.
    const double layerRate = rows / Median(layer);
    const double rawRate = rows / Median(raw);
    // The details go to stderr, so that stdout carries just the result line.
    std::fprintf(stderr, "  %lld rows in %d tables; copy %.2f s, raw COPY %.2f s\n", static_cast<long long>(rows),
                 static_cast<int>(tables.size()), Median(layer), Median(raw));
    std::printf("copy-to-server: %.0f rows/s, %.0f%% of raw COPY\n", layerRate, 100.0 * layerRate / rawRate);
  } catch (const EDatabaseError& e) {
    std::fprintf(stderr, "bench-copy: %s\n", qPrintable(e.Message()));
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-copy: %s\n", e.what());
    return 1;
  }
  return 0;
}
