// The window that copies base-language texts into the other languages, as
// the user meets it: every box ticked, the first focus, no default button,
// Esc closing without a change, "A&ccepteren" copying into the shop's
// selected languages only, and its picture at the minimum size, offscreen
// and once more on Xvfb with openbox at 1024x768 with real key presses.
#include "catalogue/D_ArtikelgegevensOvernemenInOverigeTalen.h"
#include "support/U_TestNetwork.h"
#include "foundation/U_ShopTalen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Three kinds of language stand side by side here: one base, two selected and one unselected. A
// copy that reaches the wrong kind therefore shows up as rows under a code that should have none.
// TEST_P runs every case once per database engine.
class TalenOvernemenVenster : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // A failed ASSERT in the base class only returns from that SetUp, so without this check the
    // inserts would run on a database that was never opened.
    if (HasFatalFailure())
      return;
    // Each row is code, selected, base. NL is selected too, yet it is the source, so only EN and
    // DE remain as targets.
    for (const auto& taal :
         QList<QList<TDbValue>>{{"NL", true, true}, {"EN", true, false}, {"DE", true, false}, {"FR", false, false}})
      Db().Execute(QStringLiteral("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES (?, ?, ?)"), taal);
    // Only this article gets a short description, so its number is kept for the queries on single
    // columns. The second article makes the row counts prove more than one copy per language.
    artikel = NieuwArtikel(QStringLiteral("Fiets"), {{QStringLiteral("KorteOmschrijving"), QStringLiteral("Stevig")}});
    NieuwArtikel(QStringLiteral("Bel"));
  }
  qint64 Tel(const QString& sql) { return Waarde(sql).ToInt64(); }
  QList<QCheckBox*> Vakken(TArtikelgegevensOvernemenInOverigeTalenDialoog& d) { return d.findChildren<QCheckBox*>(); }
  int artikel = 0;
};

TEST_P(TalenOvernemenVenster, OpensTickedAndCopiesIntoTheSelectedLanguages) {
  TArtikelgegevensOvernemenInOverigeTalenDialoog d(nullptr);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Artikelgegevens kopiëren naar overige talen"));
  const QList<QCheckBox*> vakken = Vakken(d);
  // The thirteen include CheckBox_NietOverschrijven, which is an option on how to copy and not an
  // item to copy.
  EXPECT_EQ(vakken.size(), 13);
  for (QCheckBox* v : vakken)
    EXPECT_TRUE(v->isChecked()) << v->objectName().toStdString();
  EXPECT_FALSE(d.cxButton1->isDefault());
  EXPECT_FALSE(d.cxButton2->isDefault());
  test::Bekijken(d, "talen-overnemen");
  EXPECT_FALSE(d.ProgressBar->isVisible());

  // Unticking this one box is what must leave KorteOmschrijving NULL in the copied rows, while
  // Omschrijving still arrives.
  d.CheckBox_Specificatie->setChecked(false);
  d.cxButton1->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // Accepting has hidden the dialog, so isVisible() would be false whatever the bar's state.
  // isVisibleTo asks whether the bar would show if its dialog did.
  EXPECT_TRUE(d.ProgressBar->isVisibleTo(&d));
  EXPECT_EQ(d.ProgressBar->value(), 100);
  // The expected number is read from the table instead of fixed at 2, so articles the test
  // database already holds do not upset it. The lower bound keeps the comparisons from passing on
  // an empty table.
  const qint64 artikelen = Tel("SELECT COUNT(*) FROM Artikels");
  EXPECT_GE(artikelen, 2);
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikelenTalen WHERE Taalcode = 'EN'"), artikelen);
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikelenTalen WHERE Taalcode = 'DE'"), artikelen);
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikelenTalen WHERE Taalcode IN ('FR', 'NL')"), 0)
      << "neither a language not selected nor the base";
  EXPECT_EQ(
      Waarde("SELECT Omschrijving FROM ArtikelenTalen WHERE Taalcode = 'DE' AND Artikelnummer = ?", {artikel}).ToText(),
      "Fiets");
  EXPECT_TRUE(
      Waarde("SELECT KorteOmschrijving FROM ArtikelenTalen WHERE Taalcode = 'DE' AND Artikelnummer = ?", {artikel})
          .IsNull())
      << "an item not ticked is not copied";
}

TEST_P(TalenOvernemenVenster, NothingTickedKeepsTheBarHidden) {
  TArtikelgegevensOvernemenInOverigeTalenDialoog d(nullptr);
  // The overwrite option stays ticked on purpose: on its own it selects nothing, so the copy must
  // end without rows and without ever showing the bar.
  for (QCheckBox* v : Vakken(d))
    if (v != d.CheckBox_NietOverschrijven)
      v->setChecked(false);
  d.show();
  d.cxButton1->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.ProgressBar->isVisibleTo(&d));
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikelenTalen"), 0);
}

