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
#include "platform/print/U_LabelLayout.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/U_DataMod_Print.h"
#include "support/U_TestBomen.h"
#include "support/U_TestCups.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestLezers.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVerwijderen.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// The tests open the relation labels window or the DYMO window, click their buttons and check the
// effect outside the window too: marks counted in the database, layout files on disk, and jobs
// caught on a test print server. Marks are cleared and layouts are listed when a window opens, so
// a test prepares its data first, then calls Tonen() and then clicks. The 3,000 customers set here
// return as fixed numbers further on, in the count after marking all and in the 125 printed
// sheets.
constexpr test::rBenchGrootte kGrootte{.customers = 3000, .customerExtras = true};

using test::BoomKiezen;
using test::BoomTeksten;

class RelatieLabels : public test::TBenchAdministratieTest {
 protected:
  RelatieLabels() : TBenchAdministratieTest(kGrootte) {}
  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    // Checked here because the tests use admin without looking again.
    ASSERT_NE(admin, nullptr);
    FormRunnerWaits() = {0, 0};
    VerwijderUitDB_OrdDialoogMaken();
  }
  // Counts in the database and not in the grid, so only marks that were really stored are seen.
  // The table name becomes part of the SQL text, since a placeholder can't stand for a table; pass
  // fixed names only.
  qint64 Gemarkeerd(const char* tabel) {
    return Db()
        .Execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Geselecteerd = ?").arg(QLatin1String(tabel)), {true})
        .Scalar()
        .ToInt64();
  }
  // Layouts in the folder: two of ours, one in a sub-folder, and files that
  // are not ours by their extension.
  void Layouts(const QString& map) {
    // Creates the folder itself along with its sub-folder. The files get {} as content: readable
    // JSON, but no usable layout, which the printing step relies on.
    QDir().mkpath(map + QStringLiteral("/winkel"));
    for (const char* naam : {"adres.lbl", "Adres.LBL", "notitie.txt", "winkel/schap.lbl", "oud.lbl.bak"})
      test::WriteFile(map + QLatin1Char('/') + QLatin1String(naam), QByteArrayLiteral("{}"));
  }
  void Tonen(QDialog& d) {
    // No event loop runs in a test, so the work queued by showing the window is handled here
    // before anything is checked.
    d.show();
    QApplication::processEvents();
  }
};

TEST_P(RelatieLabels, CustomersStartUnmarkedAndTheButtonsMarkAllOrNone) {
  // Marks customers 1 to 49, so that the 0 after opening shows the window cleared them.
  Db().Execute(QStringLiteral("UPDATE Klanten SET Geselecteerd = ? WHERE Nummer < 50"), {true});
  TAfdrukkenRelatieLabelsVenster d;
  Tonen(d);
  EXPECT_EQ(Gemarkeerd("Klanten"), 0);
  EXPECT_TRUE(d.Grid_Relaties->ColumnVisible(QStringLiteral("Geselecteerd")));
  EXPECT_TRUE(d.Grid_Relaties->ColumnVisible(QStringLiteral("Bedrijfsnaam")));
  EXPECT_FALSE(d.Grid_Relaties->ColumnVisible(QStringLiteral("Bijzonderheden")));
  d.Button_SelecteerAlles->click();
  EXPECT_EQ(Gemarkeerd("Klanten"), 3000);
  // The count above reads the database; this looks at the table object, which keeps its own copy
  // of the row.
  EXPECT_TRUE(admin->DataMod().Klanten_Table->FieldByName(QStringLiteral("Geselecteerd")).AsBoolean())
      << "the table is read again";
  d.Button_VerwijderSelectie->click();
  EXPECT_EQ(Gemarkeerd("Klanten"), 0);
}

