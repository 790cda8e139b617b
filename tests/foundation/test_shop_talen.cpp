// The shop's extra languages on a real administration: the list, the names
// in the interface language, the navigation bar and the list box with the
// multishops, and the codes read back from them.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_ShopTalen.h"
#include "platform/ui/U_NavBar.h"
#include "support/core/U_TestAdministratie.h"

#include <QListWidget>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

class ShopTalen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(admin.Verbinden());
    admin.VersieActueel();
    Db().Execute("DELETE FROM Talen");
    ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
  }
  void TearDown() override { HuidigeTaal = QStringLiteral("N"); }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  // Rows straight into the table, then the data module's table read again.
  void Talen(const QList<std::tuple<QString, bool, bool>>& rijen) {
    Db().Execute("DELETE FROM Talen");
    for (const auto& [code, geselecteerd, basis] : rijen)
      Db().Execute("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES (?, ?, ?)",
                   {TDbValue(code), TDbValue(geselecteerd), TDbValue(basis)});
    if (admin.DataMod().Talen_Table->Active())
      admin.DataMod().Talen_Table->Refresh();
  }

  test::TTestAdministratie admin;
  TNavBar bar;
  QWidget panel;
  QListWidget lijst;
  QWidget groep;
};

}  // namespace

TEST_F(ShopTalen, OnlyTheBaseLanguageLeavesEveryListEmptyAndHidden) {
  Talen({{"NL", true, true}, {"EN", false, false}});
  panel.show();
  groep.show();
  EXPECT_TRUE(ShopTalenLijst()->isEmpty());
  EXPECT_EQ(AantalShopTalen(), 0);
  TaalNavBarVullen(&bar, &panel);
  EXPECT_TRUE(bar.Items().isEmpty());
  EXPECT_FALSE(panel.isVisible());
  EXPECT_FALSE(TaalListBoxTonen(&lijst, &groep));
  EXPECT_FALSE(groep.isVisible());
  EXPECT_EQ(lijst.count(), 0);
  EXPECT_EQ(TaalcodeVanListBox(&lijst), QString());
}

TEST_F(ShopTalen, ExtraLanguagesComeInTheFixedOrderWithTheirPositionsAndNames) {
  // Stored out of order, with a one-letter code, an unknown code and an
  // unselected one: only the three known extra languages count.
  Talen({{"RU", true, false},
         {"NL", true, true},
         {"D", true, false},
         {"XX", true, false},
         {"FR", false, false},
         {"DE", true, false},
         {"HR", true, false}});
  HuidigeTaal = QStringLiteral("E");
  const auto lijstVanCodes = ShopTalenLijst();
  EXPECT_EQ(lijstVanCodes->size(), 4) << "the settings' list keeps any code of two letters";
  EXPECT_TRUE(lijstVanCodes->contains("XX"));
  EXPECT_FALSE(lijstVanCodes->contains("NL"));
  EXPECT_FALSE(lijstVanCodes->contains("D")) << "a one-letter code is not a shop language";
  EXPECT_EQ(AantalShopTalen(), 4);

  panel.hide();
  TaalNavBarVullen(&bar, &panel);
  ASSERT_EQ(bar.Items().size(), 3);
  EXPECT_FALSE(panel.isHidden());
  const QStringList verwacht = {"DE", "HR", "RU"};
  const QList<int> posities = {2, 6, 10};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bar.Items().at(i)->SmallImageIndex(), posities.at(i));
    EXPECT_EQ(TaalcodeVanNavBarLink(bar.Items().at(i)), verwacht.at(i));
  }
  EXPECT_EQ(bar.Items().at(0)->text(), QStringLiteral("German"));
  EXPECT_EQ(bar.Items().at(0)->toolTip(), QStringLiteral("German"));
  // Filling again replaces the items.
  TaalNavBarVullen(&bar, &panel);
  EXPECT_EQ(bar.Items().size(), 3);

  QStringList codes;
  EXPECT_TRUE(TaalListBoxVullen(&lijst, &codes, true));
  EXPECT_EQ(codes, QStringList({"de", "hr", "ru"}));
  ASSERT_EQ(lijst.count(), 3);
  EXPECT_EQ(lijst.item(1)->text(), QStringLiteral("HR - Croatian"));
  EXPECT_EQ(lijst.currentRow(), 0) << "the first entry chosen";
  EXPECT_EQ(TaalcodeVanListBox(&lijst), QStringLiteral("DE"));
  // Without a list box the codes still come.
  QStringList alleen;
  EXPECT_TRUE(TaalListBoxVullen(nullptr, &alleen, true));
  EXPECT_EQ(alleen, codes);
}

TEST_F(ShopTalen, MultishopsFollowTheLanguagesAndGiveTheirNumber) {
  Talen({{"NL", true, true}});
  Db().Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (1002, 'West')");
  Db().Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (1001, 'Noord - Zuid')");
  SetEOrders_MultiShop_On(true);
  EXPECT_TRUE(TaalListBoxTonen(&lijst, &groep));
  EXPECT_FALSE(groep.isHidden());
  ASSERT_EQ(lijst.count(), 2);
  EXPECT_EQ(lijst.item(0)->text(), QStringLiteral("1001 - Noord - Zuid"));
  lijst.setCurrentRow(0);
  EXPECT_EQ(TaalcodeVanListBox(&lijst), QStringLiteral("1001")) << "the text before the first \" - \"";
  lijst.setCurrentRow(1);
  EXPECT_EQ(TaalcodeVanListBox(&lijst), QStringLiteral("1002"));
}

TEST(ShopTaalCodes, NamesAndCodesOfTheFixedList) {
  const struct {
    QString in, code;
  } letters[] = {{"N", "NL"}, {"D", "DE"}, {"F", "FR"}, {"E", "EN"}, {"hr", "HR"}, {"", ""}};
  for (const auto& l : letters)
    EXPECT_EQ(TaalletterNaarTaalcode(l.in), l.code) << l.in.toStdString();
  EXPECT_EQ(TaalcodeVanIndex(0), QStringLiteral("NL"));
  EXPECT_EQ(TaalcodeVanIndex(10), QStringLiteral("RU"));
  EXPECT_EQ(TaalcodeVanIndex(11), QStringLiteral("NL"));
  EXPECT_EQ(TaalcodeVanIndex(-1), QStringLiteral("NL"));
  EXPECT_EQ(TaalcodeVanNavBarLink(nullptr), QStringLiteral("NL"));
  EXPECT_EQ(TaalcodeNaarNaam("PT"), QStringLiteral("Portugees"));
  EXPECT_EQ(TaalcodeNaarNaam("ZZ"), QStringLiteral("Nederlands"));
}
