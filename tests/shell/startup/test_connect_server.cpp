// Connecting administrations in client/server mode on real database servers
// (brevanto-dbserver on 127.0.0.1): registering an administration on this
// machine's server, starting it when asked, two workstations on one database,
// moving a local administration to its server, the refusals that keep one
// store per administration, and a workstation that goes away without
// closing (killed, cut off) giving the administration back within seconds.
#include "data/administrations/D_ClientServerSettings.h"
#include "data/administrations/U_DbVerbinding.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/U_DBCheck.h"
#include "data/maintenance/U_DatabaseBackups.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_System.h"
#include "platform/db/U_DbConnection.h"
#include "platform/dbserver/U_DbCluster.h"
#include "platform/dbserver/U_DbServerIni.h"
#include "shell/services/U_Reservekopie.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestDbServer.h"
#include "support/core/U_TestWerkplek.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

QString Messages(const test::TScriptedPresenter& p) {
  QStringList all;
  for (const auto& d : p.Dialogs())
    all << d.footer.section(QStringLiteral("Msg "), -1) + ": " + d.instruction + " / " + d.content;
  return all.join("\n");
}

class ConnectServer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.IsValid()); }
  bool OpOpenServer(test::TTestAdministratie& admin, const QString& id);
  test::TTestDbServer server;  // first made, last gone: stops every server
  test::TScriptedPresenterScope scope;
};

// The server dialog proposes this workstation's own address, keeps
// "A&nnuleren" as its default button, and its fixed text names that button
// without the ampersand of its shortcut, in Dutch and in English.
TEST(ServerDialoog, ProposesThisWorkstationsAddressAndDefaultsToCancel) {
  test::TTestAdministratie admin;
  QString host, adres, fout;
  const bool gevonden = GetLocalIPAddress(host, adres, fout);
  for (const char* taal : {"N", "E"}) {
    SCOPED_TRACE(taal);
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QString::fromLatin1(taal)));
    InternationaliseerderVrijgeven();
    InternationaliseerderAanmaken();
    TClientServerSettingsDialoog d;
    InternationaliseerForm->ComponentVertalen(&d);
    EXPECT_EQ(d.Edit_RemoteAddress->text(), gevonden ? adres : QString());
    EXPECT_EQ(d.Label_Fout->isHidden(), gevonden);
    EXPECT_TRUE(d.Button_Annuleren->isDefault());
    EXPECT_FALSE(d.Button_Accepteren->isDefault());
    const QString uitleg = d.Label_Uitleg->text();
    EXPECT_FALSE(uitleg.contains(QLatin1Char('&'))) << uitleg.toStdString();
    EXPECT_TRUE(uitleg.contains(QString::fromLatin1(taal) == "E" ? "Cancel" : "Annuleren")) << uitleg.toStdString();
  }
  LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("N"));
  InternationaliseerderVrijgeven();
  HuidigeTaal = QStringLiteral("N");
  InternationaliseerderAanmaken();
}

