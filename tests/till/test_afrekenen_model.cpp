// The checkout's rules without a window or database: the payment rows from
// the payment forms, the recalculation after each amount, when checking out
// is possible, what Enter does, the amount entry rules and the texts handed
// to the document, on a workstation that writes decimals with a comma.

#include "till/U_Afrekenen.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Expected amounts are written with a dot whatever the default locale, while the texts given to
// BedragZetten mostly use the comma a cashier would type.
Currency C(const char* t) {
  return Currency::FromText(QString::fromLatin1(t));
}

// Runs each test under a Dutch default locale. That default is shared by the whole process, so the
// old one is kept in oud_ and put back afterwards; the last test switches to English and relies on
// this too.
class AfrekenModel : public ::testing::Test {
 protected:
  void SetUp() override {
    oud_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  }
  void TearDown() override { QLocale::setDefault(oud_); }
  QLocale oud_;
};

// PIN stands in the middle on purpose: Vullen moves it behind the other forms, so Cadeaubon
// (number 2) becomes row 1 and PIN the last row. Tests that want no PIN drop it with removeAt(1),
// so the order here must stay as it is.
const QList<rBetaalvorm> kContantEnPin{{1, "Contant", false}, {3, "PIN", true}, {2, "Cadeaubon", false}};

// One checkout: the typed amounts and everything the model must derive from them. In lijst a
// positive key is the number of a payment form, -1 is the amount still open (negative for change)
// and -2 the rounding difference, here 17.37 - 17.35 = 0.02. Entries that would be zero are left
// out.
struct rGeval {
  const char* naam;
  bool metPin;
  const char* incBtw;
  const char* afgerond;
  // The row counts from zero in the order of the model after Vullen, so it is not the form number:
  // {1, "6,5"} comes back in lijst as "2=6,5".
  QList<QPair<int, const char*>> bedragen;  // row, typed text
  const char* totaal;
  const char* resterend;
  bool mogelijk;
  QStringList lijst;
  const char* pinBedrag;
};

TEST_F(AfrekenModel, ReceivedAmountsGiveTotalRemainingAndThePaymentList) {
  // The PIN row takes what the other rows leave open: 17.35 - 5 = 12.35, which counts as received,
  // so nothing remains. With 20 in cash it falls to 0, not to -2.65. Paying the unrounded 17.37
  // leaves 0 and gives no 0.02 in change, and a negative total can be checked out with nothing
  // received.
  const QList<rGeval> gevallen{
      {"exactly the rounded total in cash", false, "17.37", "17.35", {{0, "17,35"}}, "17.35", "0", true,
       {"1=17,35", "-2=0,02"}, "0"},
      {"the unrounded total in cash", false, "17.37", "17.35", {{0, "17,37"}}, "17.37", "0", true,
       {"1=17,37", "-2=0,02"}, "0"},
      {"twenty in cash gives change", false, "17.37", "17.35", {{0, "20"}}, "20", "-2.65", true,
       {"1=20", "-1=-2,65", "-2=0,02"}, "0"},
      {"short by five cents", false, "17.37", "17.35", {{0, "17,30"}}, "17.30", "0.05", false,
       {"1=17,3", "-1=0,05", "-2=0,02"}, "0"},
      {"nothing received", false, "17.37", "17.35", {}, "0", "17.35", false, {"-1=17,35", "-2=0,02"}, "0"},
      {"two cash forms together", false, "10", "10", {{0, "4"}, {1, "6,5"}}, "10.5", "-0.5", true,
       {"1=4", "2=6,5", "-1=-0,5"}, "0"},
      {"PIN takes the rest of five in cash", true, "17.37", "17.35", {{0, "5,00"}}, "17.35", "0", true,
       {"1=5", "3=12,35", "-2=0,02"}, "12.35"},
      {"PIN with more cash than the total", true, "17.37", "17.35", {{0, "20"}}, "20", "-2.65", true,
       {"1=20", "-1=-2,65", "-2=0,02"}, "0"},
      {"PIN alone", true, "17.37", "17.35", {}, "17.35", "0", true, {"3=17,35", "-2=0,02"}, "17.35"},
      {"a return: nothing to receive", false, "-8.40", "-8.40", {}, "0", "-8.40", true, {"-1=-8,4"}, "0"},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TAfrekenModel m;
    QList<rBetaalvorm> vormen = kContantEnPin;
    if (!g.metPin)
      vormen.removeAt(1);
    m.Vullen(vormen, C(g.incBtw), C(g.afgerond), false);
    for (const auto& [rij, tekst] : g.bedragen)
      ASSERT_TRUE(m.BedragZetten(rij, QString::fromLatin1(tekst)));
    EXPECT_EQ(m.Totaal, C(g.totaal));
    EXPECT_EQ(m.Resterend, C(g.resterend));
    EXPECT_EQ(m.AfrekenenMogelijk(), g.mogelijk);
    EXPECT_EQ(m.LijstBetaalwijzen(), g.lijst);
    EXPECT_EQ(m.PinBedrag(), C(g.pinBedrag));
  }
}

