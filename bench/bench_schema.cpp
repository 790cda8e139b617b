// bench-schema: the creation of the whole base schema, on SQLite (a new
// administration made as the program makes one, at the program's durability
// settings) and on the test PostgreSQL server (tools/testdb start; its address
// in BREVANTO_PG_HOST, BREVANTO_PG_PORT, BREVANTO_PG_USER, BREVANTO_PG_PASSWORD).
// Prints the median of several runs and ends with the line
//   schema-create: sqlite S s, postgresql P s
#include "benchdata/U_BenchData.h"
#include "schema/U_SchemaChanges.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

using namespace brevanto;

namespace {

constexpr int kRuns = 5;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double SQLiteRun() {
  QTemporaryDir dir;
  QElapsedTimer timer;
  timer.start();
  bench::MakeAdministration(dir.filePath(QStringLiteral("admin")));
  return timer.nsecsElapsed() / 1e9;
}

double PostgresRun(int run) {
  TDbConnectionParams p = bench::BenchPostgresParams(QStringLiteral("brvbench_schema"), QString::number(run));
  QElapsedTimer timer;
  timer.start();
  TDbConnection::CreateDatabase(p);
  double seconds = 0;
  try {
    auto db = TDbConnection::Open(p);
    TSchemaChanges(db.get()).BasisTabellenAanmaken();
    seconds = timer.nsecsElapsed() / 1e9;
  } catch (...) {
    TDbConnection::DropDatabase(p);
    throw;
  }
  TDbConnection::DropDatabase(p);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    std::vector<double> sqlite, postgres;
    for (int i = 0; i < kRuns; ++i) {
      sqlite.push_back(SQLiteRun());
      std::printf("sqlite run %d: %.3f s\n", i + 1, sqlite.back());
    }
    if (qEnvironmentVariableIsEmpty("BREVANTO_PG_HOST")) {
      std::fprintf(stderr, "bench-schema: BREVANTO_PG_HOST is not set (eval \"$(tools/testdb start)\")\n");
      return 1;
    }
    for (int i = 0; i < kRuns; ++i) {
      postgres.push_back(PostgresRun(i));
      std::printf("postgresql run %d: %.3f s\n", i + 1, postgres.back());
    }
    std::printf("schema-create: sqlite %.2f s, postgresql %.2f s\n", Median(sqlite), Median(postgres));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-schema: %s\n", e.what());
    return 1;
  }
  return 0;
}
