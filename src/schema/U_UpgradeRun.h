#pragma once
// The upgrade run of one administration: it brings the database, and the
// files beside it, from the administration's data version (the database's
// own, else "Versions.ini"; see ResolveDataVersion) to the current one. In order: a backup, the missing base tables
// with the contains indexes and the indexes of the windows' lists,
// the reference data, missing sale dates, then every numbered step above the stored version, each in its own
// transaction and error trap, writing the version after each; finally the payment-system definitions, which run whether
// the steps succeeded or not.
//
// Failure rules:
// - the nine oldest steps (2003.16 to 2004.045) show a plain text box and the
//   run goes on with the next step;
// - any later step shows message 30960/30961, every remaining step is skipped,
//   the version stays at the last successful step and the result is 2, so the
//   administration does not open; the next opening resumes from there;
// - a failure before the steps (version file, backup, base tables, reference
//   data, sale dates) is reported as an unhandled error, no step and no
//   payment definition runs, and the result is 2 (cancel) with the version
//   unchanged, so the next opening tries again.
//
// The upgrade dialog owns a run, shows it (caption, detail line) through the
// virtual Show... routines and takes Run()'s result as its modal result. The
// run itself needs no window: tests and the benchmark tools use it as it is.

#include "platform/db/U_DbConnection.h"
#include "schema/U_StepSchema.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace brevanto {

// How many upgrade runs of this process reached their backup step (the run's
// first step; diagnostics and tests).
int UpgradeBackupsAsked();

class TUpgradeRun;

// One numbered step of the upgrade.
struct rUpgradeStep {
  QString version;  // as the step is named: "2004.019", "2006.05"
  std::function<void(TUpgradeRun&)> body;
  bool closesOwnTables = false;  // leaves the closing of the work tables to its body
  bool silent = false;           // shows no progress caption
  double Version() const;
};

// The steps in ascending order (U_UpgradeSteps.cpp).
const std::vector<rUpgradeStep>& UpgradeSteps();

// Results of the run, as the dialog's modal result.
inline constexpr int kUpgradeSucceeded = 1;
inline constexpr int kUpgradeFailed = 2;

// The version above which a step failure no longer lets the run go on.
inline constexpr double cLastForgivingStep = 2004.045;

class TUpgradeRun {
 public:
  // The administration's database and folder; the program folder holds the
  // standard documents ("documents").
  TUpgradeRun(TDbConnection& db, const QString& adminFolder);
  virtual ~TUpgradeRun();

  // The whole run (RunUpgrade, then UpdatePaymentSystems unless the
  // preparation failed); returns kUpgradeSucceeded or kUpgradeFailed.
  int Run();
  // Points 1 to 10 of the run: preparation, then the steps.
  void RunUpgrade();
  // The 21 payment-system definitions, in their fixed order.
  void UpdatePaymentSystems();
  // Only the version read and the steps, without the preparation (tests and
  // tools that prepared the database themselves).
  void RunStepsOnly();

  // --- state ---------------------------------------------------------------
  double VanVersie = 0;     // the version at the start; 99999999 after a failed step
  double NieuweVersie = 0;  // the version of the step being considered
  QString DataVersion;      // the version text as read
  QString IniBestandNaam;   // the version file
  bool UpgradeGeslaagd = true;
  // True when the run ended before the steps (nothing ran, nothing written).
  bool PreparationFailed = false;
  QString PreparationError;
  // Set when the preparation ended on an old table file it refused: its
  // message was shown instead of the general error report.
  bool OldTablesRefused = false;
  // Set when another workstation held what the run had to change: the run
  // stopped without failing a step (message 30821/30822), wrote no version
  // for it, and the next opening tries again.
  bool Busy = false;

  // The steps to run; by default UpgradeSteps(). Tests put their own list.
  std::vector<rUpgradeStep> Steps;
  // Where the standard documents come from (default: the program folder's
  // "documents").
  QString ProgramDocumentsFolder;

  // --- what a step uses --------------------------------------------------------
  TDbConnection& Db() { return db_; }
  TStepSchema& Schema() { return schema_; }
  const QString& AdminFolder() const { return adminFolder_; }

