// The article search on both engines: the search panel over a real grid and
// its real 400 ms timer, the rows each search lists (the prefix rule, the
// barcode's check character and fallback, shortcuts and archive), on a
// handful of articles and on tens of thousands made by the benchmark data
// generator (what the engine lists, read a few screens at a time), the
// criteria search dialog with its keys, and the article record's routines
// with the web link in a chosen shop; the windows at their minimum size on a
// real X server.
#include "catalogue/D_ArtikelenOpCriteriaZoeken.h"
#include "catalogue/Frame_ArtikelZoekargumenten.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbTable.h"
#include "platform/db/U_DbText.h"
#include "platform/ui/U_GridTableView.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "shopconfig/U_WebLinks.h"
#include "support/U_TestXServer.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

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

// --- the search panel on an administration of real size -------------------------------------

// Tens of thousands of articles made by the generator, with shortcuts (one in
// fifty, carrying their mother's codes and barcode), archived articles (one
// in a hundred) and extra barcodes (one in ten); made once per process.
constexpr test::rBenchGrootte kEchteGrootte{30000, 10, 0, true};

// A search reads the rows of a few screens, never the rows it finds: the
// grid those of its first screen and the block around them; the table the
// first page of its rows after each step that changes them (order, range,
// filter condition and filter text).
constexpr int kSchermen = 5;
constexpr int kStappen = 4;

class ArtikelZoekenEchteGrootte : public ::testing::TestWithParam<tDbEngine> {
 protected:
  // What the engine lists for a search: how many rows, and the first ones.
  struct rLijst {
    qint64 aantal = 0;
    QList<qint64> nummers;
  };

  void SetUp() override {
    QString fout;
    admin = test::BenchAdministratieOpenen(kEchteGrootte, map.filePath(QStringLiteral("Winkel")), GetParam(), fout);
    ASSERT_NE(admin, nullptr) << fout.toStdString();
    ASSERT_TRUE(Dm().BestandenOpenen(false, false));
    ASSERT_GT(Db().Execute("SELECT count(*) FROM Artikels").Scalar().ToInt64(), kEchteGrootte.articles);
    v = std::make_unique<rZoekVenster>(Dm().Artikels_Table);
    v->venster.resize(1000, 600);
    v->venster.show();
    Pompen(50);
    ASSERT_GE(v->view->ColumnOfField(QStringLiteral("Nummer")), 0);
  }
  void TearDown() override {
    v.reset();
    admin.reset();
  }
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  TDbConnection& Db() { return Dm().EDBDatabase.Connection(); }
  TArtikelZoekargumentenFrame& F() { return *v->frame; }
  TDataSetModel& Model() { return *v->view->Model(); }
  QAbstractItemModel& Rooster() { return *v->view->model(); }

  // The rows that fit on the grid's screen.
  int Scherm() { return std::max(1, v->view->viewport()->height() / v->view->verticalHeader()->defaultSectionSize()); }
  // The article a row of the grid shows.
  qint64 Getoond(int rij) {
    return Rooster()
        .data(Rooster().index(rij, v->view->ColumnOfField(QStringLiteral("Nummer"))), Qt::EditRole)
        .toLongLong();
  }
  // Every row of the grid, scrolled to its end as a user does.
  QList<qint64> AlleRijen() {
    for (int i = 0; i < 400 && Model().canFetchMore({}); ++i) {
      v->view->scrollToBottom();
      Pompen(2);
    }
    EXPECT_FALSE(Model().canFetchMore({})) << "the grid stopped short of its end";
    QList<qint64> rijen;
    for (int r = 0; r < Rooster().rowCount(); ++r)
      rijen << Getoond(r);
    v->view->scrollToTop();
    return rijen;
  }

