// The options-and-variants page as a frame in a small host window, offscreen:
// the list selector's binding, the line commands through the option-line
// dialog, exclusions, variants made and jumped to, option variants generated,
// and a picture of each inner page.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "catalogue/options/D_ArtikeloptieSelecteren.h"
#include "catalogue/options/D_OptieToevoegen.h"
#include "catalogue/options/Frame_ArtikelOptiesVarianten.h"
#include "catalogue/options/U_ArtikelVensterHost.h"
#include "catalogue/variants/D_VariantToevoegen.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_MessageDialog.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

using namespace brevanto;

namespace {

// What the article window will be to the frame.
class TTestHost : public QWidget, public TArtikelVensterHost {
 public:
  // No test here fills this, so the frame sees an empty selection.
  QList<int> geselecteerd;
  // Articles the frame asked the window to show, in order; the jump tests read both the last entry
  // and the size.
  QList<int> getoond;
  QStringList paginas;
  // Depth of the open update brackets: begin adds one, end takes one off, so 0 afterwards means
  // they were paired.
  int bijwerken = 0;
  QList<int> CreateListOfSelectedArticles() override { return geselecteerd; }
  void ArtikelTonen(int artikel) override {
    getoond << artikel;
    // Noting the number would not be enough: the data module has to move to the article too, or
    // the frame would go on working with the previous one.
    DataMod_Ord->SelecteerArtikel(artikel);
  }
  void PaginaTonen(const QString& pagina) override { paginas << pagina; }
  void GridBijwerkenBegin() override { ++bijwerken; }
  void GridBijwerkenEinde() override { --bijwerken; }
};

// Gives the tests one article with two named option lists and the real frame built on it. The
// lists start without lines; a test that needs some adds them through the dialog or with SQL.
class FrameOpties : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // Decimal takes the raw value with four implied decimals: 100000 is a price of 10.00.
    artikel = NieuwArtikel("Shirt", {{"Optie1", "Kleur"}, {"Optie2", "Maat"}, {"Prijs", TDbValue::Decimal(100000)}});
    Dm().Artikels_Table->Refresh();
    // The article is made the current row before the frame is built, because the frame's fields
    // are bound to the current row.
    ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {artikel}));
    host.resize(760, 520);
    // The host goes in twice, as the parent widget and as the window interface the frame calls
    // back. The layout below reparents the frame to the host, which then deletes it.
    frame = new TArtikelOptiesVariantenFrame(&host, &host);
    (new QVBoxLayout(&host))->addWidget(frame);
    host.show();
    // Lets the pending show and layout events run, so that visibility checks and pictures see a
    // finished window.
    QApplication::processEvents();
  }
  qint64 Getal(const QString& sql, const QList<TDbValue>& p = {}) { return Waarde(sql, p).ToInt64(); }
  // The option-line dialog answered by typing a text and accepting.
  void RegelAntwoord(const QString& tekst) {
    // Only queues the answer: the lambda runs when a command opens the dialog, so this call comes
    // before the trigger, once per dialog expected.
    scope->AnswerForm(kMrOk, [tekst](QDialog& form) {
      // The cast to a reference throws when another dialog turns up, so a wrong form cannot pass
      // unnoticed.
      auto& d = dynamic_cast<TOptieToevoegenDialoog&>(form);
      d.show();
      test::Typen(d.Edit_Omschrijving, tekst);
      d.Button_AccepterenClick();
    });
  }
  int artikel = 0;
  TTestHost host;
  TArtikelOptiesVariantenFrame* frame = nullptr;
};

}  // namespace

