// The shop list on a real administration: what screens and runs over all
// shops read from it before it is built, with the multishop setting off and
// on, after changes to the multishop table, and in the tabs and combo boxes
// it fills.
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "shopconfig/U_MultiShop.h"
#include "support/core/U_TestAdministratie.h"

#include <QComboBox>
#include <QTabBar>

#include <gtest/gtest.h>

#include <functional>

using namespace brevanto;

namespace {

// Follows a TMultiShop through its life on a real administration: asked before its lists exist,
// built with the setting off, rebuilt with it on, and rebuilt after a shop is deleted.
// CreateShopLists reads the shops from Catduplicates into parallel lists of numbers, names and
// internal numbers, with the base administration at index 0; the lookups, captions, tabs and combo
// box all answer from those. A change in the table or the setting shows after the next build, so
// the order of the steps matters. Two separate tests cover the rounding of the progress and the
// global instance.
class MultiShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The language is a global that decides the name of the base administration, so it is set
    // before anything is built and TearDown puts it back for later tests.
    HuidigeTaal = QStringLiteral("E");
    ASSERT_TRUE(admin.Verbinden());
    admin.VersieActueel();
    // Added out of order: the list follows the shop numbers. Two shops share
    // a name; the one with the lower number must win a lookup by name.
    Db().Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (1003, 'Noord & Zuid')");
    Db().Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (1001, 'Noord & Zuid')");
    Db().Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (1002, 'West')");
    ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
  }
  void TearDown() override { HuidigeTaal = QStringLiteral("N"); }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  // The inserts leave Intnr out, so its value is read back from the table instead of being written
  // into the expectations. It is returned as text because the shop list holds it that way.
  QString Intnr(int nummer) {
    return Db()
        .Execute("SELECT Intnr FROM Catduplicates WHERE Nummer = ?", {TDbValue(qint64(nummer))})
        .Scalar()
        .ToText();
  }

  // Members are destroyed in reverse order, so the administration, declared first, outlives the
  // shop list and the controls.
  test::TTestAdministratie admin;
  TMultiShop shops;
  QTabBar tabs;
  QComboBox combo;
};

struct rGeval {
  const char* wat;
  // A function rather than a value, so the question is put when Controleer reaches the row and not
  // while the table is being built.
  std::function<QString()> antwoord;
  QString verwacht;
};

void Controleer(const std::vector<rGeval>& gevallen) {
  for (const rGeval& g : gevallen)
    EXPECT_EQ(g.antwoord(), g.verwacht) << g.wat;
}

QString Tekst(int getal) {
  return QString::number(getal);
}

