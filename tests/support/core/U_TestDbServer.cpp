/*
 * Runs database servers for tests inside a temporary machine folder, which BREVANTO_MACHINE_DIR
 * names for as long as the object lives. Register writes an administration's block to the ini
 * there, Start runs the server program for that ID and remembers it, and Stop finds the cluster
 * again through the same ini. The destructor therefore stops the servers first, and only then
 * restores the variable and removes the folder.
 */
#include "support/core/U_TestDbServer.h"

#include "platform/dbserver/U_DbCluster.h"
#include "platform/dbserver/U_DbServerIni.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>

namespace brevanto::test {

TTestDbServer::TTestDbServer() {
  // mkdtemp fills in the X characters in place, so templ holds the real path afterwards. On
  // failure folder_ stays empty and IsValid() is false.
  QByteArray templ("/tmp/brevanto-dbsrv-XXXXXX");
  if (!::mkdtemp(templ.data()))
    return;
  ::chmod(templ.constData(), 0755);
  folder_ = QString::fromLocal8Bit(templ);
  previousMachineDir_ = qgetenv("BREVANTO_MACHINE_DIR");
  qputenv("BREVANTO_MACHINE_DIR", templ);
}

TTestDbServer::~TTestDbServer() {
  // Every server of its ini, also those the program under test started.
  TDbServerIni ini;
  ini.Load(DbServerIniPath());
  for (const QString& line : ini.Lines()) {
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1String("[Server_")) && t.endsWith(QLatin1Char(']'))) {
      // "[Server_" is 8 characters and the closing bracket one more: "[Server_12]" has 11, so
      // mid(8, 2) gives "12".
      const QString id = t.mid(8, t.size() - 9);
      // A block that names no cluster never ran a server.
      if (id == QLatin1String("base") || started_.contains(id) || !IsValidAdminId(id))
        continue;
      try {
        // PostgreSQL writes PG_VERSION when it creates a data folder, so a block without it has no
        // cluster to stop.
        if (QFileInfo::exists(rDbServerBlock::FromIni(ini, id).clusterFolder + "/data/PG_VERSION"))
          started_ << id;
      } catch (const EDbServerError&) {
      }
    }
  }
  for (const QString& id : started_) {
    // Caught per server, so that one failure does not leave the others running or let an exception
    // out of the destructor.
    try {
      Stop(id);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the test server " << id.toStdString() << " does not stop: " << e.what();
    }
  }
  qputenv("BREVANTO_MACHINE_DIR", previousMachineDir_);
  if (!folder_.isEmpty())
    QDir(folder_).removeRecursively();
}

// Port 0 lets the system choose. The listener closes on return, so nothing reserves the port for
// the caller; 0 means that listening failed.
int TTestDbServer::FreePort() {
  QTcpServer server;
  if (!server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0))
    return 0;
  return server.serverPort();
}

int TTestDbServer::Register(const QString& adminId, const QString& adminFolder) {
  TDbServerIni ini;
  ini.Load(DbServerIniPath());
  const int port = FreePort();
  QStringList block{QStringLiteral("[Server_%1]").arg(adminId), QStringLiteral("[End_Server_%1]").arg(adminId)};
  TDbServerIni::SetBlockValue(block, kSrvConfigurationFolder, DbServerClusterFolder(adminId));
  TDbServerIni::SetBlockValue(block, kSrvTemporaryTablesFolder, DbServerClusterFolder(adminId) + "/temp");
  TDbServerIni::SetBlockValue(block, kSrvServerAddress, QStringLiteral("127.0.0.1"));
  TDbServerIni::SetBlockValue(block, kSrvServerPort, QString::number(port));
  TDbServerIni::SetBlockValue(block, kSrvAdministrationFolder, adminFolder);
  ini.PutBlock(adminId, block);
  EXPECT_TRUE(ini.Save(DbServerIniPath()));
  EnsureDbServerPassword(adminFolder);
  return port;
}

int TTestDbServer::Start(const QString& adminId, QString* output) {
  // Noted before the run, so that the destructor also stops a server whose start reported an error
  // or took too long.
  if (!started_.contains(adminId))
    started_ << adminId;
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/brevanto-dbserver"), {QStringLiteral("/name=") + adminId});
  process.waitForFinished(180000);
  if (output)
    *output = QString::fromLocal8Bit(process.readAll());
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void TTestDbServer::Stop(const QString& adminId) {
  TDbServerIni ini;
  ini.Load(DbServerIniPath());
  // An ID without a block does nothing.
  if (!ini.HasBlock(adminId) || !IsValidAdminId(adminId))
    return;
  TDbCluster(rDbServerBlock::FromIni(ini, adminId)).Stop();
}

}  // namespace brevanto::test
