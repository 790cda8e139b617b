// The template-use window: the kind's template folder, the archive
// description, one letter opened or a series printed, and its keys.
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "relations/D_SjabloonGebruiken.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_RelatieVensters.h"
#include "support/U_TestDesktop.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModRtfBureaublad.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Drives the window that turns a template into a letter for the current customer or supplier.
// SetUp adds relations to the database and templates to the folder of each kind; a test then sets
// TypeSjabloon, fills the list, chooses a file with Kies and accepts. The results are checked
// outside the window: the letter in the administration's temporary folder, the file handed to the
// desktop and the row in Bestanden. The kind must be set before the list is read, because it
// decides which folder is shown.
class BrievenVenster : public test::TDataModRtfBureaubladTest {
 protected:
  void SetUp() override {
    test::TDataModRtfBureaubladTest::SetUp();
    // A fatal failure in the base SetUp ends that function alone, so without this check the
    // inserts below would run on a fixture that is not ready.
    if (HasFatalFailure())
      return;
    Db().Execute(
        QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Contactpersoon) VALUES (301, "
                       "'Bakkerij Noord', 'Jan Smit'), (302, 'Slagerij Zuid', 'Piet Bos')"));
    Db().Execute(QStringLiteral("INSERT INTO Leveranciers (Nummer, Bedrijfsnaam) VALUES (77, 'Molen De Hoop')"));
    // The rows were inserted with SQL, outside these open tables, so they are closed and opened
    // again to see them.
    for (TDataSet* t : {static_cast<TDataSet*>(Dm().Klanten_Table), static_cast<TDataSet*>(Dm().Leveranciers_Table)}) {
      t->Close();
      t->Open();
    }
    // The letter is made for the current record, so this makes Bakkerij Noord the customer of the
    // tests that do not move on.
    ASSERT_TRUE(Dm().Klanten_Table->Locate(QStringLiteral("Nummer"), {301}));
    QDir().mkpath(GeefMapMailtemplatesCustomer());
    QDir().mkpath(GeefMapMailtemplatesSupplier());
    // A folder between the templates, there to show that the list leaves it out.
    QDir().mkpath(GeefMapMailtemplatesCustomer() + QStringLiteral("/map in de map"));
    // The extension is in capitals on purpose: the list must find it beside the lower-case one and
    // keep its spelling.
    test::WriteFile(GeefMapMailtemplatesCustomer() + QStringLiteral("/Offerte.RTF"),
                    QByteArrayLiteral(R"({\rtf1\ansi Beste \\Cust:[CustCompanyName]\\\par })"));
    test::WriteFile(GeefMapMailtemplatesCustomer() + QStringLiteral("/Aanmaning.rtf"),
                    QByteArrayLiteral(R"({\rtf1\ansi Aanmaning \\Cust:[CustCompanyName]\\\par })"));
    test::WriteFile(GeefMapMailtemplatesSupplier() + QStringLiteral("/Bestelling.rtf"),
                    QByteArrayLiteral(R"({\rtf1\ansi Aan \\Supplier:[SupCompanyName]\\\par })"));
  }
  // Returns the names in the order shown, so comparing the result checks the sorting as well.
  QStringList Items(const TSjabloonGebruikenVenster& v) {
    QStringList namen;
    for (int i = 0; i < v.FileList->count(); ++i)
      namen << v.FileList->item(i)->text();
    return namen;
  }
  // Chooses a file the way a click would, making it both current and selected. A failed assert
  // leaves this helper alone and not the calling test.
  void Kies(TSjabloonGebruikenVenster& v, const QString& naam) {
    const auto items = v.FileList->findItems(naam, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << naam.toStdString();
    v.FileList->setCurrentItem(items.first());
    items.first()->setSelected(true);
  }
  // Code is compared as text, so the number is turned into a string first. The callers pass 1 for
  // a customer and 3 for a supplier.
  qint64 Contactmomenten(int relatiesoort, int nummer) {
    return Waarde(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE DataSource = ? AND Code = ?"),
                  {relatiesoort, QString::number(nummer)})
        .ToInt64();
  }
  TDataMod_Print print;
};

TEST_P(BrievenVenster, TheListShowsTheKindsFilesOnlyAndAChoiceProposesItsDescription) {
  TSjabloonGebruikenVenster v;
  v.TypeSjabloon = msKlanten;
  v.MapLezen();
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Sjabloon gebruiken"));
  EXPECT_EQ(Items(v), QStringList({"Aanmaning.rtf", "Offerte.RTF"})) << "no folder, no other kind's file";
  EXPECT_FALSE(v.Button_Accepteren->isEnabled()) << "nothing chosen yet";
  EXPECT_TRUE(v.CheckBox_Archiveren->isChecked());
  Kies(v, QStringLiteral("Offerte.RTF"));
  EXPECT_EQ(v.Edit_Bestand->text(), QStringLiteral("Offerte.RTF"));
  EXPECT_TRUE(v.Edit_Bestand->isReadOnly());
  // The proposed description is the file name without its extension, also when that is in
  // capitals.
  EXPECT_EQ(v.Edit_Omschrijving->text(), QStringLiteral("Offerte"));
  EXPECT_TRUE(v.Button_Accepteren->isEnabled());
  v.CheckBox_Archiveren->setChecked(false);
  EXPECT_FALSE(v.Edit_Omschrijving->isEnabled());
  EXPECT_FALSE(v.Label_Omschrijving->isEnabled());
  v.CheckBox_Archiveren->setChecked(true);
  EXPECT_TRUE(v.Edit_Omschrijving->isEnabled());

  TSjabloonGebruikenVenster l;
  l.TypeSjabloon = msLeveranciers;
  l.MapLezen();
  EXPECT_EQ(Items(l), QStringList({"Bestelling.rtf"}));
}

