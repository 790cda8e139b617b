// The device path of each till port on the page "Apparatuur": shown under the
// port's list for the chosen port, editable, written to this workstation's
// ini on accept and not on cancel.
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "data/settings/U_LokaleInstellingen.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/shell_test_helpers.h"

using namespace brevanto;

namespace {

// Drives a real settings window through its port lists and path boxes and compares them with the
// local settings of this workstation. Venster() builds and loads the window at its first call, and
// Zoek() goes through it, so a test has to store its starting values before its first Zoek().
// Edits then live in the window until InstellingenToepassen() writes them or another
// InstellingenLaden() drops them. TearDown() blanks the keys the tests touch, because a path left
// behind would be the next test's starting value.
class KassaApparatenPagina : public test::TVensterAdministratie {
 protected:
  void TearDown() override {
    for (const char* k : {"Device_COM1", "Device_COM3", "Device_USB"})
      LokaleInstellingOpslaan(QString::fromLatin1(k), QString());
  }
  TInstellingenDialoog& Venster() {
    if (!dlg) {
      dlg = std::make_unique<TInstellingenDialoog>();
      dlg->InstellingenLaden(false);
    }
    return *dlg;
  }
  QComboBox* Zoek(const char* naam) {
    auto* w = Venster().findChild<QComboBox*>(QString::fromLatin1(naam));
    EXPECT_NE(w, nullptr) << naam;
    return w;
  }
  std::unique_ptr<TInstellingenDialoog> dlg;
};

}  // namespace

TEST_F(KassaApparatenPagina, ThePathOfTheChosenPortIsShownEditedAndWrittenOnAccept) {
  LokaleInstellingOpslaan(QStringLiteral("Device_USB"), QStringLiteral("/dev/usb/lp3"));
  QComboBox* poort = Zoek("_Combo_Sales_POS_Customerdisplay_Port");
  QComboBox* pad = Zoek("_Combo_Device_Customerdisplay");
  ASSERT_TRUE(poort && pad);
  EXPECT_TRUE(pad->isEditable());
  EXPECT_EQ(poort->currentIndex(), 0);
  EXPECT_EQ(pad->currentText(), QStringLiteral("/dev/ttyS0")) << "COM1's default";
  // The list index picks the device: 0 is COM1, 2 is COM3 and 7 is USB. For the serial ports the
  // default path carries the index, so COM3 gives /dev/ttyS2.
  poort->setCurrentIndex(7);
  EXPECT_EQ(pad->currentText(), QStringLiteral("/dev/usb/lp3")) << "USB as this workstation has it";
  poort->setCurrentIndex(2);
  EXPECT_EQ(pad->currentText(), QStringLiteral("/dev/ttyS2"));
  pad->lineEdit()->setText(QStringLiteral("/dev/serial/by-id/usb-display-if00"));
  // Going away and back proves the edit is remembered per port and not only in the visible text.
  poort->setCurrentIndex(0);
  EXPECT_EQ(pad->currentText(), QStringLiteral("/dev/ttyS0"));
  poort->setCurrentIndex(2);
  EXPECT_EQ(pad->currentText(), QStringLiteral("/dev/serial/by-id/usb-display-if00"))
      << "kept while the window is open";

  ASSERT_TRUE(Venster().InstellingenToepassen());
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("Device_COM3")),
            QStringLiteral("/dev/serial/by-id/usb-display-if00"));
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("Device_COM1")), QString()) << "an unchanged default is not written";
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("Device_USB")), QStringLiteral("/dev/usb/lp3"));
}

TEST_F(KassaApparatenPagina, TheDrawerHasItsOwnPathAndALoadWithoutAcceptWritesNothing) {
  QComboBox* pad = Zoek("_Combo_Device_Cashdrawer");
  ASSERT_TRUE(pad);
  EXPECT_EQ(pad->currentText(), QStringLiteral("/dev/ttyS0"));
  pad->lineEdit()->setText(QStringLiteral("/dev/ttyUSB0"));
  // Loading again on the same window takes the place of a cancel.
  Venster().InstellingenLaden(false);
  EXPECT_EQ(pad->currentText(), QStringLiteral("/dev/ttyS0")) << "the edit is dropped by the next load";
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("Device_COM1")), QString());
}
