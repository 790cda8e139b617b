// Backups, restores and history archives of an administration of real size,
// made by the benchmark data generator, kept on this workstation and on its
// own database server: every row of every table, every identity counter and
// the files beside the database come back as they were, and while the
// backup packs, another workstation (a program of its own) stays out.
#include "data/administrations/U_DbVerbinding.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_InkoopEnVerkoopOpNulZetten.h"
#include "data/maintenance/U_DatabaseBackups.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"
#include "shell/services/U_CentralModule.h"
#include "shell/services/U_Reservekopie.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestDbServer.h"
#include "support/core/U_TestVertaling.h"
#include "support/core/U_TestWerknemers.h"
#include "support/core/U_TestWerkplek.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace brevanto;
using test::ReadFile;
using test::WriteFile;

namespace {

// Real enough that every table holds thousands of rows and the packing takes
// a while, small enough that each test runs in seconds.
constexpr test::rBenchGrootte kGrootte{3000, 2000, 6000};

QString Meldingen(const test::TScriptedPresenter& p) {
  QStringList all;
  for (const auto& d : p.Dialogs())
    all << d.footer + ": " + d.instruction + " / " + d.content;
  return all.join("\n");
}

// The files beside the database that a backup carries along.
const QList<std::pair<QString, QByteArray>>& Bestanden() {
  static const QList<std::pair<QString, QByteArray>> bestanden{
      {"notes.txt", "notes"},
      {"texts/a.txt", "text a"},
      {"archive/Klant 17/factuur 2021-0007.pdf", QByteArray(300 * 1024, 'p')},
      {"pictures/artikel 1.jpg", QByteArray(150 * 1024, 'j')},
  };
  return bestanden;
}

// An administration made by the generator and opened by the program, kept
// locally or moved to its own database server the way the program moves one.
class EchteGrootte : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.IsValid());
    QString fout;
    const QString sjabloon = test::BenchAdministratieSjabloon(kGrootte, fout);
    ASSERT_FALSE(sjabloon.isEmpty()) << fout.toStdString();
    ASSERT_TRUE(map.isValid());
    // Reachable by the server account (temporary folders are private).
    QFile::setPermissions(map.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther);
    folder = map.filePath("Winkel");
    ASSERT_TRUE(CopyFolderTree(sjabloon, folder, false));
    // A real administration's marker: the backup command opens it again.
    WriteFile(folder + "/bradmin.ini", "");
    for (const auto& [naam, inhoud] : Bestanden())
      WriteFile(folder + "/" + naam, inhoud);

    admin = std::make_unique<test::TTestAdministratie>(false, folder);
    ASSERT_TRUE(admin->Verbinden()) << Meldingen(*scope).toStdString();
    admin->VersieActueel();
    if (GetParam() == dePostgreSQL) {
      const QString id = "BR20000170";
      const int poort = server.Register(id, folder);
      SetAdminID(id);
      SetAdminRemoteAddress("127.0.0.1");
      SetAdminRemotePort(QString::number(poort));
      QString uitvoer;
      ASSERT_EQ(server.Start(id, &uitvoer), 0) << uitvoer.toStdString();
      admin->Herstarten(true);
      ASSERT_TRUE(admin->Verbinden()) << Meldingen(*scope).toStdString();
      ASSERT_EQ(AdminIniOphalen("AdminStore"), "server");
    }
    ASSERT_EQ(Db().Engine(), GetParam());
    ASSERT_TRUE(admin->DataMod().BestandenOpenen(false, false)) << Meldingen(*scope).toStdString();
    admin->Central().AdministratieNaam = "Winkel";
    // As an administration in use: its administrator added by the program's
    // first opening, its web shop on the current engine.
    test::WerknemerToevoegen({1, "Administrator", WachtwoordCoderen(StandaardBeheerderWachtwoord()), true, true});
    InstellingOpslaan("WShop_Engine_Tarvelle", "TRUE");
  }
  TDbConnection& Db() { return admin->DataMod().EDBDatabase.Connection(); }
  qint64 Tel(const QString& sql, const QList<TDbValue>& waarden = {}) {
    return Db().Execute(sql, waarden).Scalar().ToInt64();
  }

  // What the backup carried of the administration: its database, as a local
  // one, and its files.
  void VergelijkMetKopie(const QString& kopie, const test::TDatabaseInhoud& voor) {
    for (const auto& [naam, inhoud] : Bestanden())
      EXPECT_EQ(ReadFile(kopie + "/" + naam), inhoud) << naam.toStdString();
    auto db = TDbConnection::Open(LokaleVerbinding(kopie + "/db"));
    EXPECT_EQ(db->Engine(), deSQLite) << "a backup restores as a local administration";
    EXPECT_EQ(test::InhoudVerschil(voor, test::DatabaseInhoud(*db)).toStdString(), "");
    // The next customer gets a number never handed out before.
    const qint64 hoogste = voor.value("klanten").tellers.value("nummer");
    db->Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES ('Na het terugzetten')");
    EXPECT_EQ(db->Execute("SELECT Nummer FROM Klanten WHERE Bedrijfsnaam = 'Na het terugzetten'").Scalar().ToInt64(),
              hoogste + 1);
  }

  test::TTestDbServer server;  // first made, last gone: stops every server
  test::TVertaling vertaling;
  test::TScriptedPresenterScope scope;
  QTemporaryDir map;
  QString folder;
  std::unique_ptr<test::TTestAdministratie> admin;
};

