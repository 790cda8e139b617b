// The window that changes the stored last invoice number: it shows the
// stored number, stores what is accepted and gives the carry-out window
// that number + 1 (also when it exists: the run steps past it), stores
// nothing when cancelled; its picture at minimum size, and its keyboard on
// Xvfb with openbox.
#include "foundation/U_MessageDialog.h"
#include "sales/D_FactuurNummerAanpassen.h"
#include "sales/U_Factureren.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

class FactuurnummerVenster : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    ASSERT_TRUE(LaatsteFactuurnummerZetten(Db(), 41));
    Db().Execute("INSERT INTO Factuur (Factuurnummer) VALUES (501)");
  }
};

TEST_P(FactuurnummerVenster, ShowsTheStoredNumberAndStoresTheAcceptedOne) {
  TFactuurNummerAanpassenDialoog d;
  d.show();
  ASSERT_TRUE(test::WaitUntil([&] { return d.isVisible(); }));
  EXPECT_EQ(d.SpinEdit()->value(), 41);
  EXPECT_TRUE(d.AccepterenButton()->isDefault());
  EXPECT_FALSE(d.AnnulerenButton()->isDefault());
  d.SpinEdit()->setValue(500);
  d.AccepterenButton()->click();
  EXPECT_EQ(d.result(), kMrOk);
  EXPECT_EQ(d.VolgendNummer(), "501");
  EXPECT_EQ(LaatsteFactuurnummer(Db()), 500);
  // The proposal itself steps past the number that exists.
  EXPECT_EQ(VolgendVrijFactuurnummer(Db()), 502);
}

TEST_P(FactuurnummerVenster, TypedValuesAreClampedAndCancelStoresNothing) {
  TFactuurNummerAanpassenDialoog d;
  d.show();
  ASSERT_TRUE(test::WaitUntil([&] { return d.isVisible(); }));
  // Below 0 and beyond the range the spin edit keeps its bounds.
  d.SpinEdit()->setValue(-5);
  EXPECT_EQ(d.SpinEdit()->value(), 0);
  d.SpinEdit()->setValue(7);
  d.AnnulerenButton()->click();
  EXPECT_NE(d.result(), kMrOk);
  EXPECT_EQ(LaatsteFactuurnummer(Db()), 41);
  EXPECT_TRUE(d.VolgendNummer().isEmpty());
  // 0 is a number: the next invoice is 1.
  TFactuurNummerAanpassenDialoog n;
  n.show();
  ASSERT_TRUE(test::WaitUntil([&] { return n.isVisible(); }));
  n.SpinEdit()->setValue(0);
  n.AccepterenButton()->click();
  EXPECT_EQ(n.VolgendNummer(), "1");
  EXPECT_EQ(LaatsteFactuurnummer(Db()), 0);
}

TEST_P(FactuurnummerVenster, ThroughTheFormRunner) {
  // Accepted on its show with a new value typed in.
  scope->AnswerForm(kMrOk, [](QDialog& d) {
    auto& venster = static_cast<TFactuurNummerAanpassenDialoog&>(d);
    venster.SpinEdit()->setValue(1200);
    venster.AccepterenButton()->click();
  });
  QString volgend;
  EXPECT_TRUE(FactuurnummeringAanpassen(volgend));
  EXPECT_EQ(volgend, "1201");
  EXPECT_EQ(LaatsteFactuurnummer(Db()), 1200);
  EXPECT_EQ(FactuurNummerAanpassenDialoog, nullptr);
  // Cancelled: nothing stored, nothing for the carry-out window.
  scope->AnswerForm(QDialog::Rejected);
  volgend = QStringLiteral("unchanged");
  EXPECT_FALSE(FactuurnummeringAanpassen(volgend));
  EXPECT_EQ(volgend, "unchanged");
  EXPECT_EQ(LaatsteFactuurnummer(Db()), 1200);
}

TEST_P(FactuurnummerVenster, Picture) {
  TFactuurNummerAanpassenDialoog d;
  test::Bekijken(d, "factuurnummering");
  d.reject();
}

TEST_P(FactuurnummerVenster, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  {
    TFactuurNummerAanpassenDialoog d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
    EXPECT_EQ(QApplication::focusWidget(), d.SpinEdit()) << test::FocusNaam();
    EXPECT_LE(d.frameGeometry().width(), 1024);
    EXPECT_LE(d.frameGeometry().height(), 768);
    // The number is selected: typing replaces it; Enter accepts.
    test::XToetsen({"type", "77"});
    test::XToetsen({"key", "Return"});
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), kMrOk);
    EXPECT_EQ(LaatsteFactuurnummer(Db()), 77);
  }
  {
    TFactuurNummerAanpassenDialoog d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); }));
    test::XToetsen({"key", "Tab"});
    EXPECT_EQ(QApplication::focusWidget(), d.AccepterenButton()) << test::FocusNaam();
    test::XToetsen({"key", "Tab"});
    EXPECT_EQ(QApplication::focusWidget(), d.AnnulerenButton()) << test::FocusNaam();
    // Esc cancels whatever was typed.
    d.SpinEdit()->setFocus();
    test::XToetsen({"type", "9"});
    test::XToetsen({"key", "Escape"});
    EXPECT_FALSE(d.isVisible());
    EXPECT_NE(d.result(), kMrOk);
    EXPECT_EQ(LaatsteFactuurnummer(Db()), 77);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, FactuurnummerVenster, ::testing::Values(deSQLite), test::EngineName);

TEST(FactuurnummerVensterOpX, TheSameWindowOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/FactuurnummerVenster.*", {"factuurnummering"});
}

}  // namespace
}  // namespace brevanto