TEST_F(ConnectServer, RegistersStartsAndSharesTheAdministrationBetweenWorkstations) {
  test::TTestAdministratie admin(/*clientServer=*/true);
  admin.VersieActueel();
  const int port = test::TTestDbServer::FreePort();
  scope->AnswerForm(1, [port](QDialog& form) {
    auto& dialoog = static_cast<TClientServerSettingsDialoog&>(form);
    EXPECT_TRUE(dialoog.Edit_AdminID->text().startsWith("BR"));
    EXPECT_EQ(dialoog.Edit_RemotePort->text(), "12010") << "an empty server ini proposes 12010";
    dialoog.Edit_RemoteAddress->setText("127.0.0.1");
    dialoog.Edit_RemotePort->setText(QString::number(port));
    dialoog.Button_Accepteren->click();
  });
  scope->AnswerButton(100);  // yes, start the server (30790)
  ASSERT_TRUE(admin.Verbinden()) << Messages(*scope).toStdString();
  EXPECT_EQ(scope->Forms(), QStringList({"ClientServerSettingsDialoog"}));
  EXPECT_TRUE(scope->Shown(30790));

  const QString id = GetAdminID();
  EXPECT_TRUE(QRegularExpression("^BR[0-9]{8}$").match(id).hasMatch()) << id.toStdString();
  EXPECT_EQ(GetAdminRemoteAddress(), "127.0.0.1");
  EXPECT_EQ(GetAdminRemotePort(), QString::number(port));
  EXPECT_EQ(AdminIniOphalen("AdminStore"), "server");
  EXPECT_TRUE(QFileInfo::exists(DbServerCertificateFile(admin.Folder())));
  EXPECT_FALSE(QFileInfo::exists(LokaalDatabaseBestand(admin.Folder() + "/db"))) << "nothing local";
  TDbServerIni ini;
  ini.Load(DbServerIniPath());
  EXPECT_EQ(ini.Value(id, "Configuration Folder"), DbServerClusterFolder(id)) << "the block names the cluster";
  EXPECT_EQ(ini.Value(id, "Administration Folder"), admin.Folder());

  TDataMod_Ord& dm = admin.DataMod();
  ASSERT_TRUE(dm.BestandenOpenen(false, false));
  EXPECT_EQ(dm.EDBDatabase.Engine(), dePostgreSQL);
  dm.Klanten_Table->Append();
  dm.Klanten_Table->FieldByName("Bedrijfsnaam").SetAsString("Van werkplek 1");
  dm.Klanten_Table->Post();

  // A second workstation at the same time, on the same tables.
  test::TTestWerkplek tweede(admin.Folder());
  ASSERT_EQ(tweede.Antwoord(), "ready");
  EXPECT_EQ(tweede.Opdracht("find Van werkplek 1"), "found");
  EXPECT_EQ(tweede.Opdracht("post Van werkplek 2"), "posted");
  dm.Klanten_Table->Refresh();
  EXPECT_TRUE(dm.Klanten_Table->Locate("Bedrijfsnaam", {QStringLiteral("Van werkplek 2")}));

  // The next start of the program finds the server running and asks nothing.
  scope->Clear();
  admin.Herstarten(true);
  ASSERT_TRUE(admin.Verbinden()) << Messages(*scope).toStdString();
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << Messages(*scope).toStdString();
}

// An administration whose server settings are in "dbserver.ini" already.
void ServerInstellen(test::TTestDbServer& server, const QString& id, const QString& folder, int* port = nullptr) {
  const int p = server.Register(id, folder);
  SetAdminID(id);
  SetAdminRemoteAddress("127.0.0.1");
  SetAdminRemotePort(QString::number(p));
  if (port)
    *port = p;
}

// Registers the administration on this machine's server and starts it; the
// next run of the program (Herstarten) connects there.
void ServerStarten(test::TTestDbServer& server, test::TTestAdministratie& admin, const QString& id) {
  ServerInstellen(server, id, admin.Folder());
  QString output;
  ASSERT_EQ(server.Start(id, &output), 0) << output.toStdString();
  admin.Herstarten(true);
}

TEST_F(ConnectServer, ALocalAdministrationMovesToItsServerWithItsRowsAndCounters) {
  test::TTestAdministratie admin(/*clientServer=*/false);
  ASSERT_TRUE(admin.Verbinden());
  {
    TDbConnection& db = admin.DataMod().EDBDatabase.Connection();
    for (int i = 1; i <= 5; ++i)
      db.Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES (?)", {QString("Klant %1").arg(i)});
    db.Execute("DELETE FROM Klanten WHERE Bedrijfsnaam = 'Klant 5'");
  }
  const qint64 hoogste = 5;

  const QString id = "BR20000001";
  ServerStarten(server, admin, id);
  ASSERT_TRUE(admin.Verbinden()) << Messages(*scope).toStdString();
  EXPECT_EQ(AdminIniOphalen("AdminStore"), "server");
  TDbConnection& db = admin.DataMod().EDBDatabase.Connection();
  EXPECT_EQ(db.Engine(), dePostgreSQL);
  EXPECT_EQ(db.Execute("SELECT count(*) FROM Klanten").Scalar().ToInt64(), 4);
  db.Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES ('Nieuw')");
  EXPECT_GT(db.Execute("SELECT Nummer FROM Klanten WHERE Bedrijfsnaam = 'Nieuw'").Scalar().ToInt64(), hoogste)
      << "a number handed out locally is not handed out again";

  // A workstation in local mode now refuses instead of opening the old file.
  admin.Herstarten(false);
  scope->AnswerButton(100);
  EXPECT_FALSE(admin.Verbinden());
  EXPECT_TRUE(scope->Shown(30870)) << Messages(*scope).toStdString();

  // Both stores holding data: neither is taken.
  scope->Clear();
  AdminIniOpslaan("AdminStore", "local");
  admin.Herstarten(true);
  scope->AnswerButton(100);
  EXPECT_FALSE(admin.Verbinden());
  EXPECT_TRUE(scope->Shown(30872)) << Messages(*scope).toStdString();

  // The data is said to be on the server, which has none: no empty database.
  scope->Clear();
  AdminIniOpslaan("AdminStore", "server");
  admin.DataMod().EDBDatabase.Close();
  TDbConnectionParams params = admin.DataMod().EDBSession.params;
  admin.Herstarten(true);
  TDbConnection::DropDatabase(params);
  scope->AnswerButton(100);
  EXPECT_FALSE(admin.Verbinden());
  EXPECT_TRUE(scope->Shown(30868)) << Messages(*scope).toStdString();
  EXPECT_FALSE(TDbConnection::DatabaseExists(params));
}

