/*
 * Turns an administration's settings into connection parameters, asks whether the database behind
 * them exists, and keeps the administration's block in this machine's server ini. The parameters
 * made for a local file or a server go to VraagDatabase, which answers with a kind of outcome
 * instead of throwing on an EDatabaseError. For a server on this machine the order is: register
 * the block, start the server by its ID, then poll the address until it accepts a connection. Both
 * functions that write a block fill it through ZetBlokWaarden and hold the ini's lock from reading
 * to saving.
 */
#include "data/administrations/U_DbVerbinding.h"

#include "foundation/U_FormRunner.h"
#include "platform/dbserver/U_DbCluster.h"
#include "platform/dbserver/U_DbServerIni.h"
#include "platform/ini/U_IniLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

namespace brevanto {

// Case and surrounding blanks do not count, so " Server " gives doServer. An empty or unfamiliar
// text gives doOnbekend instead of falling back to one of the stores.
tDbOpslag DbOpslagVanTekst(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("local"), Qt::CaseInsensitive) == 0)
    return tDbOpslag::doLokaal;
  if (t.compare(QLatin1String("server"), Qt::CaseInsensitive) == 0)
    return tDbOpslag::doServer;
  return tDbOpslag::doOnbekend;
}

// The inverse of DbOpslagVanTekst for the two known stores; doOnbekend gives an empty text, which
// reads back as doOnbekend.
QString DbOpslagTekst(tDbOpslag opslag) {
  switch (opslag) {
    case tDbOpslag::doLokaal:
      return QStringLiteral("local");
    case tDbOpslag::doServer:
      return QStringLiteral("server");
    case tDbOpslag::doOnbekend:
      break;
  }
  return {};
}

QString LokaalDatabaseBestand(const QString& databaseMap) {
  // cleanPath drops a trailing slash, so "/data/db" and "/data/db/" both give
  // "/data/db/Brevanto_Comp_XXXX.sqlite".
  return QDir::cleanPath(databaseMap) + QLatin1Char('/') + QString::fromLatin1(kDatabaseNaam) +
         QStringLiteral(".sqlite");
}

bool BevatOudeEngineBestanden(const QString& databaseMap) {
  // A QDir made from an empty path means the working directory, so without this test files there
  // would count as the administration's.
  if (databaseMap.isEmpty())
    return false;
  // The catalogue and table files of the older engine.
  return !QDir(databaseMap)
              .entryList({QStringLiteral("*.EDBCat"), QStringLiteral("*.EDBTbl"), QStringLiteral("*.EDBCfg")},
                         QDir::Files | QDir::CaseSensitive)
              .isEmpty() ||
         !QDir(databaseMap)
              .entryList({QStringLiteral("*.edbcat"), QStringLiteral("*.edbtbl"), QStringLiteral("*.edbcfg")},
                         QDir::Files)
              .isEmpty();
}

// Blanks are trimmed first: " 12011 " gives 12011, while an empty text or "abc" gives the default.
int ServerPoort(const QString& poortTekst) {
  bool ok = false;
  const int port = poortTekst.trimmed().toInt(&ok);
  return ok ? port : kDefaultServerPort;
}

TDbConnectionParams LokaleVerbinding(const QString& databaseMap) {
  TDbConnectionParams p;
  p.engine = deSQLite;
  p.file = LokaalDatabaseBestand(databaseMap);
  return p;
}

TDbConnectionParams ServerVerbinding(const QString& adminFolder, const rServerGegevens& server) {
  TDbConnectionParams p;
  p.engine = dePostgreSQL;
  p.host = server.adres.trimmed();
  p.port = ServerPoort(server.poort);
  // PostgreSQL keeps names in lower case.
  p.database = server.EigenServerdienst() ? server.database.trimmed() : QString::fromLatin1(kDatabaseNaam).toLower();
  p.user = DbServerRoleName(server.adminId);
  p.password = ReadDbServerPassword(adminFolder);
  p.sslRootCert = DbServerCertificateFile(adminFolder);
  // The administration's own server has a certificate of its own making,
  // pinned as the only one trusted; a site's server must also carry its name.
  p.sslMode = server.EigenServerdienst() ? QStringLiteral("verify-full") : QStringLiteral("verify-ca");
  return p;
}

