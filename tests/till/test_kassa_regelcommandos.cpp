// The till's commands on the open sale, on a generator administration of
// real size and both engines: the line commands as the cashier finds them
// (names, captions, hints, keys, enabled while the sale has a line), the
// quantities and prices read from the real number entry window, the head
// cashier's code through the real code box, the removal's question, the
// remark through the real text entry window, and the sale search's colours.
#include "data/settings/U_Instellingen.h"
#include "foundation/D_GetalIngeven.h"
#include "foundation/D_TekstIngeven.h"
#include "foundation/U_NumbersAndDates.h"
#include "support/core/U_TestHoofdcassiere.h"
#include "support/core/U_TestVerwijderen.h"
#include "till/U_KassaVerkoopTest.h"
#include "foundation/U_NotBuiltYet.h"
#include "till/U_Hoofdcassiere.h"
#include "till/U_KassaInvoerMeldingen.h"
#include "till/U_KassaRegelCommandos.h"

#include <QAction>
#include "support/U_TestToetsen.h"

namespace brevanto {
namespace {

using test::Cur;
using test::rRegel;

// Puts a TKassaRegelCommandos on a bare widget over the base fixture's open sale. A test queues
// answers on scope first, triggers an action next, and then reads the sale's lines; the windows
// open during the trigger, so an answer queued later would come too late.
class KassaRegelCommandosTest : public test::TKassaVerkoopTest {
 protected:
  void SetUp() override {
    test::TKassaVerkoopTest::SetUp();
    // A failed ASSERT in the base SetUp() returns only from there, so without this check
    // artikelen[0] could be read from an empty list.
    if (HasFatalFailure())
      return;
    // The head cashier is remembered outside the fixture; forgetting here and in TearDown() keeps
    // one test's approval out of the next.
    ForgetHuidigeHoofdcassiere();
    venster = std::make_unique<QWidget>();
    c = new TKassaRegelCommandos(venster.get());
    a = artikelen[0];
  }
  void TearDown() override {
    venster.reset();
    ForgetHuidigeHoofdcassiere();
    // Set back here and not at the end of the VAT test, because a failed ASSERT there would skip
    // it and leave the setting on for later tests.
    SetCommon_Money_ExTax(false);
    test::TKassaVerkoopTest::TearDown();
  }
  // One line of the article with that quantity, current.
  void Regel(const char* aantal) {
    // Quantity and article go in as one entry, "2*" followed by the barcode. A failed ASSERT ends
    // only this helper, not the calling test.
    ASSERT_TRUE(KassaZoeken(-1, false, QString::fromLatin1(aantal) + "*" + a.barcode));
    RegelKiezen(a.nummer);
  }
  Currency Aantal() { return Regels().value(0).aantal; }
  Currency Bedrag() {
    // Carried over as the raw decimal and not through a double, so amounts compare exactly with
    // Cur().
    return Currency::FromRaw(
        Waarde("SELECT Bedrag FROM Verkoop WHERE Verkoophandelingnr = ? ORDER BY Nummer", {verkoop}).ToDecimalRaw());
  }
  // The next number window: what it showed, then this text typed and
  // accepted (nullptr: cancelled).
  void GetalGeven(const char* tekst, QString* getoond = nullptr, QString* titel = nullptr) {
    // The handler runs when the window opens, after this method has returned. It therefore copies
    // the pointers, and the strings they point to must live until the action has been triggered.
    scope->AnswerForm(tekst ? QDialog::Accepted : QDialog::Rejected, [tekst, getoond, titel](QDialog& f) {
      // A cast to a reference throws std::bad_cast when another window turns up, so an answer
      // cannot go to the wrong one unnoticed.
      auto& d = dynamic_cast<TGetalIngeven_Dialoog&>(f);
      if (getoond)
        *getoond = d.dxCalcDisplay1->text();
      if (titel)
        *titel = d.windowTitle();
      if (tekst) {
        d.dxCalcDisplay1->setText(QString::fromUtf8(tekst));
        d.btnAccepteren->click();
      }
    });
  }

