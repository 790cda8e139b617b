// The lists of the main window's pages: bound only while their page shows,
// the sales page's sub-pages switching its master link, the sales filter by
// month, the double click's open request, the purchase sub-pages and the
// strips that widen the panels.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_System.h"
#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_GridTableView.h"
#include "sales/U_VerkoopVensters.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/mainwindow/U_HoofdschermLijsten.h"
#include "shell/shell_test_helpers.h"
#include "support/core/U_DataModTest.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Empty, named pages in a stacked widget take the place of the main window, with the real list
// code working on them against the data module's tables. Tests reach a page by its object name and
// read back which dataset each view holds. Each TEST_P gets a new fixture, so pages built or links
// switched in one test don't carry over to the next.
class Lijsten : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // lists would be set up on a data module that never started.
    if (HasFatalFailure())
      return;
    for (const char* naam : {"TabSheet_DagOverzicht3", "TabSheet_Artikelen", "TabSheet_Klanten", "TabSheet_Verkoop",
                             "TabSheet_Inkoop", "TabSheet_Agenda", "TabSheet_Kassa", "TabSheet_Kassa2"}) {
      auto* p = new QWidget;
      p->setObjectName(QString::fromLatin1(naam));
      paginas.addWidget(p);
    }
    verkopen = new QAction(&paginas);
    // The open request is cleared again once the action has run, so a copy is taken while it runs;
    // afterwards only the copy still tells what was asked.
    QObject::connect(verkopen, &QAction::triggered, [this] { verzoekTijdensOpenen = VerkoophandelingOpenVerzoek; });
    lijsten = std::make_unique<THoofdschermLijsten>(&paginas, [this](const QString& naam) {
      return naam == QLatin1String("Action_Verkopen_Verkopen") ? verkopen : nullptr;
    });
  }
  void TearDown() override {
    // The lists go first because their views are bound to tables of the data module, which the
    // base class then tears down.
    lijsten.reset();
    test::TDataModTest::TearDown();
  }
  // The stack's page must change before the activation, since the activation goes by the page that
  // is current at that moment.
  void Tonen(const char* pagina) {
    paginas.setCurrentWidget(paginas.findChild<QWidget*>(QString::fromLatin1(pagina)));
    lijsten->GridsInTabsheetActiveren(true);
  }
  // The view is used without a null check, so the page holding the grid must have been built
  // before this is called.
  TDataSet* Gebonden(const char* grid) { return lijsten->View(QString::fromLatin1(grid))->DataSet(); }
  void Handeling(int nummer, int klant, const QDate& datum) {
    Db().Execute("INSERT INTO Verkoophandelingen (Nummer, Klantnr, Datum) VALUES (?, ?, ?)", {nummer, klant, datum});
  }
  void Klant(int nummer, const char* naam) {
    Db().Execute("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord) VALUES (?, ?, ?)",
                 {nummer, QString::fromLatin1(naam), QString::fromLatin1(naam)});
  }

  // Declared before lijsten, so the pages and the action they own outlive the lists that point to
  // them.
  QStackedWidget paginas;
  QAction* verkopen = nullptr;
  rVerkoopOpenVerzoek verzoekTijdensOpenen;
  std::unique_ptr<THoofdschermLijsten> lijsten;
};

TEST_P(Lijsten, OnlyTheShownPagesListsAreBound) {
  // A list of the classic till, as the till places it on its page.
  QWidget* kassa = paginas.findChild<QWidget*>("TabSheet_Kassa");
  new QVBoxLayout(kassa);
  auto* kassaGrid = new TbrcxGrid("Grid_Kassa", kassa);
  TcxGridDBTableView* kassaView = kassaGrid->AddView("View_KassaVerkopen2", nullptr);
  // This grid was put on the page by the test and not by the lists, yet activating the page binds
  // it as well.
  Tonen("TabSheet_Kassa");
  EXPECT_EQ(kassaView->DataSet(), Dm().Verkoop_DataSource->DataSet());

  Tonen("TabSheet_Artikelen");
  EXPECT_EQ(Gebonden("Grid_Artikelen"), Dm().Artikels_Table);
  EXPECT_EQ(kassaView->DataSet(), nullptr);
  Tonen("TabSheet_Inkoop");
  EXPECT_EQ(Gebonden("Grid_Lev_Leveranciers"), Dm().Leveranciers_Table);
  Tonen("TabSheet_Verkoop");
  EXPECT_EQ(Gebonden("Grid_Kl_Klanten"), Dm().KlantenHoofd_Table);
  EXPECT_EQ(Gebonden("Grid_Lev_Leveranciers"), nullptr);

  // From the articles to the customers: the purchase, sales and till lists
  // let go, only the customer list is bound.
  Tonen("TabSheet_Artikelen");
  // By now the article, purchase, sales and till pages have all been shown, so every view in the
  // loop below exists and can be asked for its dataset.
  Tonen("TabSheet_Klanten");
  EXPECT_EQ(Gebonden("Grid_Klanten"), Dm().Klanten_Table);
  for (const char* grid :
       {"Grid_Lev_Leveranciers", "Grid_Lev_Inkoophandelingen", "Grid_Lev_Artikelen", "Grid_Ink_Inkoophandeling",
        "Grid_Ink_Artikelen", "Grid_Kl_Klanten", "Grid_Kl_Verkoophandelingen", "Grid_Kl_Artikelen",
        "Grid_Ver_Verkoophandelingen", "Grid_Ver_Artikelen"})
    EXPECT_EQ(Gebonden(grid), nullptr) << grid;
  EXPECT_EQ(kassaView->DataSet(), nullptr);
  lijsten->GridsInTabsheetActiveren(false);
  EXPECT_EQ(Gebonden("Grid_Klanten"), nullptr) << "not activating: no page counts as shown";
}

