// Small services of the central module: the QR code on the clipboard, the
// download and print of a carrier's label, and the OpenSSL guard.
#include "shell/services/U_CentralModule.h"

#include "data/administrations/U_Mappen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "platform/barcode/U_QRCode.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_PDFDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brevanto {

bool TCentralModule::ConflictInSSLeay32DLL(tConflictInSSLeay32DLLAanroepType AanroepType) {
  // Mail and file transfer share the system's one OpenSSL here: they never
  // conflict, so nothing is refused. The flags still say what ran.
  if (AanroepType == cisdatSecureMailen)
    ConflictInSSLeay32DLL_ReedsUitgevoerd_SecureMailen = true;
  else
    ConflictInSSLeay32DLL_ReedsUitgevoerd_SfftpLib = true;
  return false;
}

bool TCentralModule::QRCodeToClipboard(const QString& cText) {
  const QImage image = QRCodeImage(cText, 10);
  if (image.isNull())
    return false;
  QApplication::clipboard()->setImage(image);
  return true;
}

bool TCentralModule::DownloadAndPrintFile(const QString& DownloadLink, const QString& TempFileName,
                                          const QString& ExtTempFileName, const QString& cPrinterName,
                                          const QString& cAuthUserName, const QString& cAuthPassword,
                                          tHTTPRequestAuthViaCustomHeader cAuthenticationViaCustomHeader,
                                          const QString& cAcceptHeader, bool cPreview) {
  QString basis = GeefAdminTempMap();
  if (basis.isEmpty())
    basis = GeefTempMap();
  const QString map = basis + QLatin1Char('/') + TempFileName;
  QDir(map).removeRecursively();
  ForceFolderAndWait(map);
  const QString bestand = UniqueFileName(map, TempFileName, ExtTempFileName);
  QFile::remove(bestand);

  int code = -1;
  const auto ophalen = [&](const QString& accept) {
    try {
      BR_HTTPGetDownloadFile(DownloadLink, false, code, QString(), false, bestand, cAuthUserName, cAuthPassword, false,
                             cAuthenticationViaCustomHeader, accept);
    } catch (const std::exception&) {
      // A file that cannot be made: nothing arrives.
    }
  };
  ophalen(cAcceptHeader);
  Delay(250, true);
  // A download can be slow to show on disk; look twice more before asking
  // once more without the Accept header.
  if (!QFileInfo::exists(bestand)) {
    Delay(500, true);
    if (!QFileInfo::exists(bestand)) {
      Delay(500, true);
      if (!QFileInfo::exists(bestand)) {
        ophalen(QString());
        Delay(1000, true);
      }
    }
  }
  if (!QFileInfo::exists(bestand)) {
    PlaySystemSound(0);
    return false;
  }
  if (cPreview)
    return PDFDocumentTonen(bestand, /*hideRibbon=*/false);
  const bool gedrukt = PrintFile(bestand, cPrinterName);
  Delay(250, true);
  return gedrukt;
}

}  // namespace brevanto
