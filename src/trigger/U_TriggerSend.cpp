#include "trigger/U_TriggerSend.h"

#include <QDeadlineTimer>
#include <QScopeGuard>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "trigger/U_TriggerText.h"

namespace brevanto::trigger {
namespace {

QString SystemMessage(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

QString ResolveError(const QString& host, const QString& reason) {
  return QStringLiteral("Error resolving host ") + ShownPart(host) + QStringLiteral(": ") + reason;
}

// Connects the non-blocking socket within the time limit; returns 0 or the
// error code (ETIMEDOUT when the terminal never answered).
int ConnectWithin(int socket, const sockaddr_in& address, int timeoutMs) {
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
    return 0;
  if (errno != EINPROGRESS)
    return errno;
  const QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    pollfd waiting{socket, POLLOUT, 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(deadline.remainingTime()));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready < 0)
      return errno;
    if (ready == 0)
      return ETIMEDOUT;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) < 0)
      return errno;
    return error;
  }
}

}  // namespace

rResolvedHost SystemHostResolver(const QString& host) {
  const QByteArray name = host.toUtf8();
  // A name with a NUL in it would be looked up only up to the NUL: another
  // host. No host name is longer than 253 characters.
  if (name.isEmpty() || name.contains('\0') || name.size() > 253)
    return {false, 0, ResolveError(host, QString::fromLocal8Bit(::gai_strerror(EAI_NONAME)))};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  const int result = ::getaddrinfo(name.constData(), nullptr, &hints, &found);
  if (result != 0) {
    const QString reason = result == EAI_SYSTEM ? SystemMessage(errno) : QString::fromLocal8Bit(::gai_strerror(result));
    return {false, 0, ResolveError(host, reason)};
  }
  const auto release = qScopeGuard([found] { ::freeaddrinfo(found); });
  for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET && entry->ai_addr) {
      const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
      return {true, ntohl(address->sin_addr.s_addr), {}};
    }
  }
  return {false, 0, ResolveError(host, QString::fromLocal8Bit(::gai_strerror(EAI_NONAME)))};
}

QString SendTriggerByte(const QString& host, const QString& portText, const rTriggerSendOptions& options) {
  const rTriggerPort port = TriggerPortFromText(portText);
  if (!port.Valid)
    return QStringLiteral("Invalid port ") + ShownPart(portText) +
           QStringLiteral(": a port is a number from 1 to 65535");

  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
  if (socket < 0)
    return QStringLiteral("Error creating socket: ") + SystemMessage(errno);
  const auto close = qScopeGuard([socket] { ::close(socket); });

  const rResolvedHost resolved = options.Resolver ? options.Resolver(host) : SystemHostResolver(host);
  if (!resolved.Found)
    return resolved.Error.isEmpty() ? ResolveError(host, QStringLiteral("no IPv4 address")) : resolved.Error;
  // The clipboard is written by any program: only a terminal on the shop's
  // own network is woken, and exactly the address checked is connected to.
  if (!IsLocalNetworkAddress(resolved.Ipv4))
    return RefusedAddressText(ShownPart(host), resolved.Ipv4);

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port.Port);
  address.sin_addr.s_addr = htonl(resolved.Ipv4);
  if (const int error = ConnectWithin(socket, address, options.ConnectTimeoutMs))
    return QStringLiteral("Error connecting to host ") + ShownPart(host) + QStringLiteral(" port ") +
           ShownPart(portText) + QStringLiteral(": ") + SystemMessage(error);

  // A fresh connection's send buffer always takes one byte, so the
  // non-blocking send does not come back short.
  const unsigned char byte = kTriggerByte;
  if (::send(socket, &byte, 1, MSG_NOSIGNAL) != 1)
    return QStringLiteral("Error sending a: ") + SystemMessage(errno);
  return {};
}

}  // namespace brevanto::trigger
