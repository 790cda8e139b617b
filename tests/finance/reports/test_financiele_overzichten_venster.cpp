// The financial overviews window: its items in both modes, the selection
// pages' defaults, choosing and building, the article ticks of the
// customers page, the conditions on a row that is not there, the till
// report's texts and layouts, the print-only road that never shows the
// window, the rights check of the runner, and the keyboard on Xvfb.
#include "catalogue/U_CatalogusVensters.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "finance/U_FinancieelVensters.h"
#include "finance/reports/D_FinancieleOverzichten.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_GridAfdruk.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_NavBar.h"
#include "relations/U_RelatieVensters.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestCups.h"
#include "support/U_TestLezers.h"
#include "support/U_TestLibreOffice.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestWerknemers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace brevanto {
namespace {

using Venster = class TFinancieleOverzichtenDialoog;

// The fixture behind every test of the window. Rij, Factuur and Verkopen write the rows, Maak then
// opens a window in the wanted mode, and Zichtbaar reads back which items it offers. The mode
// travels through the global KassarapportModus rather than an argument, so each test starts and
// ends with that switch off.
class FinancieleOverzichtenVenster : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    FormRunnerWaits() = {1, 1};
    // The switch is a global and outlives a test. Clearing it here as well as in TearDown keeps
    // the starting mode independent of what ran before.
    KassarapportModus = false;
  }
  void TearDown() override {
    // An ASSERT that fails returns from the test at once, so a mode set by the test body can still
    // be on at this point.
    KassarapportModus = false;
    // A test that installed the rights check leaves every form allowed again.
    SetFormRightsCheck({});
    test::TDataModTest::TearDown();
  }
  // Object names of the items that show, in the order of the bar. isVisibleTo asks whether an item
  // would show if the window did, so the answer does not depend on the window itself being on
  // screen.
  static QStringList Zichtbaar(const Venster& v) {
    QStringList namen;
    for (TNavBarItem* item : v.NavBar->Items())
      if (item->isVisibleTo(const_cast<Venster*>(&v)))
        namen << item->objectName();
    return namen;
  }
  // A row written by bound values; the identity the engine gave it.
  qint64 Rij(const QString& tabel, const QString& sleutel, const QList<QPair<QString, TDbValue>>& velden) {
    QStringList namen, vragen;
    QList<TDbValue> waarden;
    // Column names, question marks and values grow in one loop, so the nth mark belongs to the nth
    // column. Table and column names are pasted into the statement and must be the test's own
    // literals; only the values are bound. The list needs at least one field, as neither engine
    // takes an empty column list.
    for (const auto& v : velden) {
      namen << v.first;
      vragen << QStringLiteral("?");
      waarden << v.second;
    }
    Db().Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(tabel, namen.join(QStringLiteral(", ")), vragen.join(QStringLiteral(", "))),
                 waarden);
    // The highest key is the new row's as long as the engine hands out ascending numbers and
    // nothing else writes to the table in between. A row inserted with a lower key of its own
    // would get another row's number back.
    return Waarde(QStringLiteral("SELECT MAX(%1) FROM %2").arg(sleutel, tabel)).ToInt64();
  }
  // An invoice of today for the customer with one line per (article,
  // amount, rate) at the delivery kind.
  void Factuur(qint64 klant, int levering, const QList<std::tuple<qint64, const char*, const char*>>& regels) {
    // A line hangs on its invoice and the invoice on its sale, so the three are written in that
    // order, each using the number returned for the one before. The invoice number follows from
    // the sale's: sale 3 gets 1003, which keeps the numbers distinct.
    const qint64 handeling = Rij("Verkoophandelingen", "Nummer", {{"Klantnr", TDbValue(klant)}});
    const qint64 factuur = Rij("Factuur", "Nummer",
                               {{"Verkoophandelingnr", TDbValue(handeling)},
                                {"Datum", TDbValue(QDate::currentDate())},
                                {"Levering", TDbValue(qint64(levering))},
                                {"Factuurnummer", TDbValue(handeling + 1000)}});
    // Decimal takes ten-thousandths: 10000 is one piece, and "60.5" becomes 605000. The
    // description is "Hoog" on every line, also on one at 9 %, so lines of different rates differ
    // in BTWHoogte and not in their description.
    for (const auto& [artikel, bedrag, tarief] : regels)
      Rij("Factuurartikel", "Nummer",
          {{"FactuurReferentieNummer", TDbValue(factuur)},
           {"Artikelnr", TDbValue(artikel)},
           {"Aantal", TDbValue::Decimal(10000)},
           {"Bedrag", TDbValue::Decimal(Currency::FromText(QString::fromLatin1(bedrag)).Raw())},
           {"BTWHoogte", TDbValue::Decimal(Currency::FromText(QString::fromLatin1(tarief)).Raw())},
           {"BTWOmschrijving", TDbValue(QStringLiteral("Hoog"))}});
  }
  // A group "Fruit" with "Appel" sold at 21 % and 9 % and "Peer" at 21 %
  // to a Belgian customer, and an intra-community sale to a Dutch one.
  void Verkopen() {
    // The group comes first because both articles refer to its number. The amounts include VAT and
    // are picked to give round figures without it: 121 at 21 % and 109 at 9 % are both 100, and
    // 60.5 at 21 % is 50.
    const qint64 groep = Rij("Artikelgroepen", "Artikelgroepnr", {{"Omschrijving", TDbValue(QStringLiteral("Fruit"))}});
    appel_ = NieuwArtikel("Appel", {{"Artikelgroep", TDbValue(groep)}});
    peer_ = NieuwArtikel("Peer", {{"Artikelgroep", TDbValue(groep)}});
    const qint64 be = Rij(
        "Klanten", "Nummer",
        {{"Bedrijfsnaam", TDbValue(QStringLiteral("Belg BV"))}, {"BTWnr", TDbValue(QStringLiteral("BE0123456789"))}});
    const qint64 nl = Rij("Klanten", "Nummer",
                          {{"Bedrijfsnaam", TDbValue(QStringLiteral("Hollander BV"))},
                           {"BTWnr", TDbValue(QStringLiteral("NL123456789B01"))}});
    // Peer is sold under delivery kind 0 and again under kind 1, Appel under kind 0 at two rates.
    // That makes four combinations of article, rate and kind, the number of rows the sold articles
    // overview is expected to have.
    Factuur(be, 0, {{appel_, "121", "21"}, {appel_, "109", "9"}, {peer_, "60.5", "21"}});
    Factuur(nl, 1, {{peer_, "121", "21"}});
  }
  // Article numbers filled by Verkopen and 0 until it has run. A test that looks for one of them
  // in the list of articles has to call Verkopen first.
  qint64 appel_ = 0, peer_ = 0;
  std::unique_ptr<Venster> Maak(bool kassarapport) {
    // Set before the window is constructed and shown, so that the window finds the wanted mode
    // from its first moment.
    KassarapportModus = kassarapport;
    auto v = std::make_unique<Venster>();
    v->show();
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one. The caller gets the window even when it did not become visible in
    // time.
    EXPECT_TRUE(test::WaitUntil([&] { return v->isVisible(); }));
    return v;
  }
};

