/*
 * Plays an HTTP, SOCKS 4 or SOCKS 5 proxy for one test, on a thread with its own event loop. The
 * constructor starts that thread and has it listen; an accepted socket gets a TVerbinding, which
 * collects bytes in a buffer, steps through the handshake by state, connects to the target and
 * then relays both ways. What was asked for goes into the shared rGedeeld, from which the test's
 * thread takes a copy. The destructor deletes the server and its connections on their own thread
 * before stopping it.
 */
#include "support/U_TestProxy.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace brevanto::test {

// Shared by the test's thread and the proxy's. The kind and credentials are set before the thread
// starts and only read afterwards, so they need no lock; slot guards verzoeken, which both threads
// use.
struct TTestProxy::rGedeeld {
  tTestProxySoort soort;
  QString gebruiker;
  QString wachtwoord;
  mutable QMutex slot;
  QList<rProxyVerzoek> verzoeken;

  // The returned index stays valid for Toegelaten, because entries are appended and not removed.
  int Noteer(const rProxyVerzoek& v) {
    QMutexLocker l(&slot);
    verzoeken.append(v);
    return int(verzoeken.size()) - 1;
  }
  void Toegelaten(int index) {
    QMutexLocker l(&slot);
    verzoeken[index].toegelaten = true;
  }
};

namespace {

bool Lokaal(const QString& host) {
  return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1");
}

// One client connection: the proxy's handshake, then both directions relayed
// as they come.
class TVerbinding : public QObject {
 public:
  // The state is chosen before readyRead is connected, since VanClient picks its handler by it.
  TVerbinding(QTcpSocket* client, std::shared_ptr<TTestProxy::rGedeeld> gedeeld, QObject* ouder)
      : QObject(ouder), client_(client), gedeeld_(std::move(gedeeld)) {
    client_->setParent(this);
    switch (gedeeld_->soort) {
      case tTestProxySoort::tpHttp:
        staat_ = sHttpKop;
        break;
      case tTestProxySoort::tpSocks4:
        staat_ = sSocks4;
        break;
      case tTestProxySoort::tpSocks5:
        staat_ = sSocks5Groet;
        break;
    }
    connect(client_, &QTcpSocket::readyRead, this, [this] { VanClient(); });
    connect(client_, &QTcpSocket::disconnected, this, [this] { Sluiten(); });
  }

 private:
  enum tStaat { sHttpKop, sSocks4, sSocks5Groet, sSocks5Aanmelden, sSocks5Verzoek, sVerbinden, sDoorgeven, sDicht };

  bool Vereist() const { return !gedeeld_->gebruiker.isEmpty(); }

  // Disconnecting a socket can emit disconnected and lead back here; setting sDicht first makes
  // the second call return at once. The object is freed with deleteLater because its own methods
  // and socket signals are still on the call stack.
  void Sluiten() {
    if (staat_ == sDicht)
      return;
    staat_ = sDicht;
    if (client_->state() == QAbstractSocket::ConnectedState)
      client_->disconnectFromHost();
    if (doel_ && doel_->state() == QAbstractSocket::ConnectedState)
      doel_->disconnectFromHost();
    deleteLater();
  }

  void Weigeren(const QByteArray& antwoord) {
    client_->write(antwoord);
    client_->flush();
    Sluiten();
  }

  // One read may hold several handshake steps, or half of one. The loop therefore runs the handler
  // of the current state until neither the state nor the buffer's length changes, which means that
  // more bytes are needed. Each handler must consume nothing until its message is complete.
  void VanClient() {
    buffer_ += client_->readAll();
    for (;;) {
      const tStaat voor = staat_;
      const qsizetype lengte = buffer_.size();
      switch (staat_) {
        case sHttpKop:
          HttpKop();
          break;
        case sSocks4:
          Socks4();
          break;
        case sSocks5Groet:
          Socks5Groet();
          break;
        case sSocks5Aanmelden:
          Socks5Aanmelden();
          break;
        case sSocks5Verzoek:
          Socks5Verzoek();
          break;
        case sDoorgeven:
          if (!buffer_.isEmpty())
            doel_->write(std::exchange(buffer_, {}));
          return;
        // Bytes that arrive while the target is being connected stay in buffer_; the connected
        // handler calls VanClient to pass them on.
        case sVerbinden:
        case sDicht:
          return;
      }
      if (staat_ == voor && buffer_.size() == lengte)
        return;  // waits for more bytes
    }
  }