TEST_F(AfrekenModel, RowsAreTheFormsWithoutPinThenOnePinRowAndOnlySixGetAKey) {
  QList<rBetaalvorm> vormen;
  for (int i = 1; i <= 8; ++i)
    vormen << rBetaalvorm{i * 10, QStringLiteral("Vorm %1").arg(i), false};
  // One PIN form goes in between the others and one at the end, to show that the first one found
  // supplies the single PIN row and that its place in the list does not matter.
  vormen.insert(2, rBetaalvorm{99, "PIN", true});
  vormen << rBetaalvorm{98, "Tweede PIN", true};
  TAfrekenModel m;
  m.Vullen(vormen, C("50"), C("50"), false);
  ASSERT_EQ(m.Rijen.size(), 9) << "one PIN row only";
  EXPECT_EQ(m.Rijen[0].Omschrijving, "(F1)  Vorm 1");
  EXPECT_EQ(m.Rijen[5].Omschrijving, "(F6)  Vorm 6");
  EXPECT_EQ(m.Rijen[6].Omschrijving, "Vorm 7");
  EXPECT_EQ(m.Rijen[7].Omschrijving, "Vorm 8");
  EXPECT_EQ(m.Rijen[8].Omschrijving, "PIN");
  EXPECT_TRUE(m.Rijen[8].Pin);
  EXPECT_EQ(m.Rijen[8].Nummer, 99);
  EXPECT_TRUE(m.MetPin());
  // F1 ... F6 reach the first six rows; F7 is the voucher, never a row.
  EXPECT_TRUE(m.Functietoets(6));
  // Geselecteerd counts from zero while the function keys count from one, so F6 selects index 5.
  // The refused F7 below must leave that selection alone.
  EXPECT_EQ(m.Geselecteerd, 5);
  EXPECT_FALSE(m.Functietoets(7));
  EXPECT_EQ(m.Geselecteerd, 5);
  // The PIN row is never typed into; a form past the sixth row is named whole
  // in the summary.
  EXPECT_FALSE(m.BedragZetten(8, "10"));
  ASSERT_TRUE(m.BedragZetten(7, "12,5"));
  ASSERT_TRUE(m.BedragZetten(0, "1"));
  // Only rows with an amount appear, each with two decimals and separated by a carriage return.
  // PIN follows from the rest: 50 - 12.50 - 1 = 36.50.
  EXPECT_EQ(m.Betalingsvormen(), "Vorm 1 : 1,00\rVorm 8 : 12,50\rPIN : 36,50");
  EXPECT_EQ(m.PinBedrag(), C("36.5"));
  // Done: the keys do nothing any more.
  m.BonAfgedrukt = true;
  EXPECT_FALSE(m.Functietoets(1));
  EXPECT_EQ(m.VolgendeRijOfAfrekenen(), TAfrekenModel::tVolgende::Niets);
}

TEST_F(AfrekenModel, TheTotalCanBePresetOnThePinRowOrTheFirstRow) {
  TAfrekenModel m;
  m.Vullen(kContantEnPin, C("17.37"), C("17.35"), true);
  EXPECT_EQ(m.PinBedrag(), C("17.35"));
  EXPECT_FALSE(m.Rijen[0].Bedrag.has_value());
  QList<rBetaalvorm> zonderPin = kContantEnPin;
  zonderPin.removeAt(1);
  // Filling the same model again replaces its rows. Without a PIN row the preset lands on the
  // first row, which is enough to check out at once.
  m.Vullen(zonderPin, C("17.37"), C("17.35"), true);
  EXPECT_EQ(m.Rijen[0].Waarde(), C("17.35"));
  EXPECT_TRUE(m.AfrekenenMogelijk());
}

TEST_F(AfrekenModel, EnterMovesOnWhileShortAndChecksOutOnceEnoughIsReceived) {
  QList<rBetaalvorm> vormen = kContantEnPin;
  vormen.removeAt(1);
  TAfrekenModel m;
  m.Vullen(vormen, C("17.37"), C("17.35"), false);
  ASSERT_TRUE(m.BedragZetten(0, "10"));
  // 10 of 17.35 is short, so the call itself moves the selection to row 1 as well as returning
  // what to do next.
  EXPECT_EQ(m.VolgendeRijOfAfrekenen(), TAfrekenModel::tVolgende::VolgendeRij);
  EXPECT_EQ(m.Geselecteerd, 1);
  // The last row stays selected while still short.
  EXPECT_EQ(m.VolgendeRijOfAfrekenen(), TAfrekenModel::tVolgende::VolgendeRij);
  EXPECT_EQ(m.Geselecteerd, 1);
  // 10 + 7.35 reaches the rounded 17.35 exactly, and from there the answer changes to checking
  // out.
  ASSERT_TRUE(m.BedragZetten(1, "7,35"));
  EXPECT_EQ(m.VolgendeRijOfAfrekenen(), TAfrekenModel::tVolgende::Afrekenen);
  // The amount button: every row emptied, the selected one the rounded total.
  m.ZetBedrag();
  EXPECT_FALSE(m.Rijen[0].Bedrag.has_value());
  // Row 1 is still selected from the Enter steps above, so it receives the whole 17.35 and the
  // list names form number 2.
  EXPECT_EQ(m.Rijen[1].Waarde(), C("17.35"));
  EXPECT_EQ(m.Resterend, C("0"));
  EXPECT_EQ(m.LijstBetaalwijzen(), (QStringList{"2=17,35", "-2=0,02"}));
}