  std::unique_ptr<QWidget> venster;
  TKassaRegelCommandos* c = nullptr;
  test::rArtikel a;
};

TEST_P(KassaRegelCommandosTest, TheLineCommandsWithTheirKeysAreEnabledWhileTheSaleHasALine) {
  const struct {
    QAction* actie;
    const char* naam;
    const char* tekst;
    const char* hint;
    const char* toets;
  } tabel[] = {
      {c->Action_Kassa_Meer, "Action_Kassa_Meer", "Meer", "Meer Ctrl+F10", "Ctrl+F10"},
      {c->Action_Kassa_Minder, "Action_Kassa_Minder", "Minder", "Minder Ctrl+F11", "Ctrl+F11"},
      {c->Action_Kassa_Aantal, "Action_Kassa_Aantal", "Ctrl+F5", "Aantal", "Ctrl+F5"},
      {c->Action_Kassa_Prijs, "Action_Kassa_Prijs", "Artikel prijs", "Artikel prijs wijzigen Ctrl+F6", "Ctrl+F6"},
      {c->Action_Kassa_Weg, "Action_Kassa_Weg", "Verwijderen", "Verwijderen Ctrl+F7", "Ctrl+F7"},
      {c->Action_Kassa_Extra, "Action_Kassa_Extra", "Ctrl+F8", "Extra", "Ctrl+F8"},
      {c->Action_Kassa2_TotaalPrijsWijzigen, "Action_Kassa2_TotaalPrijsWijzigen", "Totaalprijs",
       "Totaalprijs wijzigen", ""},
  };
  for (const auto& r : tabel) {
    SCOPED_TRACE(r.naam);
    EXPECT_EQ(r.actie->objectName(), r.naam);
    EXPECT_EQ(r.actie->text(), r.tekst);
    EXPECT_EQ(r.actie->toolTip(), r.hint);
    // An empty text makes an empty QKeySequence, equal to the shortcut of an action without a key,
    // so the total price needs no case of its own.
    EXPECT_EQ(r.actie->shortcut(), QKeySequence(QString::fromLatin1(r.toets)));
    EXPECT_TRUE(venster->actions().contains(r.actie)) << "its key works anywhere in the window";
    EXPECT_FALSE(r.actie->isEnabled()) << "the new sale has no line";
  }
  Regel("1");
  for (const auto& r : tabel)
    EXPECT_TRUE(r.actie->isEnabled()) << r.naam;
  test::VerwijderVraagBeantwoorden(*scope, true);
  c->Action_Kassa_Weg->trigger();
  EXPECT_TRUE(Regels().isEmpty());
  for (const auto& r : tabel)
    EXPECT_FALSE(r.actie->isEnabled()) << r.naam;
}

TEST_P(KassaRegelCommandosTest, MeerAndMinderStepOverZeroAndBelowOneAskTheHeadCashier) {
  test::HoofdcassiereCodeGeven(*scope, QStringLiteral("HC1004"));  // a new line below 1
  Regel("-1");
  // The line of -1 already needed a code. Forgetting it makes the later check for a known head
  // cashier depend on HC1002.
  ForgetHuidigeHoofdcassiere();
  c->Action_Kassa_Meer->trigger();
  EXPECT_EQ(Aantal(), Cur("1")) << "-1 goes to 1";
  // 1 goes to -1 only with a head cashier's code.
  test::rCodeVraag gezien;
  test::HoofdcassiereCodeGeven(*scope, QStringLiteral("HC9999"), &gezien);
  const int voor = static_cast<int>(scope->Forms().size());
  c->Action_Kassa_Minder->trigger();
  EXPECT_EQ(scope->Forms().size(), voor + 1) << "the code was asked";
  EXPECT_EQ(gezien.titel, "Caissière code");
  EXPECT_EQ(Aantal(), Cur("1")) << "a wrong code changes nothing";
  test::HoofdcassiereCodeGeven(*scope, QStringLiteral("HC1002"));
  c->Action_Kassa_Minder->trigger();
  EXPECT_EQ(Aantal(), Cur("-1"));
  EXPECT_GT(HuidigeHoofdcassiere(), 0);
  // Three steps from -1 give 1, 2 and 3, as zero is skipped.
  c->Action_Kassa_Meer->trigger();
  c->Action_Kassa_Meer->trigger();
  c->Action_Kassa_Meer->trigger();
  EXPECT_EQ(Aantal(), Cur("3"));
  const int gevraagd = static_cast<int>(scope->Forms().size());
  c->Action_Kassa_Minder->trigger();
  EXPECT_EQ(Aantal(), Cur("2"));
  EXPECT_EQ(scope->Forms().size(), gevraagd) << "down to 2 needs no code";
}

TEST_P(KassaRegelCommandosTest, ATypedQuantityIsReadExactlyAndAnythingElseLeavesTheLine) {
  Regel("2");
  // With a comma present the point groups thousands, so 1.234,5 is 1234.5; in 7.5 it is the
  // decimal sign. Letters, nothing at all and 1e3 are not read as numbers and leave the 2. Only
  // 0,5 is accepted below 1 and needs a code.
  const struct {
    const char* getypt;  // nullptr: cancelled
    const char* code;    // the head cashier's code asked for (nullptr: none asked)
    const char* aantal;  // the quantity afterwards
    int melding;         // the message shown, 0 none
  } gevallen[] = {
      {"0,5", "HC1001", "0.5", 0}, {"abc", nullptr, "2", 0},      {"", nullptr, "2", 0},
      {"1e3", nullptr, "2", 0},    {"1000000000000", nullptr, "2", kMsgGetalTeGroot},
      {"-1000000000000", nullptr, "2", kMsgGetalTeGroot},          {"12", nullptr, "12", 0},
      {"1.234,5", nullptr, "1234.5", 0}, {"7.5", nullptr, "7.5", 0}, {nullptr, nullptr, "2", 0},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.getypt ? g.getypt : "cancelled");
    // Back to 2 without the number window, so each case starts alike whatever the one before left,
    // such as 0.5 or 12.
    Dm().Verkoop_AantalVeranderen(Aantal().ToDouble(), 2, false, false);
    // Forgets what earlier cases showed; otherwise the message from a number that was too large
    // would still count as shown for 12.
    scope->Clear();
    QString getoond;
    QString titel;
    GetalGeven(g.getypt, &getoond, &titel);
    // Queued after the number window: the code is asked only once the quantity is known to be
    // below 1. For a price the order is the other way round.
    if (g.code)
      test::HoofdcassiereCodeGeven(*scope, QString::fromLatin1(g.code));
    if (g.melding)
      scope->AcceptInformation(g.melding);
    c->Action_Kassa_Aantal->trigger();
    EXPECT_EQ(titel, "Aantal");
    EXPECT_EQ(getoond, "2");
    EXPECT_EQ(Aantal(), Cur(g.aantal));
    EXPECT_EQ(scope->PendingAnswers(), 0) << "every window that was to come came";
    EXPECT_EQ(scope->Shown(kMsgGetalTeGroot), g.melding == kMsgGetalTeGroot);
    EXPECT_EQ(GetalIngeven_Dialoog, nullptr) << "the window is freed";
  }
}

TEST_P(KassaRegelCommandosTest, APriceIsAskedIncludingVatAndSetByHand) {
  Regel("1");
  // The cases build on each other: abc changes no amount, so the -1 of the case before it stays.
  // 121,005 is rounded to cents and becomes 121.01.
  const struct {
    const char* getypt;
    const char* bedrag;  // the line's amount afterwards (one piece)
  } gevallen[] = {{"121", "121"}, {"121,005", "121.01"}, {"-1", "-1"}, {"abc", "-1"}, {"10,5", "10.5"}};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.getypt);
    test::HoofdcassiereCodeGeven(*scope, QStringLiteral("HC1003"));
    GetalGeven(g.getypt);
    c->Action_Kassa_Prijs->trigger();
    EXPECT_EQ(Bedrag(), Cur(g.bedrag));
    EXPECT_TRUE(Regels()[0].handmatig) << "priced by hand, also when no number was typed";
    EXPECT_EQ(scope->PendingAnswers(), 0);
  }
  // A refused code asks no price.
  scope->Clear();
  test::HoofdcassiereCodeGeven(*scope, QStringLiteral("fout"));
  c->Action_Kassa_Prijs->trigger();
  EXPECT_EQ(scope->Forms().size(), 1) << "only the code box";
  EXPECT_EQ(Bedrag(), Cur("10.5"));
}

