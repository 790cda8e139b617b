// The bulk price window and the changed-prices list as the user sees them,
// at their minimum size, on the offscreen platform and once more on Xvfb with
// openbox at 1024x768, where the keyboard is walked with real key presses:
// the first focus, Tab, Enter on the default button and Esc.
#include "catalogue/D_GewijzigdePrijzen.h"
#include "catalogue/D_PrijzenWijzigen.h"
#include "data/datamodule/MBTable.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

class PrijzenWijzigenBeeld : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    Db().Execute("INSERT INTO Artikelgroepen (Omschrijving, Volgorde) VALUES ('Bloemen', 1)");
    groep = Waarde("SELECT MAX(Artikelgroepnr) FROM Artikelgroepen").ToInt64();
    for (int i = 1; i <= 6; ++i)
      Db().Execute("INSERT INTO Artikels (Omschrijving, Artikelgroep, Prijs, OudePrijs) VALUES (?, ?, ?, ?)",
                   {QStringLiteral("Tulp %1").arg(i), groep, TDbValue::Decimal(i * 10000),
                    TDbValue::Decimal(i % 2 ? i * 10000 : i * 9000)});
  }
  qint64 groep = 0;
};

TEST_P(PrijzenWijzigenBeeld, TheBulkPriceWindowOnEachPage) {
  TPrijzenWijzigenDialoog d;
  test::Bekijken(d, "prijzenwijzigen-standaard");
  d.PageControl->setCurrentIndex(1);
  test::Bekijken(d, "prijzenwijzigen-marge");
  d.PageControl->setCurrentIndex(2);
  test::Bekijken(d, "prijzenwijzigen-speciaal");
  d.reject();
}

TEST_P(PrijzenWijzigenBeeld, TheChangedPricesList) {
  TGewijzigdePrijzenDialoog d;
  test::Bekijken(d, "gewijzigdeprijzen");
  d.reject();
}

TEST_P(PrijzenWijzigenBeeld, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  {
    TPrijzenWijzigenDialoog d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.Edit_Opslag)) << test::FocusNaam();
    EXPECT_LE(d.frameGeometry().width(), 1024);
    EXPECT_LE(d.frameGeometry().height(), 768);
    test::XToetsen({"key", "Tab"});
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.CheckBox_Onderliggend)) << test::FocusNaam();
    // Esc closes without a change.
    test::XToetsen({"key", "Escape"});
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), 2);
  }
  {
    TPrijzenWijzigenDialoog d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); }));
    ASSERT_NE(d.TreeView_Groepen->currentItem(), nullptr);
    d.Edit_Opslag->selectAll();
    test::XToetsen({"type", "10"});
    // Enter runs the default button on the node chosen: the group.
    test::XToetsen({"key", "Return"});
    EXPECT_TRUE(test::WaitUntil([&] { return !d.isVisible(); }));
    EXPECT_EQ(d.result(), 1);
  }
  {
    TGewijzigdePrijzenDialoog d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.GridDBTableView1)) << test::FocusNaam();
    // Enter in the grid closes nothing; Esc closes.
    test::XToetsen({"key", "Return"});
    EXPECT_TRUE(d.isVisible());
    test::XToetsen({"key", "Escape"});
    if (d.isVisible())
      test::XToetsen({"key", "Escape"});  // the first one may only clear the list's search
    EXPECT_FALSE(d.isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, PrijzenWijzigenBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(PrijzenWijzigenBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/PrijzenWijzigenBeeld.*", {"prijzenwijzigen-standaard", "prijzenwijzigen-marge",
                                                          "prijzenwijzigen-speciaal", "gewijzigdeprijzen"});
}

}  // namespace
}  // namespace brevanto
