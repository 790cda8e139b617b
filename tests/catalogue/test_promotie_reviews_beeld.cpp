// The promotions and reviews windows as the user sees them: at their
// minimum size on the offscreen platform (no control cut off) and once more
// on Xvfb with openbox at 1024x768.
#include "catalogue/D_Artikelreviews.h"
#include "catalogue/D_PromotieGenereren.h"
#include "data/datamodule/MBTable.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QTabWidget>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

class PromotieBeeld : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    Db().Execute("DELETE FROM Talen");
    for (const char* code : {"NL", "EN", "DE"})
      Db().Execute("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES (?, TRUE, ?)",
                   {QString::fromLatin1(code), QString::fromLatin1(code) == QLatin1String("NL")});
    if (Dm().Talen_Table->Active())
      Dm().Talen_Table->Refresh();
  }
};
class ArtikelreviewsBeeld : public test::TDataModTest {};

TEST_P(PromotieBeeld, ThePromotionsWindow) {
  class TPromotieGenererenDialoog d;
  test::Bekijken(d, "promotie-aanbieding");
  d.PageControl1->setCurrentWidget(d.TabSheet_Crossmarketing);
  EXPECT_TRUE(d.GroupBox_Talen->isVisibleTo(&d)) << "the other shop languages have a grid";
  test::Bekijken(d, "promotie-crossmarketing");
  d.PageControl1->setCurrentWidget(d.TabSheet_Opschonen);
  test::Bekijken(d, "promotie-opschonen");
  d.reject();
}

TEST_P(ArtikelreviewsBeeld, TheReviewsWindow) {
  const int artikel = NieuwArtikel("Fiets");
  Db().Execute(
      "INSERT INTO Artikelreviews (Artikelnr, Taal, Titel, Beoordeling, Beschrijving, Naam, EMail, Datum, Tonen) "
      "VALUES (?, 'nl', 'Prima fiets', 4, 'Rijdt licht en remt goed.', 'Jan', 'jan@example.org', '28-12-2026', ?)",
      {artikel, false});
  class TArtikelreviewsDialoog d;
  test::Bekijken(d, "artikelreviews");
  d.reject();
}

INSTANTIATE_TEST_SUITE_P(Engines, PromotieBeeld, ::testing::Values(deSQLite), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, ArtikelreviewsBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(PromotieBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/PromotieBeeld.*:Engines/ArtikelreviewsBeeld.*",
                       {"promotie-aanbieding", "promotie-crossmarketing", "promotie-opschonen", "artikelreviews"});
}

}  // namespace