TEST_P(KassaRegelCommandosTest, PricesStoredWithoutVatAreShownWithItAndStoredWithout) {
  SetCommon_Money_ExTax(true);
  Regel("1");
  const Currency hoogte = Currency::FromRaw(
      Waarde("SELECT b.Hoogte FROM BTW b JOIN Artikels a ON a.BTWTarief = b.Naam WHERE a.Nummer = ?", {a.nummer})
          .ToDecimalRaw());
  // With a rate of zero both amounts would be equal and the test would show nothing.
  ASSERT_GT(hoogte, Currency());
  test::HoofdcassiereCodeGeven(*scope, QStringLiteral("HC1003"));
  GetalGeven("100");
  c->Action_Kassa_Prijs->trigger();
  const Currency opgeslagen = Bedrag();
  const double h = hoogte.ToDouble();
  // At a rate of 21, for example, 100 x 100 / 121 is 82.6446, stored as 82.64.
  EXPECT_EQ(opgeslagen, Currency::FromDouble(100.0 * 100.0 / (100.0 + h)).RoundedTo(2)) << "100 with VAT, stored without";
  QString getoond;
  test::HoofdcassiereCodeGeven(*scope, QStringLiteral("HC1003"));
  GetalGeven(nullptr, &getoond);
  c->Action_Kassa_Prijs->trigger();
  // Worked out from the stored amount and not taken as 100, because the rounding is not undone: at
  // a rate of 21, 82.64 x 1.21 is 99.9944 and the window shows 99.99.
  EXPECT_EQ(getoond, KassaPrijsTekst(Currency::FromDouble(opgeslagen.ToDouble() * (100.0 + h) / 100.0).RoundedTo(2)));
  EXPECT_EQ(Bedrag(), opgeslagen) << "cancel changes nothing";
}

