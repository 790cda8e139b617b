// The variants page of the options frame in a small host window, on both
// engines: the type change to option variant with its task dialog and the
// three ways out, deleting variants (sold ones archived) and copying the
// mother's data onto them through the real check-box window. The task
// dialog itself is walked with the keyboard, on a real X server too.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "catalogue/options/Frame_ArtikelOptiesVarianten.h"
#include "catalogue/options/U_ArtikelVensterHost.h"
#include "data/datamodule/MBTable.h"
#include "foundation/D_InputCheckboxes.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_TaskDialog.h"
#include "support/U_TestToetsen.h"
#include "support/U_TestXServer.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

using namespace brevanto;

namespace {

// Records the pages asked for and really selects articles, since the frame goes on with the
// selected one. The grid brackets are left empty because no test here looks at them.
class TVariantenHost : public QWidget, public TArtikelVensterHost {
 public:
  QStringList paginas;
  QList<int> CreateListOfSelectedArticles() override { return {}; }
  void ArtikelTonen(int artikel) override { DataMod_Ord->SelecteerArtikel(artikel); }
  void PaginaTonen(const QString& pagina) override { paginas << pagina; }
  void GridBijwerkenBegin() override {}
  void GridBijwerkenEinde() override {}
};

// Builds a mother article with two variants and opens the frame on its variants page. The helpers
// read the database directly, so the checks do not lean on what the frame's own tables show.
class FrameVarianten : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // 150000 is the raw form of 15.00, the price the copying test looks for on the variants.
    shirt = NieuwArtikel("Shirt", {{"optievariant", 1}, {"Optie1", "Kleur"}, {"Prijs", TDbValue::Decimal(150000)}});
    rood = Variant(shirt, "Shirt - Red", 1);
    blauw = Variant(shirt, "Shirt - Blue", 2);
    // The frame does not exist yet, so this only selects the mother article; the inner page is
    // chosen at the end of the set-up.
    Naar(shirt);
    host.resize(760, 520);
    frame = new TArtikelOptiesVariantenFrame(&host, &host);
    (new QVBoxLayout(&host))->addWidget(frame);
    host.show();
    QApplication::processEvents();
    frame->BinnenPaginaKiezen();  // as the window does when the page shows
  }
  // Makes an article and links it to the mother with its place in the order. Both are written past
  // the open tables, so a caller has to go through Naar before the frame can show them.
  int Variant(int moeder, const QString& omschrijving, int volgorde) {
    const int v = NieuwArtikel(omschrijving, {{"Artikelgroep", -4}});
    Db().Execute("INSERT INTO Artikelvarianten (Artikel, Volgorde, Variant) VALUES (?, ?, ?)", {moeder, volgorde, v});
    return v;
  }
  // Refresh comes first, because tests change articles with SQL and the open table would otherwise
  // keep the old values. The inner page is then chosen again, as it depends on the article's type.
  void Naar(int artikel) {
    Dm().Artikels_Table->Refresh();
    ASSERT_TRUE(Dm().SelecteerArtikel(artikel));
    // Null during the set-up, which calls this before it makes the frame.
    if (frame)
      frame->BinnenPaginaKiezen();
  }
  qint64 Getal(const QString& sql, const QList<TDbValue>& p = {}) { return Waarde(sql, p).ToInt64(); }
  qint64 Type(int artikel) {
    // An article whose type was never set counts as 0, the standard type.
    return Getal("SELECT COALESCE(articletype, 0) FROM Artikels WHERE Nummer = ?", {artikel});
  }
  qint64 Varianten(int artikel) { return Getal("SELECT COUNT(*) FROM Artikelvarianten WHERE Artikel = ?", {artikel}); }

  int shirt = 0, rood = 0, blauw = 0;
  TVariantenHost host;
  TArtikelOptiesVariantenFrame* frame = nullptr;
};

}  // namespace

TEST_P(FrameVarianten, TheTypeChangeAsksWithATaskDialogWhoseDefaultKeepsTheArticleStandard) {
  scope->AnswerButton(102);
  // The validation returns the type the article ends up with: 3 was asked, and 0 comes back
  // because the answer keeps it standard.
  EXPECT_EQ(frame->cxDBLookupComboBox8PropertiesValidate(3), 0);
  ASSERT_EQ(scope->Dialogs().size(), 1);
  const rMessageDialogRequest& r = scope->Dialogs().first();
  EXPECT_EQ(r.title, "Omzetten naar Optievariant");
  EXPECT_EQ(r.instruction, "Omzetten naar Optievariant");
  EXPECT_EQ(r.icon, tDialogIcon::diWarning);
  EXPECT_EQ(r.content, GeefBericht("31078"));
  EXPECT_TRUE(r.commandLinks);
  // The default is the choice that changes nothing, so Enter pressed without reading does no harm
  // to the variants.
  EXPECT_EQ(r.defaultButton, 102);
  ASSERT_EQ(r.buttons.size(), 3);
  // The buttons are numbered from 100 in the order shown: 100 converts the variants, 101 deletes
  // them and 102 keeps the article standard.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(r.buttons[i].id, 100 + i);
  EXPECT_TRUE(r.buttons[0].caption.startsWith("Bestaande varianten omzetten"));
  EXPECT_TRUE(r.buttons[2].caption.endsWith("type Standaard."));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"31078"}));
  EXPECT_EQ(Type(shirt), 0);
  EXPECT_EQ(Varianten(shirt), 2) << "the variants untouched";
  EXPECT_EQ(frame->Tabs_Options->currentWidget(), frame->Page_Varianten);
}