  // What the engine lists for a search in the item's column (item 4: all
  // articles), written as a plain bound SELECT: the column begins with the
  // text under its own rule (a barcode of 13 characters also equals its
  // first 12), with the boxes' conditions, in the order of the search's
  // index and the key after it (NULL first), the first hoeveel rows. A
  // barcode that lists nothing lists the article whose extra barcode it is
  // (no shortcut, not archived).
  rLijst Engine(int item, const QString& tekst, int hoeveel) {
    const bool snelkoppelingen = F().CheckBox_Snelkoppelingen->isChecked();
    const bool archief = F().CheckBox_ArchiefArtikel->isChecked();
    const QString kolom =
        QStringList{"Omschrijving", "Artikelcode", "Artikelcode2", "Barcode", "IsSnelkoppeling"}.value(item);
    QStringList waar;
    QList<TDbValue> waarden;
    if (item == 4 || !(snelkoppelingen && archief))
      waar << QStringLiteral("Nummer > 0");
    if (!snelkoppelingen)
      waar << QStringLiteral("(Snelkoppeling IS NULL OR Snelkoppeling <= 0)");
    if (!archief)
      waar << QStringLiteral("(Artikelgroep IS NULL OR Artikelgroep <> -2)");
    const auto waarTekst = [](const QStringList& w) {
      return w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w.join(QStringLiteral(" AND "));
    };
    const auto tel = [&](const QStringList& w, const QList<TDbValue>& p) {
      return Db().Execute(QStringLiteral("SELECT count(*) FROM Artikels") + waarTekst(w), p).Scalar().ToInt64();
    };
    if (item < 4 && !tekst.isEmpty()) {
      const QString begint = kolom + QStringLiteral(" LIKE ? ESCAPE '\\'");
      QStringList bereik = waar;
      QList<TDbValue> bereikWaarden;
      if (item == 3 && tekst.size() == 13) {
        bereik << QStringLiteral("(Barcode = ? OR %1)").arg(begint);
        bereikWaarden << TDbValue(tekst.left(12));
      } else {
        bereik << begint;
      }
      bereikWaarden << TDbValue(EscapeLike(tekst) + QLatin1Char('%'));
      if (item == 3 && tel(bereik, bereikWaarden) == 0) {
        waar << QStringLiteral("Nummer = ?");
        waarden << Db().Execute(
                           "SELECT b.Artikelnr FROM Artikelbarcodes b JOIN Artikels a ON a.Nummer = b.Artikelnr "
                           "WHERE b.Barcode IN (?, ?) AND (a.IsSnelkoppeling IS NULL OR a.IsSnelkoppeling = ?) "
                           "AND (a.Artikelgroep IS NULL OR a.Artikelgroep <> -2) ORDER BY b.Artikelnr LIMIT 1",
                           {TDbValue(tekst.size() == 13 ? tekst.left(12) : tekst), TDbValue(tekst), TDbValue(false)})
                       .Scalar();
      } else {
        waar = bereik;
        waarden = bereikWaarden;
      }
    }
    const auto op = [](const QString& k) {
      return QStringLiteral("CASE WHEN %1 IS NULL THEN 0 ELSE 1 END, %1").arg(k);
    };
    QStringList volgorde;
    if (item > 0)
      volgorde << op(kolom);
    if (item == 4)
      volgorde << op(QStringLiteral("Artikelgroep"));
    volgorde << QStringLiteral("Omschrijving") << QStringLiteral("Nummer");
    rLijst lijst;
    lijst.aantal = tel(waar, waarden);
    for (const TDbRow& rij : Db().Execute(QStringLiteral("SELECT Nummer FROM Artikels%1 ORDER BY %2 LIMIT ?")
                                              .arg(waarTekst(waar), volgorde.join(QStringLiteral(", "))),
                                          waarden << TDbValue(hoeveel))
                                 .rows)
      lijst.nummers << rij[0].ToInt64();
    return lijst;
  }

