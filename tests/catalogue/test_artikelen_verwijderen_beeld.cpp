// The delete-by-file and free-field windows as the user sees them, at their
// minimum size, on the offscreen platform and once more on Xvfb with
// openbox at 1024x768, where the keyboard is walked with real key presses:
// the first focus, Tab, Enter (no default button: nothing runs, nothing
// closes) and Esc.
#include "catalogue/D_ArtFreeFieldsDefinition.h"
#include "catalogue/D_ArtikelenVerwijderen.h"
#include "data/datamodule/MBTable.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

class ArtikelenVerwijderenBeeld : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    QFile f(map.filePath("lijst.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Code;Naam;Prijs\r\n");
    for (int i = 1; i <= 30; ++i)
      f.write(QStringLiteral("A%1;Artikel %1;%1,95\r\n").arg(i).toUtf8());
    Db().Execute("INSERT INTO artfreefieldsdef (id, description) VALUES (1, 'Kleur'), (2, 'Materiaal')");
  }
  QTemporaryDir map;
};

TEST_P(ArtikelenVerwijderenBeeld, TheDeleteByFileWindow) {
  TArtikelenVerwijderenDialoog d;
  test::Bekijken(d, "artikelen-verwijderen-leeg");
  d.Edit_Bestand->setText(map.filePath("lijst.csv"));
  d.VoorbeeldLaden();
  EXPECT_EQ(d.Regels->rowCount(), 31);
  test::Bekijken(d, "artikelen-verwijderen");
  d.reject();
}

TEST_P(ArtikelenVerwijderenBeeld, TheFreeFieldsWindow) {
  class TArtFreeFieldsDefinitionDialoog d;
  test::Bekijken(d, "vrije-velden");
  d.reject();
}

TEST_P(ArtikelenVerwijderenBeeld, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  {
    TArtikelenVerwijderenDialoog d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), d.Edit_Bestand) << test::FocusNaam();
    EXPECT_LE(d.frameGeometry().width(), 1024);
    EXPECT_LE(d.frameGeometry().height(), 768);
    for (QPushButton* b : d.findChildren<QPushButton*>())
      EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
    test::XToetsen({"type", map.filePath("lijst.csv")});
    // Enter previews the named file and neither runs nor closes.
    test::XToetsen({"key", "Return"});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.Regels->rowCount(), 31);
    test::XToetsen({"key", "Tab"});
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.Button_Openen)) << test::FocusNaam();
    test::XToetsen({"key", "Escape"});
    EXPECT_FALSE(d.isVisible());
  }
  {
    TArtFreeFieldsDefinitionDialoog d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), d.GridView()) << test::FocusNaam();
    // Ctrl+N: a new field, stored, the caret in its description.
    test::XToetsen({"key", "ctrl+n"});
    EXPECT_EQ(QApplication::focusWidget(), d.Edit_Omschrijving) << test::FocusNaam();
    EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artfreefieldsdef").ToInt64(), 3);
    test::XToetsen({"type", "Maat"});
    test::XToetsen({"key", "Return"});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Waarde("SELECT description FROM artfreefieldsdef WHERE id = 3").ToText(), "Maat");
    d.GridView()->setFocus();
    test::XToetsen({"key", "Escape"});
    if (d.isVisible())
      test::XToetsen({"key", "Escape"});  // the first one may only clear the list's search
    EXPECT_FALSE(d.isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ArtikelenVerwijderenBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(ArtikelenVerwijderenBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/ArtikelenVerwijderenBeeld.*",
                       {"artikelen-verwijderen-leeg", "artikelen-verwijderen", "vrije-velden"});
}

}  // namespace
}  // namespace brevanto
