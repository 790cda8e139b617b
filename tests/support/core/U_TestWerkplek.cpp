#include "support/core/U_TestWerkplek.h"

namespace brevanto::test {

TTestWerkplek::TTestWerkplek(const QString& adminFolder) {
  process_.setProgram(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/brevanto-test-workstation"));
  process_.setArguments({adminFolder});
  process_.start();
}

TTestWerkplek::~TTestWerkplek() {
  if (!Stoppen())
    process_.kill();
}

QString TTestWerkplek::Antwoord() {
  while (!process_.canReadLine())
    if (!process_.waitForReadyRead(60000))
      return QStringLiteral("(no answer) ") + QString::fromLocal8Bit(process_.readAllStandardError());
  return QString::fromLocal8Bit(process_.readLine()).trimmed();
}

QString TTestWerkplek::Opdracht(const QString& command) {
  process_.write((command + QLatin1Char('\n')).toUtf8());
  return Antwoord();
}

bool TTestWerkplek::Stoppen() {
  if (process_.state() == QProcess::NotRunning)
    return true;
  process_.write("quit\n");
  return process_.waitForFinished(10000);
}

}  // namespace brevanto::test
