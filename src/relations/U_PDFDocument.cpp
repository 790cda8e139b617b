#include "relations/U_PDFDocument.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

bool PDFDocumentTonen(const QString& bestand) {
  (void)bestand;
  BR_NOT_BUILT_YET("PDFDocumentTonen");
  return false;
}

bool PDFDocumentAfdrukken(const QString& bestand, const QString& wachtrij) {
  (void)bestand;
  (void)wachtrij;
  BR_NOT_BUILT_YET("PDFDocumentAfdrukken");
  return false;
}

}  // namespace brevanto