TEST_P(FrameOpties, TheListSelectorBindsTheListAndItsLines) {
  EXPECT_EQ(frame->Tabs_Options->currentWidget(), frame->Page_Opties);
  // Eleven rows: row 0 is list 1 and row 1 is list 2, as the bound names below show, and the last
  // row, 10, is the exclusions page.
  ASSERT_EQ(frame->ListView_Optielijsten->count(), 11);
  // List numbers count from 1 and rows from 0, so the first row gives 1.
  EXPECT_EQ(TArtikelOptiesVariantenFrame::GekozenLijst(frame->ListView_Optielijsten), 1);
  EXPECT_EQ(frame->Edit_OptieNaam->text(), "Kleur");
  frame->ListView_Optielijsten->setCurrentRow(1);
  EXPECT_EQ(frame->Edit_OptieNaam->text(), "Maat");
  // Selecting first makes the typed text replace "Maat" instead of being added to it.
  frame->Edit_OptieNaam->selectAll();
  test::Typen(frame->Edit_OptieNaam, "Maten");
  // The edit works on the table's row buffer; the query on the next line finds the new name only
  // after this post.
  Dm().Artikels_Table->Post();
  EXPECT_EQ(Waarde("SELECT Optie2 FROM Artikels WHERE Nummer = ?", {artikel}).ToText(), "Maten");

  RegelAntwoord("S");
  frame->Action_Opties_Optielijst_Nieuw->trigger();
  RegelAntwoord("M");
  frame->Action_Opties_Optielijst_Nieuw->trigger();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels2 WHERE Artikelnr = ?", {artikel}), 2);
  // With two lines in the list there is something to move, so the command is open.
  EXPECT_TRUE(frame->Action_Opties_Optielijst_Omhoog->isEnabled());
  // Esc in the dialog leaves nothing.
  scope->AnswerForm(kMrCancel);
  frame->Action_Opties_Optielijst_Nieuw->trigger();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels2 WHERE Artikelnr = ?", {artikel}), 2);
  // The row added for the dialog has to be cancelled as well: a table left in insert state could
  // still post it later.
  EXPECT_EQ(Dm().Artikeloptieregels2_Table->State(), dsBrowse);
  test::Bekijken(host, "frame-opties");

  // Moving numbers the list 1..n; deleting takes the language rows along.
  TMBTable& regels = *Dm().Artikeloptieregels2_Table;
  ASSERT_TRUE(regels.Locate("Optie", {"S"}));
  // S is the first of two lines, so one step down must store it as number 2.
  frame->Action_Opties_Optielijst_Omlaag->trigger();
  EXPECT_EQ(Getal("SELECT Volgorde FROM Artikeloptieregels2 WHERE Artikelnr = ? AND Optie = 'S'", {artikel}), 2);
  const qint64 m = Getal("SELECT Nummer FROM Artikeloptieregels2 WHERE Optie = 'M'");
  // A translation is hung on line M by its number, so that the deletion below has a language row
  // to take along.
  Db().Execute("INSERT INTO Artikeloptieregels2Talen (Artikelnr, Volgorde, Nummer, Taalcode) VALUES (?, 1, ?, 'EN')",
               {artikel, m});
  // Deleting works on the table's current row, hence the step to M first.
  ASSERT_TRUE(regels.Locate("Nummer", {m}));
  frame->Action_Opties_Optielijst_Verwijderen->trigger();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels2 WHERE Artikelnr = ?", {artikel}), 1);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels2Talen"), 0);

  // "Uitsluitingen" shows the rules, never lines.
  frame->ListView_Optielijsten->setCurrentRow(10);
  EXPECT_EQ(frame->Pages_Optielijst->currentWidget()->objectName(), "Page_Uitsluitingen");
  EXPECT_FALSE(frame->Action_Opties_Optielijst_Nieuw->isEnabled());
  // No answer is queued here: a new rule is made without a dialog and gets "1" as its description.
  frame->Action_OptieUitsluitingen_Uitsl_Nieuw->trigger();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikeloptieuitsluitingsregel WHERE artikelnr = ?", {artikel}), 1);
  EXPECT_EQ(Waarde("SELECT omschrijving FROM artikeloptieuitsluitingsregel").ToText(), "1");
  scope->AnswerForm(kMrOk, [](QDialog& form) {
    auto& d = dynamic_cast<TArtikeloptieSelecteren_Dialoog&>(form);
    d.show();
    // Top items are lists and their children the lines. List 1 has no lines and is left out, so
    // item 0 is "Maat" and its only child is S; that is why the condition is looked up with
    // optienr 2.
    d.Grid_Opties->setCurrentItem(d.Grid_Opties->topLevelItem(0)->child(0));
    d.Button_AccepterenClick();
  });
  // A condition belongs to a rule, and the rule made above opens this command.
  ASSERT_TRUE(frame->Action_OptieUitsluitingen_Cond_Nieuw->isEnabled());
  frame->Action_OptieUitsluitingen_Cond_Nieuw->trigger();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikeloptieuitsluitingconditie WHERE optienr = 2"), 1);
  test::Bekijken(host, "frame-opties-uitsluitingen");
}

