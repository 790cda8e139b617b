// Connecting an administration on a workstation in local mode: the database
// file is made once, the store is recorded, and data that lies elsewhere is
// refused instead of being replaced by an empty database.
#include "data/administrations/U_DbVerbinding.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace brevanto;

namespace {

QString Footer(const rMessageDialogRequest& r) {
  return r.footer;
}

TEST(ConnectLocal, MakesTheDatabaseOnceAndRecordsItsStore) {
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  const QString file = LokaalDatabaseBestand(admin.Folder() + "/db");
  // Asking comes before the file is looked for, so a DatabaseExists that made the file would be
  // caught on the next line.
  EXPECT_FALSE(admin.DataMod().DatabaseExists());
  EXPECT_FALSE(QFileInfo::exists(file)) << "the question never makes the file";

  ASSERT_TRUE(admin.Verbinden());
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_EQ(AdminIniOphalen("AdminStore"), "local");
  EXPECT_TRUE(admin.DataMod().EDBDatabase.Connected());
  EXPECT_TRUE(admin.DataMod().TableExists("Klanten")) << "the base tables were made";
  // This row is the marker for the second connection: a database made anew would count 0 rows
  // instead of 1.
  admin.DataMod().EDBDatabase.Connection().Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES ('blijft')");

  // The argument false restarts in local mode, so Verbinden meets the file and the AdminStore
  // value that the first run left behind.
  admin.Herstarten(false);
  ASSERT_TRUE(admin.Verbinden());
  EXPECT_EQ(admin.DataMod().EDBDatabase.Connection().Execute("SELECT count(*) FROM Klanten").Scalar().ToInt64(), 1)
      << "a second connection makes nothing again";
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "local mode never offers to start a server";
}

TEST(ConnectLocal, WithoutAnAdministrationFolderNothingHappens) {
  test::TTestAdministratie admin;
  // With a null folder Verbinden must give up before it starts the engine, which is why the engine
  // is checked as well as the result.
  admin.Central().SetAdminFolder(QString());
  EXPECT_FALSE(admin.Verbinden());
  EXPECT_FALSE(admin.DataMod().EDBEngine.Active());
}

TEST(ConnectLocal, RefusesDataThatIsOnAServerOrInTheOlderFormat) {
  // One refusal per case: prepare puts the folder in the state to be refused before Verbinden
  // runs, and message is the number looked for in the dialog's footer.
  struct rCase {
    const char* what;
    std::function<void(const QString& folder)> prepare;
    const char* message;
  };
  const rCase cases[] = {
      {"data on a server", [](const QString&) { AdminIniOpslaan("AdminStore", "server"); }, "30870"},
      {"older engine files",
       [](const QString& folder) { test::WriteFile(folder + "/db/Brevanto_Comp_XXXX.EDBCat", "x"); }, "30874"},
  };
  for (const rCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Scope and administration are made anew for each case, so the count of one dialog and the
    // missing database file below belong to this case alone.
    test::TScriptedPresenterScope scope;
    test::TTestAdministratie admin;
    c.prepare(admin.Folder());
    // The answer is queued first, because the dialog comes up inside Verbinden.
    scope->AnswerButton(100);
    EXPECT_FALSE(admin.Verbinden());
    ASSERT_EQ(scope->Dialogs().size(), 1);
    EXPECT_TRUE(Footer(scope->Dialogs()[0]).contains(c.message)) << Footer(scope->Dialogs()[0]).toStdString();
    EXPECT_FALSE(QFileInfo::exists(LokaalDatabaseBestand(admin.Folder() + "/db"))) << "no empty database beside it";
  }
}

// A link planted under the name of the administration's lock file is
// refused, and the message names that file and the link: it is not another
// workstation at work. A lock that another program holds exclusively still
// says that.
TEST(ConnectLocal, ALinkPlantedAsTheLockFileIsNamedAsSuch) {
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  const QString slot = admin.Folder() + "/db/brevanto.lock";
  // The target gets known text, so that the comparison further on shows the refused connection did
  // not write through the link.
  test::WriteFile(admin.Folder() + "/elders.txt", "niet van het slot");
  // Verbinden has not run yet and symlink makes no parent folders, so db has to be made here.
  ASSERT_TRUE(QDir().mkpath(admin.Folder() + "/db"));
  ASSERT_EQ(
      ::symlink(QFile::encodeName(admin.Folder() + "/elders.txt").constData(), QFile::encodeName(slot).constData()), 0);
  scope->AnswerButton(100);
  EXPECT_FALSE(admin.Verbinden());
  ASSERT_EQ(scope->Dialogs().size(), 1);
  const rMessageDialogRequest& melding = scope->Dialogs()[0];
  EXPECT_TRUE(melding.footer.contains("31582")) << melding.footer.toStdString();
  EXPECT_TRUE(melding.instruction.contains("brevanto.lock")) << melding.instruction.toStdString();
  EXPECT_TRUE(melding.content.contains("symbolische koppeling")) << melding.content.toStdString();
  EXPECT_FALSE(melding.content.contains("ander werkstation"));
  EXPECT_EQ(test::ReadFile(admin.Folder() + "/elders.txt"), "niet van het slot");

  // Another program's exclusive lock on a real lock file.
  scope->Clear();
  // Removing the name takes away the link and leaves elders.txt alone, so the claim below gets a
  // lock file of its own.
  ASSERT_TRUE(QFile::remove(slot));
  TAdminClaim ander;
  ASSERT_TRUE(ander.LokaalExclusiefNemen(admin.Folder() + "/db"));
  scope->AnswerButton(100);
  EXPECT_FALSE(admin.Verbinden());
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Dialogs()[0].footer.contains("30812")) << scope->Dialogs()[0].footer.toStdString();
}

