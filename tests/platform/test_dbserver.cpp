// The database server of an administration: the blocks of the server's ini,
// and a real cluster started by brevanto-dbserver on 127.0.0.1.
#include "data/administrations/U_DbVerbinding.h"
#include "platform/db/U_DbConnection.h"
#include "platform/dbserver/U_DbCluster.h"
#include "platform/dbserver/U_DbServerIni.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_TestDbServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace brevanto;

namespace {

// Every line that gives a port counts, whether or not it stands inside a block. The highest number
// wins whatever the order: 12015 followed by 12011 gives 12016. The result is never under 12010,
// so 9000 does not lead to 9001, and a value that is no number is passed over: "abc" next to 12013
// gives 12014.
TEST(DbServerIni, ProposesOneAboveTheHighestPortAndNeverBelow12010) {
  const struct {
    QStringList lines;
    int expected;
  } cases[] = {
      {{"[Server_A]", "Server Port=12010", "[End_Server_A]", "[Server_B]", "Server Port=12011", "[End_Server_B]"},
       12012},
      {{}, 12010},
      {{"[Server_A]", "Configuration Folder=/x", "[End_Server_A]"}, 12010},
      {{"Server Port=9000"}, 12010},
      {{"Server Port=abc", "Server Port=12013"}, 12014},
      {{"Server Port=12015", "Server Port=12011"}, 12016},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ProposeServerPort(c.lines), c.expected) << c.lines.join(" | ").toStdString();
}

TEST(DbServerIni, EditsOnlyTheBlockOfItsIdAndReplacesABlockOfTheSameId) {
  TDbServerIni ini({"; kept", "[Server_BR1]", "Server Port=12010", "[End_Server_BR1]", "[Server_BR2]",
                    "server port=12011", "[End_Server_BR2]"});
  EXPECT_TRUE(ini.HasBlock("BR2"));
  EXPECT_FALSE(ini.HasBlock("BR3"));
  // The block spells this key "server port", so a key is found whatever its case.
  EXPECT_EQ(ini.Value("BR2", "Server Port"), "12011");
  // The old line is replaced where it stands and takes the caller's spelling of the key. A second
  // line for the same key would leave two ports in one block.
  EXPECT_TRUE(ini.SetValue("BR2", "Server Port", "12020"));
  // A key the block does not have yet is added just before its end line.
  EXPECT_TRUE(ini.SetValue("BR2", "Configuration Folder", "/c"));
  EXPECT_FALSE(ini.SetValue("BR3", "Server Port", "1")) << "a missing block is not made";
  EXPECT_EQ(ini.Lines(), QStringList({"; kept", "[Server_BR1]", "Server Port=12010", "[End_Server_BR1]", "[Server_BR2]",
                                      "Server Port=12020", "Configuration Folder=/c", "[End_Server_BR2]"}));

  const QStringList model{"[Server_base]", "Configuration Folder=", "Server Port=", "[End_Server_base]"};
  // Both the opening and the closing line get the new ID; the model itself is const and stays as
  // it was.
  QStringList block = TDbServerIni::RenameBlock(model, "BR1");
  TDbServerIni::SetBlockValue(block, "Server Port", "12030");
  // The model has no line for this key, so it is added before the end line, while "Server Port="
  // above is filled in where it stands.
  TDbServerIni::SetBlockValue(block, "Administration Folder", "/a");
  ini.PutBlock("BR1", block);
  EXPECT_EQ(ini.Block("BR1"), QStringList({"[Server_BR1]", "Configuration Folder=", "Server Port=12030",
                                           "Administration Folder=/a", "[End_Server_BR1]"}));
  EXPECT_EQ(ini.Lines().count("[Server_BR1]"), 1) << "registering an ID again replaces its block";
  EXPECT_EQ(ini.Lines().first(), "; kept");
  // Opening line, port, folder and end line: replacing BR1 took nothing from its neighbour.
  EXPECT_EQ(ini.Block("BR2").size(), 4);
}

TEST(DbServerIni, RefusesBlocksThatNameNoClusterOrAnUnsafeAddress) {
  TDbServerIni ini({"[Server_BR1]", "Configuration Folder=relative", "[End_Server_BR1]", "[Server_BR2]",
                    "Configuration Folder=/c", "Server Address=1.2.3.4'; x", "[End_Server_BR2]", "[Server_BR3]",
                    "Configuration Folder=/c", "Server Port=abc", "[End_Server_BR3]"});
  // BR1 is refused for its relative folder, BR2 for the quote and semicolon in its address. BR9
  // has no block, and neither has "../x", an ID shaped like a path.
  EXPECT_THROW(rDbServerBlock::FromIni(ini, "BR1"), EDbServerError);
  EXPECT_THROW(rDbServerBlock::FromIni(ini, "BR2"), EDbServerError);
  EXPECT_THROW(rDbServerBlock::FromIni(ini, "BR9"), EDbServerError);
  EXPECT_THROW(rDbServerBlock::FromIni(ini, "../x"), EDbServerError);
  const rDbServerBlock b = rDbServerBlock::FromIni(ini, "BR3");
  EXPECT_EQ(b.port, 12010) << "a port that is not a number counts as 12010";
  // The socket folder is derived from the configuration folder: /c gives /c/temp.
  EXPECT_EQ(b.socketFolder, "/c/temp");
}

mode_t ModeOf(const QString& path, uid_t* owner = nullptr) {
  // Starts at zero, so that a path that cannot be read shows mode 0 and owner 0, which fail the
  // checks below.
  struct stat info {};
  ::stat(QFile::encodeName(path).constData(), &info);
  if (owner)
    *owner = info.st_uid;
  // Keeps the permission bits only: a regular file with mode 0100600 gives 0600.
  return info.st_mode & 0777;
}

TEST(DbServer, RunsTheAdministrationsClusterWithTlsAndItsOwnRoleOnly) {
  test::TTestDbServer server;
  ASSERT_TRUE(server.IsValid());
  QTemporaryDir admin;
  ASSERT_TRUE(admin.isValid());
  const QString id = "BR12345678";
  const int port = server.Register(id, admin.path());
  EXPECT_EQ(ModeOf(DbServerPasswordFile(admin.path())), 0600u) << "the role password is for the owner only";

  QString output;
  ASSERT_EQ(server.Start(id, &output), 0) << output.toStdString();
  EXPECT_TRUE(QFile::exists(DbServerCertificateFile(admin.path()))) << "clients pin the server's certificate";
  // Starts as root's ID, so the check that the owner is not root passes only when ModeOf has
  // filled in another one.
  uid_t owner = 0;
  EXPECT_EQ(ModeOf(DbServerClusterFolder(id) + "/superuser.pw", &owner), 0600u);
  EXPECT_NE(owner, 0u) << "the cluster belongs to the unprivileged server account";

  rServerGegevens gegevens{id, "127.0.0.1", QString::number(port), {}};
  const TDbConnectionParams params = ServerVerbinding(admin.path(), gegevens);
  // Must be asked before CreateDatabase: a started server has the role but not yet its database,
  // and that answer differs from a refused login or an unreachable server.
  EXPECT_TRUE(VraagDatabase(params).Ontbreekt());
  TDbConnection::CreateDatabase(params);
  auto db = TDbConnection::Open(params);
  EXPECT_FALSE(db->Execute("SELECT rolsuper FROM pg_roles WHERE rolname = current_user").Scalar().ToBool());
  // pg_stat_ssl has a row for each server process; the pid picks the one serving this connection.
  EXPECT_TRUE(db->Execute("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()").Scalar().ToBool());
  // The role carries the ID in lower case: BR12345678 becomes br12345678.
  EXPECT_EQ(db->Execute("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = current_database()")
                .Scalar()
                .ToText(),
            id.toLower())
      << "the role owns its database";
  db->Execute("CREATE TABLE t (n integer)");
  // This row is looked up again after the restart at the end.
  db->Execute("INSERT INTO t VALUES (7)");
  db.reset();

  // Each failing case below starts from a copy of the working parameters and changes one field, so
  // the failure can only come from that field.
  TDbConnectionParams plain = params;
  plain.sslMode = "disable";
  EXPECT_THROW(TDbConnection::Open(plain), EDatabaseError) << "no login without TLS";
  TDbConnectionParams wrong = params;
  wrong.password = "not-the-password";
  EXPECT_EQ(VraagDatabase(wrong).antwoord, tDbAntwoord::daAanmeldingGeweigerd);
  QTemporaryDir other;
  // Made for the same address as the real server, so that a check of the address alone would not
  // tell the two apart.
  const rServerCertificate foreign = MakeServerCertificate("someone else", "127.0.0.1");
  test::WriteFile(other.path() + "/foreign.crt", foreign.certificatePem);
  TDbConnectionParams impostor = params;
  impostor.sslRootCert = other.path() + "/foreign.crt";
  EXPECT_EQ(VraagDatabase(impostor).antwoord, tDbAntwoord::daCertificaat) << "only the pinned certificate counts";
  // A missing certificate file has to fail as well; connecting without the check would make the
  // pin worthless.
  impostor.sslRootCert = other.path() + "/missing.crt";
  EXPECT_EQ(VraagDatabase(impostor).antwoord, tDbAntwoord::daCertificaat);

  // A second start of a running server is harmless; a restart keeps the data.
  ASSERT_EQ(server.Start(id, &output), 0) << output.toStdString();
  server.Stop(id);
  EXPECT_EQ(VraagDatabase(params, 1000).antwoord, tDbAntwoord::daOnbereikbaar);
  ASSERT_EQ(server.Start(id, &output), 0) << output.toStdString();
  // The same parameters still work, so the restart kept the port, the role's password and the
  // pinned certificate along with the data.
  db = TDbConnection::Open(params);
  EXPECT_EQ(db->Execute("SELECT n FROM t").Scalar().ToInt64(), 7);
}

// Three workstations open a new server administration at the same moment:
// each runs the server program, and all of them end with the one server
// running (no start removes the cluster another one is making).
TEST(DbServer, SimultaneousFirstStartsEndWithOneRunningServer) {
  test::TTestDbServer server;
  ASSERT_TRUE(server.IsValid());
  QTemporaryDir admin;
  const QString id = "BR23456789";
  // Registered once, before the processes start, so that all three read the same block and port.
  const int port = server.Register(id, admin.path());
  std::vector<std::unique_ptr<QProcess>> starts;
  for (int i = 0; i < 3; ++i) {
    starts.push_back(std::make_unique<QProcess>());
    starts.back()->setProcessChannelMode(QProcess::MergedChannels);
    // QProcess::start does not wait for the program to end, so the three runs overlap. The
    // fixture's Start hands back an exit code and so could not do this.
    starts.back()->start(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/brevanto-dbserver"), {"/name=" + id});
  }
  for (auto& p : starts) {
    // Each process gets up to four minutes, as a start may have to wait for another one to finish
    // making the cluster.
    ASSERT_TRUE(p->waitForFinished(240000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
  }
  QString output;
  ASSERT_EQ(server.Start(id, &output), 0) << output.toStdString();  // and the fixture stops it afterwards
  TDbServerIni ini;
  ASSERT_TRUE(ini.Load(DbServerIniPath()));
  // Asks the cluster itself, built from the registered block, since three exit codes of 0 do not
  // prove that a server is running.
  EXPECT_TRUE(TDbCluster(rDbServerBlock::FromIni(ini, id)).Running());
  rServerGegevens gegevens{id, "127.0.0.1", QString::number(port), {}};
  const TDbConnectionParams params = ServerVerbinding(admin.path(), gegevens);
  TDbConnection::CreateDatabase(params);
  EXPECT_EQ(TDbConnection::Open(params)->Execute("SELECT 1").Scalar().ToInt64(), 1);
}

// The cluster's superuser may do anything: it logs in on the server's own
// socket only, never from the network, also with its password and TLS.
TEST(DbServer, TheSuperuserIsRefusedOverTcp) {
  test::TTestDbServer server;
  ASSERT_TRUE(server.IsValid());
  QTemporaryDir admin;
  const QString id = "BR34567890";
  const int port = server.Register(id, admin.path());
  QString output;
  ASSERT_EQ(server.Start(id, &output), 0) << output.toStdString();
  QFile pw(DbServerClusterFolder(id) + "/superuser.pw");
  ASSERT_TRUE(pw.open(QIODevice::ReadOnly));
  // Trimmed, because a line end from the file would otherwise count as part of the password.
  const QByteArray password = pw.readAll().trimmed();
  TDbServerIni ini;
  ASSERT_TRUE(ini.Load(DbServerIniPath()));
  const rDbServerBlock block = rDbServerBlock::FromIni(ini, id);
  // Goes to libpq directly, to choose user, host and TLS mode freely, and returns whether the
  // login worked with the server's message.
  const auto connect = [&](const QByteArray& host, const char* ssl) {
    const QByteArray portText = QByteArray::number(port);
    // Keys and values are matched by position and both lists end with a null pointer, which is
    // where libpq stops reading.
    const char* keys[] = {"host", "port", "dbname", "user", "password", "sslmode", "connect_timeout", nullptr};
    const char* values[] = {
        host.constData(), portText.constData(), "postgres", "brvsuper", password.constData(), ssl, "10", nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    const bool ok = PQstatus(conn) == CONNECTION_OK;
    const QString message = QString::fromUtf8(PQerrorMessage(conn));
    // Frees the connection, also a failed one. The status and the message have to be read before
    // this.
    PQfinish(conn);
    return std::make_pair(ok, message);
  };
  // With TLS on and the right password, only the server's access rules are left as a reason to
  // refuse.
  const auto tcp = connect("127.0.0.1", "require");
  EXPECT_FALSE(tcp.first) << "the superuser logged in over TCP";
  // A wrong password would give another message; this one shows that no access rule lets the user
  // in over TCP.
  EXPECT_TRUE(tcp.second.contains("pg_hba.conf")) << tcp.second.toStdString();
  // A host that is a folder makes libpq use the Unix socket there, which has no TLS, hence
  // "disable". The login also proves that the password used over TCP was right.
  EXPECT_TRUE(connect(QFile::encodeName(block.socketFolder), "disable").first) << "its own set-up uses the socket";
}

TEST(DbServer, ReportsWhatIsWrongWithItsBlock) {
  test::TTestDbServer server;
  ASSERT_TRUE(server.IsValid());
  QString output;
  EXPECT_EQ(server.Start("BR00000001", &output), 1);
  EXPECT_TRUE(output.contains("no block for BR00000001")) << output.toStdString();
  QTemporaryDir admin;
  server.Register("BR00000002", admin.path());
  // Registering wrote this file; without it the block is found but the start must still fail. Both
  // failures return 1, so only the message tells them apart.
  QFile::remove(DbServerPasswordFile(admin.path()));
  EXPECT_EQ(server.Start("BR00000002", &output), 1);
  EXPECT_TRUE(output.contains("no server password")) << output.toStdString();
}

}  // namespace
