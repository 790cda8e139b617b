// Promotions from the invoices: the best sellers of a period made exactly
// the offer or attention articles, the candidates of cross-marketing counted
// over the invoices that carry an article, random candidates, and the run
// that fills the lists of the chosen web-shop articles.
#include "catalogue/U_Promotie.h"

#include "catalogue/D_PromotieGenereren.h"

#include "data/datamodule/MBTable.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// The helpers write and read the tables directly, so the tests judge the promotion code by what it
// leaves in the database and not by its own reports.
class PromotieTest : public test::TDataModTest {
 protected:
  // An invoice of that many days ago with one line per article (number,
  // quantity).
  int Factuur(int dagenGeleden, const QList<QPair<int, int>>& regels) {
    // Dates are relative to today, so an invoice stays inside or outside a period whatever day the
    // test runs. RETURNING hands back the new number, which the lines need as their reference.
    const int nummer = static_cast<int>(Db().Execute("INSERT INTO Factuur (Datum) VALUES (?) RETURNING Nummer",
                                                     {QDate::currentDate().addDays(-dagenGeleden)})
                                            .Scalar()
                                            .ToInt64());
    // Quantities are stored as raw decimals with 10000 to the unit, so 5 becomes 50000. The amount
    // is the same on each line, so it can't influence a ranking.
    for (const auto& r : regels)
      Db().Execute(
          "INSERT INTO Factuurartikel (FactuurReferentieNummer, Artikelnr, Aantal, Bedrag) VALUES (?, ?, ?, ?)",
          {nummer, r.first, TDbValue::Decimal(r.second * 10000LL), TDbValue::Decimal(100000)});
    return nummer;
  }
  // The column name is pasted into the SQL because a name can't be bound as a parameter; pass
  // fixed names only. The flag value is bound, so the driver writes it as the engine expects.
  QSet<int> MetVlag(const QString& kolom) {
    QSet<int> uit;
    for (const TDbRow& r : Db().Execute("SELECT Nummer FROM Artikels WHERE " + kolom + " = ?", {true}).rows)
      uit.insert(static_cast<int>(r[0].ToInt64()));
    return uit;
  }
  QList<int> Lijst(int artikel) {
    QList<int> uit;
    int volgorde = 0;
    for (const TDbRow& r :
         Db().Execute("SELECT Volgorde, Detailartikelnr FROM Artikelencm WHERE Masterartikelnr = ? ORDER BY Volgorde",
                      {artikel})
             .rows) {
      // Rows numbered 1 and 3 fail here on the second one, where 2 is expected. The check doesn't
      // stop the helper, so the caller still gets the whole list to compare.
      EXPECT_EQ(r[0].ToInt64(), ++volgorde) << "rows numbered from 1 without gaps";
      uit << static_cast<int>(r[1].ToInt64());
    }
    return uit;
  }
};

TEST_P(PromotieTest, ACountThatIsNoWholeNumberOfZeroOrMoreGivesTheDefault) {
  struct rGeval {
    QString tekst;
    int verwacht;
  };
  // Surrounding spaces are accepted and 0 is a valid count, not a reason to fall back. The default
  // 10 differs from each valid outcome in the table, so a fallback can't pass for a parsed number.
  for (const rGeval& g :
       QList<rGeval>{{"7", 7}, {" 12 ", 12}, {"0", 0}, {"abc", 10}, {"-3", 10}, {"1,5", 10}, {"", 10}})
    EXPECT_EQ(PromotieAantal(g.tekst, 10), g.verwacht) << g.tekst.toStdString();
}