TEST_F(ConnectServer, AQuestionThatFailsCreatesNothing) {
  test::TTestAdministratie admin(/*clientServer=*/true);
  // A server of another machine that does not answer: nothing to start here.
  SetAdminID("BR30000001");
  SetAdminRemoteAddress("127.0.0.1");
  SetAdminRemotePort(QString::number(test::TTestDbServer::FreePort()));
  scope->AnswerButton(100);
  EXPECT_FALSE(admin.Verbinden());
  EXPECT_TRUE(scope->Shown(30860)) << Messages(*scope).toStdString();
  EXPECT_FALSE(scope->Shown(30790)) << "the server is started only on its own machine";
  EXPECT_EQ(AdminIniOphalen("AdminStore"), "");

  // Its own server, running, but the login is refused: no database is made.
  scope->Clear();
  const QString id = "BR30000002";
  int port = 0;
  ServerInstellen(server, id, admin.Folder(), &port);
  QString output;
  ASSERT_EQ(server.Start(id, &output), 0) << output.toStdString();
  test::WriteFile(DbServerPasswordFile(admin.Folder()), "wrong\n");
  admin.Herstarten(true);
  scope->AnswerButton(100);
  EXPECT_FALSE(admin.Verbinden());
  EXPECT_TRUE(scope->Shown(30864)) << Messages(*scope).toStdString();
  EXPECT_EQ(AdminIniOphalen("AdminStore"), "");
}

TEST_F(ConnectServer, CancellingTheServerDialogFailsTheOpeningButKeepsTheNewId) {
  test::TTestAdministratie admin(/*clientServer=*/true);
  scope->AnswerForm(2);
  EXPECT_FALSE(admin.Verbinden());
  const QString id = GetAdminID();
  EXPECT_TRUE(QRegularExpression("^BR[0-9]{8}$").match(id).hasMatch()) << id.toStdString();
  EXPECT_EQ(GetAdminRemoteAddress(), "");

  // An ID with an address but no port opens the dialog again, with that ID.
  SetAdminRemoteAddress("127.0.0.1");
  admin.Herstarten(true);
  QString shown;
  scope->AnswerForm(
      2, [&](QDialog& form) { shown = static_cast<TClientServerSettingsDialoog&>(form).Edit_AdminID->text(); });
  EXPECT_FALSE(admin.Verbinden());
  EXPECT_EQ(shown, id);
  EXPECT_EQ(GetAdminID(), id);
}

