// brevanto-dbserver /name=BR12345678
//
// Runs the database server of one administration registered on this machine:
// reads the administration's block of the server's ini ("bredbsrvr.ini" in
// the machine-wide folder), makes its PostgreSQL cluster on first use, starts
// it detached (it keeps running after this program ends) and makes sure of
// the administration's login. Ends with 0 when the server runs, else prints
// why and ends with 1 (2 for a wrong command line).
#include "platform/dbserver/U_DbCluster.h"
#include "platform/dbserver/U_DbServerIni.h"
#include "platform/files/U_CoreDumps.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include <sys/stat.h>

using namespace brevanto;

int main(int argc, char** argv) {
  SwitchCoreDumpsOff();
  // The folders it makes in the machine-wide folder lead to the clusters of
  // the server account, which must pass through them; every file it writes
  // gets its mode explicitly. So not the starting program's stricter mask.
  ::umask(022);
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("brevanto-dbserver"));
  QString adminId;
  for (const QString& argument : QCoreApplication::arguments().mid(1)) {
    for (const QString& prefix : {QStringLiteral("/name="), QStringLiteral("--name=")})
      if (argument.startsWith(prefix, Qt::CaseInsensitive))
        adminId = argument.mid(prefix.size()).trimmed();
  }
  if (adminId.isEmpty()) {
    std::fprintf(stderr, "usage: brevanto-dbserver /name=ADMINID\n");
    return 2;
  }
  try {
    TDbServerIni ini;
    QString error;
    if (!ini.Load(DbServerIniPath(), &error))
      throw EDbServerError(QStringLiteral("The server's ini cannot be read: %1").arg(error).toStdString());
    TDbCluster cluster(rDbServerBlock::FromIni(ini, adminId));
    cluster.Start([](const QString& line) {
      std::printf("%s\n", qPrintable(line));
      std::fflush(stdout);
    });
    std::printf("The database server of %s runs on port %d.\n", qPrintable(adminId), cluster.Block().port);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brevanto-dbserver: %s\n", e.what());
    return 1;
  }
}