TEST_P(PromotieTest, TheWeeksBestSellersBecomeExactlyTheOffers) {
  const int a = NieuwArtikel("A"), b = NieuwArtikel("B"), c = NieuwArtikel("C");
  // Carries the flag but is never sold, so it can only lose the flag if the run clears old offers
  // before or while setting new ones.
  const int oud = NieuwArtikel("Oud", {{"AanbiedingInWebShop", true}});
  const int lang = NieuwArtikel("Lang geleden");
  // Sells 50 in the week, more than a, b and c together, so it would be among the offers if the
  // run forgot to look at the web-shop flag.
  const int nietInShop = NieuwArtikel("Niet in de shop", {{"OpnemenInWebShop", false}});
  Factuur(1, {{a, 5}, {b, 2}});
  Factuur(3, {{c, 1}, {nietInShop, 50}});
  // Twenty days ago lies outside the week of the first run but inside the month of the second,
  // which is how the two periods are told apart.
  Factuur(20, {{lang, 99}});
  QList<int> stappen;
  const int gezet = PromotieArtikelenZetten(tPromotieStatus::Aanbieding, 0, 10, [&](int p) {
    stappen << p;
    return true;
  });
  EXPECT_EQ(gezet, 3);
  EXPECT_EQ(MetVlag("AanbiedingInWebShop"), (QSet<int>{a, b, c})) << "the old offer lost its flag";
  EXPECT_FALSE(MetVlag("AanbiedingInWebShop").contains(oud));
  // The percentages are compared as a whole list, so a missing, repeated or extra report fails.
  // The attention run below reports the same steps without the 10.
  EXPECT_EQ(stappen, (QList<int>{5, 10, 50, 85, 100}));
  EXPECT_TRUE(MetVlag("AttentieInWebshop").isEmpty()) << "the other flag untouched";

  // Attention articles over the month, only two of them; the offers stay.
  stappen.clear();
  EXPECT_EQ(PromotieArtikelenZetten(tPromotieStatus::Attentie, 1, 2,
                                    [&](int p) {
                                      stappen << p;
                                      return true;
                                    }),
            2);
  // In the month the quantities are lang 99, a 5, b 2 and c 1, with nietInShop left out; the limit
  // of two keeps lang and a.
  EXPECT_EQ(MetVlag("AttentieInWebshop"), (QSet<int>{lang, a}));
  EXPECT_EQ(stappen, (QList<int>{5, 50, 85, 100}));
  EXPECT_EQ(MetVlag("AanbiedingInWebShop"), (QSet<int>{a, b, c}));

  // Nothing sold in the period: no offers left. The clean-up clears all.
  Db().Execute("DELETE FROM Factuurartikel");
  // An empty result must still clear the old flags; a run that returned early on finding no sales
  // would leave a, b and c as offers. The progress callback may be left out.
  EXPECT_EQ(PromotieArtikelenZetten(tPromotieStatus::Aanbieding, 0, 10), 0);
  EXPECT_TRUE(MetVlag("AanbiedingInWebShop").isEmpty());
  PromotieOpschonen(tPromotieStatus::Attentie);
  EXPECT_TRUE(MetVlag("AttentieInWebshop").isEmpty());
}

TEST_P(PromotieTest, CandidatesAreCountedOverTheInvoicesThatCarryTheArticle) {
  const int a = NieuwArtikel("A"), b = NieuwArtikel("B"), c = NieuwArtikel("C"), d = NieuwArtikel("D"),
            e = NieuwArtikel("E");
  Factuur(10, {{a, 1}, {b, 1}, {c, 1}});
  Factuur(20, {{a, 1}, {a, 1}, {c, 1}});  // a twice on one invoice: counted once as an invoice
  Factuur(30, {{a, 1}, {d, 1}});
  Factuur(40, {{b, 1}, {e, 1}, {e, 1}});           // without a: e never counts for a
  Factuur(300, {{a, 1}, {e, 1}, {e, 1}, {e, 1}});  // older than half a year
  Factuur(400, {{a, 1}, {b, 1}});                  // older than a year

  // Basis 1 reaches the invoices of 10, 20 and 30 days ago that carry a: c is on two of them, b
  // and d on one each. The double line of a on the second must not count c twice there.
  EXPECT_EQ(GeefCrossmarketingArtikelen(1, 10, a), (QList<int>{c, b, d}));
  // Basis 0 also takes in the invoice of 300 days ago, whose three lines of e put it first with 3,
  // ahead of c with 2. Lines of the candidate are counted, not invoices. The one of 400 days ago
  // stays out; with it b would draw level with c.
  EXPECT_EQ(GeefCrossmarketingArtikelen(0, 10, a), (QList<int>{e, c, b, d}));
  // The limit cuts the list after ranking, so the two highest remain.
  EXPECT_EQ(GeefCrossmarketingArtikelen(0, 2, a), (QList<int>{e, c}));
  EXPECT_EQ(GeefCrossmarketingArtikelen(1, 0, a), QList<int>{});
  // Seen from e only the invoice of 40 days ago falls within the period, so b is the one candidate
  // and a, sold with e 300 days ago, is missing.
  EXPECT_EQ(GeefCrossmarketingArtikelen(1, 5, e), (QList<int>{b}));
  EXPECT_EQ(GeefCrossmarketingArtikelen(1, 5, NieuwArtikel("Nooit verkocht")), QList<int>{});
}

