// Database backups in three generations per kind and their restore, on both
// engines, with the rows compared before and after.
#include "data/maintenance/D_AutoDBBackupTerug.h"
#include "data/datamodule/MBTable.h"
#include "data/administrations/U_Archief.h"
#include "data/maintenance/U_DBCheck.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/U_DatabaseBackups.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbCopy.h"
#include "schema/U_DataVersion.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QThread>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// An open administration on the engine of the test: a local one, or its data
// copied into a fresh database of the test cluster.
class DatabaseBackups : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(admin.Verbinden());
    admin.VersieActueel();
    TDataMod_Ord& dm = admin.DataMod();
    if (GetParam() == dePostgreSQL) {
      pg = test::FreshDatabaseParams(dePostgreSQL, admin.Folder());
      TDbConnection::CreateDatabase(pg);
      {
        auto doel = TDbConnection::Open(pg);
        CopyDatabase(dm.EDBDatabase.Connection(), *doel);
      }
      dm.EDBEngine.Claim.Loslaten();
      dm.EDBDatabase.Close();
      dm.EDBDatabase.SetParams(pg);
      dm.EDBDatabase.Open();
      ASSERT_TRUE(dm.EDBEngine.Claim.Nemen(dm.EDBDatabase, GeefDatabaseMap()));
    }
  }
  void TearDown() override {
    if (GetParam() == dePostgreSQL) {
      admin.DataMod().EDBEngine.SetActive(false);
      admin.DataMod().EDBDatabase.Close();
      TDbConnection::DropDatabase(pg);
    }
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  void Klant(const QString& naam) { Db().Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES (?)", {naam}); }
  QStringList Klanten() {
    QStringList namen;
    for (const auto& rij : Db().Execute("SELECT Nummer, Bedrijfsnaam FROM Klanten ORDER BY Nummer").rows)
      namen << rij[0].ToText() + "=" + rij[1].ToText();
    return namen;
  }

  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  TDbConnectionParams pg;
};

TEST_P(DatabaseBackups, ThreeGenerationsAndTheChosenOneIsRestored) {
  Klant("Een");
  MaakElevateDBBackup(edbtUpdate);
  const QStringList na1 = Klanten();
  Klant("Twee");
  MaakElevateDBBackup(edbtUpdate);
  Klant("Drie");
  MaakElevateDBBackup(edbtUpdate);
  Klant("Vier");
  MaakElevateDBBackup(edbtUpdate);  // the first one is dropped now
  Klant("Vijf");
  Db().Execute("DELETE FROM Klanten WHERE Bedrijfsnaam = 'Een'");
  for (int g = 1; g <= 3; ++g)
    EXPECT_TRUE(QFileInfo::exists(GeefBackupNaam(edbtUpdate, g))) << g;
  EXPECT_FALSE(QFileInfo::exists(GeefBackupNaam(edbtStandaad, 1))) << "each kind keeps its own";
  EXPECT_EQ(QDir(QFileInfo(GeefBackupNaam(edbtUpdate, 1)).absolutePath()).entryList(QDir::Files).size(), 3)
      << "no part-written file is left";

  // The third generation: the backup made after "Twee".
  ASSERT_TRUE(RestoreElevateDBBackup("dbbackup-update-old-old"));
  EXPECT_EQ(Klanten().size(), 2);
  EXPECT_EQ(Klanten().first(), na1.first());
  EXPECT_TRUE(Klanten().last().endsWith("=Twee"));
  EXPECT_TRUE(admin.DataMod().Klanten_Table->Active()) << "the tables are open again";
  EXPECT_TRUE(admin.DataMod().EDBEngine.Claim.Gehouden());
  EXPECT_FALSE(admin.DataMod().EDBEngine.Claim.IsExclusief());

  // New numbers follow the restored rows' numbers.
  Klant("Zes");
  EXPECT_EQ(Klanten().size(), 3);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(DatabaseBackups, ARestoreIsRefusedWhileAnotherWorkstationHasItOpen) {
  Klant("Een");
  MaakElevateDBBackup(edbtDBCheck);
  Klant("Twee");
  const QStringList voor = Klanten();
  auto verbinding = admin.DataMod().EDBDatabase.NewConnection();
  TAdminClaim ander;
  ASSERT_TRUE(ander.Nemen(*verbinding, GeefDatabaseMap()));
  scope->AnswerButton(1);
  EXPECT_FALSE(RestoreElevateDBBackup("dbbackup-dbcheck"));
  EXPECT_TRUE(scope->Shown(30810));
  EXPECT_EQ(Klanten(), voor);
}

// A restore inside another exclusive scope (the window that offers it holds
// one): the inner scope leaves the access exclusive, also after the server
// restore replaced the session, and the outer scope gives it back.
TEST_P(DatabaseBackups, ARestoreInsideAnExclusiveScopeKeepsTheAccessExclusiveOnItsNewSession) {
  Klant("Een");
  MaakElevateDBBackup(edbtDBCheck);
  Klant("Twee");
  TAdminClaim& claim = admin.DataMod().EDBEngine.Claim;
  auto verbinding = admin.DataMod().EDBDatabase.NewConnection();
  {
    TExclusieveToegang buiten;
    ASSERT_TRUE(buiten.Verkregen());
    {
      TExclusieveToegang binnen;
      ASSERT_TRUE(binnen.Verkregen());
    }
    EXPECT_TRUE(claim.IsExclusief()) << "an inner scope leaves the outer one's access exclusive";
    TAdminClaim ander;
    EXPECT_FALSE(ander.Nemen(*verbinding, GeefDatabaseMap()));
    // The server swaps databases only while nobody else is connected.
    verbinding.reset();

    ASSERT_TRUE(RestoreElevateDBBackup("dbbackup-dbcheck"));
    EXPECT_EQ(Klanten().size(), 1);
    EXPECT_TRUE(claim.Gehouden());
    EXPECT_TRUE(claim.IsExclusief());
    verbinding = admin.DataMod().EDBDatabase.NewConnection();
    if (GetParam() == dePostgreSQL) {
      // The locks are the new session's own.
      const auto pid = Db().Execute("SELECT pg_backend_pid()").Scalar().ToInt64();
      const auto locks =
          verbinding->Execute("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = ?", {TDbValue(pid)});
      EXPECT_EQ(locks.Scalar().ToInt64(), 2) << "shared and exclusive, on the session that now serves the tables";
    }
    EXPECT_FALSE(ander.Nemen(*verbinding, GeefDatabaseMap())) << "nobody gets in after the restore";
  }
  EXPECT_FALSE(claim.IsExclusief());
  EXPECT_TRUE(claim.Gehouden());
  TAdminClaim ander;
  EXPECT_TRUE(ander.Nemen(*verbinding, GeefDatabaseMap())) << "the outer scope gave the access back";
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

// The administration closed and opened again inside a scope of exclusive
// access (the backup does so before it packs): at no moment can another
// workstation take a claim, and the new session holds the claim afterwards.
TEST_P(DatabaseBackups, TheExclusiveAccessOutlivesAReopeningInsideItsScope) {
  TDataMod_Ord& dm = admin.DataMod();
  TAdminClaim& claim = dm.EDBEngine.Claim;
  auto verbinding = dm.EDBDatabase.NewConnection();
  const TDbConnectionParams params = dm.EDBDatabase.Params();
  TAdminClaim ander;
  {
    TExclusieveToegang toegang;
    ASSERT_TRUE(toegang.Verkregen());
    dm.EDBEngine.SetActive(false);
    EXPECT_FALSE(dm.EDBDatabase.Connected());
    EXPECT_FALSE(ander.Nemen(*verbinding, GeefDatabaseMap())) << "closed, the administration is still held";
    dm.EDBEngine.SetActive(true);
    dm.EDBDatabase.SetParams(params);
    dm.EDBDatabase.Open();
    ASSERT_TRUE(claim.Nemen(dm.EDBDatabase, GeefDatabaseMap()));
    EXPECT_TRUE(claim.IsExclusief());
    EXPECT_FALSE(ander.Nemen(*verbinding, GeefDatabaseMap())) << "opened again, still held";
    Klant("Binnen");
  }
  EXPECT_TRUE(claim.Gehouden());
  EXPECT_FALSE(claim.IsExclusief());
  ASSERT_TRUE(ander.Nemen(*verbinding, GeefDatabaseMap())) << "the scope gave the access back";
  EXPECT_FALSE(claim.Exclusief()) << "the new session holds its shared claim: others see it";
  ander.Loslaten();
  EXPECT_TRUE(claim.Exclusief());
  claim.Gedeeld();
  if (GetParam() == dePostgreSQL) {
    // The server ends a closed session a moment after the client left it.
    const auto pid = Db().Execute("SELECT pg_backend_pid()").Scalar().ToInt64();
    const auto andere = [&] {
      return verbinding
          ->Execute(
              "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid <> ? AND pid <> "
              "pg_backend_pid() AND database = (SELECT oid FROM pg_database WHERE datname = current_database())",
              {TDbValue(pid)})
          .Scalar()
          .ToInt64();
    };
    QElapsedTimer klok;
    klok.start();
    while (andere() > 0 && klok.elapsed() < 5000)
      QThread::msleep(20);
    EXPECT_EQ(andere(), 0) << "the old session is gone with its locks";
  }
}

// A counter below the highest number in its column would hand a number out
// again: the check's table repair raises it and says so.
TEST_P(DatabaseBackups, TheCheckRepairsALoweredIdentityCounter) {
  for (int i = 0; i < 30; ++i)
    Klant(QString("Klant %1").arg(i));
  const qint64 hoogste = Db().Execute("SELECT max(Nummer) FROM Klanten").Scalar().ToInt64();
  Db().RestartIdentity("Klanten", "Nummer", 3);
  QStringList log;
  TDBCheck check;
  check.Log = [&](const QString& regel) { log << regel; };
  ASSERT_TRUE(check.Uitvoeren(rDBCheckOpties()));
  const QStringList gemeld = log.filter("identity counter raised", Qt::CaseInsensitive);
  ASSERT_EQ(gemeld.size(), 1) << log.join("\n").toStdString();
  EXPECT_TRUE(gemeld.first().contains("Nummer", Qt::CaseInsensitive)) << gemeld.first().toStdString();
  Klant("Nieuw");
  EXPECT_GT(Db().Execute("SELECT Nummer FROM Klanten WHERE Bedrijfsnaam = 'Nieuw'").Scalar().ToInt64(), hoogste);
  EXPECT_EQ(Db().Execute("SELECT count(*) FROM Klanten").Scalar().ToInt64(), 31);

  // A sound counter is left alone and not reported.
  log.clear();
  TDBCheck nogmaals;
  nogmaals.Log = [&](const QString& regel) { log << regel; };
  ASSERT_TRUE(nogmaals.Uitvoeren(rDBCheckOpties()));
  EXPECT_TRUE(log.filter("identity counter", Qt::CaseInsensitive).isEmpty()) << log.join("\n").toStdString();
}

// A backup is read back whole: a damaged block of table data is found when
// the backup is made or restored, not on the day it is needed.
TEST_P(DatabaseBackups, ABackupWithADamagedDataBlockIsRefused) {
  Db().StartTransaction();
  for (int i = 0; i < 20000; ++i)
    Klant(QString("Klant %1 met een wat langere naam zodat de gegevens ruim zijn").arg(i * 7919 % 20011));
  Db().Commit();
  MaakElevateDBBackup(edbtDBCheck);
  const QString bestand = GeefBackupNaam(edbtDBCheck, 1);
  QFile f(bestand);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray inhoud = f.readAll();
  // Well inside the data, past the table of contents at the start (which
  // holds the definitions of every table, index and trigger).
  const qsizetype plek = inhoud.size() * 9 / 10;
  for (qsizetype i = plek; i < plek + 256; ++i)
    inhoud[i] = static_cast<char>(inhoud[i] ^ 0xA5);
  f.seek(0);
  f.write(inhoud);
  f.close();
  EXPECT_THROW(DatabaseBackupControleren(GetParam(), bestand, {}), EDatabaseError);
  const qint64 voor = Db().Execute("SELECT count(*) FROM Klanten").Scalar().ToInt64();
  EXPECT_THROW(RestoreElevateDBBackup("dbbackup-dbcheck"), EDatabaseError);
  EXPECT_EQ(Db().Execute("SELECT count(*) FROM Klanten").Scalar().ToInt64(), voor);
}

TEST_P(DatabaseBackups, AMissingOrDamagedBackupLeavesTheDatabaseAsItWas) {
  Klant("Een");
  const QStringList voor = Klanten();
  EXPECT_FALSE(RestoreElevateDBBackup("dbbackup-standard"));
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  MaakElevateDBBackup(edbtStandaad);
  QFile bestand(GeefBackupNaam(edbtStandaad, 1));
  ASSERT_TRUE(bestand.open(QIODevice::ReadWrite));
  const qint64 grootte = bestand.size();
  bestand.resize(grootte / 2);
  bestand.close();
  EXPECT_THROW(RestoreElevateDBBackup("dbbackup-standard"), EDatabaseError);
  EXPECT_EQ(Klanten(), voor);
  EXPECT_FALSE(admin.DataMod().EDBEngine.Claim.IsExclusief());
}

TEST_P(DatabaseBackups, AFailedBackupKeepsTheGenerations) {
  MaakElevateDBBackup(edbtStandaad);
  const QString een = GeefBackupNaam(edbtStandaad, 1);
  const auto tijd = QFileInfo(een).lastModified();
  // The backup cannot be written: its part-file place is taken by a folder.
  QDir().mkpath(een + ".part/x");
  EXPECT_THROW(MaakElevateDBBackup(edbtStandaad), EDatabaseError);
  EXPECT_TRUE(QFileInfo::exists(een));
  EXPECT_EQ(QFileInfo(een).lastModified(), tijd);
  EXPECT_FALSE(QFileInfo::exists(GeefBackupNaam(edbtStandaad, 2)));
}

TEST_P(DatabaseBackups, TheWindowShowsWhatIsThereAndRestoresTheChosenGeneration) {
  Klant("Een");
  MaakElevateDBBackup(edbtUpdate);
  Klant("Twee");
  MaakElevateDBBackup(edbtUpdate);
  Klant("Drie");
  MaakElevateDBBackup(edbtUpdate);
  Klant("Vier");
  {
    TAutoDBBackupTerug_Dialoog venster;
    ASSERT_EQ(venster.Rijen.size(), 4);
    EXPECT_EQ(venster.Rijen[3].size(), 2);
    for (QRadioButton* knop : venster.Rijen[0])
      EXPECT_TRUE(knop->isHidden()) << "no backup of that kind";
    for (QRadioButton* knop : venster.Rijen[2]) {
      EXPECT_FALSE(knop->isHidden());
      EXPECT_TRUE(knop->text().endsWith(")"));
    }
    EXPECT_TRUE(venster.CheckBox_BackupMaken->isChecked());
    // Nothing chosen: nothing happens.
    venster.Button_TerugzettenClick();
    EXPECT_TRUE(scope->Dialogs().isEmpty());

    venster.Rijen[2][2]->setChecked(true);
    scope->AnswerButton(100);  // "&Ja"
    venster.Button_TerugzettenClick();
  }
  EXPECT_TRUE(scope->Shown(30986));
  ASSERT_EQ(Klanten().size(), 1) << "the third generation: the backup made after the first row";
  EXPECT_TRUE(Klanten().first().endsWith("=Een"));
  EXPECT_TRUE(QFileInfo::exists(GeefBackupNaam(edbtRestoreDBBackup, 1))) << "the state before was saved";

  // The backup of that state, chosen in the last row with the box ticked, is
  // the one restored, though the preliminary backup pushed it down.
  Klant("Vijf");
  {
    TAutoDBBackupTerug_Dialoog venster;
    ASSERT_FALSE(venster.Rijen[3][0]->isHidden());
    EXPECT_TRUE(venster.Rijen[3][1]->isHidden());
    venster.Rijen[3][0]->setChecked(true);
    scope->AnswerButton(100);  // "&Ja"
    venster.Button_TerugzettenClick();
  }
  EXPECT_EQ(Klanten().size(), 4);
  EXPECT_TRUE(Klanten().last().endsWith("=Vier"));
}

TEST_P(DatabaseBackups, TheWindowAsksFirstAndNoChangesNothing) {
  Klant("Een");
  MaakElevateDBBackup(edbtDBCheck);
  Klant("Twee");
  TAutoDBBackupTerug_Dialoog venster;
  venster.Rijen[1][0]->setChecked(true);
  scope->AnswerButton(101);  // "&Nee"
  venster.Button_TerugzettenClick();
  EXPECT_EQ(Klanten().size(), 2);
  EXPECT_FALSE(QFileInfo::exists(GeefBackupNaam(edbtRestoreDBBackup, 1)));
}

// Waits, inside a form's own modal loop, until the form closes itself.
void TotHetVensterSluit(QDialog& venster) {
  QElapsedTimer t;
  t.start();
  while (venster.isVisible() && t.elapsed() < 120000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

TEST_P(DatabaseBackups, AnOpeningThatUpgradesBacksUpTheDatabaseAsItWasBeforeTheSteps) {
  Klant("Voor");
  // One step behind: the opening brings the data up to date, after the
  // backup of kind "update" and before the automatic check.
  admin.VersieZetten(cCurrentDataVersion - 0.001);
  scope->AnswerForm(0, TotHetVensterSluit);  // the upgrade closes itself
  scope->AnswerForm(0, TotHetVensterSluit);  // so does the automatic check
  ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
  EXPECT_EQ(scope->Forms(), QStringList({"UpgradingDialoog", "DBCheckDialoog"}));
  EXPECT_DOUBLE_EQ(DataVersionFromText(ReadDataVersionText(VersionsIniFile(admin.Folder()))), cCurrentDataVersion);
  ASSERT_TRUE(QFileInfo::exists(GeefBackupNaam(edbtUpdate, 1)));
  EXPECT_FALSE(QFileInfo::exists(GeefBackupNaam(edbtUpdate, 2))) << "one run, one backup";

  // The backup holds the data as the opening found it.
  Klant("Na");
  // The restored database is one step behind again (its own version says
  // so, whatever the file beside it says): the reopening brings it up to date.
  scope->AnswerForm(0, TotHetVensterSluit);
  scope->AnswerForm(0, TotHetVensterSluit);
  ASSERT_TRUE(RestoreElevateDBBackup("dbbackup-update"));
  ASSERT_EQ(Klanten().size(), 1);
  EXPECT_TRUE(Klanten().first().endsWith("=Voor"));
  EXPECT_EQ(scope->Forms().mid(2), QStringList({"UpgradingDialoog", "DBCheckDialoog"}));
  EXPECT_EQ(ReadDatabaseVersion(admin.DataMod().EDBDatabase.Connection()), cCurrentDataVersion);
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseBackups, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// The rotation on its own: files only.
TEST(DatabaseBackupGeneraties, RotationFollowsWhatIsThere) {
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  ASSERT_TRUE(admin.Verbinden());
  const auto maak = [](int g, const QByteArray& inhoud) {
    QDir().mkpath(QFileInfo(GeefBackupNaam(edbtDBCheck, g)).absolutePath());
    QFile f(GeefBackupNaam(edbtDBCheck, g));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhoud);
  };
  const auto inhoud = [](int g) {
    QFile f(GeefBackupNaam(edbtDBCheck, g));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("-");
  };
  // Generation 3 without 2: 3 stays, 1 becomes 2.
  maak(1, "a");
  maak(3, "c");
  BackupGeneratiesDoorschuiven(edbtDBCheck);
  EXPECT_EQ(inhoud(1), "-");
  EXPECT_EQ(inhoud(2), "a");
  EXPECT_EQ(inhoud(3), "c");
  // Generations 1 and 2: 2 goes to 3, 1 to 2.
  maak(1, "n");
  BackupGeneratiesDoorschuiven(edbtDBCheck);
  EXPECT_EQ(inhoud(1), "-");
  EXPECT_EQ(inhoud(2), "n");
  EXPECT_EQ(inhoud(3), "a");
}

}  // namespace