TEST_P(KassaRegelCommandosTest, ARemarkMarksTheLineAlsoUnchangedAndKeepsALongText) {
  Regel("1");
  // No value means cancelled, an empty QString means accepted with nothing typed; the two must
  // stay apart, because only accepting marks the line.
  const auto tekstGeven = [&](std::optional<QString> tekst, QString* getoond = nullptr) {
    scope->AnswerForm(tekst ? QDialog::Accepted : QDialog::Rejected, [tekst, getoond](QDialog& f) {
      auto& d = dynamic_cast<TTekstIngeven_Dialoog&>(f);
      EXPECT_EQ(d.windowTitle(), "Extra");
      if (getoond)
        *getoond = d.Edit1->text();
      if (tekst) {
        d.Edit1->setText(*tekst);
        d.btnAccepteren->click();
      }
    });
  };
  tekstGeven(std::nullopt);
  c->Action_Kassa_Extra->trigger();
  EXPECT_FALSE(Regels()[0].handmatig) << "cancel marks nothing";
  // Accepted unchanged: the line is marked all the same.
  tekstGeven(QString());
  c->Action_Kassa_Extra->trigger();
  EXPECT_TRUE(Regels()[0].handmatig);
  ASSERT_TRUE(KassaZoeken(-1, false, a.barcode));
  EXPECT_EQ(Regels().size(), 2) << "a line with a remark is never counted up";

  RegelKiezen(a.nummer);
  // 102400 characters, of which every 97th is an é: 1056 of them, each two bytes in UTF-8, so
  // 103456 bytes. A limit counted in bytes instead of characters would cut the text short.
  QString lang(100 * 1024, QLatin1Char('x'));
  for (int i = 0; i < lang.size(); i += 97)
    lang[i] = QChar(u'é');
  tekstGeven(lang);
  c->Action_Kassa_Extra->trigger();
  const QString opgeslagen =
      Waarde("SELECT Extrainfo FROM Verkoop WHERE Verkoophandelingnr = ? ORDER BY Nummer", {verkoop}).ToText();
  EXPECT_EQ(opgeslagen.size(), lang.size());
  EXPECT_EQ(opgeslagen, lang);
  QString getoond;
  tekstGeven(std::nullopt, &getoond);
  c->Action_Kassa_Extra->trigger();
  EXPECT_EQ(getoond, lang) << "the window shows the whole remark";
  EXPECT_EQ(TekstIngeven_Dialoog, nullptr);
}

