// bench-openadmin [--work DIR] [--articles N] [--customers N] [--sales-lines N] [--runs R]
//
// Opens the data module of an administration the way the program does after
// the login (the database connection, then the tables in their order; no
// upgrade), on four administrations made by the benchmark data generator: a
// filled and an empty one on SQLite, and the same on the administration's
// own PostgreSQL server of this machine. The administrations are kept in the
// work folder for the next run; the servers are stopped at the end. Prints
// the median of the runs:
//   open-admin: sqlite S s (empty E s), postgresql P s (empty Q s)
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchServer.h"

#include "data/MBTable.h"
#include "data/U_DataMod_Ord.h"
#include "data/U_DbVerbinding.h"
#include "data/U_Instellingen.h"
#include "data/U_LokaleInstellingen.h"
#include "platform/dbserver/U_DbCluster.h"
#include "platform/dbserver/U_DbServerIni.h"
#include "platform/ini/U_SectionlessIni.h"
#include "platform/ui/U_Presenter.h"
#include "schema/U_DataVersion.h"
#include "shell/U_CentralModule.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/stat.h>

using namespace brevanto;

namespace {

// Nothing may wait for a user: every question is printed and closed.
class TBenchPresenter : public TPresenter {
 public:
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

int FreePort() {
  QTcpServer server;
  return server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0) ? server.serverPort() : 0;
}

void Say(const QString& line) {
  std::printf("  %s\n", qPrintable(line));
  std::fflush(stdout);
}

// One opening: connection and tables; seconds.
double Openen(TCentralModule& central, bool server) {
  LokaleInstellingOpslaan(QStringLiteral("BRS-m30-c"), server ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
  InstellingenCacheWissen();
  TDataMod_Ord dm;
  QElapsedTimer timer;
  timer.start();
  if (!central.ConnectToDatabase() || !dm.BestandenOpenen(false, false))
    throw std::runtime_error(QStringLiteral("%1 does not open").arg(central.AdminFolder).toStdString());
  const double seconds = timer.nsecsElapsed() / 1e9;
  if (!dm.Artikels_Table->Active() || !dm.Verkoop_Table->Active())
    throw std::runtime_error("the tables did not open");
  return seconds;
}

double Mediaan(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QString work = QStringLiteral("/tmp/brevanto-bench-openadmin");
  for (int i = 1; i + 1 < argc; ++i)
    if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--work"))
      work = QDir::cleanPath(QString::fromLocal8Bit(argv[i + 1]));
  // The server account must reach the work folder; the program's places lie
  // inside it, so that nothing of the build or the machine is touched.
  QDir().mkpath(work + QStringLiteral("/machine"));
  QDir().mkpath(work + QStringLiteral("/program"));
  for (const QString& f : {work, work + QStringLiteral("/machine")})
    ::chmod(QFile::encodeName(f).constData(), 0755);
  qputenv("BREVANTO_MACHINE_DIR", QFile::encodeName(work + QStringLiteral("/machine")));
  qputenv("BREVANTO_PROGRAM_DIR", QFile::encodeName(work + QStringLiteral("/program")));
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QFile::remove(work + QStringLiteral("/program/bredbsrvr-base.ini"));
  QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/bredbsrvr-base.ini"),
              work + QStringLiteral("/program/bredbsrvr-base.ini"));

  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption workOption(QStringLiteral("work"), QStringLiteral("Work folder."), QStringLiteral("DIR"));
  const QCommandLineOption articles(QStringLiteral("articles"), QStringLiteral("Articles."), QStringLiteral("N"),
                                    QStringLiteral("100000"));
  const QCommandLineOption customers(QStringLiteral("customers"), QStringLiteral("Customers."), QStringLiteral("N"),
                                     QStringLiteral("20000"));
  const QCommandLineOption salesLines(QStringLiteral("sales-lines"), QStringLiteral("Sales lines."),
                                      QStringLiteral("N"), QStringLiteral("1000000"));
  const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs per administration."), QStringLiteral("R"),
                                QStringLiteral("5"));
  parser.addOptions({workOption, articles, customers, salesLines, runs});
  parser.process(app);
  InstallPresenter(std::make_unique<TBenchPresenter>());

  bench::rBenchDataOptions full;
  full.articles = parser.value(articles).toInt();
  full.customers = parser.value(customers).toInt();
  full.salesLines = parser.value(salesLines).toInt();
  const int runCount = std::max(1, parser.value(runs).toInt());
  const QString tag = QStringLiteral("%1-%2-%3").arg(full.articles).arg(full.customers).arg(full.salesLines);

  struct rAdmin {
    QString label;
    QString folder;
    bool server;
    bool filled;
    double seconds = 0;
  };
  std::vector<rAdmin> admins = {
      {QStringLiteral("sqlite"), work + QStringLiteral("/sqlite-") + tag, false, true},
      {QStringLiteral("sqlite empty"), work + QStringLiteral("/sqlite-empty"), false, false},
      {QStringLiteral("postgresql"), work + QStringLiteral("/pg-") + tag, true, true},
      {QStringLiteral("postgresql empty"), work + QStringLiteral("/pg-empty"), true, false},
  };
  TCentralModule central;
  int rc = 0;
  try {
    for (rAdmin& a : admins) {
      bench::rBenchDataOptions options = a.filled ? full : bench::rBenchDataOptions{};
      options.folder = a.folder;
      const bool made = QFile::exists(a.folder + QStringLiteral("/Versions.ini"));
      if (!made) {
        std::printf("making %s in %s\n", qPrintable(a.label), qPrintable(a.folder));
        QDir(a.folder).removeRecursively();
        if (a.server)
          bench::MakeBenchAdministrationOnServer(options, QStringLiteral("127.0.0.1"), FreePort(), Say);
        else
          bench::MakeBenchAdministration(options, Say);
        WriteDataVersion(VersionsIniFile(a.folder), cCurrentDataVersion);
      } else if (a.server) {
        bench::StartBenchServer(a.folder);
      }
      central.SetAdminFolder(a.folder);
      std::vector<double> times;
      Openen(central, a.server);  // the first opening warms the caches of the engine and the system
      for (int r = 0; r < runCount; ++r)
        times.push_back(Openen(central, a.server));
      a.seconds = Mediaan(times);
      std::printf("%s: %.3f s (median of %d)\n", qPrintable(a.label), a.seconds, runCount);
      std::fflush(stdout);
    }
    std::printf("open-admin: sqlite %.3f s (empty %.3f s), postgresql %.3f s (empty %.3f s)\n", admins[0].seconds,
                admins[1].seconds, admins[2].seconds, admins[3].seconds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-openadmin: %s\n", e.what());
    rc = 1;
  }
  // The servers stop; their administrations stay for the next run.
  TDbServerIni ini;
  ini.Load(DbServerIniPath());
  for (const rAdmin& a : admins) {
    if (!a.server || !QFile::exists(a.folder + QStringLiteral("/dbserver.ini")))
      continue;
    try {
      const QString id =
          TSectionlessIni::ReadValue(a.folder + QStringLiteral("/dbserver.ini"), QStringLiteral("AdminID"));
      TDbCluster(rDbServerBlock::FromIni(ini, id)).Stop();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bench-openadmin: %s\n", e.what());
    }
  }
  central.SetAdminFolder(QString());
  return rc;
}
