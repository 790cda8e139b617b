#pragma once
// Sending the trigger byte to the payment terminal: one TCP connection to the
// terminal's first IPv4 address carries the byte 147 and is closed.

#include <QString>

#include <functional>

namespace brevanto::trigger {

// What a host name stands for: its first IPv4 address (host byte order), or
// the text that says why there is none.
struct rResolvedHost {
  bool Found = false;
  quint32 Ipv4 = 0;
  QString Error;
};

// Turns a host text into an address. The program uses the system's resolver;
// tests put their own in its place so that no name server is ever asked.
using THostResolver = std::function<rResolvedHost(const QString& host)>;

// The system's host-name lookup, IPv4 only; a dotted address stands for itself.
rResolvedHost SystemHostResolver(const QString& host);

// A connect that gets no answer would otherwise block for about two minutes
// while new triggers wait; a terminal on the local network answers at once.
inline constexpr int kDefaultConnectTimeoutMs = 3000;

struct rTriggerSendOptions {
  int ConnectTimeoutMs = kDefaultConnectTimeoutMs;
  THostResolver Resolver;  // empty: the system's resolver
};

// Sends the trigger byte to host and port text. Returns the status text the
// attempt leaves: empty when the byte was sent, else what went wrong. A port
// text that is not a number means port 1234; a number that is not a port
// sends nothing.
QString SendTriggerByte(const QString& host, const QString& portText, const rTriggerSendOptions& options = {});

}  // namespace brevanto::trigger
