/*
 * Runs one measurement over a fixed list of administrations and hands the medians to the caller's
 * report. The environment is set up first, because Qt and the program's places depend on it; after
 * that each administration is made or reused, opened on the one central module and measured. The
 * presence of Versions.ini decides between making and reusing. An exception ends the measuring and
 * skips the report, but the stopping of the servers still follows, and the exit code becomes 1.
 */
#include "U_BenchAdmins.h"
#include "U_BenchData.h"
#include "U_BenchOpen.h"
#include "U_BenchServer.h"

#include "data/settings/U_LokaleInstellingen.h"
#include "platform/dbserver/U_DbCluster.h"
#include "platform/dbserver/U_DbServerIni.h"
#include "platform/ini/U_SectionlessIni.h"
#include "platform/ui/U_Presenter.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTcpServer>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace brevanto::bench {

namespace {

// Listening on port 0 lets the system choose a port. The socket closes on return, which leaves the
// port for the database server to take. The result is 0 when listening fails.
int FreePort() {
  QTcpServer server;
  return server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0) ? server.serverPort() : 0;
}

}  // namespace

int MeasureOnFourAdministrations(int argc, char** argv, const QString& defaultWork, const char* name,
                                 const std::function<double(TCentralModule&, const rBenchAdmin&)>& measure,
                                 const std::function<void(const std::vector<rBenchAdmin>&)>& report) {
  // Read by hand because the folder is needed before the QApplication and its parser exist. The
  // last --work counts, and one without a value after it is passed over. The parser further on
  // declares the option again so that it accepts it and shows it in the help.
  QString work = defaultWork;
  for (int i = 1; i + 1 < argc; ++i)
    if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--work"))
      work = QDir::cleanPath(QString::fromLocal8Bit(argv[i + 1]));
  // The server account must reach the work folder.
  QDir().mkpath(work + QStringLiteral("/machine/dbserver"));
  QDir().mkpath(work + QStringLiteral("/program"));
  for (const QString& f : {work, work + QStringLiteral("/machine"), work + QStringLiteral("/machine/dbserver")})
    ::chmod(QFile::encodeName(f).constData(), 0755);
  // These come before the QApplication, which picks its platform plugin on construction; processes
  // started later inherit them.
  qputenv("BREVANTO_MACHINE_DIR", QFile::encodeName(work + QStringLiteral("/machine")));
  qputenv("BREVANTO_PROGRAM_DIR", QFile::encodeName(work + QStringLiteral("/program")));
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // QFile::copy does not overwrite. Removing the old copy first brings in the file that lies
  // beside the running program.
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
  InstallBenchPresenter();

  rBenchDataOptions full;
  full.articles = parser.value(articles).toInt();
  full.customers = parser.value(customers).toInt();
  full.salesLines = parser.value(salesLines).toInt();
  // At least one run, also for 0 or a text that is no number, so the median has a value to work
  // on.
  const int runCount = std::max(1, parser.value(runs).toInt());
  // The sizes are part of the folder name, as in sqlite-100000-20000-1000000. Other sizes thus get
  // their own administrations instead of reusing ones of the wrong size; the empty ones need no
  // such mark.
  const QString tag = QStringLiteral("%1-%2-%3").arg(full.articles).arg(full.customers).arg(full.salesLines);

  std::vector<rBenchAdmin> admins = {
      {QStringLiteral("sqlite"), work + QStringLiteral("/sqlite-") + tag, false, true},
      {QStringLiteral("sqlite empty"), work + QStringLiteral("/sqlite-empty"), false, false},
      {QStringLiteral("postgresql"), work + QStringLiteral("/pg-") + tag, true, true},
      {QStringLiteral("postgresql empty"), work + QStringLiteral("/pg-empty"), true, false},
  };
  TCentralModule central;
  int rc = 0;
  try {
    for (rBenchAdmin& a : admins) {
      // An empty administration takes the default options; only its folder is filled in.
      rBenchDataOptions options = a.filled ? full : rBenchDataOptions{};
      options.folder = a.folder;
      const bool made = QFile::exists(a.folder + QStringLiteral("/Versions.ini"));
      if (!made) {
        std::printf("making %s in %s\n", qPrintable(a.label), qPrintable(a.folder));
        // Without Versions.ini the folder may hold remains of a run that broke off, so making
        // starts from nothing.
        QDir(a.folder).removeRecursively();
        if (a.server)
          MakeBenchAdministrationOnServer(options, QStringLiteral("127.0.0.1"), FreePort(), Say);
        else
          MakeBenchAdministration(options, Say);
        WriteDataVersion(VersionsIniFile(a.folder), cCurrentDataVersion);
      } else if (a.server) {
        // A reused server was stopped at the end of the previous run and has to be started before
        // the folder is opened.
        StartBenchServer(a.folder);
      }
      central.SetAdminFolder(a.folder);
      // Set on every turn, since the previous administration may have left the opposite value.
      LokaleInstellingOpslaan(QStringLiteral("BRS-m30-c"), a.server ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
      std::vector<double> values;
      measure(central, a);  // the first run warms the caches of the engine and the system
      for (int r = 0; r < runCount; ++r)
        values.push_back(measure(central, a));
      // a refers to the element in admins, so report sees the median.
      a.value = Mediaan(values);
      std::printf("%s: %.6g (median of %d)\n", qPrintable(a.label), a.value, runCount);
      std::fflush(stdout);
    }
    report(admins);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    rc = 1;
  }
  // The servers stop; their administrations stay for the next run.
  TDbServerIni ini;
  // Loaded after the loop, to read the file as the making of the servers left it.
  ini.Load(DbServerIniPath());
  for (const rBenchAdmin& a : admins) {
    // A server administration without this file was never made, for instance because an earlier
    // one failed.
    if (!a.server || !QFile::exists(a.folder + QStringLiteral("/dbserver.ini")))
      continue;
    // Each server has its own try, so a failure to stop one does not keep the next running. It is
    // printed but leaves the exit code alone.
    try {
      const QString id =
          TSectionlessIni::ReadValue(a.folder + QStringLiteral("/dbserver.ini"), QStringLiteral("AdminID"));
      TDbCluster(rDbServerBlock::FromIni(ini, id)).Stop();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", name, e.what());
    }
  }
  central.SetAdminFolder(QString());
  return rc;
}

}  // namespace brevanto::bench
