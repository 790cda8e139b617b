#pragma once
// The global variables of the web-order window: each holds its
// window while it exists and is null otherwise. The windows themselves are
// made where this part of the program lives; until then they stay null.

class QDialog;

namespace brevanto {

extern QDialog* BestellingenVerwerken5Dialoog;

}  // namespace brevanto
