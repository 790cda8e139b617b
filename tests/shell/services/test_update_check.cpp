// The update check against an https server on 127.0.0.1 (OpenSSL's test
// server behind the test's own certificate authority): the description file,
// signed, badly signed, foreign-signed, truncated and older releases signed
// once, the framework's
// rotation and the start-up notification.
#include "data/administrations/U_Mappen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_System.h"
#include "platform/db/U_MemTable.h"
#include "platform/net/U_HttpClient.h"
#include "platform/notify/U_DesktopNotification.h"
#include "shell/net_test_helpers.h"
#include "shell/services/U_CentralModule.h"
#include "shell/services/U_Notifications.h"
#include "shell/services/U_UpdateCheck.h"
#include "shell/shell_test_helpers.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_ScriptedPresenter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

using namespace brevanto;
using test::ReadFile;
using test::WriteFile;

namespace {

// The version the program description offers. The signed header is built from it as well, and the
// two have to agree before a signature counts.
const QString kNieuw = QStringLiteral("99.0.0.0");

// Gives each test its own folder, https server and key pairs, and points the update settings at
// them. The check finds its server and public key through those settings, so a test changes the
// situation by overwriting a setting or by serving other content under the same path.
class UpdateCheck : public test::TTempFolderTest {
 protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    ASSERT_TRUE(certificates.Ready()) << certificates.Error().toStdString();
    ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
    // The server's certificate comes from the test's own authority, which no system store knows;
    // without this line every https request would fail on the certificate.
    net::SetExtraTrustedCaFile(certificates.CaFile());
    savedTaal_ = HuidigeTaal;
    // The language picks the folder in the update path. With "N" the check asks for the nl paths
    // that ServeProgramIni and ServeFrameworkIni fill.
    HuidigeTaal = QStringLiteral("N");
    savedBus_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Takes away the address of the running desktop's session bus while the test runs; TearDown
    // puts the saved value back.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The publisher's key pair and a foreign one.
    const QString openssl = test::FindTool(QStringLiteral("openssl"));
    for (const QString& naam : {QStringLiteral("publisher"), QStringLiteral("foreign")}) {
      QString fout;
      // A failed assertion in SetUp ends it at once and skips the test body, so no test runs with
      // half a key pair.
      ASSERT_TRUE(test::RunTool(
          openssl, {"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", Path(naam + ".key")},
          &fout))
          << fout.toStdString();
      // Writes the public half separately, because the setting below refers to a file with the
      // public key only.
      ASSERT_TRUE(
          test::RunTool(openssl, {"pkey", "-in", Path(naam + ".key"), "-pubout", "-out", Path(naam + ".pub")}, &fout))
          << fout.toStdString();
    }
    // An empty path yields the root of the server; the check appends its own path, such as
    // /inst/brevanto/nl/update.ini.
    LokaleInstellingOpslaan(QString::fromLatin1(kUpdateServerSleutel), server.Url(QString()));
    LokaleInstellingOpslaan(QString::fromLatin1(kUpdatePubliekeSleutelSleutel), Path(QStringLiteral("publisher.pub")));
    // The alerts table outlives a single test. Closing it makes the record count in the start-up
    // test begin from nothing.
    MemData_Alerts().Close();
  }
  // The settings, the extra authority, the language and the environment outlive the fixture. Left
  // as they are, a later test would ask a server that no longer exists and look for a key in a
  // removed folder.
  void TearDown() override {
    LokaleInstellingOpslaan(QString::fromLatin1(kUpdateServerSleutel), QString());
    LokaleInstellingOpslaan(QString::fromLatin1(kUpdatePubliekeSleutelSleutel), QString());
    net::SetExtraTrustedCaFile(QString());
    HuidigeTaal = savedTaal_;
    TAlertWindowManager::Instance().CloseAll();
    qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus_);
  }

  // Returns a detached SHA-256 signature over the data, made with the private key of the given
  // name. Each call overwrites the files to-sign and sig, so the result is read back before
  // returning. It uses EXPECT because an ASSERT cannot stand in a function that returns a value.
  QByteArray Signature(const QByteArray& data, const QString& key = QStringLiteral("publisher")) {
    WriteFile(Path(QStringLiteral("to-sign")), data);
    QString fout;
    EXPECT_TRUE(test::RunTool(test::FindTool(QStringLiteral("openssl")),
                              {"dgst", "-sha256", "-sign", Path(key + ".key"), "-out", Path(QStringLiteral("sig")),
                               Path(QStringLiteral("to-sign"))},
                              &fout))
        << fout.toStdString();
    return ReadFile(Path(QStringLiteral("sig")));
  }
  void ServeProgramIni(const QByteArray& ini) { server.Serve(QStringLiteral("inst/brevanto/nl/update.ini"), ini); }
  void ServeFrameworkIni(const QByteArray& ini) { server.Serve(QStringLiteral("update/tvl10/nl/update.ini"), ini); }
  QString FrameworkMap() const { return GeefProgrammaWebshopMap() + QStringLiteral("/scriptstvl/framework10"); }

  test::TVertaling vertaling;
  test::TScriptedPresenterScope scope;
  TCentralModule module;
  test::TTestCertificates certificates;
  // The server takes the certificates in its initialiser. Members are built in order of
  // declaration and destroyed in reverse, so it has to stay below them.
  test::TTlsHttpServer server{certificates};
  QString savedTaal_;
  QByteArray savedBus_;
};

