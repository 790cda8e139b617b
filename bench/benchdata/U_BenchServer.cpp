/*
 * Registers a new administration on the database server, starts that server and makes a filled
 * database there. The order is fixed: the server's block and the folder's own dbserver.ini are
 * written first, because StartBenchServer reads the AdminID back from that file to find the block.
 * CreateDatabase then needs the running server, and the base tables are laid before the marks and
 * the rows. A failure throws, and what was made up to then stays.
 */
#include "U_BenchServer.h"

#include "data/administrations/U_DbVerbinding.h"
#include "platform/dbserver/U_DbCluster.h"
#include "platform/dbserver/U_DbServerIni.h"
#include "platform/ini/U_SectionlessIni.h"
#include "schema/U_SchemaChanges.h"

#include <QDir>
#include <QRandomGenerator>

#include <stdexcept>

namespace brevanto::bench {
namespace {

QString ServerIni(const QString& adminFolder) {
  return QDir(adminFolder).absoluteFilePath(QStringLiteral("dbserver.ini"));
}

}  // namespace

void StartBenchServer(const QString& adminFolder, const std::function<void(const QString&)>& progress) {
  // The AdminID in the folder's own ini picks the block out of the server's ini, so both must be
  // written before this runs.
  const QString id = TSectionlessIni::ReadValue(ServerIni(adminFolder), QStringLiteral("AdminID"));
  TDbServerIni ini;
  ini.Load(DbServerIniPath());
  TDbCluster(rDbServerBlock::FromIni(ini, id)).Start(progress);
}

QString MakeBenchAdministrationOnServer(const rBenchDataOptions& options, const QString& host, int port,
                                        const std::function<void(const QString&)>& progress) {
  const QString folder = QDir(options.folder).absolutePath();
  if (!QDir().mkpath(folder))
    throw std::runtime_error(QStringLiteral("The folder %1 cannot be made").arg(folder).toStdString());
  // BR and eight digits from 10000000 to 99999998, as bounded() leaves out its upper end.
  const QString id = QStringLiteral("BR%1").arg(QRandomGenerator::global()->bounded(10000000, 99999999));
  if (!DbServerBlokRegistreren(id, host, QString::number(port), folder))
    throw std::runtime_error("The template of the server's ini has no model block");
  const QString iniPath = ServerIni(folder);
  // A failed write stops here, before the server is started.
  for (const auto& [key, value] :
       {std::pair{QStringLiteral("AdminID"), id}, std::pair{QStringLiteral("AdminRemoteAddress"), host},
        std::pair{QStringLiteral("AdminRemotePort"), QString::number(port)},
        std::pair{QString::fromLatin1(kAdminStoreSleutel), QStringLiteral("server")}})
    if (!TSectionlessIni::WriteValue(iniPath, key, value))
      throw std::runtime_error(QStringLiteral("%1 cannot be written").arg(iniPath).toStdString());
  StartBenchServer(folder, progress);
  const TDbConnectionParams params =
      ServerVerbinding(folder, rServerGegevens{id, host, QString::number(port), QString()});
  TDbConnection::CreateDatabase(params);
  auto db = TDbConnection::Open(params);
  TSchemaChanges(db.get()).BasisTabellenAanmaken();
  NewAdministrationMarks(*db, folder);
  if (progress)
    progress(QStringLiteral("administration made on %1:%2: %3").arg(host).arg(port).arg(folder));
  if (options.articles > 0 || options.customers > 0 || options.salesLines > 0 || options.appointments > 0)
    FillDatabase(*db, options, progress);
  return id;
}

}  // namespace brevanto::bench