TEST_P(FinancieleOverzichtenVenster, NormalModeOffersEverythingButTheTillReport) {
  auto v = Maak(false);
  EXPECT_EQ(v->windowTitle(), "Inkoop en verkoopoverzichten");
  EXPECT_TRUE(v->windowState() & Qt::WindowMaximized);
  // The eight items in their order, with their captions.
  QStringList namen, bijschriften;
  for (TNavBarItem* item : v->NavBar->Items()) {
    namen << item->objectName();
    bijschriften << item->text();
  }
  // The list holds all eight items in either mode. The till report's item is hidden in this mode
  // rather than left out, hence eight names here and seven visible ones below.
  EXPECT_EQ(namen, QStringList({"NavBar_Verkochteartikelen", "NavBar_Aftedragenbtw", "NavBar_Btwlisting",
                                "NavBar_Kassarapport", "NavBar_Klanten", "NavBar_Televerenbestellingen",
                                "NavBar_IntrastatRapport", "NavBar_Kassadagverslagen"}));
  EXPECT_EQ(bijschriften, QStringList({"Verkochte artikelen", "Af te dragen BTW", "BTW-listing", "Kassarapport",
                                       "Klanten", "Leverbare backorders", "Intrastat rapport", "Kassadagverslagen"}));
  EXPECT_FALSE(Zichtbaar(*v).contains("NavBar_Kassarapport"));
  EXPECT_EQ(Zichtbaar(*v).size(), 7);
  EXPECT_FALSE(v->Button_KassarapportAfdrukken->isVisibleTo(v.get()));
  EXPECT_EQ(v->Overzicht(), otVerkochteartikelen);
  EXPECT_EQ(v->lblTitel->text(), "Verkochte artikelen");
  EXPECT_FALSE(v->PageControl->tabBar()->isVisible());
  EXPECT_TRUE(v->btnOverzicht->isDefault());
  EXPECT_FALSE(v->btnSluiten->isDefault());
  // In a dialog an auto-default button becomes the default as soon as it has the focus. With that
  // off, Enter keeps belonging to btnOverzicht while the focus is on a control that does not take
  // the key itself.
  EXPECT_FALSE(v->btnSluiten->autoDefault());
  EXPECT_FALSE(v->Action_Exporteren->isEnabled()) << "no result page shows";
}

TEST_P(FinancieleOverzichtenVenster, TillReportModeOffersTheTillReportAlone) {
  auto v = Maak(true);
  EXPECT_EQ(Zichtbaar(*v), QStringList{"NavBar_Kassarapport"});
  EXPECT_TRUE(v->Button_KassarapportAfdrukken->isVisibleTo(v.get()));
  const QList<QAction*> menu = v->Button_KassarapportAfdrukken->menu()->actions();
  ASSERT_EQ(menu.size(), 2);
  EXPECT_EQ(menu.at(0)->text(), "Kassarapport: A4 formaat");
  EXPECT_EQ(menu.at(1)->text(), "Kassarapport: 80mm formaat");
  EXPECT_EQ(v->Button_KassarapportAfdrukken->text(), "Kassarapport afdrukken");
  EXPECT_EQ(v->Overzicht(), otKassarapport);
  EXPECT_EQ(v->lblTitel->text(), "Kassarapport");
  // Closing ends the mode.
  v->btnSluiten->click();
  // Has to be read before the next window is made, since Maak writes the switch itself and would
  // hide what closing did to it.
  EXPECT_FALSE(KassarapportModus);
  auto n = Maak(false);
  EXPECT_FALSE(Zichtbaar(*n).contains("NavBar_Kassarapport"));
}

TEST_P(FinancieleOverzichtenVenster, TheSelectionPagesStartFromToday) {
  auto v = Maak(false);
  const QDate vandaag = QDate::currentDate();
  // Four pages start with the whole calendar year, the till report with today, the daily reports
  // with the past week and the back orders with the coming one. On 15 March 2026 that is 1 January
  // to 31 December, 15 March, 8 to 15 March, and 15 to 22 March.
  for (QDateEdit* van : {v->dtVA_Van, v->dtBTW_Van, v->dtBL_Van, v->dtKL_Van})
    EXPECT_EQ(van->date(), QDate(vandaag.year(), 1, 1)) << van->objectName().toStdString();
  for (QDateEdit* tot : {v->dtVA_Tm, v->dtBTW_Tm, v->dtBL_Tm, v->dtKL_Tm})
    EXPECT_EQ(tot->date(), QDate(vandaag.year(), 12, 31)) << tot->objectName().toStdString();
  EXPECT_EQ(v->dtKR_Van->date(), vandaag);
  EXPECT_EQ(v->dtKR_Tm->date(), vandaag);
  EXPECT_EQ(v->dtDV_Van->date(), vandaag.addDays(-7));
  EXPECT_EQ(v->dtDV_Tm->date(), vandaag);
  // The back order dates are plain text fields, unlike the date editors of the other pages. They
  // are therefore parsed with the user's own date format before comparing, and they can hold a
  // text that is no date.
  const TFormatSettings fs = UserFormatSettings();
  EXPECT_EQ(StrToDate(v->edtBO_Van->text(), fs), vandaag);
  EXPECT_EQ(StrToDate(v->edtBO_Tm->text(), fs), vandaag.addDays(7));
  EXPECT_EQ(v->edtIS_Jaar->text(), QString::number(vandaag.year()));
  EXPECT_EQ(v->cbIS_Maand->currentText(), "1");
  EXPECT_EQ(v->cbIS_Maand->count(), 12);
  EXPECT_EQ(v->edtBL_Landcode->text(), "BE");
  EXPECT_TRUE(v->rbBO_Leverbaar->isChecked());
  for (QCheckBox* c :
       {v->cbVA_Periode, v->cbBTW_Periode, v->cbBL_Periode, v->cbKR_Periode, v->cbKL_Periode, v->cbDV_Periode})
    EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
  // The conditions that need a chosen customer, article, employee or till start unticked. That is
  // why a page can be built straight after choosing it, without any row being selected.
  for (QCheckBox* c : {v->cbVA_Klant, v->cbVA_Artikel, v->cbVA_VerdelingPerKlant, v->cbBTW_Klant, v->cbBTW_Artikel,
                       v->cbKR_Alles, v->cbDV_Werknemer, v->cbDV_Kassa})
    EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
}