  // The grid drawn after a search: it read no more than a few screens of
  // rows (the grid's model, and the engine's answers to every statement of
  // the search together), and it lists what the engine lists: the first
  // screen in the same order, and as many rows (a grid that counts a
  // filter's rows as it scrolls has counted a first part; one over a large
  // table without a filter shows the engine's estimate). A small result is
  // compared row for row down to its end.
  void Getekend(qint64 gelezen, qint64 terug, const std::string& wat) {
    v->view->viewport()->repaint();
    Pompen(10);
    const int scherm = Scherm();
    EXPECT_LE(Model().RowsRead() - gelezen, kSchermen * scherm) << wat;
    EXPECT_LE(Db().RowsReturned() - terug, kSchermen * scherm + kStappen * TDbTable::kPageSize) << wat;
    const int item = F().ItemIndex();
    const QString tekst = item == TArtikelZoekargumentenFrame::zoAlleArtikelen ? QString() : F().Edit_ZoekenOp->text();
    const rLijst engine = Engine(item, tekst, scherm);
    const int rijen = Rooster().rowCount();
    if (Model().ExactCount()) {
      EXPECT_EQ(rijen, engine.aantal) << wat;
    } else if (Model().GrowingCount()) {
      EXPECT_LT(rijen, engine.aantal) << wat;
    } else {
      EXPECT_GT(engine.aantal, TDataSetModel::kExactLimit) << wat;
    }
    QList<qint64> eerste;
    for (int r = 0; r < std::min(rijen, scherm); ++r)
      eerste << Getoond(r);
    EXPECT_EQ(eerste, engine.nummers) << wat;
    if (engine.aantal <= 400) {
      EXPECT_EQ(AlleRijen(), Engine(item, tekst, 400).nummers) << wat;
    }
  }
  // Chooses the item as a user clicks it and types the text; the timer
  // searches 400 ms after it.
  void Zoek(int item, const QString& tekst) {
    const std::string wat = QStringLiteral("item %1, \"%2\"").arg(item).arg(tekst).toStdString();
    if (F().ItemIndex() != item)
      F().ZoekenInItems[item]->click();
    ASSERT_FALSE(F().Timer_Zoeken->isActive()) << wat;
    if (F().Edit_ZoekenOp->text() == tekst) {
      const QSignalBlocker stil(F().Edit_ZoekenOp);
      F().Edit_ZoekenOp->setText(tekst + QLatin1Char('#'));
    }
    const qint64 gelezen = Model().RowsRead(), terug = Db().RowsReturned();
    QElapsedTimer klok;
    klok.start();
    F().Edit_ZoekenOp->setText(tekst);
    ASSERT_TRUE(F().Timer_Zoeken->isActive()) << wat;
    while (F().Timer_Zoeken->isActive() && klok.elapsed() < 10000)
      Pompen(5);
    EXPECT_GE(klok.elapsed(), 390) << wat;
    Getekend(gelezen, terug, wat);
  }
  // A click that searches at once (a box, "Toon alle artikelen").
  void Klik(QAbstractButton* knop) {
    const std::string wat = knop->text().toStdString() + (knop->isChecked() ? " off" : " on");
    const qint64 gelezen = Model().RowsRead(), terug = Db().RowsReturned();
    knop->click();
    EXPECT_FALSE(F().Timer_Zoeken->isActive()) << wat;
    Getekend(gelezen, terug, wat);
  }

  test::TScriptedPresenterScope scope;
  QTemporaryDir map;
  std::unique_ptr<test::TTestAdministratie> admin;
  std::unique_ptr<rZoekVenster> v;
};

TEST_P(ArtikelZoekenEchteGrootte, EachItemNarrowsTheGridToTheRowsTheEngineLists) {
  // An article with a shortcut, from the middle of the administration.
  const TDbResult r = Db().Execute(
      "SELECT a.Nummer, a.Omschrijving, a.Artikelcode, a.Artikelcode2, a.Barcode FROM Artikels a WHERE a.Nummer = "
      "(SELECT s.Snelkoppeling FROM Artikels s WHERE s.IsSnelkoppeling = ? ORDER BY s.Nummer LIMIT 1 OFFSET 300)",
      {TDbValue(true)});
  ASSERT_FALSE(r.IsEmpty());
  const qint64 moeder = r.rows[0][0].ToInt64();
  const QString oms = r.rows[0][1].ToText(), code = r.rows[0][2].ToText(), code2 = r.rows[0][3].ToText(),
                barcode = r.rows[0][4].ToText();
  ASSERT_EQ(barcode.size(), 13);
  const struct {
    int item;
    QString tekst;
  } gevallen[] = {
      {0, oms.left(1).toLower()},
      {0, oms.left(4).toUpper()},
      {0, oms.section(QLatin1Char(' '), 0, 1)},
      {0, oms.toUpper()},
      {0, QStringLiteral("snelkoppeling 1")},
      {0, oms + QStringLiteral(" zz")},
      {1, QStringLiteral("a")},
      {1, code.left(4).toLower()},
      {1, code.left(5)},
      {1, code},
      {2, code2.left(3)},
      {2, code2.toLower()},
      {3, QStringLiteral("8")},
      {3, barcode.left(5)},
      {3, barcode.left(12)},
      {3, barcode},
      {0, QString()},
  };
  for (const auto& g : gevallen) {
    Zoek(g.item, g.tekst);
    // Every text but the one after the whole description finds rows.
    EXPECT_EQ(Rooster().rowCount() == 0, g.tekst.endsWith(QStringLiteral(" zz"))) << g.tekst.toStdString();
  }

  // The article's own code and barcode list it with its shortcut, nothing
  // more.
  const qint64 snelkoppeling =
      Db().Execute("SELECT Nummer FROM Artikels WHERE Snelkoppeling = ?", {TDbValue(moeder)}).Scalar().ToInt64();
  for (const auto& [item, tekst] : {std::pair{1, code}, {3, barcode}}) {
    Zoek(item, tekst);
    QList<qint64> rijen = AlleRijen();
    std::sort(rijen.begin(), rijen.end());
    EXPECT_EQ(rijen, (QList<qint64>{moeder, snelkoppeling})) << tekst.toStdString();
  }
}