  void ToonUpdatenNaar(double version);
  // Reports a failed step (message 30960/30961), skips every later step and
  // keeps the version file as it is; -1 stands for NieuweVersie.
  void ToonFoutBijUpdatenNaar(double version = -1);
  // Writes the version of the step (NieuweVersie) to the database and the
  // version file; nothing after a failed step.
  void SaveDataVersion();
  // The version test and opening of a step in one: false when the step is
  // already applied.
  bool NeedsUpgradeTo(double version);
  // Work that must not happen before the step's changes are committed (a
  // file moved away once its content is in the database).
  void AfterCommit(std::function<void()> work) { afterCommit_.push_back(std::move(work)); }
  // Undoes work outside the database (a file the step made) when the step
  // fails, so that its next run starts from the same files.
  void OnRollback(std::function<void()> undo) { onRollback_.push_back(std::move(undo)); }

  // For a step that works on files between its statements: while the
  // step's transaction waits, the server would end the session as idle after
  // the run's limit (30 s). Called for each file of such a walk, it sends a
  // statement now and then, so that only a program that stops working loses
  // its session.
  void KeepSessionAlive();

  // The error of the last failed step.
  const QString& LastStepError() const { return failureText_; }

  // Shows a detail line (the dialog's second label); empty clears it.
  virtual void ShowDetail(const QString& text);
  // Shows the progress line (the dialog's first label).
  virtual void ShowState(const QString& text);
  // A numbered message of the run's own (a warning with its content text).
  virtual void ShowMessage(int message, const QString& fillIn1, const QString& fillIn2, int content);
  // Lets pending window messages be handled during long work.
  virtual void ProcessMessages();

  // --- step helpers ----------------------------------------------------------
  // Column definitions are written as the steps name them: "name TYPE",
  // where a VARCHAR or CLOB compared without regard to case carries " CI"
  // after its type and one without it has no collation; a DEFAULT may follow.

  // True when the table has the column.
  bool Has(const QString& table, const QString& column);
  // When the test column is missing, adds every listed column in one change
  // (all or none); returns whether it added them.
  bool AddWhenMissing(const QString& table, const QString& testColumn, const QStringList& definitions);
  // Adds each column when it is missing, each by its own test.
  void AddEachWhenMissing(const QString& table, const QStringList& definitions);
  // When the text column is shorter than size it becomes that wide, through
  // the one widening of the schema operations (TStepSchema::WidenVarchar);
  // returns whether it changed.
  bool WidenWhenShorter(const QString& table, const QString& column, int size);
  // The column's type in the engine (ftUnknown when missing).
  tDbFieldType TypeOf(const QString& table, const QString& column);
  // Redefines a column to the definition, unconditionally.
  void AlterColumn(const QString& table, const QString& definition);
  // CREATE INDEX; with ignoreFailure an existing index (or any failure)
  // passes silently.
  void CreateIndex(const QString& table, const QString& index, const QStringList& columns, bool ignoreFailure);
  // Replaces the table's key (drop and add in the original's words).
  void ReplaceKey(const QString& table, const QStringList& key);
  // One statement of the common dialect, with bound values.
  qint64 Exec(const QString& sql, const QList<TDbValue>& params = {});
  // The choice-list walk: every payment system whose Groep equals the group
  // exactly gets the column of its parameter row at the position set to the
  // value (a missing row is passed over).
  void SetPaymentParameter(const QString& group, int position, const QString& column, const QString& value);

 protected:
  // What the run shows; the dialog overrides them.
  // The plain text box of the nine oldest steps.
  virtual void ShowPlainError(const QString& text);
  // Message 30960/30961 with the version as fill-in.
  virtual void ShowStepFailure(const QString& versionText);
  // An error that left the preparation: the application's general report.
  virtual void ReportUnhandledError(const QString& text);
  // The administration is busy elsewhere; try again later (30821/30822).
  void ShowBusy(const QString& error);

 private:
  void Prepare();
  void RunStep(const rUpgradeStep& step);
  void BackUpBeforeUpdate();
  void ReadVersion();
  void WriteDataVersionFile();

  TDbConnection& db_;
  TStepSchema schema_;
  QString adminFolder_;
  QString failureText_;  // the error of the failed step, shown with its message
  // The last step this run committed: "Versions.ini" gets it once, when the
  // run ends (the database's own version moves with every step).
  std::optional<double> laatsteStap_;
  void VersieBestandBijwerken();
  std::vector<std::function<void()>> afterCommit_;
  std::vector<std::function<void()>> onRollback_;
  QElapsedTimer alive_;  // since the last statement KeepSessionAlive sent
};

}  // namespace brevanto