TEST_P(FrameOpties, DateLinesAndTheOtherGroups) {
  frame->Tabs_Options_Options->setCurrentIndex(2);
  scope->AnswerForm(kMrOk, [](QDialog& form) {
    auto& d = dynamic_cast<TOptieToevoegenDialoog&>(form);
    // The title is checked while the dialog is open, because the date mode is in force only then;
    // the check after the trigger sees it switched off again.
    EXPECT_EQ(d.windowTitle(), "Datum");
    d.show();
    test::Typen(d.Edit_Omschrijving, "Zaterdag");
    d.Button_AccepterenClick();
  });
  frame->Action_Opties_DatumtijdNieuw->trigger();
  EXPECT_FALSE(OptieDialoogDatumModus);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeldatumtijd WHERE Artikelnr = ? AND Metingtijd = 0 AND Omschrijving = "
                  "'Zaterdag'",
                  {artikel}),
            1);
  test::Bekijken(host, "frame-opties-datum");
  // No row is chosen first: the line just added is the one deleted.
  frame->Action_Opties_DatumtijdVerwijderen->trigger();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeldatumtijd"), 0);
  // A library choice waits for its dialog; cancelled, nothing stays.
  frame->Tabs_Options_Options->setCurrentIndex(3);
  scope->AnswerForm(kMrCancel);
  frame->Action_Opties_Afbeeldingen_Nieuw->trigger();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikelafbbiblio"), 0);
  // Walks through the group tabs for a picture of each, so that a page that cannot be shown also
  // comes to light.
  for (int i = 0; i < frame->Tabs_Options_Options->count(); ++i) {
    frame->Tabs_Options_Options->setCurrentIndex(i);
    test::Bekijken(host, QStringLiteral("frame-opties-groep-%1").arg(i));
  }
}

