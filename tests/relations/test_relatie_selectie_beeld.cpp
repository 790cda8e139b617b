// The relation selection and the company library as the user sees them, at
// their minimum size, offscreen and once more on Xvfb with openbox at
// 1024x768, where the keyboard is walked with real key presses.
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_Bedrijfsbibliotheek.h"
#include "relations/D_CustomerSupplierSelection.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Shows the selection window in both modes and the company library in choose mode, then walks the
// keyboard through them on a real display. The fixture fills the customer table so that the grid
// has rows to show and to move through. The closing test repeats this suite on Xvfb, and the key
// press test skips itself where there is no X server.
class RelatieSelectieBeeld : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // Names are padded to two digits, "Klant 01" to "Klant 30", so sorting them as text keeps the
    // number order; the keywords K1 to K30 are not padded.
    for (int i = 1; i <= 30; ++i)
      Db().Execute(QStringLiteral("INSERT INTO Klanten (Bedrijfsnaam, Trefwoord, Plaats) VALUES (?, ?, ?)"),
                   {QStringLiteral("Klant %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("K%1").arg(i),
                    QStringLiteral("Utrecht")});
    Dm().Klanten_Table->Refresh();
  }
};

// The four picture names passed to Bekijken return in the list of the last test, so change them in
// both places.
TEST_P(RelatieSelectieBeeld, TheSelectionWindowInBothModesAndTheLibrary) {
  {
    TCustomerSupplierSelectionDialoog d(nullptr, rsmKlanten);
    test::Bekijken(d, "relatieselectie-klanten");
    d.PageControl->setCurrentWidget(d.TabNieuw);
    test::Bekijken(d, "relatieselectie-klanten-nieuw");
    d.reject();
  }
  {
    TCustomerSupplierSelectionDialoog d(nullptr, rsmLeveranciers);
    d.PageControl->setCurrentWidget(d.TabNieuw);
    test::Bekijken(d, "relatieselectie-leveranciers-nieuw");
    d.reject();
  }
  // QFile does not create folders, so the path must exist before the file is opened.
  QDir().mkpath(GeefMapLibrary() + QStringLiteral("/Voorwaarden"));
  QFile f(GeefMapLibrary() + QStringLiteral("/Voorwaarden/algemeen.pdf"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("%PDF-1.4\n");
  // Closing writes the buffered bytes to disk before the library window looks at the folder.
  f.close();
  TBedrijfsbibliotheek_Dialoog b(nullptr, true);
  b.MapKiezen(GeefMapLibrary() + QStringLiteral("/Voorwaarden"));
  test::Bekijken(b, "bedrijfsbibliotheek-kiezen");
  b.reject();
}

TEST_P(RelatieSelectieBeeld, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  TCustomerSupplierSelectionDialoog d(nullptr, rsmKlanten);
  d.show();
  d.activateWindow();
  // Activation comes from the window manager some time after the request. Going on without it
  // would send the keys elsewhere, hence ASSERT.
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  ASSERT_TRUE(test::WaitUntil([&] { return QApplication::focusWidget() == d.GridView; })) << test::FocusNaam();
  // frameGeometry includes the window manager's title bar and borders, so the whole window has to
  // fit the screen.
  EXPECT_LE(d.frameGeometry().width(), 1024);
  EXPECT_LE(d.frameGeometry().height(), 768);
  // Down a row, Enter accepts it.
  test::XToetsen({"key", "Down"});
  // Noted after Down and before Enter: accepting must not move the table to another row.
  const QString gekozen = Dm().Klanten_Table->FieldByName(QStringLiteral("Bedrijfsnaam")).AsString();
  test::XToetsen({"key", "Return"});
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), kMrOk);
  EXPECT_EQ(Dm().Klanten_Table->FieldByName(QStringLiteral("Bedrijfsnaam")).AsString(), gekozen);
  // The library in choose mode: Esc closes it without a choice.
  TBedrijfsbibliotheek_Dialoog b(nullptr, true);
  b.show();
  b.activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return b.isActiveWindow(); }));
  EXPECT_EQ(QApplication::focusWidget(), b.Tree_Mappen) << test::FocusNaam();
  EXPECT_TRUE(b.Button_Accepteren->isDefault());
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(b.isVisible());
  EXPECT_TRUE(BedrijfsbibliotheekGekozenBestand.isEmpty());
}

// The Engines prefix is part of the test names that the filter below selects.
INSTANTIATE_TEST_SUITE_P(Engines, RelatieSelectieBeeld, ::testing::Values(deSQLite), test::EngineName);

// This suite's own name falls outside the filter, so the repeated run does not start itself again.
TEST(RelatieSelectieBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/RelatieSelectieBeeld.*",
                       {"relatieselectie-klanten", "relatieselectie-klanten-nieuw",
                        "relatieselectie-leveranciers-nieuw", "bedrijfsbibliotheek-kiezen"});
}

}  // namespace
}  // namespace brevanto
