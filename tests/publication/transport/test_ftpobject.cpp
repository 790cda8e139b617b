// The FTP connection object against a real vsftpd on 127.0.0.1: with TLS
// offered, demanded and absent, with good and faulty certificates.

#include "foundation/U_Internationaliseer.h"
#include "platform/net/U_HttpClient.h"
#include "publication/transport/U_FTPLijst.h"
#include "publication/transport/U_FTPObject.h"
#include "support/U_TestFileServers.h"
#include "support/core/U_TestAdministratie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace brevanto {
namespace {

using test::tFtpTls;
using test::TTestCertificates;
using test::TTestFtpServer;

QByteArray Lees(const QString& pad) {
  QFile f(pad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Schrijf(const QString& pad, const QByteArray& inhoud) {
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << pad.toStdString();
  f.write(inhoud);
}

class FTPObjectTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { certificates = new TTestCertificates; }
  static void TearDownTestSuite() {
    delete certificates;
    certificates = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(certificates->Ready()) << certificates->Error().toStdString();
    net::SetExtraTrustedCaFile(certificates->CaFile());
    FTPTestHook().pauzeFactor = 0;
    FTPTestHook().gevraagdePauzes.clear();
  }
  void TearDown() override { net::SetExtraTrustedCaFile({}); }
  bool Verbinden(TFTPObject& o, const TTestFtpServer& server, const QString& doelmap = {},
                 tbrCHMODToReachFolder chmod = ctrfNone, const QString& wachtwoord = {}) {
    const rConnectionSettings s = server.Settings();
    return o.BR_FTP_SetFTPConnection(doelmap, {}, {}, &lijst, s.Host, s.UserName,
                                     wachtwoord.isEmpty() ? s.Password : wachtwoord, s.Port, true, chmod);
  }
  QString Lokaal(const QString& naam, const QByteArray& inhoud) {
    const QString pad = admin.Folder() + u'/' + naam;
    Schrijf(pad, inhoud);
    return pad;
  }
  QString FtpLog() { return QString::fromUtf8(Lees(admin.Folder() + QStringLiteral("/BrevantoFTP.log"))); }

  static TTestCertificates* certificates;
  test::TTestAdministratie admin;
  TFTPRegelLijst lijst;
};
TTestCertificates* FTPObjectTest::certificates = nullptr;

TEST_F(FTPObjectTest, EveryOperationOverTlsOnOneConnection) {
  TTestFtpServer server(tFtpTls::ftAangeboden, certificates);
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  TFTPObject o;
  ASSERT_TRUE(Verbinden(o, server, QStringLiteral("\\www\\shop"), ctrf755)) << lijst.Teksten().join('\n').toStdString();
  EXPECT_TRUE(o.Beveiligd());
  EXPECT_TRUE(o.BR_FTP_VerbindingActief());
  EXPECT_EQ(o.HuidigeMap(), QStringList({"www", "shop"}));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(server.ShopFolder() + "/www/shop").constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  EXPECT_EQ(lijst.Teksten().mid(0, 2), QStringList({"Set connection. Attempt 1", "Connected"}));
  EXPECT_EQ(FTPTestHook().gevraagdePauzes, QList<int>({1500, 2000})) << "close before, settle after";

  // Many files over the one control connection (the TLS session of the
  // control connection is resumed on each data connection).
  bool stop = false;
  for (int i = 0; i < 25; ++i) {
    const QByteArray inhoud = QByteArray::number(i).repeated(1000 + i);
    ASSERT_TRUE(o.BR_FTP_UploadFile(Lokaal(QStringLiteral("f%1.jpg").arg(i), inhoud), QStringLiteral("f%1.jpg").arg(i),
                                    &lijst, true, stop, false))
        << lijst.Teksten().join('\n').toStdString();
    EXPECT_EQ(Lees(server.ShopFolder() + QStringLiteral("/www/shop/f%1.jpg").arg(i)), inhoud);
    EXPECT_FALSE(QFile::exists(admin.Folder() + QStringLiteral("/f%1.jpg").arg(i))) << "the source goes when asked";
  }
  EXPECT_FALSE(stop);
  if (getenv("FTPDEBUG"))
    std::cerr << FtpLog().right(20000).toStdString();
  EXPECT_TRUE(lijst.Teksten().contains(QStringLiteral("Upload successful (2024 B, 0 s)")))
      << lijst.Teksten().join('\n').toStdString();
  EXPECT_TRUE(lijst.Teksten().contains(QStringLiteral("226 Transfer complete.")));

  // Names as they stand, also those a URL would take apart.
  for (const QString& naam : {QStringLiteral("é.xml"), QStringLiteral("a b#c?.txt"), QStringLiteral("100%.txt")}) {
    ASSERT_TRUE(o.BR_FTP_UploadFile(Lokaal("bron.bin", naam.toUtf8()), naam, &lijst, false, stop, false))
        << naam.toStdString();
    EXPECT_EQ(Lees(server.ShopFolder() + "/www/shop/" + naam), naam.toUtf8());
  }

  QStringList namen = o.BR_FTP_GetList(QStringLiteral("*.*"), &lijst);
  EXPECT_EQ(namen.size(), 28);
  EXPECT_TRUE(namen.contains("a b#c?.txt"));
  EXPECT_TRUE(namen.contains("é.xml"));
  EXPECT_EQ(o.BR_FTP_GetList(QStringLiteral("*.xml"), &lijst), QStringList({"é.xml"}));

  const QString doel = admin.Folder() + "/terug.txt";
  ASSERT_TRUE(o.BR_FTP_Download("a b#c?.txt", doel, &lijst));
  EXPECT_EQ(Lees(doel), "a b#c?.txt");
  EXPECT_FALSE(o.BR_FTP_Download("bestaat-niet.txt", doel, &lijst));
  EXPECT_EQ(Lees(doel), "a b#c?.txt") << "a failed download leaves the target as it was";

  EXPECT_TRUE(o.BR_FTP_DeleteFile("a b#c?.txt", &lijst));
  EXPECT_FALSE(QFile::exists(server.ShopFolder() + "/www/shop/a b#c?.txt"));
  EXPECT_FALSE(o.BR_FTP_DeleteFile("a b#c?.txt", &lijst));
  EXPECT_EQ(lijst.Teksten().mid(lijst.Teksten().size() - 4),
            QStringList({"Deleting file: a b#c?.txt", "File deleted: a b#c?.txt", "Deleting file: a b#c?.txt",
                         "File not deleted: a b#c?.txt"}));
  o.BR_FTP_RenameFile("é.xml", "e.xml", &lijst);
  EXPECT_TRUE(QFile::exists(server.ShopFolder() + "/www/shop/e.xml"));
  EXPECT_EQ(lijst.Teksten().last(), "File renamed: é.xml");

  o.BR_FTP_MakeDirectory("sub", &lijst);
  o.BR_FTP_MakeDirectory("sub", &lijst);  // an existing folder is no failure
  o.BR_FTP_ZetRechtenBestand("sub", "775", &lijst);
  ASSERT_EQ(::stat(QFile::encodeName(server.ShopFolder() + "/www/shop/sub").constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0775u);
  EXPECT_TRUE(o.BR_FTP_ChangeDirectory("sub", &lijst));
  EXPECT_EQ(o.HuidigeMap(), QStringList({"www", "shop", "sub"}));
  EXPECT_EQ(lijst.Teksten().last(), "ChangeDirectory() OK. sub");

  // The transfer log: commands and replies, never the password.
  const QString log = FtpLog();
  EXPECT_TRUE(log.contains("> AUTH TLS"));
  EXPECT_TRUE(log.contains("> PASS ********"));
  EXPECT_FALSE(log.contains(server.Password()));
  EXPECT_FALSE(log.contains("0000000000")) << "no data in the log";
  o.BR_FTP_CloseFTPConnection(false);
  EXPECT_FALSE(o.BR_FTP_VerbindingActief());
}

TEST_F(FTPObjectTest, PlainOnlyWhereTheServerOffersNoTlsAndSaidOncePerProfile) {
  TTestFtpServer server(tFtpTls::ftGeen);
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  TFTPObject o;
  ASSERT_TRUE(Verbinden(o, server));
  EXPECT_FALSE(o.Beveiligd());
  const QString plain = GeefBericht(QStringLiteral("31565"));
  EXPECT_EQ(lijst.Teksten().count(plain), 1);
  EXPECT_TRUE(FtpLog().contains(plain));
  ASSERT_TRUE(Verbinden(o, server));
  EXPECT_EQ(lijst.Teksten().count(plain), 1) << "once per profile and run";
  bool stop = false;
  EXPECT_TRUE(o.BR_FTP_UploadFile(Lokaal("p.php", "<?php\r\necho 1;\r\n"), "p.php", &lijst, false, stop, true));
  EXPECT_EQ(Lees(server.ShopFolder() + "/p.php"), "<?php\necho 1;\n") << "ASCII rewritten with LF line ends";
}

TEST_F(FTPObjectTest, ADemandingServerIsServedOverTls) {
  TTestFtpServer server(tFtpTls::ftVerplicht, certificates);
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  TFTPObject o;
  ASSERT_TRUE(Verbinden(o, server)) << lijst.Teksten().join('\n').toStdString();
  EXPECT_TRUE(o.Beveiligd());
  bool stop = false;
  EXPECT_TRUE(o.BR_FTP_UploadFile(Lokaal("x.bin", "x"), "x.bin", &lijst, false, stop, false));
  EXPECT_EQ(Lees(server.ShopFolder() + "/x.bin"), "x");
}

TEST_F(FTPObjectTest, AFaultyCertificateEndsTheConnectWithoutAPlainLogin) {
  const struct {
    test::tTestCertificaat soort;
    const char* fout;
  } gevallen[] = {{test::tTestCertificaat::tcAndereNaam, "certificate"},
                  {test::tTestCertificaat::tcVerlopen, "expired"},
                  {test::tTestCertificaat::tcOnbekendeUitgever, "certificate"}};
  for (const auto& g : gevallen) {
    TTestFtpServer server(tFtpTls::ftAangeboden, certificates, g.soort);
    ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
    lijst.Wissen();
    TFTPObject o;
    EXPECT_FALSE(Verbinden(o, server));
    EXPECT_TRUE(o.BR_FTP_Stop);
    const QStringList t = lijst.Teksten();
    ASSERT_GE(t.size(), 4) << t.join('\n').toStdString();
    EXPECT_EQ(t[0], "Set connection. Attempt 1");
    EXPECT_TRUE(t[1].startsWith("Connect() failed. Last Error = ")) << t[1].toStdString();
    EXPECT_TRUE(t[1].contains(g.fout, Qt::CaseInsensitive)) << t[1].toStdString();
    EXPECT_EQ(t[2], GeefBericht(QStringLiteral("31564"), o.LaatsteFout()));
    EXPECT_EQ(t[3], "Set connection. Attempt 2");
    // Another call on the same profile never logs in in the clear either.
    EXPECT_FALSE(Verbinden(o, server));
    EXPECT_FALSE(Lees(server.LogFile()).contains("USER ")) << "no login without TLS after a refused certificate";
  }
}

TEST_F(FTPObjectTest, WrongPasswordAndAFolderThatCannotBeEntered) {
  TTestFtpServer server(tFtpTls::ftAangeboden, certificates);
  ASSERT_TRUE(server.Ready());
  TFTPObject o;
  EXPECT_FALSE(Verbinden(o, server, {}, ctrfNone, "fout"));
  EXPECT_TRUE(o.BR_FTP_Stop);
  ASSERT_EQ(lijst.Teksten().size(), 3);
  EXPECT_EQ(lijst.Teksten()[0], "Set connection. Attempt 1");
  EXPECT_EQ(lijst.Teksten()[1], "Connect() failed. Last Error = Access denied: 530");
  EXPECT_EQ(lijst.Teksten()[2], "Set connection. Attempt 2");
  EXPECT_FALSE(FtpLog().contains("fout\r")) << "the wrong password is not logged either";

  // A destination whose first segment cannot be entered (a file stands there).
  Schrijf(server.ShopFolder() + "/bestand", "x");
  lijst.Wissen();
  EXPECT_FALSE(Verbinden(o, server, "bestand/verder"));
  EXPECT_FALSE(o.BR_FTP_Stop) << "the stop flag stays clear";
  EXPECT_EQ(lijst.Teksten().last(), "ChangeDirectory() failed. Last Error = 550 Failed to change directory.");
  EXPECT_FALSE(o.BR_FTP_ChangeDirectory("bestand", &lijst));
  EXPECT_TRUE(o.BR_FTP_ChangeDirectory("/", &lijst)) << "a path without segments needs no command";
}

TEST_F(FTPObjectTest, TransferTypeIsToldOnlyOnChange) {
  TTestFtpServer server(tFtpTls::ftAangeboden, certificates);
  ASSERT_TRUE(server.Ready());
  TFTPObject o;
  ASSERT_TRUE(Verbinden(o, server));
  bool stop = false;
  const int voor = lijst.Teksten().count("Change transfer type");
  EXPECT_TRUE(o.BR_FTP_UploadFile(Lokaal("index.PHP", "a\r\n"), "index.php", &lijst, false, stop, false));
  EXPECT_EQ(o.currentTransferType, fbrtpDataTransferTypeASCII);
  EXPECT_TRUE(o.BR_FTP_UploadFile(Lokaal("a.jpg", "b"), "a.jpg", &lijst, false, stop, false));
  EXPECT_TRUE(o.BR_FTP_UploadFile(Lokaal("b.jpg", "c"), "b.jpg", &lijst, false, stop, false));
  EXPECT_EQ(o.currentTransferType, fbrtpDataTransferTypeImage);
  EXPECT_EQ(lijst.Teksten().count("Change transfer type") - voor, 2);
}

TEST_F(FTPObjectTest, ARefusedStoreIsRetriedOnceAfterADelete) {
  TTestFtpServer server(tFtpTls::ftAangeboden, certificates);
  ASSERT_TRUE(server.Ready());
  // A read-only file of root in a folder the account may write: STOR is
  // refused, DELE works, the second STOR succeeds.
  Schrijf(server.ShopFolder() + "/ro.jpg", "oud");
  ::chmod(QFile::encodeName(server.ShopFolder() + "/ro.jpg").constData(), 0444);
  // And one in a sticky folder of root: DELE is refused too.
  QDir().mkpath(server.ShopFolder() + "/sticky");
  ::chmod(QFile::encodeName(server.ShopFolder() + "/sticky").constData(), 01777);
  Schrijf(server.ShopFolder() + "/sticky/ro.jpg", "oud");
  ::chmod(QFile::encodeName(server.ShopFolder() + "/sticky/ro.jpg").constData(), 0444);
  TFTPObject o;
  ASSERT_TRUE(Verbinden(o, server));
  bool stop = false;
  EXPECT_TRUE(o.BR_FTP_UploadFile(Lokaal("n.jpg", "nieuw"), "ro.jpg", &lijst, false, stop, false));
  EXPECT_EQ(Lees(server.ShopFolder() + "/ro.jpg"), "nieuw");
  EXPECT_FALSE(stop);
  ASSERT_TRUE(o.BR_FTP_ChangeDirectory("sticky", &lijst));
  const QString bron = Lokaal("n2.jpg", "nieuw");
  EXPECT_FALSE(o.BR_FTP_UploadFile(bron, "ro.jpg", &lijst, true, stop, false));
  EXPECT_TRUE(stop);
  EXPECT_TRUE(QFile::exists(bron)) << "the local file stays after a failure";
  EXPECT_EQ(Lees(server.ShopFolder() + "/sticky/ro.jpg"), "oud");
  EXPECT_TRUE(lijst.Teksten().last().startsWith("Upload failed (553")) << lijst.Teksten().last().toStdString();
}

TEST_F(FTPObjectTest, NamesThatWouldLeaveTheirFolderAreRefused) {
  TTestFtpServer server(tFtpTls::ftAangeboden, certificates);
  ASSERT_TRUE(server.Ready());
  QDir().mkpath(server.ShopFolder() + "/in");
  ASSERT_EQ(::chown(QFile::encodeName(server.ShopFolder() + "/in").constData(), server.Account().Uid(),
                    server.Account().Gid()),
            0);
  Schrijf(server.ShopFolder() + "/geheim.xml", "niet voor jou");
  TFTPObject o;
  ASSERT_TRUE(Verbinden(o, server, "in")) << lijst.Teksten().join(u'\n').toStdString();
  const QString bron = Lokaal("b.xml", "b");
  for (const QString& naam :
       {QStringLiteral("../x.xml"), QStringLiteral("a/b.xml"), QStringLiteral(".."), QStringLiteral("."), QString(),
        QStringLiteral("x\\y"), QStringLiteral("a") + QChar(0), QString(300, u'a')}) {
    lijst.Wissen();
    bool stop = false;
    EXPECT_FALSE(o.BR_FTP_UploadFile(bron, naam, &lijst, false, stop, false)) << naam.toStdString();
    EXPECT_TRUE(lijst.Teksten().contains(FTPNaamGeweigerdRegel(naam)));
    EXPECT_FALSE(o.BR_FTP_Download(naam, admin.Folder() + "/d.xml", &lijst));
    EXPECT_FALSE(o.BR_FTP_DeleteFile(naam, &lijst));
  }
  EXPECT_FALSE(QFile::exists(admin.Folder() + "/d.xml"));
  EXPECT_TRUE(QFile::exists(server.ShopFolder() + "/geheim.xml"));
  EXPECT_TRUE(QDir(server.ShopFolder() + "/in").isEmpty());
}

TEST(FTPLijst, ReadsUnixDosAndMlsdListings) {
  const QByteArray unix =
      "total 12\r\n"
      "drwxr-xr-x    2 1001     1001         4096 Dec 19 14:48 map\r\n"
      "-rw-r--r--    1 1001     1001            6 Dec 19 14:48 met spaties .xml\r\n"
      "lrwxrwxrwx    1 0        0               9 Jan 02  2024 link -> ../target\r\n"
      "-rw-r--r--    1 owner group 123 Mar  3 2023 oud.txt\r\n"
      "-rw-r--r-- 1 owner 123 Mar 3 09:01 zonder-groep.txt\r\n"
      "drwxr-xr-x    2 0        0            4096 Dec 19 14:48 .\r\n"
      "drwxr-xr-x    2 0        0            4096 Dec 19 14:48 ..\r\n"
      "garbage line without form\r\n"
      "-rw-r--r-- 1 a b 5 Foo 19 14:48 bad-month\r\n";
  EXPECT_EQ(FTPLijstNamen(unix), QStringList({"map", "met spaties .xml", "link", "oud.txt", "zonder-groep.txt"}));
  const QByteArray dos =
      "12-19-26  02:48PM       <DIR>          Nieuwe map\r\n"
      "12-19-2026  14:48             1234 bestand met spatie.xml\r\n"
      "not a dos line\r\n";
  EXPECT_EQ(FTPLijstNamen(dos), QStringList({"Nieuwe map", "bestand met spatie.xml"}));
  const QByteArray mlsd =
      "type=cdir;modify=20261219144800; .\r\n"
      "type=pdir;modify=20261219144800; ..\r\n"
      "type=file;size=6;modify=20261219144800; a b.xml\r\n"
      "type=dir;modify=20261219144800; map\r\n"
      "nofacts\r\n";
  EXPECT_EQ(FTPMlsdNamen(mlsd), QStringList({"a b.xml", "map"}));
}

}  // namespace
}  // namespace brevanto