TEST_P(FrameOpties, VariantsAreMadeJumpedToAndBack) {
  frame->Combo_OptiesVarianten->setCurrentIndex(1);
  // Qt sends activated only for a choice by the user, not for setCurrentIndex, so the signal is
  // sent by hand to run the frame's handler.
  emit frame->Combo_OptiesVarianten->activated(1);
  EXPECT_EQ(frame->Tabs_Options->currentWidget(), frame->Page_Varianten);
  Dm().Artikels_Table->Post();
  scope->AnswerForm(kMrOk, [](QDialog& form) {
    auto& d = dynamic_cast<TVariantToevoegenDialoog&>(form);
    d.show();
    d.Edit_Variantomschrijving->setText("Rood");
    d.Button_AccepterenClick();
  });
  frame->Action_Varianten_Nieuw->trigger();
  // The new article's description is the base description, " - " and the variant text: "Shirt" and
  // "Rood" give "Shirt - Rood".
  const qint64 rood = Getal("SELECT Nummer FROM Artikels WHERE Omschrijving = 'Shirt - Rood'");
  ASSERT_GT(rood, 0);
  EXPECT_TRUE(frame->Action_Varianten_Wijzigen->isEnabled());
  test::Bekijken(host, "frame-varianten");
  frame->Action_Varianten_Wijzigen->trigger();
  EXPECT_EQ(host.getoond, QList<int>{static_cast<int>(rood)});
  EXPECT_EQ(host.paginas.last(), "Algemeen");
  // The frame remembers where the jump started. That number feeds the way back and returns to -1,
  // no base article, once it has been used.
  EXPECT_EQ(frame->VariantBasisArtikel, artikel);
  EXPECT_TRUE(frame->Action_Varianten_TerugNaarBasisArtikel->isVisible());
  frame->Action_Varianten_TerugNaarBasisArtikel->trigger();
  EXPECT_EQ(host.getoond.last(), artikel);
  EXPECT_EQ(frame->VariantBasisArtikel, -1);

  // "Nieuw (bestaand artikel)": the picker is not built yet and picks nothing.
  frame->Action_Varianten_NieuwBestaandArtikel->trigger();
  EXPECT_EQ(host.bijwerken, 0) << "the grid update bracket is closed";
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikelvarianten"), 1);
  // Deleting the link only (the second choice) keeps the article.
  ASSERT_TRUE(Dm().Artikelvarianten_Table->Active());
  // Button 100 confirms and 201 is the second of the choices in the message, which removes the
  // link and leaves the article.
  scope->Answer(rMessageDialogAnswer{100, 201, false});
  frame->Action_Varianten_Verwijderen->trigger();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikelvarianten"), 0);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikels WHERE Nummer = ?", {rood}), 1);
}

TEST_P(FrameOpties, AnOptionVariantArticleGeneratesItsCombinations) {
  // Type 3 is the option-variant article. It is written with SQL, past the open table, so the
  // table is refreshed and the article located again below.
  Db().Execute("UPDATE Artikels SET articletype = 3 WHERE Nummer = ?", {artikel});
  for (const char* kleur : {"Rood", "Blauw"})
    Db().Execute("INSERT INTO Artikeloptieregels1 (Artikelnr, Volgorde, Optie) VALUES (?, 1, ?)", {artikel, kleur});
  for (const char* maat : {"S", "M"})
    Db().Execute("INSERT INTO Artikeloptieregels2 (Artikelnr, Volgorde, Optie) VALUES (?, 1, ?)", {artikel, maat});
  Dm().Artikels_Table->Refresh();
  ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {artikel}));
  // The frame was built while the article still had another type, so it has to choose its inner
  // page anew.
  frame->BinnenPaginaKiezen();
  EXPECT_EQ(frame->Tabs_Options->currentWidget(), frame->Page_Optievarianten);
  EXPECT_FALSE(frame->Combo_OptiesVarianten->isVisible()) << "no choice for an option-variant article";
  // An option-variant article offers four lists here, against the eleven rows of the ordinary
  // page.
  EXPECT_EQ(frame->ListView_Optielijsten_Optievarianten->count(), 4);
  frame->ListView_Optielijsten_Optievarianten->setCurrentRow(0);
  EXPECT_EQ(frame->Edit_OptievariantNaam->text(), "Kleur");
  scope->AnswerButton(101);
  frame->Action_Optievarianten_Genereervarianten->trigger();
  // Two colours times two sizes make 4 combinations.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikeloptievarianten2 WHERE artikelnr = ?", {artikel}), 4);
  // The description follows the order of the lists: base, colour, size.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikels WHERE Omschrijving = 'Shirt - Blauw - M'"), 1);
  EXPECT_TRUE(frame->Action_Optievarianten_Wijzigen->isEnabled());
  test::Bekijken(host, "frame-optievarianten");
  frame->Action_Optievarianten_Wijzigen->trigger();
  ASSERT_EQ(host.getoond.size(), 1);
  // Generated articles are made after the base article and have higher numbers, so a greater
  // number shows that the jump went to one of them.
  EXPECT_GT(host.getoond.first(), artikel);
}

INSTANTIATE_TEST_SUITE_P(Engines, FrameOpties, ::testing::Values(deSQLite), test::EngineName);