TEST_P(FrameVarianten, ClosingTheQuestionOrDecliningAConfirmationKeepsOptionVariantAndTheVariants) {
  // In the second and third case the first number picks convert (100) or delete (101), and the 101
  // after it declines the confirmation. The type still becomes 3, but the variants stay.
  struct Geval {
    QList<int> antwoorden;  // the task dialog's, then the confirmation's
    QStringList berichten;
  } const gevallen[] = {
      {{kDialogClosedWithoutButton}, {"31078"}},
      {{100, 101}, {"31078", "31079"}},
      {{101, 101}, {"31078", "31080"}},
  };
  for (const Geval& g : gevallen) {
    // Drops the dialogs of the case before, so that the message numbers compared below belong to
    // this case alone.
    scope->Clear();
    for (const int a : g.antwoorden)
      scope->AnswerButton(a);
    EXPECT_EQ(frame->cxDBLookupComboBox8PropertiesValidate(3), 3);
    EXPECT_EQ(scope->MessageNumbers(), g.berichten);
    EXPECT_EQ(Type(shirt), 3) << "posted at once";
    EXPECT_EQ(Varianten(shirt), 2);
    // The links being there is not enough: the variant articles themselves must also have
    // survived.
    EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikels WHERE Nummer IN (?, ?)", {rood, blauw}), 2);
    // Back to standard for the next case.
    Db().Execute("UPDATE Artikels SET articletype = 0 WHERE Nummer = ?", {shirt});
    // The type was put back with SQL, so the open table has to be read again before the next case
    // starts.
    Naar(shirt);
  }
  // The deletion's confirmation is recorded under number 31080 but takes its text from message
  // 31081.
  EXPECT_EQ(scope->Dialogs().last().content, GeefBericht("31081"));
}

TEST_P(FrameVarianten, ConvertingMakesTheVariantsTheLinesOfListOne) {
  // The first answer picks the conversion in the task dialog, the second confirms it. Answers are
  // used in the order they are queued.
  scope->AnswerButton(100);
  scope->AnswerButton(100);  // 31079: yes
  EXPECT_EQ(frame->cxDBLookupComboBox8PropertiesValidate(3), 3);
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"31078", "31079"}));
  EXPECT_EQ(Type(shirt), 3);
  // The old links are gone: from here on the variants are held as combinations of option lines.
  EXPECT_EQ(Varianten(shirt), 0);
  EXPECT_EQ(Dm().Artikels_Table->FieldByName("articletype").AsInteger(), 3) << "the window's row read again";
  EXPECT_EQ(frame->Tabs_Options->currentWidget(), frame->Page_Optievarianten);
  frame->ListView_Optielijsten_Optievarianten->setCurrentRow(0);
  // List 1 was called "Kleur" in the set-up; the conversion gives it this name.
  EXPECT_EQ(frame->Edit_OptievariantNaam->text(), "Varianten");
  TMBTable& regels = *Dm().Artikeloptieregels1_Table;
  ASSERT_TRUE(regels.Active());
  QStringList teksten;
  for (regels.First(); !regels.Eof(); regels.Next())
    teksten << regels.FieldByName("Optie").AsString();
  // Sorted, so that the check does not depend on the order of the lines. The texts are the
  // variants' descriptions without the "Shirt - " in front.
  teksten.sort();
  EXPECT_EQ(teksten, QStringList({"Blue", "Red"}));
  TMBTable& ov = *Dm().Artikeloptievarianten_Table;
  ASSERT_TRUE(ov.Active());
  EXPECT_EQ(ov.RecordCount(), 2);
  // The combinations point to the two existing articles, so these were taken over and not made
  // anew.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikeloptievarianten2 WHERE artikelnr = ? AND variantartikelnr IN (?, ?)",
                  {shirt, rood, blauw}),
            2);
  EXPECT_TRUE(frame->Action_Optievarianten_Wijzigen->isEnabled());
  test::Bekijken(host, "frame-varianten-omgezet");
}