TEST_P(EchteGrootte, ABackupRestoresEveryRowCounterAndFile) {
  const test::TDatabaseInhoud voor = test::DatabaseInhoud(Db());
  ASSERT_GE(test::RijenTotaal(voor), kGrootte.articles + 2 * kGrootte.customers + kGrootte.salesLines);
  // The generated articles and the order surcharge article the opening made.
  ASSERT_EQ(voor.value("artikels").rijen.size(), kGrootte.articles + 1);

  const QString archief = map.filePath("Winkel.brz");
  ASSERT_TRUE(MaakReservekopie(archief, false, false)) << Meldingen(*scope).toStdString();
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << Meldingen(*scope).toStdString();
  EXPECT_TRUE(admin->DataMod().Klanten_Table->Active()) << "the tables are open again";
  EXPECT_EQ(test::InhoudVerschil(voor, test::DatabaseInhoud(Db())).toStdString(), "")
      << "the backup changed the live administration";

  const QString kopie = ReservekopieUitpakken(archief, {map.filePath("admins"), "Winkel.bradmin", false});
  ASSERT_EQ(kopie, map.filePath("admins/Winkel.bradmin")) << Meldingen(*scope).toStdString();
  VergelijkMetKopie(kopie, voor);
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << Meldingen(*scope).toStdString();
}

// The history window archives the administration first and then removes the
// old sales: the archive, opened as history, holds every sale as it was,
// the live administration only the later ones with their lines.
TEST_P(EchteGrootte, TheHistoryArchiveHoldsEverySaleTheZeroingRemoved) {
  const QDate grens(2021, 12, 31);
  const test::TDatabaseInhoud voor = test::DatabaseInhoud(Db());
  const qint64 verkopen = Tel("SELECT count(*) FROM Verkoophandelingen");
  const qint64 blijven = Tel("SELECT count(*) FROM Verkoophandelingen WHERE Datum > ?", {grens});
  const qint64 regelsBlijven =
      Tel("SELECT count(*) FROM Verkoop WHERE Verkoophandelingnr IN (SELECT Nummer FROM Verkoophandelingen WHERE Datum "
          "> ?)",
          {grens});
  ASSERT_GT(blijven, 0);
  ASSERT_LT(blijven, verkopen);

  const QString archief = GeefHistorieMap() + "/Winkel (31-12-2021).brhz";
  TInkoopEnVerkoopOpNulZettenDialoog venster;
  venster.CheckBox_Verkoop->setChecked(true);
  venster.CheckBox_OpenBehouden->setChecked(false);
  venster.Radio_Datum->setChecked(true);
  venster.DateEdit_Datum->setDate(grens);
  scope->AnswerFileDialog({archief});
  scope->AnswerButton(100);  // yes, remove the sales
  EXPECT_TRUE(venster.Button_AccepterenClick()) << Meldingen(*scope).toStdString();
  ASSERT_TRUE(QFileInfo::exists(archief));
  EXPECT_EQ(Tel("SELECT count(*) FROM Verkoophandelingen"), blijven);
  EXPECT_EQ(Tel("SELECT count(*) FROM Verkoop"), regelsBlijven);
  EXPECT_EQ(Tel("SELECT count(*) FROM Artikels WHERE Omschrijving <> 'Ordertoeslag'"), kGrootte.articles)
      << "only the sales go";

  scope->Clear();
  const QString kopie =
      ReservekopieUitpakken(archief, {GeefHistorieTempMap(), "History - Winkel (31-12-2021)", /*historie=*/true});
  ASSERT_FALSE(kopie.isEmpty()) << Meldingen(*scope).toStdString();
  VergelijkMetKopie(kopie, voor);
}

