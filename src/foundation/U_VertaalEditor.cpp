#include "foundation/U_VertaalEditor.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void VertaalEditorTonen() {
  BR_NOT_BUILT_YET("TInternationaliseerForm.VertaalEditor");
}

}  // namespace brevanto
