/*
 * Defines one free function, so that callers need only QDate, not the window class.
 */
#include "shell/mainwindow/U_HoofdschermVerkopen.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void HoofdschermVerkopenVanafDatum(const QDate&) {
  BR_NOT_BUILT_YET("THoofdscherm.VerkopenVanafDatum");
}

}  // namespace brevanto
