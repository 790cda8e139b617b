#pragma once
// The program's look, "Brevanto_Metropolis", shared by Brevanto and Kassapuls:
// a flat, light look with one blue accent, drawn by Qt's Fusion style with the
// skin's palette and style sheet on top, so it looks the same whatever theme
// the workstation's desktop runs.

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;

namespace brevanto::skin {

// Name under which the skin is known to both programs.
inline constexpr const char* kSkinName = "Brevanto_Metropolis";

// The skin's colours. Widgets that paint themselves take these (or the
// application palette, which is built from them) instead of colours of their own.
namespace colors {
inline constexpr QRgb kAccent = 0xFF0072C6;         // selection, progress, focus
inline constexpr QRgb kAccentHover = 0xFFDCECFC;    // hovered buttons and rows
inline constexpr QRgb kAccentPressed = 0xFF005A9E;  // pressed buttons
inline constexpr QRgb kBackground = 0xFFFFFFFF;     // forms and input fields
inline constexpr QRgb kPanel = 0xFFF3F3F3;          // buttons, headers, alternate rows
inline constexpr QRgb kBorder = 0xFFABABAB;         // edges of fields and buttons
inline constexpr QRgb kBorderLight = 0xFFD4D4D4;    // separators, disabled edges
inline constexpr QRgb kText = 0xFF323232;           // all ordinary text
inline constexpr QRgb kTextDisabled = 0xFFA0A0A0;
inline constexpr QRgb kTextPlaceholder = 0xFF8C8C8C;
inline constexpr QRgb kTextOnAccent = 0xFFFFFFFF;
}  // namespace colors

// The palette of the skin (active, inactive and disabled groups).
QPalette SkinPalette();

// The skin's application style sheet.
QString SkinStyleSheet();

// Applies the skin to the application: style, palette and style sheet. Call
// once, right after the application object is created.
void ApplySkin(QApplication& app);

// True when ApplySkin has been applied to this application.
bool SkinApplied(const QApplication& app);

}  // namespace brevanto::skin
