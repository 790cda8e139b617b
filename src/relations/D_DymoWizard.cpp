// The DYMO label wizard is made with the label printing of the documents.
#include "relations/D_DymoWizard.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

int TDymoWizardDialoog(tLabelTypes, const QStringList&) {
  BR_NOT_BUILT_YET("TDymoWizardDialoog");
  return 0;
}

}  // namespace brevanto
