/*
 * Drives a second workstation as a child process: commands go to its standard input and answers
 * come back from its standard output, a line each. The process also sends a line once it has
 * started, which has to be read with Antwoord() before the first Opdracht(), or every later answer
 * is one behind. The last class starts such a workstation from within the archive's read hook.
 */
#include "support/core/U_TestWerkplek.h"

#include "platform/archive/U_Archive.h"

#include <gtest/gtest.h>

namespace brevanto::test {

TTestWerkplek::TTestWerkplek(const QString& adminFolder) {
  process_.setProgram(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/brevanto-test-workstation"));
  process_.setArguments({adminFolder});
  process_.start();
}

// The order is fixed by position; the third argument is a database name for PostgreSQL and a file
// path for SQLite.
QStringList WerkplekDatabaseArgumenten(const TDbConnectionParams& p) {
  return {QStringLiteral("--database"),
          p.engine == dePostgreSQL ? QStringLiteral("pg") : QStringLiteral("sqlite"),
          p.engine == dePostgreSQL ? p.database : p.file,
          p.host,
          QString::number(p.port),
          p.user,
          p.password};
}

std::unique_ptr<TTestWerkplek> WerkplekMetTabellen(const TDbConnectionParams& p, const QString& adminFolder) {
  QStringList args = WerkplekDatabaseArgumenten(p);
  args << adminFolder;
  auto w = std::make_unique<TTestWerkplek>(args);
  // The first "ready" reports the start, the second answers the tables command.
  EXPECT_EQ(w->Antwoord(), "ready");
  EXPECT_EQ(w->Opdracht("tables " + adminFolder), "ready");
  return w;
}

TTestWerkplek::TTestWerkplek(const QStringList& arguments) {
  process_.setProgram(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/brevanto-test-workstation"));
  process_.setArguments(arguments);
  process_.start();
}

TTestWerkplek::~TTestWerkplek() {
  if (!Stoppen())
    process_.kill();
}

QString TTestWerkplek::Antwoord() {
  // A read may bring only part of a line, hence the loop. The 60 seconds count anew for each wait;
  // on a timeout or an ended process the error output is returned instead.
  while (!process_.canReadLine())
    if (!process_.waitForReadyRead(60000))
      return QStringLiteral("(no answer) ") + QString::fromLocal8Bit(process_.readAllStandardError());
  return QString::fromLocal8Bit(process_.readLine()).trimmed();
}

QString TTestWerkplek::Opdracht(const QString& command) {
  process_.write((command + QLatin1Char('\n')).toUtf8());
  return Antwoord();
}

// Does not read the answer: a caller that expects one fetches it later with Antwoord().
void TTestWerkplek::Zenden(const QString& command) {
  process_.write((command + QLatin1Char('\n')).toUtf8());
  process_.waitForBytesWritten(10000);
}

bool TTestWerkplek::Stoppen() {
  if (process_.state() == QProcess::NotRunning)
    return true;
  process_.write("quit\n");
  return process_.waitForFinished(10000);
}

// Only waits, without asking the process to quit as Stoppen() does.
bool TTestWerkplek::Einde(int ms) {
  return process_.state() == QProcess::NotRunning || process_.waitForFinished(ms);
}

bool TTestWerkplek::Doden() {
  if (process_.state() == QProcess::NotRunning)
    return true;
  process_.kill();
  return process_.waitForFinished(10000);
}

TWerkplekTijdensInpakken::TWerkplekTijdensInpakken(const QString& adminFolder, const QString& klant) {
  ZipLeesHaakVoorTest([this, adminFolder, klant](const QString&, qint64) {
    if (!geprobeerd_) {
      // One attempt per object, however often the hook is called. The other workstation is gone
      // again before the hook returns, and post_ stays empty unless it opened with "ready".
      geprobeerd_ = true;
      TTestWerkplek ander(adminFolder);
      opening_ = ander.Antwoord();
      if (opening_ == QLatin1String("ready"))
        post_ = ander.Opdracht(QStringLiteral("post ") + klant);
    }
    return true;
  });
}

TWerkplekTijdensInpakken::~TWerkplekTijdensInpakken() {
  // The hook captures this, so it must not outlive the object.
  ZipLeesHaakVoorTest({});
}

}  // namespace brevanto::test