namespace {

// Sorts a failure of the login by the texts of the server and libpq (the
// server's own are in English; libpq's may be translated, and then the
// failure keeps its text under daFout).
tDbAntwoord SoortVanFout(const QString& text) {
  // The login texts are tried before the certificate ones, because a refusal for a missing
  // pg_hba.conf entry can mention SSL too and would otherwise pass for a certificate problem.
  static const char* const login[] = {"password authentication failed", "no pg_hba.conf entry", "role \"",
                                      "no password supplied", "permission denied for database"};
  for (const char* l : login)
    if (text.contains(QLatin1String(l), Qt::CaseInsensitive))
      return tDbAntwoord::daAanmeldingGeweigerd;
  static const char* const tls[] = {"certificate", "SSL", "root.crt", "sslrootcert"};
  for (const char* t : tls)
    if (text.contains(QLatin1String(t), Qt::CaseInsensitive))
      return tDbAntwoord::daCertificaat;
  return tDbAntwoord::daFout;
}

}  // namespace

// The checks run from cheap to costly, and the first that fails decides the answer: file or host
// name, a bare TCP connection, the certificate file, and only then a login. wachtMs limits the
// wait for the TCP connection, not the login after it.
rDbVraag VraagDatabase(const TDbConnectionParams& params, int wachtMs) {
  rDbVraag vraag;
  if (params.engine == deSQLite) {
    // A question never makes the file.
    vraag.antwoord = QFileInfo(params.file).isFile() ? tDbAntwoord::daBestaat : tDbAntwoord::daOntbreekt;
    return vraag;
  }
  if (params.host.isEmpty()) {
    vraag.antwoord = tDbAntwoord::daOnbekendeServer;
    return vraag;
  }
  // Whether anything answers, without the engine's texts (which may be in
  // any language).
  QTcpSocket probe;
  probe.connectToHost(params.host, static_cast<quint16>(params.port));
  if (!probe.waitForConnected(wachtMs)) {
    vraag.antwoord = probe.error() == QAbstractSocket::HostNotFoundError ? tDbAntwoord::daOnbekendeServer
                                                                         : tDbAntwoord::daOnbereikbaar;
    vraag.tekst = probe.errorString();
    return vraag;
  }
  // The probe has only shown that something listens; abort drops it at once, and DatabaseExists
  // gets the parameters to make its own connection.
  probe.abort();
  // The server answers; without its certificate nothing goes to it.
  if (!params.sslRootCert.isEmpty() && !QFileInfo(params.sslRootCert).isFile()) {
    vraag.antwoord = tDbAntwoord::daCertificaat;
    // Here the text is the path of the certificate file that was not found, not an engine's
    // message.
    vraag.tekst = params.sslRootCert;
    return vraag;
  }
  try {
    vraag.antwoord = TDbConnection::DatabaseExists(params) ? tDbAntwoord::daBestaat : tDbAntwoord::daOntbreekt;
  } catch (const EDatabaseError& e) {
    vraag.tekst = e.Message();
    vraag.antwoord = SoortVanFout(e.Message());
  }
  return vraag;
}

int VoorgesteldeServerPoort() {
  const QString path = DbServerIniPath();
  // The template is copied only when no server ini exists, so blocks already registered are kept.
  if (!QFileInfo::exists(path) && QFileInfo::exists(DbServerTemplatePath())) {
    QDir().mkpath(QFileInfo(path).path());
    QFile::copy(DbServerTemplatePath(), path);
    Delay(200, true);
  }
  TDbServerIni ini;
  ini.Load(path);
  return ProposeServerPort(ini.Lines());
}

namespace {

// Changes the block in place and sets just these five keys; the caller still has to put the block
// into an ini and save it.
void ZetBlokWaarden(QStringList& block, const QString& adminId, const QString& adres, const QString& poort,
                    const QString& adminFolder) {
  // The block names the cluster of the administration's server, not the
  // administration's database folder: the server keeps its own files.
  const QString cluster = DbServerClusterFolder(adminId);
  TDbServerIni::SetBlockValue(block, QString::fromLatin1(kSrvConfigurationFolder), cluster);
  TDbServerIni::SetBlockValue(block, QString::fromLatin1(kSrvTemporaryTablesFolder), cluster + QStringLiteral("/temp"));
  TDbServerIni::SetBlockValue(block, QString::fromLatin1(kSrvServerAddress), adres.trimmed());
  TDbServerIni::SetBlockValue(block, QString::fromLatin1(kSrvServerPort), poort.trimmed());
  TDbServerIni::SetBlockValue(block, QString::fromLatin1(kSrvAdministrationFolder), QDir::cleanPath(adminFolder));
}

}  // namespace