TEST_F(MultiShopTest, AnswersBeforeTheListsAreBuiltWithTheSettingOffAndOn) {
  const QString basis = QStringLiteral("Base administration");
  // Without lists the object answers as if there were just the base: one shop, progress complete
  // at 100, and the base name even for number 1001. The lookup from internal number to name gives
  // an empty text instead, also for 0.
  Controleer({
      {"count before the lists", [&] { return Tekst(shops.ShopsCount()); }, "1"},
      {"progress before the lists", [&] { return Tekst(shops.ProgressPos("1001")); }, "100"},
      {"name of a number before the lists", [&] { return shops.GetSelectedMultishopName("1001"); }, basis},
      {"internal number before the lists", [&] { return shops.GetSelectedMultiShopIntnr(""); }, ""},
      {"internal number of a name before the lists",
       [&] { return Tekst(shops.GetMultiShopIntnrBasedOnShopName("West")); }, "0"},
      {"name of an internal number before the lists", [&] { return shops.GetMultiShopNameBasedOnIntnr(0); }, ""},
      {"no list before the first build", [&] { return Tekst(shops.ShopNrList() != nullptr); }, "0"},
  });
  // Selecting before the lists exist leaves an empty control at index 0.
  shops.FillTabControlWithShops(&tabs, 1001);
  EXPECT_EQ(tabs.count(), 0);
  shops.FillComboBoxWithShops(&combo, "1001");
  EXPECT_EQ(combo.count(), 0);

  // The setting off: the table's rows do not count.
  shops.CreateShopLists();
  EXPECT_EQ(BusyCursorCount(), 0) << "the busy cursor is given back";
  // This pointer is kept through the later builds on purpose: the test reads the new contents
  // through it and checks that the list object stays the same.
  const QStringList* nummers = shops.ShopNrList();
  ASSERT_NE(nummers, nullptr);
  EXPECT_EQ(*nummers, QStringList{QString()});
  EXPECT_EQ(*shops.ShopNamesList(), QStringList{basis});
  shops.FillTabControlWithShops(&tabs, 0);
  ASSERT_EQ(tabs.count(), 1);
  EXPECT_EQ(tabs.tabText(0), basis);

  // The setting on: multishops follow the base in shop number order.
  SetEOrders_MultiShop_On(true);
  shops.CreateShopLists();
  // Built twice in a row to show that a build empties the lists before filling them.
  shops.CreateShopLists();
  EXPECT_EQ(shops.ShopNrList(), nummers) << "rebuilt in place: a held list sees the new contents";
  EXPECT_EQ(*nummers, QStringList({"", "1001", "1002", "1003"})) << "not doubled by a second build";
  EXPECT_EQ(*shops.ShopNamesList(), QStringList({basis, "Noord & Zuid", "West", "Noord & Zuid"}));
  // The lists run parallel: an index names the same shop in each. The base has an empty number and
  // an empty internal number.
  EXPECT_EQ(*shops.ShopIntNrList(), QStringList({"", Intnr(1001), Intnr(1002), Intnr(1003)}));

  // Progress is the index times 100 divided by the number of shops: 1001 is at index 1 of 4 and
  // gives 25. An unknown number counts as index -1 and so gives -25. Looking up an internal number
  // by name gives 0 for the base and for an unknown name alike.
  Controleer({
      {"count", [&] { return Tekst(shops.ShopsCount()); }, "4"},
      {"base caption is its name alone", [&] { return shops.GetMultishopTabCaption(0); }, basis},
      {"caption with number", [&] { return shops.GetMultishopTabCaption(1); }, "Noord & Zuid  (1001)"},
      {"caption outside the lists", [&] { return shops.GetMultishopTabCaption(9); }, ""},
      {"progress of the base", [&] { return Tekst(shops.ProgressPos("")); }, "0"},
      {"progress of the second shop", [&] { return Tekst(shops.ProgressPos("1001")); }, "25"},
      {"progress of the last shop", [&] { return Tekst(shops.ProgressPos("1003")); }, "75"},
      {"progress of an unknown number", [&] { return Tekst(shops.ProgressPos("42")); }, "-25"},
      {"name of the empty number", [&] { return shops.GetSelectedMultishopName(""); }, basis},
      {"name of a number", [&] { return shops.GetSelectedMultishopName("1002"); }, "West"},
      {"name of an unknown number", [&] { return shops.GetSelectedMultishopName("42"); }, ""},
      {"internal number of the base", [&] { return shops.GetSelectedMultiShopIntnr(""); }, ""},
      {"internal number of a shop", [&] { return shops.GetSelectedMultiShopIntnr("1002"); }, Intnr(1002)},
      {"internal number of an unknown number", [&] { return shops.GetSelectedMultiShopIntnr("42"); }, ""},
      {"name lookup ignores case, lowest number wins",
       [&] { return Tekst(shops.GetMultiShopIntnrBasedOnShopName("noord & zuid")); }, Intnr(1001)},
      {"name lookup of the base", [&] { return Tekst(shops.GetMultiShopIntnrBasedOnShopName(basis)); }, "0"},
      {"name lookup of an unknown name", [&] { return Tekst(shops.GetMultiShopIntnrBasedOnShopName("Oost")); }, "0"},
      {"name of internal number 0", [&] { return shops.GetMultiShopNameBasedOnIntnr(0); }, basis},
      {"name of an internal number", [&] { return shops.GetMultiShopNameBasedOnIntnr(Intnr(1002).toInt()); }, "West"},
      {"name of an unknown internal number", [&] { return shops.GetMultiShopNameBasedOnIntnr(999); }, ""},
  });

  // Tabs: "&" doubled so that it is shown; selection by exact shop number.
  for (const auto& [gekozen, tab] : std::vector<std::pair<int, int>>{{0, 0}, {-5, 0}, {42, 0}, {1002, 2}}) {
    // Zero, a negative number and an unknown number all end at the base on tab 0, while 1002 is
    // found at index 2. The bar is filled four times, so the count below also shows that old tabs
    // are removed.
    shops.FillTabControlWithShops(&tabs, gekozen);
    EXPECT_EQ(tabs.currentIndex(), tab) << gekozen;
  }
  ASSERT_EQ(tabs.count(), 4) << "refilling replaces the tabs";
  // A tab bar takes a single "&" as the mark of a shortcut key and would not show it; the text
  // read back still has the doubled sign.
  EXPECT_EQ(tabs.tabText(1), "Noord && Zuid  (1001)");
  EXPECT_EQ(shops.GetSelectedMultiShop(&tabs), "1002");
  EXPECT_EQ(shops.GetSelectedMultiShopName(&tabs), "West");
  tabs.setCurrentIndex(0);
  EXPECT_EQ(shops.GetSelectedMultiShop(&tabs), "") << "tab 0 is the base";
  EXPECT_EQ(shops.GetSelectedMultiShopName(&tabs), basis);
  tabs.setCurrentIndex(1);
  // Shops 1001 and 1003 share a name, so the answer must come from the position of the tab and not
  // from its name.
  EXPECT_EQ(shops.GetSelectedMultiShop(&tabs), "1001");

  // Combo box: captions unchanged; an empty or unknown number selects item 0.
  for (const auto& [gekozen, item] : std::vector<std::pair<QString, int>>{{"", 0}, {"42", 0}, {"1003", 3}}) {
    shops.FillComboBoxWithShops(&combo, gekozen);
    EXPECT_EQ(combo.currentIndex(), item) << gekozen.toStdString();
  }
  ASSERT_EQ(combo.count(), 4);
  // A combo box shows "&" as it is, so doubling it here would put two signs on the screen.
  EXPECT_EQ(combo.itemText(1), "Noord & Zuid  (1001)");

  // A deleted multishop is gone after the next build, by number and by
  // internal number.
  const int weg = Intnr(1002).toInt();
  Db().Execute("DELETE FROM Catduplicates WHERE Nummer = 1002");
  shops.CreateShopLists();
  EXPECT_EQ(*nummers, QStringList({"", "1001", "1003"}));
  EXPECT_EQ(shops.GetMultiShopNameBasedOnIntnr(weg), "");
  // Three entries are left, so a step is 33.3: index 1 gives 33 and index 2 gives 66.7, rounded to
  // 67.
  EXPECT_EQ(shops.ProgressPos("1001"), 33);
  EXPECT_EQ(shops.ProgressPos("1003"), 67);
}

