// The relation labels window and the DYMO label window on an administration
// of real size: which relations are marked when the window shows and after
// its buttons, the layouts listed from the kind's folder, and what the
// label buttons do while a file is chosen or not.
#include "relations/D_AfdrukkenRelatieLabels.h"
#include "relations/D_DymoWizard.h"
#include "relations/D_KlantenOpCriteriaZoeken.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVerwijderen.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

constexpr test::rBenchGrootte kGrootte{.customers = 3000, .customerExtras = true};

QStringList Namen(const QTreeWidget* t) {
  QStringList namen;
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(t)); *it; ++it)
    namen << (*it)->text(0);
  return namen;
}

bool Kies(QTreeWidget* t, const QString& naam) {
  for (QTreeWidgetItemIterator it(t); *it; ++it)
    if ((*it)->text(0) == naam) {
      t->setCurrentItem(*it);
      (*it)->setSelected(true);
      return true;
    }
  return false;
}

class RelatieLabels : public test::TBenchAdministratieTest {
 protected:
  RelatieLabels() : TBenchAdministratieTest(kGrootte) {}
  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    ASSERT_NE(admin, nullptr);
    FormRunnerWaits() = {0, 0};
    VerwijderUitDB_OrdDialoogMaken();
  }
  qint64 Gemarkeerd(const char* tabel) {
    return Db()
        .Execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Geselecteerd = ?").arg(QLatin1String(tabel)), {true})
        .Scalar()
        .ToInt64();
  }
  // Layouts in the folder: two of ours, one in a sub-folder, and files that
  // are not ours by their extension.
  void Layouts(const QString& map) {
    QDir().mkpath(map + QStringLiteral("/winkel"));
    for (const char* naam : {"adres.lbl", "Adres.LBL", "notitie.txt", "winkel/schap.lbl", "oud.lbl.bak"})
      test::WriteFile(map + QLatin1Char('/') + QLatin1String(naam), QByteArrayLiteral("{}"));
  }
  void Tonen(QDialog& d) {
    d.show();
    QApplication::processEvents();
  }
};

TEST_P(RelatieLabels, CustomersStartUnmarkedAndTheButtonsMarkAllOrNone) {
  Db().Execute(QStringLiteral("UPDATE Klanten SET Geselecteerd = ? WHERE Nummer < 50"), {true});
  TAfdrukkenRelatieLabelsVenster d;
  Tonen(d);
  EXPECT_EQ(Gemarkeerd("Klanten"), 0);
  EXPECT_TRUE(d.Grid_Relaties->ColumnVisible(QStringLiteral("Geselecteerd")));
  EXPECT_TRUE(d.Grid_Relaties->ColumnVisible(QStringLiteral("Bedrijfsnaam")));
  EXPECT_FALSE(d.Grid_Relaties->ColumnVisible(QStringLiteral("Bijzonderheden")));
  d.Button_SelecteerAlles->click();
  EXPECT_EQ(Gemarkeerd("Klanten"), 3000);
  EXPECT_TRUE(admin->DataMod().Klanten_Table->FieldByName(QStringLiteral("Geselecteerd")).AsBoolean())
      << "the table is read again";
  d.Button_VerwijderSelectie->click();
  EXPECT_EQ(Gemarkeerd("Klanten"), 0);
}

TEST_P(RelatieLabels, TheCustomerQueryKeepsTheMarksItSet) {
  TKlantenOpCriteriaZoekenVenster zoeken;
  zoeken.show();
  QApplication::processEvents();
  Db().Execute(QStringLiteral("UPDATE Klanten SET Geselecteerd = ? WHERE Nummer < 50"), {true});
  TAfdrukkenRelatieLabelsVenster d;
  Tonen(d);
  EXPECT_EQ(Gemarkeerd("Klanten"), 49);
}

