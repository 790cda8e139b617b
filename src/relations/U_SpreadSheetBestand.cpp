// The spreadsheet viewer is made with the documents' viewers.
#include "relations/U_SpreadSheetBestand.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void SpreadSheetBestandTonen(const QString&, QChar, QChar) {
  BR_NOT_BUILT_YET("SpreadSheetBestandTonen");
}

}  // namespace brevanto
