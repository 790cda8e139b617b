// The whole upgrade run and its failure rules: a new administration ends at
// the current version with its reference data and payment systems; the nine
// oldest steps report and go on, later failures stop the run with the
// version kept, and the next run resumes from there.
#include "U_UpgradeFixture.h"

#include "foundation/U_NotBuiltYet.h"
#include "schema/U_DataVersion.h"
#include "support/U_TestEnvironment.h"

#include <QFile>
#include <QRandomGenerator>

#include <optional>

using namespace brevanto;
using namespace brevanto::test;

namespace {

// The suite adds nothing to TUpgradeTest; Run(), NewRun(), SetVersion(), Db() and the query
// helpers used below all come from the fixture.
class UpgradeRun : public TUpgradeTest {};

}  // namespace

TEST_P(UpgradeRun, NewAdministrationReachesTheCurrentVersion) {
  // The counter is compared as a difference, so backups asked for before this test do not disturb
  // the check.
  const int backupsBefore = UpgradeBackupsAsked();
  // Steps is not assigned here, so the run uses the list it brings itself. The other tests of this
  // suite put a list of their own in its place.
  TRecordingRun& run = Run();
  EXPECT_EQ(run.Run(), kUpgradeSucceeded);
  EXPECT_TRUE(run.plainErrors.isEmpty()) << run.plainErrors.join('\n').toStdString();
  EXPECT_TRUE(run.stepFailures.isEmpty())
      << run.stepFailures.join('\n').toStdString() << " " << run.errors.join('\n').toStdString();
  EXPECT_TRUE(run.unhandled.isEmpty()) << run.unhandled.join('\n').toStdString();
  EXPECT_FALSE(run.PreparationFailed);
  EXPECT_EQ(UpgradeBackupsAsked(), backupsBefore + 1) << "the run begins with the backup";
  EXPECT_FALSE(IsOldDataVersion(StoredVersion()));
  EXPECT_EQ(ReadDataVersionText(VersionsIniFile(AdminFolder())), DataVersionText(cCurrentDataVersion));
  // These totals are exact, for the reference tables as well as the payment systems and their
  // lines. Adding or removing a row in that data means changing the number here too.
  EXPECT_EQ(Count("isolanden"), 252);
  EXPECT_EQ(Count("isotalen"), 184);
  EXPECT_EQ(Count("Betalingssystemen"), 21);
  EXPECT_EQ(Count("Betalingssystemenregels"), 113);
  // The few steps that change a new database.
  EXPECT_TRUE(Db().ColumnExists("Artikellightbox", "nummer2"));
  // The order of the key columns counts, not just their presence: nummer2 has to come last. Lower
  // case keeps the comparison independent of how the column names are spelled.
  EXPECT_EQ(Db().ReadTable("Artikellightbox")->key.join(",").toLower(), "artikelnr,nummer,nummer2");
  EXPECT_EQ(Count("Talen", "Code IN ('RU', 'F1', 'F2', 'F3', 'F4', 'F5')"), 0);
  EXPECT_EQ(Count("Catalogusblokken", "Tag = '<BR_META_TAGS/>'"), 1);
  EXPECT_TRUE(run.states.contains(QStringLiteral("Aan het bijwerken naar versie: ") + DataVersionText(23.082)));
  // A second opening finds nothing to do.
  EXPECT_FALSE(IsOldDataVersion(StoredVersion()));
}

BREVANTO_UPGRADE_ON_BOTH_ENGINES(UpgradeRun);

namespace {

// A list of steps for the rules of the wrapper: each writes its version into
// a table when it runs; the ones named fail.
std::vector<rUpgradeStep> ProbeSteps(const QStringList& versions, const QStringList& failing) {
  // Each body captures its version and the list of failing versions by value, because the steps
  // are run after this function has returned.
  std::vector<rUpgradeStep> steps;
  for (const QString& v : versions)
    steps.push_back({v, [v, failing](TUpgradeRun& u) {
                       // The row is written before the planted failure. A failing step therefore
                       // has work to lose, and a missing row afterwards shows that its transaction
                       // was rolled back, not that the step was never tried.
                       u.Exec("INSERT INTO settings (\"key\", value) VALUES (?, 'ran')", {"probe " + v});
                       if (failing.contains(v))
                         u.Exec("INSERT INTO no_such_table VALUES (1)");
                     }});
  return steps;
}

// The versions must ascend, both as numbers and as text: the tests read the probe rows back with
// ORDER BY on the key and compare them with slices of this list. The list has steps from both
// sides of the failure rule: 2004.019 may fail and the run goes on, 2005.013 stops it.
const QStringList kProbeVersions = {"2003.16",  "2004.019", "2004.026", "2004.045", "2005.013",
                                    "2009.009", "2009.012", "2009.013", "2023.081"};

}  // namespace

