// The locations windows as the user sees them, at their minimum size, on the
// offscreen platform and once more on Xvfb with openbox at 1024x768, where
// the keyboard is walked with real key presses: the first focus, Ctrl+N,
// Tab, Enter and Esc.
#include "data/datamodule/MBTable.h"
#include "foundation/U_FormRunner.h"
#include "platform/ui/U_GridTableView.h"
#include "sales/stock/D_Locaties.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

class LocatiesBeeld : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    Db().Execute("INSERT INTO Hoofdlocatie (Code, Omschrijving) VALUES ('H1', 'Hal 1')");
    for (int i = 1; i <= 12; ++i)
      Db().Execute("INSERT INTO Locatie (Code, Omschrijving, barcode) VALUES (?, ?, ?)",
                   {QStringLiteral("S%1").arg(i), QStringLiteral("Stelling %1").arg(i, 2, 10, QLatin1Char('0')),
                    QStringLiteral("LOC%1").arg(i)});
  }
};

TEST_P(LocatiesBeeld, TheLocationsWindow) {
  class TLocatieDialoog2 d(nullptr);
  test::Bekijken(d, "locaties");
  d.Nieuw();
  test::Bekijken(d, "locaties-nieuw");
  d.OngedaanMaken();
  d.reject();
}

TEST_P(LocatiesBeeld, TheMainLocationsWindow) {
  class THoofdlocatieDialoog d(nullptr);
  test::Bekijken(d, "hoofdlocaties");
  d.reject();
}

TEST_P(LocatiesBeeld, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  class TLocatieDialoog2 d(nullptr);
  d.show();
  d.activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.GridView()) << "the first focus is on the list";
  EXPECT_LE(d.frameGeometry().width(), 1024);
  EXPECT_LE(d.frameGeometry().height(), 768);
  // Tab leaves the list for the first editor.
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.edtOmschrijving)
      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
  // Ctrl+N: a new row, the code field.
  test::XToetsen({"key", "ctrl+n"});
  ASSERT_EQ(d.Tabel()->State(), dsInsert);
  EXPECT_EQ(QApplication::focusWidget(), d.edtCode);
  test::XToetsen({"type", "Z1"});
  EXPECT_EQ(d.edtCode->text(), "Z1");
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.memBijzonderheden);
  test::XToetsen({"key", "shift+Tab", "shift+Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.edtOmschrijving);
  test::XToetsen({"type", "Zolder"});
  // Enter stores the row and closes nothing.
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.Tabel()->State(), dsBrowse);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Locatie WHERE Code = 'Z1' AND Omschrijving = 'Zolder'").ToInt64(), 1);
  // Esc undoes an edit, then closes.
  d.edtCode->setFocus();
  test::XToetsen({"type", "9"});
  ASSERT_EQ(d.Tabel()->State(), dsEdit);
  test::XToetsen({"key", "Escape"});
  EXPECT_EQ(d.Tabel()->State(), dsBrowse);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.edtCode->text(), "Z1");
  d.GridView()->setFocus();
  test::XToetsen({"key", "Escape"});
  if (d.isVisible())
    test::XToetsen({"key", "Escape"});  // the first one may only clear the list's search
  EXPECT_FALSE(d.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Engines, LocatiesBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(LocatiesBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/LocatiesBeeld.*", {"locaties", "locaties-nieuw", "hoofdlocaties"});
}

}  // namespace
}  // namespace brevanto
