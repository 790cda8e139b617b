#include "relations/U_PDFDocument.h"

#include <QFileInfo>
#include <QPointer>

#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "relations/D_PDFViewer.h"
#include "relations/U_DataMod_Print.h"

namespace brevanto {

bool PDFDocumentProberen(const QString& bestand, bool hideRibbon) {
  PDFViewerAanmaken();
  QPointer<TPDFViewerDialoog> viewer = PDFViewerDialoog;
  if (!viewer)
    return false;
  viewer->RibbonVerbergen(hideRibbon);
  if (!viewer->OpenDocument(bestand))
    return false;
  ShowDialogModal(PDFViewerDialoog, /*freeAfter=*/false);
  return true;
}

bool PDFDocumentTonen(const QString& bestand, bool hideRibbon) {
  if (PDFDocumentProberen(bestand, hideRibbon))
    return true;
  // A file that is there and says it is a PDF but does not load is
  // damaged: the user is told rather than left without a preview.
  const QFileInfo info(bestand);
  if (info.isFile() && info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
    ShowMessageDialog(QString(), 31960, info.fileName(), QString(), kMsgWaarschuwing);
  return false;
}

bool PDFDocumentAfdrukken(const QString& bestand, const QString& wachtrij) {
  PDFViewerAanmaken();
  QPointer<TPDFViewerDialoog> viewer = PDFViewerDialoog;
  if (!viewer)
    return false;
  const int index = wachtrij.isEmpty() ? -1 : PrinterIndexVanNaam(wachtrij);
  print::rPrintFout fout;
  if (viewer->PrintDocument(bestand, index, 1, &fout))
    return true;
  PrintFoutMelden(bestand, fout);
  return false;
}

}  // namespace brevanto