TEST_P(TalenOvernemenVenster, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  TArtikelgegevensOvernemenInOverigeTalenDialoog d(nullptr);
  d.show();
  d.activateWindow();
  // Activation is up to the window manager and comes later than the call. The keys below go to
  // whichever window has the focus, so the test stops here if that is not the dialog.
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.CheckBox_Omschrijving) << test::FocusNaam();
  EXPECT_LE(d.frameGeometry().width(), 1024);
  EXPECT_LE(d.frameGeometry().height(), 768);
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.CheckBox_Specificatie) << test::FocusNaam();
  // Space toggles the box; Enter neither accepts nor closes.
  test::XToetsen({"key", "space"});
  EXPECT_FALSE(d.CheckBox_Specificatie->isChecked());
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikelenTalen"), 0);
  // Esc closes without a change.
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikelenTalen"), 0);
}

// The prefix Engines becomes part of each test's full name, and the filter in the Xvfb test at the
// end relies on it.
INSTANTIATE_TEST_SUITE_P(Engines, TalenOvernemenVenster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// An administration with more selected languages than the shop's fixed
// list names: the window copies into every one of them.
test::rBenchGrootte VeleTalen() {
  test::rBenchGrootte g;
  g.articles = 300;
  g.customers = 10;
  g.catalogueExtras = true;
  // The base language counts among these 18, which leaves 17 to copy into.
  g.languages = 18;
  return g;
}

class TalenOvernemenVensterVeleTalen : public test::TBenchAdministratieTest {
 protected:
  TalenOvernemenVensterVeleTalen() : test::TBenchAdministratieTest(VeleTalen()) {}
  qint64 Tel(const QString& sql, const QList<TDbValue>& p = {}) { return Db().Execute(sql, p).Scalar().ToInt64(); }
};

TEST_P(TalenOvernemenVensterVeleTalen, EverySelectedLanguageIsCopiedInto) {
  QStringList geselecteerd;
  for (const TDbRow& r :
       Db().Execute("SELECT Code FROM Talen WHERE Geselecteerd = ? AND Basis = ? ORDER BY Code", {true, false}).rows)
    geselecteerd << r[0].ToText();
  ASSERT_EQ(geselecteerd.size(), 17);
  // Of the 17 targets 7 lie outside the fixed list, so a copy that walked only that list would
  // reach 10 languages and fail the checks below.
  int buitenVasteLijst = 0;
  for (const QString& code : geselecteerd)
    if (!ShopTaalcodes().contains(code))
      ++buitenVasteLijst;
  EXPECT_EQ(buitenVasteLijst, 7) << "seven of them lie outside the fixed list of eleven";
  const qint64 artikelen = Tel("SELECT COUNT(*) FROM Artikels");
  const qint64 groepen = Tel("SELECT COUNT(*) FROM Artikelgroepen");
  ASSERT_GT(groepen, 0);

  TArtikelgegevensOvernemenInOverigeTalenDialoog d(nullptr);
  // The block folders' files are the disk's work; the rows are what counts.
  d.CheckBox_Mediablokken->setChecked(false);
  d.show();
  d.cxButton1->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Uitkomst().artikelTalenMislukt, 0);
  // One row per article and language: 300 articles would give 300 * 17 = 5100.
  EXPECT_EQ(d.Uitkomst().artikelTalen, artikelen * 17);
  QStringList gekopieerd;
  // Both lists are sorted by code, so one comparison finds a missing language as well as one too
  // many.
  for (const TDbRow& r : Db().Execute("SELECT DISTINCT Taalcode FROM ArtikelenTalen ORDER BY Taalcode").rows)
    gekopieerd << r[0].ToText();
  EXPECT_EQ(gekopieerd, geselecteerd) << gekopieerd.join(',').toStdString();
  for (const QString& taal : geselecteerd) {
    // The description must be filled as well, since a bare row per article would already satisfy
    // the total above.
    EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikelenTalen WHERE Taalcode = ? AND Omschrijving IS NOT NULL", {taal}),
              artikelen)
        << taal.toStdString();
    EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikelgroepenTalen WHERE Taalcode = ?", {taal}), groepen) << taal.toStdString();
  }
}

BREVANTO_ON_BOTH_ENGINES(TalenOvernemenVensterVeleTalen);

// The filter repeats only the fixture named before the dot. Neither the suite with many languages
// nor this test itself matches it, so the repeated run does not start another one.
TEST(TalenOvernemenVensterOpX, TheSameWindowOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/TalenOvernemenVenster.*", {"talen-overnemen"});
}

}  // namespace
}  // namespace brevanto
