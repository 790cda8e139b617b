#pragma once
// Windows as the user sees them: shown at their minimum size, their picture
// kept in the build tree's "screenshots" folder (taken from the display
// server where there is one: Xvfb with openbox), and the controls that are
// cut off by their parent, smaller than their caption or overlapping.
//
//   test::Bekijken(dialoog, "snelkoppeling-100");

#include <QString>
#include <QStringList>

#include <string>

class QWidget;

namespace brevanto::test {

// The folder the pictures go to.
QString AfdrukMap();
// The controls of the window that are cut off: lying outside their parent,
// smaller than their caption needs, or overlapping a sibling button.
QStringList Afgesneden(QWidget& venster);
// Shows the window at its minimum size, waits until it is on screen, keeps
// its picture as "<platform>-<naam>.png" and expects nothing cut off.
void Bekijken(QWidget& venster, const QString& naam);
// The same at 1024x768, the smallest screen the program is used on.
void BekijkenOp1024(QWidget& venster, const QString& naam);

// Runs the tests of this program that the filter names once more on Xvfb
// with openbox at 1024x768, as a child process, and expects them to pass
// with none skipped (their keyboard walks need the X server) and the
// pictures of the names ("xcb-<naam>.png") made anew. Skips when this run
// is the one on the X server.
void OpXvfbHerhalen(const QString& filter, const QStringList& namen);

// The object name of the widget that has the keyboard focus, "none" when
// no widget has it (for the messages of keyboard walks).
std::string FocusNaam();

// True in the run on the X server, where real key presses reach windows.
bool OpXServer();
// Real key presses through the X server to the active window (xdotool's
// arguments: "key", "ctrl+n", "Tab" or "type", "text"), then 300 ms of
// events processed so their effect is there.
void XToetsen(const QStringList& argumenten);

}  // namespace brevanto::test
