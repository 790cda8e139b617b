#pragma once
// A pair of pseudo-terminals joined by socat, standing in for a serial line:
// what is written to one end (A) can be read at the other (B), and A keeps
// the line settings it was given, so a test can read them back.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <termios.h>

#include <optional>

namespace brevanto::test {

class TTestPty {
 public:
  TTestPty();
  ~TTestPty();
  TTestPty(const TTestPty&) = delete;
  TTestPty& operator=(const TTestPty&) = delete;

  // False with the reason in Error() when socat is missing or did not come up.
  bool Ready() const { return ready_; }
  QString Error() const { return error_; }
  // The link to the end the program writes to, and to the end the test reads.
  QString A() const;
  QString B() const;

  // Reads from B until count bytes came or the time is up; returns what came.
  QByteArray Read(qsizetype count, int timeoutMs = 3000);
  // Whatever arrives at B within the time (for "nothing was written").
  QByteArray ReadAll(int waitMs = 200);
  // The line settings of A now.
  std::optional<termios> SettingsOfA() const;
  // B's descriptor (non-blocking), for benchmarks that poll it themselves.
  int ReaderFd() const { return reader_; }

 private:
  QTemporaryDir dir_;
  QProcess socat_;
  int reader_ = -1;
  bool ready_ = false;
  QString error_;
};

}  // namespace brevanto::test
