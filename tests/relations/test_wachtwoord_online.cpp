// The online password update's own rules: the user id taken from the users
// list, and the user file rewritten with the hash and salt; bad lists and
// files included.
#include "relations/U_WachtwoordOnline.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_EncryptIt.h"
#include "platform/net/U_HttpClient.h"
#include "publication/transport/D_FTP.h"
#include "publication/transport/U_FTPActieLijst.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "publication/transport/U_SecureFTPObject.h"
#include "support/U_TestFileServers.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <unistd.h>

namespace brevanto {
namespace {

// Each row holds the list text, the login asked for and the id expected back; an empty id means no
// user was found. The id ends up in a file name, user_7.xml for 7, which is why anything but
// digits has to be refused.
TEST(WachtwoordOnline, TheUserIdIsTheFirstExactLoginsDigits) {
  struct rGeval {
    QString index, login, id;
  };
  // The login is the whole text between the first colon and the next colon or line end. So
  // "7:jan:extra" with its carriage return still matches jan, "jan smit" keeps its space, and with
  // both 7 and 9 listed for jan the first, 7, wins. Spaces around the id are dropped.
  const QList<rGeval> gevallen{
      {"3:piet\n7:jan\n9:jan\n", "jan", "7"},
      {"3:piet\r\n7:jan:extra\r\n", "jan", "7"},
      {"7:Jan\n", "jan", ""},  // case-sensitive
      {"7:jan smit\n", "jan smit", "7"},
      {"", "jan", ""},
      {"geen dubbele punt\n", "jan", ""},
      {"../x:jan\n8:jan\n", "jan", ""},  // the login's first line decides: not digits
      {"7a:jan\n", "jan", ""},
      {" 12 :jan\n", "jan", "12"},
      {"7:jan\n", "", ""},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(WachtwoordOnlineGebruikerId(g.index, g.login), g.id) << g.index.toStdString();
}

TEST(WachtwoordOnline, TheUserFileGetsTheHashAndSaltAsCdata) {
  // The bcrypt form: the prefix "$2y$13$" and 53 characters, of which the first 22 are the same
  // text as the salt below.
  const QString hash = "$2y$13$abcdefghijklmnopqrstuuv3AjKVMGk5Z4T0E0Pr7l9U2NRCnLgWa";
  const QString salt = "abcdefghijklmnopqrstuu";
  struct rGeval {
    QString voor, na;
    bool gelukt;
  };
  // Tag names match in either case and keep their spelling and attributes, and old CDATA is
  // replaced rather than nested. In the fifth row the nested element with the same content "a"
  // changes along with the first, while the one holding "b" stays. A file without a salt element
  // gets none added, and one without a password gives false.
  const QList<rGeval> gevallen{
      {"<user><password>oud</password><salt>zout</salt></user>",
       "<user><password><![CDATA[" + hash + "]]></password><salt><![CDATA[" + salt + "]]></salt></user>", true},
      {"<user><PASSWORD>oud</Password><x>oud</x></user>",
       "<user><PASSWORD><![CDATA[" + hash + "]]></Password><x>oud</x></user>", true},
      {"<user><password type=\"bcrypt\">oud</password></user>",
       "<user><password type=\"bcrypt\"><![CDATA[" + hash + "]]></password></user>", true},
      {"<user><password><![CDATA[$2y$13$oud]]></password></user>",
       "<user><password><![CDATA[" + hash + "]]></password></user>", true},
      {"<user><password>a</password><old><password>a</password></old><password>b</password></user>",
       "<user><password><![CDATA[" + hash + "]]></password><old><password><![CDATA[" + hash +
           "]]></password></old><password>b</password></user>",
       true},
      {"<user><name>jan</name></user>", "<user><name>jan</name></user>", false},
      {"", "", false},
  };
  for (const rGeval& g : gevallen) {
    // The function edits its argument in place, so each row works on a copy. On the rows that
    // return false, that copy must come out unchanged.
    QString tekst = g.voor;
    EXPECT_EQ(WachtwoordOnlineBestandBijwerken(tekst, hash, salt), g.gelukt) << g.voor.toStdString();
    EXPECT_EQ(tekst, g.na);
  }
  // Without a stored salt the salt element goes.
  QString tekst = "<user><password>oud</password><salt>zout</salt></user>";
  ASSERT_TRUE(WachtwoordOnlineBestandBijwerken(tekst, hash, QString()));
  EXPECT_EQ(tekst, "<user><password><![CDATA[" + hash + "]]></password></user>");
}

}  // namespace
}  // namespace brevanto

namespace brevanto {
namespace {

// The whole update against the FTP (TLS offered, its certificate checked)
// and the SFTP test server (its host key confirmed once) holding the shop's
// users list and user file: the file that comes back holds a hash that an
// independent checker (htpasswd) verifies for the typed password.
class WachtwoordOnlineServer : public test::TDataModTest {
 protected:
  static constexpr int kJa = 100;
  void SetUp() override {
    TDataModTest::SetUp();
    ASSERT_TRUE(certificaten.Ready()) << certificaten.Error().toStdString();
    // Without this the client would not accept the test server's certificate, which the tests' own
    // authority signed. The setting outlives the fixture, so TearDown clears it.
    net::SetExtraTrustedCaFile(certificaten.CaFile());
    FTPTestHook().pauzeFactor = 0;
  }
  void TearDown() override {
    net::SetExtraTrustedCaFile({});
    TDataModTest::TearDown();
  }
  // The shop on that server, its profile the base administration's.
  void Opzetten(bool viaFtp) {
    rConnectionSettings s;
    QString shop;
    if (viaFtp) {
      ftp = std::make_unique<test::TTestFtpServer>(test::tFtpTls::ftAangeboden, &certificaten);
      ASSERT_TRUE(ftp->Ready()) << ftp->Error().toStdString();
      s = ftp->Settings();
      shop = ftp->ShopFolder();
      // Points into the server object, so it is valid only while that server lives. A second
      // Opzetten call moves it to the other server's account.
      account = &ftp->Account();
    } else {
      sftp = std::make_unique<test::TTestSftpServer>();
      ASSERT_TRUE(sftp->Ready()) << sftp->Error().toStdString();
      s = sftp->Settings();
      shop = sftp->ShopFolder();
      account = &sftp->Account();
    }
    data = shop + "/www/data";
    users = data + "/users";
    // Makes the missing parent folders too. They start out owned by the user running the test,
    // hence the change of owner for all three levels.
    ASSERT_TRUE(QDir().mkpath(users));
    // The shop's files belong to the server's account, as the shop's own do.
    for (const QString& map : {shop + "/www", data, users})
      ASSERT_EQ(::chown(map.toLocal8Bit().constData(), account->Uid(), account->Gid()), 0);
    TMBTable& p = *Dm().Ftpprofielen_Table;
    if (!p.Active())
      p.Open();
    p.Append();
    p.FieldByName("omschrijving").SetAsString("Winkel");
    p.FieldByName("secure").SetAsBoolean(s.TypeVerbinding == tftpvSecureFTP);
    p.FieldByName("server").SetAsString(s.Host);
    p.FieldByName("username").SetAsString(s.UserName);
    p.FieldByName("port").SetAsInteger(s.Port);
    p.FieldByName("passive").SetAsBoolean(true);
    // One backslash in the stored value. The update has to turn it into "/www", or it would not
    // find the files placed under the shop's www folder.
    p.FieldByName("doelmap").SetAsString("\\www");  // stored with "\" by older data
    p.FieldByName("authentication").SetAsInteger(saPassword);
    p.Post();
    FtpProfielWachtwoordZetten(p, s.Password);
    // Every call appends a new profile, so in the test that calls this twice the shop moves here
    // from the FTP profile to the SFTP one.
    FTPProfielNrVanShopZetten(QString(), p.FieldByName("nummer").AsInteger());
  }
  // Writes straight to the server's folder on disk, replacing an existing file, without going
  // through the transport under test.
  void Schrijven(const QString& naam, const QByteArray& inhoud) {
    QFile f(users + "/" + naam);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhoud);
    f.close();
    ASSERT_EQ(::chown(f.fileName().toLocal8Bit().constData(), account->Uid(), account->Gid()), 0);
  }
  // A missing file and an empty one both come back as empty bytes.
  QByteArray Lezen(const QString& naam) {
    QFile f(users + "/" + naam);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  int Klant(const QString& login, const QString& wachtwoord) {
    QString salt;
    // Fills salt by reference, so it must run before the INSERT binds that value. The cost 13 is
    // what the "$2y$13$" in the expected pattern comes from.
    const QString hash = HashShopPassword(wachtwoord, 13, salt);
    Db().Execute("INSERT INTO Klanten (Bedrijfsnaam, ShopCode, li_encpassword, li_salt) VALUES ('Jan', ?, ?, ?)",
                 {login, hash, salt});
    return static_cast<int>(Waarde("SELECT MAX(Nummer) FROM Klanten").ToInt64());
  }
  // Answers are queued in advance, so call this before the update, in the order the questions
  // appear. The host key question is only expected over SFTP while no known-hosts file exists yet.
  void JaOpDeVragen() {
    scope->AnswerButton(kJa);  // 30906
    if (sftp && !QFile::exists(SftpKnownHostsBestand()))
      scope->AnswerButton(kJa);  // the host key seen for the first time
  }

  // Declared before the servers, so destroyed after them: the FTP server is handed its address.
  test::TTestCertificates certificaten;
  std::unique_ptr<test::TTestFtpServer> ftp;
  std::unique_ptr<test::TTestSftpServer> sftp;
  const test::TTestAccount* account = nullptr;
  QString data, users;
};

TEST_P(WachtwoordOnlineServer, TheUserFileGetsAHashThatVerifiesForThePassword) {
  // In UTF-8 the first letter takes two bytes and the euro sign three, so hashing in another
  // encoding would make the htpasswd check fail.
  const QString wachtwoord = QStringLiteral("é€ geheim");
  const int klant = Klant("jan", wachtwoord);
  for (const bool viaFtp : {true, false}) {
    SCOPED_TRACE(viaFtp ? "FTP" : "SFTP");
    Opzetten(viaFtp);
    // Messages pile up over both rounds; counting from here limits the check to this round.
    const qsizetype voor = scope->MessageNumbers().size();
    Schrijven("index.lst", "3:piet\n7:jan\n");
    Schrijven("user_7.xml", "<?xml version=\"1.0\"?>\n<user><id>7</id><password>oud</password><salt>x</salt></user>\n");
    Schrijven("user_3.xml", "<user><password>piet</password></user>");
    JaOpDeVragen();
    WachtwoordOnlineUpdaten(nullptr, klant);
    EXPECT_FALSE(scope->MessageNumbers().mid(voor).contains("30907"))
        << scope->MessageNumbers().join(",").toStdString();

    const QString bestand = QString::fromUtf8(Lezen("user_7.xml"));
    // Captures the complete hash, prefix plus 53 characters from bcrypt's alphabet, for the
    // htpasswd file below.
    const QRegularExpression cdata("<password><!\\[CDATA\\[(\\$2y\\$13\\$[./A-Za-z0-9]{53})\\]\\]></password>");
    const QRegularExpressionMatch m = cdata.match(bestand);
    ASSERT_TRUE(m.hasMatch()) << bestand.toStdString();
    const QString salt = Waarde("SELECT li_salt FROM Klanten WHERE Nummer = ?", {klant}).ToText();
    EXPECT_TRUE(bestand.contains("<salt><![CDATA[" + salt + "]]></salt>"));
    EXPECT_TRUE(bestand.startsWith("<?xml version=\"1.0\"?>\n<user><id>7</id>")) << "the rest as it was";
    EXPECT_EQ(Lezen("user_3.xml"), "<user><password>piet</password></user>") << "another user untouched";
    // htpasswd checks the hash as the shop would.
    QTemporaryDir map;
    QFile pw(map.filePath("htpasswd"));
    ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
    pw.write(("jan:" + m.captured(1) + "\n").toUtf8());
    pw.close();
    QProcess htpasswd;
    // With -v htpasswd only verifies, with -b it takes the password from the command line, and
    // exit code 0 means a match.
    htpasswd.start("htpasswd", {"-vb", pw.fileName(), "jan", wachtwoord});
    ASSERT_TRUE(htpasswd.waitForFinished(30000));
    EXPECT_EQ(htpasswd.exitCode(), 0) << htpasswd.readAllStandardError().toStdString();
    // The counter-check: without it, a checker that accepted everything would pass too.
    htpasswd.start("htpasswd", {"-vb", pw.fileName(), "jan", "fout"});
    ASSERT_TRUE(htpasswd.waitForFinished(30000));
    EXPECT_NE(htpasswd.exitCode(), 0) << "a wrong password is refused";
    // Nothing of it stays in the temporary folder.
    EXPECT_FALSE(QFile::exists(QDir(GeefAdminTempMap()).filePath("user_7.xml")));
    EXPECT_EQ(FTPDialoog, nullptr) << "the transport window freed";
  }
}

TEST_P(WachtwoordOnlineServer, NothingIsSentWhenTheListDoesNotNameTheLogin) {
  Opzetten(false);
  struct rGeval {
    QByteArray index;
    bool metIndex;
  };
  // The last two rows differ in the list file itself: present but empty, and not there at all.
  const QList<rGeval> gevallen{{"7:Jan\n", true}, {"../x:jan\n", true}, {"", true}, {"", false}};
  const int klant = Klant("jan", "geheim");
  const QByteArray origineel = "<user><password>oud</password></user>";
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.index.toStdString());
    // Removes the previous row's list, otherwise the row without one would still find it.
    QFile::remove(users + "/index.lst");
    if (g.metIndex)
      Schrijven("index.lst", g.index);
    // The user file is there in every row, so a wrong match on "7:Jan" would show up as changed
    // content.
    Schrijven("user_7.xml", origineel);
    const qsizetype voor = scope->MessageNumbers().size();
    JaOpDeVragen();
    // Queued after the yes answers because this message comes last.
    scope->AnswerButton(1);  // 30907
    WachtwoordOnlineUpdaten(nullptr, klant);
    EXPECT_TRUE(scope->MessageNumbers().mid(voor).contains("30907"));
    EXPECT_EQ(Lezen("user_7.xml"), origineel);
    EXPECT_TRUE(QDir(data).entryList({"x*"}).isEmpty()) << "nothing written beside the users folder";
  }
  // Without a login name: 30907 and no question.
  Db().Execute("UPDATE Klanten SET ShopCode = NULL WHERE Nummer = ?", {klant});
  const qsizetype voor = scope->MessageNumbers().size();
  scope->AnswerButton(1);
  WachtwoordOnlineUpdaten(nullptr, klant);
  // Compares the entire list, where the loop only looked for 30907: a 30906 question asked first
  // would fail here.
  EXPECT_EQ(scope->MessageNumbers().mid(voor), QStringList{"30907"});
}

// The parameterized tests above run only through this line, here with SQLite as the single engine.
INSTANTIATE_TEST_SUITE_P(Engines, WachtwoordOnlineServer, ::testing::Values(deSQLite), test::EngineName);

}  // namespace
}  // namespace brevanto
