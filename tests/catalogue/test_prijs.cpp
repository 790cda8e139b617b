/*
 * Checks the price arithmetic and the text routines against exact decimal amounts. Most tests walk
 * a table of cases, with a trace naming the failing row, and build the expected amounts from text
 * so that no binary fraction slips into them. A half rounds towards plus infinity, for negative
 * amounts too. Some routines take their decimal sign from the default locale, so the fixture sets
 * that before a test and puts it back afterwards.
 */
#include <QLocale>

#include <gtest/gtest.h>

#include "catalogue/U_Prijs.h"

using namespace brevanto;

namespace {
Currency C(const char16_t* text) {
  return Currency::FromText(QStringView(text));
}

class PrijsTest : public ::testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands)); }
  // Runs after a failed assertion as well, and also undoes the American locale that one test sets
  // halfway.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};
}  // namespace

TEST_F(PrijsTest, AfrondenOpRoundsHalvesUpAtEveryMagnitude) {
  EXPECT_DOUBLE_EQ(AfrondenOp(2, 2.345), 2.35);
  // Scaled by 100 this is -12.5, and the half goes up to -12. Rounding away from zero would give
  // -0.13.
  EXPECT_DOUBLE_EQ(AfrondenOp(2, -0.125), -0.12);
  EXPECT_DOUBLE_EQ(AfrondenOp(2, 100000.001), 100000.0) << "no rounding up from ten million scaled";
  EXPECT_DOUBLE_EQ(AfrondenOp(2, 123456.781), 123456.78);
  EXPECT_DOUBLE_EQ(AfrondenOp(4, 1.23456), 1.2346);
  EXPECT_DOUBLE_EQ(AfrondenOp(0, 2.5), 3);
  struct Case {
    int decimals;
    const char16_t* amount;
    const char16_t* rounded;
  } const cases[] = {
      {2, u"2.345", u"2.35"},
      {2, u"-2.345", u"-2.34"},
      {2, u"-2.346", u"-2.35"},
      {2, u"-0.125", u"-0.12"},
      {2, u"100000.001", u"100000"},
      {2, u"123456.781", u"123456.78"},
      {2, u"99999999.995", u"100000000"},
      {3, u"1.0005", u"1.001"},
      {4, u"1.2345", u"1.2345"},
      {0, u"-2.5", u"-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.amount).toStdString());
    EXPECT_EQ(AfrondenOp(c.decimals, C(c.amount)), C(c.rounded));
  }
}

TEST_F(PrijsTest, DoublesAndAmountsRoundAndFormatAlike) {
  struct Case {
    int decimals;
    double amount;
    const char16_t* exact;
    const char* text;
  } const cases[] = {
      {2, 1.005, u"1.005", "1.01"},  // the double lies just below 1.005
      {2, 2.675, u"2.675", "2.68"}, {2, -1.005, u"-1.005", "-1.00"},
      {1, 0.15, u"0.15", "0.2"},    {3, 1.0005, u"1.0005", "1.001"},
  };
  // The same amount goes in as a double and as exact decimals, and both must end on the same cent:
  // -1.005 is -100.5 cents, which becomes -100.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Currency exact = C(c.exact);
    EXPECT_EQ(AfrondenOp(c.decimals, exact), Currency::FromText(QString::fromLatin1(c.text)));
    EXPECT_DOUBLE_EQ(AfrondenOp(c.decimals, c.amount), AfrondenOp(c.decimals, exact).ToDouble());
    EXPECT_EQ(BedragFormatteren(c.decimals, true, c.amount), QString::fromLatin1(c.text));
    EXPECT_EQ(BedragFormatteren(c.decimals, true, exact), QString::fromLatin1(c.text));
  }
  EXPECT_THROW(AfrondenOp(2, 1e300), ECurrencyOverflow);
}

TEST_F(PrijsTest, BedragFormatterenHasNoGrouping) {
  struct Case {
    int decimals;
    bool point;
    double amount;
    const char* text;
  } const cases[] = {
      {2, true, 1234.5, "1234.50"},
      {2, false, 1234.5, "1234,50"},
      {0, true, 1234.5, "1235"},
      {-1, true, 7.0, "7"},
      {3, true, -0.5, "-0.500"},
      {2, true, 0.0, "0.00"},
      {2, false, 1234567.891, "1234567,89"},
  };
  // A negative number of decimals formats like zero decimals, so 7.0 with -1 gives "7".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BedragFormatteren(c.decimals, c.point, c.amount), QString::fromLatin1(c.text));
  }
  EXPECT_EQ(BedragFormatteren(2, true, C(u"1234.5")), "1234.50");
  EXPECT_EQ(BedragFormatteren(2, false, C(u"-1234.5")), "-1234,50");
  // Without the point flag the decimal sign follows the default locale; it is not a fixed comma.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(BedragFormatteren(2, false, 1234.5), "1234.50");
}

TEST_F(PrijsTest, TextsInALanguageReadBackAsAmounts) {
  struct Case {
    const char* tekst;
    const char* taal;
    const char16_t* bedrag;
  } const cases[] = {
      {"1.234,50", "NL", u"1234.5"},
      {"1,234.50", "EN", u"1234.5"},
      {"1,234.50", "E", u"1234.5"},
      {"-0,0001", "NL", u"-0.0001"},
      {"12", "D", u"12"},
      // Not a number: the caller's default.
      {"abc", "NL", u"-1"},
      {"", "NL", u"-1"},
      {"1,2,3", "NL", u"-1"},
      {"1.2.3", "EN", u"-1"},
      {"99999999999999999999", "NL", u"-1"},
  };
  // The default of -1 differs from the amounts that do parse, so a refused text cannot pass for a
  // read one.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tekst) + " " + c.taal);
    EXPECT_EQ(TekstNaarBedragInTaal(QString::fromLatin1(c.tekst), QString::fromLatin1(c.taal), C(u"-1")), C(c.bedrag));
  }
}

TEST_F(PrijsTest, DiscountedPricesAndPointTexts) {
  EXPECT_EQ(PrijsNaKorting(2, C(u"19.99"), C(u"15")), C(u"16.99"));  // 16.9915
  // A negative discount raises the price, 10 times 1.10, and one above 100 percent takes it below
  // zero.
  EXPECT_EQ(PrijsNaKorting(2, C(u"10"), C(u"-10")), C(u"11"));
  EXPECT_EQ(PrijsNaKorting(2, C(u"10"), C(u"150")), C(u"-5"));
  // 1234.5 less 10 percent is 1111.05. The extra 0.005 is added to that and keeps its third
  // decimal although two are asked for.
  EXPECT_EQ(PrijsNaKortingTekst(2, C(u"1234.5"), C(u"10"), C(u"0.005"), QLocale(QLocale::Dutch)), "1111,055");
  EXPECT_EQ(PrijsNaKortingTekst(2, C(u"1234.5"), C(u"10"), C(u"0"), QLocale(QLocale::English)), "1111.05");
  EXPECT_EQ(AfrondenOp2Decimalen(C(u"2.345")), C(u"2.35"));
  EXPECT_EQ(BedragPuntNotatie2(C(u"1234.5")), "1234.50");
  EXPECT_EQ(BedragPuntNotatie(3, C(u"-1234.5")), "-1234.500");
  // Unlike the point notations above, this text groups the thousands, by the locale passed in.
  EXPECT_EQ(BedragNaarTekst(2, C(u"1234.5"), QLocale(QLocale::English)), "1,234.50");
  EXPECT_EQ(BedragNaarTekst(2, C(u"1234.5"), QLocale(QLocale::German)), "1.234,50");
}
