// The central module's small services: the administration's folders.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/administrations/U_Modules.h"
#include "foundation/U_GridAfdruk.h"
#include "platform/db/U_MemTable.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestWerknemers.h"

#include <QLocale>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Runs the same checks on both folder methods through a pointer to member. The first call has to
// make the folder and the later ones have to return the same path.
TEST(CentralModule, TheDownloadAndTextsFoldersAreMadeInsideTheOpenAdministration) {
  test::TTestAdministratie admin;
  TCentralModule& cm = admin.Central();
  struct rGeval {
    const char* naam;
    QString (TCentralModule::*map)() const;
  };
  for (const rGeval& g :
       {rGeval{"download", &TCentralModule::DownloadDir}, rGeval{"texts", &TCentralModule::TextsDir}}) {
    SCOPED_TRACE(g.naam);
    const QString verwacht = admin.Folder() + "/" + g.naam;
    // The folder must be absent at first, or the check after the call would not show that the call
    // made it.
    ASSERT_FALSE(QFileInfo::exists(verwacht));
    EXPECT_EQ((cm.*g.map)(), verwacht);
    EXPECT_TRUE(QFileInfo(verwacht).isDir()) << "made when missing";
    EXPECT_TRUE(QFileInfo((cm.*g.map)()).isAbsolute());
    EXPECT_EQ((cm.*g.map)(), verwacht) << "an existing folder is kept";
  }
  // Without an open administration there is no folder to make.
  cm.SetAdminFolder(QString());
  EXPECT_EQ(cm.DownloadDir(), QString());
  EXPECT_EQ(cm.TextsDir(), QString());
}

}  // namespace

namespace {

// Tries a sample of codes on each side. The match is exact: "nl", " NL" and "NLD" are refused, so
// neither case nor spaces are adjusted, and Greece counts as "GR" and not as "EL".
TEST(CentralModule, OnlyTheTwentySevenMemberStatesAreInTheEU) {
  for (const char* lid : {"NL", "GR", "HR", "BE", "LV", "CY", "SE"})
    EXPECT_TRUE(IsEU(QString::fromLatin1(lid))) << lid;
  for (const char* ander : {"EL", "GB", "CH", "nl", "NO", "", "NLD", " NL"})
    EXPECT_FALSE(IsEU(QString::fromLatin1(ander))) << ander;
}

// Opens a test administration with its tables for each test. The presenter scope is declared
// before the administration, so it exists while that is built and is still there while it is torn
// down.
class CentralModuleData : public ::testing::Test {
 protected:
  // The order matters: the version is brought up to date first, then the connection is made, and
  // then the tables are opened. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    admin.VersieActueel();
    ASSERT_TRUE(admin.Verbinden());
    ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
  }
  // The rights are reached through a global function and outlast the fixture, so rights loaded by
  // one test are cleared before the next.
  void TearDown() override { brModulesEnRechten().Clear(); }
  // The condition is joined to the statement as text; "1 = 1" counts the whole table.
  int Aantal(const QString& waar) {
    TMBQuery q;
    q.SetSQL("SELECT count(*) AS n FROM Valuta WHERE " + waar);
    q.Open();
    return q.FieldByName("n").AsInteger();
  }
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
};

TEST_F(CentralModuleData, MissingCountriesAreAddedOnceAndAKnownNameGetsItsCode) {
  ExecCompanySql("DELETE FROM isolanden");
  ExecCompanySql("DELETE FROM Valuta");
  ExecCompanySql(
      "INSERT INTO isolanden (ISOCode, NaamEn) VALUES ('NL', 'Netherlands'), ('GR', 'Greece'), "
      "('CH', 'Switzerland'), ('US', 'United States')");
  // Switzerland starts with a currency but no country code, so it can be matched by its name
  // alone.
  ExecCompanySql("INSERT INTO Valuta (Land, Valuta) VALUES ('Switzerland', 'CHF')");
  // Both tables were opened in SetUp, before these rows were written with plain SQL, so they are
  // refreshed to take in the new content.
  admin.DataMod().Valuta_Table->Refresh();
  admin.DataMod().ISOLanden_Table->Refresh();

  // "No" leaves the table as it was.
  scope->AnswerButton(101);
  admin.Central().ISOLandenToevoegen(true, QString());
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"30720"}));
  EXPECT_EQ(Aantal("1 = 1"), 1);

  // Without the question, with the Netherlands as the base country.
  admin.Central().ISOLandenToevoegen(false, "NL");
  // Still the one dialog of the first run: with false as the first argument no question is asked.
  EXPECT_EQ(scope->Dialogs().size(), 1);
  // One row was there and three are added, for NL, GR and US; Switzerland is matched and gets no
  // second row, which makes 4.
  EXPECT_EQ(Aantal("1 = 1"), 4);
  EXPECT_EQ(Aantal("Land = 'Switzerland' AND ISOLandcode = 'CH'"), 1) << "the code is filled in, no second row";
  EXPECT_EQ(Aantal("ISOLandcode = 'NL' AND Valuta = '€' AND Basisvaluta = TRUE AND EUland = TRUE AND "
                   "OpnemenInWebshop = TRUE AND KoersBijVerkoop = 1"),
            1);
  // Greece gets the EU mark but no currency. The euro and the rate of 1 above belong to the base
  // country that was passed in.
  EXPECT_EQ(Aantal("ISOLandcode = 'GR' AND EUland = TRUE AND (Valuta IS NULL OR Valuta = '')"), 1);
  EXPECT_EQ(Aantal("ISOLandcode = 'US' AND (EUland IS NULL OR EUland = FALSE)"), 1);

  // A second run adds nothing.
  admin.Central().ISOLandenToevoegen(false, QString());
  EXPECT_EQ(Aantal("1 = 1"), 4);
}

