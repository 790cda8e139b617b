#pragma once
// Real parts for the trigger program's tests: payment terminals on 127.0.0.1
// (one that takes the byte, one that never answers, a port that refuses),
// bounded waits, and a private network namespace for tests that must be sure
// no packet leaves the machine.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTcpServer>

#include "support/U_TestNetwork.h"

#include <functional>

namespace brevanto::test {

// A payment terminal: accepts connections on 127.0.0.1 and keeps what each
// one carried once its sender has closed it.
class TTestTerminal {
 public:
  // Listens on a free port, or on the given one.
  explicit TTestTerminal(quint16 port = 0);
  ~TTestTerminal();

  bool Listening() const { return server_.isListening(); }
  quint16 Port() const { return server_.serverPort(); }
  QString PortText() const { return QString::number(Port()); }
  QString Error() const { return server_.errorString(); }

  // Connections accepted so far, and the bytes of every connection its sender
  // has closed, in order.
  int Accepted() const { return accepted_; }
  QList<QByteArray> Closed() const { return closed_; }

  // Waits (bounded) until count connections have been closed by their sender.
  bool WaitForClosed(int count, int timeoutMs);

 private:
  QTcpServer server_;
  int accepted_ = 0;
  QList<QByteArray> closed_;
};

// A terminal that never answers: a listener on 127.0.0.1 whose accept queue
// is full, so that the kernel drops every further connection attempt.
class TSilentTerminal {
 public:
  TSilentTerminal();
  ~TSilentTerminal();

  bool Ready() const { return ready_; }
  quint16 Port() const { return port_; }
  QString PortText() const { return QString::number(port_); }

 private:
  int listener_ = -1;
  QList<int> fillers_;
  quint16 port_ = 0;
  bool ready_ = false;
};

}  // namespace brevanto::test
