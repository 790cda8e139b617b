#pragma once
// The program's command list: every command a user can give from the main
// window (ribbon, backstage, navigation, start tiles, context menus and
// buttons) and from several dialogs is one Qt action of the central module,
// found by its name ("Action_Bewerken_Artikelen"). Each has a category, a
// caption ("&" marks the accelerator letter, "&&" a literal ampersand), a
// hint, a picture of the icon theme, and eight of them a shortcut.

#include <QString>

class QAction;

namespace brevanto {

struct rActieGegevens {
  const char* naam;  // without "Action_"
  const char* categorie;
  const char* caption;
  const char* hint;
  bool zonderHandler = false;  // does nothing and stands disabled
};

// Every command, in the list's order.
inline constexpr int kAantalActies = 233;
extern const rActieGegevens kActies[kAantalActies];

// The freedesktop icon name of a command's picture (by its full name).
QString ActieIcoonNaam(const QString& actieNaam);
// The shortcut of a command; empty for most.
QString ActieSneltoets(const QString& actieNaam);

}  // namespace brevanto