TEST_P(PromotieTest, RandomCandidatesAreWebShopArticlesOtherThanItAndNoShortcuts) {
  const int a = NieuwArtikel("A");
  const int b = NieuwArtikel("B"), c = NieuwArtikel("C");
  NieuwArtikel("Niet in de shop", {{"OpnemenInWebShop", false}});
  NieuwArtikel("Snelkoppeling", {{"IsSnelkoppeling", true}, {"Snelkoppeling", b}});
  // A fixed seed makes the draws below repeatable, so the check on repetition can't fail now and
  // then by chance.
  CrossmarketingZaadZetten(42);
  bool herhaald = false;
  for (int ronde = 0; ronde < 20; ++ronde) {
    const QList<int> lijst = GeefCrossmarketingArtikelen(2, 2, a);
    // Must stop the test when it fails, since the loop body reads elements 0 and 1.
    ASSERT_EQ(lijst.size(), 2);
    for (const int k : lijst)
      EXPECT_TRUE(k == b || k == c) << k;
    // With only b and c to draw from, drawing without repetition would always give two different
    // articles, so one equal pair in twenty rounds proves the repetition.
    herhaald = herhaald || lijst[0] == lijst[1];
  }
  EXPECT_TRUE(herhaald) << "draws with repetition: the same article twice in one list";
  // More asked than there are: as many draws as articles.
  EXPECT_EQ(GeefCrossmarketingArtikelen(2, 5, a).size(), 2);
  // The same seed gives the same lists.
  CrossmarketingZaadZetten(7);
  const QList<int> eerste = GeefCrossmarketingArtikelen(2, 2, a);
  // Each draw moves the generator on, so the seed has to be set again right before the second call
  // to get the same list.
  CrossmarketingZaadZetten(7);
  EXPECT_EQ(GeefCrossmarketingArtikelen(2, 2, a), eerste);
}

