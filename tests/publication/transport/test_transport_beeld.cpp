// The transport's two windows as the user sees them: "FTP-profielen" and
// "FTP-opdracht uitvoeren" (during a real transfer) at their minimum size,
// on the offscreen platform and once more on Xvfb with openbox, at 1024x768.

#include "platform/net/U_HttpClient.h"
#include "platform/ui/U_RadioGroup.h"
#include "publication/transport/D_FTP.h"
#include "publication/transport/D_FTPProfielen.h"
#include "support/U_TestFileServers.h"
#include "support/U_TestXServer.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTimer>

namespace brevanto {
namespace {

// Walks the profiles dialog through two protocol choices and pictures the progress dialog while an
// upload to a local FTP server is running. The upload blocks its caller, so that picture is taken
// from a timer that fires inside the call. The last test starts this same program again under its
// own X server, with a filter that admits the tests of this fixture but not itself, and then looks
// for the pictures that run should have written.
class TransportBeeld : public test::TDataModTest {};

TEST_P(TransportBeeld, TheProfilesWindow) {
  TFTPProfielenDialoog d;
  d.Nieuw();
  test::Bekijken(d, "ftp-profielen-sftp");
  d.rgProtocol->Button(1)->click();
  test::Bekijken(d, "ftp-profielen-ftp");
  d.reject();
}

TEST_P(TransportBeeld, TheProgressWindowDuringATransfer) {
  test::TTestFtpServer server(test::tFtpTls::ftGeen);
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  FTPTestHook().pauzeFactor = 0;
  const QString bron = admin.Folder() + "/groot.bin";
  {
    QFile f(bron);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The upload has to outlast the 20 ms timer below; 300 blocks of 1 MiB make 314,572,800 bytes.
    QByteArray blok(1024 * 1024, 'x');
    for (int i = 0; i < 300; ++i)
      f.write(blok);
  }
  TFTPDialoog d;
  d.show();
  ASSERT_TRUE(d.LegVerbinding(server.Settings()));
  bool bekeken = false;
  // Fires only if Upload handles events while it sends; otherwise bekeken would still be false
  // when it returns.
  QTimer::singleShot(20, &d, [&] {
    test::Bekijken(d, "ftp-opdracht");
    bekeken = true;
  });
  d.Upload(bron, {}, "groot.bin", false, false);
  EXPECT_TRUE(bekeken) << "the picture was taken while the file moved";
  EXPECT_GE(d.ListBox_FTPActie->count(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, TransportBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(TransportBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    GTEST_SKIP() << "this is the run on the X server itself";
  test::TTestXServer x;
  QString fout;
  ASSERT_TRUE(x.Start(fout, QStringLiteral("1024x768x24"))) << fout.toStdString();
  ASSERT_TRUE(x.StartWindowManager(fout)) << fout.toStdString();
  // Pictures left by an earlier run would satisfy the check at the end, so they are removed first.
  for (const char* naam : {"ftp-profielen-sftp", "ftp-profielen-ftp", "ftp-opdracht"})
    QFile::remove(test::AfdrukMap() + "/xcb-" + naam + ".png");
  QProcess run;
  run.setProcessEnvironment(x.Environment());
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Engines/TransportBeeld.*"});
  // Allows four minutes, because the default wait of QProcess is only 30 seconds.
  ASSERT_TRUE(run.waitForFinished(240000));
  const QString uitvoer = QString::fromLocal8Bit(run.readAll());
  EXPECT_EQ(run.exitCode(), 0) << uitvoer.right(4000).toStdString();
  for (const char* naam : {"ftp-profielen-sftp", "ftp-profielen-ftp", "ftp-opdracht"})
    EXPECT_TRUE(QFileInfo::exists(test::AfdrukMap() + "/xcb-" + naam + ".png")) << naam;
}

}  // namespace
}  // namespace brevanto
