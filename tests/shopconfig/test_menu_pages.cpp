// Switching the shop's menus on, on both engines: a menu none of whose
// blocks is shown in a shop gets all its blocks shown there; a menu shown
// anywhere in a shop is left alone, and the footer only when asked.
#include "schema/U_SchemaChanges.h"
#include "shopconfig/U_MenuPages.h"
#include "support/core/U_TestDatabase.h"

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

class MenuPagesTest : public test::TDatabaseTest {
 protected:
  void SetUp() override {
    TDatabaseTest::SetUp();
    TSchemaChanges(&Db()).BasisTabellenAanmaken();
    // The multishop setting stays off: the shops count all the same.
    Db().Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (1001, 'Noord'), (1002, 'Zuid')");
  }
  int Blok(int soort, const QString& naam) {
    Db().Execute("INSERT INTO CatalogusPaginas (Volgorde, Naam, block, moeder) VALUES (100000, ?, ?, 0)",
                 {naam, TDbValue(qint64(soort))});
    return static_cast<int>(Db().Execute("SELECT max(Nummer) FROM CatalogusPaginas").Scalar().ToInt64());
  }
  static QString Sleutel(int pagina, const QString& winkel) {
    return QStringLiteral("EOrders_XPages_SelPos_%1_%2").arg(pagina).arg(winkel);
  }
  void Zet(int pagina, const QString& winkel, const QString& lijst) {
    Db().Execute("INSERT INTO settings (\"key\", value) VALUES (?, ?)", {Sleutel(pagina, winkel), lijst});
  }
  // The stored list, "-" when there is none.
  QString Lijst(int pagina, const QString& winkel) {
    const TDbResult r = Db().Execute("SELECT value FROM settings WHERE \"key\" = ?", {Sleutel(pagina, winkel)});
    return r.IsEmpty() ? QStringLiteral("-") : r.Scalar().ToText();
  }
};

TEST_P(MenuPagesTest, ShowsEveryBlockOfAMenuThatAShopDoesNotShow) {
  const int top1 = Blok(-80, "Topmenu");
  const int top2 = Blok(-80, "Topmenu 2");
  const int zij = Blok(-70, "Zijmenu");
  const int voet = Blok(-60, "Voetmenu");
  const int gewoon = Blok(-1, "Over ons");
  // Base: the top menu shown by its second block (K and T); the side menu
  // only in the header and menu (no T). Shop 1001: top menu hidden, side
  // menu with an empty list. Shop 1002: side menu shown.
  Zet(top2, "", "K,T");
  Zet(zij, "", "K,M");
  Zet(top1, "1001", "B");
  Zet(zij, "1001", "");
  Zet(zij, "1002", "T,V");

  MenuPaginasZichtbaarMaken(Db(), /*footerMenu=*/false);

  struct rVerwacht {
    int pagina;
    const char* winkel;
    const char* lijst;
    const char* waarom;
  };
  for (const rVerwacht& v : std::initializer_list<rVerwacht>{
           {top1, "", "-", "the base shows its top menu through another block"},
           {top2, "", "K,T", "a shown list is kept"},
           {top1, "1001", "T", "a hidden top menu is shown in every block"},
           {top2, "1001", "T", "a hidden top menu is shown in every block"},
           {top1, "1002", "T", "a missing list does not count as shown"},
           {zij, "", "T", "K and M without T are not shown"},
           {zij, "1001", "T", "an empty list does not count as shown"},
           {zij, "1002", "T,V", "shown in this shop: left alone"},
           {voet, "", "-", "the footer only when asked"},
           {gewoon, "", "-", "ordinary pages are not menus"},
       })
    EXPECT_EQ(Lijst(v.pagina, v.winkel), v.lijst) << v.pagina << " in shop '" << v.winkel << "': " << v.waarom;

  MenuPaginasZichtbaarMaken(Db(), /*footerMenu=*/true);
  for (const char* winkel : {"", "1001", "1002"})
    EXPECT_EQ(Lijst(voet, winkel), "T") << winkel;
  EXPECT_EQ(Lijst(top1, ""), "-") << "a second run changes nothing that is shown";
}

TEST(VisibilityList, CountsTheLetterTOnly) {
  for (const auto& [lijst, getoond] : std::vector<std::pair<QString, bool>>{
           {"T", true}, {"K,T", true}, {"T,V", true}, {"K,M", false}, {"", false}, {"B", false}, {"TT", false}})
    EXPECT_EQ(ZichtbaarheidToont(lijst), getoond) << lijst.toStdString();
}

BREVANTO_ON_BOTH_ENGINES(MenuPagesTest);

}  // namespace
