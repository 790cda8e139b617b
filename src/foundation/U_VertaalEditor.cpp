#include "foundation/U_VertaalEditor.h"

#include "foundation/U_Internationaliseer.h"

namespace brevanto {

void VertaalEditorTonen() {
  // The editor lives on the translation form for the whole run.
  if (InternationaliseerForm)
    InternationaliseerForm->EditorTonen();
}

}  // namespace brevanto