TEST_P(ArtikelZoekenEchteGrootte, TheShortcutAndArchiveBoxesChangeTheRowsAsTheEngineSays) {
  // A hundred articles by code, among them a shortcut and an archived one.
  const QString code = Db().Execute(
                               "SELECT Artikelcode FROM Artikels WHERE IsSnelkoppeling = ? ORDER BY Nummer "
                               "LIMIT 1 OFFSET 200",
                               {TDbValue(true)})
                           .Scalar()
                           .ToText()
                           .left(5);
  ASSERT_EQ(code.size(), 5);
  const auto tel = [&](const char* waar) {
    return Db()
        .Execute(QStringLiteral("SELECT count(*) FROM Artikels WHERE Artikelcode LIKE ? AND %1").arg(waar),
                 {TDbValue(code + QLatin1Char('%'))})
        .Scalar()
        .ToInt64();
  };
  ASSERT_GT(tel("Snelkoppeling > 0"), 0);
  ASSERT_GT(tel("Artikelgroep = -2"), 0);

  TArtikelZoekargumentenFrame& f = F();
  Zoek(1, code);
  // Shortcuts shown, archive not; both; no shortcuts; neither; as created.
  Klik(f.CheckBox_ArchiefArtikel);
  EXPECT_FALSE(Dm().Artikels_Table->Filtered());
  Klik(f.CheckBox_Snelkoppelingen);
  Klik(f.CheckBox_ArchiefArtikel);
  Klik(f.CheckBox_Snelkoppelingen);
  ASSERT_TRUE(f.CheckBox_Snelkoppelingen->isChecked());
  ASSERT_FALSE(f.CheckBox_ArchiefArtikel->isChecked());

  // Without a text: every article, as the boxes say.
  Zoek(1, QString());
  Klik(f.CheckBox_ArchiefArtikel);
  Klik(f.CheckBox_Snelkoppelingen);

  // "Toon alle artikelen" filters in every state of the boxes, in the order
  // of shortcut and group.
  Klik(f.ZoekenInItems[TArtikelZoekargumentenFrame::zoAlleArtikelen]);
  Klik(f.CheckBox_Snelkoppelingen);
  Klik(f.CheckBox_ArchiefArtikel);
  Klik(f.CheckBox_Snelkoppelingen);
}

