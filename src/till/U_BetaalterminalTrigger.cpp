#include "till/U_BetaalterminalTrigger.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

#include "data/settings/U_Instellingen.h"
#include "trigger/U_TriggerContract.h"

namespace brevanto {
namespace {

using namespace trigger;

// Texts that come from the service are shown at most this long.
QString Getoond(const QString& tekst) {
  return tekst.size() <= 255 ? tekst : tekst.left(252) + QStringLiteral("...");
}

void Uit(const rTerminalTriggerOpties& opties, const QString& tekst) {
  if (opties.Uitvoer) {
    opties.Uitvoer(tekst);
    return;
  }
  const QByteArray regel = tekst.toLocal8Bit() + '\n';
  std::fwrite(regel.constData(), 1, static_cast<size_t>(regel.size()), stdout);
  std::fflush(stdout);
}

// One connection that carries the trigger byte: lives on the event loop
// until the byte went out or the connect failed or timed out, then deletes
// itself. The socket is closed on every path.
class TTriggerVerbinding : public QObject {
 public:
  TTriggerVerbinding(const rTerminalTriggerOpties& opties, QString host, QString poort)
      : opties_(opties), host_(std::move(host)), poort_(std::move(poort)) {
    socket_ = new QTcpSocket(this);
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
      Einde(QStringLiteral("Error connecting to host ") + Getoond(host_) + QStringLiteral(" port ") + Getoond(poort_) +
            QStringLiteral(": the terminal did not answer within %1 ms").arg(opties_.VerbindenMs));
    });
    connect(socket_, &QTcpSocket::connected, this, [this] {
      timer_->stop();
      const char byte = static_cast<char>(kTriggerByte);
      if (socket_->write(&byte, 1) != 1) {
        Einde(QStringLiteral("Error sending to host ") + Getoond(host_) + QStringLiteral(": ") +
              socket_->errorString());
        return;
      }
      klaar_ = true;
      socket_->disconnectFromHost();  // sends the byte, then closes
    });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
      if (klaar_)
        Einde(QString());
    });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError fout) {
      if (klaar_ && fout == QAbstractSocket::RemoteHostClosedError) {
        Einde(QString());
        return;
      }
      Einde(QStringLiteral("Error connecting to host ") + Getoond(host_) + QStringLiteral(" port ") + Getoond(poort_) +
            QStringLiteral(": ") + socket_->errorString());
    });
  }

  void Start(quint32 adres, quint16 poort) {
    timer_->start(opties_.VerbindenMs);
    socket_->connectToHost(QHostAddress(adres), poort);
  }

 private:
  void Einde(const QString& fout) {
    if (geeindigd_)
      return;
    geeindigd_ = true;
    timer_->stop();
    if (!klaar_ || !fout.isEmpty())
      socket_->abort();
    if (!fout.isEmpty())
      Uit(opties_, fout);
    if (opties_.Afgelopen)
      opties_.Afgelopen(fout);
    deleteLater();
  }

  rTerminalTriggerOpties opties_;
  QString host_;
  QString poort_;
  QTcpSocket* socket_ = nullptr;
  QTimer* timer_ = nullptr;
  bool klaar_ = false;
  bool geeindigd_ = false;
};

// The address of a resolved host: its first IPv4 address, as Kassapuls takes it.
rTerminalAdres EersteIpv4(const QHostInfo& info, const QString& host) {
  for (const QHostAddress& a : info.addresses()) {
    if (a.protocol() == QAbstractSocket::IPv4Protocol)
      return {a.toIPv4Address(), {}};
  }
  const QString reden = info.error() != QHostInfo::NoError ? info.errorString() : QStringLiteral("no IPv4 address");
  return {std::nullopt, QStringLiteral("Error resolving host ") + Getoond(host) + QStringLiteral(": ") + reden};
}

