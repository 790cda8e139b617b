// The appointment editor as the user sees it: at its minimum size and at a
// size that fits 1024x768, offscreen and once more on Xvfb with openbox,
// where the customer is chosen with real key presses.
#include "relations/D_AfspraakEditor.h"

#include "platform/ui/U_DBLookupEdit.h"
#include "platform/ui/U_SchedulerStorage.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

class AfspraakEditorBeeld : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    Db().Execute(
        QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord, Plaats) VALUES "
                       "(11, 'Bakkerij Groen', 'GROEN', 'Zwolle'), (12, 'Bloemen Rood', 'ROOD', 'Gent')"));
    e.caption = QStringLiteral("Leverancier op bezoek");
    e.location = QStringLiteral("Winkel");
    e.start = QDateTime(QDate(2030, 1, 7), QTime(10, 0));
    e.finish = QDateTime(QDate(2030, 1, 7), QTime(11, 30));
    e.resourceId = 1;
    e.custom.insert(QStringLiteral("Contactnummer"), 11);
  }
  TSchedulerEvent e;
  const QList<TSchedulerStorage::TResource> mensen{{1, QStringLiteral("Baas"), true},
                                                   {2, QStringLiteral("Piet"), true}};
};

TEST_P(AfspraakEditorBeeld, AtItsMinimumSizeAndAt1024By768) {
  TSchedulerEventEditorDialoog d;
  d.Laden(e, mensen, false);
  ASSERT_EQ(d.Lookup_Klant->Omschrijving(), QStringLiteral("Bakkerij Groen"));
  test::Bekijken(d, "afspraakeditor");
  // Made as large as the screen allows, nothing overlaps either.
  d.resize(QSize(1024, 768).boundedTo(d.maximumSize()) - QSize(40, 80));
  QApplication::processEvents();
  EXPECT_TRUE(d.grab().save(test::AfdrukMap() +
                            QStringLiteral("/%1-afspraakeditor-groot.png").arg(QGuiApplication::platformName())));
  EXPECT_TRUE(test::Afgesneden(d).isEmpty()) << test::Afgesneden(d).join(QStringLiteral(", ")).toStdString();
  d.reject();
}

TEST_P(AfspraakEditorBeeld, TheCustomerChosenWithTheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  TSchedulerEventEditorDialoog d;
  d.Laden(e, mensen, false);
  d.show();
  d.activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  ASSERT_TRUE(test::WaitUntil([&] { return QApplication::focusWidget() == d.Edit_Onderwerp; })) << test::FocusNaam();
  EXPECT_LE(d.frameGeometry().width(), 1024);
  EXPECT_LE(d.frameGeometry().height(), 768);
  // Enter in the subject does nothing: the editor has no default button.
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(d.isVisible());
  // Alt+L reaches the customer; typing lists the customers beginning with
  // the text, Down and Enter choose one.
  test::XToetsen({"key", "alt+l"});
  EXPECT_EQ(QApplication::focusWidget(), d.Lookup_Klant->Edit()) << test::FocusNaam();
  test::XToetsen({"key", "ctrl+a"});
  test::XToetsen({"type", "Bloe"});
  ASSERT_TRUE(test::WaitUntil([&] { return d.Lookup_Klant->LijstZichtbaar(); })) << "the list did not open";
  test::XToetsen({"key", "Down"});
  test::XToetsen({"key", "Return"});
  ASSERT_TRUE(test::WaitUntil([&] { return d.Lookup_Klant->Sleutel().toInt() == 12; }))
      << d.Lookup_Klant->Sleutel().toString().toStdString();
  EXPECT_TRUE(d.isVisible()) << "choosing the customer does not close the editor";
  // Tab goes on to the customer's buttons.
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.btnKlantVerwijderen)) << test::FocusNaam();
  // Esc closes it, nothing saved.
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(Engines, AfspraakEditorBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(AfspraakEditorBeeldOpX, TheSameWindowOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/AfspraakEditorBeeld.*", {"afspraakeditor"});
}

}  // namespace
}  // namespace brevanto