TEST_P(PromotieTest, TheRunFillsTheChosenArticlesAndKeepsExistingLists) {
  const int inGroep = NieuwArtikel("In de groep", {{"Artikelgroep", 5}});
  // In the same group 5, but placed in category 8, so a run on the group node alone must pass it
  // by.
  const int inCategorie = NieuwArtikel("In een categorie", {{"Artikelgroep", 5}, {"Categorie", 8}});
  const int elders = NieuwArtikel("Elders", {{"Artikelgroep", 6}});
  const int metLijst = NieuwArtikel("Met lijst", {{"Artikelgroep", 5}});
  const int nietInShop = NieuwArtikel("Niet in de shop", {{"Artikelgroep", 5}, {"OpnemenInWebShop", false}});
  // Together the two invoices put elders next to inGroep twice and inCategorie once, which fixes
  // the order of the lists expected below.
  Factuur(5, {{inGroep, 1}, {elders, 1}, {inCategorie, 1}});
  Factuur(6, {{inGroep, 1}, {elders, 1}});
  Db().Execute("INSERT INTO Artikelencm (Masterartikelnr, Volgorde, Detailartikelnr) VALUES (?, 1, ?)",
               {metLijst, elders});
  // Reset for all articles, so that a status other than 0 after the run can only come from the run
  // itself.
  Db().Execute("UPDATE Artikels SET Publicatiestatus = 0");

  rCrossmarketingOpdracht o;
  o.Basis = 0;
  o.Aantal = 5;
  o.Beschrijving = "Ook gekocht";
  o.Talen = {{"en", "Also bought"}, {"de", "Auch gekauft"}};
  o.AlleenGroep = true;
  o.Groep = 5;
  QList<int> stappen;
  const rCrossmarketingUitkomst u = CrossmarketingGenereren(o, [&](int p) {
    stappen << p;
    return true;
  });
  // The two are inGroep and metLijst. Both are visited, but metLijst already has a list and
  // overwriting is off, so only one counts as filled.
  EXPECT_EQ(u.Artikelen, 2) << "the group's own web-shop articles, not those of its category";
  EXPECT_EQ(u.Gevuld, 1);
  // One report for each article visited, as a share of the total: 1 of 2 gives 50 and 2 of 2 gives
  // 100, also when the article is skipped.
  EXPECT_EQ(stappen, (QList<int>{50, 100}));
  EXPECT_EQ(Lijst(inGroep), (QList<int>{elders, inCategorie}));
  EXPECT_EQ(Lijst(metLijst), QList<int>{elders}) << "an existing list is kept";
  EXPECT_TRUE(Lijst(inCategorie).isEmpty());
  EXPECT_TRUE(Lijst(nietInShop).isEmpty());
  EXPECT_EQ(Waarde("SELECT CrossmarketingText FROM Artikels WHERE Nummer = ?", {inGroep}).ToText(), "Ook gekocht");
  EXPECT_NE(Waarde("SELECT Publicatiestatus FROM Artikels WHERE Nummer = ?", {inGroep}).ToInt64(), 0)
      << "the post marks the article for publication";
  EXPECT_EQ(
      Waarde("SELECT CrossmarketingText FROM Artikelentalen WHERE Artikelnummer = ? AND Taalcode = 'de'", {inGroep})
          .ToText(),
      "Auch gekauft");
  // A skipped article keeps its texts too, not only its list. NULL and an empty text both count as
  // untouched.
  EXPECT_TRUE(Waarde("SELECT CrossmarketingText FROM Artikels WHERE Nummer = ?", {metLijst}).IsNull() ||
              Waarde("SELECT CrossmarketingText FROM Artikels WHERE Nummer = ?", {metLijst}).ToText().isEmpty());

  // Overwriting, over all web-shop articles, with a language row that
  // exists already: it is updated, not doubled.
  o.AlleenGroep = false;
  o.Overschrijven = true;
  o.Talen = {{"en", "Bought too"}};
  const rCrossmarketingUitkomst alle = CrossmarketingGenereren(o);
  // inGroep, inCategorie, elders and metLijst; nietInShop stays out although the group filter is
  // off.
  EXPECT_EQ(alle.Artikelen, 4);
  EXPECT_EQ(alle.Gevuld, 4);
  EXPECT_TRUE(Lijst(metLijst).isEmpty()) << "never invoiced with another: an empty list, but the texts";
  EXPECT_EQ(Waarde("SELECT CrossmarketingText FROM Artikels WHERE Nummer = ?", {metLijst}).ToText(), "Ook gekocht");
  EXPECT_EQ(Lijst(elders), (QList<int>{inGroep, inCategorie}));
  // The first run already made the 'en' row, so a run that always inserted would leave two rows
  // here.
  EXPECT_EQ(
      Waarde("SELECT COUNT(*) FROM Artikelentalen WHERE Artikelnummer = ? AND Taalcode = 'en'", {inGroep}).ToInt64(),
      1);
  EXPECT_EQ(
      Waarde("SELECT CrossmarketingText FROM Artikelentalen WHERE Artikelnummer = ? AND Taalcode = 'en'", {inGroep})
          .ToText(),
      "Bought too");

  // A subcategory node fills only that subcategory's articles; cancel
  // after the first article keeps what was written.
  const int sub = NieuwArtikel("Sub", {{"Artikelgroep", 5}, {"Categorie", 8}, {"Subcategorie", 3}});
  // Groep is still 5 and overwriting still on from the runs above. inCategorie shares category 8
  // but not subcategory 3, so sub is the only article left; it was never invoiced and still gets
  // the text.
  o.AlleenGroep = true;
  o.Categorie = 8;
  o.Subcategorie = 3;
  EXPECT_EQ(CrossmarketingGenereren(o).Artikelen, 1);
  EXPECT_EQ(Waarde("SELECT CrossmarketingText FROM Artikels WHERE Nummer = ?", {sub}).ToText(), "Ook gekocht");
  o.AlleenGroep = false;
  o.Beschrijving = "Afgebroken";
  // The callback is asked after an article has been written, so returning false at once still
  // leaves one article filled. The count in the database below confirms that neither none nor a
  // second was touched.
  const rCrossmarketingUitkomst af = CrossmarketingGenereren(o, [](int) { return false; });
  EXPECT_TRUE(af.Afgebroken);
  EXPECT_EQ(af.Gevuld, 1);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikels WHERE CrossmarketingText = 'Afgebroken'").ToInt64(), 1);
}