TEST_P(FrameVarianten, DeletingTheVariantsOnTheTypeChangeArchivesTheSoldOne) {
  // One sale is enough to make this variant a sold one; the other has none and may really be
  // deleted.
  Db().Execute("INSERT INTO Verkoop (Nummer, Verkoophandelingnr, Artikelnr, Aantal) VALUES (1, 1, ?, 1)", {blauw});
  scope->AnswerButton(101);
  scope->AnswerButton(100);  // 31080: yes
  scope->LetFormAnswer();    // the checked deletion, once per variant
  scope->LetFormAnswer();
  EXPECT_EQ(frame->cxDBLookupComboBox8PropertiesValidate(3), 3);
  EXPECT_EQ(Type(shirt), 3);
  EXPECT_EQ(Varianten(shirt), 0);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikels WHERE Nummer = ?", {rood}), 0);
  // The sold article is kept and moved to group -2, so its sale still has an article to refer to.
  EXPECT_EQ(Getal("SELECT Artikelgroep FROM Artikels WHERE Nummer = ?", {blauw}), -2);
  // Deleting walks past other articles, so the table must be back on the mother article
  // afterwards.
  EXPECT_EQ(Dm().Artikels_Table->FieldByName("Nummer").AsInteger(), shirt);
  EXPECT_EQ(frame->Tabs_Options->currentWidget(), frame->Page_Optievarianten);
}

TEST_P(FrameVarianten, AnArticleWithoutVariantsBecomesOptionVariantUnasked) {
  const int broek = NieuwArtikel("Broek");
  Naar(broek);
  // There are no variants to decide about, so the type is posted without a question; no answer is
  // queued.
  EXPECT_EQ(frame->cxDBLookupComboBox8PropertiesValidate(3), 3);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_EQ(Type(broek), 3);
  EXPECT_EQ(frame->cxDBLookupComboBox8PropertiesValidate(4), 4) << "other types pass as they are";
  EXPECT_EQ(Type(broek), 4);
}

TEST_P(FrameVarianten, DeletingAVariantWithItsArticleArchivesASoldOne) {
  Db().Execute("INSERT INTO Verkoop (Nummer, Verkoophandelingnr, Artikelnr, Aantal) VALUES (1, 1, ?, 1)", {rood});
  TMBTable& v = *Dm().Artikelvarianten_Table;
  ASSERT_TRUE(v.Active());
  // The command deletes the current row of the variants table, so the row is chosen here.
  ASSERT_TRUE(v.Locate("Variant", {rood}));
  scope->Answer(rMessageDialogAnswer{100, 200, false});  // 30914, the first choice (30915)
  scope->LetFormAnswer();
  frame->Action_Varianten_Verwijderen->trigger();
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"30914"}));
  EXPECT_EQ(Getal("SELECT Artikelgroep FROM Artikels WHERE Nummer = ?", {rood}), -2) << "sold: archived";
  ASSERT_TRUE(v.Locate("Variant", {blauw}));
  scope->Answer(rMessageDialogAnswer{100, 200, false});
  // The deletion of the article opens a form of its own after the message, so each deletion queues
  // two answers: one for the message and one for the form.
  scope->LetFormAnswer();
  frame->Action_Varianten_Verwijderen->trigger();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikels WHERE Nummer = ?", {blauw}), 0);
  EXPECT_EQ(Varianten(shirt), 0);
  EXPECT_EQ(v.RecordCount(), 0) << "the list read again";
  // The frame asks the host to go back to its own page; the doubled ampersand is how Qt writes a
  // plain one in a caption.
  EXPECT_EQ(host.paginas.last(), "Opties && varianten");
  // With the last variant gone there is no row left to delete.
  EXPECT_FALSE(frame->Action_Varianten_Verwijderen->isEnabled());
}