TEST_P(BrievenVenster, OneLetterIsArchivedAsAContactMomentAndOpened) {
  TSjabloonGebruikenVenster v;
  v.TypeSjabloon = msKlanten;
  v.MapLezen();
  Kies(v, QStringLiteral("Offerte.RTF"));
  v.Edit_Omschrijving->setText(QStringLiteral("Offerte voorjaar"));
  // Counted before accepting, so the check below is on the one added row and not on a total.
  const qint64 voor = Contactmomenten(1, 301);
  v.Button_Accepteren->click();
  EXPECT_EQ(v.result(), QDialog::Accepted);
  // The letter keeps the template's own file name and gets another folder, so the template itself
  // stays as it was.
  const QString uit = QDir(GeefAdminTempMap()).filePath(QStringLiteral("Offerte.RTF"));
  ASSERT_TRUE(QFileInfo::exists(uit));
  EXPECT_TRUE(test::ReadFile(uit).contains("Bakkerij Noord"));
  EXPECT_FALSE(test::ReadFile(uit).contains("Slagerij Zuid")) << "only the current customer";
  // Opening may follow after the click has returned, so the test waits up to ten seconds for it.
  EXPECT_TRUE(test::WaitUntil([&] { return desktop->Opened().contains(uit); }, 10000))
      << uit.toStdString() << " / " << desktop->Opened().join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(Contactmomenten(1, 301), voor + 1);
  // The highest number is the row just added. The description typed by the user, not the proposed
  // one, is stored behind a fixed prefix.
  EXPECT_EQ(Waarde(QStringLiteral("SELECT Beschrijving FROM Bestanden WHERE DataSource = 1 AND Code = '301' "
                                  "ORDER BY Nummer DESC"))
                .ToText(),
            QStringLiteral("Correspondentie: Offerte voorjaar"));
}

TEST_P(BrievenVenster, WithoutArchivingNoContactMomentIsAdded) {
  // Moves to the supplier first, since the letter takes the current record of its own kind.
  ASSERT_TRUE(Dm().Leveranciers_Table->Locate(QStringLiteral("Nummer"), {77}));
  TSjabloonGebruikenVenster v;
  v.TypeSjabloon = msLeveranciers;
  v.MapLezen();
  Kies(v, QStringLiteral("Bestelling.rtf"));
  v.CheckBox_Archiveren->setChecked(false);
  v.Button_Accepteren->click();
  const QString uit = QDir(GeefAdminTempMap()).filePath(QStringLiteral("Bestelling.rtf"));
  ASSERT_TRUE(QFileInfo::exists(uit));
  EXPECT_TRUE(test::ReadFile(uit).contains("Molen De Hoop"));
  EXPECT_EQ(Contactmomenten(3, 77), 0);
}

TEST_P(BrievenVenster, AMissingTemplateDoesNothing) {
  TSjabloonGebruikenVenster v;
  v.TypeSjabloon = msKlanten;
  v.MapLezen();
  Kies(v, QStringLiteral("Aanmaning.rtf"));
  // Removed after the list was read, so the window still offers a file that is no longer there
  // when it is accepted.
  QFile::remove(GeefMapMailtemplatesCustomer() + QStringLiteral("/Aanmaning.rtf"));
  v.Button_Accepteren->click();
  EXPECT_FALSE(QFileInfo::exists(QDir(GeefAdminTempMap()).filePath(QStringLiteral("Aanmaning.rtf"))));
  EXPECT_EQ(Contactmomenten(1, 301), 0);
}

TEST_P(BrievenVenster, TheWindowAtItsMinimumSize) {
  TSjabloonGebruikenVenster v;
  v.TypeSjabloon = msKlanten;
  v.MapLezen();
  Kies(v, QStringLiteral("Offerte.RTF"));
  test::Bekijken(v, "sjabloon-gebruiken");
}

TEST_P(BrievenVenster, TheKeysOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  TSjabloonGebruikenVenster v;
  v.TypeSjabloon = msKlanten;
  // MapLezen is not called here: showing the window has to fill the list, or Down would find
  // nothing to choose.
  v.show();
  v.activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return v.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), v.FileList) << test::FocusNaam();
  // Enter with nothing chosen does nothing.
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(v.isVisible());
  // Down chooses the first file; Tab walks on to the archive box.
  test::XToetsen({"key", "Down"});
  EXPECT_FALSE(v.Edit_Bestand->text().isEmpty());
  // Tab passes over the read-only file name and goes from the list straight to the archive box.
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), v.CheckBox_Archiveren) << test::FocusNaam();
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(v.result(), QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(Engines, BrievenVenster, ::testing::Values(deSQLite), test::EngineName);

TEST(BrievenVensterOpX, TheSameWindowsOnXvfbWithOpenbox) {
  // The filter starts with the instantiation prefix Engines, because parameterised suites are
  // known by that full name. This test's own suite does not match, so it does not repeat itself.
  test::OpXvfbHerhalen("Engines/BrievenVenster.*", {"sjabloon-gebruiken"});
}

}  // namespace
}  // namespace brevanto
