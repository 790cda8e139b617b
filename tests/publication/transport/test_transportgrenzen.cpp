// The transport at its edges: cancel during a large transfer, a server that
// stops answering, a connection that drops, a large listing, the transfer
// log's size.

#include "foundation/U_MessageDialog.h"
#include "platform/net/U_HttpClient.h"
#include "publication/transport/D_FTP.h"
#include "publication/transport/U_FTPObject.h"
#include "publication/transport/U_SecureFTPObject.h"
#include "support/U_TestFileServers.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

#include <sys/stat.h>

namespace brevanto {
namespace {

// Puts the transfer dialog in front of local FTP and SFTP servers and disturbs it while
// LegVerbinding, Upload or Download is still busy. Since those calls block, the disturbance comes
// from elsewhere: a timer served by the dialog's own event handling, or a second thread that kills
// the server process. The presenter's answer has to be scripted before the connection is made, as
// it is used during that call. The certificates are shared by the whole suite, and the time limit
// and the extra CA file are global settings that TearDown puts back.
constexpr int kJa = 100;

// Writes whole blocks of 1 MiB, so the size is rounded up: 1 byte asked gives 1,048,576 and 0
// gives an empty file. The fixed seed makes the content the same on every run. An open that fails
// or a short write returns false and may leave a partial file behind.
bool GrootBestand(const QString& pad, qint64 grootte) {
  QFile f(pad);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  QByteArray blok(1024 * 1024, Qt::Uninitialized);
  QRandomGenerator r(7);
  // Fills the uninitialised block completely: 1,048,576 / 4 is 262,144 words with no bytes left
  // over.
  r.fillRange(reinterpret_cast<quint32*>(blok.data()), blok.size() / 4);
  for (qint64 n = 0; n < grootte; n += blok.size())
    if (f.write(blok) != blok.size())
      return false;
  return true;
}

class TransportGrenzen : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite; the tests only borrow the pointer, and
  // TearDownTestSuite frees it after the last one.
  static void SetUpTestSuite() { certificates = new test::TTestCertificates; }
  static void TearDownTestSuite() { delete certificates; }
  void SetUp() override {
    net::SetExtraTrustedCaFile(certificates->CaFile());
    FTPTestHook().pauzeFactor = 0;
  }
  // Both settings outlive the test object. Without the reset, the 2 seconds set by the time-out
  // test would also hold for the tests that run after it.
  void TearDown() override {
    net::SetExtraTrustedCaFile({});
    FTPTestHook().tijdslimietSeconden = 60;
  }
  static test::TTestCertificates* certificates;
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
};
test::TTestCertificates* TransportGrenzen::certificates = nullptr;

// "A&nnuleren" during a 200 MB upload stops it within a fraction of a second
// on both engines; the upload counts as failed.
TEST_F(TransportGrenzen, CancelStopsALargeUploadAtOnce) {
  const QString groot = admin.Folder() + "/groot.zip";
  ASSERT_TRUE(GrootBestand(groot, 200LL * 1024 * 1024));
  test::TTestFtpServer ftp(test::tFtpTls::ftAangeboden, certificates);
  test::TTestSftpServer sftp;
  ASSERT_TRUE(ftp.Ready() && sftp.Ready());
  // Slowed down by the server's side so that 200 MB takes long enough.
  for (const rConnectionSettings& s : {ftp.Settings(), sftp.Settings()}) {
    SCOPED_TRACE(s.Secure ? "sftp" : "ftp");
    TFTPDialoog d;
    d.show();
    if (s.Secure)
      scope->AnswerButton(kJa);
    ASSERT_TRUE(d.LegVerbinding(s));
    QElapsedTimer klok;
    // Stays -1 until the timer has run, which lets the check below tell an upload that ended too
    // early from one that was cancelled.
    qint64 gedrukt = -1;
    QTimer::singleShot(150, &d, [&] {
      // Read just before the click, so the difference with klaar covers only the stopping: pressed
      // at 150 ms and returned at 400 ms counts as 250 ms.
      gedrukt = klok.elapsed();
      d.Button_Close->click();
    });
    klok.start();
    EXPECT_FALSE(d.Upload(groot, {}, "groot.zip", false, false));
    const qint64 klaar = klok.elapsed();
    ASSERT_GE(gedrukt, 0) << "the upload ended before the button was pressed";
    EXPECT_LT(klaar - gedrukt, 500) << "stopped within half a second";
    EXPECT_TRUE(d.Stop);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(QFile::exists(groot)) << "the local file stays";
  }
}

// A server that accepts and then never answers: the connect ends after the
// time-out (shortened here), as a failed attempt.
TEST_F(TransportGrenzen, AServerThatStopsAnsweringTimesOut) {
  QTcpServer stil;
  // Without a port number the system picks a free one, which serverPort gives back below.
  ASSERT_TRUE(stil.listen(QHostAddress::LocalHost));
  QList<QTcpSocket*> open;
  // The accepted sockets are children of stil and are deleted with it; the list only keeps their
  // pointers.
  QObject::connect(&stil, &QTcpServer::newConnection, [&] { open << stil.nextPendingConnection(); });
  FTPTestHook().tijdslimietSeconden = 2;
  for (const bool secure : {false, true}) {
    SCOPED_TRACE(secure ? "sftp" : "ftp");
    rConnectionSettings s;
    s.Host = "127.0.0.1";
    s.Port = stil.serverPort();
    s.UserName = "x";
    s.Password = "y";
    s.Secure = secure;
    s.TypeVerbinding = secure ? tftpvSecureFTP : tftpvFTP;
    TFTPDialoog d;
    scope->AnswerButton(kJa);
    QElapsedTimer klok;
    klok.start();
    EXPECT_FALSE(d.LegVerbinding(s));
    // The lower bound shows that the 2 second limit was really waited out, with 100 ms of slack;
    // the upper one leaves room for a slow machine.
    EXPECT_GE(klok.elapsed(), 1900);
    EXPECT_LT(klok.elapsed(), 15000);
    EXPECT_TRUE(scope->Shown(30757));
    scope->Clear();
  }
}

// The server goes away mid-transfer (its processes killed from another
// thread once 10 MB moved): the upload fails and keeps the local file; a
// download leaves no partial file.
class TDodeServer {
 public:
  // Polls every 500 microseconds and kills the process tree when bewogen reaches 10 MiB, or after
  // 20 seconds if it never does. The function runs on the second thread, so whatever it captures
  // by reference must outlive this object and must not be changed meanwhile by the caller.
  TDodeServer(qint64 pid, std::function<qint64()> bewogen)
      : draad_([pid, bewogen = std::move(bewogen), this] {
          QElapsedTimer klok;
          klok.start();
          while (klok.elapsed() < 20000 && bewogen() < 10 * 1024 * 1024)
            QThread::usleep(500);
          test::KillProcessTree(pid);
          gedood_ = true;
        }) {}
  // Blocks until the thread has ended, at worst for about the 20 seconds of the polling loop. A
  // std::thread destroyed while still joinable would end the program.
  ~TDodeServer() { draad_.join(); }
  bool Gedood() const { return gedood_; }

