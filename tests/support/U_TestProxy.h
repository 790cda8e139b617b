#pragma once
// A small proxy on 127.0.0.1 for the tests of the HTTP client's proxy
// settings: an HTTP proxy (CONNECT tunnels and forwarded requests in absolute
// form, basic authentication), a SOCKS 4 proxy (user id) and a SOCKS 5 proxy
// (user name and password, RFC 1929). It runs on Qt sockets in a thread of
// its own, so that a client waiting synchronously on the test's thread is
// served, and records every connection it was asked for with the credentials
// that arrived. It connects only to 127.0.0.1: nothing leaves the machine.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

namespace brevanto::test {

enum class tTestProxySoort { tpHttp, tpSocks4, tpSocks5 };

struct rProxyVerzoek {
  QString doel;        // "host:port" the client asked for
  QByteArray methode;  // HTTP: "CONNECT" or the forwarded method; SOCKS: empty
  QString gebruiker;   // as it arrived (HTTP basic, SOCKS 4 user id, SOCKS 5)
  QString wachtwoord;
  bool toegelaten = false;  // the credentials were right and the tunnel made
};

class TTestProxy {
 public:
  // With a user name the proxy asks for credentials (HTTP: 407, SOCKS 5: the
  // user name/password method only) and refuses wrong ones; SOCKS 4 compares
  // the user id only.
  explicit TTestProxy(tTestProxySoort soort, const QString& gebruiker = {}, const QString& wachtwoord = {});
  ~TTestProxy();
  TTestProxy(const TTestProxy&) = delete;
  TTestProxy& operator=(const TTestProxy&) = delete;

  bool Ready() const { return port_ != 0; }
  quint16 Port() const { return port_; }
  QList<rProxyVerzoek> Verzoeken() const;

  struct rGedeeld;

 private:
  std::shared_ptr<rGedeeld> gedeeld_;
  QThread thread_;
  QObject* context_ = nullptr;  // lives in thread_: the server and its connections
  quint16 port_ = 0;
};

}  // namespace brevanto::test