TEST(MultiShopProgress, HalvesGoToTheEvenNeighbour) {
  // With eight shops a step is 12.5: the halves show the rounding rule.
  test::TTestAdministratie admin;
  ASSERT_TRUE(admin.Verbinden());
  admin.VersieActueel();
  auto& db = admin.DataMod().EDBDatabase.Connection();
  // Seven rows and the base make the eight shops, with the base at index 0 and shop number n at
  // index n.
  for (int nr = 1; nr <= 7; ++nr)
    db.Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (?, ?)",
               {TDbValue(qint64(nr)), QStringLiteral("Winkel %1").arg(nr)});
  ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
  SetEOrders_MultiShop_On(true);
  TMultiShop shops;
  shops.CreateShopLists();
  ASSERT_EQ(shops.ShopsCount(), 8);
  // This is the case that tells the rules apart, as rounding halves upwards would give 13. The
  // other two, 37.5 and 87.5, come out as 38 and 88 under both rules.
  EXPECT_EQ(shops.ProgressPos("1"), 12) << "12.5 rounds to the even 12";
  EXPECT_EQ(shops.ProgressPos("3"), 38) << "37.5 rounds to the even 38";
  EXPECT_EQ(shops.ProgressPos("7"), 88);
}

TEST(MultiShopGlobal, OneInstanceForTheRunOfTheProgram) {
  ASSERT_EQ(MultiShop, nullptr);
  {
    // The owner sets the global pointer when it is made and clears it when it goes out of scope,
    // so MultiShop can be used just as long as the owner lives.
    TMultiShopEigenaar eigenaar;
    ASSERT_NE(MultiShop, nullptr);
    EXPECT_EQ(MultiShop->ShopsCount(), 1);
  }
  EXPECT_EQ(MultiShop, nullptr);
}

}  // namespace