TEST_P(UpgradeRun, FailureRulesOfTheWrapper) {
  const struct {
    const char* name;
    // A step runs when its version lies above this number. A start of 2009.009 skips the step
    // 2009.009 itself and begins with 2009.012.
    double start;
    QStringList failing;
    QStringList ran;  // steps whose work stayed
    QStringList plain, failures;
    // The last step that counts as passed. When 2009.012 fails this is 2009.009, but when 2004.019
    // fails it is still 2023.081, since the later steps move the version past the failed one.
    double versionAfter;
    int result;
  } cases[] = {
      {"nothing fails", 0, {}, kProbeVersions, {}, {}, 2023.081, kUpgradeSucceeded},
      {"one of the oldest nine fails and the run goes on",
       0,
       {"2004.019"},
       {"2003.16", "2004.026", "2004.045", "2005.013", "2009.009", "2009.012", "2009.013", "2023.081"},
       {"Error occured while Updating to version 2004.019"},
       {},
       2023.081,
       kUpgradeSucceeded},
      {"a later step fails and the run stops",
       0,
       {"2009.012"},
       {"2003.16", "2004.019", "2004.026", "2004.045", "2005.013", "2009.009"},
       {},
       {"2009.012"},
       2009.009,
       kUpgradeFailed},
      {"the first stopping step fails",
       2004.019,
       {"2005.013"},
       {"2004.026", "2004.045"},
       {},
       {"2005.013"},
       2004.045,
       kUpgradeFailed},
      {"a stored version skips what it covers",
       2009.009,
       {},
       {"2009.012", "2009.013", "2023.081"},
       {},
       {},
       2023.081,
       kUpgradeSucceeded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so the probe rows of the previous case have to go; otherwise
    // they would be counted as steps of this one.
    Db().Execute("DELETE FROM settings");
    SetVersion(c.start);
    NewRun();
    TRecordingRun& run = Run();
    // The steps are set after NewRun(), on the run that is about to start.
    run.Steps = ProbeSteps(kProbeVersions, c.failing);
    EXPECT_EQ(run.Run(), c.result);
    QStringList ran;
    // Only rows with the probe prefix count, so other settings do not matter. The prefix with its
    // space is six characters, and mid(6) turns "probe 2004.019" into "2004.019".
    for (const QStringList& r : Rows("SELECT \"key\" FROM settings WHERE \"key\" LIKE 'probe %' ORDER BY \"key\""))
      ran << r[0].mid(6);
    EXPECT_EQ(ran, c.ran);
    QStringList plain = run.plainErrors;
    // Only the text before the first colon is compared, so the expected message does not depend on
    // any detail that follows it.
    for (QString& p : plain)
      p = p.section(':', 0, 0);
    EXPECT_EQ(plain, c.plain);
    EXPECT_EQ(run.stepFailures, c.failures);
    EXPECT_DOUBLE_EQ(StoredVersion(), c.versionAfter);
    EXPECT_EQ(ReadDatabaseVersion(Db()), c.versionAfter) << "the database's version moves with the steps";
    // The payment systems run whether the steps succeeded or not.
    EXPECT_EQ(Count("Betalingssystemen"), 21);
  }
}

TEST_P(UpgradeRun, TheDatabasesVersionDecidesAndTheFileFollowsIt) {
  // The seed is fixed, so the damaged file has the same 3000 bytes in each run of the test and a
  // failure can be repeated.
  QByteArray garbage(3000, Qt::Uninitialized);
  QRandomGenerator gen(3000);
  for (char& c : garbage)
    c = static_cast<char>(gen.bounded(256));
  const QString ini = VersionsIniFile(AdminFolder());
  const struct {
    const char* name;
    // Empty means that the database has no version of its own, so that the file has to supply it.
    std::optional<double> database;
    std::optional<QByteArray> file;  // empty: no file
    QStringList ran;
    std::optional<double> after;  // empty: the run stops before the steps
  } cases[] = {
      {"a current database without its file", 2023.081, std::nullopt, {}, 2023.081},
      {"a current database with a damaged file", 2023.081, garbage, {}, 2023.081},
      {"a database behind an older file (a restored database)",
       2009.009,
       QByteArray("[Brevanto]\r\nDataVersion=2004.045\r\n"),
       {"2009.012", "2009.013", "2023.081"},
       2023.081},
      {"a database from before, with its file",
       std::nullopt,
       QByteArray("[Brevanto]\r\nDataVersion=2009.009\r\n"),
       {"2009.012", "2009.013", "2023.081"},
       2023.081},
      {"a database from before, without its file", std::nullopt, std::nullopt, {}, std::nullopt},
      {"a database from before, with a damaged file", std::nullopt, garbage, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Db().Execute("DELETE FROM settings");
    // The version left by the previous case is removed first and a new one written only when the
    // case has one. Without this, a case without a database version would find the 2023.081 of the
    // case before it.
    ForgetDatabaseVersion(Db());
    if (c.database)
      WriteDatabaseVersion(Db(), *c.database);
    // A run that succeeds writes this file, so it is removed before the case puts its own content
    // there or leaves it missing.
    QFile::remove(ini);
    if (c.file)
      test::WriteFile(ini, *c.file);
    NewRun();
    TRecordingRun& run = Run();
    run.Steps = ProbeSteps(kProbeVersions, {});
    // With the table emptied the count starts at 0, so payment systems added by a run that should
    // have stopped would show up in the comparison below.
    Db().Execute("DELETE FROM Betalingssystemen");
    const qint64 paymentSystems = Count("Betalingssystemen");
    const int result = run.Run();
    QStringList ran;
    for (const QStringList& r : Rows("SELECT \"key\" FROM settings WHERE \"key\" LIKE 'probe %' ORDER BY \"key\""))
      ran << r[0].mid(6);
    EXPECT_EQ(ran, c.ran);
    if (c.after) {
      EXPECT_EQ(result, kUpgradeSucceeded);
      EXPECT_EQ(ReadDatabaseVersion(Db()), *c.after);
      EXPECT_EQ(ReadFileVersion(ini), *c.after);
      // Only the damaged file is checked for its size. A section line and a version key take about
      // 34 bytes, so a file under 64 bytes cannot still hold the 3000 bytes of garbage.
      if (c.file == garbage)
        EXPECT_TRUE(test::ReadFile(ini).startsWith("[Brevanto]") && test::ReadFile(ini).size() < 64)
            << "a damaged copy is replaced whole, not kept with the key added";
    } else {
      EXPECT_EQ(result, kUpgradeFailed);
      EXPECT_TRUE(run.PreparationFailed);
      // This has to be an ASSERT, because the next check reads the first element and an empty list
      // has none.
      ASSERT_EQ(run.unhandled.size(), 1);
      EXPECT_TRUE(run.unhandled[0].contains(ini)) << run.unhandled[0].toStdString();
      EXPECT_FALSE(Db().TableExists(kDataVersionTable)) << "nothing was stored";
      EXPECT_EQ(Count("Betalingssystemen"), paymentSystems) << "nothing ran at all";
      // A missing file counts as 0 bytes, so one comparison serves both cases: 0 against 0 without
      // a file, 3000 against 3000 with the damaged one.
      EXPECT_EQ(QFile(ini).exists() ? QFile(ini).size() : 0, c.file ? c.file->size() : 0) << "the file is left alone";
    }
  }
}

TEST_P(UpgradeRun, ANewAdministrationRunsEveryStepOnce) {
  NewRun();
  TRecordingRun& first = Run();
  first.Steps = ProbeSteps(kProbeVersions, {});
  EXPECT_EQ(first.Run(), kUpgradeSucceeded);
  // Nine probe rows are expected, one for each version in the list. The same count after the
  // second run shows that no step added its row again.
  EXPECT_EQ(Count("settings", "\"key\" LIKE 'probe %'"), kProbeVersions.size());
  // The file lost, the next opening finds nothing to do.
  QFile::remove(VersionsIniFile(AdminFolder()));
  NewRun();
  TRecordingRun& second = Run();
  second.Steps = ProbeSteps(kProbeVersions, {});
  EXPECT_EQ(second.Run(), kUpgradeSucceeded);
  EXPECT_EQ(Count("settings", "\"key\" LIKE 'probe %'"), kProbeVersions.size());
  // The count alone would not show a step that started and was rolled back. No progress text for a
  // version means that none was started.
  EXPECT_TRUE(second.states.filter("Aan het bijwerken").isEmpty()) << second.states.join('\n').toStdString();
}

// "Versions.ini" is written once, when the run ends, with the last step that
// succeeded, also when a later step fails; meanwhile only the database's own
// version moves with each step.
TEST_P(UpgradeRun, TheVersionFileIsWrittenOnceWhenTheRunEnds) {
  SetVersion(2014.0);
  const QString ini = VersionsIniFile(AdminFolder());
  // Both stay empty until the second step runs. If it never ran, the comparison of databaseTijdens
  // with 2014.004 would fail, so the weaker "not equal" check on the file cannot pass unnoticed.
  std::optional<double> bestandTijdens, databaseTijdens;
  TRecordingRun& run = Run();
  run.Steps = StepsOf({"2014.004"});
  // The reading is done inside the second step, when 2014.004 is finished but the run is not. The
  // exception then ends the run, so the file must be written on the failing path too.
  run.Steps.push_back({"2014.005", [&](TUpgradeRun& u) {
                         bestandTijdens = ReadFileVersion(ini);
                         databaseTijdens = ReadDatabaseVersion(u.Db());
                         throw EDatabaseError(dbeGeneral, "planted problem");
                       }});
  EXPECT_EQ(run.Run(), kUpgradeFailed);
  EXPECT_EQ(databaseTijdens, 2014.004) << "the database's version moved with the step";
  EXPECT_NE(bestandTijdens, 2014.004) << "the file did not move during the run";
  EXPECT_EQ(ReadFileVersion(ini), 2014.004) << "the run's end wrote the last step that succeeded";
  EXPECT_DOUBLE_EQ(StoredVersion(), 2014.004);
}

TEST_P(UpgradeRun, AFailedStepLeavesNothingHalfDoneAndTheNextRunResumesThere) {
  // Step 2014.004 adds a column, an index and then fails on a planted
  // problem: the next run repeats the whole step once the problem is gone.
  DropColumn("Artikels", "editedon");
  // Both columns are taken away so that step 2014.004 has real work to do, and the checks after
  // the first run can see that it was kept.
  DropColumn("Leveranciers", "active");
  // This table works as a switch: step 2014.005 fails as long as it exists, and dropping it lets
  // the same step succeed.
  Db().Execute("CREATE TABLE blocker (x INTEGER)");
  SetVersion(2014.0);
  TRecordingRun& first = Run();
  first.Steps = StepsOf({"2014.004", "2014.006"});
  // Inserted at position 1, so the order is 2014.004, 2014.005, 2014.006. The last one must not
  // run when the middle one fails, or the stored version would pass the failed step.
  first.Steps.insert(first.Steps.begin() + 1, {"2014.005", [](TUpgradeRun& u) {
                                                 if (u.Db().TableExists("blocker"))
                                                   throw EDatabaseError(dbeGeneral, "planted problem");
                                               }});
  EXPECT_EQ(first.Run(), kUpgradeFailed);
  EXPECT_EQ(first.stepFailures, QStringList({DataVersionText(2014.005)}));
  EXPECT_DOUBLE_EQ(StoredVersion(), 2014.004);
  EXPECT_TRUE(Db().ColumnExists("Artikels", "editedon"));
  EXPECT_TRUE(Db().ColumnExists("Leveranciers", "active"));

  // The list is copied before NewRun(), so the second run does not depend on the first run's
  // object still being there.
  const std::vector<rUpgradeStep> steps = first.Steps;
  Db().Execute("DROP TABLE blocker");
  NewRun();
  TRecordingRun& second = Run();
  second.Steps = steps;
  EXPECT_EQ(second.Run(), kUpgradeSucceeded);
  // The second run starts above 2014.004, repeats 2014.005 and goes on to 2014.006.
  EXPECT_DOUBLE_EQ(StoredVersion(), 2014.006);
}

TEST_P(UpgradeRun, AStepFailureRollsItsWorkBack) {
  DropColumn("Leveranciers", "active");
  Db().Execute("INSERT INTO Leveranciers (Bedrijfsnaam, Trefwoord) VALUES ('A', 'A')");
  SetVersion(2014.0);
  TRecordingRun& run = Run();
  // The failing statement comes last on purpose: by then the step has added a column and filled
  // it, so the rollback has to undo a schema change as well as data.
  run.Steps = {{"2014.004", [](TUpgradeRun& u) {
                  u.AddWhenMissing("Leveranciers", "active", {"active BOOLEAN"});
                  u.Exec("UPDATE Leveranciers SET active = TRUE");
                  u.Exec("UPDATE Leveranciers SET no_such_column = 1");
                }}};
  EXPECT_EQ(run.Run(), kUpgradeFailed);
  EXPECT_FALSE(Db().ColumnExists("Leveranciers", "active")) << "the step's column went with its transaction";
  EXPECT_DOUBLE_EQ(StoredVersion(), 2014.0);
}

TEST_P(UpgradeRun, AFailureBeforeTheStepsCancelsTheOpening) {
  // Reference data that cannot be written end the run before the steps.
  Db().Execute("DROP TABLE isolanden");
  // The table exists but has just one column, of type INTEGER, so writing the countries fails in
  // the preparation and not in a step.
  Db().Execute("CREATE TABLE isolanden (ISOCode INTEGER)");
  TRecordingRun& run = Run();
  run.Steps = ProbeSteps({"2003.16"}, {});
  EXPECT_EQ(run.Run(), kUpgradeFailed);
  EXPECT_TRUE(run.PreparationFailed);
  EXPECT_EQ(run.unhandled.size(), 1);
  EXPECT_EQ(Count("settings"), 0) << "no step ran";
  EXPECT_EQ(Count("Betalingssystemen"), 0) << "and no payment system either";
  // Both readings must still be 0: a version written here would make the next run skip steps that
  // never ran.
  EXPECT_EQ(ReadDatabaseVersion(Db()), 0.0) << "the version stays where it was";
  EXPECT_EQ(StoredVersion(), 0.0);
}

// Another workstation holds a row the run must change (a record in edit,
// its own upgrade of the same administration): the run says the
// administration is busy and stops, without counting a failed step (not even
// among the oldest nine, whose failure the next step's version would cover
// for good), and the next run does the work.
TEST_P(UpgradeRun, WhatAnotherWorkstationHoldsMakesTheRunSayBusyAndTheNextRunDoesIt) {
  Db().Execute("INSERT INTO settings (\"key\", value) VALUES ('held', 'before')");
  const QStringList versions = {"2003.16", "2004.019", "2009.012"};
  std::vector<rUpgradeStep> steps = ProbeSteps(versions, {});
  // The first step writes its probe row and only then touches the held row. An empty probe list
  // afterwards shows that the work done before the block was rolled back.
  steps[0].body = [](TUpgradeRun& u) {
    u.Exec("INSERT INTO settings (\"key\", value) VALUES ('probe 2003.16', 'ran')");
    u.Exec("UPDATE settings SET value = 'ran' WHERE \"key\" = 'held'");
  };
  const auto probes = [this] {
    QStringList ran;
    for (const QStringList& r : Rows("SELECT \"key\" FROM settings WHERE \"key\" LIKE 'probe %' ORDER BY \"key\""))
      ran << r[0].mid(6);
    return ran;
  };
  SetVersion(0);
  {
    // The second writer keeps its change to the row open, which blocks the first step. It must
    // exist until the checks are done and is released before the next run.
    test::TOtherWriter other(Params(), "UPDATE settings SET value = 'other' WHERE \"key\" = 'held'", false);
    ASSERT_TRUE(other.Holds());
    TRecordingRun& run = Run();
    run.Steps = steps;
    run.RunStepsOnly();
    EXPECT_TRUE(run.Busy);
    EXPECT_FALSE(run.UpgradeGeslaagd) << "the opening does not go on";
    EXPECT_TRUE(run.plainErrors.isEmpty()) << run.plainErrors.join('\n').toStdString();
    EXPECT_TRUE(run.stepFailures.isEmpty());
    ASSERT_EQ(run.messages.size(), 1);
    // Only the message number in front of the bar is compared, so the wording may change.
    EXPECT_TRUE(run.messages[0].startsWith("30821|")) << run.messages[0].toStdString();
    EXPECT_EQ(probes(), QStringList()) << "no step after it ran";
    EXPECT_DOUBLE_EQ(StoredVersion(), 0);
    EXPECT_TRUE(other.Release());
  }
  // On a server, a step whose program stops sending while it holds its
  // transaction loses its session, and with it what it holds.
  QString limit;
  // The setting is read inside the step, where the limit applies. On the other engine limit stays
  // empty and is not checked.
  steps[1].body = [&limit](TUpgradeRun& u) {
    u.Exec("INSERT INTO settings (\"key\", value) VALUES ('probe 2004.019', 'ran')");
    if (u.Db().Engine() == dePostgreSQL)
      limit = u.Db().Execute("SHOW idle_in_transaction_session_timeout").Scalar().ToText();
  };
  NewRun();
  Run().Steps = steps;
  Run().RunStepsOnly();
  if (Engine() == dePostgreSQL) {
    EXPECT_EQ(limit, "30s");
    // In PostgreSQL a value of 0 switches this timeout off, so the limit of 30 seconds must not
    // reach the connection the test itself uses.
    EXPECT_EQ(Db().Execute("SHOW idle_in_transaction_session_timeout").Scalar().ToText(), "0")
        << "the program's own sessions keep their edits as long as the user needs";
  }
  EXPECT_FALSE(Run().Busy);
  EXPECT_TRUE(Run().messages.isEmpty());
  EXPECT_EQ(probes(), versions);
  // The value is neither 'before' nor 'other', so the repeated step did its update after the row
  // came free.
  EXPECT_EQ(Value("SELECT value FROM settings WHERE \"key\" = 'held'"), "ran");
  EXPECT_DOUBLE_EQ(StoredVersion(), 2009.012);

  // Busy before the steps: the same message, no general error report.
  Db().Execute("INSERT INTO Verkoophandelingen (Datum, CreatedOn) VALUES (NULL, ?)", {QDateTime::currentDateTime()});
  const QString sale = Value("SELECT MAX(Nummer) FROM Verkoophandelingen");
  // A sale without a date is a row the run fills in before its steps, so holding it blocks the
  // preparation. The held statement sets the date to NULL again and the sale still needs filling.
  test::TOtherWriter other(Params(), "UPDATE Verkoophandelingen SET Datum = NULL WHERE Nummer = " + sale, false);
  ASSERT_TRUE(other.Holds());
  NewRun();
  Run().Steps = steps;
  EXPECT_EQ(Run().Run(), kUpgradeFailed);
  EXPECT_TRUE(Run().PreparationFailed);
  EXPECT_TRUE(Run().Busy);
  EXPECT_TRUE(Run().unhandled.isEmpty()) << Run().unhandled.join('\n').toStdString();
  ASSERT_EQ(Run().messages.size(), 1);
  EXPECT_TRUE(Run().messages[0].startsWith("30821|")) << Run().messages[0].toStdString();
  EXPECT_TRUE(other.Release());
}

TEST_P(UpgradeRun, MissingSaleDatesAreFilledFromTheCreationTime) {
  // The first sale was made at 23:59:58 on 4 March 2021 and must get that same day, with the time
  // cut off and not rounded up. The second keeps its own date although its creation time is two
  // years later.
  Db().Execute(
      "INSERT INTO Verkoophandelingen (Datum, CreatedOn) VALUES (NULL, ?), (?, ?)",
      {QDateTime(QDate(2021, 3, 4), QTime(23, 59, 58)), QDate(2020, 1, 1), QDateTime(QDate(2022, 1, 1), QTime(1, 0))});
  TRecordingRun& run = Run();
  // With no steps at all, the filled dates can only come from the fixed part of the run.
  run.Steps = {};
  EXPECT_EQ(run.Run(), kUpgradeSucceeded);
  EXPECT_EQ(Rows("SELECT Datum FROM Verkoophandelingen ORDER BY Datum"),
            QList<QStringList>({{"2020-01-01"}, {"2021-03-04"}}));
}

TEST_P(UpgradeRun, WorkOutsideTheDatabaseFollowsTheStepsOutcome) {
  // A failed step takes back the files it made and moves nothing after its
  // commit; a successful one does the work that waits for its commit.
  QStringList done;
  const auto step = [&done](bool fail) {
    // The inner function takes fail by value because it outlives the call that made it; done is a
    // local of the test and still exists when the steps run.
    return [&done, fail](TUpgradeRun& u) {
      u.OnRollback([&done] { done << "undone"; });
      u.AfterCommit([&done] { done << "after commit"; });
      if (fail)
        throw EDatabaseError(dbeGeneral, "failed");
    };
  };
  SetVersion(2020.0);
  Run().Steps = {{"2020.004", step(false)}, {"2020.006", step(true)}};
  EXPECT_EQ(Run().Run(), kUpgradeFailed);
  // Each step registers both callbacks, yet each leaves one entry: 2020.004 commits and never
  // undoes, 2020.006 fails and never reaches its work after the commit.
  EXPECT_EQ(done, QStringList({"after commit", "undone"}));
  EXPECT_DOUBLE_EQ(StoredVersion(), 2020.004);
}
