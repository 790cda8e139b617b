// The day overview page itself: the employee's layout placed in the cells,
// the widgets filled only when placed and allowed, the layout kept per
// employee across logins, the announcements from a local web server, and
// the editor's keys.
#include "catalogue/U_Prijs.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_System.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"
#include "shell/mainwindow/D_DashboardDialoog.h"
#include "shell/mainwindow/U_DagOverzicht.h"
#include "shell/mainwindow/U_DagOverzichtGrafieken.h"
#include "shell/mainwindow/U_DashboardLayout.h"
#include "shell/mainwindow/U_StartTegels.h"
#include "shell/net_test_helpers.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestWerknemers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace brevanto;

namespace {

// Runs the day overview against a test database, with the page built by hand instead of through
// the main window. SetUp adds two employees, one holding the financial and administrator rights
// and one without either, logs the first in and builds TDagOverzicht on widgets of a window that
// is not shown. A test then stores a layout text with Layout, calls DagOverzichtVullen and checks
// which cell has become the parent of each widget; a widget that has no place stays under park.
// The logged-in number and the loaded layout are global, so Inloggen has to come before Layout or
// DashboardLaden, which work for the employee of that moment.
class DagOverzichtPagina : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this test the
    // lines below would run on a half-built environment.
    if (HasFatalFailure())
      return;
    test::WerknemerToevoegen({1, "Baas", {}, true, true, {}, false});
    test::WerknemerToevoegen({2, "Hulp", {}, true, false, {}, false});
    // Gives both rights to employee 1 and takes both from employee 2: the stored value is simply
    // whether the number is 1. This has to precede Inloggen, because GetUserrights is called there
    // and not again by the fixture.
    for (const tUserRightTypes recht : {urtFinancereports, urtAdministrator})
      for (const int nummer : {1, 2})
        Db().Execute("UPDATE Werknemers SET " + UserRightColumn(recht) + " = ? WHERE Nummer = ?",
                     {nummer == 1, nummer});
    Inloggen(1);
    verversen = new QAction("Verversen", &venster);
    verversen->setObjectName("Action_Dagoverzicht_Verversen");
    instellen = new QAction("Instellen", &venster);
    instellen->setObjectName("Action_Dagoverzicht_Instellen");
    pagina = new QWidget(&venster);
    park = new QWidget(&venster);
    park->hide();
    tegels = new TStartTegels([](const QString&) { return nullptr; }, nullptr);
    // The last argument is asked again at a fill, so a test can switch the page off afterwards by
    // changing actief.
    dag = std::make_unique<TDagOverzicht>(pagina, park, tegels, verversen, instellen, [this] { return actief; });
    // Pins the page's date, so that periods counted back from it do not shift with the clock. A
    // test whose rows are dated from the real day has to replace it before filling.
    dag->Vandaag = [] { return QDate(2024, 6, 15); };
    venster.resize(1200, 800);
    pagina->resize(1200, 800);
  }
  void TearDown() override {
    // The page goes before the base class tears down, since its sales grid is bound to a query of
    // the data module.
    dag.reset();
    // The number is global and outlives the fixture; -1 keeps the next test from starting with
    // this test's employee.
    LoggedInEmployeeNumber = -1;
    test::TDataModTest::TearDown();
  }
  void Inloggen(int nummer) {
    LoggedInEmployeeNumber = nummer;
    brModulesEnRechten().GetUserrights(nummer);
  }
  void Layout(const QString& tekst) {
    // Writes straight to the row of whoever is logged in, past the table component. Closing
    // Werknemers_Table afterwards makes the next load read the row again instead of records it
    // held from before.
    Db().Execute("UPDATE Werknemers SET dashboard = ? WHERE Nummer = ?", {tekst, LoggedInEmployeeNumber});
    Dm().Werknemers_Table->Close();
  }
  // Reads of the invoice lines' table so far (PostgreSQL's own counters).
  qint64 FactuurregelLezingen() {
    // PostgreSQL sends a session's counters on with a delay and may keep an earlier snapshot of
    // them. Forcing the flush and dropping the snapshot makes the reads done just before this call
    // count. The result is a number of scans, not of rows, and the functions exist on PostgreSQL
    // only, so callers test GetParam first.
    Db().Execute("SELECT pg_stat_force_next_flush()");
    Db().Execute("SELECT pg_stat_clear_snapshot()");
    return Waarde(
               "SELECT COALESCE(seq_scan, 0) + COALESCE(idx_scan, 0) FROM pg_stat_user_tables WHERE relname = "
               "'factuurartikel'")
        .ToInt64();
  }
  // Every revenue widget in one column.
  static QString AlleWidgets() {
    QStringList items{"tA.Visible=TRUE", "tB.Visible=TRUE", "tC.Visible=TRUE"};
    // Counts through the 27 cells in the order A1X, A1Y, A1Z, A2X and so on, and doubles as the
    // widget number. Cells 1 to 15 open with the widget of their own number: A1X holds 1, A3Z
    // holds 9, B1X holds 10 and B2Z holds 15. From B3X on (16) the cells are closed with widget 0.
    int n = 1;
    for (const char k : {'A', 'B', 'C'})
      for (int r = 1; r <= 3; ++r) {
        items << QStringLiteral("t%1.t%2.Visible=TRUE").arg(k).arg(r);
        for (const char c : {'X', 'Y', 'Z'}) {
          items << QStringLiteral("t%1.t%2.t%3.Visible=%4").arg(k).arg(r).arg(c).arg(n <= 15 ? "TRUE" : "FALSE");
          items << QStringLiteral("t%1.t%2.t%3.Widget=%4").arg(k).arg(r).arg(c).arg(n <= 15 ? n : 0);
          ++n;
        }
      }
    return items.join('|');
  }

  TCentralModule central;
  // Qt parent of both actions, pagina and park, so these are deleted with it and the raw pointers
  // below need no delete.
  QWidget venster;
  QAction* verversen = nullptr;
  QAction* instellen = nullptr;
  QWidget* pagina = nullptr;
  QWidget* park = nullptr;
  TStartTegels* tegels = nullptr;
  std::unique_ptr<TDagOverzicht> dag;
  // What the page is told when it asks whether it is the one being shown; with false,
  // DagOverzichtVullen leaves the placement as it was.
  bool actief = true;
};