// Checks the resolved address and, when it is on the shop's network,
// connects; reports the end otherwise.
void VerbindMet(const rTerminalTriggerOpties& opties, const QString& host, const QString& poortTekst, quint16 poort,
                const rTerminalAdres& adres, rTerminalTriggerStart* start) {
  QString fout;
  if (!adres.Ipv4)
    fout = adres.Fout;
  else if (!IsLocalNetworkAddress(*adres.Ipv4))
    fout = RefusedAddressText(Getoond(host), *adres.Ipv4);
  if (fout.isEmpty()) {
    (new TTriggerVerbinding(opties, host, poortTekst))->Start(*adres.Ipv4, poort);
    return;
  }
  Uit(opties, fout);
  if (adres.Ipv4 && opties.Geweigerd)
    opties.Geweigerd(host, Ipv4Text(*adres.Ipv4));
  if (start && adres.Ipv4) {
    start->Soort = tTerminalTrigger::Geweigerd;
    start->Tekst = fout;
    start->Adres = Ipv4Text(*adres.Ipv4);
  }
  if (opties.Afgelopen)
    opties.Afgelopen(fout);
}

}  // namespace

rTerminalTriggerOpties TerminalTriggerOptiesUitInstellingen() {
  rTerminalTriggerOpties opties;
  opties.AutoTrigger = InstellingNrOphalen(tInstellingNr::POS_PIN_AutoTrigger, QString(), true);
  opties.ViaKlembord =
      InstellingNrOphalen(tInstellingNr::POS_PIN_PaymentTerminalTriggerForVUZudirUsers, QString(), false);
  return opties;
}

rTerminalTriggerStart WakeBetaalterminal(const QString& host, const QString& poortTekst,
                                         const rTerminalTriggerOpties& opties) {
  if (!opties.AutoTrigger)
    return {};
  const auto weiger = [&](const QString& tekst) {
    Uit(opties, tekst);
    return rTerminalTriggerStart{tTerminalTrigger::Geweigerd, tekst, {}};
  };
  // The target comes from the service's answer: only a host of the
  // contract's form, and a dotted address only on the shop's own network.
  if (!IsTriggerHostForm(host))
    return weiger(QStringLiteral("Refused terminal address \"") + Getoond(host) +
                  QStringLiteral("\": not an IPv4 address or host name"));
  const rTriggerPort poort = TriggerPortFromText(poortTekst);
  if (!poort.Valid)
    return weiger(QStringLiteral("Invalid port ") + Getoond(poortTekst) +
                  QStringLiteral(": a port is a number from 1 to 65535"));
  const std::optional<quint32> dotted = DottedIpv4(host);
  if (dotted && !IsLocalNetworkAddress(*dotted)) {
    rTerminalTriggerStart start = weiger(RefusedAddressText(host, *dotted));
    start.Adres = Ipv4Text(*dotted);
    if (opties.Geweigerd)
      opties.Geweigerd(host, start.Adres);
    return start;
  }

  if (opties.ViaKlembord) {
    // A host name is resolved and checked by Kassapuls on the till's own
    // computer, where the name means the terminal.
    if (QClipboard* klembord =
            qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr) {
      klembord->setText(TriggerText(host, poortTekst));
      return {tTerminalTrigger::Klembord, {}, {}};
    }
    return weiger(QStringLiteral("No clipboard to leave the payment terminal trigger on"));
  }

  rTerminalTriggerStart start{tTerminalTrigger::Verbinden, {}, {}};
  if (dotted) {
    VerbindMet(opties, host, poortTekst, poort.Port, {dotted, {}}, &start);
  } else if (opties.Resolver) {
    VerbindMet(opties, host, poortTekst, poort.Port, opties.Resolver(host), &start);
  } else {
    // The system's lookup can take seconds: it runs beside the event loop,
    // so that the PIN dialog keeps polling meanwhile.
    QHostInfo::lookupHost(host, QCoreApplication::instance(), [opties, host, poortTekst, poort](const QHostInfo& info) {
      VerbindMet(opties, host, poortTekst, poort.Port, EersteIpv4(info, host), nullptr);
    });
  }
  return start;
}

}  // namespace brevanto