TEST_P(RelatieLabels, TheCustomerQueryKeepsTheMarksItSet) {
  TKlantenOpCriteriaZoekenVenster zoeken;
  // The visible query window is the one difference from the test before; with it open, the 49
  // marks set below must survive.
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
  // The rows were inserted by SQL, behind the table object's back.
  admin->DataMod().Werknemers_Table->Refresh();
  TKlantenOpCriteriaZoekenVenster zoeken;
  TAfdrukkenRelatieLabelsVenster d;
  // Set before the window is shown, because showing it clears the marks of the type chosen at that
  // moment.
  d.AfdrukRelatieType = artEmployees;
  Tonen(d);
  EXPECT_EQ(Gemarkeerd("Werknemers"), 0);
  d.Button_SelecteerAlles->click();
  // Compared with a fresh count and not with 2, as the administration may hold other employees
  // besides Anna and Bert.
  EXPECT_EQ(Gemarkeerd("Werknemers"),
            Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Werknemers")).Scalar().ToInt64());
  EXPECT_EQ(d.LabelMap(), GeefMapLabelsEmployees());
}

TEST_P(RelatieLabels, TheLayoutListAndItsButtons) {
  Layouts(GeefMapLabelsCustomers());
  TAfdrukkenRelatieLabelsVenster d;
  Tonen(d);
  // The folder comes first, followed by its own file. The extension is matched in lower case and
  // at the very end, so Adres.LBL and oud.lbl.bak stay out, as does the text file.
  EXPECT_EQ(BoomTeksten(d.ShellListView_Labels), (QStringList{"winkel", "schap.lbl", "adres.lbl"}));
  EXPECT_FALSE(d.Button_Afdrukken->isEnabled());
  EXPECT_FALSE(d.Button_Openen->isEnabled());
  // A folder is no layout.
  ASSERT_TRUE(BoomKiezen(d.ShellListView_Labels, QStringLiteral("winkel")));
  EXPECT_FALSE(d.Button_Verwijderen->isEnabled());
  ASSERT_TRUE(BoomKiezen(d.ShellListView_Labels, QStringLiteral("adres.lbl")));
  EXPECT_TRUE(d.Button_Afdrukken->isEnabled());
  EXPECT_TRUE(d.Button_Openen->isEnabled());
  EXPECT_TRUE(d.Button_Verwijderen->isEnabled());

  // Printing posts a pending edit of the customer first; this file is no
  // layout, which the label printing says.
  std::unique_ptr<TDataMod_Print> print;
  // Made only when there is none yet, and then owned by this test, so it disappears again at the
  // end.
  if (!DataMod_Print)
    print = std::make_unique<TDataMod_Print>();
  TMBTable& k = *admin->DataMod().Klanten_Table;
  k.Edit();
  k.FieldByName(QStringLiteral("Plaats")).SetAsString(QStringLiteral("Labeldorp"));
  // The reply is queued first, because the message about the unusable file comes up during the
  // click.
  scope->AnswerButton(1);
  d.Button_Afdrukken->click();
  // Back in browse state means the edit was closed by the click; the count below shows it was
  // stored and not dropped.
  EXPECT_EQ(k.State(), dsBrowse);
  EXPECT_TRUE(scope->Shown(32090) || scope->Shown(32091)) << scope->MessageNumbers().join(u' ').toStdString();
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Klanten WHERE Plaats = 'Labeldorp'")).Scalar().ToInt64(),
            1);

  // Deleting asks; "Nee" keeps the file, "Ja" removes only that file.
  const QString adres = GeefMapLabelsCustomers() + QStringLiteral("/adres.lbl");
  test::VerwijderVraagBeantwoorden(*scope, false);
  d.Button_Verwijderen->click();
  EXPECT_TRUE(QFile::exists(adres));
  // Chosen again, so the second attempt does not depend on the selection surviving the first.
  ASSERT_TRUE(BoomKiezen(d.ShellListView_Labels, QStringLiteral("adres.lbl")));
  test::VerwijderVraagBeantwoorden(*scope, true);
  d.Button_Verwijderen->click();
  EXPECT_FALSE(QFile::exists(adres));
  // This name differs only in its capitals, so it would be gone too if the file were looked up
  // without regard to case.
  EXPECT_TRUE(QFile::exists(GeefMapLabelsCustomers() + QStringLiteral("/Adres.LBL")));
  EXPECT_EQ(BoomTeksten(d.ShellListView_Labels), (QStringList{"winkel", "schap.lbl"}));
  // RelatieLabelsOpX at the end asks for the picture by this name, so the two must stay equal.
  test::Bekijken(d, "relatielabels");
}

// A layout of three by eight labels on A4 for the queue, each label the
// customer's number after a "K".
void AdresLayout(const QString& pad, tTypeLabel soort, const QString& wachtrij, const QString& tekst) {
  rLabelLayout l;
  l.soort = soort;
  l.pagina.formaat = QStringLiteral("A4");
  l.raster.label = QSizeF(70, 37);
  l.raster.kolommen = 3;
  l.raster.rijen = 8;
  // The pitch equals the label size, so the labels touch: 3 x 70 mm is the full width of A4 and 8
  // x 37 mm is 296 mm.
  l.raster.hPitch = 70;
  l.raster.vPitch = 37;
  l.wachtrij = wachtrij;
  rLabelItem item;
  item.vak = QRectF(4, 4, 62, 29);
  item.tekst = tekst;
  l.items << item;
  QString fout;
  // A failure ends only this function; the calling test goes on and fails later on the print.
  ASSERT_TRUE(LabelLayoutSchrijven(pad, l, &fout)) << fout.toStdString();
}

