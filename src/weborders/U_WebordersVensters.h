#pragma once
// The global variables of the web-order window: each holds its
// window while it exists and is null otherwise. The windows themselves are
// made where this part of the program lives; until then they stay null.

class QDialog;

namespace brevanto {

extern QDialog* BestellingenVerwerken5Dialoog;

// --- the windows and routines of web orders and automatic tasks that are not built yet ---
// Each is called where the finished program calls it, with what the command
// sets before showing; until it is built a window gives 0 (cancelled), a
// check refuses and a routine does nothing.
int TAutoTasksDialoog();
int TBestellingenVerwerken5Dialoog();
int TPostedForms_Dialoog();
int TAPIKoppelingMetExterneERP_Dialoog(int cTag);

}  // namespace brevanto
