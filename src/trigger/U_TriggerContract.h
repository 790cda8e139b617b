#pragma once
// What the till and Kassapuls agree on: the trigger text the till leaves on
// the clipboard ("BR_PaymentTerminalTrigger|<host>|<port>"), the byte that
// wakes the terminal, what a port text means, and which terminal addresses
// may be woken at all. Header-only, so that the till uses it without linking
// Kassapuls and one text means the same in both programs.

#include <QString>
#include <QStringView>

#include <optional>

namespace brevanto::trigger {

// The marker at the start of every trigger text.
inline constexpr const char* kTriggerMarker = "BR_PaymentTerminalTrigger";
inline constexpr int kTriggerMarkerLength = 25;
inline constexpr char kTriggerSeparator = '|';

// The byte that wakes the terminal, and the port used when the port text is not
// a number.
inline constexpr unsigned char kTriggerByte = 147;
inline constexpr quint16 kDefaultTriggerPort = 1234;

// No host name is longer (the resolver's own limit).
inline constexpr int kMaxHostNameLength = 253;

// The trigger text for a terminal's address and port, as the service gave them.
inline QString TriggerText(const QString& host, const QString& portText) {
  return QLatin1String(kTriggerMarker) + QLatin1Char(kTriggerSeparator) + host + QLatin1Char(kTriggerSeparator) +
         portText;
}

// The port a port text stands for. A text that is not a number means the
// default port; a number outside 1..65535 is not a port at all (Valid false),
// because sending to it would reach another port or none.
struct rTriggerPort {
  quint16 Port = kDefaultTriggerPort;
  bool Valid = true;
};

inline rTriggerPort TriggerPortFromText(const QString& portText) {
  const QStringView text = QStringView(portText).trimmed();
  qsizetype first = 0;
  if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-'))
    first = 1;
  if (first == text.size())
    return {};
  for (qsizetype i = first; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9')
      return {};  // not a number: the default port
  }
  // A number: it has to be a port. Leading zeros do not count, so "01234"
  // is 1234, while a long run of digits can never wrap into range.
  QStringView digits = text.mid(first);
  while (digits.size() > 1 && digits.front() == u'0')
    digits = digits.mid(1);
  if (text.front() == u'-' || digits.size() > 5)
    return {0, false};
  const int value = digits.toInt();
  if (value < 1 || value > 65535)
    return {0, false};
  return {static_cast<quint16>(value), true};
}

// Whether a host text has the form of a terminal's address: a host name of
// ASCII letters, digits, "-" and "." (which takes in a dotted IPv4 address) of
// at most 253 characters. A "|", blank or control character would change what
// the trigger text says or what the resolver is asked.
inline bool IsTriggerHostForm(const QString& host) {
  if (host.isEmpty() || host.size() > kMaxHostNameLength)
    return false;
  for (const QChar c : host) {
    const char16_t u = c.unicode();
    const bool allowed =
        (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'.';
    if (!allowed)
      return false;
  }
  return true;
}

// The address of a strictly dotted IPv4 text (four decimal numbers 0..255,
// at most three digits each), in host byte order; none for anything else,
// which is then a host name to resolve.
inline std::optional<quint32> DottedIpv4(const QString& host) {
  quint32 address = 0;
  int parts = 0;
  qsizetype i = 0;
  while (parts < 4) {
    int value = 0;
    int digits = 0;
    while (i < host.size() && host[i] >= u'0' && host[i] <= u'9' && digits < 4) {
      value = value * 10 + (host[i].unicode() - u'0');
      ++digits;
      ++i;
    }
    if (digits == 0 || digits > 3 || value > 255)
      return std::nullopt;
    address = (address << 8) | static_cast<quint32>(value);
    ++parts;
    if (parts < 4) {
      if (i >= host.size() || host[i] != u'.')
        return std::nullopt;
      ++i;
    }
  }
  if (i != host.size())
    return std::nullopt;
  return address;
}

// Whether an IPv4 address (host byte order) is on the shop's own network,
// where a payment terminal stands: loopback 127/8, private 10/8, 172.16/12,
// 192.168/16 and link-local 169.254/16. Anything else (the internet, 0.0.0.0,
// multicast, broadcast) is refused: the clipboard is written by any program,
// and must not decide that the till connects out to the internet.
inline bool IsLocalNetworkAddress(quint32 address) {
  const auto in = [address](quint32 network, int bits) {
    const quint32 mask = bits == 0 ? 0 : ~quint32(0) << (32 - bits);
    return (address & mask) == network;
  };
  return in(0x7F000000u, 8) || in(0x0A000000u, 8) || in(0xAC100000u, 12) || in(0xC0A80000u, 16) || in(0xA9FE0000u, 16);
}

// The dotted text of an IPv4 address (host byte order).
inline QString Ipv4Text(quint32 address) {
  return QString::number(address >> 24) + QLatin1Char('.') + QString::number((address >> 16) & 0xFF) +
         QLatin1Char('.') + QString::number((address >> 8) & 0xFF) + QLatin1Char('.') + QString::number(address & 0xFF);
}

// The status text for a terminal address that is refused.
inline QString RefusedAddressText(const QString& shownHost, quint32 address) {
  return QStringLiteral("Refused host ") + shownHost + QStringLiteral(" (") + Ipv4Text(address) +
         QStringLiteral("): not a local network address");
}

}  // namespace brevanto::trigger
