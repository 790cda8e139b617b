#pragma once
// Fixture of the upgrade tests: every test runs on SQLite and on PostgreSQL
// against a database that has the base schema. The base schema is made once
// per engine and test process; each test gets a clone of it (a copy of the
// file, a database made from it as template) and an administration folder of
// its own. Tests then remove a step's columns or plant old values and set
// the version just below the step.

#include "platform/db/U_DbConnection.h"
#include "schema/U_UpgradeRun.h"
#include "support/core/U_TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace brevanto::test {

// A run that records what it would have shown instead of showing it.
class TRecordingRun : public TUpgradeRun {
 public:
  using TUpgradeRun::TUpgradeRun;
  QStringList states;        // progress captions
  QStringList plainErrors;   // text boxes of the nine oldest steps
  QStringList stepFailures;  // versions named by message 30960
  QStringList unhandled;     // errors that left the preparation
  QStringList details;
  QStringList errors;    // the errors of failed later steps
  QStringList messages;  // numbered messages of the run: "number|fill-in 1|fill-in 2"

 protected:
  void ShowState(const QString& text) override { states << text; }
  void ShowDetail(const QString& text) override { details << text; }
  void ShowPlainError(const QString& text) override { plainErrors << text + ": " + LastStepError(); }
  void ShowStepFailure(const QString& versionText) override {
    stepFailures << versionText;
    errors << LastStepError();
  }
  void ReportUnhandledError(const QString& text) override { unhandled << text; }
  void ShowMessage(int message, const QString& fillIn1, const QString& fillIn2, int) override {
    messages << QStringLiteral("%1|%2|%3").arg(message).arg(fillIn1, fillIn2);
  }
};

class TUpgradeTest : public ::testing::TestWithParam<tDbEngine> {
 public:
  void SetUp() override;
  void TearDown() override;

  tDbEngine Engine() const { return GetParam(); }
  TDbConnection& Db() { return *db_; }
  const TDbConnectionParams& Params() const { return params_; }
  QString AdminFolder() const { return admin_.path(); }
  // A run on this test's database and folder (created on first use).
  TRecordingRun& Run();
  // Starts the next run afresh (as the next opening of the administration).
  void NewRun() { run_.reset(); }
  // Sets the administration's data version: its file and its database.
  void SetVersion(double version);
  // The version in the file.
  double StoredVersion();
  // Rows of a query (values as text, NULL as "<null>").
  QList<QStringList> Rows(const QString& sql, const QList<TDbValue>& params = {});
  QString Value(const QString& sql, const QList<TDbValue>& params = {});
  qint64 Count(const QString& table, const QString& where = {}, const QList<TDbValue>& params = {});
  // Runs one step of the list by its version (as the wrapper does, with the
  // version file read first).
  void RunStepsFrom(double startVersion, const QStringList& versions);
  // Runs one step from the version just below it; the step must succeed.
  void RunStep(const QString& version);
  // A second database made from the same base, with an administration
  // folder of its own (created on first use, dropped with the test).
  TDbConnection& SecondDb();
  QString SecondAdminFolder() const { return secondAdmin_.path(); }
  // Drops a column (for a step that adds it).
  void DropColumn(const QString& table, const QString& column) { Db().DropColumn(table, column); }

 private:
  QTemporaryDir dir_;
  QTemporaryDir admin_;
  TDbConnectionParams params_;
  std::unique_ptr<TDbConnection> db_;
  std::unique_ptr<TRecordingRun> run_;
  QTemporaryDir secondDir_;
  QTemporaryDir secondAdmin_;
  TDbConnectionParams secondParams_;
  std::unique_ptr<TDbConnection> second_;
};

// The steps of the program's list with these versions, in list order.
std::vector<rUpgradeStep> StepsOf(const QStringList& versions);

}  // namespace brevanto::test

#define BREVANTO_UPGRADE_ON_BOTH_ENGINES(Suite)                                                               \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(::brevanto::deSQLite, ::brevanto::dePostgreSQL), \
                           ::brevanto::test::EngineName)