// The window: its defaults, Enter in a count field starts nothing, a
// declined clean-up changes nothing and an accepted one clears the flag, and
// the first page's button makes the week's best sellers the offers.
TEST_P(PromotieTest, TheWindowStartsOnItsDefaultsAndRunsItsPages) {
  const int a = NieuwArtikel("A");
  // Has both flags from the start, so each later check can see whether a button cleared, kept or
  // replaced them.
  const int oud = NieuwArtikel("Oud", {{"AanbiedingInWebShop", true}, {"AttentieInWebshop", true}});
  Factuur(1, {{a, 2}});
  TPromotieGenererenDialoog d;
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.PageControl1->currentWidget(), d.TabSheet_Aanbieding);
  EXPECT_TRUE(d.Radio_Aanbiedingsartikelen->isChecked());
  EXPECT_TRUE(d.Radio_Periode[0]->isChecked());
  EXPECT_EQ(d.Edit_AantalArtikelen->text(), "10");
  EXPECT_EQ(d.Edit_AantalCrossmarketing->text(), "5");
  EXPECT_TRUE(d.Radio_Basis[0]->isChecked());
  EXPECT_TRUE(d.Radio_AlleArtikelgroepen->isChecked());
  EXPECT_FALSE(d.TreeView_Groepen->isEnabled()) << "the tree only for a selected group";
  EXPECT_FALSE(d.ProgressBar_Aanbieding->isVisible());
  EXPECT_FALSE(d.GroupBox_Talen->isVisibleTo(&d)) << "no other shop languages: no grid";
  d.Radio_GeselecteerdeArtikelgroep->setChecked(true);
  EXPECT_TRUE(d.TreeView_Groepen->isEnabled());

  d.Edit_AantalArtikelen->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // If Enter reached the apply button, the flag would move from oud to a, the week's only seller;
  // the check below would then find a.
  QApplication::sendEvent(d.Edit_AantalArtikelen, &enter);
  QApplication::processEvents();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(MetVlag("AanbiedingInWebShop"), QSet<int>{oud}) << "Enter applied nothing";

  // Answers are queued before the click that asks the question. The first click must leave the
  // flag alone, the second must clear it.
  scope->AnswerButton(101);  // No
  d.Button_AttentieOpschonen->click();
  EXPECT_TRUE(scope->Shown(32331));
  EXPECT_EQ(MetVlag("AttentieInWebshop"), QSet<int>{oud});
  scope->AnswerButton(100);  // Yes
  d.Button_AttentieOpschonen->click();
  EXPECT_TRUE(MetVlag("AttentieInWebshop").isEmpty());

  d.Button_ToepassenAanbieding->click();
  // oud loses its offer flag because it had no sales, and a gains it through the invoice of
  // yesterday.
  EXPECT_EQ(MetVlag("AanbiedingInWebShop"), QSet<int>{a});
  EXPECT_EQ(d.ProgressBar_Aanbieding->value(), 100);

  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&d, &esc);
  EXPECT_FALSE(d.isVisible());
}

