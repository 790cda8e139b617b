#include "relations/U_DataMod_Print.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QUrl>

#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_files.h"
#include "platform/ui/U_Presenter.h"
#include "relations/D_RichViewEditDialoog.h"

namespace brevanto {

void DataMod_PrintAlleBestandenSluiten() {
  BR_NOT_BUILT_YET("TDataMod_Print.AlleBestandenSluiten");
}

namespace {

// The program's own viewers, chosen by the file's extension before the
// desktop's program; each answers whether it showed the file.
bool InterneRtfViewer(const QString&) {
  BR_NOT_BUILT_YET("TDataMod_Print.OpenFile.RtfViewer");
  return false;
}
bool InternePdfViewer(const QString&) {
  BR_NOT_BUILT_YET("TDataMod_Print.OpenFile.PdfViewer");
  return false;
}
bool InterneSpreadsheetViewer(const QString&) {
  BR_NOT_BUILT_YET("TDataMod_Print.OpenFile.SpreadsheetViewer");
  return false;
}
bool AfbeeldingVenster(const QString&) {
  BR_NOT_BUILT_YET("TDataMod_Print.OpenFile.PictureWindow");
  return false;
}

}  // namespace

void OpenFile(const QString& cFileName) {
  const QString bestand = ExpandCompanyFolderMacro(cFileName);
  const QFileInfo info(bestand);
  if (!info.exists())
    return;
  static const QStringList plaatjes = {QStringLiteral("bmp"),  QStringLiteral("gif"), QStringLiteral("jpg"),
                                       QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("tiff"),
                                       QStringLiteral("svg"),  QStringLiteral("emf"), QStringLiteral("wmf"),
                                       QStringLiteral("ico")};
  const QString ext = info.suffix().toLower();
  bool getoond = false;
  if (ext == QLatin1String("rtf"))
    getoond = InterneRtfViewer(bestand);
  else if (ext == QLatin1String("pdf"))
    getoond = InternePdfViewer(bestand);
  else if (ext == QLatin1String("xls"))
    getoond = InterneSpreadsheetViewer(bestand);
  else if (plaatjes.contains(ext))
    getoond = AfbeeldingVenster(bestand);
  if (!getoond)
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool PrintFile(const QString& cFileName, const QString& cPrinterName) {
  (void)cFileName;
  (void)cPrinterName;
  BR_NOT_BUILT_YET("TDataMod_Print.PrintFile");
  return false;
}

void OpenSjabloon(const QString& cSjabloon) {
  const QString bestand = cSjabloon.trimmed().isEmpty() ? QString() : ResolvePathIgnoringCase(cSjabloon);
  if (bestand.isEmpty() || !QFileInfo(bestand).isFile()) {
    ShowMessageDialog(QString(), 5002, cSjabloon, QString(), kMsgWaarschuwing);
    return;
  }
  try {
    // A template holds the document's merge fields, not those of a mail.
    TRichViewEditDialoog editor(QApplication::activeModalWidget());
    editor.Bestandsnaam = bestand;
    editor.KlantVeldenTonen = false;
    Presenter().ShowModalForm(editor);
  } catch (const std::exception&) {
    // The editor reports what it cannot read or write itself; anything else
    // that ends it leaves the template as it was.
  }
}

QStringList GetPrinterList() {
  return QPrinterInfo::availablePrinterNames();
}

}  // namespace brevanto
