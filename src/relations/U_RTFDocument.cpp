#include "relations/U_RTFDocument.h"

#include <QPointer>

#include "foundation/U_files.h"
#include "platform/rtf/U_RichPrint.h"
#include "relations/D_RTFViewer.h"

namespace brevanto {

bool RTFDocumentAfdrukken(const QString& bestand, const QString& wachtrij) {
  bool geopend = false;
  QPointer<TRTFViewerDialoog> viewer = RTFViewerMetDocument(bestand, /*readOnly=*/true, /*meldFout=*/true, geopend);
  const bool gedrukt = viewer && geopend && viewer->PrintOp(wachtrij, /*cShowDialog=*/false);
  // The print system has the pages once the job is in: no pause is needed
  // before the viewer goes.
  delete viewer.data();
  return gedrukt;
}

bool RTFDocumentNaarPDF(const QString& rtf, const QString& pdf) {
  return RtfBestandNaarPdf(ExpandCompanyFolderMacro(rtf), pdf, nullptr);
}

}  // namespace brevanto
