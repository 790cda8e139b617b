// The languages page as a frame in a host window offscreen: the language
// list, the upkeep of the language rows on a choice, the filter per language
// and the option pages that show only with rows.

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "catalogue/mediablocks/Frame_MediaBlocks.h"
#include "catalogue/options/Frame_ArtikelTalen.h"
#include "data/datamodule/MBTable.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

using namespace brevanto;

namespace {

// Sets up three chosen languages, an article with two lines in list 1 and one date line, and the
// languages frame on it. No language rows are made here: making them is what the test is about.
class FrameTalen : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // Empties the list first, so that the counts below depend on these three languages alone.
    Db().Execute("DELETE FROM Talen");
    // The flags are chosen and base: Dutch is the base language, English and German are the ones
    // to translate into.
    for (const auto& [code, gekozen, basis] :
         QList<std::tuple<QString, bool, bool>>{{"NL", true, true}, {"EN", true, false}, {"DE", true, false}})
      Db().Execute("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES (?, ?, ?)",
                   {TDbValue(code), TDbValue(gekozen), TDbValue(basis)});
    // The rows went in past the table, so one that is already open must read them again.
    if (Dm().Talen_Table->Active())
      Dm().Talen_Table->Refresh();
    artikel = NieuwArtikel("Shirt", {{"Optie1", "Kleur"}});
    for (const char* kleur : {"Rood", "Blauw"})
      Db().Execute("INSERT INTO Artikeloptieregels1 (Artikelnr, Volgorde, Optie) VALUES (?, 1, ?)", {artikel, kleur});
    // One date line, so that the date page has something to show beside list 1.
    Db().Execute("INSERT INTO Artikeldatumtijd (Artikelnr, Metingtijd, Omschrijving) VALUES (?, 0, 'Zaterdag')",
                 {artikel});
    Dm().Artikels_Table->Refresh();
    ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {artikel}));
    host.resize(820, 520);
    // Built after the article is current; the layout below hands the frame to the host, which
    // deletes it.
    frame = new TArtikelTalenFrame(&host);
    (new QVBoxLayout(&host))->addWidget(frame);
    host.show();
    QApplication::processEvents();
  }
  qint64 Getal(const QString& sql, const QList<TDbValue>& p = {}) { return Waarde(sql, p).ToInt64(); }
  int artikel = 0;
  QWidget host;
  TArtikelTalenFrame* frame = nullptr;
};

}  // namespace

TEST_P(FrameTalen, ChoosingEnglishMakesItsRowsAndShowsOnlyThem) {
  frame->TalenTonen();
  // Three languages were chosen, but the base language needs no translation: 3 - 1 = 2.
  ASSERT_EQ(frame->NavBar_Talen->count(), 2);
  EXPECT_TRUE(frame->NavBar_Talen->item(0)->text().startsWith("EN - "));
  frame->NavBar_Talen->setCurrentRow(0);
  // Called directly, because a list widget sends no change signal when row 0 is already the
  // current one.
  frame->NavBar_TalenClick();
  EXPECT_EQ(frame->Taalcode(), "EN");
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM ArtikelenTalen WHERE Artikelnummer = ? AND Taalcode = 'EN'", {artikel}), 1);
  // One row for Rood and one for Blauw.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1Talen WHERE Artikelnr = ? AND Taalcode = 'EN'", {artikel}),
            2);
  EXPECT_EQ(Dm().ArtikelenTalen_Table->FieldByName("Taalcode").AsString(), "EN");
  EXPECT_TRUE(frame->OptiePaginaZichtbaar(0)) << "list 1 has rows";
  // A page without rows stays hidden: the article has lines in list 1 only.
  EXPECT_FALSE(frame->OptiePaginaZichtbaar(1)) << "list 2 has none";
  EXPECT_TRUE(frame->OptiePaginaZichtbaar(10)) << "the date lines";
  // The media address ends in the article number and the language code in lower case, so for
  // article 12 it would end in /12/l/en.
  EXPECT_TRUE(frame->MediaBlocks_Talen_Details->Map().Map().endsWith(QStringLiteral("/%1/l/en").arg(artikel)));
  frame->Tabs_Languages->setCurrentWidget(frame->Page_Opties);
  test::Bekijken(host, "frame-talen-opties");
  frame->Tabs_Languages->setCurrentWidget(frame->Page_Algemeen);
  test::Bekijken(host, "frame-talen-algemeen");
  frame->Tabs_Languages->setCurrentWidget(frame->Page_Media);
  test::Bekijken(host, "frame-talen-media");

  // German next: its rows are made, and the filter shows German only.
  frame->NavBar_Talen->setCurrentRow(1);
  // Two lines in two languages make 4: the English rows stay when German is chosen.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1Talen WHERE Artikelnr = ?", {artikel}), 4);
  TMBTable& l = *Dm().Artikeloptieregels1Talen_Table;
  int rijen = 0;
  // The walk goes through the table, not the database, and so sees just what the filter lets
  // through: 2 of the 4 rows.
  for (l.First(); !l.Eof(); l.Next()) {
    EXPECT_EQ(l.FieldByName("Taalcode").AsString(), "DE");
    ++rijen;
  }
  EXPECT_EQ(rijen, 2);
  EXPECT_EQ(l.FilterCondition(), "Taalcode = ?") << "the code is bound, never spelled in";
}

// Runs on both engines, as the making of rows and the bound filter both go through the database.
INSTANTIATE_TEST_SUITE_P(Engines, FrameTalen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
