#pragma once
// The global variables of the articles window (kept alive after use; its property "ArchiefTabActief" tells whether its
// archive tab shows): each holds its window while it exists and is null otherwise. The windows themselves are made
// where this part of the program lives; until then they stay null.

class QDialog;

namespace brevanto {

extern QDialog* ArtikelenDialoog;

}  // namespace brevanto