TEST_P(FinancieleOverzichtenVenster, ChoosingAnItemShowsItsPageAndBuildingDisablesOverzicht) {
  auto v = Maak(false);
  for (TNavBarItem* item : v->NavBar->Items()) {
    // The hidden till report cannot be chosen in this mode; it has a test of its own.
    if (!item->isVisibleTo(v.get()))
      continue;
    v->NavBar->Click(item);
    EXPECT_EQ(v->lblTitel->text(), item->text());
    // From the second round on, these checks also show that choosing an item undoes the previous
    // build: the round before ended with a result on screen, the button off and exporting on.
    EXPECT_TRUE(v->btnOverzicht->isEnabled());
    EXPECT_FALSE(v->ResultaatGetoond());
    EXPECT_FALSE(v->Action_Exporteren->isEnabled());
    // Every condition off that needs a row: the build runs.
    v->OverzichtMaken();
    // Button and action are separate objects, so both are checked. They stay off until an item is
    // chosen again, which prevents the same selection from being built twice in a row.
    EXPECT_FALSE(v->btnOverzicht->isEnabled()) << item->objectName().toStdString();
    EXPECT_FALSE(v->Action_Overzicht->isEnabled());
    EXPECT_EQ(VorderingNesting(), 0) << "the progress window closed";
    EXPECT_TRUE(v->ResultaatGetoond()) << item->objectName().toStdString();
    EXPECT_TRUE(v->Action_Exporteren->isEnabled());
  }
  // The scope is not cleared inside the loop, so this covers the builds of all visible items
  // together.
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(FinancieleOverzichtenVenster, TheTillReportModeBuildsItsReport) {
  auto v = Maak(true);
  ASSERT_EQ(v->Overzicht(), otKassarapport);
  EXPECT_TRUE(v->btnOverzicht->isEnabled());
  v->btnOverzicht->click();
  EXPECT_TRUE(v->ResultaatGetoond());
  EXPECT_FALSE(v->btnOverzicht->isEnabled());
  EXPECT_EQ(VorderingNesting(), 0);
  TcxGridDBTableView* kr = v->Grid_Kassarapport->ActiveView();
  // Type is the outer level and sorts descending, Kassa lies within it. Descending is also the
  // order in which the printing test expects the two kinds on paper: Verkopen before Betalingen.
  ASSERT_EQ(kr->GroupLevels().size(), 2);
  EXPECT_EQ(kr->GroupLevels().at(0).field, "Type");
  EXPECT_TRUE(kr->GroupLevels().at(0).descending);
  EXPECT_EQ(kr->GroupLevels().at(1).field, "Kassa");
  EXPECT_FALSE(kr->ShowFooter) << "the till report has no grid footer";
  EXPECT_TRUE(kr->ShowGroupFooters);
  // Choosing the item again lets it build again.
  v->NavBar->Click(v->NavBar_Kassarapport);
  EXPECT_TRUE(v->btnOverzicht->isEnabled());
  EXPECT_FALSE(v->ResultaatGetoond());
}

TEST_P(FinancieleOverzichtenVenster, AConditionOnARowThatIsNotThereBuildsNothing) {
  Db().Execute("DELETE FROM Klanten");
  Db().Execute("DELETE FROM Artikels");
  Db().Execute("DELETE FROM Werknemers");
  Db().Execute("DELETE FROM Kassas");
  // The rows were deleted by direct statements, past the data module's datasets, which may still
  // hold rows read earlier. Reading them again leaves them without a current row, the state this
  // test is about.
  for (TDataSet* t : {static_cast<TDataSet*>(Dm().Klanten_Table), static_cast<TDataSet*>(Dm().Artikels_Table),
                      static_cast<TDataSet*>(Dm().Werknemers_Table), static_cast<TDataSet*>(Dm().Kassas_Table)}) {
    if (!t->Active())
      t->Open();
    t->Refresh();
  }
  auto v = Maak(false);
  // Each tick with the message it must give when its table is empty. Customer and article give the
  // same number on both pages that have them: 32750 and 32751.
  const struct {
    tOverzichtType soort;
    QCheckBox* vak;
    int bericht;
  } gevallen[] = {{otVerkochteartikelen, v->cbVA_Klant, 32750},    {otVerkochteartikelen, v->cbVA_Artikel, 32751},
                  {otAftedragenbtw, v->cbBTW_Klant, 32750},        {otAftedragenbtw, v->cbBTW_Artikel, 32751},
                  {otKassadagverslagen, v->cbDV_Werknemer, 32761}, {otKassadagverslagen, v->cbDV_Kassa, 32762}};
  for (const auto& g : gevallen) {
    scope->Clear();
    v->Kiezen(g.soort);
    g.vak->setChecked(true);
    // The answer has to be ready before the build, because the message comes up inside
    // OverzichtMaken.
    scope->AnswerButton(1);
    v->OverzichtMaken();
    EXPECT_EQ(scope->MessageNumbers(), QStringList{QString::number(g.bericht)});
    EXPECT_FALSE(v->ResultaatGetoond()) << "nothing built";
    EXPECT_EQ(VorderingNesting(), 0);
    // Neighbouring cases share a page. With the customer's tick left on, the article's case would
    // run into the customer's condition as well, and the list of messages would no longer be its
    // own.
    g.vak->setChecked(false);
  }
}

TEST_P(FinancieleOverzichtenVenster, IntrastatYearThatIsNoYearAndBackOrderDatesThatAreNoDates) {
  auto v = Maak(false);
  v->Kiezen(otIntrastat);
  // A text that is no number, a year that is too low and one that is too high; each must give the
  // same single message.
  for (const char* jaar : {"abc", "0", "99999"}) {
    scope->Clear();
    // Chosen again in every round, so that each text is tried from the selection page and not from
    // whatever the round before left behind.
    v->Kiezen(otIntrastat);
    v->edtIS_Jaar->setText(QString::fromLatin1(jaar));
    scope->AnswerButton(1);
    v->OverzichtMaken();
    EXPECT_EQ(scope->MessageNumbers(), QStringList{"32760"}) << jaar;
    EXPECT_FALSE(v->ResultaatGetoond());
  }
  v->Kiezen(otTeleverenbestellingen);
  v->rbBO_Backorders->setChecked(true);
  // The first text is shaped like a date but names a day that does not exist: February 2024 had 29
  // days. Only the number of dialogs is checked here, not which message it is.
  for (const char* tekst : {"31-02-2024", "abc", ""}) {
    scope->Clear();
    v->Kiezen(otTeleverenbestellingen);
    v->edtBO_Van->setText(QString::fromLatin1(tekst));
    scope->AnswerButton(1);
    v->OverzichtMaken();
    EXPECT_EQ(scope->Dialogs().size(), 1) << tekst;
    EXPECT_FALSE(v->ResultaatGetoond()) << tekst;
    EXPECT_EQ(VorderingNesting(), 0);
  }
  // The first choice does not read the dates.
  v->Kiezen(otTeleverenbestellingen);
  v->rbBO_Leverbaar->setChecked(true);
  v->OverzichtMaken();
  EXPECT_TRUE(v->ResultaatGetoond());
}

TEST_P(FinancieleOverzichtenVenster, TheArticleTicksAreASetEmptiedEachTimeThePageShows) {
  const int a = NieuwArtikel("Appel");
  const int b = NieuwArtikel("Banaan", {{"Maat", QString("kg")}});
  NieuwArtikel("Citroen");
  auto v = Maak(false);
  v->Kiezen(otKlanten);
  QTableView* lijst = v->View_Artikelen;
  ASSERT_NE(lijst->model(), nullptr);
  const int rijen = lijst->model()->rowCount();
  // At least three and not exactly three, as the administration may hold articles of its own
  // besides the ones added here.
  ASSERT_GE(rijen, 3);
  // The tick column stands first and is the last of the model.
  const int vink = lijst->model()->columnCount() - 1;
  EXPECT_EQ(lijst->horizontalHeader()->visualIndex(vink), 0);
  QStringList koppen;
  for (int c = 0; c < vink; ++c)
    koppen << lijst->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_TRUE(koppen.contains("Maat/eenheid")) << koppen.join(",").toStdString();
  // The row of an article by its number, found through the caption of the column, so that neither
  // the sorting nor the column order matters. Gives -1 when the article is not in the list, which
  // would make an invalid index of the calls below; hence the check first.
  auto rijVan = [&](int nummer) {
    const int kolom = koppen.indexOf("Nummer");
    for (int r = 0; r < rijen; ++r)
      if (lijst->model()->index(r, kolom).data(Qt::EditRole).toInt() == nummer)
        return r;
    return -1;
  };
  ASSERT_GE(rijVan(a), 0);
  // A click on the box and the space bar each tick at once.
  EXPECT_TRUE(lijst->model()->setData(lijst->model()->index(rijVan(a), vink), Qt::Checked, Qt::CheckStateRole));
  lijst->setFocus();
  // The current cell is in the first model column and not in the tick column: the space bar works
  // on the row, wherever in it the cursor stands.
  lijst->setCurrentIndex(lijst->model()->index(rijVan(b), 0));
  QKeyEvent spatie(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(lijst, &spatie);
  EXPECT_EQ(v->AangevinkteArtikelen(), QSet<int>({a, b}));
  EXPECT_EQ(lijst->model()->index(rijVan(b), vink).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  // The same key press sent a second time takes the tick off again, so only article a, ticked
  // through the model, remains.
  QApplication::sendEvent(lijst, &spatie);
  EXPECT_EQ(v->AangevinkteArtikelen(), QSet<int>({a}));
  // Shown again: nothing ticked.
  v->Kiezen(otVerkochteartikelen);
  v->Kiezen(otKlanten);
  EXPECT_TRUE(v->AangevinkteArtikelen().isEmpty());
  // The set and the boxes are two views of the same ticks. Checking both catches a set that was
  // emptied while the list still draws the old mark.
  EXPECT_EQ(lijst->model()->index(rijVan(a), vink).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_P(FinancieleOverzichtenVenster, TheTillReportsTextsAndLayouts) {
  // The title and the "Opgemaakt door" line are built from these session values, not from
  // arguments, so they have to be set before the texts are asked for.
  LoggedInEmployeeNumber = 7;
  LoggedInEmployeeName = QStringLiteral("kassier");
  HuidigeKassaOmschrijving = QStringLiteral("Kassa voor");
  const TFormatSettings fs = UserFormatSettings();
  const QDate van(2026, 3, 1), tot(2026, 3, 2);
  const QString periode = KassarapportPeriodeTekst(van, tot);
  EXPECT_EQ(periode, FormatDate(fs.ShortDateFormat, van, fs) + " t/m " + FormatDate(fs.ShortDateFormat, tot, fs));
  EXPECT_EQ(KassarapportTitel(periode), "Kassarapport - 7 / kassier - Kassa voor (" + periode + ")");
  EXPECT_EQ(KassarapportOpgemaaktDoor(), "Opgemaakt door kassier");
  auto v = Maak(true);
  // The argument chooses the layout: false for A4, true for the 80 mm receipt. Both are compared
  // field by field because the sizes decide what fits on the paper.
  const TGridPrintLink& a4 = v->KassarapportLink(false);
  EXPECT_EQ(a4.Page.PaperCode, 9);
  EXPECT_EQ(a4.Page.PaperWidth, 210.0);
  EXPECT_EQ(a4.Page.PaperHeight, 297.0);
  for (double m : {a4.Page.MarginLeft, a4.Page.MarginRight, a4.Page.MarginTop, a4.Page.MarginBottom})
    EXPECT_EQ(m, 12.7);
  EXPECT_EQ(a4.Page.Header, 6.35);
  EXPECT_EQ(a4.Page.Footer, 6.35);
  EXPECT_EQ(a4.PageHeader[2], kGridVeldDatumTijd);
  EXPECT_EQ(a4.PageFooter[2], kGridVeldPaginaVan);
  const TGridPrintLink& bon = v->KassarapportLink(true);
  EXPECT_EQ(bon.Page.PaperCode, 256);
  EXPECT_EQ(bon.Page.PaperWidth, 80.0);
  EXPECT_EQ(bon.Page.PaperHeight, 297.0);
  // With 4.243 mm on either side, 71.514 mm of the 80 mm is left to print on. The printing test
  // looks at the right margin in the finished page.
  EXPECT_EQ(bon.Page.MarginLeft, 4.243);
  EXPECT_EQ(bon.Page.MarginRight, 4.243);
  EXPECT_EQ(bon.Page.MarginTop, 9.2);
  EXPECT_EQ(bon.Page.MarginBottom, 5.006);
  EXPECT_EQ(bon.Page.Header, 5.005);
  EXPECT_EQ(bon.Page.Footer, 5.006);
  EXPECT_EQ(bon.PageHeader[2], kGridVeldDatumTijd);
  // The receipt has no page number at the right of its footer, where the A4 layout has page n of
  // m.
  EXPECT_TRUE(bon.PageFooter[2].isEmpty());
  // Neither layout prints a grid footer, which agrees with the till report's view having none.
  for (const TGridPrintLink* l : {&a4, &bon}) {
    EXPECT_TRUE(l->Shading);
    EXPECT_FALSE(l->PrintFooter);
  }
}

TEST_P(FinancieleOverzichtenVenster, ThePrintOnlyRoadNeverShowsTheWindowAndClearsTheSwitch) {
  // No print queue is installed here: the print layer says so.
  scope->AcceptInformation(32790);
  for (bool tachtig : {true, false}) {
    KassarapportMakenEnAfdrukken(tachtig);
    EXPECT_FALSE(KassarapportModus);
    EXPECT_TRUE(scope->Forms().isEmpty()) << "never shown";
    // Handles what the call left in the event queue before the top-level widgets are searched for
    // a window that stayed behind.
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
      EXPECT_EQ(qobject_cast<Venster*>(w), nullptr) << "freed";
  }
  // The back office then opens the window with all its normal items.
  QStringList zichtbaar;
  // The answer is set up before the window opens. The function runs while the dialog is still
  // there and copies the names out, because the window no longer exists once the runner has
  // returned.
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& d) { zichtbaar = Zichtbaar(static_cast<Venster&>(d)); });
  ::brevanto::TFinancieleOverzichtenDialoog(false);
  EXPECT_EQ(zichtbaar.size(), 7);
  EXPECT_FALSE(zichtbaar.contains("NavBar_Kassarapport"));
  EXPECT_EQ(FinancieleOverzichtenDialoog, nullptr);
}

TEST_P(FinancieleOverzichtenVenster, TheRunnerOpensInTheModeItIsAskedAndClearsIt) {
  QStringList zichtbaar;
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& d) { zichtbaar = Zichtbaar(static_cast<Venster&>(d)); });
  // The caller sets the switch as well as passing the mode. The runner must leave it off
  // afterwards whatever it was before, which is checked below.
  KassarapportModus = true;
  ::brevanto::TFinancieleOverzichtenDialoog(true);
  EXPECT_EQ(zichtbaar, QStringList{"NavBar_Kassarapport"});
  EXPECT_FALSE(KassarapportModus);
  EXPECT_EQ(scope->Forms(), QStringList{"FinancieleOverzichtenDialoog"});
}

TEST_P(FinancieleOverzichtenVenster, WithoutTheReportsRightTheWindowDoesNotOpen) {
  // Installs the check for all forms, not only for this window; TearDown takes it away again.
  RechtencontroleInstalleren();
  test::WerknemerToevoegen({8, "Verkoper", QString(), true, false, QString(), false});
  Db().Execute("UPDATE Werknemers SET " + UserRightColumn(urtFinancereports) + " = FALSE WHERE Nummer = 8");
  // Rights are read into memory here, so the column has to be changed before this call. An update
  // made later would not be noticed until the rights are read again.
  brModulesEnRechten().GetUserrights(8);
  for (bool kassa : {false, true}) {
    scope->Clear();
    scope->AnswerButton(1);
    KassarapportModus = kassa;
    // This calls the runner function. A function hides a class of the same name, which is why the
    // alias Venster at the top has to say "class". A refused window gives 0, the same for both
    // modes.
    EXPECT_EQ(::brevanto::TFinancieleOverzichtenDialoog(kassa), 0);
    EXPECT_EQ(scope->MessageNumbers(), QStringList{"31090"});
    ASSERT_EQ(scope->Dialogs().size(), 1);
    EXPECT_TRUE(scope->Forms().isEmpty());
    EXPECT_FALSE(KassarapportModus) << "a refused window leaves no mode behind";
  }
  // The back orders ask the same right.
  scope->Clear();
  scope->AnswerButton(1);
  LeverbareBackordersTonen(-1);
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"31090"});
  EXPECT_EQ(FinancieleOverzichtenDialoog, nullptr);
  // The print-only road asks no right (here it only says that no print
  // queue is installed).
  scope->Clear();
  // This message now counts as expected. It also proves that the call got as far as printing, past
  // the point where a rights check would have stopped it.
  scope->AcceptInformation(32790);
  KassarapportMakenEnAfdrukken(true);
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"32790"});
  // The rights of employee 8 sit in an object that is not the test's own, so they are dropped
  // before the next test.
  brModulesEnRechten().Clear();
}