TEST_P(Lijsten, APageOtherThanTheArticlesIsBuiltAtItsFirstShowingOnce) {
  EXPECT_NE(lijsten->Grid("Grid_Artikelen"), nullptr) << "the group tree's page is there from the start";
  EXPECT_NE(lijsten->TreeView_Artikelen, nullptr);
  for (const char* grid : {"Grid_Klanten", "Grid_Kl_Klanten", "Grid_Ver_Artikelen", "Grid_Lev_Leveranciers"})
    EXPECT_EQ(lijsten->Grid(grid), nullptr) << grid;
  EXPECT_EQ(lijsten->PageControl_Verkoop, nullptr);
  EXPECT_EQ(lijsten->PageControl_Inkoop, nullptr);
  // What the start and the sub-page changes do before then leaves them unbuilt.
  lijsten->StartSubpaginasKiezen();
  // These calls run while both page controls are still null; they must neither fail nor build a
  // page as a side effect.
  lijsten->VerkoopSubpaginaKlanten();
  lijsten->PageControl1Change();
  lijsten->PageControl2Change();
  EXPECT_FALSE(lijsten->PaginaGebouwd("TabSheet_Verkoop"));
  EXPECT_FALSE(lijsten->PaginaGebouwd("TabSheet_Inkoop"));

  Tonen("TabSheet_Klanten");
  ASSERT_NE(lijsten->Grid("Grid_Klanten"), nullptr);
  EXPECT_EQ(Gebonden("Grid_Klanten"), Dm().Klanten_Table);
  EXPECT_EQ(lijsten->Grid("Grid_Kl_Klanten"), nullptr) << "only the page shown is built";
  // The pointer is kept to compare after leaving and returning: a rebuilt page would give another
  // grid and lose what the user had set in it.
  TbrcxGrid* eerste = lijsten->Grid("Grid_Klanten");
  Tonen("TabSheet_Artikelen");
  Tonen("TabSheet_Klanten");
  EXPECT_EQ(lijsten->Grid("Grid_Klanten"), eerste) << "built once";
  // False means nothing was built, either because the page already stands or because it has no
  // lists.
  EXPECT_FALSE(lijsten->PaginaBouwen("TabSheet_Klanten"));
  EXPECT_FALSE(lijsten->PaginaBouwen("TabSheet_Agenda")) << "not a page of the lists";

  Tonen("TabSheet_Verkoop");
  ASSERT_NE(lijsten->PageControl_Verkoop, nullptr);
  EXPECT_EQ(lijsten->PageControl_Verkoop->currentIndex(), 0);
  EXPECT_EQ(Gebonden("Grid_Kl_Klanten"), Dm().KlantenHoofd_Table);
}

