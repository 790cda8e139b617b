// The article window once more on a real X server with a window manager
// (Xvfb with openbox at 1024x768), where focus, mnemonics and sizes are the
// window system's own: opened with Ctrl+A from the main window, its Tab
// order, Alt letters, Enter and Esc, and each page at the minimum size.

#include <gtest/gtest.h>

#include "support/core/U_TestVensterBeeld.h"

using namespace brevanto;

TEST(ArtikelenVensterOpX, TheWindowWalkedWithTheKeyboardOnARealXServer) {
  test::OpXvfbHerhalen(QStringLiteral("Engines/ArtikelenVenster.TheKeyboardWalk*/SQLite:"
                                      "Engines/ArtikelenVenster.TabWalks*/SQLite:"
                                      "Engines/ArtikelenVenster.CtrlA*/SQLite"),
                       {"artikelen-algemeen", "artikelen-promotie", "artikelen-media", "artikelen-archief",
                        "artikelen-snelkoppeling", "artikelen-ctrl-a"});
}
