#pragma once
// The website and homepage buttons of the relations' windows open a stored
// address in the desktop's browser. The stored text comes from the user or
// from an import, and the desktop opens whatever it is handed (a "file:"
// path, a "javascript:" address, a program): only web addresses go.

#include <QString>

class QWidget;

namespace brevanto {

// The address a website button may open: an http or https address with a
// host, "http://" put in front of a text without a scheme ("www.x.nl");
// empty for anything else.
QString WebsiteAdres(const QString& tekst);

// Opens the text as WebsiteAdres allows it; a text it refuses is named in a
// message (nothing is opened). Empty text opens nothing, silently. False
// when nothing was opened.
bool WebsiteOpenen(QWidget* venster, const QString& tekst);

}  // namespace brevanto