  // Connects to the target; when it answers, antwoord goes to the client and
  // the relay starts (voorop first to the target).
  void Verbinden(const QString& host, quint16 port, int index, const QByteArray& antwoord, const QByteArray& voorop,
                 const QByteArray& geweigerd) {
    // Any other host is refused before a socket is made, which keeps traffic on this machine.
    if (!Lokaal(host)) {
      Weigeren(geweigerd);
      return;
    }
    staat_ = sVerbinden;
    doel_ = new QTcpSocket(this);
    connect(doel_, &QTcpSocket::connected, this, [this, index, antwoord, voorop] {
      gedeeld_->Toegelaten(index);
      if (!antwoord.isEmpty())
        client_->write(antwoord);
      // voorop must go before the buffered bytes that VanClient sends: for a forwarded request it
      // is the header and the buffer holds the start of the body.
      if (!voorop.isEmpty())
        doel_->write(voorop);
      staat_ = sDoorgeven;
      VanClient();
    });
    connect(doel_, &QTcpSocket::readyRead, this, [this] { client_->write(doel_->readAll()); });
    connect(doel_, &QTcpSocket::disconnected, this, [this] {
      // Takes what the target sent just before it closed, so the end of the answer still reaches
      // the client.
      client_->write(doel_->readAll());
      Sluiten();
    });
    connect(doel_, &QTcpSocket::errorOccurred, this, [this, geweigerd](QAbstractSocket::SocketError) {
      // A refusal makes sense only before the tunnel exists. Later errors must not put a proxy
      // reply into the relayed data; the disconnected handler closes then.
      if (staat_ == sVerbinden)
        Weigeren(geweigerd);
    });
    // The numeric address spares a name lookup and keeps to IPv4 for "localhost".
    doel_->connectToHost(host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : host, port);
  }

