/*
 * Provides loopback listeners for the trigger tests, one run by Qt signals and one by raw sockets.
 * TTestTerminal does its work in signal handlers, so its counts and stored bytes change only while
 * events are processed. TSilentTerminal does everything in its constructor, blocking while it
 * probes, and then just holds its sockets open until destruction.
 */
#include "U_TriggerTestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brevanto::test {
namespace {
sockaddr_in Loopback(quint16 port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Returns 0 on failure; otherwise it gives the port the kernel picked when the bind asked for port
// 0.
quint16 BoundPort(int socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return 0;
  return ntohs(address.sin_port);
}
}  // namespace

TTestTerminal::TTestTerminal(quint16 port) {
  QObject::connect(&server_, &QTcpServer::newConnection, [this] {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      ++accepted_;
      // What a connection carried counts once its sender has closed it.
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
        // One message may arrive over several readyRead signals, so the pieces are joined in a
        // property on the socket itself.
        socket->setProperty("received", socket->property("received").toByteArray() + socket->readAll());
      });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
        closed_.append(socket->property("received").toByteArray() + socket->readAll());
        socket->deleteLater();
      });
    }
  });
  server_.listen(QHostAddress::LocalHost, port);
}

TTestTerminal::~TTestTerminal() {
  server_.close();
}

bool TTestTerminal::WaitForClosed(int count, int timeoutMs) {
  return WaitUntil([&] { return closed_.size() >= count; }, timeoutMs);
}

TSilentTerminal::TSilentTerminal() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0)
    return;
  sockaddr_in address = Loopback(0);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 0) != 0)
    return;
  port_ = BoundPort(listener_);
  address = Loopback(port_);
  // Fill the accept queue: once one connection waits unaccepted, the kernel
  // drops further attempts, and a connect gets no answer at all.
  for (int i = 0; i < 64; ++i) {
    const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (filler < 0)
      return;
    fillers_.append(filler);
    if (::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
      continue;
    pollfd waiting{filler, POLLOUT, 0};
    // A zero from poll means 300 ms passed without an answer, so the queue is full. A refused or
    // late-completed connect makes poll return 1, and the next filler is tried. After 64 such
    // tries ready_ stays false.
    if (::poll(&waiting, 1, 300) == 0) {
      ready_ = true;
      return;
    }
  }
}

TSilentTerminal::~TSilentTerminal() {
  for (const int filler : fillers_)
    ::close(filler);
  if (listener_ >= 0)
    ::close(listener_);
}

}  // namespace brevanto::test
