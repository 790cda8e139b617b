#pragma once
// A second workstation in a process of its own (brevanto-test-workstation):
// it opens the administration the way the program does, on this
// workstation's mode, and answers commands line by line.
//
//   TTestWerkplek ander(admin.Folder());
//   ASSERT_EQ(ander.Antwoord(), "ready");
//   EXPECT_EQ(ander.Opdracht("post Klant"), "posted");

#include "platform/db/U_DbConnection.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace brevanto::test {

// The arguments of a workstation that opens only that database (the
// program's --database form), on either engine.
QStringList WerkplekDatabaseArgumenten(const TDbConnectionParams& p);

class TTestWerkplek;

// A second workstation on the database of those parameters (the --database
// form) with the data module's tables open on the administration folder;
// a failed start fails the test.
std::unique_ptr<TTestWerkplek> WerkplekMetTabellen(const TDbConnectionParams& p, const QString& adminFolder);

class TTestWerkplek {
 public:
  explicit TTestWerkplek(const QString& adminFolder);
  // With the program's arguments as they stand (its --database form).
  explicit TTestWerkplek(const QStringList& arguments);
  // Asks the program to quit and waits for it.
  ~TTestWerkplek();
  // The next line it writes ("ready", "failed", a command's answer), or
  // "(no answer) " and its error output when none comes within a minute.
  QString Antwoord();
  QString Opdracht(const QString& command);
  // Sends a command without waiting for its answer (read it with Antwoord),
  // so that two workstations can work at the same time.
  void Zenden(const QString& command);
  // Ends it the way the program ends: true once the process is gone.
  bool Stoppen();
  // Ends it at once, as a crash or a pulled plug does (SIGKILL): nothing of
  // it says goodbye; true once the process is gone.
  bool Doden();
  // Waits until it has ended by itself; true once it is gone.
  bool Einde(int ms);

 private:
  QProcess process_;
};

// Another workstation that tries once to open the administration and post a
// customer, at the moment the first file is read to be packed into an
// archive (through the archive writer's read hook, given back when this
// goes).
class TWerkplekTijdensInpakken {
 public:
  TWerkplekTijdensInpakken(const QString& adminFolder, const QString& klant);
  ~TWerkplekTijdensInpakken();
  TWerkplekTijdensInpakken(const TWerkplekTijdensInpakken&) = delete;
  TWerkplekTijdensInpakken& operator=(const TWerkplekTijdensInpakken&) = delete;

  bool Geprobeerd() const { return geprobeerd_; }
  // Its answer to the opening ("ready" or "failed"), and to the post when it
  // was ready.
  QString Opening() const { return opening_; }
  QString Post() const { return post_; }

 private:
  bool geprobeerd_ = false;
  QString opening_;
  QString post_;
};

}  // namespace brevanto::test
