// The windows of the program's first minute as the user sees them: at their
// minimum size and at larger text, no control is cut off by its parent and
// every caption shows whole. The check runs on the offscreen platform with
// the other tests, and once more on a real X server (Xvfb) with a window
// manager (openbox), where the pictures are taken from the server itself and
// kept in the build tree's "screenshots" folder.
#include "data/administrations/D_BedrijfSelecteren.h"
#include "data/administrations/D_Inloggen.h"
#include "data/administrations/D_Werknemers.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/D_InputCheckboxes.h"
#include "foundation/U_System.h"
#include "foundation/U_brcxGrid.h"
#include "foundation/foundation_test_helpers.h"
#include "platform/registry/U_UserStore.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Ribbon.h"
#include "shell/mainwindow/D_DashboardDialoog.h"
#include "shell/mainwindow/D_GridProfiles.h"
#include "shell/mainwindow/U_DagOverzicht.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/settings/D_InstellingenDatabase.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/shell_test_helpers.h"
#include "shell/startup/D_Afsluiten.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestWerknemers.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace brevanto;

namespace {

using test::AfdrukMap;
using test::Bekijken;

// The fixture keeps the application's font as it was when the test began. Each scale is worked out
// from that saved font, and the font is put back afterwards, because QApplication's font is shared
// by the whole process.
class VensterBeeld : public test::TVensterAdministratie {
 protected:
  // The base fixture goes first, so the font saved here is the one in force once its preparations
  // are done.
  void SetUp() override {
    test::TVensterAdministratie::SetUp();
    basis = QApplication::font();
  }
  // The font goes back before the base fixture cleans up. Without this, a test that ended at 1.5
  // would hand its large text to the next test in the same process.
  void TearDown() override {
    QApplication::setFont(basis);
    test::TVensterAdministratie::TearDown();
  }
  // The factor applies to the saved font, not to the current one: after 1.25, a call with 1.5
  // gives one and a half times the original size, not 1.875 times. The font must have its size in
  // points, since pointSizeF() is -1 for a font sized in pixels.
  void Schaal(double factor) {
    QFont font = basis;
    font.setPointSizeF(basis.pointSizeF() * factor);
    QApplication::setFont(font);
  }
  QFont basis;
};

TEST_F(VensterBeeld, TheFirstWindowsShowWholeAtTheirMinimumSizeAndLargerText) {
  THoofdscherm hoofdscherm;  // the selection window fills its tiles only then
  // The list of recent folders is emptied first, so that what earlier code left there does not mix
  // with the two folders added below.
  TUserStore::Root(tStoreRoot::srCurrentUser).DeleteKey("\\Software\\brevanto\\br6\\admin\\file-mru");
  AddRecentAdmin(admin.Folder());
  const QString tweede = admin.Folder() + "-tweede";
  test::WriteFile(tweede + "/bradmininfo.ini", "");
  AddRecentAdmin(tweede);
  // Each window below is built in a block of its own after the font is set, so it is laid out with
  // that scale's text and is gone before the next window or scale comes.
  for (const double schaal : {1.0, 1.25, 1.5}) {
    SCOPED_TRACE(schaal);
    Schaal(schaal);
    // The scale becomes a percentage at the end of the picture's name: 1.25 gives "-125", hence
    // "inloggen-125". kBeelden lists names in this form, so a change here must be made there too.
    const QString achter = QStringLiteral("-%1").arg(qRound(schaal * 100));
    {
      TBedrijfSelecterenDialoog d;
      Bekijken(d, "selectie" + achter);
      d.RecenteAdminsOpenen();
      Bekijken(d, "selectie-recent" + achter);
      // This measures room, not filled rows: only two folders were added, yet the viewport must be
      // high enough for five rows of the first row's height.
      EXPECT_GE(d.Grid_Recent->viewport()->height(), 5 * d.Grid_Recent->rowHeight(0))
          << "at least five administrations show";
      d.MapPanelOpenen();
      Bekijken(d, "selectie-mappen" + achter);
      // Eight lines are counted in the tree's own font, so the height asked for grows along with
      // the text.
      EXPECT_GE(d.Tree_Mappen->viewport()->height(), 8 * d.Tree_Mappen->fontMetrics().height());
    }
    {
      TInloggenDialoog d;
      Bekijken(d, "inloggen" + achter);
    }
    {
      // The data module's table is put on employee 1 before the dialog is built. The test stops
      // here if that row cannot be found.
      TMBTable* t = admin.DataMod().Werknemers_Table;
      t->Refresh();
      ASSERT_TRUE(t->Locate("Nummer", {TDbValue(1)}));
      TWerknemersDialoog d;
      Bekijken(d, "werknemers" + achter);
    }
    {
      TAfsluitenDialoog d;
      Bekijken(d, "afsluiten" + achter);
      d.Timer1->stop();
    }
    {
      TVerwijderUitDB_OrdDialoog d;
      d.ItemToDelete = tItemsToDelete::Bestanden;  // the longest question
      Bekijken(d, "verwijderen" + achter);
      // isHidden() tells whether the bar itself was hidden. Unlike isVisible(), it does not depend
      // on the dialog still being on the screen.
      EXPECT_TRUE(d.ProgressBar1->isHidden());
      d.done(QDialog::Rejected);
    }
    {
      const QStringList keuzen = {"Verkoopprijs", "BTW-tarief", "Inkoopprijs", "Adviesprijs", "Staffelprijzen"};
      TInputCheckboxesDialoog d;
      d.PrepareCheckboxes("Gegevens naar varianten kopiëren", keuzen, true, "Facturen afdrukken", false);
      Bekijken(d, "keuze-vinkjes" + achter);
      TInputCheckboxesDialoog r;
      r.PrepareRadioGroup(QString(), "Welke prijs?", keuzen);
      Bekijken(r, "keuze-rondjes" + achter);
    }
    {
      // A window with the program's grid, and the profiles of its view.
      QDialog venster;
      venster.setObjectName("BeeldVenster");
      // The grid belongs to the window on the stack, which deletes it at the end of the block.
      auto* grid = new TbrcxGrid("Grid_Werknemers", &venster);
      TcxGridDBTableView* view = grid->AddView("View_Werknemers", admin.DataMod().Werknemers_Table);
      (new QVBoxLayout(&venster))->addWidget(grid);
      grid->Loaded();
      Bekijken(venster, "raster" + achter);
      // The database outlives a pass of the loop, so the profile stored at the previous scale is
      // removed before "Mijn lijst" is stored again.
      admin.DataMod().EDBDatabase.Connection().Execute("DELETE FROM settings_gridviews WHERE profilename <> ''");
      ASSERT_TRUE(grid->StoreGridSettings(QString(), false, QString(), nullptr, "Mijn lijst"));
      // The dialog is given the grid's view, so it is declared after the window that owns the
      // grid: locals go in reverse order, and the dialog is gone before the view is.
      TGridProfiles_Dialoog d;
      d.SetFilter(view, LoggedInEmployeeNumber);
      Bekijken(d, "profielen" + achter);
    }
    {
      TInstellingenDatabaseDialoog d;
      Bekijken(d, "instellingen-database" + achter);
      d.EditFormTonen();
      Bekijken(d, "instellingen-database-bewerken" + achter);
    }
  }
}

// The window's client area as the display shows it: from the screen where
// there is a display server (what other windows, or a black unblended one,
// put over it counts), else the window's own rendering.
QImage OpHetScherm(QWidget& venster) {
  if (QGuiApplication::platformName() == QLatin1String("xcb") && venster.screen()) {
    // The window's own origin is mapped, so the frame the window manager draws stays out of the
    // picture. Points in the window's coordinates then serve as pixel positions in the image, as
    // long as one logical pixel is one real pixel.
    const QPoint links = venster.mapToGlobal(QPoint(0, 0));
    return venster.screen()->grabWindow(0, links.x(), links.y(), venster.width(), venster.height()).toImage();
  }
  return venster.grab().toImage();
}

// qGray() weighs the channels as (11 red + 16 green + 5 blue) / 32, from 0 for black to 255 for
// white. The program's blue, #2b579a, comes to 82. The point must lie inside the image.
int Helderheid(const QImage& beeld, QPoint punt) {
  return qGray(beeld.pixel(punt));
}

TEST_F(VensterBeeld, TheMainWindowHasASensibleSizeAndItsClosingDimmingLeavesItsContentsVisible) {
  THoofdscherm w;
  EXPECT_GE(w.width(), 600);
  EXPECT_GE(w.height(), 450);
  // The size and place are checked before the window is shown, so they are the ones it was built
  // with and not what a window manager made of them.
  if (const QScreen* scherm = QGuiApplication::primaryScreen()) {
    EXPECT_TRUE(scherm->availableGeometry().contains(w.geometry())) << "on the screen, not past its edges";
  }
  w.StatusBar_Werknemer->setText("Baas");
  w.show();
  QElapsedTimer klok;
  klok.start();
  // windowHandle() is null until the native window exists, and a grab from the screen before the
  // window is exposed would show what lies behind it. The wait ends after three seconds at most
  // and does not itself fail the test.
  while (klok.elapsed() < 3000 && !(w.windowHandle() && w.windowHandle()->isExposed()))
    PumpEventsFor(20);
  PumpEventsFor(300);
  // The central widget's geometry is in the main window's coordinates, the same as those of the
  // picture, so the point needs no mapping.
  const QPoint midden = w.centralWidget()->geometry().center();
  const QImage voor = OpHetScherm(w);
  w.BlurFormTonen();
  PumpEventsFor(300);
  const QImage na = OpHetScherm(w);
  na.save(AfdrukMap() + QLatin1Char('/') + QGuiApplication::platformName() + QStringLiteral("-hoofdscherm-gedimd.png"));
  EXPECT_GT(Helderheid(voor, midden), 150) << "a light window";
  // The dimmed value has to lie between two bounds. If the middle was 240 before, it must now be
  // under 200, and by the next check above 60.
  EXPECT_LT(Helderheid(na, midden), Helderheid(voor, midden) - 40) << "dimmed";
  EXPECT_GT(Helderheid(na, midden), 60) << "not black: the contents stay visible";
  w.BlurFormSluiten();
  PumpEventsFor(100);
  // The same point must have exactly its old brightness again, so a dimming layer that stays
  // behind, however faint, fails here.
  EXPECT_EQ(Helderheid(OpHetScherm(w), midden), Helderheid(voor, midden)) << "undimmed again";
}

TEST_F(VensterBeeld, TheMainWindowsRibbonBackstageNavigationAndTilesAtItsMinimumSize) {
  InstellingOpslaan("Pos_StdCustomer", "1");
  // The standard customer, for whom the till starts its sale when it shows.
  admin.DataMod().EDBDatabase.Connection().Execute("INSERT INTO Klanten (Nummer, Bedrijfsnaam) VALUES (1, 'Kassaklant')");
  THoofdscherm w;
  // The rights of employee 1 are loaded before the two calls that arrange the window.
  brModulesEnRechten().GetUserrights(1);
  w.Ribbon->setEnabled(true);
  w.HoofdschermInrichtenKassaOfNiet();
  w.ZichtbaarheidInrichten();
  w.StatusBar_Werknemer->setText("Baas");
  // Saves the picture and also returns it, so the pixels checked below are those of the saved
  // file. The platform's name in front keeps the offscreen and X pictures apart in one folder.
  const auto opnemen = [&](const QString& naam) {
    PumpEventsFor(300);
    const QImage beeld = OpHetScherm(w);
    beeld.save(AfdrukMap() + QLatin1Char('/') + QGuiApplication::platformName() + "-hoofdscherm-" + naam + ".png");
    return beeld;
  };
  for (int tab = 0; tab < 3; ++tab) {
    w.Ribbon->SetActieveTab(tab);
    Bekijken(w, QStringLiteral("hoofdscherm-tab%1").arg(tab));
    EXPECT_EQ(w.size(), QSize(600, 450)) << "the window keeps its minimum size";
    const QImage beeld = opnemen(QStringLiteral("tab%1").arg(tab));
    // The line under the ribbon and the status bar are the program's blue;
    // the status bar's text is white on it.
    const QWidget* lijn = w.findChild<QWidget*>("Lijn");
    ASSERT_TRUE(lijn);
    // The middle of the line's top pixel row, mapped to the window because the picture covers the
    // whole window.
    const QPoint opLijn = lijn->mapTo(&w, QPoint(lijn->width() / 2, 0));
    EXPECT_EQ(QColor(beeld.pixel(opLijn)).name(), "#2b579a");
    // A point 60 pixels from the right end of the status bar, halfway down: x is 540 if the bar
    // fills the 600 pixels of the window.
    const QPoint opBalk = w.statusBar()->mapTo(&w, QPoint(w.statusBar()->width() - 60, w.statusBar()->height() / 2));
    EXPECT_EQ(QColor(beeld.pixel(opBalk)).name(), "#2b579a");
    // Counts the light pixels within the name's label. The blue behind it has a brightness of 82,
    // far under the limit of 200, so the background adds nothing to the count.
    int wit = 0;
    const QRect naam(w.StatusBar_Werknemer->mapTo(&w, QPoint(0, 0)), w.StatusBar_Werknemer->size());
    for (int x = naam.left(); x < naam.right(); ++x)
      for (int y = naam.top(); y < naam.bottom(); ++y)
        wit += qGray(beeld.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(wit, 10) << "the employee's name shows in white";
    // The ribbon's buttons are drawn: the large ones carry dark text and
    // pictures on white.
    int donker = 0;
    // Every second pixel in both directions is looked at, a quarter of the area, so 100 hits stand
    // for about 400 dark pixels.
    const QRect ribbon(w.Ribbon->mapTo(&w, QPoint(0, 0)), w.Ribbon->size());
    for (int x = ribbon.left(); x < ribbon.right(); x += 2)
      for (int y = ribbon.top(); y < ribbon.bottom(); y += 2)
        donker += qGray(beeld.pixel(x, y)) < 110 ? 1 : 0;
    EXPECT_GT(donker, 100) << "tab " << tab;
  }
  w.Ribbon->ApplicatieKnop->click();
  Bekijken(w, "hoofdscherm-backstage");
  // The backstage is closed again before the navigation and the tiles are photographed.
  w.BackstageMenuSluiten();
  w.NavigatieBreed(true);
  opnemen("navigatie-breed");
  // Geometries are relative to the parent, so an overlap counts only where the button and the
  // picture share one.
  for (QToolButton* knop : w.NavigatieKnoppen())
    EXPECT_FALSE(knop->geometry().intersects(w.Image_AndereMedewerker->geometry()) &&
                 knop->parentWidget() == w.Image_AndereMedewerker->parentWidget());
  // Must be read while the navigation is still wide; the next line makes it narrow again.
  EXPECT_EQ(w.NavigatieKnoppen().first()->height(), 50);
  w.NavigatieBreed(false);
  w.GotoTabSheet("TabSheet_DagOverzicht3");
  opnemen("tegels");
  w.hide();

  // A till-only employee's window.
  THoofdscherm kassa;
  test::WerknemerToevoegen({3, "Kassier", {}, true, false, {}, false});
  TMBQuery q;
  // The column's name is joined into the text because a parameter can stand only for a value. The
  // right is stored before GetUserrights(3) is called below.
  q.SetSQL("UPDATE Werknemers SET " + UserRightColumn(urtOnlyPOS) + " = :ja WHERE Nummer = 3");
  q.ParamByName("ja").SetValue(TDbValue(true));
  q.ExecSQL();
  // The rights object is shared, not kept per window. The first window is hidden by now, and this
  // one is arranged only after the rights of employee 3 are loaded.
  brModulesEnRechten().GetUserrights(3);
  kassa.HoofdschermInrichtenKassaOfNiet();
  Bekijken(kassa, "hoofdscherm-alleen-kassa");
  EXPECT_EQ(kassa.ActievePagina(), "TabSheet_Kassa2");
}

TEST_F(VensterBeeld, TheFullDayOverviewAndItsEditorAtTheirMinimumSize) {
  InstellingOpslaan("Pos_StdCustomer", "1");
  TDbConnection& db = admin.DataMod().EDBDatabase.Connection();
  db.Execute("UPDATE Werknemers SET " + UserRightColumn(urtFinancereports) + " = ? WHERE Nummer = 1", {true});
  // A month of invoices in three countries and two groups, so that every chart has something to show.
  db.Execute("INSERT INTO Artikelgroepen (Artikelgroepnr, Omschrijving) VALUES (71, 'Fietsen'), (72, 'Lampen')");
  db.Execute(
      "INSERT INTO Artikels (Nummer, Omschrijving, Artikelgroep, Inkoopprijs) VALUES (901, 'Racefiets', 71, 400), "
      "(902, 'Koplamp', 72, 8), (903, 'Stadsfiets', 71, 300)");
  // Customers 1, 2 and 3 get addresses 801, 802 and 803, each in another country. The sales below
  // refer to these numbers.
  db.Execute(
      "INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Nummer, Land) VALUES "
      "('K', 1, 'P', 1, 801, 'Nederland'), ('K', 2, 'P', 1, 802, 'Duitsland'), ('K', 3, 'P', 1, 803, 'België')");
  // Rows for these countries may already be there, so they are removed first and each country ends
  // up with one.
  db.Execute("DELETE FROM Valuta WHERE Land IN ('Nederland', 'Duitsland', 'België')");
  db.Execute(
      "INSERT INTO Valuta (Land, Valuta, ISOLandcode) VALUES ('Nederland', 'EUR', 'NL'), ('Duitsland', 'EUR', "
      "'DE'), ('België', 'EUR', 'BE')");
  const QDate vandaag = QDate::currentDate();
  // Thirty-six sales, twenty days apart, the oldest 700 days back. Customer, address and sales
  // channel go round in threes: i = 4 gives sale 704 for customer 2 at address 802 through channel
  // 2, with reference W1004. Only the first six, the newest, are still to be handled.
  for (int i = 0; i < 36; ++i) {
    const QDate d = vandaag.addDays(-20 * i);
    db.Execute(
        "INSERT INTO Verkoophandelingen (Nummer, Klantnr, Datum, NogBehandelen, Bedrag, saleschannel, "
        "Postadresnr, Referentienummer) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {700 + i, 1 + i % 3, d, i < 6, TDbValue::Decimal((100 + 37 * i) * 10000LL), 1 + i % 3, 801 + i % 3,
         QStringLiteral("W%1").arg(1000 + i)});
    // Invoice 600 + i belongs to sale 700 + i. The reference is passed as a Decimal, which takes
    // the number times 10000, while the sale's own number was stored as a plain integer.
    db.Execute("INSERT INTO Factuur (Nummer, Verkoophandelingnr, Datum) VALUES (?, ?, ?)",
               {600 + i, TDbValue::Decimal((700 + i) * 10000LL), d});
    // Two lines for each invoice, so both article groups have turnover: a bicycle, 901 for even i
    // and 903 for odd, and two lamps of article 902. For i = 3 that is invoice 603 with article
    // 903 for 693, and the lamps for 30.
    db.Execute(
        "INSERT INTO Factuurartikel (FactuurReferentieNummer, Artikelnr, Aantal, Bedrag, BTWHoogte) VALUES "
        "(?, ?, 1, ?, 21), (?, 902, 2, 30, 21)",
        {TDbValue::Decimal((600 + i) * 10000LL), 901 + 2 * (i % 2), TDbValue::Decimal((600 + 31 * i) * 10000LL),
         TDbValue::Decimal((600 + i) * 10000LL)});
  }
  QStringList items;
  // The number of the next widget to place. It goes up only when a cell is opened, so the widgets
  // are numbered without gaps.
  int n = 1;
  // The layout has three blocks of three rows with three cells. Widget 1 goes to A1X; n is then 2,
  // so A1Y stays shut and widget 2 moves on to A2X. From there two cells a row are filled, until
  // 14 and 15 land in C2X and C2Y. Row C3 is visible but has no widget, and the Z cells stay shut.
  for (const char k : {'A', 'B', 'C'}) {
    items << QStringLiteral("t%1.Visible=TRUE").arg(k);
    for (int r = 1; r <= 3; ++r) {
      items << QStringLiteral("t%1.t%2.Visible=TRUE").arg(k).arg(r);
      for (const char c : {'X', 'Y', 'Z'}) {
        // Two cells a row, fifteen widgets; the tiles take a row of their own.
        const bool open = c != 'Z' && n <= 15 && !(n == 2 && c == 'Y');
        items << QStringLiteral("t%1.t%2.t%3.Visible=%4").arg(k).arg(r).arg(c).arg(open ? "TRUE" : "FALSE");
        if (open)
          items << QStringLiteral("t%1.t%2.t%3.Widget=%4").arg(k).arg(r).arg(c).arg(n++);
      }
    }
  }
  items << "set.target.Target=25000"
        << "set.revenue.Extradata=1";
  // The layout is stored before the window is built and the page opened, as one text with its
  // settings separated by bars.
  db.Execute("UPDATE Werknemers SET dashboard = ? WHERE Nummer = 1", {items.join('|')});
  LoggedInEmployeeNumber = 1;
  brModulesEnRechten().GetUserrights(1);

  THoofdscherm w;
  w.Ribbon->setEnabled(true);
  w.GotoTabSheet("TabSheet_DagOverzicht3");
  // Stops the test if another page is in front, since the pictures and checks below would then be
  // of the wrong page.
  ASSERT_EQ(w.ActievePagina(), "TabSheet_DagOverzicht3");
  Bekijken(w, "dagoverzicht-minimum");
  w.resize(1260, 980);  // what the X server's screen holds
  PumpEventsFor(300);
  // The overview is filled again now that the window has its larger size, and gets a longer wait
  // before the picture is taken.
  w.DagOverzichtVullen();
  PumpEventsFor(600);
  const QImage vol = OpHetScherm(w);
  vol.save(AfdrukMap() + QLatin1Char('/') + QGuiApplication::platformName() + "-dagoverzicht-vol.png");
  // The numbers handed out above, 1 to 15, must each have their widget on the page.
  for (int nummer = 1; nummer <= 15; ++nummer)
    EXPECT_TRUE(w.DagOverzicht->WidgetGeplaatst(nummer)) << nummer;
  w.hide();
  // The employee number is a global, so it is put back to -1 before the dialog is built and later
  // tests run.
  LoggedInEmployeeNumber = -1;

  TDashboardDialoog dialoog;
  Bekijken(dialoog, "dashboard-instellingen");
  EXPECT_TRUE(dialoog.Button_Accepteren->isDefault());
}

// A free X display number.
int VrijScherm() {
  for (int n = 90 + getpid() % 300; n < 1000; ++n)
    if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
        !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
      return n;
  return -1;
}

TEST_F(VensterBeeld, TheSettingsWindowShowsEachOfItsPagesAtItsMinimumSize) {
  TInstellingenDialoog venster;
  venster.FormShow();
  for (const int code : {600, 620, 630, 640, 300, 200, 500, 510, 520, 523, 525, 528, 550, 400,  410,
                         421, 820, 810, 700, 900, 903, 904, 905, 940, 920, 910, 945, 950, 1000, 1010}) {
    venster.NodeKiezen(code);
    // Without this check, a code that opens no page would leave the previous page in place, and
    // its picture would be saved under the wrong name.
    ASSERT_EQ(venster.ActieveCode(), code);
    Bekijken(venster, QStringLiteral("instellingen-%1").arg(code));
    // A page scrolls down, never sideways: at the window's minimum width
    // every group fits beside the tree.
    auto* pagina = qobject_cast<QScrollArea*>(venster.PageControl1->currentWidget());
    // The cast gives null when the page is not a scroll area, and the scroll bar is used right
    // after.
    ASSERT_NE(pagina, nullptr) << code;
    EXPECT_FALSE(pagina->horizontalScrollBar()->isVisible())
        << code << ": " << pagina->widget()->minimumSizeHint().width() << " px for " << pagina->viewport()->width();
  }
  venster.reject();
}

// The pictures the run on the display server keeps.
constexpr const char* kBeelden[] = {"selectie-100",
                                    "selectie-recent-150",
                                    "inloggen-125",
                                    "werknemers-100",
                                    "afsluiten-150",
                                    "verwijderen-125",
                                    "keuze-vinkjes-125",
                                    "keuze-rondjes-150",
                                    "raster-100",
                                    "profielen-125",
                                    "instellingen-database-100",
                                    "instellingen-database-bewerken-150",
                                    "hoofdscherm-gedimd",
                                    "hoofdscherm-tab0",
                                    "hoofdscherm-tab1",
                                    "hoofdscherm-tab2",
                                    "hoofdscherm-backstage",
                                    "hoofdscherm-navigatie-breed",
                                    "hoofdscherm-tegels",
                                    "hoofdscherm-alleen-kassa",
                                    "dagoverzicht-minimum",
                                    "dagoverzicht-vol",
                                    "dashboard-instellingen",
                                    "instellingen-600",
                                    "instellingen-523",
                                    "instellingen-550",
                                    "instellingen-820",
                                    "instellingen-900",
                                    "instellingen-920",
                                    "instellingen-1000"};

// Runs this same program again as a child process on a display of its own. The filter
// "VensterBeeld.*" does not match this suite, VensterBeeldOpX, so the child does not start itself
// again.
TEST(VensterBeeldOpX, TheSameWindowsOnARealXServerWithAWindowManager) {
  const int scherm = VrijScherm();
  ASSERT_GT(scherm, 0);
  const QString display = QStringLiteral(":%1").arg(scherm);
  // The server is declared before the window manager. If a check ends the test early, the QProcess
  // destructors stop the manager first and then the server it is connected to.
  QProcess x;
  x.start(QStringLiteral("Xvfb"), {display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  ASSERT_TRUE(x.waitForStarted()) << "Xvfb is installed by tools/deps";
  QElapsedTimer klok;
  klok.start();
  // A started process is not yet a listening server. Its socket file shows that clients can
  // connect, and is waited for up to ten seconds.
  while (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(scherm)) && klok.elapsed() < 10000)
    QThread::msleep(50);
  ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(scherm))) << "the X server did not start";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  QProcess wm;
  wm.setProcessEnvironment(env);
  wm.start(QStringLiteral("openbox"), {"--sm-disable"});
  ASSERT_TRUE(wm.waitForStarted()) << "openbox is installed by tools/deps";
  // Here false is the good answer: the manager is still running after a second. One that cannot
  // use the display would have ended by then.
  EXPECT_FALSE(wm.waitForFinished(1000)) << "the window manager runs";

