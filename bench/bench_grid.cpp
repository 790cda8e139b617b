// bench-grid: the program's grid over the articles of an administration made
// by the benchmark data generator, with 1,000 and with 1,000,000 articles, on
// SQLite and on PostgreSQL. Measured through the real grid on the offscreen
// platform, with a stored layout restored: the first screen painted after
// the window opens (table opened, layout restored, rows painted), and a jump
// to the last row (Ctrl+End) painted. Medians of several runs. For
// information: sorting on an indexed and on an unindexed column, painted, a
// grouping on an indexed column, painted, and the jump back to the first row
// and to the last with a narrow wrapped column (rows growing to fit the
// screen's cells).
//
//   eval "$(tools/testdb start)"; build/bin/bench-grid [--engine sqlite|postgresql] [--large N]
//
// Prints per engine: "grid-scale: ENGINE first A ms (1k B ms), end C ms (1k D
// ms), worst ratio R".

#include "benchdata/U_BenchData.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbTable.h"
#include "platform/ui/U_GridTableView.h"
#include "schema/U_DataVersion.h"
#include "schema/U_SchemaChanges.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

using namespace brevanto;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

constexpr int kRuns = 7;

// The layout a user left: columns moved and sized, some hidden.
const char* kLayout = R"({"kind":"brevanto-gridview","version":1,"columns":[{"field":"Artikelcode","width":90},)"
                      R"({"field":"Omschrijving","width":260},{"field":"Prijs","width":80,"align":"right"},)"
                      R"({"field":"Voorraad","width":70},{"field":"Memo1","visible":false}],"sort":[],"switches":{}})";

struct rFigures {
  double first = 0, end = 0, sortIndexed = 0, sortPlain = 0, grouped = 0, wrapped = 0;
};

// Paints the window now, as the screen would.
void Paint(QWidget& w) {
  QApplication::processEvents();
  (void)w.grab();
}

