#pragma once
// The translators' editor of the program's two translation files.

namespace brevanto {

// Shows the translation form with its editor modally.
void VertaalEditorTonen();

}  // namespace brevanto
