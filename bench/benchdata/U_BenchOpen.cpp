/*
 * Sets up the surroundings of a benchmark, opens administrations for it and clears up afterwards.
 * SizeBenchLoop shows the order: folders and environment variables, then the application object,
 * the ini file and the presenter, then a small and a large administration, then a run per engine.
 * TOpenBenchAdmin opens the data module on whatever folder the central module stands on; for
 * PostgreSQL it copies the data into a new database and moves the module there. TBenchAdminKopie
 * does the same on a temporary copy of the folder, so the central module's AdminFolder is the
 * state they share.
 */
#include "U_BenchOpen.h"

#include "U_BenchData.h"
#include "data/administrations/U_Mappen.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbCopy.h"
#include "platform/ui/U_Presenter.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <sys/stat.h>

namespace brevanto::bench {

namespace {

class TBenchPresenter : public TPresenter {
 public:
  // Goes to stderr, which keeps the measurements on stdout free of it, and answers with a
  // default-made value.
  rMessageDialogAnswer ShowMessageDialog(const rMessageDialogRequest& request) override {
    std::fprintf(stderr, "message: %s %s %s\n", qPrintable(request.instruction), qPrintable(request.content),
                 qPrintable(request.footer));
    return {};
  }
  void PlaySound(tSystemSound) override {}
  int ShowModalForm(QDialog& form) override {
    std::fprintf(stderr, "form: %s\n", qPrintable(form.objectName()));
    return 2;
  }
  rFileDialogAnswer ShowFileDialog(const rFileDialogRequest&) override { return {}; }
};

}  // namespace

QString PrepareBenchPlaces(int argc, char** argv, const QString& defaultWork) {
  QString work = defaultWork;
  // Reads argv itself, as no application object exists yet. A "--work" in last place has no value
  // and is passed over; when it is given twice, the last one counts.
  for (int i = 1; i + 1 < argc; ++i)
    if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--work"))
      work = QDir::cleanPath(QString::fromLocal8Bit(argv[i + 1]));
  QDir().mkpath(work + QStringLiteral("/machine"));
  QDir().mkpath(work + QStringLiteral("/program"));
  // The mode mkpath leaves depends on the umask; with 002 a new folder would get 0775. chmod makes
  // it 0755 either way, also for a folder of an earlier run.
  for (const QString& f : {work, work + QStringLiteral("/machine")})
    ::chmod(QFile::encodeName(f).constData(), 0755);
  qputenv("BREVANTO_MACHINE_DIR", QFile::encodeName(work + QStringLiteral("/machine")));
  qputenv("BREVANTO_PROGRAM_DIR", QFile::encodeName(work + QStringLiteral("/program")));
  // Qt reads this while the application object is constructed, so setting it later has no effect.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return work;
}

void InstallProgramIni(const QString& work) {
  // QFile::copy refuses to overwrite, so without this the file of an earlier run would stay.
  QFile::remove(work + QStringLiteral("/program/bredbsrvr-base.ini"));
  QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/bredbsrvr-base.ini"),
              work + QStringLiteral("/program/bredbsrvr-base.ini"));
}

void InstallBenchPresenter() {
  InstallPresenter(std::make_unique<TBenchPresenter>());
}

TOpenBenchAdmin::TOpenBenchAdmin(TCentralModule& central, bool postgres, const QString& prefix, const QString& n) {
  LokaleInstellingOpslaan(QStringLiteral("BRS-m30-c"), QStringLiteral("FALSE"));
  InstellingenCacheWissen();
  if (!central.ConnectToDatabase())
    throw std::runtime_error(QStringLiteral("%1 does not connect").arg(central.AdminFolder).toStdString());
  if (postgres) {
    // From here on a filled pg_.database tells Opruimen that there is a database to drop.
    pg_ = BenchPostgresParams(prefix, n);
    TDbConnection::CreateDatabase(pg_);
    {
      auto doel = TDbConnection::Open(pg_);
      // Reads through the module's own connection, so it has to come before that connection is
      // closed and given the new parameters.
      CopyDatabase(dm.EDBDatabase.Connection(), *doel);
      doel->Analyze();
    }
    dm.EDBEngine.Claim.Loslaten();
    dm.EDBDatabase.Close();
    dm.EDBDatabase.SetParams(pg_);
    dm.EDBDatabase.Open();
    dm.EDBEngine.Claim.Nemen(dm.EDBDatabase, GeefDatabaseMap());
  }
  if (!dm.BestandenOpenen(false, false)) {
    // A constructor that throws gets no destructor call, so the database is dropped here.
    Opruimen();
    throw std::runtime_error(QStringLiteral("%1 does not open").arg(central.AdminFolder).toStdString());
  }
}

TOpenBenchAdmin::~TOpenBenchAdmin() {
  Opruimen();
}

// Does nothing when pg_ names no database, as on SQLite. Clearing pg_ at the end makes a second
// call harmless.
void TOpenBenchAdmin::Opruimen() {
  if (pg_.database.isEmpty())
    return;
  // The destructor calls this too, and an exception leaving a destructor ends the program.
  try {
    dm.BestandenSluiten(false);
    dm.EDBEngine.Claim.Loslaten();
    dm.EDBDatabase.Close();
    // PostgreSQL refuses to drop a database that still has sessions, hence the closing first.
    TDbConnection::DropDatabase(pg_);
  } catch (const std::exception&) {
  }
  pg_ = {};
}