// Calls the display handler directly on a field of a small memory table. The handler sets the
// text, the display flag and the field's read-only state together, and all three are checked with
// and without the right.
TEST_F(CentralModuleData, PurchasePricesShowOnlyWithTheRight) {
  TMemTable tabel;
  tabel.AddField("Inkoopprijs", ftFloat, 0);
  tabel.Open();
  tabel.Append();
  tabel.FieldByName("Inkoopprijs").SetAsFloat(12.5);
  tabel.Post();
  TField& prijs = tabel.FieldByName("Inkoopprijs");

  brModulesEnRechten().Clear();
  QString tekst = "12.5";
  bool display = true;
  InkoopPrijsGetText(&prijs, tekst, display);
  EXPECT_EQ(tekst, "******");
  EXPECT_FALSE(display);
  EXPECT_TRUE(prijs.ReadOnly()) << "not editable without the right";

  test::WerknemerToevoegen({1, "Inkoper", QString(), true, false, QString(), false});
  ExecCompanySql("UPDATE Werknemers SET " + UserRightColumn(urtPurchasesViewEditPrices) + " = TRUE WHERE Nummer = 1");
  // Loads the rights of employee 1 from the database, so it has to follow the UPDATE that grants
  // the right.
  brModulesEnRechten().GetUserrights(1);
  display = true;
  InkoopPrijsGetText(&prijs, tekst, display);
  // The expected text is built with the current locale, so the decimal sign may differ by machine;
  // the two decimals may not.
  EXPECT_EQ(tekst, QLocale().toString(12.5, 'f', 2));
  EXPECT_TRUE(display);
  EXPECT_FALSE(prijs.ReadOnly());

  // Possible because the handler has just made the field editable again.
  tabel.Edit();
  prijs.Clear();
  tabel.Post();
  // A leftover "x" would show that the handler had not written the empty text itself.
  tekst = "x";
  InkoopPrijsGetText(&prijs, tekst, display);
  EXPECT_EQ(tekst, QString()) << "an empty price stays empty";
}

// The heading call gives four rows: an empty one, a line of "=", the text and another line of "=".
// The rule line adds 20 and 57 dashes, and the 300-character value comes back cut to 255.
TEST(CentralModule, TheCustomerReportLinesGoIntoTheMemoryTable) {
  test::TTestAdministratie admin;
  TCentralModule& cm = admin.Central();
  cm.RapportKopToevoegen("Klant", "Bakkerij de Zon", "12");
  cm.RapportRegelToevoegen("Omzet", "1.234,00", QString(300, 'x'));
  cm.RapportScheidingslijnToevoegen();
  TMemTable& m = *cm.MemData;
  QStringList regels;
  for (m.First(); !m.Eof(); m.Next())
    regels << m.FieldByName("veld1").AsString() + "|" + m.FieldByName("veld2").AsString() + "|" +
                  m.FieldByName("veld3").AsString();
  const QString is20(20, '='), is57(57, '=');
  EXPECT_EQ(regels,
            QStringList({"||", is20 + "|" + is57 + "|", "Klant|Bakkerij de Zon|12", is20 + "|" + is57 + "|",
                         "Omzet|1.234,00|" + QString(255, 'x'), QString(20, '-') + "|" + QString(57, '-') + "|"}));
}

}  // namespace

namespace {

// The component printer holds the day report's link under its name, one link
// per name whatever the letter case.
TEST(CentralModule, TheComponentPrinterHoldsTheDayReportsLink) {
  test::TTestAdministratie admin;
  TCentralModule& cm = admin.Central();
  ASSERT_NE(cm.ComponentPrinter, nullptr);
  ASSERT_NE(cm.ComponentPrinterLink_Kassadagverslag, nullptr);
  // Lookup ignores letter case, and the AddLink below returns the existing link for a known name
  // instead of making a second one.
  EXPECT_EQ(cm.ComponentPrinter->Link("componentprinterlink_kassadagverslag"), cm.ComponentPrinterLink_Kassadagverslag);
  EXPECT_EQ(cm.ComponentPrinter->AddLink("ComponentPrinterLink_Kassadagverslag"),
            cm.ComponentPrinterLink_Kassadagverslag);
  TGridPrintLink* ander = cm.ComponentPrinter->AddLink("Omzetsplitsing");
  EXPECT_NE(ander, cm.ComponentPrinterLink_Kassadagverslag);
  EXPECT_EQ(cm.ComponentPrinter->Link("OMZETSPLITSING"), ander);
  // Link only looks up: an unknown name gives null and makes nothing, unlike AddLink.
  EXPECT_EQ(cm.ComponentPrinter->Link("Onbekend"), nullptr);
  EXPECT_EQ(cm.ComponentPrinterLink_Kassadagverslag->Component, nullptr) << "the window points it at its grid";
}

}  // namespace
