#include "relations/U_RTFDocument.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

bool RTFDocumentAfdrukken(const QString& bestand, const QString& wachtrij) {
  (void)bestand;
  (void)wachtrij;
  BR_NOT_BUILT_YET("RTFDocumentAfdrukken");
  return false;
}

}  // namespace brevanto
