#include "relations/U_PDFDocument.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

bool PDFDocumentTonen(const QString& bestand) {
  (void)bestand;
  BR_NOT_BUILT_YET("PDFDocumentTonen");
  return false;
}

}  // namespace brevanto