TEST_F(ConnectServer, TheDialogProposesTheNextPortAndReplacesAnOlderBlockOfItsId) {
  test::InstallShippedFiles();
  test::WriteFile(
      DbServerIniPath(),
      "[Server_BR1]\nServer Port=12010\n[End_Server_BR1]\n[Server_BR2]\nServer Port=12011\n[End_Server_BR2]\n");
  EXPECT_EQ(VoorgesteldeServerPoort(), 12012);
  test::TTestAdministratie admin(/*clientServer=*/true);
  ASSERT_TRUE(DbServerBlokRegistreren("BR2", "10.0.0.5", "12020", admin.Folder()));
  TDbServerIni ini;
  ini.Load(DbServerIniPath());
  EXPECT_EQ(ini.Lines().count("[Server_BR2]"), 1);
  EXPECT_EQ(ini.Value("BR2", "Server Port"), "12020");
  EXPECT_EQ(ini.Value("BR2", "Server Address"), "10.0.0.5");
  EXPECT_EQ(ini.Value("BR1", "Server Port"), "12010");
  EXPECT_FALSE(ReadDbServerPassword(admin.Folder()).isEmpty());

  // A template without its model block writes nothing to the server's ini.
  test::WriteFile(DbServerTemplatePath(), "[Other]\n");
  EXPECT_FALSE(DbServerBlokRegistreren("BR3", "10.0.0.5", "12021", admin.Folder()));
  ini.Load(DbServerIniPath());
  EXPECT_FALSE(ini.HasBlock("BR3"));
  test::InstallShippedFiles();
}

}  // namespace

// Another program that has the administration open keeps the database check,
// the database restore and the administration backup out, on this
// workstation and on a server, until it closes.
TEST_F(ConnectServer, AnotherProgramWithTheAdministrationOpenKeepsTheCheckAndTheRestoresOut) {
  for (const bool opServer : {false, true}) {
    SCOPED_TRACE(opServer ? "server" : "local");
    test::TTestAdministratie admin(/*clientServer=*/false);
    ASSERT_TRUE(admin.Verbinden());
    admin.VersieActueel();
    if (opServer) {
      ServerStarten(server, admin, "BR20000009");
      ASSERT_TRUE(admin.Verbinden()) << Messages(*scope).toStdString();
      ASSERT_EQ(AdminIniOphalen("AdminStore"), "server");
    }
    ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
    TDbConnection& db = admin.DataMod().EDBDatabase.Connection();
    db.Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES ('Voor')");
    MaakElevateDBBackup(edbtStandaad);

    test::TTestWerkplek ander(admin.Folder());
    ASSERT_EQ(ander.Antwoord(), "ready");
    scope->Clear();
    for (int i = 0; i < 3; ++i)
      scope->AnswerButton(1);
    TDBCheck check;
    EXPECT_FALSE(check.Uitvoeren(rDBCheckOpties()));
    EXPECT_FALSE(RestoreElevateDBBackup("dbbackup-standard"));
    Action_Bestand_ReserveKopie_MakenExecute();
    EXPECT_EQ(scope->MessageNumbers(), QStringList({"30810", "30810", "30810"})) << Messages(*scope).toStdString();
    EXPECT_EQ(ander.Opdracht("post Ander"), "posted") << "the other program works on";

    // Once it has closed, the administration is this program's alone.
    ASSERT_TRUE(ander.Stoppen());
    scope->Clear();
    {
      TExclusieveToegang toegang;
      EXPECT_TRUE(toegang.Verkregen());
    }
    ASSERT_TRUE(RestoreElevateDBBackup("dbbackup-standard")) << Messages(*scope).toStdString();
    TDbConnection& terug = admin.DataMod().EDBDatabase.Connection();
    EXPECT_EQ(terug.Execute("SELECT COUNT(*) FROM Klanten WHERE Bedrijfsnaam = 'Voor'").Scalar().ToInt64(), 1);
    EXPECT_EQ(terug.Execute("SELECT COUNT(*) FROM Klanten WHERE Bedrijfsnaam = 'Ander'").Scalar().ToInt64(), 0);
    EXPECT_TRUE(scope->Dialogs().isEmpty()) << Messages(*scope).toStdString();
  }
}