TEST_P(KassaRegelCommandosTest, RemovingALineAsksAndAlwaysEmptiesTheTouchTillsField) {
  Regel("1");
  QLineEdit* veld2 = Veld("Edit_Barcode2");
  // A quantity still waiting for its barcode, in the form Regel() uses. It has to be gone after
  // either answer to the question.
  veld2->setText("12*");
  test::VerwijderVraagBeantwoorden(*scope, false);
  c->Action_Kassa_Weg->trigger();
  EXPECT_EQ(Regels().size(), 1) << "refused: the line stays";
  EXPECT_TRUE(veld2->text().isEmpty());
  veld2->setText("3*");
  test::VerwijderVraagBeantwoorden(*scope, true);
  c->Action_Kassa_Weg->trigger();
  EXPECT_TRUE(Regels().isEmpty());
  EXPECT_TRUE(veld2->text().isEmpty());
  EXPECT_EQ(Waarde("SELECT BedragIncBTW FROM Verkoophandelingen WHERE Nummer = ?", {verkoop}).ToDecimalRaw(), 0);
}

TEST_P(KassaRegelCommandosTest, TheSaleSearchColoursItsFieldAndMakesTheSaleCurrent) {
  const int gezocht = verkoop;
  Db().Execute("UPDATE Verkoophandelingen SET Referentienummer = 'REF-77' WHERE Nummer = ?", {gezocht});
  NieuweVerkoop();
  ASSERT_NE(Verkoop(), gezocht);
  auto* veld = new QLineEdit(pagina.get());
  veld->setObjectName("Edit_KassaZoekVerkoopOp");
  auto* keus = new QComboBox(pagina.get());
  keus->setObjectName("ComboBox_KassaZoekVerkoopOp");
  // Koppelen() gets only the page, so the field and the box must already be on it under their
  // object names; it also fills the box with the two choices.
  c->Koppelen(pagina.get());
  ASSERT_EQ(keus->count(), 2);
  EXPECT_EQ(keus->itemText(0), "Referentienr");
  EXPECT_EQ(keus->itemText(1), "Verkoopcode");
  const QColor normaal = veld->palette().color(QPalette::Base);

  veld->setText("REF-77");
  test::Toets(veld, Qt::Key_Return);
  EXPECT_EQ(Verkoop(), gezocht);
  EXPECT_EQ(veld->palette().color(QPalette::Base), QColor(0, 128, 0));
  test::Toets(veld, Qt::Key_Backspace);
  EXPECT_EQ(veld->palette().color(QPalette::Base), normaal) << "a key gives the normal colour again";
  veld->setText("REF-78");
  // The first search was started with Return in the field, this one by the action itself. Nothing
  // is found, so the sale stays and the field turns red.
  c->Action_Kassa_VerkoopZoekenOp->trigger();
  EXPECT_EQ(veld->palette().color(QPalette::Base), QColor(255, 0, 0));
  EXPECT_EQ(Verkoop(), gezocht);
  NieuweVerkoop();
  ASSERT_NE(Verkoop(), gezocht);
  keus->setCurrentIndex(1);
  veld->setText(Waarde("SELECT Verkoopcode FROM Verkoophandelingen WHERE Nummer = ?", {gezocht}).ToText());
  c->Action_Kassa_VerkoopZoekenOp->trigger();
  EXPECT_EQ(Verkoop(), gezocht) << "by sales code";
  EXPECT_EQ(veld->palette().color(QPalette::Base), QColor(0, 128, 0));
}

