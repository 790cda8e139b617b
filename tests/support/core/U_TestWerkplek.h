#pragma once
// A second workstation in a process of its own (brevanto-test-workstation):
// it opens the administration the way the program does, on this
// workstation's mode, and answers commands line by line.
//
//   TTestWerkplek ander(admin.Folder());
//   ASSERT_EQ(ander.Antwoord(), "ready");
//   EXPECT_EQ(ander.Opdracht("post Klant"), "posted");

#include <QProcess>
#include <QString>

namespace brevanto::test {

class TTestWerkplek {
 public:
  explicit TTestWerkplek(const QString& adminFolder);
  // Asks the program to quit and waits for it.
  ~TTestWerkplek();
  // The next line it writes ("ready", "failed", a command's answer), or
  // "(no answer) " and its error output when none comes within a minute.
  QString Antwoord();
  QString Opdracht(const QString& command);
  // Ends it the way the program ends: true once the process is gone.
  bool Stoppen();

 private:
  QProcess process_;
};

}  // namespace brevanto::test
