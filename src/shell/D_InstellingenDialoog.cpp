/*
 * Keeps the page choice for the settings dialog, which starts as totStandaard; both opening
 * functions only invoke BR_NOT_BUILT_YET with a name.
 */
#include "shell/D_InstellingenDialoog.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

tOpstartType InstellingenOpstartType = totStandaard;

void InstellingenDialoogTonen() {
  BR_NOT_BUILT_YET("TInstellingenDialoog");
}

void InstellingenTonenOpAfbeeldingen() {
  BR_NOT_BUILT_YET("TInstellingenDialoog.TonenOpAfbeeldingen");
}

}  // namespace brevanto