// Cellen is indexed by column, row and cell from 0, so [1][2][0] is B3X, while Widgets is indexed
// by the widget number stored in the layout. A widget is a single object with a single parent,
// which is why a number placed in two cells can show in only one of them.
TEST_P(DagOverzichtPagina, TheDefaultLayoutPlacesTilesSalesAndAnnouncementsAndTheLaterOfTwoCells) {
  dag->DagOverzichtVullen(false);
  EXPECT_EQ(dag->Tegels_Scroll->parentWidget(), dag->Cellen[0][0][0]);
  EXPECT_EQ(dag->Widgets[2]->parentWidget(), dag->Cellen[1][0][0]) << "the administrator sees the revenue";
  EXPECT_EQ(dag->Widgets[3]->parentWidget(), dag->Cellen[1][1][0]);
  EXPECT_EQ(dag->Widgets[4]->parentWidget(), dag->Cellen[1][2][0]);
  EXPECT_EQ(dag->Widgets[6]->parentWidget(), park) << "what is not placed waits on the hidden page";
  EXPECT_FALSE(dag->GridPanelABC->Open(2));
  EXPECT_TRUE(dag->Label_DashBoardVerverst->text().startsWith("Ververst: "));
  EXPECT_TRUE(verversen->isEnabled());
  EXPECT_EQ(VorderingNesting(), 0) << "the progress window has closed";
  // The tile counts: nothing in this administration yet but the employees.
  EXPECT_EQ(tegels->TegelTekst2("Klanten"), "0");
  EXPECT_EQ(tegels->TegelTekst2("Verkopen"), "0");

  // Announcements in A1X and A2X with row A2 open: they show in A2X. Column
  // B closed: A and C share the width (B3X keeps its own flag and would
  // take them last, so it holds nothing here).
  Layout(
      "tA.t1.tX.Widget=4|tA.t2.Visible=TRUE|tA.t2.tX.Visible=TRUE|tA.t2.tX.Widget=4|tB.Visible=FALSE|"
      "tB.t3.tX.Widget=0|tC.Visible=TRUE|tC.t1.tX.Widget=1");
  dag->DagOverzichtVullen(false);
  EXPECT_EQ(dag->Widgets[4]->parentWidget(), dag->Cellen[0][1][0]);
  EXPECT_TRUE(dag->Cellen[0][0][0]->findChildren<QGroupBox*>().isEmpty()) << "A1X stays empty";
  pagina->show();
  QApplication::processEvents();
  EXPECT_FALSE(dag->GridPanelABC->Item(1)->isVisible());
  // One pixel of difference is allowed for rounding when the width is divided.
  EXPECT_NEAR(dag->GridPanelABC->Item(0)->width(), dag->GridPanelABC->Item(2)->width(), 1);
  pagina->hide();

  // Another page is shown: nothing is filled.
  actief = false;
  Layout("");
  dag->DagOverzichtVullen(false);
  EXPECT_EQ(dag->Widgets[4]->parentWidget(), dag->Cellen[0][1][0]) << "the page kept its placement";
}