TEST_F(AfrekenModel, TypedAmountsThatAreNoAmountChangeNothing) {
  QList<rBetaalvorm> vormen = kContantEnPin;
  vormen.removeAt(1);
  TAfrekenModel m;
  m.Vullen(vormen, C("17.37"), C("17.35"), false);
  ASSERT_TRUE(m.BedragZetten(0, "5"));
  struct rTekst {
    const char* tekst;
    bool geldig;
    const char* bedrag;  // null: empty
  };
  // Both comma and dot are taken as the decimal separator and blanks around the amount are
  // ignored. Three decimals, a sign, an exponent or a lone separator are refused. An empty text is
  // valid and clears the row, which differs from an amount of zero.
  const QList<rTekst> teksten{
      {"abc", false, "5"},           {"12,3,4", false, "5"},          {"-5", false, "5"},
      {"1000000000000", false, "5"}, {"1,234", false, "5"},           {"1e3", false, "5"},
      {",", false, "5"},             {"1000000000", true, "1000000000"}, {"20", true, "20"},
      {" 17,35 ", true, "17.35"},    {"17.35", true, "17.35"},        {",5", true, "0.5"},
      {"", true, nullptr},
  };
  for (const rTekst& t : teksten) {
    SCOPED_TRACE(t.tekst);
    // Back to 5 before each text, so a refused one can be seen to leave the earlier amount and
    // total standing.
    ASSERT_TRUE(m.BedragZetten(0, "5"));
    EXPECT_EQ(m.BedragZetten(0, QString::fromLatin1(t.tekst)), t.geldig);
    if (t.bedrag)
      EXPECT_EQ(m.Rijen[0].Bedrag, std::optional<Currency>(C(t.bedrag)));
    else
      EXPECT_FALSE(m.Rijen[0].Bedrag.has_value());
    EXPECT_EQ(m.Totaal, m.Rijen[0].Waarde());
  }
}

TEST_F(AfrekenModel, DecimalInputFillsFromTheRightAndNormalInputRestartsTheDecimals) {
  const QChar k = QLatin1Char(',');
  // Typing 1, 2, 3, 4 into an empty amount, each key after the rebuilt text.
  QString tekst;
  QStringList gezien;
  for (QChar c : QStringLiteral("1234")) {
    // The text is rebuilt from its digits with the last two as decimals: "0,01" plus "2" is
    // "0,012", which becomes "0,12". The result of one key is the input for the next, so leading
    // zeros have to drop out each time.
    tekst = DecimaleInvoerOpbouwen(tekst + c, k);
    gezien << tekst;
  }
  EXPECT_EQ(gezien, (QStringList{"0,01", "0,12", "1,23", "12,34"}));
  // A backspace at the end, an emptied field, leading zeros.
  EXPECT_EQ(DecimaleInvoerOpbouwen("12,3", k), "1,23");
  EXPECT_EQ(DecimaleInvoerOpbouwen("", k), "0,00");
  EXPECT_EQ(DecimaleInvoerOpbouwen("0,005", k), "0,05");
  EXPECT_EQ(DecimaleInvoerOpbouwen("0,00", k), "0,00");
  EXPECT_EQ(DecimaleInvoerOpbouwen("0,015", k), "0,15");
  EXPECT_EQ(DecimaleInvoerOpbouwen("12,345", k), "123,45");
  // Normal mode: a separator typed again starts new decimals.
  EXPECT_EQ(VoorScheidingsteken("12,3", k), "12");
  EXPECT_EQ(VoorScheidingsteken("12", k), "12");
  EXPECT_EQ(VoorScheidingsteken(",5", k), "");
}

TEST_F(AfrekenModel, AmountTextsKeepEveryDecimalAndTheUsersSeparator) {
  EXPECT_EQ(AfrekenBedragTekst(C("-2.65")), "-2,65");
  EXPECT_EQ(AfrekenBedragTekst(C("20")), "20");
  EXPECT_EQ(AfrekenBedragTekst(C("0.02")), "0,02");
  // Four decimals must survive, and 20 above gets no added zeros, unlike the two fixed decimals of
  // Betalingsvormen.
  EXPECT_EQ(AfrekenBedragTekst(C("0.0001")), "0,0001");
  EXPECT_EQ(AfrekenBedragTekst(C("1234567.5")), "1234567,5") << "no grouping";
  // The separator follows the default locale at the time of the call, so the same amount now shows
  // a dot.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  EXPECT_EQ(AfrekenBedragTekst(C("-2.65")), "-2.65");
  // The row number counts from one here. Rows 7 and 8 get an empty prefix, matching the six
  // function keys that select a row.
  for (int n = 1; n <= 8; ++n)
    EXPECT_EQ(BetaalrijPrefix(n), n <= 6 ? QStringLiteral("(F%1)  ").arg(n) : QString());
}

}  // namespace
}  // namespace brevanto