TEST_P(FrameVarianten, CopyingToTheVariantsOffersTenItemsAllTicked) {
  QStringList aangeboden;
  bool alles = true;
  // The lambda fills the locals by reference. That holds because it runs inside the trigger below,
  // while they still exist.
  scope->AnswerForm(QDialog::Accepted, [&](QDialog& form) {
    auto& d = dynamic_cast<TInputCheckboxesDialoog&>(form);
    for (QCheckBox* c : d.CheckItems) {
      aangeboden << c->text();
      alles = alles && c->isChecked();
    }
    // Only the price.
    for (int i = 1; i < d.CheckItems.size(); ++i)
      d.CheckItems[i]->setChecked(false);
  });
  EXPECT_TRUE(frame->Action_Varianten_VanMoederKopieren->isEnabled());
  frame->Action_Varianten_VanMoederKopieren->trigger();
  EXPECT_EQ(aangeboden.size(), 10);
  // The sales price is item 0, which is why the loop above starts clearing at 1.
  EXPECT_EQ(aangeboden.value(0), "Verkoopprijs");
  EXPECT_EQ(aangeboden.value(9), "Transport gewicht");
  EXPECT_TRUE(alles);
  // Both variants were made without a price of their own here, so 15 can only have come from the
  // mother.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikels WHERE Nummer IN (?, ?) AND Prijs = 15", {rood, blauw}), 2);

  // Cancelled, or nothing ticked: nothing copied.
  Db().Execute("UPDATE Artikels SET Prijs = 20 WHERE Nummer = ?", {shirt});
  Naar(shirt);
  // The mother now costs 20 and the variants 15, so a copy that went through by mistake would show
  // in the last count.
  scope->AnswerForm(QDialog::Rejected);
  frame->Action_Varianten_VanMoederKopieren->trigger();
  scope->AnswerForm(QDialog::Accepted,
                    [](QDialog& form) { dynamic_cast<TInputCheckboxesDialoog&>(form).NietsSelecteren(); });
  frame->Action_Varianten_VanMoederKopieren->trigger();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikels WHERE Nummer IN (?, ?) AND Prijs = 15", {rood, blauw}), 2);
}

// The task dialog the type change shows, as the user meets it: the default
// command has the focus, Tab walks the commands, Enter takes the focused
// one and Esc closes without a choice; nothing is cut off, also within a
// 1024 x 768 screen.
TEST_P(FrameVarianten, TheTypeChangeTaskDialogWalksWithTheKeyboard) {
  // The first round only collects the request the frame makes; the real dialogs below are built
  // from it, so they show the same texts and buttons.
  scope->AnswerButton(kDialogClosedWithoutButton);
  frame->cxDBLookupComboBox8PropertiesValidate(3);
  ASSERT_EQ(scope->Dialogs().size(), 1);
  const rMessageDialogRequest request = scope->Dialogs().first();
  // Looks a button up by its object name, which is "Button" and its number.
  const auto knop = [](QDialog& d, int id) {
    return d.findChild<QAbstractButton*>(QStringLiteral("Button%1").arg(id));
  };
  {
    TTaskDialog d(request);
    test::Bekijken(d, "type-omzetten-optievariant");
    EXPECT_LE(d.width(), 1024);
    EXPECT_LE(d.height(), 768);
    ASSERT_NE(knop(d, 102), nullptr);
    EXPECT_EQ(d.focusWidget(), knop(d, 102)) << "the default command first";
    // The focus starts on 102, the last command, so one Tab wraps to 100 and the next goes to 101.
    test::Toets(d.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(d.focusWidget(), knop(d, 100)) << "Tab goes round to the first command";
    test::Toets(d.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(d.focusWidget(), knop(d, 101));
    test::Toets(d.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Enter must take the focused command and not the default: 101 here, although 102 is the
    // default.
    EXPECT_EQ(d.Answer().button, 101);
  }
  {
    // A new dialog for this path, since the one above has already been answered and its focus
    // moved.
    TTaskDialog d(request);
    d.show();
    QApplication::processEvents();
    test::Toets(d.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d.Answer().button, 102) << "Enter takes the default";
  }
  {
    TTaskDialog d(request);
    d.show();
    QApplication::processEvents();
    test::Toets(d.focusWidget(), Qt::Key_Escape);
    // Esc gives its own value and not the default button. The frame treats the two differently:
    // closing makes the article type 3, while 102 keeps it standard.
    EXPECT_EQ(d.Answer().button, kDialogClosedWithoutButton);
    EXPECT_FALSE(d.isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, FrameVarianten, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// A plain test outside the fixture: it starts the keyboard test above in a process of its own on
// an X server and judges it by its exit code, its output and the picture it leaves.
TEST(FrameVariantenOpX, TheTypeChangeTaskDialogOnARealXServer) {
  const QString beeld = test::AfdrukMap() + "/xcb-type-omzetten-optievariant.png";
  // A picture from an earlier run would satisfy the last check, so it is removed first.
  QFile::remove(beeld);
  QString uitvoer;
  // The name is the one GoogleTest builds: instance prefix, fixture and test, then the engine's
  // name. Renaming any of these means changing it here too.
  EXPECT_EQ(test::RunTestsOnXServer(
                QStringLiteral("Engines/FrameVarianten.TheTypeChangeTaskDialogWalksWithTheKeyboard/SQLite"), uitvoer),
            0)
      << uitvoer.right(6000).toStdString();
  // The exit code alone proves little: GoogleTest also ends with 0 when the filter matches no
  // test, so the output must say that one passed.
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uitvoer.right(3000).toStdString();
  EXPECT_TRUE(QFileInfo::exists(beeld));
}