// The print dialog of label printing answered "print" while it lives.
struct rAfdrukkenZonderVraag {
  rAfdrukkenZonderVraag() {
    TDataMod_Print::LabelPrintDialoogHook() = [](QPrinter&) { return true; };
  }
  // Leaves no hook at all and does not bring back an earlier one, so two of these must not
  // overlap.
  ~rAfdrukkenZonderVraag() { TDataMod_Print::LabelPrintDialoogHook() = nullptr; }
};

TEST_P(RelatieLabels, AfterSelectAllEveryCustomerGetsOneLabel) {
  test::TTestCups cups;
  ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
  ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Etiketten"))) << cups.Error().toStdString();
  cups.ClientenVanDitProces();
  std::unique_ptr<TDataMod_Print> print;
  if (!DataMod_Print)
    print = std::make_unique<TDataMod_Print>();
  // The K sits directly against the number, which lets the check below tell a customer number from
  // other digits on the page.
  AdresLayout(GeefMapLabelsCustomers() + QStringLiteral("/adres.lbl"), tlCustomers, QStringLiteral("Etiketten"),
              QStringLiteral("K\\Cust:[Number]\\"));
  rAfdrukkenZonderVraag zonderVraag;
  TAfdrukkenRelatieLabelsVenster d;
  Tonen(d);
  // Needed even though all customers are wanted, because opening the window has just cleared the
  // marks.
  d.Button_SelecteerAlles->click();
  ASSERT_TRUE(BoomKiezen(d.ShellListView_Labels, QStringLiteral("adres.lbl")));
  d.Button_Afdrukken->click();
  qsizetype gezien = 0;
  QString document;
  const auto job = cups.VolgendeJob(gezien, &document, 60000);
  ASSERT_NE(job.id, 0) << "no job reached the queue";
  EXPECT_EQ(job.wachtrij, QStringLiteral("Etiketten"));
  // 3,000 customers, 24 to a sheet, each once.
  EXPECT_TRUE(test::PdfInfo(document).contains(QRegularExpression(QStringLiteral("Pages:\\s+125\\b"))))
      << test::PdfInfo(document).toStdString();
  const QString tekst = test::PdfTekst(document);
  QSet<int> nummers;
  int labels = 0;
  // Counts the hits and gathers the distinct numbers apart. If one customer were printed twice and
  // another left out, labels would still be 3000 but nummers only 2999.
  for (auto it = QRegularExpression(QStringLiteral("\\bK(\\d+)\\b")).globalMatch(tekst); it.hasNext(); ++labels)
    nummers << it.next().captured(1).toInt();
  EXPECT_EQ(labels, 3000);
  EXPECT_EQ(nummers.size(), 3000);
  EXPECT_TRUE(nummers.contains(1) && nummers.contains(3000));
}

// The separate name gives these tests their own suite, which the filter in DymoWizardOpX selects.
class DymoWizard : public RelatieLabels {};

TEST_P(DymoWizard, TheWindowListsItsAddressesAndTheDymoLayouts) {
  Layouts(GeefMapLabelsDymo());
  TDymoWizardVenster d;
  // The empty entry and the one with only spaces and a line break are dropped, so two of the four
  // remain. Address lines are separated by \r here and are shown with \n in the list.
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
  // Removing the first row leaves Jansen, and the counter has to follow from 2 to 1.
  d.Grid_Adressen->setCurrentRow(0);
  d.Button_Verwijderen->click();
  EXPECT_EQ(d.Adressen(), QStringList{QStringLiteral("Jansen\r9999 ZZ Urk")});
  EXPECT_EQ(d.Label_Aantal->text(), QStringLiteral("# 1"));

  d.Button_Label->click();
  EXPECT_EQ(d.PageControl->currentIndex(), 1);
  EXPECT_EQ(BoomTeksten(d.ShellListView_Labels), (QStringList{"winkel", "schap.lbl", "adres.lbl"}));
  EXPECT_FALSE(d.Button_DirectAfdrukken->isEnabled());
  EXPECT_FALSE(d.Button_AfdrukkenKeuze->isEnabled());
  // A layout inside a sub-folder can be printed just like one at the top.
  ASSERT_TRUE(BoomKiezen(d.ShellListView_Labels, QStringLiteral("schap.lbl")));
  EXPECT_TRUE(d.Button_DirectAfdrukken->isEnabled());
  test::Bekijken(d, "dymo-labels");
  d.Button_Vorige->click();
  EXPECT_EQ(d.PageControl->currentIndex(), 0);
  // Five hundred rows are counted and listed alike.
  QStringList veel;
  for (int i = 0; i < 500; ++i)
    veel << QStringLiteral("Klant %1\r1000 AA Plaats").arg(i);
  // The new list replaces the old one: with the address left from above the count would be 501.
  d.AdressenZetten(veel);
  EXPECT_EQ(d.Label_Aantal->text(), QStringLiteral("# 500"));
  EXPECT_EQ(d.Grid_Adressen->count(), 500);
}

