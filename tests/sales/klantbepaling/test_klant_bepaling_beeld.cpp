// "Klant selecteren" and "Klant matchen" as the user sees them, at their
// minimum size, offscreen and once more on Xvfb with openbox at 1024x768,
// where the keyboard is walked with real key presses.
#include "data/datamodule/MBTable.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_GridTableView.h"
#include "sales/D_KlantBepalen3.h"
#include "sales/D_KlantMatchen.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Drives the customer selection and matching dialogs against a table of thirty customers, first
// offscreen with a picture of each state and then with real key presses. Koper supplies the
// incoming buyer whose details match one of those customers, and the dialog has to find that
// customer by itself once the event loop runs. The keyboard test skips itself without an X server,
// and the last test repeats the suite under Xvfb.
class KlantBepalingBeeld : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // The number is padded to two digits, so insertion order and name order agree: "Klant 07" is
    // the seventh row either way.
    for (int i = 1; i <= 30; ++i)
      Db().Execute(QStringLiteral("INSERT INTO Klanten (Bedrijfsnaam, Contactpersoon, Trefwoord, StraatNummer, "
                                  "Postcode, Plaats) VALUES (?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("Klant %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Jan Jansen"),
                    QStringLiteral("K%1").arg(i), QStringLiteral("Kerkstraat %1").arg(i), QStringLiteral("1234 AB"),
                    QStringLiteral("Utrecht")});
    // The rows went in through SQL, past the open table, which has to reread them before the
    // dialogs use it.
    Dm().Klanten_Table->Refresh();
  }
  static rInkomendeKlant Koper() {
    rInkomendeKlant k;
    k.Company = QStringLiteral("Klant 07");
    k.FirstName = QStringLiteral("Jan");
    k.LastName = QStringLiteral("Jansen");
    k.BirthDate = QDate(1975, 5, 17);
    k.FactStreet = QStringLiteral("Kerkstraat");
    k.FactNumber = QStringLiteral("7");
    k.FactZipcode = QStringLiteral("1234 AB");
    k.FactTown = QStringLiteral("Utrecht");
    k.FactCountry = QStringLiteral("Nederland");
    k.FactCountryIso = QStringLiteral("NL");
    k.FactEmail = QStringLiteral("jan@example.com");
    k.DeliveryShipmethodDescription = QStringLiteral("Pakket, bezorgen");
    k.DeliveryCompany = QStringLiteral("Kantoor");
    k.DeliveryFirstName = QStringLiteral("Marie");
    k.DeliveryLastName = QStringLiteral("Jansen");
    k.DeliveryStreet = QStringLiteral("Stationsplein");
    k.DeliveryNumber = QStringLiteral("1");
    k.DeliveryZipcode = QStringLiteral("3511 AA");
    k.DeliveryTown = QStringLiteral("Utrecht");
    return k;
  }
};

// Keeps handling events until the time is up. A plain sleep would block the timers and repaints
// the dialogs depend on.
void Wachten(int ms) {
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST_P(KlantBepalingBeeld, TheSelectWindowAfterItsSearchAndTheMatchWindow) {
  TKlantBepalenDialoog3 d;
  d.Vullen(Koper());
  d.LabelsTonen();
  test::Bekijken(d, "klant-selecteren");
  Wachten(400);  // its own search ran
  EXPECT_TRUE(d.Button_Accepteren->isEnabled());
  // The grid stands on the customer found.
  EXPECT_EQ(d.Grid_KlantenView->currentIndex().row(), 6);
  test::Bekijken(d, "klant-selecteren-gezocht");
  d.reject();
  TKlantMatchenDialoog m;
  m.Postcode = QStringLiteral("1234");
  test::Bekijken(m, "klant-matchen");
  Wachten(400);
  EXPECT_TRUE(m.isVisible());
  m.reject();
}

TEST_P(KlantBepalingBeeld, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  TKlantBepalenDialoog3 d;
  d.Vullen(Koper());
  d.LabelsTonen();
  d.show();
  d.activateWindow();
  // The window manager grants activation asynchronously, and focus and key presses mean nothing
  // before that.
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.Grid_KlantenView) << test::FocusNaam();
  // This has to be checked before the search has run, because the button only becomes enabled with
  // its result.
  EXPECT_FALSE(d.Button_Accepteren->isEnabled());
  EXPECT_LE(d.frameGeometry().width(), 1024);
  EXPECT_LE(d.frameGeometry().height(), 768);
  ASSERT_TRUE(test::WaitUntil([&] { return d.Button_Accepteren->isEnabled(); })) << "the search did not run";
  // Enter accepts the rows shown.
  test::XToetsen({"key", "Return"});
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), kMrOk);
  // Accepting leaves the shared customer table on the chosen record, which is how the caller
  // learns the choice.
  EXPECT_EQ(Dm().Klanten_Table->FieldByName(QStringLiteral("Bedrijfsnaam")).AsString(), "Klant 07");
  // Esc cancels the match window.
  TKlantMatchenDialoog m;
  m.Postcode = QStringLiteral("1234");
  m.show();
  m.activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return m.isActiveWindow(); }));
  Wachten(400);
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(m.isVisible());
  EXPECT_EQ(m.result(), kMrCancel);
}

// The prefix and the fixture name together form the filter in the test below, so renaming either
// one means changing that filter too.
INSTANTIATE_TEST_SUITE_P(Engines, KlantBepalingBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(KlantBepalingBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  // The dot after the fixture name keeps this test itself out of the filter, so the repeat does
  // not start another repeat.
  test::OpXvfbHerhalen("Engines/KlantBepalingBeeld.*",
                       {"klant-selecteren", "klant-selecteren-gezocht", "klant-matchen"});
}

}  // namespace
}  // namespace brevanto