TEST_P(KassaRegelCommandosTest, PicklistsAreForTheirRightAndLeaveTheTillOnItsSale) {
  EXPECT_FALSE(c->Action_Kassa2_Picklijsten->isVisible()) << "the till-only cashier lacks the right";
  Db().Execute("UPDATE Werknemers SET " + UserRightColumn(urtPospicklists) + " = TRUE WHERE Nummer = ?", {kassier});
  // The right is written straight to the database, so it has to be read again here, and the
  // commands are then brought up to date with Bijwerken().
  brModulesEnRechten().GetUserrights(kassier);
  c->Bijwerken();
  EXPECT_TRUE(c->Action_Kassa2_Picklijsten->isVisible());
  Regel("2");
  const int zelfde = Verkoop();
  scope->AcceptInformation(kMsgNietBeschikbaar);
  c->Action_Kassa2_Picklijsten->trigger();
  EXPECT_TRUE(scope->Shown(kMsgNietBeschikbaar)) << "the sales window's picklists are not in this version";
  EXPECT_EQ(Verkoop(), zelfde);
}

TEST_P(KassaRegelCommandosTest, PreviousAndNextStepThroughTheSales) {
  const int eerste = verkoop;
  const int tweede = NieuweVerkoop();
  ASSERT_NE(eerste, tweede);
  c->Action_Kassa_VorigeVerkoop->trigger();
  EXPECT_EQ(Verkoop(), eerste);
  c->Action_Kassa_VolgendeVerkoop->trigger();
  EXPECT_EQ(Verkoop(), tweede);
}

TEST_P(KassaRegelCommandosTest, TheTotalPriceRunsTheCentralPriceChangeAfterTheHeadCashier) {
  Regel("1");
  const int gevraagd = static_cast<int>(scope->Forms().size());
  // The count may already be above zero, so the checks work from this base. In this test venster
  // is that count and hides the fixture's widget of the same name.
  const int venster = NotBuiltYetCalls("TVerkoophandelingPrijzenAanpassenDialoog");
  test::HoofdcassiereCodeGeven(*scope, QStringLiteral("HC1001"));
  c->Action_Kassa2_TotaalPrijsWijzigen->trigger();
  EXPECT_EQ(scope->Forms().size(), gevraagd + 1) << "the head cashier's code first";
  EXPECT_EQ(NotBuiltYetCalls("TVerkoophandelingPrijzenAanpassenDialoog"), venster + 1)
      << "then the central command's price window";
  EXPECT_EQ(scope->PendingAnswers(), 0);
  // A refused code opens no price window.
  test::HoofdcassiereCodeGeven(*scope, QStringLiteral("fout"));
  c->Action_Kassa2_TotaalPrijsWijzigen->trigger();
  EXPECT_EQ(NotBuiltYetCalls("TVerkoophandelingPrijzenAanpassenDialoog"), venster + 1);
}

// Each test of this suite runs once per engine, with EngineName giving the suffix of its name.
INSTANTIATE_TEST_SUITE_P(Engines, KassaRegelCommandosTest, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

}  // namespace
}  // namespace brevanto
