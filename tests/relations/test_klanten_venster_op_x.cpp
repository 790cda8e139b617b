// The customers window once more on a real X server with a window manager
// (Xvfb with openbox), where focus, shortcuts and sizes are the window
// system's own, at 1024x768.

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/U_TestXServer.h"
#include "support/core/U_TestVensterBeeld.h"

using namespace brevanto;

TEST(KlantenVensterOpX, TheWindowWalkedWithTheKeyboardOnARealXServer) {
  const QStringList namen{"klanten-algemeen", "klanten-adressen", "klanten-contactpersonen", "klanten-financieel",
                          "klanten-online-account"};
  for (const QString& naam : namen)
    QFile::remove(test::AfdrukMap() + "/xcb-" + naam + ".png");
  QString uitvoer;
  EXPECT_EQ(test::RunTestsOnXServer(QStringLiteral("Engines/KlantenVenster.TheKeyboardWalk*/SQLite"), uitvoer), 0)
      << uitvoer.right(6000).toStdString();
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uitvoer.right(3000).toStdString();
  for (const QString& naam : namen)
    EXPECT_TRUE(QFileInfo::exists(test::AfdrukMap() + "/xcb-" + naam + ".png")) << naam.toStdString();
}
