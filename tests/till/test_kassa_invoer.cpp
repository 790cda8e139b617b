// The till's entry on a generator administration of real size, on both
// engines: what each entry is read as (quantity prefix, article, customer
// card, badge, sales document) and what it does to the open sale as stored,
// the line counted up found without walking the lines, the barcode fields'
// Enter and scan queue (a code whose Enter arrives during a lookup looked up
// exactly once), the number pad and the zoekpad's add.
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_NummerPad.h"
#include "relations/U_DataMod_Print.h"
#include "support/U_TestPty.h"
#include "support/core/U_TestHoofdcassiere.h"
#include "till/U_KassaInvoerMeldingen.h"
#include "till/U_KassaRegelCommandos.h"
#include "till/U_KassaVerkoopTest.h"

#include <QAbstractButton>
#include "support/U_TestToetsen.h"

namespace brevanto {
namespace {

using test::Cur;
using test::rRegel;

// Each test starts with an open sale on a fresh fixture, gives entries through KassaZoeken or the
// barcode fields, and reads the stored lines back with Regels().
class KassaInvoerTest : public test::TKassaVerkoopTest {
 protected:
  void SetUp() override {
    test::TKassaVerkoopTest::SetUp();
    if (HasFatalFailure())
      return;
    // The "not found" message is accepted beforehand, so that tests can count how often it came
    // without preparing an answer each time.
    scope->AcceptInformation(kMsgKassaNietGevonden);
  }
  // The count runs on through a test, so a test that expects further messages takes the number
  // before and compares the difference.
  int NietGevonden() { return static_cast<int>(scope->MessageNumbers().count(QString::number(kMsgKassaNietGevonden))); }
  // Types the text into the field as keys and presses Enter.
  void Scannen(QLineEdit* veld, const QString& tekst) {
    // Scannen sends real key events, so the fields' Enter handling and the queue are passed
    // through, which a direct call to KassaZoeken would skip.
    veld->setFocus();
    test::Typen(veld, tekst);
    test::Toets(veld, Qt::Key_Return);
  }
};

TEST_P(KassaInvoerTest, TheQuantityPrefixAsTheEntryReadsIt) {
  // The first star divides quantity and code. What stands before it must be a whole number that
  // fits, otherwise the quantity is 1: "1,5*abc" and "99999999999*abc" both give 1. "-0" is read
  // as 0, and "2**abc" leaves "*abc" as the code, with its second star.
  const struct {
    const char* tekst;
    const char* aantal;
    const char* code;
  } gevallen[] = {{"3*abc", "3", "abc"},   {"*abc", "1", "abc"},     {"x*abc", "1", "abc"}, {"1,5*abc", "1", "abc"},
                  {"-0*abc", "0", "abc"},  {"-1*abc", "-1", "abc"},  {"2**abc", "2", "*abc"}, {"3*", "3", ""},
                  {"*", "1", ""},          {"abc", "1", "abc"},      {"99999999999*abc", "1", "abc"}};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    const rKassaInvoer r = KassaInvoerLezen(QString::fromLatin1(g.tekst));
    EXPECT_EQ(r.aantal, Cur(g.aantal));
    EXPECT_EQ(r.code, QString::fromLatin1(g.code));
  }
}

TEST_P(KassaInvoerTest, EachEntryEndsAsTheSaleStoresIt) {
  const test::rArtikel a = artikelen[0];
  // Articles in group -2 are the archived ones; their barcode still exists but must not be found
  // at the till.
  const QString gearchiveerd =
      Waarde("SELECT Barcode FROM Artikels WHERE Artikelgroep = -2 AND Barcode IS NOT NULL ORDER BY Nummer").ToText();
  ASSERT_FALSE(gearchiveerd.isEmpty());
  const QString kaart = Waarde("SELECT Barcode FROM Klanten WHERE Barcode IS NOT NULL ORDER BY Nummer").ToText();
  ASSERT_FALSE(kaart.isEmpty());
  // 101 characters that begin with a real barcode. If the entry were cut off or matched on its
  // beginning, it would wrongly find the article.
  const QString honderdEen = a.barcode + QString(101 - a.barcode.size(), QLatin1Char('9'));
  // An empty entry is the one case that is not recognised and yet says nothing. A quantity before
  // a customer card makes the card unknown. The entries "%", "_" and "'" mean something in SQL, so
  // they must be compared as plain characters and not match or break the query.
  const struct {
    QString tekst;
    bool herkend;
    bool melding;            // 7039 shown
    QList<rRegel> regels;    // the sale's lines afterwards
    bool code = false;       // a new line below 1 asks the till-only cashier a head cashier's code
  } gevallen[] = {
      {"", false, false, {}},
      {"*", false, true, {}},
      {"3*", false, true, {}},
      {"*" + a.barcode, true, false, {{a.nummer, Cur("1")}}},
      {"x*" + a.barcode, true, false, {{a.nummer, Cur("1")}}},
      {"1,5*" + a.barcode, true, false, {{a.nummer, Cur("1")}}},
      {"-0*" + a.barcode, true, false, {{a.nummer, Cur("0")}}, true},
      {"-1*" + a.barcode, true, false, {{a.nummer, Cur("-1")}}, true},
      {"3*" + a.barcode, true, false, {{a.nummer, Cur("3")}}},
      {"2**" + a.barcode, false, true, {}},
      {" " + a.code + " ", true, false, {{a.nummer, Cur("1")}}},
      {"3*" + kaart, false, true, {}},
      {gearchiveerd, false, true, {}},
      {"onbekend-9981", false, true, {}},
      {"BR119999999999", false, true, {}},
      {honderdEen, false, true, {}},
      {"%", false, true, {}},
      {"_", false, true, {}},
      {"'", false, true, {}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.tekst.toStdString());
    // Each case starts on a sale of its own, otherwise the same article would count up the line of
    // the case before.
    NieuweVerkoop();
    const int voor = NietGevonden();
    // The head cashier's code must be ready before the entry, since it is asked for during the
    // lookup.
    if (g.code)
      test::HoofdcassiereCodeGeven(*scope, QStringLiteral("HC1001"));
    EXPECT_EQ(KassaZoeken(-1, false, g.tekst), g.herkend);
    // No answer left over means that the code was really asked for in the two cases that prepared
    // one.
    EXPECT_EQ(scope->PendingAnswers(), 0);
    EXPECT_EQ(NietGevonden() - voor, g.melding ? 1 : 0);
    EXPECT_EQ(Regels(), g.regels);
    EXPECT_TRUE(Dm().Verkopen_CalcFields_Enabled) << "the lines' calculated fields are on again";
  }
}

TEST_P(KassaInvoerTest, AScanCountsItsLineUpUntilTheLineWasPricedByHand) {
  const test::rArtikel a = artikelen[0];
  const test::rArtikel b = artikelen[1];
  EXPECT_TRUE(KassaZoeken(-1, false, a.barcode));
  EXPECT_TRUE(KassaZoeken(-1, false, b.code));
  EXPECT_TRUE(KassaZoeken(-1, false, "3*" + a.barcode));
  // 1 + 3 = 4 on the first line, although another article was entered in between: the line is
  // found by its article and not because it is the last one.
  EXPECT_EQ(Regels(), (QList<rRegel>{{a.nummer, Cur("4")}, {b.nummer, Cur("1")}}));
  EXPECT_TRUE(KassaZoeken(-1, false, "0*" + a.barcode));
  EXPECT_EQ(Regels(), (QList<rRegel>{{a.nummer, Cur("4")}, {b.nummer, Cur("1")}})) << "0 leaves the line as it is";
  EXPECT_TRUE(KassaZoeken(-1, false, "-1*" + a.barcode));
  // 4 - 1 = 3. No head cashier's code is prepared here, as the line that already exists stays
  // above zero.
  EXPECT_EQ(Regels()[0].aantal, Cur("3"));
  // Priced by hand: the next scan gives a line of its own, which the one
  // after counts up.
  RegelKiezen(a.nummer);
  // The price change works on the current line, so the line has to be chosen first.
  Dm().Verkoop_PrijsHandmatigVeranderen(Cur("1.25"));
  EXPECT_TRUE(KassaZoeken(-1, false, a.barcode));
  EXPECT_TRUE(KassaZoeken(-1, false, a.barcode));
  // The line priced by hand keeps its 3 and is marked by the third value. Both later scans went to
  // the new line, which therefore stands at 2.
  EXPECT_EQ(Regels(),
            (QList<rRegel>{{a.nummer, Cur("3"), true}, {b.nummer, Cur("1")}, {a.nummer, Cur("2")}}));
  EXPECT_TRUE(Dm().Verkopen_CalcFields_Enabled);
  // The sale's stored amount follows its lines.
  EXPECT_EQ(Waarde("SELECT Bedrag FROM Verkoophandelingen WHERE Nummer = ?", {verkoop}).ToDecimalRaw(),
            Waarde("SELECT SUM(Bedrag) FROM Verkoop WHERE Verkoophandelingnr = ?", {verkoop}).ToDecimalRaw());
}

// A tile or list passes the article number with an empty text; a typed entry passes -1 with the
// text. Both ways have to refuse a shortcut whose mother article does not exist.
TEST_P(KassaInvoerTest, ATileOrListGivesTheArticleAShortcutItsMotherAndAMissingMotherNothing) {
  const test::rArtikel a = artikelen[2];
  // The mother must be in group 0 or higher, so that the shortcut leads to an article that can be
  // sold and not to an archived one.
  const int snel = static_cast<int>(
      Waarde("SELECT MIN(Nummer) FROM Artikels WHERE IsSnelkoppeling = TRUE AND Snelkoppeling IN "
             "(SELECT Nummer FROM Artikels WHERE Artikelgroep >= 0)")
          .ToInt64());
  ASSERT_GT(snel, 0);
  const int moeder = static_cast<int>(Waarde("SELECT Snelkoppeling FROM Artikels WHERE Nummer = ?", {snel}).ToInt64());
  // Makes a shortcut that points at article 999999, which is not there. Its own barcode allows it
  // to be tried by number as well as by scan.
  Db().Execute(
      "INSERT INTO Artikels (Omschrijving, Artikelgroep, Barcode, IsSnelkoppeling, Snelkoppeling) VALUES "
      "('Wees', 1, 'WEES0001', TRUE, 999999)");
  const int wees = static_cast<int>(Waarde("SELECT Nummer FROM Artikels WHERE Barcode = 'WEES0001'").ToInt64());
  const int gearchiveerd = static_cast<int>(Waarde("SELECT MIN(Nummer) FROM Artikels WHERE Artikelgroep = -2").ToInt64());

  EXPECT_TRUE(KassaZoeken(a.nummer, false, QString()));
  EXPECT_TRUE(KassaZoeken(snel, false, QString()));
  const int voor = NietGevonden();
  EXPECT_FALSE(KassaZoeken(wees, false, QString()));
  EXPECT_FALSE(KassaZoeken(-1, false, QStringLiteral("WEES0001")));
  EXPECT_FALSE(KassaZoeken(gearchiveerd, false, QString()));
  // One message for each of the three refused entries: the orphan by number, the orphan by barcode
  // and the archived article.
  EXPECT_EQ(NietGevonden() - voor, 3);
  // The second line carries the mother's number and not the shortcut's, and the refused entries
  // left no line.
  EXPECT_EQ(Regels(), (QList<rRegel>{{a.nummer, Cur("1")}, {moeder, Cur("1")}}));
}

TEST_P(KassaInvoerTest, ACustomerCardMovesTheSaleAndASalesDocumentReopensItsSale) {
  const test::rArtikel a = artikelen[0];
  ASSERT_TRUE(KassaZoeken(-1, false, a.barcode));
  const int eerste = verkoop;
  // The order is fixed so that both engines give the same customer first.
  const TDbResult k = Db().Execute("SELECT Nummer, Barcode FROM Klanten WHERE Barcode IS NOT NULL ORDER BY Nummer");
  ASSERT_GE(k.rows.size(), 2u);
  // The card as scanned with a check character after the stored code.
  EXPECT_TRUE(KassaZoeken(-1, false, k.rows[0][1].ToText() + "7"));
  EXPECT_EQ(Klant(), k.rows[0][0].ToInt64());
  EXPECT_EQ(Verkoop(), eerste) << "the same sale, now the customer's";
  EXPECT_EQ(Regels(eerste), (QList<rRegel>{{a.nummer, Cur("1")}}));

  NieuweVerkoop();
  // Without a different current sale, reopening the first one by its document would prove nothing.
  ASSERT_NE(Verkoop(), eerste);
  EXPECT_TRUE(KassaZoeken(-1, false, DocumentBarcodeText(eerste)));
  EXPECT_EQ(Verkoop(), eerste) << "the document's sale is current again";
  const int voor = NietGevonden();
  // 1000 above the highest number in use, so the barcode is well formed but its sale does not
  // exist.
  const int ontbreekt = static_cast<int>(Waarde("SELECT MAX(Nummer) FROM Verkoophandelingen").ToInt64()) + 1000;
  EXPECT_FALSE(KassaZoeken(-1, false, DocumentBarcodeText(ontbreekt)));
  EXPECT_EQ(NietGevonden() - voor, 1);
  // A document that is not found must leave the current sale as it was.
  EXPECT_EQ(Verkoop(), eerste);
}

TEST_P(KassaInvoerTest, EnterEmptiesBothFieldsAndAnEnterDuringALookupIsLookedUpOnce) {
  const test::rArtikel a = artikelen[0];
  const test::rArtikel b = artikelen[1];
  QLineEdit* veld = Veld("Edit_Barcode");
  QLineEdit* veld2 = Veld("Edit_Barcode2");
  // An empty field: nothing happens, nothing is said.
  Scannen(veld, QString());
  EXPECT_TRUE(Regels().isEmpty());
  EXPECT_EQ(NietGevonden(), 0);

  // The second scan's keys and Enter arrive while the first is posting its
  // line: the cashier's scanner does not wait for the program.
  int tweede = 0;
  TMBTable& regels = *Dm().Verkoop_Table;
  // The table's own handler is kept, so that it can still be called from the test's handler and
  // put back afterwards.
  const auto eerder = regels.AfterPost;
  // This handler refers to local variables of the test, so it must be taken off again before the
  // test ends.
  regels.AfterPost = [&](TDataSet& ds) {
    if (eerder)
      eerder(ds);
    // Only the first post starts the nested scan. The second scan posts a line too, and without
    // the counter it would start yet another one.
    if (tweede++ == 0) {
      EXPECT_TRUE(KassaInvoer().Bezig());
      // This Enter comes while the first lookup is still busy. Its code has to wait in the queue
      // and be handled after the first line is finished.
      Scannen(veld2, b.barcode);
      EXPECT_TRUE(veld2->text().isEmpty()) << "emptied at its Enter";
    }
  };
  // The leftover text in the other field must vanish at Enter without being looked up; as an
  // unknown code it would add a "not found" message.
  veld2->setText(QStringLiteral("rest"));
  Scannen(veld, a.barcode);
  regels.AfterPost = eerder;
  EXPECT_FALSE(KassaInvoer().Bezig());
  EXPECT_TRUE(veld->text().isEmpty());
  EXPECT_TRUE(veld2->text().isEmpty());
  // Two lines of 1 each: the second code was neither lost nor looked up twice, which would have
  // given a 2.
  EXPECT_EQ(Regels(), (QList<rRegel>{{a.nummer, Cur("1")}, {b.nummer, Cur("1")}}));
  EXPECT_TRUE(Dm().barcodesqueue_MemData->IsEmpty());

  // Longer than the queue's field: refused whole, never cut into a code.
  Scannen(veld, a.barcode + QString(101 - a.barcode.size(), QLatin1Char('9')));
  // One message for the whole entry. Since it starts with a real barcode, cutting it to the
  // field's length would risk handing on something else than was scanned.
  EXPECT_EQ(NietGevonden(), 1);
  EXPECT_EQ(Regels().size(), 2);
  EXPECT_TRUE(Dm().barcodesqueue_MemData->IsEmpty());
}

TEST_P(KassaInvoerTest, ThePadTypesAQuantityAndZoekenLooksUpWhatTheFieldsHold) {
  const test::rArtikel a = artikelen[0];
  auto* pad = new TNummerPad(TNummerPad::KassaIndeling(), pagina.get());
  // Called after the pad has been placed on the page, so that the pad is there when the page is
  // linked. The page is the pad's parent and deletes it.
  KassaInvoer().Koppelen(pagina.get());
  QLineEdit* veld2 = Veld("Edit_Barcode2");
  pad->Knop(QLatin1Char('2'))->click();
  pad->Knop(QLatin1Char('*'))->click();
  EXPECT_EQ(veld2->text(), "2*");
  // The cursor stands behind the star, so a scan that follows is added after the quantity.
  EXPECT_EQ(veld2->cursorPosition(), 2);
  pad->Knop(QLatin1Char('.'))->click();
  EXPECT_EQ(veld2->text(), "2*,") << "the user's decimal separator";
  // Takes away the separator of the step before. setText puts the cursor at the end, so the typed
  // barcode makes "2*" followed by the code.
  veld2->setText("2*");
  veld2->setFocus();
  test::Typen(veld2, a.barcode);
  test::Toets(veld2, Qt::Key_Return);
  EXPECT_EQ(Regels(), (QList<rRegel>{{a.nummer, Cur("2")}}));

  // "Zoeken" with the field empty does nothing and says nothing; with a
  // code it looks it up and the code stays.
  auto* zoeken = pagina->findChild<QPushButton*>("cxButton3");
  zoeken->click();
  EXPECT_EQ(NietGevonden(), 0);
  Veld("Edit_Barcode")->setText(a.code);
  zoeken->click();
  EXPECT_EQ(Veld("Edit_Barcode")->text(), a.code);
  // 2 + 1 = 3: the article code finds the same line that the barcode made.
  EXPECT_EQ(Regels(), (QList<rRegel>{{a.nummer, Cur("3")}}));
}

TEST_P(KassaInvoerTest, TheZoekpadAlwaysAddsANewLine) {
  const test::rArtikel a = artikelen[3];
  EXPECT_TRUE(ZoekpadArtikelToevoegen(a.nummer));
  EXPECT_TRUE(ZoekpadArtikelToevoegen(a.nummer));
  EXPECT_TRUE(KassaZoeken(-1, false, a.barcode)) << "a scan counts the first line up";
  // The two adds gave two lines of 1, and the scan after them raised the first to 2 and left the
  // second alone.
  EXPECT_EQ(Regels(), (QList<rRegel>{{a.nummer, Cur("2")}, {a.nummer, Cur("1")}}));
}

TEST_P(KassaInvoerTest, ThePoleDisplayShowsTheLineWithItsAmount) {
  test::TTestPty pty;
  ASSERT_TRUE(pty.Ready()) << pty.Error().toStdString();
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("Device_COM1"), pty.A()));
  SetSales_POS_Customerdisplay_On(true);
  SetSales_POS_Customerdisplay_Port(0);
  const test::rArtikel a = artikelen[0];
  ASSERT_TRUE(KassaZoeken(-1, false, "2*" + a.barcode));
  // Read before the line is chosen below, so that what is checked was sent by the entry itself.
  const QByteArray gelezen = pty.Read(60, 3000);
  RegelKiezen(a.nummer);
  // The expected text is made from the stored line, so the test does not depend on the price of
  // the article in this administration.
  const Currency bedrag = Dm().Verkoop_Table->FieldByName("BedragIncBTW").AsCurrency();
  ASSERT_GT(bedrag, Currency());
  EXPECT_TRUE(gelezen.contains(FormatRounded(2, bedrag).toLatin1())) << gelezen.toHex().toStdString();
  EXPECT_TRUE(gelezen.contains(FormatRounded(2, bedrag).toLatin1().prepend(' '))) << "after the euro sign and a space";
  // The display is switched off and the path emptied, so that later tests do not write to a
  // terminal that no longer exists.
  SetSales_POS_Customerdisplay_On(false);
  LokaleInstellingOpslaan(QStringLiteral("Device_COM1"), QString());
}

