// bench-upgrade: the whole upgrade run (backup, base tables, reference data,
// every step, payment systems) on SQLite and on the test PostgreSQL server
// (tools/testdb start; its address in BREVANTO_PG_HOST, BREVANTO_PG_PORT,
// BREVANTO_PG_USER, BREVANTO_PG_PASSWORD):
// - "new": a new administration (base schema only, no version file);
// - "old-1M": an administration made by brevanto-benchdata's generator with
//   1,000,000 sales lines, set back to the state from before the oldest
//   step: the columns that the steps add are taken away (as the new
//   administration's run noted them), the values the steps convert are put
//   back into their old form (memos and pictures in the rows, addresses in
//   the customers, one-letter language codes, invoice lines without their
//   article data, order documents in the sales, settings in the settings
//   file, ...; see PlantOldValues) and the version is set back, so every
//   step really adds, fills and converts.
// Prints the time of each step that took longer than a tenth of a second,
// and ends with one line per engine:
//   upgrade: new S s, old-1M P s
// Options: --sales-lines N (default 1000000), --sqlite-only, --postgres-only.
#include "benchdata/U_BenchData.h"
#include "schema/U_DataVersion.h"
#include "schema/U_SchemaChanges.h"
#include "schema/U_UpgradeRun.h"
#include "support/upgrade/U_OldSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

using namespace brevanto;

namespace {

// A run that reports the slow steps of the upgrade.
class TTimedRun : public TUpgradeRun {
 public:
  using TUpgradeRun::TUpgradeRun;
  QString failure;

 protected:
  void ShowState(const QString& text) override {
    Lap();
    current_ = text;
    timer_.start();
  }
  void ShowPlainError(const QString& text) override { failure = text + ": " + LastStepError(); }
  void ShowStepFailure(const QString& version) override { failure = version + ": " + LastStepError(); }
  void ReportUnhandledError(const QString& text) override { failure = text; }
  void ProcessMessages() override {}

 public:
  void Start(const QString& what) {
    current_ = what;
    timer_.start();
  }
  void Lap() {
    if (!current_.isEmpty() && timer_.isValid() && timer_.elapsed() >= 100)
      std::printf("    %-45s %6.2f s\n", qPrintable(current_), timer_.elapsed() / 1000.0);
    current_.clear();
  }