// Checks the right in two ways: the widgets stay parked, and on PostgreSQL the scan counter of the
// invoice lines does not move. SQLite has no such counter, so there only the placement and the
// empty list are checked.
TEST_P(DagOverzichtPagina, WithoutTheFinancialRightRevenueCellsStayEmptyAndNoRevenueStatementRuns) {
  Inloggen(2);
  Layout(AlleWidgets());
  const qint64 voor = GetParam() == dePostgreSQL ? FactuurregelLezingen() : 0;
  dag->DagOverzichtVullen(false);
  // The widgets that need the financial right. Numbers 1, 3, 4 and 5 are left out because they do
  // not depend on it; the tiles (1) are still expected in A1X below.
  for (int n : {2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
    EXPECT_EQ(dag->GeefDashboardWidget(n), dag->Panel_Blanco) << n;
    EXPECT_EQ(dag->Widgets[n]->parentWidget(), park) << n;
  }
  EXPECT_EQ(dag->ListView_OmzetGegevens->topLevelItemCount(), 0);
  EXPECT_EQ(dag->Tegels_Scroll->parentWidget(), dag->Cellen[0][0][0]);
  if (GetParam() == dePostgreSQL) {
    EXPECT_EQ(FactuurregelLezingen(), voor) << "no statement read the invoice lines";
  }

  // The same layout with the right fills them, and the counters see it.
  Inloggen(1);
  // Stored again because the first text went into the row of employee 2.
  Layout(AlleWidgets());
  dag->DagOverzichtVullen(false);
  for (int n : {2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
    EXPECT_NE(dag->Widgets[n]->parentWidget(), park) << n;
  // Without any invoices the list still has its six rows, with an amount of zero instead of a
  // missing row.
  EXPECT_EQ(dag->ListView_OmzetGegevens->topLevelItemCount(), 6);
  EXPECT_EQ(dag->ListView_OmzetGegevens->topLevelItem(1)->text(1), "€ " + BedragNaarTekst2(Currency()));
  // The counterpart of the equality above: it proves that the counter does rise when the revenue
  // widgets run, so an unchanged count really means that nothing was read.
  if (GetParam() == dePostgreSQL) {
    EXPECT_GT(FactuurregelLezingen(), voor);
  }
}

// DashboardLayout returns the one layout in memory, DashboardLaden replaces it from the logged-in
// employee's row and DashboardOpslaan writes it there. The test changes it as employee 1, loads as
// employee 2 to see that nothing carries over, and then returns.
TEST_P(DagOverzichtPagina, AnEmployeesLayoutReturnsAfterANewLogin) {
  DashboardLaden();
  DashboardLayout().Kolommen[2].Visible = true;
  DashboardLayout().Cel(2, 0, 0).Widget = 6;
  DashboardLayout().TargetTarget = 5000;
  DashboardOpslaan();

  // Another employee logs in: the defaults of a non-administrator.
  Dm().Werknemers_Table->Close();
  Inloggen(2);
  DashboardLaden();
  EXPECT_FALSE(DashboardLayout().Kolommen[2].Visible);
  EXPECT_FALSE(DashboardLayout().Cel(1, 0, 0).Visible);

  Dm().Werknemers_Table->Close();
  Inloggen(1);
  DashboardLaden();
  EXPECT_TRUE(DashboardLayout().Kolommen[2].Visible);
  EXPECT_EQ(DashboardLayout().Cel(2, 0, 0).Widget, 6);
  EXPECT_DOUBLE_EQ(DashboardLayout().TargetTarget, 5000);
  EXPECT_EQ(Dm().Werknemers_Table->FieldByName("Nummer").AsInteger(), 1) << "left on the employee's row";

  // No row for the logged-in employee: nothing is stored, the defaults show.
  Inloggen(77);
  // Employee 77 has no row. The change made in memory must be gone after the second load, which
  // shows that loading falls back to the defaults and does not keep what was there.
  DashboardLaden();
  DashboardLayout().Kolommen[2].Visible = true;
  DashboardOpslaan();
  DashboardLaden();
  EXPECT_FALSE(DashboardLayout().Kolommen[2].Visible);
  // Only employee 1 ever saved: employee 2 merely loaded, and the save for 77 had no row to write
  // to.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Werknemers WHERE dashboard IS NOT NULL").ToInt64(), 1);
}

TEST_P(DagOverzichtPagina, TheTargetShowsItsCaptionsAndDrawsRingsOnlyForATarget) {
  // The target typed in the editor: the user's format, else "." as decimal
  // separator, else 0; 0 draws no rings.
  for (const char* invoer : {"abc", "1.234,5", "0", "2500"}) {
    {
      TDashboardDialoog dialoog;
      // The dialog may open with the target stored in the previous round, and the typed characters
      // would be added to it.
      dialoog.Edit_Target->clear();
      for (const QChar ch : QString::fromLatin1(invoer)) {
        // Sends the text as single key presses, so that it passes through the field's own key
        // handling, which setting the text directly would skip.
        QKeyEvent druk(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(dialoog.Edit_Target, &druk);
      }
      // The dialog is not accepted here. Typing alone has to bring the target into the shared
      // layout, which is then stored and read back below, so the value checked has gone through
      // the database.
      DashboardOpslaan();
    }
    Dm().Werknemers_Table->Close();
    DashboardLaden();
    const double verwacht = StrToFloatTolerant(QString::fromLatin1(invoer), 0);
    EXPECT_DOUBLE_EQ(DashboardLayout().TargetTarget, verwacht) << invoer;
    dag->Widget_TargetVullen();
    EXPECT_EQ(dag->Target_Gauge->MetBogen(), verwacht > 0) << invoer;
    EXPECT_EQ(dag->Target_Gauge->OnderTekst(), "€ " + BedragNaarTekst(0, Currency::FromDouble(verwacht))) << invoer;
    EXPECT_EQ(dag->Target_Gauge->MiddenTekst(), "€ 0");
    EXPECT_EQ(dag->Widgets[10]->title(), "Target - Dit jaar");
  }
  // Guards the loop: if each input were read as 0, the comparisons above would still agree and the
  // case with rings would never be tried.
  EXPECT_GT(DashboardLayout().TargetTarget, 0) << "the last one was a target";
}

TEST_P(DagOverzichtPagina, SalesToHandleListOpenSalesSinceLastYearWithTheirCustomersAndTheTilesCountThem) {
  Db().Execute("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord) VALUES (5, 'Fietshuis Jansen', 'JANSEN')");
  const QDate vandaag = QDate::currentDate();
  const QDate vorigJaar(vandaag.year() - 1, 1, 1);
  struct rVerkoop {
    int nummer;
    TDbValue klant, nogBehandelen;
    QDate datum;
  };
  // Each row tries one condition. Sale 1 is open and dated today; 2 has an unknown status and lies
  // exactly on the first day that counts; 3 is handled; 4 has no customer; 5 lies one day too
  // early. Only 1 and 2 belong in the list.
  for (const rVerkoop& v :
       {rVerkoop{1, 5, true, vandaag}, rVerkoop{2, 5, TDbValue(), vorigJaar}, rVerkoop{3, 5, false, vandaag},
        rVerkoop{4, TDbValue(), true, vandaag}, rVerkoop{5, 5, true, vorigJaar.addDays(-1)}})
    Db().Execute("INSERT INTO Verkoophandelingen (Nummer, Klantnr, NogBehandelen, Datum) VALUES (?, ?, ?, ?)",
                 {v.nummer, v.klant, v.nogBehandelen, v.datum});
  // The sales above are dated from the real clock, so the page has to count from that day too and
  // not from the fixed one of SetUp.
  dag->Vandaag = [] { return QDate::currentDate(); };
  dag->DagOverzichtVullen(false);
  TDataSet& q = *Dm().Query_Bestellingen;
  ASSERT_EQ(dag->cxGridDBTableView3->DataSet(), &q);
  // A list that pages by the sales' numbers: the engine finds its rows (the
  // few still to handle) through an index on its conditions (NogBehandelen
  // and Datum, or the sales' date, whichever the engine finds fewer rows in
  // on five sales) and sorts only those, never walking the sales.
  ASSERT_TRUE(q.Active());
  const QString plan = Dm().Query_Bestellingen->PagePlan(true);
  EXPECT_TRUE(plan.contains("ZoekNogBehandelen", Qt::CaseInsensitive) ||
              plan.contains("Verkoophandelingen__Datum", Qt::CaseInsensitive))
      << plan.toStdString();
  EXPECT_FALSE(plan.contains("SCAN Verkoophandelingen") || plan.contains("Seq Scan")) << plan.toStdString();
  QList<qint64> nummers;
  for (q.First(); !q.Eof(); q.Next()) {
    nummers << q.FieldByName("Nummer").AsInteger();
    EXPECT_EQ(q.FieldByName("Klantenbedrijfsnaam").AsString(), "Fietshuis Jansen") << "the module's calculated column";
  }
  // Sorted because this test checks which sales are listed, not their order.
  std::sort(nummers.begin(), nummers.end());
  EXPECT_EQ(nummers, (QList<qint64>{1, 2})) << "open or unknown, with a customer, since 1 January of last year";
  EXPECT_TRUE(dag->cxGridDBTableView3->ColumnVisible("Klantenbedrijfsnaam"));
  EXPECT_FALSE(dag->cxGridDBTableView3->ColumnVisible("Postadresnr"));
  EXPECT_EQ(tegels->TegelTekst2("Klanten"), "1");
  // The tile counts by other rules than the list: sale 5 counts although it is too old for the
  // list, and sale 2 does not because its status is unknown. That leaves 1 and 5.
  EXPECT_EQ(tegels->TegelTekst2("Verkopen"), "2") << "handled true and with a customer";
  EXPECT_TRUE(tegels->isEnabled());
}

TEST_P(DagOverzichtPagina, TheArticlesTileCountsTheArticleTableWhateverNodeTheArticlePageShows) {
  const int voor = static_cast<int>(Waarde("SELECT COUNT(*) FROM Artikels").ToInt64());  // the surcharge
  Db().Execute("INSERT INTO Artikelgroepen (Artikelgroepnr, Omschrijving) VALUES (71, 'Fietsen'), (72, 'Banden')");
  for (int i = 0; i < 5; ++i)
    NieuwArtikel(QStringLiteral("Fiets %1").arg(i), {{"Artikelgroep", 71}});
  for (int i = 0; i < 3; ++i)
    NieuwArtikel(QStringLiteral("Band %1").arg(i), {{"Artikelgroep", 72}});
  NieuwArtikel("Zonder groep");
  NieuwArtikel("Gearchiveerd", {{"Artikelgroep", -2}});
  // Ten articles are added to those already there: 5 + 3 in the two groups, one without a group
  // and one in group -2. The tile is expected to count the last two as well.
  const QString alle = QString::number(voor + 10);

  // The article page stands on a group node: its table holds three rows.
  TMBTable& artikelen = *Dm().Artikels_Table;
  // The index comes first, because the values of SetRange are matched against its fields. Equal
  // lower and upper bounds with empty second and third values keep the group 72 articles that have
  // neither filled in, here the three of them.
  artikelen.SetIndexName("ArtgrpCatSubcatOms");
  artikelen.SetRange({72, TDbValue(), TDbValue()}, {72, TDbValue(), TDbValue()});
  ASSERT_EQ(artikelen.RecordCount(), 3);
  dag->DagOverzichtVullen(false);
  EXPECT_EQ(tegels->TegelTekst2("Artikelen"), alle);
  EXPECT_TRUE(artikelen.HasRange()) << "the article page keeps its node";
  EXPECT_EQ(artikelen.RecordCount(), 3);

  // An empty node, and a closed table: the same count.
  artikelen.SetRange({99, TDbValue(), TDbValue()}, {99, TDbValue(), TDbValue()});
  dag->DagOverzichtVullen(false);
  EXPECT_EQ(tegels->TegelTekst2("Artikelen"), alle);
  artikelen.Close();
  dag->DagOverzichtVullen(false);
  EXPECT_EQ(tegels->TegelTekst2("Artikelen"), alle);
}

// The zero timer can fire only when events are processed, and the test does that nowhere after the
// fill. The flag starts as true, so the test also fails if the fill never lets events through.
TEST_P(DagOverzichtPagina, VerversenCannotBePressedWhileTheFillRuns) {
  bool tijdensVullen = true;
  QTimer::singleShot(0, [&] { tijdensVullen = verversen->isEnabled(); });
  dag->DagOverzichtVullen(false);
  EXPECT_FALSE(tijdensVullen) << "disabled while the page was being filled";
  EXPECT_TRUE(verversen->isEnabled());
}

// The vendor's feed from the local web server.
constexpr const char* kFeed = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Nieuws</title><link>https://www.example.invalid/</link>
<item><title>Eerste</title><link>https://www.example.invalid/nieuws/1</link>
<description>&lt;b&gt;Vet&lt;/b&gt; nieuws</description><pubDate>Mon, 03 Jun 2024</pubDate></item>
<item><title>Script</title><link>javascript:alert(1)</link><description>j</description><pubDate>p</pubDate></item>
<item><title>Bestand</title><link>file:///etc/passwd</link><description>f</description><pubDate>p</pubDate></item>
<item><title>Half</title><link>http:/x.invalid</link><description>h</description><pubDate>p</pubDate></item>
<item><title>Gewoon</title><link>http://www.example.invalid/2</link><description>g</description><pubDate>p</pubDate></item>
</channel></rss>)";

TEST_P(DagOverzichtPagina, AnnouncementsComeFromTheFeedOfTheLanguageAndOnlyWebLinksOpen) {
  test::TPhpHttpServer server(test::HttpRouter());
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  test::WriteFile(server.FilesFolder() + "/rss.xml", kFeed);
  test::WriteFile(server.FilesFolder() + "/rss-fr.xml",
                  "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><item><title>Premier</title>"
                  "<link>https://www.example.invalid/fr</link></item></channel></rss>");
  const QString taal = HuidigeTaal;
  // Clears the request log before each fill, so that the first entry, or an empty log, belongs to
  // this fill alone.
  const auto vullen = [&](const QString& basis) {
    ASSERT_TRUE(LokaleInstellingOpslaan("AnnouncementsFeedBase", basis));
    server.ClearRequests();
    dag->Widget_MededelingenVullen();
  };
  QListWidget* lijst = dag->ListView_Dagoverzichten_Meldingen3;
  vullen(server.Url(QString()));
  // Fatal on purpose: the lines below use items 0 and 4 without looking whether they exist.
  ASSERT_EQ(lijst->count(), 5);
  EXPECT_EQ(server.Requests().value(0).value("path").toString(), "/rssfeed/rss.xml");
  EXPECT_EQ(lijst->item(0)->text(), "Eerste");
  // The stored number counts from 1, as does the argument of MededelingHint.
  EXPECT_EQ(lijst->item(4)->data(Qt::UserRole).toInt(), 5);
  // The description is plain text, markup and all.
  EXPECT_EQ(dag->MededelingHint(1), "<b>Vet</b> nieuws   (Mon, 03 Jun 2024)");
  // Qt shows a tooltip that looks like markup as rich text, so the description is escaped there to
  // appear literally, while the hint above keeps it plain.
  EXPECT_TRUE(lijst->item(0)->toolTip().contains("&lt;b&gt;Vet&lt;/b&gt;"));

  {
    QTemporaryDir map;
    test::TRecordingDesktopHandler bureaublad(map.path());
    for (int i = 0; i < lijst->count(); ++i)
      dag->MededelingKlik(lijst->item(i));
    QElapsedTimer klok;
    klok.start();
    // Waits up to five seconds for the two expected links. The extra 300 ms afterwards give a
    // wrongly opened third link time to show up.
    while (bureaublad.Opened().size() < 2 && klok.elapsed() < 5000)
      PumpEventsFor(50);
    PumpEventsFor(300);
    EXPECT_EQ(bureaublad.Opened(),
              (QStringList{"https://www.example.invalid/nieuws/1", "http://www.example.invalid/2"}))
        << "javascript:, file: and http:/ are not opened";
  }

  HuidigeTaal = "F";
  // The base now ends in a slash, and the requested path must still contain just one at the joint.
  vullen(server.Url(QString()) + "/");
  // The language is global; it is put back before the checks, since a failing ASSERT leaves the
  // test at once.
  HuidigeTaal = taal;
  EXPECT_EQ(server.Requests().value(0).value("path").toString(), "/rssfeed/rss-fr.xml");
  ASSERT_EQ(lijst->count(), 1);
  EXPECT_EQ(lijst->item(0)->text(), "Premier");

  // A slow answer is waited for; an error page, no base address and an
  // answer that is no XML leave the list empty, all without a message.
  vullen(server.Url("/slow"));
  // The list held one French item before this call, so five items show that the late answer was
  // really used.
  EXPECT_EQ(lijst->count(), 5);
  vullen(server.Url("/error"));
  // The five items of the previous fill must go, together with their links, so that no old
  // announcement can still be clicked.
  EXPECT_EQ(lijst->count(), 0);
  EXPECT_TRUE(dag->RSSFeedLinkList.isEmpty());
  vullen(QString());
  EXPECT_EQ(lijst->count(), 0);
  EXPECT_TRUE(server.Requests().isEmpty()) << "no base address: no request";
  test::WriteFile(server.FilesFolder() + "/rss.xml", "<html><body>Onderhoud</body></html>");
  vullen(server.Url(QString()));
  EXPECT_EQ(lijst->count(), 0);
  ASSERT_TRUE(LokaleInstellingOpslaan("AnnouncementsFeedBase", QString()));
}

TEST(Mededelingen, BrokenAndHostileFeedsGiveWhatWasReadBeforeTheFault) {
  struct rGeval {
    const char* tekst;
    QStringList titels;
  };
  // An item counts once it has been read completely: the first text breaks off inside B, so only A
  // remains. The external entity yields no item at all. In the third text the channel's own title
  // before the first item is passed over, but the unknown element after it gives an entry with an
  // empty title.
  const rGeval gevallen[] = {
      {"<?xml version='1.0'?><rss><channel><item><title>A</title></item><item><title>B</ti", {"A"}},
      {"<?xml version='1.0'?><!DOCTYPE rss [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
       "<rss><channel><item><title>&x;</title></item></channel></rss>",
       {}},
      {"<?xml version='1.0'?><rss><channel><title>t</title><item><title>A</title></item><extra/></channel></rss>",
       {"A", ""}},
      {"<?xml version='1.0'?><rss><channel><item><title>&amp;&lt;</title></item></channel></rss>", {"&<"}},
      {"<?xml version='1.0'?><rss/>", {}},
  };
  for (const rGeval& g : gevallen) {
    QList<rMededeling> items;
    MededelingenLezen(QString::fromUtf8(g.tekst), items);
    QStringList titels;
    for (const rMededeling& m : items)
      titels << m.titel;
    EXPECT_EQ(titels, g.titels) << g.tekst;
  }
  for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "http:/x", "http:", "ftp://x.invalid/a"})
    EXPECT_FALSE(MededelingLinkToegestaan(QString::fromLatin1(link))) << link;
  EXPECT_TRUE(MededelingLinkToegestaan("HTTPS://x.invalid"));
}

TEST_P(DagOverzichtPagina, TheEditorStoresOnAcceptAndLeavesTheLayoutOnEscape) {
  {
    TDashboardDialoog dialoog;
    dialoog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialoog.Button_Accepteren->isDefault());
    EXPECT_FALSE(dialoog.Button_Annuleren->autoDefault());
    EXPECT_EQ(QApplication::focusWidget(), dialoog.Button_Accepteren);
    // One action for each part that can be opened or closed: 3 columns, 9 rows and 27 cells make
    // 39.
    EXPECT_EQ(dialoog.CloseActies.size(), 39);
    // Column C is closed: the miniature keeps only room for its button.
    EXPECT_EQ(dialoog.Panel27->maximumWidth(), 26);
    // The action toggles despite its name: triggered on the closed column C it opens it, and on
    // A1Y below it opens that cell.
    dialoog.Actie("Action_Close_C")->trigger();
    EXPECT_GT(dialoog.Panel27->maximumWidth(), 26);
    dialoog.Actie("Action_Close_A1Y")->trigger();
    EXPECT_TRUE(dialoog.CelTitels[0][0][1]->isVisibleTo(&dialoog));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialoog, &esc);
    EXPECT_EQ(dialoog.result(), QDialog::Rejected);
  }
  EXPECT_TRUE(Waarde("SELECT dashboard FROM Werknemers WHERE Nummer = 1").IsNull()) << "Esc stores nothing";

  TDashboardDialoog dialoog;
  dialoog.show();
  QApplication::processEvents();
  // A choice while no cell is selected changes nothing.
  const auto kies = [&](int widget) {
    // Changing the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the signal is sent by hand.
    dialoog.Lookup_Inhoud->setCurrentIndex(dialoog.Lookup_Inhoud->findData(widget));
    emit dialoog.Lookup_Inhoud->activated(dialoog.Lookup_Inhoud->currentIndex());
  };
  kies(6);
  EXPECT_EQ(dialoog.Label_Sel_Tegel->text(), "---");
  EXPECT_EQ(DashboardLayout().Cel(1, 1, 0).Widget, 3);
  // One handler serves the cells and is told by its argument which panel was clicked; [1][1][0] is
  // B2X.
  dialoog.PanelA1XClick(dialoog.CelPanelen[1][1][0]);
  EXPECT_EQ(dialoog.Label_Sel_Tegel->text(), "B2X");
  EXPECT_EQ(dialoog.Lookup_Inhoud->currentData().toInt(), 3);
  kies(6);
  EXPECT_EQ(DashboardLayout().Cel(1, 1, 0).Widget, 6);
  // Closes row A1, so the stored text must have A1X as not visible and must leave out its widget
  // number.
  dialoog.Actie("Action_Close_A1")->trigger();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // Enter goes to the widget with the focus, as a real key would, and has to end in the default
  // button, which accepts the dialog and stores the layout.
  QApplication::sendEvent(dialoog.focusWidget(), &enter);
  EXPECT_EQ(dialoog.result(), 1);
  const QString tekst = Waarde("SELECT dashboard FROM Werknemers WHERE Nummer = 1").ToText();
  EXPECT_TRUE(tekst.contains("tB.t2.tX.Widget=6")) << tekst.toStdString();
  EXPECT_TRUE(tekst.contains("tA.t1.tX.Visible=FALSE"));
  EXPECT_FALSE(tekst.contains("tA.t1.tX.Widget"));
}

// Runs each TEST_P of the fixture once per engine, with the engine's name in the test's name. The
// feed reader's test is a plain TEST because it needs no database.
INSTANTIATE_TEST_SUITE_P(Engines, DagOverzichtPagina, ::testing::Values(deSQLite, dePostgreSQL),
                         [](const auto& info) { return info.param == deSQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace
