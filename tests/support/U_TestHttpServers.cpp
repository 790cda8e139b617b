/*
 * Starts local web servers for the tests as child processes (PHP's built-in one, openssl s_server
 * and a Python script) and makes the certificates they need. The server constructors follow one
 * path: find the program, start it in a process group of its own, wait until its port accepts a
 * connection, and keep the outcome in ready_ and error_. The destructors stop the whole group
 * before the temporary folder goes. The PHP and Python servers log their requests as lines of
 * JSON, which JsonRegels reads back.
 */
#include "support/U_TestHttpServers.h"

#include "support/U_TestEnvironment.h"
#include "support/U_TestNetwork.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTcpSocket>

#include <linux/close_range.h>
#include <signal.h>
#include <unistd.h>

namespace brevanto::test {

// The wait also ends when the process stops, so the state is checked again afterwards. Otherwise a
// server that failed to bind would count as ready.
bool WaitForServerPort(quint16 port, const QProcess& process, int timeoutMs) {
  return WaitUntil(
             [&] {
               if (process.state() == QProcess::NotRunning)
                 return true;
               QTcpSocket socket;
               socket.connectToHost(QStringLiteral("127.0.0.1"), port);
               return socket.waitForConnected(100);
             },
             timeoutMs) &&
         process.state() == QProcess::Running;
}

// Servers run in a process group of their own: PHP's server forks its
// workers, and they must end with it, also mid-request.
void OwnProcessGroup(QProcess& process) {
  // Runs in the child between fork and exec. setpgid(0, 0) makes the child's pid its group id, and
  // StopServerProcess signals the group by that number.
  process.setChildProcessModifier([] {
    ::setpgid(0, 0);
    // Descriptors the test inherited (a lock held by whoever runs the tests)
    // must not live on in the servers.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  });
}

void StopServerProcess(QProcess& process) {
  if (process.state() == QProcess::NotRunning)
    return;
  // Read before the wait, for processId() is 0 once the process has finished, while the group may
  // still have members.
  const pid_t group = static_cast<pid_t>(process.processId());
  if (group > 0)
    ::kill(-group, SIGTERM);
  // SIGTERM gives the server three seconds to end by itself; after that the group is killed and
  // QProcess gets time to collect the dead process.
  if (!process.waitForFinished(3000)) {
    if (group > 0)
      ::kill(-group, SIGKILL);
    process.waitForFinished(3000);
  }
  if (group > 0)
    ::kill(-group, SIGKILL);  // workers still finishing a request
}

// Waits at most 60 seconds and succeeds on a normal exit with code 0. On failure error, when
// given, gets the command line with the tool's merged output; on success it is left as it was.
bool RunTool(const QString& program, const QStringList& arguments, QString* error, const QString& folder) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  if (!folder.isEmpty())
    process.setWorkingDirectory(folder);
  process.start(program, arguments);
  const bool ok =
      process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  if (!ok && error)
    *error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") +
             QString::fromLocal8Bit(process.readAll()) + process.errorString();
  return ok;
}

TPhpHttpServer::TPhpHttpServer(const QString& routerScript, const QList<QPair<QString, QString>>& extra) {
  // The files folder must exist before the server starts, since its path goes to the router script
  // in BR_HTTP_FILES.
  QDir().mkpath(FilesFolder());
  const QString php = FindTool(QStringLiteral("php"));
  if (php.isEmpty()) {
    error_ = QStringLiteral("php (php-cli) is needed; run tools/deps");
    return;
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("BR_HTTP_LOG"), folder_.path() + QStringLiteral("/requests.log"));
  environment.insert(QStringLiteral("BR_HTTP_FILES"), FilesFolder());
  // Several requests may be in flight (a download and one started meanwhile).
  environment.insert(QStringLiteral("PHP_CLI_SERVER_WORKERS"), QStringLiteral("4"));
  // Inserted last, so the caller's values replace the ones set above when the names are equal.
  for (const auto& [naam, waarde] : extra)
    environment.insert(naam, waarde);
  process_.setProcessEnvironment(environment);
  // The server writes a line for every request: into a file, never into a
  // pipe nobody reads, which would stop the server once it is full.
  const QString uitvoer = folder_.path() + QStringLiteral("/php-server.log");
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.setStandardOutputFile(uitvoer);
  OwnProcessGroup(process_);
  process_.setWorkingDirectory(folder_.path());
  // The port could be taken by another process before PHP binds it, so up to five are tried.
  for (int attempt = 0; attempt < 5 && !ready_; ++attempt) {
    port_ = RefusingPort();
    process_.start(php, {QStringLiteral("-S"), QStringLiteral("127.0.0.1:%1").arg(port_), routerScript});
    ready_ = process_.waitForStarted(5000) && WaitForServerPort(port_, process_, 10000);
    if (!ready_) {
      // The output went to the file and not to QProcess, so the reason is read from there. Each
      // start empties that file, so it holds this try's output.
      QFile log(uitvoer);
      error_ = log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : process_.errorString();
      StopServerProcess(process_);
    }
  }
}

TPhpHttpServer::~TPhpHttpServer() {
  StopServerProcess(process_);
}

// The path is put in last, so that an escape in it such as "%20" is not taken for a place marker
// of arg.
QString TPhpHttpServer::Url(const QString& pathAndQuery) const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(pathAndQuery);
}

// Expects one JSON object per line. Blank lines, such as the piece after the last newline, are
// skipped; a line that does not parse still counts, as an empty object. A missing file gives an
// empty list.
QList<QJsonObject> JsonRegels(const QString& path) {
  QList<QJsonObject> regels;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return regels;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (!line.trimmed().isEmpty())
      regels << QJsonDocument::fromJson(line).object();
  return regels;
}

QList<QJsonObject> TPhpHttpServer::Requests() const {
  return JsonRegels(folder_.path() + QStringLiteral("/requests.log"));
}

// Removing the log is enough, as JsonRegels reads a missing one as no requests.
void TPhpHttpServer::ClearRequests() {
  QFile::remove(folder_.path() + QStringLiteral("/requests.log"));
}

// Makes an authority that lives two days, a good server certificate under it, and three that a
// client has to refuse, each for one reason.
TTestCertificates::TTestCertificates() {
  const QString openssl = FindTool(QStringLiteral("openssl"));
  if (openssl.isEmpty()) {
    error_ = QStringLiteral("openssl is needed; run tools/deps");
    return;
  }
  const QString dir = folder_.path();
  QFile extensions(dir + QStringLiteral("/server.ext"));
  if (!extensions.open(QIODevice::WriteOnly))
    return;
  extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n");
  extensions.close();
  const QString ec = QStringLiteral("ec:") + dir + QStringLiteral("/params.pem");
  // The order matters: the curve's parameters serve each new key, and the authority must exist
  // before it can sign. The && stops at the first step that fails, so error_ holds that step's
  // output.
  ready_ = RunTool(openssl, {"ecparam", "-name", "prime256v1", "-out", dir + "/params.pem"}, &error_) &&
           RunTool(openssl,
                   {"req", "-x509", "-newkey", ec, "-nodes", "-keyout", dir + "/ca.key", "-out", CaFile(), "-days", "2",
                    "-subj", "/CN=Brevanto test CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                    "keyUsage=critical,keyCertSign,cRLSign"},
                   &error_) &&
           RunTool(openssl,
                   {"req", "-newkey", ec, "-nodes", "-keyout", KeyFile(), "-out", dir + "/server.csr", "-subj",
                    "/CN=127.0.0.1"},
                   &error_) &&
           RunTool(openssl,
                   {"x509", "-req", "-in", dir + "/server.csr", "-CA", CaFile(), "-CAkey", dir + "/ca.key",
                    "-CAcreateserial", "-out", CertFile(), "-days", "2", "-extfile", dir + "/server.ext"},
                   &error_);
  if (!ready_)
    return;
  // The faulty ones.
  QFile other(dir + QStringLiteral("/other.ext"));
  if (!other.open(QIODevice::WriteOnly)) {
    ready_ = false;
    return;
  }
  other.write("subjectAltName=DNS:shop.example\nbasicConstraints=CA:FALSE\n");
  other.close();
  // Makes a key and a request and has the given authority sign it. The request file is reused, so
  // the calls must follow one after the other.
  const auto signed_ = [&](tTestCertificaat soort, const QString& ca, const QString& caKey, const QString& ext,
                           const QString& days) {
    return RunTool(openssl,
                   {"req", "-newkey", ec, "-nodes", "-keyout", KeyFile(soort), "-out", dir + "/faulty.csr", "-subj",
                    "/CN=127.0.0.1"},
                   &error_) &&
           RunTool(openssl,
                   {"x509", "-req", "-in", dir + "/faulty.csr", "-CA", ca, "-CAkey", caKey, "-CAcreateserial", "-out",
                    CertFile(soort), "-days", days, "-extfile", ext},
                   &error_);
  };
  // Only one thing differs per certificate: the first names shop.example instead of the address,
  // the second has a lifetime of -1 days and so ended yesterday, and the third is signed by an
  // authority that CaFile() does not hold.
  ready_ = signed_(tTestCertificaat::tcAndereNaam, CaFile(), dir + "/ca.key", dir + "/other.ext", "2") &&
           signed_(tTestCertificaat::tcVerlopen, CaFile(), dir + "/ca.key", dir + "/server.ext", "-1") &&
           RunTool(openssl,
                   {"req", "-x509", "-newkey", ec, "-nodes", "-keyout", dir + "/stranger.key", "-out",
                    dir + "/stranger.pem", "-days", "2", "-subj", "/CN=Unknown test CA", "-addext",
                    "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
                   &error_) &&
           signed_(tTestCertificaat::tcOnbekendeUitgever, dir + "/stranger.pem", dir + "/stranger.key",
                   dir + "/server.ext", "2");
}

// Makes a certificate for another address under the same authority, so a client that trusts
// CaFile() accepts it there. The address is part of the file names, "addr-127.0.0.2.pem" for
// instance, so asking again for the same address overwrites the earlier pair. cert and key must
// not be null, error may be; both paths are filled in even when openssl then fails.
bool TTestCertificates::CertificaatVoorAdres(const QString& adres, QString* cert, QString* key, QString* error) const {
  const QString openssl = FindTool(QStringLiteral("openssl"));
  const QString dir = folder_.path();
  const QString basis = dir + QStringLiteral("/addr-") + adres;
  QFile ext(basis + QStringLiteral(".ext"));
  if (openssl.isEmpty() || !ext.open(QIODevice::WriteOnly)) {
    if (error)
      *error = QStringLiteral("openssl is needed; run tools/deps");
    return false;
  }
  ext.write("subjectAltName=IP:" + adres.toLatin1() + "\nbasicConstraints=CA:FALSE\n");
  ext.close();
  *cert = basis + QStringLiteral(".pem");
  *key = basis + QStringLiteral(".key");
  return RunTool(openssl,
                 {"req", "-newkey", QStringLiteral("ec:") + dir + QStringLiteral("/params.pem"), "-nodes", "-keyout",
                  *key, "-out", basis + QStringLiteral(".csr"), "-subj", QStringLiteral("/CN=") + adres},
                 error) &&
         RunTool(openssl,
                 {"x509", "-req", "-in", basis + QStringLiteral(".csr"), "-CA", CaFile(), "-CAkey",
                  dir + QStringLiteral("/ca.key"), "-CAcreateserial", "-out", *cert, "-days", "2", "-extfile",
                  basis + QStringLiteral(".ext")},
                 error);
}

// These names are also where the constructor writes the certificates, so making and finding them
// can't drift apart.
QString TTestCertificates::CertFile(tTestCertificaat soort) const {
  switch (soort) {
    case tTestCertificaat::tcGoed:
      return CertFile();
    case tTestCertificaat::tcAndereNaam:
      return folder_.path() + QStringLiteral("/othername.pem");
    case tTestCertificaat::tcVerlopen:
      return folder_.path() + QStringLiteral("/expired.pem");
    case tTestCertificaat::tcOnbekendeUitgever:
      return folder_.path() + QStringLiteral("/untrusted.pem");
  }
  return {};
}

QString TTestCertificates::KeyFile(tTestCertificaat soort) const {
  if (soort == tTestCertificaat::tcGoed)
    return KeyFile();
  QString cert = CertFile(soort);
  // Drops the four characters of ".pem", so "expired.pem" gives "expired.key".
  cert.chop(4);
  return cert + QStringLiteral(".key");
}

TTlsHttpServer::TTlsHttpServer(const TTestCertificates& certificates) {
  const QString openssl = FindTool(QStringLiteral("openssl"));
  if (!certificates.Ready() || openssl.isEmpty()) {
    error_ = QStringLiteral("no certificates or no openssl: ") + certificates.Error();
    return;
  }
  process_.setProcessChannelMode(QProcess::MergedChannels);
  // With -HTTP s_server looks up the requested path in its working directory, which is why this is
  // the folder Serve writes to.
  process_.setWorkingDirectory(folder_.path());
  OwnProcessGroup(process_);
  for (int attempt = 0; attempt < 5 && !ready_; ++attempt) {
    port_ = RefusingPort();
    // -HTTP sends the file as it stands, with no headers added, so the files hold the complete
    // answer.
    process_.start(openssl,
                   {QStringLiteral("s_server"), QStringLiteral("-quiet"), QStringLiteral("-HTTP"),
                    QStringLiteral("-accept"), QStringLiteral("127.0.0.1:%1").arg(port_), QStringLiteral("-cert"),
                    certificates.CertFile(), QStringLiteral("-key"), certificates.KeyFile()});
    ready_ = process_.waitForStarted(5000) && WaitForServerPort(port_, process_, 10000);
    if (!ready_) {
      error_ = QString::fromLocal8Bit(process_.readAll());
      StopServerProcess(process_);
    }
  }
}

TTlsHttpServer::~TTlsHttpServer() {
  StopServerProcess(process_);
}

// The slash is added here, so path is given without one, just like the name in Serve.
QString TTlsHttpServer::Url(const QString& path) const {
  return QStringLiteral("https://127.0.0.1:%1/%2").arg(port_).arg(path);
}

void TTlsHttpServer::Serve(const QString& name, const QByteArray& body, const QByteArray& status,
                           const QByteArray& extraHeaders) {
  QFile file(folder_.path() + QLatin1Char('/') + name);
  // A name may contain folders: "a/b.bin" needs "a" to exist first.
  QDir().mkpath(QFileInfo(file.fileName()).path());
  if (!file.open(QIODevice::WriteOnly))
    return;
  // Writes status line, headers and body into one file. Content-Length follows from the body, and
  // extraHeaders must end each of its lines with "\r\n", because the blank line that closes the
  // headers comes right after it.
  file.write("HTTP/1.0 " + status + "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
             QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body);
}

THostileHttpServer::THostileHttpServer(const TTestCertificates* certificates, bool tls12Only) {
  QDir().mkpath(FilesFolder());
  // Debian's own interpreter: its packages (python3-brotli) are the ones
  // tools/deps installs.
  const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                               : FindTool(QStringLiteral("python3"));
  if (python.isEmpty()) {
    error_ = QStringLiteral("python3 is needed; run tools/deps");
    return;
  }
  QStringList arguments{SourcePath(QStringLiteral("tests/support/hostile_http_server.py")), QStringLiteral("--log"),
                        folder_.path() + QStringLiteral("/requests.log"), QStringLiteral("--files"), FilesFolder()};
  // The pointer decides between http and https, also for Url(). tls12Only has no effect without
  // certificates.
  if (certificates) {
    if (!certificates->Ready()) {
      error_ = certificates->Error();
      return;
    }
    https_ = true;
    arguments << QStringLiteral("--cert") << certificates->CertFile() << QStringLiteral("--key")
              << certificates->KeyFile();
    if (tls12Only)
      arguments << QStringLiteral("--tls12");
  }
  // Standard output carries the port number, so errors must not be mixed into it.
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  OwnProcessGroup(process_);
  process_.start(python, arguments);
  if (!process_.waitForStarted(5000)) {
    error_ = process_.errorString();
    return;
  }
  // The script chooses its port and prints it as its first line, so there is no port to guess and
  // no retry. The line may arrive in pieces, "418" and then "83\n" for 41883, so it is gathered
  // until the newline, for about ten seconds or until the process ends.
  QByteArray line;
  QElapsedTimer timer;
  timer.start();
  while (!line.contains('\n') && timer.elapsed() < 10000 && process_.state() == QProcess::Running) {
    process_.waitForReadyRead(200);
    line += process_.readAllStandardOutput();
  }
  // Text that is no number gives 0, which the next line takes as a failed start.
  port_ = static_cast<quint16>(line.trimmed().toUInt());
  ready_ = port_ > 0 && WaitForServerPort(port_, process_, 10000);
  if (!ready_) {
    error_ =
        QStringLiteral("the hostile server did not start: ") + QString::fromLocal8Bit(process_.readAllStandardError());
    StopServerProcess(process_);
  }
}

THostileHttpServer::~THostileHttpServer() {
  StopServerProcess(process_);
}

QString THostileHttpServer::Url(const QString& pathAndQuery, const QString& host) const {
  // Scheme and host go in together, then the port, and the path last, so that its escapes are left
  // alone. The host can be another name that leads to this server, for tests where the name
  // matters.
  return QStringLiteral("%1://%2:%3%4")
      .arg(https_ ? QStringLiteral("https") : QStringLiteral("http"), host)
      .arg(port_)
      .arg(pathAndQuery);
}

QList<QJsonObject> THostileHttpServer::Requests() const {
  return JsonRegels(folder_.path() + QStringLiteral("/requests.log"));
}

void THostileHttpServer::ClearRequests() {
  QFile::remove(folder_.path() + QStringLiteral("/requests.log"));
}

}  // namespace brevanto::test
