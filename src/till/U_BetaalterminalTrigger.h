#pragma once
// Waking the payment terminal once the payment service accepted a card
// transaction: either the trigger byte straight to the terminal over TCP, or,
// on a hosted desktop away from the till, the trigger text on the clipboard
// for Kassapuls on the till's own computer. Nothing here stops the payment:
// a failure is written to standard output and the PIN dialog goes on polling.

#include <QString>

#include <functional>
#include <optional>

namespace brevanto {

// How an address text becomes an IPv4 address (host byte order); the text of
// what went wrong when it does not. Tests put their own in place of the
// system's lookup so that no name server is asked.
struct rTerminalAdres {
  std::optional<quint32> Ipv4;
  QString Fout;
};
using TTerminalResolver = std::function<rTerminalAdres(const QString& host)>;

struct rTerminalTriggerOpties {
  bool AutoTrigger = true;                      // setting 271
  bool ViaKlembord = false;                     // setting 272
  int VerbindenMs = 3000;                       // the connect's bound; a terminal on the shop's network answers at once
  TTerminalResolver Resolver;                   // empty: the system's lookup, asynchronous
  std::function<void(const QString&)> Uitvoer;  // empty: standard output
  std::function<void(const QString&)> Afgelopen;  // the direct road's end: empty text when the byte went out
  // An address outside the shop's network was refused (host as given, the
  // address it stands for), also when a host name's lookup ends later.
  std::function<void(const QString& host, const QString& adres)> Geweigerd;
};

// The options from settings 271 and 272.
rTerminalTriggerOpties TerminalTriggerOptiesUitInstellingen();

enum class tTerminalTrigger {
  Uit,        // 271 off: nothing touched
  Klembord,   // the trigger text was put on the clipboard
  Verbinden,  // the direct road started; it ends later through Afgelopen
  Geweigerd,  // the address or port may not be woken; nothing sent
};

struct rTerminalTriggerStart {
  tTerminalTrigger Soort = tTerminalTrigger::Uit;
  // For Geweigerd: what was refused, as written to standard output.
  QString Tekst;
  // For Geweigerd on a resolved address outside the shop's network: the
  // host and the address (the PIN dialog shows them on its third line).
  QString Adres;
};

// Wakes the terminal at host and port text as the service gave them. The
// direct road returns at once; the connect and the byte run on the event
// loop.
rTerminalTriggerStart WakeBetaalterminal(const QString& host, const QString& poortTekst,
                                         const rTerminalTriggerOpties& opties);

}  // namespace brevanto