  // Waits for the blank line that ends the header, and leaves whatever follows it in buffer_ for
  // the relay.
  void HttpKop() {
    const qsizetype einde = buffer_.indexOf("\r\n\r\n");
    if (einde < 0)
      return;
    const QByteArray kop = buffer_.left(einde);
    buffer_.remove(0, einde + 4);
    QList<QByteArray> regels = kop.split('\n');
    for (QByteArray& r : regels)
      r = r.trimmed();
    const QList<QByteArray> eerste = regels.value(0).split(' ');
    rProxyVerzoek v;
    v.methode = eerste.value(0);
    QList<QByteArray> doorsturen;
    for (qsizetype i = 1; i < regels.size(); ++i) {
      const QByteArray& r = regels.at(i);
      const QByteArray naam = r.left(r.indexOf(':')).trimmed().toLower();
      // Proxy headers and Connection concern this hop, so they are not forwarded; the credentials
      // are taken out here.
      if (naam == "proxy-authorization") {
        const QByteArray waarde = r.mid(r.indexOf(':') + 1).trimmed();
        if (waarde.left(6).toLower() == "basic ") {
          const QByteArray paar = QByteArray::fromBase64(waarde.mid(6).trimmed());
          v.gebruiker = QString::fromUtf8(paar.left(paar.indexOf(':')));
          // Split at the first colon, so "jan:a:b" gives the user "jan" and the password "a:b".
          v.wachtwoord = QString::fromUtf8(paar.mid(paar.indexOf(':') + 1));
        }
      } else if (!naam.startsWith("proxy-") && naam != "connection") {
        doorsturen.append(r);
      }
    }
    QString host;
    quint16 port = 0;
    QByteArray pad;
    if (v.methode == "CONNECT") {
      const QByteArray doel = eerste.value(1);
      host = QString::fromUtf8(doel.left(doel.lastIndexOf(':')));
      port = doel.mid(doel.lastIndexOf(':') + 1).toUShort();
    } else {
      const QUrl url(QString::fromUtf8(eerste.value(1)));
      host = url.host();
      port = quint16(url.port(80));
      pad = url.path(QUrl::FullyEncoded).toUtf8();
      if (pad.isEmpty())
        pad = "/";
      if (url.hasQuery())
        pad += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    }
    v.doel = host + QLatin1Char(':') + QString::number(port);
    // Recorded before the credentials are checked, so a refused request is in the list too, with
    // toegelaten still false.
    const int index = gedeeld_->Noteer(v);
    if (Vereist() && (v.gebruiker != gedeeld_->gebruiker || v.wachtwoord != gedeeld_->wachtwoord)) {
      Weigeren(
          "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"test\"\r\n"
          "Content-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    const QByteArray geweigerd = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    if (v.methode == "CONNECT") {
      Verbinden(host, port, index, "HTTP/1.1 200 Connection established\r\n\r\n", {}, geweigerd);
      return;
    }
    // The request goes on in origin form; the target closes after it.
    QByteArray verzoek = v.methode + ' ' + pad + ' ' + eerste.value(2) + "\r\n";
    for (const QByteArray& r : doorsturen)
      verzoek += r + "\r\n";
    verzoek += "Connection: close\r\n\r\n";
    // No answer of the proxy's own is passed: the client gets the target's response as it comes.
    Verbinden(host, port, index, {}, verzoek, geweigerd);
  }

  void Socks4() {
    // VN, CD, port, address, user id and NUL; SOCKS 4a: a host name after it.
    if (buffer_.size() < 9)
      return;
    // The user id starts at offset 8, after the fixed fields, so the smallest request is those 8
    // bytes and a NUL: 9 bytes.
    const qsizetype nul = buffer_.indexOf('\0', 8);
    if (nul < 0)
      return;
    const auto* b = reinterpret_cast<const unsigned char*>(buffer_.constData());
    if (b[0] != 4 || b[1] != 1) {
      Sluiten();
      return;
    }
    // The port comes high byte first: 0x1F 0x90 gives 8080.
    const quint16 port = quint16((b[2] << 8) | b[3]);
    QString host = QHostAddress((quint32(b[4]) << 24) | (quint32(b[5]) << 16) | (quint32(b[6]) << 8) | b[7]).toString();
    qsizetype gebruikt = nul + 1;
    if (b[4] == 0 && b[5] == 0 && b[6] == 0 && b[7] != 0) {
      const qsizetype nul2 = buffer_.indexOf('\0', nul + 1);
      if (nul2 < 0)
        return;
      host = QString::fromUtf8(buffer_.mid(nul + 1, nul2 - nul - 1));
      gebruikt = nul2 + 1;
    }
    rProxyVerzoek v;
    v.doel = host + QLatin1Char(':') + QString::number(port);
    // Must be read before the request is removed from the buffer.
    v.gebruiker = QString::fromUtf8(buffer_.mid(8, nul - 8));
    buffer_.remove(0, gebruikt);
    const int index = gedeeld_->Noteer(v);
    // The explicit length is needed because the reply contains NUL bytes, at which a plain C
    // string would end.
    const QByteArray geweigerd("\x00\x5b\x00\x00\x00\x00\x00\x00", 8);
    if (Vereist() && v.gebruiker != gedeeld_->gebruiker) {
      Weigeren(geweigerd);
      return;
    }
    Verbinden(host, port, index, QByteArray("\x00\x5a\x00\x00\x00\x00\x00\x00", 8), {}, geweigerd);
  }

  // The second byte counts the offered methods, so a greeting offering two is 4 bytes long.
  void Socks5Groet() {
    if (buffer_.size() < 2)
      return;
    const int aantal = static_cast<unsigned char>(buffer_.at(1));
    if (buffer_.size() < 2 + aantal)
      return;
    if (buffer_.at(0) != 5) {
      Sluiten();
      return;
    }
    const QByteArray methoden = buffer_.mid(2, aantal);
    buffer_.remove(0, 2 + aantal);
    // One method is acceptable: 2 (user name and password) when a user is set, otherwise 0 (no
    // authentication). A client that does not offer it gets 0xFF and is closed.
    const char gewenst = Vereist() ? 0x02 : 0x00;
    if (!methoden.contains(gewenst)) {
      Weigeren(QByteArray("\x05\xff", 2));
      return;
    }
    client_->write(QByteArray("\x05", 1) + gewenst);
    staat_ = Vereist() ? sSocks5Aanmelden : sSocks5Verzoek;
  }

  void Socks5Aanmelden() {
    if (buffer_.size() < 2)
      return;
    const int ulen = static_cast<unsigned char>(buffer_.at(1));
    // Two header bytes, the name and the password's length byte must be in before plen can be
    // read. For "bob" and "pw" the whole message is 3 + 3 + 2 = 8 bytes.
    if (buffer_.size() < 3 + ulen)
      return;
    const int plen = static_cast<unsigned char>(buffer_.at(2 + ulen));
    if (buffer_.size() < 3 + ulen + plen)
      return;
    gebruiker_ = QString::fromUtf8(buffer_.mid(2, ulen));
    wachtwoord_ = QString::fromUtf8(buffer_.mid(3 + ulen, plen));
    buffer_.remove(0, 3 + ulen + plen);
    if (gebruiker_ != gedeeld_->gebruiker || wachtwoord_ != gedeeld_->wachtwoord) {
      // A failed login never gets as far as naming a target, so it is recorded here with an empty
      // doel.
      rProxyVerzoek v;
      v.gebruiker = gebruiker_;
      v.wachtwoord = wachtwoord_;
      gedeeld_->Noteer(v);
      Weigeren(QByteArray("\x01\x01", 2));
      return;
    }
    client_->write(QByteArray("\x01\x00", 2));
    staat_ = sSocks5Verzoek;
  }

  void Socks5Verzoek() {
    // Five bytes are needed because b[4] holds the length when the target is a host name.
    if (buffer_.size() < 5)
      return;
    const auto* b = reinterpret_cast<const unsigned char*>(buffer_.constData());
    qsizetype lengte = 0;
    QString host;
    switch (b[3]) {
      case 1:
        lengte = 4 + 4 + 2;
        if (buffer_.size() < lengte)
          return;
        host = QHostAddress((quint32(b[4]) << 24) | (quint32(b[5]) << 16) | (quint32(b[6]) << 8) | b[7]).toString();
        break;
      case 3:
        // Four fixed bytes, the length byte, the name and the port: "localhost" makes 4 + 1 + 9 +
        // 2 = 16.
        lengte = 4 + 1 + b[4] + 2;
        if (buffer_.size() < lengte)
          return;
        host = QString::fromUtf8(buffer_.mid(5, b[4]));
        break;
      case 4: {
        lengte = 4 + 16 + 2;
        if (buffer_.size() < lengte)
          return;
        Q_IPV6ADDR adres;
        memcpy(adres.c, b + 4, 16);
        host = QHostAddress(adres).toString();
        break;
      }
      default:
        Sluiten();
        return;
    }
    // The port is in the last two bytes whatever the address type. It and the command are read
    // before the removal, since b points into buffer_.
    const quint16 port = quint16((b[lengte - 2] << 8) | b[lengte - 1]);
    const bool verbinden = b[0] == 5 && b[1] == 1;
    buffer_.remove(0, lengte);
    rProxyVerzoek v;
    v.doel = host + QLatin1Char(':') + QString::number(port);
    v.gebruiker = gebruiker_;
    v.wachtwoord = wachtwoord_;
    const int index = gedeeld_->Noteer(v);
    const QByteArray geweigerd("\x05\x02\x00\x01\x00\x00\x00\x00\x00\x00", 10);
    // Commands other than CONNECT are refused, but after being recorded.
    if (!verbinden) {
      Weigeren(geweigerd);
      return;
    }
    Verbinden(host, port, index, QByteArray("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10), {}, geweigerd);
  }

  QTcpSocket* client_;
  QTcpSocket* doel_ = nullptr;
  std::shared_ptr<TTestProxy::rGedeeld> gedeeld_;
  tStaat staat_ = sDicht;
  QByteArray buffer_;
  QString gebruiker_;
  QString wachtwoord_;
};

}  // namespace

// Returns once the proxy thread has tried to listen, so Ready() and Port() are settled from then
// on.
TTestProxy::TTestProxy(tTestProxySoort soort, const QString& gebruiker, const QString& wachtwoord)
    : gedeeld_(std::make_shared<rGedeeld>()) {
  gedeeld_->soort = soort;
  gedeeld_->gebruiker = gebruiker;
  gedeeld_->wachtwoord = wachtwoord;
  thread_.start();
  std::shared_ptr<rGedeeld> gedeeld = gedeeld_;
  auto* context = new QObject;
  // The context belongs to the proxy thread, so the lambda runs there, and the server and sockets
  // it creates get their events from that thread's loop.
  context->moveToThread(&thread_);
  context->setObjectName(QStringLiteral("TTestProxy"));
  QMetaObject::invokeMethod(
      context,
      [this, context, gedeeld] {
        auto* server = new QTcpServer(context);
        // On failure port_ stays 0 and Ready() reports false.
        if (!server->listen(QHostAddress::LocalHost, 0))
          return;
        QObject::connect(server, &QTcpServer::newConnection, context, [server, gedeeld, context] {
          while (QTcpSocket* s = server->nextPendingConnection())
            new TVerbinding(s, gedeeld, context);
        });
        port_ = server->serverPort();
      },
      Qt::BlockingQueuedConnection);
  context_ = context;
}

TTestProxy::~TTestProxy() {
  // The deletion needs the thread's event loop, so it must come before quit(). Blocking until it
  // is done means no connection is still at work when the members go.
  if (context_)
    QMetaObject::invokeMethod(
        context_, [c = context_] { delete c; }, Qt::BlockingQueuedConnection);
  thread_.quit();
  thread_.wait();
}

QList<rProxyVerzoek> TTestProxy::Verzoeken() const {
  QMutexLocker l(&gedeeld_->slot);
  return gedeeld_->verzoeken;
}

}  // namespace brevanto::test
