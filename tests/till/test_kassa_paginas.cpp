// The till's two pages on the real main window, on an administration of
// real size and on both engines: every control by the name the main
// window's helpers look up, all of them inside a 1024 × 768 window, the
// show steps' till sale in the database (one, also when shown again), the
// page keys F5, F6 and F7, the zoekpad's levels and the search page from
// the keyboard, and the touch till's tiles drilling down and paging.
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_System.h"
#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_Ribbon.h"
#include "platform/ui/U_GridTableView.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestWerknemers.h"
#include "till/F_Kassa.h"
#include "till/U_KassaTegels.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QMouseEvent>

#include <gtest/gtest.h>

Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

using namespace brevanto;

namespace {

// A key pressed where the focus is, as the window system delivers it: a
// shortcut takes it first.
void Druk(int toets, QWidget* doel = nullptr) {
  if (!doel)
    doel = QApplication::focusWidget();
  ASSERT_TRUE(doel);
  if (!qt_sendShortcutOverrideEvent(doel, 0, toets, Qt::NoModifier, QString(), false, 1))
    test::Toets(doel, toets);
  QApplication::processEvents();
}

// A tap: press and release at the point.
void Tik(QWidget* doel, const QPoint& punt) {
  QMouseEvent neer(QEvent::MouseButtonPress, punt, doel->mapToGlobal(punt), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(doel, &neer);
  QMouseEvent op(QEvent::MouseButtonRelease, punt, doel->mapToGlobal(punt), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(doel, &op);
}

constexpr test::rBenchGrootte kGrootte{.articles = 1000, .customers = 20, .salesLines = 0, .lookupExtras = true};

class KassaPaginasTest : public test::TBenchAdministratieTest {
 protected:
  KassaPaginasTest() : TBenchAdministratieTest(kGrootte) {}
  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    if (HasFatalFailure())
      return;
    test::WerknemerToevoegen({9001, "Kassatest", {}, true, true});
    brModulesEnRechten().GetUserrights(9001);
    LoggedInEmployeeNumber = 9001;
    LoggedInEmployeeName = QStringLiteral("Kassatest");
    HoofdschermGeactiveerd = true;
    klant = static_cast<int>(Db().Execute(QStringLiteral("SELECT MIN(Nummer) FROM Klanten")).Scalar().ToInt64());
    InstellingOpslaan(QStringLiteral("Pos_StdCustomer"), QString::number(klant));
  }
  void TearDown() override {
    InlogstatusWissen();
    brModulesEnRechten().Clear();
    HoofdschermGeactiveerd = false;
  }
  // The open till sales of the standard customer without lines.
  qint64 LegeKassaVerkopen() {
    return Db()
        .Execute(QStringLiteral("SELECT COUNT(*) FROM Verkoophandelingen h WHERE h.Klantnr = ? AND NOT EXISTS "
                                "(SELECT 1 FROM Verkoop v WHERE v.Verkoophandelingnr = h.Nummer)"),
                 {TDbValue(klant)})
        .Scalar()
        .ToInt64();
  }
  void Openen(THoofdscherm& w, int soort) {
    InstellingNrOpslaanInt(tInstellingNr::POS_Interface, QString(), soort);
    w.resize(1024, 768);
    w.Ribbon->setEnabled(true);
    w.show();
    w.activateWindow();
    PumpEventsFor(50);
    w.Action_Kassa->trigger();
    // The progress window of the show steps has come and gone: the window
    // system gives the main window its activation back.
    w.activateWindow();
    PumpEventsFor(50);
    ASSERT_EQ(QApplication::activeWindow(), &w);
  }
  // Every shown control of a page lies inside the window.
  static QStringList Buiten(THoofdscherm& w, QWidget* pagina) {
    QStringList buiten;
    const QRect venster(QPoint(0, 0), w.size());
    for (QWidget* c : pagina->findChildren<QWidget*>()) {
      if (!c->isVisibleTo(&w) || c->objectName().isEmpty() || c->width() == 0)
        continue;
      const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
      if (!venster.contains(r))
        buiten << c->objectName();
    }
    return buiten;
  }
  int klant = 0;
};

TEST_P(KassaPaginasTest, TheClassicTillHasItsNamedControlsInsideTheWindowAndOneEmptySale) {
  THoofdscherm w;
  const qint64 voor = LegeKassaVerkopen();
  Openen(w, 0);
  ASSERT_EQ(w.ActievePagina(), "TabSheet_Kassa");
  QWidget* p = w.Pagina("TabSheet_Kassa");
  for (const char* naam : {"Edit_Barcode", "Memo_Notitie", "Edit_KassaZoekVerkoopOp", "ComboBox_KassaZoekVerkoopOp",
                           "Grid_Kassa", "Grid_KassaVerkopen2DBTableView1", "PageControl_Overzichten",
                           "TabSheet_Verkooplijst", "TabSheet_Zoekpad", "TabSheet_Zoeken", "cxButton3",
                           "Button_Kassa_KassaladeOpenen", "Button_Kassa_LaatsteBonPrinten", "Edit_ZoekenOmschrijving"})
    EXPECT_TRUE(p->findChild<QWidget*>(QString::fromLatin1(naam))) << naam;
  EXPECT_EQ(p->findChild<QWidget*>("Button_Kassa_KassaladeOpenen")->width(), 0);
  // The show steps: the sales list, the barcode focused, one empty till sale.
  auto* overzichten = p->findChild<QStackedWidget*>("PageControl_Overzichten");
  EXPECT_EQ(overzichten->currentWidget()->objectName(), "TabSheet_Verkooplijst");
  EXPECT_EQ(QApplication::focusWidget(), p->findChild<QWidget*>("Edit_Barcode"));
  EXPECT_EQ(LegeKassaVerkopen(), voor == 0 ? 1 : voor);
  const qint64 eerste = LegeKassaVerkopen();
  TcxGridDBTableView* regels = p->findChild<TcxGridDBTableView*>("Grid_KassaVerkopen2DBTableView1");
  EXPECT_EQ(regels->DataSet(), admin->DataMod().Verkoop_Table);
  QStringList getoond;
  for (const QString& veld : regels->ColumnFields())
    if (regels->ColumnVisible(veld))
      getoond << veld;
  EXPECT_EQ(getoond, QStringList({"Aantal", "Artikelcode", "Omschrijving", "Maat", "GebruiktePrijsIncBTW", "BedragIncBTW"}));
  // Leaving and showing it again keeps the one empty sale.
  w.PaginaTonen("TabSheet_Artikelen");
  w.Action_Kassa->trigger();
  EXPECT_EQ(LegeKassaVerkopen(), eerste);
  w.activateWindow();
  PumpEventsFor(50);

  // The page keys, as the cashier presses them in the barcode field.
  QWidget* barcode = p->findChild<QWidget*>("Edit_Barcode");
  barcode->setFocus();
  Druk(Qt::Key_F7, barcode);
  EXPECT_EQ(overzichten->currentWidget()->objectName(), "TabSheet_Zoeken");
  EXPECT_EQ(QApplication::focusWidget(), p->findChild<QWidget*>("Edit_ZoekenOmschrijving"));
  // A description search from the keyboard: Enter runs it, the list gets
  // the focus.
  test::Typen(QApplication::focusWidget(), QStringLiteral("e"));
  Druk(Qt::Key_Return);
  auto* gevonden = p->findChild<TcxGridDBTableView*>("Grid_Kassa_ZoekenArtikelenDBTableView1");
  EXPECT_EQ(gevonden->DataSet(), static_cast<TDataSet*>(admin->DataMod().DeZoekAdmin_Query));
  EXPECT_GT(gevonden->model()->rowCount(), 0);
  EXPECT_EQ(QApplication::focusWidget(), gevonden);
  EXPECT_FALSE(p->findChild<QLabel*>("Label_ZoekenArtikel")->text().isEmpty());
  Druk(Qt::Key_F6);
  EXPECT_EQ(overzichten->currentWidget()->objectName(), "TabSheet_Zoekpad");
  Druk(Qt::Key_F5);
  EXPECT_EQ(overzichten->currentWidget()->objectName(), "TabSheet_Verkooplijst");
  EXPECT_EQ(QApplication::focusWidget(), barcode);
}

TEST_P(KassaPaginasTest, TheZoekpadListsTheArticlesOfExactlyTheChosenLevelWithoutShortcuts) {
  // Group g with an article without category and one in category c.
  TDbConnection& db = Db();
  const int g = 9901;
  db.Execute(QStringLiteral("INSERT INTO Artikelgroepen (Artikelgroepnr, Omschrijving, Volgorde) VALUES (?, 'Zoekpadgroep', -100)"),
             {TDbValue(g)});
  db.Execute(QStringLiteral("INSERT INTO Categorieen (Artikelgroep, Categorienr, Categorie, Volgorde) VALUES (?, 7, 'Zeven', 1)"),
             {TDbValue(g)});
  const int basis = static_cast<int>(db.Execute(QStringLiteral("SELECT MAX(Nummer) FROM Artikels")).Scalar().ToInt64());
  const auto artikel = [&](int n, const char* oms, const TDbValue& cat, bool snel) {
    db.Execute(QStringLiteral("INSERT INTO Artikels (Nummer, Omschrijving, Artikelgroep, Categorie, IsSnelkoppeling, "
                              "Artikelcode) VALUES (?, ?, ?, ?, ?, ?)"),
               {TDbValue(n), TDbValue(QString::fromLatin1(oms)), TDbValue(g), cat, TDbValue(snel),
                TDbValue(QStringLiteral("ZP%1").arg(n))});
  };
  artikel(basis + 1, "Los in groep", TDbValue(), false);
  artikel(basis + 2, "In categorie zeven", TDbValue(7), false);
  artikel(basis + 3, "Snelkoppeling in groep", TDbValue(), true);
  for (TDataSet* t : {static_cast<TDataSet*>(admin->DataMod().ArtikelGroepen_Table),
                      static_cast<TDataSet*>(admin->DataMod().Artikels_Table)})
    t->Refresh();
  THoofdscherm w;
  Openen(w, 0);
  QWidget* p = w.Pagina("TabSheet_Kassa");
  TKassaPaginas* k = w.KassaSchermen;
  ASSERT_TRUE(k);
  Druk(Qt::Key_F6);
  TDataSet* groepen = admin->DataMod().ArtikelGroepen_Table;
  ASSERT_TRUE(groepen->Locate(QStringLiteral("Artikelgroepnr"), {TDbValue(g)}));
  k->dxGroepClick();
  auto* lijst = p->findChild<TcxGridDBTableView*>("Grid_Kassa_ZoekpadArtikelenDBTableView1");
  const auto getoond = [&] {
    QStringList n;
    TDataSet* a = lijst->DataSet();
    for (int r = 0; r < lijst->model()->rowCount(); ++r)
      n << lijst->model()->index(r, lijst->ColumnOfField(QStringLiteral("Omschrijving"))).data().toString();
    (void)a;
    return n;
  };
  EXPECT_EQ(getoond(), QStringList({"Los in groep"})) << "the group's own level, no shortcut";
  EXPECT_GT(k->Grid_Kassa_Categorie->width(), 1) << "the group has categories";
  TDataSet* cats = admin->DataMod().Categorieen_Table;
  ASSERT_FALSE(cats->IsEmpty());
  k->dxCategorieClick();
  EXPECT_EQ(getoond(), QStringList({"In categorie zeven"}));
  EXPECT_EQ(k->Grid_Kassa_Subcategorie->width(), 1) << "no subcategories";
  // Enter in the category list goes to the article list, as the
  // subcategory list is collapsed.
  QWidget* catLijst = p->findChild<QWidget*>("Grid_Kassa_CategorieDBTableView1");
  catLijst->setFocus();
  Druk(Qt::Key_Return, catLijst);
  EXPECT_EQ(QApplication::focusWidget(), lijst);
}

TEST_P(KassaPaginasTest, TheTouchTillsTilesDrillDownPageAndFitTheWindow) {
  THoofdscherm w;
  Openen(w, 1);
  ASSERT_EQ(w.ActievePagina(), "TabSheet_Kassa2");
  QWidget* p = w.Pagina("TabSheet_Kassa2");
  for (const char* naam : {"Edit_Barcode2", "Memo_Notitie2", "Edit_Kassa2ZoekVerkoopOp",
                           "Edit_Kassa2_Artikelen_ZoekenOpText", "Edit_Referentienummer", "GridDBTableView_Kassa2",
                           "Kassa2_Groepen_Grid", "Kassa2_Artikelen_Grid", "Kassa2_Groepen_Grid_BreadCrumb",
                           "PageControl_POS", "TabSheet_Kassa2_Extra", "NummerPad_Kassa2"})
    EXPECT_TRUE(p->findChild<QWidget*>(QString::fromLatin1(naam))) << naam;
  EXPECT_EQ(QApplication::focusWidget(), p->findChild<QWidget*>("Edit_Barcode2"));
  TKassaPaginas* k = w.KassaSchermen;
  TKassaTegels* groepen = k->Kassa2_Groepen_Grid;
  TKassaTegels* artikelen = k->Kassa2_Artikelen_Grid;
  EXPECT_GE(groepen->TegelMaat().width(), TKassaTegels::kKleinsteTegel);
  EXPECT_GE(groepen->TegelMaat().height(), TKassaTegels::kKleinsteTegel);
  EXPECT_EQ(groepen->Rijen() * groepen->Kolommen(), 16);
  // Home: the groups, the quick-till articles of group -5 only.
  EXPECT_EQ(k->Kassa2_Groepen_Grid_BreadCrumb->text(), "Home");
  ASSERT_GT(groepen->GetoondeTegels(), 0);
  const qint64 snelkassa =
      Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Artikels WHERE Artikelgroep = -5 AND Categorie IS NULL AND "
                                  "Subcategorie IS NULL")).Scalar().ToInt64();
  EXPECT_EQ(artikelen->GetoondeTegels(), std::min<qint64>(snelkassa, 16));
  // A tap on the first group tile (press and release on it) shows its
  // categories with the group in the path.
  const QString groep = groepen->TegelTekst(0);
  Tik(groepen, groepen->TegelRect(0).center());
  EXPECT_EQ(k->Kassa2_Groepen_Grid_BreadCrumb->text(), groep);
  EXPECT_EQ(groepen->DataSet(), admin->DataMod().Categorieen_Table);
  // Back returns home.
  k->Action_Kassa2_GroepenGrid_Terug->trigger();
  EXPECT_EQ(k->Kassa2_Groepen_Grid_BreadCrumb->text(), "Home");
  // Paging the groups moves by three rows of four; back again returns.
  const qint64 aantalGroepen = Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Artikelgroepen")).Scalar().ToInt64();
  if (aantalGroepen > 12) {
    const QString vijfde = [&] {
      TDataSet* g = admin->DataMod().ArtikelGroepen_Table;
      g->First();
      g->MoveBy(12);
      const QString t = g->FieldByName(QStringLiteral("Omschrijving")).AsString();
      g->First();
      groepen->Verversen();
      return t;
    }();
    k->Action_Kassa2_GroepenGrid_ScrollUp->trigger();
    EXPECT_EQ(groepen->TegelTekst(0), vijfde);
    k->Action_Kassa2_GroepenGrid_ScrollDown->trigger();
    EXPECT_EQ(groepen->TegelTekst(0), groep);
  }
  // The article text filter: a bound condition, the field light green.
  auto* zoek = p->findChild<QLineEdit*>("Edit_Kassa2_Artikelen_ZoekenOpText");
  zoek->setText(QStringLiteral("e"));
  k->Action_Kassa2_Artikelen_Zoeken->trigger();
  EXPECT_TRUE(admin->DataMod().Artikels_Table->Filtered());
  EXPECT_TRUE(zoek->styleSheet().contains("192, 220, 192"));
  EXPECT_EQ(artikelen->GetoondeTegels(), 16);
  k->Action_Kassa2_GroepenGrid_Home->trigger();
  EXPECT_FALSE(admin->DataMod().Artikels_Table->FilterCondition().contains("LIKE")) << "home ends the filter";
  EXPECT_EQ(admin->DataMod().Artikels_Table->RangeStart().value(0).ToInt64(), -5) << "and shows the quick till";
  EXPECT_TRUE(zoek->text().isEmpty());
}