// Two workstations, each a program of its own, editing one customer: the
// second's edit starts from what the first posted, and while the first has
// the customer in edit the second is refused (server) or its post finds the
// change (local), so no update is ever lost.
TEST_F(ConnectServer, TwoWorkstationsEditingOneCustomerNeverLoseAnUpdate) {
  for (const bool opServer : {false, true}) {
    SCOPED_TRACE(opServer ? "server" : "local");
    test::TTestAdministratie admin(/*clientServer=*/false);
    ASSERT_TRUE(admin.Verbinden());
    admin.VersieActueel();
    if (opServer) {
      ServerStarten(server, admin, "BR20000016");
      ASSERT_TRUE(admin.Verbinden()) << Messages(*scope).toStdString();
      ASSERT_EQ(AdminIniOphalen("AdminStore"), "server");
    }
    TDataMod_Ord& dm = admin.DataMod();
    ASSERT_TRUE(dm.BestandenOpenen(false, false));
    TDbConnection& db = dm.EDBDatabase.Connection();
    db.Execute("INSERT INTO Klanten (Bedrijfsnaam, Plaats) VALUES ('Gedeeld', '10')");
    const auto plaats = [&] {
      return db.Execute("SELECT Plaats FROM Klanten WHERE Bedrijfsnaam = 'Gedeeld'").Scalar().ToText();
    };

    test::TTestWerkplek tweede(admin.Folder());
    ASSERT_EQ(tweede.Antwoord(), "ready");
    EXPECT_EQ(tweede.Opdracht("find Gedeeld"), "found");
    TMBTable& t = *dm.Klanten_Table;
    t.Refresh();
    ASSERT_TRUE(t.Locate("Bedrijfsnaam", {QStringLiteral("Gedeeld")}));
    t.Edit();
    t.FieldByName("Plaats").SetAsString("9");
    t.Post();
    EXPECT_EQ(tweede.Opdracht("edit Gedeeld"), "editing 9");
    EXPECT_EQ(tweede.Opdracht("set 8"), "set");
    EXPECT_EQ(tweede.Opdracht("save"), "saved");
    EXPECT_EQ(plaats(), "8");

    t.Edit();
    EXPECT_EQ(t.FieldByName("Plaats").AsString(), "8");
    if (opServer) {
      EXPECT_EQ(tweede.Opdracht("edit Gedeeld"), "error 300");
      t.FieldByName("Plaats").SetAsString("7");
      t.Post();
      EXPECT_EQ(tweede.Opdracht("edit Gedeeld"), "editing 7");
      EXPECT_EQ(tweede.Opdracht("cancel"), "cancelled");
    } else {
      EXPECT_EQ(tweede.Opdracht("edit Gedeeld"), "editing 8");
      t.FieldByName("Plaats").SetAsString("7");
      t.Post();
      EXPECT_EQ(tweede.Opdracht("set 6"), "set");
      EXPECT_EQ(tweede.Opdracht("save"), "error 601");
      EXPECT_EQ(tweede.Opdracht("cancel"), "cancelled");
    }
    EXPECT_EQ(plaats(), "7");
    ASSERT_TRUE(tweede.Stoppen());
  }
}

// A local administration whose article groups hold two spellings of one
// group that the server takes for one (written under an older text rule)
// is not moved: the user is told which table and values, nothing is made on
// the server, and the local data stays as it was.
TEST_F(ConnectServer, KeysTheServerWouldTakeForOneAreToldBeforeTheMove) {
  test::TTestAdministratie admin(/*clientServer=*/false);
  ASSERT_TRUE(admin.Verbinden());
  const QString bestand = LokaalDatabaseBestand(admin.Folder() + "/db");
  test::ExecuteUnderOlderTextRule(
      bestand, {QStringLiteral("INSERT INTO Artikelgroepen (Omschrijving) VALUES ('İzmir'), ('izmir'), ('Ankara')")});

  const QString id = "BR20000017";
  ServerStarten(server, admin, id);
  scope->Clear();
  scope->AnswerButton(1);
  EXPECT_FALSE(admin.Verbinden());
  ASSERT_EQ(scope->MessageNumbers(), QStringList({"30882"})) << Messages(*scope).toStdString();
  const auto& melding = scope->Dialogs().first();
  EXPECT_TRUE(melding.instruction.contains("Artikelgroepen")) << melding.instruction.toStdString();
  EXPECT_TRUE(melding.content.contains(QStringLiteral("İzmir")) && melding.content.contains("izmir"))
      << melding.content.toStdString();
  EXPECT_FALSE(melding.content.contains("Ankara"));
  EXPECT_FALSE(TDbConnection::DatabaseExists(admin.DataMod().EDBSession.params)) << "nothing made on the server";
  EXPECT_NE(AdminIniOphalen("AdminStore"), "server");
  EXPECT_TRUE(QFileInfo::exists(bestand));
}