TEST_P(KassaInvoerTest, AnArticleWithOptionsGoesToThePickerNotOntoALine) {
  const test::rArtikel a = artikelen[1];
  // One option line is enough to turn the article into one that needs a choice first.
  Db().Execute("INSERT INTO Artikeloptieregels1 (Artikelnr, Volgorde, Optie) VALUES (?, 1, 'Rood')", {a.nummer});
  // The picker is not in this version: the cashier is told so, and nothing
  // lands on the sale, also not with a quantity.
  scope->AcceptInformation(kMsgNietBeschikbaar);
  // The entry still counts as recognised, so the "not found" message must stay away although no
  // line is added.
  EXPECT_TRUE(KassaZoeken(-1, false, "3*" + a.barcode));
  EXPECT_TRUE(scope->Shown(kMsgNietBeschikbaar));
  EXPECT_EQ(NietGevonden(), 0);
  EXPECT_TRUE(Regels().isEmpty());
  // The add from the zoekpad goes the same way: it returns true and leaves the sale empty.
  EXPECT_TRUE(ZoekpadArtikelToevoegen(a.nummer));
  EXPECT_TRUE(Regels().isEmpty());
}

TEST_P(KassaInvoerTest, ABadgeLogsItsCashierIn) {
  const TDbResult w = Db().Execute("SELECT Nummer, Barcode FROM Werknemers WHERE Barcode IS NOT NULL ORDER BY Nummer");
  ASSERT_FALSE(w.rows.empty());
  // If this cashier were logged in already, the check after the scan would pass without the badge
  // doing anything.
  ASSERT_NE(LoggedInEmployeeNumber, w.rows[0][0].ToInt64());
  EXPECT_TRUE(KassaZoeken(-1, false, w.rows[0][1].ToText()));
  EXPECT_EQ(LoggedInEmployeeNumber, w.rows[0][0].ToInt64());
  EXPECT_TRUE(Regels().isEmpty());
  EXPECT_EQ(NietGevonden(), 0);
}

// Runs each test above once on SQLite and once on PostgreSQL, with the engine's name in the name
// of the test.
INSTANTIATE_TEST_SUITE_P(Engines, KassaInvoerTest, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