TEST_P(Lijsten, TheSalesFilterStartsOnTheFirstOfTheChosenMonth) {
  Klant(1, "Eerste");
  Handeling(10, 1, QDate(2024, 2, 28));
  Handeling(11, 1, QDate(2024, 3, 1));
  Handeling(12, 1, QDate(2024, 3, 25));
  // This builds the sales page, so it has to come before the page control and the date field are
  // used.
  lijsten->TabSheet_VerkoopShow();
  // On this sub-page the handlings have no master link, so the filter's result isn't narrowed to
  // one customer.
  lijsten->PageControl_Verkoop->setCurrentIndex(1);
  // The 20th is picked on purpose. Counting from the first of March gives 11 and 12; counting from
  // the chosen day would lose 11, and 10 of 28 February stays out either way.
  lijsten->DateEdit_VerkoopFilter->setDate(QDate(2024, 3, 20));
  lijsten->Action_Verkopen_NuZoekenActie->trigger();
  TDataSet& h = *Dm().VerkoophandelingenHoofd_Table;
  QList<qint64> nummers;
  for (h.First(); !h.Eof(); h.Next())
    nummers << h.FieldByName("Nummer").AsInteger();
  EXPECT_EQ(nummers, (QList<qint64>{11, 12}));
  EXPECT_EQ(Dm().VerkoophandelingZoekFilterGezetteMaand(), 3);
  EXPECT_EQ(Dm().VerkoophandelingZoekFilterGezetteJaar(), 2024);
  // Shown again, the date field starts on the stored month.
  lijsten->TabSheet_VerkoopHide();
  EXPECT_FALSE(h.Active()) << "hiding the page closes its tables";
  lijsten->TabSheet_VerkoopShow();
  // Only month and year are stored, so the 20th chosen above comes back as the 1st.
  EXPECT_EQ(lijsten->DateEdit_VerkoopFilter->date(), QDate(2024, 3, 1));
}

TEST_P(Lijsten, ChoosingKlantenShowsTheCustomerOfTheCurrentHandlingWithItSelected) {
  Klant(1, "Eerste");
  Klant(2, "Tweede");
  Handeling(20, 2, QDate::currentDate());
  Handeling(21, 2, QDate::currentDate());
  Handeling(30, 1, QDate::currentDate());
  // A start month far in the past lets all three handlings through, whatever day the test runs.
  Dm().VerkoophandelingZoekFilter(*Dm().VerkoophandelingenHoofd_Table, 1, 2000, true);
  lijsten->TabSheet_VerkoopShow();
  lijsten->PageControl_Verkoop->setCurrentIndex(1);
  TDataSet& handelingen = *Dm().VerkoophandelingenHoofd_Table;
  EXPECT_EQ(handelingen.MasterSource(), nullptr);
  EXPECT_EQ(Gebonden("Grid_Ver_Verkoophandelingen"), &handelingen);
  // Handling 21 is the second of customer 2, and customer 2 is not the first customer, so a cursor
  // that merely falls back to the first record shows up in the checks below.
  ASSERT_TRUE(handelingen.Locate("Nummer", {TDbValue(21)}));
  // Restoring the link narrows the handlings to the current customer. With customer 1 current only
  // 30 would remain, so the customer has to move to 2 and the handling has to be found again.
  lijsten->PageControl_Verkoop->setCurrentIndex(0);
  EXPECT_EQ(handelingen.MasterSource(), Dm().KlantenHoofd_DataSource);
  EXPECT_EQ(Dm().KlantenHoofd_Table->FieldByName("Nummer").AsInteger(), 2);
  EXPECT_EQ(handelingen.FieldByName("Nummer").AsInteger(), 21);
  EXPECT_EQ(Gebonden("Grid_Ver_Verkoophandelingen"), nullptr);

  // The double click asks the sales window for that handling and clears
  // the request afterwards.
  lijsten->Dubbelklik("Grid_Kl_Verkoophandelingen");
  EXPECT_TRUE(verzoekTijdensOpenen.actief);
  EXPECT_EQ(verzoekTijdensOpenen.handelingnr, 21);
  EXPECT_EQ(verzoekTijdensOpenen.klantnr, 2);
  EXPECT_FALSE(VerkoophandelingOpenVerzoek.actief);
  EXPECT_EQ(VerkoophandelingOpenVerzoek.handelingnr, -1);
  EXPECT_EQ(VerkoophandelingOpenVerzoek.klantnr, -1);
}

TEST_P(Lijsten, APurchaseSubPageChangeWithAClosedTableLeavesTheLinkAsItWas) {
  TDataSet& handelingen = *Dm().Inkoophandelingen_Table;
  // The link only switches while the table is open, so the first half of the test needs it open.
  if (!handelingen.Active())
    handelingen.Open();
  ASSERT_TRUE(lijsten->PaginaBouwen("TabSheet_Inkoop"));
  lijsten->PageControl_Inkoop->setCurrentIndex(1);
  EXPECT_EQ(handelingen.MasterSource(), nullptr);
  lijsten->PageControl_Inkoop->setCurrentIndex(0);
  EXPECT_EQ(handelingen.MasterSource(), Dm().Leveranciers_DataSource);
  lijsten->PageControl_Inkoop->setCurrentIndex(1);
  handelingen.Close();
  // With an open table this same change set the link to the suppliers; now the null from sub-page
  // 1 has to remain.
  lijsten->PageControl_Inkoop->setCurrentIndex(0);
  EXPECT_EQ(handelingen.MasterSource(), nullptr);
}

