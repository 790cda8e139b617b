#pragma once
// The program's rule for push buttons: Enter presses only the button a window
// makes its default (QPushButton::setDefault). Qt by itself makes every push
// button of a dialog an "auto default": Enter then presses the first of them
// (the "X" that ends the program) or the one that last had the focus (a
// "Verwijderen" that erases data for good). The rule is an application-wide
// event filter that switches auto-default off on every push button before
// it is first shown, so no window can forget it. It installs itself when the
// application object is made.

namespace brevanto {

// Installs the rule on the running application; a second call changes
// nothing. Without an application object it does nothing.
void GeenAutoStandaardKnoppen();

}  // namespace brevanto
