/*
 * Loads a file into the shared spreadsheet viewer, shows it modally and hands back the modal
 * result and, on request, one cell's number. SpreadSheetBestandProberen does the work and
 * SpreadSheetBestandTonen adds the error message. Both end by deleting the viewer, whereas
 * SpreadSheetTonen leaves it alive for the next call.
 */
#include "relations/U_SpreadSheetBestand.h"

#include <QFileInfo>
#include <QPointer>

#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "relations/D_SpreadSheet.h"

namespace brevanto {

bool SpreadSheetBestandProberen(const QString& bestand, QChar scheiding, QChar aanhaling, const QString& cel,
                                double* celWaarde, int* resultaat, QString* fout) {
  // A QPointer turns null if the viewer is destroyed while its window is open, which keeps the
  // later read and delete harmless.
  QPointer<TSpreadSheetDialoog> viewer;
  {
    TBusyCursor busy;
    SpreadSheetViewerAanmaken();
    viewer = SpreadSheetDialoog;
    if (!viewer) {
      if (fout)
        *fout = QStringLiteral("the viewer could not be made");
      return false;
    }
    if (!scheiding.isNull())
      viewer->Scheiding = scheiding;
    // Separator, quote and cell are set before Laden, because the file is read with them.
    viewer->Aanhaling = aanhaling;
    viewer->Cell = cel;
    if (!viewer->Laden(bestand, fout)) {
      delete viewer.data();
      return false;
    }
  }
  // The viewer must outlive its window here, since CellValue is read from it afterwards.
  const int modaal = ShowDialogModal(SpreadSheetDialoog, /*freeAfter=*/false);
  if (resultaat)
    *resultaat = modaal;
  if (viewer && celWaarde && !cel.isEmpty())
    *celWaarde = viewer->CellValue;
  delete viewer.data();
  return true;
}

int SpreadSheetBestandTonen(const QString& bestand, QChar scheiding, QChar aanhaling, const QString& cel,
                            double* celWaarde) {
  // Stays 0 when loading fails, as the result is written only after the window has been shown.
  int resultaat = 0;
  QString fout;
  if (!SpreadSheetBestandProberen(bestand, scheiding, aanhaling, cel, celWaarde, &resultaat, &fout))
    ShowMessageDialog(QString(), 31962, QFileInfo(bestand).fileName(), QString(), kMsgWaarschuwing, -2, fout);
  return resultaat;
}

int SpreadSheetTonen() {
  SpreadSheetViewerAanmaken();
  if (!SpreadSheetDialoog)
    return 0;
  return ShowDialogModal(SpreadSheetDialoog, /*freeAfter=*/false);
}

}  // namespace brevanto
