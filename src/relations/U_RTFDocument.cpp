#include "relations/U_RTFDocument.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

// Both go through the program's page renderer of RTF documents.
bool RTFDocumentAfdrukken(const QString& bestand, const QString& wachtrij) {
  (void)bestand;
  (void)wachtrij;
  BR_NOT_BUILT_YET("RTFDocumentAfdrukken");
  return false;
}

bool RTFDocumentNaarPDF(const QString& rtf, const QString& pdf) {
  (void)rtf;
  (void)pdf;
  BR_NOT_BUILT_YET("RTFDocumentNaarPDF");
  return false;
}

}  // namespace brevanto