// The copy lands beside the original: "admin-1000" gives "admin-1000-run-" and six characters
// chosen by QTemporaryDir.
TBenchAdminKopie::TBenchAdminKopie(TCentralModule& central, bool postgres, const QString& prefix, const QString& n)
    : central_(central), origineel_(central.AdminFolder), kopie_(central.AdminFolder + QStringLiteral("-run-XXXXXX")) {
  if (!kopie_.isValid() || !CopyFolderTree(origineel_, kopie_.path(), true))
    throw std::runtime_error("the administration could not be copied");
  central_.SetAdminFolder(kopie_.path());
  // The destructor does not run when opening fails, so the central module is put back here before
  // kopie_ removes the folder.
  try {
    open_ = std::make_unique<TOpenBenchAdmin>(central_, postgres, prefix, n);
  } catch (...) {
    central_.SetAdminFolder(origineel_);
    throw;
  }
}

TBenchAdminKopie::~TBenchAdminKopie() {
  // The copy's module goes before the central module leaves its folder.
  open_.reset();
  // kopie_ is destroyed after this body, so the folder disappears once the central module has left
  // it.
  central_.SetAdminFolder(origineel_);
}

QCommandLineOption WorkOption() {
  return QCommandLineOption(QStringLiteral("work"), QStringLiteral("Work folder."), QStringLiteral("DIR"));
}

QCommandLineOption ArticlesOption(const QString& standaard) {
  return QCommandLineOption(QStringLiteral("articles"), QStringLiteral("Articles of the administration."),
                            QStringLiteral("N"), standaard);
}

QCommandLineOption EngineOption() {
  return QCommandLineOption(QStringLiteral("engine"), QStringLiteral("sqlite or postgresql alone."),
                            QStringLiteral("ENGINE"));
}

// Needs the application object for its arguments. Without a value after "--engine" both engines
// are measured; a name other than these two measures neither.
bool EngineMeten(bool postgres) {
  const QStringList args = QCoreApplication::arguments();
  const int e = static_cast<int>(args.indexOf(QStringLiteral("--engine")));
  const QString alleen = e >= 0 && e + 1 < args.size() ? args.at(e + 1) : QString();
  return alleen.isEmpty() || alleen == (postgres ? QLatin1String("postgresql") : QLatin1String("sqlite"));
}

void PerfMeten(bool aan, const QString& wat) {
  const QByteArray fifo = qgetenv("BREVANTO_PERF_CTL");
  // With BREVANTO_PERF_WAT set to "read", a call with wat "write" returns here.
  if (fifo.isEmpty() ||
      (qEnvironmentVariableIsSet("BREVANTO_PERF_WAT") && qEnvironmentVariable("BREVANTO_PERF_WAT") != wat))
    return;
  QFile f(QString::fromLocal8Bit(fifo));
  if (f.open(QIODevice::WriteOnly)) {
    f.write(aan ? "enable\n" : "disable\n");
    f.close();
  }
}

void Say(const QString& line) {
  std::printf("  %s\n", qPrintable(line));
  // Piped output is buffered in blocks, so progress would otherwise show up late.
  std::fflush(stdout);
}

QString BenchAdministratie(const QString& work, int n, const tBenchAdminOpties& opties) {
  const QString folder = work + QStringLiteral("/admin-") + QString::number(n);
  // One made by an older program would stop at the upgrade question: it is
  // made anew.
  if (IsOldDataVersion(DataVersionFromText(ReadDataVersionText(VersionsIniFile(folder))))) {
    std::printf("making %s\n", qPrintable(folder));
    QDir(folder).removeRecursively();
    rBenchDataOptions options;
    opties(options, n);
    // Set after opties has run, so the folder is this one whatever opties filled in.
    options.folder = folder;
    MakeBenchAdministration(options, Say);
    // Comes last: if the generator throws, the version is not written here.
    WriteDataVersion(VersionsIniFile(folder), cCurrentDataVersion);
  }
  return folder;
}

void PriceAdministrationOptions(rBenchDataOptions& options, int n) {
  options.articles = n;
  options.customers = 100;
  options.priceExtras = true;
}

int SizeBenchLoop(int argc, char** argv, const char* naam, const QString& defaultWork, const tBenchAdminOpties& opties,
                  const tBenchEngineRun& run, int kleinAantal) {
  const QString work = PrepareBenchPlaces(argc, argv, defaultWork);
  QApplication app(argc, argv);
  InstallProgramIni(work);
  InstallBenchPresenter();
  TCentralModule central;
  int rc = 0;
  try {
    // Both administrations are ready before the first engine runs, so making them falls outside
    // each run.
    const QString klein = BenchAdministratie(work, kleinAantal, opties);
    const QString groot = BenchAdministratie(work, 100000, opties);
    for (const bool postgres : {false, true}) {
      if (!EngineMeten(postgres))
        continue;
      run(central, postgres, klein, groot);
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", naam, e.what());
    rc = 1;
  }
  central.SetAdminFolder(QString());
  return rc;
}

// Sorts its own copy, leaving the caller's order alone. An even count gives the upper of the
// middle two: 1, 2, 3, 4 gives 3.
double Mediaan(std::vector<double> v) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double P99(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  // The index is cut down to a whole number: 50 times give 49.5, so index 49, the largest. The
  // empty test comes first because size() - 1 would wrap around at zero.
  return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * 0.99))];
}

}  // namespace brevanto::bench
