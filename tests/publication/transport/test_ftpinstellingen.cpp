// The connection profiles: the record a shop's profile loads into, the
// shop's base address, and the password and private key kept protected in
// the table, on both engines.

#include "data/datamodule/MBTable.h"
#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_files.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "schema/U_SchemaChanges.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QFile>

namespace brevanto {
namespace {

class FTPInstellingen : public test::TDataModTest {
 protected:
  TMBTable& T() { return *Dm().Ftpprofielen_Table; }
  // A new profile through the data module's table; its number.
  int Profiel(const QString& omschrijving, bool secure, const QString& server, const QString& url = {},
              int authentication = 0) {
    if (!T().Active())
      T().Open();
    T().Append();
    T().FieldByName("omschrijving").SetAsString(omschrijving);
    T().FieldByName("secure").SetAsBoolean(secure);
    T().FieldByName("server").SetAsString(server);
    T().FieldByName("username").SetAsString("winkel");
    T().FieldByName("port").SetAsInteger(secure ? 22 : 21);
    T().FieldByName("passive").SetAsBoolean(false);
    T().FieldByName("doelmap").SetAsString("/public_html/shop");
    T().FieldByName("submap").SetAsString("shop");
    T().FieldByName("url").SetAsString(url);
    T().FieldByName("padnaarbasis").SetAsString("/base");
    T().FieldByName("authentication").SetAsInteger(authentication);
    T().Post();
    return T().FieldByName("nummer").AsInteger();
  }
  QString Kolom(const char* kolom, int nummer) {
    return Waarde(QStringLiteral("SELECT %1 FROM ftpprofielen WHERE nummer = ?").arg(QLatin1String(kolom)), {nummer})
        .ToText();
  }
  QString Log6() {
    QFile f(LogFilePath(6));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

TEST_P(FTPInstellingen, AShopWithoutAProfileLoadsTheDefaults) {
  rConnectionSettings s;
  s.PrivateKey = "kept";
  s.Authentication = saPublicKey;
  s.Host = "old";
  LoadConnectionSettings(QString(), ctrf775, -1, s);
  EXPECT_EQ(s.Port, 22);
  EXPECT_TRUE(s.Passive);
  EXPECT_TRUE(s.Secure);
  EXPECT_EQ(s.TypeVerbinding, tftpvSecureFTP);
  EXPECT_EQ(s.CHMODToReachFolder, ctrf775);
  for (const QString* t : {&s.Host, &s.UserName, &s.Password, &s.Doelmap, &s.Submap, &s.Url, &s.Padnaarbasis})
    EXPECT_TRUE(t->isEmpty());
  EXPECT_EQ(s.PrivateKey, "kept") << "without a profile the key stays as the record had it";
  EXPECT_EQ(s.Authentication, saPublicKey);

  // A profile number that points to a deleted row gives the same.
  const int nr = Profiel("Weg", false, "ftp.example");
  FTPProfielNrVanShopZetten(QString(), nr);
  Db().Execute("DELETE FROM ftpprofielen WHERE nummer = ?", {nr});
  T().Close();
  rConnectionSettings d;
  LoadConnectionSettings(QString(), ctrfNone, -1, d);
  EXPECT_TRUE(d.Host.isEmpty());
  EXPECT_EQ(d.Port, 22);
  EXPECT_FALSE(FTPServerIngesteld(d));
}

TEST_P(FTPInstellingen, AnFtpProfileLoadsNoKeyAndIgnoresItsLoginKind) {
  const int nr = Profiel("FTP", false, "ftp.example", "winkel.example", 1);
  FtpProfielPrivateKeyZetten(T(), "-----BEGIN RSA PRIVATE KEY-----");
  FtpProfielWachtwoordZetten(T(), "geheim");
  FTPProfielNrVanShopZetten("2", nr);
  rConnectionSettings s;
  s.PrivateKey = "stale";
  LoadConnectionSettings("2", ctrf755, -1, s);
  EXPECT_EQ(s.Host, "ftp.example");
  EXPECT_EQ(s.UserName, "winkel");
  EXPECT_EQ(s.Password, "geheim");
  EXPECT_EQ(s.Port, 21);
  EXPECT_FALSE(s.Passive);
  EXPECT_EQ(s.Doelmap, "/public_html/shop");
  EXPECT_EQ(s.Submap, "shop");
  EXPECT_EQ(s.Url, "winkel.example");
  EXPECT_EQ(s.Padnaarbasis, "/base");
  EXPECT_FALSE(s.Secure);
  EXPECT_EQ(s.TypeVerbinding, tftpvFTP);
  EXPECT_EQ(s.Authentication, saPassword) << "an FTP profile leaves the login kind as it was";
  EXPECT_TRUE(s.PrivateKey.isEmpty());
  EXPECT_EQ(s.CHMODToReachFolder, ctrf755);
}

TEST_P(FTPInstellingen, AnSftpKeyProfileLoadsItsKeyAndPassPhrase) {
  const QString key = "-----BEGIN RSA PRIVATE KEY-----\nProc-Type: 4,ENCRYPTED\nabc\n-----END RSA PRIVATE KEY-----\n";
  const int nr = Profiel("SFTP", true, "sftp.example", {}, 1);
  FtpProfielPrivateKeyZetten(T(), key);
  FtpProfielWachtwoordZetten(T(), "zin");
  rConnectionSettings s;
  LoadConnectionSettings(QString(), ctrfNone, nr, s);
  EXPECT_EQ(s.Authentication, saPublicKey);
  EXPECT_EQ(s.PrivateKey, key);
  EXPECT_EQ(s.Password, "zin");
  EXPECT_EQ(s.TypeVerbinding, tftpvSecureFTP);
  // Neither stands in the clear in the table.
  EXPECT_TRUE(IsBeschermd(Kolom("keys", nr)));
  EXPECT_FALSE(Kolom("keys", nr).contains("PRIVATE KEY"));
  EXPECT_TRUE(IsBeschermd(Kolom("password", nr)));
}

TEST_P(FTPInstellingen, PasswordsAreProtectedBoundToTheirProfile) {
  const QString lang = QString(49, QChar(u'é')) + QString(50, QChar(u'€')) + "x";
  ASSERT_EQ(lang.size(), 100);
  const int a = Profiel("A", true, "a.example");
  FtpProfielWachtwoordZetten(T(), lang);
  const int b = Profiel("B", true, "b.example");
  // A legacy password in the clear reads as it stands.
  Db().Execute("UPDATE ftpprofielen SET password = 'oud-wachtwoord' WHERE nummer = ?", {b});
  T().Close();

  const QString opgeslagen = Kolom("password", a);
  EXPECT_TRUE(IsBeschermd(opgeslagen));
  EXPECT_FALSE(opgeslagen.contains(QChar(u'€')));
  for (const TDbRow& row : Db().Execute("SELECT password, keys FROM ftpprofielen").rows)
    EXPECT_FALSE(row[0].ToText().contains(lang) || row[1].ToText().contains(lang));
  rConnectionSettings s;
  LoadConnectionSettings(QString(), ctrfNone, a, s);
  EXPECT_EQ(s.Password, lang);
  LoadConnectionSettings(QString(), ctrfNone, b, s);
  EXPECT_EQ(s.Password, "oud-wachtwoord");
  // Its next write protects it.
  ASSERT_TRUE(FTPProfielZoeken(QString(), b));
  FtpProfielWachtwoordZetten(T(), s.Password);
  EXPECT_TRUE(IsBeschermd(Kolom("password", b)));
  LoadConnectionSettings(QString(), ctrfNone, b, s);
  EXPECT_EQ(s.Password, "oud-wachtwoord");

  // A protected value copied to another profile (or another administration's
  // key) does not decrypt: empty, with a line in the transfer log.
  Db().Execute("UPDATE ftpprofielen SET password = ? WHERE nummer = ?", {opgeslagen, b});
  T().Close();
  LoadConnectionSettings(QString(), ctrfNone, b, s);
  EXPECT_TRUE(s.Password.isEmpty());
  EXPECT_TRUE(Log6().contains(QStringLiteral("FTP profile %1: the stored password cannot be decrypted").arg(b)));
  EXPECT_FALSE(Log6().contains(lang));
}

TEST_P(FTPInstellingen, AnOlderNarrowPasswordColumnIsWidenedBeforeTheFirstProtectedWrite) {
  TDbColumnDef smal = *Db().ReadTable("ftpprofielen")->Column("password");
  smal.size = 100;
  Db().AlterColumn("ftpprofielen", smal);
  T().Close();
  ASSERT_EQ(Db().ReadTable("ftpprofielen")->Column("password")->size, 100);
  const int nr = Profiel("Oud", true, "oud.example");
  const QString lang(100, QChar(u'€'));
  FtpProfielWachtwoordZetten(T(), lang);
  EXPECT_EQ(Db().ReadTable("ftpprofielen")->Column("password")->size, kFtpProfielWachtwoordBreedte);
  EXPECT_GT(Kolom("password", nr).size(), 100);
  rConnectionSettings s;
  LoadConnectionSettings(QString(), ctrfNone, nr, s);
  EXPECT_EQ(s.Password, lang);
}

TEST_P(FTPInstellingen, TheShopsBaseAddress) {
  const int metSlash = Profiel("Slash", true, "h", "winkel.example/");
  const int zonder = Profiel("Zonder", true, "h", "winkel.example/sub");
  const int leeg = Profiel("Leeg", true, "h", "");
  FTPProfielNrVanShopZetten(QString(), zonder);
  struct Geval {
    const char* ssl;  // "EOrders_Order_SSL", nullptr: the default
    bool preview;
    int nummer;
    const char* port;  // "EOrders_Example_Port", nullptr: the default
    const char* url;
  } gevallen[] = {
      {nullptr, false, -1, nullptr, "https://winkel.example/sub/"},
      {nullptr, false, metSlash, nullptr, "https://winkel.example/"},
      {"FALSE", false, metSlash, nullptr, "http://winkel.example/"},
      {nullptr, true, -1, nullptr, "http://localhost:8000/"},
      {nullptr, true, -1, "8123", "http://localhost:8123/"},
      {nullptr, false, leeg, nullptr, "https://"},
      {"FALSE", false, leeg, nullptr, "http://"},
      {nullptr, false, leeg + 100, nullptr, "https://"},
  };
  for (const Geval& g : gevallen) {
    InstellingOpslaan("EOrders_Order_SSL", g.ssl ? g.ssl : "TRUE");
    InstellingNrOpslaanTekst(tInstellingNr::EOrders_Example_Port, QString(), g.port ? g.port : "");
    EXPECT_EQ(GetShopUrl(QString(), g.preview, g.nummer), g.url) << g.nummer << " " << g.preview;
    EXPECT_EQ(ShopUrlBekend(GetShopUrl(QString(), g.preview, g.nummer)), !QString(g.url).endsWith("://")) << g.url;
  }
}

TEST(FTPServerIngesteld, EmptyAndPlaceholderHostsAreNotConfigured) {
  const struct {
    const char* host;
    bool ingesteld;
  } gevallen[] = {{"", false},
                  {"  ", false},
                  {"ftp.server.invalid", false},
                  {" FTP.Server.Invalid ", false},
                  {"ftp.server.invalid.example", true},
                  {"shop.nl", true},
                  {"127.0.0.1", true}};
  for (const auto& g : gevallen) {
    rConnectionSettings s;
    s.Host = g.host;
    EXPECT_EQ(FTPServerIngesteld(s), g.ingesteld) << g.host;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, FTPInstellingen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
