// The central module's small services: the session's temporary folder, the
// OpenSSL guard, the QR code on the clipboard (read back with zbarimg) and the
// download and print of a carrier's label from the local web server.
#include "data/administrations/U_Mappen.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/barcode/U_QRCode.h"
#include "shell/net_test_helpers.h"
#include "shell/services/U_CentralModule.h"
#include "shell/shell_test_helpers.h"
#include "support/U_TestCups.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_ScriptedPresenter.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

class SmallServices : public test::TTempFolderTest {
 protected:
  test::TVertaling vertaling;
  test::TScriptedPresenterScope scope;
  TCentralModule module;
};

TEST_F(SmallServices, TheSessionsTemporaryFolderGoesOnlyWhenOneWasOpened) {
  const QString admin = GeefTempMap() + QStringLiteral("/Winkel");
  test::WriteFile(admin + QStringLiteral("/abc123/label.pdf"), "x");
  test::WriteFile(admin + QStringLiteral("/other/keep.txt"), "y");
  module.AdministratieNaam = QStringLiteral("Winkel");
  module.AdministratieTempStamp.clear();
  module.OpschonenHuidigeTijdelijkeMap();
  EXPECT_TRUE(QFileInfo::exists(admin + QStringLiteral("/abc123/label.pdf"))) << "no stamp: nothing deleted";
  module.AdministratieTempStamp = QStringLiteral("abc123");
  module.OpschonenHuidigeTijdelijkeMap();
  EXPECT_FALSE(QFileInfo::exists(admin + QStringLiteral("/abc123")));
  EXPECT_TRUE(QFileInfo::exists(admin + QStringLiteral("/other/keep.txt"))) << "another session's folder stays";
  module.OpschonenHuidigeTijdelijkeMap();  // already gone: quietly nothing
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_F(SmallServices, MailAndFileTransferNeverRefuseEachOther) {
  EXPECT_FALSE(module.ConflictInSSLeay32DLL(cisdatSecureMailen));
  EXPECT_TRUE(module.ConflictInSSLeay32DLL_ReedsUitgevoerd_SecureMailen);
  EXPECT_FALSE(module.ConflictInSSLeay32DLL(cisdatSfftpLib));
  EXPECT_TRUE(module.ConflictInSSLeay32DLL_ReedsUitgevoerd_SfftpLib);
  EXPECT_FALSE(module.ConflictInSSLeay32DLL(cisdatSecureMailen));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_F(SmallServices, AQRCodeOnTheClipboardDecodesBackToItsText) {
  const QString zbarimg = test::FindTool(QStringLiteral("zbarimg"));
  ASSERT_FALSE(zbarimg.isEmpty()) << "zbarimg (zbar-tools) is needed; run tools/deps";
  for (const QString& tekst : {QStringLiteral("https://shop.example/order?id=42"), QStringLiteral("Café € 12,50")}) {
    QApplication::clipboard()->clear();
    ASSERT_TRUE(module.QRCodeToClipboard(tekst));
    const QImage image = QApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width() % 10, 0) << "modules of 10 pixels";
    EXPECT_EQ(image.width(), image.height());
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::black)) << "no border: the finder pattern starts at the edge";
    // Pasted into a document it stands on white: the reader needs that margin.
    QImage pagina(image.width() + 80, image.height() + 80, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    QPainter(&pagina).drawImage(40, 40, image);
    const QString png = Path(QStringLiteral("qr.png"));
    ASSERT_TRUE(pagina.save(png));
    QProcess zbar;
    // Binary: the bytes as coded (UTF-8), not as zbar guesses their charset.
    zbar.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), png});
    ASSERT_TRUE(zbar.waitForFinished(20000));
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), tekst);
  }
  EXPECT_TRUE(QRCodeImage(QString(5000, QLatin1Char('x'))).isNull()) << "too long for a QR code";
}

TEST_F(SmallServices, DownloadAndPrintFileFetchesThenHandsOn) {
  test::TPhpHttpServer server(test::HttpRouter());
  ASSERT_TRUE(server.Ready());
  test::WriteFile(server.FilesFolder() + QStringLiteral("/label.pdf"), "%PDF-1.4 label");
  const QString link = server.Url(QStringLiteral("/file?name=label.pdf"));

  // Preview: the PDF viewer gets it (and says it cannot show this one, a
  // PDF in name only); printing: the print module.
  scope->AnswerButton(1);
  EXPECT_FALSE(module.DownloadAndPrintFile(link, QStringLiteral("labels"), QStringLiteral("pdf"), QString(),
                                           QStringLiteral("jan"), QStringLiteral("pw"), hravchNoColonAlt,
                                           QStringLiteral("application/pdf"), true))
      << "not shown: no success";
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"31960"});
  scope->Clear();
  test::TTestCups cups;
  ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
  ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Zebra"))) << cups.Error().toStdString();
  cups.ClientenVanDitProces();
  EXPECT_TRUE(module.DownloadAndPrintFile(link, QStringLiteral("labels"), QStringLiteral("pdf"),
                                          QStringLiteral("Zebra"), {}, {}, hravchNo, {}, false));
  ASSERT_TRUE(test::WaitUntil([&] { return cups.OntvangenJobs().size() == 1; }, 10000));
  EXPECT_EQ(cups.JobGegevens(cups.OntvangenJobs().first()).wachtrij, QStringLiteral("Zebra"));
  EXPECT_EQ(test::ReadFile(cups.JobDocument(cups.OntvangenJobs().first())), QByteArray("%PDF-1.4 label"));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2) << "found at once: one download each";
  EXPECT_EQ(requests[0].value(QStringLiteral("headers")).toObject().value(QStringLiteral("Accept")).toString(),
            QStringLiteral("application/pdf"));
  // The session's folder of that name holds the one file.
  const QString map = (GeefAdminTempMap().isEmpty() ? GeefTempMap() : GeefAdminTempMap()) + QStringLiteral("/labels");
  EXPECT_EQ(QDir(map).entryList(QDir::Files), QStringList{QStringLiteral("labels.pdf")});
  EXPECT_EQ(test::ReadFile(map + QStringLiteral("/labels.pdf")), QByteArray("%PDF-1.4 label"));

  // Nothing arrives: one more try without the Accept header, then the sound.
  server.ClearRequests();
  scope->AnswerButton(100);
  scope->AnswerButton(100);
  EXPECT_FALSE(module.DownloadAndPrintFile(QStringLiteral("http://127.0.0.1:%1/x").arg(test::RefusingPort()),
                                           QStringLiteral("labels"), QStringLiteral("pdf"), QString(), {}, {}, hravchNo,
                                           QStringLiteral("application/pdf"), false));
  EXPECT_EQ(scope->Dialogs().size(), 2) << "each failed request reported once";
  // The warnings sound as they show; then the one exclamation of the failure.
  ASSERT_EQ(scope->Sounds().size(), scope->Dialogs().size() + 1);
  EXPECT_EQ(scope->Sounds().last(), tSystemSound::ssExclamation);
  EXPECT_EQ(cups.OntvangenJobs().size(), 1) << "nothing printed";
}

}  // namespace