TEST_P(KassaPaginasTest, TheLinesPhotoIsItsArticlesOrItsMothersAndWaitsForTheCursorToStop) {
  // A mother with a small and a large picture, and a shortcut to it
  // without pictures of its own.
  const int basis = static_cast<int>(Db().Execute(QStringLiteral("SELECT MAX(Nummer) FROM Artikels")).Scalar().ToInt64());
  const int moeder = basis + 1;
  const int snel = basis + 2;
  Db().Execute(QStringLiteral("INSERT INTO Artikels (Nummer, Omschrijving, Artikelgroep, FotoKlein, FotoGroot) VALUES "
                              "(?, 'Fotomoeder', 1, 'moeder-k.png', 'moeder-g.png')"),
               {TDbValue(moeder)});
  Db().Execute(QStringLiteral("INSERT INTO Artikels (Nummer, Omschrijving, Artikelgroep, IsSnelkoppeling, Snelkoppeling) "
                              "VALUES (?, 'Fotosnelkoppeling', 1, ?, ?)"),
               {TDbValue(snel), TDbValue(true), TDbValue(moeder)});
  const auto beeld = [](const QString& map, const QString& naam, int maat) {
    QDir().mkpath(map);
    QImage i(maat, maat, QImage::Format_RGB32);
    i.fill(Qt::red);
    ASSERT_TRUE(i.save(map + naam));
  };
  beeld(GeefMapPicturesArticlesSmall(), QStringLiteral("moeder-k.png"), 10);
  beeld(GeefMapPicturesArticlesBig(), QStringLiteral("moeder-g.png"), 40);
  THoofdscherm w;
  Openen(w, 0);
  TKassaPaginas* k = w.KassaSchermen;
  ASSERT_TRUE(k);
  TDataSet* handeling = admin->DataMod().Verkoophandelingen_Table;
  const qint64 verkoop = handeling->FieldByName(QStringLiteral("Nummer")).AsInteger();
  for (int i = 0; i < 10; ++i)
    Db().Execute(QStringLiteral("INSERT INTO Verkoop (Verkoophandelingnr, Klantnr, Artikelnr, Aantal) VALUES (?, ?, ?, 1)"),
                 {TDbValue(verkoop), TDbValue(klant), TDbValue(i == 9 ? snel : moeder)});
  TDataSet* regels = admin->DataMod().Verkoop_Table;
  regels->Refresh();
  ASSERT_FALSE(regels->IsEmpty());
  const auto grootte = [&] { return k->Image1->pixmap().isNull() ? QSize() : k->Image1->pixmap().size(); };

  // Collapsed, the panel loads nothing.
  k->Splitter_KassaFoto->setSizes({600, 0});
  PumpEventsFor(50);
  regels->Last();
  k->KassaFotoTonen();
  EXPECT_EQ(grootte(), QSize());
  // Opened: the shortcut's line shows its mother's small picture.
  k->Splitter_KassaFoto->setSizes({600, 210});
  PumpEventsFor(50);
  ASSERT_GT(k->Panel_KassaFoto->width(), 1);
  k->KassaFotoTonen();
  EXPECT_EQ(grootte(), QSize(10, 10));
  // Moving through the lines only restarts the single-shot timer; the
  // picture comes once the cursor stops.
  k->Image1->clear();
  regels->First();
  for (int i = 0; i < 9; ++i)
    regels->Next();
  EXPECT_TRUE(k->Timer_KassaVerkoop->isActive());
  EXPECT_TRUE(k->Timer_KassaVerkoop->isSingleShot());
  EXPECT_EQ(grootte(), QSize()) << "nothing loaded while the cursor moves";
  PumpEventsFor(350);
  EXPECT_FALSE(k->Timer_KassaVerkoop->isActive());
  EXPECT_EQ(grootte(), QSize(10, 10));
  // On the first line (the mother's own) a double click shows the large
  // picture, another the small one again.
  regels->First();
  PumpEventsFor(350);
  k->Image1DblClick();
  EXPECT_TRUE(k->KassaFotoGroot);
  EXPECT_EQ(grootte(), QSize(40, 40));
  k->Image1DblClick();
  EXPECT_FALSE(k->KassaFotoGroot);
  EXPECT_EQ(grootte(), QSize(10, 10));
  // While the window closes the timer does nothing.
  k->Image1->clear();
  w.ClosingForm = true;
  regels->Next();
  PumpEventsFor(350);
  EXPECT_EQ(grootte(), QSize());
  w.ClosingForm = false;
}

