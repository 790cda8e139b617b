// The option, variant, paste and media-block windows and frames once more on
// a real X server with a window manager (Xvfb with openbox), where focus and
// sizes are the window system's own.

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/U_TestXServer.h"
#include "support/core/U_TestVensterBeeld.h"

using namespace brevanto;

TEST(OptieVenstersOpX, TheWindowsAndFramesShowWholeOnARealXServer) {
  const QStringList namen{"optie-toevoegen",         "optie-toevoegen-datum",     "optie-toevoegen-optievariant",
                          "artikeloptie-selecteren", "variant-toevoegen",         "variant-toevoegen-optievariant",
                          "opties-plakken",          "opties-plakken-informatie", "frame-opties",
                          "frame-varianten",         "frame-optievarianten",      "mediablokken-hyperlink",
                          "mediablokken-countdown",  "frame-talen-opties"};
  for (const QString& naam : namen)
    QFile::remove(test::AfdrukMap() + "/xcb-" + naam + ".png");
  QString uitvoer;
  EXPECT_EQ(test::RunTestsOnXServer(QStringLiteral("Engines/OptieVensters.*:Engines/FrameOpties.*:Engines/"
                                                   "FrameMediaBlocks.*:Engines/FrameTalen.*/SQLite"),
                                    uitvoer),
            0)
      << uitvoer.right(6000).toStdString();
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 19 tests"))) << uitvoer.right(3000).toStdString();
  for (const QString& naam : namen)
    EXPECT_TRUE(QFileInfo::exists(test::AfdrukMap() + "/xcb-" + naam + ".png")) << naam.toStdString();
}
