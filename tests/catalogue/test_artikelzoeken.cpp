// The article search on both engines: the search panel over a real grid and
// its real 400 ms timer, the rows each search lists (the prefix rule, the
// barcode's check character and fallback, shortcuts and archive), the
// criteria search dialog with its keys, and the article record's routines
// with the web link in a chosen shop; the windows at their minimum size on a
// real X server.
#include "catalogue/D_ArtikelenOpCriteriaZoeken.h"
#include "catalogue/Frame_ArtikelZoekargumenten.h"
#include "data/MBTable.h"
#include "data/U_Instellingen.h"
#include "data/U_MBQuery.h"
#include "data/U_OverigeOpzoeken.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_GridTableView.h"
#include "publication/U_FTPInstellingen.h"
#include "shopconfig/U_WebLinks.h"
#include "support/U_TestXServer.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

void Pompen(int ms) {
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
}

QString AfdrukMap() {
  return QDir::cleanPath(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/../screenshots"));
}

// --- web links: plain rules -------------------------------------------------------------

TEST(WebLinks, SlugsPathsAndBaseAddresses) {
  const struct {
    const char* tekst;
    bool slash;
    const char* slug;
  } gevallen[] = {
      {"", false, "x"},
      {"!!!", false, ""},
      {"Crème brûlée", false, "creme-brulee"},
      {"Æble", false, "eble"},
      {"Straße", false, "stra-e"},
      {"Sale: T-shirts & Tops!", false, "sale-t-shirts-tops"},
      {"Heren/Jassen", true, "heren/jassen"},
      {"Heren/Jassen", false, "heren-jassen"},
      {"1.5 + 2_x", false, "1-5-2_x"},
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(URLSlug(QString::fromUtf8(g.tekst), g.slash).toStdString(), g.slug) << g.tekst;
  EXPECT_EQ(ArtikelURLPad(12, "10000017", "Heren", "Jassen", "", "Blauwe jas"),
            "heren/jassen/blauwe-jas/a-12-10000017");
  // A subcategory without a category is left out; empty names become "x".
  EXPECT_EQ(ArtikelURLPad(12, "3", "Heren", "", "Winter", "Jas"), "heren/jas/a-12-3");
  EXPECT_EQ(ArtikelURLPad(12, "10000003", "", "", "", ""), "x/x/a-12-10000003");
  EXPECT_EQ(WebwinkelBasisURL("shop.example", true, "NL"), "https://shop.example/nl/");
  EXPECT_EQ(WebwinkelBasisURL("shop.example/", false, ""), "http://shop.example/");
  EXPECT_EQ(WebwinkelBasisURL("", true, ""), "https://");
}

// --- the article record -------------------------------------------------------------------

class ArtikelRecord : public test::TDataModTest {};

TEST_P(ArtikelRecord, TypesAndCataloguePages) {
  TMBTable& art = *Dm().Artikels_Table;
  for (const auto& [soort, tvl] : {std::pair{0, 1}, {1, 2}, {4, 5}, {7, 1}, {-1, 1}}) {
    const int nummer = NieuwArtikel(QStringLiteral("Soort %1").arg(soort), {{"articletype", soort}});
    art.Refresh();
    ASSERT_TRUE(Dm().SelecteerArtikel(nummer));
    EXPECT_EQ(Dm().GetTVLArticleTypeOfArticle(), tvl) << soort;
    EXPECT_EQ(Dm().GetTVLArticleTypeOfArticle(&art), tvl) << soort;
    EXPECT_EQ(Dm().IsArticleOfSpecificType(atSpreadsheet), soort == 4) << soort;
    EXPECT_EQ(TDataMod_Ord::IsArticleOfSpecificType(soort, atPerishable), soort == 1) << soort;
  }
  Db().Execute("INSERT INTO Cataloguspaginas (Volgorde, Naam) VALUES (1, 'Over ons')");
  const int pagina = static_cast<int>(Waarde("SELECT MAX(Nummer) FROM Cataloguspaginas").ToInt64());
  EXPECT_TRUE(Dm().BestaatExtraPaginaMetSpecifiekeMoederNr(pagina));
  EXPECT_FALSE(Dm().BestaatExtraPaginaMetSpecifiekeMoederNr(pagina + 1));
  EXPECT_FALSE(Dm().BestaatExtraPaginaMetSpecifiekeMoederNr(-1));
}

TEST_P(ArtikelRecord, TheWebLinkInTheChosenShop) {
  Db().Execute(
      "INSERT INTO ftpprofielen (omschrijving, server, port, authentication, url) VALUES "
      "('Basis', 'ftp.example', 22, 0, 'winkel.example'), ('Tweede', 'ftp2.example', 22, 0, 'tweede.example/')");
  const int basisProfiel = static_cast<int>(Waarde("SELECT MIN(nummer) FROM ftpprofielen").ToInt64());
  FTPProfielNrVanShopZetten(QString(), basisProfiel);
  FTPProfielNrVanShopZetten(QStringLiteral("2"), basisProfiel + 1);
  EXPECT_EQ(WebwinkelHost(QString(), false), "winkel.example");
  EXPECT_EQ(WebwinkelHost(QStringLiteral("2"), false), "tweede.example/");
  EXPECT_EQ(WebwinkelHost(QString(), false, basisProfiel + 7), "") << "a deleted profile gives no host";
  EXPECT_EQ(WebwinkelHost(QString(), true), "localhost:8000");
  EXPECT_FALSE(FTPProfielZoeken(QString(), basisProfiel + 7));

  Db().Execute("INSERT INTO Artikelgroepen (Artikelgroepnr, Omschrijving) VALUES (3, 'Heren')");
  Db().Execute("INSERT INTO Categorieen (Categorienr, Artikelgroep, Categorie) VALUES (7, 3, 'Jassen')");
  Db().Execute(
      "INSERT INTO Subcategorieen (Subcategorienr, Artikelgroep, Categorie, Omschrijving) VALUES (9, 3, 7, "
      "'Winter')");
  const int diep =
      NieuwArtikel("Blauwe jas", {{"Maat", "XL/2"}, {"Artikelgroep", 3}, {"Categorie", 7}, {"Subcategorie", 9}});
  const int groep = NieuwArtikel("Sjaal", {{"Artikelgroep", 3}});
  const int zonder = NieuwArtikel("Los", {{"Artikelgroep", TDbValue()}});
  Dm().Artikels_Table->Refresh();
  const auto link = [&](int nummer) {
    EXPECT_TRUE(Dm().SelecteerArtikel(nummer));
    QString l;
    Dm().WeblinkVanArtikel(l);
    return l.toStdString();
  };
  const QString taal = GeefBasisTaalCodeKlein();
  const std::string basis = WebwinkelBasisURL("winkel.example", true, taal).toStdString();
  // With the base administration alone nothing is asked.
  EXPECT_EQ(link(diep), basis + "heren/jassen/winter/blauwe-jas-xl-2/a-" + std::to_string(diep) + "-20000009");
  EXPECT_EQ(link(groep), basis + "heren/sjaal/a-" + std::to_string(groep) + "-3");
  EXPECT_EQ(link(zonder), basis + "x/los/a-" + std::to_string(zonder) + "-0");
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  // Two shops: the user chooses (101 + the shop's place), or cancels.
  SetEOrders_MultiShop_On(true);
  Db().Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (2, 'Tweede winkel')");
  scope->AnswerButton(102);
  EXPECT_EQ(link(groep), WebwinkelBasisURL("tweede.example/", true, taal).toStdString() + "heren/sjaal/a-" +
                             std::to_string(groep) + "-3");
  ASSERT_TRUE(scope->Shown(31068));
  scope->AnswerButton(100);
  EXPECT_EQ(link(groep), "");
  SetWShop_LangNotInURL(true);
  SetEOrders_Order_SSL(false, QStringLiteral("2"));
  scope->AnswerButton(102);
  EXPECT_EQ(link(groep), "http://tweede.example/heren/sjaal/a-" + std::to_string(groep) + "-3");
}

INSTANTIATE_TEST_SUITE_P(Engines, ArtikelRecord, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- the search panel ---------------------------------------------------------------------

// A host window: the panel beside the program's grid over Artikels_Table.
struct rZoekVenster {
  explicit rZoekVenster(TDataSet* ds) {
    venster.setObjectName(QStringLiteral("ZoekVenster"));
    frame = new TArtikelZoekargumentenFrame(&venster);
    grid = new TbrcxGrid(QStringLiteral("Grid_Artikelen"), &venster);
    view = grid->AddView(QStringLiteral("View_Artikelen"), ds);
    frame->DeView = view;
    auto* layout = new QHBoxLayout(&venster);
    layout->addWidget(frame);
    layout->addWidget(grid, 1);
    grid->Loaded();
  }
  QWidget venster;
  TArtikelZoekargumentenFrame* frame = nullptr;
  TbrcxGrid* grid = nullptr;
  TcxGridDBTableView* view = nullptr;
};

class ArtikelZoeken : public test::TDataModTest {
 protected:
  // The descriptions the dataset lists now, in its order.
  QStringList Rijen() {
    TDataSet& ds = *Dm().Artikels_Table;
    QStringList rijen;
    for (ds.First(); !ds.Eof(); ds.Next())
      rijen << ds.FieldByName(QStringLiteral("Omschrijving")).AsString();
    return rijen;
  }
  // Types the text, waits for the timer and answers the rows listed.
  QStringList Zoek(rZoekVenster& v, int item, const QString& tekst) {
    v.frame->SetItemIndex(item);
    v.frame->Edit_ZoekenOp->setText(tekst);
    v.frame->Timer_ZoekenTimer();
    return Rijen();
  }
};

TEST_P(ArtikelZoeken, TypingNarrowsTheGridAfter400msByAPrefixOfTheColumn) {
  const int abc = NieuwArtikel("abc", {{"Artikelcode", "K-100"}, {"Barcode", "871234567890"}});
  NieuwArtikel("ABC groot", {{"Artikelcode", "k-101"}, {"Barcode", "8712345678905"}});
  NieuwArtikel("Abd", {{"Barcode", "8712345678901"}});
  NieuwArtikel("abc archief", {{"Artikelgroep", -2}});
  NieuwArtikel("abc kopie", {{"IsSnelkoppeling", true}, {"Snelkoppeling", abc}});
  NieuwArtikel("b-artikel");
  NieuwArtikel("c");
  NieuwArtikel("%procent");
  NieuwArtikel("_onder");
  NieuwArtikel("back\\slash");
  NieuwArtikel("\\pad");
  NieuwArtikel("quote's \"x\"");
  NieuwArtikel(QString::fromUtf8("İstanbul"));
  NieuwArtikel("istanbul");
  NieuwArtikel(QString::fromUtf8("ßpiel"));
  NieuwArtikel(QString::fromUtf8("Straße"));
  NieuwArtikel("SSpiel");
  const int extra = NieuwArtikel("Met extra code", {{"Barcode", "111"}});
  Db().Execute("INSERT INTO Artikelbarcodes (Artikelnr, Barcode) VALUES (?, '5550001112223')", {extra});
  TDataSet& ds = *Dm().Artikels_Table;
  ds.Refresh();
  rZoekVenster v(&ds);
  v.venster.show();
  TArtikelZoekargumentenFrame& f = *v.frame;

  // Created as the panel is meant: description, shortcuts shown, archive not.
  EXPECT_EQ(f.ItemIndex(), 0);
  EXPECT_TRUE(f.CheckBox_Snelkoppelingen->isChecked());
  EXPECT_FALSE(f.CheckBox_ArchiefArtikel->isChecked());
  EXPECT_FALSE(f.Timer_Zoeken->isActive());
  EXPECT_TRUE(f.Timer_Zoeken->isSingleShot());
  EXPECT_EQ(f.Timer_Zoeken->interval(), 400);

  // Typing restarts the wait; the search runs once, 400 ms after the last key.
  QElapsedTimer klok;
  klok.start();
  f.Edit_ZoekenOp->setText("a");
  Pompen(200);
  f.Edit_ZoekenOp->setText("ab");
  Pompen(200);
  f.Edit_ZoekenOp->setText("abc");
  const qint64 laatste = klok.elapsed();
  EXPECT_TRUE(f.Timer_Zoeken->isActive());
  EXPECT_FALSE(ds.HasRange()) << "nothing searched while typing";
  while (f.Timer_Zoeken->isActive() && klok.elapsed() < 5000)
    Pompen(5);
  EXPECT_GE(klok.elapsed() - laatste, 390);
  EXPECT_TRUE(ds.HasPrefixRange());
  EXPECT_EQ(ds.IndexName(), "");
  EXPECT_EQ(Rijen(), (QStringList{"abc", "ABC groot", "abc kopie"}));
  EXPECT_EQ(v.view->model()->rowCount(), 3) << "the grid shows what the engine lists";
  EXPECT_TRUE(v.grid->isEnabled());
  EXPECT_TRUE(v.view->updatesEnabled());
  EXPECT_FALSE(ds.ControlsDisabled());
  EXPECT_EQ(ds.Filter(), "(Nummer > 0) and ((Artikelgroep <> -2) OR (Artikelgroep IS NULL))");
  EXPECT_FALSE(ds.HasRecordFilter()) << "the filter is SQL, not a callback";

  // The prefix rule under the one text rule; what LIKE and quotes mean is
  // taken literally.
  const struct {
    const char* tekst;
    QStringList rijen;
  } gevallen[] = {
      {"b", {"b-artikel", "back\\slash"}},
      {"AB", {"abc", "abc kopie", "ABC groot", "Abd"}},
      {"%", {"%procent"}},
      {"_", {"_onder"}},
      {"\\", {"\\pad"}},
      {"quote's \"", {"quote's \"x\""}},
      {"İ", {QString::fromUtf8("İstanbul"), "istanbul"}},
      {"ß", {QString::fromUtf8("ßpiel")}},
      {"ss", {"SSpiel"}},
      {"zz", {}},
  };
  for (const auto& g : gevallen) {
    QStringList verwacht = g.rijen;
    QStringList gevonden = Zoek(v, 0, QString::fromUtf8(g.tekst));
    std::sort(verwacht.begin(), verwacht.end());
    std::sort(gevonden.begin(), gevonden.end());
    EXPECT_EQ(gevonden, verwacht) << g.tekst;
  }
  EXPECT_EQ(Zoek(v, 0, QString(300, QLatin1Char('a'))), QStringList());
  EXPECT_EQ(Zoek(v, 1, "K-10"), (QStringList{"abc", "ABC groot"}));
  EXPECT_EQ(ds.IndexName(), "DeArtikelCode");

  // Barcodes: 13 characters find the code without its check character or
  // all 13 as a prefix, not a neighbour; an extra barcode through the lookup.
  EXPECT_EQ(Zoek(v, 3, "8712345678905"), (QStringList{"abc", "ABC groot"}));
  EXPECT_EQ(ds.IndexName(), "BarcodeIndex");
  EXPECT_EQ(Zoek(v, 3, "5550001112223"), QStringList{"Met extra code"});
  EXPECT_EQ(ds.IndexName(), "ArtikelNummer");
  EXPECT_EQ(Zoek(v, 3, "ABCDEFGHIJKLM"), QStringList());
  EXPECT_EQ(Zoek(v, 3, "999"), QStringList());

  // Changing the column alone does not search.
  Zoek(v, 0, "abc");
  f.ZoekenInItems[1]->click();
  EXPECT_FALSE(f.Timer_Zoeken->isActive());
  EXPECT_EQ(ds.IndexName(), "");
  EXPECT_EQ(QApplication::focusWidget() == f.Edit_ZoekenOp || !v.venster.isActiveWindow(), true);

  // The boxes search at once: both ticked leave the rows unfiltered.
  f.SetItemIndex(0);
  f.CheckBox_ArchiefArtikel->click();
  EXPECT_FALSE(ds.Filtered());
  EXPECT_EQ(Rijen(), (QStringList{"abc", "abc archief", "ABC groot", "abc kopie"}));
  f.CheckBox_Snelkoppelingen->click();
  EXPECT_EQ(ds.Filter(), "(Nummer > 0) and ((not(Snelkoppeling > 0)) or (Snelkoppeling IS NULL))");
  EXPECT_EQ(Rijen(), (QStringList{"abc", "abc archief", "ABC groot"}));
  f.CheckBox_Snelkoppelingen->click();

  // Clearing the text lists every article (the archive too, with both ticked).
  f.Edit_ZoekenOp->clear();
  f.Timer_ZoekenTimer();
  EXPECT_FALSE(ds.HasRange());
  EXPECT_EQ(Rijen().size(), Waarde("SELECT COUNT(*) FROM Artikels WHERE Nummer > 0").ToInt64());

  // "Toon alle artikelen" filters even with both boxes ticked, hides the text
  // and searches at once.
  v.view->SetFilterActive(true);
  f.ZoekenInItems[4]->click();
  EXPECT_FALSE(f.Edit_ZoekenOp->isVisibleTo(&v.venster));
  EXPECT_FALSE(v.view->FilterActive());
  EXPECT_EQ(ds.IndexName(), "SnelkopArtikelgroep");
  EXPECT_EQ(ds.Filter(), "(Nummer > 0)");
  EXPECT_TRUE(ds.Filtered());
  EXPECT_FALSE(ds.HasRange());
  EXPECT_EQ(Rijen().size(), Waarde("SELECT COUNT(*) FROM Artikels WHERE Nummer > 0").ToInt64());
  f.ZoekenInItems[0]->click();
  EXPECT_TRUE(f.Edit_ZoekenOp->isVisibleTo(&v.venster));
}

TEST_P(ArtikelZoeken, AFailingSearchStillGivesTheGridAndCursorBack) {
  // A table without the article code's index: the search fails half way.
  TMBTable klanten(&Dm().EDBDatabase);
  klanten.SetTableName("Klanten");
  klanten.Open();
  rZoekVenster v(&klanten);
  TArtikelZoekargumentenFrame& f = *v.frame;
  f.SetItemIndex(1);
  f.Edit_ZoekenOp->setText("abc");
  EXPECT_ANY_THROW(f.Timer_ZoekenTimer());
  EXPECT_TRUE(v.grid->isEnabled());
  EXPECT_TRUE(v.view->updatesEnabled());
  EXPECT_FALSE(klanten.ControlsDisabled());
  EXPECT_FALSE(BusyCursorShown());
}

INSTANTIATE_TEST_SUITE_P(Engines, ArtikelZoeken, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- the criteria search --------------------------------------------------------------------

class CriteriaZoeken : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    for (const char* c : {"Rood", "Groot", "quote's", "Zacht"})
      Db().Execute("INSERT INTO StdCriteria (Omschrijving) VALUES (?)", {QString::fromLatin1(c)});
    alles = NieuwArtikel("Alles");
    twee = NieuwArtikel("Twee");
    een = NieuwArtikel("Een");
    NieuwArtikel("Geen");
    for (const auto& [a, c] : {std::pair{alles, "Rood"},
                               {alles, "Groot"},
                               {alles, "quote's"},
                               {twee, "ROOD"},
                               {twee, "quote's"},
                               {een, "Groot"}})
      Db().Execute("INSERT INTO Criteria (ArtikelNummer, Omschrijving) VALUES (?, ?)", {a, QString::fromLatin1(c)});
  }
  void Aanvinken(TArtikelenOpCriteriaZoekenDialoog& d, const QStringList& teksten) {
    for (int i = 0; i < d.CheckListBox1->count(); ++i)
      d.CheckListBox1->item(i)->setCheckState(teksten.contains(d.CheckListBox1->item(i)->text()) ? Qt::Checked
                                                                                                 : Qt::Unchecked);
  }
  QStringList Resultaat(TArtikelenOpCriteriaZoekenDialoog& d) {
    QStringList r;
    if (!d.Query1->Active())
      return r;
    for (d.Query1->First(); !d.Query1->Eof(); d.Query1->Next())
      r << d.Query1->FieldByName("Omschrijving").AsString();
    return r;
  }
  int alles = 0, twee = 0, een = 0;
};

TEST_P(CriteriaZoeken, EnKeepsArticlesWithEveryTickedCriterionOfAny) {
  TArtikelenOpCriteriaZoekenDialoog d;
  d.show();
  Pompen(50);
  QStringList items;
  for (int i = 0; i < d.CheckListBox1->count(); ++i) {
    items << d.CheckListBox1->item(i)->text();
    EXPECT_EQ(d.CheckListBox1->item(i)->checkState(), Qt::Unchecked);
  }
  EXPECT_EQ(items, (QStringList{"Groot", "quote's", "Rood", "Zacht"}));
  EXPECT_TRUE(Dm().StdCriteria_Table->Active());
  EXPECT_FALSE(d.LI_ProgressBar->isVisible());

  // Nothing ticked: the result stays closed and empty.
  d.Button2Click();
  EXPECT_FALSE(d.Query1->Active());
  Aanvinken(d, {"Rood", "Groot", "quote's"});
  d.Button2Click();
  EXPECT_EQ(Resultaat(d), QStringList{"Alles"});
  EXPECT_TRUE(d.Query1->SQLText().contains("HAVING COUNT(*) = ?"));
  EXPECT_FALSE(d.Query1->SQLText().contains("quote"));
  EXPECT_FALSE(d.LI_ProgressBar->isVisible());
  EXPECT_TRUE(d.View_Resultaat->ColumnVisible("Omschrijving"));
  EXPECT_TRUE(d.View_Resultaat->ColumnVisible("Maat"));
  EXPECT_FALSE(d.View_Resultaat->ColumnVisible("Nummer"));
  EXPECT_FALSE(d.View_Resultaat->Editing);
  d.RadioOf->setChecked(true);
  d.Button2Click();
  EXPECT_EQ(Resultaat(d), (QStringList{"Alles", "Een", "Twee"}));
  Aanvinken(d, {"Zacht"});
  d.Button2Click();
  EXPECT_EQ(Resultaat(d), QStringList());
  // Accepting an empty result positions nothing and still closes with OK.
  ASSERT_TRUE(Dm().SelecteerArtikel(een));
  d.Button5Click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(Dm().Artikels_Table->FieldByName("Nummer").AsInteger(), een);
  EXPECT_FALSE(Dm().StdCriteria_Table->Active()) << "closed with the window";
}

TEST_P(CriteriaZoeken, FirstFocusNoDefaultButtonEnterInTheGridAcceptsEscCancels) {
  {
    TArtikelenOpCriteriaZoekenDialoog d;
    d.show();
    d.activateWindow();
    Pompen(100);
    EXPECT_EQ(QApplication::focusWidget(), d.CheckListBox1);
    for (QPushButton* knop : d.findChildren<QPushButton*>())
      EXPECT_FALSE(knop->isDefault() || knop->autoDefault()) << knop->text().toStdString();
    // Enter outside the grid does nothing.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d.CheckListBox1, &enter);
    EXPECT_TRUE(d.isVisible());
    Aanvinken(d, {"quote's"});
    d.RadioOf->setChecked(true);
    d.Button2Click();
    EXPECT_EQ(QApplication::focusWidget(), d.View_Resultaat);
    ASSERT_EQ(Resultaat(d), (QStringList{"Alles", "Twee"}));
    d.Query1->Last();
    QApplication::sendEvent(d.View_Resultaat, &enter);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(Dm().Artikels_Table->FieldByName("Nummer").AsInteger(), twee);
  }
  {
    TArtikelenOpCriteriaZoekenDialoog d;
    d.show();
    Pompen(50);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &esc);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
  }
}

// The windows at their minimum size, kept as pictures in the build tree
// (taken from a real X server with a window manager when run from the test
// below): nothing runs past the window.
TEST_P(CriteriaZoeken, TheWindowsAtTheirMinimumSizeAsShown) {
  const QString map = AfdrukMap();
  QDir().mkpath(map);
  const QString platform = QGuiApplication::platformName();
  const auto bekijk = [&](QWidget& w, const QString& naam) {
    w.show();
    w.resize(w.minimumSizeHint().expandedTo(w.minimumSize()));
    QElapsedTimer klok;
    klok.start();
    while (klok.elapsed() < 3000 && !(w.windowHandle() && w.windowHandle()->isExposed()))
      Pompen(20);
    Pompen(400);
    for (QWidget* deel : w.findChildren<QWidget*>()) {
      if (!deel->isVisibleTo(&w) || deel->isWindow() || !deel->parentWidget())
        continue;
      if (qobject_cast<QAbstractButton*>(deel) || qobject_cast<QLineEdit*>(deel)) {
        EXPECT_TRUE(deel->parentWidget()->rect().contains(deel->geometry()))
            << naam.toStdString() << " " << deel->objectName().toStdString();
      }
      if (auto* knop = qobject_cast<QAbstractButton*>(deel)) {
        EXPECT_GE(knop->width(), knop->minimumSizeHint().width()) << knop->text().toStdString();
      }
    }
    const QPixmap beeld = platform == QLatin1String("xcb") && w.screen() ? w.screen()->grabWindow(w.winId()) : w.grab();
    EXPECT_FALSE(beeld.isNull());
    EXPECT_TRUE(beeld.save(map + "/" + platform + "-" + naam + ".png"));
  };
  {
    TArtikelenOpCriteriaZoekenDialoog d;
    Aanvinken(d, {});
    bekijk(d, "artikelen-op-criteria");
  }
  {
    rZoekVenster v(Dm().Artikels_Table);
    v.venster.setMinimumSize(v.venster.minimumSizeHint());
    bekijk(v.venster, "artikel-zoekargumenten");
  }
}

TEST(CriteriaZoekenOpXServer, TheWindowsOnARealDisplay) {
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    GTEST_SKIP() << "already on the X server";
  QString uitvoer;
  EXPECT_EQ(test::RunTestsOnXServer(QStringLiteral("Engines/CriteriaZoeken.TheWindowsAtTheirMinimumSizeAsShown/SQLite:"
                                                   "Engines/CriteriaZoeken.FirstFocus*/SQLite"),
                                    uitvoer),
            0)
      << uitvoer.right(6000).toStdString();
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << uitvoer.right(3000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, CriteriaZoeken, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