// F and HR each have a folder under br7-1, while E falls back to the nl folder under brevanto. For
// the framework, the version chooses between tvl10 and tvl.
TEST(UpdatePaths, FollowTheLanguage) {
  EXPECT_EQ(UpdateIniPad(false, evNone, QStringLiteral("F")), QStringLiteral("/inst/br7-1/fr/update.ini"));
  EXPECT_EQ(UpdateIniPad(false, evNone, QStringLiteral("HR")), QStringLiteral("/inst/br7-1/hr/update.ini"));
  EXPECT_EQ(UpdateIniPad(false, evNone, QStringLiteral("E")), QStringLiteral("/inst/brevanto/nl/update.ini"));
  EXPECT_EQ(UpdateIniPad(true, ev10, QStringLiteral("F")), QStringLiteral("/update/tvl10/fr/update.ini"));
  EXPECT_EQ(UpdateIniPad(true, ev8, QStringLiteral("N")), QStringLiteral("/update/tvl/nl/update.ini"));
  // The encoded slash counts as a separator, so "..%2F" cannot lead out of the download folder.
  // The query is dropped and the space becomes an underscore, which leaves setup_brevanto.deb.
  EXPECT_EQ(VeiligeBestandsnaam(QStringLiteral("https://x/a/..%2Fsetup brevanto.deb?x=1")),
            QStringLiteral("setup_brevanto.deb"));
  // A URL that ends in a slash has no file name to take, so a fixed name is used.
  EXPECT_EQ(VeiligeBestandsnaam(QStringLiteral("https://x/")), QStringLiteral("download"));
}