// A write the database refuses, on either engine: a trigger that raises when
// the condition (on NEW) holds for a row written.
void Weigeren(TDbConnection& db, const QString& tabel, const QString& soort, const QString& wanneer) {
  // SQLite takes the condition in the WHEN clause, and ABORT undoes the statement that fired the
  // trigger. The trigger has one fixed name, so the tests drop it before they call this again.
  if (db.Engine() == deSQLite) {
    db.Execute(QStringLiteral("CREATE TRIGGER brv_test_weigeren BEFORE %1 ON %2 FOR EACH ROW WHEN %3 BEGIN "
                              "SELECT RAISE(ABORT, 'geweigerd door de test'); END")
                   .arg(soort, tabel, wanneer));
    return;
  }
  // PostgreSQL needs a function behind the trigger, with the condition in its IF. Dropping the
  // trigger leaves the function, hence OR REPLACE for the next condition. RETURN NEW is required:
  // a BEFORE row trigger that returns NULL silently skips the row.
  db.Execute(QStringLiteral("CREATE OR REPLACE FUNCTION brv_test_weigeren() RETURNS trigger LANGUAGE plpgsql AS $$ "
                            "BEGIN IF %1 THEN RAISE EXCEPTION 'geweigerd door de test'; END IF; RETURN NEW; END $$")
                 .arg(wanneer));
  db.Execute(
      QStringLiteral("CREATE TRIGGER brv_test_weigeren BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION brv_test_weigeren()")
          .arg(soort, tabel));
}