TEST_P(ArtikelZoekenEchteGrootte, ThirteenCharacterAndUnknownBarcodes) {
  // One article carries a barcode without its check digit, a neighbour the
  // same twelve digits with another check digit, two more the typed code
  // and a longer one that begins with it.
  const TDbResult artikels = Db().Execute(
      "SELECT Nummer FROM Artikels WHERE (IsSnelkoppeling IS NULL OR IsSnelkoppeling = ?) AND Artikelgroep <> -2 "
      "ORDER BY Nummer LIMIT 4 OFFSET 5000",
      {TDbValue(false)});
  ASSERT_EQ(artikels.rows.size(), 4u);
  QList<qint64> a;
  for (const TDbRow& rij : artikels.rows)
    a << rij[0].ToInt64();
  const QString twaalf = QStringLiteral("990000000001");
  const QString getypt = twaalf + QLatin1Char('7');
  for (const auto& [nummer, code] : {std::pair{a[0], twaalf},
                                     {a[1], twaalf + QLatin1Char('5')},
                                     {a[2], getypt},
                                     {a[3], getypt + QStringLiteral("0")}})
    Db().Execute("UPDATE Artikels SET Barcode = ? WHERE Nummer = ?", {TDbValue(code), TDbValue(nummer)});
  Zoek(TArtikelZoekargumentenFrame::zoBarcode, getypt);
  QList<qint64> rijen = AlleRijen();
  std::sort(rijen.begin(), rijen.end());
  EXPECT_EQ(rijen, (QList<qint64>{a[0], a[2], a[3]}));
  EXPECT_EQ(Dm().Artikels_Table->IndexName(), "BarcodeIndex");

  // An extra barcode that no article carries itself, nor its first twelve
  // digits: the grid shows exactly the article it belongs to.
  const auto eigen = [&](const QString& code) {
    return Db()
        .Execute("SELECT count(*) FROM Artikels WHERE Barcode = ? OR Barcode LIKE ?",
                 {TDbValue(code.left(12)), TDbValue(code + QLatin1Char('%'))})
        .Scalar()
        .ToInt64();
  };
  QString extraCode;
  qint64 extraArtikel = 0;
  for (const TDbRow& rij :
       Db().Execute("SELECT Barcode, Artikelnr FROM Artikelbarcodes ORDER BY Artikelnr LIMIT 20 OFFSET 1000").rows) {
    if (eigen(rij[0].ToText()) == 0) {
      extraCode = rij[0].ToText();
      extraArtikel = rij[1].ToInt64();
      break;
    }
  }
  ASSERT_EQ(extraCode.size(), 13);
  Zoek(TArtikelZoekargumentenFrame::zoBarcode, extraCode);
  EXPECT_EQ(Rooster().rowCount(), 1);
  EXPECT_EQ(Getoond(0), extraArtikel);
  EXPECT_EQ(Dm().Artikels_Table->IndexName(), "ArtikelNummer");

  // The same text and boxes list the same rows whatever was searched before:
  // an archived article's barcode that is another article's extra barcode
  // lists the archived article with the archive shown, and the other one
  // without it, as typing it then does.
  const qint64 gearchiveerd =
      Db().Execute("SELECT Nummer FROM Artikels WHERE Artikelgroep = -2 ORDER BY Nummer LIMIT 1 OFFSET 20")
          .Scalar()
          .ToInt64();
  const QString gedeeld = QStringLiteral("9700000000012");
  Db().Execute("UPDATE Artikels SET Barcode = ? WHERE Nummer = ?", {TDbValue(gedeeld), TDbValue(gearchiveerd)});
  Db().Execute("INSERT INTO Artikelbarcodes (Artikelnr, Barcode) VALUES (?, ?)", {TDbValue(a[1]), TDbValue(gedeeld)});
  Klik(F().CheckBox_ArchiefArtikel);
  Zoek(TArtikelZoekargumentenFrame::zoBarcode, gedeeld);
  EXPECT_EQ(AlleRijen(), QList<qint64>{gearchiveerd});
  Klik(F().CheckBox_ArchiefArtikel);
  EXPECT_EQ(AlleRijen(), QList<qint64>{a[1]});
  Zoek(TArtikelZoekargumentenFrame::zoBarcode, gedeeld);
  EXPECT_EQ(AlleRijen(), QList<qint64>{a[1]});

  // Barcodes nobody has: an empty grid, also after a search that found rows.
  for (const QString& onbekend :
       {QStringLiteral("9800000000000"), QStringLiteral("ABCDEFGHIJKLM"), QStringLiteral("98")}) {
    Zoek(TArtikelZoekargumentenFrame::zoBarcode, getypt);
    ASSERT_GT(Rooster().rowCount(), 0);
    Zoek(TArtikelZoekargumentenFrame::zoBarcode, onbekend);
    EXPECT_EQ(Rooster().rowCount(), 0) << onbekend.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ArtikelZoekenEchteGrootte, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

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
  EXPECT_TRUE(d.Query1->Statement().contains("HAVING COUNT(*) = ?"));
  EXPECT_FALSE(d.Query1->Statement().contains("quote"));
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