TEST(ConnectLocal, TableExistsStopsNothingAndALostConnectionIsReported) {
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  admin.VersieActueel();
  ASSERT_TRUE(admin.Verbinden());
  TDataMod_Ord& dm = admin.DataMod();
  ASSERT_TRUE(dm.BestandenOpenen(false, false));
  // The table is made as Klanten, so finding klanten shows that case does not matter in the name.
  EXPECT_TRUE(dm.TableExists("klanten"));
  // An unknown name gives plain false, and the tables opened above must still be active after both
  // questions.
  EXPECT_FALSE(dm.TableExists("GeenTabel"));
  EXPECT_TRUE(dm.Klanten_Table->Active());
  EXPECT_TRUE(dm.Settings_Table->Active());

  scope->AnswerButton(kDialogButtonClose);
  // No connection breaks here: the method is called directly with an error text, which must come
  // back in the instruction of one warning.
  dm.OpnieuwVerbindingLeggenMetDatabase("server closed the connection");
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Dialogs()[0].footer.contains("30825"));
  EXPECT_TRUE(scope->Dialogs()[0].instruction.contains("server closed the connection"));
  EXPECT_EQ(scope->Dialogs()[0].icon, tDialogIcon::diWarning);
}

TEST(ConnectLocal, APortThatIsNoNumberCountsAs12010) {
  // The text abc gives the fallback 12010, while 12033 in the next call is taken as it is.
  EXPECT_EQ(ServerVerbinding("/a", rServerGegevens{"BR1", "127.0.0.1", "abc", {}}).port, 12010);
  EXPECT_EQ(ServerVerbinding("/a", rServerGegevens{"BR1", "127.0.0.1", "12033", {}}).port, 12033);
  // A filled fourth field becomes the database name, and BR1 comes back in lower case as the user
  // br1.
  const TDbConnectionParams site = ServerVerbinding("/a", rServerGegevens{"BR1", "db.example", "5432", "winkel"});
  EXPECT_EQ(site.database, "winkel");
  EXPECT_EQ(site.sslMode, "verify-full") << "a site's own server must carry its name";
  EXPECT_EQ(site.user, "br1");
}

}  // namespace