  // Only this run's own pictures go: other tests on the display server keep
  // theirs in the same folder at the same time.
  for (const char* naam : kBeelden)
    QFile::remove(AfdrukMap() + "/xcb-" + naam + ".png");
  env.insert("QT_QPA_PLATFORM", "xcb");
  // With a scale factor, the grabbed pictures would have more pixels than the window has logical
  // units, and the points sampled in them would be off.
  env.remove("QT_SCALE_FACTOR");
  QProcess test;
  test.setProcessEnvironment(env);
  // Errors and normal output come in one stream, so the last part shown on a failure holds both.
  test.setProcessChannelMode(QProcess::MergedChannels);
  test.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=VensterBeeld.*"});
  ASSERT_TRUE(test.waitForFinished(300000));
  const QString uitvoer = QString::fromLocal8Bit(test.readAll());
  EXPECT_EQ(test.exitCode(), 0) << uitvoer.right(6000).toStdString();
  // The exit code alone would also be 0 if the filter matched nothing. The number is that of the
  // VensterBeeld tests in this file, so it changes when one is added or removed.
  EXPECT_TRUE(uitvoer.contains("[  PASSED  ] 5 tests")) << uitvoer.right(3000).toStdString();
  // The old pictures were removed before the run, so a file found now was made by it.
  for (const char* naam : kBeelden)
    EXPECT_TRUE(QFileInfo::exists(AfdrukMap() + "/xcb-" + naam + ".png")) << naam;

  // The manager is asked to stop while its server is still there, and the server follows. Each
  // gets up to three seconds.
  wm.terminate();
  wm.waitForFinished(3000);
  x.terminate();
  x.waitForFinished(3000);
}

}  // namespace