TEST_P(FinancieleOverzichtenVenster, TheBackOrdersOpenOnTheirPageBuilt) {
  bool gebouwd = false;
  tOverzichtType soort = otNone;
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& d) {
    auto& v = static_cast<Venster&>(d);
    soort = v.Overzicht();
    // Both halves are needed: a result page on screen, and the button off as a build leaves it.
    gebouwd = v.ResultaatGetoond() && !v.btnOverzicht->isEnabled();
  });
  LeverbareBackordersTonen(-1);
  EXPECT_EQ(soort, otTeleverenbestellingen);
  EXPECT_TRUE(gebouwd);
  EXPECT_EQ(FinancieleOverzichtenDialoog, nullptr);
}

// Collects what would have been opened through the desktop.
class TOpener : public QObject {
  Q_OBJECT
 public:
  // Catches every file address the program opens through QDesktopServices, so no real application
  // starts during the test. The slot is found by its name as text: it has to stay a slot called
  // "Open" that takes one QUrl.
  TOpener() { QDesktopServices::setUrlHandler("file", this, "Open"); }
  // The handler would otherwise keep pointing at an object that is gone.
  ~TOpener() override { QDesktopServices::unsetUrlHandler("file"); }
  QStringList files;
 public slots:
  // Kept as local paths, the form in which Exporteren returns its files, so that the two lists can
  // be compared directly.
  void Open(const QUrl& url) { files << url.toLocalFile(); }
};

