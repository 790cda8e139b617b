#pragma once
// The program's main block: the start display while the long-lived modules
// are made, in their order (the central module first: the main window uses
// it), then the message loop until the main window has closed.

namespace brevanto {

class TBrevantoApplication;

// Runs the program on the application object; its exit code.
int BrevantoStarten(TBrevantoApplication& app);

}  // namespace brevanto