TEST_P(DymoWizard, AddressesAndAnArticlePrintOnTheLayoutsQueue) {
  test::TTestCups cups;
  ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
  ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Dymo"))) << cups.Error().toStdString();
  cups.ClientenVanDitProces();
  std::unique_ptr<TDataMod_Print> print;
  if (!DataMod_Print)
    print = std::make_unique<TDataMod_Print>();
  AdresLayout(GeefMapLabelsDymo() + QStringLiteral("/adres.lbl"), tlDymo, QStringLiteral("Dymo"),
              QStringLiteral("\\[dymAddress]\\"));
  AdresLayout(GeefMapLabelsDymo() + QStringLiteral("/artikel.lbl"), tlDymo, QStringLiteral("Dymo"),
              QStringLiteral("\\[dymText]\\ code \\[dymBarcode]\\"));
  // Kept outside both blocks, so the second one waits for the second job and does not get the
  // first again.
  qsizetype gezien = 0;
  QString document;
  {
    // No dialog hook is installed in this block; the direct button has to print without one.
    TDymoWizardVenster d;
    d.AdressenZetten(
        {QStringLiteral("Bakker B.V.\rDorpsstraat 1\r1234 AB Ede"), QStringLiteral("Jansen\r9999 ZZ Urk")});
    Tonen(d);
    d.Button_Label->click();
    ASSERT_TRUE(BoomKiezen(d.ShellListView_Labels, QStringLiteral("adres.lbl")));
    // Direct: no print dialog is asked.
    d.Button_DirectAfdrukken->click();
    const auto job = cups.VolgendeJob(gezien, &document, 30000);
    ASSERT_NE(job.id, 0);
    const QString tekst = test::PdfTekst(document);
    EXPECT_EQ(tekst.count(QStringLiteral("Bakker B.V.")), 1) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(
        QRegularExpression(QStringLiteral("Bakker B\\.V\\.[^\\n]*\\n\\s*Dorpsstraat 1[^\\n]*\\n\\s*1234 AB Ede"))))
        << "one line per address line: " << tekst.toStdString();
    EXPECT_EQ(tekst.count(QStringLiteral("9999 ZZ Urk")), 1);
  }
  {
    TDymoWizardVenster d;
    // Set before the addresses, because the type decides what the list means: for an article the
    // two entries are the text and the barcode value of one label, not two addresses.
    d.LabelType = ltArticle;
    d.AdressenZetten({QStringLiteral("Jas XL"), QStringLiteral("8710000000001")});
    Tonen(d);
    d.Button_Label->click();
    ASSERT_TRUE(BoomKiezen(d.ShellListView_Labels, QStringLiteral("artikel.lbl")));
    // This button does go through the print dialog, so the hook must be in place before the click
    // and live until after it.
    rAfdrukkenZonderVraag zonderVraag;
    d.Button_AfdrukkenKeuze->click();
    const auto job = cups.VolgendeJob(gezien, &document, 30000);
    ASSERT_NE(job.id, 0);
    const QString tekst = test::PdfTekst(document);
    // One label of the text and its barcode value, not two labels.
    EXPECT_EQ(tekst.count(QStringLiteral("Jas XL code 8710000000001")), 1) << tekst.toStdString();
    // This order would appear if the barcode value had been taken as the label's text.
    EXPECT_FALSE(tekst.contains(QStringLiteral("8710000000001 code")));
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, RelatieLabels, ::testing::Values(deSQLite), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, DymoWizard, ::testing::Values(deSQLite), test::EngineName);

TEST(RelatieLabelsOpX, TheWindowOnXvfbWithOpenbox) {
  // Runs a test of this file again, found by its name pattern and engine. Renaming that test or
  // its suite, or changing the name of its picture, means changing this line too.
  test::OpXvfbHerhalen("Engines/RelatieLabels.TheLayoutList*/SQLite", {"relatielabels"});
}

TEST(DymoWizardOpX, TheWindowOnXvfbWithOpenbox) {
  // The two names are the pictures that test takes, one for each page of the window.
  test::OpXvfbHerhalen("Engines/DymoWizard.TheWindow*/SQLite", {"dymo-adressen", "dymo-labels"});
}

}  // namespace
}  // namespace brevanto