// The rows of a sheet as LibreOffice Calc reads them, converted to CSV.
QStringList SheetRijen(test::TLibreOffice& calc, const QString& xlsx) {
  const QString csv = calc.Convert(xlsx, QStringLiteral("csv"));
  EXPECT_FALSE(csv.isEmpty()) << calc.Log().toStdString();
  QFile f(csv);
  // A failed conversion has been reported just above; the empty list then lets the caller's own
  // checks fail instead of reading nothing.
  if (!f.open(QIODevice::ReadOnly))
    return {};
  QStringList rijen = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Trimming also removes a carriage return at the end of the line. All quotes go, so a comma
  // inside a cell can no longer be told from a separator; the checks therefore look for texts and
  // do not count columns.
  for (QString& r : rijen)
    r = r.trimmed().remove(QLatin1Char('"'));
  return rijen;
}

TEST_P(FinancieleOverzichtenVenster, TheOverviewsShowTheirGroupsAndExportEachGridInOrder) {
  Verkopen();
  test::TLibreOffice calc;
  ASSERT_TRUE(calc.Ready());
  TOpener opener;
  auto v = Maak(false);

  // Sold articles: one row per article and rate, in the group of the
  // article group, every group open and the first row current.
  v->Kiezen(otVerkochteartikelen);
  v->OverzichtMaken();
  ASSERT_TRUE(v->ResultaatGetoond());
  TcxGridDBTableView* va = v->Grid_Verkochteartikelen->ActiveView();
  ASSERT_EQ(va->GroupLevels().size(), 2);
  EXPECT_EQ(va->GroupLevels().at(0).field, "Artikelgroepnaam");
  EXPECT_EQ(va->GroupLevels().at(1).field, "Categorienaam");
  // The first visible row is the outer group's heading and not an article, and it is open. Focus
  // starts on that heading.
  EXPECT_TRUE(va->IsGroupRow(0));
  EXPECT_TRUE(va->IsExpanded(0));
  EXPECT_EQ(va->currentIndex().row(), 0);
  EXPECT_TRUE(va->ColumnVisible("Omschrijving"));
  EXPECT_FALSE(va->ColumnVisible("Artikelcode")) << "hidden but available";
  EXPECT_EQ(va->ColumnCaption("SUM OF Aantal"), "Aantal");
  EXPECT_EQ(v->Tabel(v->Grid_Verkochteartikelen)->RecordCount(), 4) << "Appel at two rates, Peer at two kinds";
  QStringList bestanden = v->Exporteren();
  ASSERT_EQ(bestanden.size(), 1);
  EXPECT_EQ(opener.files, bestanden) << "opened";
  EXPECT_TRUE(bestanden.first().endsWith(".xlsx"));
  QStringList rijen = SheetRijen(calc, bestanden.first());
  EXPECT_TRUE(rijen.filter("Fruit").size() >= 1) << rijen.join("|").toStdString();
  EXPECT_EQ(rijen.filter("Appel").size(), 2) << rijen.join("|").toStdString();
  EXPECT_EQ(rijen.filter("Peer").size(), 2) << rijen.join("|").toStdString();

  // VAT to pay: the VAT grid on its tab, then the intra-community grid,
  // each its own file.
  v->Kiezen(otAftedragenbtw);
  EXPECT_FALSE(v->Action_Exporteren->isEnabled()) << "the selection page shows";
  v->OverzichtMaken();
  EXPECT_EQ(v->PageControl_BTW->currentIndex(), 0);
  EXPECT_EQ(v->PageControl_BTW->tabText(0), "Af te dragen BTW");
  TcxGridDBTableView* btw = v->Grid_Aftedragenbtw->ActiveView();
  ASSERT_EQ(btw->GroupLevels().size(), 2);
  EXPECT_EQ(btw->GroupLevels().at(0).field, "BTWI");
  EXPECT_EQ(btw->GroupLevels().at(1).field, "BTWOmschrijving");
  EXPECT_EQ(btw->GroupSummary("BTWBedrag"), TDataSet::agSum);
  EXPECT_EQ(btw->Summary("Bedrag"), TDataSet::agSum);
  EXPECT_TRUE(btw->ShowFooter);
  // Emptied so that the comparison below is about this export alone and not also about the file of
  // the sold articles.
  opener.files.clear();
  bestanden = v->Exporteren();
  ASSERT_EQ(bestanden.size(), 2);
  EXPECT_EQ(opener.files, bestanden);
  EXPECT_NE(bestanden.at(0), bestanden.at(1));
  // The second file is the intra-community grid. It holds only the Dutch customer's sale,
  // delivered under kind 1; the Belgian sales have kind 0.
  rijen = SheetRijen(calc, bestanden.at(1));
  EXPECT_EQ(rijen.filter("NL123456789B01").size(), 1) << rijen.join("|").toStdString();
  EXPECT_TRUE(rijen.contains("NL123456789B01,100"))
      << "121.00 with VAT is 100.00 without: " << rijen.join("|").toStdString();

  // The VAT listing of "BE": the Belgian customer alone.
  v->Kiezen(otBtwlisting);
  v->OverzichtMaken();
  TMemTable* listing = v->Tabel(v->Grid_Btwlisting);
  ASSERT_TRUE(listing->Active());
  // Two customers bought something, but the page's country code starts as "BE" and the other VAT
  // number begins with NL.
  EXPECT_EQ(listing->RecordCount(), 1);
  EXPECT_EQ(listing->FieldByName("Bedrijfsnaam").AsString(), "Belg BV");
  EXPECT_TRUE(v->Grid_Btwlisting->ActiveView()->ColumnVisible("Adres"));
  EXPECT_FALSE(v->Grid_Btwlisting->ActiveView()->ColumnVisible("Nummer"));

  // Customers: nothing ticked gives an empty grid and no file; Peer ticked
  // gives both customers.
  v->Kiezen(otKlanten);
  v->OverzichtMaken();
  EXPECT_TRUE(v->ResultaatGetoond());
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "no error";
  TMemTable* klanten = v->Tabel(v->Grid_Klanten);
  // Nothing ticked may leave the table never opened or opened without rows; both show as an empty
  // grid.
  EXPECT_TRUE(!klanten->Active() || klanten->IsEmpty());
  v->Kiezen(otKlanten);
  QAbstractItemModel* lijst = v->View_Artikelen->model();
  const int vink = lijst->columnCount() - 1;
  // Looks up the "Nummer" column by its caption and ticks the row with Peer's number. The tick
  // column itself is left out of the search, as it is the last one of the model.
  for (int r = 0; r < lijst->rowCount(); ++r)
    for (int c = 0; c < vink; ++c)
      if (lijst->headerData(c, Qt::Horizontal).toString() == "Nummer" &&
          lijst->index(r, c).data(Qt::EditRole).toLongLong() == peer_)
        lijst->setData(lijst->index(r, vink), Qt::Checked, Qt::CheckStateRole);
  ASSERT_EQ(v->AangevinkteArtikelen().size(), 1);
  v->OverzichtMaken();
  ASSERT_TRUE(klanten->Active());
  // Peer was sold to both customers. Appel went to the Belgian one only and would have given a
  // single row.
  EXPECT_EQ(klanten->RecordCount(), 2);
  EXPECT_EQ(v->Grid_Klanten->ActiveView()->ColumnCaption("Email"), "E-mail");
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

// The till report of today on the capture queue, on A4 and on an 80 mm
// receipt, as the till screens print it: the print dialog first, the title
// and the footer as the layouts have them, sales before payments.
TEST_P(FinancieleOverzichtenVenster, TheTillReportPrintsOnBothLayouts) {
  test::TTestCups cups;
  ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
  ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Kassa"))) << cups.Error().toStdString();
  cups.ClientenVanDitProces();
  const qint64 kassa = Rij("Kassas", "Nummer", {{"Omschrijving", TDbValue(QStringLiteral("Kassa voor"))}});
  LoggedInEmployeeNumber = 7;
  LoggedInEmployeeName = QStringLiteral("kassier");
  // The rows below are written for this same till, so that the report of the current till finds
  // them.
  HuidigeKassanummer = static_cast<int>(kassa);
  HuidigeKassaOmschrijving = QStringLiteral("Kassa voor");
  // A hundred article groups sold on one receipt each, and the receipts'
  // payments with a rounding of -0.02.
  for (int g = 1; g <= 100; ++g) {
    const QString naam = QStringLiteral("Groep %1").arg(g, 2, 10, QLatin1Char('0'));
    const qint64 groep = Rij("Artikelgroepen", "Artikelgroepnr", {{"Omschrijving", TDbValue(naam)}});
    const qint64 artikel = NieuwArtikel("Artikel " + naam, {{"Artikelgroep", TDbValue(groep)}});
    const qint64 bon = Rij("Factuur", "Nummer",
                           {{"Datum", TDbValue(QDate::currentDate())},
                            {"Factuurnummer", TDbValue(qint64(5000 + g))},
                            {"Kassanummer", TDbValue(kassa)},
                            {"Personeelnummer", TDbValue(qint64(7))}});
    Rij("Factuurartikel", "Nummer",
        {{"FactuurReferentieNummer", TDbValue(bon)},
         {"Artikelnr", TDbValue(artikel)},
         {"Aantal", TDbValue::Decimal(10000)},
         {"Bedrag", TDbValue::Decimal(100000)},
         {"BTWHoogte", TDbValue::Decimal(210000)}});
  }
  // Amounts in ten-thousandths again: -200 is the rounding of -0.02 and -10000 is -1.00. Both
  // payments belong to the first receipt, number 5001.
  for (const auto& [soort, bedrag] : {std::pair{-2, -200}, std::pair{-1, -10000}})
    Rij("Verkoopbetalingen", "Nummer",
        {{"Kassanr", TDbValue(kassa)},
         {"Datum", TDbValue(QDate::currentDate())},
         {"Tijd", TDbValue(QTime(12, 0))},
         {"Factuurnr", TDbValue(qint64(5001))},
         {"Kassabetalingnr", TDbValue(qint64(soort))},
         {"Bedragbetaald", TDbValue::Decimal(bedrag)}});
  const TFormatSettings fs = UserFormatSettings();
  const QString titel = "Kassarapport - 7 / kassier - Kassa voor (" +
                        KassarapportPeriodeTekst(QDate::currentDate(), QDate::currentDate()) + ")";

  {
    // Hidden, as the print-only road makes it.
    KassarapportModus = true;
    Venster verborgen;
    verborgen.OverzichtMaken();
    TcxGridDBTableView* kr = verborgen.Grid_Kassarapport->ActiveView();
    EXPECT_EQ(kr->GroupLevels().size(), 2);
    EXPECT_TRUE(kr->Grouped());
    EXPECT_TRUE(kr->IsGroupRow(0));
    // This window is neither closed by its button nor opened by the runner, so the test has to
    // clear the switch itself. The block then frees the window before the printing starts.
    KassarapportModus = false;
  }
  QString vorige;
  for (bool tachtig : {false, true}) {
    SCOPED_TRACE(tachtig ? "80 mm" : "A4");
    scope->Clear();
    // The queue keeps the jobs of earlier rounds. Counting them beforehand lets the wait below
    // recognise the new one.
    const qsizetype voor = cups.OntvangenJobs().size();
    // Stands in for the user: chooses the capture queue in the print dialog and accepts it.
    // Without this choice the job would not be sure to end up in the queue that is read below.
    scope->AnswerForm(QDialog::Accepted,
                      [](QDialog& d) { static_cast<QPrintDialog&>(d).printer()->setPrinterName("Kassa"); });
    KassarapportMakenEnAfdrukken(tachtig);
    EXPECT_EQ(scope->Forms(), QStringList{"PrintDialog"}) << "the print dialog first, never the window";
    EXPECT_FALSE(KassarapportModus);
    ASSERT_TRUE(test::WaitUntil([&] { return cups.OntvangenJobs().size() > voor; }, 20000));
    const int job = cups.OntvangenJobs().last();
    // A job can be listed before its document has come in completely, so this waits for the whole
    // of it before reading.
    ASSERT_TRUE(cups.JobOntvangen(job, 10000));
    EXPECT_EQ(cups.JobGegevens(job).titel, titel);
    const QString pdf = cups.JobDocument(job);
    const QString info = test::PdfInfo(pdf);
    const QRegularExpressionMatch maat =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    ASSERT_TRUE(maat.hasMatch()) << info.toStdString();
    // The size is given in points, 72 to an inch of 25.4 mm: 80 mm is 226.8, 210 mm is 595.3 and
    // 297 mm is 841.9. One point of rounding is allowed.
    EXPECT_NEAR(maat.captured(1).toDouble(), tachtig ? 226.8 : 595.3, 1) << info.toStdString();
    EXPECT_NEAR(maat.captured(2).toDouble(), tachtig ? 841.9 : 841.9, 1) << info.toStdString();
    const QRegularExpressionMatch pag = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(pag.hasMatch());
    const int paginas = pag.captured(1).toInt();
    const QString tekst = test::PdfTekst(pdf);
    // Each page of the text ends with a form feed. Skipping empty parts drops the piece after the
    // last one, so the number of parts can be held against the page count of the document.
    const QStringList bladen = tekst.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    EXPECT_EQ(bladen.size(), paginas);
    for (const QString& blad : bladen) {
      const QStringList regels = blad.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
      ASSERT_FALSE(regels.isEmpty());
      if (tachtig) {
        EXPECT_FALSE(blad.contains(titel)) << "no title on the receipt";
      } else {
        // Only the start of the line is compared, because the date and time stand at the right of
        // the same header.
        EXPECT_TRUE(regels.first().trimmed().startsWith(titel)) << regels.first().toStdString();
      }
      EXPECT_TRUE(regels.last().contains("Opgemaakt door kassier")) << regels.last().toStdString();
    }
    EXPECT_GT(paginas, 1) << "a hundred groups fill more than a page";
    EXPECT_TRUE(tekst.contains("Afronding")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(FormatFloat(u"#,##0.00", Currency::FromRaw(-200), fs))) << tekst.toStdString();
    EXPECT_LT(tekst.indexOf("Verkopen"), tekst.indexOf("Betalingen")) << "sales first";
    // indexOf gives -1 for a text that is missing, and that would satisfy the comparison above.
    // This check makes sure "Verkopen" was really found.
    EXPECT_GE(tekst.indexOf("Verkopen"), 0) << tekst.left(3000).toStdString();
    EXPECT_LT(tekst.indexOf("Groep 01"), tekst.indexOf("Groep 99"));
    // With three pages this looks for a 1, something without digits, and a 3 at the end of a line.
    // It thus checks both the page number and the total without fixing the word between them.
    if (!tachtig)
      EXPECT_TRUE(tekst.contains(
          QRegularExpression(QStringLiteral("\\b1\\D+%1\\s*$").arg(paginas), QRegularExpression::MultilineOption)))
          << "page n of m";
    // Nothing drawn in the 80 mm receipt's right margin.
    if (tachtig) {
      const QStringList beelden = test::PdfPaginaBeelden(pdf, 150, admin.Folder());
      ASSERT_FALSE(beelden.isEmpty());
      const QImage beeld(beelden.first());
      // The margin in pixels at 150 dots per inch: 4.243 / 25.4 * 150 is 25.06, so 25. The loop
      // starts two pixels further in, which leaves room for smoothed edges, and demands pure white
      // in every pixel up to the paper's edge.
      const int rand = qRound(4.243 / 25.4 * 150);
      for (int x = beeld.width() - rand + 2; x < beeld.width(); ++x)
        for (int y = 0; y < beeld.height(); ++y)
          ASSERT_EQ(beeld.pixelColor(x, y).lightness(), 255) << x << "," << y;
    }
    EXPECT_NE(tekst, vorige);
    vorige = tekst;
  }
}

// "&Selecteren..." runs the command whose window positions the data
// module's row; the page then shows that row read-only.
TEST_P(FinancieleOverzichtenVenster, SelecterenRunsTheCommandOfItsRowAndShowsTheRow) {
  ASSERT_NE(CentralModule, nullptr);
  Rij("Kassas", "Nummer", {{"Omschrijving", TDbValue(QStringLiteral("Kassa voor"))}});
  // The till was inserted past the dataset, so it has to be read again before First can stand on
  // it. The last check of the test expects this row's description.
  Dm().Kassas_Table->Refresh();
  Dm().Kassas_Table->First();
  auto v = Maak(false);
  const struct {
    tOverzichtType soort;
    QPushButton* knop;
    QLineEdit* tekst;
  } gevallen[] = {{otVerkochteartikelen, v->btnVA_Klant, v->edtVA_Klant},
                  {otVerkochteartikelen, v->btnVA_Artikel, v->edtVA_Artikel},
                  {otAftedragenbtw, v->btnBTW_Klant, v->edtBTW_Klant},
                  {otAftedragenbtw, v->btnBTW_Artikel, v->edtBTW_Artikel},
                  {otKassadagverslagen, v->btnDV_Werknemer, v->edtDV_Werknemer},
                  {otKassadagverslagen, v->btnDV_Kassa, v->edtDV_Kassa}};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.knop->objectName().toStdString());
    scope->Clear();
    v->Kiezen(g.soort);
    EXPECT_EQ(g.knop->text(), "&Selecteren...");
    EXPECT_TRUE(g.tekst->isReadOnly());
    // The click opens a window that waits for an answer, so the answer must be there first.
    // Rejecting it closes the window without a choice being made in it.
    scope->AnswerForm(QDialog::Rejected);
    g.knop->click();
    EXPECT_EQ(scope->Forms().size(), 1) << "the command's window";
  }
  EXPECT_TRUE(v->edtDV_Kassa->text().endsWith("Kassa voor")) << v->edtDV_Kassa->text().toStdString();
  // The windows the commands keep for the run go with the administration.
  v.reset();
  // Deleted after the overviews window is gone. Deleting a null pointer does nothing, so this also
  // holds when a command did not leave a window behind.
  delete ArtikelenDialoog;
  delete KlantenDialoog;
}

