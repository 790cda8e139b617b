#pragma once
// The local fake HTTPS service of the tests (tests/support/data/httpsfake.py):
// one process on 127.0.0.1 with a certificate of the tests' authority. A route
// table per test answers a method and a path (or a path prefix) with a reply,
// replies given in turn, or a small Python handler of the test's own; what
// the table does not answer goes to a plain HTTP backend on loopback (a php -S
// router), headers and body unchanged, and a connection the backend drops is
// dropped towards the client too. Every request is recorded.
//
// Every fake of an outside service that speaks https runs on it.

#include "support/U_TestHttpServers.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace brevanto::test {

struct rFakeAntwoord {
  int status = 200;
  QList<QPair<QByteArray, QByteArray>> headers;  // Content-Type application/json unless given
  QByteArray body;
  QByteArray voorBody;  // text sent before the body (a warning, a byte-order mark)
  int pauzeVoorMs = 0;
  int pauzeTijdensMs = 0;           // after half of the reply
  bool afbrekenHalverwege = false;  // the connection closed after half of the reply
};

class THttpsFake {
 public:
  // backendPort 0: nothing behind it (404 for what the table does not answer).
  explicit THttpsFake(const TTestCertificates& certificates, quint16 backendPort = 0,
                      tTestCertificaat soort = tTestCertificaat::tcGoed);
  ~THttpsFake();
  THttpsFake(const THttpsFake&) = delete;
  THttpsFake& operator=(const THttpsFake&) = delete;

  bool Ready() const { return ready_; }
  QString Error() const { return error_; }
  quint16 Port() const { return port_; }
  // "https://127.0.0.1:port" followed by the path.
  QString Url(const QString& pathAndQuery) const;

  // Answers method ("*" any) and path (with prefix: every path that starts
  // so) with the replies in turn, the last one repeated. Later routes are
  // consulted after earlier ones.
  void Route(const QString& method, const QString& path, const QList<rFakeAntwoord>& antwoorden, bool prefix = false);
  // A handler of the test's own: Python source defining handle(request),
  // which returns a reply (a dict: status, headers as [[name, value]], body
  // as Base64, before, pause_before_ms, pause_during_ms, close_mid_reply) or
  // None to forward the request to the backend.
  void Handler(const QString& method, const QString& path, const QString& pythonSource, bool prefix = false);
  void ClearRoutes();

  // Oldest first: method, path, query, headers (an object), body (Base64).
  QList<QJsonObject> Requests() const;
  void ClearRequests();

 private:
  void Schrijven();
  QTemporaryDir folder_;
  QProcess process_;
  QList<QJsonObject> routes_;
  quint16 port_ = 0;
  bool ready_ = false;
  QString error_;
};

}  // namespace brevanto::test
