#pragma once
// Pictures of commands, tiles and page buttons come from the desktop's icon
// theme (Breeze, installed with the program's packages), by their
// freedesktop names, so that the program ships no pictures of its own. The
// light variant of the theme gives white pictures for the dark bars.

#include <QIcon>
#include <QString>

namespace brevanto {

// The picture of a freedesktop icon name from the program's theme ("breeze";
// wit: "breeze-dark", white lines for a dark background). A name the theme
// lacks gives an empty icon. Looked up once per name and colour.
QIcon ThemaIcoon(const QString& naam, bool wit = false);

// The theme's folder the pictures come from; empty when it is not installed.
QString ThemaMap(bool wit = false);

}  // namespace brevanto