// A refused write in the window: a plain message with the engine's text,
// nothing of it kept, the window still open and ready.
TEST_P(PromotieTest, ARefusedWriteIsToldAndLeavesNothingHalfWritten) {
  const int a = NieuwArtikel("A"), b = NieuwArtikel("B"), c = NieuwArtikel("C");
  const int oud = NieuwArtikel("Oud", {{"AanbiedingInWebShop", true}, {"AttentieInWebshop", true}});
  // The quantities differ so that the ranking is certain, and all three articles share one
  // invoice, which makes each a cross-marketing candidate for the other two.
  Factuur(1, {{a, 3}, {b, 2}, {c, 1}});
  TPromotieGenererenDialoog d;
  d.show();
  QApplication::processEvents();
  // Returns an empty request when there was no dialog, so a missing message is reported as a
  // failure instead of reading from an empty list.
  const auto laatsteMelding = [&] {
    EXPECT_FALSE(scope->Dialogs().isEmpty());
    return scope->Dialogs().isEmpty() ? rMessageDialogRequest() : scope->Dialogs().last();
  };

  // The offers: the flags are cleared and set in one transaction, and the
  // second step is refused for b.
  Weigeren(Db(), "Artikels", "UPDATE", QStringLiteral("NEW.Nummer = %1 AND NEW.AanbiedingInWebShop").arg(b));
  scope->AnswerButton(100);
  d.Button_ToepassenAanbieding->click();
  EXPECT_TRUE(scope->Shown(32581));
  EXPECT_TRUE((laatsteMelding().content).contains("geweigerd door de test")) << laatsteMelding().content.toStdString();
  EXPECT_EQ(MetVlag("AanbiedingInWebShop"), QSet<int>{oud}) << "the old offers stay, none of the new";
  EXPECT_FALSE(d.ProgressBar_Aanbieding->isVisible());
  EXPECT_TRUE(d.isVisible());
  // A transaction left open would swallow the writes that follow, so this is checked after each
  // refused step that uses one.
  EXPECT_FALSE(Db().InTransaction());

  // The clean-up is one statement: refused for one article, kept for all.
  Db().Execute("DROP TRIGGER brv_test_weigeren" + QString(Db().Engine() == deSQLite ? "" : " ON Artikels"));
  // The condition looks at the new value, so only the update that clears the flag of oud is
  // refused.
  Weigeren(Db(), "Artikels", "UPDATE", QStringLiteral("NEW.Nummer = %1 AND NOT NEW.AttentieInWebshop").arg(oud));
  // Two answers in the order they are used: Yes to the question, then the button that closes the
  // message about the refusal.
  scope->AnswerButton(100);  // Yes
  scope->AnswerButton(100);
  d.Button_AttentieOpschonen->click();
  EXPECT_TRUE(laatsteMelding().footer.contains("32581")) << laatsteMelding().footer.toStdString();
  EXPECT_EQ(MetVlag("AttentieInWebshop"), QSet<int>{oud});

  // Cross-marketing: b's list is refused after its text was posted; a keeps
  // its list, b is left as it was, c is not reached.
  Db().Execute("DROP TRIGGER brv_test_weigeren" + QString(Db().Engine() == deSQLite ? "" : " ON Artikels"));
  Weigeren(Db(), "Artikelencm", "INSERT", QStringLiteral("NEW.Masterartikelnr = %1").arg(b));
  d.PageControl1->setCurrentWidget(d.TabSheet_Crossmarketing);
  d.Edit_Beschrijving->setText("Samen gekocht");
  // Earlier steps already left dialogs in the list, so the number of new ones is measured from
  // here. Exactly one is expected: the run stops at b and doesn't go on to collect more.
  const size_t voor = static_cast<size_t>(scope->Dialogs().size());
  scope->AnswerButton(100);
  d.Button_ToepassenCrossmarketing->click();
  ASSERT_EQ(static_cast<size_t>(scope->Dialogs().size()), voor + 1);
  EXPECT_TRUE(scope->Shown(32582));
  const rMessageDialogRequest m = laatsteMelding();
  EXPECT_TRUE(m.instruction.contains(QString::number(b))) << m.instruction.toStdString();
  EXPECT_TRUE(m.content.contains("geweigerd door de test")) << m.content.toStdString();
  EXPECT_EQ(Lijst(a), (QList<int>{b, c}));
  EXPECT_EQ(Waarde("SELECT CrossmarketingText FROM Artikels WHERE Nummer = ?", {a}).ToText(), "Samen gekocht");
  EXPECT_TRUE(Lijst(b).isEmpty());
  EXPECT_TRUE(Waarde("SELECT CrossmarketingText FROM Artikels WHERE Nummer = ?", {b}).ToText().isEmpty())
      << "b's posted text went with its transaction";
  // The database alone isn't enough: the data module's table was used for the post, and it must be
  // out of its edit state and show the row as it was rolled back.
  TDataSet& artikelen = *Dm().ArtikelBestandNG_Table;
  EXPECT_EQ(artikelen.State(), dsBrowse);
  // Has to succeed before the field is read, because FieldByName reads whatever row is current.
  ASSERT_TRUE(artikelen.Locate("Nummer", {b}));
  EXPECT_TRUE(artikelen.FieldByName("CrossmarketingText").AsString().isEmpty()) << "nor does the table show it";
  EXPECT_TRUE(Lijst(c).isEmpty());
  EXPECT_TRUE(Waarde("SELECT CrossmarketingText FROM Artikels WHERE Nummer = ?", {c}).ToText().isEmpty());
  EXPECT_TRUE(d.Button_ToepassenCrossmarketing->isEnabled());
  EXPECT_FALSE(d.ProgressBar_Crossmarketing->isVisible());
  EXPECT_FALSE(Db().InTransaction());

  // Without the refusal the same run goes on from there.
  Db().Execute("DROP TRIGGER brv_test_weigeren" + QString(Db().Engine() == deSQLite ? "" : " ON Artikelencm"));
  d.Button_ToepassenCrossmarketing->click();
  // Both candidates come from the single shared invoice, so b now gets the list that was refused
  // before.
  EXPECT_EQ(Lijst(b), (QList<int>{a, c}));
  EXPECT_EQ(static_cast<size_t>(scope->Dialogs().size()), voor + 1) << "no message when all went well";
}

BREVANTO_ON_BOTH_ENGINES(PromotieTest);

}  // namespace
}  // namespace brevanto