rFigures Measure(TDbDatabase& db) {
  rFigures f;
  std::vector<double> first, end, indexed, plain, grouped, wrapped;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    QWidget venster;
    venster.setObjectName(QStringLiteral("BenchVenster"));
    venster.resize(1000, 700);
    TDbTable tabel(&db);
    tabel.SetTableName(QStringLiteral("Artikels"));
    tabel.Open();
    auto* grid = new TbrcxGrid(QStringLiteral("Grid_Artikelen"), &venster);
    TcxGridDBTableView* view = grid->AddView(QStringLiteral("View_Artikelen"), &tabel);
    (new QVBoxLayout(&venster))->addWidget(grid);
    if (!view->RestoreLayout(QString::fromUtf8(kLayout)))
      throw std::runtime_error("the layout did not restore");
    venster.show();
    Paint(venster);
    first.push_back(Ms(Clock::now() - start));

    view->setFocus();
    const auto naarEinde = Clock::now();
    QKeyEvent ctrlEnd(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(view, &ctrlEnd);
    Paint(venster);
    end.push_back(Ms(Clock::now() - naarEinde));
    if (view->currentIndex().row() != view->model()->rowCount() - 1)
      throw std::runtime_error("Ctrl+End did not reach the last row");

    const auto opCode = Clock::now();
    view->SortBy(QStringLiteral("Artikelcode"), false);
    Paint(venster);
    indexed.push_back(Ms(Clock::now() - opCode));
    const auto opGewicht = Clock::now();
    view->SortBy(QStringLiteral("Gewicht"), true);
    Paint(venster);
    plain.push_back(Ms(Clock::now() - opGewicht));

    // Grouped on the article group: the first page of groups, counted by
    // the engine, painted.
    const auto opGroep = Clock::now();
    if (!view->GroupBy(QStringLiteral("Artikelgroep")))
      throw std::runtime_error("the grid did not group");
    Paint(venster);
    grouped.push_back(Ms(Clock::now() - opGroep));
    view->GroupBy(QString());

    // In the table's own order again, so that only the wrapping is measured.
    view->SortBy(QString(), false);
    view->SetColumnWordWrap(QStringLiteral("Omschrijving"), true);
    view->setColumnWidth(view->ColumnOfField(QStringLiteral("Omschrijving")), 70);
    Paint(venster);
    const auto gewikkeld = Clock::now();
    QKeyEvent ctrlHome(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
    QApplication::sendEvent(view, &ctrlHome);
    Paint(venster);
    QApplication::sendEvent(view, &ctrlEnd);
    Paint(venster);
    wrapped.push_back(Ms(Clock::now() - gewikkeld));
    venster.hide();
    delete grid;  // before the table it shows
  }
  f.first = Median(first);
  f.end = Median(end);
  f.sortIndexed = Median(indexed);
  f.sortPlain = Median(plain);
  f.grouped = Median(grouped);
  f.wrapped = Median(wrapped);
  return f;
}

// An administration's database with n articles: a local one made by the
// generator, or a database of the benchmark's PostgreSQL cluster with the
// same schema and rows.
TDbConnectionParams Administration(tDbEngine engine, const QString& map, int n) {
  const auto say = [](const QString& s) {
    std::printf("  %s\n", s.toUtf8().constData());
    std::fflush(stdout);
  };
  bench::rBenchDataOptions o;
  o.folder = map + QStringLiteral("/admin-%1").arg(n);
  o.articles = n;
  if (engine == deSQLite) {
    bench::MakeBenchAdministration(o, say);
    return bench::LocalDatabaseParams(o.folder);
  }
  const TDbConnectionParams p = bench::BenchPostgresParams(QStringLiteral("brvgrid"), QString::number(n));
  if (TDbConnection::DatabaseExists(p))
    TDbConnection::DropDatabase(p);
  TDbConnection::CreateDatabase(p);
  QDir().mkpath(o.folder);
  auto db = TDbConnection::Open(p);
  TSchemaChanges(db.get()).BasisTabellenAanmaken();
  WriteDatabaseVersion(*db, 0);
  if (bench::UpgradeAdministration(*db, o.folder, say) != 1)
    throw std::runtime_error("the administration could not be brought to the current version");
  bench::FillDatabase(*db, o, say);
  db->Analyze();
  return p;
}

void RunEngine(tDbEngine engine, int large) {
  const char* name = engine == deSQLite ? "SQLite" : "PostgreSQL";
  QTemporaryDir dir;
  std::map<int, rFigures> figures;
  for (int n : {1000, large}) {
    const auto start = Clock::now();
    const TDbConnectionParams p = Administration(engine, dir.path(), n);
    std::printf("%s: administration with %d articles made in %.0f ms\n", name, n, Ms(Clock::now() - start));
    std::fflush(stdout);
    {
      TDbDatabase db(QStringLiteral("bench"));
      db.SetParams(p);
      db.Open();
      figures[n] = Measure(db);
    }
    if (engine == dePostgreSQL)
      TDbConnection::DropDatabase(p);
  }
  const rFigures& k = figures[1000];
  const rFigures& m = figures[large];
  std::printf("\n%s                          %12s %12s\n", name, "1,000 rows",
              QStringLiteral("%1 rows").arg(large).toUtf8().constData());
  std::printf("  %-32s %9.2f ms %9.2f ms\n", "first screen painted", k.first, m.first);
  std::printf("  %-32s %9.2f ms %9.2f ms\n", "Ctrl+End painted", k.end, m.end);
  std::printf("  %-32s %9.2f ms %9.2f ms\n", "sort, indexed column (info)", k.sortIndexed, m.sortIndexed);
  std::printf("  %-32s %9.2f ms %9.2f ms\n", "sort, unindexed column (info)", k.sortPlain, m.sortPlain);
  std::printf("  %-32s %9.2f ms %9.2f ms\n", "group, indexed column (info)", k.grouped, m.grouped);
  std::printf("  %-32s %9.2f ms %9.2f ms\n", "home+end, wrapped column (info)", k.wrapped, m.wrapped);
  const double worst = std::max(m.first / std::max(k.first, 1e-6), m.end / std::max(k.end, 1e-6));
  std::printf("grid-scale: %s first %.1f ms (1k %.1f ms), end %.1f ms (1k %.1f ms), worst ratio %.2f\n\n", name,
              m.first, k.first, m.end, k.end, worst);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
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
    std::fprintf(stderr, "bench-grid: %s\n", e.what());
    return 1;
  }
  return 0;
}
