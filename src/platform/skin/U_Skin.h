#pragma once
// The program's look, shared by Brevanto and Kassapuls.

class QApplication;

namespace brevanto::skin {

// Name under which the skin is known to both programs.
inline constexpr const char* kSkinName = "Brevanto_Metropolis";

// Applies the skin to the application: style, palette and style sheet.
void ApplySkin(QApplication& app);

}  // namespace brevanto::skin
