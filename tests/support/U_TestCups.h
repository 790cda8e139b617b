#pragma once
// A print system of the test's own: a CUPS scheduler (cupsd) listening on
// 127.0.0.1 only, at a free port, with its configuration, spool, cache, state
// and logs in a temporary folder, and queues that print into /dev/null. The
// print system's client library reads where its server is (CUPS_SERVER) once
// per process and keeps it, so what the program finds there is asked in a
// process started for it (see InEigenPrintSysteem).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace brevanto::test {

class TTestCups {
 public:
  TTestCups();
  ~TTestCups();
  TTestCups(const TTestCups&) = delete;
  TTestCups& operator=(const TTestCups&) = delete;

  bool Ready() const { return ready_; }
  QString Error() const { return error_; }
  // "127.0.0.1:port", the value of CUPS_SERVER for its clients.
  QString Server() const;
  // A queue that accepts jobs and prints them into /dev/null; false with the
  // reason in Error().
  bool WachtrijToevoegen(const QString& naam);

 private:
  QTemporaryDir folder_;
  QProcess process_;
  quint16 port_ = 0;
  bool ready_ = false;
  QString error_;
};

// For tests of what the program finds in the print system. In the process
// it starts for itself it returns true: CUPS_SERVER names the print system
// and the test does its work. Otherwise it starts a print system with the
// queues, runs the calling test again in a fresh process with CUPS_SERVER set,
// reports that run's outcome as this test's and returns false: the test then
// returns.
bool InEigenPrintSysteem(const QStringList& wachtrijen, int timeoutMs);

}  // namespace brevanto::test