 private:
  // Must stay declared before draad_: members are initialised in this order, and the thread writes
  // this flag.
  std::atomic<bool> gedood_{false};
  std::thread draad_;
};

// Gives the size of the largest file in the folder itself whose name starts with begin, hidden
// files included, or 0 if there is none. Matching on the start also finds a file that is written
// under a longer name first.
qint64 Grootte(const QString& map, const QString& begin) {
  qint64 max = 0;
  for (const QFileInfo& f : QDir(map).entryInfoList(QDir::Files | QDir::Hidden))
    if (f.fileName().startsWith(begin))
      max = std::max(max, f.size());
  return max;
}

TEST_F(TransportGrenzen, ADroppedConnectionFailsCleanly) {
  const QString groot = admin.Folder() + "/groot.bin";
  ASSERT_TRUE(GrootBestand(groot, 200LL * 1024 * 1024));
  for (const bool secure : {false, true}) {
    for (const bool upload : {true, false}) {
      SCOPED_TRACE(std::string(secure ? "sftp" : "ftp") + (upload ? " upload" : " download"));
      // Each round needs a new server, because the previous one was killed. Declared before the
      // dialog, the server object is also destroyed after it.
      std::unique_ptr<test::TTestFtpServer> ftp;
      std::unique_ptr<test::TTestSftpServer> sftp;
      rConnectionSettings s;
      QString shop;
      qint64 pid = 0;
      if (secure) {
        sftp = std::make_unique<test::TTestSftpServer>();
        ASSERT_TRUE(sftp->Ready());
        s = sftp->Settings();
        shop = sftp->ShopFolder();
        pid = sftp->ProcessId();
        scope->AnswerButton(kJa);
      } else {
        ftp = std::make_unique<test::TTestFtpServer>(test::tFtpTls::ftAangeboden, certificates);
        ASSERT_TRUE(ftp->Ready());
        s = ftp->Settings();
        shop = ftp->ShopFolder();
        pid = ftp->ProcessId();
      }
      TFTPDialoog d;
      ASSERT_TRUE(d.LegVerbinding(s));
      if (upload) {
        // The thread reads progress from the server's folder: once 10 of the 200 MiB have arrived
        // there, 190 are still to be sent.
        TDodeServer dood(pid, [&] { return Grootte(shop, "groot.bin"); });
        EXPECT_FALSE(d.Upload(groot, {}, "groot.bin", true, false));
        EXPECT_TRUE(dood.Gedood());
        EXPECT_TRUE(QFile::exists(groot)) << "the local file stays, though asked to go after success";
      } else {
        const QString daar = shop + "/terug.bin";
        ASSERT_TRUE(QFile::copy(groot, daar));
        ::chmod(QFile::encodeName(daar).constData(), 0644);
        const QString doel = admin.Folder() + "/terug.bin";
        // The sftp round uses the same target as the ftp round, so nothing may be left there from
        // before.
        QFile::remove(doel);
        // The target is written unnamed until it is whole: the server goes
        // 30 ms into the transfer.
        QElapsedTimer klok;
        klok.start();
        // Time stands in for progress here: 0 during the first 30 ms, then 2 to the power 40,
        // which passes the 10 MiB mark at the next poll.
        TDodeServer dood(pid, [&] { return klok.elapsed() < 30 ? qint64(0) : qint64(1) << 40; });
        EXPECT_FALSE(d.Download({}, "terug.bin", doel));
        EXPECT_TRUE(dood.Gedood());
        EXPECT_EQ(Grootte(admin.Folder(), "terug.bin"), 0) << "no partial file";
      }
    }
  }
}

TEST_F(TransportGrenzen, ListingsOfTenThousandFiles) {
  test::TTestFtpServer ftp(test::tFtpTls::ftAangeboden, certificates);
  test::TTestSftpServer sftp;
  ASSERT_TRUE(ftp.Ready() && sftp.Ready());
  for (const QString& shop : {ftp.ShopFolder(), sftp.ShopFolder()})
    for (int i = 0; i < 10000; ++i) {
      // Goes out of scope in each round, which writes the content and closes the handle before the
      // next file is opened.
      QFile f(shop + QStringLiteral("/order_%1.xml").arg(i));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("<order/>");
    }
  TFTPDialoog f;
  ASSERT_TRUE(f.LegVerbinding(ftp.Settings()));
  EXPECT_EQ(f.GeefLijstBestanden({}, "*.xml").size(), 10000);
  TFTPDialoog s;
  scope->AnswerButton(kJa);
  ASSERT_TRUE(s.LegVerbinding(sftp.Settings()));
  EXPECT_EQ(s.GeefLijstBestanden({}, "*.xml").size(), 10000);
}

TEST_F(TransportGrenzen, TheTransferLogMovesAsideAboveThreeMillionBytes) {
  const QString log = admin.Folder() + "/BrevantoFTP.log";
  {
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Exactly one byte above three million, the smallest size that has to be moved aside. The
    // block around it closes the file before the dialog connects.
    f.write(QByteArray(3000001, 'x'));
  }
  test::TTestFtpServer ftp(test::tFtpTls::ftGeen);
  ASSERT_TRUE(ftp.Ready());
  TFTPDialoog d;
  ASSERT_TRUE(d.LegVerbinding(ftp.Settings()));
  // The same size to the byte shows that the old log was kept whole, while the small new one shows
  // that logging started afresh.
  EXPECT_EQ(QFileInfo(log + "~old").size(), 3000001);
  EXPECT_LT(QFileInfo(log).size(), 100000);
  EXPECT_TRUE(QFile(log).open(QIODevice::ReadOnly));
}

}  // namespace
}  // namespace brevanto
