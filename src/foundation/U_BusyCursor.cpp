#include "foundation/U_BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace brevanto {
namespace {

int gCount = 0;
bool gWanted = false;   // the cursor the nesting asks for
bool gApplied = false;  // our override cursor is installed

void ProcessMessages() {
  if (QCoreApplication::instance())
    QCoreApplication::processEvents();
}

// Brings the screen cursor to the aim. Messages run first, as the cursor only
// changes on screen when the program gets to paint; code running from those
// messages may begin or end the busy cursor too, so the aim is read again
// afterwards.
void Aim(bool busy) {
  gWanted = busy;
  if (gApplied == gWanted)
    return;
  ProcessMessages();
  if (gApplied == gWanted || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return;
  if (gWanted)
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QGuiApplication::restoreOverrideCursor();
  gApplied = gWanted;
}

}  // namespace

int BusyCursorCount() {
  return gCount;
}

bool BusyCursorShown() {
  return gApplied;
}

void BeginBusyCursor() {
  ++gCount;
  Aim(true);
}

void EndBusyCursor() {
  --gCount;
  if (gCount <= 0) {
    gCount = 0;
    Aim(false);
  } else {
    Aim(true);
  }
}

void ResetBusyCursor() {
  ProcessMessages();
  gCount = 0;
  Aim(false);
}

}  // namespace brevanto
