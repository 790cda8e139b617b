#pragma once
// Real web servers on 127.0.0.1 for the tests: PHP's built-in server with a
// router that records every request, and OpenSSL's test server behind a
// certificate authority made for the test (trusted or not, as the test
// chooses). Nothing listens beyond loopback.

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace brevanto::test {

// php -S with a router script; the router's log and served files live in a
// folder of the server's own.
class TPhpHttpServer {
 public:
  // environment: extra variables for the router (a fake's settings).
  explicit TPhpHttpServer(const QString& routerScript, const QList<QPair<QString, QString>>& environment = {});
  ~TPhpHttpServer();
  TPhpHttpServer(const TPhpHttpServer&) = delete;
  TPhpHttpServer& operator=(const TPhpHttpServer&) = delete;

  bool Ready() const { return ready_; }
  QString Error() const { return error_; }
  quint16 Port() const { return port_; }
  // "http://127.0.0.1:port" followed by the path.
  QString Url(const QString& pathAndQuery) const;
  // The folder the router serves "/file?name=..." from.
  QString FilesFolder() const { return folder_.path() + QStringLiteral("/files"); }
  // The server's own folder (its log, and a fake's state).
  QString Folder() const { return folder_.path(); }

  // The requests recorded so far, oldest first: method, path, query, headers
  // (an object), body (Base64).
  QList<QJsonObject> Requests() const;
  void ClearRequests();

 private:
  QTemporaryDir folder_;
  QProcess process_;
  quint16 port_ = 0;
  bool ready_ = false;
  QString error_;
};

// A certificate authority of the test with one server certificate for
// 127.0.0.1 and localhost, and faulty server certificates for the tests of
// their refusal: one for another name, one expired since yesterday, and one
// of an authority nobody trusts.
enum class tTestCertificaat { tcGoed, tcAndereNaam, tcVerlopen, tcOnbekendeUitgever };

class TTestCertificates {
 public:
  TTestCertificates();
  bool Ready() const { return ready_; }
  QString Error() const { return error_; }
  QString CaFile() const { return folder_.path() + QStringLiteral("/ca.pem"); }
  QString CertFile() const { return folder_.path() + QStringLiteral("/server.pem"); }
  QString KeyFile() const { return folder_.path() + QStringLiteral("/server.key"); }
  QString CertFile(tTestCertificaat soort) const;
  QString KeyFile(tTestCertificaat soort) const;
  // A certificate of the authority for one loopback address (a test
  // server of its own address); false with the reason in *error.
  bool CertificaatVoorAdres(const QString& adres, QString* cert, QString* key, QString* error = nullptr) const;

 private:
  QTemporaryDir folder_;
  bool ready_ = false;
  QString error_;
};

// openssl s_server in its HTTP mode: every file of its folder is a complete
// HTTP response (status line, headers, body), answered for its name.
class TTlsHttpServer {
 public:
  explicit TTlsHttpServer(const TTestCertificates& certificates);
  ~TTlsHttpServer();
  TTlsHttpServer(const TTlsHttpServer&) = delete;
  TTlsHttpServer& operator=(const TTlsHttpServer&) = delete;

  bool Ready() const { return ready_; }
  QString Error() const { return error_; }
  QString Url(const QString& path) const;
  // Serves the body under the name with status 200 (or the given status line
  // and extra headers).
  void Serve(const QString& name, const QByteArray& body, const QByteArray& status = "200 OK",
             const QByteArray& extraHeaders = {});

 private:
  QTemporaryDir folder_;
  QProcess process_;
  quint16 port_ = 0;
  bool ready_ = false;
  QString error_;
};

// A Python server that misbehaves on request (tests/support/
// hostile_http_server.py: huge and compressed replies, trickles, lies about
// Content-Length, redirects across scheme and host), over http or, with
// certificates, https (at TLS 1.2 at most when tls12Only). It records every
// request line and header line raw.
class THostileHttpServer {
 public:
  explicit THostileHttpServer(const TTestCertificates* certificates = nullptr, bool tls12Only = false);
  ~THostileHttpServer();
  THostileHttpServer(const THostileHttpServer&) = delete;
  THostileHttpServer& operator=(const THostileHttpServer&) = delete;

  bool Ready() const { return ready_; }
  QString Error() const { return error_; }
  quint16 Port() const { return port_; }
  // "http(s)://host:port" followed by the path; host 127.0.0.1 unless given.
  QString Url(const QString& pathAndQuery, const QString& host = QStringLiteral("127.0.0.1")) const;
  // The folder "/file?name=..." is served from.
  QString FilesFolder() const { return folder_.path() + QStringLiteral("/files"); }
  // Oldest first: requestline, headers (raw lines), body (Base64).
  QList<QJsonObject> Requests() const;
  void ClearRequests();

 private:
  QTemporaryDir folder_;
  QProcess process_;
  quint16 port_ = 0;
  bool https_ = false;
  bool ready_ = false;
  QString error_;
};

// The life of a server process: its own process group (PHP's server forks
// workers, which must end with it, also mid-request), stopped with its whole
// group, and ready once its port takes connections.
void OwnProcessGroup(QProcess& process);
void StopServerProcess(QProcess& process);
bool WaitForServerPort(quint16 port, const QProcess& process, int timeoutMs);

// The JSON objects of a file of one object a line (a server's request log),
// oldest first; none when the file is missing.
QList<QJsonObject> JsonRegels(const QString& file);

// Runs a program with arguments and waits; false with its output in error.
bool RunTool(const QString& program, const QStringList& arguments, QString* error = nullptr,
             const QString& folder = {});

}  // namespace brevanto::test
