/*
 * Starts socat to join two pseudo-terminals, named by links in a temporary folder, and opens end B
 * for reading. The constructor goes through these steps in order and stops at the first that
 * fails, leaving the reason in error_ and ready_ false. Read polls B's descriptor, while
 * SettingsOfA opens A briefly for each query.
 */
#include "support/U_TestPty.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "support/U_TestNetwork.h"

namespace brevanto::test {

TTestPty::TTestPty() {
  const QString socat = FindTool(QStringLiteral("socat"));
  if (socat.isEmpty()) {
    error_ = QStringLiteral("socat is missing; run tools/deps");
    return;
  }
  socat_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  socat_.setStandardOutputFile(QProcess::nullDevice());
  socat_.start(socat, {QStringLiteral("pty,raw,echo=0,link=") + A(), QStringLiteral("pty,raw,echo=0,link=") + B()});
  if (!socat_.waitForStarted(5000)) {
    error_ = socat_.errorString();
    return;
  }
  QElapsedTimer klok;
  klok.start();
  // That socat has started does not mean its links exist yet, so both are awaited for up to five
  // seconds.
  while (!(QFileInfo::exists(A()) && QFileInfo::exists(B())) && klok.elapsed() < 5000)
    QThread::msleep(5);
  if (!QFileInfo::exists(A()) || !QFileInfo::exists(B())) {
    error_ = QStringLiteral("socat made no pty pair");
    return;
  }
  // O_NOCTTY keeps the terminal from becoming the test's controlling one, and O_NONBLOCK keeps a
  // read from hanging.
  reader_ = ::open(B().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (reader_ < 0) {
    error_ = QStringLiteral("cannot open ") + B();
    return;
  }
  ready_ = true;
}

TTestPty::~TTestPty() {
  if (reader_ >= 0)
    ::close(reader_);
  if (socat_.state() != QProcess::NotRunning) {
    socat_.terminate();
    if (!socat_.waitForFinished(3000)) {
      socat_.kill();
      socat_.waitForFinished(3000);
    }
  }
}

QString TTestPty::A() const {
  return dir_.filePath(QStringLiteral("A"));
}

QString TTestPty::B() const {
  return dir_.filePath(QStringLiteral("B"));
}

QByteArray TTestPty::Read(qsizetype count, int timeoutMs) {
  QByteArray gelezen;
  QElapsedTimer klok;
  klok.start();
  while (gelezen.size() < count && klok.elapsed() < timeoutMs) {
    pollfd p{reader_, POLLIN, 0};
    // Time passes between the loop's check and this call, so the remainder can reach zero or less,
    // and poll takes a negative timeout as "wait for ever". Hence at least 1 ms.
    if (::poll(&p, 1, static_cast<int>(std::max<qint64>(1, timeoutMs - klok.elapsed()))) <= 0)
      continue;
    char buffer[4096];
    // Takes up to 4096 bytes at once, so Read can return more than count when more has arrived.
    const ssize_t n = ::read(reader_, buffer, sizeof buffer);
    if (n > 0)
      gelezen.append(buffer, n);
  }
  return gelezen;
}

QByteArray TTestPty::ReadAll(int waitMs) {
  // The count of 1048576 bytes is meant to be out of reach, so that the time ends the read.
  return Read(1 << 20, waitMs);
}

std::optional<termios> TTestPty::SettingsOfA() const {
  const int fd = ::open(A().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return std::nullopt;
  termios t{};
  const bool ok = ::tcgetattr(fd, &t) == 0;
  ::close(fd);
  if (!ok)
    return std::nullopt;
  return t;
}

}  // namespace brevanto::test