bool DbServerBlokRegistreren(const QString& adminId, const QString& adres, const QString& poort,
                             const QString& adminFolder) {
  // Checked before anything is written, since the ID becomes the block's name and determines the
  // cluster folder.
  if (!IsValidAdminId(adminId))
    throw EDbServerError(QStringLiteral("\"%1\" is no administration ID.").arg(adminId).toStdString());
  // This comes before the model block is looked up, so it has been done even when the function
  // returns false.
  EnsureDbServerPassword(adminFolder);
  TDbServerIni model;
  model.Load(DbServerTemplatePath());
  QStringList block = model.Block(QStringLiteral("base"));
  if (block.isEmpty())
    return false;
  block = TDbServerIni::RenameBlock(block, adminId);
  ZetBlokWaarden(block, adminId, adres, poort, adminFolder);
  // Every registration on this machine changes the one file: under its lock.
  TIniLock lock(DbServerIniPath());
  if (!lock.Locked())
    throw EDbServerError(lock.Error().toStdString());
  // The ini is read only once the lock is held; a copy read earlier could lack a block another
  // registration had just saved, and saving it would drop that block.
  TDbServerIni ini;
  QString error;
  if (!ini.Load(DbServerIniPath(), &error))
    throw EDbServerError(error.toStdString());
  ini.PutBlock(adminId, block);
  if (!ini.Save(DbServerIniPath(), &error))
    throw EDbServerError(error.toStdString());
  return true;
}

// Unlike registering, this does not throw on a lock that cannot be had, an ini that does not load
// or an absent block: it returns and leaves the file as it was.
void DbServerBlokBijwerken(const QString& adminId, const QString& adres, const QString& poort,
                           const QString& adminFolder) {
  TIniLock lock(DbServerIniPath());
  if (!lock.Locked())
    return;
  TDbServerIni ini;
  if (!ini.Load(DbServerIniPath()) || !ini.HasBlock(adminId))
    return;
  QStringList block = ini.Block(adminId);
  ZetBlokWaarden(block, adminId, adres, poort, adminFolder);
  ini.PutBlock(adminId, block);
  ini.Save(DbServerIniPath());
}

bool ServerBlokOpDezeMachine(const QString& adminId) {
  if (!IsValidAdminId(adminId))
    return false;
  TDbServerIni ini;
  return ini.Load(DbServerIniPath()) && ini.HasBlock(adminId);
}

bool DatabaseServerStarten(const QString& adminId, QString* uitvoer) {
  if (!IsValidAdminId(adminId)) {
    if (uitvoer)
      *uitvoer = QStringLiteral("\"%1\" is no administration ID.").arg(adminId);
    return false;
  }
  const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/brevanto-dbserver");
  QProcess process;
  // Error output joins standard output, so the text handed back through uitvoer holds both.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, {QStringLiteral("/name=") + adminId});
  if (!process.waitForStarted(10000)) {
    if (uitvoer)
      *uitvoer = QStringLiteral("%1: %2").arg(program, process.errorString());
    return false;
  }
  // The first start makes the cluster: that takes some seconds. The events
  // keep running meanwhile.
  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  // A program that has already ended sends no further finished signal, and the loop would then
  // wait forever. Leaving out user input keeps clicks and keys from starting other work during the
  // wait.
  if (process.state() != QProcess::NotRunning)
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (uitvoer)
    *uitvoer = QString::fromLocal8Bit(process.readAll()).trimmed();
  // Both tests are needed: the exit code means nothing after a crash.
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The time is checked after each round, so there is at least one attempt even with wachtMs 0, and
// the limit can be overrun. With 1000 and an address that stays silent, a round takes at least 600
// ms (500 connecting, 100 asleep), so the wait ends after about 1200 ms.
bool WachtOpServer(const TDbConnectionParams& params, int wachtMs) {
  QElapsedTimer timer;
  timer.start();
  do {
    QTcpSocket probe;
    probe.connectToHost(params.host, static_cast<quint16>(params.port));
    if (probe.waitForConnected(500))
      return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    // A refused connection fails at once; the pause keeps the loop from spinning while the server
    // is still coming up.
    QThread::msleep(100);
  } while (timer.elapsed() < wachtMs);
  return false;
}

}  // namespace brevanto