// Both layouts on a 1024 × 768 screen with a window manager, the window
// maximised as a till shows it: every control inside the window, and the
// pictures kept to look at.
TEST_P(KassaPaginasTest, BothLayoutsFitA1024By768Screen) {
  if (!test::OpXServer())
    GTEST_SKIP() << "the screen's size is the X server's";
  for (const auto& [soort, pagina, naam] :
       {std::tuple{0, "TabSheet_Kassa", "kassa"}, std::tuple{1, "TabSheet_Kassa2", "kassa2"}}) {
    SCOPED_TRACE(naam);
    THoofdscherm w;
    InstellingNrOpslaanInt(tInstellingNr::POS_Interface, QString(), soort);
    w.Ribbon->setEnabled(true);
    w.showMaximized();
    ASSERT_TRUE(test::WaitUntil([&] { return w.isVisible() && w.width() > 900; }));
    w.Action_Kassa->trigger();
    PumpEventsFor(400);
    ASSERT_EQ(w.ActievePagina(), QString::fromLatin1(pagina));
    EXPECT_LE(w.width(), 1024);
    EXPECT_LE(w.height(), 768);
    const QStringList buiten = Buiten(w, w.Pagina(QString::fromLatin1(pagina)));
    EXPECT_TRUE(buiten.isEmpty()) << buiten.join(QStringLiteral(", ")).toStdString();
    QDir().mkpath(test::AfdrukMap());
    const QPoint links = w.mapToGlobal(QPoint(0, 0));
    w.screen()->grabWindow(0, links.x(), links.y(), w.width(), w.height())
        .save(test::AfdrukMap() + QStringLiteral("/xcb-%1.png").arg(QString::fromLatin1(naam)));
  }
}

BREVANTO_ON_BOTH_ENGINES(KassaPaginasTest);

TEST(KassaPaginasOpX, BothLayoutsOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/KassaPaginasTest.BothLayoutsFitA1024By768Screen/SQLite", {"kassa", "kassa2"});
}

}  // namespace
