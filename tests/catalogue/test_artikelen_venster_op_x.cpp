// The article window once more on a real X server with a window manager
// (Xvfb with openbox), where focus, mnemonics and sizes are the window
// system's own.

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/U_TestXServer.h"
#include "support/core/U_TestVensterBeeld.h"

using namespace brevanto;

TEST(ArtikelenVensterOpX, TheWindowWalkedWithTheKeyboardOnARealXServer) {
  const QStringList namen{"artikelen-algemeen", "artikelen-promotie", "artikelen-media", "artikelen-archief",
                          "artikelen-snelkoppeling"};
  for (const QString& naam : namen)
    QFile::remove(test::AfdrukMap() + "/xcb-" + naam + ".png");
  QString uitvoer;
  EXPECT_EQ(test::RunTestsOnXServer(QStringLiteral("Engines/ArtikelenVenster.TheKeyboardWalk*/SQLite"), uitvoer), 0)
      << uitvoer.right(6000).toStdString();
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uitvoer.right(3000).toStdString();
  for (const QString& naam : namen)
    EXPECT_TRUE(QFileInfo::exists(test::AfdrukMap() + "/xcb-" + naam + ".png")) << naam.toStdString();
}
