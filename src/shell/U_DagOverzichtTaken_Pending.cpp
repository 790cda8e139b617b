// The day overview's tasks widget, until the agenda's task grid is placed in it.
#include "foundation/U_NotBuiltYet.h"
#include "shell/U_DagOverzicht.h"

namespace brevanto {

void DagOverzichtTakenTonen(QGroupBox*) {
  BR_NOT_BUILT_YET("DagOverzichtTakenTonen");
}

}  // namespace brevanto