// Three kinds of answer are possible: the URL of a newer release, "no new update" for a
// description that offers nothing usable, and "no update file" when there is no content at all. A
// version that is not a number, such as "new", falls under the second.
TEST_F(UpdateCheck, TheDescriptionFileDecides) {
  struct rGeval {
    QByteArray ini;
    bool soft;
    QString verwacht;
  };
  // With soft releases asked for, 99.2 wins over a main release of 0.0.1, but a main release of
  // 99.3 still goes before it.
  const rGeval gevallen[] = {
      {"update=99.0.0.0\nurl=https://x/new.deb\n", false, QStringLiteral("https://x/new.deb")},
      // Names without regard to case, anywhere, the first counts.
      {"[any]\nURL=https://x/first.deb\nUpdate=99.1\nurl=https://x/second.deb\n", false,
       QStringLiteral("https://x/first.deb")},
      {"update=0.0.1\nurl=https://x/old.deb\n", false, QStringLiteral("no new update")},
      {"update=" + GetFileVersionText().toLatin1() + "\nurl=https://x/same.deb\n", false,
       QStringLiteral("no new update")},
      // A soft release counts only when asked for.
      {"update=0.0.1\nurl=https://x/a.deb\nsoftupdate=99.2\nsofturl=https://x/soft.deb\n", false,
       QStringLiteral("no new update")},
      {"update=0.0.1\nurl=https://x/a.deb\nsoftupdate=99.2\nsofturl=https://x/soft.deb\n", true,
       QStringLiteral("https://x/soft.deb")},
      {"update=99.3\nurl=https://x/a.deb\nsoftupdate=99.2\nsofturl=https://x/soft.deb\n", true,
       QStringLiteral("https://x/a.deb")},
      {"no lines with an equals sign\n", false, QStringLiteral("no new update")},
      {"update=new\nurl=https://x/a.deb\n", false, QStringLiteral("no new update")},
      {"", false, QStringLiteral("no update file")},
  };
  for (const rGeval& g : gevallen) {
    ServeProgramIni(g.ini);
    // Emptied before every case, so that a filled value afterwards proves this very call wrote it,
    // also when the description was empty.
    LokaleInstellingOpslaan(QStringLiteral("LastUpdateCheck"), QString());
    EXPECT_EQ(CheckenOpUpdate(g.soft), g.verwacht) << g.ini.toStdString();
    EXPECT_FALSE(LokaleInstellingOphalen(QStringLiteral("LastUpdateCheck")).isEmpty());
    // The downloaded description may not stay behind in the temp folder, whatever the outcome.
    EXPECT_FALSE(QFileInfo::exists(GeefTempMap() + QStringLiteral("/updates_br.ini")));
  }
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_F(UpdateCheck, NoServerHttpOrARedirectToHttpMeansNoUpdateFile) {
  ServeProgramIni("update=99\nurl=https://x/a.deb\n");
  LokaleInstellingOpslaan(QString::fromLatin1(kUpdateServerSleutel), QString());
  EXPECT_EQ(CheckenOpUpdate(false), QStringLiteral("no update file"));
  // Host and port stay the same; only the scheme differs from the address that works.
  LokaleInstellingOpslaan(QString::fromLatin1(kUpdateServerSleutel),
                          server.Url(QString()).replace(QStringLiteral("https"), QStringLiteral("http")));
  EXPECT_EQ(CheckenOpUpdate(false), QStringLiteral("no update file"));
  // Missing on the server: its error page is no description.
  server.Serve(QStringLiteral("missing/inst/brevanto/nl/update.ini"), "update=99\nurl=https://x/a.deb\n",
               "404 Not Found");
  // The body served here is a valid description with a newer version, so only the 404 status can
  // explain the answer.
  LokaleInstellingOpslaan(QString::fromLatin1(kUpdateServerSleutel), server.Url(QStringLiteral("missing")));
  EXPECT_EQ(CheckenOpUpdate(false), QStringLiteral("no update file"));
  // https that sends the check to http: refused.
  test::TPhpHttpServer plain(test::HttpRouter());
  ASSERT_TRUE(plain.Ready());
  server.Serve(QStringLiteral("redirected/inst/brevanto/nl/update.ini"), QByteArray(), "302 Found",
               "Location: " + plain.Url(QStringLiteral("/hello")).toUtf8() + "\r\n");
  LokaleInstellingOpslaan(QString::fromLatin1(kUpdateServerSleutel), server.Url(QStringLiteral("redirected")));
  scope->AnswerButton(100);  // the refused redirect is reported
  EXPECT_EQ(CheckenOpUpdate(false), QStringLiteral("no update file"));
  // The scope has not been cleared since the start, so this one dialog also shows that the empty
  // address, the http address and the 404 passed without a message.
  EXPECT_EQ(scope->Dialogs().size(), 1);
  // Looks from the receiving side: the redirect's target was never contacted, not merely ignored
  // afterwards.
  EXPECT_TRUE(plain.Requests().isEmpty());
  // The manual check says so (and the failed requests were reported).
  scope->Clear();
  scope->AnswerButton(100);
  scope->AnswerButton(100);
  // The first argument is true at start-up and false for a manual check; the second asks for soft
  // releases too.
  UpdateViaInternet(false, true);
  EXPECT_TRUE(scope->Shown(30761));
  EXPECT_EQ(scope->Dialogs().size(), 2);
}

TEST_F(UpdateCheck, TheManualCheckOpensOnlyARelease) {
  test::TRecordingDesktopHandler handler(Path());
  const QByteArray release = QByteArray("release package ") + QByteArray(200000, 'r');
  const QString url = server.Url(QStringLiteral("rel/brevanto-99.deb"));
  ServeProgramIni("update=99.0.0.0\nurl=" + url.toUtf8() + "\n");
  server.Serve(QStringLiteral("rel/brevanto-99.deb"), release);
  // The signature covers this header followed by the file's bytes. That ties it to one version and
  // one file name, so a genuine signature cannot be reused for another offer.
  const QByteArray kop = ReleaseKop(kNieuw, QStringLiteral("brevanto-99.deb"));
  struct rGeval {
    const char* wat;
    QByteArray signature;
    QByteArray served;
    bool geopend;
  };
  // Every row but the last breaks one link: the key, the signed bytes, the served bytes, the
  // version, the file name or the header. The accepted row must stay last, because the handler
  // remembers what it opened and the refused rows expect that list to be empty.
  const rGeval gevallen[] = {
      {"missing signature", QByteArray(), release, false},
      {"wrong signature", Signature(kop + "something else"), release, false},
      {"foreign signature", Signature(kop + release, QStringLiteral("foreign")), release, false},
      {"truncated", Signature(kop + release), release.left(1000), false},
      // An older release once signed, offered as the newest.
      {"signed as an older version",
       Signature(ReleaseKop(QStringLiteral("1.0.0.0"), QStringLiteral("brevanto-99.deb")) + release), release, false},
      {"signed as a version not newer",
       Signature(ReleaseKop(GetFileVersionText(), QStringLiteral("brevanto-99.deb")) + release), release, false},
      {"signed under another file name", Signature(ReleaseKop(kNieuw, QStringLiteral("brevanto-tools.deb")) + release),
       release, false},
      {"signed over the bytes alone", Signature(release), release, false},
      {"signed", Signature(kop + release), release, true},
  };
  const QString target = GeefTempMap() + QStringLiteral("/brevanto-99.deb");
  for (const rGeval& g : gevallen) {
    server.Serve(QStringLiteral("rel/brevanto-99.deb"), g.served);
    // An empty signature stands for one that is absent on the server, which is a different case
    // from one that is present but wrong.
    server.Serve(QStringLiteral("rel/brevanto-99.deb.sig"), g.signature,
                 g.signature.isEmpty() ? "404 Not Found" : "200 OK");
    scope->AnswerButton(100);  // 17100: yes
    // Message 31560 appears only for a signature that was fetched and rejected. The row "missing
    // signature" therefore needs one answer, for the question, and "wrong signature" needs two.
    const bool geweigerd = !g.geopend && !g.signature.isEmpty();
    if (geweigerd)
      scope->AnswerButton(100);  // the refusal
    UpdateViaInternet(false, false);
    EXPECT_TRUE(scope->Shown(17100)) << g.wat;
    EXPECT_EQ(scope->Shown(31560), geweigerd) << g.wat;
    // No answer left over means that exactly the expected dialogs came.
    EXPECT_EQ(scope->PendingAnswers(), 0) << g.wat;
    scope->Clear();
    if (g.geopend) {
      // The opening may arrive after the call has returned, hence the wait. The refused rows can
      // only pause briefly and see that nothing came.
      ASSERT_TRUE(test::WaitUntil([&] { return !handler.Opened().isEmpty(); }, 5000));
      EXPECT_EQ(handler.Opened(), QStringList{target});
      EXPECT_EQ(ReadFile(target), release);
    } else {
      test::Pause(200);
      EXPECT_TRUE(handler.Opened().isEmpty()) << g.wat;
      EXPECT_FALSE(QFileInfo::exists(target)) << g.wat << ": deleted";
    }
  }
  // Without the publisher's key nothing is ever opened.
  QFile::remove(target);
  // The server still offers the correctly signed release from the last row, so the absent key
  // alone decides here.
  LokaleInstellingOpslaan(QString::fromLatin1(kUpdatePubliekeSleutelSleutel), QString());
  scope->AnswerButton(100);
  UpdateViaInternet(false, false);
  scope->Clear();
  // Still the one opening from the accepted row.
  EXPECT_EQ(handler.Opened().size(), 1);
  EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(UpdateCheck, ASoftReleaseIsBoundToItsOwnVersionAndAnotherHostToItsSignature) {
  test::TRecordingDesktopHandler handler(Path());
  // A second server under the same authority: the description comes from the first one and the
  // download from this one.
  test::TTlsHttpServer elders(certificates);
  ASSERT_TRUE(elders.Ready()) << elders.Error().toStdString();
  const QByteArray release = "soft release";
  const QString url = elders.Url(QStringLiteral("soft/brevanto-soft.deb"));
  // The main release is older than the program, so only the soft release can be offered.
  ServeProgramIni("update=0.0.1\nurl=https://x/a.deb\nsoftupdate=99.2\nsofturl=" + url.toUtf8() + "\n");
  elders.Serve(QStringLiteral("soft/brevanto-soft.deb"), release);
  // Signed over another file: refused, whatever host it comes from.
  elders.Serve(QStringLiteral("soft/brevanto-soft.deb.sig"),
               Signature(ReleaseKop(QStringLiteral("99.2"), QStringLiteral("brevanto-soft.deb")) + "another file"));
  scope->AnswerButton(100);
  scope->AnswerButton(100);
  UpdateViaInternet(false, true);
  EXPECT_TRUE(scope->Shown(31560));
  test::Pause(200);
  EXPECT_TRUE(handler.Opened().isEmpty());
  // The soft release's signature names the soft version.
  scope->Clear();
  elders.Serve(QStringLiteral("soft/brevanto-soft.deb.sig"),
               Signature(ReleaseKop(QStringLiteral("99.2"), QStringLiteral("brevanto-soft.deb")) + release));
  // One answer is enough now, as no refusal follows the question.
  scope->AnswerButton(100);
  UpdateViaInternet(false, true);
  EXPECT_FALSE(scope->Shown(31560));
  ASSERT_TRUE(test::WaitUntil([&] { return !handler.Opened().isEmpty(); }, 5000));
}

TEST_F(UpdateCheck, TheFrameworkRotatesThreeGenerations) {
  // Keeps the program itself out of it: with 0.0.1 only the framework's question remains to be
  // answered.
  ServeProgramIni("update=0.0.1\nurl=https://x/a.deb\n");
  const QByteArray nieuw = "new framework zip";
  const QString url = server.Url(QStringLiteral("fw/framework-99.zip"));
  ServeFrameworkIni("update=99.0\nurl=" + url.toUtf8() + "\n");
  server.Serve(QStringLiteral("fw/framework-99.zip"), nieuw);
  server.Serve(QStringLiteral("fw/framework-99.zip.sig"),
               Signature(ReleaseKop(QStringLiteral("99.0"), QStringLiteral("framework-99.zip")) + nieuw));
  WriteFile(FrameworkMap() + QStringLiteral("/framework.zip"), "current");
  WriteFile(FrameworkMap() + QStringLiteral("/framework.zip-old"), "previous");
  WriteFile(FrameworkMap() + QStringLiteral("/framework.zip-old-old"), "oldest");

  QString versie;
  // Besides returning the URL it fills in the offered version, the one the signed header has to
  // name.
  EXPECT_EQ(CheckenOpTVLUpdate(ev10, versie), url);
  EXPECT_EQ(versie, QStringLiteral("99.0"));

  scope->AnswerButton(100);  // 31004: yes
  UpdateViaInternet(false, false);
  EXPECT_TRUE(scope->Shown(31004));
  EXPECT_EQ(ReadFile(FrameworkMap() + QStringLiteral("/framework.zip")), nieuw);
  // Each file moves one place: "current" becomes -old, "previous" becomes -old-old, and "oldest"
  // drops out.
  EXPECT_EQ(ReadFile(FrameworkMap() + QStringLiteral("/framework.zip-old")), QByteArray("current"));
  EXPECT_EQ(ReadFile(FrameworkMap() + QStringLiteral("/framework.zip-old-old")), QByteArray("previous"));
  EXPECT_FALSE(QFileInfo::exists(GeefTempMap() + QStringLiteral("/tvlupdate.zip")));

  // A framework answer other than 200 leaves everything as it was.
  scope->Clear();
  // The signature on the server stays valid for the earlier bytes. Rotating before the download
  // has succeeded would push the new framework into -old and lose "current".
  server.Serve(QStringLiteral("fw/framework-99.zip"), "error page", "500 Internal Server Error");
  scope->AnswerButton(100);
  UpdateViaInternet(false, false);
  EXPECT_EQ(ReadFile(FrameworkMap() + QStringLiteral("/framework.zip")), nieuw);
  EXPECT_EQ(ReadFile(FrameworkMap() + QStringLiteral("/framework.zip-old")), QByteArray("current"));
  // So does a bad signature, and an older framework once signed.
  const QByteArray ouder = "older framework zip";
  // The first signature carries the right version but belongs to other bytes than those served.
  // The second fits the served bytes but names 1.0, whereas the description offers 99.0.
  for (const QByteArray& handtekening :
       {Signature(ReleaseKop(QStringLiteral("99.0"), QStringLiteral("framework-99.zip")) + nieuw),
        Signature(ReleaseKop(QStringLiteral("1.0"), QStringLiteral("framework-99.zip")) + ouder)}) {
    scope->Clear();
    server.Serve(QStringLiteral("fw/framework-99.zip"), ouder);
    server.Serve(QStringLiteral("fw/framework-99.zip.sig"), handtekening);
    scope->AnswerButton(100);
    scope->AnswerButton(100);  // the refusal
    UpdateViaInternet(false, false);
    EXPECT_TRUE(scope->Shown(31560));
    EXPECT_EQ(ReadFile(FrameworkMap() + QStringLiteral("/framework.zip")), nieuw);
    EXPECT_EQ(ReadFile(FrameworkMap() + QStringLiteral("/framework.zip-old")), QByteArray("current"));
  }
}

TEST_F(UpdateCheck, StartUpRaisesOneNotificationPerTwoDays) {
  ServeProgramIni("update=99\nurl=https://x/a.deb\n");
  UpdateViaInternet(true, false);
  // Repeats the check right after the first one; the count below must stay at one.
  UpdateViaInternet(true, false);
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "start-up asks nothing";
  ASSERT_TRUE(MemData_Alerts().Active());
  EXPECT_EQ(MemData_Alerts().RecordCount(), 1);
  MemData_Alerts().First();
  // The notification carries the same text as the question of the manual check.
  EXPECT_EQ(MemData_Alerts().FieldByName(QStringLiteral("title")).AsString(), GeefBericht(QStringLiteral("17100")));
  EXPECT_TRUE(module.MeldingenZichtbaar);
  // An unreachable server at start-up: silence.
  LokaleInstellingOpslaan(QString::fromLatin1(kUpdateServerSleutel),
                          QStringLiteral("https://127.0.0.1:%1").arg(test::RefusingPort()));
  UpdateViaInternet(true, false);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_EQ(MemData_Alerts().RecordCount(), 1);
}

TEST_F(UpdateCheck, AtStartUpATricklingServerNeitherFreezesTheWindowNorHoldsTheCheck) {
  test::THostileHttpServer trage(&certificates);
  ASSERT_TRUE(trage.Ready()) << trage.Error().toStdString();
  // Whatever path the check asks for, a byte comes every 500 ms.
  LokaleInstellingOpslaan(QString::fromLatin1(kUpdateServerSleutel),
                          trage.Url(QStringLiteral("/trickle?every=0.5&n=1000&path=")));
  // A byte every 500 ms keeps arriving well within 2000 ms, so this limit alone would let the
  // request go on. The overall limit of 3000 ms has to end it.
  module.BR_Set_NetHTTPClient_TimeOut(2000);
  module.HttpClient().SetOverallTimeoutMs(3000);
  int tikken = 0;
  QTimer tik;
  QObject::connect(&tik, &QTimer::timeout, [&] { ++tikken; });
  // Over a request of about 3000 ms this timer can fire some 150 times, but only if events are
  // handled meanwhile. The 50 asked for below leaves room for a slow machine.
  tik.start(20);
  QElapsedTimer timer;
  timer.start();
  UpdateViaInternet(true, false);
  // Leaves room for one request that runs to its overall limit, not for two in a row.
  EXPECT_LT(timer.elapsed(), 6000) << "the overall limit ends the request";
  EXPECT_GE(tikken, 50) << "the window's events went on during the request";
  EXPECT_FALSE(trage.Requests().isEmpty());
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_FALSE(module.HttpVensterLevend) << "only while the check runs";
}

TEST_F(UpdateCheck, AnOversizedDescriptionFileIsNoDescription) {
  test::THostileHttpServer groot(&certificates);
  ASSERT_TRUE(groot.Ready()) << groot.Error().toStdString();
  // Asks for 2 shifted by 30, or 2147483648 bytes. The qint64 is needed because that number does
  // not fit in a 32-bit int.
  LokaleInstellingOpslaan(QString::fromLatin1(kUpdateServerSleutel),
                          groot.Url(QStringLiteral("/gzip?bytes=%1&path=").arg(qint64(2) << 30)));
  // No answer is queued in this test, so the failed download must not raise a dialog.
  module.globNetHTTPClientShowErroMessages = false;
  EXPECT_EQ(CheckenOpUpdate(false), QStringLiteral("no update file"));
  EXPECT_FALSE(QFileInfo::exists(GeefAdminTempMap() + QStringLiteral("/updates_br.ini")));
  // The size limit belongs to the check alone and must be back at 0 afterwards, or it would also
  // apply to later downloads through the same module.
  EXPECT_EQ(module.HttpBestandsLimiet, 0);
}

}  // namespace