// A back order's double click positions the data module on its sale and
// opens the sales window on it; then the back orders are built again.
TEST_P(FinancieleOverzichtenVenster, ABackOrdersDoubleClickOpensItsSale) {
  ASSERT_NE(CentralModule, nullptr);
  const qint64 klant = Rij("Klanten", "Nummer", {{"Bedrijfsnaam", TDbValue(QStringLiteral("Klant BV"))}});
  const qint64 artikel = NieuwArtikel("Schroef", {{"Voorraad", TDbValue::Decimal(50000)}});
  const qint64 handeling = Rij("Verkoophandelingen", "Nummer",
                               {{"Klantnr", TDbValue(klant)},
                                {"Type", TDbValue(QStringLiteral("Bestelling"))},
                                {"NogBehandelen", TDbValue(true)},
                                {"Datum", TDbValue(QDate::currentDate())}});
  // Ordered 5 and delivered 2 leaves 3 open, and the article has 5 in stock, so the order can be
  // delivered and appears on the page in its default choice.
  Rij("Verkoop", "Nummer",
      {{"Verkoophandelingnr", TDbValue(handeling)},
       {"Artikelnr", TDbValue(artikel)},
       {"Aantal", TDbValue::Decimal(50000)},
       {"AantalGeleverd", TDbValue::Decimal(20000)}});
  auto v = Maak(false);
  v->Kiezen(otTeleverenbestellingen);
  v->OverzichtMaken();
  TMemTable* tabel = v->Tabel(v->Grid_Backorders);
  ASSERT_TRUE(tabel->Active());
  ASSERT_EQ(tabel->RecordCount(), 1);
  TcxGridDBTableView* view = v->Grid_Backorders->ActiveView();
  EXPECT_EQ(view->GroupField(), "Verkoopcode");
  // The rows are grouped by sale, so the first ones of the view are headings. The double click has
  // to land on the first row that is an order line.
  int rij = 0;
  while (rij < view->model()->rowCount() && view->IsGroupRow(rij))
    ++rij;
  ASSERT_LT(rij, view->model()->rowCount());
  view->setCurrentIndex(view->model()->index(rij, 0));
  // The counter runs on across calls, so only its increase by one says something about this double
  // click.
  const int voor = NotBuiltYetCalls("TVerkoophandelingDialoog");
  scope->AcceptInformation(31596);
  emit view->doubleClicked(view->model()->index(rij, 0));
  EXPECT_EQ(NotBuiltYetCalls("TVerkoophandelingDialoog"), voor + 1) << "the sales window's command ran";
  EXPECT_EQ(Dm().Verkoophandelingen_Table->FieldByName("Nummer").AsLargeInt(), handeling);
  EXPECT_TRUE(v->ResultaatGetoond()) << "built again";
  EXPECT_FALSE(v->btnOverzicht->isEnabled());
  // Nothing was changed in the sale, so building again must give the same single row and not add a
  // second.
  EXPECT_EQ(tabel->RecordCount(), 1);
}