// --- a workstation that goes away without closing -------------------------------------

namespace {

// Exclusive access (what the check and the restores ask) within the time,
// tried twice a second; how long it took, or -1.
qint64 ExclusiefBinnen(int ms) {
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms) {
    if (AdminClaim().ScopeBinnen()) {
      AdminClaim().ScopeBuiten();
      return klok.elapsed();
    }
    QThread::msleep(500);
  }
  return -1;
}

// A network between the workstations and the server that the test can cut.
class TKabel {
 public:
  explicit TKabel(int serverPoort) {
    proces_.setProgram(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/brevanto-test-tcpproxy"));
    proces_.setArguments({QString::number(serverPoort)});
    proces_.start();
    if (proces_.waitForReadyRead(10000))
      poort_ = QString::fromLatin1(proces_.readLine()).trimmed().toInt();
  }
  ~TKabel() {
    proces_.write("quit\n");
    if (!proces_.waitForFinished(5000))
      proces_.kill();
  }
  int Poort() const { return poort_; }
  QString Doorknippen() {
    proces_.write("cut\n");
    if (!proces_.waitForReadyRead(10000))
      return QStringLiteral("(no answer)");
    return QString::fromLatin1(proces_.readLine()).trimmed();
  }

 private:
  QProcess proces_;
  int poort_ = 0;
};

}  // namespace

// An administration moved to its server on this machine and opened there.
bool ConnectServer::OpOpenServer(test::TTestAdministratie& admin, const QString& id) {
  if (!admin.Verbinden())
    return false;
  admin.VersieActueel();
  ServerStarten(server, admin, id);
  if (::testing::Test::HasFatalFailure() || !admin.Verbinden()) {
    ADD_FAILURE() << Messages(*scope).toStdString();
    return false;
  }
  return admin.DataMod().BestandenOpenen(false, false);
}

// A workstation that crashes or is killed while it has the administration
// open: the server ends its session with its claim at once, so the check
// and the restores are not kept out by a program that is gone.
TEST_F(ConnectServer, AWorkstationKilledWithTheAdministrationOpenLetsItGoAtOnce) {
  test::TTestAdministratie admin(/*clientServer=*/false);
  ASSERT_TRUE(OpOpenServer(admin, "BR20000023"));

  test::TTestWerkplek ander(admin.Folder());
  ASSERT_EQ(ander.Antwoord(), "ready");
  EXPECT_EQ(ExclusiefBinnen(1000), -1) << "the other workstation has it open";
  ASSERT_TRUE(ander.Doden());
  const qint64 ms = ExclusiefBinnen(10000);
  EXPECT_GE(ms, 0) << "the killed workstation's claim stayed";
  EXPECT_LT(ms, 3000);
}

// A workstation cut off from the server (switched off, unplugged) sends
// nothing more, not even the end of its connection: the server's own probes
// find it gone within seconds and its claim goes with its session.
TEST_F(ConnectServer, AWorkstationCutOffFromTheServerLetsTheAdministrationGoWithinSeconds) {
  test::TTestAdministratie admin(/*clientServer=*/false);
  ASSERT_TRUE(OpOpenServer(admin, "BR20000024"));
  TDbConnection& db = admin.DataMod().EDBDatabase.Connection();
  EXPECT_EQ(db.Execute("SHOW tcp_keepalives_idle").Scalar().ToText(), "5") << "the server probes idle clients";

  // The other workstation reaches the server through the cable.
  const QString poort = GetAdminRemotePort();
  TKabel kabel(poort.toInt());
  ASSERT_GT(kabel.Poort(), 0);
  SetAdminRemotePort(QString::number(kabel.Poort()));
  test::TTestWerkplek ander(admin.Folder());
  const QString antwoord = ander.Antwoord();
  SetAdminRemotePort(poort);
  ASSERT_EQ(antwoord, "ready");
  EXPECT_EQ(ExclusiefBinnen(1000), -1) << "the other workstation has it open";

  ASSERT_EQ(kabel.Doorknippen(), "cut");
  const qint64 ms = ExclusiefBinnen(40000);
  EXPECT_GE(ms, 0) << "the cut-off workstation's claim stayed";
  EXPECT_LT(ms, 30000);
  ander.Doden();
}
