#pragma once
// Database servers of administrations for tests, as brevanto-dbserver runs
// them: on 127.0.0.1 and free ports, in a machine-wide folder of their own
// that the server account can reach (tests run as root and their temporary
// folders are private). Every server started through it is stopped, and the
// folder removed, when it goes out of scope, also when the test fails.
//
// While it exists, the program's machine-wide folder (BREVANTO_MACHINE_DIR)
// is its folder, so that the program's own code finds the server's ini.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace brevanto::test {

class TTestDbServer {
 public:
  TTestDbServer();
  ~TTestDbServer();
  TTestDbServer(const TTestDbServer&) = delete;
  TTestDbServer& operator=(const TTestDbServer&) = delete;

  bool IsValid() const { return !folder_.isEmpty(); }
  QString MachineFolder() const { return folder_; }

  // A TCP port on 127.0.0.1 that nothing listens on now.
  static int FreePort();

  // Writes the administration's block (127.0.0.1, a free port, the cluster
  // folder below the machine folder) into the server's ini and makes the
  // administration's role password; returns the port.
  int Register(const QString& adminId, const QString& adminFolder);
  // Runs brevanto-dbserver for the ID; its exit code, and its output.
  int Start(const QString& adminId, QString* output = nullptr);
  void Stop(const QString& adminId);

 private:
  QString folder_;
  QByteArray previousMachineDir_;
  QStringList started_;
};

}  // namespace brevanto::test