TEST_P(RelatieLabels, EmployeesAreAlwaysUnmarkedFirst) {
  Db().Execute(QStringLiteral("INSERT INTO Werknemers (Naam, Geselecteerd) VALUES ('Anna', ?), ('Bert', ?)"),
               {true, true});
  admin->DataMod().Werknemers_Table->Refresh();
  TKlantenOpCriteriaZoekenVenster zoeken;
  TAfdrukkenRelatieLabelsVenster d;
  d.AfdrukRelatieType = artEmployees;
  Tonen(d);
  EXPECT_EQ(Gemarkeerd("Werknemers"), 0);
  d.Button_SelecteerAlles->click();
  EXPECT_EQ(Gemarkeerd("Werknemers"),
            Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Werknemers")).Scalar().ToInt64());
  EXPECT_EQ(d.LabelMap(), GeefMapLabelsEmployees());
}

TEST_P(RelatieLabels, TheLayoutListAndItsButtons) {
  Layouts(GeefMapLabelsCustomers());
  TAfdrukkenRelatieLabelsVenster d;
  Tonen(d);
  EXPECT_EQ(Namen(d.ShellListView_Labels), (QStringList{"winkel", "schap.lbl", "adres.lbl"}));
  EXPECT_FALSE(d.Button_Afdrukken->isEnabled());
  EXPECT_FALSE(d.Button_Openen->isEnabled());
  // A folder is no layout.
  ASSERT_TRUE(Kies(d.ShellListView_Labels, QStringLiteral("winkel")));
  EXPECT_FALSE(d.Button_Verwijderen->isEnabled());
  ASSERT_TRUE(Kies(d.ShellListView_Labels, QStringLiteral("adres.lbl")));
  EXPECT_TRUE(d.Button_Afdrukken->isEnabled());
  EXPECT_TRUE(d.Button_Openen->isEnabled());
  EXPECT_TRUE(d.Button_Verwijderen->isEnabled());

  // Printing posts a pending edit of the customer first.
  TMBTable& k = *admin->DataMod().Klanten_Table;
  k.Edit();
  k.FieldByName(QStringLiteral("Plaats")).SetAsString(QStringLiteral("Labeldorp"));
  const int voor = NotBuiltYetCalls("TDataMod_Print.PrintLabel");
  d.Button_Afdrukken->click();
  EXPECT_EQ(k.State(), dsBrowse);
  EXPECT_EQ(NotBuiltYetCalls("TDataMod_Print.PrintLabel"), voor + 1);
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Klanten WHERE Plaats = 'Labeldorp'")).Scalar().ToInt64(),
            1);

  // Deleting asks; "Nee" keeps the file, "Ja" removes only that file.
  const QString adres = GeefMapLabelsCustomers() + QStringLiteral("/adres.lbl");
  test::VerwijderVraagBeantwoorden(*scope, false);
  d.Button_Verwijderen->click();
  EXPECT_TRUE(QFile::exists(adres));
  ASSERT_TRUE(Kies(d.ShellListView_Labels, QStringLiteral("adres.lbl")));
  test::VerwijderVraagBeantwoorden(*scope, true);
  d.Button_Verwijderen->click();
  EXPECT_FALSE(QFile::exists(adres));
  EXPECT_TRUE(QFile::exists(GeefMapLabelsCustomers() + QStringLiteral("/Adres.LBL")));
  EXPECT_EQ(Namen(d.ShellListView_Labels), (QStringList{"winkel", "schap.lbl"}));
  test::Bekijken(d, "relatielabels");
}

class DymoWizard : public RelatieLabels {};

TEST_P(DymoWizard, TheWindowListsItsAddressesAndTheDymoLayouts) {
  Layouts(GeefMapLabelsDymo());
  TDymoWizardVenster d;
  d.AdressenZetten({QStringLiteral("Bakker B.V.\rDorpsstraat 1\r1234 AB Ede"), QString(), QStringLiteral(" \r "),
                    QStringLiteral("Jansen\r9999 ZZ Urk")});
  EXPECT_EQ(d.Adressen().size(), 2) << "rows without text print no blank label";
  Tonen(d);
  EXPECT_EQ(d.PageControl->currentIndex(), 0);
  EXPECT_FALSE(d.CheckBox_DymoSoftware->isVisible());
  EXPECT_EQ(d.Label_Aantal->text(), QStringLiteral("# 2"));
  EXPECT_EQ(d.Grid_Adressen->item(0)->text(), QStringLiteral("Bakker B.V.\nDorpsstraat 1\n1234 AB Ede"));
  EXPECT_TRUE(d.Button_Label->isDefault());
  test::Bekijken(d, "dymo-adressen");
  d.Grid_Adressen->setCurrentRow(0);
  d.Button_Verwijderen->click();
  EXPECT_EQ(d.Adressen(), QStringList{QStringLiteral("Jansen\r9999 ZZ Urk")});
  EXPECT_EQ(d.Label_Aantal->text(), QStringLiteral("# 1"));

  d.Button_Label->click();
  EXPECT_EQ(d.PageControl->currentIndex(), 1);
  EXPECT_EQ(Namen(d.ShellListView_Labels), (QStringList{"winkel", "schap.lbl", "adres.lbl"}));
  EXPECT_FALSE(d.Button_DirectAfdrukken->isEnabled());
  EXPECT_FALSE(d.Button_AfdrukkenKeuze->isEnabled());
  ASSERT_TRUE(Kies(d.ShellListView_Labels, QStringLiteral("schap.lbl")));
  EXPECT_TRUE(d.Button_DirectAfdrukken->isEnabled());
  const int voor = NotBuiltYetCalls("TDataMod_Print.PrintLabel");
  d.Button_AfdrukkenKeuze->click();
  EXPECT_EQ(NotBuiltYetCalls("TDataMod_Print.PrintLabel"), voor + 1);
  test::Bekijken(d, "dymo-labels");
  d.Button_Vorige->click();
  EXPECT_EQ(d.PageControl->currentIndex(), 0);
  // Five hundred rows are counted and listed alike.
  QStringList veel;
  for (int i = 0; i < 500; ++i)
    veel << QStringLiteral("Klant %1\r1000 AA Plaats").arg(i);
  d.AdressenZetten(veel);
  EXPECT_EQ(d.Label_Aantal->text(), QStringLiteral("# 500"));
  EXPECT_EQ(d.Grid_Adressen->count(), 500);
}

INSTANTIATE_TEST_SUITE_P(Engines, RelatieLabels, ::testing::Values(deSQLite), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, DymoWizard, ::testing::Values(deSQLite), test::EngineName);

TEST(RelatieLabelsOpX, TheWindowOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/RelatieLabels.TheLayoutList*/SQLite", {"relatielabels"});
}

TEST(DymoWizardOpX, TheWindowOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/DymoWizard.*/SQLite", {"dymo-adressen", "dymo-labels"});
}

}  // namespace
}  // namespace brevanto