TEST_P(FinancieleOverzichtenVenster, Picture) {
  {
    auto v = Maak(false);
    // The window opens maximised; put back to its normal state, the picture does not take the size
    // of the screen.
    v->setWindowState(Qt::WindowNoState);
    test::Bekijken(*v, "financiele-overzichten");
  }
  {
    auto v = Maak(false);
    v->setWindowState(Qt::WindowNoState);
    v->Kiezen(otKlanten);
    test::Bekijken(*v, "financiele-overzichten-klanten");
  }
  {
    auto v = Maak(true);
    v->setWindowState(Qt::WindowNoState);
    test::Bekijken(*v, "financiele-overzichten-kassarapport");
  }
}

// The keyboard: the first control of the page has the focus, Tab walks the
// page and then the buttons, Enter builds, Esc closes.
TEST_P(FinancieleOverzichtenVenster, TheKeyboardOnARealDisplay) {
  // The keys are sent through the X server and not as Qt events, so without one this test cannot
  // say anything and is skipped.
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  struct rGeval {
    tOverzichtType soort;
    const char* eerste;
  };
  const rGeval gevallen[] = {{otVerkochteartikelen, "cbVA_Klant"},
                             {otAftedragenbtw, "cbBTW_Klant"},
                             {otBtwlisting, "cbBL_Periode"},
                             {otKlanten, "cbKL_Periode"},
                             {otTeleverenbestellingen, "rbBO_Leverbaar"},
                             {otIntrastat, "cbIS_Maand"},
                             {otKassadagverslagen, "cbDV_Werknemer"},
                             {otKassarapport, "cbKR_Periode"}};
  for (const rGeval& g : gevallen) {
    // A new window in every round, since Esc closes it at the end. Only the till report needs the
    // other mode, as its item is hidden in the normal one.
    auto v = Maak(g.soort == otKassarapport);
    v->activateWindow();
    // Real keys go to the window that has the input, so pressing them earlier could send them
    // elsewhere.
    ASSERT_TRUE(test::WaitUntil([&] { return v->isActiveWindow(); })) << "the window never became active";
    v->Kiezen(g.soort);
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
              QString::fromLatin1(g.eerste))
        << test::FocusNaam();
    test::XToetsen({"key", "Tab"});
    EXPECT_NE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
              QString::fromLatin1(g.eerste))
        << "Tab moves on";
    // From the first control, Tab must reach another control of the same page or, when the page
    // has no further stop, the build button.
    EXPECT_TRUE(v->SelectiePagina(g.soort)->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == v->btnOverzicht)
        << test::FocusNaam();
    // Choosing the page again puts the focus back on its first control, so Enter is tried from
    // there and not from where Tab ended.
    v->Kiezen(g.soort);
    test::XToetsen({"key", "Return"});
    EXPECT_TRUE(v->ResultaatGetoond()) << "Enter builds: " << g.eerste;
    EXPECT_FALSE(v->btnOverzicht->isEnabled());
    test::XToetsen({"key", "Escape"});
    EXPECT_FALSE(v->isVisible()) << "Esc closes";
  }
}

// Runs every TEST_P above once per engine. The prefix "Engines" and the engine in the test's name
// are what the filter of the next test selects on.
INSTANTIATE_TEST_SUITE_P(Engines, FinancieleOverzichtenVenster, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

// Runs the SQLite half of this suite again on a virtual display with a window manager, where the
// keyboard test has the X server it needs. This test's own name lacks the "Engines/" prefix and so
// falls outside the filter, which keeps it from starting itself again. The names listed are those
// of the pictures the Picture test makes.
TEST(FinancieleOverzichtenVensterOpX, TheSameWindowOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen(
      "Engines/FinancieleOverzichtenVenster.*SQLite*",
      {"financiele-overzichten", "financiele-overzichten-klanten", "financiele-overzichten-kassarapport"});
}

}  // namespace
}  // namespace brevanto

#include "test_financiele_overzichten_venster.moc"