 private:
  QString current_;
  QElapsedTimer timer_;
};

double TimedUpgrade(TDbConnection& db, const QString& folder, QList<TStepSchema::rAddable>* addable = nullptr) {
  TTimedRun run(db, folder);
  run.Schema().addableColumns = addable;
  QElapsedTimer timer;
  timer.start();
  run.Start(QStringLiteral("backup, base tables, countries, languages"));
  const int result = run.Run();
  run.Lap();
  const double seconds = timer.nsecsElapsed() / 1e9;
  if (result != kUpgradeSucceeded || !run.failure.isEmpty())
    throw std::runtime_error(("upgrade failed: " + run.failure).toStdString());
  if (IsOldDataVersion(DataVersionFromText(ReadDataVersionText(VersionsIniFile(folder)))))
    throw std::runtime_error("the upgrade did not reach the current version");
  return seconds;
}

TDbConnectionParams PostgresParams(const QString& name) {
  return bench::BenchPostgresParams(QStringLiteral("brvbench_upgrade"), name);
}

// One engine: a new administration, then a filled one set back to before the
// oldest step.
std::pair<double, double> Measure(tDbEngine engine, int salesLines) {
  const auto progress = [](const QString& s) { std::printf("  %s\n", qPrintable(s)); };
  const char* name = engine == deSQLite ? "sqlite" : "postgresql";
  std::pair<double, double> result;
  QList<TStepSchema::rAddable> addable;
  for (int pass = 0; pass < 2; ++pass) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("admin"));
    TDbConnectionParams params;
    if (engine == deSQLite) {
      bench::MakeAdministration(folder);
      params = bench::LocalDatabaseParams(folder);
    } else {
      QDir().mkpath(folder);
      params = PostgresParams(QString::number(pass));
      if (TDbConnection::DatabaseExists(params))
        TDbConnection::DropDatabase(params);
      TDbConnection::CreateDatabase(params);
      auto db = TDbConnection::Open(params);
      TSchemaChanges(db.get()).BasisTabellenAanmaken();
      WriteDatabaseVersion(*db, 0);
    }
    try {
      auto db = TDbConnection::Open(params);
      if (pass == 0) {
        std::printf("%s, new administration:\n", name);
        result.first = TimedUpgrade(*db, folder, &addable);
        std::printf("  new: %.2f s\n", result.first);
      } else {
        std::printf("%s, %d sales lines at version %s:\n", name, salesLines,
                    qPrintable(DataVersionText(test::kBeforeTheOldestStep)));
        bench::UpgradeAdministration(*db, folder, progress);
        bench::rBenchDataOptions options;
        options.folder = folder;
        options.articles = std::max(1000, salesLines / 50);
        options.customers = std::max(100, salesLines / 100);
        options.salesLines = salesLines;
        QElapsedTimer fill;
        fill.start();
        bench::FillDatabase(*db, options);
        db->Analyze();
        std::printf("  filled in %.1f s\n", fill.elapsed() / 1000.0);
        const int planted = test::PlantOldColumns(*db, addable, test::kBeforeTheOldestStep);
        std::printf("  %d columns of the steps taken away\n", planted);
        const test::rOldValues old = test::PlantOldValues(*db, folder);
        std::printf(
            "  old values: %d memos, %d translated memos, %d pictures, %d small pictures, %d invoice lines, "
            "%d customers (%d shop passwords), %d extra descriptions, %d order documents, %d shortcuts, "
            "%d vouchers, %d articles with compare values%s\n",
            old.articleMemos, old.translatedMemos, old.pictures, old.smallPictures, old.invoiceLines, old.customers,
            old.shopPasswords, old.extraDescriptions, old.orderDocuments, old.shortcuts, old.vouchers,
            old.compareValues, old.settingsFile ? ", settings file" : "");
        db->Analyze();
        WriteDataVersion(VersionsIniFile(folder), test::kBeforeTheOldestStep);
        WriteDatabaseVersion(*db, test::kBeforeTheOldestStep);
        result.second = TimedUpgrade(*db, folder);
        std::printf("  old-1M: %.2f s\n", result.second);
      }
    } catch (...) {
      if (engine == dePostgreSQL)
        TDbConnection::DropDatabase(params);
      throw;
    }
    if (engine == dePostgreSQL)
      TDbConnection::DropDatabase(params);
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int salesLines = 1000000;
  bool sqlite = true, postgres = true;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--sales-lines") && i + 1 < args.size())
      salesLines = args[++i].toInt();
    else if (args[i] == QLatin1String("--sqlite-only"))
      postgres = false;
    else if (args[i] == QLatin1String("--postgres-only"))
      sqlite = false;
  }
  try {
    std::pair<double, double> s{}, p{};
    if (sqlite)
      s = Measure(deSQLite, salesLines);
    if (postgres) {
      if (qEnvironmentVariableIsEmpty("BREVANTO_PG_HOST")) {
        std::fprintf(stderr, "bench-upgrade: BREVANTO_PG_HOST is not set (eval \"$(tools/testdb start)\")\n");
        return 1;
      }
      p = Measure(dePostgreSQL, salesLines);
    }
    if (sqlite)
      std::printf("upgrade: new %.2f s, old-1M %.2f s (sqlite)\n", s.first, s.second);
    if (postgres)
      std::printf("upgrade: new %.2f s, old-1M %.2f s (postgresql)\n", p.first, p.second);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-upgrade: %s\n", e.what());
    return 1;
  }
  return 0;
}