// The database backup of the check and the upgrade, restored over an
// administration changed since: every table is as it was at the backup.
TEST_P(EchteGrootte, TheDatabaseBackupRestoresEveryRowOverLaterChanges) {
  const test::TDatabaseInhoud voor = test::DatabaseInhoud(Db());
  MaakElevateDBBackup(edbtStandaad);
  Db().Execute("DELETE FROM Verkoop WHERE Verkoophandelingnr % 3 = 0");
  Db().Execute("UPDATE Artikels SET Omschrijving = 'gewijzigd' WHERE Nummer % 2 = 0");
  Db().Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES ('Later')");
  ASSERT_FALSE(test::InhoudVerschil(voor, test::DatabaseInhoud(Db())).isEmpty());

  ASSERT_TRUE(RestoreElevateDBBackup("dbbackup-standard")) << Meldingen(*scope).toStdString();
  EXPECT_EQ(Db().Engine(), GetParam());
  EXPECT_EQ(test::InhoudVerschil(voor, test::DatabaseInhoud(Db())).toStdString(), "");
  EXPECT_TRUE(admin->DataMod().Klanten_Table->Active()) << "the tables are open again";
  EXPECT_TRUE(admin->DataMod().EDBEngine.Claim.Gehouden());
  EXPECT_FALSE(admin->DataMod().EDBEngine.Claim.IsExclusief());
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << Meldingen(*scope).toStdString();
}

// The backup command holds the administration for itself until it ends:
// another workstation, a program of its own, that tries to open it and post
// while the archive is packed is refused, on this workstation's file and on
// the server; what is packed is the administration as it was; once the
// command has ended the other workstation opens it and posts.
TEST_P(EchteGrootte, NobodyElseOpensTheAdministrationWhileTheBackupPacks) {
  const test::TDatabaseInhoud voor = test::DatabaseInhoud(Db());
  // Packing reads its first file: another workstation tries to work.
  test::TWerkplekTijdensInpakken ander(folder, "Tussendoor");
  const QString archief = map.filePath("Winkel.brz");
  scope->AnswerButton(101);
  scope->AnswerFileDialog({archief});
  scope->AnswerButton(100);  // the message that the backup was made
  Action_Bestand_ReserveKopie_MakenExecute();
  ASSERT_TRUE(ander.Geprobeerd()) << "the other workstation tried while the archive was packed";
  EXPECT_EQ(ander.Opening().toStdString(), "failed") << "posted: " << ander.Post().toStdString();
  ASSERT_TRUE(QFileInfo::exists(archief)) << Meldingen(*scope).toStdString();
  EXPECT_TRUE(admin->DataMod().EDBDatabase.Connected());
  EXPECT_TRUE(admin->DataMod().EDBEngine.Claim.Gehouden());
  EXPECT_FALSE(admin->DataMod().EDBEngine.Claim.IsExclusief()) << "the exclusive access is given back";
  EXPECT_EQ(Tel("SELECT count(*) FROM Klanten WHERE Bedrijfsnaam = 'Tussendoor'"), 0);

  {
    test::TTestWerkplek daarna(folder);
    ASSERT_EQ(daarna.Antwoord(), "ready");
    EXPECT_EQ(daarna.Opdracht("post Daarna"), "posted");
  }
  EXPECT_EQ(Tel("SELECT count(*) FROM Klanten WHERE Bedrijfsnaam = 'Daarna'"), 1);

  scope->Clear();
  const QString kopie = ReservekopieUitpakken(archief, {map.filePath("admins"), "Winkel.bradmin", false});
  ASSERT_FALSE(kopie.isEmpty()) << Meldingen(*scope).toStdString();
  VergelijkMetKopie(kopie, voor);
}

INSTANTIATE_TEST_SUITE_P(Engines, EchteGrootte, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