TEST_P(Lijsten, TheStripsStopFivePixelsShortAndNeverCloseAPanelWhole) {
  // The arguments are the present size, the shift and the room available. 200 + 5000 is cut to 800
  // - 5 = 795, and 200 + 50 = 250 passes unchanged.
  EXPECT_EQ(StrookMaat(200, 5000, 800), 795);
  EXPECT_EQ(StrookMaat(200, 50, 800), 250);
  // 200 - 195 leaves 5, which becomes 1 so that a sliver of the panel remains; one pixel more, 6
  // on the next line, is kept as it is.
  EXPECT_EQ(StrookMaat(200, -195, 800), 1);
  EXPECT_EQ(StrookMaat(200, -194, 800), 6);
  paginas.resize(900, 600);
  lijsten->PaginaBouwen("TabSheet_Verkoop");
  paginas.setCurrentWidget(paginas.findChild<QWidget*>("TabSheet_Verkoop"));
  paginas.show();
  // The widths compared below come from the layout, which needs the window shown and its events
  // handled first.
  QApplication::processEvents();
  QWidget* subpagina = lijsten->PageControl_Verkoop->widget(0);
  lijsten->Strook_Kl_Verticaal->Losgelaten(5000);
  EXPECT_EQ(lijsten->Panel_Kl_Klanten->width(), subpagina->width() - 5);
  EXPECT_EQ(lijsten->Strook_Kl_Verticaal->toolTip(), "Tabel verbreden/versmallen");
  paginas.hide();
}

// Runs every TEST_P above once per database engine, with the engine's name as suffix of the test
// name.
INSTANTIATE_TEST_SUITE_P(Engines, Lijsten, ::testing::Values(deSQLite, dePostgreSQL),
                         [](const auto& info) { return info.param == deSQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace

namespace {

class KlantenPagina : public test::TVensterAdministratie {};

TEST_F(KlantenPagina, CustomersMeetingTheCriteriaAreDrawnRedWithWhiteTextUnlessSelected) {
  TDbConnection& db = admin.DataMod().EDBDatabase.Connection();
  db.Execute("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord) VALUES (1, 'Aap', 'AAP'), (2, 'Beer', 'BEER')");
  db.Execute("INSERT INTO Klantcriteria (KlantNummer, Omschrijving) VALUES (2, 'VIP')");
  THoofdscherm w;
  // Only customers with a criterion from this list are coloured; Beer has VIP and Aap has none.
  w.CriteriaList = std::make_unique<QStringList>(QStringList{"VIP"});
  // The rows were inserted directly over the connection, so the table must read again to see them.
  admin.DataMod().Klanten_Table->Refresh();
  w.GotoTabSheet("TabSheet_Klanten");
  TcxGridDBTableView* view = w.Lijsten->View("Grid_Klanten");
  ASSERT_EQ(view->DataSet(), admin.DataMod().Klanten_Table);
  w.resize(1000, 700);
  w.show();
  PumpEventsFor(300);
  view->clearSelection();
  // Selecting Aap leaves Beer unselected, so Beer's row shows the criterion's colour and not that
  // of the selection.
  view->selectRow(0);
  PumpEventsFor(100);
  const QImage beeld = view->viewport()->grab().toImage();
  // The sample is taken just inside the cell's corner, to hit the background and not the text.
  const int kolom = view->columnViewportPosition(view->ColumnOfField("Trefwoord")) + 3;
  const auto kleur = [&](int rij) { return QColor(beeld.pixel(kolom, view->rowViewportPosition(rij) + 2)); };
  // The list follows the key: Aap first, Beer second.
  ASSERT_EQ(view->model()->index(1, view->ColumnOfField("Nummer")).data().toInt(), 2);
  EXPECT_EQ(kleur(1), QColor(255, 0, 0)) << "Beer meets the criterion";
  EXPECT_NE(kleur(0), QColor(255, 0, 0));
  // Selected, the customer keeps the selection's colours.
  view->clearSelection();
  // The same row is sampled as before, so the selection is the only thing that can have changed
  // its colour.
  view->selectRow(1);
  PumpEventsFor(100);
  const QImage gekozen = view->viewport()->grab().toImage();
  EXPECT_NE(QColor(gekozen.pixel(kolom, view->rowViewportPosition(1) + 2)), QColor(255, 0, 0));
  w.hide();
}

}  // namespace
